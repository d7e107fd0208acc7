// ImportMeasures: the two sides of the import benchmark: ours runs `ambarctl import` of the
// old folder into a new data folder; raw reads the same DBF rows and bulk-inserts them into
// the tables of an empty database in one transaction.
#pragma once

#include "core/dbftable.h"
#include "engine/database.h"

#include <QList>
#include <QString>
#include <memory>

class ImportMeasures {
public:
    // `raw` is the database the raw side fills (emptied before each round).
    ImportMeasures(Database& raw, const QString& oldFolder, const QString& work);

    // The last round's new folder (and its server schema) go with it.
    ~ImportMeasures() { dropTarget(); }
    ImportMeasures(const ImportMeasures&) = delete;
    ImportMeasures& operator=(const ImportMeasures&) = delete;

    bool open();
    // Rows of InvData in the new folder, or -1 on a failure.
    qint64 ours();
    bool oursSetup();
    // Rows of InvData written, or -1.
    qint64 raw();
    bool rawSetup();
    const QString& error() const { return m_error; }
    // The median of the rounds' writing alone (rows, files and indexes, without the
    // verification), as the command itself reports it; 0 before a round.
    double writingMs() const;

private:
    QStringList serverArguments() const;
    bool dropTarget();

    Database& m_raw;
    QString m_old;
    QString m_work;
    int m_round = 0;
    QString m_schema;   // the server schema of our last round
    QList<std::pair<QString, std::shared_ptr<DbfTable>>> m_tables;
    QList<double> m_writingMs;
    QString m_error;
};
