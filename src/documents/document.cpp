/*
 * Carries one document header through creating, opening, editing, saving, deleting, listing and
 * printing. The header being edited lives in m_record, while the shared table under alias stands
 * on a stored row; the steps below move that table, so they note its position and return to it or
 * search again by key. Create, Load, Save, Delete and Close are passed on to the children through
 * EnumChilds, and a false from one of them fails the whole operation. Saving runs Changed, Tested,
 * lockUnchangedRow, saveLocked and saveInTransaction in that order; deletion has the same layers,
 * with locks outside and the transaction inside.
 */
#include "documents/document.h"

#include "app/methodcall.h"
#include "app/userinterface.h"
#include "core/numbertext.h"
#include "documents/documenttables.h"
#include "documents/documentwindows.h"
#include "documents/errors.h"
#include "documents/keygenerator.h"
#include "documents/recordaccess.h"
#include "documents/recordlog.h"
#include "documents/rights.h"
#include "documents/traderules.h"
#include "engine/table.h"
#include "engine/transactionguard.h"

namespace {

const QString kStamp = QStringLiteral("timestamp");
const QString kNumber = QStringLiteral("number");

}   // namespace

Document::Document(QObject* container) : BaseClass(container)
{
    title = QStringLiteral("Название документа");
    m_errors = new Errors(this);
    m_errors->Init();
}

Document::~Document()
{
    // A refused object skips the teardown. The qualified call names this class's own Destroy
    // because derived parts are already gone here; Destroy returns at once if it has run before.
    if (!wasRefused())
        Document::Destroy();
}

void Document::setTransient(bool value)
{
    BaseClass::setTransient(value);
    modal = value;
}

// Replaces the whole record, key and stamp included, so edits not yet written are lost; setField
// changes a single value.
void Document::setRecord(const Record& record)
{
    m_record = record;
    m_hasRecord = true;
}

Value Document::field(const QString& name) const { return RecordAccess::get(m_record, name); }

void Document::setField(const QString& name, const Value& value)
{
    RecordAccess::set(m_record, name, value);
    m_hasRecord = true;
}

Table* Document::table() const { return DocumentTables::table(alias); }

// With no user interface the answer is Cancel. The questions below go ahead only on Yes, so
// nothing is overwritten or deleted unasked.
int Document::ask(const QString& text, int code) const
{
    UserInterface* ui = UserInterface::current();
    return ui ? ui->MBox(text, code, title) : UserInterface::Cancel;
}

bool Document::Init()
{
    // An alias must name a table that is already open, since this class does not open it. A
    // document without an alias passes without the check.
    if (!alias.isEmpty() && !DocumentTables::isOpen(alias)) {
        ask(fString(QStringLiteral("Таблица \"%1\" не подключена."),
                    ValueList {Value(DocumentTables::description(alias))}),
            MessageIcon::Exclamation);
        return false;
    }
    return BaseClass::Init();
}

void Document::Destroy()
{
    if (isDestroyed())
        return;
    DocumentWindows& windows = DocumentWindows::current();
    if (m_form)
        windows.releaseWindow(m_form);
    if (m_listform && windows.listWindowMayClose(m_listform))
        windows.releaseWindow(m_listform);
    // Children go while the document still stands: a contents object closes its lines
    // table only when the document closes its own.
    for (const QPointer<QObject>& each : childs()) {
        if (auto* member = qobject_cast<BaseClass*>(each.data())) {
            // A child keeps its wish to close its table only if the document closes its own too:
            // true in the child and false here gives false. The flag has to be set before the
            // child's Destroy runs.
            member->closealiasondestroy = member->closealiasondestroy && closealiasondestroy;
            member->Destroy();
        }
    }
    BaseClass::Destroy();
}

// The action codes used below are 10 for New, 11 for Open, 12 for Delete and 14 for List.
bool Document::Grant(const Value& action) { return Rights::documentGrant(classname, int(action.toInt())); }

void Document::refreshWindows()
{
    DocumentWindows& windows = DocumentWindows::current();
    if (m_form)
        windows.refreshDocumentWindow(m_form, *this);
    if (m_listform)
        windows.refreshListWindow(m_listform);
}

// ---- keys and stamps --------------------------------------------------------------------

const FieldSchema* Document::keySchema() const
{
    // Null when there is no table, no key field name, or no such field in the table. findKey then
    // finds nothing and assignNewKey reports an error.
    Table* t = table();
    return t && !keyfield.isEmpty() ? t->schema().field(keyfield) : nullptr;
}

// An empty key means the record has no stored row yet; Save decides by it between appending a row
// and rewriting one.
Value Document::recordKey() const { return keyfield.isEmpty() ? Value() : field(keyfield); }

// The stamp counts only if the table has it as a date and time field and the record carries it.
// Otherwise the comparisons for changes made elsewhere are left out and no stamp is set.
bool Document::hasStamp() const
{
    Table* t = table();
    const FieldSchema* stamp = t ? t->schema().field(kStamp) : nullptr;
    return stamp && stamp->type() == FieldSchema::Type::DateTime && RecordAccess::has(m_record, kStamp);
}

// Moves the table to the row it finds, so a caller that must keep the position notes recNo() first
// and goes back with standOn().
bool Document::findKey(Table& t, const Value& key)
{
    const FieldSchema* schema = keySchema();
    return schema && t.locate(Record {{schema->name(), key}});
}

// The key's type picks the generator: text takes gencid, integer takes gennid, and currency takes
// the same gennid number converted. The result is judged by the key itself, so a generator that
// yields an empty key also counts as failure.
bool Document::assignNewKey()
{
    const FieldSchema* schema = keySchema();
    if (schema && schema->isText()) {
        setField(keyfield, Value(KeyGenerator::gencid(alias, schema->name())));
    } else if (schema && schema->type() == FieldSchema::Type::Integer) {
        setField(keyfield, Value(KeyGenerator::gennid(alias, schema->name())));
    } else if (schema && schema->type() == FieldSchema::Type::Currency) {
        setField(keyfield, Value(Currency::fromInt(KeyGenerator::gennid(alias, schema->name()))));
    } else {
        m_errors->Add(QStringLiteral("Ошибочный тип данных ключа."));
    }
    return !recordKey().isEmpty();
}

// ---- operations ------------------------------------------------------------------------

bool Document::New(const Value&)
{
    if (!Grant(Value(10)))
        return false;
    if (table()) {
        DocumentTables::select(alias);
        if (m_form) {
            DocumentWindows::current().bringForward(m_form);
            // Yes writes the open document and No drops its edits, and both go on to Create.
            // Cancel returns false and leaves the document as it is.
            if (!Save(Value(true)))
                return false;
        }
    }
    if (!Create())
        return false;
    ShowForm(Value(true));
    return true;
}

bool Document::Open(const Value& ckey)
{
    if (!Grant(Value(11)))
        return false;
    // The key must be worked out before select(alias) below, which changes the selected table. The
    // alias is matched by its beginning and without regard to case: for alias inv, both _INV and
    // _inv2 qualify.
    Value key = ckey;
    if (key.isEmpty() && !keyfield.isEmpty()) {
        // A working copy of this table (its alias "_" + ours) names the row to open.
        const QString selected = DocumentTables::selected();
        Table* copy = DocumentTables::selectedTable();
        if (copy && selected.startsWith(QChar('_') + alias, Qt::CaseInsensitive))
            key = copy->field(keyfield);
    }
    Table* t = table();
    DocumentTables::select(alias);
    if (t && !keyfield.isEmpty()) {
        if (!key.isEmpty()) {
            const qint64 previous = t->recNo();
            if (!findKey(*t, key) && previous > 0)
                t->standOn(previous);
        }
        // With no current row, or one whose key is blank, there is nothing to open and a new
        // document is started, which needs the right for action 10 as well.
        if (t->recNo() <= 0 || t->field(keyfield).isEmpty())
            return New();
    }
    if (!t)
        return true;
    DocumentTables::select(alias);
    if (m_form) {
        DocumentWindows::current().bringForward(m_form);
        if (!Save(Value(true)))
            return false;
    }
    if (!Load())
        return false;
    ShowForm();
    return true;
}

void Document::ShowForm(const Value&)
{
    if (!table())
        return;
    DocumentWindows& windows = DocumentWindows::current();
    if (m_form) {
        windows.refreshDocumentWindow(m_form, *this);
        return;
    }
    DocumentTables::select(alias);
    // A form is named either by formname alone or by formclass and formlib together; formclass
    // without formlib counts as no form.
    if (formname.isEmpty() && (formclass.isEmpty() || formlib.isEmpty())) {
        ask(QStringLiteral("Не определена форма для этого вида документов"), MessageIcon::Stop);
        return;
    }
    m_form = windows.openDocumentWindow(*this);
}

bool Document::Create()
{
    fail = false;
    DocumentTables::select(alias);
    Table* t = table();
    setRecord(t ? RecordAccess::blank(t->schema()) : Record());
    m_proposedNumber = Value();
    if (EnumChilds(QStringLiteral("Create")) && Default()) {
        // Noted only after the children and Default have filled the record in. Save can then tell
        // a proposal from a number typed over it: 57 proposed and still 57 at saving is drawn
        // again, while 60 typed in stays. Zero counts as no number.
        if (RecordAccess::has(m_record, kNumber) && field(kNumber).toInt() != 0)
            m_proposedNumber = field(kNumber);
        changes = true;
        newdocument = true;
        saved = false;
    } else {
        fail = true;
    }
    if (m_form)
        DocumentWindows::current().refreshDocumentWindow(m_form, *this);
    return !fail;
}

bool Document::Load()
{
    fail = false;
    DocumentTables::select(alias);
    Table* t = table();
    // Takes whatever row the table stands on, so the caller must have placed it first, as Open
    // does.
    setRecord(t ? t->record() : Record());
    m_proposedNumber = Value();
    if (MyLoad() && EnumChilds(QStringLiteral("Load"))) {
        changes = false;
        saved = true;
        newdocument = true;
        DocumentTables::select(alias);
        if (m_form)
            DocumentWindows::current().refreshDocumentWindow(m_form, *this);
    } else {
        fail = true;
    }
    return !fail;
}

bool Document::Changed()
{
    // Without a record there is nothing to compare, and the flag alone answers.
    if (!m_hasRecord)
        return changes;
    const Value key = recordKey();
    if (key.isEmpty())
        return true;
    Table* t = table();
    if (!t)
        return changes;
    const QString previousAlias = DocumentTables::selected();
    DocumentTables::select(alias);
    const qint64 noted = t->recNo();
    // Stays true when the key is not found: a row that has vanished counts as a change, so Save
    // goes on to checkStoredRow, which asks whether to write the document as new.
    bool result = true;
    if (findKey(*t, key)) {
        m_testrecord = t->record();
        // The flag is never lowered here: once set, it stays set even if the values match the
        // stored row again. A successful Save or Load clears it.
        changes = changes || !RecordAccess::firstDifference(m_record, *m_testrecord, t->schema()).isEmpty();
        result = changes;
    }
    // The comparison must leave no trace, so both the row and the selected table are put back.
    if (noted > 0)
        t->standOn(noted);
    DocumentTables::select(previousAlias);
    return result;
}

// ---- Save -------------------------------------------------------------------------------

std::optional<Document::StoredRow> Document::checkStoredRow()
{
    // Returns nothing when the user declines to go on. For a new document the key is empty, no row
    // is looked for and nothing is asked.
    StoredRow seen;
    seen.key = recordKey();
    Table* t = table();
    if (seen.key.isEmpty() || !t)
        return seen;
    seen.found = findKey(*t, seen.key);
    if (!seen.found) {
        if (ask(QStringLiteral("Загруженный документ не найден. Записать его как новый ?"),
                MessageIcon::Exclamation + MessageButtons::YesNo)
            != UserInterface::Yes)
            return std::nullopt;
        // The blank key makes saveInTransaction append a row. seen.key still holds the old key, so
        // the check under the lock looks for the same missing row again.
        setField(keyfield, RecordAccess::blankOf(*keySchema()));
    }
    seen.stamp = seen.found ? t->field(kStamp) : Value::emptyDateTime();
    // The record still has the stamp it was loaded with. If that is 10:00 and the stored row now
    // says 10:05, someone else has written in between and the user is asked; equal stamps ask
    // nothing.
    if (hasStamp() && field(kStamp).toDateTime() != seen.stamp.toDateTime()
        && ask(QStringLiteral("Документ был изменен c другого места за время его редактирования. "
                              "Записать изменения ?"),
               MessageIcon::Exclamation + MessageButtons::YesNo + MessageButtons::SecondDefault)
            != UserInterface::Yes)
        return std::nullopt;
    return seen;
}

bool Document::storedRowUnchanged(const StoredRow& seen)
{
    Table* t = table();
    if (seen.key.isEmpty() || !t)
        return true;
    const bool found = findKey(*t, seen.key);
    // A row that has vanished or appeared since the first look counts as changed. Without a stamp,
    // this presence is all that is compared.
    if (found != seen.found)
        return false;
    return !found || !hasStamp() || t->field(kStamp).toDateTime() == seen.stamp.toDateTime();
}

// The stored row is compared before the locks are taken and again once they are held;
// a change in between asks the user afresh, so that no change made elsewhere is
// overwritten unseen.
bool Document::lockUnchangedRow(StoredRow* seen)
{
    // Ends in one of three ways: the user declines, Lock() fails, or the row is unchanged under
    // the lock. In the last case the locks stay held on return, and saveLocked takes them over.
    for (;;) {
        const std::optional<StoredRow> checked = checkStoredRow();
        if (!checked)
            return false;
        if (!Lock())
            return false;
        if (storedRowUnchanged(*checked)) {
            *seen = *checked;
            return true;
        }
        // The locks are let go before the next round, because checkStoredRow may wait on a
        // question and other users should not wait with it.
        Unlock();
    }
}

bool Document::writeHeader(Table& t)
{
    // One statement for the row; an unchanged memo is not rewritten.
    Record values;
    // The memo comparison reads the table's current row, so the table must already stand on the
    // row to be written. Fields the record does not carry are left out, and their stored values
    // stay.
    for (const FieldSchema& each : t.schema().fields()) {
        if (!RecordAccess::has(m_record, each.name()))
            continue;
        if (each.type() != FieldSchema::Type::Memo || field(each.name()).toText() != t.field(each.name()).toText())
            values.insert(each.name(), field(each.name()));
    }
    return t.replace(values);
}

bool Document::numberWasProposed() const
{
    // True only while the document has no key and its number is still the one noted by Create.
    return !m_proposedNumber.isNull() && recordKey().isEmpty() && field(kNumber) == m_proposedNumber;
}

// Under the table lock the owner's next number is the one no other save can take.
void Document::drawProposedNumber(Table& t)
{
    // A result of zero or less leaves the proposed number in place.
    const qint64 drawn = TradeRules(t.database()).GetNewDocumentNumber(t.name(), m_record);
    if (drawn > 0)
        setField(kNumber, Value(drawn));
}

LockGuard Document::heldLocks()
{
    // Takes no lock itself: it wraps the one already obtained through Lock(), so that Unlock()
    // runs on every way out of the caller's scope.
    return LockGuard::held([this] { Unlock(); });
}

std::optional<bool> Document::saveLocked(Table& t, const StoredRow& seen)
{
    // The order of these two guards matters. Locals are destroyed in reverse, so the transaction
    // ends before the locks are released. An empty result means the transaction could not start,
    // and false means a step inside it failed.
    const LockGuard locks = heldLocks();
    TransactionGuard transaction(t.database());
    if (!transaction)
        return std::nullopt;
    return saveInTransaction(t, seen, transaction);
}

bool Document::saveInTransaction(Table& t, const StoredRow& seen, TransactionGuard& transaction)
{
    Database& db = t.database();
    // Noted once at the start, because assignNewKey fills the key in and the record would no
    // longer look new. The number is drawn before that for the same reason.
    const bool isNew = recordKey().isEmpty();
    if (isNew && numberWasProposed())
        drawProposedNumber(t);
    if (isNew) {
        if (!t.appendBlank())
            m_errors->Add(t.lastError());
        else
            assignNewKey();
        // Catches both a row that could not be appended and a key that could not be made. Like the
        // other early returns, it leaves the transaction uncommitted.
        if (recordKey().isEmpty())
            return false;
    }
    const QDateTime stored = seen.stamp.toDateTime();
    if (hasStamp())
        setField(kStamp, Value(KeyGenerator::nextStamp(stored)));
    // An existing document's row was made current by the check under the lock, a new one's by the
    // append. The number is kept to find the row again after MySave.
    const qint64 recno = t.recNo();
    if (!MySave())
        return false;
    DocumentTables::select(alias);
    // The hooks may have moved the work area; the row itself is rewritten below.
    if (recno > 0 && t.recNo() != recno && !t.goTo(recno)) {
        m_errors->Add(t.lastError());
        return false;
    }
    // The log goes into m_record before writeHeader, so it reaches the table in the same statement
    // as the other fields.
    RecordLog::WriteLog(m_record, isNew ? QStringLiteral("CREATE") : QStringLiteral("SAVE"));
    // Made again from the same stored stamp; this value, not the one MySave saw, is what goes into
    // the row.
    if (hasStamp())
        setField(kStamp, Value(KeyGenerator::nextStamp(stored)));
    if (!writeHeader(t)) {
        m_errors->Add(t.lastError());
        return false;
    }
    // The children write after the header but before the commit, so lines that fail to save keep
    // the header from being committed too.
    if (!EnumChilds(QStringLiteral("Save")))
        return false;
    if (!transaction.commit()) {
        m_errors->Add(db.lastError());
        return false;
    }
    return true;
}

// True does not prove that something was written: it is also returned when there is no table,
// nothing has changed, or the user answers No. The saved flag is set only after a real write.
bool Document::Save(const Value& laskonsave)
{
    fail = false;
    saved = false;
    Table* t = table();
    if (!t)
        return true;
    DocumentTables::select(alias);
    if (!Changed())
        return true;
    if (m_form) {
        // What the window shows replaces the record here, ahead of the tests and the write;
        // without a window record the present one is kept.
        if (std::optional<Record> shown = DocumentWindows::current().windowRecord(m_form))
            setRecord(*shown);
    }
    if (laskonsave.toBool()) {
        const int answer = ask(QStringLiteral("Данные были изменены. Записать изменения ?"),
                               MessageIcon::Question + MessageButtons::YesNoCancel);
        if (answer == UserInterface::No)
            return true;
        if (answer != UserInterface::Yes)
            return false;
    }
    if (DocumentTables::isReadOnly(alias)) {
        // A server out of reach is no read-only database: the user is told which it is.
        const Database& db = t->database();
        ask(db.isOffline() ? db.lastError()
                           : QStringLiteral("Данные доступны только для ЧТЕНИЯ и не могут быть записаны."),
            MessageIcon::Stop);
        return false;
    }
    if (!Tested()) {
        fail = true;
        return false;
    }
    // What a failed save gives back: the record keeps its former key, stamp and log.
    const Value noteKey = recordKey();
    const Value noteStamp = field(kStamp);
    const Value noteLog = field(QStringLiteral("log"));
    // Must be asked now: after a key is assigned or another number drawn, the answer would be
    // false. If 57 was proposed, 58 drawn and the save fails, 57 comes back and the next attempt
    // still treats it as a proposal.
    const bool proposed = numberWasProposed();
    const auto restore = [&] {
        if (proposed)
            setField(kNumber, m_proposedNumber);
        if (!keyfield.isEmpty())
            setField(keyfield, noteKey);
        if (RecordAccess::has(m_record, kStamp))
            setField(kStamp, noteStamp);
        if (RecordAccess::has(m_record, QStringLiteral("log")))
            setField(QStringLiteral("log"), noteLog);
    };
    StoredRow seen;
    if (!lockUnchangedRow(&seen)) {
        // Needed even though nothing was written: checkStoredRow may already have blanked the key.
        restore();
        fail = true;
        return false;
    }
    m_errors->Clear();
    const std::optional<bool> written = saveLocked(*t, seen);
    if (!written) {
        // The database itself refused (held by a stopped writer, read-only, full): say why.
        restore();
        fail = true;
        m_errors->Clear();
        m_errors->Add(t->database().lastError());
        m_errors->Show();
        return false;
    }
    fail = !*written;
    if (fail) {
        restore();
        m_errors->Show();
    } else {
        changes = false;
        newdocument = false;
        saved = true;
        m_proposedNumber = Value();
    }
    // Done after failure as well, so the windows show the restored values instead of a number or
    // key that was never stored.
    refreshWindows();
    // By now saveLocked has returned and released the locks, so receivers of the signal do not run
    // under them.
    if (!fail)
        Q_EMIT rowSaved();
    return !fail;
}

// ---- Delete -----------------------------------------------------------------------------

std::optional<bool> Document::deleteLocked(Table& t, qint64 recno)
{
    const LockGuard locks = heldLocks();
    TransactionGuard transaction(t.database());
    if (!transaction)
        return std::nullopt;
    if (!deleteInTransaction(t, recno, transaction))
        return false;
    // Reached only after the commit, but with the locks still held until this method returns.
    afterDeletion(t, recno);
    return true;
}

bool Document::deleteInTransaction(Table& t, qint64 recno, TransactionGuard& transaction)
{
    // The hook and the children go first, while the header is still unmarked; a false from either
    // leaves the transaction uncommitted.
    if (!MyDelete() || !EnumChilds(QStringLiteral("Delete")))
        return false;
    DocumentTables::select(alias);
    // The hook or a child may have moved the table, so it is brought back to the row the user
    // confirmed.
    if (!t.goTo(recno)) {
        m_errors->Add(t.lastError());
        return false;
    }
    // The row as it is now, under the lock: a copy read before the lock could carry
    // another user's older fields back into it.
    const Record stored = t.record();
    setRecord(stored);
    RecordLog::WriteLog(m_record, QStringLiteral("DELETE"));
    // Only what the log line changed is written, with the mark, in one statement.
    Record changed;
    // If the log is the only field that differs from the stored row, it alone is written along
    // with the mark.
    for (auto it = m_record.cbegin(); it != m_record.cend(); ++it)
        if (!stored.contains(it.key()) || stored.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    if (!t.markDeleted(changed)) {
        m_errors->Add(t.lastError());
        return false;
    }
    if (!transaction.commit()) {
        m_errors->Add(t.database().lastError());
        return false;
    }
    return true;
}

void Document::afterDeletion(Table& t, qint64 recno)
{
    // The mark's own statement left the row current as it now stands: no read again.
    if (t.recNo() != recno)
        t.standOn(recno);
    // Moves on from the deleted row, so that it does not remain the current one.
    t.skip(1);
    if (m_listform)
        DocumentWindows::current().refreshListWindow(m_listform);
}

bool Document::Delete(const Value& ckey)
{
    if (!Grant(Value(12)))
        return false;
    fail = true;
    if (m_form) {
        ask(QStringLiteral("Удаление документов невозможно при открытом документе"), MessageIcon::Exclamation);
        return false;
    }
    Table* t = table();
    if (!t)
        return true;
    DocumentTables::select(alias);
    fail = false;
    // An empty key means the table's current row is to be deleted.
    if (!ckey.isEmpty()) {
        const qint64 previous = t->recNo();
        if (!findKey(*t, ckey)) {
            // The row asked for is gone or could not be read: the former row comes back
            // as current, but it is never deleted in the other's place.
            if (previous > 0)
                t->standOn(previous);
            fail = true;
            const Database& db = t->database();
            ask(db.isOffline() ? db.lastError() : QStringLiteral("Документ не найден: ничего не удалено."),
                MessageIcon::Exclamation);
            return false;
        }
    }
    const qint64 recno = t->recNo();
    setRecord(t->record());
    // No row, or a row with a blank key, ends without a question and returns true, as does
    // declining the question below. Only the rowDeleted signal tells that a row was really
    // deleted.
    if (recno <= 0 || recordKey().isEmpty())
        return !fail;
    if (ask(QStringLiteral("Удалить текущую запись ?"),
            MessageIcon::Exclamation + MessageButtons::YesNo + MessageButtons::SecondDefault)
        != UserInterface::Yes)
        return !fail;
    if (!Lock()) {
        // Nothing was deleted: that is no success.
        fail = true;
    } else {
        m_errors->Clear();
        const std::optional<bool> deleted = deleteLocked(*t, recno);
        if (!deleted) {
            fail = true;
            m_errors->Add(t->database().lastError());
            m_errors->Show();
            return false;
        }
        fail = !*deleted;
    }
    if (m_listform)
        DocumentWindows::current().refreshListWindow(m_listform);
    if (!fail)
        Q_EMIT rowDeleted();
    m_errors->Show();
    return !fail;
}

// ---- windows ----------------------------------------------------------------------------

bool Document::Close()
{
    DocumentWindows& windows = DocumentWindows::current();
    // An open form goes first and the list window stays, so closing the list takes another call.
    // Cancelling the save question stops the close before the children hear of it.
    if (m_form) {
        if (!Save(Value(true)))
            return false;
        windows.releaseWindow(m_form);
    } else if (m_listform && windows.listWindowMayClose(m_listform)) {
        windows.releaseWindow(m_listform);
    }
    return EnumChilds(QStringLiteral("Close"));
}

bool Document::List()
{
    if (!Grant(Value(14)))
        return false;
    DocumentWindows& windows = DocumentWindows::current();
    if (m_listform) {
        windows.showListWindow(m_listform);
        return true;
    }
    DocumentTables::select(alias);
    QObject* list = windows.createListWindow(*this, {listclsid, alias, listcaption, listreportform});
    if (!list)
        return false;
    const Value grid = Value::object(windows.listGrid(list));
    // Grid sets the list up before the stored view is restored, and PostGrid has the last word
    // before the window is shown. m_listform is set only at the end, so both hooks run while it is
    // still empty.
    Grid(grid);
    windows.restoreListView(list);
    PostGrid(grid);
    windows.showListWindow(list);
    m_listform = list;
    return true;
}

Value Document::Print(const Value& naction)
{
    DocumentWindows& windows = DocumentWindows::current();
    const int action = int(naction.toInt());
    UserInterface* ui = UserInterface::current();
    QObject* active = ui ? ui->activeWindow().window.data() : nullptr;
    // A list of this type: its own list window, or a pane of another window that answers
    // for this type (the storage view's groups and goods).
    const bool list = active
        && (active == m_listform
            || (active != m_form && MethodCall::property(active, "parentobject").toObject() == this));
    if (list) {
        const QString caption = active->property("caption").toString();
        // A list is printed without a header record, hence the empty optional, and listcaption
        // stands in for a window without a caption.
        return windows.print({listreportform, caption.isEmpty() ? listcaption : caption, alias, std::nullopt}, action)
            .value_or(Value(false));
    }
    // A type without a form of its own still reaches the windows, which tell the user.
    if (!m_hasRecord && !Load())
        return Value(false);
    // The record goes out as it stands in memory, with edits not yet saved, and is not read again
    // from the table.
    return windows.print({reportform, title, alias, m_record, this}, action).value_or(Value(false));
}

// Action 1 here and 2 below go through Print(), so the active window decides between list and
// document for them too.
Value Document::Preview() { return Print(Value(1)); }

Value Document::PrintModify() { return Print(Value(2)); }
