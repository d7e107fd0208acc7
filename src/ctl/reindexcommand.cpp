/*
 * Opens one data folder, rebuilds its indexes and turns the outcome into an exit code. Warnings
 * are printed in either case; an overall failure prints its single error, while refused indexes
 * are listed one by one and still make the command fail, although the others were rebuilt.
 */
#include "ctl/reindexcommand.h"

#include "app/errorlog.h"
#include "ctl/passwordprompt.h"
#include "engine/datafolder.h"

QString ReindexCommand::summary() const { return QStringLiteral("перестраивает индексы таблиц по файлу TAGS.INF"); }

int ReindexCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1 || args.first().isEmpty()) {
        err << "ambarctl reindex: укажите одну папку данных\n";
        return kInvalidInput;
    }
    DataFolder folder(args.first());
    folder.setPasswordPrompt(PasswordPrompt::forTerminal());
    QString error;
    std::unique_ptr<Database> db = folder.open(&error);
    if (db)
        db->setFailureLog(&ErrorLog::logEngineFailure);
    QStringList warnings;
    QStringList refused;
    // When the folder did not open, db is null, reindex is not called and error still holds the
    // reason from open.
    const bool done = db && folder.reindex(*db, &error, &warnings, &refused);
    for (const QString& warning : warnings)
        warn(err, warning);
    if (!done) {
        err << "ambarctl reindex: " << error << '\n';
        return kFailure;
    }
    for (const QString& line : refused)
        err << "Ошибка: " << line << '\n';
    if (!refused.isEmpty()) {
        out << "Остальные индексы перестроены по " << DataFolder::kTagsInf << ".\n";
        return kFailure;
    }
    out << "Индексы перестроены по " << DataFolder::kTagsInf << ".\n";
    return kSuccess;
}
