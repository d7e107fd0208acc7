// ImportColumns: how the fields of one old DBF table land in a table of the new database:
// onto the catalogue's field of the same name, or into an extra column of their own type.
#pragma once

#include "core/dbftable.h"
#include "engine/fieldschema.h"
#include "engine/tableschema.h"

#include <QList>
#include <QStringList>

class ImportColumns {
public:
    struct Column {
        int field = -1;   // position in the DBF table
        FieldSchema target;
        bool extra = false;   // not in the catalogue: added to the table
    };

    // `schema` is the catalogue's table, or null for a table the catalogue lacks (all its
    // fields are then extra). Fields that hold OLE objects, pictures or other binary data
    // are left out and named in notes().
    ImportColumns(const DbfTable& dbf, const TableSchema* schema);

    const QList<Column>& columns() const { return m_columns; }
    QList<FieldSchema> extras() const;
    const QStringList& notes() const { return m_notes; }

    // The old value in the form the target field stores: texts of numbers read as
    // numbers, other values written as text into text fields.
    static Value convert(const Value& value, const DbfField& from, FieldSchema::Type to);
    // The type an extra column keeps a DBF field in; false for the binary types.
    static bool typeOf(const DbfField& field, FieldSchema::Type* type);

private:
    QList<Column> m_columns;
    QStringList m_notes;
};
