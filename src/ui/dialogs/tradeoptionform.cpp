/*
 * Lays out the options dialog and turns focus moves of the type box into two virtual calls for the
 * derived dialogs. The event filter calls typeEntered() when the focus arrives and typeLeft() when
 * it goes; a false answer brings the focus back.
 */
#include "ui/dialogs/tradeoptionform.h"

#include "ui/controls/cbocashtype.h"
#include "ui/controls/codecombo.h"
#include "ui/controls/controllook.h"
#include "ui/controls/myimage.h"
#include "ui/controls/mylabel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QTimer>

namespace {

MyLabel* label(QWidget* parent, const QString& caption, QWidget* buddy)
{
    auto* l = new MyLabel(parent);
    l->setText(ControlLook::hotKeyText(caption));
    l->setBuddy(buddy);
    return l;
}

}   // namespace

TradeOptionForm::TradeOptionForm(const QString& caption, const QString& picture, const QString& text,
                                 CodeCombo* typeBox, QWidget* parent)
    : DialogForm(parent), m_type(typeBox), m_cash(new CboCashType)
{
    setWindowTitle(caption);
    m_type->setObjectName(QStringLiteral("doctype"));
    m_cash->setObjectName(QStringLiteral("cashtype"));
    auto* image = new MyImage;
    image->setPicture(picture);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The picture, the line and both boxes are made without a parent; adding them to this layout
    // makes them children of the container.
    auto* layout = new QGridLayout(container());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image, 0, 0);
    auto* words = new MyLabel(container());
    words->setText(text);
    layout->addWidget(words, 0, 1, 1, 2);
    layout->addWidget(line, 1, 0, 1, 3);
    layout->addWidget(label(container(), QStringLiteral("\\<Тип документа"), m_type), 2, 0, 1, 2);
    layout->addWidget(m_type, 2, 2);
    layout->addWidget(label(container(), QStringLiteral("\\<Форма оплаты"), m_cash), 3, 0, 1, 2);
    layout->addWidget(m_cash, 3, 2);
    // Row 4 holds nothing and takes the spare height, which keeps the rows above together.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(2, 1);
    m_type->installEventFilter(this);
    resize(340, 210);
}

bool TradeOptionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_type)
        return DialogForm::eventFilter(watched, event);
    // The box's own list and another window taking the focus do not leave the box.
    const auto reason = [event] { return static_cast<QFocusEvent*>(event)->reason(); };
    // The reason is read only for focus events, where the cast is valid; other events count as
    // passing. Tab out of the box gives passing = false and typeLeft() is asked, while opening its
    // list gives PopupFocusReason and nothing is asked.
    const bool passing = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut
        ? reason() == Qt::PopupFocusReason || reason() == Qt::ActiveWindowFocusReason
        : true;
    if (!passing && event->type() == QEvent::FocusIn)
        typeEntered();
    // A refusal shows its message first; the focus comes back once the move is over.
    if (!passing && event->type() == QEvent::FocusOut && isVisible() && !typeLeft())
        QTimer::singleShot(0, m_type, [box = m_type] { box->setFocus(Qt::OtherFocusReason); });
    return DialogForm::eventFilter(watched, event);
}
