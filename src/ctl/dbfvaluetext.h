// DbfValueText: one value of a DBF table as the administrator's tools print it: exact
// numbers, ISO dates, T/F logicals, and a CSV cell quoted when it needs to be.
#pragma once

#include "core/dbffield.h"
#include "core/value.h"

#include <QString>

class DbfValueText {
public:
    // The value with the field's own decimals for numbers; null as the empty text.
    static QString text(const Value& value, const DbfField& field);
    // A cell of comma-separated values: quoted when it holds a comma, quote or line break.
    static QString csvCell(const QString& text);
};
