// Calculator: the desktop's calculator, named in Config.INI [Calculator] Program or the
// first known one on PATH; one already started is brought to the front instead.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Calculator {
public:
    // Looked for on PATH in this order when Config.INI names none.
    static const QStringList kKnown;

    // runcalc: false with a message when there is no calculator.
    static bool runcalc();
    // The calculator's program, or "" when there is none.
    static QString program();

    // Brings the windows of a running process to the front; false when it could not.
    using Raiser = std::function<bool(qint64 pid)>;
    static void setRaiser(Raiser raiser);
    // Forgets the calculator started before (tests).
    static void forget();

private:
    static bool raise(qint64 pid);
};
