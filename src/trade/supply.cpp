/*
 * Sets up the supply document type, with its defaults, its checks before saving and its list. The
 * constructor names the forms and creates the SupplyData lines, Default fills a new record, and
 * Tested stops at the first failed check with a message. Grid applies the shared grid definition,
 * whose row style asks PaintSupply for a colour by type and archive mark. GetData runs the
 * separate goods entry on this document.
 */
#include "trade/supply.h"

#include "app/userinterface.h"
#include "core/globals.h"
#include "core/profile.h"
#include "documents/documentwindows.h"
#include "documents/recordaccess.h"
#include "documents/traderules.h"
#include "trade/datasupin.h"
#include "trade/supplydata.h"

#include <QDate>

Supply::Supply(QObject* container) : MyDocument(container)
{
    name = alias = formname = QStringLiteral("SUPPLY");
    title = QStringLiteral("Поставка");
    listclsid = QStringLiteral("SUPPLY.View.1");
    listcaption = QStringLiteral("Список поставок");
    // The forms every data folder is given (Reports): the receipt of goods and the list.
    reportform = QStringLiteral("Supply");
    listreportform = QStringLiteral("SupList");
    keyfield = QStringLiteral("DOCID");
    // Three separate bits, 112 together.
    facemask = 16 + 32 + 64;
    documentoption = QStringLiteral("SupOptn");
    m_data = BaseClass::make<SupplyData>(this);
}

bool Supply::Default()
{
    defaultOwnerDateAndNumber();
    // Type 2 is neither greyed nor green in the list and needs no reserve check in Tested.
    setField(QStringLiteral("doctype"), Value(2));
    setField(QStringLiteral("cashtype"), Value(2));
    return true;
}

bool Supply::Tested()
{
    if (field(QStringLiteral("date")).toDate().isNull())
        return refuse(QStringLiteral("Не указана дата оприходования."));
    if (field(QStringLiteral("name")).toText().trimmed().isEmpty())
        return refuse(QStringLiteral("Не указан поставщик."));
    // A zero total counts as unfilled, so lines that add up to zero are refused too.
    if (field(QStringLiteral("total")).toCurrency() == Currency())
        return refuse(QStringLiteral("Документ не заполнен"));
    // Checked again at saving, whichever way the type was set. Other types skip it, and without
    // trade rules it passes.
    if (field(QStringLiteral("doctype")).toInt() == 4) {
        std::optional<TradeRules> rules = TradeRules::forWorkAreas();
        if (rules && !rules->CanSupplyBeReserved(field(QStringLiteral("docid")).toText()))
            return refuse(
                QStringLiteral("Невозможно перевести поставку в резерв, так как часть товара поставки продана"));
    }
    return true;
}

GridDefinition Supply::gridDefinition()
{
    const Globals& g = globals();
    GridDefinition grid;
    grid.columns = {
        GridColumn::of(QStringLiteral("Date"), QStringLiteral("Дата"), QString(), 0, QStringLiteral("Date")),
        GridColumn::of(QStringLiteral("Number"), QStringLiteral("Номер"), g.pic_number, 0, QStringLiteral("number")),
        GridColumn::of(QStringLiteral("name"), QStringLiteral("Поставщик"), QString(), 3, QStringLiteral("name")),
        GridColumn::of(QStringLiteral("Total"), QStringLiteral("Сумма"), g.pic_total, 0, QString()),
    };
    grid.summary = summaryColumn();
    // Captures nothing, so the definition can outlive this call.
    grid.rowStyle = [](const Record& row) {
        // The default black serves as a marker for "no colour of its own": when PaintSupply hands
        // it back, the foreground stays unset and the column's colour applies.
        const RowColour normal;
        const RowColour colour = PaintSupply(normal, RecordAccess::get(row, QStringLiteral("doctype")),
                                             RecordAccess::get(row, QStringLiteral("archive")));
        GridRowStyle style;
        if (!(colour == normal))
            style.foreground = GridRowStyle::Colour {colour.red, colour.green, colour.blue};
        return style;
    };
    return grid;
}

void Supply::Grid(const Value& ogrid) { gridDefinition().applyTo(ogrid.toObject()); }

RowColour Supply::PaintSupply(const RowColour& normal, const Value& doctype, const Value& archive)
{
    const qint64 type = doctype.toInt();
    // The archive mark is tested before the reserve, so an archived supply of type 4 is grey, not
    // green.
    if (archive.toBool() || type == 1)
        return {192, 192, 192};
    if (type == 4)
        return {0, 128, 0};
    return normal;
}

void Supply::GetData()
{
    DataSupIn entry(*this);
    entry.run();
    // Without an open form there is no window to refresh.
    if (form()) {
        Calculate();
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
    }
}
