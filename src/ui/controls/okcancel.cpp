/*
 * Puts both buttons in one row without margins and tags the window before closing it, so the tag
 * is already set when the close is handled.
 */
#include "ui/controls/okcancel.h"

#include "ui/controls/cmdcancel.h"
#include "ui/controls/cmdok.h"

#include <QHBoxLayout>

OkCancel::OkCancel(QWidget* parent) : QWidget(parent), m_ok(new CmdOk(this)), m_cancel(new CmdCancel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    // Closing is left to the handler below, which must set the tag first.
    m_ok->setClosesWindow(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        window()->setProperty(kTag, QStringLiteral("OK"));
        window()->close();
    });
}
