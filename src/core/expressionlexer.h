// ExpressionLexer: cuts expression text into tokens: exact numbers, quoted texts, date
// and currency literals, names with alias qualifiers, operators in their xBase spellings.
#pragma once

#include "core/expressionerror.h"
#include "core/expressiontoken.h"

#include <QList>
#include <QString>
#include <optional>

class ExpressionLexer {
public:
    explicit ExpressionLexer(const QString& source);

    // Every token of the source, ending with one End token. Throws ExpressionError.
    QList<ExpressionToken> tokenize();

    // The value of a date literal's body, the text between "{" and "}": "05.03.2004",
    // "^2004-03-05", "^2004-03-05 14:05:30", "" (empty date), ":" (empty date-time).
    // Nothing when the body is not a valid date.
    static std::optional<Value> dateLiteral(const QString& body);

    // "Синтаксическая ошибка в позиции N: what", N counted from 1 for the reader.
    static ExpressionError syntaxError(int position, const QString& what);

private:
    ExpressionToken next();
    bool previousEndsOperand() const;
    bool atDottedWord(QString* word) const;
    ExpressionToken dottedWord(const QString& word);
    ExpressionToken number();
    ExpressionToken currency();
    ExpressionToken text(QChar close);
    ExpressionToken date();
    ExpressionToken identifier();
    ExpressionToken symbol();
    ExpressionToken make(ExpressionToken::Kind kind, int start, int length);
    ExpressionToken makeOperator(ExpressionOperator op, int start, int length);
    ExpressionToken literal(const Value& value, int start);
    QChar at(int index) const { return index < m_source.size() ? m_source[index] : QChar(); }

    QString m_source;
    int m_pos = 0;
    QList<ExpressionToken> m_tokens;
};
