/*
 * Checks one data folder and reports the findings. Warnings come first and do not affect the exit
 * code; the verdict then goes to the error stream with its reasons, or to the output stream when
 * the folder is usable. Engine details go to the error log only.
 */
#include "ctl/checkcommand.h"

#include "app/errorlog.h"
#include "ctl/passwordprompt.h"
#include "engine/datafolder.h"

namespace {

constexpr int kDamagedNumber = 2091;   // table has become corrupted

}   // namespace

QString CheckCommand::summary() const { return QStringLiteral("проверяет, пригодна ли папка данных для работы"); }

int CheckCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // An empty argument, as from an unset shell variable in quotes, is refused like a missing one.
    if (args.size() != 1 || args.first().isEmpty()) {
        err << "ambarctl check: укажите одну папку данных\n";
        return kInvalidInput;
    }
    DataFolder folder(args.first());
    // Set before check(), so that the prompt is already in place when the folder is examined.
    folder.setPasswordPrompt(PasswordPrompt::forTerminal());
    const DataFolder::Findings findings = folder.check();
    for (const QString& warning : findings.warnings)
        warn(err, warning);
    if (!findings.usable()) {
        err << "Папка " << args.first() << " не пригодна для работы:\n";
        for (const QString& problem : findings.problems)
            err << "  " << problem << '\n';
        // The engine's own words are for support, not for the screen.
        for (const QString& detail : findings.details)
            ErrorLog::logEngineFailure(kDamagedNumber, findings.problems.join(QChar(' ')), detail, QString());
        // The log file is named only when something was written to it.
        if (!findings.details.isEmpty())
            err << "Подробности записаны в " << ErrorLog::defaultFile() << ".\n";
        return kFailure;
    }
    out << "Папка данных " << args.first() << " пригодна для работы.\n";
    return kSuccess;
}
