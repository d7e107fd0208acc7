// LockWait: how a refused lock is tried again: for a bounded time, with short growing
// pauses, telling a watcher (the wait cursor) while it waits.
#pragma once

#include <functional>

class LockWait {
public:
    static constexpr int kDefaultMs = 2000;

    LockWait() = default;
    // `mayWait` answers whether waiting can help at this moment; when it says no, a
    // refused lock is tried once more after a short pause and then refused.
    LockWait(int limitMs, std::function<void(bool)> waiting, std::function<bool()> mayWait = {})
        : m_limitMs(limitMs), m_waiting(std::move(waiting)), m_mayWait(std::move(mayWait))
    {
    }

    // Tries `attempt` again until it succeeds or the time is up; the first try was the
    // caller's own and failed.
    bool retry(const std::function<bool()>& attempt) const;
    int limitMs() const { return m_limitMs; }

private:
    int m_limitMs = kDefaultMs;
    std::function<void(bool)> m_waiting;
    std::function<bool()> m_mayWait;
};
