/*
 * Fills a database with one year of invented trade: owners, customers and goods first, then
 * supplies, invoices and cash orders day by day, and at the end a check of the stock by SQL. The
 * order matters, since each step picks from the lists that the earlier ones filled. Batches stay
 * in memory while invoices draw on them and are written after the last day. Later payments wait in
 * m_dues until the loop reaches their date. The random choices share m_random, so adding, removing
 * or moving one draw changes the data made after it.
 */
#include "ctl/demofirm.h"

#include "core/decimal.h"
#include "ctl/demowriter.h"
#include "engine/database.h"

#include <algorithm>

namespace {

// Both flags go into the customer's bits field: makeOwners sets the first, makeCustomers the
// second.
constexpr int kOwnerBit = 1 << 30;
constexpr int kBlockedBit = 1;
const QString kUser = QStringLiteral("admin");
const QString kMachine = QStringLiteral("DEMO");

// Invoice document types and the payment forms, as the coded fields number them.
enum InvoiceType { CashSale = 1, Sale = 2, WriteOff = 3, ReturnToSupplier = 4, Reserve = 5 };
enum SupplyType { Opening = 1, Delivery = 2, ReturnFromBuyer = 3, Reserved = 4 };
// Offset is used where no money changes hands: for the opening stock and for write-offs.
enum CashType { Cash = 1, Bank = 2, Offset = 3 };

// Products and quotients are computed in Decimal and rounded here before they become Currency, so
// the stored sums, prices and taxes have two decimals.
Currency rounded(const Decimal& value, int decimals = 2) { return value.rounded(decimals).toCurrency(); }

}   // namespace

DemoFirm::DemoFirm(quint64 seed) : DemoFirm(seed, Rules()) {}

DemoFirm::DemoFirm(quint64 seed, const Rules& rules) : m_random(seed), m_rules(rules) {}

DemoFirm::~DemoFirm() = default;

QList<DataFolder::Setting> DemoFirm::settings()
{
    // The names of the five prices follow the order of the markups in makeGoods, from the dearest
    // to the cheapest. The rate of 20 is also the one that makeCashOrder uses.
    return {{"Boot", "Title", "Демонстрационная фирма «Приречный Торг»"},
            {"Default", "Common.Owner", kFirstOwner},
            {"Default", "Common.NDS", "20"},
            {"Default", "Common.Tax", "0"},
            {"Price", "Price1", "Розничная"},
            {"Price", "Price2", "Мелкий опт"},
            {"Price", "Price3", "Опт"},
            {"Price", "Price4", "Крупный опт"},
            {"Price", "Price5", "Дилерская"}};
}

// The lists and counters are not cleared on entry, and other methods count on the owners being
// customers 0 and 1, so each database needs a new DemoFirm.
bool DemoFirm::fill(Database& db, QString* error)
{
    m_writer = std::make_unique<DemoWriter>(db);
    // The chain stops at the first step that fails, so m_error still holds the message of the
    // insert that was refused.
    const bool ok = makeOwners() && makeCustomers() && makeGoods() && makeDocuments();
    // m_writer exists only during the steps above, so write must not be called before or after
    // them.
    m_writer.reset();
    if (!ok) {
        *error = QStringLiteral("Демонстрационные данные не записаны: %1").arg(m_error);
        return false;
    }
    return checkRemainders(db, error);
}

bool DemoFirm::write(const QString& table, const Record& row)
{
    if (m_writer->insert(table, row))
        return true;
    m_error = m_writer->lastError();
    return false;
}

// ---- small rules ----------------------------------------------------------------------

Currency DemoFirm::containedTax(Currency sum, Currency rate)
{
    // The tax is already inside the sum, so it is sum × rate / (100 + rate): 120.00 at 20 contains
    // 20.00, and 100.00 contains 16.67.
    if (rate.isZero())
        return Currency();
    return rounded(sum.toDecimal() * rate.toDecimal() / (Decimal::fromInt(100) + rate.toDecimal()));
}

Currency DemoFirm::share(Currency value, int percent)
{
    // For example, 2 percent of 50.00 is 1.00.
    return rounded(value.toDecimal() * Decimal::fromInt(percent) / Decimal::fromInt(100));
}

QString DemoFirm::nextKey(const QString& prefix)
{
    // Each prefix has its own count from 1, padded with zeros to ten characters in all: _SUP gives
    // _SUP000001 and _TMGROUP gives _TMGROUP01. The padding is a minimum width, so a count with
    // more digits than fit makes a longer key.
    const int number = ++m_keys[prefix];
    return prefix + QStringLiteral("%1").arg(number, 10 - int(prefix.size()), 10, QChar('0'));
}

// Each pair of table and owner is numbered from 1 on its own, so the two owners have separate runs
// of invoice numbers.
int DemoFirm::nextNumber(const QString& table, const QString& owner) { return ++m_numbers[table + QChar('|') + owner]; }

QString DemoFirm::digits(int count)
{
    // The result is text, so leading zeros survive and the length is exact.
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(QChar('0' + m_random.below(10)));
    return text;
}

QString DemoFirm::owner() { return m_random.chance(60) ? kFirstOwner : kSecondOwner; }

QString DemoFirm::personName(bool female)
{
    // Women's surnames are the male ones with "а" added. The three parts are joined by single
    // spaces in the order surname, name, patronymic, which shortPerson relies on to split them
    // again.
    const QString surname = m_random.pick(DemoNames::maleSurnames());
    const QString name = m_random.pick(female ? DemoNames::femaleNames() : DemoNames::maleNames());
    // Every stem ends in "в": Иванов gives Иванович and Ивановна.
    const QString patronymic =
        m_random.pick(DemoNames::patronymicStems()) + (female ? QStringLiteral("на") : QStringLiteral("ич"));
    return (female ? surname + QStringLiteral("а") : surname) + QChar(' ') + name + QChar(' ') + patronymic;
}

QString DemoFirm::shortPerson(const QString& fullName) const
{
    // "Иванов Иван Иванович" becomes "Иванов И.И."; a name of fewer than three parts is returned
    // unchanged.
    const QStringList parts = fullName.split(QChar(' '));
    if (parts.size() < 3)
        return fullName;
    return parts[0] + QChar(' ') + parts[1].left(1) + QChar('.') + parts[2].left(1) + QChar('.');
}

Record DemoFirm::documentStamp(const QDate& date)
{
    // The time is 9:00 plus 0 to 539 minutes and 0 to 59 seconds, so it lies between 09:00:00 and
    // 17:59:59. The log text and the timestamp are built from the same moment and must agree.
    const QDateTime stamp(date, QTime(9, 0).addSecs(60 * m_random.below(9 * 60) + m_random.below(60)));
    return {{"log",
             Value::memo(QStringLiteral("CREATE;%1;%2;%3")
                             .arg(kUser, kMachine, stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))))},
            {"timestamp", Value(stamp)}};
}

// ---- customers ------------------------------------------------------------------------

Record DemoFirm::customerRow(const Customer& c, const QString& address, const QString& director)
{
    // Each city entry needs three parts between bars: the part printed first in the address, the
    // city itself and its telephone code.
    const QStringList city = m_random.pick(DemoNames::cities()).split(QChar('|'));
    const bool organisation = c.type == 1;
    // The record is dated 30 to 900 days before the year begins, so a customer is older than any
    // document that names it.
    Record row = documentStamp(QDate(m_rules.year, 1, 1).addDays(-m_random.between(30, 900)));
    row.insert("custid", c.id);
    row.insert("name", c.name);
    row.insert("shortname", c.name.left(60));
    row.insert("type", c.type);
    row.insert("address",
               Value::memo(address.isEmpty() ? QStringLiteral("%1, г. %2, %3, д. %4")
                                                   .arg(city[0], city[1], m_random.pick(DemoNames::streets()))
                                                   .arg(m_random.between(1, 120))
                                             : address));
    // Area code and number make ten digits, the number written as x-xx-xx.
    const int local = 10 - int(city[2].size());
    // With a three-digit code seven digits are left, written as 3-2-2; a five-digit code leaves
    // five, written as 1-2-2. A longer code would leave nothing for the first group.
    row.insert("Phones",
               Value::memo(QStringLiteral("(%1) %2-%3-%4").arg(city[2], digits(local - 4), digits(2), digits(2))));
    // Only the length follows the kind of customer, 10 digits for an organisation and 12 for the
    // others; the digits are random and no check digits are computed.
    row.insert("Inn", digits(organisation ? 10 : 12));
    // Type 1 is an organisation, 2 a sole trader and 3 a private person. Type 3 gets the P_ fields
    // in place of bank, accounts and director. The fixed prefixes make up the usual lengths: 9
    // digits for Bic and 20 for each account.
    if (c.type != 3) {
        row.insert("Bank", Value::memo(m_random.pick(DemoNames::banks())));
        row.insert("Bic", QStringLiteral("04") + digits(7));
        row.insert("Calcaccnt", (organisation ? QStringLiteral("40702810") : QStringLiteral("40802810")) + digits(12));
        row.insert("Bankaccnt", QStringLiteral("30101810") + digits(12));
        row.insert("Director", Value::memo(director));
        row.insert("Keeper", Value::memo(organisation ? shortPerson(personName(true)) : director));
        row.insert("Dog_number", m_random.between(1, 250));
        row.insert("Dog_date", QDate(m_rules.year - 1, 1, 1).addDays(m_random.below(365)));
    } else {
        row.insert("P_serial", digits(2) + QChar(' ') + digits(2));
        row.insert("P_number", digits(6));
        row.insert("P_date",
                   QDate(m_rules.year - m_random.between(2, 15), 1, 1)
                       .addDays(m_random.below(365))
                       .toString(QStringLiteral("dd.MM.yyyy")));
    }
    return row;
}

bool DemoFirm::makeOwners()
{
    // The order is fixed: makeSupply and makeInvoice use index 0 for kFirstOwner and 1 for the
    // other, and buyerFor skips these two entries.
    const QList<Customer> owners {{kFirstOwner, QStringLiteral("ООО «Приречный Торг»"), 1, false},
                                  {kSecondOwner, QStringLiteral("ИП Белова Ольга Николаевна"), 2, false}};
    for (const Customer& owner : owners) {
        const bool organisation = owner.type == 1;
        Record row = customerRow(owner, QString(),
                                 organisation ? QStringLiteral("Кораблёв А.С.") : QStringLiteral("Белова О.Н."));
        row.insert("bits", kOwnerBit);
        row.insert("Casher",
                   Value::memo(organisation ? QStringLiteral("Тимофеева Л.А.") : QStringLiteral("Белова О.Н.")));
        if (!write(QStringLiteral("Customer"), row))
            return false;
        m_customers.append(owner);
        // The owners' names are taken as well, so that no generated customer can repeat one.
        m_names.insert(owner.name);
    }
    return true;
}

bool DemoFirm::makeCustomers()
{
    // Suppliers fill the end of the list and private persons stand just before them. With 60
    // customers, 10 suppliers and 12 private persons, i from 38 to 49 is private and from 50 to 59
    // a supplier; in m_customers each is two places further on, after the owners.
    const int firstSupplier = m_rules.customers - m_rules.suppliers;
    for (int i = 0; i < m_rules.customers; ++i) {
        Customer c;
        // The first 99 keys run from _CUSTKEY01 to _CUSTKEY99 and the next is _CUST00001. The two
        // forms cannot meet, as a digit follows _CUST in the second.
        c.id = i < 99 ? QStringLiteral("_CUSTKEY%1").arg(i + 1, 2, 10, QChar('0')) : nextKey(QStringLiteral("_CUST"));
        c.supplier = i >= firstSupplier;
        c.type = i >= firstSupplier - m_rules.privatePersons && i < firstSupplier ? 3 : (m_random.chance(30) ? 2 : 1);
        // This overrides the type chosen above: the first customer is always an organisation, and
        // a supplier is an organisation or a sole trader.
        if (i == 0 || c.supplier)
            c.type = i == 0 ? 1 : (m_random.chance(80) ? 1 : 2);
        QString director;
        // Name and director are drawn again together, so a sole trader's name and director remain
        // the same person. The loop ends only on an unused name, so the name lists must offer more
        // combinations than there are customers.
        do {
            const bool female = m_random.chance(40);
            const QString person = personName(female);
            director = shortPerson(person);
            if (c.type == 1)
                c.name = QStringLiteral("%1 «%2 %3»")
                             .arg(m_random.chance(80) ? QStringLiteral("ООО") : QStringLiteral("АО"),
                                  m_random.pick(DemoNames::firmAdjectives()), m_random.pick(DemoNames::firmNouns()));
            else
                c.name = c.type == 2 ? QStringLiteral("ИП ") + person : person;
        } while (m_names.contains(c.name));
        m_names.insert(c.name);
        Record row = customerRow(c, QString(), director);
        int bits = 0;
        // Blocking starts at 1, which keeps customer 0, the favourite of buyerFor, free to buy.
        // With blocked = 3, customers 1, 2 and 3 get the bit.
        if (i >= 1 && i <= m_rules.blocked)
            bits |= kBlockedBit;
        row.insert("bits", bits);
        // An opening balance is a multiple of 100 between -20000 and 50000; for the other
        // customers the field is left out of the row.
        if (m_random.chance(m_rules.openingDebtShare))
            row.insert("saldo", Currency::fromInt(m_random.between(-200, 500) * 100));
        if (!write(QStringLiteral("Customer"), row))
            return false;
        m_customers.append(c);
    }
    m_summary.customers = int(m_customers.size());
    return true;
}

// ---- goods ----------------------------------------------------------------------------

bool DemoFirm::makeGoods()
{
    const QStringList producers = DemoNames::producers();
    // The producers' keys are kept so that each stocked item below can be given one at random.
    QStringList producerKeys;
    for (const QString& producer : producers) {
        producerKeys.append(nextKey(QStringLiteral("_TMGROUP")));
        if (!write(QStringLiteral("support"),
                   {{"datatype", "TmGroup"}, {"uniqueid", producerKeys.last()}, {"name", producer}}))
            return false;
    }
    struct Candidate {
        int group;
        QString name;
        QString unit;
        Currency price;
        bool unlimited;
    };
    const QList<DemoNames::Group> groups = DemoNames::groups();
    QList<Candidate> candidates;
    // Each pack of a product becomes an item of its own, so a product in three packs gives three
    // candidates; an empty label leaves the bare name. The pack's price text must parse, since the
    // result is used directly.
    for (int g = 0; g < groups.size(); ++g)
        for (const DemoNames::Product& p : groups[g].products)
            for (const DemoNames::Pack& pack : p.packs)
                candidates.append({g, pack.label.isEmpty() ? p.name : p.name + QChar(' ') + pack.label, p.unit,
                                   *Currency::parse(pack.price), p.unlimited});
    // Too many candidates: some packs are not carried, services always are.
    while (candidates.size() > m_rules.items) {
        // A draw that hits a service removes nothing and is repeated. The loop can end only if
        // m_rules.items is at least the number of unlimited candidates.
        const int at = m_random.below(int(candidates.size()));
        if (!candidates[at].unlimited)
            candidates.removeAt(at);
    }
    // Filled in the same order as groups, so that a candidate's group number finds both the group
    // and its key.
    QStringList groupKeys;
    for (const DemoNames::Group& group : groups) {
        groupKeys.append(nextKey(QStringLiteral("_GROUP")));
        Record row = documentStamp(QDate(m_rules.year - 1, 12, 1));
        row.insert("groupid", groupKeys.last());
        row.insert("name", group.name);
        if (!write(QStringLiteral("Part"), row))
            return false;
    }
    // Kept as text so that Decimal reads them exactly. A base price of 100.00 gives the columns
    // 140.00, 132.00, 125.00, 120.00 and 115.00.
    static const char* const markups[5] = {"1.40", "1.32", "1.25", "1.20", "1.15"};
    for (const Candidate& c : candidates) {
        Item item;
        item.id = nextKey(QStringLiteral("_ITEM"));
        item.name = c.name;
        item.unit = c.unit;
        item.base = c.price;
        item.unlimited = c.unlimited;
        item.nds = Currency::fromInt(groups[c.group].nds);
        for (int n = 0; n < 5; ++n)
            item.prices[n] = rounded(c.price.toDecimal() * *Decimal::parse(QString::fromLatin1(markups[n])));
        // 1.12 lies under the lowest markup of 1.15, so the minimum price leaves every column
        // usable.
        item.minprice = rounded(c.price.toDecimal() * *Decimal::parse(QStringLiteral("1.12")));
        // Only goods counted in pieces have a box. Zero means none: packing then reads "1", and
        // amountFor puts a small number in its place.
        item.box = c.unit == QStringLiteral("шт") ? m_random.pick(QList<int> {6, 10, 12, 20, 24}) : 0;
        Record row = documentStamp(QDate(m_rules.year - 1, 12, 1));
        row.insert("itemid", item.id);
        row.insert("groupid", groupKeys[c.group]);
        row.insert("name", item.name);
        row.insert("unit", item.unit);
        for (int n = 0; n < 5; ++n)
            row.insert(QStringLiteral("Price%1").arg(n + 1), item.prices[n]);
        row.insert("Minprice", item.minprice);
        row.insert("Nds", item.nds);
        row.insert("Tax", Currency());
        row.insert("box", Currency::fromInt(item.box));
        row.insert("packing", item.box ? QStringLiteral("1x%1").arg(item.box) : QStringLiteral("1"));
        row.insert("TradeID", item.unlimited ? QString() : m_random.pick(producerKeys));
        row.insert("taxcalc", 2);
        row.insert("unlimited", item.unlimited);
        m_items.append(item);
        if (!write(QStringLiteral("Item"), row))
            return false;
    }
    // A few goods are no longer carried: kept with their opening stock, never offered.
    for (int i = 0, marked = 0; marked < m_rules.excludedItems && i < m_items.size(); i += 37) {
        // The step of 37 tries items 0, 37, 74 and so on, and a service is passed over without
        // being counted. The flag is set after the Item rows are written and lives in memory,
        // where makeSupply reads it.
        if (m_items[i].unlimited)
            continue;
        m_items[i].excluded = true;
        ++marked;
    }
    m_summary.groups = int(groups.size());
    m_summary.items = int(m_items.size());
    return true;
}

// ---- documents ------------------------------------------------------------------------

bool DemoFirm::makeDocuments()
{
    const QDate first(m_rules.year, 1, 1);
    const QDate last(m_rules.year, 12, 31);
    // Both owners get opening stock before the first trading day, so that the first invoices have
    // batches to sell from.
    if (!makeSupply(first, Opening, kFirstOwner) || !makeSupply(first, Opening, kSecondOwner))
        return false;
    // Reserved and archived supplies fall on fixed delivery days spread over the year.
    QSet<int> reservedDays;
    QSet<int> archivedDays;
    // The reserved days are 60, 157, 254 and 351, the archived ones 30, 143 and 256, as far as the
    // rules ask for them. A later number lies beyond the year and brings no supply.
    for (int i = 0; i < m_rules.reservedSupplies; ++i)
        reservedDays.insert(60 + i * 97);
    for (int i = 0; i < m_rules.archivedSupplies; ++i)
        archivedDays.insert(30 + i * 113);
    for (QDate date = first.addDays(1); date <= last; date = date.addDays(1)) {
        const int weekday = date.dayOfWeek();
        if (weekday == 7)
            continue;
        // Supplies come on Mondays and Thursdays.
        if (weekday == 1 || weekday == 4) {
            const int day = date.dayOfYear();
            int type = m_random.chance(m_rules.supplyReturnShare) ? ReturnFromBuyer : Delivery;
            bool archived = false;
            // Supply days are three or four days apart, so looking back three days catches a
            // planned day that fell between them: day 60 on a Friday is served on Monday, day 63.
            // Removing it from the set keeps it from being served twice.
            for (int d = day - 3; d <= day; ++d) {
                if (reservedDays.remove(d))
                    type = Reserved;
                else if (archivedDays.remove(d))
                    archived = true;
            }
            // An archived supply is written as a plain delivery, whatever type was chosen above.
            if (!makeSupply(date, archived ? Delivery : type, owner(), archived))
                return false;
            if (m_random.chance(m_rules.extraSupplyShare) && !makeSupply(date, Delivery, owner()))
                return false;
        }
        const int invoices = weekday == 6 ? 1 : m_random.between(m_rules.invoicesPerDayMin, m_rules.invoicesPerDayMax);
        for (int i = 0; i < invoices; ++i)
            if (!makeInvoice(date))
                return false;
        // Dues are entered with a date later than the day being worked on, so the list for this
        // day is complete when it is read.
        for (const Due& due : m_dues.values(date))
            if (!makeCashOrder(date, due))
                return false;
        m_dues.remove(date);
    }
    return writeBatches();
}

Currency DemoFirm::amountFor(const Item& item, bool supply)
{
    // Raw units are ten-thousandths, so 1000 of them is 0.1 kg: a supply brings 20.0 to 150.0 kg,
    // an invoice line takes 0.3 to 8.0 kg.
    if (item.unit == QStringLiteral("кг"))   // sold by weight, to the tenth of a kilogram
        return Currency::fromRaw(qint64(supply ? m_random.between(200, 1500) : m_random.between(3, 80)) * 1000);
    // A supply brings 2 to 12 full boxes: 24 to 144 pieces for a box of 12, and 10 to 60 where
    // there is no box and 5 stands in.
    if (supply)
        return Currency::fromInt(qint64(std::max(item.box, 5)) * m_random.between(2, 12));
    // A sale takes from one piece to two boxes: at most 24 for a box of 12, or 8 where there is no
    // box.
    return Currency::fromInt(m_random.between(1, std::max(item.box, 4) * 2));
}

bool DemoFirm::makeSupply(const QDate& date, int doctype, const QString& ownerId, bool archived)
{
    const QString docid = nextKey(QStringLiteral("_SUP"));
    // The opening stock is booked on the owner itself, and a return on a buyer who is no private
    // person. Other supplies pick from the tail of m_customers: with 62 entries and 10 suppliers,
    // index 52 to 61.
    const int customer = doctype == ReturnFromBuyer ? buyerFor(Sale)
        : doctype == Opening                        ? (ownerId == kFirstOwner ? 0 : 1)
                                                    : int(m_customers.size()) - 1 - m_random.below(m_rules.suppliers);
    // Goods of the supply: distinct, stock-kept, still carried (the opening stock has all).
    QList<int> goods;
    const int wanted = doctype == Opening ? m_rules.openingLines
        : doctype == ReturnFromBuyer      ? m_random.between(1, 3)
                                          : m_random.between(m_rules.supplyLinesMin, m_rules.supplyLinesMax);
    // The limit of 20 tries for each wanted line ends the search when too few goods qualify; the
    // supply then has fewer lines.
    for (int tries = 0; goods.size() < wanted && tries < wanted * 20; ++tries) {
        const int at = m_random.below(int(m_items.size()));
        const Item& item = m_items[at];
        if (item.unlimited || (item.excluded && doctype != Opening) || goods.contains(at))
            continue;
        goods.append(at);
    }
    const bool delivered = doctype == Delivery && m_random.chance(m_rules.deliveryCostShare);
    QList<Line> lines;
    for (int at : goods) {
        const Item& item = m_items[at];
        Line line;
        line.item = at;
        line.amount = amountFor(item, true);
        // The purchase price is 95 to 105 percent of the base price: between 190.00 and 210.00 for
        // a base of 200.00.
        line.price =
            rounded(item.base.toDecimal() * Decimal::fromInt(m_random.between(95, 105)) / Decimal::fromInt(100));
        // A return brings back 1 to 5 units whatever the box, replacing the amount drawn above.
        if (doctype == ReturnFromBuyer)
            line.amount = Currency::fromInt(m_random.between(1, 5));
        lines.append(line);
    }
    Money sums;
    // Marks where this supply's batches begin, so that the loop below leaves those of earlier
    // supplies alone.
    const int first = int(m_batches.size());
    addBatches(docid, lines, &sums);
    for (int i = first; i < m_batches.size(); ++i) {
        if (delivered)
            m_batches[i].ship = share(m_batches[i].price, 2);
        // Nothing is sold from a reserve or from an archived supply: the stock balances
        // leave archived documents out, so a sale from one would show a negative remainder.
        if (doctype != Reserved && !archived && !m_items[m_batches[i].item].excluded)
            m_onSale.append(i);
    }
    const Customer& c = m_customers[customer];
    Record row = documentStamp(date);
    row.insert("docid", docid);
    row.insert("number", nextNumber(QStringLiteral("Supply"), ownerId));
    row.insert("date", date);
    row.insert("docnumber", doctype == Opening ? QString() : QStringLiteral("ТН-%1").arg(m_random.between(100, 9999)));
    // The supplier's paper is dated the same day or up to two days earlier.
    row.insert("docdate", doctype == Opening ? date : date.addDays(-m_random.below(3)));
    row.insert("custid", c.id);
    row.insert("name", c.name);
    row.insert("ownerid", ownerId);
    row.insert("doctype", doctype);
    row.insert("cashtype", doctype == Opening ? Offset : Bank);
    // The total includes the tax and summa does not: a total of 120.00 with 20.00 of tax gives
    // 100.00.
    row.insert("summa", sums.total - sums.ndssum);
    row.insert("ndssum", sums.ndssum);
    row.insert("taxsum", Currency());
    row.insert("total", sums.total);
    row.insert("archive", archived);
    if (doctype == Reserved)
        row.insert("note", Value::memo(QStringLiteral("Товар придержан до подтверждения качества")));
    if (!write(QStringLiteral("Supply"), row))
        return false;
    ++m_summary.supplies;
    if (doctype == Delivery && !archived && m_random.chance(m_rules.paidSupplyShare)) {
        const QDate due = date.addDays(m_random.between(1, 20));
        // The day loop ends on 31 December, so a payment that would fall in the next year is not
        // entered and the supply stays unpaid.
        if (due.year() == m_rules.year)
            m_dues.insert(due,
                          {QStringLiteral("Payment"), ownerId, customer, sums.total, Bank,
                           QStringLiteral("Оплата по накладной поставщика %1 от %2")
                               .arg(row.value("docnumber").toText(), date.toString(QStringLiteral("dd.MM.yyyy")))});
    }
    return true;
}

void DemoFirm::addBatches(const QString& docid, const QList<Line>& lines, Money* sums)
{
    // A batch starts with its whole amount as remainder. Batches are only appended, never removed
    // or reordered, so the indexes held in m_onSale and in invoice lines stay valid all year.
    for (const Line& line : lines) {
        const Item& item = m_items[line.item];
        Batch batch;
        batch.number = ++m_lastBatch;
        batch.item = line.item;
        batch.docid = docid;
        batch.amount = batch.remainder = line.amount;
        batch.price = line.price;
        batch.summa = rounded(line.amount.toDecimal() * line.price.toDecimal());
        batch.ndssum = containedTax(batch.summa, item.nds);
        m_batches.append(batch);
        sums->total += batch.summa;
        sums->ndssum += batch.ndssum;
    }
    m_summary.batches += int(lines.size());
}

// Supply lines are written once the year is over, with what the invoices left in them.
bool DemoFirm::writeBatches()
{
    for (const Batch& batch : m_batches) {
        // The cost of one unit without tax: 120.00 with 20.00 of tax for 10 units gives 10.00. The
        // amount is a divisor here, so a batch must never be empty.
        const Currency cost = rounded((batch.summa - batch.ndssum).toDecimal() / batch.amount.toDecimal());
        if (!write(QStringLiteral("SupData"),
                   {{"docid", batch.docid},
                    {"itemid", m_items[batch.item].id},
                    {"batch", batch.number},
                    {"amount", batch.amount},
                    {"price", batch.price},
                    {"summa", batch.summa},
                    {"ndssum", batch.ndssum},
                    {"cost", cost},
                    {"remainder", batch.remainder},
                    {"ship", batch.ship}}))
            return false;
    }
    return true;
}

int DemoFirm::buyerFor(int doctype)
{
    const int owners = 2;
    const int firstSupplier = m_rules.customers - m_rules.suppliers;
    // Index 2 is the first customer after the owners, always an organisation and never blocked.
    if (doctype != CashSale && m_random.chance(m_rules.favouriteBuyerShare))
        return owners;   // the example customer buys often
    for (;;) {
        // The range stops before the suppliers. Private persons buy only in cash sales; for
        // another document type the draw is repeated until it finds someone else.
        const int at = owners + m_random.below(firstSupplier);
        if (doctype == CashSale || m_customers[at].type != 3)
            return at;
    }
}

// Chooses goods and prices but takes nothing from the batches; writeInvoiceLines does that later.
// The result may be empty or shorter than wanted when the stock runs low.
QList<DemoFirm::Line> DemoFirm::invoiceLines(int doctype, int pricetype)
{
    QList<Line> lines;
    const int wanted = m_random.between(1, m_rules.invoiceLinesMax);
    QList<int> itemsTaken;
    for (int tries = 0; lines.size() < wanted && tries < wanted * 10 && !m_onSale.isEmpty(); ++tries) {
        const int slot = m_random.below(int(m_onSale.size()));
        Batch& batch = m_batches[m_onSale[slot]];
        // Batches that are sold out leave m_onSale here, when a draw happens to hit one, and the
        // try counts towards the limit.
        if (batch.remainder.sign() <= 0) {
            m_onSale.removeAt(slot);
            continue;
        }
        // One line for each item also means one line for each batch. The remainder is not lowered
        // until the lines are written, so a second line from the same batch could sell more than
        // it holds.
        if (itemsTaken.contains(batch.item))
            continue;
        const Item& item = m_items[batch.item];
        Line line;
        line.item = batch.item;
        line.batch = m_onSale[slot];
        line.amount = std::min(amountFor(item, false), batch.remainder);
        // Goods written off or sent back to the supplier leave at the price they were bought for,
        // with no markup.
        if (doctype == WriteOff || doctype == ReturnToSupplier) {
            line.price = batch.price;
        } else {
            // As the entry window starts it: the price column, not below the minimum
            // price nor the batch's cost price.
            line.price = std::max({item.prices[pricetype - 1], item.minprice, batch.price + batch.ship});
        }
        itemsTaken.append(batch.item);
        lines.append(line);
    }
    // At most one service is added, at the first price column. Its batch of -1 tells
    // writeInvoiceLines that no stock is involved, and it may be the only line when no goods are
    // left.
    if ((doctype == Sale || doctype == CashSale) && m_random.chance(m_rules.serviceLineShare)) {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_items[i].unlimited && m_random.chance(50)) {
                lines.append({i, -1, Currency::fromInt(1), m_items[i].prices[0]});
                break;
            }
        }
    }
    return lines;
}

bool DemoFirm::writeInvoiceLines(const QString& docid, const QList<Line>& lines, bool archived, Money* sums)
{
    for (const Line& line : lines) {
        const Item& item = m_items[line.item];
        int batchNumber = 0;
        // A service line keeps batch number 0, the number that checkRemainders leaves out.
        if (line.batch >= 0) {
            Batch& batch = m_batches[line.batch];
            batchNumber = batch.number;
            // An archived invoice counts in no balance: its goods stay in the batch.
            if (!archived)
                batch.remainder -= line.amount;
        }
        const Currency summa = rounded(line.amount.toDecimal() * line.price.toDecimal());
        const Currency ndssum = containedTax(summa, item.nds);
        if (!write(QStringLiteral("InvData"),
                   {{"docid", docid},
                    {"itemid", item.id},
                    {"batch", batchNumber},
                    {"amount", line.amount},
                    {"amount2", Currency()},
                    {"price", line.price},
                    {"summa", summa},
                    {"ndssum", ndssum},
                    {"cost", rounded((summa - ndssum).toDecimal() / line.amount.toDecimal())}}))
            return false;
        sums->total += summa;
        sums->ndssum += ndssum;
    }
    return true;
}

bool DemoFirm::makeInvoice(const QDate& date)
{
    const int r = m_random.below(100);
    // Of 100 equally likely values, 40 give a cash sale, 47 a sale, 4 a write-off, 6 a return to
    // the supplier and 3 a reserve; r = 90, for example, is a write-off.
    const int doctype = r < 40 ? CashSale : r < 87 ? Sale : r < 91 ? WriteOff : r < 97 ? ReturnToSupplier : Reserve;
    const QString ownerId = owner();
    // A write-off is booked on the owner itself, a return on a supplier and the rest on a buyer.
    const int customer = doctype == WriteOff ? (ownerId == kFirstOwner ? 0 : 1)
        : doctype == ReturnToSupplier        ? int(m_customers.size()) - 1 - m_random.below(m_rules.suppliers)
                                             : buyerFor(doctype);
    // Cash sales and private persons pay the first price column, the others one of columns 2 to 4.
    // The number counts from 1, so invoiceLines subtracts one to index the prices.
    const int pricetype = doctype == CashSale || m_customers[customer].type == 3 ? 1 : m_random.between(2, 4);
    const QList<Line> lines = invoiceLines(doctype, pricetype);
    if (lines.isEmpty())
        return true;   // nothing left to sell today
    const bool archived = doctype != Reserve && m_random.chance(m_rules.archivedInvoiceShare);
    // The key and the number are taken only once there are lines, so a day without goods leaves no
    // gap in either.
    const QString docid = nextKey(QStringLiteral("_INV"));
    Money sums;
    if (!writeInvoiceLines(docid, lines, archived, &sums))
        return false;
    const Customer& c = m_customers[customer];
    const int number = nextNumber(QStringLiteral("Invoice"), ownerId);
    const int cashtype = doctype == CashSale ? Cash : doctype == WriteOff ? Offset : Bank;
    Record row = documentStamp(date);
    row.insert("docid", docid);
    row.insert("number", number);
    row.insert("date", date);
    row.insert("custid", c.id);
    row.insert("name", doctype == WriteOff ? QStringLiteral("Списание товара") : c.name);
    row.insert("ownerid", ownerId);
    row.insert("doctype", doctype);
    row.insert("cashtype", cashtype);
    row.insert("pricetype", pricetype);
    row.insert("total", sums.total);
    row.insert("ndssum", sums.ndssum);
    row.insert("taxsum", Currency());
    row.insert("archive", archived);
    if (doctype == WriteOff)
        row.insert("text", Value::memo(QStringLiteral("Порча товара при хранении, акт № %1").arg(number)));
    if (!write(QStringLiteral("Invoice"), row))
        return false;
    ++m_summary.invoices;
    // Only sales that are not archived bring in money; write-offs, returns and reserves end here.
    if (archived || (doctype != CashSale && doctype != Sale))
        return true;
    const QString ground =
        QStringLiteral("Оплата по накладной № %1 от %2").arg(number).arg(date.toString(QStringLiteral("dd.MM.yyyy")));
    // A cash sale is paid in full on the same day, so its order is written at once and does not
    // pass through m_dues.
    if (doctype == CashSale)
        return makeCashOrder(date, {QStringLiteral("Order"), ownerId, customer, sums.total, Cash, ground});
    if (m_random.chance(m_rules.paidSaleShare)) {
        const QDate due = date.addDays(m_random.between(3, 30));
        // The buyer pays the whole total or 30 to 90 percent of it: 60 percent of 500.00 is
        // 300.00, and the rest remains a debt.
        const Currency paid = m_random.chance(80) ? sums.total : share(sums.total, m_random.between(30, 90));
        if (due.year() == m_rules.year)
            m_dues.insert(due, {QStringLiteral("Order"), ownerId, customer, paid, Bank, ground});
    }
    return true;
}

bool DemoFirm::makeCashOrder(const QDate& date, const Due& due)
{
    // The table name also decides the direction: Order is money received, anything else is handled
    // as a payment made. It chooses the key prefix, the number series and the counter in the
    // summary.
    const bool receipt = due.table == QLatin1String("Order");
    const Customer& c = m_customers[due.customer];
    // The order's tax is taken at a flat 20 from its total, not from the rates of the goods: 60.00
    // gives 10.00 of tax and a summa of 50.00.
    const Currency nds = Currency::fromInt(20);
    const Currency ndssum = containedTax(due.total, nds);
    Record row = documentStamp(date);
    row.insert("docid", nextKey(receipt ? QStringLiteral("_ORD") : QStringLiteral("_PAY")));
    row.insert("number", nextNumber(due.table, due.owner));
    row.insert("date", date);
    row.insert("custid", c.id);
    row.insert("name", c.name);
    row.insert("ownerid", due.owner);
    row.insert("cashtype", due.cashtype);
    row.insert("doctype", 1);
    row.insert("text", Value::memo(due.text));
    row.insert("total", due.total);
    row.insert("nds", nds);
    row.insert("tax", Currency());
    row.insert("ndssum", ndssum);
    row.insert("taxsum", Currency());
    row.insert("summa", due.total - ndssum);
    row.insert("archive", false);
    if (!write(due.table, row))
        return false;
    ++(receipt ? m_summary.orders : m_summary.payments);
    return true;
}

// ---- self-check -----------------------------------------------------------------------

bool DemoFirm::checkRemainders(Database& db, QString* error)
{
    // What the trade rules derive from the documents must be what was written.
    auto query = db.run(QStringLiteral(
        "SELECT COUNT(*) FROM \"SupData\" s WHERE s.\"batch\" <> 0 AND (s.\"remainder\" < 0 OR s.\"remainder\" <> "
        "s.\"amount\" - COALESCE((SELECT SUM(l.\"amount\") FROM \"InvData\" l JOIN \"Invoice\" i "
        "ON i.\"docid\" = l.\"docid\" WHERE l.\"batch\" = s.\"batch\" AND i.\"archive\" = 0), 0))"));
    // A query that failed and one that gave no row are both reported with the database's own
    // message, as neither says anything about the stock.
    if (!query || !query->next()) {
        *error = QStringLiteral("Остатки партий не проверены: %1").arg(db.lastError());
        return false;
    }
    // Counts the batches whose remainder is negative or is not the amount less what unarchived
    // invoices took. A batch of 100 with 30 sold and 10 more on an archived invoice must have 70
    // left; one with no sales must still have all 100.
    if (query->value(0).toLongLong() != 0) {
        *error = QStringLiteral("Остатки %1 партий не совпадают с продажами").arg(query->value(0).toLongLong());
        return false;
    }
    return true;
}
