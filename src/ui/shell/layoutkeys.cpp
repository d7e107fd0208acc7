/*
 * Key presses on widgets that carry Ctrl or Alt are offered to the owner when latinKeyOf() knows a
 * Latin key for them, and are swallowed only if the owner takes them.
 */
#include "ui/shell/layoutkeys.h"

#include "ui/shell/interface.h"

#include <QKeyEvent>

LayoutKeys::LayoutKeys(InterFace* owner) : QObject(owner), m_owner(owner) {}

bool LayoutKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && InterFace::latinKeyOf(key->key()) != 0
            && m_owner->triggerLayoutKey(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
