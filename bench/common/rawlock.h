// RawLock: the whole-table lock taken by hand, as plain code would take it without the
// engine: a byte-range lock on BASE.lck for SQLite, a session advisory lock on PostgreSQL.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <optional>

class RawLock {
public:
    // `folder` is the SQLite data folder; empty for PostgreSQL over `db`.
    RawLock(const QSqlDatabase& db, const QString& folder, quint64 key);
    ~RawLock();
    RawLock(const RawLock&) = delete;
    RawLock& operator=(const RawLock&) = delete;

    bool lock();
    bool unlock();

private:
    bool setFileLock(short type);

    quint64 m_key;
    int m_fd = -1;
    std::optional<QSqlQuery> m_lock;
    std::optional<QSqlQuery> m_unlock;
};
