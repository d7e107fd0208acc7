/*
 * Carries out the program's requests to the user with modal dialogs, the main window and a local
 * event loop. Dialogs take their parent from the window in use, so that focus returns there, while
 * captions and messages go to the main window, which must outlive this object. Once endNow() has
 * set the ending flag, questions are answered with zero or an empty text and no new main loop
 * starts, so the program can unwind without waiting for anyone.
 */
#include "ui/shell/widgetinterface.h"

#include "ui/dialogs/chooserdialog.h"
#include "ui/dialogs/infowindow.h"
#include "ui/dialogs/messagebox.h"
#include "ui/dialogs/printers.h"
#include "ui/shell/debugmenu.h"
#include "ui/shell/interface.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/workingwindow.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>

namespace {

// Qt's own file dialogs, which speak Russian with its translation whatever the desktop is.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

}   // namespace

WidgetInterface::WidgetInterface(MainWindow* window) : m_window(window), m_debug(new DebugMenu(window))
{
    // Alt+F10 is bound to no action, so the platform's own use of it never fires.
    auto* none = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F10), window);
    QObject::connect(none, &QShortcut::activated, window, [] {});
}

// The info window has no parent to delete it; deleting null is harmless if it was never shown.
WidgetInterface::~WidgetInterface() { delete m_info.data(); }

void WidgetInterface::endNow()
{
    // The flag is set before the loops end, so code resuming after a dialog cannot open the next
    // one.
    m_ending = true;
    QCoreApplication::exit(0);
}

int WidgetInterface::messageBox(const QString& text, int code, const QString& title)
{
    // Scripted answers need no user, so they are still served while the program is ending.
    if (m_ending && !MessageBox::scripted())
        return 0;
    return MessageBox::show(text, code, title, dialogParent());
}

QWidget* WidgetInterface::dialogParent() const
{
    // Over the window one works in, which has the focus back when the message closes;
    // a message over the main window would bring it above a document window.
    QWidget* over = QApplication::activeModalWidget();
    // A window that stays on top (the find window) would hide a message over any other.
    QWidget* active = QApplication::activeWindow();
    if (!over && active && active->isVisible() && (active->windowFlags() & Qt::WindowStaysOnTopHint))
        over = active;
    if (!over)
        over = WorkingWindow::current() ? WorkingWindow::current()->window() : QApplication::activeWindow();
    // With the main window hidden as well, the dialog opens without a parent.
    if (!over || !over->isVisible())
        over = m_window->isVisible() ? m_window : nullptr;
    return over;
}

int WidgetInterface::choose(const QString& description, const QList<ChooserLine>& lines)
{
    if (m_ending)
        return 0;
    ChooserDialog chooser(description, lines, m_window);
    QObject::connect(&chooser, &ChooserDialog::statusText, m_window,
                     [this](const QString& text) { m_window->setMessage(text); });
    chooser.exec();
    return chooser.selectedKey();
}

QString WidgetInterface::getFile(const QString& extension, const QString& prompt)
{
    if (m_ending)
        return QString();
    // Both spellings are listed for file systems that tell case apart: "Txt" gives "Txt (*.txt
    // *.TXT)".
    const QString filter = extension + QStringLiteral(" (*.") + extension.toLower() + QStringLiteral(" *.")
        + extension.toUpper() + QLatin1Char(')');
    return QFileDialog::getOpenFileName(dialogParent(), prompt, QString(), filter, nullptr, kFileDialogOptions);
}

QString WidgetInterface::getFolder(const QString& start, const QString& description, int flags)
{
    if (m_ending)
        return QString();
    // Flag 1 of the platform's dialog asks for file-system folders only, as ours always does.
    Q_UNUSED(flags);
    return QFileDialog::getExistingDirectory(dialogParent(), description, start,
                                             kFileDialogOptions | QFileDialog::ShowDirsOnly);
}

QString WidgetInterface::getFileEx(const QString& folder, const QString& fileName, const QString& extension,
                                   const QString& title)
{
    if (m_ending)
        return QString();
    // Without an extension the filter stays empty and the dialog shows files of every kind.
    const QString filter = extension.isEmpty() ? QString()
                                               : extension + QStringLiteral(" (*.") + extension.toLower()
            + QStringLiteral(" *.") + extension.toUpper() + QLatin1Char(')');
    // The start path carries the suggested name: folder "/data" and name "a.txt" give
    // "/data/a.txt".
    const QString start = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    return QFileDialog::getOpenFileName(dialogParent(), title, start, filter, nullptr, kFileDialogOptions);
}

// Asks for the keys held down right now; the state kept from the last event may be out of date
// during long work.
Qt::KeyboardModifiers WidgetInterface::keyboardModifiers() const { return QGuiApplication::queryKeyboardModifiers(); }

void WidgetInterface::notify(const QString& text) { m_window->setMessage(text); }

void WidgetInterface::showInfo(const QString& text)
{
    // Created at first use and then only hidden and shown again.
    if (!m_info)
        m_info = new InfoWindow;
    m_info->setText(text.isEmpty() ? QStringLiteral("Немного подождите ...") : text);
    // Centre minus half the window: on a work area of 1920 by 1080 at the origin, a window of 300
    // by 100 goes to 810, 490.
    if (const QScreen* screen = m_window->screen())
        m_info->move(screen->availableGeometry().center() - m_info->rect().center());
    m_info->show();
    // The caller may go on working without returning to the event loop, so pending events are
    // handled here to let the window appear. Clicks and keys stay queued, which keeps commands
    // from starting in the middle of that work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WidgetInterface::hideInfo()
{
    if (m_info)
        m_info->hide();
}

QString WidgetInterface::mainCaption() const { return m_window->windowTitle(); }

void WidgetInterface::setMainCaption(const QString& caption) { m_window->setWindowTitle(caption); }

UserInterface::ActiveWindow WidgetInterface::activeWindow() const
{
    QWidget* active = QApplication::activeModalWidget();
    // The window worked in stays active for the commands while its menus are used.
    if (!active)
        active = WorkingWindow::current() ? WorkingWindow::current()->window() : QApplication::activeWindow();
    // A separate window answers for itself; for the main window the answer comes from its active
    // list below.
    if (active && active != m_window)
        return {active, active->isMinimized()};
    QMdiSubWindow* sub = m_window->mdiArea()->activeSubWindow();
    if (!sub)
        return {};
    // Callers get the widget inside the frame, and the frame itself only when it is empty.
    QObject* content = sub->widget() ? static_cast<QObject*>(sub->widget()) : sub;
    return {content, sub->isMinimized()};
}

QString WidgetInterface::frontmostWindowName() const
{
    // Stacking order runs from the bottom to the top, so the last entry is the front window.
    const QList<QMdiSubWindow*> windows = m_window->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    if (windows.isEmpty())
        return QString();
    QMdiSubWindow* front = windows.last();
    return front->widget() ? front->widget()->objectName() : front->objectName();
}

void WidgetInterface::setWaiting(bool waiting)
{
    // Override cursors are stacked: each call with true needs one with false before the normal
    // cursor returns.
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString WidgetInterface::askPassword(const QString& prompt, const QString& title)
{
    if (m_ending)
        return QString();
    return QInputDialog::getText(m_window->isVisible() ? m_window : nullptr, title, prompt, QLineEdit::Password);
}

void WidgetInterface::applyDesktop(const DesktopLook& look)
{
    m_window->setWindowIcon(look.icon.isEmpty() ? QIcon() : QIcon(look.icon));
    QMdiArea* area = m_window->mdiArea();
    const QPixmap wallpaper = look.wallpaper.isEmpty() ? QPixmap() : QPixmap(look.wallpaper);
    // A picture that cannot be loaded is null and falls through to the colour. The colour number
    // has red in its lowest byte, so 255 is red and 16711680 is blue; a number outside 0 to
    // 0xFFFFFF selects the palette's window colour.
    if (!wallpaper.isNull())
        area->setBackground(QBrush(wallpaper));
    else if (look.backcolor >= 0 && look.backcolor <= 0xFFFFFF)
        area->setBackground(
            QColor(int(look.backcolor & 0xFF), int((look.backcolor >> 8) & 0xFF), int((look.backcolor >> 16) & 0xFF)));
    else
        area->setBackground(QApplication::palette().brush(QPalette::Window));
    // The program's font changes only when both a name and a positive size are given.
    if (!look.fontname.trimmed().isEmpty() && look.fontsize > 0)
        QApplication::setFont(QFont(look.fontname.trimmed(), look.fontsize));
}

qint64 WidgetInterface::systemWindowColor() const
{
    const QColor colour = QApplication::palette().color(QPalette::Base);
    // Packed in the order applyDesktop() unpacks: red lowest, blue highest, so white gives
    // 16777215.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

bool WidgetInterface::printSetup() { return Printers::pageSetup(m_window); }

bool WidgetInterface::printerSelect() { return Printers::select(m_window); }

void WidgetInterface::showMainWindow() { m_window->showMaximized(); }

void WidgetInterface::bringToFront() { m_window->bringToFront(); }

void WidgetInterface::deactivateForm()
{
    if (InterFace* face = InterFace::current())
        face->DeactivateForm();
}

void WidgetInterface::runEventLoop()
{
    if (m_ending)
        return;
    m_quitRequested = false;
    QEventLoop loop;
    // The loop is a local object, so the pointer is valid only while exec() runs and is cleared
    // right after; quitEventLoop() relies on that.
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void WidgetInterface::quitEventLoop()
{
    m_quitRequested = true;
    if (m_loop)
        m_loop->quit();
}

void WidgetInterface::cleanup()
{
    // List windows close first, then other visible top-level windows. The main window stays, and
    // the info window is only hidden so it can be used again.
    m_window->mdiArea()->closeAllSubWindows();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != m_window && widget != m_info && widget->isVisible())
            widget->close();
    }
    hideInfo();
}

void WidgetInterface::setCloseHandler(std::function<bool()> handler) { m_window->setCloseHandler(std::move(handler)); }

void WidgetInterface::enableDebugKey(std::function<void()> addDebug)
{
    if (!m_debugKey)
        m_debugKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F11), m_window);
    // The shortcut is kept between calls, so the earlier handler is disconnected first; otherwise
    // one key press would run both.
    QObject::disconnect(m_debugKey, nullptr, nullptr, nullptr);
    QObject::connect(m_debugKey, &QShortcut::activated, m_window, std::move(addDebug));
}

void WidgetInterface::addDebugMenu() { m_debug->add(); }
