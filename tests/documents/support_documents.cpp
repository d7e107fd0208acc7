/*
 * Builds the small databases, test documents and worker arguments that the document tests share.
 * testCatalogue() adds three tables to the standard ones, and DocDatabase creates them in a
 * temporary folder or a new server schema. openWorkAreas() has to follow before a document is
 * made, because documents find their table there by alias. helperArguments() writes a database
 * down as a list that openFromArguments() reads back in a second process. The documents and the
 * line handler first run the hook a test has set and then give the answer it has chosen.
 */
#include "support_documents.h"

#include "app/workareas.h"
#include "documents/errors.h"
#include "engine/table.h"
#include "engine/tempcursor.h"

#include <QTest>

namespace {

using T = FieldSchema::Type;

// The log and timestamp fields that the tests read are not listed here; they come with
// addDocumentFields().
TableSchema testHeader()
{
    TableSchema t(QStringLiteral("TDoc"), QStringLiteral("Тестовые документы"), QStringLiteral("docid"));
    t.add("docid", T::Text, 10)
        .add("number", T::Integer)
        .add("date", T::Date)
        .add("ownerid", T::Text, 10)
        .add("name", T::Text, 60)
        .add("total", T::Currency)
        .add("note", T::Memo);
    t.addDocumentFields();
    t.addIndex({"DOCID", "docid"});
    return t;
}

TableSchema numberHeader()
{
    TableSchema t(QStringLiteral("NDoc"), QStringLiteral("Нумерованные записи"), QStringLiteral("id"));
    t.add("id", T::Integer).add("name", T::Text, 60);
    t.addDocumentFields();
    t.addIndex({"ID", "id"});
    return t;
}

// Lines have no key of their own and no document fields: docid alone ties a row to its document.
TableSchema testLines()
{
    TableSchema t(QStringLiteral("TLines"), QStringLiteral("Строки тестовых документов"));
    t.add("docid", T::Text, 10).add("itemid", T::Text, 10).add("amount", T::Currency).add("batch", T::Integer);
    t.addIndex({"DOCID", "docid"});
    return t;
}

}   // namespace

Catalogue testCatalogue()
{
    Catalogue c = Catalogue::standard();
    c.add(testHeader());
    c.add(numberHeader());
    c.add(testLines());
    return c;
}

// A failure is not thrown: it leaves m_db null and the reason in m_error. Callers must therefore
// ask isOpen() before db(), which dereferences the pointer.
DocDatabase::DocDatabase(const QString& backend)
{
    if (backend == QLatin1String("postgres")) {
        m_options = TestServer::options(TestServer::uniqueSchema(QStringLiteral("d")));
        // Set only for this first connection; openAnother() and the worker join the schema that
        // exists by then.
        m_options.createSchema = true;
    } else {
        m_options.folder = m_dir.path();
    }
    m_db = Database::open(m_options, &m_error, testCatalogue());
    if (m_db && !m_db->createTables()) {
        // The text has to be copied before reset() destroys the object that holds it.
        m_error = m_db->lastError();
        m_db.reset();
    }
}

DocDatabase::~DocDatabase()
{
    // The work areas are global and point at this database, so they let go of it before it is
    // destroyed.
    WorkAreas::instance().setDatabase(nullptr);
    if (m_db && m_options.backend == ConnectionOptions::Backend::PostgreSQL) {
        // Teardown has no one to tell: a schema left behind is dropped with the cluster.
        while (m_db->transactionLevel() > 0 && m_db->rollback_transaction()) {}
        (void)m_db->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(m_options.schema)));
    }
}

std::unique_ptr<Database> DocDatabase::openAnother(QString* error) const
{
    ConnectionOptions options = m_options;
    options.createSchema = false;
    return Database::open(options, error, testCatalogue());
}

// The order is a contract with openFromArguments(): six items for PostgreSQL, two for SQLite.
// Commands for the worker are appended after them.
QStringList DocDatabase::helperArguments() const
{
    if (m_options.backend == ConnectionOptions::Backend::PostgreSQL)
        return {QStringLiteral("postgres"), m_options.host, QString::number(m_options.port),
                m_options.database,         m_options.user, m_options.schema};
    return {QStringLiteral("sqlite"), m_options.folder};
}

// `next` receives the index of the first command. For "sqlite", folder, "load", key it is 2, so
// reading goes on at "load". Missing arguments read as empty strings, because value() checks the
// range.
std::unique_ptr<Database> DocDatabase::openFromArguments(const QStringList& args, int* next, QString* error)
{
    ConnectionOptions options;
    if (args.value(0) == QLatin1String("postgres")) {
        options.backend = ConnectionOptions::Backend::PostgreSQL;
        options.host = args.value(1);
        options.port = args.value(2).toInt();
        options.database = args.value(3);
        options.user = args.value(4);
        options.schema = args.value(5);
        *next = 6;
    } else {
        options.folder = args.value(1);
        *next = 2;
    }
    return Database::open(options, error, testCatalogue());
}

void openWorkAreas(Database& db)
{
    WorkAreas& areas = WorkAreas::instance();
    areas.setDatabase(&db);
    // "Grant" comes from the standard catalogue, the other three are the test tables.
    for (const char* table : {"TDoc", "NDoc", "TLines", "Grant"})
        areas.open(QString::fromLatin1(table));
}

// Each row becomes one text such as name=C:"Мой", with the word "deleted" added for a deleted row.
// Two snapshots can then be compared as plain lists.
QStringList rowsOf(Database& db, const QString& table, const QStringList& fields, bool withDeleted)
{
    Table t(db, table);
    t.setDeletedVisible(withDeleted);
    QStringList rows;
    t.scan([&](const Table& row) {
        QStringList parts;
        for (const QString& field : fields)
            parts << field + QChar('=') + row.field(field).debugString();
        if (row.isDeleted())
            parts << QStringLiteral("deleted");
        rows << parts.join(QChar(' '));
        return true;
    });
    return rows;
}

// ---- line handler, contents, documents --------------------------------------------------

bool TestLineHandler::Save()
{
    // Counts over the handler's whole life, not per save, so a test that refuses a line of a later
    // save sets it back to 0 first. A limit of 0 refuses nothing.
    ++saves;
    if (onSave)
        onSave();
    if (refuseSaveAt > 0 && saves == refuseSaveAt) {
        // The parent is the contents object, since TestContents::Init() makes the handler with
        // itself as container.
        auto* contents = qobject_cast<Contents*>(parent());
        contents->thisdoc()->errors()->Add(QStringLiteral("Строка %1 отвергнута").arg(saves));
        return false;
    }
    return true;
}

bool TestLineHandler::Delete()
{
    ++deletes;
    if (onDelete)
        onDelete();
    if (refuseDeleteAt > 0 && deletes == refuseDeleteAt) {
        auto* contents = qobject_cast<Contents*>(parent());
        contents->thisdoc()->errors()->Add(QStringLiteral("Удаление строки отвергнуто"));
        return false;
    }
    return true;
}

bool TestLineHandler::Load()
{
    auto* contents = qobject_cast<Contents*>(parent());
    // Fills the column that AlterTable() adds: item "A" is shown as "товар A".
    contents->setField(QStringLiteral("shown"), Value(QStringLiteral("товар ") + contents->field("itemid").toText()));
    return true;
}

TestContents::TestContents(Document* document) : Contents(document)
{
    alias = QStringLiteral("TLines");
    keyfield = QStringLiteral("DOCID");
}

bool TestContents::Init()
{
    if (!Contents::Init())
        return false;
    handler = BaseClass::make<TestLineHandler>(this);
    return handler != nullptr;
}

bool TestContents::AlterTable(const QString&)
{
    addColumn(FieldSchema(QStringLiteral("shown"), FieldSchema::Type::Text, 60));
    return true;
}

void TestContents::setLines(const QList<QPair<QString, int>>& lines)
{
    // Changes only the working cursor. The stored rows wait for the document's Save(), and the
    // document's `changes` flag is not touched here.
    TempCursor* working = cursor();
    QVERIFY(working->zap());
    for (const auto& [item, amount] : lines)
        QVERIFY(working->append(
            {{QStringLiteral("itemid"), Value(item)}, {QStringLiteral("amount"), Value(Currency::fromInt(amount))}}));
}

TestDocument::TestDocument(QObject* container, bool withLines) : Document(container)
{
    alias = QStringLiteral("TDoc");
    keyfield = QStringLiteral("docid");
    title = QStringLiteral("Тестовый документ");
    // Without lines `contents` stays null, so setLines() cannot be used on such a document.
    name = QStringLiteral("TEST");
    if (withLines)
        contents = BaseClass::make<TestContents>(this);
}

bool TestDocument::MySave()
{
    if (inMySave)
        inMySave();
    if (!refuseMySave)
        return true;
    // A refusal without text adds nothing to the error list.
    if (!mySaveText.isEmpty())
        errors()->Add(mySaveText);
    return false;
}

bool TestDocument::Lock()
{
    if (beforeLock)
        beforeLock();
    return Document::Lock();
}

NumberDocument::NumberDocument(QObject* container) : Document(container)
{
    alias = QStringLiteral("NDoc");
    keyfield = QStringLiteral("id");
    title = QStringLiteral("Нумерованная запись");
}
