/*
 * Keeps copied rows in memory and answers expressions from the row at m_row, so m_row must be set
 * before anything is evaluated. Rows enter through append, whether from a work area or a DBF file,
 * and applyScope can then thin them. Variables, fields of other aliases and functions not answered
 * here go to the outer context, if one is set.
 */
#include "reports/reportdata.h"

#include "core/dbftable.h"
#include "core/expression.h"
#include "engine/table.h"

#include <QFileInfo>

namespace {

// Rows are read in pages of this many: one query each.
constexpr int kPage = 1000;

}   // namespace

ReportData::ReportData(const QString& alias, const QStringList& fields) : m_alias(alias)
{
    for (int i = 0; i < fields.size(); ++i)
        m_fields.insert(fields[i].toUpper(), i);
}

ReportData ReportData::fromTable(Table& table, bool fromCurrent)
{
    QStringList names;
    for (const FieldSchema& field : table.schema().fields())
        names.append(field.name());
    ReportData data(table.alias(), names);
    auto add = [&](qint64 recno, const Record& record) {
        ValueList values;
        values.reserve(names.size());
        for (const QString& name : names)
            values.append(record.value(name));
        data.append(recno, values);
    };
    if (!fromCurrent) {
        table.scan([&](const Table& t) {
            add(t.recNo(), t.record());
            return true;
        });
        return data;
    }
    if (table.eof() || table.recNo() <= 0)
        return data;
    add(table.recNo(), table.record());
    // Moving to the last row read makes the next page continue after it. A short page ends the
    // loop: 2500 further rows come as 1000, 1000 and 500. After exactly 2000, an empty third page
    // ends it, and the size test comes first so that back() is not called on an empty list.
    for (;;) {
        const QList<Table::LinkedRow> rows = table.nextRows(kPage);
        for (const Table::LinkedRow& row : rows)
            add(row.recno, row.values);
        if (rows.size() < kPage || !table.goTo(rows.back().recno))
            break;
    }
    return data;
}

ReportData ReportData::fromDbf(const DbfTable& table, const QString& alias)
{
    QStringList names;
    for (const DbfField& field : table.fields())
        names.append(field.name);
    ReportData data(alias.isEmpty() ? QFileInfo(table.path()).completeBaseName() : alias, names);
    for (qint64 r = 0; r < table.recordCount(); ++r) {
        // Record numbers count from 1 and skipped records keep theirs: with the second of three
        // deleted, the rows held are numbered 1 and 3.
        if (!table.isDeleted(r))
            data.append(r + 1, table.record(r));
    }
    return data;
}

void ReportData::append(qint64 recno, const ValueList& values) { m_rows.append({recno, values}); }

bool ReportData::holds(const QString& condition)
{
    const Value value = Expression::evaluate(condition, this);
    if (!value.isLogical() && !value.isNull())
        throw ExpressionError(QStringLiteral("Условие %1 не логическое").arg(condition));
    return value.toBool();
}

void ReportData::applyScope(const QString& forCondition, const QString& whileCondition)
{
    QList<Row> kept;
    // The loop runs on m_row itself because holds() reads its fields through it, so m_rows must
    // stay untouched until the end. The while condition is tested first and stops the scan for
    // good: values 1, 3, 7, 2 with "for above 1" and "while below 5" keep only 3. If a condition
    // throws, all rows remain, with m_row at the failing one.
    for (m_row = 0; m_row < m_rows.size(); ++m_row) {
        if (!whileCondition.trimmed().isEmpty() && !holds(whileCondition))
            break;
        if (forCondition.trimmed().isEmpty() || holds(forCondition))
            kept.append(m_rows[m_row]);
    }
    m_rows = kept;
    m_row = 0;
}

bool ReportData::isMine(const QString& alias) const
{
    return alias.isEmpty() || alias.compare(m_alias, Qt::CaseInsensitive) == 0;
}

std::optional<Value> ReportData::field(const QString& alias, const QString& name) const
{
    if (isMine(alias) && m_row >= 0 && m_row < m_rows.size()) {
        const auto it = m_fields.constFind(name.toUpper());
        if (it != m_fields.constEnd())
            return m_rows[m_row].values.value(*it);
    }
    // Only a foreign alias is passed outward. A bare name, or one under this alias, that the rows
    // lack gives nullopt here.
    if (!alias.isEmpty() && !isMine(alias) && m_outer)
        return m_outer->field(alias, name);
    return std::nullopt;
}

std::optional<Value> ReportData::variable(const QString& name) const
{
    return m_outer ? m_outer->variable(name) : std::nullopt;
}

std::optional<Value> ReportData::function(const QString& name, const ValueList& args)
{
    const bool own = args.isEmpty() || (args.size() == 1 && args[0].isText() && isMine(args[0].toText().trimmed()));
    if (own) {
        const QString upper = name.toUpper();
        const bool inside = m_row >= 0 && m_row < m_rows.size();
        // Past the last row RECNO is the row count plus one, not the last record number plus one:
        // rows numbered 4, 7 and 9 give 4 there, and EOF is true.
        if (upper == QLatin1String("RECNO"))
            return Value(inside ? m_rows[m_row].recno : qint64(m_rows.size() + 1));
        if (upper == QLatin1String("RECCOUNT"))
            return Value(qint64(m_rows.size()));
        if (upper == QLatin1String("EOF"))
            return Value(!inside);
        if (upper == QLatin1String("BOF"))
            return Value(m_rows.isEmpty());
        if (upper == QLatin1String("DELETED"))
            return Value(false);
    }
    return m_outer ? m_outer->function(name, args) : std::nullopt;
}
