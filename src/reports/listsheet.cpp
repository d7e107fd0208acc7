/*
 * Turns a list's column sources into values and settings for output. A source is first looked up
 * as a field and otherwise evaluated as an expression, with RowContext giving the expression the
 * current row's fields. Single rows can use the Column and Record calls directly; for many rows
 * cells() does the lookup and parsing once, and the Cell and Expression overloads reuse its work.
 */
#include "reports/listsheet.h"

#include "core/expression.h"
#include "core/expressioncontext.h"
#include "engine/table.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The fields of one row under the table's alias.
class RowContext : public ExpressionContext {
public:
    // The record is held by reference, so a context must not outlive the row it was made for.
    RowContext(const Record& record, const QString& alias) : m_record(record), m_alias(alias) {}

    std::optional<Value> field(const QString& alias, const QString& name) const override
    {
        // A name qualified with another table's alias is not found, even if this row has a field
        // of that name; an unqualified name is accepted.
        if (!alias.isEmpty() && alias.compare(m_alias, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return lookup(m_record, name);
    }
    std::optional<Value> variable(const QString&) const override { return std::nullopt; }

    static std::optional<Value> lookup(const Record& record, const QString& name)
    {
        // The exact key is tried first because it needs no scan; the loop over all keys serves
        // names that differ in letter case.
        const auto exact = record.constFind(name);
        if (exact != record.cend())
            return exact.value();
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return std::nullopt;
    }

private:
    const Record& m_record;
    QString m_alias;
};

// Finds the field behind a source that merely wraps it: "(item.name)" loses its parentheses and
// then its alias, leaving "name". A real expression such as "(a + b)" matches no field and gives
// null.
const FieldSchema* fieldOf(const Table* table, const QString& source)
{
    if (!table)
        return nullptr;
    QString name = source.trimmed();
    if (name.startsWith('(') && name.endsWith(')'))
        name = name.mid(1, name.size() - 2).trimmed();
    if (const qsizetype dot = name.indexOf('.'); dot > 0)
        name = name.mid(dot + 1);
    return table->schema().field(name);
}

}   // namespace

QStringList ListSheet::summaryNames() const
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    return summary.split(separators, Qt::SkipEmptyParts);
}

bool ListSheet::isTotalled(const Column& column) const
{
    const QString source = column.source.trimmed();
    const QStringList names = summaryNames();
    // The whole source is compared, parentheses included. As the summary is split at blanks, an
    // expression containing a blank can never match.
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& name) { return name.compare(source, Qt::CaseInsensitive) == 0; });
}

QList<int> ListSheet::displayOrder() const
{
    QList<int> order;
    for (int i = 0; i < columns.size(); ++i)
        order.append(i);
    // A column without an order takes its own place counted from 1. Orders 3, 0, 0 give the keys
    // 3, 2, 3 and the sequence 1, 0, 2; the stable sort keeps equal keys in column order.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const int left = columns[a].order > 0 ? columns[a].order : a + 1;
        const int right = columns[b].order > 0 ? columns[b].order : b + 1;
        return left < right;
    });
    return order;
}

QString ListSheet::pictureOf(const QString& format, const QString& inputMask)
{
    QString f = format.trimmed();
    QString p = inputMask.trimmed();
    // Options in the mask replace the format altogether: format "K" with mask "@Z 999" gives "@Z
    // 999", while format "Z" with mask "999" gives the same text by the other branch.
    if (p.contains('@')) {
        // A mask that is options alone ("@Z") leaves no template.
        const qsizetype blank = p.indexOf(' ');
        f = blank < 0 ? p : p.left(blank);
        p = blank < 0 ? QString() : p.mid(blank + 1).trimmed();
    } else if (!f.isEmpty()) {
        f.prepend('@');
    }
    // The trim removes the joining blank when either part is empty.
    return (f + ' ' + p).trimmed();
}

Value ListSheet::value(const Column& column, const Record& record) const
{
    const QString source = column.source.trimmed();
    if (const auto direct = RowContext::lookup(record, source))
        return *direct;
    if (source.isEmpty())
        return Value();
    RowContext context(record, table ? table->alias() : QString());
    try {
        // The source is parsed anew on each call, which is why exports of many rows go through
        // cells().
        return Expression::evaluate(source, &context);
    } catch (const ExpressionError&) {
        return Value();
    }
}

QList<ListSheet::Cell> ListSheet::cells() const
{
    QList<Cell> result;
    for (const Column& column : columns) {
        Cell cell;
        const QString source = column.source.trimmed();
        if (const FieldSchema* field = table ? table->schema().field(source) : nullptr) {
            // The schema's spelling is stored, not the source's, so that the exact key lookup in
            // value() normally succeeds at once.
            cell.field = field->name();
        } else {
            try {
                cell.expression = Expression::parse(source);
            } catch (const ExpressionError&) {
                // Shown empty, as the list shows a column it cannot compute.
            }
        }
        // Judged by the field behind the source, so "(price)" counts as numeric although its cell
        // is an expression.
        cell.numeric = isNumeric(column);
        cell.memo = isMemo(column);
        result.append(cell);
    }
    return result;
}

Value ListSheet::value(const Cell& cell, const Record& record) const
{
    if (!cell.field.isEmpty()) {
        const auto found = record.constFind(cell.field);
        if (found != record.cend())
            return found.value();
        return RowContext::lookup(record, cell.field).value_or(Value());
    }
    if (cell.expression.isNull())
        return Value();
    RowContext context(record, table ? table->alias() : QString());
    try {
        // A row the expression fails on shows an empty value and the others are unaffected.
        return cell.expression.evaluate(&context);
    } catch (const ExpressionError&) {
        return Value();
    }
}

bool ListSheet::accepts(const Record& record) const
{
    if (forCondition.trimmed().isEmpty())
        return true;
    // Errors in the condition reach the caller, whereas value() swallows them: a condition that
    // cannot be evaluated decides nothing about the row.
    return accepts(Expression::parse(forCondition), record);
}

bool ListSheet::accepts(const Expression& condition, const Record& record) const
{
    RowContext context(record, table ? table->alias() : QString());
    const Value result = condition.evaluate(&context);
    if (!result.isLogical())
        throw ExpressionError(QStringLiteral("условие не логическое: %1").arg(forCondition), 0);
    return result.toBool();
}

bool ListSheet::isNumeric(const Column& column) const
{
    const FieldSchema* field = fieldOf(table, column.source);
    if (!field)
        return false;
    const auto type = field->type();
    return type == FieldSchema::Type::Integer || type == FieldSchema::Type::Currency;
}

bool ListSheet::isMemo(const Column& column) const
{
    const FieldSchema* field = fieldOf(table, column.source);
    return field && field->type() == FieldSchema::Type::Memo;
}

// The field's width is held between 4 and 40 characters, but a longer header still widens the
// column: a 4-letter header over 10 characters gives 10 * 7 + 8 = 78, and 100 characters give 288.
int ListSheet::fittedWidth(const QString& header, int characters)
{
    // Seven pixels an average character of the grid's font, and a margin.
    return (std::max<int>(int(header.size()), std::clamp(characters, 4, 40)) * 7) + 8;
}
