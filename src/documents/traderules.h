// TradeRules: the rules the trade documents and reports share: document numbers and
// their check, batch numbers and sales, the reserve test, customer and stock balances
// (each one SQL aggregate over exact ten-thousandths), and the short formatters.
#pragma once

#include "core/currency.h"
#include "core/value.h"
#include "engine/record.h"
#include "engine/sql.h"

#include <QDate>
#include <QString>

class Database;

class TradeRules {
public:
    explicit TradeRules(Database& db) : m_db(db) {}
    // The rules over the database of the open work areas; null when none is connected.
    static std::optional<TradeRules> forWorkAreas();

    // The owner's highest number of the record's calendar year in the table, plus 1;
    // 0 for a record without owner.
    qint64 GetNewDocumentNumber(const QString& table, const Record& record);
    // False for a record without owner, or whose number repeats in its month; with
    // `makeNew` a repeated (or zero) number is replaced by a new one instead.
    bool CheckDocumentNumber(const QString& table, Record& record, bool makeNew = false);
    // A batch number never given before: above every batch ever drawn or stored, deleted
    // and dropped ones included. 0 (error in the database's lastError) when it cannot be drawn.
    qint64 NewBatch();
    // What the invoices not archived took from the batch; an empty owner means every owner.
    Currency GetBatchSales(qint64 batch, const QString& owner = QString());
    // Whether no invoice line not archived, of a stock-kept item, uses a batch of the supply.
    bool CanSupplyBeReserved(const QString& docid);
    // Opening debt, less supplies (other than opening stock) and receipts, plus invoices
    // and payments, dated before the bound.
    Currency GetCustomerBalance(const QString& custid, const QDate& bound = QDate(), const QString& owner = QString());
    // Supplied (other than reserves) less issued (other than reserves), dated before the bound.
    Currency GetItemBalance(const QString& itemid, const QDate& bound = QDate(), const QString& owner = QString());
    // The same balances as expressions of whole ten-thousandths, for a statement that
    // reads them along with its rows.
    static Sql customerBalanceOf(const QString& custid, const QDate& bound, const QString& owner);
    static Sql itemBalanceOf(const QString& itemid, const QDate& bound, const QString& owner);

    static QString Amount(const Value& number);
    static QString Price(const Value& number);
    static QString Number(const Value& number);
    // "№ 15 от 05 марта 2004 г."
    static QString Caption(const Value& number, const Value& date);
    // The Reports menu's entry, passed to the kernel's report collection.
    static void ReportsSelection(int entry);

private:
    // The date and its year as the tables' owner indexes hold them.
    Sql keyOf(const QString& table, const QString& expression, const Sql& fallback) const;
    Sql dateKey(const QString& table) const;
    Sql yearKey(const QString& table) const;

    Database& m_db;
};
