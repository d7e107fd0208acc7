// MyCombo: the drop-down list of every window: the user picks one of the listed
// entries and can type nothing else.
#pragma once

#include <QComboBox>

class MyCombo : public QComboBox {
    Q_OBJECT
public:
    explicit MyCombo(QWidget* parent = nullptr);
};
