// StockData: the goods and a year of supplies a trading firm holds: groups, items and
// supply lines with remainders, written by bulk inserts in their stored form.
#pragma once

#include <QString>
#include <QStringList>

class Database;

class StockData {
public:
    static constexpr int kItems = 2000;
    static constexpr int kGroups = 20;
    static constexpr int kLinesPerSupply = 10;

    explicit StockData(Database& db) : m_db(db) {}

    bool generate(qint64 supplyLines);
    const QString& error() const { return m_error; }
    qint64 supplyLines() const { return m_lines; }
    static QString itemKey(qint64 n) { return QStringLiteral("IT%1").arg(n, 8, 10, QChar('0')); }
    static QString supplyKey(qint64 n) { return QStringLiteral("SU%1").arg(n, 8, 10, QChar('0')); }
    // Every batch's amount and remainder: large enough for every timed sale to find it.
    static qint64 remainderUnits() { return 1000; }

private:
    bool fail(const QString& error);

    Database& m_db;
    qint64 m_lines = 0;
    QString m_error;
};
