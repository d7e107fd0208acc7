/*
 * Holds a grid in a widget that lives in an MDI subwindow or stands alone, and stores its
 * placement and columns between openings. Position, size and state go through frame(), which is
 * the subwindow if there is one and the widget itself otherwise, so the callers need not tell the
 * cases apart. Keys meant for the grid pass through eventFilter() to KeyPress() first. Close() and
 * the subwindow's close box both run QueryUnload(), which saves the layout; m_closing keeps a
 * Close event that comes after Close() from saving again.
 */
#include "ui/view.h"

#include "app/methodcall.h"
#include "app/windowpreferences.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "ui/mygrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

View::View(QMdiArea* area, QWidget* parent)
    : QWidget(parent)
    , m_grid(new MyGrid(this))
{
    setObjectName(QStringLiteral("View"));
    setWindowTitle(QStringLiteral("Список"));
    setFont(QFont(globals().fontname, 8));
    m_grid->installEventFilter(this);   // the window sees every key first
    if (area) {
        m_sub = area->addSubWindow(this);
        m_sub->setAttribute(Qt::WA_DeleteOnClose);
        m_sub->setMinimumSize(m_minwidth, m_minheight);
        // The main window's icon; a main window left without one shows the program's.
        const QIcon icon = area->window()->windowIcon();
        m_sub->setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
        m_sub->move(0, 0);
        m_sub->installEventFilter(this);
    }
}

View::~View()
{
    // The grid is a child widget and is destroyed only after this body has run, so it lets go of
    // the table before the alias is closed.
    m_grid->setTable(nullptr);
    if (m_unusedalias && !m_alias.isEmpty() && WorkAreas::instance().isOpen(m_alias))
        WorkAreas::instance().close(m_alias);
}

QWidget* View::frame() const
{
    return m_sub ? static_cast<QWidget*>(m_sub.data()) : const_cast<View*>(this);
}

void View::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (m_sub)
        m_sub->setWindowTitle(caption);
}

void View::setAlias(const QString& alias)
{
    m_alias = alias;
    m_grid->setTable(WorkAreas::instance().table(alias));
}

void View::Show(int style)
{
    // Changing window flags hides a widget in Qt, so this has to come before show().
    if (style == 1 && m_sub)
        m_sub->setWindowFlags(m_sub->windowFlags() & ~Qt::WindowMinimizeButtonHint);
    frame()->show();
    if (m_sub && m_sub->mdiArea())
        m_sub->mdiArea()->setActiveSubWindow(m_sub);
    m_grid->setFocus();
    m_grid->syncToTable();
}

bool View::Close()
{
    if (!QueryUnload())
        return false;
    m_closing = true;
    // Deletion is left to the event loop because Escape reaches Close() from inside the grid's own
    // key event; deleting at once would destroy the grid while it is still handling that key.
    frame()->hide();
    if (m_sub)
        m_sub->deleteLater();
    else
        deleteLater();
    return true;
}

bool View::QueryUnload()
{
    SaveView();
    return true;
}

void View::SaveView()
{
    WindowPreferences::SaveWindowPref(*this);
    WindowPreferences::SaveListPref(*m_grid);
}

void View::RestoreView()
{
    // Cleared first, so that afterwards it tells whether setSize() received a usable size during
    // the reading.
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
    if (!m_sub || !m_sub->mdiArea())
        return QWidget::sizeHint();
    const QSize area = m_sub->mdiArea()->viewport()->size();
    const QMargins frame = m_sub->contentsMargins();
    // Wide enough for every column shown (the grid's border lies outside the window),
    // within the area; high enough for a good many rows.
    const int columns = m_grid->horizontalHeader()->length()
                        + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid)
                        + 2 * m_grid->frameWidth();
    // In an area 1200 by 800 with 4-pixel margins and columns 300 wide, the width is min(1192,
    // max(300, 400)) = 400 and the height is 600 - 8 = 592.
    const int width = qMin(area.width() - frame.left() - frame.right(), qMax(columns, area.width() / 3));
    const int height = area.height() * 3 / 4 - frame.top() - frame.bottom();
    return QSize(width, height);
}

void View::placeByDefault()
{
    if (!m_sub || !m_sub->mdiArea())
        return;
    m_sub->move(0, 0);
    m_sub->resize(m_sub->sizeHint().expandedTo(QSize(m_minwidth, m_minheight)));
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
        // An empty result, like an owner without the method, counts as not handled.
        const std::optional<Value> result =
            MethodCall::call(owner, QStringLiteral("ShortCutMenu"), {Value(qint64(column))});
        return result ? result->toBool() : false;
    }
    return false;
}

bool View::isMinimisedWindow() const
{
    return frame()->isMinimized();
}

// True means the key is used up and the grid does not get it. Escape counts only while m_escaped
// is set.
bool View::KeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Escape && m_escaped)
        return Close();
    if (ctrl && key == Qt::Key_PageUp) {
        m_grid->goTop();
        return true;
    }
    if (ctrl && key == Qt::Key_PageDown) {
        m_grid->goBottom();
        return true;
    }
    return false;
}

bool View::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyPress(key->key(), key->modifiers()))
            return true;
    }
    if (watched == m_sub && event->type() == QEvent::Close && !m_closing) {
        // The close box: the layout is kept before the window goes.
        m_closing = true;
        // A refusal clears the flag again, so that the next click on the close box asks anew.
        if (!QueryUnload()) {
            m_closing = false;
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void View::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setUpdatesEnabled(false);
    layoutGrid();
    // Resizing a window that is not visible yet is not saved, so placing it before the first show
    // leaves the stored layout alone.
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

int View::top() const
{
    return frame()->y();
}

int View::left() const
{
    return frame()->x();
}

int View::height() const
{
    return frame()->height();
}

int View::width() const
{
    return frame()->width();
}

int View::state() const
{
    // Minimised is tested first because a window can carry both states at once.
    if (frame()->isMinimized())
        return Minimised;
    if (frame()->isMaximized())
        return Maximised;
    return Normal;
}

void View::setPosition(int top, int left)
{
    frame()->move(left, top);
}

void View::setSize(int height, int width)
{
    // A zero or negative side leaves the window as it is and the flag false, which makes
    // RestoreView() use the default place.
    m_storedSize = height > 0 && width > 0;
    if (m_storedSize)
        frame()->resize(qMax(width, m_minwidth), qMax(height, m_minheight));
}

void View::setState(int state)
{
    QWidget* window = frame();
    if (state == Minimised)
        window->showMinimized();
    else if (state == Maximised)
        window->showMaximized();
    else if (window->isMinimized() || window->isMaximized())
        window->showNormal();
}
