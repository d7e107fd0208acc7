// ColumnForm: the column settings dialog: the column's incremental search style and its
// sort order, each a group of three options, applied by "Готово".
#pragma once

#include "ui/dialogs/dialogform.h"

class GridSettingsTarget;
class QLabel;
class RadioGroup;

class ColumnForm : public DialogForm {
    Q_OBJECT
public:
    ColumnForm(GridSettingsTarget* grid, int column, QWidget* parent = nullptr);

    // The command "Настройка колонки ...": column 0 takes the grid's current column;
    // a grid without cell selection is refused with a warning.
    static bool run(GridSettingsTarget* grid, int column = 0);
    RadioGroup* searchGroup() const { return m_search; }
    RadioGroup* sortGroup() const { return m_sort; }

protected:
    void okClick() override;

private:
    GridSettingsTarget* m_grid;
    int m_column;
    RadioGroup* m_search;
    RadioGroup* m_sort;
    QLabel* m_ascending;
    QLabel* m_descending;
};
