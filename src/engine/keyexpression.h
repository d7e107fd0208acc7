// KeyExpression: turns a tag's key expression and filter into SQL over a table's fields:
// keys are fields joined by "+", with UPPER/LOWER/DTOS/STR/TRIM around a field or YEAR of
// a date (bare or inside STR); filters are what IndexFilter takes. Both are read by the
// expression engine's parser; anything SQL cannot index is refused with a reason.
#pragma once

#include "engine/fieldschema.h"

#include <QList>
#include <QString>

class SqlBackend;
class TableSchema;

class KeyExpression {
public:
    struct Part {
        QString sql;              // the component as it appears in ORDER BY and the index
        FieldSchema::Type type;   // of the underlying field; texts compare as text
        bool isText = false;
    };

    // The components of a key, in order; empty with `error` set when not translatable.
    static QList<Part> translateKey(const QString& expression, const TableSchema& table, const SqlBackend& backend,
                                    QString* error);
    // A filter as a SQL condition; empty with `error` set when not translatable. Its
    // literals are written into the SQL text (an index definition cannot carry bound
    // values), each one checked and quoted.
    static QString translateFilter(const QString& expression, const TableSchema& table, const SqlBackend& backend,
                                   QString* error);
};
