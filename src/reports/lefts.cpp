/*
 * Builds one SQL statement that adds up supplies and subtracts invoices per item and batch, values
 * each remainder at the batch's price and sorts the rows by group and item name. build() has the
 * statement made from the report's filters, copies its rows into a private cursor and adds the
 * total row there, so the cursor is complete when it is returned. The SELECT list and fields()
 * name the same columns in the same order and have to be changed together. columns() and
 * documentOfRow() then refer to the cursor's fields by those names.
 */
#include "reports/lefts.h"

#include "engine/database.h"
#include "engine/tempcursor.h"
#include "reports/reportsql.h"

using RS = ReportSql;
using T = FieldSchema::Type;

namespace {

// The quantities per item and batch that supplies brought (other than reserves) and
// invoices of every type took, both up to the end date: what is left at that date.
// The start date has no part in it: an invoice before it took its goods all the same.
Sql movements(const Lefts& r)
{
    // Makes one half of the union: document lines joined to their header by docid, filtered on the
    // header's date, owner and customer. The empty QDate() is the period's open start. Both halves
    // give itemid, batch and qty in that order, as UNION ALL matches columns by position.
    const auto part = [&r](const char* lines, const char* header, const Sql& amount, const Sql& extra) {
        return Sql::format("SELECT d.%1 AS %1, d.%2 AS %2, %3 AS %4 FROM %5 d JOIN %6 h ON h.%7 = d.%7 "
                           "WHERE %8 AND %9%10%11%12%13",
                           {RS::id("itemid"), RS::id("batch"), amount, RS::id("qty"),
                            Sql::id(QString::fromLatin1(lines)), Sql::id(QString::fromLatin1(header)), RS::id("docid"),
                            RS::current("d"), RS::live("h"), RS::period(RS::id("h", "date"), QDate(), r.datemax),
                            RS::chosen(RS::id("h", "ownerid"), r.ownerid), RS::chosen(RS::id("h", "custid"), r.custid),
                            extra});
    };
    // Invoice amounts are negated so that one SUM gives the remainder: a supply of 10 and invoices
    // of 3 and 4 leave 3. UNION ALL is needed because plain UNION would merge equal lines, and two
    // invoice lines of 5 from one batch would count once.
    return part("SupData", "Supply", RS::id("d", "amount"), Sql::format(" AND h.%1 <> 4", {RS::id("doctype")}))
        + " UNION ALL " + part("InvData", "Invoice", Sql::format("-d.%1", {RS::id("amount")}), Sql());
}

// Exact ten-thousandths of the product of two amounts, rounded half away from zero.
Sql valued(const Sql& quantity, const Sql& price)
{
    // Both operands are whole ten-thousandths, and integer division cuts toward zero, so half the
    // divisor is added with the product's own sign. 1.5000 by 2.5001 is 15000 * 25001 = 375015000,
    // plus 5000 and divided gives 37502, that is 3.7502. A NULL price makes the result NULL, which
    // the total's SUM passes over.
    return Sql::format("CASE WHEN %1 * %2 < 0 THEN (%1 * %2 - 5000) / 10000 ELSE (%1 * %2 + 5000) / 10000 END",
                       {quantity, price});
}

// A missing group name becomes an empty string, so its place does not depend on how the server
// orders NULL. The cut at 50 characters matches the width of partsort and itemsort in fields().
Sql sortKey(const Sql& name) { return Sql::format("SUBSTR(COALESCE(%1, ''), 1, 50)", {name}); }

}   // namespace

Lefts::Lefts(QObject* container) : Report(container)
{
    title = QStringLiteral("Остатки");
    text = QStringLiteral("Остатки товара на складе");
    alias = QStringLiteral("Lefts");
    clsid = QStringLiteral("Lefts.View.1");
    formfile = QStringLiteral("Lefts");
}

bool Lefts::HookForm(QueryLayout& layout)
{
    // movements() leaves the start date out, so the form has to tell the user that setting it
    // changes nothing.
    layout.periodNote = QStringLiteral("Начало периода на остатки не влияет");
    return true;
}

QList<FieldSchema> Lefts::fields(const TableSchema& item)
{
    QList<FieldSchema> all = item.fields();
    // These follow the item's own fields in the order of build()'s SELECT list.
    all << FieldSchema("remainder", T::Currency) << FieldSchema("batchprice", T::Currency)
        << FieldSchema("ship", T::Currency) << FieldSchema("batch", T::Integer) << FieldSchema("summa", T::Currency)
        << FieldSchema("groupname", T::Text, 254) << FieldSchema("supplydate", T::Date)
        << FieldSchema("docid", T::Text, 10) << FieldSchema("partsort", T::Text, 50)
        << FieldSchema("itemsort", T::Text, 50);
    return all;
}

QList<ReportColumn> Lefts::columns() const
{
    using P = ReportColumn::Picture;
    // The result holds more than is shown: docid serves documentOfRow(), while partsort and
    // itemsort carry the sort keys.
    return {{"groupname", "Группа", P::None, false, 2},
            {"name", "Товар", P::None, false, 3},
            {"unit", "Ед.изм."},
            {"packing", "Фасовка"},
            {"batchprice", "Цена", P::Price},
            {"remainder", "Остаток", P::Quantity},
            {"summa", "Сумма остатка", P::Money},
            {"supplydate", "Дата поставки"}};
}

QPair<QString, QString> Lefts::documentOfRow() const
{
    // The total row is inserted with name and summa alone, so it has no docid and gives an empty
    // pair, like a batch whose supply header was not found.
    if (!result() || result()->eof() || result()->bof())
        return {};
    const QString docid = result()->field(QStringLiteral("docid")).toText().trimmed();
    return docid.isEmpty() ? QPair<QString, QString>() : QPair<QString, QString>(QStringLiteral("SUPPLY"), docid);
}

std::unique_ptr<TempCursor> Lefts::build(Database& db, QString* message)
{
    const TableSchema* item = db.schema(QStringLiteral("Item"));
    if (!item) {
        *message = QStringLiteral("Нет таблицы товаров");
        return nullptr;
    }
    // The values the statement depends on, the connection included, since the schema and the
    // collation come from it. A filter newly used in the lambda belongs here too; the start date
    // is absent because the SQL never uses it.
    const QStringList inputs {
        db.connection().connectionName(), itemid.trimmed(), groupid.trimmed(), ownerid.trimmed(), custid.trimmed(),
        datemax.toString(Qt::ISODate)};
    // The inner query p has one row per item and batch, a fully used batch included with remainder
    // 0. Its CAST keeps the sum an integer, which the division in valued() relies on. Group,
    // supply line and header are LEFT joined, so a batch lacking one of them still appears. The
    // supply line is found by batch alone: a second current line with the same batch would double
    // the row and its sum.
    const Sql& sql = statementFor(inputs, [&] {
        QList<Sql> itemColumns;
        for (const FieldSchema& f : item->fields())
            itemColumns << Sql::format("i.%1 AS %1", {Sql::id(f.name())});
        // Appended to both sort keys in ORDER BY; it goes in raw because it is SQL syntax and not
        // a value.
        const Sql collate = Sql::raw(db.backend().collate());
        // The goods kept without stock are compared plainly (the flag is never empty), so
        // that the server counts the goods left from its statistics of the flag.
        return Sql::format(
            "SELECT %7, p.%5 AS %5, s.%8 AS %9, s.%10 AS %10, p.%3 AS %3, %11 AS %12, "
            "g.%13 AS %14, h.%15 AS %16, h.%17 AS %17, %18 AS %19, %20 AS %21 "
            "FROM (SELECT m.%2 AS %2, m.%3 AS %3, CAST(SUM(m.%4) AS BIGINT) AS %5 FROM (%1) m GROUP BY m.%2, m.%3) p "
            "JOIN %22 i ON i.%2 = p.%2 AND %23 AND i.%24 = 0%25%26 "
            "LEFT JOIN %27 g ON g.%28 = i.%28 AND %29 "
            "LEFT JOIN %30 s ON s.%3 = p.%3 AND %31 "
            "LEFT JOIN %32 h ON h.%17 = s.%17 AND %33 "
            "ORDER BY %18%34, %20%34",
            {movements(*this),
             RS::id("itemid"),
             RS::id("batch"),
             RS::id("qty"),
             RS::id("remainder"),
             Sql(),
             Sql::join(itemColumns),
             RS::id("price"),
             RS::id("batchprice"),
             RS::id("ship"),
             valued(RS::id("p", "remainder"), RS::id("s", "price")),
             RS::id("summa"),
             RS::id("name"),
             RS::id("groupname"),
             RS::id("date"),
             RS::id("supplydate"),
             RS::id("docid"),
             sortKey(RS::id("g", "name")),
             RS::id("partsort"),
             sortKey(RS::id("i", "name")),
             RS::id("itemsort"),
             RS::id("Item"),
             RS::current("i"),
             RS::id("unlimited"),
             RS::chosen(RS::id("i", "itemid"), itemid),
             RS::chosen(RS::id("i", "groupid"), groupid),
             RS::id("Part"),
             RS::id("groupid"),
             RS::current("g"),
             RS::id("SupData"),
             RS::current("s"),
             RS::id("Supply"),
             RS::current("h"),
             collate});
    });
    std::unique_ptr<TempCursor> cursor = RS::resultOf(db, sql, alias, fields(*item), takePrevious());
    if (!cursor)
        return nullptr;
    // The total row is summed by the private database over the rows just copied, so that
    // the server's rows are read once.
    const Sql total =
        Sql::format("INSERT INTO %1 (%2, %3) SELECT 'ВСЕГО', CAST(COALESCE(SUM(%3), 0) AS BIGINT) FROM %1",
                    {Sql::id(cursor->name()), RS::id("name"), RS::id("summa")});
    // SUM over no rows is NULL and COALESCE turns it into 0, so an empty report still gets its
    // total row. The insert comes after the copy, as it sums what the cursor already holds.
    if (!cursor->database().run(total))
        return nullptr;
    return cursor;
}
