/*
 * Formats errors as text entries and appends them to a log file. Program errors come in through
 * logerror with a ready detail, engine failures through logEngineFailure, which builds the detail
 * first; both use entry() for the layout.
 */
#include "app/errorlog.h"

#include "app/scopestack.h"
#include "core/datetimes.h"
#include "core/valuetext.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

QString detailItem(const Value& item) { return item.isNull() ? QStringLiteral(".NULL.") : ToStr(item); }

}   // namespace

QString ErrorLog::defaultFile() { return QDir::current().absoluteFilePath(QStringLiteral("ERROR.LOG")); }

QByteArray ErrorLog::entry(int nerror, const QString& cmethod, int nline, const ErrorDetail& detail,
                           const QDateTime& when)
{
    // The order and the labels are the file's fixed layout; the lines are gathered first and
    // joined below.
    QStringList lines;
    lines << DateTimes::formatDateTime(when) + QLatin1Char(' ') + QString(50, QLatin1Char('-'));
    lines << QStringLiteral("Error   :") + QString::number(nerror);
    lines << QStringLiteral("Message :") + detail.message;
    lines << QStringLiteral("Source  :") + detail.source;
    lines << QStringLiteral("Line #  :") + QString::number(nline);
    lines << QStringLiteral("Method  :") + cmethod;
    lines << QString();
    lines << QStringLiteral("Program stack :");
    // With more than 256 handlers the outermost 256 stay and the innermost are dropped.
    lines << detail.stack.mid(0, kMaxStackLines);
    lines << QString();
    lines << QStringLiteral("AERROR array");
    const ValueList items = detail.items();
    // Numbered from 1, with absent items written as .NULL., so each item keeps its place.
    for (int i = 0; i < items.size(); ++i)
        lines << QString::number(i + 1) + QLatin1Char('\t') + detailItem(items.at(i));
    lines << QString();

    QString text;
    for (const QString& line : lines) {
        // The break comes before each line, and the last line is empty, so one empty line
        // separates this entry from the next.
        text += QStringLiteral("\r\n");
        // A message of several lines must not break the entry's layout.
        QString flat = line;
        // CR LF goes first so that the pair becomes one blank: "a\r\nb" gives "a b", not two
        // blanks.
        flat.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (!flat.isEmpty())
            text += QLatin1Char(' ') + flat;
    }
    return text.toUtf8();
}

bool ErrorLog::logerror(int nerror, const QString& cmethod, int nline, const ErrorDetail& detail, const QString& file)
{
    QFile log(file.isEmpty() ? defaultFile() : file);
    // Append keeps earlier entries; a file that cannot be opened gives false and shows nothing.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = log.write(entry(nerror, cmethod, nline, detail, DateTimes::now())) >= 0;
    log.close();
    return written;
}

void ErrorLog::logEngineFailure(int nerror, const QString& message, const QString& detail, const QString& statement)
{
    ErrorDetail entry;
    entry.number = nerror;
    entry.message = message + QStringLiteral(" [") + detail + QLatin1Char(']');
    entry.source = statement;
    entry.method = QStringLiteral("Database");
    // No exception has unwound here, so the stack is read live instead of through takeErrorStack.
    entry.stack = ScopeStack::current();
    logerror(nerror, entry.method, 0, entry);
}
