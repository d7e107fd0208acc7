/*
 * Edits the search style and the sort order of one grid column. The constructor turns the grid's
 * settings into button numbers counted from 1, and okClick turns them back and writes them to the
 * grid. run settles which column is meant before it shows the form. The grid is kept as a plain
 * pointer, so it must outlive the form.
 */
#include "ui/dialogs/columnform.h"

#include "app/userinterface.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/radiogroup.h"
#include "ui/dialogs/gridsettingstarget.h"

#include <QLabel>
#include <QRadioButton>

ColumnForm::ColumnForm(GridSettingsTarget* grid, int column, QWidget* parent)
    : DialogForm(parent), m_grid(grid), m_column(column),
      m_search(new RadioGroup(
          QStringLiteral("  Поиск в колонке  "),
          {QStringLiteral("Отключить"), QStringLiteral("С начала строки"), QStringLiteral("С любой позиции строки")},
          container())),
      m_sort(new RadioGroup(
          QStringLiteral("  Сортировка колонки  "),
          {QStringLiteral("Отключить"), QStringLiteral("По возрастанию"), QStringLiteral("По убыванию")}, container())),
      m_ascending(new QLabel(container())), m_descending(new QLabel(container()))
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowTitle(QStringLiteral("Настройка колонки \"%1\"").arg(grid->headerCaption(column)));
    resize(300, 300);
    m_search->setGeometry(0, 0, 284, 110);
    m_sort->setGeometry(0, 118, 284, 110);
    m_ascending->setPixmap(ControlPictures::pixmap(QStringLiteral("controls/sort1"), QSize(16, 16)));
    m_descending->setPixmap(ControlPictures::pixmap(QStringLiteral("controls/sort2"), QSize(16, 16)));
    // Both pictures are placed from the sort box's top at 118, at 170 and 198, so they have to
    // move along with the box.
    m_ascending->setGeometry(14, 118 + 52, 16, 16);
    m_descending->setGeometry(14, 118 + 80, 16, 16);

    const int style = grid->searchStyle(column);
    // Styles 2 and 3 select the button of the same number and any other style selects the first.
    // Style 0 also disables the box, and okClick then leaves the style alone.
    m_search->setValue(style == 2 ? 2 : style == 3 ? 3 : 1);
    m_search->setEnabled(style != 0);
    // Orders count from 0 and buttons from 1: order 0 selects the first button, order 2 the third.
    m_sort->setValue(grid->sortOrder(column) + 1);
    const bool sortable = grid->hasSortTag(column);
    m_sort->setEnabled(sortable);
    m_ascending->setVisible(sortable);
    m_descending->setVisible(sortable);
}

bool ColumnForm::run(GridSettingsTarget* grid, int column)
{
    if (!grid)
        return false;
    // A column of 0 or less asks for the grid's current one, which is used only if the grid allows
    // cell selection.
    if (column <= 0) {
        if (!grid->allowsCellSelection()) {
            if (UserInterface* ui = UserInterface::current())
                ui->messageBox(QStringLiteral("Для этого вида списка настройка колонок не предусмотрена"),
                               MessageIcon::Exclamation, QStringLiteral("Настройка колонки"));
            return false;
        }
        column = grid->currentColumn();
    }
    // Also covers the current column just read, which may lie outside the grid.
    if (column < 1 || column > grid->columnCount())
        return false;
    ColumnForm form(grid, column);
    form.showModal();
    return true;
}

void ColumnForm::okClick()
{
    // Button 1 writes -1, while buttons 2 and 3 write their own number. The bound keeps the index
    // inside the array: a value of 0 counts as button 1.
    static const int styles[] = {-1, 2, 3};
    if (m_search->isEnabled())
        m_grid->setSearchStyle(m_column, styles[qBound(1, m_search->value(), 3) - 1]);
    if (m_sort->isEnabled())
        m_grid->showOrder(m_column, m_sort->value() - 1);
    DialogForm::okClick();
}
