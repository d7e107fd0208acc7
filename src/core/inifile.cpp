/*
 * Reads and changes INI files while keeping the rest of their text as it was. Loading detects the
 * encoding and splits the text into lines, each stored with its own line end; lookups parse these
 * lines afresh on every call, so there is no index to keep in step. Changes edit the line list and
 * set the modified flag, and save() joins the lines again in the encoding found. The static calls
 * work on a freshly loaded object, and those that write go through update(), which holds a lock
 * file from before the load until after the save.
 */
#include "core/inifile.h"

#include "core/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

bool isCp1251Encodable(QChar c) { return CodePage::windows1251().toByte(c) >= 0; }

QString decodeCp1251(QByteArrayView bytes) { return CodePage::windows1251().decode(bytes.data(), bytes.size()); }

QByteArray encodeCp1251(const QString& text) { return CodePage::windows1251().encode(text); }

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() means something only after
    // this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Only space and tab count as blanks; other white space, such as a no-break space, stays part of a
// name or value.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isBlankLine(const QString& text) { return trimBlanks(text).isEmpty(); }

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

// Long enough for a clerk's settings dialog on another workstation to finish its write.
constexpr int kLockWaitMs = 5000;

QString absoluteName(QString fileName)
{
    // An empty name must stay empty, since load(), update() and save() test for it.
    if (fileName.isEmpty())
        return fileName;
    if (QDir::separator() == u'/')
        fileName.replace(u'\\', u'/');
    // Made absolute at once, so a later change of the working directory cannot redirect the save,
    // and writers using different relative paths to a file agree on the lock name.
    return QFileInfo(fileName).absoluteFilePath();
}

}   // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(absoluteName(fileName)) { load(); }

std::optional<QString> IniFile::read(const QString& fileName, const QString& section, const QString& key)
{
    return IniFile(fileName).value(section, key);
}

QStringList IniFile::readKeys(const QString& fileName, const QString& section)
{
    return IniFile(fileName).keys(section);
}

bool IniFile::write(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    return update(fileName, [&](IniFile& ini) { return ini.setValue(section, key, value); });
}

bool IniFile::removeKey(const QString& fileName, const QString& section, const QString& key)
{
    // Removing a key that is not there counts as success: nothing is modified, so update() returns
    // true without writing.
    return update(fileName, [&](IniFile& ini) {
        ini.remove(section, key);
        return true;
    });
}

bool IniFile::update(const QString& fileName, const std::function<bool(IniFile&)>& change)
{
    const QString name = absoluteName(fileName);
    if (name.isEmpty())
        return false;
    QLockFile lock(name + QStringLiteral(".lock"));
    // A lock that cannot even be created (read-only folder) does not stop the write: the
    // save then fails or succeeds on its own. Only a lock held by another writer does.
    if (!lock.tryLock(kLockWaitMs) && lock.error() == QLockFile::LockFailedError)
        return false;
    // Loaded only after the lock is taken, so the change is applied to what the previous writer
    // left and not to an older copy.
    IniFile ini(name);
    if (!change(ini))
        return false;
    // An unchanged file is not rewritten; setting a value to what it already is ends here with
    // true.
    return !ini.isModified() || ini.save();
}

void IniFile::load()
{
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    m_exists = file.exists();
    // A missing file is no error: the object stays empty and save() may create the file. A file
    // that exists but cannot be read is marked unreadable instead, which makes save() refuse to
    // replace it.
    if (!m_exists)
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readable = false;
        return;
    }
    QByteArrayView body(bytes);
    QString text;
    if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        m_encoding = bytes.startsWith(kUtf16LeBom) ? Encoding::Utf16LE : Encoding::Utf16BE;
        m_bom = true;
        QStringDecoder decoder(m_encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder.decode(body.sliced(2));
    } else {
        m_bom = bytes.startsWith(kUtf8Bom);
        if (m_bom)
            body = body.sliced(3);
        // UTF-8 is tried first because Windows-1251 text with Cyrillic letters rarely forms valid
        // UTF-8, while the reverse test would tell little. A file of plain ASCII therefore counts
        // as UTF-8.
        if (auto utf8 = decodeUtf8(body)) {
            m_encoding = Encoding::Utf8;
            text = *utf8;
        } else {
            m_encoding = Encoding::Windows1251;
            text = decodeCp1251(body);
        }
    }
    splitLines(text);
}

void IniFile::splitLines(const QString& text)
{
    bool endSeen = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        // CR LF is one line end of two characters; a lone CR or LF is also a line end. For
        // "a\r\nb" the first line is "a" with "\r\n", and the next starts at index 3.
        const qsizetype endLength = (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        Line line {text.mid(start, i - start), text.mid(i, endLength)};
        if (!endSeen) {
            // The first line end found becomes the one for inserted lines; existing lines keep
            // their own.
            m_lineEnd = line.end;
            endSeen = true;
        }
        m_lines.append(line);
        i += endLength - 1;
        start = i + 1;
    }
    // A last line without a line end is stored with an empty one, so joining text and ends gives
    // back the same text.
    if (start < n)
        m_lines.append(Line {text.mid(start), QString()});
}

IniFile::Parsed IniFile::parse(const QString& text)
{
    Parsed parsed;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    // Comment marks count only at the start of a line; a ";" further on belongs to the value.
    if (i == n || text[i] == u';' || text[i] == u'#')
        return parsed;
    if (text[i] == u'[') {
        const qsizetype close = text.indexOf(u']', i + 1);
        parsed.kind = Kind::Section;
        // Text after the first "]" is ignored, and without a "]" the rest of the line is the name.
        parsed.name = trimBlanks(text.mid(i + 1, close < 0 ? -1 : close - i - 1));
        return parsed;
    }
    parsed.kind = Kind::Key;
    // The first "=" divides the line, so "a=b=c" has the value "b=c". In "Path = x" the name is
    // "Path" and valueStart is 7, past the blank.
    const qsizetype equals = text.indexOf(u'=', i);
    if (equals < 0) {
        // Windows lists a line without "=" among the keys, with an empty value.
        parsed.name = trimBlanks(text.mid(i));
        return parsed;
    }
    parsed.name = trimBlanks(text.mid(i, equals - i));
    qsizetype start = equals + 1;
    while (start < n && isBlank(text[start]))
        ++start;
    parsed.valueStart = int(start);
    return parsed;
}

QString IniFile::valueOf(const QString& text, int valueStart)
{
    if (valueStart < 0)
        return QString();
    QString value = trimBlanks(text.mid(valueStart));
    // One pair of matching quotes is removed, the inverse of storedForm(). The size test keeps a
    // value that is a single quote mark from being taken as a pair.
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Quotes are added only where the bare text would not read back the same: blanks at
// either end, or a value that is itself enclosed in quotes.
QString IniFile::storedForm(const QString& value)
{
    if (value.isEmpty())
        return value;
    const bool blankEnds = isBlank(value.front()) || isBlank(value.back());
    const bool quoted = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
    return (blankEnds || quoted) ? u'"' + value + u'"' : value;
}

QString IniFile::limitToBuffer(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    int size = limit;
    // The cut must not split a surrogate pair: with limit 4 and a high surrogate at index 3, only
    // 3 characters are kept.
    if (size > 0 && text[size - 1].isHighSurrogate())
        --size;
    return text.left(size);
}

bool IniFile::isStorableSection(const QString& name)
{
    const QString trimmed = trimBlanks(name);
    // A "]" would end the name early when read back, and a line break would split the header into
    // two lines.
    return !trimmed.isEmpty() && !name.contains(u']') && isStorableValue(name);
}

bool IniFile::isStorableKey(const QString& name)
{
    const QString trimmed = trimBlanks(name);
    if (trimmed.isEmpty() || name.contains(u'=') || !isStorableValue(name))
        return false;
    // Tested on the trimmed name, the form setValue() writes: a key starting with one of these
    // characters would read back as a header or a comment.
    const QChar first = trimmed.front();
    return first != u'[' && first != u';' && first != u'#';
}

bool IniFile::isStorableValue(const QString& value)
{
    return !value.contains(u'\r') && !value.contains(u'\n') && !value.contains(QChar(0));
}

// A section may appear under several headers; all of them are returned in file order, and the
// lookups treat them as one section.
QList<int> IniFile::headersOf(const QString& section) const
{
    const QString wanted = trimBlanks(section);
    QList<int> headers;
    for (int i = 0; i < m_lines.size(); ++i) {
        const Parsed parsed = parse(m_lines[i].text);
        if (parsed.kind == Kind::Section && sameName(parsed.name, wanted))
            headers.append(i);
    }
    return headers;
}

// Gives the index just past the section's last line: the next header, or the number of lines.
int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && parse(m_lines[i].text).kind != Kind::Section)
        ++i;
    return i;
}

// The first match in file order wins, for reading and for setValue() alike, so a value just set is
// the one value() finds even when the key is repeated.
int IniFile::findKey(const QString& section, const QString& key) const
{
    const QString wanted = trimBlanks(key);
    for (int header : headersOf(section)) {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const Parsed parsed = parse(m_lines[i].text);
            if (parsed.kind == Kind::Key && sameName(parsed.name, wanted))
                return i;
        }
    }
    return -1;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : m_lines) {
        const Parsed parsed = parse(line.text);
        if (parsed.kind == Kind::Section && !names.contains(parsed.name, Qt::CaseInsensitive))
            names.append(parsed.name);
    }
    return names;
}

bool IniFile::hasSection(const QString& section) const { return !headersOf(section).isEmpty(); }

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    for (int header : headersOf(section)) {
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const Parsed parsed = parse(m_lines[i].text);
            if (parsed.kind == Kind::Key && !names.contains(parsed.name, Qt::CaseInsensitive))
                names.append(parsed.name);
        }
    }
    return names;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int index = findKey(section, key);
    if (index < 0)
        return std::nullopt;
    const QString& text = m_lines[index].text;
    return limitToBuffer(valueOf(text, parse(text).valueStart));
}

// Only Windows-1251 has a limited character set here. The check lets setValue() refuse a text that
// could not be written back unchanged.
bool IniFile::isEncodable(const QString& text) const
{
    if (m_encoding != Encoding::Windows1251)
        return true;
    return std::all_of(text.cbegin(), text.cend(), isCp1251Encodable);
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!isStorableSection(section) || !isStorableKey(key) || !isStorableValue(value))
        return false;
    const QString stored = storedForm(value);
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (!isEncodable(stored) || !isEncodable(sectionName) || !isEncodable(keyName))
        return false;

    const int index = findKey(section, key);
    if (index >= 0) {
        // The text before the value (indent, the name's own case, blanks round "=") stays.
        const QString& old = m_lines[index].text;
        const int start = parse(old).valueStart;
        // A line without "=" gets one. For "Path = old" the first 7 characters, "Path = ", are
        // kept and the new value follows.
        const QString updated = (start < 0 ? old + u'=' : old.left(start)) + stored;
        if (updated != old) {
            m_lines[index].text = updated;
            m_modified = true;
        }
        return true;
    }
    const QString keyLine = keyName + u'=' + stored;
    const QList<int> headers = headersOf(section);
    if (headers.isEmpty()) {
        appendSection(sectionName, keyLine);
        return true;
    }
    const int header = headers.first();
    int at = sectionEnd(header);
    // Steps back over blank lines so that the new key joins the others and the gap before the next
    // header stays. With a header at 0, a key at 1, a blank at 2 and the next header at 3, the key
    // goes in at 2. The bound stops the search at the header itself.
    while (at > header + 1 && isBlankLine(m_lines[at - 1].text))
        --at;
    insertLine(at, keyLine);
    return true;
}

void IniFile::insertLine(int index, const QString& text)
{
    // A last line without a line end must get one first, or the new text would run on from it.
    if (index > 0 && m_lines[index - 1].end.isEmpty())
        m_lines[index - 1].end = m_lineEnd;
    m_lines.insert(index, Line {text, m_lineEnd});
    m_modified = true;
}

void IniFile::appendSection(const QString& section, const QString& keyLine)
{
    // Sets the new section off with an empty line, unless the file is empty or already ends with a
    // blank one.
    if (!m_lines.isEmpty() && !isBlankLine(m_lines.last().text))
        insertLine(int(m_lines.size()), QString());
    insertLine(int(m_lines.size()), u'[' + section + u']');
    insertLine(int(m_lines.size()), keyLine);
}

bool IniFile::remove(const QString& section, const QString& key)
{
    bool removed = false;
    // Searches again after each removal, since the indexes shift, and so takes out every repeat of
    // the key, under repeated headers too. Removing the first alone would let the next one show
    // through.
    for (int index = findKey(section, key); index >= 0; index = findKey(section, key)) {
        // A last line without a line end passes that state to the line before it.
        if (index == m_lines.size() - 1 && index > 0 && m_lines[index].end.isEmpty())
            m_lines[index - 1].end.clear();
        m_lines.removeAt(index);
        removed = true;
    }
    m_modified = m_modified || removed;
    return removed;
}

QByteArray IniFile::encoded() const
{
    QString text;
    for (const Line& line : m_lines)
        text += line.text + line.end;
    switch (m_encoding) {
    // A byte order mark found on loading is written back, even when the bytes after it had to be
    // read as Windows-1251.
    case Encoding::Windows1251: return (m_bom ? kUtf8Bom : QByteArray()) + encodeCp1251(text);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = m_encoding == Encoding::Utf16LE;
        QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return (le ? kUtf16LeBom : kUtf16BeBom) + QByteArray(encoder.encode(text));
    }
    case Encoding::Utf8: break;
    }
    return (m_bom ? kUtf8Bom : QByteArray()) + text.toUtf8();
}

bool IniFile::save()
{
    if (m_fileName.isEmpty() || (m_exists && !m_readable))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the old file in place.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = encoded();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        // After cancelWriting() this commit only discards the temporary file.
        file.commit();
        return false;
    }
    if (!file.commit())
        return false;
    // The flags change only after a successful commit, so after a failure the object still counts
    // as modified and can be saved again.
    m_exists = true;
    m_modified = false;
    return true;
}
