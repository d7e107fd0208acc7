#include "ui/lists/dual.h"

#include "app/methodcall.h"
#include "app/windowpreferences.h"
#include "app/workareas.h"
#include "documents/gridcolumn.h"
#include "engine/table.h"
#include "ui/lists/contx.h"
#include "ui/lists/dualdata.h"
#include "ui/lists/dualfindtarget.h"
#include "ui/lists/duallink.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/mycolumn.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/split.h"

#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

Dual::Dual(QMdiArea* area, const QString& name, QWidget* parent)
    : MdiWindow(parent), m_tree(new ContX(this, QStringLiteral("tree"))),
      m_list(new ContX(this, QStringLiteral("list"))), m_split(new Split(this))
{
    setObjectName(name);
    setMinimumSize(kMinWidth, kMinHeight);
    // The window opens as it was closed, maximised included; its stored place and size
    // are those of the normal state.
    setProperty("forcenormalview", false);
    m_split->setReleased([this] { ReSize(); });
    takeKeysOf(leftGrid());
    takeKeysOf(rightGrid());
    m_list->data()->setLinker([this](const GridDefinition& definition) { linkPanes(definition); });
    attachTo(area);
    if (area) {
        // Until Init knows whether a layout was saved (and the area its size).
        subWindow()->resize(kFirstWidth, kFirstHeight);
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            if (active && active == subWindow())
                refreshSoon();
        });
    }
}

Dual::~Dual()
{
    // The grids let go of their tables before the linked rows go.
    rightGrid()->setTable(nullptr);
    leftGrid()->setTable(nullptr);
}

MyGrid* Dual::leftGrid() const { return m_tree->grid(); }

MyGrid* Dual::rightGrid() const { return m_list->grid(); }

// ---- building -----------------------------------------------------------------------------

bool Dual::Init(const QString& leftAlias, const QString& rightAlias)
{
    Table* left = WorkAreas::instance().table(leftAlias);
    Table* right = WorkAreas::instance().table(rightAlias);
    if (!left || !right)
        return false;
    leftGrid()->setClsid(objectName() + QStringLiteral(".Grid.1"));
    rightGrid()->setClsid(objectName() + QStringLiteral(".Grid.2"));
    leftGrid()->setTable(left);
    leftGrid()->setReadonly(true);
    connect(leftGrid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { followLeft(); });
    TreeGrid(*m_tree->data());
    rightGrid()->setTable(right);
    rightGrid()->setReadonly(true);
    ListGrid(*m_list->data());
    if (m_link) {
        connect(rightGrid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { followRight(); });
    }
    restoreView();
    m_ready = true;
    return true;
}

void Dual::TreeGrid(DualData&) {}

void Dual::ListGrid(DualData&) {}

QObject* Dual::ownerOf(const MyGrid*) const { return nullptr; }

void Dual::linkPanes(const GridDefinition& definition)
{
    // The master is always the left pane: that is what the window is for.
    Table* master = leftGrid()->table();
    Table* child = rightGrid()->table();
    if (!master || !child)
        return;
    auto link = std::make_unique<DualLink>(*master, *child, definition.relation, definition.childOrder);
    if (!link->isValid())
        return;
    m_link = std::move(link);
    m_link->followMaster();
    rightGrid()->setTable(m_link->rows());
    // A find in the right pane looks through every child row and shows its master.
    new DualFindTarget(rightGrid(), this);
}

void Dual::restoreView()
{
    WindowPreferences::ReadListPref(*leftGrid());
    WindowPreferences::ReadListPref(*rightGrid());
    int split = 0;
    if (!WindowPreferences::ReadWindowPref(*this, &split))
        fitFirstOpening();
    if (split != 0)
        m_split->move(split, 0);
    if (m_link) {
        // The saved rows: the master's, then the child's among the master's rows.
        m_link->followMaster();
        m_link->findChild();
        rightGrid()->listModel()->reload();
    }
    ReSize();
}

void Dual::fitFirstOpening()
{
    // Before any layout was saved the window takes the free part of the main window, and
    // the left pane is as wide as its longest entry needs.
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) {
        const QSize free = sub->mdiArea()->viewport()->size();
        if (free.width() >= kMinWidth && free.height() >= kMinHeight)
            sub->setGeometry(0, 0, free.width(), free.height());
    }
    m_split->move(splitForTree(), 0);
}

int Dual::splitForTree() const
{
    ListModel* rows = leftGrid()->listModel();
    if (!rows || rows->columns() == 0)
        return Split::kStart;
    // The first screenfuls are enough to know how wide the names run.
    const int sampled = qMin(rows->rowCount(), 4 * ListModel::kPageSize);
    const QFontMetrics metrics(leftGrid()->font());
    int widest = 0;
    for (int row = 0; row < sampled; ++row)
        widest = qMax(widest, metrics.horizontalAdvance(rows->data(rows->index(row, 0)).toString()));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, leftGrid());
    const int margins = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, leftGrid()) + 12;
    const int wanted = widest + margins + scrollBar + 2 + 1;
    return qBound(int(Split::kStart), wanted, qMax(int(Split::kStart), QWidget::width() / 2));
}

// ---- layout -------------------------------------------------------------------------------

void Dual::ReSize()
{
    const int full = QWidget::height();
    m_split->setGeometry(m_split->x(), 0, m_split->width(), full);
    m_tree->setGeometry(0, 0, qMax(0, m_split->x() - 1), full);
    const int right = m_split->x() + m_split->width();
    m_list->setGeometry(right, 0, qMax(0, QWidget::width() - 1 - right), full);
    m_split->raise();
    stretchTreeColumn();
}

void Dual::stretchTreeColumn()
{
    MyColumn* column = leftGrid()->gridColumn(1);
    if (!column)
        return;
    // The grid is as wide as its pane: it overlaps the pane's inner container by a pixel.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, leftGrid());
    leftGrid()->horizontalHeader()->resizeSection(column->section(), qMax(0, m_tree->width() - 2 - scrollBar));
}

void Dual::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ReSize();
}

// ---- the panes follow each other ------------------------------------------------------------

void Dual::reloadPane(MyGrid* pane)
{
    if (!pane->listModel())
        return;
    pane->listModel()->reload();
    pane->syncToTable();
}

void Dual::followLeft()
{
    if (!m_link || !m_link->followMaster())
        return;
    reloadPane(rightGrid());
    m_link->moveChild();
}

void Dual::followRight()
{
    if (m_link)
        m_link->moveChild();
}

void Dual::Refresh()
{
    m_refreshPending = false;
    reloadPane(leftGrid());
    if (m_link)
        m_link->followMaster(true);
    reloadPane(rightGrid());
    if (m_link)
        m_link->moveChild();
}

void Dual::refreshSoon()
{
    // After the operation that handed the focus back (a document window closing, a
    // deletion asked about) has written its rows.
    if (!m_ready || m_refreshPending || isClosing())
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &Dual::Refresh);
}

void Dual::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        refreshSoon();
}

// ---- showing and closing ----------------------------------------------------------------------

void Dual::Show()
{
    showFrame();
    MyGrid* pane = activePane() ? activePane() : leftGrid();
    pane->setFocus();
    m_activegrid = pane;
    leftGrid()->syncToTable();
    rightGrid()->syncToTable();
}

void Dual::SaveView()
{
    WindowPreferences::SaveListPref(*leftGrid());
    WindowPreferences::SaveListPref(*rightGrid());
    WindowPreferences::SaveWindowPref(*this, m_split->x());
}

// ---- keys and the active pane ---------------------------------------------------------------------

MyGrid* Dual::activePane() const
{
    if (m_activegrid == leftGrid())
        return leftGrid();
    if (m_activegrid == rightGrid())
        return rightGrid();
    return nullptr;
}

QObject* Dual::parentobject() const
{
    MyGrid* pane = activePane();
    return pane ? ownerOf(pane) : nullptr;
}

bool Dual::KeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (listWindowKey(activePane(), key, modifiers))
        return true;
    if (isOpeningEnter(key, modifiers)) {
        OpenOnEnter();
        return true;
    }
    return false;
}

bool Dual::showChildRow(qint64 recno)
{
    if (!m_link || recno <= 0)
        return false;
    Table& child = m_link->child();
    Table* master = leftGrid()->table();
    if (!master || !child.goTo(recno))
        return false;
    const Value key = child.field(m_link->relation());
    if (key != m_link->key()) {
        if (!master->locate(Record {{m_link->relation(), key}}))
            return false;
        leftGrid()->syncToTable();
        followLeft();
    }
    // Moving the master put the child area on the group's first row.
    if (!child.goTo(recno) || !m_link->findChild())
        return false;
    rightGrid()->listModel()->reload();
    rightGrid()->syncToTable();
    return true;
}

void Dual::OpenOnEnter()
{
    if (activePane() == rightGrid() && m_link)
        m_link->moveChild();
    if (QObject* owner = parentobject(); owner && MethodCall::has(owner, QStringLiteral("open")))
        MethodCall::call(owner, QStringLiteral("open"));
}
