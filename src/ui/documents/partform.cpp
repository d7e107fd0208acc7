/*
 * Builds the small window of a goods group: a heading and one name box, bound to the document's
 * "name" field, on a single page whose tab is hidden. The constructor only names and titles the
 * window; the controls exist once build has run.
 */
#include "ui/documents/partform.h"

#include "ui/controls/controllook.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"

#include <QGridLayout>
#include <QTabBar>

PartForm::PartForm(QWidget* parent) : DocumentForm(parent)
{
    setObjectName(QStringLiteral("part"));
    setWindowTitle(QString::fromUtf8(kCaption));
}

void PartForm::build()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* heading = new MyLabel(page);
    heading->setText(QStringLiteral("Параметры группы товаров"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 2);
    m_name = new MyText(page);
    m_name->setObjectName(QStringLiteral("name"));
    ControlLook::setStatusText(m_name, QStringLiteral("Наименование группы"));
    bind(m_name, QStringLiteral("name"));
    auto* caption = new MyLabel(page);
    caption->setText(QStringLiteral("Наименование"));
    caption->setBuddy(m_name);
    grid->addWidget(caption, 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->setColumnStretch(1, 1);
    // Row 2 is empty and takes all the spare height, which keeps the heading and the name box
    // together at the top.
    grid->setRowStretch(2, 1);
    pageFrame()->addTab(page, QString::fromUtf8(kCaption));
    pageFrame()->tabBar()->hide();
    // With its tabs hidden the page frame cannot take the focus: Tab past "Выход" comes
    // back to the first field instead of stopping there.
    pageFrame()->setFocusPolicy(Qt::NoFocus);
    // Set once the page is in the frame, so that typing goes to the name as soon as the window
    // opens.
    m_name->setFocus();
    resize(420, 150);
}
