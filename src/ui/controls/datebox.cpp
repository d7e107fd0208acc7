/*
 * Combines a date text box with a calendar button. The button's click and the keys caught by the
 * event filter both lead to pick(), which hands the text box to the calendar and compares its date
 * before and after. The text box holds the date; this widget keeps no copy of it.
 */
#include "ui/controls/datebox.h"

#include "ui/controls/calendar.h"
#include "ui/controls/controllook.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/mytext.h"
#include "ui/controls/widgethelpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

DateBox::DateBox(QWidget* parent) : QWidget(parent), m_date(new MyText(this)), m_look(new QToolButton(this))
{
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setValue(Value::emptyDate());
    ControlLook::setStatusText(m_date, QStringLiteral("Укажите дату"));
    m_look->setObjectName(QStringLiteral("cmdLook"));
    m_look->setIcon(ControlPictures::icon(QStringLiteral("controls/calendar")));
    m_look->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_date, 1);
    layout->addWidget(m_look);
    connect(m_look, &QToolButton::clicked, this, &DateBox::pick);
    // The text box has the focus, so its key presses reach this widget only through a filter.
    m_date->installEventFilter(this);
}

void DateBox::pick()
{
    const QDate before = m_date->value().toDate();
    Calendar::calendar(m_date);
    m_date->setFocus(Qt::OtherFocusReason);
    // A window bound to the box learns of the new date as of any finished edit.
    if (m_date->value().toDate() != before)
        Q_EMIT m_date->editingFinished();
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_date && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must match exactly, so Alt+F4 is passed on and can still close the window.
        if ((key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)
            || (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            pick();
            // Returning true ends the key press here, so the text box does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateBox::setControlSource(const QString& source)
{
    m_controlSource = source;
    m_date->setProperty(WidgetHelpers::kControlSource, source);
}
