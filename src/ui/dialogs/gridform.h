// GridForm: the list settings dialog: one checked line per grid column; "Готово" shows
// the checked columns (a column shown again gets width 100) and hides the others.
#pragma once

#include "ui/dialogs/dialogform.h"

class GridSettingsTarget;
class QListWidget;

class GridForm : public DialogForm {
    Q_OBJECT
public:
    static constexpr int kShownWidth = 100;

    explicit GridForm(GridSettingsTarget* grid, QWidget* parent = nullptr);

    // The command "Настройка списка ...": false without a grid.
    static bool run(GridSettingsTarget* grid);
    QListWidget* list() const { return m_list; }

protected:
    void okClick() override;

private:
    GridSettingsTarget* m_grid;
    QListWidget* m_list;
};
