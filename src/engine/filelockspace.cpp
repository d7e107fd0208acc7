/*
 * Keeps shared and exclusive locks as one-byte fcntl locks in a single file, the key being the
 * byte's offset. m_holds records which modes this object has on a key; acquire and release work
 * out the new set, and apply turns it into the one state the kernel keeps for that byte.
 */
#include "engine/filelockspace.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}   // namespace

FileLockSpace::FileLockSpace(const QString& lockFile) : m_path(lockFile) { openFile(); }

bool FileLockSpace::openFile()
{
    if (m_fd >= 0)
        return true;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        m_fault = QStringLiteral("%1: %2").arg(m_path, systemText(errno));
        return false;
    }
    m_fault.clear();
    return true;
}

FileLockSpace::~FileLockSpace()
{
    if (m_fd >= 0)
        ::close(m_fd);   // closing the description drops every lock it holds
}

bool FileLockSpace::apply(quint64 key, const Hold& hold)
{
    if (!openFile())
        return false;
    struct flock lock {};
    lock.l_type = hold.exclusive ? F_WRLCK : (hold.shared ? F_RDLCK : F_UNLCK);
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(key);
    lock.l_len = 1;
    // Open file description locks demand a zero l_pid; the kernel rejects the call otherwise.
    lock.l_pid = 0;
    if (::fcntl(m_fd, F_OFD_SETLK, &lock) == 0) {
        m_fault.clear();
        return true;
    }
    // Only these two mean that another description holds the byte.
    const int error = errno;
    if (error != EAGAIN && error != EACCES)
        m_fault = QStringLiteral("%1: %2").arg(m_path, systemText(error));
    return false;
}

bool FileLockSpace::acquire(quint64 key, Mode mode)
{
    // Asking for Shared while Exclusive is held keeps both flags, so the byte stays write-locked.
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
    // Giving up Exclusive while Shared remains turns the byte into a read lock instead of freeing
    // it.
    apply(key, left);
    if (!left.shared && !left.exclusive)
        m_holds.remove(key);
    else
        m_holds.insert(key, left);
}
