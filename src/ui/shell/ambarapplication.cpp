/*
 * Delivers the program's events inside a catch block, so an exception leaving an event handler
 * becomes a decision of ErrorHandler, or a log entry when there is no handler. Two static helpers
 * prepare font substitutes and Qt's Russian texts.
 */
#include "ui/shell/ambarapplication.h"

#include "app/errorhandler.h"
#include "app/errorlog.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

AmbarApplication::AmbarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Each turn of the loop is one delivery of the same event; Retry starts another, and every other
// outcome leaves the loop.
bool AmbarApplication::notify(QObject* receiver, QEvent* event)
{
    // The failed handler may have deleted the receiver. The guard is then null, and a Retry ends
    // as an unhandled event instead of reaching a dead object.
    QPointer<QObject> guard(receiver);
    for (;;) {
        std::exception_ptr failure;
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            failure = std::current_exception();
        }
        // The question is asked outside the catch block, so its own event loop runs
        // with no exception in flight.
        ErrorHandler* handler = ErrorHandler::current();
        if (!handler) {
            const ErrorDetail detail = ErrorDetail::of(failure);
            ErrorLog::logerror(detail.number, detail.method, detail.line, detail);
            return false;
        }
        const ErrorHandler::Action action = handler->handle(failure);
        if (action == ErrorHandler::Action::Retry && guard)
            continue;
        if (action == ErrorHandler::Action::Abort)
            handler->terminate(3);
        return false;
    }
}

void AmbarApplication::substituteFonts()
{
    // The substitutes are tried in the order given, when the named font is not installed.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

bool AmbarApplication::installRussian()
{
    // The application must exist by now, as it owns the translator.
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Without this the empty translator would stay with the application until it ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
