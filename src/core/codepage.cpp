/*
 * Translates between bytes and Unicode text for one code page. A single-byte page is a 256-entry
 * table with its inverse, which buildTable assembles from a hand-written upper half or from ICU,
 * and which tableFor caches for later CodePage objects of the same number. UTF-8 and multi-byte
 * pages hold no table, so the converting methods test m_table first and otherwise turn to Qt's
 * converters. The language-driver list leads from a table's header byte to a page number and back,
 * and guess chooses a page from the bytes alone.
 */
#include "core/codepage.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <map>

// toUnicode has an entry for each byte, 0xFFFD where ICU could not decode it. fromUnicode leaves
// those bytes out, so a missing key means that the page cannot encode the character.
struct CodePage::Table {
    std::array<char16_t, 256> toUnicode {};
    QHash<char16_t, uchar> fromUnicode;
};

namespace {

using Upper = std::array<char16_t, 128>;   // characters of the bytes 0x80..0xFF

// In the order of bytes 0xB0..0xDF, a block that CP866 and Mazovia share; both builders copy it to
// index 0x30, which is 0xB0 less 0x80.
constexpr char16_t kBox[48] = {0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563,
                               0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
                               0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
                               0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
                               0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

// The Russian pages are ours so that Russian texts never depend on the ICU build.
Upper cp866()
{
    Upper u {};
    // Indexes count from byte 0x80: u[0] is byte 0x80 and U+0410, u[31] is byte 0x9F and U+042F.
    for (int i = 0; i < 32; ++i)
        u[i] = char16_t(0x0410 + i);   // А..Я
    // The small letters come in two runs with the box drawing between them: U+0430 is byte 0xA0,
    // but U+0440 is byte 0xE0.
    for (int i = 0; i < 16; ++i) {
        u[0x20 + i] = char16_t(0x0430 + i);   // а..п
        u[0x60 + i] = char16_t(0x0440 + i);   // р..я
    }
    for (int i = 0; i < 48; ++i)
        u[0x30 + i] = kBox[i];
    constexpr char16_t tail[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                   0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
    for (int i = 0; i < 16; ++i)
        u[0x70 + i] = tail[i];
    return u;
}

Upper cp1251()
{
    // Bytes 0x80..0xBF. The page assigns nothing to byte 0x98; mapping it to the control character
    // U+0098 lets it survive decoding and encoding.
    constexpr char16_t head[64] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
        0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
        0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
        0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
        0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    Upper u {};
    for (int i = 0; i < 64; ++i) {
        u[i] = head[i];
        u[64 + i] = char16_t(0x0410 + i);   // А..я
    }
    return u;
}

// Mazovia: the Polish DOS page, CP437 with Polish letters in place of some Latin ones;
// ICU has no converter for it.
Upper mazovia()
{
    constexpr char16_t head[48] = {0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x0105, 0x00E7, 0x00EA, 0x00EB,
                                   0x00E8, 0x00EF, 0x00EE, 0x0107, 0x00C4, 0x0104, 0x0118, 0x0119, 0x0142, 0x00F4,
                                   0x00F6, 0x0106, 0x00FB, 0x00F9, 0x015A, 0x00D6, 0x00DC, 0x00A2, 0x0141, 0x00A5,
                                   0x015B, 0x0192, 0x0179, 0x017B, 0x00F3, 0x00D3, 0x0144, 0x0143, 0x017A, 0x017C,
                                   0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB};
    constexpr char16_t tail[32] = {0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
                                   0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
                                   0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
                                   0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    Upper u {};
    // Head and box drawing are both 48 long, so one loop fills bytes 0x80..0xAF and 0xB0..0xDF;
    // the tail then starts at 0xE0.
    for (int i = 0; i < 48; ++i) {
        u[i] = head[i];
        u[0x30 + i] = kBox[i];
    }
    for (int i = 0; i < 32; ++i)
        u[0x60 + i] = tail[i];
    return u;
}

// The converter name for a page number, or null when there is none, which fromIcu answers with
// Latin-1. 866, 1251 and 620 are absent because buildTable makes them from our own tables.
const char* icuName(int number)
{
    switch (number) {
    case 437: return "IBM437";
    case 737: return "IBM737";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 857: return "IBM857";
    case 860: return "IBM860";
    case 861: return "IBM861";
    case 863: return "IBM863";
    case 865: return "IBM865";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1252: return "windows-1252";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 10000: return "macintosh";
    case 10006: return "x-mac-greek";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-ce";
    default: return nullptr;
    }
}

// Pages where one byte may be just part of a character, so no 256-entry table can describe them. A
// page added here also needs a name in icuName, because decode and encode hand that name straight
// to the converter.
bool isMultiByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950 || number == CodePage::kUtf8;
}

// The upper half from ICU, byte by byte; Latin-1 (bytes kept as they are) when ICU lacks it.
Upper fromIcu(int number)
{
    Upper u {};
    // Filled with Latin-1 first, so that both early returns below leave a usable page: byte 0xE9
    // stays U+00E9.
    for (int i = 0; i < 128; ++i)
        u[i] = char16_t(0x80 + i);
    const char* name = icuName(number);
    if (!name)
        return u;
    // Stateless, because each byte is decoded on its own and a bad one must not affect the next.
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return u;
    for (int i = 0; i < 128; ++i) {
        char byte = char(0x80 + i);
        QString s = decoder.decode(QByteArrayView(&byte, 1));
        // A byte that does not give exactly one UTF-16 unit is marked 0xFFFD, which buildTable
        // keeps out of the inverse.
        u[i] = s.size() == 1 ? char16_t(s[0].unicode()) : char16_t(0xFFFD);
    }
    return u;
}

std::shared_ptr<const CodePage::Table> buildTable(int number)
{
    Upper upper = number == 866 ? cp866() : number == 1251 ? cp1251() : number == 620 ? mazovia() : fromIcu(number);
    auto table = std::make_shared<CodePage::Table>();
    for (int i = 0; i < 128; ++i)
        table->toUnicode[i] = char16_t(i);
    for (int i = 0; i < 128; ++i)
        table->toUnicode[128 + i] = upper[i];
    // QHash::insert replaces an earlier entry, hence the downward loop. Skipping 0xFFFD makes a
    // replacement character in a text encode as "?" instead of as some undecodable byte.
    for (int i = 255; i >= 0; --i)   // the lowest byte wins where two bytes share a character
        if (table->toUnicode[i] != 0xFFFD)
            table->fromUnicode.insert(table->toUnicode[i], uchar(i));
    return table;
}

// Builds a page on its first request and keeps it until the program ends. The lock is held during
// the build, so two threads cannot build the same page twice; the finished table is const and is
// read without the lock.
std::shared_ptr<const CodePage::Table> tableFor(int number)
{
    static QMutex mutex;
    static std::map<int, std::shared_ptr<const CodePage::Table>> tables;
    QMutexLocker lock(&mutex);
    // operator[] adds a null pointer for a new number, and the reference lets the built table be
    // stored in place. Should the build throw, the slot stays null and the next call tries again.
    auto& slot = tables[number];
    if (!slot)
        slot = buildTable(number);
    return slot;
}

// One driver byte and the page it names. Bytes are unique in the list below but pages are not, so
// its order decides which byte languageDriverOf returns.
struct Driver {
    quint8 byte;
    int number;
};

// The language-driver bytes of the dBase and FoxPro families. 0x57 is "the ANSI page of
// the machine": on the firm's machines that is Windows-1251.
constexpr Driver kDrivers[] = {
    {0x65, 866},  {0xC9, 1251},  {0x03, 1252}, {0x01, 437},  {0x02, 850}, {0x64, 852},   {0xC8, 1250},  {0x26, 866},
    {0x57, 1251}, {0x04, 10000}, {0x08, 865},  {0x09, 437},  {0x0A, 850}, {0x0B, 437},   {0x0D, 437},   {0x0E, 850},
    {0x0F, 437},  {0x10, 850},   {0x11, 437},  {0x12, 850},  {0x13, 932}, {0x14, 850},   {0x15, 437},   {0x16, 850},
    {0x17, 865},  {0x18, 437},   {0x19, 437},  {0x1A, 850},  {0x1B, 437}, {0x1C, 863},   {0x1D, 850},   {0x1F, 852},
    {0x22, 852},  {0x23, 852},   {0x24, 860},  {0x25, 850},  {0x37, 850}, {0x40, 852},   {0x4D, 936},   {0x4E, 949},
    {0x4F, 950},  {0x50, 874},   {0x58, 1252}, {0x59, 1252}, {0x66, 865}, {0x67, 861},   {0x68, 895},   {0x69, 620},
    {0x6A, 737},  {0x6B, 857},   {0x6C, 863},  {0x78, 950},  {0x79, 949}, {0x7A, 936},   {0x7B, 932},   {0x7C, 874},
    {0x7D, 1255}, {0x7E, 1256},  {0x86, 737},  {0x87, 852},  {0x88, 857}, {0x96, 10007}, {0x97, 10029}, {0x98, 10006},
    {0xCA, 1254}, {0xCB, 1253},  {0xCC, 1257}};

// The decoded text is dropped, but the call must stay: hasError reports on it. A stateless decoder
// also counts an incomplete sequence as an error, so a sample that ends inside a character is not
// taken for UTF-8.
bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}   // namespace

CodePage::CodePage() : CodePage(1251) {}

// An unknown number is not refused: it gets a Latin-1 table, and number() still returns what was
// given.
CodePage::CodePage(int number) : m_number(number)
{
    if (!isMultiByte(number))
        m_table = tableFor(number);
}

int CodePage::numberOfLanguageDriver(quint8 driver)
{
    for (const Driver& d : kDrivers)
        if (d.byte == driver)
            return d.number;
    return 0;
}

// The first match wins, so the preferred byte of a page must stand first in kDrivers: 1251 gives
// 0xC9 and not 0x57, 866 gives 0x65 and not 0x26.
quint8 CodePage::languageDriverOf(int number)
{
    for (const Driver& d : kDrivers)
        if (d.number == number)
            return d.byte;
    return 0;
}

// Counts the bytes that would be letters in each Russian page. "Привет" in CP866 is 8F E0 A8 A2 A5
// E2: four bytes up to 0xAF against two from 0xC0, so 866. In Windows-1251 it is CF F0 E8 E2 E5
// F2, all six from 0xC0, so 1251.
int CodePage::guess(const QByteArray& sample)
{
    qsizetype dosLetters = 0;       // CP866 А..п
    qsizetype windowsLetters = 0;   // Windows-1251 А..я
    qsizetype high = 0;
    qsizetype amidLatin = 0;   // next to a Latin letter: an accent, not a Cyrillic word
    for (qsizetype i = 0; i < sample.size(); ++i) {
        uchar b = uchar(sample[i]);
        if (b < 0x80)
            continue;
        ++high;
        // Bytes 0xB0..0xBF count for neither side: in CP866 they are box drawing, in Windows-1251
        // mostly signs. The CP866 letters р..я fall on the Windows side and are normally
        // outweighed by а..п.
        if (b <= 0xAF)
            ++dosLetters;
        else if (b >= 0xC0)
            ++windowsLetters;
        if ((i > 0 && isLatinLetter(sample[i - 1])) || (i + 1 < sample.size() && isLatinLetter(sample[i + 1])))
            ++amidLatin;
    }
    // Has to precede the UTF-8 test, which plain ASCII would pass as well. An empty sample also
    // ends here.
    if (high == 0)
        return 1251;
    if (isValidUtf8(sample))
        return kUtf8;
    // More than half, without a division: 3 of 5 qualifies (6 > 5), 2 of 4 does not (4 > 4). In
    // both choices that follow, a tie goes to the Windows page.
    if (amidLatin * 2 > high)
        return dosLetters > windowsLetters ? 850 : 1252;
    return dosLetters > windowsLetters ? 866 : 1251;
}

// Built on the first call, which C++ makes thread-safe for a local static; the reference stays
// valid for the rest of the program.
const CodePage& CodePage::windows1251()
{
    static const CodePage page(1251);
    return page;
}

QChar CodePage::toChar(uchar byte) const { return m_table ? QChar(m_table->toUnicode[byte]) : QChar(char16_t(byte)); }

// Without a table just ASCII has a one-byte form, and anything beyond it gives -1.
int CodePage::toByte(QChar c) const
{
    if (!m_table)
        return c.unicode() < 0x80 ? c.unicode() : -1;
    auto it = m_table->fromUnicode.constFind(c.unicode());
    return it == m_table->fromUnicode.constEnd() ? -1 : int(it.value());
}

bool CodePage::canEncode(const QString& text) const
{
    return std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return toByte(c) >= 0; });
}

QString CodePage::decode(const char* data, qsizetype size) const
{
    if (m_table) {
        // One byte makes one UTF-16 unit, so the length is known beforehand. The uchar cast below
        // matters where char is signed: byte 0xC0 would otherwise index at -64.
        QString s(size, Qt::Uninitialized);
        QChar* out = s.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = QChar(m_table->toUnicode[uchar(data[i])]);
        return s;
    }
    if (m_number == kUtf8)
        return QString::fromUtf8(data, size);
    // Without an ICU converter each byte becomes one Latin-1 character, so the text is still
    // readable where it is ASCII.
    QStringDecoder decoder(icuName(m_number), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(data, size);
    return decoder.decode(QByteArrayView(data, size));
}

QByteArray CodePage::encode(const QString& text) const { return encode(text, -1); }

QByteArray CodePage::encode(const QString& text, qsizetype maxBytes) const
{
    if (m_table) {
        qsizetype n = maxBytes < 0 ? text.size() : std::min(text.size(), maxBytes);
        QByteArray out(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(m_table->fromUnicode.value(text[i].unicode(), uchar('?')));
        return out;
    }
    QByteArray out;
    if (m_number == kUtf8) {
        out = text.toUtf8();
    } else {
        QStringEncoder encoder(icuName(m_number), QStringEncoder::Flag::Stateless);
        out = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
    }
    if (maxBytes < 0 || out.size() <= maxBytes)
        return out;
    // Cut at a character boundary: encode ever shorter prefixes (texts here are short).
    qsizetype chars = std::min(text.size(), maxBytes);
    // No character takes less than one byte, so maxBytes characters is the longest prefix worth
    // trying. Three Cyrillic letters cut to 5 bytes of UTF-8: three need 6, two need 4 and are
    // returned. The inner call passes -1 and so never reaches this loop.
    while (chars > 0) {
        QByteArray part = encode(text.left(chars), -1);
        if (part.size() <= maxBytes)
            return part;
        --chars;
    }
    return QByteArray();
}
