/*
 * Encodes each value for the backend and queues it, so placeholders must be requested in the order
 * the statement uses them.
 */
#include "trade/supplysql.h"

QString SupplySql::bind(const Value& value, FieldSchema::Type type)
{
    m_params << m_db.backend().encode(value, FieldSchema(QStringLiteral("value"), type));
    return m_db.backend().placeholder(type);
}

std::optional<qint64> SupplySql::scalar(const QString& sql)
{
    auto query = run(sql);
    if (!query || !query->next())
        return std::nullopt;
    const QVariant value = query->value(0);
    // A null column counts as 0; only a missing row gives nullopt.
    return value.isNull() ? 0 : value.toLongLong();
}
