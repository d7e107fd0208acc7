/*
 * Edits plain multi-line text and checks a changed text when the user leaves the box. m_entered
 * holds the last accepted text: focusInEvent() records it and validate() compares with it. Key
 * navigation and loss of focus both go through validate(), which also records accepted text in Mru
 * when a field is set.
 */
#include "ui/controls/myedit.h"

#include "ui/controls/controllook.h"
#include "ui/controls/mru.h"
#include "ui/controls/mrulist.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

MyEdit::MyEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    ControlLook::apply(this);
    // Tab always leaves the box; Enter does too unless line breaks are allowed.
    setTabChangesFocus(true);
}

// Without a handler each change is accepted.
bool MyEdit::change() { return m_change ? m_change(this) : true; }

bool MyEdit::validate()
{
    if (toPlainText() == m_entered)
        return true;
    if (!change())
        return false;
    m_entered = toPlainText();
    if (!m_mruField.isEmpty())
        Mru(m_mruFolder).put(m_mruField, m_entered.trimmed());
    return true;
}

void MyEdit::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // When a refusal brings the focus back, the old m_entered must stay; otherwise the refused
    // text would count as accepted and pass next time.
    if (m_refusing)
        return;
    m_entered = toPlainText();
    QTimer::singleShot(0, this, &QPlainTextEdit::selectAll);
}

void MyEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Switching windows or opening a popup, such as the list of recent values, does not count as
    // leaving the box.
    if (m_refusing || event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!validate()) {
        m_refusing = true;
        setFocus(Qt::OtherFocusReason);
        m_refusing = false;
    }
}

bool MyEdit::focusNextPrevChild(bool next)
{
    // Returning true tells Qt the move was handled, so the focus stays. After an accepted move,
    // the check in focusOutEvent() finds the text unchanged and passes at once.
    if (!validate())
        return true;
    return QPlainTextEdit::focusNextPrevChild(next);
}

void MyEdit::keyPressEvent(QKeyEvent* event)
{
    const bool offer = (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)
        || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    if (offer && !m_mruField.isEmpty()) {
        MruList::open(this, m_mruField, m_mruFolder);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_allowCrLf) {
        focusNextPrevChild(true);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
