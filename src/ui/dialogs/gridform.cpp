/*
 * Lets the user choose which grid columns are visible. The constructor fills the checklist from
 * the grid, and okClick writes every column back before the base class closes the dialog, so
 * cancelling changes nothing. List line c - 1 stands for column c in both loops, so the columns
 * must keep their count and order while the dialog is open.
 */
#include "ui/dialogs/gridform.h"

#include "ui/dialogs/gridsettingstarget.h"

#include <QListWidget>
#include <QVBoxLayout>

GridForm::GridForm(GridSettingsTarget* grid, QWidget* parent)
    : DialogForm(parent), m_grid(grid), m_list(new QListWidget(container()))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowTitle(QStringLiteral("Настройка \"%1\"").arg(grid->windowCaption()));
    resize(300, 320);
    auto* layout = new QVBoxLayout(container());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    for (int c = 1; c <= grid->columnCount(); ++c) {
        auto* line = new QListWidgetItem(grid->headerCaption(c), m_list);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(grid->columnVisible(c) ? Qt::Checked : Qt::Unchecked);
    }
}

bool GridForm::run(GridSettingsTarget* grid)
{
    if (!grid)
        return false;
    GridForm form(grid);
    // The result is true even after a cancel: it tells that the dialog was shown.
    form.showModal();
    return true;
}

void GridForm::okClick()
{
    for (int c = 1; c <= m_grid->columnCount(); ++c) {
        const bool checked = m_list->item(c - 1)->checkState() == Qt::Checked;
        // Hiding sets the width to 0, so a column shown again needs a new one; a visible column
        // keeps its own.
        if (checked && !m_grid->columnVisible(c))
            m_grid->setColumnShown(c, kShownWidth, true, true, true);
        else if (checked)
            m_grid->setColumnShown(c, m_grid->columnWidth(c), true, true, true);
        else
            m_grid->setColumnShown(c, 0, false, false, false);
    }
    DialogForm::okClick();
}
