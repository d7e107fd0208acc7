/*
 * Appends a line with the event, user, machine and time to a record's log field, changing only the
 * record in memory.
 */
#include "documents/recordlog.h"

#include "core/datetimes.h"
#include "core/globals.h"
#include "documents/recordaccess.h"

void RecordLog::WriteLog(Record& orecord, const QString& cevent)
{
    const QString key = RecordAccess::keyOf(orecord, QStringLiteral("log"));
    if (key.isEmpty() || !orecord.value(key).isText())
        return;
    const Value old = orecord.value(key);
    QString text = old.toText();
    // The line break goes between entries, so the first one starts the text.
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += line(cevent, DateTimes::now());
    // A memo log is written back as a memo, not as plain text.
    orecord.insert(key, old.type() == Value::Type::Memo ? Value::memo(text) : Value(text));
}

QString RecordLog::line(const QString& cevent, const QDateTime& when)
{
    const Globals& g = globals();
    return cevent + QChar(';') + g.userid + QChar(';') + g.usermachine + QChar(';')
        + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
