// Shared set-up of the catalogue and cash tests: a fresh database on SQLite or
// PostgreSQL with the standard tables open, a BASE.INF with the firm's defaults,
// scripted answers, and pickers whose choices the tests script.
#pragma once

#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/profile.h"
#include "documents/documentwindows.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support/testserver.h"
#include "trade/ownerdialog.h"
#include "trade/pickerscursor.h"
#include "trade/pickerssetup.h"
#include "trade/pickerswindows.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class ErrorWindows : public DocumentWindows {
public:
    QStringList errorTexts;
    void showErrors(const QString& texts) override { errorTexts.append(texts); }
};

// The user of a picker: records what the list showed and takes the row a test names
// (by a field's value), or leaves with Esc when none is named.
class ScriptedPickers : public PickersWindows {
public:
    QString takeField;
    Value takeValue;
    QString caption;
    QList<Record> shownRows;
    Record startRow;
    bool startedOnRow = false;
    int ownerChoice = -2;   // -2: "Отмена"; otherwise the entry taken with "Готово"
    QList<PickersEntry> ownerEntries;
    int ownerPreset = -1;

    bool showPicker(const PickersSetup& setup, PickersCursor& cursor) override
    {
        caption = setup.caption;
        startedOnRow = cursor.onRow();
        if (startedOnRow)
            startRow = cursor.table()->record();
        const qint64 start = cursor.table()->recNo();
        shownRows = cursor.rows();
        cursor.table()->standOn(start);
        if (takeField.isEmpty())
            return false;
        return cursor.startOn(takeField, takeValue);
    }

    bool showOwnerDialog(OwnerDialog& dialog) override
    {
        ownerEntries = dialog.choices().entries();
        ownerPreset = dialog.chosen();
        if (ownerChoice == -2)
            return false;
        dialog.choose(ownerChoice);
        return true;
    }
};

class CatalogueFixture {
public:
    // Empty when the database of the backend is open; why it is not otherwise.
    QString open(const QString& backend)
    {
        if (backend == QLatin1String("postgres")) {
            m_options = TestServer::options(TestServer::uniqueSchema(QStringLiteral("c")));
            m_options.createSchema = true;
        } else {
            m_options.folder = m_dir.path();
        }
        resetGlobals();
        globals().tables = m_dir.path() + QChar('/');
        QString error;
        m_db = Database::open(m_options, &error);
        if (!m_db || !m_db->createTables())
            return QStringLiteral("cannot open the test database: ") + error;
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(m_db.get());
        for (const char* table : {"Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData", "Order",
                                  "Payment", "support", "Grant"})
            areas.open(QString::fromLatin1(table));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        PickersWindows::setCurrent(&pickers);
        return QString();
    }

    ~CatalogueFixture()
    {
        PickersWindows::setCurrent(nullptr);
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        WorkAreas::instance().setDatabase(nullptr);
        if (m_db && m_options.backend == ConnectionOptions::Backend::PostgreSQL) {
            // Teardown has no one to tell: a schema left behind is dropped with the cluster.
            while (m_db->transactionLevel() > 0 && m_db->rollback_transaction()) {}
            (void)m_db->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(m_options.schema)));
        }
        resetGlobals();
    }

    Database& db() { return *m_db; }

    void setDefault(const char* key, const Value& value)
    {
        QVERIFY(Profiles::SetGlobalProfile(QStringLiteral("Default"), QString::fromLatin1(key), value));
    }

    void add(const char* table, const Record& row, bool deleted = false)
    {
        Table t(*m_db, QString::fromLatin1(table));
        QVERIFY2(t.append(row), qPrintable(t.lastError()));
        if (deleted)
            QVERIFY(t.markDeleted());
    }

    // A field of every live row, in record order.
    QStringList column(const char* table, const char* field)
    {
        QStringList values;
        Table t(*m_db, QString::fromLatin1(table));
        t.scan([&](const Table& row) {
            const Value v = row.field(QString::fromLatin1(field));
            values << (v.isText() ? v.toText().trimmed() : QString::number(v.toInt()));
            return true;
        });
        return values;
    }

    ScriptedInterface ui;
    ErrorWindows windows;
    ScriptedPickers pickers;

private:
    QTemporaryDir m_dir;
    ConnectionOptions m_options;
    std::unique_ptr<Database> m_db;
};

#define OPEN_CATALOGUE(fixture)                                                                                        \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    CatalogueFixture fixture;                                                                                          \
    if (const QString error = fixture.open(backend); !error.isEmpty())                                                 \
    QFAIL(qPrintable(error))
