/*
 * Keeps a whole table in memory and gives access to its records by number and field. Opening reads
 * the table file, and the memo file if a field needs one, then load() cuts the bytes into header
 * and records, picks the code page, decodes the names and attaches the memo. Values are decoded
 * from the record bytes at each request and written back into them, and nothing reaches the disk
 * until save(). Callers see m_fields, which leaves out system columns, while m_header.fields has
 * them all. Failed changes return false and leave their text in m_error.
 */
#include "core/dbftable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr qint64 kMaxRecords = 0xFFFFFFFFll;
constexpr qint64 kGuessSample = 1 << 16;

bool isDBaseMemo(quint8 version)
{
    return version == 0x83 || version == 0x8B || version == 0x8C || version == 0x7B || version == 0xCB;
}

// The memo file's extensions to look for, in order: FRX → FRT, DBC → DCT, DBF → FPT/DBT.
QStringList memoSuffixes(const QString& suffix, quint8 version)
{
    // The order counts twice: findMemoFile() takes the first suffix that exists, and newMemoFile()
    // uses the first one outright. A dBase version prefers dbt, others fpt, and each accepts the
    // other when reading.
    if (suffix.compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0 || suffix.isEmpty())
        return isDBaseMemo(version) ? QStringList {"dbt", "fpt"} : QStringList {"fpt", "dbt"};
    if (suffix.compare(QLatin1String("dbc"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("dct")};
    // The last letter is replaced, so frx gives frt and scx gives sct.
    return {suffix.left(suffix.size() - 1) + QLatin1Char('t')};
}

// The memo file beside `path`, found without regard to case; empty when there is none.
QString findMemoFile(const QString& path, quint8 version)
{
    QFileInfo info(path);
    QDir dir = info.absoluteDir();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    // The suffixes form the outer loop, so the preferred one wins whatever order the directory
    // lists its files in.
    for (const QString& suffix : memoSuffixes(info.suffix(), version)) {
        const QString wanted = info.completeBaseName() + QLatin1Char('.') + suffix;
        for (const QString& entry : entries)
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
                return dir.filePath(entry);
    }
    return QString();
}

// The name of a new memo file: the first suffix, in the case of the table's own.
QString newMemoFile(const QString& path, quint8 version)
{
    QFileInfo info(path);
    QString suffix = memoSuffixes(info.suffix(), version).first();
    if (!info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper())
        suffix = suffix.toUpper();
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
}

int fptTypeOf(const DbfField& field) { return field.type == 'P' ? 0 : field.type == 'G' ? 2 : 1; }

}   // namespace

bool DbfTable::setError(const QString& text)
{
    // Returns false so that a failing method can set the text and leave in one statement.
    m_error = text;
    return false;
}

bool DbfTable::corrupt(const QString& name, const QString& reason)
{
    // With the table closed, validRecord() refuses every record, even if load() had already filled
    // in the header and the bytes.
    m_open = false;
    return setError(QStringLiteral("Файл «%1» повреждён: %2").arg(name, reason));
}

bool DbfTable::open(const QString& path)
{
    *this = DbfTable();
    QFile file(path);
    if (!file.exists())
        return setError(QStringLiteral("Файл «%1» не найден").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return setError(QStringLiteral("Не удалось открыть файл «%1»: %2").arg(path, file.errorString()));
    const QByteArray dbf = file.readAll();
    // Set before the header is checked, so the path stays known after a failed open.
    m_path = path;
    // The header tells whether a memo file is needed; look for it only then.
    QString reason;
    auto header = DbfHeader::parse(dbf, &reason);
    if (!header)
        return corrupt(QFileInfo(path).fileName(), reason);
    std::optional<QByteArray> memo;
    bool needsMemo = false;
    for (const DbfField& f : header->fields)
        needsMemo = needsMemo || f.isMemo(header->isVisualFox());
    if (needsMemo) {
        // This must be set before load(): memoKind() looks at the suffix, and an error in the memo
        // file is reported under its name. A file that is not there leaves the path empty and the
        // table still opens, with a warning; one that is there but cannot be read fails the open.
        m_memoPath = findMemoFile(path, header->version);
        if (!m_memoPath.isEmpty()) {
            QFile memoFile(m_memoPath);
            if (!memoFile.open(QIODevice::ReadOnly))
                return setError(
                    QStringLiteral("Не удалось открыть файл «%1»: %2").arg(m_memoPath, memoFile.errorString()));
            memo = memoFile.readAll();
        }
    }
    return load(dbf, memo, QFileInfo(path).fileName());
}

DbfTable DbfTable::fromBytes(const QByteArray& dbf, const QByteArray& memo, const QString& name)
{
    DbfTable table;
    std::optional<QByteArray> memoBytes;
    // Empty bytes count as no memo file, which gives the warning and not an error.
    if (!memo.isEmpty())
        memoBytes = memo;
    // The result is not returned, so the caller has to look at the table's own state. No path is
    // set either, and save() refuses such a table.
    table.load(dbf, memoBytes, name);
    return table;
}

bool DbfTable::load(const QByteArray& dbf, const std::optional<QByteArray>& memo, const QString& name)
{
    QString reason;
    auto header = DbfHeader::parse(dbf, &reason);
    if (!header)
        return corrupt(name, reason);
    m_header = *header;
    m_headerBytes = dbf.left(m_header.headerLength);
    // Cut to exactly count times length, which drops an end mark and anything after it; toBytes()
    // adds a new mark.
    m_records = dbf.mid(m_header.headerLength, m_header.recordCount * m_header.recordLength);
    int number = CodePage::numberOfLanguageDriver(m_header.languageDriver);
    // The header names no known code page, so it is guessed from the field names and at most the
    // first 65536 bytes of the records.
    if (number == 0) {
        QByteArray sample;
        for (const QByteArray& n : m_header.rawNames)
            sample += n;
        sample += m_records.left(kGuessSample);
        number = CodePage::guess(sample);
    }
    m_codePage = CodePage(number);
    // Has to come before hasMemoFields(), which goes through the m_fields filled here.
    decodeNames();
    if (hasMemoFields()) {
        // A missing memo file only costs the memo fields, whereas a damaged one fails the whole
        // load.
        if (memo) {
            m_memo = MemoFile::fromBytes(*memo, memoKind(), &reason);
            if (!m_memo)
                return corrupt(m_memoPath.isEmpty() ? name : QFileInfo(m_memoPath).fileName(), reason);
        } else {
            m_warning = QStringLiteral("Файл примечаний таблицы «%1» не найден: поля примечаний недоступны").arg(name);
        }
    }
    m_open = true;
    return true;
}

void DbfTable::decodeNames()
{
    // Built anew each time, since a change of code page calls this again on the same raw names.
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < m_header.fields.size(); ++i) {
        DbfField& f = m_header.fields[i];
        f.name = m_codePage.decode(m_header.rawNames.value(i));
        if (f.isSystem())
            continue;
        m_fields.append(f);
        // Maps a visible index back to the header's: with a system column at header index 1,
        // visible field 1 is header field 2.
        m_fieldIndex.append(i);
    }
}

void DbfTable::setCodePage(int codePage)
{
    // Only the reading changes: the record bytes, the language driver in the header and the
    // modified mark stay as they are.
    m_codePage = CodePage(codePage);
    if (!m_header.rawNames.isEmpty())
        decodeNames();
}

bool DbfTable::hasMemoFields() const
{
    for (const DbfField& f : m_fields)
        if (f.isMemo(m_header.isVisualFox()))
            return true;
    return false;
}

MemoFile::Kind DbfTable::memoKind() const
{
    // The version decides before the suffix, so a 0x8B table beside an fpt file is still read as
    // Dbt4. The suffix matters only for versions outside the dBase list.
    if (m_header.version == 0x83)
        return MemoFile::Kind::Dbt3;
    if (isDBaseMemo(m_header.version))
        return MemoFile::Kind::Dbt4;
    if (m_memoPath.endsWith(QLatin1String(".dbt"), Qt::CaseInsensitive))
        return MemoFile::Kind::Dbt4;
    return MemoFile::Kind::Fpt;
}

bool DbfTable::create(const QString& path, const QList<DbfField>& fields, quint8 version, int codePage,
                      int memoBlockSize)
{
    *this = DbfTable();
    DbfHeader header;
    header.version = version;
    header.fields = fields;
    QString reason;
    if (!header.layOut(&reason))
        return setError(QStringLiteral("Не удалось создать таблицу «%1»: %2").arg(path, reason));
    header.languageDriver = CodePage::languageDriverOf(codePage);
    header.updated = QDate::currentDate();
    // Without a given code page, names are encoded in 1251.
    m_codePage = CodePage(codePage > 0 ? codePage : 1251);
    QList<QByteArray> names;
    // System names are plain Latin letters and need no code page.
    for (const DbfField& f : header.fields)
        names.append(f.isSystem() ? f.name.toLatin1() : m_codePage.encode(f.name));
    m_header = header;
    m_header.rawNames = names;
    m_headerBytes = header.build(names);
    m_path = path;
    // Fills m_fields from the encoded bytes, the same way as after reading a file.
    decodeNames();
    if (hasMemoFields()) {
        // The path comes first because memoKind() may judge by its suffix.
        m_memoPath = newMemoFile(path, version);
        m_memo = MemoFile::create(memoKind(), memoBlockSize);
    }
    m_open = true;
    m_modified = true;
    // Writes both files at once and replaces existing ones at these paths. If that fails, the
    // table stays open in memory and still counts as modified.
    return save();
}

int DbfTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // value() takes -1 as an unknown field and returns a null value without an error text.
    return -1;
}

bool DbfTable::validRecord(qint64 record) const { return m_open && record >= 0 && record < m_header.recordCount; }

// No check is made here, so callers test validRecord() first. The pointer is good only until
// m_records changes its size.
const char* DbfTable::recordData(qint64 record) const { return m_records.constData() + record * m_header.recordLength; }

char* DbfTable::recordData(qint64 record) { return m_records.data() + record * m_header.recordLength; }

Value DbfTable::value(qint64 record, int field, QString* error) const
{
    if (!validRecord(record) || field < 0 || field >= m_fields.size())
        return Value();
    const DbfField& f = m_fields[field];
    const char* data = recordData(record);
    if (f.isMemo(m_header.isVisualFox()))
        return memoValue(f, data, error);
    return codec().decode(f, data);
}

Value DbfTable::value(qint64 record, const QString& field, QString* error) const
{
    return value(record, fieldIndex(field), error);
}

Value DbfTable::memoValue(const DbfField& field, const char* data, QString* error) const
{
    const DbfCodec c = codec();
    // The null bit goes before the block number: a null field gives a null value, while block 0
    // without the bit gives an empty text.
    if (c.isNull(field, data))
        return Value();
    const qint64 block = c.memoBlock(field, data);
    if (block == 0)
        return Value::memo(QString());
    if (!m_memo) {
        if (error)
            *error = m_warning;
        return Value();
    }
    QString reason;
    // A negative number means the reference itself could not be read, so the memo file is not
    // asked.
    std::optional<QByteArray> bytes = block < 0 ? std::nullopt : m_memo->read(block, &reason);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("Поле %1: %2")
                         .arg(field.name, block < 0 ? QStringLiteral("неверный номер блока примечания") : reason);
        return Value();
    }
    return Value::memo(c.text(field, *bytes));
}

ValueList DbfTable::record(qint64 record, QString* error) const
{
    ValueList values;
    values.reserve(m_fields.size());
    // The list has one value for each visible field even when some fail. They share one error
    // text, so the last failure is the one that remains.
    for (int i = 0; i < m_fields.size(); ++i)
        values.append(value(record, i, error));
    return values;
}

bool DbfTable::isDeleted(qint64 record) const { return validRecord(record) && recordData(record)[0] == '*'; }

bool DbfTable::setDeleted(qint64 record, bool deleted)
{
    if (!validRecord(record))
        return setError(QStringLiteral("Нет записи %1").arg(record + 1));
    // Only the mark changes; the record keeps its place and its data and still counts.
    recordData(record)[0] = deleted ? '*' : ' ';
    m_modified = true;
    return true;
}

bool DbfTable::appendRecord(const ValueList& values)
{
    if (!m_open)
        return setError(QStringLiteral("Таблица не открыта"));
    // The limit follows the width of the count in the header: 16 bits in dBase II, 32 bits in the
    // other layouts.
    const qint64 limit = m_header.layout == DbfHeader::Layout::DBase2 ? 65535 : kMaxRecords;
    if (m_header.recordCount >= limit)
        return setError(QStringLiteral("В таблице «%1» уже наибольшее число записей").arg(m_path));
    QByteArray blank(m_header.recordLength, ' ');
    const DbfCodec c = codec();
    // Goes over the header's fields and not m_fields, so the system columns are blanked too. A
    // space left in the null flags would be 0x20, a byte with one bit set.
    for (const DbfField& f : m_header.fields)
        c.blank(f, blank.data());
    // Remembered so that texts added for this record can be taken back if a later field is
    // refused.
    const qint64 memoSize = m_memo ? m_memo->bytes().size() : 0;
    m_records.append(blank);
    // The record has to exist and be counted before it is filled, because setValue() refuses a
    // number outside the count.
    ++m_header.recordCount;
    // Missing values leave their fields blank, and values beyond the last field are ignored.
    for (int i = 0; i < values.size() && i < m_fields.size(); ++i) {
        if (!setValue(m_header.recordCount - 1, i, values[i])) {
            // A record half filled is no record: the table stays as it was.
            m_records.chop(m_header.recordLength);
            --m_header.recordCount;
            if (m_memo)
                m_memo->rollBack(memoSize);
            return false;
        }
    }
    m_modified = true;
    return true;
}

bool DbfTable::setValue(qint64 record, int field, const Value& value)
{
    if (!validRecord(record))
        return setError(QStringLiteral("Нет записи %1").arg(record + 1));
    if (field < 0 || field >= m_fields.size())
        return setError(QStringLiteral("Нет поля %1").arg(field + 1));
    const DbfField& f = m_fields[field];
    // Written into a copy first: a refused value leaves the record as it was.
    QByteArray copy(recordData(record), m_header.recordLength);
    QString reason;
    if (f.isMemo(m_header.isVisualFox())) {
        if (!setMemo(f, value, copy.data()))
            return false;
    } else if (!codec().encode(f, value, copy.data(), &reason)) {
        return setError(QStringLiteral("Не удалось записать значение: %1").arg(reason));
    }
    memcpy(recordData(record), copy.constData(), copy.size());
    m_modified = true;
    return true;
}

bool DbfTable::setMemo(const DbfField& field, const Value& value, char* data)
{
    const DbfCodec c = codec();
    if (!value.isNull() && !value.isText())
        return setError(QStringLiteral("Не удалось записать значение: значение %1 не подходит для поля %2 типа %3")
                            .arg(value.debugString(), field.name, QString(QChar(field.type))));
    if (!m_memo)
        return setError(m_warning.isEmpty() ? QStringLiteral("У таблицы нет файла примечаний") : m_warning);
    // Also clears the bit when a text replaces a null, since memoValue() would otherwise go on
    // reporting null. Both refusals stand above, before anything is added to the memo file.
    c.setNull(field, data, value.isNull() && field.isNullable());
    const QByteArray bytes = c.bytes(field, value.toText());
    // An emptied memo frees its reference; the old block stays as garbage, as on the platform.
    c.putMemoBlock(field, bytes.isEmpty() ? 0 : m_memo->append(bytes, fptTypeOf(field)), data);
    return true;
}

QByteArray DbfTable::toBytes() const
{
    DbfHeader header = m_header;
    if (m_modified)
        header.updated = QDate::currentDate();
    // The header bytes are patched as read and not built anew, so parts this code does not
    // interpret survive a save.
    QByteArray bytes = m_headerBytes;
    header.patch(bytes);
    bytes.append(m_records);
    bytes.append(kEndOfFile);
    return bytes;
}

bool DbfTable::writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so after a failed write
    // the old file is still there.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, file.errorString());
    return false;
}

bool DbfTable::save()
{
    if (!m_open)
        return setError(QStringLiteral("Таблица не открыта"));
    if (m_path.isEmpty())
        return setError(QStringLiteral("У таблицы нет файла"));
    QString error;
    // The memo file first: a table never points at blocks that are not on disk.
    if (m_memo && !writeFile(m_memoPath, m_memo->bytes(), &error))
        return setError(error);
    // The date moves only when something changed. The modified mark is cleared after both files
    // are written, so a failed save can be repeated.
    if (m_modified)
        m_header.updated = QDate::currentDate();
    if (!writeFile(m_path, toBytes(), &error))
        return setError(error);
    m_modified = false;
    return true;
}
