// The program ambar: wires the windows into the application spine and runs it.
// AMBAR_QUIT_AFTER=<seconds> ends a run cleanly after that time (for tests), and
// AMBAR_SCREENSHOT=<file.png> saves a picture of the main window just before.

#include "app/application.h"
#include "app/dataconnection.h"
#include "app/databasetransactionlevel.h"
#include "ui/ambarapplication.h"
#include "ui/mainwindow.h"
#include "ui/widgetinterface.h"

#include <QFont>
#include <QTimer>

int main(int argc, char** argv)
{
    AmbarApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ambar"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambar"));
    AmbarApplication::substituteFonts();
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 9));

    MainWindow window;
    WidgetInterface ui(&window);
    UserInterface::setCurrent(&ui);
    // Transactions left open by a pass are rolled back on the connected database.
    DatabaseTransactionLevel transactions;
    Application application(&ui, &transactions);
    application.setTablesCloser([] { DataConnection::instance().close(); });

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
    UserInterface::setCurrent(nullptr);
    return code;
}
