/*
 * Lays out the invoice window on a six-column grid and binds its controls to document fields by
 * name. The page is filled between startPage and finishPage, with captions in the even columns and
 * most fields in the odd ones. Work that belongs to the invoice itself goes through a cast of the
 * current document: its lines are handed to the base form, and data entry is started on it. A
 * refresh rereads the price columns before the base form shows the values.
 */
#include "ui/documents/invoiceform.h"

#include "core/globals.h"
#include "trade/invoice.h"
#include "trade/invoicedata.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cbopricetype.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/controllook.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mytext.h"
#include "ui/documents/documentlines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

InvoiceForm::InvoiceForm(QWidget* parent) : TradeDocumentForm(parent) { setObjectName(QStringLiteral("invoice")); }

// Null both when the window has no document and when the document is not an Invoice, so a caller
// has to be ready for null.
Contents* InvoiceForm::documentLines() const
{
    auto* invoice = qobject_cast<Invoice*>(document());
    return invoice ? invoice->data() : nullptr;
}

void InvoiceForm::runDataEntry()
{
    if (auto* invoice = qobject_cast<Invoice*>(document()))
        invoice->GetData();
}

void InvoiceForm::build()
{
    QGridLayout* grid = startPage();
    grid->addWidget(addLabel(QStringLiteral("№")), 0, 0);
    grid->addWidget(addBox(QStringLiteral("number"), QStringLiteral("№")), 0, 1);
    grid->addWidget(addLabel(QStringLiteral("от")), 0, 2);
    grid->addWidget(addBox(QStringLiteral("date"), QStringLiteral("от")), 0, 3);

    // The buyer is picked from the customers or typed as a name of its own.
    grid->addWidget(addLabel(QStringLiteral("Покупатель")), 1, 0);
    auto* buyer = new QHBoxLayout;
    buyer->addWidget(addBox(QStringLiteral("name"), QStringLiteral("Покупатель")), 1);
    buyer->addWidget(addLook());
    // One row high and five columns wide: the name box and its look button share columns 1 to 5,
    // and the box takes the spare width.
    grid->addLayout(buyer, 1, 1, 1, 5);

    grid->addWidget(addLabel(QStringLiteral("Владелец")), 2, 0);
    grid->addWidget(addOwner(), 2, 1, 1, 3);
    m_priceType = new CboPriceType(page());
    bind(m_priceType, QStringLiteral("pricetype"));
    grid->addWidget(m_priceType, 2, 4, 1, 2);

    m_text = new MyEdit(page());
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setPlaceholderText(QStringLiteral("Дополнительные данные по документу"));
    // Three text lines plus 12 pixels: with a line spacing of 16 the box is 60 pixels high, and it
    // stays so when the window grows.
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 3 + 12);
    ControlLook::setStatusText(m_text, QStringLiteral("Дополнительные данные по документу"));
    bind(m_text, QStringLiteral("text"));
    grid->addWidget(m_text, 3, 0, 1, 6);

    grid->addWidget(addLines(), 4, 0, 1, 6);
    // The lines' row is the only one that stretches, so extra window height goes to the table.
    grid->setRowStretch(4, 1);

    // Zero sums stay blank, as in the lists.
    const QString money = QStringLiteral("@Z ") + globals().pic_summa;
    grid->addWidget(addLabel(QStringLiteral("Сумма")), 5, 0);
    grid->addWidget(addBox(QStringLiteral("total"), QStringLiteral("Сумма"), money), 5, 1);
    grid->addWidget(addLabel(QStringLiteral("Сумма НДС")), 5, 2);
    grid->addWidget(addBox(QStringLiteral("ndssum"), QStringLiteral("Сумма НДС"), money), 5, 3);
    grid->addWidget(addLabel(QStringLiteral("Сумма НСП")), 5, 4);
    grid->addWidget(addBox(QStringLiteral("taxsum"), QStringLiteral("Сумма НСП"), money), 5, 5);
    for (const char* field : {"total", "ndssum", "taxsum"})
        box(QString::fromLatin1(field))->setAlignment(Qt::AlignRight);

    grid->addLayout(addButtons(), 6, 0, 1, 6);
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    finishPage();
    resize(640, 520);
}

void InvoiceForm::refresh()
{
    // The combo is null until build has run; a refresh before that goes straight to the base form.
    if (m_priceType)
        m_priceType->Requery();
    TradeDocumentForm::refresh();
}
