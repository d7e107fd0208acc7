/*
 * Scans the source once from left to right, with m_pos as the cursor shared by the scanning
 * methods. next() skips blanks, chooses a scanner by the current character and leaves the cursor
 * just past the token. Some characters mean different things after an operand and before one, so
 * the choice also looks back at m_tokens, and tokenize() must append each token before asking for
 * the next. The first error ends the scan with an exception.
 */
#include "core/expressionlexer.h"

#include "core/datetimes.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

// isLetter() accepts letters of any alphabet, so Cyrillic names are possible.
bool isNameStart(QChar c) { return c.isLetter() || c == '_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == '_'; }
// Limited to ASCII, unlike isLetterOrNumber() above, so digits of other scripts do not start or
// continue a number.
bool isDigit(QChar c) { return c >= '0' && c <= '9'; }

// Words written between points: logical constants, .NULL. and the logical operators.
const QStringList& dottedWords()
{
    // The order is free: the closing point must follow directly after the word, so "N" cannot
    // match the start of ".NULL.".
    static const QStringList words {"NULL", "AND", "NOT", "OR", "T", "F", "Y", "N"};
    return words;
}

// The date of the given year, month and day captures, with the time of captures 4 to 6
// when the literal has one.
std::optional<Value> matchedDate(const QRegularExpressionMatch& m, int year, int month, int day)
{
    QDate date(m.captured(year).toInt(), m.captured(month).toInt(), m.captured(day).toInt());
    // Rejects dates that fit the pattern but not the calendar, such as 31.02.2004.
    if (!date.isValid())
        return std::nullopt;
    if (m.captured(4).isEmpty())
        return Value(date);
    // Missing seconds leave capture 6 empty, and toInt() makes 0 of it: 14:05 becomes 14:05:00.
    QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return std::nullopt;
    return Value(DateTimes::make(date, time));
}

}   // namespace

ExpressionLexer::ExpressionLexer(const QString& source) : m_source(source) {}

ExpressionError ExpressionLexer::syntaxError(int position, const QString& what)
{
    // The text counts from 1 for the reader, while the error object keeps the offset counted from
    // 0.
    return ExpressionError(QStringLiteral("Синтаксическая ошибка в позиции %1: %2").arg(position + 1).arg(what),
                           position);
}

QList<ExpressionToken> ExpressionLexer::tokenize()
{
    // Starting from a clean state lets the same lexer be run again.
    m_tokens.clear();
    m_pos = 0;
    for (;;) {
        ExpressionToken token = next();
        m_tokens.append(token);
        if (token.kind == ExpressionToken::Kind::End)
            return m_tokens;
    }
}

std::optional<Value> ExpressionLexer::dateLiteral(const QString& body)
{
    // Blanks and separators without digits, such as "  .  .  ", are an empty date; a colon among
    // them makes it an empty date-time.
    static const QRegularExpression empty(QStringLiteral("^[\\s./-]*$"));
    static const QRegularExpression emptyTime(QStringLiteral("^[\\s./-]*:[\\s:]*$"));
    // The caret marks the order year, month, day; the pattern without it reads day, month, year
    // and wants a four-digit year.
    static const QRegularExpression iso(QStringLiteral("^\\s*\\^\\s*(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,2})"
                                                       "(?:[\\sT]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    static const QRegularExpression local(QStringLiteral(
        "^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    if (empty.match(body).hasMatch())
        return Value::emptyDate();
    if (emptyTime.match(body).hasMatch())
        return Value::emptyDateTime();
    auto m = iso.match(body);
    if (m.hasMatch())
        return matchedDate(m, 1, 2, 3);
    m = local.match(body);
    if (!m.hasMatch())
        return std::nullopt;
    // The numbers say which capture holds the year, month and day: in "05.03.2004" they are
    // captures 3, 2 and 1, giving 5 March 2004.
    return matchedDate(m, 3, 2, 1);
}

ExpressionToken ExpressionLexer::next()
{
    while (m_pos < m_source.size() && m_source[m_pos].isSpace())
        ++m_pos;
    if (m_pos >= m_source.size())
        return make(ExpressionToken::Kind::End, m_pos, 0);
    const QChar c = m_source[m_pos];
    QString word;
    // Tested before the qualifier, so that "a.and.b" is a .AND. b and not a field of the alias a.
    if (c == '.' && atDottedWord(&word))
        return dottedWord(word);
    // A point joins two names only after an identifier. previousEndsOperand() comes first because
    // it also makes sure that m_tokens is not empty before last() is called.
    if (c == '.' && isNameStart(at(m_pos + 1)) && previousEndsOperand()
        && m_tokens.last().kind == ExpressionToken::Kind::Identifier)
        return make(ExpressionToken::Kind::Qualifier, m_pos, 1);
    if (isDigit(c) || (c == '.' && isDigit(at(m_pos + 1))))
        return number();
    // Where an operand is expected, "$" starts an amount, as in "$12.50"; after an operand it is
    // the "contained in" operator and goes to symbol().
    if (c == '$' && !previousEndsOperand())
        return currency();
    if (c == '"' || c == '\'')
        return text(c);
    // A bracket opens a text only where an operand is expected; after an operand it ends in
    // symbol() as an invalid character.
    if (c == '[' && !previousEndsOperand())
        return text(QChar(']'));
    if (c == '{')
        return date();
    if (isNameStart(c))
        return identifier();
    return symbol();
}

bool ExpressionLexer::previousEndsOperand() const
{
    if (m_tokens.isEmpty())
        return false;
    switch (m_tokens.last().kind) {
    case ExpressionToken::Kind::Literal:
    case ExpressionToken::Kind::Identifier:
    case ExpressionToken::Kind::RightParen: return true;
    // After an operator, an opening parenthesis, a comma or a qualifier an operand is still to
    // come.
    default: return false;
    }
}

bool ExpressionLexer::atDottedWord(QString* word) const
{
    for (const QString& w : dottedWords()) {
        // Index where the closing point must be: for ".AND." starting at 5 it is 5 + 1 + 3 = 9.
        // The bounds check before the access covers a source that ends earlier.
        const int end = m_pos + 1 + w.size();
        if (end < m_source.size() && m_source[end] == '.'
            && QStringView(m_source).mid(m_pos + 1, w.size()).compare(w, Qt::CaseInsensitive) == 0) {
            *word = w;
            return true;
        }
    }
    return false;
}

ExpressionToken ExpressionLexer::dottedWord(const QString& word)
{
    const int start = m_pos;
    // Both points belong to the token.
    const int length = word.size() + 2;
    if (word == "AND")
        return makeOperator(ExpressionOperator::And, start, length);
    if (word == "OR")
        return makeOperator(ExpressionOperator::Or, start, length);
    if (word == "NOT")
        return makeOperator(ExpressionOperator::Not, start, length);
    // literal() takes the token text up to m_pos, so the cursor has to move first; makeOperator()
    // above moves it itself.
    m_pos += length;
    if (word == "NULL")
        return literal(Value(), start);
    return literal(Value(word == "T" || word == "Y"), start);
}

ExpressionToken ExpressionLexer::number()
{
    const int start = m_pos;
    // at() gives a null character past the end, which is no digit, so the loops here stop at the
    // end of the source.
    while (isDigit(at(m_pos)))
        ++m_pos;
    // "1." is a number, but "1.AND." is 1 followed by .AND.
    if (at(m_pos) == '.' && !isNameStart(at(m_pos + 1))) {
        ++m_pos;
        while (isDigit(at(m_pos)))
            ++m_pos;
    }
    // An "e" without digits after it is not an exponent: "2e" is cut into the number 2 and the
    // name e.
    if ((at(m_pos) == 'e' || at(m_pos) == 'E')
        && (isDigit(at(m_pos + 1)) || ((at(m_pos + 1) == '+' || at(m_pos + 1) == '-') && isDigit(at(m_pos + 2))))) {
        // Skips the "e" and the sign or first digit after it: in "1e+5" the loop still takes 5, in
        // "1e5" nothing is left to take.
        m_pos += 2;
        while (isDigit(at(m_pos)))
            ++m_pos;
    }
    const QString digits = m_source.mid(start, m_pos - start);
    // The syntax error thrown inside the block passes the handler, since ExpressionError is not an
    // overflow_error. An overflow from the parser gets its position here.
    try {
        auto d = Decimal::parse(digits);
        if (!d)
            throw syntaxError(start, QStringLiteral("недопустимое число"));
        return literal(Value(*d), start);
    } catch (const std::overflow_error&) {
        throw ExpressionError(Decimal::overflowText(), start);
    }
}

ExpressionToken ExpressionLexer::currency()
{
    const int start = m_pos++;
    const int digitsStart = m_pos;
    // The run is taken loosely, points included, and Currency::parse() judges its form; a lone "$"
    // hands it an empty text.
    while (isDigit(at(m_pos)) || at(m_pos) == '.')
        ++m_pos;
    try {
        auto c = Currency::parse(m_source.mid(digitsStart, m_pos - digitsStart));
        if (!c)
            throw syntaxError(start, QStringLiteral("ожидается сумма после \"$\""));
        return literal(Value(*c), start);
    } catch (const std::overflow_error&) {
        throw ExpressionError(Decimal::overflowText(), start);
    }
}

ExpressionToken ExpressionLexer::text(QChar close)
{
    const int start = m_pos;
    // There is no escape sign: the first closing mark ends the text. A quote can be written inside
    // marks of another kind, as in "it's".
    const int end = m_source.indexOf(close, start + 1);
    if (end < 0)
        throw syntaxError(start, QStringLiteral("не закрыта строка"));
    m_pos = end + 1;
    return literal(Value(m_source.mid(start + 1, end - start - 1)), start);
}

ExpressionToken ExpressionLexer::date()
{
    const int start = m_pos;
    const int end = m_source.indexOf('}', start + 1);
    // Reported at the opening brace, since the missing end has no place of its own.
    if (end < 0)
        throw syntaxError(start, QStringLiteral("не закрыта дата"));
    auto value = dateLiteral(m_source.mid(start + 1, end - start - 1));
    if (!value)
        throw syntaxError(start, QStringLiteral("недопустимая дата"));
    m_pos = end + 1;
    return literal(*value, start);
}

ExpressionToken ExpressionLexer::identifier()
{
    const int start = m_pos;
    while (isNamePart(at(m_pos)))
        ++m_pos;
    const QString name = m_source.mid(start, m_pos - start);
    const QString upper = name.toUpper();
    // After a qualifier the word must be a field name, so "inv.or" names the field or, while a
    // bare "or" is the operator.
    const bool afterQualifier = !m_tokens.isEmpty() && m_tokens.last().kind == ExpressionToken::Kind::Qualifier;
    if (!afterQualifier) {
        if (upper == "AND")
            return makeOperator(ExpressionOperator::And, start, name.size());
        if (upper == "OR")
            return makeOperator(ExpressionOperator::Or, start, name.size());
        if (upper == "NOT")
            return makeOperator(ExpressionOperator::Not, start, name.size());
    }
    m_pos = start;
    return make(ExpressionToken::Kind::Identifier, start, name.size());
}

ExpressionToken ExpressionLexer::symbol()
{
    const int start = m_pos;
    const QChar c = m_source[m_pos];
    const QChar n = at(m_pos + 1);
    using Op = ExpressionOperator;
    // An arrow is a qualifier only after a name; elsewhere the two characters become a minus and a
    // greater sign. The two-character spellings are all tried before the single ones, or "<="
    // would be cut into "<" and "=".
    if (c == '-' && n == '>' && !m_tokens.isEmpty() && m_tokens.last().kind == ExpressionToken::Kind::Identifier)
        return make(ExpressionToken::Kind::Qualifier, start, 2);
    if (c == '*' && n == '*')
        return makeOperator(Op::Power, start, 2);
    if (c == '=' && n == '=')
        return makeOperator(Op::ExactEqual, start, 2);
    if (c == '<' && n == '>')
        return makeOperator(Op::NotEqual, start, 2);
    if (c == '!' && n == '=')
        return makeOperator(Op::NotEqual, start, 2);
    if (c == '<' && n == '=')
        return makeOperator(Op::LessEqual, start, 2);
    if (c == '>' && n == '=')
        return makeOperator(Op::GreaterEqual, start, 2);
    switch (c.unicode()) {
    case '+': return makeOperator(Op::Add, start, 1);
    case '-': return makeOperator(Op::Subtract, start, 1);
    case '*': return makeOperator(Op::Multiply, start, 1);
    case '/': return makeOperator(Op::Divide, start, 1);
    case '%': return makeOperator(Op::Modulo, start, 1);
    case '^': return makeOperator(Op::Power, start, 1);
    case '=': return makeOperator(Op::Equal, start, 1);
    case '#': return makeOperator(Op::NotEqual, start, 1);
    case '<': return makeOperator(Op::Less, start, 1);
    case '>': return makeOperator(Op::Greater, start, 1);
    case '$': return makeOperator(Op::Contains, start, 1);
    case '!': return makeOperator(Op::Not, start, 1);
    case '(': return make(ExpressionToken::Kind::LeftParen, start, 1);
    case ')': return make(ExpressionToken::Kind::RightParen, start, 1);
    case ',': return make(ExpressionToken::Kind::Comma, start, 1);
    default: break;
    }
    throw syntaxError(start, QStringLiteral("недопустимый символ \"%1\"").arg(c));
}

ExpressionToken ExpressionLexer::make(ExpressionToken::Kind kind, int start, int length)
{
    ExpressionToken token;
    token.kind = kind;
    token.position = start;
    token.text = m_source.mid(start, length);
    // Moves the cursor past the token, so scanners that finish with make() need not do it
    // themselves. literal() works the other way round and measures the text by the cursor.
    m_pos = start + length;
    return token;
}

ExpressionToken ExpressionLexer::makeOperator(ExpressionOperator op, int start, int length)
{
    ExpressionToken token = make(ExpressionToken::Kind::Operator, start, length);
    token.op = op;
    return token;
}

ExpressionToken ExpressionLexer::literal(const Value& value, int start)
{
    ExpressionToken token;
    token.kind = ExpressionToken::Kind::Literal;
    token.position = start;
    token.text = m_source.mid(start, m_pos - start);
    token.value = value;
    return token;
}
