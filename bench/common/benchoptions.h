// BenchOptions: the command line of a benchmark: how many invoice lines to generate,
// which backends to measure and how many timed repetitions make each median.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct BenchOptions {
    qint64 rows = 1000000;   // invoice lines; customers and supply lines are a tenth
    int repeat = 7;
    bool sqlite = true;
    bool postgres = true;

    // Nullopt with `error` set for an unknown option or a value out of range.
    static std::optional<BenchOptions> parse(const QStringList& arguments, QString* error);
    static QString usage(const QString& program);
};
