// FileLockSpace: locks as byte ranges of BASE.lck in the data folder (open file
// description locks), so the kernel drops them when the holding process dies.
#pragma once

#include "engine/lockspace.h"

#include <QHash>
#include <QString>

class FileLockSpace : public LockSpace {
public:
    explicit FileLockSpace(const QString& lockFile);
    ~FileLockSpace() override;

    bool isOpen() const { return m_fd >= 0; }
    bool acquire(quint64 key, Mode mode) override;
    void release(quint64 key, Mode mode) override;
    QString fault() const override { return m_fault; }
    const QString& path() const { return m_path; }

private:
    struct Hold {
        bool shared = false;
        bool exclusive = false;
    };
    // One byte carries one state per open file description: the strongest hold wins.
    bool apply(quint64 key, const Hold& hold);
    // Opens the lock file, again after a failure: it may have been put right since.
    bool openFile();

    QString m_path;
    QString m_fault;
    int m_fd = -1;
    QHash<quint64, Hold> m_holds;
};
