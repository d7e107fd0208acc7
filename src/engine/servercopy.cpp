#include "engine/servercopy.h"

#include "engine/database.h"
#include "engine/enginefailure.h"
#include "engine/sqlitebackend.h"
#include "engine/tempcursor.h"
#include "engine/transactionguard.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace {

using Type = FieldSchema::Type;

// PostgreSQL's type numbers of the result columns read here.
constexpr Oid kBool = 16;
constexpr Oid kName = 19;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kUnknown = 705;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kDate = 1082;
constexpr Oid kTimestamp = 1114;

// How a column's text becomes the stored value of its field.
enum class Cell {
    Blank,          // the result lacks the field: its blank
    Whole,          // a whole number (an integer or a sum of money)
    Flag,           // 0 or 1 from a number
    Truth,          // 0 or 1 from a boolean, as a whole number or a flag
    Text,           // without trailing blanks, empty for none
    Memo,           // as it is, empty for none
    Date,           // the ISO date, none for none
    ThroughValue,   // through the engine's value, as the driver's text decodes
};

struct Column {
    int at = -1;
    Cell cell = Cell::Blank;
    FieldSchema field;
};

// A statement prepared on one server session, with its columns' reading.
struct Prepared {
    PGconn* connection = nullptr;
    int session = 0;
    QByteArray name;
    bool readable = false;
    std::vector<Column> columns;
};

std::optional<PGconn*> handleOf(const QSqlDatabase& db)
{
    // The driver names the handle's type after libpq's struct or after its typedef.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return std::nullopt;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    return connection ? std::optional<PGconn*>(connection) : std::nullopt;
}

// The driver's "?" marks as the server's numbered ones, outside quoted texts and names.
QByteArray numbered(const QString& statement)
{
    QString text;
    text.reserve(statement.size() + 16);
    QChar quote;
    int next = 0;
    for (const QChar c : statement) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QChar('\'') || c == QChar('"')) {
            quote = c;
        } else if (c == QChar('?')) {
            text += QChar('$') + QString::number(++next);
            continue;
        }
        text += c;
    }
    return text.toUtf8();
}

bool isNone(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull());
}

Cell cellOf(Oid type, Type field)
{
    const bool number = type == kInt2 || type == kInt4 || type == kInt8;
    const bool text = type == kText || type == kVarchar || type == kBpchar || type == kName || type == kUnknown;
    switch (field) {
    case Type::Integer:
    case Type::Currency:
        if (type == kBool && field == Type::Integer)
            return Cell::Truth;
        return number ? Cell::Whole : Cell::Blank;
    case Type::Logical: return number ? Cell::Flag : type == kBool ? Cell::Truth : Cell::Blank;
    case Type::Text: return text ? Cell::Text : Cell::Blank;
    case Type::Memo: return text ? Cell::Memo : Cell::Blank;
    case Type::Date: return type == kDate ? Cell::Date : Cell::Blank;
    case Type::DateTime: return type == kTimestamp ? Cell::ThroughValue : Cell::Blank;
    }
    return Cell::Blank;
}

// The columns' reading for the cursor's fields; false when a column cannot be read here.
bool describe(PGconn* connection, const QByteArray& name, const QList<FieldSchema>& fields,
              std::vector<Column>* columns)
{
    PGresult* description = PQdescribePrepared(connection, name.constData());
    const bool described = PQresultStatus(description) == PGRES_COMMAND_OK;
    bool readable = described;
    for (qsizetype i = 0; readable && i < fields.size(); ++i) {
        Column column;
        column.field = fields.at(i);
        for (int c = 0; c < PQnfields(description); ++c) {
            if (QString::fromUtf8(PQfname(description, c)).compare(fields.at(i).name(), Qt::CaseInsensitive) == 0) {
                column.at = c;
                column.cell = cellOf(PQftype(description, c), fields.at(i).type());
                readable = column.cell != Cell::Blank;
                break;
            }
        }
        columns->push_back(column);
    }
    PQclear(description);
    return readable;
}

bool sameFields(const std::vector<Column>& columns, const QList<FieldSchema>& fields)
{
    if (columns.size() != size_t(fields.size()))
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldSchema& field = columns.at(size_t(i)).field;
        if (field.name() != fields.at(i).name() || field.type() != fields.at(i).type()
            || field.width() != fields.at(i).width())
            return false;
    }
    return true;
}

// The statement prepared on the connection's present session, prepared now when it is not.
// The statements prepared so far, by connection name and text.
QHash<QString, Prepared>& known()
{
    static QHash<QString, Prepared> statements;
    return statements;
}

const Prepared* preparedFor(PGconn* connection, const QString& key, const QByteArray& statement, int values,
                            const QList<FieldSchema>& fields)
{
    static qint64 counter = 0;
    const int session = PQbackendPID(connection);
    auto found = known().find(key);
    if (found != known().end() && found->connection == connection && found->session == session) {
        // The same statement may fill a cursor of other fields: its columns are read anew.
        if (!sameFields(found->columns, fields)) {
            found->columns.clear();
            found->readable = describe(connection, found->name, fields, &found->columns);
        }
        return &*found;
    }
    Prepared prepared;
    prepared.connection = connection;
    prepared.session = session;
    prepared.name = "ambar_copy_" + QByteArray::number(++counter);
    PGresult* made = PQprepare(connection, prepared.name.constData(), statement.constData(), values, nullptr);
    const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
    PQclear(made);
    if (!ok)
        return nullptr;
    prepared.readable = describe(connection, prepared.name, fields, &prepared.columns);
    return &*known().insert(key, prepared);
}

std::optional<qint64> wholeOf(const char* text, int length)
{
    qint64 value = 0;
    const auto [end, failure] = std::from_chars(text, text + length, value);
    return failure == std::errc() && end == text + length ? std::optional<qint64>(value) : std::nullopt;
}

bool isPlainDate(const char* text, int length)
{
    if (length != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// A stored value as the engine's encoding gives it: none, a whole number or a text.
int bindStored(sqlite3_stmt* insert, int index, const QVariant& stored)
{
    if (isNone(stored))
        return sqlite3_bind_null(insert, index);
    if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
        return sqlite3_bind_int64(insert, index, stored.toLongLong());
    const QByteArray text = stored.toString().toUtf8();
    return sqlite3_bind_text(insert, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// One cell of the row into its place in the insert.
int bindCell(sqlite3_stmt* insert, int index, const Column& column, const PGresult* row, const SqlBackend& to)
{
    if (column.cell == Cell::Blank)
        return bindStored(insert, index, to.encode(Value(), column.field));
    const bool none = PQgetisnull(row, 0, column.at);
    const char* text = PQgetvalue(row, 0, column.at);
    int length = PQgetlength(row, 0, column.at);
    switch (column.cell) {
    case Cell::Whole:
    case Cell::Flag: {
        const std::optional<qint64> value = none ? std::optional<qint64>(0) : wholeOf(text, length);
        if (!value)
            return SQLITE_MISMATCH;
        return sqlite3_bind_int64(insert, index, column.cell == Cell::Flag ? qint64(*value != 0) : *value);
    }
    case Cell::Truth: return sqlite3_bind_int64(insert, index, !none && text[0] == 't' ? 1 : 0);
    case Cell::Text:
        while (length > 0 && text[length - 1] == ' ')
            --length;
        [[fallthrough]];
    case Cell::Memo: return sqlite3_bind_text(insert, index, none ? "" : text, none ? 0 : length, SQLITE_STATIC);
    case Cell::Date:
        if (none)
            return sqlite3_bind_null(insert, index);
        if (isPlainDate(text, length))
            return sqlite3_bind_text(insert, index, text, length, SQLITE_STATIC);
        return bindStored(
            insert, index,
            to.encode(Value(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate)), column.field));
    case Cell::ThroughValue: {
        const QVariant given = none ? QVariant() : QVariant(QString::fromUtf8(text, length));
        return bindStored(insert, index, to.encode(to.decode(given, column.field), column.field));
    }
    case Cell::Blank: break;
    }
    return SQLITE_MISMATCH;
}

// Reads what is left of the statement's results, so that the connection takes the next.
void drain(PGconn* connection)
{
    while (PGresult* rest = PQgetResult(connection))
        PQclear(rest);
}

}   // namespace

ServerCopy::Outcome ServerCopy::into(TempCursor& cursor, Database& source, const Sql& select, QString* error)
{
    if (source.kind() != SqlBackend::Kind::PostgreSQL)
        return Outcome::Declined;
    const QSqlDatabase connection = source.connection();
    const std::optional<PGconn*> server = handleOf(connection);
    if (!server || PQstatus(*server) != CONNECTION_OK)
        return Outcome::Declined;
    // What is left of the driver's last statement (a forward-only query read only up to
    // its first row) is thrown away, as the driver itself does before its next statement.
    if (PQtransactionStatus(*server) == PQTRANS_ACTIVE)
        drain(*server);
    const PGTransactionStatusType state = PQtransactionStatus(*server);
    if (state != PQTRANS_IDLE && state != PQTRANS_INTRANS)
        return Outcome::Declined;
    const SqlBackend& from = source.backend();
    const QString statement = select.statement(from);
    const QVariantList params = select.params(from);
    const QList<FieldSchema> fields = cursor.schema().fields();
    const QString key = connection.connectionName() + QChar('\n') + statement;
    const Prepared* prepared = preparedFor(*server, key, numbered(statement), int(params.size()), fields);
    if (!prepared || !prepared->readable)
        return Outcome::Declined;

    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const QVariant& param : params) {
        texts.push_back(isNone(param) ? QByteArray() : param.toString().toUtf8());
        values.push_back(isNone(param) ? nullptr : texts.back().constData());
    }
    Database& db = cursor.database();
    QSqlDatabase target = db.connection();
    sqlite3* handle = SqliteBackend::handleOf(target);
    TransactionGuard transaction(db);
    if (!handle || !transaction)
        return Outcome::Declined;
    QStringList names;
    QStringList marks;
    for (const FieldSchema& field : fields) {
        names << SqlBackend::quote(field.name());
        marks << QStringLiteral("?");
    }
    const QByteArray insertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(SqlBackend::quote(cursor.name()), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
            .toUtf8();
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(handle, insertSql.constData(), int(insertSql.size()), &insert, nullptr) != SQLITE_OK)
        return Outcome::Declined;
    // The rows come one at a time, so that a large result is never held twice.
    if (!PQsendQueryPrepared(*server, prepared->name.constData(), int(values.size()), values.data(), nullptr, nullptr,
                             0)
        || !PQsetSingleRowMode(*server)) {
        sqlite3_finalize(insert);
        drain(*server);
        return Outcome::Declined;
    }
    const SqlBackend& to = db.backend();
    int rc = SQLITE_OK;
    bool served = false;
    while (PGresult* row = PQgetResult(*server)) {
        const ExecStatusType status = PQresultStatus(row);
        if (status == PGRES_SINGLE_TUPLE && rc == SQLITE_OK) {
            for (size_t i = 0; rc == SQLITE_OK && i < prepared->columns.size(); ++i)
                rc = bindCell(insert, int(i) + 1, prepared->columns.at(i), row, to);
            if (rc == SQLITE_OK) {
                rc = sqlite3_step(insert);
                rc = rc == SQLITE_DONE ? sqlite3_reset(insert) : rc;
            }
        } else if (status == PGRES_TUPLES_OK) {
            served = true;
        }
        PQclear(row);
    }
    if (rc != SQLITE_OK) {
        // The private database's words stay out of the message, as the main database's do.
        const QSqlError failure(QString(), QString::fromUtf8(sqlite3_errmsg(handle)), QSqlError::StatementError,
                                QString::number(sqlite3_extended_errcode(handle)));
        sqlite3_finalize(insert);
        *error = EngineFailure::message(EngineFailure::classify(db.kind(), failure), QString());
        return Outcome::Failed;
    }
    sqlite3_finalize(insert);
    if (!served) {
        // Prepared afresh next time, should the session have lost it; the rows written so
        // far go with the transaction.
        known().remove(key);
        return Outcome::Declined;
    }
    return transaction.commit() ? Outcome::Copied : Outcome::Failed;
}
