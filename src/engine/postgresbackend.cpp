#include "engine/postgresbackend.h"

#include "engine/advisorylockspace.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <optional>

namespace {

// A server that does not answer is given up after this long rather than after the
// system's TCP timeout of minutes.
constexpr int kConnectTimeoutSeconds = 10;

// What failed, told from marks in libpq's text (English, or libpq's and the server's
// Russian translations), most particular first.
struct Cause {
    QStringList marks;
    const char* text;
    bool password = false;   // a password from the user may help
};

const QList<Cause>& causes()
{
    static const QList<Cause> list {
        {{QStringLiteral("fe_sendauth: no password supplied")}, "сервер требует пароль, а он не введён", true},
        {{QStringLiteral("password authentication failed"), QStringLiteral("(по паролю)")}, "пароль не подошёл", true},
        {{QStringLiteral("could not translate host name"), QStringLiteral("преобразовать имя")},
         "имя сервера не найдено"},
        {{QStringLiteral("timeout expired"), QStringLiteral("тайм-аут")}, "сервер не ответил вовремя"},
        {{QStringLiteral("Is the server running"), QStringLiteral("Сервер действительно работает"),
          QStringLiteral("Connection refused"), QStringLiteral("В соединении отказано")},
         "сервер не принимает соединений: он не запущен или ждёт их на другом порту"},
        {{QStringLiteral("the database system is starting up"), QStringLiteral("система баз данных запускается"),
          QStringLiteral("the database system is shutting down"), QStringLiteral("система баз данных останавливается")},
         "сервер запускается или останавливается"},
        {{QStringLiteral("server closed the connection"), QStringLiteral("неожиданно закрыл соединение"),
          QStringLiteral("terminating connection"), QStringLiteral("закрытие подключения"),
          QStringLiteral("no connection to the server"), QStringLiteral("нет соединения с сервером")},
         "сервер разорвал соединение"},
    };
    return list;
}

bool hasMark(const QString& text, const QStringList& marks)
{
    for (const QString& mark : marks) {
        if (text.contains(mark, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The driver names the handle's type after libpq's struct ("pg_conn*") or its typedef
// ("PGconn*"), depending on how Qt was built.
std::optional<PGconn*> handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return std::nullopt;
    return *static_cast<PGconn* const*>(handle.constData());
}

}   // namespace

bool PostgresBackend::wantsPassword(const QString& failure)
{
    for (const Cause& each : causes()) {
        if (each.password && hasMark(failure, each.marks))
            return true;
    }
    return false;
}

QString PostgresBackend::noConnection(const ConnectionOptions& options, const QString& failure)
{
    QString cause;
    for (const Cause& each : causes()) {
        if (hasMark(failure, each.marks)) {
            cause = QString::fromUtf8(each.text);
            break;
        }
    }
    if (cause.isEmpty()) {
        // A failure of its own kind is told in libpq's words, on one line.
        cause = failure.simplified();
        while (cause.endsWith(QChar('.')))
            cause.chop(1);
    }
    return QStringLiteral("Нет соединения с сервером базы данных %1, порт %2: %3.")
        .arg(options.host.isEmpty() ? QStringLiteral("localhost") : options.host)
        .arg(options.port)
        .arg(cause);
}

bool PostgresBackend::connectionLost(const QSqlDatabase& db) const
{
    // libpq marks the connection bad as soon as a statement finds the server gone.
    const std::optional<PGconn*> connection = handleOf(db);
    if (!connection)
        return !db.isOpen();   // no handle to ask: only a closed connection tells
    return !*connection || PQstatus(*connection) == CONNECTION_BAD;
}

bool PostgresBackend::open(QSqlDatabase& db, const ConnectionOptions& options, QString* error)
{
    db.setHostName(options.host);
    db.setPort(options.port);
    db.setDatabaseName(options.database);
    db.setUserName(options.user);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
    // A password helps only where the server asked for one; a server that cannot be
    // reached is told as such, not as a question for a password.
    if (!db.open() && options.askPassword && wantsPassword(db.lastError().databaseText())) {
        const QString password = options.askPassword();
        if (!password.isEmpty()) {
            // Held by the connection only for this session; never written anywhere.
            db.setPassword(password);
            db.open();
            db.setPassword(QString());
        }
    }
    if (!db.isOpen()) {
        const QSqlError failure = db.lastError();
        *error = noConnection(options, failure.databaseText().isEmpty() ? failure.text() : failure.databaseText());
        return false;
    }
    QSqlQuery setup(db);
    QStringList statements {QStringLiteral("SET client_encoding TO 'UTF8'"), QStringLiteral("SET TIME ZONE 'UTC'"),
                            QStringLiteral("SET client_min_messages TO WARNING")};
    if (!options.schema.isEmpty()) {
        if (options.createSchema)
            statements << QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + quote(options.schema);
        statements << QStringLiteral("SET search_path TO ") + quote(options.schema);
    }
    for (const QString& statement : statements) {
        if (!setup.exec(statement)) {
            *error = setup.lastError().text();
            return false;
        }
    }
    return true;
}

std::unique_ptr<LockSpace> PostgresBackend::createLockSpace(const QString& connectionName,
                                                            const ConnectionOptions&) const
{
    return std::make_unique<AdvisoryLockSpace>(connectionName);
}

QString PostgresBackend::lockScope(const ConnectionOptions& options) const
{
    return options.database + QChar('.') + (options.schema.isEmpty() ? QStringLiteral("public") : options.schema);
}

QString PostgresBackend::columnDefinition(const FieldSchema& field) const
{
    const QString name = quote(field.name());
    switch (field.type()) {
    case FieldSchema::Type::Text:
    case FieldSchema::Type::Memo:
        return name + QStringLiteral(" text") + collate() + QStringLiteral(" NOT NULL DEFAULT ''");
    case FieldSchema::Type::Integer:
    case FieldSchema::Type::Currency: return name + QStringLiteral(" bigint NOT NULL DEFAULT 0");
    case FieldSchema::Type::Logical: return name + QStringLiteral(" smallint NOT NULL DEFAULT 0");
    case FieldSchema::Type::Date: return name + QStringLiteral(" date");
    case FieldSchema::Type::DateTime: return name + QStringLiteral(" timestamp(3) without time zone");
    }
    return name;
}

QString PostgresBackend::recnoDefinition() const
{
    return quote(QStringLiteral("_recno")) + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString PostgresBackend::placeholder(FieldSchema::Type type) const
{
    switch (type) {
    case FieldSchema::Type::Date: return QStringLiteral("CAST(? AS date)");
    case FieldSchema::Type::DateTime: return QStringLiteral("CAST(? AS timestamp)");
    case FieldSchema::Type::Integer:
    case FieldSchema::Type::Currency: return QStringLiteral("CAST(? AS bigint)");
    case FieldSchema::Type::Logical: return QStringLiteral("CAST(? AS smallint)");
    default: return QStringLiteral("CAST(? AS text)");
    }
}

QString PostgresBackend::emptyDateKey(FieldSchema::Type type) const
{
    return type == FieldSchema::Type::Date ? QStringLiteral("DATE '-infinity'")
                                           : QStringLiteral("TIMESTAMP '-infinity'");
}

QString PostgresBackend::describeTable(const QString& table, const QString& description) const
{
    QString literal = description;
    literal.replace(QChar('\''), QStringLiteral("''"));
    // The catalogue's own Russian texts; COMMENT takes no parameters.
    return QStringLiteral("COMMENT ON TABLE %1 IS '%2'").arg(quote(table), literal);
}
