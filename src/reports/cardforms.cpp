/*
 * Builds three landscape list forms from tables of columns and writes them as FRX files. Each form
 * hands listForm its columns and the test that recognises the total row; listForm fills band 0
 * with the title and headers, band 1 with the cells and band 2 with the page number. Positions are
 * in ten-thousandths of an inch. Expressions are stored as text and evaluated at printing, so
 * their names must match the fields of the report's rows.
 */
#include "reports/cardforms.h"

#include "reports/frxwriter.h"
#include "reports/reportform.h"

#include <QDir>

namespace {

// One printed column: its header, the expression of its cell, width (ten-thousandths of
// an inch) and the picture of a number.
struct Column {
    const char* header;
    const char* expression;
    double width;
    // Also decides the type: a column without a picture prints as left-aligned text, one with a
    // picture as a right-aligned number. It is read unchecked, so it must not be null.
    const char* picture = "";
};

constexpr double kRow = 1800;
constexpr int kBold = 1;

ReportObject placed(int band, double left, double top, double width, const QString& expression,
                    ReportObject::Kind kind = ReportObject::Kind::Field)
{
    ReportObject object;
    object.kind = kind;
    object.band = band;
    object.left = left;
    object.top = top;
    object.width = width;
    object.height = kRow;
    object.expression = expression;
    object.fontFace = QStringLiteral("Arial");
    object.fontSize = 8;
    return object;
}

// A list form over the report's rows: the print's title and the column headers on each
// page, one line per row with the total row in bold, and the page number below.
ReportForm listForm(const QList<Column>& columns, const QString& totalTest, bool landscape)
{
    ReportForm form = ReportForm::blank();
    for (auto& [name, value] : form.header.printer) {
        if (name == QLatin1String("ORIENTATION"))
            value = landscape ? QStringLiteral("1") : QStringLiteral("0");
    }
    // The bands must hold what is placed in them: headers end at 3000 + 1800 = 4800 of 5200, a row
    // at 1900 of 2000, the page number at 2100 of 2500.
    form.bands[0].height = 5200;
    form.bands[1].height = 2000;
    form.bands[2].height = 2500;
    ReportObject caption = placed(0, 0, 200, 90000, QStringLiteral("title"));
    caption.fontSize = 12;
    caption.fontStyle = kBold;
    form.objects.append(caption);
    double left = 0;
    for (const Column& column : columns) {
        const bool number = *column.picture != '\0';
        ReportObject header = placed(0, left, 3000, column.width - 300,
                                     ReportForm::quoted(QString::fromUtf8(column.header)), ReportObject::Kind::Label);
        header.fontStyle = kBold;
        form.objects.append(header);
        // Two cells lie on the same spot because an object has one font style: the regular one
        // prints when the total test fails, the bold one when it holds, so a row shows just one of
        // them.
        for (const bool total : {false, true}) {
            ReportObject cell = placed(1, left, 100, column.width - 300, QString::fromUtf8(column.expression));
            cell.picture = QString::fromUtf8(column.picture);
            cell.dataType = number ? QChar('N') : QChar('C');
            cell.alignment = number ? ReportObject::Alignment::Right : ReportObject::Alignment::Left;
            cell.printWhen = total ? totalTest : QStringLiteral(".NOT. (") + totalTest + QChar(')');
            cell.fontStyle = total ? kBold : 0;
            form.objects.append(cell);
        }
        // Objects are 300 narrower than their column to leave a gap: the cards' date column prints
        // 8200 wide and the next one starts at 8500.
        left += column.width;
    }
    ReportObject page = placed(2, 0, 300, 30000, QStringLiteral("\"Стр. \" + LTRIM(STR(_PAGENO))"));
    form.objects.append(page);
    return form;
}

// In these FoxPro pictures @Z leaves a zero blank, so a row with only a debit shows nothing under
// credit.
const char* const kMoney = "@Z 999 999 999.99";
const char* const kPrice = "@Z 999 999.99";
const char* const kQuantity = "@Z 999 999 999";
const char* const kNumber = "@Z 999999999";

}   // namespace

ReportForm CardForms::customerCard()
{
    return listForm({{"Дата", "DTOC(date)", 8500},
                     {"Номер", "number", 6000, kNumber},
                     {"Документ", "docname", 14000},
                     {"Тип", "typeofdoc", 10000},
                     {"Форма расчета", "typeofcash", 13000},
                     {"Дебет", "income", 12000, kMoney},
                     {"Кредит", "outgo", 12000, kMoney},
                     {"Сальдо", "saldo", 12000, kMoney},
                     {"Примечание", "note", 14000}},
                    QStringLiteral("ALLTRIM(docname) == \"ВСЕГО\""), true);
}

// The widest of the three at 105500, or 10.55 inches, against 101500 for the customer card and
// 100000 for lefts, so it has the least room for a wider column.
ReportForm CardForms::itemCard()
{
    return listForm({{"Дата", "DTOC(date)", 8500},
                     {"Номер", "number", 6000, kNumber},
                     {"Документ", "docname", 11000},
                     {"Тип", "typeofdoc", 9000},
                     {"Клиент", "name", 15000},
                     {"Цена", "price", 9000, kPrice},
                     {"Приход", "income", 8000, kQuantity},
                     {"Сумма прихода", "incomesum", 11000, kMoney},
                     {"Расход", "outgo", 8000, kQuantity},
                     {"Сумма расхода", "outgosum", 11000, kMoney},
                     {"Остаток", "saldo", 9000, kQuantity}},
                    QStringLiteral("ALLTRIM(docname) == \"ВСЕГО\""), true);
}

// The total row carries its mark in name here, not in docname as on the two cards.
ReportForm CardForms::lefts()
{
    return listForm({{"Группа", "groupname", 16000},
                     {"Товар", "name", 26000},
                     {"Ед.изм.", "unit", 7000},
                     {"Фасовка", "packing", 9000},
                     {"Цена", "batchprice", 10000, kPrice},
                     {"Остаток", "remainder", 10000, kQuantity},
                     {"Сумма остатка", "summa", 12000, kMoney},
                     {"Дата поставки", "DTOC(supplydate)", 10000}},
                    QStringLiteral("ALLTRIM(name) == \"ВСЕГО\""), true);
}

bool CardForms::write(const QString& reportsFolder, QString* error)
{
    if (!QDir().mkpath(reportsFolder)) {
        if (error)
            *error = QStringLiteral("Не создается папка ") + reportsFolder;
        return false;
    }
    const QDir dir(reportsFolder);
    const QList<QPair<QString, ReportForm>> forms {{QStringLiteral("CustCard.FRX"), customerCard()},
                                                   {QStringLiteral("ItemCard.FRX"), itemCard()},
                                                   {QStringLiteral("Lefts.FRX"), lefts()}};
    // Stops at the first form that fails, with the reason left to the writer; forms written before
    // it stay in the folder.
    for (const auto& [name, form] : forms) {
        if (!FrxWriter::write(form, dir.filePath(name), error))
            return false;
    }
    return true;
}
