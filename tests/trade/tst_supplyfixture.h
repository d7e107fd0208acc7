// Shared set-up of the supply and invoice tests: a fresh database on SQLite or
// PostgreSQL with the standard tables open in the work areas, scripted answers, and
// small helpers that add goods and read batches.
#pragma once

#include "app/scriptedinterface.h"
#include "app/workareas.h"
#include "documents/documentwindows.h"
#include "engine/database.h"
#include "engine/table.h"
#include "support/testserver.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

class CollectingWindows : public DocumentWindows {
public:
    QStringList errorTexts;
    void showErrors(const QString& texts) override { errorTexts.append(texts); }
};

class TradeFixture {
public:
    // Empty when the database of the backend is open; why it is not otherwise.
    // `prepare` sees an SQLite data folder before the database is opened in it.
    QString open(const QString& backend, const std::function<void(const QString& folder)>& prepare = {})
    {
        if (backend == QLatin1String("postgres")) {
            m_options = TestServer::options(TestServer::uniqueSchema(QStringLiteral("t")));
            m_options.createSchema = true;
        } else {
            m_options.folder = m_dir.path();
            if (prepare)
                prepare(m_dir.path());
        }
        QString error;
        m_db = Database::open(m_options, &error);
        if (!m_db || !m_db->createTables())
            return QStringLiteral("cannot open the test database: ") + error;
        WorkAreas& areas = WorkAreas::instance();
        areas.setDatabase(m_db.get());
        for (const char* table : {"Customer", "Item", "Part", "Supply", "SupData", "Invoice", "InvData", "Grant"})
            areas.open(QString::fromLatin1(table));
        UserInterface::setCurrent(&ui);
        DocumentWindows::setCurrent(&windows);
        return QString();
    }

    ~TradeFixture()
    {
        DocumentWindows::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
        WorkAreas::instance().setDatabase(nullptr);
        if (m_db && m_options.backend == ConnectionOptions::Backend::PostgreSQL) {
            // Teardown has no one to tell: a schema left behind is dropped with the cluster.
            while (m_db->transactionLevel() > 0 && m_db->rollback_transaction()) {}
            (void)m_db->run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(SqlBackend::quote(m_options.schema)));
        }
    }

    Database& db() { return *m_db; }

    void addPart(const QString& groupid, const QString& name)
    {
        Table t(*m_db, QStringLiteral("Part"));
        QVERIFY(t.append({{"groupid", Value(groupid)}, {"name", Value(name)}}));
    }

    void addItem(const QString& itemid, const QString& name, const Record& extra = {})
    {
        Table t(*m_db, QStringLiteral("Item"));
        Record row {{"itemid", Value(itemid)},
                    {"name", Value(name)},
                    {"groupid", Value(QStringLiteral("G1"))},
                    {"unit", Value(QStringLiteral("шт"))},
                    {"Nds", Value(Currency::fromInt(20))}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            row.insert(it.key(), it.value());
        QVERIFY(t.append(row));
    }

    // "batch=remainder" of every live supply line of an item, in table order.
    QStringList batchesOf(const QString& itemid)
    {
        QStringList found;
        Table t(*m_db, QStringLiteral("SupData"));
        t.scan([&](const Table& row) {
            if (row.field("itemid").toText().trimmed() == itemid)
                found << QStringLiteral("%1=%2")
                             .arg(row.field("batch").toInt())
                             .arg(row.field("remainder").toCurrency().truncated().raw() / Currency::kScale);
            return true;
        });
        return found;
    }

    ScriptedInterface ui;
    CollectingWindows windows;

private:
    QTemporaryDir m_dir;
    ConnectionOptions m_options;
    std::unique_ptr<Database> m_db;
};

inline Currency units(qint64 n) { return Currency::fromInt(n); }
