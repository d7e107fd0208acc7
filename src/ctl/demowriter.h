// DemoWriter: appends many rows to the tables of a Database quickly, through one
// prepared INSERT per table, values stored as the engine stores them.
#pragma once

#include "engine/database.h"
#include "engine/record.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <memory>

class DemoWriter {
public:
    explicit DemoWriter(Database& db) : m_db(db) {}

    // False, with lastError(), for an unknown table or field or a refused row.
    bool insert(const QString& table, const Record& values);
    const QString& lastError() const { return m_error; }

private:
    struct Statement {
        const TableSchema* schema = nullptr;
        QSqlQuery query;
    };

    Statement* statementFor(const QString& table);

    Database& m_db;
    QHash<QString, std::shared_ptr<Statement>> m_statements;   // lower-case table name
    QString m_error;
};
