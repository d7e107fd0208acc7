#include "documents/contents.h"

#include "app/userinterface.h"
#include "documents/document.h"
#include "documents/documenttables.h"
#include "documents/documentwindows.h"
#include "documents/errors.h"
#include "documents/keygenerator.h"
#include "documents/recordaccess.h"
#include "engine/table.h"
#include "engine/tempcursor.h"

#include <QSet>

namespace {

const QString kDocid = QStringLiteral("docid");

}   // namespace

Contents::Contents(Document* document) : BaseClass(document) {}

Contents::~Contents()
{
    if (!wasRefused())
        Contents::Destroy();
}

Table* Contents::linesTable() const { return DocumentTables::table(alias); }

Value Contents::field(const QString& name) const { return RecordAccess::get(m_record, name); }

void Contents::setField(const QString& name, const Value& value)
{
    RecordAccess::set(m_record, name, value);
    m_hasRecord = true;
}

void Contents::addError(const QString& text)
{
    if (m_document)
        m_document->errors()->Add(text);
}

bool Contents::Init()
{
    m_document = qobject_cast<Document*>(parent());
    if (!m_document) {
        if (UserInterface* ui = UserInterface::current())
            ui->MBox(QStringLiteral("Данные документа могут создаваться только документом."), MessageIcon::Stop,
                     QStringLiteral("Ошибка"));
        return false;
    }
    if (!CreateTmpFile())
        return false;
    return BaseClass::Init();
}

void Contents::Destroy()
{
    if (isDestroyed())
        return;
    m_cursor.reset();
    m_tmpalias.clear();
    BaseClass::Destroy();
}

bool Contents::Close() { return EnumChilds(QStringLiteral("Close")); }

bool Contents::AlterTable(const QString&) { return true; }

bool Contents::CreateTmpFile(const QString& calias)
{
    const QString name = calias.trimmed().isEmpty() ? KeyGenerator::uniqueName() : calias.trimmed();
    m_cursor.reset();
    m_tmpalias.clear();
    Table* lines = linesTable();
    if (!lines || lines->schema().fields().isEmpty())
        return false;
    m_pendingColumns.clear();
    if (!AlterTable(name))
        return false;
    QList<FieldSchema> fields = lines->schema().fields();
    fields.append(m_pendingColumns);
    m_pendingColumns.clear();
    m_cursor = TempCursor::create(name, fields);
    if (!m_cursor || !m_cursor->isValid()) {
        m_cursor.reset();
        return false;
    }
    m_tmpalias = name;
    return true;
}

bool Contents::DataUsed()
{
    if (!linesTable()) {
        addError(QStringLiteral("Данные документа не подключены."));
        return false;
    }
    if (!m_cursor && !CreateTmpFile()) {
        addError(QStringLiteral("Невозможно создать временный файл документа."));
        return false;
    }
    return true;
}

bool Contents::emptyCursor()
{
    if (!m_cursor)
        return false;
    return m_cursor->zap();
}

Value Contents::documentId() const { return m_document ? m_document->field(kDocid) : Value(); }

QList<qint64> Contents::lineRows(const Value& docid)
{
    // An empty link marks free rows, which belong to no document.
    if (docid.toText().trimmed().isEmpty())
        return {};
    return rowsLinkedTo(docid);
}

QList<qint64> Contents::rowsLinkedTo(const Value& docid)
{
    QList<qint64> rows;
    Table* lines = linesTable();
    const FieldSchema* link = lines ? lines->schema().field(kDocid) : nullptr;
    if (!link)
        return rows;
    Database& db = lines->database();
    // Asked at every save and load: the statement stays prepared.
    QSqlQuery* query =
        db.runPrepared(Sql::format("SELECT %1 FROM %2 WHERE %3 = %4 AND %5 = 0 ORDER BY %1",
                                   {Sql::id(TableSchema::kRecno), Sql::id(lines->name()), Sql::id(link->name()),
                                    Sql::value(docid, link->type()), Sql::id(TableSchema::kDeleted)}));
    while (query && query->next())
        rows.append(query->value(0).toLongLong());
    if (query)
        query->finish();
    return rows;
}

void Contents::beginProgress(const QString& status)
{
    DocumentWindows& windows = DocumentWindows::current();
    comment = windows.statusText();
    windows.setStatusText(status);
    windows.showProgress();
}

void Contents::Process(const Value& ncurrent, const Value& nall)
{
    DocumentWindows::current().setProgress(ncurrent.toInt(), nall.toInt());
}

bool Contents::Abort()
{
    DocumentWindows& windows = DocumentWindows::current();
    windows.hideProgress();
    windows.setStatusText(comment);
    return false;
}

bool Contents::Create()
{
    if (!DataUsed() || !EnumChilds(QStringLiteral("Create")))
        return false;
    m_record.clear();
    m_hasRecord = false;
    emptyCursor();
    changes = false;
    return true;
}

bool Contents::Load()
{
    if (!DataUsed())
        return false;
    emptyCursor();
    const Value docid = documentId();
    beginProgress(QStringLiteral("Загрузка документа ..."));
    // An empty link marks free rows, which belong to no document.
    const QList<Table::LinkedRow> rows =
        docid.toText().trimmed().isEmpty() ? QList<Table::LinkedRow>() : linesTable()->rowsWhere(kDocid, docid);
    // The lines go into the working cursor in one statement; only when a handler fills
    // in a loaded line is each one visited.
    QList<Record> values;
    values.reserve(rows.size());
    for (const Table::LinkedRow& row : rows)
        values.append(row.values);
    if (!m_cursor->insertRows(values))
        return Abort();
    if (childrenHandle(QStringLiteral("Load")) && !fillLoadedLines())
        return Abort();
    // The last line loaded is the current one, as after typing them in.
    if (!rows.isEmpty()) {
        if (!m_cursor->goTo(m_cursor->highestRecno()))
            return Abort();
        m_record = m_cursor->record();
        m_hasRecord = true;
    }
    Abort();
    return true;
}

// The handlers fill in each loaded line (names, units); the lines they changed are
// written back at once, in their order, instead of one statement per line.
bool Contents::fillLoadedLines()
{
    // A handler may read what all the lines need at once, now that the cursor holds them.
    if (!EnumChilds(QStringLiteral("BeforeLoad")))
        return false;
    const QList<Table::LinkedRow> loaded = m_cursor->allRows();
    QList<Record> filled;
    filled.reserve(loaded.size());
    bool changed = false;
    for (const Table::LinkedRow& line : loaded) {
        Process(Value(qint64(filled.size() + 1)), Value(qint64(loaded.size())));
        m_record = line.values;
        m_hasRecord = true;
        if (!EnumChilds(QStringLiteral("Load")))
            return false;
        changed = changed || m_record != line.values;
        filled.append(m_record);
    }
    return !changed || (m_cursor->zap() && m_cursor->insertRows(filled));
}

Record Contents::storedFields(const Table& lines, const Record& values)
{
    Record stored;
    for (const FieldSchema& each : lines.schema().fields()) {
        if (RecordAccess::has(values, each.name()))
            stored.insert(each.name(), RecordAccess::get(values, each.name()));
    }
    return stored;
}

bool Contents::fillLine(Table& lines, const Record& values)
{
    if (lines.replace(storedFields(lines, values)))
        return true;
    addError(lines.lastError());
    return false;
}

// The identity as a key: blank (no identity) for an empty or zero value.
QString Contents::identityOf(const Record& line) const
{
    if (linekey.isEmpty())
        return {};
    const Value value = RecordAccess::get(line, linekey);
    if (value.isNumeric())
        return value.toInt() == 0 ? QString() : QString::number(value.toInt());
    return value.toText().trimmed();
}

bool Contents::retrieveStoredLines(Table& lines, const QList<qint64>& rows, qint64* done, qint64 all,
                                   QHash<QString, qint64>* identities)
{
    for (qint64 recno : rows) {
        if (!lines.goTo(recno)) {
            addError(lines.lastError());
            return false;
        }
        m_record = lines.record();
        m_hasRecord = true;
        if (const QString identity = identityOf(m_record); !identity.isEmpty())
            identities->insert(identity, recno);
        if (!EnumChilds(QStringLiteral("Retrieve")))
            return false;
        Process(Value(++*done), Value(all));
    }
    return true;
}

QHash<qint64, qint64> Contents::keptRows(const QHash<QString, qint64>& identities)
{
    QHash<qint64, qint64> kept;
    if (identities.isEmpty())
        return kept;
    QHash<QString, qint64> lastLine;   // identity → the working line that keeps its row
    m_cursor->setOrder(QString());
    m_cursor->scan([&](const Table& row) {
        if (const QString identity = identityOf(row.record()); identities.contains(identity))
            lastLine.insert(identity, row.recNo());
        return true;
    });
    for (auto line = lastLine.cbegin(); line != lastLine.cend(); ++line)
        kept.insert(line.value(), identities.value(line.key()));
    return kept;
}

bool Contents::releaseStoredLines(Table& lines, const QList<qint64>& rows)
{
    const Record blank = RecordAccess::blank(lines.schema());
    for (qint64 recno : rows) {
        if (!lines.goTo(recno) || !fillLine(lines, blank))
            return false;
    }
    return true;
}

bool Contents::writeCursorLines(Table& lines, const Value& docid, const QHash<qint64, qint64>& kept, qint64* done,
                                qint64 all)
{
    QList<qint64> working;
    m_cursor->setOrder(QString());
    m_cursor->scan([&](const Table& row) {
        working.append(row.recNo());
        return true;
    });
    // Rows freed by this save or any earlier one are taken first, in table order. The
    // tables are locked for the save, so the free rows are asked for once.
    const QList<qint64> free = rowsLinkedTo(Value(QString()));
    qsizetype nextFree = 0;
    for (qint64 recno : working) {
        if (!m_cursor->goTo(recno)) {
            addError(m_cursor->lastError());
            return false;
        }
        m_record = m_cursor->record();
        m_hasRecord = true;
        setField(kDocid, docid);
        qint64 slot = kept.value(recno);
        if (slot == 0) {
            // An identity no stored line of the document has (or one another line keeps)
            // is not this line's: it is written as a new line and given its own.
            if (!identityOf(m_record).isEmpty())
                setField(linekey, RecordAccess::get(RecordAccess::blank(lines.schema()), linekey));
            slot = nextFree < free.size() ? free.at(nextFree++) : 0;
        }
        if (!placeLine(lines, slot))
            return false;
        const qint64 target = lines.recNo();
        const Record written = m_record;
        if (!EnumChilds(QStringLiteral("Save")))
            return false;
        // A handler that changed the line has it written again.
        if (m_record != written && (!lines.goTo(target) || !fillLine(lines, m_record)))
            return false;
        Process(Value(++*done), Value(all));
    }
    return true;
}

bool Contents::placeLine(Table& lines, qint64 slot)
{
    if (slot > 0) {
        if (lines.goTo(slot))
            return fillLine(lines, m_record);
        addError(lines.lastError());
        return false;
    }
    if (lines.append(storedFields(lines, m_record)))
        return true;
    addError(lines.lastError());
    return false;
}

bool Contents::Save()
{
    if (!DataUsed())
        return false;
    beginProgress(QStringLiteral("Запись документа ..."));
    Table* lines = linesTable();
    const Value docid = documentId();
    const QList<qint64> stored = lineRows(docid);
    const qint64 all = stored.size() + m_cursor->recCount();
    qint64 done = 0;
    QHash<QString, qint64> identities;
    if (!retrieveStoredLines(*lines, stored, &done, all, &identities))
        return Abort();
    // Lines that keep their identity are rewritten in place; only the rows of the lines
    // the document dropped are freed.
    const QHash<qint64, qint64> kept = keptRows(identities);
    const QList<qint64> keptValues = kept.values();
    const QSet<qint64> keptStored(keptValues.cbegin(), keptValues.cend());
    QList<qint64> dropped;
    for (qint64 recno : stored) {
        if (!keptStored.contains(recno))
            dropped.append(recno);
    }
    if (!releaseStoredLines(*lines, dropped) || !writeCursorLines(*lines, docid, kept, &done, all))
        return Abort();
    Abort();
    changes = false;
    return true;
}

bool Contents::markDocumentLinesDeleted(Table& lines, const Value& docid)
{
    const FieldSchema* link = lines.schema().field(kDocid);
    // An empty link marks free rows, which belong to no document.
    if (!link || docid.toText().trimmed().isEmpty())
        return true;
    Database& db = lines.database();
    // The tables are locked: the rows linked now are the document's lines.
    QSqlQuery* query =
        db.runPrepared(Sql::format("UPDATE %1 SET %2 = 1 WHERE %3 = %4 AND %2 = 0 RETURNING %5",
                                   {Sql::id(lines.name()), Sql::id(TableSchema::kDeleted), Sql::id(link->name()),
                                    Sql::value(docid, link->type()), Sql::id(TableSchema::kRecno)}));
    if (!query) {
        addError(db.lastError());
        return false;
    }
    qint64 last = 0;
    while (query->next())
        last = qMax(last, query->value(0).toLongLong());
    query->finish();
    // The work area shows the last line as deleted, as marking them one by one left it.
    if (last > 0)
        lines.standOn(last);
    return true;
}

bool Contents::markLinesDeleted(Table& lines, const QList<qint64>& rows)
{
    if (rows.isEmpty())
        return true;
    // One statement for the whole document: the tables are locked, so these rows are
    // still the document's lines.
    QList<Sql> numbers;
    for (qint64 recno : rows)
        numbers << Sql::integer(recno);
    Database& db = lines.database();
    const bool marked = bool(db.run(Sql::format(
        "UPDATE %1 SET %2 = 1 WHERE %3 IN (%4)",
        {Sql::id(lines.name()), Sql::id(TableSchema::kDeleted), Sql::id(TableSchema::kRecno), Sql::join(numbers)})));
    if (!marked) {
        addError(db.lastError());
        return false;
    }
    // The work area shows the last line as deleted, as marking them one by one left it.
    lines.standOn(rows.last());
    return true;
}

bool Contents::Delete()
{
    Table* lines = linesTable();
    if (!lines) {
        addError(QStringLiteral("Данные документа не подключены."));
        return false;
    }
    // Each line is visited only for a handler that gives something back on deletion.
    const bool handled = childrenHandle(QStringLiteral("Delete"));
    const QList<qint64> rows = handled ? lineRows(documentId()) : QList<qint64>();
    for (qint64 recno : rows) {
        if (!lines->goTo(recno)) {
            addError(lines->lastError());
            return false;
        }
        m_record = lines->record();
        m_hasRecord = true;
        if (!EnumChilds(QStringLiteral("Delete")))
            return false;
    }
    if (!(handled ? markLinesDeleted(*lines, rows) : markDocumentLinesDeleted(*lines, documentId())))
        return false;
    if (m_document)
        DocumentTables::select(m_document->alias);
    return true;
}
