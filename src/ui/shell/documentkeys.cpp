#include "ui/shell/documentkeys.h"

#include "ui/shell/interface.h"

#include <QKeyEvent>
#include <QWidget>

DocumentKeys::DocumentKeys(InterFace* owner) : QObject(owner), m_owner(owner) {}

bool DocumentKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence keys(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        // Only keys the window's own controls left alone reach the filter's owner here:
        // shortcuts of the window come before the key press.
        if (m_owner->triggerDocumentKey(static_cast<QWidget*>(watched)->window(), keys))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
