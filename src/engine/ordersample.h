// OrderSample: the keys of rows at even steps of the record numbers in one order of a
// table, read once, that place any row of that order among them in one cheap statement.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Table;

class OrderSample {
public:
    // No rows sampled: places every row at the top.
    OrderSample() = default;
    // Reads the keys of the visible rows numbered at even steps up to `largest`, about
    // `samples` of them, in the table's current order. nullopt in record order (the
    // record numbers are their own sample there) and when the query failed (the table's
    // lastError says why).
    static std::optional<OrderSample> take(Table& table, int samples, qint64 largest);

    // The tag the keys were read in: both directions of it can use them.
    const QString& tag() const { return m_tag; }
    qint64 size() const { return m_sampled; }
    // The share of the sampled rows that come before the table's current row in its
    // current order and direction; -1 when it has no current row, stands in another
    // order, or the statement failed. The server compares the kept keys with the row's
    // own by its own collation, so the place agrees with the order's index.
    double shareBefore(Table& table) const;

private:
    QString m_tag;
    qint64 m_sampled = 0;
    // As the server gave them: on PostgreSQL one array per key component and one of the
    // record numbers; on SQLite one JSON array of [components..., record number] rows.
    QStringList m_keys;
};
