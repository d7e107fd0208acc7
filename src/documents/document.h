// Document: a document type over one header table: create, open, save, delete, list,
// print and close, with the hooks concrete types override and the rights check.
#pragma once

#include "documents/baseclass.h"
#include "engine/fieldschema.h"
#include "engine/lockguard.h"
#include "engine/record.h"

#include <QPointer>
#include <optional>

class Errors;
class Table;
class TransactionGuard;

class Document : public BaseClass {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString keyfield MEMBER keyfield)
    Q_PROPERTY(QString formname MEMBER formname)
    Q_PROPERTY(QString formclass MEMBER formclass)
    Q_PROPERTY(QString formlib MEMBER formlib)
    Q_PROPERTY(QString reportform MEMBER reportform)
    Q_PROPERTY(QString listclsid MEMBER listclsid)
    Q_PROPERTY(QString listcaption MEMBER listcaption)
    Q_PROPERTY(QString listreportform MEMBER listreportform)
    Q_PROPERTY(int facemask MEMBER facemask)
    Q_PROPERTY(bool changes MEMBER changes)
    Q_PROPERTY(bool modal MEMBER modal)
    Q_PROPERTY(bool newdocument MEMBER newdocument)
    Q_PROPERTY(bool saved MEMBER saved)
    Q_PROPERTY(bool fail MEMBER fail)

public:
    explicit Document(QObject* container = nullptr);
    ~Document() override;

    QString name = QStringLiteral("document");
    QString keyfield;
    QString formname;
    QString formclass;
    QString formlib;
    QString reportform;
    QString listclsid;
    QString listcaption = QStringLiteral("Список документов");
    QString listreportform;
    int facemask = 0;
    bool changes = false;
    bool modal = false;
    bool newdocument = false;
    bool saved = false;
    bool fail = false;
    int accessmask = 0;
    QString operatorName;

    void setTransient(bool value) override;

    Errors* errors() const { return m_errors; }
    // The record object; empty until Create or Load.
    bool hasRecord() const { return m_hasRecord; }
    Record& record() { return m_record; }
    const Record& record() const { return m_record; }
    void setRecord(const Record& record);
    Value field(const QString& name) const;
    void setField(const QString& name, const Value& value);
    const std::optional<Record>& testrecord() const { return m_testrecord; }
    QObject* form() const { return m_form.data(); }
    QObject* listform() const { return m_listform.data(); }
    // The header table's work area; null when it is not open.
    Table* table() const;

    Q_INVOKABLE bool Init() override;
    Q_INVOKABLE void Destroy() override;

    Q_INVOKABLE bool New(const Value& ckey = Value());
    Q_INVOKABLE bool Open(const Value& ckey = Value());
    Q_INVOKABLE bool Delete(const Value& ckey = Value());
    Q_INVOKABLE bool Close() override;
    Q_INVOKABLE bool List();
    Q_INVOKABLE Value Print(const Value& naction = Value());
    Q_INVOKABLE Value Preview();
    Q_INVOKABLE Value PrintModify();
    Q_INVOKABLE bool Create();
    Q_INVOKABLE bool Load();
    Q_INVOKABLE bool Save(const Value& laskonsave = Value());
    Q_INVOKABLE void ShowForm(const Value& lnew = Value());
    Q_INVOKABLE bool Changed();
    Q_INVOKABLE bool Grant(const Value& action);

    // Hooks: true lets the default behaviour go on.
    Q_INVOKABLE virtual bool Default() { return true; }
    // The new document still carries the number the program proposed for it: the save
    // draws it again under the table lock, so that two clerks who began documents at the
    // same moment never collide on a number neither of them typed.
    bool numberWasProposed() const;
    Q_INVOKABLE virtual bool Tested() { return true; }
    Q_INVOKABLE virtual bool MySave() { return true; }
    Q_INVOKABLE virtual bool MyLoad() { return true; }
    Q_INVOKABLE virtual bool MyDelete() { return true; }
    Q_INVOKABLE virtual void Grid(const Value& ogrid) { Q_UNUSED(ogrid); }
    Q_INVOKABLE virtual void PostGrid(const Value& ogrid) { Q_UNUSED(ogrid); }
    Q_INVOKABLE virtual void Script(const Value& cevent) { Q_UNUSED(cevent); }

Q_SIGNALS:
    // A row of the type's table was written (the work area stands on it) or deleted
    // through this document: windows that show the table but are not its list (a
    // two-pane view) read it again.
    void rowSaved();
    void rowDeleted();

protected:
    int ask(const QString& text, int code) const;
    bool formOpen() const { return !m_form.isNull(); }
    void refreshWindows();

private:
    // What a save saw of the stored row before it locked, so that it can be compared
    // again once the locks are held.
    struct StoredRow {
        Value key;   // the key looked for; empty for a new record
        bool found = false;
        Value stamp;
    };

    bool hasStamp() const;
    Value recordKey() const;
    void drawProposedNumber(Table& t);
    const FieldSchema* keySchema() const;
    bool findKey(Table& table, const Value& key);
    std::optional<StoredRow> checkStoredRow();
    bool storedRowUnchanged(const StoredRow& seen);
    bool lockUnchangedRow(StoredRow* seen);
    bool assignNewKey();
    bool writeHeader(Table& table);
    // The locks Lock() took, released by Unlock() when the guard goes.
    LockGuard heldLocks();
    // The save under the locks lockUnchangedRow took: its transaction ends, committed or
    // rolled back, before they are released. nullopt when the database refused to begin.
    std::optional<bool> saveLocked(Table& table, const StoredRow& seen);
    bool saveInTransaction(Table& table, const StoredRow& seen, TransactionGuard& transaction);
    // The same for a delete under the locks Delete took; the windows follow the deletion
    // before the locks go.
    std::optional<bool> deleteLocked(Table& table, qint64 recno);
    bool deleteInTransaction(Table& table, qint64 recno, TransactionGuard& transaction);
    void afterDeletion(Table& table, qint64 recno);

    Errors* m_errors = nullptr;
    Record m_record;
    bool m_hasRecord = false;
    std::optional<Record> m_testrecord;
    Value m_proposedNumber;   // null once loaded, saved, or without a number
    QPointer<QObject> m_form;
    QPointer<QObject> m_listform;
};
