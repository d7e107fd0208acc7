/*
 * Holds the calculations and table operations that data entry is built on. Tax and unit price are
 * computed in Decimal and rounded once at the end, while sums and row searches run as SQL on the
 * private database where temporary cursors live. replaceLines carries the finished rows back into
 * a document's working cursor, and entryColumns describes the grid in which they are edited.
 */
#include "trade/dataentrymath.h"

#include "core/decimal.h"
#include "core/globals.h"
#include "engine/tempcursor.h"

// The sum already includes the tax, hence the division by 100 plus the rate: 120 at 20 per cent
// contains 120 × 20 / 120 = 20. A rate of -100 would make the divisor zero and returns zero
// instead.
Currency DataEntryMath::containedTax(const Currency& summa, const Currency& rate)
{
    const Decimal hundred = Decimal::fromInt(100);
    const Decimal divisor = hundred + rate.toDecimal();
    if (divisor == Decimal())
        return Currency();
    return (summa.toDecimal() * rate.toDecimal() / divisor).rounded(globals().tax_round).toCurrency();
}

// Zero quantity gives zero rather than a division by zero. With rounding to two places, 100 over 3
// gives 33.33.
Currency DataEntryMath::perUnit(const Currency& summa, const Currency& quantity)
{
    if (quantity == Currency())
        return Currency();
    return (summa.toDecimal() / quantity.toDecimal()).rounded(globals().round).toCurrency();
}

Currency DataEntryMath::workingTotal(TempCursor& working)
{
    Currency total;
    working.setOrder(QString());
    working.scan([&](const Table& line) {
        total += line.field(QStringLiteral("amount")).toCurrency() * line.field(QStringLiteral("price")).toCurrency();
        return true;
    });
    return total;
}

// The column holds money as whole ten-thousandths, so SUM works on integers and fromRaw takes the
// result unchanged: 12.5 and 7.5 are 125000 and 75000, together 200000, which is 20. COALESCE
// turns the NULL of an empty table into 0.
Currency DataEntryMath::sumOf(TempCursor& cursor, const QString& field)
{
    return Currency::fromRaw(
        TempCursor::privateDatabase()
            .scalar(Sql::format("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = 0",
                                {Sql::id(field), Sql::id(cursor.name()), Sql::id(TableSchema::kDeleted)}))
            .value_or(0));
}

qint64 DataEntryMath::rowWhere(TempCursor& cursor, const QString& field, const Value& value)
{
    const FieldSchema* schema = cursor.schema().field(field);
    if (!schema)
        return 0;
    // The schema's type decides how the value is written into the statement, so it compares
    // correctly with the column. MIN picks the lowest record number among duplicates.
    return TempCursor::privateDatabase()
        .scalar(Sql::format("SELECT MIN(%1) FROM %2 WHERE %3 = %4 AND %5 = 0",
                            {Sql::id(TableSchema::kRecno), Sql::id(cursor.name()), Sql::id(field),
                             Sql::value(value, schema->type()), Sql::id(TableSchema::kDeleted)}))
        .value_or(0);
}

bool DataEntryMath::replaceLines(TempCursor& working, TempCursor& rows, const QStringList& fields)
{
    Database& db = TempCursor::privateDatabase();
    QList<Sql> columns;
    for (const QString& field : fields)
        columns << Sql::id(field);
    // One list serves both the INSERT and the SELECT, so the columns of the two tables pair up by
    // name whatever their physical order. Both cursors must have every listed field.
    const Sql list = Sql::join(columns);
    const bool emptied = working.zap();
    const bool copied = emptied
        && bool(db.run(Sql::format("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 <> 0 AND %5 = 0 ORDER BY %6",
                                   {Sql::id(working.name()), list, Sql::id(rows.name()), Sql::id("summa"),
                                    Sql::id(TableSchema::kDeleted), Sql::id(TableSchema::kRecno)})));
    working.goTop();
    return copied;
}

QString DataEntryMath::soldBelowText()
{
    return QStringLiteral("Количество не может быть меньше уже проданного количества");
}

QList<GridColumn> DataEntryMath::entryColumns(bool secondQuantities)
{
    const Globals& g = globals();
    const QString z = QStringLiteral("@Z ");
    QList<GridColumn> columns {
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Наименование"), {}, 3, QStringLiteral("Name")),
        GridColumn::of(QStringLiteral("unit"), QStringLiteral("Ед.изм.")),
        GridColumn::of(QStringLiteral("Price"), QStringLiteral("Цена"), z + g.pic_price),
        GridColumn::of(QStringLiteral("Amount"), QStringLiteral("Кол-во"), z + g.pic_amount),
    };
    if (secondQuantities)
        columns.append(GridColumn::of(QStringLiteral("Amount2"), QStringLiteral("Кол-во 2"), z + g.pic_amount));
    columns.append(GridColumn::of(QStringLiteral("Remainder"), QStringLiteral("Остаток"), z + g.pic_amount));
    if (secondQuantities)
        columns.append(GridColumn::of(QStringLiteral("Remainder2"), QStringLiteral("Остаток 2"), z + g.pic_amount));
    columns.append(GridColumn::of(QStringLiteral("Summa"), QStringLiteral("Сумма"), z + g.pic_summa));
    columns.append(GridColumn::of(QStringLiteral("NDSSum"), QStringLiteral("Сумма НДС"), z + g.pic_summa));
    columns.append(GridColumn::of(QStringLiteral("NDS"), QStringLiteral("Ставка НДС"), z + g.pic_percent));
    // Only prices, quantities and sums are typed; the rest follows from them or from the item.
    static const QStringList typed {QStringLiteral("price"), QStringLiteral("amount"), QStringLiteral("amount2"),
                                    QStringLiteral("summa")};
    // Column sources are spelled in mixed case, so they are lowered before the comparison;
    // otherwise Price would not match price and would become read-only.
    for (GridColumn& column : columns)
        column.readOnly = !typed.contains(column.source.toLower());
    return columns;
}
