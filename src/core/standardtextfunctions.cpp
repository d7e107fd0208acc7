// The text functions of the standard library (trimming, padding, searching, replacing,
// STR and VAL with the current decimal point, CHR and ASC in the Windows-1251 code page).
#include "core/standardfunctionsupport.h"

#include "core/codepage.h"
#include "core/expressionlimits.h"
#include "core/globals.h"
#include "core/lettercase.h"

#include <array>

namespace StandardFunctionSupport {

namespace {

// Texts of the old data and report forms are in Windows-1251, so CHR and ASC speak it too.
QChar cp1251ToChar(int code) { return CodePage::windows1251().toChar(uchar(code)); }

// The result may exceed 255: for a character outside the page, such as U+4E2D, ASC answers 20013,
// a code that CHR does not accept back.
int charToCp1251(QChar c)
{
    const int byte = CodePage::windows1251().toByte(c);
    return byte >= 0 ? byte : c.unicode();   // not in the code page: its own code
}

// Strips only the ordinary blank U+0020; tabs, line breaks and no-break spaces stay, unlike with
// QString::trimmed().
QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QChar(' '))
        ++i;
    return s.mid(i);
}

// The counterpart of trimLeft() for the end of the text, with the same rule that only U+0020
// counts. A text of blanks alone becomes empty.
QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QChar(' '))
        --n;
    return s.left(n);
}

// Everything is lowered first, then a letter is raised only at the start of the text or directly
// after white space. Other characters do not start a word: "o'neil-smith" becomes "O'neil-smith",
// and "(abc" stays as it is.
QString proper(const QString& s)
{
    QString r = lowerCase(s);
    bool wordStart = true;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (wordStart && r[i].isLetter())
            r[i] = upperCase(r[i]);
        wordStart = r[i].isSpace();
    }
    return r;
}

// Takes the optional fill argument of the PAD functions: a missing or empty one means a blank, and
// of a longer one only the first character counts.
QChar fillChar(const Args& a, int index)
{
    if (index >= a.size())
        return QChar(' ');
    const QString fill = text(a, index);
    return fill.isEmpty() ? QChar(' ') : fill[0];
}

enum class Side { Left, Right, Centre };

QString pad(const Args& a, Side side)
{
    const QString s = asText(a[0]);
    const qint64 width = integer(a, 1);
    const QChar fill = fillChar(a, 2);
    if (width <= 0)
        return QString();
    // The width is checked before any filling is built, so an excessive width is caught before
    // memory is taken for it.
    ExpressionLimits::checkTextLength(width);
    // A text that is too long loses its end whatever the side, so PADL of "abcdef" to width 3 also
    // gives "abc".
    if (s.size() >= width)
        return s.left(width);
    const qint64 missing = width - s.size();
    if (side == Side::Left)
        return QString(missing, fill) + s;
    if (side == Side::Right)
        return s + QString(missing, fill);
    // When the filling is odd the extra character goes to the right: "abc" in width 6 misses 3,
    // which gives 1 before and 2 after.
    return QString(missing / 2, fill) + s + QString(missing - missing / 2, fill);
}

// Shared by SUBSTR and LEFT. The start is 1-based, and a start outside the text or a length below
// 1 gives an empty text instead of an error.
QString substr(const QString& s, qint64 start, qint64 length)
{
    if (start < 1 || start > s.size() || length <= 0)
        return QString();
    // The length is capped while still 64 bits wide, so narrowing it to qsizetype cannot change
    // it; mid() then clips whatever runs past the end.
    return s.mid(start - 1, qsizetype(std::min<qint64>(length, s.size())));
}

// 1-based position of the n-th occurrence; 0 when there is none.
qint64 at(const QString& search, const QString& s, qint64 occurrence, Qt::CaseSensitivity cs)
{
    if (search.isEmpty() || occurrence < 1)
        return 0;
    qsizetype from = 0;
    for (qint64 i = 1;; ++i) {
        const qsizetype p = s.indexOf(search, from, cs);
        if (p < 0)
            return 0;
        if (i == occurrence)
            return p + 1;
        // The next search begins one character after the last hit, so overlapping occurrences
        // count: "aa" is found in "aaaa" for the second time at position 2.
        from = p + 1;
    }
}

// Like at(), but counts occurrences from the end; the answer is still a 1-based position from the
// start. The second "a" from the end of "abca" is at position 1.
qint64 rat(const QString& search, const QString& s, qint64 occurrence)
{
    // A search text longer than the text would make the starting index below negative, and
    // lastIndexOf() takes a negative index as counted from the end.
    if (search.isEmpty() || occurrence < 1 || search.size() > s.size())
        return 0;
    // The rightmost index at which the search text still fits.
    qsizetype from = s.size() - search.size();
    for (qint64 i = 1;; ++i) {
        const qsizetype p = s.lastIndexOf(search, from);
        if (p < 0)
            return 0;
        if (i == occurrence)
            return p + 1;
        // Without this exit the next index would be -1, which lastIndexOf() reads as the last
        // character, and the search would start over from the end.
        if (p == 0)
            return 0;
        from = p - 1;
    }
}

// Counts overlapping occurrences, as at() does: "aa" occurs 3 times in "aaaa". An empty search
// text counts as 0, since indexOf() would otherwise match it at each position.
qint64 occurs(const QString& search, const QString& s)
{
    if (search.isEmpty())
        return 0;
    qint64 count = 0;
    for (qsizetype p = s.indexOf(search); p >= 0; p = s.indexOf(search, p + 1))
        ++count;
    return count;
}

// STRTRAN(text, search, replacement, first occurrence, how many, flags).
QString strtran(const Args& a)
{
    const QString s = text(a, 0);
    const QString search = text(a, 1);
    const QString replacement = a.size() > 2 ? text(a, 2) : QString();
    const qint64 first = optionalInteger(a, 3, 1);
    // A negative count means no limit, while an explicit 0 replaces nothing.
    const qint64 count = optionalInteger(a, 4, -1);
    // Only the lowest bit of the flags is looked at; when set, letter case is ignored.
    const Qt::CaseSensitivity cs = (optionalInteger(a, 5, 0) & 1) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (search.isEmpty())
        return s;
    QString out;
    qsizetype from = 0;
    qint64 occurrence = 0;
    qint64 replaced = 0;
    // Matches do not overlap here, unlike in at() and occurs(), and the replacement is not
    // searched again. For "a-b-c" with "-", "+", first 2 and count 1, the first dash is kept, the
    // second is replaced, and the result is "a-b+c".
    for (qsizetype p = s.indexOf(search, 0, cs); p >= 0; p = s.indexOf(search, from, cs)) {
        ++occurrence;
        // Once the count is used up the rest needs no search; the copy after the loop takes it
        // over unchanged.
        if (count >= 0 && replaced >= count)
            break;
        const bool replace = occurrence >= first;
        const QString& put = replace ? replacement : search;
        // The length is checked before each append, because a long replacement for a short search
        // text can make the result far larger than the source.
        ExpressionLimits::checkTextLength(qint64(out.size()) + (p - from) + put.size());
        out += QStringView(s).mid(from, p - from);
        out += put;
        replaced += replace ? 1 : 0;
        from = p + search.size();
    }
    ExpressionLimits::checkTextLength(qint64(out.size()) + s.size() - from);
    out += QStringView(s).mid(from);
    return out;
}

QString stuff(const Args& a)
{
    const QString s = text(a, 0);
    // The start is clamped first, since the upper bound for the count depends on it and std::clamp
    // needs a bound that is not below 0. A start past the end becomes size + 1, which leaves a
    // count of 0 and so appends the insert.
    const qint64 start = std::clamp<qint64>(integer(a, 1), 1, s.size() + 1);
    const qint64 count = std::clamp<qint64>(integer(a, 2), 0, s.size() - start + 1);
    const QString insert = text(a, 3);
    ExpressionLimits::checkTextLength(qint64(s.size()) - count + insert.size());
    // With "abcdef", start 3, count 2 and insert "X" this joins "ab", "X" and "ef".
    return s.left(start - 1) + insert + s.mid(start - 1 + count);
}

// Maps character by character, by position in the from list. A character whose position has no
// partner in the to list is dropped: "abcd" with "bd" and "x" gives "axc".
QString chrtran(const QString& s, const QString& from, const QString& to)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        // The first position wins, so a character repeated in the from list follows its first
        // partner.
        const qsizetype i = from.indexOf(c);
        if (i < 0)
            out += c;
        else if (i < to.size())
            out += to[i];
    }
    return out;
}

// The common body of the IS... functions: only the first character is tested, and an empty text
// answers false.
Value firstCharIs(const Args& a, bool (*test)(QChar))
{
    const QString s = text(a, 0);
    return Value(!s.isEmpty() && test(s[0]));
}

// STR(number, width, decimals): right-aligned; decimals give way first when the width is
// short, and a number whose whole part does not fit is shown as asterisks.
QString str(const Args& a)
{
    const Decimal n = number(a, 0);
    const qint64 width = optionalInteger(a, 1, 10);
    // Decimals out of range are brought to the nearest limit instead of being refused.
    const qint64 decimals = std::clamp<qint64>(optionalInteger(a, 2, 0), 0, Decimal::kDecimals);
    if (width <= 0)
        return QString();
    ExpressionLimits::checkTextLength(width);
    // Each round formats the number anew with one decimal fewer until it fits. For 123.5 with
    // width 5 and 2 decimals, "123.50" has 6 characters, so "123.5" is used. The sign and the
    // decimal point take up width too.
    for (qint64 d = decimals; d >= 0; --d) {
        const QString s = n.toFixed(int(d), globals().point);
        if (s.size() <= width)
            return QString(width - s.size(), QChar(' ')) + s;
    }
    return QString(width, QChar('*'));
}

// The two numbers after each name match the fewest and the most arguments its body reads; pad(),
// for one, reads the first two without looking at the count, so keep them in step.
void registerTrimming(Registrar& r)
{
    r.strict("ALLTRIM", 1, 1, [](const Args& a) { return Value(trimLeft(trimRight(text(a, 0)))); });
    r.strict("LTRIM", 1, 1, [](const Args& a) { return Value(trimLeft(text(a, 0))); });
    r.strict("RTRIM", 1, 1, [](const Args& a) { return Value(trimRight(text(a, 0))); });
    r.strict("TRIM", 1, 1, [](const Args& a) { return Value(trimRight(text(a, 0))); });
    r.strict("UPPER", 1, 1, [](const Args& a) { return Value(upperCase(text(a, 0))); });
    r.strict("LOWER", 1, 1, [](const Args& a) { return Value(lowerCase(text(a, 0))); });
    r.strict("PROPER", 1, 1, [](const Args& a) { return Value(proper(text(a, 0))); });
    r.strict("PADL", 2, 3, [](const Args& a) { return Value(pad(a, Side::Left)); });
    r.strict("PADR", 2, 3, [](const Args& a) { return Value(pad(a, Side::Right)); });
    r.strict("PADC", 2, 3, [](const Args& a) { return Value(pad(a, Side::Centre)); });
}

void registerPieces(Registrar& r)
{
    r.strict("SUBSTR", 2, 3, [](const Args& a) {
        const QString s = text(a, 0);
        // Without a length the whole text size is passed, and substr() clips it to what remains
        // after the start.
        return Value(substr(s, integer(a, 1), optionalInteger(a, 2, s.size())));
    });
    r.strict("LEFT", 2, 2, [](const Args& a) { return Value(substr(text(a, 0), 1, integer(a, 1))); });
    r.strict("RIGHT", 2, 2, [](const Args& a) {
        const QString s = text(a, 0);
        // The lower limit matters: QString::right() returns the whole text for a negative count,
        // where RIGHT has to give an empty one.
        const qint64 n = std::clamp<qint64>(integer(a, 1), 0, s.size());
        return Value(s.right(qsizetype(n)));
    });
    r.strict("LEN", 1, 1, [](const Args& a) { return Value(qint64(text(a, 0).size())); });
    r.strict("STUFF", 4, 4, [](const Args& a) { return Value(stuff(a)); });
    r.strict("REPLICATE", 2, 2, [](const Args& a) { return Value(repeated(text(a, 0), integer(a, 1))); });
    r.strict("SPACE", 1, 1, [](const Args& a) { return Value(repeated(QStringLiteral(" "), integer(a, 0))); });
}

void registerSearching(Registrar& r)
{
    // The text to look for comes first and the text to look in second, in AT, ATC, RAT and OCCURS
    // alike; STRTRAN and CHRTRAN take the text to look in first.
    r.strict("AT", 2, 3, [](const Args& a) {
        return Value(at(text(a, 0), text(a, 1), optionalInteger(a, 2, 1), Qt::CaseSensitive));
    });
    r.strict("ATC", 2, 3, [](const Args& a) {
        return Value(at(text(a, 0), text(a, 1), optionalInteger(a, 2, 1), Qt::CaseInsensitive));
    });
    r.strict("RAT", 2, 3, [](const Args& a) { return Value(rat(text(a, 0), text(a, 1), optionalInteger(a, 2, 1))); });
    r.strict("OCCURS", 2, 2, [](const Args& a) { return Value(occurs(text(a, 0), text(a, 1))); });
    r.strict("STRTRAN", 2, 6, [](const Args& a) { return Value(strtran(a)); });
    r.strict("CHRTRAN", 3, 3, [](const Args& a) { return Value(chrtran(text(a, 0), text(a, 1), text(a, 2))); });
}

void registerCharacters(Registrar& r)
{
    r.strict("CHR", 1, 1, [](const Args& a) {
        const qint64 code = integer(a, 0);
        // The range is tested before cp1251ToChar(), whose cast to uchar would turn 256 into 0.
        if (code < 0 || code > 255)
            badArgument();
        return Value(QString(cp1251ToChar(int(code))));
    });
    r.strict("ASC", 1, 1, [](const Args& a) {
        const QString s = text(a, 0);
        return Value(qint64(s.isEmpty() ? 0 : charToCp1251(s[0])));
    });
    // Only the ASCII digits count here, while the letter tests below follow Unicode and so accept
    // Cyrillic letters too. The lambdas capture nothing, which lets them convert to the plain
    // function pointer that firstCharIs() takes.
    r.strict("ISDIGIT", 1, 1,
             [](const Args& a) { return firstCharIs(a, [](QChar c) { return c >= '0' && c <= '9'; }); });
    r.strict("ISALPHA", 1, 1, [](const Args& a) { return firstCharIs(a, [](QChar c) { return c.isLetter(); }); });
    r.strict("ISUPPER", 1, 1, [](const Args& a) { return firstCharIs(a, [](QChar c) { return c.isUpper(); }); });
    r.strict("ISLOWER", 1, 1, [](const Args& a) { return firstCharIs(a, [](QChar c) { return c.isLower(); }); });
}

void registerConversions(Registrar& r)
{
    r.strict("STR", 1, 3, [](const Args& a) { return Value(str(a)); });
    // The decimal point is read at each call, not at registration, so a changed setting holds from
    // the next call on, for STR as well.
    r.strict("VAL", 1, 1, [](const Args& a) { return Value(Decimal::leadingNumber(text(a, 0), globals().point)); });
}

}   // namespace

// The one entry point visible outside this source; each helper adds its own group of names to the
// same registrar.
void registerTextFunctions(Registrar& r)
{
    registerTrimming(r);
    registerPieces(r);
    registerSearching(r);
    registerCharacters(r);
    registerConversions(r);
}

}   // namespace StandardFunctionSupport
