/*
 * Builds the card of one item: the stock before the period, the supply and invoice lines with a
 * running balance, and a total row. ItemCard::build looks up the item's name, which the caption
 * then shows, and composes one SQL statement for the whole card. The supply and invoice sides come
 * from the same template in linesOf, filled from a Source record that holds what differs between
 * them. The statement returns the rows already ordered and balanced.
 */
#include "reports/itemcard.h"

#include "documents/codedlists.h"
#include "documents/traderules.h"
#include "engine/database.h"
#include "engine/tempcursor.h"
#include "reports/reportsql.h"

using RS = ReportSql;
using T = FieldSchema::Type;

namespace {

// The income flag decides which pair of columns receives the quantity and sum and which sign the
// movement has; sortorder places the two sides within one date.
struct Source {
    const char* header;
    const char* lines;
    const char* docname;
    bool income;
    const char* object;
    int sortorder;
    int reserve;   // the type whose lines show their quantity but move no stock
};

// Supplies sort as 1 and invoices as 3, so on the same date goods come in before they go out. The
// reserve types 4 and 5 are repeated as numbers in build and must be changed there too.
const Source kSupply {"Supply", "SupData", "Поставка", true, "SUPPLY", 1, 4};
const Source kInvoice {"Invoice", "InvData", "Накладная", false, "INVOICE", 3, 5};

// Puts the text between apostrophes as it is, so it suits the fixed texts of Source, which contain
// none. The item chosen by the user goes through Sql::text instead.
Sql quoted(const char* text) { return Sql::raw(QStringLiteral("'%1'").arg(QString::fromUtf8(text))); }

// The movement of a line is its signed quantity: a supply of 5 gives 5, an invoice of 5 gives -5,
// and a line of the reserve type gives 0 while its quantity still shows as income or outgo.
Sql linesOf(const Source& s, const ItemCard& card)
{
    // Fills the columns that belong to the other side, with a cast so that both halves of the
    // union have the same type.
    const Sql zero("CAST(0 AS BIGINT)");
    const QStringList types = s.income ? CodedLists::supplyTypes() : CodedLists::invoiceTypes();
    // A reserve's quantity is shown but does not move the balance.
    const Sql move = Sql::format(
        "CASE WHEN h.%1 = %2 THEN 0 ELSE %3d.%4 END",
        {RS::id("doctype"), Sql::raw(QString::number(s.reserve)), s.income ? Sql() : Sql("-"), RS::id("amount")});
    // The first six placeholders serve as both column and alias; from the seventh on, a value is
    // mostly followed by its alias, so the order of the list must match the text. The last three
    // conditions follow the live test with no AND between them, so each must bring its own or be
    // empty.
    return Sql::format(
        "SELECT h.%1 AS %1, h.%2 AS %2, h.%3 AS %3, h.%4 AS %4, h.%5 AS %5, h.%6 AS %6, %7 AS %8, %9 AS %10, "
        "%11 AS %12, %13 AS %14, %15 AS %16, %17 AS %18, d.%19 AS %19, %20 AS %21, %22 AS %23, %24 AS %25 "
        "FROM %26 d JOIN %27 h ON h.%1 = d.%1 "
        "WHERE d.%28 = %29 AND %30 AND %31%32%33%34",
        {RS::id("docid"),
         RS::id("number"),
         RS::id("date"),
         RS::id("cashtype"),
         RS::id("doctype"),
         RS::id("name"),
         quoted(s.docname),
         RS::id("docname"),
         s.income ? RS::id("d", "amount") : zero,
         RS::id("income"),
         s.income ? RS::id("d", "summa") : zero,
         RS::id("incomesum"),
         s.income ? zero : RS::id("d", "amount"),
         RS::id("outgo"),
         s.income ? zero : RS::id("d", "summa"),
         RS::id("outgosum"),
         move,
         RS::id("move"),
         RS::id("price"),
         quoted(s.object),
         RS::id("object"),
         Sql::raw(QString::number(s.sortorder)),
         RS::id("sortorder"),
         RS::codeText(RS::id("h", "doctype"), types),
         RS::id("typeofdoc"),
         Sql::id(QString::fromLatin1(s.lines)),
         Sql::id(QString::fromLatin1(s.header)),
         RS::id("itemid"),
         Sql::text(card.itemid.trimmed()),
         RS::current("d"),
         RS::live("h"),
         RS::period(RS::id("h", "date"), card.datemin, card.datemax),
         RS::chosen(RS::id("h", "ownerid"), card.ownerid),
         RS::chosen(RS::id("h", "custid"), card.custid)});
}

}   // namespace

ItemCard::ItemCard(QObject* container) : Report(container)
{
    title = QStringLiteral("Товарная карточка");
    text = QStringLiteral("Товарная карточка");
    alias = QStringLiteral("ItemCard");
    clsid = QStringLiteral("ItemCard.View.1");
    formfile = QStringLiteral("ItemCard");
}

// The names are those that build's statement gives its columns, but the order is not the same. The
// part column, which only sorts the rows, has no field here.
QList<FieldSchema> ItemCard::fields()
{
    return {{"docid", T::Text, 10},  {"number", T::Integer},     {"date", T::Date},          {"cashtype", T::Integer},
            {"doctype", T::Integer}, {"docname", T::Text, 50},   {"typeofdoc", T::Text, 20}, {"name", T::Memo},
            {"income", T::Currency}, {"incomesum", T::Currency}, {"outgo", T::Currency},     {"outgosum", T::Currency},
            {"saldo", T::Currency},  {"saldosum", T::Currency},  {"price", T::Currency},     {"alias", T::Text, 10},
            {"object", T::Text, 20}, {"sortorder", T::Integer}};
}

// Fields not listed here, such as docid, object and sortorder, are in the result without being
// shown as columns.
QList<ReportColumn> ItemCard::columns() const
{
    using P = ReportColumn::Picture;
    return {{"date", "Дата"},
            {"number", "Номер", P::Number},
            {"docname", "Документ"},
            {"typeofdoc", "Тип"},
            {"name", "Клиент", P::None, false, 3},
            {"price", "Цена", P::Price},
            {"income", "Приход", P::Quantity},
            {"incomesum", "Сумма прихода", P::Money},
            {"outgo", "Расход", P::Quantity},
            {"outgosum", "Сумма расхода", P::Money},
            {"saldo", "Остаток", P::Money}};
}

QString ItemCard::caption() const { return title + QStringLiteral(" \"") + itemname + QChar('"'); }

// An empty answer means that nothing is missing; an itemid of spaces counts as not chosen.
QString ItemCard::missingChoice() const
{
    return itemid.trimmed().isEmpty() ? QStringLiteral("Товар не выбран") : QString();
}

// The message pointer is written to without a test, so the caller must pass a valid one. A null
// result comes with the reason in it.
std::unique_ptr<TempCursor> ItemCard::build(Database& db, QString* message)
{
    const std::optional<QVariantList> named =
        db.firstRow(Sql::format("SELECT i.%1 FROM %2 i WHERE i.%3 = %4 AND %5 ORDER BY i.%6 LIMIT 1",
                                {RS::id("name"), RS::id("Item"), RS::id("itemid"), Sql::text(itemid.trimmed()),
                                 RS::current("i"), RS::id("_recno")}));
    if (!named || named->isEmpty()) {
        *message = QStringLiteral("Товар не найден");
        return nullptr;
    }
    itemname = named->first().toString().trimmed();
    // Lists the card's values that go into the statement text. A new filter in linesOf belongs
    // here as well, or a statement made for other values could be used again.
    const QStringList inputs {db.connection().connectionName(),
                              itemid.trimmed(),
                              ownerid.trimmed(),
                              custid.trimmed(),
                              datemin.toString(Qt::ISODate),
                              datemax.toString(Qt::ISODate)};
    const Sql& sql = statementFor(inputs, [&] {
        // The stock before the period is read by the same statement, once.
        const Sql opened = Sql::format("(SELECT o.%1 FROM opening o)", {RS::id("saldo")});
        // Used both for the running sum and for the final sorting. If the two differed, the
        // balance would not follow from one shown row to the next. The docid comes last to settle
        // lines that are equal in the rest.
        const Sql order = Sql::format(
            "%1, %2, %3, %4", {RS::dateOrder(RS::id("date")), RS::id("sortorder"), RS::id("number"), RS::id("docid")});
        // The totals leave reserves out so that they agree with the balance. Testing the type
        // alone is enough, because an invoice that has type 4 carries zero income anyway, and the
        // same holds for supplies and outgo below.
        const Sql notReserve = [](const char* field, int type) {
            return Sql::format("CASE WHEN %1 = %2 THEN 0 ELSE %3 END",
                               {RS::id("doctype"), Sql::raw(QString::number(type)), RS::id(field)});
        }("income", 4);
        const Sql outgoNotReserve =
            Sql::format("CASE WHEN %1 = 5 THEN 0 ELSE %2 END", {RS::id("doctype"), RS::id("outgo")});
        // Part 0 is the opening row, 1 the lines, 2 the total. The later selects have no aliases
        // and match the first by position, so their columns must keep its order; a line's object
        // fills both object and alias. With an opening stock of 10, a supply of 5, a reserved 3
        // and an invoice of 4, the balance runs 10, 15, 15, 11, and the total row shows 5 in, 4
        // out and 11 left. The moves are materialized because two selects read them.
        return Sql::format(
            "WITH opening AS (SELECT %27 AS %18), moves AS MATERIALIZED (%1 UNION ALL %2) SELECT * FROM ("
            "SELECT 0 AS %3, NULL AS %4, 0 AS %5, CAST(NULL AS DATE) AS %6, 0 AS %7, 0 AS %8, '' AS %9, "
            "'Начальный остаток' AS %10, '' AS %11, CAST(0 AS BIGINT) AS %12, CAST(0 AS BIGINT) AS %13, "
            "CAST(0 AS BIGINT) AS %14, CAST(0 AS BIGINT) AS %15, CAST(0 AS BIGINT) AS %16, %17 AS %18, '' AS %19, "
            "'' AS %20, 0 AS %21 "
            "UNION ALL SELECT 1, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17 + %22, %19, %19, %21 "
            "FROM moves "
            "UNION ALL SELECT 2, NULL, 0, NULL, 0, 0, '', 'ВСЕГО', '', %23, 0, %24, 0, 0, %17 + %25, '', '', 0 FROM "
            "moves"
            ") u ORDER BY %3, %26",
            {linesOf(kSupply, *this),
             linesOf(kInvoice, *this),
             RS::id("part"),
             RS::id("docid"),
             RS::id("number"),
             RS::id("date"),
             RS::id("cashtype"),
             RS::id("doctype"),
             RS::id("name"),
             RS::id("docname"),
             RS::id("typeofdoc"),
             RS::id("income"),
             RS::id("incomesum"),
             RS::id("outgo"),
             RS::id("outgosum"),
             RS::id("price"),
             opened,
             RS::id("saldo"),
             RS::id("object"),
             RS::id("alias"),
             RS::id("sortorder"),
             RS::runningSum(RS::id("move"), order),
             RS::sumOf(notReserve),
             RS::sumOf(outgoNotReserve),
             RS::sumOf(RS::id("move")),
             order,
             TradeRules::itemBalanceOf(itemid, datemin, ownerid)});
    });
    return RS::resultOf(db, sql, alias, fields(), takePrevious());
}
