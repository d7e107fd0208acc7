/*
 * Sorts a list by one column and marks that column's header. A click or a menu choice ends in
 * ShowOrder, which hands the order to the grid and then sets the header's look in the list model.
 * MouseUp must come before Click, because Click tests the stored coordinates to tell a width drag
 * from a sort. The same sortable test guards the click, the menu and ShowOrder.
 */
#include "ui/lists/myheader.h"

#include "engine/database.h"
#include "engine/table.h"
#include "ui/controls/toolpictures.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <algorithm>

namespace {

// How near a section's border a mouse-up counts as a width drag.
constexpr int kSizingMargin = 4;

}   // namespace

MyHeader::MyHeader(MyColumn* column) : QObject(column), m_column(column) { setObjectName(QStringLiteral("Header")); }

QString MyHeader::caption() const { return m_column->grid()->listModel()->headerCaption(m_column->section()); }

void MyHeader::setCaption(const QString& caption)
{
    m_column->grid()->listModel()->setHeaderCaption(m_column->section(), caption);
}

void MyHeader::MouseUp(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    m_xcoord = x;
    m_ycoord = y;
}

// For a section running from 100 to 180, x from 100 to 103 and from 176 to 179 counts as the edge,
// while 104 and 175 do not. A point outside the sections has no index and is no edge.
bool MyHeader::onSizingEdge() const
{
    const QHeaderView* header = m_column->grid()->horizontalHeader();
    const int section = header->logicalIndexAt(m_xcoord);
    if (section < 0)
        return false;
    const int left = header->sectionViewportPosition(section);
    const int right = left + header->sectionSize(section);
    return m_xcoord - left < kSizingMargin || right - m_xcoord <= kSizingMargin;
}

bool MyHeader::sortable() const
{
    const QString tag = m_column->tag().trimmed();
    if (tag.isEmpty())
        return false;
    // A tag the table's index file does not hold cannot order the rows: no sort is offered.
    Table* table = m_column->grid()->table();
    // With no table there are no tags to check against, so a non-empty tag is enough.
    if (!table)
        return true;
    const QList<IndexDefinition> tags = table->database().tags(table->name());
    return std::any_of(tags.cbegin(), tags.cend(), [&tag](const IndexDefinition& definition) {
        return definition.tag.compare(tag, Qt::CaseInsensitive) == 0;
    });
}

void MyHeader::Click()
{
    if (!sortable() || onSizingEdge())
        return;
    Table* table = m_column->grid()->table();
    // An ascending table, or none, gives 2 (descending) and a descending one gives 1: the
    // direction flips from the table's state, not from m_sortorder.
    ShowOrder(table && table->isDescending() ? 1 : 2);
}

QMenu* MyHeader::menu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    menu->addAction(QStringLiteral("Убрать сортировку"))->setData(int(NoSort));
    menu->addSeparator();
    menu->addAction(ToolPictures::icon(QStringLiteral("bin\\images\\tools\\sort1.bmp")),
                    QStringLiteral("По возрастанию"))
        ->setData(int(Ascending));
    menu->addAction(ToolPictures::icon(QStringLiteral("bin\\images\\tools\\sort2.bmp")), QStringLiteral("По убыванию"))
        ->setData(int(Descending));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Ширина колонок"))->setData(int(FitWidths));
    return menu;
}

void MyHeader::RightClick()
{
    if (!sortable())
        return;
    QMenu* popup = menu(m_column->grid());
    const QAction* chosen = popup->exec(QCursor::pos());
    // The action belongs to the menu, so its number is read before the menu is deleted. A
    // dismissed menu gives 0, which choose ignores.
    const int entry = chosen ? chosen->data().toInt() : 0;
    delete popup;
    choose(entry);
}

void MyHeader::choose(int entry)
{
    switch (entry) {
    case NoSort: ShowOrder(0); break;
    case Ascending: ShowOrder(1); break;
    case Descending: ShowOrder(2); break;
    case FitWidths: m_column->grid()->fitColumnWidths(); break;
    default: break;
    }
}

void MyHeader::ShowOrder(int order)
{
    MyGrid* grid = m_column->grid();
    if (order >= 1 && !sortable())
        return;   // the rows keep their order, and the header shows none
    // Numbers below 1 become 0 and those above 1 become 2: -3 gives 0, 7 gives 2.
    const int wanted = order < 1 ? 0 : (order == 1 ? 1 : 2);
    grid->setOrder(m_column, wanted);
    m_sortorder = wanted;
    ListModel::HeaderLook look;
    if (wanted == 1) {
        m_picture = QStringLiteral("Bin\\Images\\Tools\\Sort01.bmp");
        look = {true, QColor(0, 0, 128), ToolPictures::icon(m_picture)};
    } else if (wanted == 2) {
        m_picture = QStringLiteral("Bin\\Images\\Tools\\Sort02.bmp");
        look = {true, QColor(128, 0, 0), ToolPictures::icon(m_picture)};
    } else {
        m_picture.clear();
    }
    grid->listModel()->setHeaderLook(m_column->section(), look);
}

void MyHeader::clearOrder()
{
    // Drops this header's marks alone; the grid's order is not touched here.
    m_sortorder = 0;
    m_picture.clear();
    m_column->grid()->listModel()->setHeaderLook(m_column->section(), ListModel::HeaderLook());
}
