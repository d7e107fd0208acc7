/*
 * Builds one window for both kinds of cash order. The kind given to the constructor chooses the
 * object name, the captions and the list of remembered grounds, while the fields and their places
 * stay the same. A change in an amount or rate leads to calculate, which commits the typing, lets
 * the CashOrder do its arithmetic and shows the result. Choosing a customer follows the same path
 * of commit, document call and refresh.
 */
#include "ui/documents/orderform.h"

#include "core/globals.h"
#include "documents/document.h"
#include "documents/mydocument.h"
#include "trade/cashorder.h"
#include "ui/controls/cbocashtype.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/controllook.h"
#include "ui/controls/datebox.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabBar>

namespace {

// Captions here mark the access key with a backslash and an angle bracket before the letter, so
// they have to pass through hotKeyText before they are set.
QLabel* label(QWidget* parent, const QString& caption)
{
    auto* l = new MyLabel(parent);
    l->setText(ControlLook::hotKeyText(caption));
    return l;
}

}   // namespace

OrderForm::OrderForm(Kind kind, QWidget* parent) : DocumentForm(parent), m_kind(kind)
{
    setObjectName(kind == Kind::Receipt ? QStringLiteral("order") : QStringLiteral("payment"));
}

MyText* OrderForm::addBox(const QString& field, const QString& status)
{
    auto* box = new MyText;
    box->setObjectName(field);
    ControlLook::setStatusText(box, status);
    bind(box, field);
    m_boxes.append(box);
    return box;
}

// The match is exact, case included, and null is returned for an unknown name or before build has
// made the boxes.
MyText* OrderForm::box(const QString& field) const
{
    for (MyText* b : m_boxes)
        if (b->objectName() == field)
            return b;
    return nullptr;
}

void OrderForm::build()
{
    const bool receipt = m_kind == Kind::Receipt;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* heading = label(
        page, receipt ? QStringLiteral("Данные по приходному ордеру") : QStringLiteral("Данные по расходному ордеру"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 4);

    grid->addWidget(label(page, QStringLiteral("Но\\<мер")), 1, 0);
    grid->addWidget(addBox(QStringLiteral("number"), QStringLiteral("Номер документа")), 1, 1);
    grid->addWidget(label(page, QStringLiteral("\\<Дата")), 1, 2);
    auto* date = new DateBox(page);
    ControlLook::setStatusText(date->date(), QStringLiteral("Дата документа"));
    bind(date->date(), QStringLiteral("date"));
    // The date's box is made by DateBox and not by addBox, so its status text, binding and place
    // in the list of boxes are set by hand.
    m_boxes.append(date->date());
    grid->addWidget(date, 1, 3);

    grid->addWidget(label(page, receipt ? QStringLiteral("П\\<лательщик") : QStringLiteral("Пол\\<учатель")), 2, 0);
    auto* name = addBox(QStringLiteral("name"), receipt ? QStringLiteral("Плательщик") : QStringLiteral("Получатель"));
    m_look = new CmdLook(page);
    m_look->setObjectName(QStringLiteral("cmdCustomer"));
    connect(m_look, &QToolButton::clicked, this, [this] {
        // Committed first so that GetCustomer works on a document that already holds the typing,
        // and so that the refresh afterwards does not put older values back over it.
        commitEdits();
        if (auto* doc = qobject_cast<MyDocument*>(document()))
            doc->GetCustomer();
        refresh();
    });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name, 1);
    nameRow->addWidget(m_look);
    grid->addLayout(nameRow, 2, 1, 1, 3);

    grid->addWidget(label(page, QStringLiteral("\\<Основание")), 3, 0, Qt::AlignTop);
    m_text = new MyEdit(page);
    m_text->setObjectName(QStringLiteral("text"));
    // Enter moves on to the total; the clerk's earlier grounds are offered on Alt+Down.
    m_text->setAllowCrLf(false);
    m_text->setMruField(receipt ? QStringLiteral("ORDER.TEXT") : QStringLiteral("PAYMENT.TEXT"));
    ControlLook::setStatusText(m_text,
                               receipt ? QStringLiteral("Основание для получения денег")
                                       : QStringLiteral("Основание для выплаты денег"));
    bind(m_text, QStringLiteral("text"));
    grid->addWidget(m_text, 3, 1, 1, 3);

    grid->addWidget(label(page, QStringLiteral("\\<Сумма")), 4, 0);
    grid->addWidget(addBox(QStringLiteral("total"), QStringLiteral("Сумма по документу")), 4, 1);
    grid->addWidget(label(page, QStringLiteral("НДС")), 5, 0);
    grid->addWidget(addBox(QStringLiteral("ndssum"), QStringLiteral("Сумма НДС")), 5, 1);
    grid->addWidget(addBox(QStringLiteral("nds"), QStringLiteral("Ставка НДС")), 5, 2);
    grid->addWidget(label(page, QStringLiteral("НСП")), 6, 0);
    grid->addWidget(addBox(QStringLiteral("taxsum"), QStringLiteral("Сумма налога с продаж")), 6, 1);
    grid->addWidget(addBox(QStringLiteral("tax"), QStringLiteral("Ставка налога с продаж")), 6, 2);
    grid->addWidget(label(page, QStringLiteral("Без налогов")), 7, 0);
    grid->addWidget(addBox(QStringLiteral("summa"), QStringLiteral("Сумма по документу")), 7, 1);
    // Amounts, rates and the number show blank while they are zero.
    const Globals& g = globals();
    const QString blankZero = QStringLiteral("@Z ");
    box(QStringLiteral("number"))->setPicture(blankZero + g.pic_number);
    box(QStringLiteral("total"))->setPicture(blankZero + g.pic_total);
    // box() is used without a null test here and below, so each name must have gone through addBox
    // above, spelled the same way.
    for (const char* field : {"ndssum", "taxsum", "summa"})
        box(QString::fromLatin1(field))->setPicture(blankZero + g.pic_total);
    for (const char* field : {"nds", "tax"})
        box(QString::fromLatin1(field))->setPicture(blankZero + g.pic_percent);
    // Every amount and rate recalculates the taxes once its value has changed.
    for (const char* field : {"total", "ndssum", "taxsum", "nds", "tax", "summa"})
        box(QString::fromLatin1(field))->setChangeHook([this](MyText*) {
            calculate();
            return true;
        });

    grid->addWidget(label(page, receipt ? QStringLiteral("В\\<ладелец") : QStringLiteral("П\\<лательщик")), 8, 0);
    m_owner = new CboOwner(page);
    bind(m_owner, QStringLiteral("ownerid"));
    grid->addWidget(m_owner, 8, 1, 1, 2);
    m_cashType = new CboCashType(page);
    bind(m_cashType, QStringLiteral("cashtype"));
    grid->addWidget(m_cashType, 9, 1, 1, 2);

    // The note is written in its own dialog; the box only tells whether there is one.
    m_note = new QCheckBox(
        ControlLook::hotKeyText(receipt ? QStringLiteral("Примечание") : QStringLiteral("При\\<мечание")), page);
    m_note->setObjectName(QStringLiteral("note"));
    // The box opens the note dialog; the refresh after it ticks the box by the note itself.
    connect(m_note, &QCheckBox::clicked, this, [this] { editNote(); });
    ControlLook::setStatusText(m_note, QStringLiteral("Записать примечание к документу"));
    grid->addWidget(m_note, 10, 1);
    auto* print = new MyCmd(page);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setText(ControlLook::hotKeyText(QStringLiteral("\\<Печать")));
    ControlLook::setStatusText(print, QStringLiteral("Печать документа"));
    // The button variable above is also called print and hides the method of that name, so the
    // call has to be qualified with the class.
    connect(print, &QPushButton::clicked, this, [this] { DocumentForm::print(); });
    grid->addWidget(print, 10, 3);

    // A label's access key moves to the control beside it.
    for (int cell = 0; cell < grid->rowCount() * 2; ++cell) {
        const int row = cell / 2;
        const int column = (cell % 2) * 2;
        QLayoutItem* left = grid->itemAtPosition(row, column);
        QLayoutItem* right = grid->itemAtPosition(row, column + 1);
        auto* caption = left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
        QWidget* control = right ? right->widget() : nullptr;
        // The counterparty row holds a nested layout instead of a widget. Its first item, the name
        // box, becomes the target, so the name has to stay ahead of the look button in that row.
        if (!control && right && right->layout() && right->layout()->count() > 0)
            control = right->layout()->itemAt(0)->widget();
        if (caption && control)
            caption->setBuddy(control);
    }
    pageFrame()->addTab(page, QStringLiteral("Документ"));
    pageFrame()->tabBar()->hide();
    m_owner->Requery();
    // The hidden tab bar takes no focus, and the window opens with the keys in its first
    // box: otherwise Tab and typing do nothing until the clerk clicks into the window.
    pageFrame()->setFocusPolicy(Qt::NoFocus);
    if (MyText* first = box(QStringLiteral("number")))
        first->setFocus();
    resize(520, 420);
}

// The commit must come first, or the arithmetic would run on the values from before the edit. With
// a document that is not a CashOrder only the commit and the refresh take place.
void OrderForm::calculate()
{
    commitEdits();
    if (auto* order = qobject_cast<CashOrder*>(document()))
        order->Calculate();
    refresh();
}

void OrderForm::refresh()
{
    if (Document* doc = document()) {
        // The check box is null until build has made it, so a refresh may come earlier. A note of
        // only spaces leaves it unticked.
        if (m_note)
            m_note->setChecked(!doc->field(QStringLiteral("note")).toText().trimmed().isEmpty());
        if (auto* my = qobject_cast<MyDocument*>(doc))
            setWindowTitle(my->FormCaption());
    }
    // Runs with or without a document, after the title and the note box are set.
    DocumentForm::refresh();
}
