/*
 * Reads a table's rows forward, one at a time, with the record number in front of the chosen
 * fields. On SQLite the rows come straight from an open query; otherwise a server cursor is read
 * in pieces held in one flat list. next() moves to a row and must return true before value() or
 * record() is called. The table has to outlive the stream, which keeps a reference to it and
 * pointers to its fields.
 */
#include "engine/rowstream.h"

#include "engine/table.h"

#include <QSqlError>
#include <atomic>

RowStream::RowStream(Table& table, const QStringList& fields) : m_table(table)
{
    const TableSchema& schema = table.schema();
    if (fields.isEmpty()) {
        for (const FieldSchema& field : schema.fields())
            m_fields.append(&field);
    }
    for (const QString& name : fields) {
        const FieldSchema* field = schema.field(name);
        if (!field) {
            m_error = schema.missingField(name);
            return;
        }
        m_fields.append(field);
    }
    Database& db = table.database();
    const Sql select = table.streamSelect(m_fields);
    if (db.kind() == SqlBackend::Kind::SQLite) {
        m_query = db.run(select);
        m_valid = m_query.has_value();
    } else {
        // The server streams one result at a time, and a statement run while the rows
        // are read (a computed column asking for a balance) would end that result. A
        // cursor kept over transactions gives the rows in pieces instead, each read whole
        // before it is handed out.
        static std::atomic<int> cursors = 0;
        // The counter gives each stream its own cursor name, so several can be open on one
        // connection.
        m_cursor = QStringLiteral("row_stream_%1").arg(++cursors);
        if (db.run(Sql::format("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ", {Sql::id(m_cursor)}) + select))
            m_valid = fetchPiece();
        else
            m_cursor.clear();
    }
    // A message already set by fetchPiece() is kept.
    if (!m_valid && m_error.isEmpty())
        m_error = db.lastError();
}

RowStream::~RowStream() { closeCursor(); }

bool RowStream::fetchPiece()
{
    m_piece.resize(0);   // keeps its room for the next piece
    m_rowsInPiece = 0;
    // Stands before the first row, since advance() increments before it reads.
    m_at = -1;
    Database& db = m_table.database();
    std::optional<QSqlQuery> query =
        db.run(Sql::format("FETCH FORWARD %1 FROM %2", {Sql::raw(QString::number(kPiece)), Sql::id(m_cursor)}));
    if (!query) {
        m_error = db.lastError();
        return false;
    }
    const int width = int(m_fields.size()) + 1;
    while (query->next()) {
        for (int i = 0; i < width; ++i)
            m_piece.append(query->value(i));
        ++m_rowsInPiece;
    }
    // next() returns false both at the end and on an error; only lastError() tells them apart.
    if (query->lastError().isValid()) {
        m_error = unfinished();
        return false;
    }
    return true;
}

QString RowStream::unfinished() const
{
    return QStringLiteral("Строки таблицы %1 не прочитаны до конца").arg(m_table.name());
}

// Clearing the name makes a second call harmless: finish() and the destructor both come here.
void RowStream::closeCursor()
{
    if (m_cursor.isEmpty())
        return;
    (void)m_table.database().run(Sql::format("CLOSE %1", {Sql::id(m_cursor)}));
    m_cursor.clear();
}

bool RowStream::advance()
{
    if (m_query) {
        if (m_query->next())
            return true;
        const bool failed = m_query->lastError().isValid();
        // Without the query and with no cursor name, later calls fall through to false.
        m_query.reset();
        return finish(failed ? unfinished() : QString());
    }
    if (m_cursor.isEmpty())
        return false;
    if (++m_at < m_rowsInPiece)
        return true;
    // A short piece was the last one.
    if (m_rowsInPiece < kPiece)
        return finish(QString());
    if (!fetchPiece())
        return finish(m_error);
    // Recurses once at most: the new piece either has a row or is empty, hence short, and ends the
    // stream. The latter happens when the row count is an exact multiple of kPiece.
    return advance();
}

// An empty failure means a normal end and leaves error text empty.
bool RowStream::finish(const QString& failure)
{
    m_error = failure;
    m_piece.clear();
    closeCursor();
    return false;
}

bool RowStream::next()
{
    const bool found = m_valid && advance();
    m_recno = found ? stored(-1).toLongLong() : 0;
    return found;
}

// Index -1 is the record number. With 3 fields a row takes 4 places, so field 1 of row 2 is at 2 *
// 4 + 1 + 1 = 10. On the query path the next call overwrites the value returned.
const QVariant& RowStream::stored(int index) const
{
    if (m_query) {
        m_value = m_query->value(index + 1);
        return m_value;
    }
    return m_piece.at(qsizetype(m_at) * (m_fields.size() + 1) + index + 1);
}

// The -1 for an unknown name must not be passed to value().
int RowStream::indexOf(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Value RowStream::value(int index) const
{
    return m_table.database().backend().decode(stored(index), *m_fields.at(index));
}

Record RowStream::record() const
{
    Record values;
    values.reserve(m_fields.size());
    // Keys take the schema's spelling of a name, not the caller's.
    for (int i = 0; i < m_fields.size(); ++i)
        values.insert(m_fields.at(i)->name(), value(i));
    return values;
}
