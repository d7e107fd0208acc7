#include "ui/lists/view.h"

#include "app/methodcall.h"
#include "app/windowpreferences.h"
#include "app/workareas.h"
#include "ui/lists/mygrid.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

View::View(QMdiArea* area, QWidget* parent) : MdiWindow(parent), m_grid(new MyGrid(this))
{
    setObjectName(QStringLiteral("View"));
    setWindowTitle(QStringLiteral("Список"));
    takeKeysOf(m_grid);
    attachTo(area);
}

View::~View()
{
    m_grid->setTable(nullptr);
    if (m_unusedalias && !m_alias.isEmpty() && WorkAreas::instance().isOpen(m_alias))
        WorkAreas::instance().close(m_alias);
}

void View::setAlias(const QString& alias)
{
    m_alias = alias;
    m_grid->setTable(WorkAreas::instance().table(alias));
}

void View::Show(int style)
{
    if (style == 1 && subWindow())
        subWindow()->setWindowFlags(subWindow()->windowFlags() & ~Qt::WindowMinimizeButtonHint);
    showFrame();
    m_grid->setFocus();
    m_grid->syncToTable();
}

void View::SaveView()
{
    WindowPreferences::SaveWindowPref(*this);
    WindowPreferences::SaveListPref(*m_grid);
}

void View::RestoreView()
{
    m_storedSize = false;
    WindowPreferences::ReadWindowPref(*this);
    WindowPreferences::ReadListPref(*m_grid);
    // Without a stored layout, or with one saved only while the window was minimised or
    // maximised (its state alone), the window takes its default place.
    if (!m_storedSize)
        placeByDefault();
    m_grid->syncToTable();
}

QSize View::sizeHint() const
{
    if (!subWindow() || !subWindow()->mdiArea())
        return QWidget::sizeHint();
    const QSize area = subWindow()->mdiArea()->viewport()->size();
    const QMargins frame = subWindow()->contentsMargins();
    // Wide enough for every column shown (the grid's border lies outside the window),
    // within the area; high enough for a good many rows.
    const int columns = m_grid->horizontalHeader()->length()
        + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid) + 2 * m_grid->frameWidth();
    const int width = qMin(area.width() - frame.left() - frame.right(), qMax(columns, area.width() / 3));
    const int height = area.height() * 3 / 4 - frame.top() - frame.bottom();
    return QSize(width, height);
}

void View::placeByDefault()
{
    QMdiSubWindow* sub = subWindow();
    if (!sub || !sub->mdiArea())
        return;
    sub->move(0, 0);
    sub->resize(sub->sizeHint().expandedTo(minimumFrame()));
}

QVariant View::Print(int what)
{
    // The list's own report form is printed by the print object of the reports, which
    // reaches the window through its owner; the owner prints otherwise.
    QObject* owner = m_parentobject ? m_parentobject.data() : parent();
    if (!owner || !MethodCall::has(owner, QStringLiteral("print")))
        return false;
    const std::optional<Value> result = MethodCall::call(owner, QStringLiteral("print"), {Value(qint64(what))});
    return result ? result->toBool() : false;
}

QVariant View::RightClick(int column)
{
    QObject* owner = m_parentobject ? m_parentobject.data() : parent();
    if (owner && MethodCall::has(owner, QStringLiteral("ShortCutMenu"))) {
        const std::optional<Value> result =
            MethodCall::call(owner, QStringLiteral("ShortCutMenu"), {Value(qint64(column))});
        return result ? result->toBool() : false;
    }
    return false;
}

bool View::KeyPress(int key, Qt::KeyboardModifiers modifiers) { return listWindowKey(m_grid, key, modifiers); }

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setUpdatesEnabled(false);
    layoutGrid();
    if (m_saveviewonresize && isVisible())
        SaveView();
    setUpdatesEnabled(true);
}

void View::layoutGrid()
{
    // The grid's border lies outside the window.
    if (!m_grid->noresize())
        m_grid->setGeometry(-1, -1, QWidget::width() + 2, QWidget::height() + 2);
}

void View::setSize(int height, int width)
{
    m_storedSize = height > 0 && width > 0;
    if (m_storedSize)
        MdiWindow::setSize(height, width);
}
