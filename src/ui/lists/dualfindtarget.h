// DualFindTarget: the right pane of a two-pane window as the find window sees it: every
// row of the child table in the pane's order, not only the master's current ones, so that
// a hit in another master's rows moves the left pane to that master and shows the row.
#pragma once

#include "ui/lists/listgridtarget.h"

#include <memory>

class Dual;
class ListModel;
class MyGrid;
class Table;

class DualFindTarget : public ListGridTarget {
    Q_OBJECT
public:
    // Lives as a child of the right pane's grid, where ListGridTarget::of finds it.
    DualFindTarget(MyGrid* grid, Dual* window);
    ~DualFindTarget() override;

    int rowCount() const override;
    // Reads the child table afresh: a search starts on what is stored now.
    int currentRow() const override;
    void setCurrentRow(int row) override;
    Value cellValue(int row, int column) const override;
    void focusCell(int row, int column) override;
    QRect cellScreenRect(int row, int column) const override;

private:
    // The pane's own row of the child area's current row.
    int shownRow() const;
    bool prepare() const;

    MyGrid* m_pane;
    Dual* m_window;
    mutable std::unique_ptr<Table> m_rows;
    mutable std::unique_ptr<ListModel> m_model;
};
