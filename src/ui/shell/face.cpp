/*
 * Each state setter stores its value first and passes it to the owning InterFace at once only
 * while that is unlocked.
 */
#include "ui/shell/face.h"

#include "ui/shell/interface.h"

Face::Face(InterFace* owner, const QString& name) : QObject(owner), m_owner(owner) { setObjectName(name); }

bool Face::isSeparator() const
{
    return m_prompt.startsWith(QLatin1String("\\-")) || m_prompt.startsWith(QLatin1String("\\|"));
}

void Face::setEnable(bool enable)
{
    m_enable = enable;
    if (!m_owner->lock())
        m_owner->applyEnable(this);
}

void Face::setVisible(bool visible)
{
    m_visible = visible;
    if (!m_owner->lock())
        m_owner->applyVisible(this);
}

void Face::setCheck(bool check)
{
    m_check = check;
    if (!m_owner->lock())
        m_owner->applyCheck(this);
}

// The picture is inverted while the bar is built, so a change rebuilds the whole popup.
void Face::setInvert(bool invert)
{
    m_invert = invert;
    if (!m_owner->lock())
        m_owner->Show(m_popup);
}

void Face::Click() { m_owner->run(m_command); }
