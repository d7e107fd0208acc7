// EngineFailure: what kind of fault stopped a database operation, read from the backend's
// own error codes, with the Russian text that names it to the user and its log number.
#pragma once

#include "engine/sqlbackend.h"

#include <QSqlError>
#include <QString>

class EngineFailure {
public:
    enum class Kind {
        None,
        Busy,             // another connection holds the database or the lock
        Full,             // no room left on the disk (or the file's size limit)
        ReadOnly,         // the database file or its folder cannot be written
        LockFile,         // the lock file is missing or cannot be written
        InputOutput,      // the operating system failed to read or write the file
        Damaged,          // the file is not a database any more, or pages are broken
        ConnectionLost,   // the server went away
        Other
    };

    static Kind classify(SqlBackend::Kind backend, const QSqlError& error);
    // The user's text; `where` names the database file, the lock file or the server
    // (empty: the private database of this copy).
    static QString message(Kind kind, const QString& where);
    // Why a connection could not be opened, as a clause to follow the file's name.
    static QString openReason(Kind kind);
    // The number an ERROR.LOG entry of the fault carries.
    static int number(Kind kind);

private:
    static Kind classifySqlite(int code);
    static Kind classifyPostgres(const QString& state, QSqlError::ErrorType type);
};
