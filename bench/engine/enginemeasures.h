// EngineMeasures: the engine's interactive operations (seeks, skips, new numbers, a locked
// write) on one generated database, each against hand-written SQL on the same connection.
#pragma once

#include "benchdatabase.h"
#include "datagenerator.h"
#include "measurement.h"

#include <QSqlQuery>
#include <QString>
#include <memory>

class EngineMeasures {
public:
    // `prefix` starts every line's name ("sqlite", "postgres").
    EngineMeasures(BenchDatabase& bench, const DataGenerator& data, const QString& prefix, int repeat);

    // Prints one line per measure; false (with error()) when a measure could not run or
    // the two sides disagreed.
    bool runAll();
    const QString& error() const { return m_error; }

private:
    bool measure(const QString& name, const Measurement::Work& ours, const Measurement::Work& raw);
    bool seekKey();
    bool seekPrefix();
    bool skipIndex();
    bool newNumber(const QString& name, const QString& table);
    bool lockRoundTrip();

    // Plain SQL: a statement prepared once and run many times, as hand-written code does.
    std::shared_ptr<QSqlQuery> prepare(const QString& sql);
    QString columns(const QString& table) const;
    int columnCount(const QString& table) const;
    QString collate() const;
    // Reads every column of the current row, as a caller of the engine gets them all.
    static qint64 readRow(QSqlQuery& query, int columns);
    qint64 visibleRows(const QString& table);
    bool fail(const QString& error);

    BenchDatabase& m_bench;
    Database& m_db;
    const DataGenerator& m_data;
    QString m_prefix;
    int m_repeat;
    QString m_error;
};
