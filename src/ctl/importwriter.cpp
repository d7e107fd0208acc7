/*
 * Loads rows into one table through multi-row INSERT statements. add() encodes each row into one
 * flat list of pending values and flush() sends the list when a statement is full. The caller must
 * end with finish(), or the last incomplete group is never written. After a failure the reason is
 * in error().
 */
#include "ctl/importwriter.h"

#include <QSqlError>
#include <QStringList>

namespace {

// Both engines take at least 32,766 values in one statement.
constexpr int kValuesPerStatement = 30000;
// Caps narrow tables, where the value limit alone would allow thousands of rows in a statement.
constexpr int kMaxRowsPerStatement = 500;

}   // namespace

ImportWriter::ImportWriter(Database& db, const QString& table, const QList<FieldSchema>& fields)
    : m_db(db), m_table(table), m_fields(fields)
{
    // The 2 stands for _recno and _deleted, which every row carries. With 10 fields 30000 / 12
    // gives 2500, cut to 500; with 98 fields 30000 / 100 gives 300.
    m_rowsPerStatement = qBound(1, kValuesPerStatement / int(fields.size() + 2), kMaxRowsPerStatement);
}

// The column order here must stay the order in which add() appends values, since execute() binds
// them by position alone.
QString ImportWriter::insertSql(int rows) const
{
    QStringList columns {SqlBackend::quote(QStringLiteral("_recno")), SqlBackend::quote(QStringLiteral("_deleted"))};
    QStringList placeholders {QStringLiteral("?"), QStringLiteral("?")};
    for (const FieldSchema& field : m_fields) {
        columns << SqlBackend::quote(field.name());
        placeholders << m_db.backend().placeholder(field.type());
    }
    const QString row = QChar('(') + placeholders.join(QStringLiteral(", ")) + QChar(')');
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(SqlBackend::quote(m_table), columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

// A list shorter than the fields is filled up with default values, so the number of bound values
// always matches the placeholders.
bool ImportWriter::add(qint64 recno, bool deleted, const ValueList& values)
{
    m_pending.append(QVariant::fromValue<qint64>(recno));
    m_pending.append(QVariant::fromValue<int>(deleted ? 1 : 0));
    for (int i = 0; i < m_fields.size(); ++i)
        m_pending.append(m_db.backend().encode(i < values.size() ? values.at(i) : Value(), m_fields.at(i)));
    ++m_pendingRows;
    return m_pendingRows < m_rowsPerStatement || flush();
}

bool ImportWriter::execute(QSqlQuery& query)
{
    for (int i = 0; i < m_pending.size(); ++i)
        query.bindValue(i, m_pending.at(i));
    if (!query.exec()) {
        m_error = QStringLiteral("%1: %2").arg(m_table, query.lastError().text());
        return false;
    }
    m_pending.clear();
    m_pendingRows = 0;
    return true;
}

bool ImportWriter::flush()
{
    if (m_pendingRows == 0)
        return true;
    const bool full = m_pendingRows == m_rowsPerStatement;
    // The statement for a full group is prepared once and used again for every later one; only the
    // shorter rest that finish() leaves needs its own text.
    if (full && !m_full) {
        m_full.emplace(m_db.connection());
        if (!m_full->prepare(insertSql(m_rowsPerStatement))) {
            m_error = QStringLiteral("%1: %2").arg(m_table, m_full->lastError().text());
            return false;
        }
    }
    if (full)
        return execute(*m_full);
    QSqlQuery rest(m_db.connection());
    if (!rest.prepare(insertSql(m_pendingRows))) {
        m_error = QStringLiteral("%1: %2").arg(m_table, rest.lastError().text());
        return false;
    }
    return execute(rest);
}

bool ImportWriter::finish()
{
    if (!flush())
        return false;
    m_full.reset();
    if (m_db.kind() != SqlBackend::Kind::PostgreSQL)
        return true;
    // Rows given their numbers leave the identity where it was: new rows must follow them.
    const Sql sql =
        Sql::format("SELECT setval(pg_get_serial_sequence(%1, %2), COALESCE(MAX(%3), 0) + 1, false) FROM %4",
                    {Sql::text(SqlBackend::quote(m_table)), Sql::text(QStringLiteral("_recno")),
                     Sql::id(QStringLiteral("_recno")), Sql::id(m_table)});
    // The `false` makes the given number itself the next one: after a highest _recno of 120 the
    // next row gets 121, and an empty table starts at 1. The table name is passed quoted because
    // PostgreSQL reads that argument as an identifier and would otherwise fold its case.
    if (!m_db.run(sql)) {
        m_error = QStringLiteral("%1: %2").arg(m_table, m_db.lastError());
        return false;
    }
    return true;
}
