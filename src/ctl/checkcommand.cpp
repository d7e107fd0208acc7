#include "ctl/checkcommand.h"

#include "ctl/passwordprompt.h"
#include "engine/datafolder.h"

QString CheckCommand::summary() const
{
    return QStringLiteral("проверяет, пригодна ли папка данных для работы");
}

int CheckCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1 || args.first().isEmpty()) {
        err << "ambarctl check: укажите одну папку данных\n";
        return kInvalidInput;
    }
    DataFolder folder(args.first());
    folder.setPasswordPrompt(PasswordPrompt::forTerminal());
    const DataFolder::Findings findings = folder.check();
    for (const QString& warning : findings.warnings)
        err << "Предупреждение: " << warning << '\n';
    if (!findings.usable()) {
        err << "Папка " << args.first() << " не пригодна для работы:\n";
        for (const QString& problem : findings.problems)
            err << "  " << problem << '\n';
        return kFailure;
    }
    out << "Папка данных " << args.first() << " пригодна для работы.\n";
    return kSuccess;
}
