// SupplySql: one statement's bound values for the trade documents' set queries, written
// in the order their placeholders appear, in the form each backend stores them.
#pragma once

#include "core/value.h"
#include "engine/database.h"

#include <QString>
#include <QVariantList>
#include <optional>

class SupplySql {
public:
    explicit SupplySql(Database& db) : m_db(db) {}

    static QString q(const QString& identifier) { return SqlBackend::quote(identifier); }

    QString bind(const Value& value, FieldSchema::Type type);
    QString text(const QString& value) { return bind(Value(value), FieldSchema::Type::Text); }
    QString integer(qint64 value) { return bind(Value(value), FieldSchema::Type::Integer); }
    QString money(const Currency& value) { return bind(Value(value), FieldSchema::Type::Currency); }
    const QVariantList& params() const { return m_params; }

    std::optional<QSqlQuery> run(const QString& sql) { return m_db.run(sql, m_params); }
    // For statements a save repeats line after line: kept prepared, the first row read
    // at once (empty when none); nullopt when the statement failed.
    std::optional<QVariantList> first(const QString& sql) { return m_db.firstRow(sql, m_params); }
    // Kept prepared as well, for a query of several rows that is read at once and then
    // finished; null when the statement failed.
    QSqlQuery* runKept(const QString& sql) { return m_db.runPrepared(sql, m_params); }
    // The first column of the first row as a whole number (ten-thousandths for money);
    // nullopt when the statement failed or gave no row.
    std::optional<qint64> scalar(const QString& sql);

private:
    Database& m_db;
    QVariantList m_params;
};
