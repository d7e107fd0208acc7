/*
 * Sets up the goods group as a document type and protects it: Tested refuses a blank name, and
 * MyDelete lets a group go when the count of its items is zero. The constructor fills in the
 * forms, captions and key field, while gridDefinition gives Grid its single name column.
 */
#include "trade/part.h"

#include "app/userinterface.h"
#include "documents/errors.h"

#include "trade/storagecounts.h"
#include "trade/storagetitle.h"

Part::Part(QObject* container) : Document(container)
{
    name = QStringLiteral("PART");
    alias = QStringLiteral("Part");
    formname = QStringLiteral("Part");
    listclsid = QStringLiteral("Part.View.1");
    listcaption = QStringLiteral("Список ");
    // The group with its goods; the list is the storage view's group pane.
    reportform = QStringLiteral("Group");
    listreportform = QStringLiteral("GroupList");
    keyfield = QStringLiteral("GROUPID");
    facemask = 0;
    currentTitle();
}

QString Part::currentTitle()
{
    title = StorageTitle::pick(QString(), QString::fromUtf8(kTitle));
    return title;
}

GridDefinition Part::gridDefinition()
{
    GridDefinition grid;
    GridColumn column;
    column.source = QStringLiteral("name");
    column.header = QStringLiteral("Группа");
    column.searchStyle = 3;
    column.sortTag = QStringLiteral("Name");
    grid.columns.append(column);
    return grid;
}

bool Part::Tested()
{
    // Brings the title member up to date before a message may be shown.
    currentTitle();
    if (!field(QStringLiteral("name")).toText().trimmed().isEmpty())
        return true;
    ask(QStringLiteral("Наименование группы не указано"), MessageIcon::Information);
    return false;
}

bool Part::MyDelete()
{
    currentTitle();
    const std::optional<qint64> items = StorageCounts::itemsOfGroup(field(QStringLiteral("groupid")).toText());
    // An unknown count is not the same as an empty group: the failure goes to the error list and
    // the deletion is refused, since items might still refer to the group.
    if (!items) {
        errors()->Add(QStringLiteral("Не удалось проверить товары группы."));
        return false;
    }
    if (*items == 0)
        return true;
    ask(QStringLiteral("Удалить группу \"%1\" нельзя, так как она не пустая.")
            .arg(field(QStringLiteral("name")).toText().trimmed()),
        MessageIcon::Exclamation);
    return false;
}

void Part::Grid(const Value& ogrid) { gridDefinition().applyTo(ogrid.toObject()); }
