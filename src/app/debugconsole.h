// DebugConsole: what the command window of the debug menu does with one typed line:
// evaluates it as an expression and gives the value's text or the error's message.
#pragma once

#include <QString>

class DebugConsole {
public:
    static QString evaluateLine(const QString& line);
};
