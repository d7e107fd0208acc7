/*
 * Sorts a failed SQL operation into one of a few fault kinds, then turns a kind into what the user
 * and the log are given. classify reads the native code of the QSqlError and looks it up either
 * among SQLite's result codes or among PostgreSQL's SQLSTATE strings. message, openReason and
 * number take the kind alone, so both backends share one set of texts and numbers. No state is
 * kept between calls. LockFile is the one kind that neither lookup yields, so a caller has to
 * supply it.
 */
#include "engine/enginefailure.h"

namespace {

// SQLite's primary result codes (the low byte of an extended one).
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

// The leading blank belongs to the result, so callers append it straight after a word; an empty
// name then leaves neither a stray blank nor empty quotes.
QString named(const QString& where)
{
    return where.isEmpty() ? QString() : QStringLiteral(" «") + where + QStringLiteral("»");
}

}   // namespace

EngineFailure::Kind EngineFailure::classify(SqlBackend::Kind backend, const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return Kind::None;
    if (backend == SqlBackend::Kind::SQLite) {
        bool ok = false;
        // The native code arrives as text. If it is not a number, ok stays false and the fault
        // becomes Other, rather than the 0 of toInt being looked up as a code.
        const int code = error.nativeErrorCode().toInt(&ok);
        // An extended code adds detail above the low byte: 266 & 0xff is 10, so a failed read is
        // still found as InputOutput.
        return ok ? classifySqlite(code & 0xff) : Kind::Other;
    }
    return classifyPostgres(error.nativeErrorCode().trimmed(), error.type());
}

EngineFailure::Kind EngineFailure::classifySqlite(int code)
{
    switch (code) {
    case kSqliteBusy:
    case kSqliteLocked: return Kind::Busy;
    case kSqliteFull: return Kind::Full;
    case kSqlitePerm:
    case kSqliteReadOnly:
    // A write needs the journal beside the database: a folder that refuses it makes
    // the write fail as a file that cannot be opened.
    case kSqliteCantOpen: return Kind::ReadOnly;
    case kSqliteIoErr: return Kind::InputOutput;
    case kSqliteCorrupt:
    case kSqliteNotADb: return Kind::Damaged;
    default: return Kind::Other;
    }
}

EngineFailure::Kind EngineFailure::classifyPostgres(const QString& state, QSqlError::ErrorType type)
{
    if (state == QLatin1String("53100"))
        return Kind::Full;
    if (state == QLatin1String("25006"))
        return Kind::ReadOnly;
    // Lock refusals, serialization failures and deadlocks all count as Busy, because repeating the
    // operation later can succeed.
    if (state == QLatin1String("55P03") || state == QLatin1String("55006") || state == QLatin1String("40001")
        || state == QLatin1String("40P01"))
        return Kind::Busy;
    if (state == QLatin1String("58030"))
        return Kind::InputOutput;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return Kind::Damaged;
    // Prefixes take in whole groups: 57P01, a server shutdown, matches, while 57014, a cancelled
    // query, does not and ends as Other.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return Kind::ConnectionLost;
    // The driver reports a dropped socket without a state of the server's.
    if (state.isEmpty() && type == QSqlError::ConnectionError)
        return Kind::ConnectionLost;
    return Kind::Other;
}

QString EngineFailure::message(Kind kind, const QString& where)
{
    // base opens a sentence and is used only by the kinds that start with the database; the others
    // build their own opening around named(where).
    const QString base =
        where.isEmpty() ? QStringLiteral("Рабочая база данных") : QStringLiteral("База данных") + named(where);
    switch (kind) {
    case Kind::None: return QString();
    case Kind::Busy:
        return base + QStringLiteral(" занята другим пользователем. Попробуйте выполнить эту операцию позже.");
    case Kind::Full:
        return QStringLiteral("Нет места на диске: база данных") + named(where)
            + QStringLiteral(" не может быть дописана, изменения не записаны. Освободите место на диске и "
                             "повторите операцию.");
    case Kind::ReadOnly:
        return base + QStringLiteral(" или её папка доступна только для чтения: изменения не записаны.");
    case Kind::LockFile:
        return QStringLiteral("Файл блокировок") + named(where)
            + QStringLiteral(" отсутствует или недоступен для записи: таблицы нельзя заблокировать, изменения "
                             "не записаны.");
    case Kind::InputOutput:
        return QStringLiteral("Ошибка чтения или записи на диск в базе данных") + named(where)
            + QStringLiteral(": операция не выполнена.");
    case Kind::Damaged:
        return base + QStringLiteral(" повреждена: операция не выполнена. Проверьте её командой ambarctl check.");
    case Kind::ConnectionLost:
        return QStringLiteral("Потеряна связь с базой данных") + named(where)
            + QStringLiteral(": операция не выполнена.");
    case Kind::Other: break;
    }
    return QStringLiteral("Ошибка базы данных") + named(where)
        + QStringLiteral(": операция не выполнена. Подробности записаны в ERROR.LOG.");
}

QString EngineFailure::openReason(Kind kind)
{
    switch (kind) {
    case Kind::Busy: return QStringLiteral("база данных занята другим пользователем");
    case Kind::Full: return QStringLiteral("нет места на диске");
    // A missing file shares this clause because SQLite reports any file it cannot open with the
    // one code that classifySqlite maps to ReadOnly.
    case Kind::ReadOnly:
    case Kind::LockFile:
        return QStringLiteral("нет доступа к файлу базы данных или к его папке (файл не найден или нет прав)");
    case Kind::InputOutput: return QStringLiteral("ошибка чтения с диска");
    case Kind::Damaged: return QStringLiteral("файл повреждён или не является базой данных SQLite");
    case Kind::ConnectionLost: return QStringLiteral("нет связи с сервером");
    case Kind::None:
    case Kind::Other: break;
    }
    return QStringLiteral("ошибка базы данных");
}

int EngineFailure::number(Kind kind)
{
    // The numbers the platform gave these faults, so that support reads the log as before.
    switch (kind) {
    case Kind::None: return 0;
    case Kind::Busy: return 108;           // file is in use by another user
    case Kind::Full: return 56;            // not enough disk space
    case Kind::ReadOnly: return 111;       // cannot update a read-only table
    case Kind::LockFile: return 1102;      // cannot create file
    case Kind::InputOutput: return 1105;   // error writing to file
    case Kind::Damaged: return 2091;       // table has become corrupted
    // A lost connection gets the same number as Other, so the number alone does not tell the two
    // apart.
    case Kind::ConnectionLost:
    case Kind::Other: break;
    }
    return 1526;   // connectivity error
}
