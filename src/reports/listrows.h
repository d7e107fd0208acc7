// ListRows: the rows a list exports, read in the table's current order by one stream of
// the fields its columns need, with each column's value in the current row.
#pragma once

#include "core/expression.h"
#include "engine/rowstream.h"
#include "reports/listsheet.h"

#include <QList>
#include <memory>

class ListRows {
public:
    // Starts the stream over the sheet's table; the table's current row does not move.
    explicit ListRows(const ListSheet& sheet);

    // False with error() when the rows cannot be read.
    bool isValid() const { return m_stream && m_stream->isValid(); }
    QString error() const { return m_stream ? m_stream->error() : QString(); }

    // The next row the list exports (its for condition holds); false at the end or on a
    // failed read (error() is then set). Throws ExpressionError as ListSheet::accepts.
    bool next();
    // The value of the sheet's column `column` in the current row.
    Value value(int column) const;
    const QList<ListSheet::Cell>& cells() const { return m_cells; }

private:
    bool accepted();

    const ListSheet& m_sheet;
    QList<ListSheet::Cell> m_cells;
    QList<int> m_read;   // per column: its field's place in the stream; -1 an expression
    // A column computed from the row, or a for condition, sees every field of the row:
    // the whole row is then read and handed over as a record.
    bool m_wholeRow = false;
    Record m_record;
    std::unique_ptr<RowStream> m_stream;
    Expression m_condition;
    bool m_conditionParsed = false;
};
