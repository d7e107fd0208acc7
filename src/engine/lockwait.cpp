#include "engine/lockwait.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace {

constexpr unsigned long kShortPauseMs = 50;

}   // namespace

bool LockWait::retry(const std::function<bool()>& attempt) const
{
    if (m_mayWait && !m_mayWait()) {
        QThread::msleep(kShortPauseMs);
        return attempt();
    }
    QElapsedTimer clock;
    clock.start();
    if (m_waiting)
        m_waiting(true);
    bool granted = false;
    // Pauses grow from 10 ms to 100 ms, each with a random part, so that writers who were
    // refused together do not come back together. One try is made at the end of the time.
    int pause = 10;
    for (;;) {
        const qint64 left = m_limitMs - clock.elapsed();
        const int sleep =
            int(std::min<qint64>(std::max<qint64>(left, 0), pause + QRandomGenerator::global()->bounded(pause)));
        QThread::msleep(static_cast<unsigned long>(sleep));
        granted = attempt();
        if (granted || clock.elapsed() >= m_limitMs)
            break;
        pause = std::min(pause * 2, 100);
    }
    if (m_waiting)
        m_waiting(false);
    return granted;
}
