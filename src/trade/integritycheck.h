// IntegrityCheck: the stock and numbering rules a data folder must keep, each one SQL
// query that lists the rows breaking it: batch remainders, unique batches, lines of
// existing documents, numbers not repeated within a month.
#pragma once

#include <QStringList>

class Database;

class IntegrityCheck {
public:
    explicit IntegrityCheck(Database& db) : m_db(db) {}

    // One text per difference found; empty when the data keeps every rule.
    QStringList differences();

private:
    void remainders(QStringList& found);
    void repeatedBatches(QStringList& found);
    void orphanLines(const QString& lines, const QString& header, QStringList& found);
    void repeatedNumbers(const QString& table, QStringList& found);

    Database& m_db;
};
