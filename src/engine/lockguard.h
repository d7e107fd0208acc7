// LockGuard: holds a lock (a whole table or a row of a Database, or any lock its owner
// releases itself) for one scope and releases it on every path out of that scope.
#pragma once

#include <QString>
#include <functional>

class Database;

class [[nodiscard]] LockGuard {
public:
    // Takes the lock; an empty guard when it was refused (the reason in the database's lastError).
    static LockGuard table(Database& db, const QString& table);
    static LockGuard row(Database& db, const QString& table, qint64 recno);
    // Takes over a row lock already held, such as the one lockRowUpdating leaves.
    static LockGuard heldRow(Database& db, const QString& table, qint64 recno);
    // Takes over a lock already held whose release is `unlock` (an object's Lock and Unlock).
    static LockGuard held(std::function<void()> unlock);

    LockGuard() = default;
    LockGuard(LockGuard&& other) noexcept;
    LockGuard& operator=(LockGuard&& other) noexcept;
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
    ~LockGuard() { release(); }

    bool acquired() const { return bool(m_unlock); }
    explicit operator bool() const { return acquired(); }
    // Releases now rather than at the end of the scope; nothing happens a second time.
    void release();

private:
    explicit LockGuard(std::function<void()> unlock) : m_unlock(std::move(unlock)) {}

    std::function<void()> m_unlock;   // empty when nothing is held
};
