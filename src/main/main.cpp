// The program ambar: wires the windows into the application spine and runs it.
// AMBAR_QUIT_AFTER=<seconds> ends a run cleanly after that time (for tests), and
// AMBAR_SCREENSHOT=<file.png> saves a picture of the main window just before.

#include "app/application.h"
#include "app/databasetransactionlevel.h"
#include "app/dataconnection.h"
#include "app/kernel.h"
#include "app/methodcall.h"
#include "app/pluginloader.h"
#include "core/functionlibrary.h"
#include "documents/tradefunctions.h"
#include "system/calculator.h"
#include "trade/pickerswindows.h"
#include "trade/trademodule.h"
#include "ui/dialogs/pickerdialogs.h"
#include "ui/dialogs/setupwindowsui.h"
#include "ui/dialogs/systempromptsui.h"
#include "ui/documents/dataentrywindows.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/lists/storageviewsui.h"
#include "ui/reports/reportwindowsui.h"
#include "ui/shell/ambarapplication.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/widgetinterface.h"

#include <QFont>
#include <QTimer>

int main(int argc, char** argv)
{
    AmbarApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ambar"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambar"));
    AmbarApplication::substituteFonts();
    AmbarApplication::installRussian();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 9));

    MainWindow window;
    WidgetInterface ui(&window);
    UserInterface::setCurrent(&ui);
    // The kernel's list operation opens its lists in the main window; documents open
    // their own windows, and the pickers their modal lists.
    DocumentWindowsUi lists(window.mdiArea());
    DocumentWindows::setCurrent(&lists);
    PickerDialogs pickers;
    PickersWindows::setCurrent(&pickers);
    // The supply and invoice lines are typed in their data entry windows.
    DataEntryWindows::install();
    // The stock type's list: groups and goods side by side in one window.
    StorageViewsUi storage(window.mdiArea());
    StorageViews::setCurrent(&storage);
    // The settings dialog and the boot window of the setup object.
    SetupWindowsUi setupWindows(&window);
    SetupWindows::setCurrent(&setupWindows);
    // Outside programs, archives and mail ask through the program's message boxes.
    SystemPromptsUi systemPrompts(&ui);
    SystemPrompts::setCurrent(&systemPrompts);
    // Plug-ins come last in each pass, once the built-in types and menus exist.
    Kernel::setPlugInLoader(&PlugInLoader::load);
    // Transactions left open by a pass are rolled back on the connected database.
    DatabaseTransactionLevel transactions;
    Application application(&ui, &transactions);
    application.setTablesCloser([] { DataConnection::instance().close(); });
    // The trade rules (balances, batches, numbers) for report and command expressions.
    TradeFunctions::registerAll(FunctionLibrary::instance());
    application.addModule(&TradeModule::registerTypes);
    // The menu bar and the toolbar, built once the document types are registered; the
    // kernel owns the interface, which gives the main menu back when it goes.
    application.addModule([&window](Kernel& kernel) {
        auto* face = new InterFace(&window);
        kernel.adopt(QStringLiteral("interface"), face);
        InterfaceItems::add(*face);
        // The Reports pad, built from the report collection the kernel now holds.
        ReportWindowsUi::install(*face);
        face->setCommand(QStringLiteral("setup"), [&kernel] {
            if (QObject* setup = kernel.member(QStringLiteral("SETUP")))
                MethodCall::call(setup, QStringLiteral("Set"));
        });
        face->setCommand(QStringLiteral("runcalc"), [] { Calculator::runcalc(); });
        face->Show();
        face->follow();
    });

    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("AMBAR_QUIT_AFTER", &ok);
    // AMBAR_SCREENSHOT=<file.png> keeps a picture of the main window as the run ends.
    const QString screenshot = qEnvironmentVariable("AMBAR_SCREENSHOT");
    if (ok && quitAfter > 0)
        QTimer::singleShot(quitAfter * 1000, &window, [&ui, &window, screenshot] {
            if (!screenshot.isEmpty())
                window.grab().save(screenshot);
            ui.endNow();
        });

    const int code = application.main();
    // Before the Qt application goes, which the SQL drivers need.
    DataConnection::instance().close();
    StorageViews::setCurrent(nullptr);
    SetupWindows::setCurrent(nullptr);
    SystemPrompts::setCurrent(nullptr);
    DataEntryWindows::uninstall();
    PickersWindows::setCurrent(nullptr);
    DocumentWindows::setCurrent(nullptr);
    UserInterface::setCurrent(nullptr);
    return code;
}
