// ServerRowLocks: the rows a PostgreSQL connection holds with SELECT ... FOR UPDATE inside
// its transaction, counted per holder. The server keeps such a lock until the transaction
// ends (or the savepoint that took it is rolled back); the count only says whether this
// connection still wants the row, and the epoch whether the server still holds it.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>

class ServerRowLocks {
public:
    // Whether the server holds the row for the current transaction already.
    bool holds(const QString& table, qint64 recno) const;
    bool wanted(const QString& table, qint64 recno) const { return m_rows.contains({table, recno}); }
    // Counts one more holder of a row the server now holds.
    void add(const QString& table, qint64 recno);
    // One holder less; true when that was the last one.
    bool remove(const QString& table, qint64 recno);
    // Forgets every row of one table, or all rows.
    void forgetTable(const QString& table);
    void clear() { m_rows.clear(); }
    // A new transaction, or a rollback of any level: the server may have let rows go.
    void newEpoch() { ++m_epoch; }

private:
    struct Hold {
        int count = 0;
        quint64 epoch = 0;
    };
    QHash<QPair<QString, qint64>, Hold> m_rows;
    quint64 m_epoch = 1;
};
