/*
 * Converts single fields between the raw bytes of a DBF record and Values. decode and encode
 * switch on the field's type letter and work at field.offset inside a record buffer that the
 * caller owns. Null marks and the "shorter than the field" marks of varying fields are bits in a
 * flags area of the same record, reached through bit and setBit. encode clears the field and its
 * null mark before it writes anything. Memo fields hold just a block number, which memoBlock and
 * putMemoBlock handle apart from the Values.
 */
#include "core/dbfcodec.h"

#include "core/datetimes.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kFirstJulianDay = 1721426;   // 01.01.0001
constexpr qint64 kLastJulianDay = 5373484;    // 31.12.9999
// Flipping the sign bit of a big-endian signed number makes its bytes sort in numeric order; the
// same XOR turns it back.
constexpr quint32 kSign32 = 0x80000000u;
constexpr quint64 kSign64 = 0x8000000000000000ull;

// Drops zero bytes as well as spaces, since either may pad a field. Leading spaces stay, as they
// can be part of a text.
QByteArray trimmedRight(const char* data, int size)
{
    while (size > 0 && (data[size - 1] == ' ' || data[size - 1] == '\0'))
        --size;
    return QByteArray(data, size);
}

QString latinTrimmed(const char* data, int size) { return QString::fromLatin1(trimmedRight(data, size)).trimmed(); }

// Returns false so that a caller can report and leave in one statement; a null error pointer means
// that the message is not wanted.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// A binary float read as the decimal of its shortest text: what the user once typed.
Value decimalOfDouble(double v)
{
    // NaN and the infinities have no decimal form; they and magnitudes past 1e27 read as null.
    if (!std::isfinite(v) || std::fabs(v) > 1e27)
        return Value();
    // The shortest text that gives the same double back: 0.1 reads as 0.1, not as
    // 0.1000000000000000055.
    QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
    auto d = Decimal::parse(text);
    return d ? Value(*d) : Value();
}

// A day outside the years 1 to 9999 or a time outside the day gives the empty date-time, not null.
// Cleared fields are read through this path.
Value dateTimeOf(qint64 julianDay, qint64 ms)
{
    if (julianDay < kFirstJulianDay || julianDay > kLastJulianDay || ms < 0 || ms >= kMsPerDay)
        return Value::emptyDateTime();
    // Stored milliseconds drift around whole seconds (…59.999): the value is the second.
    qint64 seconds = (ms + 500) / 1000;
    // Added to midnight instead of made into a QTime, because rounding can reach the next day:
    // 86399999 ms gives 86400 seconds, which is 00:00 of the following date.
    return Value(DateTimes::make(QDate::fromJulianDay(julianDay)).addSecs(seconds));
}

double doubleOfSortable(quint64 u)
{
    // dBase 7 keeps doubles big-endian with the sign flipped, so that bytes sort as numbers.
    u = (u & kSign64) ? (u ^ kSign64) : ~u;
    double v;
    memcpy(&v, &u, sizeof v);
    return v;
}

quint64 sortableOfDouble(double v)
{
    quint64 u;
    memcpy(&u, &v, sizeof u);
    return (u & kSign64) ? ~u : (u ^ kSign64);
}

// Tells decodeNumber whether toInt64 can represent the value without loss.
bool isWhole64(const Decimal& d)
{
    return d.isWhole() && d >= Decimal::fromInt(std::numeric_limits<qint64>::min())
        && d <= Decimal::fromInt(std::numeric_limits<qint64>::max());
}

}   // namespace

// Bits count from the lowest of the first byte: bit 10 is mask 0x04 of the second. A field without
// such a bit (a negative number), a table without a flags area and a bit past its end all read as
// false.
bool DbfCodec::bit(const char* record, int bit) const
{
    if (bit < 0 || m_header.nullFlagsOffset < 0 || bit >= m_header.nullFlagsLength * 8)
        return false;
    return uchar(record[m_header.nullFlagsOffset + bit / 8]) & (1 << (bit % 8));
}

// Does nothing in the cases where bit() answers false for want of a place, so callers need not
// check first.
void DbfCodec::setBit(char* record, int bit, bool on) const
{
    if (bit < 0 || m_header.nullFlagsOffset < 0 || bit >= m_header.nullFlagsLength * 8)
        return;
    char& byte = record[m_header.nullFlagsOffset + bit / 8];
    byte = on ? char(uchar(byte) | (1 << (bit % 8))) : char(uchar(byte) & ~(1 << (bit % 8)));
}

bool DbfCodec::isNull(const DbfField& field, const char* record) const { return bit(record, field.nullBit); }

void DbfCodec::setNull(const DbfField& field, char* record, bool null) const { setBit(record, field.nullBit, null); }

// 'B' is a double in Visual FoxPro tables and binary data elsewhere, so the letter alone does not
// settle it.
bool DbfCodec::isBinary(const DbfField& field) const
{
    return field.isBinary() || (field.type == 'B' && !m_header.isVisualFox());
}

// Latin-1 maps bytes 0..255 to the same character codes, so binary data comes through a QString
// unchanged; bytes() goes the other way. Decoding it by the code page would alter it.
QString DbfCodec::text(const DbfField& field, const QByteArray& bytes) const
{
    return isBinary(field) ? QString::fromLatin1(bytes) : m_codePage.decode(bytes);
}

QByteArray DbfCodec::bytes(const DbfField& field, const QString& text, qsizetype maxBytes) const
{
    if (!isBinary(field))
        return m_codePage.encode(text, maxBytes);
    QByteArray b = text.toLatin1();
    return maxBytes < 0 ? b : b.left(maxBytes);
}

Value DbfCodec::decode(const DbfField& field, const char* record) const
{
    // The null mark comes first, since the bytes of a null field mean nothing. A type without a
    // case below, such as 'M', reads as null too.
    if (isNull(field, record))
        return Value();
    const char* data = record + field.offset;
    const bool dbase7 = m_header.layout == DbfHeader::Layout::DBase7;
    switch (field.type) {
    case 'C': return Value(text(field, trimmedRight(data, field.length)));
    case 'V':
    case 'Q': return decodeVarying(field, record);
    case 'N':
    case 'F': return decodeNumber(field, data);
    case 'I':
    case '+':
        // Big-endian with the sign bit flipped: 0x80000005 is 5 and 0x7FFFFFFF is -1. Elsewhere
        // 'I' is plain little-endian.
        if (dbase7 || field.type == '+')
            return Value(qint64(qint32(qFromBigEndian<quint32>(data) ^ kSign32)));
        return Value(qint64(qFromLittleEndian<qint32>(data)));
    case 'Y': return Value(Currency::fromRaw(qFromLittleEndian<qint64>(data)));
    case 'B': return decimalOfDouble(qFromLittleEndian<double>(data));
    case 'O': return decimalOfDouble(doubleOfSortable(qFromBigEndian<quint64>(data)));
    case 'D': {
        QString t = latinTrimmed(data, field.length);
        // A blank or impossible date becomes the empty date, which is still a date value and not
        // null.
        QDate d = t.size() == 8 ? QDate::fromString(t, QStringLiteral("yyyyMMdd")) : QDate();
        return Value(d.isValid() ? d : QDate());
    }
    // Two 32-bit numbers: the Julian day, then the milliseconds since midnight. '@' below holds
    // the same pair in the big-endian form with flipped signs.
    case 'T': return dateTimeOf(qFromLittleEndian<qint32>(data), qFromLittleEndian<qint32>(data + 4));
    case '@':
        return dateTimeOf(qint32(qFromBigEndian<quint32>(data) ^ kSign32),
                          qint32(qFromBigEndian<quint32>(data + 4) ^ kSign32));
    case 'L':
        switch (data[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y': return Value(true);
        case '?': return Value();
        default: return Value(false);   // blank and 'F'/'N': the platform reads them as false
        }
    default: return Value();
    }
}

Value DbfCodec::decodeNumber(const DbfField& field, const char* data) const
{
    QString t = latinTrimmed(data, field.length);
    // A blank number reads as zero, in the type that the field's other values have: an integer
    // without decimals, otherwise a Decimal.
    if (t.isEmpty())
        return field.decimals == 0 ? Value(qint64(0)) : Value(Decimal());
    std::optional<Decimal> d;
    // A number too large for Decimal reads as null, so one bad field does not break off the
    // reading of a record.
    try {
        d = Decimal::parse(t, QChar(','));
    } catch (const std::overflow_error&) {
        return Value();
    }
    if (!d)   // "*****" of an overflow, or garbage
        return Value();
    // A field without decimals gives 64-bit integers as far as they go; a wider value such as
    // 99999999999999999999 stays a Decimal.
    if (field.decimals == 0 && isWhole64(*d))
        return Value(d->toInt64());
    return Value(*d);
}

Value DbfCodec::decodeVarying(const DbfField& field, const char* record) const
{
    const char* data = record + field.offset;
    int size = field.length;
    // When the bit is set, the field's last byte holds the length: "abc" in a field of 10 has 3
    // there. When it is clear, the text fills the field and the last byte is data. The minimum
    // keeps a larger stored length from reaching past the field.
    if (bit(record, field.varLengthBit))
        size = std::min(int(uchar(data[field.length - 1])), field.length - 1);
    // Trailing zeros and spaces may belong to binary data, so 'Q' is returned untrimmed, unlike
    // 'V'.
    if (field.type == 'Q')
        return Value(QString::fromLatin1(data, size));
    return Value(text(field, trimmedRight(data, size)));
}

void DbfCodec::blank(const DbfField& field, char* record) const
{
    char* data = record + field.offset;
    bool zeros = false;
    // Memo fields are settled first, so their type letter never reaches the list of zero-filled
    // types below.
    if (field.isMemo(m_header.isVisualFox()))
        zeros = field.length == 4;   // a binary block number; ASCII ones are blank
    else
        zeros = QByteArrayView("I+YBOT@0Q").contains(field.type);
    memset(data, zeros ? 0 : ' ', field.length);
}

bool DbfCodec::encode(const DbfField& field, const Value& value, char* record, QString* error) const
{
    char* data = record + field.offset;
    // The cases below write just the bytes they need and count on this padding for the rest. The
    // null mark is cleared because a new value would otherwise stay hidden behind an old one.
    blank(field, record);
    setNull(field, record, false);
    // Null in a field that has no null mark leaves it blank, so a number later reads as zero. A
    // logical field has "?" for this, which decode turns back into null.
    if (value.isNull()) {
        if (field.isNullable())
            setNull(field, record, true);
        else if (field.type == 'L')
            data[0] = '?';
        return true;
    }
    auto wrongType = [&] {
        return QStringLiteral("значение %1 не подходит для поля %2 типа %3")
            .arg(value.debugString(), field.name, QString(QChar(field.type)));
    };
    switch (field.type) {
    case 'C': {
        if (!value.isText())
            return fail(error, wrongType());
        // Too long a text is cut to the field, as the platform's REPLACE did.
        QByteArray b = bytes(field, value.toText(), field.length);
        // A shorter text keeps the spaces blank() put behind it; a longer one was already cut by
        // bytes(), for code-page texts at a character boundary.
        memcpy(data, b.constData(), b.size());
        return true;
    }
    case 'V':
    case 'Q': return value.isText() ? encodeVarying(field, value, record) : fail(error, wrongType());
    case 'N':
    case 'F': return value.isNumeric() ? encodeNumber(field, value, data, error) : fail(error, wrongType());
    case 'I':
    case '+': {
        // Fractions are refused, not rounded, and the range is checked in 64 bits before
        // narrowing: 3000000000 is an error and does not wrap to a negative number.
        if (!value.isNumeric() || !value.toDecimal().isWhole())
            return fail(error, wrongType());
        qint64 v = value.toInt();
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            return fail(error, QStringLiteral("значение %1 не помещается в поле %2").arg(v).arg(field.name));
        if (m_header.layout == DbfHeader::Layout::DBase7 || field.type == '+')
            qToBigEndian<quint32>(quint32(qint32(v)) ^ kSign32, data);
        else
            qToLittleEndian<qint32>(qint32(v), data);
        return true;
    }
    case 'Y':
        if (!value.isNumeric())
            return fail(error, wrongType());
        try {
            qToLittleEndian<qint64>(value.toCurrency().raw(), data);
        } catch (const std::overflow_error&) {
            return fail(error, QStringLiteral("значение не помещается в поле %1").arg(field.name));
        }
        return true;
    case 'B':
    case 'O': {
        if (!value.isNumeric())
            return fail(error, wrongType());
        // The one place a binary float is written: the field's own storage type.
        double v = value.toDecimal().toDouble();
        if (field.type == 'O')
            qToBigEndian<quint64>(sortableOfDouble(v), data);
        else
            qToLittleEndian<double>(v, data);
        return true;
    }
    case 'D': {
        if (!value.isDateLike())
            return fail(error, wrongType());
        QDate d = value.toDate();
        // Other dates leave the field blank and still succeed. The year limits also keep the text
        // at exactly the eight bytes copied here.
        if (d.isValid() && d.year() >= 1 && d.year() <= 9999)
            memcpy(data, d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), 8);
        return true;
    }
    case 'T':
    case '@': {
        if (!value.isDateLike())
            return fail(error, wrongType());
        QDateTime dt = value.toDateTime().toUTC();
        // An empty date-time keeps the zero bytes from blank(), which decode reads as empty again:
        // for 'T' they mean day 0, for '@' a negative day, both before the first valid one.
        if (!dt.isValid())
            return true;
        qint64 jd = dt.date().toJulianDay();
        qint64 ms = dt.time().msecsSinceStartOfDay();
        if (jd < kFirstJulianDay || jd > kLastJulianDay)
            return true;
        if (field.type == 'T') {
            qToLittleEndian<qint32>(qint32(jd), data);
            qToLittleEndian<qint32>(qint32(ms), data + 4);
        } else {
            qToBigEndian<quint32>(quint32(qint32(jd)) ^ kSign32, data);
            qToBigEndian<quint32>(quint32(qint32(ms)) ^ kSign32, data + 4);
        }
        return true;
    }
    case 'L':
        if (!value.isLogical())
            return fail(error, wrongType());
        data[0] = value.toBool() ? 'T' : 'F';
        return true;
    default: return fail(error, wrongType());
    }
}

bool DbfCodec::encodeNumber(const DbfField& field, const Value& value, char* data, QString* error) const
{
    QByteArray text;
    // After an overflow the text is empty or still too wide, and the test below the loop refuses
    // either.
    try {
        // A number whose whole part fits but not with all its decimals gives up decimals
        // first, as the platform stored it (112708 in N(9,3) is "112708.00").
        for (int decimals = field.decimals; decimals >= 0; --decimals) {
            // Each pass formats the original value again, so the loss of one pass does not add to
            // the next. With no decimals left the text may still be too wide, as 1000000000 is for
            // a width of 9.
            text = value.toDecimal().toFixed(decimals).toLatin1();
            if (text.size() <= field.length)
                break;
        }
    } catch (const std::overflow_error&) {
    }
    // The platform wrote asterisks for a number too wide; we keep the old value and say so.
    if (text.isEmpty() || text.size() > field.length)
        return fail(error,
                    QStringLiteral("число %1 не помещается в поле %2 (%3, %4)")
                        .arg(value.toDecimal().toShortest(), field.name)
                        .arg(field.length)
                        .arg(field.decimals));
    // Numbers stand at the right edge; the spaces before them come from blank().
    memcpy(data + field.length - text.size(), text.constData(), text.size());
    return true;
}

// Stores the text at the front and, if it is shorter than the field, its length in the last byte;
// the length bit tells decodeVarying which form it has. The caller has already checked that the
// value is a text.
bool DbfCodec::encodeVarying(const DbfField& field, const Value& value, char* record) const
{
    char* data = record + field.offset;
    QByteArray b = bytes(field, value.toText(), field.length);
    memcpy(data, b.constData(), b.size());
    if (field.type == 'Q')
        memset(data + b.size(), 0, field.length - b.size());
    const bool shorter = b.size() < field.length;
    // Must follow the zero fill above, which would wipe out the length.
    if (shorter)
        data[field.length - 1] = char(b.size());
    setBit(record, field.varLengthBit, shorter);
    return true;
}

// The block where the memo's data starts: 0 when the field has none, -1 when its text is not a
// usable number. A length of 4 means a binary number, other lengths mean digits.
qint64 DbfCodec::memoBlock(const DbfField& field, const char* record) const
{
    const char* data = record + field.offset;
    if (field.length == 4)
        return qFromLittleEndian<quint32>(data);
    QString t = latinTrimmed(data, field.length);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    qint64 block = t.toLongLong(&ok);
    return ok && block >= 0 ? block : -1;
}

void DbfCodec::putMemoBlock(const DbfField& field, qint64 block, char* record) const
{
    char* data = record + field.offset;
    if (field.length == 4) {
        qToLittleEndian<quint32>(quint32(block), data);
        return;
    }
    memset(data, ' ', field.length);
    // Left blank, which memoBlock reads back as 0. The four-byte form above stores the zero
    // itself.
    if (block <= 0)
        return;
    QByteArray digits = QByteArray::number(block).right(field.length);
    // Right-aligned: block 57 in a field of 10 is eight spaces and "57".
    memcpy(data + field.length - digits.size(), digits.constData(), digits.size());
}
