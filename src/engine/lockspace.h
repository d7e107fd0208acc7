// LockSpace: the primitive locks one backend offers to every process and workstation:
// a 64-bit key locked shared or exclusive, without waiting.
#pragma once

#include <QString>

class LockSpace {
public:
    enum class Mode { Shared, Exclusive };

    virtual ~LockSpace() = default;
    // Called only when this connection does not yet hold the key in that mode.
    [[nodiscard]] virtual bool acquire(quint64 key, Mode mode) = 0;
    // Called only when this connection gives up the last hold of the key in that mode.
    virtual void release(quint64 key, Mode mode) = 0;
    // Why the space cannot lock at all (its lock file cannot be had, the system refuses
    // locks); empty while a refusal can only mean that another holder has the key.
    virtual QString fault() const { return QString(); }
};
