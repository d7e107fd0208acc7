/*
 * Fills the tables through load(), which asks a row function for records 0 to count - 1.
 * generate() comes first, since it sets the counts from which generateHeaders() derives its
 * documents and draws its customers. Rows of different tables meet only through text keys made
 * from the same numbers. Column values are drawn from one seeded generator in call order, so an
 * added or moved draw changes the data that follows it.
 */
#include "datagenerator.h"

#include "bulkinserter.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Upper limit of the sample in m_keys and m_names; a small database gives fewer.
constexpr int kSampleSize = 1000;
constexpr int kLinesPerDocument = 10;
// Lines draw their item keys from 1 to this number; the generator fills no table of items.
constexpr int kItems = 5000;
constexpr qint64 kUnit = 10000;   // ten-thousandths in one

const char* const kSurnames[] = {"Иванов",  "Петров",   "Сидоров",   "Смирнов", "Кузнецов", "Попов",    "Васильев",
                                 "Соколов", "Михайлов", "Новиков",   "Фёдоров", "Морозов",  "Волков",   "Алексеев",
                                 "Лебедев", "Семёнов",  "Егоров",    "Павлов",  "Козлов",   "Степанов", "Николаев",
                                 "Орлов",   "Андреев",  "Макаров",   "Никитин", "Захаров",  "Зайцев",   "Соловьёв",
                                 "Борисов", "Яковлев",  "Григорьев", "Романов"};
const char* const kFirstNames[] = {"Александр", "Алексей", "Андрей",  "Борис", "Василий", "Виктор",
                                   "Геннадий",  "Дмитрий", "Евгений", "Иван",  "Игорь",   "Константин",
                                   "Михаил",    "Николай", "Олег",    "Павел", "Сергей"};
const char* const kWords[] = {"Ромашка",  "Восход",  "Заря",   "Мир",   "Радуга", "Светлана",
                              "Вектор",   "Альфа",   "Гранит", "Колос", "Нива",   "Орбита",
                              "Прогресс", "Рассвет", "Север",  "Тайга", "Урал",   "Янтарь"};
const char* const kForms[] = {"ООО", "ЗАО", "ОАО", "ТОО", "ЧП"};

// N is deduced from the array, so a longer list needs no other edit, though it changes which names
// the seed yields.
template <typename T, size_t N> QString pick(QRandomGenerator& random, const T (&list)[N])
{
    return QString::fromUtf8(list[random.bounded(quint32(N))]);
}

// A text key: an underscore and nine base-36 digits, as the program's own keys are.
QString textKey(qint64 number)
{
    // Number 36 is "10" in base 36 and becomes _000000010. The padding gives keys of equal length,
    // so they sort as their numbers do.
    return QChar('_') + QString::number(number, 36).toUpper().rightJustified(9, QChar('0'));
}

constexpr int kOwners = 3;
constexpr int kYears = 5;
constexpr int kFirstYear = 2020;

}   // namespace

QString DataGenerator::key(qint64 number) { return textKey(number); }

int DataGenerator::items() { return kItems; }

// Keys 1 to 3, the range from which headerRow() draws the owner.
QStringList DataGenerator::owners() const
{
    QStringList keys;
    for (int i = 1; i <= kOwners; ++i)
        keys << textKey(i);
    return keys;
}

bool DataGenerator::generateHeaders()
{
    // Rounds up, so that a last document with few lines has a header too: 101 lines need (101 + 9)
    // / 10 = 11.
    const qint64 invoices = (m_invoiceLines + kLinesPerDocument - 1) / kLinesPerDocument;
    const qint64 supplies = (m_supplyLines + kLinesPerDocument - 1) / kLinesPerDocument;
    // A million invoice lines make 100000 invoices and so 10000 orders and as many payments.
    const qint64 orders = qMax<qint64>(1, invoices / 10);
    return fillHeaders(QStringLiteral("Invoice"), invoices) && fillHeaders(QStringLiteral("Supply"), supplies)
        && fillHeaders(QStringLiteral("Order"), orders) && fillHeaders(QStringLiteral("Payment"), orders)
        && analyze({QStringLiteral("Invoice"), QStringLiteral("Supply"), QStringLiteral("Order"),
                    QStringLiteral("Payment")});
}

// With a count of 1000, document 0 is dated 2020-01-01 and document 999 falls 999 * 1825 / 1000 =
// 1823 days later, on 2024-12-28. The dates thus cover the same five years whatever the count.
QVariantList DataGenerator::headerRow(const QString& table, qint64 i, qint64 count)
{
    // Dates grow with the document, as a firm's documents are entered day after day.
    const QDate date = QDate(kFirstYear, 1, 1).addDays(i * 365 * kYears / qMax<qint64>(1, count));
    const QString owner = textKey(m_random.bounded(kOwners) + 1);
    // An unseen combination starts at 0, so numbers run from 1 without gaps within a table, owner
    // and year.
    const qint64 number = ++m_numbers[table + owner + QString::number(date.year())];
    // A draw of 12345 is stored as 1234500 ten-thousandths, that is 123.45; the factor keeps sums
    // to whole hundredths.
    const qint64 total = qint64(m_random.bounded(100, 1000000)) * 100;
    // A braced list is evaluated left to right, which fixes the order of the draws in it. On
    // average one header in 50 is archived and one in 200 deleted, so that the filters of the
    // measures have something to leave out.
    return {textKey(i + 1),
            number,
            date.toString(Qt::ISODate),
            textKey(qint64(m_random.bounded(quint64(m_customers))) + 1),
            owner,
            qint64(m_random.bounded(1, 6)),
            total,
            qint64(m_random.bounded(50) == 0),
            qint64(m_random.bounded(200) == 0)};
}

bool DataGenerator::fillHeaders(const QString& table, qint64 count)
{
    const QStringList columns {"docid",   "number", "date",    "custid",  "ownerid",
                               "doctype", "total",  "archive", "_deleted"};
    return load(table, columns, count, [&](qint64 i) { return headerRow(table, i, count); });
}

bool DataGenerator::fail(const QString& error)
{
    m_error = error;
    return false;
}

bool DataGenerator::generate(qint64 invoiceLines)
{
    m_invoiceLines = invoiceLines;
    m_customers = qMax<qint64>(1, invoiceLines / 10);
    m_supplyLines = qMax<qint64>(1, invoiceLines / 10);
    // The chain stops at the first table that fails, and m_error keeps its message.
    return fillCustomers() && fillSupplyLines() && fillInvoiceLines()
        && analyze({QStringLiteral("Customer"), QStringLiteral("SupData"), QStringLiteral("InvData")});
}

bool DataGenerator::load(const QString& table, const QStringList& columns, qint64 count, const RowMaker& row)
{
    // Indexes are built once after the load rather than kept up to date row by row.
    const QList<IndexDefinition> tags = m_db.tags(table);
    // Passing no definitions leaves the table without indexes during the load, which is why tags
    // is read beforehand.
    if (!m_db.rebuildIndexes(table, {}) || !m_db.begin_transaction())
        return fail(m_db.lastError());
    BulkInserter inserter(m_db.connection(), table, columns);
    bool ok = true;
    for (qint64 i = 0; ok && i < count; ++i)
        ok = inserter.add(row(i));
    ok = ok && inserter.finish();
    if (!ok) {
        (void)m_db.rollback_transaction();   // the insert's own failure is the one to tell
        return fail(QStringLiteral("%1: %2").arg(table, inserter.error()));
    }
    if (!m_db.commit_transaction() || !m_db.rebuildIndexes(table, tags))
        return fail(m_db.lastError());
    return true;
}

// Draws one of three shapes: surname and first name, a legal form with a quoted word, or a sole
// trader with an initial. The number at the end makes repeats rarer, as the word lists are short.
QString DataGenerator::customerName()
{
    switch (m_random.bounded(3)) {
    case 0:
        return pick(m_random, kSurnames) + QChar(' ') + pick(m_random, kFirstNames)
            + QStringLiteral(" %1").arg(m_random.bounded(1000));
    case 1:
        return pick(m_random, kForms) + QStringLiteral(" «") + pick(m_random, kWords)
            + QStringLiteral("-%1»").arg(m_random.bounded(10000));
    default:
        return QStringLiteral("ИП ") + pick(m_random, kSurnames) + QChar(' ') + pick(m_random, kFirstNames).left(1)
            + QStringLiteral(". %1").arg(m_random.bounded(1000));
    }
}

QVariantList DataGenerator::customerRow(qint64 i, const QString& key)
{
    const QString name = customerName();
    const bool deleted = m_random.bounded(50) == 0;
    // Besides making the row, this collects the first 1000 customers that are not deleted. Both
    // lists grow together, so one index means the same customer in each.
    if (!deleted && m_keys.size() < kSampleSize) {
        m_keys << key;
        m_names << name;
    }
    // Addresses repeat after 200 customers, while 7700000000 + i gives each record its own Inn.
    return {key,
            name,
            name.left(60),
            QStringLiteral("г. Москва, ул. Ленина, д. %1").arg(i % 200 + 1),
            QString::number(7700000000LL + i),
            qint64(m_random.bounded(3)),
            qint64(m_random.bounded(1000000)) * 100,
            qint64(deleted)};
}

bool DataGenerator::fillCustomers()
{
    // Keys are handed out in random order, so that key order is not record order.
    std::vector<qint64> numbers(static_cast<size_t>(m_customers));
    // The numbers are a permutation of 1 to m_customers, so each key occurs once and the random
    // custid of a header names an existing record.
    std::iota(numbers.begin(), numbers.end(), 1);
    // A separate generator keeps the shuffle from using up draws of m_random.
    std::mt19937_64 shuffler(kSeed);
    std::shuffle(numbers.begin(), numbers.end(), shuffler);
    const QStringList columns {"custid", "name", "shortname", "address", "Inn", "type", "saldo", "_deleted"};
    const bool ok = load(QStringLiteral("Customer"), columns, m_customers,
                         [&](qint64 i) { return customerRow(i, textKey(numbers[size_t(i)])); });
    // The samples were taken in record order; the measures want them in no order.
    std::mt19937_64 sampleShuffler(kSeed + 1);
    // Positions are shuffled instead of the texts, so that keys and names are rebuilt in the same
    // order and still match.
    std::vector<int> order(static_cast<size_t>(m_keys.size()));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), sampleShuffler);
    QStringList keys, names;
    for (int i : order) {
        keys << m_keys.at(i);
        names << m_names.at(i);
    }
    m_keys = keys;
    m_names = names;
    return ok;
}

QVariantList DataGenerator::lineAmounts()
{
    const qint64 amount = qint64(m_random.bounded(1, 100)) * kUnit;
    const qint64 price = qint64(m_random.bounded(100, 100000)) * 100;
    // amount is a whole number of units, so the division is exact: 30000 / 10000 * 1200000 =
    // 3600000, or 3 at 120.00 making 360.00.
    const qint64 summa = amount / kUnit * price;
    // Adding 60, half the divisor, rounds to the nearest: 3600000 gives 600000 of VAT, leaving
    // 3000000 as cost.
    const qint64 nds = (summa * 20 + 60) / 120;   // VAT of 20 % contained in the sum
    return {amount, price, summa, nds, summa - nds};
}

bool DataGenerator::fillSupplyLines()
{
    const QStringList columns {"docid",  "itemid", "batch",     "amount", "price",   "summa",
                               "ndssum", "cost",   "remainder", "ship",   "_deleted"};
    return load(QStringLiteral("SupData"), columns, m_supplyLines, [&](qint64 i) {
        const QVariantList amounts = lineAmounts();
        // The line with the highest batch is deleted: new batches must still pass it.
        const bool deleted = i == m_supplyLines - 1 || m_random.bounded(100) == 0;
        // Batch i + 1 occurs once for each line, and fillInvoiceLines() draws from that same
        // range. The five amounts fill the columns from amount to cost; remainder then starts as
        // the full amount and ship as 0.
        return QVariantList {textKey(i / kLinesPerDocument + 1), textKey(m_random.bounded(kItems) + 1), i + 1} + amounts
            + QVariantList {amounts.at(0), qint64(0), qint64(deleted)};
    });
}

bool DataGenerator::fillInvoiceLines()
{
    const QStringList columns {"docid", "itemid", "batch", "amount",  "price",
                               "summa", "ndssum", "cost",  "amount2", "_deleted"};
    return load(QStringLiteral("InvData"), columns, m_invoiceLines, [&](qint64 i) {
        const QVariantList amounts = lineAmounts();
        const qint64 batch = qint64(m_random.bounded(quint64(m_supplyLines))) + 1;
        const bool deleted = m_random.bounded(100) == 0;
        // The repeated first amount goes into amount2, which therefore equals amount.
        return QVariantList {textKey(i / kLinesPerDocument + 1), textKey(m_random.bounded(kItems) + 1), batch} + amounts
            + QVariantList {amounts.at(0), qint64(deleted)};
    });
}

bool DataGenerator::analyze(const QStringList& tables)
{
    // The server's own statistics daemon would have done this by the time a clerk works;
    // SQLite is left as the program leaves it, without statistics.
    if (m_db.kind() != SqlBackend::Kind::PostgreSQL)
        return true;
    QStringList quoted;
    for (const QString& table : tables)
        quoted << SqlBackend::quote(table);
    return m_db.run(QStringLiteral("ANALYZE ") + quoted.join(QStringLiteral(", "))) ? true : fail(m_db.lastError());
}
