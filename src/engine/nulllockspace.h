// NullLockSpace: the locks of a private database that no other process can see; every
// lock is granted at once.
#pragma once

#include "engine/lockspace.h"

class NullLockSpace : public LockSpace {
public:
    bool acquire(quint64, Mode) override { return true; }
    void release(quint64, Mode) override {}
};
