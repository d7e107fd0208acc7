/*
 * Lays out the goods invoice with FormBuilder: a title band with both parties, the framed table of
 * lines, and a summary band shared by the totals and the signatures. InvoicePrintForm::build calls
 * these steps in turn, adds the line counter and takes the finished form. The text helpers compute
 * no values themselves; they return expressions that the report evaluates over the owner, customer
 * and document records. The coordinates of the parts depend on each other, above all the column
 * widths and the cells of the totals.
 */
#include "reports/invoiceprintform.h"

#include "reports/formbuilder.h"

namespace {

using B = FormBuilder;
using Align = FormBuilder::Align;

constexpr double kLeft = 5;
constexpr double kWidth = 190;

// Returns the text of an expression, so the inner quotes belong to it. For "owner" it joins the
// trimmed owner.inn and owner.address.
QString details(const QString& who)
{
    return QStringLiteral("\"ИНН \" + %1 + \", \" + %2")
        .arg(B::trimmed(who + QStringLiteral(".inn")), B::trimmed(who + QStringLiteral(".address")));
}

// The settlement account decides for the whole line: when it is empty or null the expression gives
// an empty text, not a row of labels without values. The first placeholder takes the bare record
// name, the others take trimmed fields.
QString bank(const QString& who)
{
    return QStringLiteral("IIF(EMPTY(NVL(%1.calcaccnt, \"\")), \"\", \"р/с \" + %2 + \" в \" + %3 + \", БИК \" + %4 + "
                          "\", к/с \" + %5)")
        .arg(who, B::trimmed(who + QStringLiteral(".calcaccnt")), B::trimmed(who + QStringLiteral(".bank")),
             B::trimmed(who + QStringLiteral(".bic")), B::trimmed(who + QStringLiteral(".bankaccnt")));
}

// Captions take the first 28 units of the width and the values the other 162. The three lines
// start at y, y + 4.5 and y + 11, so the seller at 5 has its bank line at 16, and the buyer at 25
// has it at 36, above the basis line at 45.
void party(B& b, int band, double y, const QString& caption, const QString& name, const QString& who)
{
    b.label(band, kLeft, y, 28, caption, {9, true});
    b.field(band, kLeft + 28, y, kWidth - 28, name, {9, true});
    b.field(band, kLeft + 28, y + 4.5, kWidth - 28, details(who), {8, false, Align::Left, true});
    b.field(band, kLeft + 28, y + 11, kWidth - 28, bank(who), {8, false, Align::Left, true});
}

void title(B& b)
{
    const int band = b.band(ReportBand::Kind::Title, 64);
    b.label(band, kLeft, 0, kWidth, QStringLiteral("Товарная накладная"), {7, false, Align::Right});
    // The seller's name and details come from one record, owner. The buyer's name is taken from
    // the document itself, and only the details below it from customer.
    party(b, band, 5, QStringLiteral("Поставщик:"), B::trimmed(QStringLiteral("owner.name")), QStringLiteral("owner"));
    party(b, band, 25, QStringLiteral("Покупатель:"), B::trimmed(QStringLiteral("document.name")),
          QStringLiteral("customer"));
    // Without a basis text the field stays blank, so the word "Основание" is not printed alone.
    b.field(band, kLeft, 45, kWidth,
            QStringLiteral("IIF(EMPTY(NVL(document.text, \"\")), \"\", \"Основание: \" + %1)")
                .arg(B::trimmed(QStringLiteral("document.text"))),
            {8});
    b.field(band, kLeft, 52, kWidth,
            QStringLiteral("\"ТОВАРНАЯ НАКЛАДНАЯ № \" + ALLTRIM(STR(document.number)) + \" от \" + %1")
                .arg(B::longDate(QStringLiteral("document.date"))),
            {13, true, Align::Center});
}

// The widths add up to 190, which is kWidth, so the table spans the same space as the title.
// Changing one means changing another, and the cells in totals as well.
QList<B::Column> columns()
{
    const QString sum = QStringLiteral("999 999 999.99");
    // The VAT rate is worked back from the sums: a line of 120 with VAT of 20 gives 20 * 100 / 100
    // = 20. A line whose sum without VAT is zero shows 0 instead of dividing by it.
    return {
        {8, QStringLiteral("№"), QStringLiteral("nrow"), QStringLiteral("9999"), Align::Center},
        {64, QStringLiteral("Наименование товара"), B::trimmed(QStringLiteral("name")), {}, Align::Left, true},
        {12, QStringLiteral("Ед. изм."), B::trimmed(QStringLiteral("unit")), {}, Align::Center},
        {18, QStringLiteral("Количество"), QStringLiteral("amount + amount2"), QStringLiteral("999 999 999")},
        {20, QStringLiteral("Цена, руб."), QStringLiteral("price"), QStringLiteral("999 999.99")},
        {22, QStringLiteral("Сумма без НДС, руб."), QStringLiteral("summa - ndssum"), sum},
        {10, QStringLiteral("НДС, %"),
         QStringLiteral("IIF(summa - ndssum = 0, 0, ROUND(ndssum * 100 / (summa - ndssum), 0))"), QStringLiteral("99"),
         Align::Center},
        {16, QStringLiteral("Сумма НДС, руб."), QStringLiteral("ndssum"), sum},
        {20, QStringLiteral("Сумма с НДС, руб."), QStringLiteral("summa"), sum},
    };
}

void totals(B& b, int band)
{
    const QString sum = QStringLiteral("999 999 999.99");
    // The cells under the last four columns of the table.
    const double x = kLeft + 8 + 64 + 12 + 18 + 20;
    // Here x is 5 + 8 + 64 + 12 + 18 + 20 = 127, the left edge of the sixth column, and the label
    // ends 2 units before it.
    b.label(band, kLeft, 1, x - kLeft - 2, QStringLiteral("Итого:"), {8, true, Align::Right});
    // The widths repeat those of the last four columns and end at 127 + 68 = 195, the right edge
    // of the table. The second cell has no expression because rates cannot be added up; it gets a
    // frame and still moves the next cell along.
    const QList<QPair<double, QString>> cells {{22, QStringLiteral("summa - ndssum")},
                                               {10, QString()},
                                               {16, QStringLiteral("ndssum")},
                                               {20, QStringLiteral("summa")}};
    double left = x;
    for (const auto& [width, expression] : cells) {
        b.box(band, left, 0, width, 5);
        if (!expression.isEmpty())
            b.sum(band, left + 0.8, 0.6, width - 1.6, expression, {8, true, Align::Right}, sum);
        left += width;
    }
    // The label runs from 117 to 169 and the amount from 169 to 195, so the amount ends flush with
    // the table.
    b.label(band, x - 10, 7, 52, QStringLiteral("Всего к оплате:"), {9, true, Align::Right});
    b.field(band, x + 42, 7, 26, QStringLiteral("document.total"), {9, true, Align::Right}, sum);

    // The number of items is the value the nrow counter has reached by the summary band.
    b.field(band, kLeft, 14, kWidth,
            QStringLiteral("\"Всего наименований \" + ALLTRIM(STR(nrow)) + \", на сумму \" + %1 + \" руб.\"")
                .arg(B::money(QStringLiteral("document.total"))),
            {9});
    b.label(band, kLeft, 19, 32, QStringLiteral("Сумма прописью:"), {9});
    b.field(band, kLeft + 32, 19, kWidth - 32, QStringLiteral("NtoC(document.total)"), {9, true, Align::Left, true});
    // A null or zero VAT total is replaced by words saying that there is no tax.
    b.field(band, kLeft, 28, kWidth,
            QStringLiteral("IIF(NVL(document.ndssum, 0) = 0, \"Без налога (НДС)\", \"В том числе НДС: \" + %1 + "
                           "\" руб.\")")
                .arg(B::money(QStringLiteral("document.ndssum"))),
            {9});
}

void signatures(B& b, int band)
{
    const double top = 38;
    const QList<QPair<QString, QString>> seller {
        {QStringLiteral("Руководитель"), QStringLiteral("owner.director")},
        {QStringLiteral("Главный бухгалтер"), QStringLiteral("owner.keeper")},
        {QStringLiteral("Отпуск груза произвел"), QString()},
    };
    double y = top;
    // y is the height of the signature line, with its caption 4 units above. The seller's lines
    // fall at 38, 48 and 58, and the loop leaves y at 68, which puts both seal marks at 65, within
    // the band's 70. An empty expression leaves the name to be filled in by hand.
    for (const auto& [caption, who] : seller) {
        b.label(band, kLeft, y - 4, 36, caption, {8});
        b.signature(band, kLeft + 36, y, 22, QStringLiteral("(подпись)"));
        b.signature(band, kLeft + 61, y, 30, QStringLiteral("(расшифровка подписи)"));
        if (!who.isEmpty())
            b.field(band, kLeft + 61, y - 4, 30, B::trimmed(who), {8, false, Align::Center});
        y += 10;
    }
    b.label(band, kLeft + 20, y - 3, 20, QStringLiteral("М.П."), {8});
    // The buyer's half starts at 105, and its last signature ends at 105 + 55 + 35 = 195, the
    // table's right edge.
    const double right = kLeft + 100;
    b.label(band, right, top - 4, 30, QStringLiteral("Груз принял"), {8});
    b.signature(band, right + 30, top, 22, QStringLiteral("(подпись)"));
    b.signature(band, right + 55, top, 35, QStringLiteral("(расшифровка подписи)"));
    b.label(band, right, top + 6, 30, QStringLiteral("Груз получил"), {8});
    b.signature(band, right + 30, top + 10, 22, QStringLiteral("(подпись)"));
    b.signature(band, right + 55, top + 10, 35, QStringLiteral("(расшифровка подписи)"));
    b.label(band, right, top + 16, 90, QStringLiteral("«____» _______________ 20___ г."), {8});
    b.label(band, right + 20, y - 3, 20, QStringLiteral("М.П."), {8});
}

}   // namespace

ReportForm InvoicePrintForm::build()
{
    B b;
    title(b);
    b.documentLines(QStringLiteral("Товарная накладная"), kLeft, kWidth, columns());
    const int summary = b.band(ReportBand::Kind::Summary, 70);
    totals(b, summary);
    signatures(b, summary);
    // Supplies nrow, which the first column of the table and the item count in totals both use.
    b.counter(QStringLiteral("nrow"));
    return b.take();
}
