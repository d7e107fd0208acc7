/*
 * Keeps a memo file as one byte array cut into equal blocks, in which a memo is known by the
 * number of its first block. create and fromBytes settle the kind and the block size, by which
 * read and append turn block numbers into byte offsets. append pads the array, adds the memo and
 * writes the new end into the header as the next free block. To undo appends, a caller notes the
 * size of bytes() beforehand and hands it to rollBack.
 */
#include "core/memofile.h"

#include <QtEndian>

namespace {

constexpr char kEnd = 0x1A;

// No bounds check here or in leAt: the caller must first make sure that pos + 4 lies within the
// array.
quint32 beAt(const QByteArray& b, qsizetype pos) { return qFromBigEndian<quint32>(b.constData() + pos); }
quint32 leAt(const QByteArray& b, qsizetype pos) { return qFromLittleEndian<quint32>(b.constData() + pos); }

void padTo(QByteArray& bytes, qint64 blockSize)
{
    // A size already on a block boundary gets nothing; 620 bytes in blocks of 64 leave a rest of
    // 44, so 20 zeros bring them to 640.
    qint64 rest = bytes.size() % blockSize;
    if (rest)
        bytes.append(QByteArray(blockSize - rest, '\0'));
}

}   // namespace

MemoFile MemoFile::create(Kind kind, int blockSize)
{
    MemoFile memo;
    memo.m_kind = kind;
    if (kind == Kind::Dbt3)
        blockSize = 512;
    memo.m_blockSize = blockSize > 0 ? blockSize : (kind == Kind::Fpt ? kDefaultFptBlock : 512);
    memo.m_bytes = QByteArray(kHeaderSize, '\0');
    if (kind == Kind::Fpt) {
        qToBigEndian<quint16>(quint16(memo.m_blockSize), memo.m_bytes.data() + 6);
    } else if (kind == Kind::Dbt4) {
        memo.m_bytes[18] = 0x02;
        memo.m_bytes[19] = 0x01;
        qToLittleEndian<quint16>(quint16(memo.m_blockSize), memo.m_bytes.data() + 20);
    } else {
        memo.m_bytes[16] = 0x03;
    }
    // The header has to fill whole blocks: the first memo goes to block 512 / 64 = 8, or to block
    // 1 when blocks of 1024 bytes stretch the header.
    padTo(memo.m_bytes, memo.m_blockSize);
    memo.setNextFreeBlock(memo.m_bytes.size() / memo.m_blockSize);
    return memo;
}

// Checks the header's length alone; bad block numbers and memo lengths are caught later by read.
// The kind is the caller's word, not detected from the bytes.
std::optional<MemoFile> MemoFile::fromBytes(const QByteArray& bytes, Kind kind, QString* error)
{
    if (bytes.size() < kHeaderSize) {
        if (error)
            *error = QStringLiteral("заголовок файла примечаний короче %1 байт").arg(kHeaderSize);
        return std::nullopt;
    }
    MemoFile memo;
    memo.m_kind = kind;
    memo.m_bytes = bytes;
    if (kind == Kind::Fpt) {
        // Block size 0 is the FoxPro way of saying "in bytes".
        int size = qFromBigEndian<quint16>(bytes.constData() + 6);
        memo.m_blockSize = size > 0 ? size : 1;
    } else if (kind == Kind::Dbt4) {
        int size = qFromLittleEndian<quint16>(bytes.constData() + 20);
        memo.m_blockSize = size >= 64 ? size : 512;
    } else {
        memo.m_blockSize = 512;
    }
    return memo;
}

std::optional<QByteArray> MemoFile::read(qint64 block, QString* error) const
{
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const qint64 size = m_bytes.size();
    // Dividing the size, rather than multiplying the block number, keeps a huge number from
    // overflowing.
    if (block <= 0 || block > size / m_blockSize)
        return fail(QStringLiteral("блок примечания %1 за пределами файла примечаний").arg(block));
    const qint64 start = block * m_blockSize;
    // With 64-byte blocks, numbers 1 to 7 fall inside the header.
    if (start < kHeaderSize)
        return fail(QStringLiteral("блок примечания %1 указывает на заголовок файла примечаний").arg(block));
    if (m_kind == Kind::Fpt) {
        if (start + 8 > size)
            return fail(QStringLiteral("блок примечания %1 за пределами файла примечаний").arg(block));
        qint64 length = beAt(m_bytes, start + 4);
        if (start + 8 + length > size)
            return fail(QStringLiteral("примечание в блоке %1 длиннее файла примечаний").arg(block));
        return m_bytes.mid(start + 8, length);
    }
    // A memo with this mark carries its length; a dBase IV block without it is read up to the
    // terminator, as in dBase III.
    if (m_kind == Kind::Dbt4 && start + 8 <= size && uchar(m_bytes[start]) == 0xFF && uchar(m_bytes[start + 1]) == 0xFF
        && m_bytes[start + 2] == 0x08 && m_bytes[start + 3] == 0) {
        qint64 length = leAt(m_bytes, start + 4);
        // The stored length counts the eight bytes of the head, so 5 bytes of data are stored as
        // 13.
        if (length < 8 || start + length > size)
            return fail(QStringLiteral("примечание в блоке %1 длиннее файла примечаний").arg(block));
        return m_bytes.mid(start + 8, length - 8);
    }
    return readTerminated(start);
}

std::optional<QByteArray> MemoFile::readTerminated(qint64 start) const
{
    // dBase III ends a memo with 0x1A; a file cut short ends it at the end of the file.
    qsizetype end = m_bytes.indexOf(kEnd, start);
    if (end < 0)
        end = m_bytes.size();
    return m_bytes.mid(start, end - start);
}

void MemoFile::setNextFreeBlock(qint64 block)
{
    // The pointer is the header's first four bytes, big-endian in FPT and little-endian in both
    // DBT kinds.
    if (m_kind == Kind::Fpt)
        qToBigEndian<quint32>(quint32(block), m_bytes.data());
    else
        qToLittleEndian<quint32>(quint32(block), m_bytes.data());
}

qint64 MemoFile::append(const QByteArray& data, int fptType)
{
    // New memos go after the file's real end, whatever its "next free" pointer says: a
    // stale pointer would have us overwrite memos in use, a wild one grow the file.
    padTo(m_bytes, m_blockSize);
    // Exact only because of the padding above. In a 512-byte file of 64-byte blocks, 100 bytes of
    // FPT data take block 8, end at 620 and are padded to 640, so the next free block is 10.
    const qint64 block = m_bytes.size() / m_blockSize;
    QByteArray head(8, '\0');
    switch (m_kind) {
    case Kind::Fpt:
        qToBigEndian<quint32>(quint32(fptType), head.data());
        qToBigEndian<quint32>(quint32(data.size()), head.data() + 4);
        m_bytes.append(head).append(data);
        break;
    case Kind::Dbt4:
        head[0] = char(0xFF);
        head[1] = char(0xFF);
        head[2] = 0x08;
        qToLittleEndian<quint32>(quint32(data.size() + 8), head.data() + 4);
        m_bytes.append(head).append(data);
        break;
    case Kind::Dbt3: m_bytes.append(data).append(kEnd).append(kEnd); break;
    }
    padTo(m_bytes, m_blockSize);
    setNextFreeBlock(m_bytes.size() / m_blockSize);
    return block;
}

void MemoFile::rollBack(qint64 size)
{
    if (size < kHeaderSize || size >= m_bytes.size())
        return;
    m_bytes.truncate(size);
    // Rounded up because the size may lie inside a block; the next append pads to that same
    // boundary.
    setNextFreeBlock((size + m_blockSize - 1) / m_blockSize);
}
