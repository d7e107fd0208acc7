// TransactionGuard: one level of a Database's transaction held for one scope: begun when
// the guard is made, rolled back when the scope ends unless it was committed.
#pragma once

class Database;

class [[nodiscard]] TransactionGuard {
public:
    // Begins the level; began() says whether the database let it (why not: lastError).
    explicit TransactionGuard(Database& db);
    ~TransactionGuard() { rollback(); }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool began() const { return m_begun; }
    explicit operator bool() const { return m_begun; }
    // Makes the level permanent. A commit that fails has undone the level itself: either
    // way the guard holds nothing afterwards.
    [[nodiscard]] bool commit();
    // Undoes the level now; the failure that led here stays the database's lastError.
    void rollback();

private:
    Database& m_db;
    bool m_open = false;   // begun and neither committed nor rolled back yet
    bool m_begun = false;
};
