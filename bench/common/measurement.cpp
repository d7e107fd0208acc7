/*
 * Runs two pieces of work in turn, demands the same non-negative checksum of both in every round,
 * and keeps the times of all rounds but the first. Only the work is on the clock, not its setup.
 * run() has to succeed before line() and the getters have figures to show, as it fills them at its
 * end.
 */
#include "measurement.h"

#include <QElapsedTimer>
#include <QList>
#include <QtGlobal>
#include <algorithm>

Measurement::Measurement(const QString& name, int repeat) : m_name(name), m_repeat(repeat)
{
    const QString only = qEnvironmentVariable("AMBAR_BENCH_ONLY");
    if (!only.isEmpty() && !name.contains(only))
        m_repeat = 1;
}

qint64 Measurement::timed(const Setup& setup, const Work& work, qint64* checksum)
{
    // A refused setup skips the work and hands back -1, which run() treats as a failed side.
    if (setup && !setup()) {
        *checksum = -1;
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    *checksum = work();
    return timer.nsecsElapsed();
}

// Works on a copy, so the caller's list keeps its order. An even count averages the middle pair:
// 10, 20, 30, 40 give 25.
qint64 Measurement::median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// The lower (1) or upper (3) quartile, by the nearest rank.
qint64 Measurement::quartile(QList<qint64> values, int which)
{
    std::sort(values.begin(), values.end());
    // Seven values give rank 6 * 1 / 4 = 1 and 6 * 3 / 4 = 4, the second and the fifth smallest.
    const qsizetype rank = (values.size() - 1) * which / 4;
    return values.at(rank);
}

bool Measurement::run(const Work& ours, const Work& raw, const Setup& oursSetup, const Setup& rawSetup)
{
    QList<qint64> oursNs, rawNs;
    qint64 oursSum = 0;
    qint64 rawSum = 0;
    // The bound is inclusive because round 0 is not counted. m_repeat must be at least 1, or
    // median() would index an empty list.
    for (int round = 0; round <= m_repeat; ++round) {
        // Alternating the sides spreads the machine's noise over both alike.
        const qint64 a = timed(oursSetup, ours, &oursSum);
        const qint64 b = timed(rawSetup, raw, &rawSum);
        if (oursSum < 0 || rawSum < 0 || oursSum != rawSum) {
            m_error = QStringLiteral("%1: ours and raw disagree (%2, %3)").arg(m_name).arg(oursSum).arg(rawSum);
            return false;
        }
        if (round == 0)
            continue;   // the warm-up fills caches and prepares nothing twice
        oursNs << a;
        rawNs << b;
    }
    m_oursNs = median(oursNs);
    m_rawNs = median(rawNs);
    // The spread pairs the fast quartile of one side with the slow one of the other.
    const auto ratio = [](qint64 a, qint64 b) { return b > 0 ? double(a) / double(b) : 0.0; };
    // Quartiles of 8 and 12 ms for ours and 4 and 5 ms for raw give 8 / 5 = 1.60 and 12 / 4 =
    // 3.00.
    m_lowRatio = ratio(quartile(oursNs, 1), quartile(rawNs, 3));
    m_highRatio = ratio(quartile(oursNs, 3), quartile(rawNs, 1));
    return true;
}

QString Measurement::line() const
{
    const auto ms = [](qint64 ns) { return QString::number(ns / 1e6, 'f', 3); };
    const QString ratio =
        m_rawNs > 0 ? QString::number(double(m_oursNs) / double(m_rawNs), 'f', 2) : QStringLiteral("inf");
    const QString spread =
        QStringLiteral("%1..%2").arg(QString::number(m_lowRatio, 'f', 2), QString::number(m_highRatio, 'f', 2));
    return QStringLiteral("%1 ours=%2 raw=%3 ratio=%4 spread=%5").arg(m_name, ms(m_oursNs), ms(m_rawNs), ratio, spread);
}
