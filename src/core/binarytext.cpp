#include "core/binarytext.h"

#include "core/codepage.h"
#include "core/expressionlimits.h"

#include <algorithm>
#include <array>

namespace {

// Byte strings of the language are texts of Windows-1251 characters, one per byte, as
// CHR builds them; a character the page lacks counts as "?".
char windows1251Byte(QChar c)
{
    const int byte = CodePage::windows1251().toByte(c);
    return char(byte >= 0 ? byte : '?');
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
        bytes += CodePage::windows1251().toChar(uchar(i < 8 ? (value >> (8 * i)) & 0xFF : 0));
    return bytes;
}

QByteArray toWindows1251(const QString& text) { return CodePage::windows1251().encode(text); }

}   // namespace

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
        value |= quint32(quint8(windows1251Byte(bytes[i]))) << (8 * i);
    return count == 4 ? qint64(qint32(value)) : qint64(value);
}

QString DWord(const Value& number) { return B2C(number, Value(4)); }

QString SWord(const Value& number) { return bytesOf(word32(number) & 0xFFFF, 2); }
