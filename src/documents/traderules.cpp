#include "documents/traderules.h"

#include "app/kernel.h"
#include "app/methodcall.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/picture.h"
#include "core/russiandates.h"
#include "documents/recordaccess.h"
#include "engine/database.h"
#include "engine/keyexpression.h"

namespace {

Sql id(const char* name) { return Sql::id(QString::fromLatin1(name)); }
Sql id(const char* qualifier, const char* name)
{
    return Sql::id(QString::fromLatin1(qualifier), QString::fromLatin1(name));
}

// Dated before the bound: an empty date lies before every date.
Sql datedBefore(const Sql& column, const QDate& bound)
{
    return Sql::format("(%1 IS NULL OR %1 < %2)", {column, Sql::date(bound)});
}

Sql ownerCondition(const Sql& column, const QString& owner)
{
    // No owner given: every document counts, those with a blank owner as well.
    return owner.trimmed().isEmpty() ? Sql() : Sql::format(" AND %1 = %2", {column, Sql::text(owner.trimmed())});
}

Sql live(const char* qualifier = nullptr)
{
    return Sql::format("%1 = 0", {qualifier ? id(qualifier, "_deleted") : id("_deleted")});
}

// Sum of a header's `total` over the customer's documents before the bound.
Sql totalOf(const QString& table, const QString& custid, const QDate& bound, const QString& owner,
            const Sql& extra = Sql())
{
    return Sql::format("(SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = %4 AND %5 AND %6 = 0 AND %7%8%9)",
                       {id("total"), Sql::id(table), id("custid"), Sql::text(custid), datedBefore(id("date"), bound),
                        id("archive"), live(), ownerCondition(id("ownerid"), owner), extra});
}

// Sum of the item's line quantities whose header is dated before the bound.
Sql linesOf(const QString& lines, const QString& header, const QString& itemid, const QDate& bound,
            const QString& owner, int excludedType)
{
    return Sql::format("(SELECT COALESCE(SUM(d.%1), 0) FROM %2 d JOIN %3 h ON h.%4 = d.%4 "
                       "WHERE d.%5 = %6 AND %7 AND %8 AND %9%10 AND h.%11 <> %12 AND h.%13 = 0)",
                       {id("amount"), Sql::id(lines), Sql::id(header), id("docid"), id("itemid"), Sql::text(itemid),
                        live("d"), live("h"), datedBefore(id("h", "date"), bound),
                        ownerCondition(id("h", "ownerid"), owner), id("doctype"), Sql::integer(excludedType),
                        id("archive")});
}

// The first day of the date's month and of the next one.
std::pair<QDate, QDate> monthOf(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    return {first, first.addMonths(1)};
}

// The year as the owner-year index holds it: 0 for the empty date.
Sql yearOf(const QDate& date) { return Sql::integer(date.isValid() ? date.year() : 0); }

// `key` is the date as the owner-and-date index holds it, so that the range is read
// through that index; for a real date it compares as the column itself.
Sql inMonth(const Sql& column, const Sql& key, const QDate& date)
{
    if (!date.isValid())
        return column + " IS NULL";
    const auto [from, to] = monthOf(date);
    return Sql::format("%1 >= %2 AND %1 < %3", {key, Sql::date(from), Sql::date(to)});
}

QString trimmedText(const Value& value) { return value.toText().trimmed(); }

}   // namespace

std::optional<TradeRules> TradeRules::forWorkAreas()
{
    Database* db = WorkAreas::instance().database();
    if (!db)
        return std::nullopt;
    return TradeRules(*db);
}

// A key component as the owner indexes hold it, so that conditions on it are read through
// them; `fallback` where it cannot be translated.
Sql TradeRules::keyOf(const QString& table, const QString& expression, const Sql& fallback) const
{
    const TableSchema* schema = m_db.schema(table);
    QString error;
    const QList<KeyExpression::Part> parts = schema
        ? KeyExpression::translateKey(expression, *schema, m_db.backend(), &error)
        : QList<KeyExpression::Part>();
    return parts.isEmpty() ? fallback : Sql::raw(parts.first().sql);
}

Sql TradeRules::dateKey(const QString& table) const { return keyOf(table, QStringLiteral("DTOS(date)"), id("date")); }

Sql TradeRules::yearKey(const QString& table) const { return keyOf(table, QStringLiteral("STR(YEAR(date),4)"), "0"); }

// The owner's last number of the year, read backwards through OWNERYEAR: one index step
// however many documents the year holds. An empty date makes a year of its own.
qint64 TradeRules::GetNewDocumentNumber(const QString& table, const Record& record)
{
    const QString owner = trimmedText(RecordAccess::get(record, QStringLiteral("ownerid")));
    if (owner.isEmpty())
        return 0;
    const QDate date = RecordAccess::get(record, QStringLiteral("date")).toDate();
    const Sql sql = Sql::format(
        "SELECT %1 FROM %2 WHERE %3 = %4 AND %5 = %6 AND %1 <> 0 AND %7 "
        "ORDER BY %1 DESC LIMIT 1",
        {id("number"), Sql::id(table), id("ownerid"), Sql::text(owner), yearKey(table), yearOf(date), live()});
    return m_db.scalar(sql).value_or(0) + 1;
}

bool TradeRules::CheckDocumentNumber(const QString& table, Record& record, bool makeNew)
{
    const QString owner = trimmedText(RecordAccess::get(record, QStringLiteral("ownerid")));
    if (owner.isEmpty())
        return false;
    const qint64 number = RecordAccess::get(record, QStringLiteral("number")).toInt();
    const QString docid = trimmedText(RecordAccess::get(record, QStringLiteral("docid")));
    const QDate date = RecordAccess::get(record, QStringLiteral("date")).toDate();
    // The year as well as the month, so that OWNERYEAR finds the few rows with the number.
    const Sql sql = Sql::format("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 = %5 AND %6 <> %7 AND %8 = %9 AND %10 "
                                "AND %11",
                                {Sql::id(table), id("ownerid"), Sql::text(owner), id("number"), Sql::integer(number),
                                 id("docid"), Sql::text(docid), yearKey(table), yearOf(date),
                                 inMonth(id("date"), dateKey(table), date), live()});
    const std::optional<qint64> repeats = m_db.scalar(sql);
    if (number != 0 && repeats == 0)
        return true;
    if (!makeNew)
        return false;
    RecordAccess::set(record, QStringLiteral("number"), Value(GetNewDocumentNumber(table, record)));
    return true;
}

// Drawn from a counter kept beside the tables, never below the batches the table holds
// (a folder written before the counter existed, or by hand), so that a batch dropped from
// its supply or deleted never comes back under another line.
qint64 TradeRules::NewBatch()
{
    return m_db
        .drawNumber(QStringLiteral("batch"),
                    Sql::format("SELECT COALESCE(MAX(%1), 0) FROM %2", {id("batch"), id("SupData")}))
        .value_or(0);
}

Currency TradeRules::GetBatchSales(qint64 batch, const QString& owner)
{
    if (batch == 0)
        return Currency();
    const Sql sql =
        Sql::format("SELECT CAST(COALESCE(SUM(d.%1), 0) AS BIGINT) FROM %2 d JOIN %3 h ON h.%4 = d.%4 "
                    "WHERE d.%5 = %6 AND %7 AND %8 AND h.%9 = 0%10",
                    {id("amount"), id("InvData"), id("Invoice"), id("docid"), id("batch"), Sql::integer(batch),
                     live("d"), live("h"), id("archive"), ownerCondition(id("h", "ownerid"), owner)});
    return Currency::fromRaw(m_db.scalar(sql).value_or(0));
}

bool TradeRules::CanSupplyBeReserved(const QString& docid)
{
    const Sql sql = Sql::format(
        "SELECT COUNT(*) FROM %1 d JOIN %2 h ON h.%3 = d.%3 LEFT JOIN %4 i ON i.%5 = d.%5 AND %6 "
        "WHERE %7 AND %8 AND h.%9 = 0 AND d.%10 <> 0 AND COALESCE(i.%11, 0) = 0 AND d.%10 IN "
        "(SELECT s.%10 FROM %12 s WHERE s.%3 = %13 AND s.%10 <> 0 AND %14)",
        {id("InvData"), id("Invoice"), id("docid"), id("Item"), id("itemid"), live("i"), live("d"), live("h"),
         id("archive"), id("batch"), id("unlimited"), id("SupData"), Sql::text(docid.trimmed()), live("s")});
    return m_db.scalar(sql).value_or(1) == 0;
}

Currency TradeRules::GetCustomerBalance(const QString& custid, const QDate& bound, const QString& owner)
{
    if (custid.trimmed().isEmpty())
        return Currency();
    return Currency::fromRaw(m_db.scalar("SELECT " + customerBalanceOf(custid, bound, owner)).value_or(0));
}

Sql TradeRules::customerBalanceOf(const QString& custid, const QDate& bound, const QString& owner)
{
    const QString key = custid.trimmed();
    if (key.isEmpty())
        return Sql("CAST(0 AS BIGINT)");
    Sql sql = Sql::format("CAST(COALESCE((SELECT %1 FROM %2 WHERE %3 = %4 AND %5 ORDER BY %6 LIMIT 1), 0)",
                          {id("saldo"), id("Customer"), id("custid"), Sql::text(key), live(), id("_recno")});
    // With an empty bound no document lies before it: the opening debt alone.
    if (bound.isValid()) {
        sql +=
            " - " + totalOf(QStringLiteral("Supply"), key, bound, owner, Sql::format(" AND %1 <> 1", {id("doctype")}));
        sql += " + " + totalOf(QStringLiteral("Invoice"), key, bound, owner);
        sql += " - " + totalOf(QStringLiteral("Order"), key, bound, owner);
        sql += " + " + totalOf(QStringLiteral("Payment"), key, bound, owner);
    }
    return sql + " AS BIGINT)";
}

Currency TradeRules::GetItemBalance(const QString& itemid, const QDate& bound, const QString& owner)
{
    if (itemid.trimmed().isEmpty() || !bound.isValid())
        return Currency();
    return Currency::fromRaw(m_db.scalar("SELECT " + itemBalanceOf(itemid, bound, owner)).value_or(0));
}

Sql TradeRules::itemBalanceOf(const QString& itemid, const QDate& bound, const QString& owner)
{
    const QString key = itemid.trimmed();
    if (key.isEmpty() || !bound.isValid())
        return Sql("CAST(0 AS BIGINT)");
    return Sql::format("CAST(%1 - %2 AS BIGINT)",
                       {linesOf(QStringLiteral("SupData"), QStringLiteral("Supply"), key, bound, owner, 4),
                        linesOf(QStringLiteral("InvData"), QStringLiteral("Invoice"), key, bound, owner, 5)});
}

QString TradeRules::Amount(const Value& number) { return Picture::transform(number, globals().pic_amount).trimmed(); }

QString TradeRules::Price(const Value& number) { return Picture::transform(number, globals().pic_price).trimmed(); }

QString TradeRules::Number(const Value& number) { return Picture::transform(number, globals().pic_number).trimmed(); }

QString TradeRules::Caption(const Value& number, const Value& date)
{
    return QStringLiteral("№ ") + Number(number) + QStringLiteral(" от ")
        + DateFormat(date, Value(QStringLiteral("dd MMMM yyyy г.")));
}

void TradeRules::ReportsSelection(int entry)
{
    UserInterface* ui = UserInterface::current();
    Kernel* kernel = Kernel::current();
    QObject* reports = kernel ? kernel->member(QStringLiteral("REPORTS")) : nullptr;
    if (reports) {
        MethodCall::call(reports, QStringLiteral("selection"), {Value(entry)});
        return;
    }
    if (!ui)
        return;
    ui->MBox(kernel ? QStringLiteral("Отчеты отключены") : QStringLiteral("Приложение отключено."),
             MessageIcon::Exclamation, ui->mainCaption());
}
