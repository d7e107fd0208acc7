/*
 * Produces a customer's settlement card as a single SQL statement. Each kind of document becomes
 * one SELECT with the same columns, and build() joins them with UNION ALL, adds an opening row
 * before them and a total row after them, and computes the running balance in the database. The
 * balance is what the customer took less what the customer gave, starting from the balance before
 * the period. build() needs a chosen customer, and it also sets the name that caption() shows.
 */
#include "reports/customercard.h"

#include "documents/codedlists.h"
#include "documents/traderules.h"
#include "engine/database.h"
#include "engine/tempcursor.h"
#include "reports/reportsql.h"

using RS = ReportSql;
using T = FieldSchema::Type;

namespace {

// Describes one kind of document, so that documentsOf() can build every branch of the union from
// the same template.
struct Source {
    const char* table;
    const char* docname;
    bool income;   // the total is what the customer gave (else what the customer took)
    // Goes into the result twice, as `object` and as `alias`.
    const char* object;
    // Decides the order of documents with the same date; the running balance follows it too.
    int sortorder;
};

// The four kinds of documents in the order of one day's documents.
const Source kSources[] = {
    {"Supply", "Поставка", true, "SUPPLY", 1},
    {"Payment", "Расходный ордер", false, "PAYMENT", 2},
    {"Invoice", "Накладная", false, "INVOICE", 3},
    {"Order", "Приходный ордер", true, "ORDER", 4},
};

// Only supplies and invoices have a type to name. The others yield an empty text, which keeps the
// column present in each branch of the union. The prefix "h" must match the table alias used in
// documentsOf().
Sql typeOfDoc(const Source& source)
{
    const QString table = QString::fromLatin1(source.table);
    if (table == QLatin1String("Supply"))
        return RS::codeText(RS::id("h", "doctype"), CodedLists::supplyTypes());
    if (table == QLatin1String("Invoice"))
        return RS::codeText(RS::id("h", "doctype"), CodedLists::invoiceTypes());
    return "''";
}

// Selects one kind of document for the card's customer, period and owner. All branches must return
// the same columns in the same order, because UNION ALL matches them by position.
Sql documentsOf(const Source& s, const CustomerCard& card)
{
    const Sql total = RS::id("h", "total");
    // Supplies with doctype 1 are left out of the card, and so out of its totals and balance.
    const Sql excluded = QString::fromLatin1(s.table) == QLatin1String("Supply")
        ? Sql::format(" AND %1 <> 1", {RS::id("h", "doctype")})
        : Sql();
    // The total lands in either income or outgo, with a typed zero in the other, so the movement
    // can be computed alike for each kind. The last conditions are appended with no AND between
    // them, so each fragment has to bring its own, as `excluded` does. The docname and object
    // texts are placed between quotes as they are and therefore must not contain an apostrophe.
    return Sql::format("SELECT h.%1 AS %1, h.%2 AS %2, h.%3 AS %3, h.%4 AS %4, h.%5 AS %5, h.%6 AS %6, %7 AS %8, "
                       "%9 AS %10, %11 AS %12, %13 AS %14, %15 AS %16, %17 AS %18, %19 AS %20 "
                       "FROM %21 h WHERE h.%22 = %23 AND %24%25%26%27",
                       {RS::id("docid"),
                        RS::id("number"),
                        RS::id("date"),
                        RS::id("cashtype"),
                        RS::id("doctype"),
                        RS::id("note"),
                        Sql::raw(QStringLiteral("'%1'").arg(QString::fromUtf8(s.docname))),
                        RS::id("docname"),
                        s.income ? total : Sql("CAST(0 AS BIGINT)"),
                        RS::id("income"),
                        s.income ? Sql("CAST(0 AS BIGINT)") : total,
                        RS::id("outgo"),
                        Sql::raw(QStringLiteral("'%1'").arg(QString::fromLatin1(s.object))),
                        RS::id("object"),
                        Sql::raw(QString::number(s.sortorder)),
                        RS::id("sortorder"),
                        typeOfDoc(s),
                        RS::id("typeofdoc"),
                        RS::codeText(RS::id("h", "cashtype"), CodedLists::cashTypes()),
                        RS::id("typeofcash"),
                        Sql::id(QString::fromLatin1(s.table)),
                        RS::id("custid"),
                        Sql::text(card.custid.trimmed()),
                        RS::live("h"),
                        RS::period(RS::id("h", "date"), card.datemin, card.datemax),
                        RS::chosen(RS::id("h", "ownerid"), card.ownerid),
                        excluded});
}

// The row's columns in the result's order, from a row of the documents or a made-up row.
Sql resultColumns(const Sql& part, const Sql& saldo)
{
    // `part` is the row's place in the card: 0 for the opening, 1 for documents, 2 for the total.
    // The column order here must stay that of the two made-up rows in build(), since the union
    // matches by position.
    return Sql::format("%1 AS %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13 AS %14, %15, %15 AS %16, %17, %18",
                       {part, RS::id("part"), RS::id("docid"), RS::id("number"), RS::id("date"), RS::id("cashtype"),
                        RS::id("doctype"), RS::id("docname"), RS::id("typeofdoc"), RS::id("typeofcash"),
                        RS::id("income"), RS::id("outgo"), saldo, RS::id("saldo"), RS::id("object"), RS::id("alias"),
                        RS::id("sortorder"), RS::id("note")});
}

}   // namespace

CustomerCard::CustomerCard(QObject* container) : Report(container)
{
    title = QStringLiteral("Карточка клиента");
    text = QStringLiteral("Карточка по расчету с клиентом");
    alias = QStringLiteral("CustCard");
    clsid = QStringLiteral("CustCard.View.1");
    formfile = QStringLiteral("CustCard");
}

bool CustomerCard::HookForm(QueryLayout& layout)
{
    // The statement has no condition on goods groups or items, so these two choices are switched
    // off in the query form.
    layout.group = false;
    layout.item = false;
    return true;
}

QList<FieldSchema> CustomerCard::fields()
{
    // The sort key `part` from the statement is not declared here; it serves only to order the
    // rows.
    return {{"docid", T::Text, 10},  {"number", T::Integer},    {"date", T::Date},          {"cashtype", T::Integer},
            {"doctype", T::Integer}, {"docname", T::Text, 50},  {"typeofdoc", T::Text, 20}, {"typeofcash", T::Text, 20},
            {"income", T::Currency}, {"outgo", T::Currency},    {"saldo", T::Currency},     {"alias", T::Text, 10},
            {"object", T::Text, 20}, {"sortorder", T::Integer}, {"note", T::Memo}};
}

QList<ReportColumn> CustomerCard::columns() const
{
    using P = ReportColumn::Picture;
    // Note the sides: income, what the customer gave, stands under "Дебет", and outgo under
    // "Кредит", while the balance grows with outgo.
    return {{"date", "Дата"},
            {"number", "Номер", P::Number},
            {"docname", "Документ"},
            {"typeofdoc", "Тип"},
            {"typeofcash", "Форма расчета"},
            {"income", "Дебет", P::Money},
            {"outgo", "Кредит", P::Money},
            {"saldo", "Сальдо", P::Money, true},
            {"note", "Примечание"}};
}

// build() sets customername, so after a build the caption names the customer of that build.
QString CustomerCard::caption() const { return title + QStringLiteral(" \"") + customername + QChar('"'); }

QString CustomerCard::missingChoice() const
{
    // A code made only of blanks counts as no choice; an empty result means nothing is missing.
    return custid.trimmed().isEmpty() ? QStringLiteral("Клиент не выбран") : QString();
}

std::unique_ptr<TempCursor> CustomerCard::build(Database& db, QString*)
{
    // The name is read on every build, apart from the main statement. If several rows match, the
    // lowest _recno wins; if none does, the name is empty and the card is still built.
    const std::optional<QVariantList> named =
        db.firstRow(Sql::format("SELECT c.%1 FROM %2 c WHERE c.%3 = %4 AND %5 ORDER BY c.%6 LIMIT 1",
                                {RS::id("name"), RS::id("Customer"), RS::id("custid"), Sql::text(custid.trimmed()),
                                 RS::current("c"), RS::id("_recno")}));
    customername = named && !named->isEmpty() ? named->first().toString().trimmed() : QString();
    // Lists what the statement depends on: connection, customer, owner and both dates. A new
    // condition used inside the lambda belongs here too, because this list is all that
    // statementFor() is given to tell one statement from another.
    const QStringList inputs {db.connection().connectionName(), custid.trimmed(), ownerid.trimmed(),
                              datemin.toString(Qt::ISODate), datemax.toString(Qt::ISODate)};
    const Sql& sql = statementFor(inputs, [&] {
        QList<Sql> sources;
        for (const Source& source : kSources)
            sources << documentsOf(source, *this);
        // Used for both the running sum and the final sorting; if they differed, the balances
        // would not follow the rows as shown. Number and docid settle ties within a day.
        const Sql order = Sql::format(
            "%1, %2, %3, %4", {RS::dateOrder(RS::id("date")), RS::id("sortorder"), RS::id("number"), RS::id("docid")});
        // Each row moves the balance by what the customer took less what the customer gave.
        const Sql movement = Sql::format("%1 - %2", {RS::id("outgo"), RS::id("income")});
        // The balance before the period is read by the same statement, once.
        const Sql opened = Sql::format("(SELECT o.%1 FROM opening o)", {RS::id("saldo")});
        // With an opening balance of 100, a supply of 30 gives 100 + (0 - 30) = 70 and an invoice
        // of 50 then gives 120; the total row computes 100 + (50 + 0 - 30) = 120, the same as the
        // last document. `docs` is materialized because both the document rows and the total read
        // it. The total has no GROUP BY, so it yields one row even when there are no documents.
        // The casts in the first SELECT give the NULL date and the zeros definite types.
        return Sql::format(
            "WITH opening AS (SELECT %24 AS %14), docs AS MATERIALIZED (%1) SELECT * FROM ("
            "SELECT 0 AS %2, NULL AS %3, 0 AS %4, CAST(NULL AS DATE) AS %5, 0 AS %6, 0 AS %7, "
            "'Начальное сальдо' AS %8, '' AS %9, '' AS %10, CAST(0 AS BIGINT) AS %11, CAST(0 AS BIGINT) AS %12, "
            "%13 AS %14, '' AS %15, '' AS %16, 0 AS %17, '' AS %18 "
            "UNION ALL SELECT %19 FROM docs "
            "UNION ALL SELECT 2, NULL, 0, NULL, 0, 0, 'ВСЕГО', '', '', %20, %21, %13 + %22, '', '', 0, '' FROM docs"
            ") u ORDER BY %2, %23",
            {Sql::join(sources, QStringLiteral(" UNION ALL ")),
             RS::id("part"),
             RS::id("docid"),
             RS::id("number"),
             RS::id("date"),
             RS::id("cashtype"),
             RS::id("doctype"),
             RS::id("docname"),
             RS::id("typeofdoc"),
             RS::id("typeofcash"),
             RS::id("income"),
             RS::id("outgo"),
             opened,
             RS::id("saldo"),
             RS::id("object"),
             RS::id("alias"),
             RS::id("sortorder"),
             RS::id("note"),
             resultColumns("1", Sql::format("%1 + %2", {opened, RS::runningSum(movement, order)})),
             RS::sumOf(RS::id("income")),
             RS::sumOf(RS::id("outgo")),
             RS::sumOf(movement),
             order,
             TradeRules::customerBalanceOf(custid, datemin, ownerid)});
    });
    return RS::resultOf(db, sql, alias, fields(), takePrevious());
}
