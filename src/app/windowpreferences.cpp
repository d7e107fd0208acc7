/*
 * Keeps layouts as rows of one preference table, each found by a key of current user, identifier
 * and row kind. A save takes the values of a description object, finds or appends its row and then
 * writes into it; a read looks up the same key and hands the fields to the object's setters. Grid
 * columns and list headers add their number to the key, so each has a row of its own. A save and
 * its read must agree on key, field names and scaling, since nothing else ties them together.
 */
#include "app/windowpreferences.h"

#include "app/preferences.h"
#include "app/preferencetable.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "engine/table.h"

namespace {

const QString kUser = QStringLiteral("userid");
const QString kClsid = QStringLiteral("clsid");
const QString kObjtype = QStringLiteral("objtype");
// Has two roles: in column rows it is part of the key and holds the column number; elsewhere it is
// a stored value, the split position of a window, the record number of a grid or the dock position
// of a tool bar.
const QString kIndex = QStringLiteral("index");

// The user is taken from the globals at each call, so after a change of user the rows of the
// earlier one no longer match.
Record keyOf(const QString& id, int kind) { return {{kUser, globals().userid}, {kClsid, id}, {kObjtype, kind}}; }

Record columnKey(const QString& id, int kind, int number)
{
    Record key = keyOf(id, kind);
    key.insert(kIndex, number);
    return key;
}

int intField(const PreferenceTable& table, const QString& name) { return int(table.field(name).toInt()); }

}   // namespace

// A clsid of nothing but spaces counts as missing. The comment is returned as it is and may itself
// be blank, which is why callers test the result before they build a key from it.
QString WindowPreferences::identifier(const QString& clsid, const QString& comment)
{
    return clsid.trimmed().isEmpty() ? comment : clsid;
}

QString WindowPreferences::listIdentifier(const QString& clsid, const QString& containerClsid, const QString& comment)
{
    if (!clsid.trimmed().isEmpty())
        return clsid;
    return containerClsid.trimmed().isEmpty() ? comment : containerClsid;
}

// The text is parsed with the decimal point set in the globals. The fallback to 1 also keeps a
// zero out of the division in `unscaled`.
Decimal WindowPreferences::aspect()
{
    const std::optional<Decimal> value = Decimal::parse(globals().aspect.trimmed(), globals().point);
    return value && *value > Decimal() ? *value : Decimal::fromInt(1);
}

// With an aspect of 1.25 a width of 100 is stored as 80, and read back under an aspect of 1.5 it
// becomes 120. Rounding happens both ways: 101 at 1.25 gives 80.8, stored as 81, which comes back
// from 101.25 as 101.
int WindowPreferences::unscaled(int width) { return int((Decimal::fromInt(width) / aspect()).rounded(0).toInt64()); }

int WindowPreferences::scaled(int width) { return int((Decimal::fromInt(width) * aspect()).rounded(0).toInt64()); }

bool WindowPreferences::SaveWindowPref(const WindowDescription& window, std::optional<int> splitPosition)
{
    const QString id = identifier(window.clsid(), window.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forWriting();
    if (!table || !table->findOrAppend(keyOf(id, Preferences::Window)))
        return false;
    // A minimised window, or one that always opens normal, keeps its last normal place.
    if (window.state() == WindowDescription::Minimised)
        return table->write({{QStringLiteral("state"), window.state()}});
    Record fields {{QStringLiteral("state"), window.state()}, {kIndex, splitPosition.value_or(0)}};
    // A window that forces the normal view but is not normal now skips its place, so that its
    // maximised bounds do not replace the ones it will open with. A window without the property
    // counts as not forcing.
    if (!(window.forceNormalView().value_or(false) && window.state() != WindowDescription::Normal)) {
        fields.insert(QStringLiteral("top"), window.top());
        fields.insert(QStringLiteral("left"), window.left());
        fields.insert(QStringLiteral("height"), window.height());
        fields.insert(QStringLiteral("width"), window.width());
    }
    return table->write(fields);
}

bool WindowPreferences::ReadWindowPref(WindowDescription& window, int* splitPosition)
{
    const QString id = identifier(window.clsid(), window.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forReading();
    if (!table || !table->find(keyOf(id, Preferences::Window)))
        return false;
    window.setPosition(intField(*table, QStringLiteral("top")), intField(*table, QStringLiteral("left")));
    if (splitPosition)
        *splitPosition = intField(*table, kIndex);
    // Without a sizable border only the position and the split come back; the stored state is
    // passed over together with the size.
    if (window.isSizable()) {
        window.setSize(intField(*table, QStringLiteral("height")), intField(*table, QStringLiteral("width")));
        window.setState(window.forceNormalView().value_or(false) ? int(WindowDescription::Normal)
                                                                 : intField(*table, QStringLiteral("state")));
    }
    return true;
}

bool WindowPreferences::SaveListPref(const GridDescription& grid)
{
    const QString id = listIdentifier(grid.clsid(), grid.containerClsid(), grid.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forWriting();
    if (!table)
        return false;
    bool written = true;
    for (int i = 1; i <= grid.columnCount(); ++i) {
        const GridDescription::Column column = grid.column(i);
        // `written` stands last in the chain: if it came first, one failed column would
        // short-circuit the later ones and leave them unsaved. This way every column is tried and
        // a single failure still makes the result false.
        written = table->findOrAppend(columnKey(id, Preferences::GridColumn, i))
            && table->write({{QStringLiteral("order"), column.order},
                             {QStringLiteral("width"), unscaled(column.width)},
                             {QStringLiteral("hide"), !column.visible},
                             {QStringLiteral("state"), column.searchStyle}})
            && written;
    }
    // This key carries no index, because here index is the value: the record the grid's table
    // stands on. A grid whose table is not open saves its columns alone, and that does not count
    // as a failure.
    if (Table* shown = WorkAreas::instance().table(grid.tableAlias()); shown && !grid.tableAlias().isEmpty()) {
        written =
            table->findOrAppend(keyOf(id, Preferences::GridRow)) && table->write({{kIndex, shown->recNo()}}) && written;
    }
    return written;
}

// Answers true once the table can be read, even when no column has a stored row; such columns keep
// the values the grid already had.
bool WindowPreferences::ReadListPref(GridDescription& grid)
{
    const QString id = listIdentifier(grid.clsid(), grid.containerClsid(), grid.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forReading();
    if (!table)
        return false;
    for (int i = 1; i <= grid.columnCount(); ++i) {
        GridDescription::Column column = grid.column(i);
        if (table->find(columnKey(id, Preferences::GridColumn, i))) {
            column.order = intField(*table, QStringLiteral("order"));
            column.width = scaled(intField(*table, QStringLiteral("width")));
            column.visible = !table->field(QStringLiteral("hide")).toBool();
            column.searchStyle = intField(*table, QStringLiteral("state"));
        }
        // Placed after the lookup, so it also covers a column that the grid itself hides and that
        // has no stored row.
        if (!column.visible) {
            column.width = 0;
            column.resizable = false;
        }
        grid.setColumn(i, column);
    }
    if (table->find(keyOf(id, Preferences::GridRow)))
        restoreGridRow(grid, table->field(kIndex).toInt());
    return true;
}

// Moves the record of the shared work area, so whatever else uses that alias moves too. A row
// saved as 50 is ignored when the table now has 40 records, and an empty table refuses any row.
void WindowPreferences::restoreGridRow(const GridDescription& grid, qint64 row)
{
    Table* shown = grid.tableAlias().isEmpty() ? nullptr : WorkAreas::instance().table(grid.tableAlias());
    if (!shown || row < 1 || row > shown->recCount())
        return;
    const qint64 before = shown->recNo();
    // A failed move goes back to the record held before, if there was one.
    if (!shown->goTo(row) && before > 0)
        shown->standOn(before);
}

bool WindowPreferences::SaveListPref(const ListViewDescription& list)
{
    const QString id = listIdentifier(list.clsid(), list.containerClsid(), list.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forWriting();
    if (!table)
        return false;
    bool written = true;
    for (int i = 1; i <= list.headerCount(); ++i) {
        const ListViewDescription::Header header = list.header(i);
        written = table->findOrAppend(columnKey(id, Preferences::ListViewColumn, i))
            && table->write(
                {{QStringLiteral("order"), header.position}, {QStringLiteral("width"), unscaled(header.width)}})
            && written;
    }
    return written;
}

bool WindowPreferences::ReadListPref(ListViewDescription& list)
{
    const QString id = listIdentifier(list.clsid(), list.containerClsid(), list.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forReading();
    if (!table)
        return false;
    for (int i = 1; i <= list.headerCount(); ++i) {
        if (!table->find(columnKey(id, Preferences::ListViewColumn, i)))
            continue;
        // Order and width are replaced together, which is why a header without a stored row is
        // skipped above rather than set to zeros.
        list.setHeader(i,
                       {intField(*table, QStringLiteral("order")), scaled(intField(*table, QStringLiteral("width")))});
    }
    return true;
}

bool WindowPreferences::SaveToolBarPref(const ToolBarDescription& toolbar)
{
    const QString id = identifier(toolbar.clsid(), toolbar.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forWriting();
    if (!table || !table->findOrAppend(keyOf(id, Preferences::ToolBar)))
        return false;
    // Coordinates are stored as they are; only column and header widths go through the scale
    // factor. Visibility is stored inverted, as `hide`, and the read turns it back.
    return table->write({{QStringLiteral("top"), toolbar.top()},
                         {QStringLiteral("left"), toolbar.left()},
                         {kIndex, toolbar.dockPosition()},
                         {QStringLiteral("logical"), toolbar.isDocked()},
                         {QStringLiteral("hide"), !toolbar.isVisible()}});
}

bool WindowPreferences::ReadToolBarPref(ToolBarDescription& toolbar)
{
    const QString id = identifier(toolbar.clsid(), toolbar.comment());
    if (id.trimmed().isEmpty())
        return false;
    std::optional<PreferenceTable> table = PreferenceTable::forReading();
    if (!table || !table->find(keyOf(id, Preferences::ToolBar)))
        return false;
    toolbar.setPosition(intField(*table, QStringLiteral("top")), intField(*table, QStringLiteral("left")));
    toolbar.setDockState(table->field(QStringLiteral("logical")).toBool());
    toolbar.setDockPosition(intField(*table, kIndex));
    toolbar.setShown(!table->field(QStringLiteral("hide")).toBool());
    return true;
}
