/*
 * Runs the typing of supply and invoice lines in a modal list window. install() hands the two show
 * functions to the entry models; each one fills a Setup with the model's caption, columns, rows,
 * cell edits and total, and run() blocks until the window is closed. The edits and the total hold
 * the entry by reference, which works because the view is deleted before the show function
 * returns. The invoice window also brings a temporary menu to the main menu bar, whose items reach
 * the view through a guarded pointer.
 */
#include "ui/documents/dataentrywindows.h"

#include "documents/document.h"
#include "engine/database.h"
#include "engine/sql.h"
#include "engine/tempcursor.h"
#include "trade/datainvin.h"
#include "trade/datasupin.h"
#include "trade/invoice.h"
#include "trade/supply.h"
#include "ui/documents/dataentryview.h"
#include "ui/lists/mygrid.h"
#include "ui/shell/interface.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// Gives null when the document has no form or its form is no widget; the view then runs over no
// window.
QWidget* windowOf(const Document& document) { return qobject_cast<QWidget*>(document.form()); }

// Runs the window modally; it goes once it is closed.
void run(const DataEntryView::Setup& setup, QWidget* over, QMenu* pad = nullptr)
{
    // Guarded, so that a view destroyed during its modal run reads as null here, and deleting null
    // does nothing.
    QPointer<DataEntryView> view = new DataEntryView(setup);
    if (pad)
        DataEntryWindows::fillDataMenu(pad, view);
    view->runModal(over);
    delete view.data();
}

// The row after the current one that holds a quantity or a sum; 0 when none does.
qint64 nextFilledRow(TempCursor& rows)
{
    // The search goes forward only and does not wrap: from row 3, with amounts in rows 2, 5 and 9,
    // it gives 5, and from row 9 it gives 0. Rows marked deleted are passed over.
    const qint64 current = rows.recNo();
    return TempCursor::privateDatabase()
        .scalar(Sql::format("SELECT MIN(%1) FROM %2 WHERE %1 > %3 AND %4 = 0 AND (%5 <> 0 OR %6 <> 0)",
                            {Sql::id(TableSchema::kRecno), Sql::id(rows.name()), Sql::integer(current),
                             Sql::id(TableSchema::kDeleted), Sql::id("amount"), Sql::id("summa")}))
        .value_or(0);
}

// The main menu's extra pad while the invoice's window is open, taken away afterwards.
class DataPad {
public:
    // Without a main window the menu stays null, and run() then skips filling it.
    DataPad()
    {
        InterFace* face = InterFace::current();
        if (!face || !face->window())
            return;
        QMenuBar* bar = face->window()->menuBar();
        m_menu = new QMenu(QStringLiteral("Да&нные"), bar);
        m_menu->setObjectName(QStringLiteral("PadData"));
        QAction* before = nullptr;
        if (QMenu* window = face->popupMenu(QStringLiteral("Window")))
            before = window->menuAction();
        // Placed before the Window menu if that one stands in this bar; with a null position Qt
        // appends the menu at the end.
        bar->insertMenu(before && bar->actions().contains(before) ? before : nullptr, m_menu);
    }
    // The menu is a child of the bar and may have gone with it, hence the guarded pointer.
    // Deleting the menu also takes its title out of the bar.
    ~DataPad() { delete m_menu.data(); }
    QMenu* menu() const { return m_menu; }

private:
    QPointer<QMenu> m_menu;
};

}   // namespace

void DataEntryWindows::install()
{
    DataSupIn::setWindow(&DataEntryWindows::showSupply);
    DataInvIn::setWindow(&DataEntryWindows::showInvoice);
}

void DataEntryWindows::uninstall()
{
    // Empty functions replace both hooks, so the models keep no pointer into the window code.
    DataSupIn::setWindow({});
    DataInvIn::setWindow({});
}

void DataEntryWindows::showSupply(DataSupIn& entry)
{
    DataEntryView::Setup setup;
    setup.caption = DataSupIn::caption();
    setup.layoutKey = DataSupIn::layoutKey();
    setup.columns = DataSupIn::columns();
    setup.rows = entry.rows();
    setup.edits.insert(QStringLiteral("price"),
                       [&entry](qint64 row, const Currency& v) { return entry.setPrice(row, v); });
    setup.edits.insert(QStringLiteral("amount"),
                       [&entry](qint64 row, const Currency& v) { return entry.setAmount(row, v); });
    setup.edits.insert(QStringLiteral("summa"),
                       [&entry](qint64 row, const Currency& v) { return entry.setSumma(row, v); });
    setup.total = [&entry] { return entry.total(); };
    run(setup, windowOf(entry.document()));
}

void DataEntryWindows::showInvoice(DataInvIn& entry)
{
    DataEntryView::Setup setup;
    setup.caption = entry.caption();
    setup.layoutKey = DataInvIn::layoutKey();
    setup.columns = DataInvIn::columns();
    setup.rows = entry.rows();
    setup.edits.insert(QStringLiteral("price"),
                       [&entry](qint64 row, const Currency& v) { return entry.setPrice(row, v); });
    setup.edits.insert(QStringLiteral("amount"),
                       [&entry](qint64 row, const Currency& v) { return entry.setAmount(row, v); });
    // The second quantity is entered for invoices only; the supply window sets no edit for it.
    setup.edits.insert(QStringLiteral("amount2"),
                       [&entry](qint64 row, const Currency& v) { return entry.setAmount2(row, v); });
    setup.edits.insert(QStringLiteral("summa"),
                       [&entry](qint64 row, const Currency& v) { return entry.setSumma(row, v); });
    setup.total = [&entry] { return entry.total(); };
    setup.facemask = InterFace::Modal;
    // Declared before run() and destroyed after it, so the menu is there for the whole modal run
    // and leaves the bar on return.
    DataPad pad;
    run(setup, windowOf(entry.document()), pad.menu());
}

void DataEntryWindows::fillDataMenu(QMenu* menu, DataEntryView* view)
{
    const QPointer<DataEntryView> target = view;
    // The view is tested at each click, since the menu does not own it and either may go first.
    const auto add = [menu, target](const QString& text, const QString& status, auto action) {
        QAction* item = menu->addAction(text);
        item->setStatusTip(status);
        QObject::connect(item, &QAction::triggered, menu, [target, action] {
            if (target)
                action(*target);
        });
    };
    add(QStringLiteral("&Первая строка"), QStringLiteral("Перейти к первой строке списка"),
        [](DataEntryView& v) { v.grid()->goTop(); });
    add(QStringLiteral("П&оследняя строка"), QStringLiteral("Перейти к последней строке списка"),
        [](DataEntryView& v) { v.grid()->goBottom(); });
    add(QStringLiteral("&Следующая заполненная строка"),
        QStringLiteral("Перейти к следующей строке с количеством или суммой"), [](DataEntryView& v) {
            // A table of another kind leaves next at 0, so rows is not touched. The cursor moves
            // first and the grid then follows it; when goTo fails the grid stays where it was.
            auto* rows = dynamic_cast<TempCursor*>(v.grid()->table());
            if (const qint64 next = rows ? nextFilledRow(*rows) : 0; next > 0 && rows->goTo(next))
                v.grid()->syncToTable();
        });
    add(QStringLiteral("&Ширина колонок"), QStringLiteral("Подогнать ширину колонок по содержимому"),
        [](DataEntryView& v) { v.grid()->fitColumnWidths(); });
    menu->addSeparator();
    add(QStringLiteral("&Закончить ввод"), QStringLiteral("Закрыть окно ввода данных"),
        [](DataEntryView& v) { v.Close(); });
}
