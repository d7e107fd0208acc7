// HeldText: counts the characters of the texts that evaluations of one thread hold while
// they compute something else (arguments gathered, a left operand), so that many texts
// near the length limit cannot together exhaust the memory; the hold ends with the scope.
#pragma once

#include "core/value.h"

#include <QtGlobal>

class HeldText {
public:
    HeldText() = default;
    ~HeldText();
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;

    // Throws ExpressionError "Слишком много длинных строк" when the texts held by the
    // thread would pass ExpressionLimits::kMaxHeldText; the value is not held then.
    void hold(const Value& value);

private:
    qint64 m_length = 0;
};
