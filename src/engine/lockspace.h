// LockSpace: the primitive locks one backend offers to every process and workstation:
// a 64-bit key locked shared or exclusive, without waiting.
#pragma once

#include <QList>
#include <QString>
#include <utility>

class LockSpace {
public:
    enum class Mode { Shared, Exclusive };

    virtual ~LockSpace() = default;
    // Called only when this connection does not yet hold the key in that mode.
    [[nodiscard]] virtual bool acquire(quint64 key, Mode mode) = 0;
    // Called only when this connection gives up the last hold of the key in that mode.
    virtual void release(quint64 key, Mode mode) = 0;
    // Tries every key, none held yet, in one go where the space can: which were granted,
    // in the order of the keys.
    [[nodiscard]] virtual QList<bool> acquireEach(const QList<quint64>& keys, Mode mode)
    {
        QList<bool> granted;
        for (quint64 key : keys)
            granted << acquire(key, mode);
        return granted;
    }
    // Releases every hold in one go where the space can.
    virtual void releaseEach(const QList<std::pair<quint64, Mode>>& holds)
    {
        for (const auto& [key, mode] : holds)
            release(key, mode);
    }
    // Why the space cannot lock at all (its lock file cannot be had, the system refuses
    // locks); empty while a refusal can only mean that another holder has the key.
    virtual QString fault() const { return QString(); }
};
