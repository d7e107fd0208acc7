// BenchDatabase: a throwaway database for one benchmark run: BASE.sqlite in a temporary
// data folder, or a schema of its own on the PostgreSQL server named by AMBAR_PG_*.
#pragma once

#include "engine/database.h"

#include <QTemporaryDir>
#include <memory>

class BenchDatabase {
public:
    enum class Backend { SQLite, PostgreSQL };

    // Why PostgreSQL cannot be measured here; empty when it can.
    static QString postgresUnavailable();

    explicit BenchDatabase(Backend backend);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    const QString& error() const { return m_error; }
    Database& db() { return *m_db; }
    // The data folder of the SQLite database (where BASE.lck lives); empty on PostgreSQL.
    QString folder() const { return m_options.folder; }

private:
    QTemporaryDir m_dir;
    ConnectionOptions m_options;
    std::unique_ptr<Database> m_db;
    QString m_error;
};
