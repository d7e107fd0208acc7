/*
 * Builds a ListSheet from a document type without opening a window. open() connects the folder,
 * registers the trade types in a kernel, finds the type by name and opens its table. It then
 * passes this object to the type's Grid hook, which hands the columns back through
 * applyGridDefinition(). The sheet points at the open table, so it is usable only while this
 * object lives.
 */
#include "ctl/listsource.h"

#include "app/application.h"
#include "app/dataconnection.h"
#include "app/kernel.h"
#include "app/setup.h"
#include "app/workareas.h"
#include "documents/document.h"
#include "documents/gridcolumn.h"
#include "engine/table.h"
#include "trade/trademodule.h"

ListSource::ListSource(UserInterface* ui) : m_ui(ui) {}

ListSource::~ListSource()
{
    // Released by hand because members are destroyed after this body, when the connection would
    // already be closed.
    m_kernel.reset();
    // Before the Qt application goes, which the SQL drivers need.
    DataConnection::instance().close();
}

bool ListSource::open(const QString& folder, const QString& type, QString* error)
{
    Application::set();
    Application::createGlobals();
    if (!Setup::openDataFolder(folder, m_ui)) {
        *error = QStringLiteral("данные папки %1 не подключены").arg(folder);
        return false;
    }
    m_kernel = std::make_unique<Kernel>(m_ui);
    TradeModule::registerTypes(*m_kernel);
    Document* document = nullptr;
    QStringList names;
    // Documents are numbered from 1. The loop runs to the end even after a match, so that `names`
    // can list every type in the error message.
    for (int i = 1; i <= m_kernel->documentcount(); ++i) {
        auto* candidate = qobject_cast<Document*>(m_kernel->document(i));
        if (!candidate)
            continue;
        names.append(candidate->name);
        if (candidate->name.compare(type.trimmed(), Qt::CaseInsensitive) == 0)
            document = candidate;
    }
    if (!document) {
        *error = QStringLiteral("нет типа документа %1 (есть: %2)").arg(type, names.join(QStringLiteral(", ")));
        return false;
    }
    Table* table = WorkAreas::instance().open(document->alias);
    if (!table) {
        *error =
            QStringLiteral("таблица %1 не открывается: %2").arg(document->alias, WorkAreas::instance().lastError());
        return false;
    }
    (void)table->goTop();
    // Set before Grid() is called, since the column widths are fitted to this table's fields.
    m_sheet.table = table;
    m_sheet.caption = document->listcaption.isEmpty() ? document->alias : document->listcaption;
    document->Grid(Value::object(this));
    return true;
}

void ListSource::applyGridDefinition(const QVariant& definition)
{
    const GridDefinition grid = definition.value<GridDefinition>();
    m_sheet.summary = grid.summary;
    m_sheet.columns.clear();
    for (const GridColumn& column : grid.columns) {
        ListSheet::Column out;
        out.source = column.source;
        out.header = column.header.isEmpty() ? column.source : column.header;
        out.inputMask = column.picture;
        out.tag = column.sortTag;
        // Taken before the append, so the first column gets 1.
        out.order = int(m_sheet.columns.size()) + 1;
        out.width = column.width;
        if (out.width <= 0) {
            // The list fits such a column to its field; so does the sheet.
            QString name = column.source.trimmed();
            // A source in brackets is still looked up as a field: "(name)" becomes "name". A
            // source that matches no field, such as a longer expression, is fitted as if it were
            // 10 wide.
            if (name.startsWith('(') && name.endsWith(')'))
                name = name.mid(1, name.size() - 2).trimmed();
            const FieldSchema* field = m_sheet.table ? m_sheet.table->schema().field(name) : nullptr;
            out.width = ListSheet::fittedWidth(out.header, field ? field->width() : 10);
        }
        m_sheet.columns.append(out);
    }
}
