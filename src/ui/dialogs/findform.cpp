/*
 * Searches the displayed cell texts of a grid and moves the grid to the first match. Each search
 * asks the installed finder for its target anew, so the window keeps no pointer to a grid. find
 * scans with pass from the current row and, if asked, again from row 0; then it focuses the hit
 * and lets adjust place the window beside it, or puts the row back and reports failure. m_found
 * holds the outcome of the last search that had a target and decides whether the next one starts
 * on the current row or below it.
 */
#include "ui/dialogs/findform.h"

#include "app/userinterface.h"
#include "core/picture.h"
#include "ui/controls/controllook.h"
#include "ui/dialogs/gridsettingstarget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace {

FindForm::TargetFinder& targetFinder()
{
    static FindForm::TargetFinder finder;
    return finder;
}

}   // namespace

void FindForm::setTargetFinder(TargetFinder finder) { targetFinder() = std::move(finder); }

FindForm::FindForm(const QString& text, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      m_text(new QLineEdit(this)), m_case(new QCheckBox(this)), m_wrap(new QCheckBox(this)),
      m_find(new QPushButton(QStringLiteral("Искать далее"), this)),
      m_cancel(new QPushButton(QStringLiteral("Отмена"), this))
{
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Поиск"));
    setAttribute(Qt::WA_DeleteOnClose);   // it keeps itself alive until "Отмена"
    setFont(ControlLook::programFont());
    setFixedSize(360, 92);
    auto* label = new QLabel(QStringLiteral("Искать"), this);
    label->setGeometry(8, 12, 46, 20);
    m_text->setGeometry(56, 10, 196, 22);
    m_text->setText(text);
    m_case->setText(ControlLook::hotKeyText(QStringLiteral("Учитывать \\<регистр")));
    m_case->setGeometry(8, 40, 240, 20);
    m_wrap->setText(ControlLook::hotKeyText(QStringLiteral("Поиск по \\<кругу")));
    m_wrap->setGeometry(8, 62, 240, 20);
    m_find->setGeometry(260, 9, 92, 24);
    m_find->setDefault(true);
    m_cancel->setGeometry(260, 39, 92, 24);
    // Run once by hand as well, because the initial text was set before textChanged was connected.
    auto enable = [this] { m_find->setEnabled(!m_text->text().isEmpty()); };
    enable();
    connect(m_text, &QLineEdit::textChanged, this, enable);
    // Enter goes through the button's click(), which does nothing while the button is disabled, so
    // an empty box starts no search.
    connect(m_text, &QLineEdit::returnPressed, m_find, &QPushButton::click);
    connect(m_find, &QPushButton::clicked, this, [this] { find(); });
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, m_cancel, &QPushButton::click);
}

FindForm* FindForm::myfind(const QString& text)
{
    auto* form = new FindForm(text);
    // It opens over the middle of the window one works in, until a search moves it
    // next to the cell found.
    if (const QWidget* over = QApplication::activeWindow())
        form->move(over->frameGeometry().center() - QPoint(form->width() / 2, form->height() / 2));
    form->show();
    form->activateWindow();
    return form;
}

QString FindForm::cellText(const GridSettingsTarget& target, int row, int column)
{
    // A format "K" with a mask "999" gives the picture "@K 999". A mask alone gives " 999", whose
    // leading space trimmed() removes; with neither, the picture is empty.
    QString picture;
    const QString format = target.columnFormat(column);
    const QString mask = target.columnInputMask(column);
    if (!format.isEmpty())
        picture = QStringLiteral("@") + format;
    if (!mask.isEmpty())
        picture += QStringLiteral(" ") + mask;
    return Picture::transform(target.cellValue(row, column), picture.trimmed());
}

// Returns the row, counted from 0, and sets *column, counted from 1. It goes through the columns
// of a row before the next row, so a row yields one hit at most, in its lowest-numbered matching
// column. On -1 *column is left untouched.
int FindForm::pass(GridSettingsTarget& target, int from, const QString& text, int* column) const
{
    const Qt::CaseSensitivity cs = m_case->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int row = from; row < target.rowCount(); ++row) {
        for (int c = 1; c <= target.columnCount(); ++c) {   // hidden columns too
            if (cellText(target, row, c).contains(text, cs)) {
                *column = c;
                return row;
            }
        }
    }
    return -1;
}

bool FindForm::find()
{
    GridSettingsTarget* target = targetFinder() ? targetFinder()() : nullptr;
    if (!target)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = m_text->text().trimmed();
    const int start = target->currentRow();
    // A negative current row is raised to 0 for the scan, while start keeps the reported value for
    // the failure path. In a list of 10 rows with a hit on row 4, the next scan begins at row 5.
    int from = qMax(0, start);
    // After a hit the search goes on below it; a hit on the last row starts there again.
    if (m_found && from < target->rowCount() - 1)
        from += 1;
    int column = 0;
    int row = pass(*target, from, text, &column);
    // The second pass covers the whole list, not just the rows above. With 10 rows and from at 6,
    // the first pass reads rows 6 to 9 and this one starts at 0.
    if (row < 0 && m_wrap->isChecked())
        row = pass(*target, 0, text, &column);
    // Override cursors stack, so this one call undoes the one above; it comes before the message
    // box, which would otherwise show the wait cursor.
    QApplication::restoreOverrideCursor();
    m_found = row >= 0;
    if (!m_found) {
        // A failed search leaves the grid on the row it started from. The message needs a current
        // UserInterface, but the result is false either way.
        target->setCurrentRow(start);
        if (UserInterface* ui = UserInterface::current())
            ui->messageBox(QStringLiteral("Строка не найдена."), MessageIcon::Information, QStringLiteral("Поиск"));
        return false;
    }
    target->setCurrentRow(row);
    target->focusCell(row, column);
    adjust(*target, row, column);
    // The keys stay with the find window: Enter searches on from the hit.
    raise();
    activateWindow();
    m_find->setFocus(Qt::OtherFocusReason);
    return true;
}

void FindForm::adjust(const GridSettingsTarget& target, int row, int column)
{
    // When the cell is not shown there is nothing to align with, and the window stays where it is.
    const QRect cell = target.cellScreenRect(row, column);
    if (cell.isEmpty())
        return;
    QPoint place(cell.left(), cell.top() + cell.height());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = frameGeometry().size();
    // Keeps the right edge on the screen: on one 1920 wide, right() is 1919, so a frame 360 wide
    // at a cell with left 1700 moves to 1559. The outer qMax wins if the two limits conflict.
    place.setX(qMax(0, qMin(place.x(), screen.right() - size.width())));
    if (place.y() + size.height() + 26 > screen.bottom())
        place.setY(cell.top() - size.height());   // above the found row instead
    place.setY(qMax(0, place.y()));
    move(place);
}
