// GridSettingsTarget: what the find window and the list and column settings dialogs need
// of a list window's grid; the list window implements it, tests use a plain object.
#pragma once

#include "core/value.h"

#include <QRect>
#include <QString>

class QWidget;

class GridSettingsTarget {
public:
    virtual ~GridSettingsTarget() = default;

    // The caption of the window that holds the grid.
    virtual QString windowCaption() const = 0;
    virtual QWidget* gridWidget() const = 0;

    // Columns in the order of the column collection, numbered from 1.
    virtual int columnCount() const = 0;
    virtual QString headerCaption(int column) const = 0;
    virtual bool columnVisible(int column) const = 0;
    virtual int columnWidth(int column) const = 0;
    // Width, whether the cell may be entered and whether the user may resize it, visibility.
    virtual void setColumnShown(int column, int width, bool enabled, bool resizable, bool visible) = 0;
    virtual int searchStyle(int column) const = 0;
    virtual void setSearchStyle(int column, int style) = 0;
    // 0 unsorted, 1 ascending, 2 descending; a column without a sort tag cannot be sorted.
    virtual int sortOrder(int column) const = 0;
    virtual bool hasSortTag(int column) const = 0;
    virtual void showOrder(int column, int order) = 0;
    virtual bool allowsCellSelection() const = 0;
    virtual int currentColumn() const = 0;

    // The rows of the grid's table in its current order, deleted rows hidden, from 0.
    virtual int rowCount() const = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // The column's controlsource value in that row, its format and its input mask.
    virtual Value cellValue(int row, int column) const = 0;
    virtual QString columnFormat(int column) const = 0;
    virtual QString columnInputMask(int column) const = 0;
    // Puts the focus on that cell (positioning a linked master table first).
    virtual void focusCell(int row, int column) = 0;
    // The cell in screen coordinates; an empty rect when it is not shown.
    virtual QRect cellScreenRect(int row, int column) const = 0;
};
