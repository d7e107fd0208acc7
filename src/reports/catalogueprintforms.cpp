/*
 * Builds report layouts in code: two one-record cards, a goods table with totals, and two plain
 * lists. The cards create one Detail band, put heading() at its top, then let a Card add sections
 * and rows downwards while it tracks the next free height. The strings passed as values are
 * FoxPro-style expressions evaluated when the report runs, so nulls, zeros and blanks have to be
 * handled inside the expression text. The field names in them must match the records and rows the
 * print is given. The band gets its real height only after the last row is placed, and the
 * finished form then leaves the builder through take().
 */
#include "reports/catalogueprintforms.h"

#include "reports/formbuilder.h"
#include "reports/listprintform.h"

namespace {

using B = FormBuilder;
using Align = FormBuilder::Align;

// Left edge and usable width shared by the bands here. The right edge is 5 + 190 = 195, and the
// column widths in group() and the signature lines are chosen to end exactly there.
constexpr double kLeft = 5;
constexpr double kWidth = 190;
// Values start at 5 + 52 = 57 and have 190 - 52 = 138 of width. The caption itself is 2 narrower,
// which keeps a gap before the value.
constexpr double kCaption = 52;   // the width of a row's caption
// A minimum step, not a fixed one: row() moves on by more when the value's height plus its gap
// exceeds it.
constexpr double kRow = 5.2;      // the height of a row of one line

// A card of details in one band: sections of rows "caption — value" ruled under the value,
// one below the other. Every object floats, so that a value that runs longer than its
// room pushes the rows below it down instead of covering them.
class Card {
public:
    // The card keeps a reference to the builder, so the builder must outlive it. `top` has to lie
    // below whatever was already put in the band.
    Card(B& b, int band, double top) : m_b(b), m_band(band), m_y(top) {}

    void section(const QString& heading)
    {
        m_y += 1.5;
        m_b.label(m_band, kLeft, m_y, kWidth, heading, {9, true});
        floating();
        m_b.hline(m_band, kLeft, m_y + B::lineHeight(9) + 0.3, kWidth, 2);
        floating();
        m_y += B::lineHeight(9) + 1.2;
    }

    // A row whose value has the room of `lines` lines and grows when it needs more.
    void row(const QString& caption, const QString& expression, int lines = 1, const QString& picture = {})
    {
        // The height the value starts with; the rule under it and the step to the next row are
        // both derived from it.
        const double height = lines * B::lineHeight(9);
        m_b.label(m_band, kLeft, m_y + 0.4, kCaption - 2, caption, {8});
        floating();
        // The returned reference is used up before hline() adds another object, since growing the
        // list of objects may move its elements.
        ReportObject& value = m_b.field(m_band, kLeft + kCaption, m_y, kWidth - kCaption, expression,
                                        {9, false, Align::Left, true}, picture);
        value.height = B::mm(height);
        value.position = ReportObject::Position::Float;
        m_b.hline(m_band, kLeft + kCaption, m_y + height + 0.2, kWidth - kCaption);
        floating();
        // With one line the step is the larger of 5.2 and line height + 1.2, so kRow decides only
        // while a line is lower than 4.
        m_y += qMax(kRow, height + 1.2);
    }

    // Two rows of signatures: who made the card and when.
    void signatures()
    {
        // The position moves first because the label is set 3.2 above the signature line and would
        // otherwise run into the last row.
        m_y += 8;
        m_b.label(m_band, kLeft, m_y - 3.2, 40, QStringLiteral("Карточку составил"), {8});
        floating();
        // The three lines span 50 to 90, 95 to 130 and 135 to 195: gaps of 5 between them, and the
        // last ends at the card's right edge.
        for (const auto& [x, width, caption] :
             {std::tuple {kLeft + 45.0, 40.0, QStringLiteral("должность")},
              std::tuple {kLeft + 90.0, 35.0, QStringLiteral("подпись")},
              std::tuple {kLeft + 130.0, 60.0, QStringLiteral("расшифровка подписи")}}) {
            // One signature may add several objects, and floating() reaches only the last. The
            // count taken beforehand marks where the new ones begin, so that they all move
            // together when a long value pushes them down.
            const qsizetype first = m_b.form().objects.size();
            m_b.signature(m_band, x, m_y, width, caption);
            for (qsizetype i = first; i < m_b.form().objects.size(); ++i)
                m_b.form().objects[i].position = ReportObject::Position::Float;
        }
        m_y += 4;
    }

    // The height the band needs; it is final only after the last section, row or signature has
    // been added.
    double bottom() const { return m_y; }

private:
    // Applies to the object added last, so it must directly follow the call that added it, and the
    // form must already hold an object.
    void floating() { m_b.form().objects.back().position = ReportObject::Position::Float; }

    B& m_b;
    int m_band;
    // The top of the next element. Each adding method moves it down, so the order of calls is the
    // order on paper.
    double m_y;
};

// A heading over a card: the date of the print on the right, the name of the paper in
// capitals and the name of what it describes under it.
void heading(B& b, int band, const QString& paper, const QString& name)
{
    // `paper` is printed as it stands, while `name` is an expression that is evaluated for the
    // record. The objects here keep their default position, unlike those of Card.
    b.field(band, kLeft, 0, kWidth, QStringLiteral("\"Дата печати: \" + DTOC(DATE())"), {7, false, Align::Right});
    b.label(band, kLeft, 5, kWidth, paper, {13, true, Align::Center});
    ReportObject& named = b.field(band, kLeft, 12, kWidth, B::trimmed(name), {11, true, Align::Center, true});
    // Room for two lines of the name, starting at 12; the cards begin their first section at 22.
    named.height = B::mm(2 * B::lineHeight(11));
}

// Series, number and date of a paper, as one line: "серия 12 № 345678 от 01.02.2003".
QString paper(const QString& serial, const QString& number, const QString& date)
{
    // The bare fields (%1 to %3) are tested for null and blank, the trimmed ones (%4 to %6) are
    // printed. Each part brings its own trailing space, and the outer ALLTRIM drops the one left
    // over when later parts are missing: a number alone gives "№ 345678".
    return QStringLiteral("ALLTRIM(IIF(EMPTY(NVL(%1, \"\")), \"\", \"серия \" + %4 + \" \") + "
                          "IIF(EMPTY(NVL(%2, \"\")), \"\", \"№ \" + %5 + \" \") + "
                          "IIF(EMPTY(NVL(%3, \"\")), \"\", \"от \" + %6))")
        .arg(serial, number, date, B::trimmed(serial), B::trimmed(number), B::trimmed(date));
}

// A price as the card's other values, from the left; blank when there is none.
QString price(const QString& field)
{
    // Null and zero both count as no price.
    return QStringLiteral("IIF(NVL(%1, 0) = 0, \"\", %2)").arg(field, B::money(field));
}

// Null and zero give an empty text. Comparing the value with its INT picks the form: 20 equals
// INT(20) and goes through STR to become "20 %". The percent sign in the literal has no digit
// after it, so arg() leaves it alone.
QString percent(const QString& field)
{
    // A whole rate without decimals: "20 %", "10,5 %".
    return QStringLiteral("IIF(NVL(%1, 0) = 0, \"\", IIF(%1 = INT(%1), ALLTRIM(STR(%1)), "
                          "ALLTRIM(TRANSFORM(%1, \"999.99\"))) + \" %\")")
        .arg(field);
}

}   // namespace

ReportForm CataloguePrintForms::customer()
{
    B b;
    // The height of 10 is provisional and is replaced once the card is complete.
    const int band = b.band(ReportBand::Kind::Detail, 10);
    heading(b, band, QStringLiteral("КАРТОЧКА КЛИЕНТА"), QStringLiteral("name"));
    Card card(b, band, 22);
    card.section(QStringLiteral("Общие сведения"));
    card.row(QStringLiteral("Полное наименование"), B::trimmed(QStringLiteral("name")), 2);
    card.row(QStringLiteral("Краткое наименование"), B::trimmed(QStringLiteral("shortname")));
    // A type other than 1, 2 or 3 prints blank.
    card.row(QStringLiteral("Вид"),
             QStringLiteral("IIF(type = 1, \"Организация\", IIF(type = 2, \"Предприниматель\", "
                            "IIF(type = 3, \"Физическое лицо\", \"\")))"));
    card.row(QStringLiteral("ИНН"), B::trimmed(QStringLiteral("inn")));
    card.row(QStringLiteral("Адрес"), B::trimmed(QStringLiteral("address")), 2);
    card.row(QStringLiteral("Телефоны"), B::trimmed(QStringLiteral("phones")));
    card.section(QStringLiteral("Банковские реквизиты"));
    card.row(QStringLiteral("Банк"), B::trimmed(QStringLiteral("bank")), 2);
    card.row(QStringLiteral("БИК"), B::trimmed(QStringLiteral("bic")));
    card.row(QStringLiteral("Расчетный счет"), B::trimmed(QStringLiteral("calcaccnt")));
    card.row(QStringLiteral("Корреспондентский счет"), B::trimmed(QStringLiteral("bankaccnt")));
    card.section(QStringLiteral("Должностные лица"));
    card.row(QStringLiteral("Руководитель"), B::trimmed(QStringLiteral("director")));
    card.row(QStringLiteral("Главный бухгалтер"), B::trimmed(QStringLiteral("keeper")));
    card.row(QStringLiteral("Кассир"), B::trimmed(QStringLiteral("casher")));
    card.section(QStringLiteral("Документы"));
    card.row(QStringLiteral("Свидетельство о регистрации"),
             paper(QStringLiteral("s_serial"), QStringLiteral("s_number"), QStringLiteral("s_date")));
    card.row(QStringLiteral("выдано"), B::trimmed(QStringLiteral("s_who")), 2);
    card.row(QStringLiteral("Паспорт"),
             paper(QStringLiteral("p_serial"), QStringLiteral("p_number"), QStringLiteral("p_date")));
    card.row(QStringLiteral("выдан"), B::trimmed(QStringLiteral("p_who")), 2);
    card.row(QStringLiteral("Договор"),
             QStringLiteral("ALLTRIM(IIF(NVL(dog_number, 0) = 0, \"\", \"№ \" + "
                            "ALLTRIM(STR(dog_number)) + \" \") + IIF(EMPTY(dog_date), "
                            "\"\", \"от \" + DTOC(dog_date)))"));
    card.section(QStringLiteral("Расчеты"));
    // Unlike the prices, a zero or null debt is spelled out as "нет", so the reader sees that
    // there is none.
    card.row(QStringLiteral("Начальный долг, руб."),
             QStringLiteral("IIF(NVL(saldo, 0) = 0, \"нет\", %1)").arg(B::money(QStringLiteral("saldo"))));
    // Tests two flags in one number without bit operators. MOD by 2 reads the lowest bit; dividing
    // by 1073741824 (2 to the power 30) and dropping the fraction brings bit 30 to the lowest
    // place. For 1073741825 both tests give 1 and both texts print.
    card.row(QStringLiteral("Отметки"),
             QStringLiteral("ALLTRIM(IIF(MOD(NVL(bits, 0), 2) = 1, \"заблокирован; \", \"\") + "
                            "IIF(MOD(INT(NVL(bits, 0) / 1073741824), 2) = 1, \"собственная организация (владелец)\", "
                            "\"\"))"));
    card.row(QStringLiteral("Примечание"), B::trimmed(QStringLiteral("note")), 2);
    card.signatures();
    // Must follow signatures(), as only then does bottom() cover the whole card.
    b.setBandHeight(band, card.bottom());
    return b.take();
}

ReportForm CataloguePrintForms::item()
{
    B b;
    const int band = b.band(ReportBand::Kind::Detail, 10);
    heading(b, band, QStringLiteral("КАРТОЧКА ТОВАРА"), QStringLiteral("name"));
    Card card(b, band, 22);
    card.section(QStringLiteral("Товар"));
    card.row(QStringLiteral("Наименование"), B::trimmed(QStringLiteral("name")), 2);
    // Read from the separate record `part`, which DocumentPrint::prepare() looks up by the item's
    // groupid; an empty record prints blank.
    card.row(QStringLiteral("Группа"), B::trimmed(QStringLiteral("part.name")));
    card.row(QStringLiteral("Единица измерения"), B::trimmed(QStringLiteral("unit")));
    // The counts per pack and per box appear only when they are not zero or null: packing "кг"
    // with pack 10 and box 0 gives "кг  (в упаковке 10)". ALLTRIM removes the leading blanks when
    // the packing itself is empty.
    card.row(QStringLiteral("Фасовка"),
             QStringLiteral("ALLTRIM(%1 + IIF(NVL(pack, 0) = 0, \"\", \"  (в упаковке \" + ALLTRIM(STR(pack)) + \")\") "
                            "+ IIF(NVL(box, 0) = 0, \"\", \"  (в коробке \" + ALLTRIM(STR(box)) + \")\"))")
                 .arg(B::trimmed(QStringLiteral("packing"))));
    // A null flag is read as false, so such goods print as tracked in stock.
    card.row(QStringLiteral("Учет"),
             QStringLiteral("IIF(NVL(unlimited, .F.), \"не учитывается на складе\", "
                            "\"учитывается на складе по партиям\")"));
    card.section(QStringLiteral("Цены, руб."));
    // The loop ties the numbered captions to the fields price1 to price5.
    for (int i = 1; i <= 5; ++i)
        card.row(QStringLiteral("Цена %1").arg(i), price(QStringLiteral("price%1").arg(i)));
    card.row(QStringLiteral("Минимальная цена"), price(QStringLiteral("minprice")));
    card.section(QStringLiteral("Налоги"));
    card.row(QStringLiteral("Ставка НДС"), percent(QStringLiteral("nds")));
    card.row(QStringLiteral("Ставка налога с продаж"), percent(QStringLiteral("tax")));
    card.row(QStringLiteral("Примечание"), B::trimmed(QStringLiteral("note")), 2);
    card.signatures();
    b.setBandHeight(band, card.bottom());
    return b.take();
}

// Here each row is one of the goods, so the group's own name is read through `document`, while the
// unqualified names in the table belong to the goods.
ReportForm CataloguePrintForms::group()
{
    B b;
    const int title = b.band(ReportBand::Kind::Title, 24);
    b.field(title, kLeft, 0, kWidth, QStringLiteral("\"Дата печати: \" + DTOC(DATE())"), {7, false, Align::Right});
    b.label(title, kLeft, 5, kWidth, QStringLiteral("ГРУППА ТОВАРОВ"), {13, true, Align::Center});
    b.field(title, kLeft, 12, kWidth, B::trimmed(QStringLiteral("document.name")), {11, true, Align::Center, true})
        .height = B::mm(2 * B::lineHeight(11));
    const int head = b.band(ReportBand::Kind::PageHeader, 8);
    const int row = b.band(ReportBand::Kind::Detail, 4.8);
    // In FoxPro pictures @Z shows a zero as blank, which matches what price() does on the item
    // card.
    const QString price = QStringLiteral("@Z 999 999.99");
    // The widths add up to the full width: 8 + 62 + 14 + 21 + 5 × 17 = 190. Widening one column
    // means narrowing another.
    QList<B::Column> columns {
        {8, QStringLiteral("№"), QStringLiteral("nrow"), QStringLiteral("9999"), Align::Center},
        {62, QStringLiteral("Наименование товара"), B::trimmed(QStringLiteral("name")), {}, Align::Left, true},
        {14, QStringLiteral("Ед. изм."), B::trimmed(QStringLiteral("unit")), {}, Align::Center},
        {21, QStringLiteral("Фасовка"), B::trimmed(QStringLiteral("packing")), {}, Align::Center},
    };
    for (int i = 1; i <= 5; ++i)
        columns.append({17, QStringLiteral("Цена %1").arg(i), QStringLiteral("price%1").arg(i), price});
    b.table(head, 8, row, kLeft, columns);
    // The name must agree with the first column and with the summary, which both read nrow.
    b.counter(QStringLiteral("nrow"));
    const int footer = b.band(ReportBand::Kind::PageFooter, 6);
    b.field(footer, kLeft, 1.5, kWidth,
            QStringLiteral("\"Группа \" + %1 + \". Лист \" + ALLTRIM(STR(_PAGENO)) + \" из \" + "
                           "ALLTRIM(STR(_PAGETOTAL))")
                .arg(B::trimmed(QStringLiteral("document.name"))),
            {7, false, Align::Right});
    const int summary = b.band(ReportBand::Kind::Summary, 8);
    // After the last row the counter holds the number of goods, so no separate total is needed.
    b.field(summary, kLeft, 1.5, kWidth, QStringLiteral("\"Всего товаров в группе: \" + ALLTRIM(STR(nrow))"),
            {9, true});
    return b.take();
}

ReportForm CataloguePrintForms::itemList()
{
    using Column = ListPrintForm::Column;
    // Widths again make 190: 62 + 14 + 19 + 5 × 19. There is no column for a row number, so the
    // prices get more room than in group().
    QList<Column> columns {
        {QStringLiteral("Товар"), QStringLiteral("name"), 62, {}},
        {QStringLiteral("Ед.изм"), QStringLiteral("unit"), 14, {}, Align::Center},
        {QStringLiteral("Фасовка"), QStringLiteral("packing"), 19, {}, Align::Center},
    };
    for (int i = 1; i <= 5; ++i)
        columns.append({QStringLiteral("Цена %1").arg(i), QStringLiteral("Price%1").arg(i), 19,
                        QStringLiteral("@Z 999 999.99"), Align::Right});
    return ListPrintForm::build(columns);
}

ReportForm CataloguePrintForms::groupList()
{
    // The single column takes the whole width of 190.
    return ListPrintForm::build({{QStringLiteral("Группа"), QStringLiteral("name"), 190, {}}});
}
