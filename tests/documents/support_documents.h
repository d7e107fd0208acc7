// Test support for the document framework: a fresh database per test on SQLite or
// PostgreSQL with small test tables, test document types with switchable hooks and
// line handlers, and a record of what the framework showed in its windows.
#pragma once

#include "app/scriptedinterface.h"
#include "documents/contents.h"
#include "documents/document.h"
#include "documents/documentwindows.h"
#include "engine/database.h"
#include "support/testserver.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The standard tables plus TDoc (text key, stamp, log, memo), NDoc (number key) and
// TLines (lines of TDoc).
Catalogue testCatalogue();

class DocDatabase {
public:
    // Opens the database named by helper arguments (as the worker process receives them).
    static std::unique_ptr<Database> openFromArguments(const QStringList& args, int* next, QString* error);

    explicit DocDatabase(const QString& backend);
    ~DocDatabase();

    bool isOpen() const { return m_db != nullptr; }
    const QString& error() const { return m_error; }
    Database& db() { return *m_db; }
    std::unique_ptr<Database> openAnother(QString* error) const;
    QStringList helperArguments() const;

private:
    QTemporaryDir m_dir;
    ConnectionOptions m_options;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

// Points the work areas at a database and opens the test tables in them.
void openWorkAreas(Database& db);

class RecordingWindows : public DocumentWindows {
public:
    QStringList errorTexts;
    int progressShown = 0;
    int progressHidden = 0;
    QList<qint64> progressSteps;
    QString status;

    void showErrors(const QString& texts) override { errorTexts.append(texts); }
    void showProgress() override { ++progressShown; }
    void setProgress(qint64 current, qint64) override { progressSteps.append(current); }
    void hideProgress() override { ++progressHidden; }
    QString statusText() const override { return status; }
    void setStatusText(const QString& text) override { status = text; }
};

// A line handler whose answers the tests choose.
class TestLineHandler : public BaseClass {
    Q_OBJECT
public:
    using BaseClass::BaseClass;
    int refuseSaveAt = 0;   // 1-based line of the save pass that is refused
    int refuseDeleteAt = 0;
    int saves = 0;
    int deletes = 0;
    int retrieves = 0;
    std::function<void()> onSave;   // runs before each line's answer
    std::function<void()> onDelete;

    Q_INVOKABLE bool Retrieve()
    {
        ++retrieves;
        return true;
    }
    Q_INVOKABLE bool Save();
    Q_INVOKABLE bool Delete();
    Q_INVOKABLE bool Load();
};

class TestContents : public Contents {
    Q_OBJECT
public:
    explicit TestContents(Document* document);
    TestLineHandler* handler = nullptr;

    bool Init() override;
    bool AlterTable(const QString& calias) override;
    // Replaces the working cursor's lines by these item ids and amounts.
    void setLines(const QList<QPair<QString, int>>& lines);
};

// A document of TDoc with its lines, whose hooks the tests switch.
class TestDocument : public Document {
    Q_OBJECT
public:
    explicit TestDocument(QObject* container = nullptr, bool withLines = true);
    TestContents* contents = nullptr;
    bool refuseTested = false;
    bool refuseMySave = false;
    QString mySaveText;                 // added to the error list when MySave refuses
    std::function<void()> beforeLock;   // runs just before the locks of a save are taken
    std::function<void()> inMySave;

    bool Tested() override { return !refuseTested; }
    bool MySave() override;
    bool Lock() override;
};

// A document of NDoc, keyed by a number.
class NumberDocument : public Document {
    Q_OBJECT
public:
    explicit NumberDocument(QObject* container = nullptr);
    bool refuseMySave = false;
    bool MySave() override { return !refuseMySave; }
};

// Rows of a table, in record-number order, as "field=value" texts for comparisons.
QStringList rowsOf(Database& db, const QString& table, const QStringList& fields, bool withDeleted = false);
