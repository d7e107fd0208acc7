// MemoFile: the memo file beside a DBF table, kept in memory: dBase III and IV DBT files
// and the block files of the FoxPro family (FPT, FRT, DCT); reads checked against its size.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class MemoFile {
public:
    enum class Kind { Dbt3, Dbt4, Fpt };
    static constexpr int kHeaderSize = 512;
    static constexpr int kDefaultFptBlock = 64;

    // A new, empty memo file; blockSize 0 takes the kind's default (FPT 64, DBT 512).
    static MemoFile create(Kind kind, int blockSize = 0);
    // An existing file's bytes; nothing (and the reason) when its header is unusable.
    static std::optional<MemoFile> fromBytes(const QByteArray& bytes, Kind kind, QString* error);

    Kind kind() const { return m_kind; }
    int blockSize() const { return m_blockSize; }
    const QByteArray& bytes() const { return m_bytes; }

    // The stored bytes of the memo at `block`; nothing (and the reason) when the block
    // or its length lies outside the file.
    std::optional<QByteArray> read(qint64 block, QString* error) const;
    // Appends a memo after the file's last block and returns its first block. `fptType`
    // is the FoxPro block type: 1 text, 0 picture, 2 object.
    qint64 append(const QByteArray& data, int fptType = 1);
    // Drops what was appended since the file had `size` bytes.
    void rollBack(qint64 size);

private:
    MemoFile() = default;
    void setNextFreeBlock(qint64 block);
    std::optional<QByteArray> readTerminated(qint64 start) const;

    Kind m_kind = Kind::Fpt;
    int m_blockSize = kDefaultFptBlock;
    QByteArray m_bytes;
};
