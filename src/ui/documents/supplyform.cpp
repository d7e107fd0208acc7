/*
 * Lays out a supply's window on one grid of eight columns: header boxes, supplier, owner, line
 * list and sums, with the buttons underneath. The shared base makes the controls and handles the
 * keys and buttons, while this class decides the arrangement and answers the two questions that
 * depend on the document being a Supply. build() has to open the page with startPage() before it
 * adds a control, and close it with finishPage() once all of them are in place.
 */
#include "ui/documents/supplyform.h"

#include "core/globals.h"
#include "trade/supply.h"
#include "trade/supplydata.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/controllook.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mytext.h"
#include "ui/documents/documentlines.h"

#include <QGridLayout>
#include <QLabel>

SupplyForm::SupplyForm(QWidget* parent) : TradeDocumentForm(parent) { setObjectName(QStringLiteral("supply")); }

// Null when the window has no document or one that is not a Supply; addLines() hands the result to
// the list as it is.
Contents* SupplyForm::documentLines() const
{
    auto* supply = qobject_cast<Supply*>(document());
    return supply ? supply->data() : nullptr;
}

void SupplyForm::runDataEntry()
{
    if (auto* supply = qobject_cast<Supply*>(document()))
        supply->GetData();
}

void SupplyForm::build()
{
    QGridLayout* grid = startPage();
    grid->addWidget(addLabel(QStringLiteral("№")), 0, 0);
    grid->addWidget(addBox(QStringLiteral("number"), QStringLiteral("№")), 0, 1);
    grid->addWidget(addLabel(QStringLiteral("от")), 0, 2);
    grid->addWidget(addBox(QStringLiteral("date"), QStringLiteral("от")), 0, 3);
    grid->addWidget(addLabel(QStringLiteral("№ док.")), 0, 4);
    grid->addWidget(addBox(QStringLiteral("docnumber"), QStringLiteral("№ документа")), 0, 5);
    grid->addWidget(addLabel(QStringLiteral("от")), 0, 6);
    grid->addWidget(addBox(QStringLiteral("docdate"), QStringLiteral("Дата док.")), 0, 7);

    // The supplier comes from the customers (look button or F6), so its box only shows it.
    grid->addWidget(addLabel(QStringLiteral("Поставщик")), 1, 0, Qt::AlignTop);
    m_supplier = new MyEdit(page());
    m_supplier->setObjectName(QStringLiteral("name"));
    m_supplier->setReadOnly(true);
    // Two text lines plus 12 pixels: a line spacing of 16 gives a height of 44.
    m_supplier->setFixedHeight(m_supplier->fontMetrics().lineSpacing() * 2 + 12);
    ControlLook::setStatusText(m_supplier, QStringLiteral("Поставщик"));
    bind(m_supplier, QStringLiteral("name"));
    grid->addWidget(m_supplier, 1, 1, 1, 6);
    grid->addWidget(addLook(), 1, 7, Qt::AlignLeft | Qt::AlignTop);

    grid->addWidget(addLabel(QStringLiteral("Владелец")), 2, 0);
    grid->addWidget(addOwner(), 2, 1, 1, 3);

    grid->addWidget(addLines(), 3, 0, 1, 8);
    // Only the list's row stretches, so extra window height goes to the lines.
    grid->setRowStretch(3, 1);

    const QString total = globals().pic_total;
    grid->addWidget(addLabel(QStringLiteral("Сумма")), 4, 0);
    grid->addWidget(addBox(QStringLiteral("summa"), QStringLiteral("Сумма"), total), 4, 1);
    grid->addWidget(addLabel(QStringLiteral("НДС")), 4, 2);
    grid->addWidget(addBox(QStringLiteral("ndssum"), QStringLiteral("НДС"), total), 4, 3);
    grid->addWidget(addLabel(QStringLiteral("НСП")), 4, 4);
    grid->addWidget(addBox(QStringLiteral("taxsum"), QStringLiteral("НСП"), total), 4, 5);
    grid->addWidget(addLabel(QStringLiteral("ВСЕГО")), 4, 6);
    grid->addWidget(addBox(QStringLiteral("total"), QStringLiteral("ВСЕГО"), total), 4, 7);
    // box() searches by the field name given to addBox(), so each name here must match a box added
    // above.
    for (const char* field : {"summa", "ndssum", "taxsum", "total"})
        box(QString::fromLatin1(field))->setAlignment(Qt::AlignRight);

    grid->addLayout(addButtons(), 5, 0, 1, 8);
    // The odd columns hold the boxes and share the spare width; the label columns get no stretch.
    for (int column : {1, 3, 5, 7})
        grid->setColumnStretch(column, 1);
    finishPage();
    resize(640, 480);
}
