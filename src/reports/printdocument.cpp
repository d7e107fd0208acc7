/*
 * Sets up a document or its list for printing and hands the job to the inherited print routine.
 * For a document, the account under its ownerid may name a form for documenttype in its reports
 * memo, and documenttype itself stands in when the memo names none. The owner and customer read on
 * the way are kept, so that addRecords can offer them to the form. The parent is held as a plain
 * pointer and must outlive this object.
 */
#include "reports/printdocument.h"

#include "app/userinterface.h"
#include "app/workareas.h"
#include "core/wordfields.h"
#include "documents/document.h"
#include "engine/table.h"

std::unique_ptr<PrintDocument> PrintDocument::create(Document* parent)
{
    if (!parent) {
        if (UserInterface* ui = UserInterface::current())
            ui->MBox(Value(QStringLiteral("Объект печати документов может создаваться только из документа")),
                     Value(MessageIcon::Exclamation));
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<PrintDocument> object(new PrintDocument(parent));
    const Value id = parent->record().value(QStringLiteral("docid"));
    if (id.isText())
        object->docid = id.toText();
    return object;
}

QString PrintDocument::parentAlias() const
{
    return m_parent->alias.isEmpty() ? WorkAreas::instance().selected() : m_parent->alias;
}

// Through found the caller can tell a missing account from an account whose record is empty.
Record PrintDocument::account(const Value& accountid, bool* found)
{
    *found = false;
    Database* db = WorkAreas::instance().database();
    if (!db || accountid.isNull())
        return Record();
    // A table of our own: the work area `account` keeps its row for whoever uses it.
    Table table(*db, QStringLiteral("account"), QStringLiteral("print_account"));
    if (!table.isValid() || !table.locate(Record {{QStringLiteral("accountid"), accountid}}))
        return Record();
    *found = true;
    return table.record();
}

bool PrintDocument::printDocument(int naction)
{
    alias = parentAlias();
    const Record& parentRecord = m_parent->record();
    docid = parentRecord.value(QStringLiteral("docid")).toText();
    // Quotes are dropped because the id is itself set in quotes: 12"3 gives DOCID == "123".
    forCondition = QStringLiteral("DOCID == \"%1\"").arg(QString(docid).replace('"', QString()));
    QString form = documentform;
    bool found = false;
    const Record ownerRecord = account(parentRecord.value(QStringLiteral("ownerid")), &found);
    owner = ownerRecord;
    // Without an owner row the form stays the documentform that was set before the call.
    if (found) {
        const QString named = ReadMemo(documenttype, ownerRecord.value(QStringLiteral("reports")).toText());
        form = named.isEmpty() ? documenttype : named;
    }
    customer = account(parentRecord.value(QStringLiteral("accountid")), &found);
    if (Table* table = WorkAreas::instance().table(alias))
        document = table->record();
    documentform = form;
    formfile = form;
    title = m_parent->title;
    return print(naction);
}

bool PrintDocument::printList(int naction)
{
    alias = parentAlias();
    WorkAreas::instance().select(alias);
    formfile = listform;
    title = m_parent->listcaption;
    return print(naction);
}

bool PrintDocument::printActive(int naction)
{
    UserInterface* ui = UserInterface::current();
    QObject* active = ui ? ui->activeWindow().window.data() : nullptr;
    if (!active)
        return false;
    if (active == m_parent->form())
        return printDocument(naction);
    if (active == m_parent->listform())
        return printList(naction);
    return false;
}

void PrintDocument::addRecords(QHash<QString, Record>& records) const
{
    // Both aliases are put in even when nothing was looked up, so the form finds an empty record
    // under the name.
    records.insert(QStringLiteral("owner"), owner.value_or(Record()));
    records.insert(QStringLiteral("customer"), customer.value_or(Record()));
}
