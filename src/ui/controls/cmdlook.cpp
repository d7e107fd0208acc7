/*
 * Sets up a picture button that Tab can reach but a mouse click does not focus, keeping the focus
 * where it was.
 */
#include "ui/controls/cmdlook.h"

#include "ui/controls/controllook.h"
#include "ui/controls/controlpictures.h"

CmdLook::CmdLook(QWidget* parent) : QToolButton(parent)
{
    ControlLook::apply(this, QStringLiteral("   "));
    setFocusPolicy(Qt::TabFocus);
    setPicture(QStringLiteral("controls/lookup"));
}

void CmdLook::setPicture(const QString& picture)
{
    m_picture = picture;
    setIcon(ControlPictures::icon(picture));
}
