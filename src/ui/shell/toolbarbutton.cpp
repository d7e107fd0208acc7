/*
 * Each setter keeps its value for reading back and passes it on to the Qt button.
 */
#include "ui/shell/toolbarbutton.h"

#include "ui/controls/toolpictures.h"

ToolBarButton::ToolBarButton(const QString& name, QWidget* parent) : QToolButton(parent)
{
    setObjectName(name);
    setFixedSize(kSize, kSize);
    setAutoRaise(true);
    setIconSize(QSize(16, 16));
    setFocusPolicy(Qt::NoFocus);
    // The command is read at the click, so one set later counts.
    connect(this, &QToolButton::clicked, this, [this] { Q_EMIT commandClicked(m_command); });
}

void ToolBarButton::setStatusbartext(const QString& text)
{
    m_statusbartext = text;
    setStatusTip(text);
}

void ToolBarButton::setTooltiptext(const QString& text)
{
    m_tooltiptext = text;
    setToolTip(text);
}

void ToolBarButton::setPicture(const QString& picture)
{
    m_picture = picture;
    setIcon(ToolPictures::icon(picture));
}
