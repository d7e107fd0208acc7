/*
 * Registers menu commands as callbacks and follows the application's focus changes to know which
 * window was used last. A command looks up its window and grid only when it runs, so it acts on
 * the list in use at that moment. install() has to come first: until then activeWindow() answers
 * null and no target is found.
 */
#include "ui/shell/listcommands.h"

#include "ui/dialogs/columnform.h"
#include "ui/dialogs/findform.h"
#include "ui/dialogs/gridform.h"
#include "ui/documents/documentform.h"
#include "ui/lists/listgridtarget.h"
#include "ui/lists/mygrid.h"
#include "ui/lists/view.h"
#include "ui/reports/listreportcommands.h"
#include "ui/shell/interface.h"
#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The guarded pointer turns null when the interface deletes its child, so later calls find no
// tracker instead of a dead one.
QPointer<ListCommands>& instance()
{
    static QPointer<ListCommands> commands;
    return commands;
}

}   // namespace

void ListCommands::install(InterFace& face)
{
    instance() = new ListCommands(face.window(), &face);
    face.setCommand(QStringLiteral("myfind"), [] { FindForm::myfind(); });
    face.setCommand(QStringLiteral("grid"), [] { GridForm::run(ListGridTarget::of(gridOf(activeWindow()))); });
    face.setCommand(QStringLiteral("column"), [] { ColumnForm::run(ListGridTarget::of(gridOf(activeWindow()))); });
    // The note is the document's whose window the state follows, also when the item
    // is chosen from the main window's menu.
    face.setCommand(QStringLiteral("note"), [&face] {
        auto* form = qobject_cast<DocumentForm*>(face.activeObject());
        if (!form)
            form = qobject_cast<DocumentForm*>(activeWindow());
        if (form)
            form->editNote();
    });
    ListReportCommands::install(face);
    // The find window works on the grid that last had the focus, the settings commands on the
    // window's `grid`.
    FindForm::setTargetFinder([]() -> GridSettingsTarget* { return ListGridTarget::of(activeGridOf(activeWindow())); });
}

ListCommands::ListCommands(MainWindow* window, QObject* parent) : QObject(parent), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { remember(now); });
}

void ListCommands::remember(QWidget* focused)
{
    // Focus moving to another program arrives as null; the last window is then kept.
    if (!focused)
        return;
    QWidget* window = focused->window();
    // The find window looks for the window below it; menus and tips are not windows one works in.
    if (qobject_cast<FindForm*>(window) || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return;
    m_last = window;
}

QWidget* ListCommands::target() const
{
    // A window since destroyed has cleared m_last, and a hidden one is passed over; both lead back
    // to the main window.
    QWidget* window = m_last ? m_last.data() : static_cast<QWidget*>(m_window.data());
    if (!window || !window->isVisible())
        window = m_window;
    if (!window || window != m_window.data())
        return window;
    // The main window's current list, also while another window of the program is active.
    QMdiSubWindow* sub = m_window->mdiArea()->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

QWidget* ListCommands::activeWindow() { return instance() ? instance()->target() : nullptr; }

MyGrid* ListCommands::gridOf(QObject* window)
{
    if (auto* view = qobject_cast<View*>(window))
        return view->grid();
    // A window without the property yields an empty variant, which becomes a null object and so a
    // null grid.
    return window ? qobject_cast<MyGrid*>(window->property("grid").value<QObject*>()) : nullptr;
}

MyGrid* ListCommands::activeGridOf(QObject* window)
{
    return window ? qobject_cast<MyGrid*>(window->property("activegrid").value<QObject*>()) : nullptr;
}
