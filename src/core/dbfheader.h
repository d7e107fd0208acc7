// DbfHeader: the header of a DBF table (version, date, counts, language driver, field
// descriptors) read with every length checked against the file, and written back.
#pragma once

#include "core/dbffield.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <optional>

struct DbfHeader {
    enum class Layout { DBase2, Standard, DBase7 };

    quint8 version = 0x30;
    Layout layout = Layout::Standard;
    QDate updated;
    qint64 recordCount = 0;
    int headerLength = 0;
    int recordLength = 1;
    quint8 tableFlags = 0;
    quint8 languageDriver = 0;
    QList<DbfField> fields;       // as stored, _NullFlags included
    QList<QByteArray> rawNames;   // the names' bytes, decoded once the code page is known
    int nullFlagsOffset = -1;
    int nullFlagsLength = 0;

    static bool isVisualFox(quint8 version) { return version == 0x30 || version == 0x31 || version == 0x32; }
    bool isVisualFox() const { return isVisualFox(version); }

    // The header of a table file; nothing and the reason when the file is not a usable
    // table. The records themselves are not looked at.
    static std::optional<DbfHeader> parse(const QByteArray& file, QString* error);

    // Lays out a new table: offsets, null bits and _NullFlags, lengths. The reason is
    // set and false returned when the fields do not suit the version.
    bool layOut(QString* error);
    // The header bytes for layOut()'s result, names encoded by the caller.
    QByteArray build(const QList<QByteArray>& encodedNames) const;
    // Puts the record count and the date of `updated` into existing header bytes.
    void patch(QByteArray& header) const;

private:
    static std::optional<DbfHeader> parseDBase2(const QByteArray& file, QString* error);
    bool readDescriptors(const QByteArray& file, QString* error);
    bool placeFields(QString* error);
    void assignNullBits();
};
