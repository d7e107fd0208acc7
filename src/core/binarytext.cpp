#include "core/binarytext.h"

#include "core/expressionlimits.h"

#include <algorithm>
#include <array>

namespace {

// Code points of the Windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

char windows1251Byte(char16_t c)
{
    if (c < 0x80)
        return char(c);
    if (c >= 0x0410 && c <= 0x044F)
        return char(0xC0 + (c - 0x0410));
    for (size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == c && c != 0)
            return char(0x80 + i);
    }
    return '?';
}

// CRC-16/ARC: polynomial 0x8005 reflected (0xA001), initial value 0, no final xor.
quint16 crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// The number as the 32-bit word a platform call would receive: whole part, wrapped.
quint32 word32(const Value& number)
{
    const Decimal::Raw whole = number.toDecimal().raw() / Decimal::scale();
    return quint32(quint64(qint64(whole % (Decimal::Raw(1) << 32))));
}

QString bytesOf(quint64 value, int length)
{
    QString bytes;
    for (int i = 0; i < length; ++i)
        bytes += QChar(char16_t(i < 8 ? (value >> (8 * i)) & 0xFF : 0));
    return bytes;
}

QByteArray toWindows1251(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes += windows1251Byte(c.unicode());
    return bytes;
}

} // namespace

int ChkVal(const Value& value)
{
    if (value.isText())
        return crc16(toWindows1251(value.toText()));
    if (value.isNumeric())
        return crc16(Hex(value).toLatin1());
    return 0;
}

QString Hex(const Value& number)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(word32(number), 8, 16, QChar('0')).toUpper();
}

QString B2C(const Value& number, const Value& length)
{
    const qint64 count = length.isNumeric() ? length.toDecimal().toInt64() : 4;
    ExpressionLimits::checkTextLength(count);
    return bytesOf(word32(number), int(std::max<qint64>(count, 0)));
}

qint64 C2B(const QString& bytes)
{
    const int count = std::min<int>(bytes.size(), 4);
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value |= quint32(bytes[i].unicode() & 0xFF) << (8 * i);
    return count == 4 ? qint64(qint32(value)) : qint64(value);
}

QString DWord(const Value& number)
{
    return B2C(number, Value(4));
}

QString SWord(const Value& number)
{
    return bytesOf(word32(number) & 0xFFFF, 2);
}
