// GridDescription: the columns of a grid and the table it shows, as the preference store
// saves and restores them; the UI binds a real grid, tests a plain object.
#pragma once

#include <QString>

class GridDescription {
public:
    struct Column {
        int order = 0;   // display position
        int width = 0;
        bool visible = true;
        int searchStyle = 0;
        bool resizable = true;   // a column hidden by the user cannot be widened again
    };

    virtual ~GridDescription() = default;

    virtual QString clsid() const = 0;
    virtual QString comment() const = 0;
    // The `clsid` of the window that holds the grid.
    virtual QString containerClsid() const = 0;
    virtual int columnCount() const = 0;
    // Columns are numbered from 1.
    virtual Column column(int number) const = 0;
    virtual void setColumn(int number, const Column& column) = 0;
    // The alias of the grid's table; empty when it has none.
    virtual QString tableAlias() const = 0;
};
