/*
 * Describes goods to the document framework and guards them: the constructor fills in the names,
 * forms and key field, and gridDefinition supplies the list columns. Tested turns away an item
 * without a name, and MyDelete asks refuseUsed about supplies first and invoices second. packingOf
 * builds the packing text, which Packing stores in the record and shows in the window.
 */
#include "trade/item.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "core/picture.h"
#include "documents/documentwindows.h"
#include "documents/errors.h"
#include "trade/storagecounts.h"
#include "trade/storagetitle.h"

namespace {

}   // namespace

Item::Item(QObject* container) : Document(container)
{
    name = QStringLiteral("ITEM");
    alias = QStringLiteral("Item");
    formname = QStringLiteral("Item");
    listclsid = QStringLiteral("Item.View.1");
    listcaption = QStringLiteral("Список ");
    // The item's card with its prices; the list is the storage view's goods pane.
    reportform = QStringLiteral("Item");
    listreportform = QStringLiteral("ItemList");
    keyfield = QStringLiteral("ITEMID");
    facemask = 16;
    currentTitle();
}

QString Item::currentTitle()
{
    title = StorageTitle::pick(QString(), QString::fromUtf8(kTitle));
    return title;
}

GridDefinition Item::gridDefinition()
{
    GridDefinition grid;
    grid.childOrder = QStringLiteral("SORT");
    grid.relation = QStringLiteral("GROUPID");
    grid.masterAlias = QStringLiteral("Part");
    grid.columns.append(GridColumn::of(QStringLiteral("name"), QStringLiteral("Товар"), {}, 3));
    grid.columns.append(GridColumn::of(QStringLiteral("unit"), QStringLiteral("Ед.изм")));
    grid.columns.append(GridColumn::of(QStringLiteral("packing"), QStringLiteral("Фасовка")));
    for (int i = 1; i <= 5; ++i)
        grid.columns.append(GridColumn::of(QStringLiteral("Price%1").arg(i), QStringLiteral("Цена %1").arg(i),
                                           QStringLiteral("@Z ") + globals().pic_price));
    return grid;
}

QString Item::packingOf(const Value& pack, const Value& box)
{
    QString text = QStringLiteral("1");
    // The list order puts the pack before the box: 12 and 0 give "1x" followed by the formatted
    // 12, while two zeros leave just "1". Trimming drops any padding from the picture, which would
    // otherwise end up inside the text.
    for (const Value& each : {pack, box}) {
        if (!each.toDecimal().isZero())
            text += QChar('x') + Picture::transform(each, globals().pic_amount).trimmed();
    }
    return text;
}

void Item::Packing()
{
    setField(QStringLiteral("packing"), Value(packingOf(field(QStringLiteral("pack")), field(QStringLiteral("box")))));
    // Without an open window the field is still updated; just the refresh is skipped.
    if (form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}

bool Item::Tested()
{
    currentTitle();
    if (!field(QStringLiteral("name")).toText().trimmed().isEmpty())
        return true;
    ask(QStringLiteral("Наименование товара не указано"), MessageIcon::Information);
    return false;
}

// True means the deletion must stop, which covers a failed count as well as a positive one. A
// failure goes to the error list, whereas references that were found are told to the user in a
// message.
bool Item::refuseUsed(const QString& linesTable, const QString& headerTable)
{
    const std::optional<qint64> lines =
        StorageCounts::linesOfItem(linesTable, headerTable, field(QStringLiteral("itemid")).toText());
    if (!lines) {
        errors()->Add(QStringLiteral("Не удалось проверить ссылки на товар."));
        return true;
    }
    if (*lines == 0)
        return false;
    ask(QStringLiteral("Удалить товар \"%1\" нельзя, на него есть ссылки в документах.")
            .arg(field(QStringLiteral("name")).toText().trimmed()),
        MessageIcon::Exclamation);
    return true;
}

bool Item::MyDelete()
{
    currentTitle();
    // The && stops at the first refusal, so an item found in supplies is not looked up in invoices
    // and the user gets one message at most.
    return !refuseUsed(QStringLiteral("SupData"), QStringLiteral("Supply"))
        && !refuseUsed(QStringLiteral("InvData"), QStringLiteral("Invoice"));
}

void Item::Grid(const Value& ogrid) { gridDefinition().applyTo(ogrid.toObject()); }
