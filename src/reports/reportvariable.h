// ReportVariable: a variable of a report form: its value from an expression at each
// detail row, its initial value and the total it keeps, reset at the end of report, page or group.
#pragma once

#include "reports/reportobject.h"

#include "core/value.h"

#include <QHash>
#include <QString>

struct ReportVariable {
    QString uniqueId;
    QString name;
    QString expression;   // the value to store
    QString initial;      // the initial value's expression
    ReportObject::Total total = ReportObject::Total::None;
    int reset = 1;   // as ReportObject::reset

    QHash<QString, Value> extra;   // columns kept for writing back

    bool operator==(const ReportVariable&) const = default;
};
