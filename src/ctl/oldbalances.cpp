/*
 * Recomputes three sets of balances from the old tables, all within the constructor. Each compute
 * method first fills its map with the known codes or batches, then adds or subtracts document
 * amounts for keys already there, so a document that names an unknown code changes nothing. Debts
 * come from document totals, while stock and batch remainders come from document lines, joined to
 * their headers where the header matters. A missing table counts as empty.
 */
#include "ctl/oldbalances.h"

#include "ctl/oldfolder.h"

#include <QHash>
#include <functional>

namespace {

// Supplies of opening stock leave the customer's debt alone; reserves move no stock.
constexpr qint64 kOpeningStock = 1;
constexpr qint64 kSupplyReserve = 4;
constexpr qint64 kInvoiceReserve = 5;

// DBF text fields are padded with blanks, so "A12   " and "A12" have to become the same key.
QString key(const Value& value) { return value.toText().trimmed(); }

// One old table read field by field by name; a field the table lacks reads as null.
class Rows {
public:
    explicit Rows(const DbfTable* table) : m_table(table) {}
    // A null table gives 0, which keeps the record loops from reaching live() or get(), where the
    // pointer is used unchecked.
    qint64 count() const { return m_table ? m_table->recordCount() : 0; }
    bool live(qint64 record) const { return !m_table->isDeleted(record); }
    Value get(qint64 record, const char* field) const
    {
        // The lookup is repeated on each call, so callers may ask for fields that some old tables
        // lack.
        const int i = m_table->fieldIndex(QString::fromLatin1(field));
        return i < 0 ? Value() : m_table->value(record, i);
    }

private:
    const DbfTable* m_table;
};

// The headers not marked deleted and not archived, by document key: a line counts once
// for each such header of its key, as a join on the key counts it.
struct Header {
    qint64 doctype = 0;
};
QMultiHash<QString, Header> liveHeaders(const Rows& rows)
{
    // A multi-hash, because two live headers may share a docid and both must be kept.
    QMultiHash<QString, Header> headers;
    for (qint64 r = 0; r < rows.count(); ++r) {
        if (rows.live(r) && !rows.get(r, "archive").toBool())
            headers.insert(key(rows.get(r, "docid")), {rows.get(r, "doctype").toInt()});
    }
    return headers;
}

// Calls `take` with each live line's amount once per live header it joins.
void eachLine(const Rows& lines, const QMultiHash<QString, Header>& headers,
              const std::function<void(qint64 record, const Header& header, Currency amount)>& take)
{
    for (qint64 r = 0; r < lines.count(); ++r) {
        if (!lines.live(r))
            continue;
        const Currency amount = lines.get(r, "amount").toCurrency();
        // A line of amount 5 whose docid has two live headers is taken twice, 10 in all; one whose
        // headers are all deleted or archived is not taken.
        const auto range = headers.equal_range(key(lines.get(r, "docid")));
        for (auto it = range.first; it != range.second; ++it)
            take(r, it.value(), amount);
    }
}

}   // namespace

OldBalances::OldBalances(const OldFolder& folder)
{
    computeCustomers(folder);
    computeItems(folder);
    computeBatches(folder);
}

void OldBalances::computeCustomers(const OldFolder& folder)
{
    const Rows customers(folder.table(QStringLiteral("Customer")));
    for (qint64 r = 0; r < customers.count(); ++r) {
        // Later live rows with the same code are ignored, so a duplicate cannot replace the
        // opening debt. Blank codes are left out.
        const QString id = key(customers.get(r, "custid"));
        // The opening debt is the first live row's of that code.
        if (customers.live(r) && !id.isEmpty() && !m_customers.contains(id))
            m_customers.insert(id, customers.get(r, "saldo").toCurrency());
    }
    // `sign` tells whether a document's total raises (1) or lowers (-1) the customer's debt.
    struct Flow {
        const char* table;
        int sign;
        qint64 skippedType;   // -1: none
    };
    // With a saldo of 100, a supply of 30 and an invoice of 50 the debt is 100 - 30 + 50 = 120. A
    // supply of doctype 1 is passed over, which would leave 150.
    for (const Flow& flow : {Flow {"Supply", -1, kOpeningStock}, Flow {"Invoice", 1, -1}, Flow {"Order", -1, -1},
                             Flow {"Payment", 1, -1}}) {
        const Rows docs(folder.table(QString::fromLatin1(flow.table)));
        for (qint64 r = 0; r < docs.count(); ++r) {
            if (!docs.live(r) || docs.get(r, "archive").toBool())
                continue;
            // The test for a negative skippedType comes first, so flows with -1 take documents of
            // every type.
            if (flow.skippedType >= 0 && docs.get(r, "doctype").toInt() == flow.skippedType)
                continue;
            const auto found = m_customers.find(key(docs.get(r, "custid")));
            if (found == m_customers.end())
                continue;
            const Currency total = docs.get(r, "total").toCurrency();
            *found = flow.sign > 0 ? *found + total : *found - total;
        }
    }
}

void OldBalances::computeItems(const OldFolder& folder)
{
    const Rows items(folder.table(QStringLiteral("Item")));
    // Each live item starts at zero, so one with no movements still appears in the result. A
    // repeated code just sets the same zero again.
    for (qint64 r = 0; r < items.count(); ++r) {
        const QString id = key(items.get(r, "itemid"));
        if (items.live(r) && !id.isEmpty())
            m_items.insert(id, Currency());
    }
    struct Flow {
        const char* header;
        const char* lines;
        int sign;
        qint64 skippedType;
    };
    // Supplies add and invoices subtract, apart from the reserve types 4 and 5. Opening stock
    // (doctype 1) does count here, unlike in the customers' debts.
    for (const Flow& flow :
         {Flow {"Supply", "SupData", 1, kSupplyReserve}, Flow {"Invoice", "InvData", -1, kInvoiceReserve}}) {
        const Rows lines(folder.table(QString::fromLatin1(flow.lines)));
        // The callback captures `lines` by reference, which is fine because eachLine() calls it
        // before returning and does not keep it.
        eachLine(lines, liveHeaders(Rows(folder.table(QString::fromLatin1(flow.header)))),
                 [&](qint64 record, const Header& header, Currency amount) {
                     if (header.doctype == flow.skippedType)
                         return;
                     const auto found = m_items.find(key(lines.get(record, "itemid")));
                     if (found != m_items.end())
                         *found = flow.sign > 0 ? *found + amount : *found - amount;
                 });
    }
}

void OldBalances::computeBatches(const OldFolder& folder)
{
    // Supplied amounts are summed from the live lines alone: no Supply header is consulted, so its
    // archive mark and doctype play no part.
    const Rows supplied(folder.table(QStringLiteral("SupData")));
    for (qint64 r = 0; r < supplied.count(); ++r) {
        // Number 0 means that the line has no batch. Two lines of batch 7 with amounts 10 and 5
        // give 15.
        const qint64 batch = supplied.get(r, "batch").toInt();
        if (supplied.live(r) && batch != 0)
            m_batches[batch] = m_batches.value(batch) + supplied.get(r, "amount").toCurrency();
    }
    const Rows sold(folder.table(QStringLiteral("InvData")));
    // Sales do need a live invoice header, but its type is not tested, so reserves (doctype 5)
    // lower a batch too, unlike an item's stock. From 15, a sold line of 4 leaves 11.
    eachLine(sold, liveHeaders(Rows(folder.table(QStringLiteral("Invoice")))),
             [&](qint64 record, const Header&, Currency amount) {
                 const auto found = m_batches.find(sold.get(record, "batch").toInt());
                 if (found != m_batches.end())
                     *found = *found - amount;
             });
}
