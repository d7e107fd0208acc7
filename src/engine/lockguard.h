// LockGuard: holds a whole-table or row lock of a Database for one scope and releases
// it on every path out of that scope.
#pragma once

#include <QString>

class Database;

class LockGuard {
public:
    static LockGuard table(Database& db, const QString& table);
    static LockGuard row(Database& db, const QString& table, qint64 recno);

    LockGuard(LockGuard&& other) noexcept;
    LockGuard& operator=(LockGuard&& other) noexcept;
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    ~LockGuard() { release(); }

    bool acquired() const { return m_db != nullptr; }
    explicit operator bool() const { return acquired(); }
    void release();

private:
    LockGuard(Database* db, const QString& table, qint64 recno) : m_db(db), m_table(table), m_recno(recno) {}

    Database* m_db = nullptr;   // null when nothing is held
    QString m_table;
    qint64 m_recno = 0;         // 0: the whole table
};
