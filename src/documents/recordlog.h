// RecordLog: the line a create, save or delete appends to a record's own log field:
// event, user, machine and time separated by ";".
#pragma once

#include "engine/record.h"

#include <QDateTime>
#include <QString>

class RecordLog {
public:
    // When the record has a field `log` of text, appends the event's line to it.
    static void WriteLog(Record& orecord, const QString& cevent);
    // "SAVE;user;machine;2004-03-05 14:05:09"
    static QString line(const QString& cevent, const QDateTime& when);
};
