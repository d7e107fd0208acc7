/*
 * Reads the list of tables out of a database container, which is itself a DBF table with one
 * record per object. open() keeps the live records of type "Table" and takes each one's file and
 * description from its binary PROPERTY memo, which property() searches by id. Bytes travel as
 * Latin-1 text between the two, and only the description is then decoded as Windows-1251.
 */
#include "ctl/oldcontainer.h"

#include "core/codepage.h"
#include "core/dbftable.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Ids of the object properties the import reads.
constexpr int kPathProperty = 1;
constexpr int kCommentProperty = 7;

}   // namespace

bool OldContainer::open(const QString& path)
{
    m_tables.clear();
    DbfTable dbc;
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!dbc.open(path)) {
        m_error = QStringLiteral("Контейнер базы данных %1 не читается: %2").arg(file, dbc.errorString());
        return false;
    }
    const int typeField = dbc.fieldIndex(QStringLiteral("OBJECTTYPE"));
    const int nameField = dbc.fieldIndex(QStringLiteral("OBJECTNAME"));
    const int propertyField = dbc.fieldIndex(QStringLiteral("PROPERTY"));
    // These two fields are what identifies a container. PROPERTY may be absent, and the tables are
    // then listed by name alone.
    if (typeField < 0 || nameField < 0) {
        m_error = QStringLiteral("Файл %1 не является контейнером базы данных: в нём нет полей OBJECTTYPE и "
                                 "OBJECTNAME.")
                      .arg(file);
        return false;
    }
    // Checked before any record is read, so a lost memo file is reported by name rather than as
    // damage to some table's properties.
    if (propertyField >= 0 && dbc.isMemoMissing()) {
        m_error = QStringLiteral("Нет файла %1 контейнера базы данных.")
                      .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QChar('/')
                                                    + QFileInfo(path).completeBaseName() + QStringLiteral(".DCT")));
        return false;
    }
    for (qint64 record = 0; record < dbc.recordCount(); ++record) {
        if (dbc.isDeleted(record) || dbc.value(record, typeField).toText().trimmed() != QLatin1String("Table"))
            continue;
        Table table;
        table.name = dbc.value(record, nameField).toText().trimmed();
        if (propertyField >= 0) {
            QString error;
            // Latin-1 maps code units 0 to 255 back to the same byte values, which the binary
            // lengths inside the blob depend on.
            const QByteArray blob = dbc.value(record, propertyField, &error).toText().toLatin1();
            if (!error.isEmpty()) {
                m_error = QStringLiteral("Контейнер базы данных %1 повреждён (описание таблицы %2): %3")
                              .arg(file, table.name, error);
                return false;
            }
            table.file = property(blob, kPathProperty);
            // toLatin1() recovers the raw bytes that property() returned, so that they can be
            // decoded in their real code page.
            table.description = CodePage::windows1251().decode(property(blob, kCommentProperty).toLatin1());
        }
        if (!table.name.isEmpty())
            m_tables.append(table);
    }
    return true;
}

QString OldContainer::property(const QByteArray& blob, int id)
{
    // Each entry: a 4-byte length (the entry's whole size), a 2-byte type, a 1-byte id,
    // then the value; texts end with a zero byte.
    qsizetype at = 0;
    // 7 is the size of an entry's head (4 + 2 + 1); fewer bytes than that cannot hold another
    // entry.
    while (at + 7 <= blob.size()) {
        // Widened to 64 bits, so that a huge stored length cannot turn negative or wrap in the
        // bounds check below.
        const qint64 length = qFromLittleEndian<quint32>(blob.constData() + at);
        // A length below 7 could stop the walk from advancing, and one past the end would read
        // outside the blob. Either ends the search as if the id were absent.
        if (length < 7 || at + length > blob.size())
            break;
        if (uchar(blob.at(at + 6)) == id) {
            // An entry of length 12 has 12 - 7 = 5 value bytes: "a.db" and its zero byte, which is
            // cut off below.
            QByteArray value = blob.mid(at + 7, length - 7);
            const qsizetype end = value.indexOf('\0');
            if (end >= 0)
                value.truncate(end);
            return QString::fromLatin1(value);
        }
        at += length;
    }
    return QString();
}
