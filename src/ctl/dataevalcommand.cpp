#include "ctl/dataevalcommand.h"

#include "app/application.h"
#include "app/dataconnection.h"
#include "app/setup.h"
#include "app/workareas.h"
#include "ctl/consoleinterface.h"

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
    ConsoleInterface ui(err);
    UserInterface* previous = UserInterface::current();
    UserInterface::setCurrent(&ui);
    const int code = runOnData(folderPath, alias, rest, out, err, ui);
    m_context.reset();
    // Before the Qt application goes, which the SQL drivers need.
    DataConnection::instance().close();
    UserInterface::setCurrent(previous);
    return code;
}

// The folder is connected as the program connects its own, so the library's table
// functions (NewID, MyLock, TableName, the preferences) find the same work areas.
int DataEvalCommand::runOnData(const QString& folderPath, const QString& alias, const QStringList& rest,
                               QTextStream& out, QTextStream& err, UserInterface& ui)
{
    Application::set();
    Application::createGlobals();
    if (!Setup::openDataFolder(folderPath, &ui)) {
        err << "ambarctl eval: данные папки " << folderPath << " не подключены\n";
        return kFailure;
    }
    WorkAreas& areas = WorkAreas::instance();
    m_context = std::make_unique<TableContext>();
    for (const QString& open : areas.aliases())
        m_context->addTable(areas.table(open));
    if (!m_context->setCurrentAlias(alias)) {
        err << "ambarctl eval: нет таблицы с псевдонимом " << alias << '\n';
        return kInvalidInput;
    }
    areas.select(alias);
    return EvalCommand::run(rest, out, err);
}
