// LockRegistry: whole-table and row locks of one connection over a LockSpace, counted
// so that nested holders share one primitive lock; a refused lock waits a bounded time.
#pragma once

#include "engine/lockspace.h"
#include "engine/lockwait.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class LockRegistry {
public:
    // `scope` keeps apart the tables of different schemas on one server.
    LockRegistry(std::unique_ptr<LockSpace> space, const QString& scope, LockWait wait = LockWait());
    const LockWait& wait() const { return m_wait; }

    [[nodiscard]] bool lockTable(const QString& table);
    void unlockTable(const QString& table);
    bool isTableLocked(const QString& table) const;
    // The whole-table locks of several tables in one go, without waiting: all of them,
    // or none when any is refused (the caller then takes them one by one, with the wait).
    [[nodiscard]] bool lockTables(const QStringList& tables);
    void unlockTables(const QStringList& tables);
    // Releases due between the two calls (nested pairs count as one) are made together
    // at the outer endRelease, in one go: an operation lets all its tables go at once.
    void beginRelease() { ++m_releaseDepth; }
    void endRelease();

    // A row lock also holds its table shared, so that it and a whole-table lock of
    // another connection exclude each other.
    [[nodiscard]] bool lockRow(const QString& table, qint64 recno);
    void unlockRow(const QString& table, qint64 recno);
    bool isRowLocked(const QString& table, qint64 recno) const;
    // The table's shared hold alone, for rows the server itself locks (PostgreSQL
    // FOR UPDATE): a whole-table lock of another connection still excludes them.
    [[nodiscard]] bool lockTableShared(const QString& table);
    void unlockTableShared(const QString& table);
    // Having a table open: shared for every connection that works with it, exclusive
    // for one that rebuilds it. A key of its own, apart from the table's lock, so that
    // a table open elsewhere can still be locked whole.
    [[nodiscard]] bool useTable(const QString& table, LockSpace::Mode mode);
    void unuseTable(const QString& table, LockSpace::Mode mode);

    // Why locks cannot be had at all; empty when a refusal means another holder.
    QString fault() const { return m_space->fault(); }

    void releaseAll();
    // Forgets every hold without releasing it: the session that held them is gone, and
    // the server let its locks go with it.
    void forgetAll()
    {
        m_counts.clear();
        m_due.clear();
    }
    bool isEmpty() const { return m_counts.isEmpty(); }
    // Every hold of this connection on a table: its whole-table lock and its row locks.
    void releaseTable(const QString& table);

    // The key of a table's byte and of a row's byte (public for tests of key clashes).
    quint64 tableKey(const QString& table) const;
    quint64 rowKey(const QString& table, qint64 recno) const;
    quint64 useKey(const QString& table) const;

private:
    struct Hold {
        quint64 key;
        LockSpace::Mode mode;
        bool operator==(const Hold& o) const { return key == o.key && mode == o.mode; }
    };
    friend size_t qHash(const Hold& hold, size_t seed) { return qHashMulti(seed, hold.key, int(hold.mode)); }

    bool take(const Hold& hold);
    void drop(const Hold& hold);
    // Releases due now, even inside a beginRelease pair.
    void releaseDue();

    std::unique_ptr<LockSpace> m_space;
    QString m_scope;
    LockWait m_wait;
    QHash<Hold, int> m_counts;
    QList<Hold> m_due;   // given up by every holder, still held until endRelease
    int m_releaseDepth = 0;
};
