// ListGridTarget: a list window's grid as the find window and the list and column
// settings dialogs see it: columns by number, every row of the list in its current order.
#pragma once

#include "ui/dialogs/gridsettingstarget.h"

#include <QObject>

class MyColumn;
class MyGrid;

class ListGridTarget : public QObject, public GridSettingsTarget {
    Q_OBJECT
public:
    // The target of that grid, made on first use and living as long as the grid; null
    // for no grid.
    static ListGridTarget* of(MyGrid* grid);

    explicit ListGridTarget(MyGrid* grid);

    QString windowCaption() const override;
    QWidget* gridWidget() const override;
    int columnCount() const override;
    QString headerCaption(int column) const override;
    bool columnVisible(int column) const override;
    int columnWidth(int column) const override;
    void setColumnShown(int column, int width, bool enabled, bool resizable, bool visible) override;
    int searchStyle(int column) const override;
    void setSearchStyle(int column, int style) override;
    int sortOrder(int column) const override;
    bool hasSortTag(int column) const override;
    void showOrder(int column, int order) override;
    bool allowsCellSelection() const override;
    int currentColumn() const override;
    int rowCount() const override;
    int currentRow() const override;
    void setCurrentRow(int row) override;
    Value cellValue(int row, int column) const override;
    QString columnFormat(int column) const override;
    QString columnInputMask(int column) const override;
    void focusCell(int row, int column) override;
    QRect cellScreenRect(int row, int column) const override;

protected:
    // Puts the focus on a cell of the grid by the grid's own row.
    void focusShownCell(int row, int column);
    // The cell's place on the screen by the grid's own row; empty when not in sight.
    QRect shownCellRect(int row, int column) const;

private:
    // The column of that number; columns outside the grid are refused by the callers.
    MyColumn* gridColumn(int number) const;
    int section(int column) const;

    MyGrid* m_grid;
};
