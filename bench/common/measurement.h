// Measurement: times one operation of ours against the same work in plain SQL: an
// untimed warm-up, then rounds that alternate the two, each side's median reported.
#pragma once

#include <QString>
#include <functional>

class Measurement {
public:
    // One round of work; answers a checksum of what it found, so that the two sides
    // are seen to have done the same work.
    using Work = std::function<qint64()>;
    // Untimed preparation of a side's next round (a document to delete, say).
    using Setup = std::function<bool()>;

    // With AMBAR_BENCH_ONLY set, a measure whose name lacks that text runs one round only,
    // so that a profiler sees the measure of interest and the others still set it up.
    Measurement(const QString& name, int repeat);

    // False when the sides disagree or a side failed (checksum below zero).
    bool run(const Work& ours, const Work& raw, const Setup& oursSetup = {}, const Setup& rawSetup = {});
    // "<name> ours=<ms> raw=<ms> ratio=<ours/raw> spread=<low>..<high>": medians, and the
    // ratios of the rounds' lower and upper quartiles, to tell a figure from noise.
    QString line() const;
    // The medians of the last run, in milliseconds.
    double oursMs() const { return m_oursNs / 1e6; }
    double rawMs() const { return m_rawNs / 1e6; }
    const QString& error() const { return m_error; }

private:
    static qint64 timed(const Setup& setup, const Work& work, qint64* checksum);
    static qint64 median(QList<qint64> values);
    static qint64 quartile(QList<qint64> values, int which);

    QString m_name;
    int m_repeat;
    qint64 m_oursNs = 0;
    qint64 m_rawNs = 0;
    double m_lowRatio = 0;
    double m_highRatio = 0;
    QString m_error;
};
