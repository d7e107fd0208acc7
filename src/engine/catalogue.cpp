/*
 * Builds the table definitions as data and keeps them in one ordered list. Each builder function
 * returns a TableSchema with its fields and tags, Catalogue::standard() gathers them, and Database
 * creates the tables and indexes from the result. Tag keys are written in the language that
 * KeyExpression translates, not in SQL. Lookup by name goes through slotOf(), a linear search that
 * ignores case, so a table's place in the list is its slot.
 */
#include "engine/catalogue.h"

#include <QStringList>

namespace {

using T = FieldSchema::Type;

// Here as in the builders below, the order of the add() calls is the column order of a newly
// created table. Database::createTables() skips a table that already exists, so a field added here
// reaches an old database only through a step in Database::migrate().
TableSchema config()
{
    TableSchema t(QStringLiteral("CONFIG"), QStringLiteral("Настройки пользователей"));
    t.add("userid", T::Text, 20)
        .add("clsid", T::Text, 60)
        .add("objtype", T::Integer)
        .add("index", T::Integer)
        .add("top", T::Integer)
        .add("left", T::Integer)
        .add("height", T::Integer)
        .add("width", T::Integer)
        .add("state", T::Integer)
        .add("order", T::Integer)
        .add("hide", T::Logical)
        .add("logical", T::Logical)
        .add("type", T::Text, 1)
        .add("integer", T::Integer)
        .add("number", T::Currency)
        .add("currency", T::Currency)
        .add("text", T::Text, 254)
        .add("date", T::Date)
        .add("datetime", T::DateTime)
        .add("timestamp", T::DateTime)
        .add("datemin", T::Date)
        .add("datemax", T::Date)
        .add("ownerid", T::Text, 10)
        .add("custid", T::Text, 10)
        .add("groupid", T::Text, 10)
        .add("itemid", T::Text, 10);
    // Fields joined with + make a compound key: rows sort by userid, then by clsid within one
    // userid.
    t.addIndex({"USERID", "userid+clsid"});
    return t;
}

TableSchema grant()
{
    TableSchema t(QStringLiteral("Grant"), QStringLiteral("Права доступа"));
    t.add("object", T::Integer).add("group", T::Integer).add("mask", T::Integer);
    t.addIndex({"OBJECT", "object+group"});
    return t;
}

TableSchema customer()
{
    TableSchema t(QStringLiteral("Customer"), QStringLiteral("Клиенты"), QStringLiteral("custid"));
    // S_date and P_date are text, unlike Dog_date, so they sort and compare as text and not as
    // dates.
    t.add("custid", T::Text, 10)
        .add("name", T::Text, 254)
        .add("shortname", T::Text, 60)
        .add("address", T::Memo)
        .add("Phones", T::Memo)
        .add("type", T::Integer)
        .add("Inn", T::Text, 20)
        .add("Bank", T::Memo)
        .add("Bic", T::Text, 20)
        .add("Calcaccnt", T::Text, 30)
        .add("Bankaccnt", T::Text, 30)
        .add("Director", T::Memo)
        .add("Keeper", T::Memo)
        .add("Casher", T::Memo)
        .add("S_serial", T::Text, 20)
        .add("S_number", T::Text, 20)
        .add("S_date", T::Text, 20)
        .add("S_who", T::Memo)
        .add("P_serial", T::Text, 20)
        .add("P_number", T::Text, 20)
        .add("P_date", T::Text, 20)
        .add("P_who", T::Memo)
        .add("Dog_number", T::Integer)
        .add("Dog_date", T::Date)
        .add("Agentid", T::Integer)
        .add("bits", T::Integer)
        .add("saldo", T::Currency)
        .add("note", T::Memo);
    t.addDocumentFields();
    t.addIndex({"CUSTID", "custid"});
    // Upper case in the key makes the order ignore letter case; a value searched by this key must
    // be upper-cased too.
    t.addIndex({"NAME", "UPPER(name)"});
    return t;
}

TableSchema item()
{
    TableSchema t(QStringLiteral("Item"), QStringLiteral("Товары"), QStringLiteral("itemid"));
    t.add("itemid", T::Text, 10).add("groupid", T::Text, 10).add("name", T::Text, 254).add("unit", T::Text, 10);
    // Makes Price1 to Price5. The names are put together at run time, so a text search for Price3
    // does not lead here.
    for (int i = 1; i <= 5; ++i)
        t.add(QStringLiteral("Price%1").arg(i), T::Currency);
    t.add("Minprice", T::Currency)
        .add("Nds", T::Currency)
        .add("Tax", T::Currency)
        .add("pack", T::Currency)
        .add("box", T::Currency)
        .add("packing", T::Text, 60)
        .add("TradeID", T::Text, 10)
        .add("taxcalc", T::Integer)
        .add("excluded", T::Logical)
        .add("unlimited", T::Logical)
        .add("note", T::Memo);
    t.addDocumentFields();
    t.addIndex({"ITEMID", "itemid"});
    t.addIndex({"NAME", "UPPER(name)"});
    // Items of one group lie together, ordered by name inside the group.
    t.addIndex({"SORT", "groupid+UPPER(name)"});
    return t;
}

TableSchema part()
{
    TableSchema t(QStringLiteral("Part"), QStringLiteral("Группы товаров"), QStringLiteral("groupid"));
    t.add("groupid", T::Text, 10).add("name", T::Text, 254);
    t.addDocumentFields();
    t.addIndex({"GROUPID", "groupid"});
    t.addIndex({"NAME", "UPPER(name)"});
    return t;
}

// The trade rules' numbers and balances select a header's rows by owner or customer;
// the next number of an owner's year is the last entry of that owner's year in OWNERYEAR,
// however many documents the year holds.
void addBalanceTags(TableSchema& t)
{
    t.addIndex({"OWNERID", "ownerid"});
    // DTOS writes year, month, day, so text order is date order: 5 March 2004 gives 20040305,
    // which comes before 20040412.
    t.addIndex({"OWNER", "ownerid+DTOS(date)"});
    // STR pads the number on the left to ten characters, which keeps text order equal to number
    // order. Padded, 9 comes before 15; unpadded, "15" would come before "9". With 9 and 15 in a
    // year the last entry is 15, and the next number is 16.
    t.addIndex({"OWNERYEAR", "ownerid+STR(YEAR(date),4)+STR(number,10)"});
    t.addIndex({"CUSTID", "custid"});
}

// Gives the header tables the same first columns, among them the date and number that
// addBalanceTags() puts into its keys.
void addDocumentHeader(TableSchema& t) { t.add("docid", T::Text, 10).add("number", T::Integer).add("date", T::Date); }

TableSchema supply()
{
    TableSchema t(QStringLiteral("Supply"), QStringLiteral("Поставки"), QStringLiteral("docid"));
    addDocumentHeader(t);
    // docnumber and docdate are separate from the header's number and date; the tags below use
    // only number and date.
    t.add("docnumber", T::Text, 20)
        .add("docdate", T::Date)
        .add("custid", T::Text, 10)
        .add("name", T::Text, 254)
        .add("ownerid", T::Text, 10)
        .add("doctype", T::Integer)
        .add("cashtype", T::Integer)
        .add("summa", T::Currency)
        .add("ndssum", T::Currency)
        .add("taxsum", T::Currency)
        .add("total", T::Currency)
        .add("archive", T::Logical)
        .add("note", T::Memo);
    t.addDocumentFields();
    t.addIndex({"DOCID", "docid"});
    t.addIndex({"DATE", "DTOS(date)"});
    addBalanceTags(t);
    return t;
}

// Common start of the line tables: supData() and invData() append their own fields to the returned
// schema, so a field or tag added here goes into both.
TableSchema lines(const QString& name, const QString& description)
{
    TableSchema t(name, description);
    t.add("docid", T::Text, 10).add("itemid", T::Text, 10).add("batch", T::Integer).add("amount", T::Currency);
    t.addIndex({"DOCID", "docid"});
    t.addIndex({"BATCH", "batch"});
    t.addIndex({"ITEMID", "itemid"});   // stock balances of one item
    return t;
}

TableSchema supData()
{
    TableSchema t = lines(QStringLiteral("SupData"), QStringLiteral("Строки поставок"));
    t.add("price", T::Currency)
        .add("summa", T::Currency)
        .add("ndssum", T::Currency)
        .add("cost", T::Currency)
        .add("remainder", T::Currency)
        .add("ship", T::Currency);
    return t;
}

TableSchema invoice()
{
    TableSchema t(QStringLiteral("Invoice"), QStringLiteral("Накладные"), QStringLiteral("docid"));
    addDocumentHeader(t);
    t.add("custid", T::Text, 10)
        .add("name", T::Text, 254)
        .add("ownerid", T::Text, 10)
        .add("doctype", T::Integer)
        .add("cashtype", T::Integer)
        .add("pricetype", T::Integer)
        .add("total", T::Currency)
        .add("ndssum", T::Currency)
        .add("taxsum", T::Currency)
        .add("text", T::Memo)
        .add("archive", T::Logical)
        .add("note", T::Memo);
    t.addDocumentFields();
    t.addIndex({"DOCID", "docid"});
    t.addIndex({"DATE", "DTOS(date)"});
    addBalanceTags(t);
    return t;
}

TableSchema invData()
{
    TableSchema t = lines(QStringLiteral("InvData"), QStringLiteral("Строки накладных"));
    t.add("amount2", T::Currency)
        .add("price", T::Currency)
        .add("summa", T::Currency)
        .add("ndssum", T::Currency)
        .add("cost", T::Currency);
    return t;
}

// standard() calls this for both Order and Payment, so the two tables have the same columns and
// tags, and a change here changes both.
TableSchema cashOrder(const QString& name, const QString& description)
{
    TableSchema t(name, description, QStringLiteral("docid"));
    addDocumentHeader(t);
    t.add("custid", T::Text, 10)
        .add("name", T::Text, 254)
        .add("ownerid", T::Text, 10)
        .add("cashtype", T::Integer)
        .add("doctype", T::Integer)
        .add("text", T::Memo)
        .add("total", T::Currency)
        .add("nds", T::Currency)
        .add("tax", T::Currency)
        .add("ndssum", T::Currency)
        .add("taxsum", T::Currency)
        .add("summa", T::Currency)
        .add("archive", T::Logical)
        .add("note", T::Memo);
    t.addDocumentFields();
    t.addIndex({"DOCID", "docid"});
    t.addIndex({"DATE", "DTOS(date)"});
    addBalanceTags(t);
    return t;
}

TableSchema account()
{
    TableSchema t(QStringLiteral("account"), QStringLiteral("Реквизиты и формы документов"),
                  QStringLiteral("accountid"));
    t.add("accountid", T::Text, 10).add("name", T::Text, 254).add("reports", T::Memo);
    t.addIndex({"ACCOUNTID", "accountid"});
    return t;
}

TableSchema support()
{
    TableSchema t(QStringLiteral("support"), QStringLiteral("Справочник"), QStringLiteral("uniqueid"));
    t.add("datatype", T::Text, 20).add("uniqueid", T::Text, 10).add("name", T::Text, 254);
    t.addIndex({"UNIQUEID", "uniqueid"});
    // datatype leads the key, so the rows of one datatype form a list of their own, ordered by
    // name, inside the shared table.
    t.addIndex({"DATATYPE", "datatype+UPPER(name)"});
    return t;
}

TableSchema users()
{
    TableSchema t(QStringLiteral("Users"), QStringLiteral("Пользователи"), QStringLiteral("userid"));
    // groupid is an integer here and in UsersGrp but text in Item and Part; the same name does not
    // make them comparable.
    t.add("userid", T::Text, 20).add("name", T::Text, 254).add("groupid", T::Integer);
    t.addIndex({"USERID", "userid"});
    return t;
}

TableSchema usersGrp()
{
    TableSchema t(QStringLiteral("UsersGrp"), QStringLiteral("Группы пользователей"), QStringLiteral("groupid"));
    t.add("groupid", T::Integer).add("name", T::Text, 254);
    t.addIndex({"GROUPID", "groupid"});
    return t;
}

}   // namespace

Catalogue Catalogue::standard()
{
    Catalogue c;
    // The place in this list becomes the slot: CONFIG is 0, Grant 1, Customer 2, and so on to
    // UsersGrp at 14. A table inserted in the middle moves every later one; one added at the end
    // moves none.
    for (const TableSchema& t :
         {config(), grant(), customer(), item(), part(), supply(), supData(), invoice(), invData(),
          cashOrder(QStringLiteral("Order"), QStringLiteral("Приходные кассовые ордера")),
          cashOrder(QStringLiteral("Payment"), QStringLiteral("Расходные кассовые ордера")), account(), support(),
          users(), usersGrp()})
        c.add(t);
    return c;
}

void Catalogue::add(const TableSchema& table)
{
    for (TableSchema& existing : m_tables) {
        if (existing.name().compare(table.name(), Qt::CaseInsensitive) == 0) {
            // Replacing in place keeps the slot and the length of the list.
            // Database::createTables() depends on this: createTable() adds each table back while
            // the loop over tables() is still running, and an append there could move the elements
            // under it.
            existing = table;
            return;
        }
    }
    m_tables.append(table);
}

bool Catalogue::remove(const QString& name)
{
    const int slot = slotOf(name);
    if (slot < 0)
        return false;
    // Later tables move down one slot: with slot 4 removed, the table at 5 becomes 4. Pointers
    // taken from table() before this must not be used afterwards, so Database::dropTable() copies
    // the name first.
    m_tables.removeAt(slot);
    return true;
}

const TableSchema* Catalogue::table(const QString& name) const
{
    const int slot = slotOf(name);
    // The catalogue keeps ownership. A caller that needs the schema beyond an add() or remove()
    // copies it, as Database::rebuildIndexes() does.
    return slot < 0 ? nullptr : &m_tables.at(slot);
}

TableSchema* Catalogue::table(const QString& name)
{
    const int slot = slotOf(name);
    // The non-const operator[] detaches a list shared with another catalogue, so changes through
    // this pointer stay out of that copy.
    return slot < 0 ? nullptr : &m_tables[slot];
}

QStringList Catalogue::names() const
{
    QStringList result;
    // Names come in slot order and in their stored spelling, which may differ in case from what a
    // caller passes to table().
    for (const TableSchema& t : m_tables)
        result.append(t.name());
    return result;
}

int Catalogue::slotOf(const QString& name) const
{
    for (int i = 0; i < m_tables.size(); ++i) {
        // The first match is enough, because add() replaces a table whose name differs only in
        // case: "ORDER" finds Order.
        if (m_tables.at(i).name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Catalogue::missingTable(const QString& name) { return QStringLiteral("Нет таблицы %1").arg(name); }
