/*
 * Derives every cell of six old-format tables from the row index alone, so no row has to be
 * remembered while another table is written. Keys agree between tables because both sides repeat
 * the same division and remainder arithmetic; a change to one lambda usually needs its partner
 * changed too. The one precomputed list counts sales per batch, and the supply lines subtract it
 * from the supplied amount. Tables are written first and the container naming them last, stopping
 * at the first failure.
 */
#include "oldfirmgenerator.h"

#include "core/currency.h"
#include "support_oldfolder.h"

#include <QDate>
#include <QDir>

namespace {

// Divides the invoice lines and the batches without a remainder, since the line count is a
// multiple of 100.
constexpr qint64 kLinesPerDocument = 10;
constexpr qint64 kSupplied = 1000;

// Pads the number to eight digits: "_C" and 7 give "_C00000007", ten characters, exactly the width
// of the CUSTID and ITEMID fields.
QString code(const char* prefix, qint64 n)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 8, 10, QChar('0'));
}
Value units(qint64 n) { return Value(Currency::fromInt(n)); }
// Raw currency counts ten-thousandths, so 150 cents become 15000, that is 1.50.
Value money(qint64 cents) { return Value(Currency::fromRaw(cents * 100)); }
// Documents spread over ten years, a number of their own each: no number repeats.
QDate dayOf(qint64 document) { return QDate(2004, 1, 1).addDays(document % 3650); }

}   // namespace

qint64 OldFirmGenerator::rows() const
{
    // Deleted invoice lines are counted too. For 10000 lines: 20 customers and items, 1000
    // batches, 100 supplies, 10000 lines and 1000 invoices, 12120 in all.
    return parties() * 2 + batches() + batches() / kLinesPerDocument + m_lines + m_lines / kLinesPerDocument;
}

bool OldFirmGenerator::write(const QString& folder, QString* error) const
{
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make ") + folder;
        return false;
    }
    const qint64 n = parties();
    const qint64 b = batches();
    // Stored as customer row 0 and named as the owner by each supply and invoice.
    const Value owner(code("_O", 1));
    QList<OldFolderWriter::Table> tables;
    const QList<DbfField> customerFields {DbfField::make("CUSTID", 'C', 10), DbfField::make("NAME", 'C', 60),
                                          DbfField::make("SALDO", 'N', 14, 2), DbfField::make("BITS", 'I')};
    const QList<DbfField> itemFields {DbfField::make("ITEMID", 'C', 10), DbfField::make("NAME", 'C', 60),
                                      DbfField::make("PRICE1", 'N', 14, 2)};
    // What each batch sold, so that its remainder is stated right.
    QList<qint64> sold(b + 1, 0);
    for (qint64 line = 0; line < m_lines; ++line)
        sold[line % b + 1] += deletedLine(line) ? 0 : 1;
    bool ok = OldFolderWriter::writeTable(
        folder, "Customer", 1251, customerFields, n,
        [&](qint64 r) {
            return ValueList {Value(r == 0 ? owner.toText() : code("_C", r)),
                              Value(QStringLiteral("Покупатель №%1").arg(r)), money(r * 37 % 100000),
                              Value(qint64(r == 0 ? 1073741824 : 0))};
        },
        {}, error);
    // The && chain keeps later tables from being written after a failure. Item uses code page 866,
    // the other tables 1251.
    ok = ok
        && OldFolderWriter::writeTable(
             folder, "Item", 866, itemFields, n,
             [&](qint64 r) {
                 return ValueList {Value(code("_I", r)), Value(QStringLiteral("Товар №%1").arg(r)), money(100 + r)};
             },
             {}, error);
    ok = ok
        && OldFolderWriter::writeTable(
             folder, "Supply", 1251, OldFolderWriter::supplyFields(), b / kLinesPerDocument,
             [&](qint64 r) {
                 // Customers are picked from 1 to n - 1, so the owner in row 0 is never its own
                 // supplier. The total equals ten lines of 1000 pieces at 1.00, which is 10000.00.
                 return ValueList {Value(code("_S", r)),
                                   Value(r + 1),
                                   Value(dayOf(r)),
                                   Value(""),
                                   Value(code("_C", 1 + r % (n - 1))),
                                   owner,
                                   Value(qint64(0)),
                                   money(kSupplied * 100 * kLinesPerDocument),
                                   Value(false),
                                   Value::memo(QString())};
             },
             {}, error);
    ok = ok
        && OldFolderWriter::writeTable(
             folder, "SupData", 1251, OldFolderWriter::supDataFields(), b,
             [&](qint64 r) {
                 // Rows 0 to 9 belong to supply 0, rows 10 to 19 to supply 1. Batch numbers start
                 // at 1, hence r + 1 here and in the index into sold.
                 return ValueList {Value(code("_S", r / kLinesPerDocument)),
                                   Value(code("_I", r % n)),
                                   Value(r + 1),
                                   units(kSupplied),
                                   money(100),
                                   money(kSupplied * 100),
                                   units(kSupplied - sold[r + 1])};
             },
             {}, error);
    ok = ok
        && OldFolderWriter::writeTable(
             folder, "Invoice", 1251, OldFolderWriter::invoiceFields(), m_lines / kLinesPerDocument,
             [&](qint64 r) {
                 return ValueList {Value(code("_V", r)),
                                   Value(r + 1),
                                   Value(dayOf(r)),
                                   Value(code("_C", 1 + r % (n - 1))),
                                   owner,
                                   Value(qint64(2)),
                                   money(150 * kLinesPerDocument),
                                   Value::memo(QString()),
                                   Value(false)};
             },
             {}, error);
    ok = ok
        && OldFolderWriter::writeTable(
             folder, "InvData", 1251, OldFolderWriter::invDataFields(), m_lines,
             [&](qint64 r) {
                 const qint64 batch = r % b + 1;
                 return ValueList {Value(code("_V", r / kLinesPerDocument)),
                                   Value(code("_I", (batch - 1) % n)),
                                   Value(batch),
                                   units(1),
                                   money(150),
                                   money(150)};
             },
             deletedLine, error);
    const QStringList names {"Customer", "Item", "Supply", "SupData", "Invoice", "InvData"};
    for (const QString& name : names)
        tables.append({name, QString(), 1251, {}, {}, {}});
    // Reached with the names of the tables above; a table added there must be added to the list as
    // well.
    return ok && OldFolderWriter::writeContainer(folder, tables, error);
}
