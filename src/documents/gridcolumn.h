// GridColumn and GridDefinition: the columns a document type's Grid hook gives its list
// window, as plain data (no widgets), so that list windows, pickers and tests share them.
#pragma once

#include "engine/record.h"

#include <QList>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct GridColumn {
    // A field name ("Date") or a parenthesised expression ("(Name)") over the row.
    QString source;
    QString header;
    QString picture;       // display picture, e.g. "@Z 999 999.99"
    int searchStyle = 0;   // 0 none, 1 index seek, 2 prefix, 3 anywhere
    QString sortTag;       // index tag a header click sorts by; empty: none
    int width = 0;         // pixels; 0: fitted
    // A shared selection box shown in every cell instead of a text box ("cbocashtype"),
    // showing the stored code as its text.
    QString cellControl;
    bool readOnly = false;

    // A column as most lists give it.
    static GridColumn of(const QString& source, const QString& header, const QString& picture = {}, int searchStyle = 0,
                         const QString& sortTag = {}, int width = 0)
    {
        GridColumn column;
        column.source = source;
        column.header = header;
        column.picture = picture;
        column.searchStyle = searchStyle;
        column.sortTag = sortTag;
        column.width = width;
        return column;
    }
};

// How one row is drawn: a colour of its own for every column's text, bold or not.
struct GridRowStyle {
    struct Colour {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool operator==(const Colour&) const = default;
    };
    std::optional<Colour> foreground;   // none: the grid's usual colour
    bool bold = false;
};

struct GridDefinition {
    QList<GridColumn> columns;
    // The column whose sum the list's summary line shows; empty: none.
    QString summary;
    // A grid linked to a master pane: shown in this order, its rows those whose
    // relational expression equals the master's current key.
    QString childOrder;
    QString relation;
    QString masterAlias;
    // Per-row drawing; unset: every row as usual.
    std::function<GridRowStyle(const Record&)> rowStyle;

    // Hands the definition to a grid object that offers `applyGridDefinition(QVariant)`;
    // false when the object has no such method (nothing is changed then).
    bool applyTo(QObject* grid) const;
};

Q_DECLARE_METATYPE(GridDefinition)

inline bool GridDefinition::applyTo(QObject* grid) const
{
    if (!grid || grid->metaObject()->indexOfMethod("applyGridDefinition(QVariant)") < 0)
        return false;
    return QMetaObject::invokeMethod(grid, "applyGridDefinition", Q_ARG(QVariant, QVariant::fromValue(*this)));
}
