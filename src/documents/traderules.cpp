#include "documents/traderules.h"

#include "app/kernel.h"
#include "app/methodcall.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/picture.h"
#include "core/russiandates.h"
#include "documents/recordaccess.h"
#include "engine/keyexpression.h"
#include "engine/database.h"

namespace {

QString q(const QString& identifier) { return SqlBackend::quote(identifier); }

// Conditions of one statement with their bound values, in the order they are written.
class Bindings {
public:
    explicit Bindings(Database& db) : m_db(db) {}

    QString bind(const Value& value, FieldSchema::Type type)
    {
        m_params << m_db.backend().encode(value, FieldSchema(QStringLiteral("value"), type));
        return m_db.backend().placeholder(type);
    }
    QString text(const QString& value) { return bind(Value(value), FieldSchema::Type::Text); }
    QString date(const QDate& value) { return bind(Value(value), FieldSchema::Type::Date); }
    QString integer(qint64 value) { return bind(Value(value), FieldSchema::Type::Integer); }
    const QVariantList& params() const { return m_params; }

private:
    Database& m_db;
    QVariantList m_params;
};

// Dated before the bound: an empty date lies before every date.
QString datedBefore(Bindings& b, const QString& column, const QDate& bound)
{
    return QStringLiteral("(%1 IS NULL OR %1 < %2)").arg(column, b.date(bound));
}

QString ownerCondition(Bindings& b, const QString& column, const QString& owner)
{
    // No owner given: every document counts, those with a blank owner as well.
    return owner.trimmed().isEmpty() ? QString() : QStringLiteral(" AND %1 = %2").arg(column, b.text(owner.trimmed()));
}

QString live(const QString& prefix) { return prefix + q(QStringLiteral("_deleted")) + QStringLiteral(" = 0"); }

// Sum of a header's `total` over the customer's documents before the bound.
QString totalOf(Bindings& b, const QString& table, const QString& custid, const QDate& bound, const QString& owner,
                const QString& extra = QString())
{
    // Values are bound in the order their placeholders appear in the text.
    const QString customer = b.text(custid);
    const QString dated = datedBefore(b, q(QStringLiteral("date")), bound);
    QString sql = QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = %4 AND %5 AND %6 = 0 AND %7")
                      .arg(q(QStringLiteral("total")), q(table), q(QStringLiteral("custid")), customer, dated,
                           q(QStringLiteral("archive")), live({}));
    sql += ownerCondition(b, q(QStringLiteral("ownerid")), owner);
    return sql + extra + QChar(')');
}

// Sum of the item's line quantities whose header is dated before the bound.
QString linesOf(Bindings& b, const QString& lines, const QString& header, const QString& itemid, const QDate& bound,
                const QString& owner, int excludedType)
{
    const QString item = b.text(itemid);
    const QString dated = datedBefore(b, QStringLiteral("h.") + q(QStringLiteral("date")), bound);
    QString sql = QStringLiteral("(SELECT COALESCE(SUM(d.%1), 0) FROM %2 d JOIN %3 h ON h.%4 = d.%4 "
                                 "WHERE d.%5 = %6 AND %7 AND %8 AND %9")
                      .arg(q(QStringLiteral("amount")), q(lines), q(header), q(QStringLiteral("docid")),
                           q(QStringLiteral("itemid")), item, live(QStringLiteral("d.")), live(QStringLiteral("h.")),
                           dated);
    sql += ownerCondition(b, QStringLiteral("h.") + q(QStringLiteral("ownerid")), owner);
    sql += QStringLiteral(" AND h.%1 <> %2 AND h.%3 = 0)")
               .arg(q(QStringLiteral("doctype")), b.integer(excludedType), q(QStringLiteral("archive")));
    return sql;
}

// The first day of the date's month and of the next one.
std::pair<QDate, QDate> monthOf(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    return {first, first.addMonths(1)};
}

// The year as the owner-year index holds it: 0 for the empty date.
QString yearOf(Bindings& b, const QDate& date)
{
    return b.integer(date.isValid() ? date.year() : 0);
}

// `key` is the date as the owner-and-date index holds it, so that the range is read
// through that index; for a real date it compares as the column itself.
QString inMonth(Bindings& b, const QString& column, const QString& key, const QDate& date)
{
    if (!date.isValid())
        return column + QStringLiteral(" IS NULL");
    const auto [from, to] = monthOf(date);
    const QString lower = b.date(from);
    const QString upper = b.date(to);
    return QStringLiteral("%1 >= %2 AND %1 < %3").arg(key, lower, upper);
}

QString trimmedText(const Value& value) { return value.toText().trimmed(); }

} // namespace

std::optional<TradeRules> TradeRules::forWorkAreas()
{
    Database* db = WorkAreas::instance().database();
    if (!db)
        return std::nullopt;
    return TradeRules(*db);
}

std::optional<qint64> TradeRules::scalar(const QString& sql, const QVariantList& params)
{
    // Balances are asked line after line: the statement stays prepared between calls.
    QSqlQuery* query = m_db.runPrepared(sql, params);
    if (!query)
        return std::nullopt;
    const bool found = query->next();
    const QVariant value = found ? query->value(0) : QVariant();
    query->finish();
    if (!found)
        return std::nullopt;
    return value.isNull() ? 0 : value.toLongLong();
}

// A key component as the owner indexes hold it, so that conditions on it are read through
// them; `fallback` where it cannot be translated.
QString TradeRules::keyOf(const QString& table, const QString& expression, const QString& fallback) const
{
    const TableSchema* schema = m_db.schema(table);
    QString error;
    const QList<KeyExpression::Part> parts =
        schema ? KeyExpression::translateKey(expression, *schema, m_db.backend(), &error)
               : QList<KeyExpression::Part>();
    return parts.isEmpty() ? fallback : parts.first().sql;
}

QString TradeRules::dateKey(const QString& table) const
{
    return keyOf(table, QStringLiteral("DTOS(date)"), q(QStringLiteral("date")));
}

QString TradeRules::yearKey(const QString& table) const
{
    return keyOf(table, QStringLiteral("STR(YEAR(date),4)"), QStringLiteral("0"));
}

// The owner's last number of the year, read backwards through OWNERYEAR: one index step
// however many documents the year holds. An empty date makes a year of its own.
qint64 TradeRules::GetNewDocumentNumber(const QString& table, const Record& record)
{
    const QString owner = trimmedText(RecordAccess::get(record, QStringLiteral("ownerid")));
    if (owner.isEmpty())
        return 0;
    const QDate date = RecordAccess::get(record, QStringLiteral("date")).toDate();
    Bindings b(m_db);
    const QString ownerValue = b.text(owner);
    const QString yearValue = yearOf(b, date);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 AND %5 = %6 AND %1 <> 0 AND %7 "
                                       "ORDER BY %1 DESC LIMIT 1")
                            .arg(q(QStringLiteral("number")), q(table), q(QStringLiteral("ownerid")), ownerValue,
                                 yearKey(table), yearValue, live({}));
    return scalar(sql, b.params()).value_or(0) + 1;
}

bool TradeRules::CheckDocumentNumber(const QString& table, Record& record, bool makeNew)
{
    const QString owner = trimmedText(RecordAccess::get(record, QStringLiteral("ownerid")));
    if (owner.isEmpty())
        return false;
    const qint64 number = RecordAccess::get(record, QStringLiteral("number")).toInt();
    Bindings b(m_db);
    const QString ownerValue = b.text(owner);
    const QString numberValue = b.integer(number);
    const QString docidValue = b.text(trimmedText(RecordAccess::get(record, QStringLiteral("docid"))));
    const QDate date = RecordAccess::get(record, QStringLiteral("date")).toDate();
    // The year as well as the month, so that OWNERYEAR finds the few rows with the number.
    const QString yearValue = yearOf(b, date);
    const QString month = inMonth(b, q(QStringLiteral("date")), dateKey(table), date);
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 = %5 AND %6 <> %7 AND %8 = %9 AND %10 AND %11")
            .arg(q(table), q(QStringLiteral("ownerid")), ownerValue, q(QStringLiteral("number")), numberValue,
                 q(QStringLiteral("docid")), docidValue, yearKey(table), yearValue)
            .arg(month, live({}));
    const std::optional<qint64> repeats = scalar(sql, b.params());
    if (number != 0 && repeats == 0)
        return true;
    if (!makeNew)
        return false;
    RecordAccess::set(record, QStringLiteral("number"), Value(GetNewDocumentNumber(table, record)));
    return true;
}

qint64 TradeRules::NewBatch()
{
    return scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(q(QStringLiteral("batch")), q(QStringLiteral("SupData"))),
                  {})
               .value_or(0)
        + 1;
}

Currency TradeRules::GetBatchSales(qint64 batch, const QString& owner)
{
    if (batch == 0)
        return Currency();
    Bindings b(m_db);
    QString sql = QStringLiteral("SELECT CAST(COALESCE(SUM(d.%1), 0) AS BIGINT) FROM %2 d JOIN %3 h ON h.%4 = d.%4 "
                                 "WHERE d.%5 = %6 AND %7 AND %8 AND h.%9 = 0")
                      .arg(q(QStringLiteral("amount")), q(QStringLiteral("InvData")), q(QStringLiteral("Invoice")),
                           q(QStringLiteral("docid")), q(QStringLiteral("batch")), b.integer(batch),
                           live(QStringLiteral("d.")), live(QStringLiteral("h.")), q(QStringLiteral("archive")));
    sql += ownerCondition(b, QStringLiteral("h.") + q(QStringLiteral("ownerid")), owner);
    return Currency::fromRaw(scalar(sql, b.params()).value_or(0));
}

bool TradeRules::CanSupplyBeReserved(const QString& docid)
{
    Bindings b(m_db);
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1 d JOIN %2 h ON h.%3 = d.%3 LEFT JOIN %4 i ON i.%5 = d.%5 AND %6 "
                       "WHERE %7 AND %8 AND h.%9 = 0 AND d.%10 <> 0 AND COALESCE(i.%11, 0) = 0 AND d.%10 IN "
                       "(SELECT s.%10 FROM %12 s WHERE s.%3 = %13 AND s.%10 <> 0 AND %14)")
            .arg(q(QStringLiteral("InvData")), q(QStringLiteral("Invoice")), q(QStringLiteral("docid")),
                 q(QStringLiteral("Item")), q(QStringLiteral("itemid")), live(QStringLiteral("i.")),
                 live(QStringLiteral("d.")), live(QStringLiteral("h.")), q(QStringLiteral("archive")))
            .arg(q(QStringLiteral("batch")), q(QStringLiteral("unlimited")), q(QStringLiteral("SupData")),
                 b.text(docid.trimmed()), live(QStringLiteral("s.")));
    return scalar(sql, b.params()).value_or(1) == 0;
}

Currency TradeRules::GetCustomerBalance(const QString& custid, const QDate& bound, const QString& owner)
{
    const QString key = custid.trimmed();
    if (key.isEmpty())
        return Currency();
    Bindings b(m_db);
    QString sql = QStringLiteral("SELECT CAST(COALESCE((SELECT %1 FROM %2 WHERE %3 = %4 AND %5 ORDER BY %6 LIMIT 1), 0)")
                      .arg(q(QStringLiteral("saldo")), q(QStringLiteral("Customer")), q(QStringLiteral("custid")),
                           b.text(key), live({}), q(QStringLiteral("_recno")));
    // With an empty bound no document lies before it: the opening debt alone.
    if (bound.isValid()) {
        sql += QStringLiteral(" - ") + totalOf(b, QStringLiteral("Supply"), key, bound, owner,
                                               QStringLiteral(" AND %1 <> 1").arg(q(QStringLiteral("doctype"))));
        sql += QStringLiteral(" + ") + totalOf(b, QStringLiteral("Invoice"), key, bound, owner);
        sql += QStringLiteral(" - ") + totalOf(b, QStringLiteral("Order"), key, bound, owner);
        sql += QStringLiteral(" + ") + totalOf(b, QStringLiteral("Payment"), key, bound, owner);
    }
    sql += QStringLiteral(" AS BIGINT)");
    return Currency::fromRaw(scalar(sql, b.params()).value_or(0));
}

Currency TradeRules::GetItemBalance(const QString& itemid, const QDate& bound, const QString& owner)
{
    const QString key = itemid.trimmed();
    if (key.isEmpty() || !bound.isValid())
        return Currency();
    Bindings b(m_db);
    const QString sql = QStringLiteral("SELECT CAST(%1 - %2 AS BIGINT)")
                            .arg(linesOf(b, QStringLiteral("SupData"), QStringLiteral("Supply"), key, bound, owner, 4),
                                 linesOf(b, QStringLiteral("InvData"), QStringLiteral("Invoice"), key, bound, owner, 5));
    return Currency::fromRaw(scalar(sql, b.params()).value_or(0));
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
    ui->MBox(kernel ? QStringLiteral("Отчеты отключены") : QStringLiteral("Приложение отключено."), 48,
             ui->mainCaption());
}
