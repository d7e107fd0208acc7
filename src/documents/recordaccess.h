// RecordAccess: fields of a record object reached by name without regard to letter case,
// as the language reaches them, and the blank record of a table.
#pragma once

#include "engine/record.h"
#include "engine/tableschema.h"

class RecordAccess {
public:
    // The key under which the record keeps the field; empty when it has none.
    static QString keyOf(const Record& record, const QString& field);
    static bool has(const Record& record, const QString& field) { return !keyOf(record, field).isEmpty(); }
    static Value get(const Record& record, const QString& field);
    // Sets the field when the record has it (under its own key) or adds it.
    static void set(Record& record, const QString& field, const Value& value);

    // The empty value of a field's type.
    static Value blankOf(const FieldSchema& field);
    static Record blank(const TableSchema& schema);

    // Whether two values are the same once stored in the field (texts without trailing
    // blanks, numbers exactly, dates by day).
    static bool same(const Value& a, const Value& b, const FieldSchema& field);
    // The first field of the schema whose stored value differs; empty when none does.
    static QString firstDifference(const Record& record, const Record& row, const TableSchema& schema);
};
