// DemoFirm: builds the believable trading firm of `ambarctl init --demo`: owners,
// customers, goods, a year of supplies, invoices, receipts and payments, consistent.
#pragma once

#include "core/currency.h"
#include "ctl/demonames.h"
#include "ctl/demorandom.h"
#include "engine/datafolder.h"
#include "engine/record.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <memory>

class Database;
class DemoWriter;

class DemoFirm {
public:
    static constexpr quint64 kDefaultSeed = 1998;

    // Every generation rule in one place: sizes, shares (per cent) and the year.
    struct Rules {
        int year = 2024;
        int customers = 50;       // besides the two owners
        int suppliers = 14;       // of them, the last ones supply goods
        int privatePersons = 6;   // buy for cash only
        int blocked = 2;
        int items = 300;
        int excludedItems = 3;
        int openingLines = 80;   // per owner, on the first of January
        int supplyLinesMin = 5;
        int supplyLinesMax = 14;
        int extraSupplyShare = 10;   // a second supply on a delivery day
        int supplyReturnShare = 6;   // a buyer's return instead of a supply
        int reservedSupplies = 3;
        int archivedSupplies = 3;
        int deliveryCostShare = 15;   // supplies whose goods carry a delivery cost
        int invoicesPerDayMin = 1;
        int invoicesPerDayMax = 4;
        int invoiceLinesMax = 6;
        int archivedInvoiceShare = 2;
        int serviceLineShare = 10;
        int favouriteBuyerShare = 12;   // sales to the example customer _CUSTKEY01
        int paidSaleShare = 75;         // sales paid later by a receipt
        int paidSupplyShare = 85;       // supplies paid later by a payment
        int openingDebtShare = 20;
    };

    struct Summary {
        int customers = 0;
        int groups = 0;
        int items = 0;
        int supplies = 0;
        int batches = 0;
        int invoices = 0;
        int orders = 0;
        int payments = 0;
    };

    explicit DemoFirm(quint64 seed = kDefaultSeed);
    DemoFirm(quint64 seed, const Rules& rules);
    ~DemoFirm();

    // Fills the tables inside the caller's transaction; false with `error` on a refused row
    // or when the batch remainders do not come out as the sales leave them.
    bool fill(Database& db, QString* error);
    const Summary& summary() const { return m_summary; }

    // BASE.INF keys of the demo firm: title, default owner, names of the price columns.
    static QList<DataFolder::Setting> settings();
    static inline const QString kFirstOwner = QStringLiteral("_OWNER0001");
    static inline const QString kSecondOwner = QStringLiteral("_OWNER0002");
    static inline const QString kExampleCustomer = QStringLiteral("_CUSTKEY01");

private:
    struct Customer {
        QString id;
        QString name;
        int type = 1;
        bool supplier = false;
    };
    struct Item {
        QString id;
        QString name;
        QString unit;
        Currency base;   // usual purchase price
        Currency prices[5];
        Currency minprice;
        Currency nds;
        int box = 0;
        bool unlimited = false;
        bool excluded = false;
    };
    struct Batch {
        int number = 0;
        int item = 0;
        QString docid;
        Currency amount;
        Currency remainder;
        Currency price;
        Currency ship;
        Currency summa;
        Currency ndssum;
    };
    struct Line {
        int item = 0;
        int batch = -1;   // position in m_batches; -1: none
        Currency amount;
        Currency price;
    };
    struct Money {
        Currency total;
        Currency ndssum;
    };
    struct Due {   // a receipt or payment that follows a document
        QString table;
        QString owner;
        int customer = 0;
        Currency total;
        int cashtype = 1;
        QString text;
    };

    bool write(const QString& table, const Record& row);
    bool makeOwners();
    bool makeCustomers();
    bool makeGoods();
    bool makeDocuments();
    bool makeSupply(const QDate& date, int doctype, const QString& owner, bool archived = false);
    bool makeInvoice(const QDate& date);
    bool makeCashOrder(const QDate& date, const Due& due);
    void addBatches(const QString& docid, const QList<Line>& lines, Money* sums);
    bool writeBatches();
    bool writeInvoiceLines(const QString& docid, const QList<Line>& lines, bool archived, Money* money);
    QList<Line> invoiceLines(int doctype, int pricetype);
    bool checkRemainders(Database& db, QString* error);

    Record customerRow(const Customer& c, const QString& address, const QString& director);
    Record documentStamp(const QDate& date);
    QString owner();
    int buyerFor(int doctype);
    QString personName(bool female);
    QString shortPerson(const QString& fullName) const;
    QString digits(int count);
    Currency amountFor(const Item& item, bool supply);
    int nextNumber(const QString& table, const QString& owner);
    QString nextKey(const QString& prefix);
    static Currency containedTax(Currency sum, Currency rate);
    static Currency share(Currency value, int percent);

    DemoRandom m_random;
    Rules m_rules;
    Summary m_summary;
    std::unique_ptr<DemoWriter> m_writer;
    QList<Customer> m_customers;   // owners first
    QList<Item> m_items;
    QList<Batch> m_batches;
    QList<int> m_onSale;   // positions in m_batches with goods to sell
    QMultiMap<QDate, Due> m_dues;
    QHash<QString, int> m_numbers;   // "table|owner": last number of the year
    QHash<QString, int> m_keys;      // key prefix: last key number
    QSet<QString> m_names;
    QString m_error;
    int m_lastBatch = 0;
};
