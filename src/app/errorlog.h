// ErrorLog: appends one entry per error to ERROR.LOG in the start folder, in the fixed
// layout the firm's support reads (labels, program stack, detail record).
#pragma once

#include "app/errordetail.h"

#include <QDateTime>
#include <QString>

class ErrorLog {
public:
    static constexpr int kMaxStackLines = 256;

    // ERROR.LOG in the current folder.
    static QString defaultFile();

    // logerror: number, method and line as the caller passes them; the rest from detail.
    static bool logerror(int nerror, const QString& cmethod, int nline, const ErrorDetail& detail,
                         const QString& file = QString());
    // An entry for a fault of the database engine: the user's text with the engine's own
    // words and the statement, which the user never sees; fits Database::FailureLog.
    static void logEngineFailure(int nerror, const QString& message, const QString& detail, const QString& statement);
    // The entry's text, CR LF before every line, one blank before every text.
    static QByteArray entry(int nerror, const QString& cmethod, int nline, const ErrorDetail& detail,
                            const QDateTime& when);
};
