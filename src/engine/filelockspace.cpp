#include "engine/filelockspace.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

FileLockSpace::FileLockSpace(const QString& lockFile)
{
    const QByteArray path = QFile::encodeName(lockFile);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

FileLockSpace::~FileLockSpace()
{
    if (m_fd >= 0)
        ::close(m_fd);   // closing the description drops every lock it holds
}

bool FileLockSpace::apply(quint64 key, const Hold& hold)
{
    if (m_fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = hold.exclusive ? F_WRLCK : (hold.shared ? F_RDLCK : F_UNLCK);
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(key);
    lock.l_len = 1;
    lock.l_pid = 0;
    return ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
}

bool FileLockSpace::acquire(quint64 key, Mode mode)
{
    Hold wanted = m_holds.value(key);
    (mode == Mode::Exclusive ? wanted.exclusive : wanted.shared) = true;
    if (!apply(key, wanted))
        return false;
    m_holds.insert(key, wanted);
    return true;
}

void FileLockSpace::release(quint64 key, Mode mode)
{
    Hold left = m_holds.value(key);
    (mode == Mode::Exclusive ? left.exclusive : left.shared) = false;
    apply(key, left);
    if (!left.shared && !left.exclusive)
        m_holds.remove(key);
    else
        m_holds.insert(key, left);
}
