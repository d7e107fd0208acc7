// MyCmd: the plain button of every window, "Кнопка" until its window names it,
// with a blank status text.
#pragma once

#include <QPushButton>

class MyCmd : public QPushButton {
    Q_OBJECT
public:
    explicit MyCmd(QWidget* parent = nullptr);
};
