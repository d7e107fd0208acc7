/*
 * Lays out both cash orders by placing labels, fields, boxes and rules in millimetres through a
 * FormBuilder. receipt and payment call build with one flag; it draws the shared top (codes,
 * organisation, heading, accounts) and the ruled lines of text, then branches to the signatures of
 * the receipt and its slip or to those of the payment. The helpers keep no state and are told
 * where to draw, so a change in one block's height has to be carried into the y values of what
 * stands below it.
 */
#include "reports/cashorderprintform.h"

#include "reports/formbuilder.h"

namespace {

using B = FormBuilder;
using Align = FormBuilder::Align;

// STR pads the number with spaces, which ALLTRIM takes off. The slip appends this text to a string
// constant, so it has to stay a character expression.
const QString kNumber = QStringLiteral("ALLTRIM(STR(number))");
// A null or zero ndssum prints as no tax; nds 20 with ndssum 150 gives "НДС 20% — 150.00 руб."
const QString kVat = QStringLiteral("IIF(NVL(ndssum, 0) = 0, \"без налога (НДС)\", \"НДС \" + ALLTRIM(STR(nds)) + "
                                    "\"% — \" + ALLTRIM(TRANSFORM(ndssum, \"999 999 999.99\")) + \" руб.\")");

// The form's number and the codes block in its top right corner.
void codes(B& b, int band, double right, const QString& form, const QString& okud)
{
    // The block hangs from the right edge, 135 mm on the receipt and 195 on the payment. The
    // captions beside the boxes begin 50 mm to its left, which is why build gives the organisation
    // lines a width of width - 55.
    b.label(band, right - 90, 0, 90, QStringLiteral("Унифицированная форма № ") + form, {6, false, Align::Right});
    b.label(band, right - 90, 2.8, 90, QStringLiteral("Утверждена постановлением Госкомстата России от 18.08.98 № 88"),
            {6, false, Align::Right});
    b.box(band, right - 24, 7, 24, 4.5);
    b.label(band, right - 24, 7.6, 24, QStringLiteral("Коды"), {7, false, Align::Center});
    b.box(band, right - 24, 11.5, 24, 4.5, false, 2);
    b.label(band, right - 50, 12.1, 25, QStringLiteral("Форма по ОКУД"), {7, false, Align::Right});
    b.label(band, right - 24, 12.1, 24, okud, {7, false, Align::Center});
    b.box(band, right - 24, 16, 24, 4.5, false, 2);
    b.label(band, right - 50, 16.6, 25, QStringLiteral("по ОКПО"), {7, false, Align::Right});
}

void organisation(B& b, int band, double x, double y, double width)
{
    b.field(band, x, y, width, B::trimmed(QStringLiteral("owner.name")), {8, true});
    b.signature(band, x, y + 4, width, QStringLiteral("(организация)"));
    b.signature(band, x, y + 11, width, QStringLiteral("(структурное подразделение)"));
}

// The order's title with its number and date in framed cells.
void heading(B& b, int band, double x, double y, const QString& title)
{
    // The title is set 5 mm down to stand level with the number and date, not with their captions.
    b.label(band, x, y + 5, 64, title, {10, true});
    b.box(band, x + 66, y, 26, 5.5);
    b.note(band, x + 66.5, y + 0.3, 25, 2, QStringLiteral("Номер документа"), {6, false, Align::Center});
    b.box(band, x + 92, y, 26, 5.5);
    b.note(band, x + 92.5, y + 0.3, 25, 2, QStringLiteral("Дата составления"), {6, false, Align::Center});
    b.box(band, x + 66, y + 5.5, 26, 5, false, 2);
    b.field(band, x + 66.5, y + 6.3, 25, kNumber, {9, true, Align::Center});
    b.box(band, x + 92, y + 5.5, 26, 5, false, 2);
    b.field(band, x + 92.5, y + 6.3, 25, QStringLiteral("DTOC(date)"), {9, true, Align::Center});
}

// The accounting table: the side the cash account stands on, the three cells of the
// corresponding account under the other side, the sum and the purpose code.
void accounts(B& b, int band, double x, double y, const QList<double>& widths, bool receipt)
{
    // Caption rows of 4 and 11 and a value row of 6 make the table 21 mm high: from 42 it ends at
    // 63, just above the lines that build starts at 66.
    const double top = 4;
    const double sub = 11;
    const double value = 6;
    const QStringList subs {QStringLiteral("код структурного подразделения"),
                            QStringLiteral("корреспондирующий счет, субсчет"),
                            QStringLiteral("код аналитического учета")};
    double left = x;
    // whole and split share left and move it past what they draw, so the order of the calls is the
    // order of the columns. A caption drawn by whole spans both caption rows, and an empty
    // expression leaves the value cell blank.
    auto whole = [&](double width, const QString& caption, const QString& expression, const QString& picture) {
        b.box(band, left, y, width, top + sub);
        b.note(band, left + 0.5, y + 3, width - 1, 4, caption, {6, false, Align::Center});
        b.box(band, left, y + top + sub, width, value, false, 2);
        if (!expression.isEmpty())
            b.field(band, left + 0.5, y + top + sub + 1.2, width - 1, expression, {9, true, Align::Center}, picture);
        left += width;
    };
    // The joint caption is drawn first, while left still stands at the first of its three cells.
    auto split = [&](const QString& caption) {
        const double width = widths[1] + widths[2] + widths[3];
        b.box(band, left, y, width, top);
        b.label(band, left, y + 0.7, width, caption, {7, false, Align::Center});
        for (int i = 0; i < 3; ++i) {
            b.box(band, left, y + top, widths[1 + i], sub);
            b.note(band, left + 0.5, y + top + 0.8, widths[1 + i] - 1, 4, subs[i], {6, false, Align::Center});
            b.box(band, left, y + top + sub, widths[1 + i], value, false, 2);
            left += widths[1 + i];
        }
    };
    // widths[0] belongs to the cash account on either side, so a payment uses widths[1] to
    // widths[3] first: its debit cells run from 5 to 99 mm and account 50 from 99 to 125.
    if (receipt) {
        whole(widths[0], QStringLiteral("Дебет"), QStringLiteral("\"50\""), {});
        split(QStringLiteral("Кредит"));
    } else {
        split(QStringLiteral("Дебет"));
        whole(widths[0], QStringLiteral("Кредит"), QStringLiteral("\"50\""), {});
    }
    whole(widths[4], QStringLiteral("Сумма, руб. коп."), QStringLiteral("total"), QStringLiteral("999 999 999.99"));
    whole(widths[5], QStringLiteral("Код целевого назначения"), {}, {});
}

// A caption and its value on a line ruled to the right edge; a wrapped value has `lines` lines.
void ruled(B& b, int band, double x, double y, double width, double captionWidth, const QString& caption,
           const QString& expression, int lines = 1, double size = 8)
{
    b.label(band, x, y, captionWidth, caption, {8});
    ReportObject& value =
        b.field(band, x + captionWidth, y, width - captionWidth, expression, {size, false, Align::Left, lines > 1});
    // The rules follow the lines of the wrapped text (a line of Arial is 1.15 of its size).
    const double step = size * 0.3528 * 1.15;
    // A point is 0.3528 mm, so at size 8 a line takes 3.25 mm; three lines get a height of 10.2 mm
    // and rules about 3.6, 6.9 and 10.1 mm below y. The small captions under such lines are placed
    // by these distances.
    value.height = B::mm(lines * step + 0.5);
    for (int i = 0; i < lines; ++i)
        b.hline(band, i == 0 ? x + captionWidth : x, y + (i + 1) * step + 0.4, i == 0 ? width - captionWidth : width);
}

void signer(B& b, int band, double x, double y, const QString& caption, double captionWidth, const QString& who,
            double width)
{
    // Without a width of its own the caption stands over the lines.
    if (captionWidth > 0)
        b.label(band, x, y - 3.6, captionWidth, caption, {8, true});
    else
        b.label(band, x, y - 8, width, caption, {8, true});
    // y is where the signature lines run; the texts stand above it. What the caption and a 4 mm
    // gap leave is halved: (130 - 34 - 4) / 2 = 46 mm a line on the receipt, (55 - 0 - 4) / 2 =
    // 25.5 on its slip.
    const double line = (width - captionWidth - 4) / 2;
    b.signature(band, x + captionWidth, y, line, QStringLiteral("(подпись)"));
    b.signature(band, x + captionWidth + line + 4, y, line, QStringLiteral("(расшифровка подписи)"));
    b.field(band, x + captionWidth + line + 4, y - 3.6, line, B::trimmed(who), {8, false, Align::Center});
}

void receiptSlip(B& b, int band, double x, double width)
{
    organisation(b, band, x, 4, width);
    b.label(band, x, 22, width, QStringLiteral("КВИТАНЦИЯ"), {10, true, Align::Center});
    b.field(band, x, 27, width, QStringLiteral("\"к приходному кассовому ордеру № \" + ") + kNumber,
            {8, false, Align::Center});
    b.field(band, x, 31, width, QStringLiteral("\"от \" + ") + B::longDate(QStringLiteral("date")),
            {8, false, Align::Center});
    ruled(b, band, x, 38, width, 20, QStringLiteral("Принято от"), B::trimmed(QStringLiteral("name")), 3);
    ruled(b, band, x, 52, width, 20, QStringLiteral("Основание:"), B::trimmed(QStringLiteral("text")), 3);
    b.label(band, x, 67, 12, QStringLiteral("Сумма"), {8});
    b.field(band, x + 12, 67, width - 30, QStringLiteral("total"), {9, true, Align::Right},
            QStringLiteral("999 999 999.99"));
    b.label(band, x + width - 17, 67, 17, QStringLiteral("руб. коп."), {8});
    b.hline(band, x + 12, 71.5, width - 30);
    // With a zero caption width the amount in words takes the full width; its third rule falls at
    // about 84.1, just above the caption at 84.6.
    ruled(b, band, x, 74, width, 0, QString(), QStringLiteral("NtoC(total)"), 3);
    b.label(band, x, 84.6, width, QStringLiteral("(прописью)"), {6, false, Align::Center});
    ruled(b, band, x, 92, width, 20, QStringLiteral("В том числе"), kVat, 2);
    b.field(band, x, 103, width, B::longDate(QStringLiteral("date")), {8});
    b.label(band, x, 108, width, QStringLiteral("М. П. (штампа)"), {8});
    signer(b, band, x, 122, QStringLiteral("Главный бухгалтер"), 0, QStringLiteral("owner.keeper"), width);
    signer(b, band, x, 134, QStringLiteral("Кассир"), 0, QStringLiteral("owner.casher"), width);
}

ReportForm build(bool receipt)
{
    B b;
    // The band must reach below its lowest object: the last signature line is at 134 of 146 on the
    // slip and at 69 + 114 = 183 of 190 on the payment.
    const int band = b.band(ReportBand::Kind::Title, receipt ? 146 : 190);
    // A detail band without objects: the order is one row and all of it is in the title.
    b.band(ReportBand::Kind::Detail, 0);
    const double x = 5;
    const double width = receipt ? 130 : 190;
    codes(b, band, x + width, receipt ? QStringLiteral("КО-1") : QStringLiteral("КО-2"),
          receipt ? QStringLiteral("0310001") : QStringLiteral("0310002"));
    organisation(b, band, x, 12, width - 55);
    heading(b, band, x, 29,
            receipt ? QStringLiteral("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР") : QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"));
    // Cash account, three cells of the corresponding account, sum, purpose code. Each list adds up
    // to the form's width, 130 or 190, which keeps the table's right edge in line with the codes
    // block.
    const QList<double> widths =
        receipt ? QList<double> {18, 20, 22, 20, 30, 20} : QList<double> {26, 30, 34, 30, 40, 30};
    accounts(b, band, x, 42, widths, receipt);
    double y = 66;
    if (receipt) {
        ruled(b, band, x, y, width, 22, QStringLiteral("Принято от"), B::trimmed(QStringLiteral("name")));
    } else {
        ruled(b, band, x, y, width, 22, QStringLiteral("Выдать"), B::trimmed(QStringLiteral("name")));
        b.label(band, x, y + 4.1, width, QStringLiteral("(фамилия, имя, отчество)"), {6, false, Align::Center});
        // Makes room for the caption under the name; the payment's later lines are placed from y
        // and move down with it.
        y += 3;
    }
    ruled(b, band, x, y + 6, width, 22, QStringLiteral("Основание:"), B::trimmed(QStringLiteral("text")), 2);
    ruled(b, band, x, y + 17, width, 22, QStringLiteral("Сумма"), QStringLiteral("NtoC(total)"), 2);
    b.label(band, x, y + 24.3, width, QStringLiteral("(прописью)"), {6, false, Align::Center});
    ruled(b, band, x, y + 30, width, 22, QStringLiteral("В том числе"), kVat);
    ruled(b, band, x, y + 37, width, 22, QStringLiteral("Приложение"), QStringLiteral("\"\""));
    if (receipt) {
        signer(b, band, x, y + 52, QStringLiteral("Главный бухгалтер"), 34, QStringLiteral("owner.keeper"), width);
        signer(b, band, x, y + 64, QStringLiteral("Получил кассир"), 34, QStringLiteral("owner.casher"), width);
        // The slip is cut off along the dashed line and handed to the payer.
        ReportForm& form = b.form();
        // Runs midway through the 7 mm between the order, which ends at 135, and the slip, which
        // begins at 142; its length repeats the band's height.
        b.vline(band, x + width + 3.5, 0, 146);
        // back() is the line just added, so no other object may be added between these two
        // statements.
        form.objects.back().penPattern = 2;
        // Leaves the slip 200 - 142 - 3 = 55 mm, so it ends at 197.
        receiptSlip(b, band, x + width + 7, 200 - (x + width + 7) - 3);
    } else {
        signer(b, band, x, y + 52, QStringLiteral("Руководитель организации"), 44, QStringLiteral("owner.director"),
               width);
        signer(b, band, x, y + 64, QStringLiteral("Главный бухгалтер"), 44, QStringLiteral("owner.keeper"), width);
        ruled(b, band, x, y + 72, width, 22, QStringLiteral("Получил"), QStringLiteral("NtoC(total)"), 2);
        b.label(band, x, y + 79.4, width, QStringLiteral("(сумма прописью)"), {6, false, Align::Center});
        b.label(band, x, y + 88, 70, QStringLiteral("«____» _______________ 20___ г."), {8});
        b.signature(band, x + 120, y + 92, 50, QStringLiteral("(подпись)"));
        ruled(b, band, x, y + 96, width, 8, QStringLiteral("По"), QStringLiteral("\"\""));
        b.label(band, x, y + 100.1, width,
                QStringLiteral("(наименование, номер, дата и место выдачи документа, удостоверяющего личность)"),
                {6, false, Align::Center});
        signer(b, band, x, y + 114, QStringLiteral("Выдал кассир"), 44, QStringLiteral("owner.casher"), width);
    }
    return b.take();
}

}   // namespace

ReportForm CashOrderPrintForm::receipt() { return build(true); }

ReportForm CashOrderPrintForm::payment() { return build(false); }
