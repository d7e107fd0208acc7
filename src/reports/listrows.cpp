/*
 * Streams the rows of a list in one of two modes chosen by the constructor. When the columns are
 * plain fields and there is no condition, only the distinct fields needed are read; otherwise each
 * row is also taken as a record for expressions and the condition. value() is meaningful only
 * after next() has returned true.
 */
#include "reports/listrows.h"

#include "engine/table.h"

// The sheet is kept by reference and must outlive this object.
ListRows::ListRows(const ListSheet& sheet) : m_sheet(sheet), m_cells(sheet.cells())
{
    if (!sheet.table)
        return;
    QStringList fields;
    m_wholeRow = !sheet.forCondition.trimmed().isEmpty();
    for (const ListSheet::Cell& cell : m_cells) {
        if (cell.field.isEmpty()) {
            // A column whose expression failed to parse needs no row data and does not force the
            // whole row; its value is empty.
            m_wholeRow = m_wholeRow || !cell.expression.isNull();
            m_read.append(-1);
            continue;
        }
        // Columns on the same field share one place: name, price, name gives 0, 1, 0.
        qsizetype place = fields.indexOf(cell.field);
        if (place < 0) {
            place = fields.size();
            fields.append(cell.field);
        }
        m_read.append(int(place));
    }
    if (m_wholeRow)
        fields.clear();
    m_stream = std::make_unique<RowStream>(*sheet.table, fields);
    if (m_wholeRow) {
        // Every field is read in the table's order: a column finds its field by name.
        for (int c = 0; c < m_cells.size(); ++c)
            m_read[c] = m_cells[c].field.isEmpty() ? -1 : m_stream->indexOf(m_cells[c].field);
    }
}

bool ListRows::next()
{
    if (!isValid())
        return false;
    while (m_stream->next()) {
        if (!m_wholeRow)
            return true;
        // The record is refreshed first, as both accepted() and value() evaluate against it.
        m_record = m_stream->record();
        if (accepted())
            return true;
    }
    return false;
}

bool ListRows::accepted()
{
    const QString condition = m_sheet.forCondition.trimmed();
    if (condition.isEmpty())
        return true;
    // Parsed at the first row, as an empty list never evaluates the condition.
    if (!m_conditionParsed) {
        m_condition = Expression::parse(condition);
        m_conditionParsed = true;
    }
    return m_sheet.accepts(m_condition, m_record);
}

Value ListRows::value(int column) const
{
    const int place = m_read.at(column);
    if (place >= 0)
        return m_stream->value(place);
    return m_wholeRow ? m_sheet.value(m_cells.at(column), m_record) : Value();
}
