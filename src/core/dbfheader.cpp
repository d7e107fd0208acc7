/*
 * Turns the leading bytes of a table file into a field list with offsets, and lays out and writes
 * headers for new tables. Reading goes from the fixed part to the descriptors, then to the placing
 * of fields in the record and the check of the record count, and ends with the null bits, which
 * need the offsets found before. For a new table layOut() has to run first, because build() takes
 * its lengths and offsets as given; patch() later refreshes only the count and the date. Names
 * read from a file stay raw bytes here, since the code page is not known yet.
 */
#include "core/dbfheader.h"

#include <QSet>
#include <QtEndian>
#include <cstring>

namespace {

constexpr int kBacklinkSize = 263;   // Visual FoxPro's database-container path after the fields
constexpr int kDBase2HeaderSize = 521;
constexpr char kTerminator = 0x0D;
constexpr char kKnownTypes[] = "CNFLDMGPBIYTVQW0+@O";

bool fail(QString* error, const QString& why)
{
    // The reason is optional, and the constant false lets a caller report and leave in one return
    // statement.
    if (error)
        *error = why;
    return false;
}

QString typeText(char type)
{
    // Unsigned, so that a type byte such as 0xE9 is shown as 0xe9 and not as a sign-extended
    // number.
    uchar t = uchar(type);
    return t >= 0x20 && t < 0x7F ? QString(QChar(t)) : QStringLiteral("0x%1").arg(t, 2, 16, QChar('0'));
}

QByteArray nameBytes(const char* data, int size)
{
    QByteArray name(data, size);
    // Bytes after the first zero are dropped; a name that fills its whole width has no zero and is
    // taken entire.
    qsizetype end = name.indexOf('\0');
    return (end < 0 ? name : name.left(end)).trimmed();
}

QDate headerDate(int year, int month, int day)
{
    QDate d(year, month, day);
    // A bad date does not make the table unreadable: month 0, for example, gives a null date, and
    // patch() writes today in place of a null one.
    return d.isValid() ? d : QDate();
}

// The types each version may hold when a table is created.
QByteArray typesOfVersion(quint8 version)
{
    switch (version) {
    case 0x02: return "CNL";
    case 0x03: return "CNFLD";
    case 0x83: return "CNFLDM";
    case 0x8B: return "CNFLDM";
    case 0x8C: return "CNFLDMIB+@OG";
    case 0xF5: return "CNFLDMGP";
    case 0x30:
    case 0x31: return "CNFLDMGPIYTB";
    case 0x32: return "CNFLDMGPIYTBVQW";
    default: return QByteArray();
    }
}

}   // namespace

std::optional<DbfHeader> DbfHeader::parse(const QByteArray& file, QString* error)
{
    // Version 0x02 is tried as dBase II first. When that reading fails, its reason is dropped and
    // the file goes through the general path below, so the error the caller sees comes from there.
    if (!file.isEmpty() && file[0] == 0x02) {
        QString dbase2Reason;
        if (auto h = parseDBase2(file, &dbase2Reason))
            return h;
    }
    if (file.size() < 32) {
        fail(error, QStringLiteral("заголовок короче 32 байт"));
        return std::nullopt;
    }
    DbfHeader h;
    const char* d = file.constData();
    h.version = uchar(d[0]);
    // The low three bits decide the layout: 0x8C & 0x07 is 4 and means 48-byte descriptors, 0x8B &
    // 0x07 is 3 and means the standard 32-byte ones.
    h.layout = ((h.version & 0x07) == 4) ? Layout::DBase7 : Layout::Standard;
    h.updated = headerDate(1900 + uchar(d[1]), uchar(d[2]), uchar(d[3]));
    h.recordCount = qFromLittleEndian<quint32>(d + 4);
    h.headerLength = qFromLittleEndian<quint16>(d + 8);
    h.recordLength = qFromLittleEndian<quint16>(d + 10);
    h.tableFlags = uchar(d[28]);
    h.languageDriver = uchar(d[29]);
    const int descriptorsStart = h.layout == Layout::DBase7 ? 68 : 32;
    if (h.headerLength < descriptorsStart) {
        fail(error, QStringLiteral("неверная длина заголовка (%1)").arg(h.headerLength));
        return std::nullopt;
    }
    // readDescriptors() bounds its reads by headerLength alone, so this check has to come before
    // it.
    if (h.headerLength > file.size()) {
        fail(error, QStringLiteral("заголовок (%1 байт) длиннее файла (%2 байт)").arg(h.headerLength).arg(file.size()));
        return std::nullopt;
    }
    // The record length is the divisor of the count check further down.
    if (h.recordLength < 1) {
        fail(error, QStringLiteral("нулевая длина записи"));
        return std::nullopt;
    }
    if (!h.readDescriptors(file, error) || !h.placeFields(error))
        return std::nullopt;
    // Whole records that fit after the header. With a header of 97 bytes, records of 10 and a file
    // of 128, (128 - 97) / 10 gives 3, and the odd byte is left for an end mark. More data than
    // the count needs is accepted; less is refused.
    const qint64 available = (file.size() - h.headerLength) / h.recordLength;
    if (h.recordCount > available) {
        fail(error,
             QStringLiteral("файл обрезан: в заголовке записей %1, в файле только %2")
                 .arg(h.recordCount)
                 .arg(available));
        return std::nullopt;
    }
    h.assignNullBits();
    return h;
}

std::optional<DbfHeader> DbfHeader::parseDBase2(const QByteArray& file, QString* error)
{
    if (file.size() < kDBase2HeaderSize) {
        fail(error, QStringLiteral("заголовок короче %1 байт").arg(kDBase2HeaderSize));
        return std::nullopt;
    }
    DbfHeader h;
    const char* d = file.constData();
    h.version = 0x02;
    h.layout = Layout::DBase2;
    h.recordCount = qFromLittleEndian<quint16>(d + 1);
    h.updated = headerDate(1900 + uchar(d[5]), uchar(d[3]), uchar(d[4]));
    h.recordLength = qFromLittleEndian<quint16>(d + 6);
    h.headerLength = kDBase2HeaderSize;
    int used = 1;
    // Descriptors of 16 bytes start at 8 and must end by 520, which makes room for 32 of them (8 +
    // 32 * 16 = 520). The bound is tested before d[pos] is read.
    for (int pos = 8; pos + 16 <= kDBase2HeaderSize - 1 && d[pos] != kTerminator; pos += 16) {
        DbfField f;
        h.rawNames.append(nameBytes(d + pos, 11));
        f.type = d[pos + 11];
        f.length = uchar(d[pos + 12]);
        f.decimals = uchar(d[pos + 15]);
        // An unexpected type or a zero width shows that the file has another layout, and parse()
        // then goes on with the standard one.
        if (!QByteArray("CNL").contains(f.type) || f.length == 0) {
            fail(error, QStringLiteral("не таблица dBase II"));
            return std::nullopt;
        }
        f.offset = used;
        used += f.length;
        h.fields.append(f);
    }
    // The widths plus the deleted mark must give exactly the stated record length. This is
    // stricter than placeFields(), because here the sum also decides whether the file is dBase II
    // at all.
    if (h.fields.isEmpty() || used != h.recordLength) {
        fail(error, QStringLiteral("не таблица dBase II"));
        return std::nullopt;
    }
    if (h.recordCount > (file.size() - h.headerLength) / h.recordLength) {
        fail(error, QStringLiteral("файл обрезан"));
        return std::nullopt;
    }
    return h;
}

bool DbfHeader::readDescriptors(const QByteArray& file, QString* error)
{
    const bool dbase7 = layout == Layout::DBase7;
    const int size = dbase7 ? 48 : 32;
    const int nameSize = dbase7 ? 32 : 11;
    const char* d = file.constData();
    // A header that ends without its terminator ends where its stated length does.
    for (int pos = dbase7 ? 68 : 32; pos + size <= headerLength && d[pos] != kTerminator; pos += size) {
        DbfField f;
        // Appended once per descriptor, before the type check, so rawNames keeps the same indexes
        // as fields and the error below can quote the name.
        rawNames.append(nameBytes(d + pos, nameSize));
        f.type = d[pos + nameSize];
        f.length = uchar(d[pos + (dbase7 ? 33 : 16)]);
        f.decimals = uchar(d[pos + (dbase7 ? 34 : 17)]);
        // Field flags exist only in Visual FoxPro; other writers leave garbage there.
        f.flags = isVisualFox() ? uchar(d[pos + 18]) : 0;
        // The zero type is tested apart, because strchr() also finds the string's own terminating
        // zero and would accept it.
        if (!f.type || !strchr(kKnownTypes, f.type))
            return fail(error,
                        QStringLiteral("неизвестный тип «%1» у поля %2")
                            .arg(typeText(f.type), QString::fromLatin1(rawNames.last())));
        fields.append(f);
    }
    return true;
}

bool DbfHeader::placeFields(QString* error)
{
    // Clipper and FoxPro keep the high byte of a long text field's width in its decimals;
    // that reading is taken only when the widths then add up to the record.
    int plain = 1;
    // Both sums start at 1 for the deleted mark. A text field with length byte 44 and decimals 1
    // adds 44 to the plain sum and 44 + 256 = 300 to the extended one; a record length of 301 then
    // selects the extended reading.
    int extended = 1;
    for (const DbfField& f : fields) {
        plain += f.length;
        extended +=
            f.type == 'C' && !isVisualFox() && layout == Layout::Standard ? f.length + 256 * f.decimals : f.length;
    }
    const bool useExtended = plain != recordLength && extended <= recordLength && extended != plain;
    int offset = 1;
    for (int i = 0; i < fields.size(); ++i) {
        DbfField& f = fields[i];
        QString name = QString::fromLatin1(rawNames.value(i));
        if (useExtended && f.type == 'C') {
            f.length += 256 * f.decimals;
            f.decimals = 0;
        }
        // Tested after the widening, since a length byte of 0 with decimals 1 is a valid width of
        // 256 in the extended reading.
        if (f.length == 0)
            return fail(error, QStringLiteral("поле %1 нулевой длины").arg(name));
        int fixed = DbfField::fixedLength(f.type, isVisualFox());
        bool memoLike = f.isMemo(isVisualFox());
        // Memo and L fields may have a width other than the usual one; the other fixed types may
        // not. A fixed width of 0 means that the type has none to compare with.
        if (fixed && !memoLike && f.type != 'L' && f.length != fixed)
            return fail(error,
                        QStringLiteral("поле %1 типа %2 длиной %3 вместо %4")
                            .arg(name, typeText(f.type))
                            .arg(f.length)
                            .arg(fixed));
        // Offsets are counted from the widths and not taken from the descriptors. Testing the
        // running end after each field keeps every field inside the record; unused bytes at the
        // record's end are tolerated.
        f.offset = offset;
        offset += f.length;
        if (offset > recordLength)
            return fail(error,
                        QStringLiteral("поле %1 выходит за пределы записи длиной %2").arg(name).arg(recordLength));
    }
    return true;
}

void DbfHeader::assignNullBits()
{
    // The flags column has to be located first, since its width limits how many bits can be given
    // out below.
    for (const DbfField& f : fields)
        if (f.type == '0') {
            nullFlagsOffset = f.offset;
            nullFlagsLength = f.length;
        }
    if (!isVisualFox() || nullFlagsOffset < 0)
        return;
    // Each V or Q field has a bit telling its value is shorter than the field, and a
    // nullable field the bit after it telling the value is null.
    const int bits = nullFlagsLength * 8;
    // Bits go out in field order: a nullable V field first takes bit 0 for its length and bit 1
    // for null, and a nullable C field after it takes bit 2. When the column is too short, the
    // remaining fields keep -1.
    int next = 0;
    for (DbfField& f : fields) {
        if (f.isSystem())
            continue;
        if (f.type == 'V' || f.type == 'Q')
            f.varLengthBit = next < bits ? next++ : -1;
        if (f.isNullable())
            f.nullBit = next < bits ? next++ : -1;
    }
}

bool DbfHeader::layOut(QString* error)
{
    const QByteArray types = typesOfVersion(version);
    if (types.isEmpty())
        return fail(error, QStringLiteral("версия таблицы 0x%1 не поддерживается").arg(version, 2, 16, QChar('0')));
    layout = version == 0x02 ? Layout::DBase2 : version == 0x8C ? Layout::DBase7 : Layout::Standard;
    const int maxName = layout == Layout::DBase7 ? 31 : 10;
    if (fields.isEmpty())
        return fail(error, QStringLiteral("у таблицы нет полей"));
    if (layout == Layout::DBase2 && fields.size() > 32)
        return fail(error, QStringLiteral("в таблице dBase II не больше 32 полей"));
    QSet<QString> names;
    bool anyMemo = false;
    bool anyBits = false;
    for (DbfField& f : fields) {
        const QString version0x = QStringLiteral("0x%1").arg(version, 2, 16, QChar('0'));
        // Type 0 is in none of the version lists, so the caller must not pass _NullFlags itself;
        // it is added below. For the same reason a header that already got that column cannot be
        // laid out again.
        if (!types.contains(f.type))
            return fail(error,
                        QStringLiteral("таблица версии %1 не может хранить поле %2 типа %3")
                            .arg(version0x, f.name, typeText(f.type)));
        // Names are compared in upper case, so two that differ only in case count as duplicates.
        if (f.name.isEmpty() || f.name.size() > maxName || names.contains(f.name.toUpper()))
            return fail(error, QStringLiteral("недопустимое имя поля «%1»").arg(f.name));
        names.insert(f.name.toUpper());
        if (f.isNullable() && !isVisualFox())
            return fail(error,
                        QStringLiteral("таблица версии %1 не хранит пустые значения (поле %2)").arg(version0x, f.name));
        // A type with a fixed width overrides the length the caller gave.
        int fixed = DbfField::fixedLength(f.type, isVisualFox());
        if (fixed)
            f.length = fixed;
        bool numeric = f.type == 'N' || f.type == 'F';
        // Decimals need room for the point and one digit before it: width 5 allows 3 decimals, as
        // in 9.999, and refuses 4. The limits also keep each width within the single byte build()
        // writes.
        if (f.length < 1 || f.length > (numeric ? 20 : 254) || (numeric && f.decimals && f.decimals > f.length - 2))
            return fail(error, QStringLiteral("недопустимая длина поля %1").arg(f.name));
        if (!numeric && f.type != 'B' && f.type != 'Y')
            f.decimals = 0;
        if (f.type == 'Y')
            f.decimals = 4;
        anyMemo = anyMemo || f.isMemo(isVisualFox());
        anyBits = anyBits || f.isNullable() || f.type == 'V' || f.type == 'Q';
    }
    if (anyBits) {
        int bits = 0;
        // A nullable V or Q field counts twice. The sum is rounded up to whole bytes: 8 bits take
        // 1 byte, 9 bits take 2.
        for (const DbfField& f : fields)
            bits += (f.isNullable() ? 1 : 0) + (f.type == 'V' || f.type == 'Q' ? 1 : 0);
        fields.append(
            DbfField::make(QStringLiteral("_NullFlags"), '0', (bits + 7) / 8, 0, DbfField::System | DbfField::Binary));
    }
    // Starts at 1 because byte 0 is the deleted mark. The _NullFlags column is already in the list
    // here and gets its offset like the others.
    recordLength = 1;
    for (DbfField& f : fields) {
        f.offset = recordLength;
        recordLength += f.length;
    }
    // build() stores the record length in 16 bits.
    if (recordLength > 65535 || (layout == Layout::DBase2 && recordLength > 1000))
        return fail(error, QStringLiteral("запись таблицы длиннее допустимого"));
    switch (layout) {
    case Layout::DBase2: headerLength = kDBase2HeaderSize; break;
    case Layout::DBase7: headerLength = 68 + 48 * int(fields.size()) + 1; break;
    // Three fields give 32 + 96 + 1 = 129 bytes, or 392 with the Visual FoxPro path area. The 1 is
    // the terminator.
    case Layout::Standard: headerLength = 32 + 32 * int(fields.size()) + 1 + (isVisualFox() ? kBacklinkSize : 0); break;
    }
    tableFlags = isVisualFox() && anyMemo ? 0x02 : 0;
    assignNullBits();
    return true;
}

QByteArray DbfHeader::build(const QList<QByteArray>& encodedNames) const
{
    // Zero-filled, so whatever is not set below, the path area included, reads as zero.
    QByteArray h(headerLength, '\0');
    char* d = h.data();
    d[0] = char(version);
    const int size = layout == Layout::DBase2 ? 16 : layout == Layout::DBase7 ? 48 : 32;
    const int nameSize = layout == Layout::DBase2 ? 11 : layout == Layout::DBase7 ? 32 : 11;
    int pos = layout == Layout::DBase2 ? 8 : layout == Layout::DBase7 ? 68 : 32;
    if (layout == Layout::DBase2) {
        qToLittleEndian<quint16>(quint16(recordLength), d + 6);
    } else {
        qToLittleEndian<quint16>(quint16(headerLength), d + 8);
        qToLittleEndian<quint16>(quint16(recordLength), d + 10);
        d[28] = char(tableFlags);
        d[29] = char(languageDriver);
    }
    for (int i = 0; i < fields.size(); ++i, pos += size) {
        const DbfField& f = fields[i];
        // Cut one byte short of the name's width, so at least one zero always ends it.
        QByteArray name = encodedNames.value(i).left(nameSize - 1);
        memcpy(d + pos, name.constData(), name.size());
        d[pos + nameSize] = f.type;
        if (layout == Layout::DBase2) {
            d[pos + 12] = char(f.length);
            d[pos + 15] = char(f.decimals);
            continue;
        }
        d[pos + (layout == Layout::DBase7 ? 33 : 16)] = char(f.length);
        d[pos + (layout == Layout::DBase7 ? 34 : 17)] = char(f.decimals);
        if (layout == Layout::DBase7) {
            if (f.type == '+')
                qToLittleEndian<quint32>(1, d + pos + 40);
            continue;
        }
        if (isVisualFox() || version == 0xF5)
            qToLittleEndian<quint32>(quint32(f.offset), d + pos + 12);
        if (isVisualFox())
            d[pos + 18] = char(f.flags);
    }
    // After the loop pos stands just past the last descriptor. A dBase II table with 32 fields
    // puts the mark at 520, the last byte of its header.
    d[pos] = kTerminator;
    patch(h);
    return h;
}

void DbfHeader::patch(QByteArray& header) const
{
    char* d = header.data();
    // The bytes must have the layout this header states, as the positions below depend on it. A
    // null date is replaced by today's.
    const QDate date = updated.isValid() ? updated : QDate::currentDate();
    if (layout == Layout::DBase2) {
        qToLittleEndian<quint16>(quint16(recordCount), d + 1);
        d[3] = char(date.month());
        d[4] = char(date.day());
        d[5] = char(date.year() % 100);
        return;
    }
    // The year is stored as an offset from 1900 in one byte: 2024 becomes 124.
    d[1] = char(qBound(0, date.year() - 1900, 255));
    d[2] = char(date.month());
    d[3] = char(date.day());
    qToLittleEndian<quint32>(quint32(recordCount), d + 4);
}
