// ScreenPrint: the debugging aid that prints values onto the main window's background,
// each call on a new line with its values separated by blanks.
#pragma once

#include "core/value.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QMainWindow;

class ScreenPrint {
public:
    static constexpr int kMaxArguments = 20;

    // screen(p1, ..., p20): answers an empty text.
    static QString screen(QMainWindow* window, const ValueList& values);
    static QString printed(QMainWindow* window);

private:
    static QLabel* surface(QMainWindow* window);
};
