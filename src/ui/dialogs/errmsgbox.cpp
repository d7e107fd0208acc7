/*
 * Shows collected error texts in a fixed-size modal window, or hands them to the message box
 * script when one is installed. errormsg is the entry point: it builds the box on the stack over
 * the active window and blocks until it is closed. Meanwhile event reports activation and hiding
 * to the current InterFace, if there is one, before QDialog handles the same event.
 */
#include "ui/dialogs/errmsgbox.h"

#include "app/userinterface.h"
#include "ui/controls/controllook.h"
#include "ui/dialogs/messagebox.h"
#include "ui/shell/interface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ErrMSGBox::ErrMSGBox(const QString& texts, QWidget* parent)
    : QDialog(parent), m_texts(new QPlainTextEdit(this)), m_ok(new QPushButton(QStringLiteral("Ok"), this))
{
    setObjectName(QStringLiteral("ErrMSGBox"));
    // No close box: the texts are read before the window goes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Ошибка"));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* caption = new QLabel(QStringLiteral("При выполнении операции с документом возникли следующие ошибки:"), this);
    caption->setWordWrap(true);
    caption->setFont(ControlLook::programFont());

    m_texts->setReadOnly(true);
    m_texts->setPlainText(texts);
    m_texts->setFont(ControlLook::programFont(8));
    m_texts->setFrameShape(QFrame::NoFrame);
    // Only the Base colour is replaced, so the text lies on the dialog's own background and does
    // not look like an input field.
    QPalette transparent = m_texts->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_texts->setPalette(transparent);

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addWidget(caption);
    right->addWidget(m_texts, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    setFixedSize(420, 220);
}

QString ErrMSGBox::texts() const { return m_texts->toPlainText(); }

bool ErrMSGBox::event(QEvent* e)
{
    // The interface state follows the window as it does every modal window.
    if (InterFace* face = InterFace::current()) {
        // Activation can come several times in one showing, as the window regains the focus. Hide
        // comes however the window was closed, so the Ok and Esc paths need no call of their own.
        if (e->type() == QEvent::WindowActivate)
            face->ActivateForm(this);
        else if (e->type() == QEvent::Hide)
            face->DeactivateForm(this);
    }
    return QDialog::event(e);
}

void ErrMSGBox::errormsg(const QString& texts)
{
    // A scripted run shows no window: the texts go where the script's answers come from.
    if (MessageBox::scripted()) {
        // The script's answer is dropped, since errormsg has nothing to return.
        MessageBox::show(texts, MessageIcon::Stop, QStringLiteral("Ошибка"));
        return;
    }
    ErrMSGBox box(texts, QApplication::activeWindow());
    box.exec();
}
