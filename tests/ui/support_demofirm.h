// The demo firm as the window tests open it: the folder the tool builds, its database
// and tables opened as the program opens them at start, and the kernel's types by name.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Document;
class Kernel;

namespace DemoFirmSupport {

// Builds the demo data folder with `ambarctl init --demo`; false when the tool failed.
// `arguments` go to the tool as well (the server and schema of a PostgreSQL firm).
bool build(const QString& folder, const QStringList& arguments = {});
// Opens the folder's database (BASE.sqlite, or the server its BASE.INF names) and the
// tables the program keeps open; null with `error`.
std::unique_ptr<Database> open(const QString& folder, QString* error);
// Lets go of the work areas' database before it is destroyed.
void close();
// The registered document type of that name, or null.
Document* type(const Kernel& kernel, const QString& name);
// Builds the demo data folder with its tables in `schema` of the test server.
bool buildOnServer(const QString& folder, const QString& schema);

}   // namespace DemoFirmSupport
