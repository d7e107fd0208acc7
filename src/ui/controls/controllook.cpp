/*
 * Gives controls their shared font and keeps each status-line text as a dynamic property on the
 * control itself, so no common base class is needed. One filter object serves all of them: when
 * the focus arrives it reads the property from the watched control and passes the text to the
 * current user interface.
 */
#include "ui/controls/controllook.h"

#include "app/userinterface.h"
#include "core/globals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

QFont ControlLook::programFont(int pointSize)
{
    QFont font(globals().fontname);
    font.setPointSize(pointSize);
    return font;
}

void ControlLook::apply(QWidget* control, const QString& statusText)
{
    control->setFont(programFont());
    setStatusText(control, statusText);
}

void ControlLook::setStatusText(QWidget* control, const QString& statusText)
{
    control->setProperty(kStatusText, statusText);
    control->removeEventFilter(watcher());
    // The shared filter stays registered once however often the text changes; installing it again
    // makes it run before the control's other filters.
    control->installEventFilter(watcher());
}

QString ControlLook::statusText(const QWidget* control) { return control->property(kStatusText).toString(); }

QString ControlLook::hotKeyText(const QString& caption)
{
    QString text = caption;
    // Literal ampersands are doubled before the mark is replaced; in the other order the new
    // hot-letter ampersand would be doubled too. A caption A&B \<C becomes A&&B &C.
    text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    text.replace(QStringLiteral("\\<"), QStringLiteral("&"));
    return text;
}

ControlLook* ControlLook::watcher()
{
    // Parented to the application so that it outlives every control it watches.
    static ControlLook* instance = new ControlLook(QCoreApplication::instance());
    return instance;
}

bool ControlLook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const QVariant text = watched->property(kStatusText);
        UserInterface* ui = UserInterface::current();
        // An empty status text leaves the line as it is; one blank clears it.
        if (ui && text.isValid() && !text.toString().isEmpty())
            ui->notify(text.toString().trimmed());
    }
    return QObject::eventFilter(watched, event);
}
