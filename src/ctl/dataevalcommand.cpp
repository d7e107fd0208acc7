#include "ctl/dataevalcommand.h"

#include "ctl/passwordprompt.h"
#include "engine/datafolder.h"

QString DataEvalCommand::synopsis() const
{
    return QStringLiteral("[--data ПАПКА [--alias ПСЕВДОНИМ]] ") + EvalCommand::synopsis();
}

int DataEvalCommand::run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QStringList rest = args;
    QString folderPath;
    QString alias;
    // Only leading options: the expression itself may begin with anything.
    while (rest.size() >= 2 && (rest.first() == QLatin1String("--data") || rest.first() == QLatin1String("--alias"))) {
        (rest.first() == QLatin1String("--data") ? folderPath : alias) = rest.at(1);
        rest.remove(0, 2);
    }
    if (!alias.isEmpty() && folderPath.isEmpty()) {
        err << "ambarctl eval: --alias требует --data\n";
        return kInvalidInput;
    }
    if (folderPath.isEmpty())
        return EvalCommand::run(rest, out, err);
    DataFolder folder(folderPath);
    folder.setPasswordPrompt(PasswordPrompt::forTerminal());
    QString error;
    m_db = folder.open(&error);
    if (!m_db) {
        err << "ambarctl eval: " << error << '\n';
        return kFailure;
    }
    m_context = TableContext::forDatabase(*m_db);
    if (!m_context->setCurrentAlias(alias)) {
        err << "ambarctl eval: нет таблицы с псевдонимом " << alias << '\n';
        return kInvalidInput;
    }
    const int code = EvalCommand::run(rest, out, err);
    m_context.reset();
    m_db.reset();
    return code;
}
