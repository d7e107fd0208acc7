// ImportVerifier: compares a freshly imported database with the old folder it came from:
// rows per table, every customer balance, item balance and batch remainder (the old
// tables read directly, the new by one grouped query per kind), and the integrity rules.
#pragma once

#include <QStringList>

class Database;
class OldBalances;
class OldFolder;
class TradeBalances;

class ImportVerifier {
public:
    ImportVerifier(Database& db, const OldFolder& folder) : m_db(db), m_folder(folder) {}

    // One text per difference; empty when both sides agree.
    QStringList differences();

private:
    void compareCounts(QStringList& found);
    void compareBalances(QStringList& found);
    void compareBatches(const OldBalances& old, TradeBalances& balances, QStringList& found);

    Database& m_db;
    const OldFolder& m_folder;
};
