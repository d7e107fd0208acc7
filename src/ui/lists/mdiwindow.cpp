/*
 * Holds a widget in an MDI sub-window, or lets it stand alone, and has frame() choose which of the
 * two is shown, moved and measured. One event filter serves two sources: key presses of registered
 * grids go to KeyPress, while the sub-window's moves, resizes and close box update the remembered
 * geometry or start the closing. Close() and the close box both pass through QueryUnload, which
 * saves the layout, and m_closing keeps that from happening twice. discard() skips the saving.
 */
#include "ui/lists/mdiwindow.h"

#include "core/globals.h"
#include "ui/lists/mygrid.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

MdiWindow::MdiWindow(QWidget* parent) : QWidget(parent) { setFont(QFont(globals().fontname, 8)); }

void MdiWindow::attachTo(QMdiArea* area)
{
    if (!area)
        return;
    // addSubWindow makes this widget a child of the sub-window, so deleting the sub-window deletes
    // this window too.
    m_sub = area->addSubWindow(this);
    m_sub->setAttribute(Qt::WA_DeleteOnClose);
    m_sub->setMinimumSize(minimumFrame());
    // The main window's icon; a main window left without one shows the program's.
    const QIcon icon = area->window()->windowIcon();
    m_sub->setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
    m_sub->move(0, 0);
    m_sub->installEventFilter(this);
}

QWidget* MdiWindow::frame() const { return m_sub ? static_cast<QWidget*>(m_sub.data()) : const_cast<MdiWindow*>(this); }

void MdiWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (m_sub)
        m_sub->setWindowTitle(caption);
}

bool MdiWindow::isMinimisedWindow() const { return frame()->isMinimized(); }

// ---- showing and closing ------------------------------------------------------------------

void MdiWindow::showFrame()
{
    frame()->show();
    if (m_sub && m_sub->mdiArea())
        m_sub->mdiArea()->setActiveSubWindow(m_sub);
}

bool MdiWindow::Close()
{
    if (!QueryUnload())
        return false;
    // Set before the frame goes, so that a close event arriving until the deletion does not save
    // the layout again.
    m_closing = true;
    discard();
    return true;
}

void MdiWindow::discard()
{
    // Hidden at once because deleteLater waits for the event loop; the delay lets a key handler of
    // this window call Close() and still return through a living object.
    frame()->hide();
    if (m_sub)
        m_sub->deleteLater();
    else
        deleteLater();
}

bool MdiWindow::QueryUnload()
{
    SaveView();
    return true;
}

bool MdiWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true here stops the event, so a key that KeyPress used never reaches the grid.
    if (event->type() == QEvent::KeyPress && m_keySources.contains(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyPress(key->key(), key->modifiers()))
            return true;
    }
    if (watched == m_sub && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        rememberNormal();
    if (watched == m_sub && event->type() == QEvent::Close && !m_closing) {
        // The close box: the layout is kept before the window goes.
        m_closing = true;
        if (!QueryUnload()) {
            m_closing = false;
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- keys ---------------------------------------------------------------------------------

void MdiWindow::takeKeysOf(MyGrid* grid)
{
    m_keySources.append(grid);
    grid->installEventFilter(this);
}

bool MdiWindow::listWindowKey(MyGrid* grid, int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Escape && m_escaped)
        return Close();
    if (ctrl && key == Qt::Key_PageUp && grid) {
        grid->goTop();
        return true;
    }
    if (ctrl && key == Qt::Key_PageDown && grid) {
        grid->goBottom();
        return true;
    }
    return false;
}

bool MdiWindow::isOpeningEnter(int key, Qt::KeyboardModifiers modifiers) const
{
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // The keypad modifier is not among those ruled out, so Enter on the numeric keypad counts as
    // plain as well.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && plain && !isMinimisedWindow();
}

// ---- WindowDescription --------------------------------------------------------------------

QRect MdiWindow::normalFrame() const
{
    const QWidget* window = frame();
    // m_normal stays invalid until a normal geometry has been recorded; until then the frame's
    // current geometry is returned, whatever its state.
    if (m_sub && (window->isMaximized() || window->isMinimized()) && m_normal.isValid())
        return m_normal;
    return QRect(window->pos(), window->size());
}

int MdiWindow::top() const { return normalFrame().y(); }

int MdiWindow::left() const { return normalFrame().x(); }

int MdiWindow::height() const { return normalFrame().height(); }

int MdiWindow::width() const { return normalFrame().width(); }

int MdiWindow::state() const
{
    // Qt can hold the minimised and maximised flags together; testing minimised first makes it
    // win.
    if (frame()->isMinimized())
        return Minimised;
    if (frame()->isMaximized())
        return Maximised;
    return Normal;
}

void MdiWindow::setPosition(int top, int left)
{
    // The arguments come as top, left but move() takes x, y: setPosition(40, 10) puts the frame at
    // x 10, y 40.
    frame()->move(left, top);
    rememberNormal();
}

void MdiWindow::setSize(int height, int width)
{
    // No size was stored (the window was closed maximised before it was ever normal):
    // it keeps the size it opened at.
    if (height <= 0 && width <= 0)
        return;
    const QSize minimum = minimumFrame();
    // One missing dimension is raised to the minimum: with a minimum of 200 wide by 100 high,
    // setSize(0, 500) gives 500 by 100.
    frame()->resize(qMax(width, minimum.width()), qMax(height, minimum.height()));
    rememberNormal();
}

void MdiWindow::rememberNormal()
{
    // A hidden frame hears of its new place only when shown, perhaps maximised by then.
    if (m_sub && !m_sub->isMaximized() && !m_sub->isMinimized())
        m_normal = m_sub->geometry();
}

void MdiWindow::setState(int state)
{
    QWidget* window = frame();
    if (state == Minimised)
        window->showMinimized();
    else if (state == Maximised)
        window->showMaximized();
    else if (window->isMinimized() || window->isMaximized())
        window->showNormal();
}
