/*
 * Shows the owner dialog's entries in a box and hands the picked index back to it. The form keeps
 * only a reference to the OwnerDialog, which therefore has to outlive it. The constructor copies
 * key type, entries and chosen index into the box, and okClick() returns the index.
 */
#include "ui/dialogs/ownerform.h"

#include "trade/ownerdialog.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/mylabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

OwnerForm::OwnerForm(OwnerDialog& dialog, QWidget* parent)
    : DialogForm(parent), m_dialog(dialog), m_owner(new CboOwner(container()))
{
    setObjectName(QStringLiteral("GetOwnerForm"));
    setWindowTitle(QString::fromUtf8(OwnerDialog::kCaption));
    resize(340, 170);
    auto* picture = new QLabel(container());
    picture->setPixmap(ControlPictures::pixmap(QStringLiteral("tools/man16"), QSize(32, 32)));
    auto* text = new MyLabel(container());
    text->setText(QString::fromUtf8(OwnerDialog::kText));
    auto* line = new QFrame(container());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* caption = new MyLabel(container());
    caption->setText(QString::fromUtf8(OwnerDialog::kLabel));
    caption->setBuddy(m_owner);
    // The entries the dialog requeried on opening, preset to the record's owner.
    m_owner->setKeyType(dialog.choices().keyType());
    m_owner->setEntries(dialog.choices().entries());
    // The index counts within the entries set just above, so it has to follow them.
    m_owner->setCurrentIndex(dialog.chosen());
    auto* layout = new QGridLayout(container());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(text, 0, 1, 1, 2);
    layout->addWidget(line, 1, 0, 1, 3);
    layout->addWidget(caption, 2, 0, 1, 2);
    layout->addWidget(m_owner, 2, 2);
    layout->setColumnStretch(2, 1);
    // The empty row 3 takes the spare height and keeps the controls together at the top.
    layout->setRowStretch(3, 1);
    m_owner->setFocus();
}

void OwnerForm::okClick()
{
    // Recorded before the base class goes on, so the choice is in place when showModal() returns
    // to its caller.
    m_dialog.choose(m_owner->currentIndex());
    DialogForm::okClick();
}
