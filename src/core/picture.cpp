/*
 * Turns a typed value into display text by a picture, which the constructor splits into function
 * letters and a template. format chooses the path by the value's type. A number is rounded, laid
 * into the template's slots, given its sign marks and then justified; a date is first written as
 * text and then shares the path of texts. The decimal point and the default number of decimals are
 * read from globals() during formatting, so one Picture follows later changes of these settings.
 */
#include "core/picture.h"

#include "core/datetimes.h"
#include "core/globals.h"
#include "core/lettercase.h"
#include "core/russiandates.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

bool isDigitSlot(QChar c) { return c == QChar('9') || c == QChar('#') || c == QChar('*') || c == QChar('$'); }

bool isTextSlot(QChar c) { return QStringView(u"XAN9#LY!").contains(c); }

bool isSeparator(QChar c) { return c == QChar(',') || c == QChar(' '); }

// Counts over the half-open range from..to, so passing the index of the point leaves the point
// out.
int countSlots(const QString& mask, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i)
        n += isDigitSlot(mask[i]) ? 1 : 0;
    return n;
}

// A comma of a picture groups digits. With the comma as the decimal point, groups are
// set off by blanks, so that 1,234,56 never reads as two numbers.
QChar groupSeparator(QChar pictureChar)
{
    if (pictureChar == QChar(' ') || globals().point == QChar(','))
        return QChar(' ');
    return QChar(',');
}

// Leading positions of "*" and "$" slots show that character (cheque protection).
QChar fillOf(QChar slot) { return slot == QChar('*') || slot == QChar('$') ? slot : QChar(' '); }

QString padded(const QString& text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QChar(' '));
}

QString stripLeading(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == QChar(' '))
        ++i;
    return text.mid(i);
}

QString stripTrailing(const QString& text)
{
    int n = text.size();
    while (n > 0 && text[n - 1] == QChar(' '))
        --n;
    return text.left(n);
}

// Gives exactly `decimals` digits after the point, adding zeros past what a Decimal holds;
// numberInTemplate cuts the text by position and relies on that count.
QString digitsOf(const Decimal& value, int decimals)
{
    const int exact = std::min(decimals, Decimal::kDecimals);
    return value.toFixed(exact) + QString(decimals - exact, QChar('0'));
}

}   // namespace

Picture::Picture(const QString& picture)
{
    if (!picture.startsWith(QChar('@'))) {
        m_template = picture;
        return;
    }
    // Only the first blank divides the picture: "@Z 999 999" gives the functions "Z" and the
    // template "999 999", whose own blank stays a group separator.
    const int space = picture.indexOf(QChar(' '));
    QString functions = (space < 0 ? picture.mid(1) : picture.mid(1, space - 1)).toUpper();
    m_template = space < 0 ? QString() : picture.mid(space + 1);
    m_longDate = functions.contains(QStringLiteral("YL"));
    // Both pairs go out whole, and before the scroll width does: an L left over from "YL" would
    // switch on zero filling for numbers, and removing S first would break up "YS".
    functions.remove(QStringLiteral("YL")).remove(QStringLiteral("YS"));
    // @S<n> sets the scroll width of an input field; a display shows the whole value.
    static const QRegularExpression scroll(QStringLiteral("S\\d*"));
    m_functions = functions.remove(scroll);
}

QString Picture::transform(const Value& value, const QString& picture) { return Picture(picture).format(value); }

QString Picture::defaultText(const Value& value)
{
    const QChar point = globals().point;
    switch (value.type()) {
    case Value::Type::Text:
    case Value::Type::Memo: return value.toText();
    case Value::Type::Integer: return QString::number(value.toInt());
    case Value::Type::Number: {
        // A computed number (1/3) shows at most the run's number of decimals, so that a
        // long fraction does not fill the field; a shorter one keeps its own (12,5).
        const int decimals = std::clamp(globals().decimals, 0, Decimal::kDecimals);
        // With two decimals set, 1/3 becomes 0.33 while 12.5 keeps its single decimal.
        return value.toDecimal().rounded(decimals).toShortest(point);
    }
    case Value::Type::Currency: return value.toCurrency().toFixed(Currency::kDecimals, point);
    case Value::Type::Date: return DateTimes::formatDate(value.toDate());
    case Value::Type::DateTime: return DateTimes::formatDateTime(value.toDateTime());
    case Value::Type::Logical: return value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case Value::Type::Null: return QStringLiteral(".NULL.");
    case Value::Type::Object: return value.toObject() ? QStringLiteral("(Object)") : QStringLiteral(".NULL.");
    }
    return QString();
}

QString Picture::format(const Value& value) const
{
    if (value.isNumeric())
        return formatNumber(value);
    if (value.isText())
        return formatText(value.toText());
    if (value.isDateLike())
        return formatDate(value);
    if (value.isLogical())
        return formatLogical(value.toBool());
    // Whatever the tests above do not accept is shown in its default form, without template or
    // justification.
    return defaultText(value);
}

QString Picture::formatNumber(const Value& value) const
{
    const Decimal number = value.toDecimal();
    // The blanks take the template's width, so a column keeps its alignment; without a template
    // the result is empty.
    if (has('Z') && number.isZero())
        return justified(QString(m_template.size(), QChar(' ')));
    // Parentheses and DB stand for the sign, so the digits are written without it.
    const bool showSign = !has('(') && !has('X');
    // Without a digit slot there is nothing to lay digits into, so the default text is used and
    // the template is left out.
    if (countSlots(m_template, 0, m_template.size()) == 0) {
        const Value shown = showSign || !number.isNegative() ? value : Value(number.abs());
        return justified(numberDecorations(defaultText(shown), number));
    }
    const int pointAt = m_template.indexOf(QChar('.'));
    const int decimals = pointAt < 0 ? 0 : countSlots(m_template, pointAt + 1, m_template.size());
    // Rounding comes before layout, so the digits, the sign and the decorations all follow the
    // number as it is displayed.
    const Decimal rounded = number.rounded(std::min(decimals, Decimal::kDecimals));
    const QString text = numberInTemplate(rounded, showSign);
    // An empty text means overflow; the asterisks fill the template's width and get no
    // decorations.
    if (text.isEmpty())
        return QString(m_template.size(), QChar('*'));
    return justified(numberDecorations(text, rounded));
}

// The number's digits right-aligned in the slots before the point, the sign just left
// of them; an empty result when they do not fit.
QString Picture::numberInTemplate(const Decimal& rounded, bool showSign) const
{
    const int pointAt = m_template.indexOf(QChar('.'));
    const int intEnd = pointAt < 0 ? m_template.size() : pointAt;
    const int decimals = pointAt < 0 ? 0 : countSlots(m_template, pointAt + 1, m_template.size());
    const QString digits = digitsOf(rounded.abs(), decimals);
    // The extra 1 drops the point: "1234.50" with two decimals leaves "1234".
    QString whole = decimals > 0 ? digits.left(digits.size() - decimals - 1) : digits;
    const QString fraction = decimals > 0 ? digits.right(decimals) : QString();
    // A template such as ".99" has no slot for the zero of 0.50, which would otherwise count as a
    // digit that does not fit.
    if (whole == QStringLiteral("0") && countSlots(m_template, 0, intEnd) == 0)
        whole.clear();

    QString out = m_template;
    int k = whole.size() - 1;
    bool signPending = showSign && rounded.isNegative();
    const bool zeroFill = has('L');
    int leftmostZero = -1;
    QChar lastFill = QChar(' ');
    // Runs from the point leftwards, with k on the next digit to place. Under "999,999.99",
    // -1234.5 puts 4, 3, 2 in the right group, keeps the comma because 1 is still to come, then
    // places 1, the minus and a blank: " -1,234.50".
    for (int i = intEnd - 1; i >= 0; --i) {
        const QChar c = m_template[i];
        if (isDigitSlot(c)) {
            if (k >= 0) {
                out[i] = whole[k--];
            } else if (signPending && !zeroFill) {
                out[i] = QChar('-');
                signPending = false;
            } else if (zeroFill) {
                out[i] = QChar('0');
                leftmostZero = i;
            } else {
                out[i] = lastFill = fillOf(c);
            }
        } else if (isSeparator(c)) {
            // A separator stays only while digits, or zeros to be filled in, follow on its left.
            // Otherwise it takes the sign or the fill of the slot to its right, so 5 under
            // "***,**9" reads "******5".
            if (k >= 0 || (zeroFill && countSlots(m_template, 0, i) > 0)) {
                out[i] = groupSeparator(c);
            } else if (signPending && !zeroFill) {
                out[i] = QChar('-');
                signPending = false;
            } else {
                out[i] = lastFill;
            }
        }
    }
    // Digits left over mean that the number is too wide.
    if (k >= 0)
        return QString();
    if (signPending) {
        // Zero filling leaves no blank for the sign, so it replaces the leftmost zero: -5 under
        // "@L 999" gives "-05". Without such a zero, as for -500, the number does not fit.
        if (leftmostZero < 0)
            return QString();
        out[leftmostZero] = QChar('-');
    }
    int f = 0;
    // The fraction has one digit for each slot counted after the point, so f cannot run past its
    // end; other characters here stay as in the template.
    for (int i = intEnd; i < m_template.size(); ++i) {
        if (i == pointAt)
            out[i] = globals().point;
        else if (isDigitSlot(m_template[i]))
            out[i] = fraction[f++];
    }
    return out;
}

QString Picture::numberDecorations(QString text, const Decimal& number) const
{
    if (has('(') && number.isNegative()) {
        // The bracket takes the blank just before the first character when there is one, so -5
        // under "@( 999" gives " (5)"; otherwise it widens the text.
        const int first = text.size() - stripLeading(text).size();
        if (first > 0)
            text[first - 1] = QChar('(');
        else
            text.prepend(QChar('('));
        text += QChar(')');
    }
    if (has('C') && number.sign() > 0)
        text += QStringLiteral(" CR");
    if (has('X') && number.isNegative())
        text += QStringLiteral(" DB");
    if (has('$'))
        text += QStringLiteral(" p.");
    return text;
}

QString Picture::justified(QString text) const
{
    const int width = text.size();
    if (has('B'))
        text = padded(stripLeading(text), width);
    else if (has('J')) {
        const QString right = stripTrailing(text);
        text = QString(width - right.size(), QChar(' ')) + right;
    } else if (has('I')) {
        const QString core = stripTrailing(stripLeading(text));
        // An odd blank goes to the right: 3 characters in a width of 6 get one blank before and
        // two after.
        const int left = (width - core.size()) / 2;
        text = padded(QString(left, QChar(' ')) + core, width);
    }
    if (has('T'))
        text = stripTrailing(stripLeading(text));
    return text;
}

// A text longer than its template is cut to it; asterisks are for numbers only.
// @! and the "!" slot raise the data's characters, never the template's literals.
QString Picture::formatText(const QString& text) const
{
    // Without a template the text keeps its full length and its trailing blanks.
    if (m_template.isEmpty())
        return justified(has('!') ? upperCase(text) : text);
    const QString data = stripTrailing(text);
    // With @R the literals of the template are inserted between the characters;
    // without it each literal stands in the place of a character.
    const bool insert = has('R');
    QString out;
    int d = 0;
    for (QChar c : m_template) {
        if (isTextSlot(c)) {
            // Slots past the end of the data give blanks, so the result has the template's width
            // before justification.
            const QChar ch = d < data.size() ? data[d] : QChar(' ');
            const bool upper = has('!') || c == QChar('!') || c == QChar('Y');
            out += upper ? upperCase(ch) : ch;
            ++d;
        } else {
            out += c;
            // Without @R the character under a literal is skipped: "12345" under "999-99" gives
            // "123-5 ", but "123-45" with @R.
            if (!insert)
                ++d;
        }
    }
    return justified(out);
}

QString Picture::formatDate(const Value& value) const
{
    QString text = m_longDate ? DateFormat(value, Value(QStringLiteral("d MMMM yyyy г."))) : defaultText(value);
    // Going through formatText lets a template cut the date and the justifying functions move it.
    return formatText(text);
}

QString Picture::formatLogical(bool value) const
{
    // Looks at the template, not the functions; Y wins over L, and the single letter replaces the
    // whole template without justification.
    if (m_template.contains(QChar('Y')))
        return value ? QStringLiteral("Y") : QStringLiteral("N");
    if (m_template.contains(QChar('L')))
        return value ? QStringLiteral("T") : QStringLiteral("F");
    return justified(defaultText(Value(value)));
}
