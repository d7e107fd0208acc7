// DbfCodec: the bytes of one field in a DBF record to a Value and back, for every type
// of the dBase and FoxPro families except the memo texts themselves (block numbers only).
#pragma once

#include "core/codepage.h"
#include "core/dbfheader.h"
#include "core/value.h"

class DbfCodec {
public:
    DbfCodec(const DbfHeader& header, const CodePage& codePage) : m_header(header), m_codePage(codePage) {}

    Value decode(const DbfField& field, const char* record) const;
    // Writes the value into the record; false and the reason when it does not fit.
    bool encode(const DbfField& field, const Value& value, char* record, QString* error) const;
    // The field's bytes in a new blank record.
    void blank(const DbfField& field, char* record) const;

    bool isNull(const DbfField& field, const char* record) const;
    void setNull(const DbfField& field, char* record, bool null) const;

    // The memo block a memo field points at: 0 none, -1 unreadable.
    qint64 memoBlock(const DbfField& field, const char* record) const;
    void putMemoBlock(const DbfField& field, qint64 block, char* record) const;

    // Texts of binary fields keep their bytes one to one as Latin-1 characters.
    bool isBinary(const DbfField& field) const;
    QString text(const DbfField& field, const QByteArray& bytes) const;
    QByteArray bytes(const DbfField& field, const QString& text, qsizetype maxBytes = -1) const;

private:
    bool bit(const char* record, int bit) const;
    void setBit(char* record, int bit, bool on) const;
    Value decodeNumber(const DbfField& field, const char* data) const;
    Value decodeVarying(const DbfField& field, const char* record) const;
    bool encodeNumber(const DbfField& field, const Value& value, char* data, QString* error) const;
    bool encodeVarying(const DbfField& field, const Value& value, char* record) const;

    const DbfHeader& m_header;
    CodePage m_codePage;
};
