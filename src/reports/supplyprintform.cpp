/*
 * Builds the print form of a supply document in code: a title band with the parties and the
 * document's number, the table of lines, and a summary band with totals and signatures. Each
 * helper places its objects at fixed coordinates in the band whose index it is given, and the
 * values are expression texts evaluated when the form is printed. The widths in columns() also fix
 * where the totals stand, so the two must change together.
 */
#include "reports/supplyprintform.h"

#include "reports/formbuilder.h"

namespace {

using B = FormBuilder;
using Align = FormBuilder::Align;

constexpr double kLeft = 5;
constexpr double kWidth = 190;

void title(B& b)
{
    const int band = b.band(ReportBand::Kind::Title, 44);
    b.label(band, kLeft, 0, kWidth, QStringLiteral("Приходная накладная"), {7, false, Align::Right});
    b.label(band, kLeft, 5, 30, QStringLiteral("Получатель:"), {9, true});
    b.field(band, kLeft + 30, 5, kWidth - 30, B::trimmed(QStringLiteral("owner.name")), {9, true});
    b.field(band, kLeft + 30, 9.5, kWidth - 30,
            QStringLiteral("\"ИНН \" + %1 + \", \" + %2")
                .arg(B::trimmed(QStringLiteral("owner.inn")), B::trimmed(QStringLiteral("owner.address"))),
            {8, false, Align::Left, true});
    b.label(band, kLeft, 17, 30, QStringLiteral("Поставщик:"), {9, true});
    b.field(band, kLeft + 30, 17, kWidth - 30, B::trimmed(QStringLiteral("document.name")), {9, true});
    // NVL covers a customer value that is null; with no number the whole text stays empty, so the
    // prefix never prints alone.
    b.field(band, kLeft + 30, 21.5, kWidth - 30,
            QStringLiteral("IIF(EMPTY(NVL(customer.inn, \"\")), \"\", \"ИНН \" + %1)")
                .arg(B::trimmed(QStringLiteral("customer.inn"))),
            {8});
    // The supplier's own number decides whether this line prints at all; the date is added only
    // when it is filled in too.
    b.field(band, kLeft, 27, kWidth,
            QStringLiteral("IIF(EMPTY(NVL(document.docnumber, \"\")), \"\", \"Документ поставщика: № \" + %1 + "
                           "IIF(EMPTY(document.docdate), \"\", \" от \" + DTOC(document.docdate)))")
                .arg(B::trimmed(QStringLiteral("document.docnumber"))),
            {8});
    b.field(band, kLeft, 34, kWidth,
            QStringLiteral("\"ПРИХОДНАЯ НАКЛАДНАЯ № \" + ALLTRIM(STR(document.number)) + \" от \" + %1")
                .arg(B::longDate(QStringLiteral("document.date"))),
            {13, true, Align::Center});
}

// The widths add up to kWidth: 8 + 70 + 12 + 20 + 22 + 24 + 20 + 14 = 190. A wider column has to
// take its room from another one.
QList<B::Column> columns()
{
    const QString sum = QStringLiteral("999 999 999.99");
    return {
        {8, QStringLiteral("№"), QStringLiteral("nrow"), QStringLiteral("9999"), Align::Center},
        {70, QStringLiteral("Наименование товара"), B::trimmed(QStringLiteral("name")), {}, Align::Left, true},
        {12, QStringLiteral("Ед. изм."), B::trimmed(QStringLiteral("unit")), {}, Align::Center},
        {20, QStringLiteral("Количество"), QStringLiteral("amount"), QStringLiteral("999 999 999")},
        {22, QStringLiteral("Цена, руб."), QStringLiteral("price"), QStringLiteral("999 999.99")},
        {24, QStringLiteral("Сумма, руб."), QStringLiteral("summa"), sum},
        {20, QStringLiteral("В т.ч. НДС, руб."), QStringLiteral("ndssum"), sum},
        {14, QStringLiteral("Партия"), QStringLiteral("IIF(batch = 0, \"\", ALLTRIM(STR(batch)))"), {}, Align::Center},
    };
}

void totals(B& b, int band)
{
    const QString sum = QStringLiteral("999 999 999.99");
    // The left edge of the sum column: kLeft plus the five columns before it, 5 + 132 = 137. The
    // boxes of 24 and 20 below repeat the widths of the sum and tax columns and so stand right
    // under them.
    const double x = kLeft + 8 + 70 + 12 + 20 + 22;
    b.label(band, kLeft, 1, x - kLeft - 2, QStringLiteral("Итого:"), {8, true, Align::Right});
    b.box(band, x, 0, 24, 5);
    // The text is inset by 0.8 on both sides of its box: 24 - 1.6 = 22.4, and 20 - 1.6 = 18.4 for
    // the next one.
    b.sum(band, x + 0.8, 0.6, 22.4, QStringLiteral("summa"), {8, true, Align::Right}, sum);
    b.box(band, x + 24, 0, 20, 5);
    b.sum(band, x + 24.8, 0.6, 18.4, QStringLiteral("ndssum"), {8, true, Align::Right}, sum);

    // These figures are read from the document itself, whereas the boxed ones above are summed
    // from the printed lines.
    const QList<QPair<QString, QString>> lines {
        {QStringLiteral("Сумма без налогов:"), QStringLiteral("document.summa")},
        {QStringLiteral("НДС:"), QStringLiteral("document.ndssum")},
        {QStringLiteral("Налог с продаж:"), QStringLiteral("document.taxsum")},
        {QStringLiteral("ВСЕГО:"), QStringLiteral("document.total")},
    };
    double y = 7;
    for (const auto& [caption, expression] : lines) {
        // The grand total is recognised by its expression, so this text must follow any change in
        // the list above.
        const bool last = expression == QLatin1String("document.total");
        b.label(band, x - 40, y, 60, caption, {9, last, Align::Right});
        // Captions end where the values begin, at x + 20, and the values end at x + 44, flush with
        // the tax box.
        b.field(band, x + 20, y, 24, expression, {9, last, Align::Right}, sum);
        y += 4.5;
    }
    // After four steps of 4.5 from 7, y is 25, so this line stands at 27, clear of the signatures
    // that start at 44.
    b.label(band, kLeft, y + 2, 32, QStringLiteral("Сумма прописью:"), {9});
    b.field(band, kLeft + 32, y + 2, kWidth - 32, QStringLiteral("NtoC(document.total)"), {9, true, Align::Left, true});
}

void signatures(B& b, int band)
{
    // y is the height of the signature line, with captions 4 above it. The second row lies at 58,
    // which still fits the summary band of 64.
    const double y = 48;
    b.label(band, kLeft, y - 4, 30, QStringLiteral("Сдал"), {8});
    b.signature(band, kLeft + 30, y, 25, QStringLiteral("(подпись)"));
    b.signature(band, kLeft + 58, y, 32, QStringLiteral("(расшифровка подписи)"));
    b.label(band, kLeft + 100, y - 4, 30, QStringLiteral("Принял"), {8});
    b.signature(band, kLeft + 130, y, 25, QStringLiteral("(подпись)"));
    b.signature(band, kLeft + 158, y, 32, QStringLiteral("(расшифровка подписи)"));
    b.label(band, kLeft + 100, y + 6, 30, QStringLiteral("Главный бухгалтер"), {8});
    b.signature(band, kLeft + 130, y + 10, 25, QStringLiteral("(подпись)"));
    b.signature(band, kLeft + 158, y + 10, 32, QStringLiteral("(расшифровка подписи)"));
    // The name is printed just above the last signature line, in the place for the written-out
    // name.
    b.field(band, kLeft + 158, y + 6, 32, B::trimmed(QStringLiteral("owner.keeper")), {8, false, Align::Center});
}

}   // namespace

ReportForm SupplyPrintForm::build()
{
    B b;
    title(b);
    b.documentLines(QStringLiteral("Приходная накладная"), kLeft, kWidth, columns());
    const int summary = b.band(ReportBand::Kind::Summary, 64);
    totals(b, summary);
    signatures(b, summary);
    // The name must match the expression of the first column, which prints this counter as the row
    // number.
    b.counter(QStringLiteral("nrow"));
    return b.take();
}
