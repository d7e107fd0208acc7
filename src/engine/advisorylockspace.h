// AdvisoryLockSpace: locks as PostgreSQL session advisory locks, which the server
// drops when the session ends, however the client went away.
#pragma once

#include "engine/lockspace.h"

#include <QString>
#include <QStringList>
#include <optional>

class AdvisoryLockSpace : public LockSpace {
public:
    explicit AdvisoryLockSpace(const QString& connectionName) : m_connectionName(connectionName) {}

    bool acquire(quint64 key, Mode mode) override;
    void release(quint64 key, Mode mode) override;
    QList<bool> acquireEach(const QList<quint64>& keys, Mode mode) override;
    void releaseEach(const QList<std::pair<quint64, Mode>>& holds) override;
    QString fault() const override { return m_fault; }

private:
    bool call(const char* function, quint64 key);
    // One SELECT of the calls, one column each; nullopt when the statement failed.
    std::optional<QList<bool>> callEach(const QStringList& calls);

    QString m_connectionName;
    QString m_fault;   // the server's words when the lock query itself failed
};
