/*
 * Shows a table as a flat list. addColumn() records how each column is computed and formatted;
 * requery() finds the table, scans its rows and turns every column of each row into text. The
 * lines are a copy: later changes to the table or the columns' expressions appear only after
 * another requery().
 */
#include "ui/controls/olegrid.h"

#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/expression.h"
#include "core/expressionerror.h"
#include "core/picture.h"
#include "engine/table.h"
#include "ui/controls/controllook.h"

#include <QHeaderView>

OleGrid::OleGrid(QWidget* parent) : QTreeWidget(parent)
{
    setFont(ControlLook::programFont());
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
}

Table* OleGrid::table() const
{
    // The source function wins over the alias; with neither, the current work area is shown.
    if (m_source)
        return m_source();
    return m_tag.isEmpty() ? WorkAreas::instance().current() : WorkAreas::instance().table(m_tag);
}

Value OleGrid::evaluate(const Table* table, const QString& expression)
{
    const QString name = expression.trimmed();
    // A plain field name is read directly from the given row. Anything else goes to
    // Expression::evaluate(), which is not handed the row, and a leading '(' forces that path even
    // where a field might match.
    if (table && !name.startsWith(QChar('(')) && table->schema().hasField(name))
        return table->field(name);
    try {
        return Expression::evaluate(name);
    } catch (const ExpressionError&) {
        return Value();   // a column that cannot be computed shows a blank
    }
}

Qt::Alignment OleGrid::qtAlignment(int alignment)
{
    return (alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

void OleGrid::addColumn(int index, const QString& field, const QString& caption, int width, const Value& alignment,
                        const QString& picture)
{
    Column column;
    column.expression = field;
    column.caption = caption.isEmpty() ? field : caption;
    column.width = width;
    column.picture = picture;
    if (alignment.isText()) {
        // The text replaces whatever was passed as the picture argument.
        column.picture = alignment.toText();
        column.alignment = 1;
    } else if (alignment.isNumeric()) {
        column.alignment = int(alignment.toInt());
    } else {
        // The alignment comes from the value the expression has at this moment, so the table
        // should be available before columns are added without an alignment. An expression that
        // fails here gives a blank value and left alignment.
        column.alignment = evaluate(table(), field).isNumeric() ? 1 : 0;
    }
    index = qMax(1, index);
    // Columns are numbered from 1 and may be added out of order: index 3 on an empty list appends
    // three default columns, and the third is then overwritten. Adding an index again replaces
    // that column.
    while (m_columns.size() < index)
        m_columns.append(Column());
    m_columns[index - 1] = column;
    if (columnCount() < index)
        setColumnCount(index);
    QTreeWidgetItem* header = headerItem();
    header->setText(index - 1, column.caption);
    header->setData(index - 1, Qt::UserRole, field);   // the header's key
    header->setTextAlignment(index - 1, qtAlignment(column.alignment));
    this->header()->resizeSection(index - 1, column.width);
}

void OleGrid::requery()
{
    clear();
    Table* t = table();
    // Expressions are evaluated without being given the table, so its work area is selected before
    // the scan. It stays selected afterwards.
    if (!m_source && !m_tag.isEmpty())
        WorkAreas::instance().select(m_tag);
    // The old lines are already cleared, so without a table the list is left empty.
    if (!t)
        return;
    // The lines are made first and put in at once: one layout of the list, not one a line.
    QList<QTreeWidgetItem*> lines;
    t->scan([this, &lines](const Table& row) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns[c];
            QString text = Picture::transform(evaluate(&row, column.expression), column.picture).trimmed();
            item->setText(c, text.isEmpty() ? QStringLiteral(" ") : text);
            item->setTextAlignment(c, qtAlignment(column.alignment));
        }
        lines.append(item);
        return true;
    });
    addTopLevelItems(lines);
}

void OleGrid::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    if (UserInterface* ui = UserInterface::current())
        ui->notify(QStringLiteral("Данные документа"));
}
