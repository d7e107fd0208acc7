// MyLabel: the label of every window: wrapping words in the program
// font at size 8.
#pragma once

#include <QLabel>

class MyLabel : public QLabel {
    Q_OBJECT
public:
    explicit MyLabel(QWidget* parent = nullptr);
};
