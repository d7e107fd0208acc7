/*
 * Joins a text box, a look button and a menu button, and runs operations that the owning window
 * supplies as callbacks. The set methods store a callback and refresh which buttons are enabled.
 * Both the menu and the look button end in run(), which sets the look button's picture before
 * calling the operation. That picture is also the state: look() reads it to decide what a click
 * repeats.
 */
#include "ui/controls/custbox.h"

#include "ui/controls/cmdlook.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/mytext.h"

#include <QMenu>
#include <QToolButton>

namespace {

const QString kListPicture = QStringLiteral("tools/lists");
const QString kFindPicture = QStringLiteral("tools/find");
const QString kDeletePicture = QStringLiteral("tools/delete");

}   // namespace

CustBox::CustBox(QWidget* parent)
    : QWidget(parent), m_text(new MyText(this)), m_look(new CmdLook(this)), m_choice(new QToolButton(this))
{
    setObjectName(QStringLiteral("custbox"));
    m_text->setObjectName(QStringLiteral("Text"));
    m_look->setObjectName(QStringLiteral("cmdLook"));
    m_choice->setObjectName(QStringLiteral("cmdChoice"));
    m_look->setPicture(kListPicture);
    m_choice->setCheckable(true);
    // "6" in Marlett is the down arrow.
    m_choice->setText(QStringLiteral("6"));
    m_choice->setFont(QFont(QStringLiteral("Marlett"), 8));
    m_choice->setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(m_text->sizeHint().height());
    connect(m_choice, &QToolButton::clicked, this, [this] {
        // The click has already toggled the checkable button, so the state is set outright:
        // pressed while choice() waits in the menu, released afterwards.
        m_choice->setChecked(true);
        choice();
        m_choice->setChecked(false);
    });
    connect(m_look, &QToolButton::clicked, this, &CustBox::look);
    // No operation is set yet, so both buttons start disabled.
    updateButtons();
}

void CustBox::setList(Operation operation)
{
    m_list = std::move(operation);
    updateButtons();
}

void CustBox::setFind(Operation operation)
{
    m_find = std::move(operation);
    updateButtons();
}

void CustBox::setClear(Operation operation)
{
    m_clear = std::move(operation);
    updateButtons();
}

bool CustBox::offers(Entry entry) const
{
    switch (entry) {
    case List: return bool(m_list);
    case Find: return bool(m_find);
    case Clear: return bool(m_clear);
    case None: break;
    }
    return false;
}

void CustBox::updateButtons()
{
    m_choice->setEnabled(offers(List) || offers(Find) || offers(Clear));
    // With a clear operation alone the menu opens but the look button stays disabled, because
    // look() runs nothing but the list or the find.
    m_look->setEnabled(offers(List) || offers(Find));
}

void CustBox::look()
{
    // Find needs both its picture and its operation; otherwise the click falls back to the list,
    // and the check below keeps the picture unchanged when there is no list either.
    const Entry shown = m_look->picture() == kFindPicture && offers(Find) ? Find : List;
    if (offers(shown))
        run(shown);
}

void CustBox::choice()
{
    QMenu menu(this);
    QAction* list = menu.addAction(ControlPictures::icon(kListPicture), QStringLiteral("Список"));
    QAction* find = menu.addAction(ControlPictures::icon(kFindPicture), QStringLiteral("Поиск"));
    QAction* clear = menu.addAction(ControlPictures::icon(kDeletePicture), QStringLiteral("Удалить"));
    list->setEnabled(offers(List));
    find->setEnabled(offers(Find));
    clear->setEnabled(offers(Clear));
    QAction* chosen = menu.exec(m_look->mapToGlobal(QPoint(0, m_look->height())));
    // exec() blocks until the menu closes and returns null when nothing was picked, which matches
    // none of the actions and so becomes None.
    run(chosen == list ? List : chosen == find ? Find : chosen == clear ? Clear : None);
}

void CustBox::run(Entry entry)
{
    // Each entry does what its caption says; the look button shows which ran.
    switch (entry) {
    case List:
        showPicture(kListPicture);
        if (m_list)
            m_list();
        break;
    case Find:
        showPicture(kFindPicture);
        if (m_find)
            m_find();
        break;
    case Clear:
        showPicture(kDeletePicture);
        if (m_clear)
            m_clear();
        // The delete picture shows just while the operation runs. Going back to the list picture
        // makes the next look click open the list and not repeat a find.
        showPicture(kListPicture);
        break;
    case None: break;
    }
}

void CustBox::showPicture(const QString& picture) { m_look->setPicture(picture); }

void CustBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    // Places are worked out from the right edge. At 200x24 the choice button is 12 wide at x 188,
    // the look button is 24 wide at x 164, and the text gets 163, leaving a one-pixel gap.
    const int choiceWidth = qMax(12, h / 2);
    m_choice->setGeometry(width() - choiceWidth, 0, choiceWidth, h);
    m_look->setGeometry(m_choice->x() - h, 0, h, h);
    m_text->setGeometry(0, 0, qMax(0, m_look->x() - 1), h);
}
