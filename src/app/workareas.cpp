/*
 * Keeps a list of open tables looked up by alias without regard to case. Opening checks the
 * schema, builds the table, takes a shared use of it and only then lists it; removing an area from
 * the list destroys its table and gives that use back. Pointers handed out are therefore dead once
 * their alias is closed.
 */
#include "app/workareas.h"

#include "engine/database.h"
#include "engine/table.h"

// The body runs before the members are destroyed, so the table can still name itself and its
// database here.
WorkAreas::Area::~Area()
{
    if (table)
        table->database().unuseTable(table->name(), LockSpace::Mode::Shared);
}

WorkAreas& WorkAreas::instance()
{
    static WorkAreas areas;
    return areas;
}

// The areas are closed first because their destructors call the old database, which must still
// exist at this point.
void WorkAreas::setDatabase(Database* database)
{
    closeAll();
    m_database = database;
}

int WorkAreas::indexOf(const QString& alias) const
{
    for (int i = 0; i < m_areas.size(); ++i) {
        if (m_areas[i]->alias.compare(alias, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Table* WorkAreas::open(const QString& table, const QString& alias)
{
    const QString name = alias.isEmpty() ? table : alias;
    // The alias alone decides: an area already open under it is returned whatever table it shows.
    if (Table* open = this->table(name))
        return open;
    m_lastError.clear();
    if (!m_database || !m_database->schema(table)) {
        m_lastError = m_database ? QStringLiteral("В базе данных нет таблицы %1").arg(table)
                                 : QStringLiteral("База данных не подключена");
        return nullptr;
    }
    // Until it moves into an Area, an early return destroys the table without giving back a shared
    // use.
    auto opened = std::make_unique<Table>(*m_database, table, name);
    if (!opened->isValid()) {
        m_lastError = opened->lastError();
        return nullptr;
    }
    // Another copy that has the table to itself (a rebuild) keeps it closed here. A lock
    // file that cannot be used at all does not: the table opens, and every lock that a
    // save needs then names the fault.
    if (!m_database->useTable(opened->name(), LockSpace::Mode::Shared)
        && m_database->failure() == Database::Failure::Busy) {
        m_lastError = QStringLiteral("Таблица %1 открыта другим пользователем монопольно").arg(opened->name());
        return nullptr;
    }
    auto area = std::make_shared<Area>();
    area->alias = name;
    area->table = std::move(opened);
    area->table->goTop();
    m_areas.append(area);
    return m_areas.last()->table.get();
}

Table* WorkAreas::table(const QString& alias) const
{
    int i = indexOf(alias);
    return i < 0 ? nullptr : m_areas[i]->table.get();
}

void WorkAreas::close(const QString& alias)
{
    int i = indexOf(alias);
    if (i < 0)
        return;
    m_areas.removeAt(i);
    if (m_selected.compare(alias, Qt::CaseInsensitive) == 0)
        m_selected.clear();
}

void WorkAreas::closeAll()
{
    m_areas.clear();
    m_selected.clear();
}

QStringList WorkAreas::aliases() const
{
    QStringList list;
    for (const auto& area : m_areas)
        list << area->alias;
    return list;
}

void WorkAreas::select(const QString& alias)
{
    int i = indexOf(alias);
    // Keeps the area's own spelling; an unknown alias clears the selection.
    m_selected = i < 0 ? QString() : m_areas[i]->alias;
}
