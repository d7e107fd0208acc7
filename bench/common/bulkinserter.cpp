/*
 * Gathers the values of added rows in one flat list and writes them as a multi-row INSERT whenever
 * a full batch is reached. Full batches share one prepared query, and finish() prepares a shorter
 * one for the remainder, so the last rows are written only if it is called. After an error both
 * add() and finish() refuse.
 */
#include "bulkinserter.h"

#include "engine/sqlbackend.h"

#include <QSqlError>

namespace {

// Both servers take well over this many bound values in one statement.
constexpr int kValuesPerStatement = 4000;

}   // namespace

// Nine columns give 4000 / 9 = 444 rows per statement; the outer qMax keeps at least one row for a
// very wide table.
BulkInserter::BulkInserter(const QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns),
      m_rowsPerStatement(qMax(1, kValuesPerStatement / int(qMax<qsizetype>(1, columns.size()))))
{
}

QString BulkInserter::insertSql(int rows) const
{
    QStringList quoted;
    for (const QString& column : m_columns)
        quoted << SqlBackend::quote(column);
    QStringList marks(m_columns.size(), QStringLiteral("?"));
    const QString one = QChar('(') + marks.join(QStringLiteral(", ")) + QChar(')');
    // Two columns and two rows end in VALUES (?, ?), (?, ?), which matches the row by row order of
    // m_pending.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(SqlBackend::quote(m_table), quoted.join(QStringLiteral(", ")),
             QStringList(rows, one).join(QStringLiteral(", ")));
}

bool BulkInserter::execute(QSqlQuery& query)
{
    for (const QVariant& value : std::as_const(m_pending))
        query.addBindValue(value);
    m_pending.clear();
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    return false;
}

bool BulkInserter::flush(int rows)
{
    if (rows == m_rowsPerStatement) {
        if (!m_full) {
            m_full.emplace(m_db);
            if (!m_full->prepare(insertSql(rows))) {
                m_error = m_full->lastError().text();
                return false;
            }
        }
        return execute(*m_full);
    }
    QSqlQuery rest(m_db);
    if (!rest.prepare(insertSql(rows))) {
        m_error = rest.lastError().text();
        return false;
    }
    return execute(rest);
}

bool BulkInserter::add(const QVariantList& row)
{
    if (!m_error.isEmpty())
        return false;
    // Appending a list adds its values singly, so each row must hold exactly one value per column
    // or the row count below is wrong.
    m_pending.append(row);
    const int rows = int(m_pending.size() / m_columns.size());
    return rows < m_rowsPerStatement || flush(rows);
}

bool BulkInserter::finish()
{
    if (!m_error.isEmpty())
        return false;
    const int rows = int(m_pending.size() / m_columns.size());
    return rows == 0 || flush(rows);
}
