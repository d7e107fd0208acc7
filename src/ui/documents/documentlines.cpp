/*
 * Lays out a five-column list of a document's lines and feeds it through a source function that
 * asks the bound Contents for its current cursor, so no cursor is kept here.
 */
#include "ui/documents/documentlines.h"

#include "core/globals.h"
#include "documents/contents.h"
#include "documents/document.h"
#include "engine/tempcursor.h"

DocumentLines::DocumentLines(QWidget* parent) : OleGrid(parent)
{
    setObjectName(QStringLiteral("lines"));
    // Every line is one line of text: the list need not measure each to lay them out.
    setUniformRowHeights(true);
    const Globals& g = globals();
    addColumn(1, QStringLiteral("Name"), QStringLiteral("Наименование"), 230, Value(qint64(0)));
    addColumn(2, QStringLiteral("Unit"), QStringLiteral("Ед.изм"), 60, Value(qint64(0)));
    addColumn(3, QStringLiteral("Price"), QStringLiteral("Цена"), 80, Value(qint64(1)), g.pic_price);
    addColumn(4, QStringLiteral("Amount"), QStringLiteral("Кол-во"), 80, Value(qint64(1)), g.pic_amount);
    addColumn(5, QStringLiteral("Summa"), QStringLiteral("Сумма"), 100, Value(qint64(1)), g.pic_summa);
}

void DocumentLines::bindTo(Contents* lines)
{
    m_lines = lines;
    // The lines are held by a guarded pointer: once they are destroyed the source gives null
    // instead of following a dead object.
    setSource([this]() -> Table* { return m_lines ? m_lines->cursor() : nullptr; });
}

QString DocumentLines::cellText(int row, int column) const
{
    const QTreeWidgetItem* line = topLevelItem(row);
    // A row outside the list has no item and reads as an empty text.
    return line ? line->text(column) : QString();
}
