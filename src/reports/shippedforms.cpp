/*
 * Lists report forms as pairs of file name and builder function and writes them into a folder.
 * install makes the folder and runs the writers in turn; each hands its list to write, which
 * builds a form only when its file is really to be written. One Result passes through all of them,
 * collecting the written and kept names and stopping the run at the first error.
 */
#include "reports/shippedforms.h"

#include "reports/cardforms.h"
#include "reports/cashorderprintform.h"
#include "reports/catalogueprintforms.h"
#include "reports/frxwriter.h"
#include "reports/invoiceprintform.h"
#include "reports/listprintform.h"
#include "reports/printclass.h"
#include "reports/supplyprintform.h"

#include <QDir>

namespace {

using Align = FormBuilder::Align;
using Column = ListPrintForm::Column;

const QString kTotal = QStringLiteral("@Z 999 999 999.99");
const QString kNumber = QStringLiteral("999999999");

// The columns of a document list as its window shows them: date, number, partner, sum.
ReportForm documentList(const QString& partner, bool withPayment)
{
    // The widths add up to 190 either way: 22 + 20 + 118 + 30, or with payment 22 + 20 + 88 + 30 +
    // 30. The partner column gives up what the payment column needs.
    QList<Column> columns {
        {QStringLiteral("Дата"), QStringLiteral("date"), 22, {}, Align::Center},
        {QStringLiteral("Номер"), QStringLiteral("number"), 20, kNumber, Align::Right},
        {partner, QStringLiteral("name"), withPayment ? 88.0 : 118.0, {}, Align::Left},
        {QStringLiteral("Сумма"), QStringLiteral("total"), 30, kTotal, Align::Right, true},
    };
    // The three payment texts sit in one string, each padded to 16 characters, and cashtype picks
    // a slice: 2 starts at (2 - 1) * 16 + 1 = 17. A changed text must keep that length or the
    // later ones shift. Values outside 1 to 3 print nothing.
    if (withPayment)
        columns.append({QStringLiteral("Оплата"),
                        QStringLiteral("IIF(BETWEEN(cashtype, 1, 3), ALLTRIM(SUBSTR(\"Наличный расчет Через Банк      "
                                       "По взаиморасчету\", (MAX(MIN(cashtype, 3), 1) - 1) * 16 + 1, 16)), \"\")"),
                        30,
                        {},
                        Align::Center});
    return ListPrintForm::build(columns);
}

ReportForm customerList()
{
    // These widths also add up to 190, like those of the document lists.
    return ListPrintForm::build({
        {QStringLiteral("Кратко"), QStringLiteral("shortname"), 35, {}},
        {QStringLiteral("Наименование"), QStringLiteral("name"), 65, {}},
        {QStringLiteral("Адрес"), QStringLiteral("address"), 55, {}},
        {QStringLiteral("Телефон"), QStringLiteral("phones"), 35, {}},
    });
}

}   // namespace

// The entries hold functions, not finished forms, so making this list builds nothing.
QList<ShippedForms::Form> ShippedForms::forms()
{
    return {
        {kSupply, &SupplyPrintForm::build},
        {kInvoice, &InvoicePrintForm::build},
        {kOrder, &CashOrderPrintForm::receipt},
        {kPayment, &CashOrderPrintForm::payment},
        {kSupplyList, [] { return documentList(QStringLiteral("Поставщик"), false); }},
        {kInvoiceList, [] { return documentList(QStringLiteral("Клиент"), false); }},
        {kOrderList, [] { return documentList(QStringLiteral("Плательщик"), true); }},
        {kPaymentList, [] { return documentList(QStringLiteral("Получатель"), true); }},
        {kCustomerList, &customerList},
        {kCustomer, &CataloguePrintForms::customer},
        {kItem, &CataloguePrintForms::item},
        {kGroup, &CataloguePrintForms::group},
        {kItemList, &CataloguePrintForms::itemList},
        {kGroupList, &CataloguePrintForms::groupList},
    };
}

QList<ShippedForms::Writer> ShippedForms::writers()
{
    return {
        [](const QString& folder, bool force, Result& result) { write(forms(), folder, force, result); },
        // The forms of the Reports menu's cards and stock balances, kept as the firm has them.
        [](const QString& folder, bool force, Result& result) {
            write({{QStringLiteral("CustCard.FRX"), &CardForms::customerCard},
                   {QStringLiteral("ItemCard.FRX"), &CardForms::itemCard},
                   {QStringLiteral("Lefts.FRX"), &CardForms::lefts}},
                  folder, force, result);
        },
    };
}

ShippedForms::Result ShippedForms::install(const QString& folder, bool force)
{
    Result result;
    // mkpath also succeeds when the folder is already there, so this fails only if it can't be
    // made.
    if (!QDir().mkpath(folder)) {
        result.ok = false;
        result.error = QStringLiteral("Не удалось создать папку %1").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    for (const Writer& writer : writers()) {
        // After a failure the remaining writers are skipped, which keeps the first error in the
        // result.
        if (result.ok)
            writer(folder, force, result);
    }
    return result;
}

void ShippedForms::write(const QList<Form>& forms, const QString& folder, bool force, Result& result)
{
    const QDir dir(folder);
    for (const Form& form : forms) {
        // The firm's copy may carry its name in another letter case.
        const QString existing = PrintClass::existingForm(dir.filePath(form.file));
        if (!existing.isEmpty() && !force) {
            result.kept.append(form.file);
            continue;
        }
        QString error;
        // A forced write goes to the name found on disk. With supply.frx present, writing
        // Supply.FRX would leave two files side by side where letter case counts.
        if (!FrxWriter::write(form.build(), existing.isEmpty() ? dir.filePath(form.file) : existing, &error)) {
            result.ok = false;
            result.error = error;
            // Forms written before the error stay on disk and stay listed in the result.
            return;
        }
        result.written.append(form.file);
    }
}
