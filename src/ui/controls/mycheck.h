// MyCheck: the check box of every window, "Check" and unchecked until its window
// sets caption and value.
#pragma once

#include <QCheckBox>

class MyCheck : public QCheckBox {
    Q_OBJECT
public:
    explicit MyCheck(QWidget* parent = nullptr);
};
