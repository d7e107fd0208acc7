// DemoRandom: the demo firm's own pseudo-random numbers (splitmix64), the same on every
// machine and library for a given seed, which standard distributions do not promise.
#pragma once

#include <QList>
#include <QtGlobal>

class DemoRandom {
public:
    explicit DemoRandom(quint64 seed) : m_state(seed) {}

    quint64 next();
    // 0 .. count-1; 0 when count is not positive.
    int below(int count);
    // low .. high, both included.
    int between(int low, int high);
    // True in `percent` cases of a hundred.
    bool chance(int percent) { return below(100) < percent; }

    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

private:
    quint64 m_state;
};
