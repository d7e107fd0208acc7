/*
 * Runs the ambarctl tool as a child process to build demo data, then opens that data in this
 * process and puts its database into the shared work areas. The caller owns the database that open
 * returns and calls close before destroying it, as the areas were handed a plain pointer.
 */
#include "support_demofirm.h"

#include "app/kernel.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "documents/document.h"
#include "engine/database.h"
#include "engine/datafolder.h"
#include "support/testserver.h"

#include <QProcess>

namespace DemoFirmSupport {

bool build(const QString& folder, const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"),
               QStringList {"init", "--demo", folder} + arguments);
    // The wait comes first: the exit status and code mean something only once the process has
    // ended. A tool that cannot start or overruns the two minutes gives false as well.
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

std::unique_ptr<Database> open(const QString& folder, QString* error)
{
    globals().tables = folder + QChar('/');
    std::unique_ptr<Database> db = DataFolder(folder).open(error);
    if (!db)
        return nullptr;
    WorkAreas::instance().setDatabase(db.get());
    for (const char* table : {"CONFIG", "Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData", "Order",
                              "Payment", "support", "Grant"})
        WorkAreas::instance().open(QString::fromLatin1(table));
    return db;
}

void close() { WorkAreas::instance().setDatabase(nullptr); }

Document* type(const Kernel& kernel, const QString& name)
{
    // The cast answers null both for an unknown name and for an object that is no Document.
    return qobject_cast<Document*>(kernel.RefDocumentName(name));
}

bool buildOnServer(const QString& folder, const QString& schema)
{
    QProcess tool;
    tool.start(QStringLiteral(AMBAR_BINARY_DIR "/src/ctl/ambarctl"),
               QStringList {"init", "--demo", folder} + TestServer::initArguments(schema));
    return tool.waitForFinished(300000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

}   // namespace DemoFirmSupport
