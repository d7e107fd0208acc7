/*
 * Opens the connected folder's tables and rebuilds their indexes. Both jobs start with
 * UseTables::Init, then go through the database's catalogue by name, while the open tables
 * themselves live in the shared WorkAreas.
 */
#include "app/datastore.h"

#include "app/scopestack.h"
#include "app/setup.h"
#include "app/usetables.h"
#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "engine/database.h"
#include "engine/table.h"

#include <QDir>

namespace DataStore {

bool uses(UserInterface* ui)
{
    ScopeStack::Guard scope(QStringLiteral("uses"));
    Globals& g = globals();
    if (g.tables.trimmed().isEmpty()) {
        // Without a user interface nobody can be asked, so an empty path simply ends in false.
        const QString chosen = ui ? ui->getFolder(QDir::currentPath(), QString(), 1) : QString();
        if (chosen.isEmpty()) {
            if (ui)
                ui->messageBox(QStringLiteral("Не указан путь к файлам данных."), MessageIcon::Stop,
                               QStringLiteral("Подключение данных"));
            return false;
        }
        g.tables = Setup::folder(chosen);
    }
    UseTables tables(ui);
    if (!tables.Init())
        return false;
    for (const QString& name : tables.database()->catalogue().names()) {
        if (!tables.Use(Value(name))) {
            // One table that fails undoes the ones already opened, so the caller finds either all
            // of them or none.
            WorkAreas::instance().closeAll();
            return false;
        }
    }
    return true;
}

bool Reindex(UserInterface* ui)
{
    ScopeStack::Guard scope(QStringLiteral("Reindex"));
    if (ui)
        ui->showInfo(QStringLiteral("Построение индексов"));
    const auto done = [ui](bool result) {
        if (ui)
            ui->hideInfo();
        return result;
    };
    UseTables tables(ui);
    if (!tables.Init())
        return done(false);
    WorkAreas& areas = WorkAreas::instance();
    // Names are noted rather than table pointers, because closeAll comes before the rebuild and
    // the reopening needs only alias and name.
    QList<QPair<QString, QString>> noted;   // alias, table
    for (const QString& alias : areas.aliases())
        noted.append({alias, areas.table(alias)->name()});
    const QString selected = areas.selected();
    areas.closeAll();
    bool ok = true;
    for (const QString& name : tables.database()->catalogue().names()) {
        if (!tables.Reindex(name)) {
            ok = false;
            break;
        }
    }
    // Runs after a failed rebuild too; the isOpen test skips an alias that is already open again.
    for (const auto& [alias, table] : std::as_const(noted)) {
        if (!areas.isOpen(alias))
            areas.open(table, alias);
    }
    areas.select(selected);
    return done(ok);
}

} // namespace DataStore
