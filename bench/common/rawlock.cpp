/*
 * Puts one lock() and unlock() pair over two mechanisms, chosen in the constructor by whether a
 * folder is given. Neither waits: lock() returns false at once when another holder has the lock.
 */
#include "rawlock.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <fcntl.h>
#include <unistd.h>

RawLock::RawLock(const QSqlDatabase& db, const QString& folder, quint64 key) : m_key(key)
{
    if (!folder.isEmpty()) {
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("BASE.lck")));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        return;
    }
    m_lock.emplace(db);
    m_lock->prepare(QStringLiteral("SELECT pg_try_advisory_lock(?)"));
    m_unlock.emplace(db);
    m_unlock->prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
}

RawLock::~RawLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawLock::setFileLock(short type)
{
    // Zeroed as a whole, because open file description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(m_key);
    lock.l_len = 1;
    return m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
}

bool RawLock::lock()
{
    if (!m_lock)
        return setFileLock(F_WRLCK);
    // The server function takes a signed bigint, so the unsigned key is passed as qint64, here and
    // in unlock().
    m_lock->addBindValue(static_cast<qint64>(m_key));
    return m_lock->exec() && m_lock->next() && m_lock->value(0).toBool();
}

bool RawLock::unlock()
{
    if (!m_unlock)
        return setFileLock(F_UNLCK);
    m_unlock->addBindValue(static_cast<qint64>(m_key));
    return m_unlock->exec() && m_unlock->next() && m_unlock->value(0).toBool();
}
