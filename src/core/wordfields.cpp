/*
 * Splits texts in two ways on which the functions here rest. words() merges runs of delimiters and
 * serves WordVal(), ReadKeyParm() and ShortName(); fields() keeps empty places and serves
 * WordNumEx() and WordsEx(). In both, each character of the delimiter text is a delimiter by
 * itself. ReadMemo() works by lines instead, and MyText() replaces its delimiter as a whole.
 */
#include "core/wordfields.h"

#include "core/expressionlimits.h"
#include "core/globals.h"

namespace {

// Words between runs of delimiter characters, none empty.
QStringList words(const QString& text, const QString& delimiters)
{
    QStringList list;
    QString word;
    for (QChar c : text) {
        if (delimiters.contains(c)) {
            // An empty word means a leading or repeated delimiter, which adds nothing.
            if (!word.isEmpty())
                list << word;
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        list << word;
    return list;
}

// Fields ended by each delimiter character, empty ones kept in their places.
QStringList fields(const QString& text, const QString& delimiters)
{
    QStringList list;
    QString field;
    for (QChar c : text) {
        if (delimiters.contains(c)) {
            list << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added even when empty, so "a;" has two fields and an empty text would have
    // one.
    list << field;
    return list;
}

int indentOf(const QString& line)
{
    int i = 0;
    while (i < line.size() && (line[i] == QChar(' ') || line[i] == QChar('\t')))
        ++i;
    return i;
}

bool isEmptyText(const QString& text) { return text.trimmed().isEmpty(); }

}   // namespace

Decimal WordVal(const QString& text, int number, const QString& delimiters)
{
    const QString delims = delimiters.isEmpty() ? QStringLiteral(" \t\r\n") : delimiters;
    const QStringList list = words(text, delims);
    // Words count from 1; a number outside the list gives 0, the same as a word that begins with
    // no number.
    if (number < 1 || number > list.size())
        return Decimal();
    return Decimal::leadingNumber(list[number - 1], globals().point);
}

QString WordNumEx(const QString& text, int number, const QString& delimiters)
{
    // Tested before splitting, because fields() would find fields even in a text of blanks alone;
    // WordsEx() has the same test, so the two agree.
    if (isEmptyText(text) || number < 1)
        return QString();
    const QStringList list = fields(text, delimiters);
    return number <= list.size() ? list[number - 1] : QString();
}

int WordsEx(const QString& text, const QString& delimiters)
{
    return isEmptyText(text) ? 0 : int(fields(text, delimiters).size());
}

QString ReadMemo(const QString& key, const QString& memo, const QString& delimiter)
{
    if (key.isEmpty())
        return QString();
    const QString prefix = key + delimiter;
    const QStringList lines = memo.split(QChar('\n'));
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return of a CR LF ending, which would
        // otherwise end up in the value.
        if (line.endsWith(QChar('\r')))
            line.chop(1);
        // Only at the start of a line (after any indent): the value is taken by position,
        // so NAME finding the line of FULLNAME would read "ME=..." as its value.
        const QString rest = line.mid(indentOf(line));
        // The delimiter must follow the key directly: "NAME =x" does not match the key NAME.
        // Blanks after the delimiter stay in the value.
        if (rest.startsWith(prefix, Qt::CaseInsensitive))
            return rest.mid(prefix.size());
    }
    return QString();
}

QString ReadKeyParm(const QString& letter, const QString& commandLine)
{
    if (letter.isEmpty())
        return QString();
    for (const QString& word : words(commandLine, QStringLiteral(" ,;"))) {
        // front() needs a word that is not empty, which words() guarantees.
        const QChar mark = word.front();
        // What follows the letter is the value: for "d", the word "-Dbase" gives "base". A bare
        // "-d" gives an empty text, the same as no switch at all.
        if ((mark == QChar('-') || mark == QChar('/')) && word.mid(1).startsWith(letter, Qt::CaseInsensitive))
            return word.mid(1 + letter.size());
    }
    return QString();
}

QString ShortName(const QString& fullName)
{
    // The point is a delimiter too, so a name already shortened to "Иванов И.И." comes out the
    // same.
    const QStringList list = words(fullName, QStringLiteral(" .,"));
    if (list.isEmpty())
        return QString();
    QString name = list[0] + QChar(' ');
    // At most two initials are taken; further words are ignored.
    for (int i = 1; i < std::min<int>(list.size(), 3); ++i)
        name += QString(list[i].front()) + QChar('.');
    return name;
}

QString MyText(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return text;
    // The final length is worked out before replacing: each delimiter gives way to 2 characters,
    // so "a~b~c" grows from 5 to 7.
    ExpressionLimits::checkTextLength(text.size() + qint64(text.count(delimiter)) * (2 - delimiter.size()));
    QString result = text;
    return result.replace(delimiter, QStringLiteral("\r\n"));
}
