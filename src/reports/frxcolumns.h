// FrxColumns: the columns of a report form's table and the typed reading of one row's
// values, shared by the form's reader and writer.
#pragma once

#include "core/dbffield.h"
#include "core/value.h"

#include <QHash>
#include <QList>
#include <QString>

class FrxColumns {
public:
    using Row = QHash<QString, Value>;

    // The table layout every form is written with.
    static const QList<DbfField>& fields();
    // A row with every column blank in its own type.
    static Row blankRow();

    static QString text(const Row& row, const char* name);
    static double number(const Row& row, const char* name);
    static int integer(const Row& row, const char* name);
    static bool flag(const Row& row, const char* name);
    // Takes the value out of the row, so that what is left is what nobody read.
    static Value take(Row& row, const char* name);
    static QString takeText(Row& row, const char* name);
    static double takeNumber(Row& row, const char* name);
    static int takeInteger(Row& row, const char* name);
    static bool takeFlag(Row& row, const char* name);

    // Drops the columns that hold only their blank: a row is its set values.
    static void dropBlanks(Row& row);

    // A number as the N(9,3) position columns keep it.
    static Value position(double value);
};
