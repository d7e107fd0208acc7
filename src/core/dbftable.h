// DbfTable: a DBF table of the dBase and FoxPro families with its memo file, held in
// memory: read with every length checked, values as Value, edited, and saved whole.
#pragma once

#include "core/codepage.h"
#include "core/dbfcodec.h"
#include "core/dbfheader.h"
#include "core/memofile.h"
#include "core/value.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class DbfTable {
public:
    DbfTable() = default;

    // Reads the table and its memo file (same base name; FPT or DBT for a DBF, FRT for
    // an FRX, DCT for a DBC; found without regard to case). A missing memo file is no
    // error: the table opens, memo fields read as null and refuse writes, and warning()
    // says so. False and errorString() when the file is unreadable or corrupt.
    bool open(const QString& path);
    // The same from bytes in memory; an empty `memo` means the memo file is missing.
    // `name` stands for the file in messages.
    static DbfTable fromBytes(const QByteArray& dbf, const QByteArray& memo = QByteArray(),
                              const QString& name = QStringLiteral("table.dbf"));
    // A new empty table written at once (with its memo file when a field needs one).
    // codePage 0 writes no code-page mark and the texts in Windows-1251.
    bool create(const QString& path, const QList<DbfField>& fields, quint8 version = 0x30, int codePage = 1251,
                int memoBlockSize = 0);

    bool isOpen() const { return m_open; }
    QString errorString() const { return m_error; }
    QString warning() const { return m_warning; }
    QString path() const { return m_path; }
    QString memoPath() const { return m_memoPath; }

    quint8 version() const { return m_header.version; }
    quint8 languageDriver() const { return m_header.languageDriver; }
    int codePage() const { return m_codePage.number(); }
    // Reads and writes texts in another code page than the table's mark says.
    void setCodePage(int codePage);
    QDate lastUpdate() const { return m_header.updated; }
    bool hasMemoFields() const;
    bool isMemoMissing() const { return hasMemoFields() && !m_memo; }
    const MemoFile* memo() const { return m_memo ? &*m_memo : nullptr; }

    // The user's fields; system fields (_NullFlags) are not among them.
    const QList<DbfField>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    // Index of a field by name without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    qint64 recordCount() const { return m_header.recordCount; }

    // A memo that cannot be read gives null and, when asked for, the reason.
    Value value(qint64 record, int field, QString* error = nullptr) const;
    Value value(qint64 record, const QString& field, QString* error = nullptr) const;
    ValueList record(qint64 record, QString* error = nullptr) const;
    bool isDeleted(qint64 record) const;

    // Appends a blank record and fills it with the values given, in field order.
    bool appendRecord(const ValueList& values = ValueList());
    bool setValue(qint64 record, int field, const Value& value);
    bool setDeleted(qint64 record, bool deleted);

    bool isModified() const { return m_modified; }
    // Writes the table and its memo file back where they came from (each file replaced
    // whole, so a failed save leaves the old one).
    bool save();
    // The files' bytes as they would be saved.
    QByteArray toBytes() const;
    QByteArray memoBytes() const { return m_memo ? m_memo->bytes() : QByteArray(); }

private:
    bool load(const QByteArray& dbf, const std::optional<QByteArray>& memo, const QString& name);
    bool setError(const QString& text);
    bool corrupt(const QString& name, const QString& reason);
    void decodeNames();
    MemoFile::Kind memoKind() const;
    DbfCodec codec() const { return DbfCodec(m_header, m_codePage); }
    bool validRecord(qint64 record) const;
    char* recordData(qint64 record);
    const char* recordData(qint64 record) const;
    Value memoValue(const DbfField& field, const char* data, QString* error) const;
    bool setMemo(const DbfField& field, const Value& value, char* data);
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* error);

    bool m_open = false;
    bool m_modified = false;
    QString m_error;
    QString m_warning;
    QString m_path;
    QString m_memoPath;
    DbfHeader m_header;
    QByteArray m_headerBytes;
    QByteArray m_records;
    QList<DbfField> m_fields;
    QList<int> m_fieldIndex;   // position of each user field in m_header.fields
    CodePage m_codePage;
    std::optional<MemoFile> m_memo;
};
