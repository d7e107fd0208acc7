// DocumentMeasures: saves, loads and deletes of an invoice through the document framework
// and the trade rules' aggregates, each against the plain SQL doing the same work.
#pragma once

#include "benchdatabase.h"
#include "benchinvoice.h"
#include "datagenerator.h"
#include "measurement.h"
#include "rawlock.h"

#include <QSqlQuery>
#include <QString>
#include <memory>

class ScriptedInterface;

class DocumentMeasures {
public:
    // `prefix` starts every line's name ("sqlite", "postgres").
    DocumentMeasures(BenchDatabase& bench, const DataGenerator& data, const QString& prefix, int repeat);
    ~DocumentMeasures();

    // Prints one line per measure; false (with error()) when a measure could not run or
    // the two sides disagreed.
    bool runAll();
    const QString& error() const { return m_error; }

private:
    bool open();
    bool measure(const QString& name, const Measurement::Work& ours, const Measurement::Work& raw,
                 const Measurement::Setup& oursSetup = {}, const Measurement::Setup& rawSetup = {});
    bool save(int lines);
    bool load(int lines);
    bool remove(int lines);
    bool customerBalance();
    bool itemBalance();
    bool batchSales();
    bool newBatch();
    bool newNumber();

    // The invoice a clerk would enter: its header fields and its lines.
    Record header() const;
    QList<Record> lineRecords(int lines) const;
    bool fillDocument(int lines);
    QString saveOurs(int lines);

    // Plain SQL: statements prepared once, locks taken by hand.
    std::shared_ptr<QSqlQuery> prepare(const QString& sql);
    bool prepareRaw();
    bool rawBegin();
    bool rawCommit();
    bool rawLock();
    void rawUnlock();
    qint64 rawSave(const QString& docid, int lines);
    QVariant dateParam(const QDate& date) const;
    bool fail(const QString& error);

    BenchDatabase& m_bench;
    Database& m_db;
    const DataGenerator& m_data;
    QString m_prefix;
    int m_repeat;
    std::unique_ptr<ScriptedInterface> m_ui;
    std::unique_ptr<BenchInvoice> m_doc;
    std::unique_ptr<RawLock> m_headerLock;
    std::unique_ptr<RawLock> m_linesLock;
    std::shared_ptr<QSqlQuery> m_begin;
    std::shared_ptr<QSqlQuery> m_commit;
    std::shared_ptr<QSqlQuery> m_keyTaken;
    std::shared_ptr<QSqlQuery> m_insertHeader;
    std::shared_ptr<QSqlQuery> m_freeRow;
    std::shared_ptr<QSqlQuery> m_insertLine;
    QStringList m_headerColumns;
    QStringList m_lineColumns;
    QHash<int, QString> m_saved;   // a saved invoice of ours per line count
    QHash<int, QString> m_rawSaved;
    qint64 m_rawKeys = 0;
    QString m_error;
};
