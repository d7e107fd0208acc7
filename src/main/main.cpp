// The program ambar: wires the windows into the application spine and runs it.
// AMBAR_QUIT_AFTER=<seconds> ends a run cleanly after that time (for tests).

#include "app/application.h"
#include "app/memorytransactionlevel.h"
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
    // Until the database engine reports its own level, nothing is left open between runs.
    MemoryTransactionLevel transactions;
    Application application(&ui, &transactions);

    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("AMBAR_QUIT_AFTER", &ok);
    if (ok && quitAfter > 0)
        QTimer::singleShot(quitAfter * 1000, &window, [&ui] { ui.endNow(); });

    const int code = application.main();
    UserInterface::setCurrent(nullptr);
    return code;
}
