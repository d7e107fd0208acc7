// Test support for the storage tests: one fresh database per test on SQLite (a
// temporary data folder) or PostgreSQL (a schema of its own on the test server).
#pragma once

#include "engine/database.h"
#include "support/testserver.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TestDatabase {
public:
    explicit TestDatabase(const QString& backend, bool create = true);
    ~TestDatabase();

    bool isOpen() const { return m_db != nullptr; }
    const QString& error() const { return m_error; }
    Database& db() { return *m_db; }
    const ConnectionOptions& options() const { return m_options; }
    // A second connection to the same database, as another workstation would have.
    std::unique_ptr<Database> openAnother(QString* error) const;
    // The arguments that name this database to the lock-holder helper.
    QStringList helperArguments() const;

private:
    QTemporaryDir m_dir;
    ConnectionOptions m_options;
    std::unique_ptr<Database> m_db;
    QString m_error;
};

// Opens the test database of the current data row, or skips / fails the test.
#define OPEN_TEST_DATABASE(var)                                                                                        \
    QFETCH(QString, backend);                                                                                          \
    SKIP_OR_FAIL_WITHOUT_SERVER(backend);                                                                              \
    TestDatabase var(backend);                                                                                         \
    QVERIFY2(var.isOpen(), qPrintable(var.error()))
