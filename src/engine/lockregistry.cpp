/*
 * Counts holds by key and mode, so that nested locks reach the LockSpace only on the first take
 * and the last drop. A row lock is a pair, a shared hold on its table and an exclusive one on the
 * row, which keeps it apart from a whole-table lock of another holder. While m_releaseDepth is
 * above zero, holds whose count ends wait in m_due, still held in the space, until they are taken
 * again or released in one batch.
 */
#include "engine/lockregistry.h"

namespace {

// Three ranges that never meet: table keys below 2^20, use keys from 2^32 to below 2^32 + 2^20,
// row keys from 2^40 up.
constexpr quint64 kRowSpaceStart = quint64(1) << 40;
// Between the table keys (below 2^20) and the row keys.
constexpr quint64 kUseSpaceStart = quint64(1) << 32;
constexpr int kTableBits = 20;

// The product wraps at 32 bits, as FNV-1a needs. The cast makes bytes above 127 hash alike whether
// char is signed or not.
quint32 fnv1a(const QByteArray& bytes)
{
    quint32 hash = 2166136261u;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}   // namespace

LockRegistry::LockRegistry(std::unique_ptr<LockSpace> space, const QString& scope, LockWait wait)
    : m_space(std::move(space)), m_scope(scope.toLower()), m_wait(std::move(wait))
{
}

quint64 LockRegistry::tableKey(const QString& table) const
{
    // A hash of the name rather than a position, so releases with other table lists agree.
    const QByteArray name = (m_scope + QChar('.') + table.toLower()).toUtf8();
    // Names whose hashes agree in the low 20 bits share one key, and so one lock and one count.
    return fnv1a(name) & ((quint64(1) << kTableBits) - 1);
}

quint64 LockRegistry::rowKey(const QString& table, qint64 recno) const
{
    // The table key sits above the 32 bits of the record number: key 5 and record 7 give 2^40 + 5
    // * 2^32 + 7, from which releaseTable gets 5 back.
    return kRowSpaceStart + (tableKey(table) << 32) + (quint64(recno) & 0xffffffffu);
}

quint64 LockRegistry::useKey(const QString& table) const { return kUseSpaceStart + tableKey(table); }

bool LockRegistry::take(const Hold& hold)
{
    int& count = m_counts[hold];
    if (count > 0) {
        ++count;
        return true;
    }
    // Given up but not yet released: the space still holds it for us.
    if (m_due.removeOne(hold)) {
        count = 1;
        return true;
    }
    // A lock space that failed (a lock file that cannot be used, a lost server) is not
    // waited for: no other holder will let it go.
    const bool granted = m_space->acquire(hold.key, hold.mode)
        || (m_space->fault().isEmpty() && m_wait.retry([&] { return m_space->acquire(hold.key, hold.mode); }));
    // A refused hold must not leave its zero count behind, because the other methods take the mere
    // presence of an entry to mean that it is held.
    if (granted)
        count = 1;
    else
        m_counts.remove(hold);
    return granted;
}

void LockRegistry::drop(const Hold& hold)
{
    // A drop without a matching take is ignored.
    auto it = m_counts.find(hold);
    if (it == m_counts.end())
        return;
    if (--it.value() > 0)
        return;
    m_counts.erase(it);
    if (m_releaseDepth > 0)
        m_due.append(hold);
    else
        m_space->release(hold.key, hold.mode);
}

void LockRegistry::releaseDue()
{
    QList<std::pair<quint64, LockSpace::Mode>> holds;
    for (const Hold& hold : std::as_const(m_due))
        holds.append({hold.key, hold.mode});
    m_due.clear();
    if (!holds.isEmpty())
        m_space->releaseEach(holds);
}

void LockRegistry::endRelease()
{
    // Only the outermost end releases: from depth 2 the first call does nothing more than count,
    // the second empties m_due.
    if (m_releaseDepth > 0 && --m_releaseDepth == 0)
        releaseDue();
}

// All or nothing, and without waiting: unlike take(), a refusal is not retried. The counts are
// touched only after every table is granted, so a failure has just the new locks to give back.
bool LockRegistry::lockTables(const QStringList& tables)
{
    QList<Hold> holds;
    QList<quint64> fresh;
    for (const QString& table : tables) {
        const Hold hold {tableKey(table), LockSpace::Mode::Exclusive};
        // Compared by key, so a table named twice, or two names with one key, is counted once;
        // unlockTables drops by the same rule.
        if (holds.contains(hold))
            continue;
        holds.append(hold);
        if (m_counts.value(hold) == 0 && !m_due.contains(hold))
            fresh.append(hold.key);
    }
    const QList<bool> granted =
        fresh.isEmpty() ? QList<bool>() : m_space->acquireEach(fresh, LockSpace::Mode::Exclusive);
    if (granted.contains(false)) {
        QList<std::pair<quint64, LockSpace::Mode>> gained;
        for (qsizetype i = 0; i < fresh.size(); ++i)
            if (granted.value(i))
                gained.append({fresh.at(i), LockSpace::Mode::Exclusive});
        m_space->releaseEach(gained);
        return false;
    }
    for (const Hold& hold : std::as_const(holds)) {
        // A table held once goes from 1 to 2; a fresh or due one starts from the 0 inserted here.
        int& count = m_counts[hold];
        if (count == 0)
            m_due.removeOne(hold);   // a due hold is held still; a fresh one was just granted
        ++count;
    }
    return true;
}

void LockRegistry::unlockTables(const QStringList& tables)
{
    QList<Hold> holds;
    for (const QString& table : tables) {
        const Hold hold {tableKey(table), LockSpace::Mode::Exclusive};
        if (!holds.contains(hold)) {
            holds.append(hold);
            drop(hold);
        }
    }
}

bool LockRegistry::lockTable(const QString& table) { return take({tableKey(table), LockSpace::Mode::Exclusive}); }

void LockRegistry::unlockTable(const QString& table) { drop({tableKey(table), LockSpace::Mode::Exclusive}); }

bool LockRegistry::isTableLocked(const QString& table) const
{
    return m_counts.contains({tableKey(table), LockSpace::Mode::Exclusive});
}

bool LockRegistry::lockRow(const QString& table, qint64 recno)
{
    const Hold tableHold {tableKey(table), LockSpace::Mode::Shared};
    const Hold rowHold {rowKey(table, recno), LockSpace::Mode::Exclusive};
    // A repeated lock raises both counts, so that each unlockRow can lower both.
    if (m_counts.contains(rowHold)) {
        take(tableHold);
        return take(rowHold);
    }
    // This connection's own whole-table lock already covers the row.
    const bool ownTable = isTableLocked(table);
    if (!ownTable && !take(tableHold))
        return false;
    // When the row is refused, the shared hold goes back only if it was taken above; under our own
    // table lock it has not been taken yet.
    if (!take(rowHold)) {
        if (!ownTable)
            drop(tableHold);
        return false;
    }
    // Taken even under our own table lock, so that the row stays covered if unlockTable comes
    // before unlockRow.
    if (ownTable)
        take(tableHold);   // a shared hold on top of our own exclusive one always succeeds
    return true;
}

void LockRegistry::unlockRow(const QString& table, qint64 recno)
{
    const Hold rowHold {rowKey(table, recno), LockSpace::Mode::Exclusive};
    // Without this check, unlocking a row that is not held would drop a shared hold belonging to
    // another row of the table.
    if (!m_counts.contains(rowHold))
        return;
    drop(rowHold);
    drop({tableKey(table), LockSpace::Mode::Shared});
}

bool LockRegistry::lockTableShared(const QString& table) { return take({tableKey(table), LockSpace::Mode::Shared}); }

void LockRegistry::unlockTableShared(const QString& table) { drop({tableKey(table), LockSpace::Mode::Shared}); }

// Use keys have their own range, so they do not conflict with table or row locks, and releaseTable
// leaves them alone.
bool LockRegistry::useTable(const QString& table, LockSpace::Mode mode) { return take({useKey(table), mode}); }

void LockRegistry::unuseTable(const QString& table, LockSpace::Mode mode) { drop({useKey(table), mode}); }

bool LockRegistry::isRowLocked(const QString& table, qint64 recno) const
{
    return m_counts.contains({rowKey(table, recno), LockSpace::Mode::Exclusive});
}

void LockRegistry::releaseAll()
{
    // Due holds are no longer in m_counts, so the loop below would miss them.
    releaseDue();
    // One release for each entry, whatever its count: the space was asked only once.
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        m_space->release(it.key().key, it.key().mode);
    m_counts.clear();
}

void LockRegistry::releaseTable(const QString& table)
{
    // Releases the due holds of every table, not just this one.
    releaseDue();
    const quint64 key = tableKey(table);
    for (auto it = m_counts.begin(); it != m_counts.end();) {
        const quint64 held = it.key().key;
        const bool ofTable = held == key || (held >= kRowSpaceStart && ((held - kRowSpaceStart) >> 32) == key);
        if (!ofTable) {
            ++it;
            continue;
        }
        m_space->release(held, it.key().mode);
        it = m_counts.erase(it);
    }
}
