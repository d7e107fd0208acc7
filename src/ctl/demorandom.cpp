/*
 * Mixes a stepped 64-bit state into each number, so the order of calls decides the results.
 */
#include "ctl/demorandom.h"

quint64 DemoRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int DemoRandom::below(int count)
{
    if (count <= 0)
        return 0;
    return int(next() % quint64(count));
}

// A single-value or reversed range draws nothing: between(5, 5) leaves the sequence where it was.
int DemoRandom::between(int low, int high) { return high <= low ? low : low + below(high - low + 1); }
