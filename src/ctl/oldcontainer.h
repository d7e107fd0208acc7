// OldContainer: the database container of an old data folder (a DBC table with its DCT
// memo file): the tables it lists, each with its file and its description.
#pragma once

#include <QList>
#include <QString>

class OldContainer {
public:
    struct Table {
        QString name;          // as the container spells it
        QString file;          // the table's file as the container names it (may be empty)
        QString description;   // the table's comment; empty when it has none
    };

    // Reads the container; false with errorString() when it is missing or unreadable.
    bool open(const QString& path);
    const QString& errorString() const { return m_error; }
    const QList<Table>& tables() const { return m_tables; }

private:
    // The properties of one object: entries of a length, a type, an id and a value.
    static QString property(const QByteArray& blob, int id);

    QString m_error;
    QList<Table> m_tables;
};
