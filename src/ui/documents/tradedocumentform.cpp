/*
 * Gives document windows their common controls and the actions behind them. A derived build()
 * calls startPage(), then the add methods, whose controls all become children of that page, and
 * last finishPage(), which puts the page into the frame. Keys and buttons lead to the same three
 * actions, and each commits the typed text before it turns to the document, so that the document
 * works on what the clerk sees. refresh() carries changes the other way, from the document to the
 * window.
 */
#include "ui/documents/tradedocumentform.h"

#include "documents/mydocument.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/controllook.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/documents/documentlines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTabBar>

TradeDocumentForm::TradeDocumentForm(QWidget* parent) : DocumentForm(parent)
{
    addKey(Qt::Key_F6, &TradeDocumentForm::getCustomer);
    addKey(Qt::Key_F7, &TradeDocumentForm::getData);
}

// The action is a pointer to a method of this class, so F6 and F7 run the very code that the look
// button and the data button run.
void TradeDocumentForm::addKey(int key, void (TradeDocumentForm::*action)())
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, action);
}

// The page has no parent until finishPage() adds it to the frame. The add methods pass m_page as
// the parent of what they create, so this must run before them.
QGridLayout* TradeDocumentForm::startPage()
{
    m_page = new QWidget;
    return new QGridLayout(m_page);
}

void TradeDocumentForm::finishPage()
{
    pageFrame()->addTab(m_page, QStringLiteral("Документ"));
    pageFrame()->tabBar()->hide();
    pageFrame()->setFocusPolicy(Qt::NoFocus);
    // A derived window that never called addOwner() has no owner box to fill.
    if (m_owner)
        m_owner->Requery();
    // The window opens with the keys in its first box: without a focused control, Tab
    // and the typed keys would do nothing until the clerk clicks into the window.
    if (!m_boxes.isEmpty())
        m_boxes.first()->setFocus();
}

MyText* TradeDocumentForm::addBox(const QString& field, const QString& status, const QString& picture)
{
    auto* text = new MyText(m_page);
    // The object name doubles as the key by which box() finds the control again.
    text->setObjectName(field);
    ControlLook::setStatusText(text, status);
    text->setPicture(picture);
    bind(text, field);
    m_boxes.append(text);
    return text;
}

QLabel* TradeDocumentForm::addLabel(const QString& caption)
{
    auto* label = new MyLabel(m_page);
    label->setText(caption);
    label->setWordWrap(false);
    return label;
}

// Knows only the boxes that addBox() made. A control a window builds and binds itself, such as the
// supply's "name" box, is not found here and gives null.
MyText* TradeDocumentForm::box(const QString& field) const
{
    for (MyText* b : m_boxes)
        if (b->objectName() == field)
            return b;
    return nullptr;
}

CmdLook* TradeDocumentForm::addLook()
{
    m_look = new CmdLook(m_page);
    m_look->setObjectName(QStringLiteral("cmdCustomer"));
    connect(m_look, &QToolButton::clicked, this, &TradeDocumentForm::getCustomer);
    return m_look;
}

CboOwner* TradeDocumentForm::addOwner()
{
    m_owner = new CboOwner(m_page);
    bind(m_owner, QStringLiteral("ownerid"));
    return m_owner;
}

DocumentLines* TradeDocumentForm::addLines()
{
    m_lines = new DocumentLines(m_page);
    // The lines are asked for once, while the page is being built; refresh() later requeries this
    // same list.
    m_lines->bindTo(documentLines());
    return m_lines;
}

MyCmd* TradeDocumentForm::makeButton(const QString& name, const QString& caption, const QString& status)
{
    auto* button = new MyCmd(m_page);
    button->setObjectName(name);
    button->setText(ControlLook::hotKeyText(caption));
    ControlLook::setStatusText(button, status);
    // In a dialog an auto-default button would be pressed by Enter while it has the focus.
    button->setAutoDefault(false);
    return button;
}

QLayout* TradeDocumentForm::addButtons()
{
    m_print = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("\\<Печать"), QStringLiteral("Печать документа"));
    m_data = makeButton(QStringLiteral("cmdData"), QStringLiteral("Данные"), QStringLiteral("Данные по документу"));
    m_option = makeButton(QStringLiteral("cmdOption"), QStringLiteral("\\<Опции"),
                          QStringLiteral("Некоторые опции документа"));
    connect(m_print, &QPushButton::clicked, this, [this] { DocumentForm::print(); });
    connect(m_data, &QPushButton::clicked, this, &TradeDocumentForm::getData);
    connect(m_option, &QPushButton::clicked, this, &TradeDocumentForm::getOption);
    auto* row = new QHBoxLayout;
    row->addWidget(m_print);
    row->addWidget(m_data);
    row->addWidget(m_option);
    row->addStretch(1);
    return row;
}

void TradeDocumentForm::getCustomer()
{
    commitEdits();
    if (auto* doc = qobject_cast<MyDocument*>(document()))
        doc->GetCustomer();   // shows the window again when a customer was chosen
}

void TradeDocumentForm::getData()
{
    commitEdits();
    if (document())
        runDataEntry();   // the document shows its window again afterwards
}

void TradeDocumentForm::getOption()
{
    commitEdits();
    if (auto* doc = qobject_cast<MyDocument*>(document()))
        doc->GetOption();
    // Options may change what the window shows, and this action redraws it itself; it does so even
    // when the document is no MyDocument.
    refresh();
}

void TradeDocumentForm::refresh()
{
    if (auto* doc = qobject_cast<MyDocument*>(document()))
        setWindowTitle(doc->FormCaption());
    if (m_lines)
        m_lines->requery();
    DocumentForm::refresh();
}
