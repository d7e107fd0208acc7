/*
 * Checks one data folder in two stages and reports what breaks. The engine's damage report comes
 * first, and the stock and numbering checks run only when its summary is empty. Findings of either
 * stage go to out and end in kFailure, so kSuccess means that both stages found nothing.
 */
#include "ctl/integritycommand.h"

#include "app/errorlog.h"
#include "ctl/passwordprompt.h"
#include "engine/datafolder.h"
#include "trade/integritycheck.h"

namespace {

constexpr int kDamagedNumber = 2091;   // table has become corrupted

}   // namespace

QString IntegrityCommand::summary() const
{
    return QStringLiteral("проверяет остатки партий, номера партий, строки документов и повтор номеров");
}

int IntegrityCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1 || args.first().isEmpty()) {
        err << "ambarctl integrity: укажите одну папку данных\n";
        return kInvalidInput;
    }
    DataFolder folder(args.first());
    // Must precede open(), which is the call that may need the password.
    folder.setPasswordPrompt(PasswordPrompt::forTerminal());
    QString error;
    std::unique_ptr<Database> db = folder.open(&error);
    if (!db) {
        err << "ambarctl integrity: " << error << '\n';
        return kFailure;
    }
    // Failures of open() itself come back through `error`; later engine failures go to the error
    // log.
    db->setFailureLog(&ErrorLog::logEngineFailure);
    // Sums over broken pages would prove nothing: the file itself is checked first.
    const DataFolder::Damage damaged = folder.damage(*db);
    if (!damaged.summary.isEmpty()) {
        // Each detail becomes a log entry of its own, while the console gets just the summary and
        // the log's path.
        for (const QString& detail : damaged.details)
            ErrorLog::logEngineFailure(kDamagedNumber, damaged.summary, detail, QString());
        out << damaged.summary << '\n';
        err << "Подробности записаны в " << ErrorLog::defaultFile() << ".\n";
        return kFailure;
    }
    const QStringList differences = IntegrityCheck(*db).differences();
    for (const QString& difference : differences)
        out << difference << '\n';
    if (!differences.isEmpty())
        return kFailure;
    out << "Нарушений не найдено.\n";
    return kSuccess;
}
