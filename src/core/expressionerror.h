// ExpressionError: what the expression engine and library functions throw for a syntax
// error, an unknown name or a wrong argument; carries the position in the source text.
#pragma once

#include <QString>
#include <stdexcept>

class ExpressionError : public std::runtime_error {
public:
    // position: 0-based character offset in the expression text, -1 when unknown.
    explicit ExpressionError(const QString& message, int position = -1)
        : std::runtime_error(message.toStdString()), m_message(message), m_position(position)
    {
    }

    const QString& message() const { return m_message; }
    int position() const { return m_position; }

private:
    QString m_message;
    int m_position;
};
