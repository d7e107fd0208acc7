/*
 * A click first emits actionClicked with the button's number and then calls click(int) on the
 * parent by name, so a container can react without connecting anything. The number is read at the
 * click, so a later setAction counts.
 */
#include "ui/controls/windowtoolbutton.h"

#include "ui/controls/controllook.h"
#include "ui/controls/controlpictures.h"

#include <QMetaObject>

WindowToolButton::WindowToolButton(QWidget* parent) : QToolButton(parent)
{
    ControlLook::apply(this);
    connect(this, &QToolButton::clicked, this, [this] {
        Q_EMIT actionClicked(m_action);
        // A container that has a click(int) slot or invokable gets it by name.
        if (QObject* container = parentWidget())
            QMetaObject::invokeMethod(container, "click", Q_ARG(int, m_action));
    });
}

void WindowToolButton::setPicture(const QString& picture)
{
    m_picture = picture;
    setIcon(ControlPictures::icon(picture));
}

void WindowToolButton::hook(QWidget* form) { setEnabled(!form || !form->isModal()); }
