// The print forms a data folder comes with, rendered over rows made here: each reads back
// as written and prints without a failing expression; a long invoice breaks into pages
// with its headings on each, its lines all numbered, its totals and words on the last page.
#include "core/amountwords.h"
#include "reports/frxreader.h"
#include "reports/reportrun.h"
#include "reports/shippedforms.h"

#include "support_reports.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace ReportTests;

namespace {

// Serves three ends: the owner's record in every rendering, the base of the customer's record in
// render(), and the base of the customer's catalogue card. Changing a value here moves the
// expected texts of several tests.
Record owner()
{
    return {{QStringLiteral("name"), Value::memo(QStringLiteral("ООО «Ромашка»"))},
            {QStringLiteral("inn"), Value(QStringLiteral("7701234567"))},
            {QStringLiteral("address"), Value::memo(QStringLiteral("г. Москва, ул. Садовая, д. 1"))},
            {QStringLiteral("bank"), Value::memo(QStringLiteral("ПАО Банк"))},
            {QStringLiteral("bic"), Value(QStringLiteral("044525225"))},
            {QStringLiteral("calcaccnt"), Value(QStringLiteral("40702810000000000001"))},
            {QStringLiteral("bankaccnt"), Value(QStringLiteral("30101810400000000225"))},
            {QStringLiteral("director"), Value::memo(QStringLiteral("Петров П.П."))},
            {QStringLiteral("keeper"), Value::memo(QStringLiteral("Сидорова С.С."))},
            {QStringLiteral("casher"), Value::memo(QStringLiteral("Кузнецова К.К."))}};
}

// An invoice's lines as its working cursor holds them: n lines of one unit at 118.00
// with VAT 18.00 in each.
ReportData invoiceLines(int n)
{
    // Values are matched to these names by position, so the list in append() has to keep the same
    // order. The second amount is zero, and the batch repeats the line's number.
    ReportData data(QStringLiteral("lines"),
                    {QStringLiteral("name"), QStringLiteral("unit"), QStringLiteral("amount"),
                     QStringLiteral("amount2"), QStringLiteral("price"), QStringLiteral("summa"),
                     QStringLiteral("ndssum"), QStringLiteral("batch")});
    for (int i = 1; i <= n; ++i)
        data.append(i,
                    {Value::memo(QStringLiteral("Товар номер %1").arg(i)), Value(QStringLiteral("шт")),
                     Value(Currency::fromInt(1)), Value(Currency()), Value(Currency::fromInt(118)),
                     Value(Currency::fromInt(118)), Value(Currency::fromInt(18)), Value(qint64(i))});
    return data;
}

// The totals are worked out from the line count so that they agree with invoiceLines(): 100
// without VAT plus 18 of VAT gives 118 a line. Three lines give 300, 54 and 354; two hundred give
// 20 000, 3 600 and 23 600. Call both helpers with the same count, or the head will contradict its
// lines.
Record invoiceHeader(int lines)
{
    return {{QStringLiteral("number"), Value(qint64(77))},
            {QStringLiteral("date"), Value(QDate(2024, 3, 5))},
            {QStringLiteral("name"), Value::memo(QStringLiteral("ИП Иванов"))},
            {QStringLiteral("text"), Value::memo(QString())},
            {QStringLiteral("docnumber"), Value(QStringLiteral("A-15"))},
            {QStringLiteral("docdate"), Value(QDate(2024, 3, 4))},
            {QStringLiteral("summa"), Value(Currency::fromInt(100 * lines))},
            {QStringLiteral("taxsum"), Value(Currency())},
            {QStringLiteral("total"), Value(Currency::fromInt(118 * lines))},
            {QStringLiteral("ndssum"), Value(Currency::fromInt(18 * lines))}};
}

// Collapses each run of spaces and line breaks into one space, so an expected text matches however
// pdftotext spaced or wrapped it. Texts compared with the result must themselves have single
// spaces.
QString flat(const QStringList& pages) { return pages.join(QChar(' ')).simplified(); }

}   // namespace

class TestShippedForms : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The folder is filled once by initTestCase; the tests afterwards only read the forms from it.
    QString reports() const { return m_dir.filePath(QStringLiteral("Reports")); }

    // The form over the rows to PDF; the pages as text. No expression may fail.
    QStringList render(const QString& file, ReportData data, const Record& document, const QString& title = {})
    {
        ReportRun run;
        ReportRun::Request request;
        request.formfile = QDir(reports()).filePath(file);
        request.title = title;
        request.document = document;
        request.records.insert(QStringLiteral("owner"), owner());
        Record customer = owner();
        // The customer starts as a copy of the owner and gets its own INN and address, so a form
        // that printed the wrong party in that place would not match. The emptied account also
        // takes the forms through a customer without one.
        customer.insert(QStringLiteral("inn"), Value(QStringLiteral("500100732259")));
        customer.insert(QStringLiteral("address"), Value::memo(QStringLiteral("г. Тверь")));
        customer.insert(QStringLiteral("calcaccnt"), Value(QString()));
        request.records.insert(QStringLiteral("customer"), customer);
        request.records.insert(QStringLiteral("part"), {{QStringLiteral("name"), Value(QStringLiteral("Бакалея"))}});
        QString error;
        if (!run.load(request, std::move(data), &error)) {
            // QFAIL ends in a plain return, which does not fit a function that returns a value, so
            // the failure is recorded by hand. The empty list then fails the caller's page count
            // as well.
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return {};
        }
        // Named after the form, so rendering the same form again writes to the same path.
        const QString pdf = m_dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        if (!run.writePdf(pdf, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return {};
        }
        // Asked after the PDF is written, so problems met while the pages are drawn count too. The
        // failure is recorded but the pages are still returned, and the caller's own checks go on
        // to run.
        if (!run.problems().isEmpty())
            QTest::qFail(qPrintable(run.problems().join('\n')), __FILE__, __LINE__);
        return pdfPages(pdf);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const ShippedForms::Result result = ShippedForms::install(reports());
        QVERIFY2(result.ok, qPrintable(result.error));
        // The folder is new, so there can be no earlier file for the installation to keep.
        QVERIFY(result.kept.isEmpty());
    }

    // Compares each form as its builder makes it in memory with the same form read from the
    // installed file. Expressions and bands are compared object by object; positions and fonts are
    // not looked at.
    void everyFormReadsBackAsWritten()
    {
        for (const ShippedForms::Form& form : ShippedForms::forms()) {
            QString error;
            const std::optional<ReportForm> read = FrxReader::read(QDir(reports()).filePath(form.file), &error);
            QVERIFY2(read, qPrintable(form.file + ": " + error));
            const ReportForm built = form.build();
            QCOMPARE(read->bands.size(), built.bands.size());
            // The counts come first because QCOMPARE leaves the test on a mismatch. The loop below
            // can then use one index for both lists without running past the end of the one that
            // was read.
            QCOMPARE(read->objects.size(), built.objects.size());
            for (qsizetype i = 0; i < built.objects.size(); ++i) {
                // Names the form, the object's index and its expression, since a bare mismatch in
                // a loop over all the forms would not tell which object differs.
                const QString where =
                    QStringLiteral("%1, object %2: %3").arg(form.file).arg(i).arg(built.objects[i].expression);
                QVERIFY2(read->objects[i].expression == built.objects[i].expression, qPrintable(where));
                QVERIFY2(read->objects[i].band == built.objects[i].band, qPrintable(where));
            }
        }
    }

    // Two hundred lines are enough to need a first page, middle pages and a last one, which have
    // different contents: the title belongs to the first, the column headings to each, the totals
    // and signatures to the last.
    void aLongInvoiceBreaksIntoPages()
    {
        const QStringList pages = render(ShippedForms::kInvoice, invoiceLines(200), invoiceHeader(200));
        // Also a guard for what follows, as pages[1] is read below.
        QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
        const QString count = QString::number(pages.size());
        // The sheet number counts from 1 and the index from 0. The total printed on each page has
        // to equal the real number of pages, so the form must know the full count even on its
        // first sheet.
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(QStringLiteral("Наименование товара")), qPrintable(pages[p]));
            QVERIFY2(pages[p].contains(QStringLiteral("Лист %1 из %2").arg(p + 1).arg(count)), qPrintable(pages[p]));
        }
        QVERIFY(pages.first().contains(QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ № 77 от «05» марта 2024 г.")));
        QVERIFY(!pages[1].contains(QStringLiteral("ТОВАРНАЯ НАКЛАДНАЯ")));
        // Every line once, in order, each on one page only.
        const QString all = pages.join(QChar('\n'));
        int from = 0;
        for (int i = 1; i <= 200; ++i) {
            const int at = int(all.indexOf(QStringLiteral("Товар номер %1 ").arg(i), from));
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("line %1").arg(i)));
            from = at;
        }
        const QString last = flat({pages.back()});
        // 200 lines at 118 make 23 600, and their VAT of 18 each makes the 3 600 checked below.
        QVERIFY2(last.contains(QStringLiteral("Всего наименований 200, на сумму 23 600,00 руб.")), qPrintable(last));
        // The expected words come from the same NtoC function that the test includes, simplified
        // to match the flattened page. This checks that the amount reaches the form, not the
        // wording itself.
        QVERIFY(last.contains(NtoC(Value(Currency::fromInt(23600))).simplified()));
        QVERIFY(last.contains(QStringLiteral("В том числе НДС: 3 600,00 руб.")));
        QVERIFY(last.contains(QStringLiteral("20 000,00")));   // the sum without VAT under its column
        // The director and the keeper from owner(). A failure prints the missing name.
        for (const char* signer : {"Петров П.П.", "Сидорова С.С."})
            QVERIFY2(last.contains(QString::fromUtf8(signer)), signer);
        // The label for the sum in words must be missing from the first page; otherwise the
        // summary would have been printed before the lines ended.
        QVERIFY(!flat({pages.first()}).contains(QStringLiteral("Сумма прописью")));
    }

    void documentsPrintTheirHeadAndTotals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        // Three lines at 118 give 354, the total that invoiceHeader(3) carries. Both rows expect
        // these words.
        const QString words = NtoC(Value(Currency::fromInt(354))).simplified();
        // The supply prints the supplier's own document as well, from docnumber and docdate, and
        // its lines have a batch column, which the expected heading stands for.
        QTest::newRow("supply") << ShippedForms::kSupply
                                << QStringList {QStringLiteral("ПРИХОДНАЯ НАКЛАДНАЯ № 77 от «05» марта 2024 г."),
                                                QStringLiteral("Документ поставщика: № A-15 от 04.03.2024"),
                                                QStringLiteral("ООО «Ромашка»"),
                                                QStringLiteral("ИП Иванов"),
                                                QStringLiteral("Сидорова С.С."),
                                                words,
                                                QStringLiteral("Партия")};
        // These texts tell the parties apart: the account and bank belong to the owner, while the
        // INN and address are the ones render() gives the customer.
        QTest::newRow("invoice") << ShippedForms::kInvoice
                                 << QStringList {QStringLiteral("р/с 40702810000000000001 в ПАО Банк"),
                                                 QStringLiteral("ИНН 500100732259, г. Тверь"), words,
                                                 QStringLiteral("Товар номер 3")};
    }

    void documentsPrintTheirHeadAndTotals()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        const QStringList pages = render(file, invoiceLines(3), invoiceHeader(3));
        // Three lines must leave room for the head, the totals and the signatures on a single
        // page.
        QCOMPARE(pages.size(), 1);
        const QString text = flat(pages);
        // The failure message shows the page as pdftotext gave it, not flattened, so the real
        // layout can be seen beside the text that was missed.
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + pages.first()));
    }

    void cashOrdersFollowTheUnifiedForms_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        // The VAT text joins two fields of the order, the rate of 20 and the sum of 250. They
        // agree with the total: 1500 with 20% included holds 1500 * 20 / 120 = 250.
        QTest::newRow("receipt") << ShippedForms::kOrder
                                 << QStringList {QStringLiteral("КО-1"),
                                                 QStringLiteral("0310001"),
                                                 QStringLiteral("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР"),
                                                 QStringLiteral("КВИТАНЦИЯ"),
                                                 QStringLiteral("к приходному кассовому ордеру № 12"),
                                                 QStringLiteral("Принято от"),
                                                 QStringLiteral("Кузнецова К.К."),
                                                 QStringLiteral("НДС 20% — 250,00 руб.")};
        QTest::newRow("payment") << ShippedForms::kPayment
                                 << QStringList {QStringLiteral("КО-2"),
                                                 QStringLiteral("0310002"),
                                                 QStringLiteral("РАСХОДНЫЙ КАССОВЫЙ ОРДЕР"),
                                                 QStringLiteral("Выдать"),
                                                 QStringLiteral("Руководитель организации"),
                                                 QStringLiteral("Петров П.П."),
                                                 QStringLiteral("Выдал кассир")};
    }

    void cashOrdersFollowTheUnifiedForms()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        // The order is itself the one row of the cursor, and the document record passed to
        // render() is empty. What these forms print about the order has to come from the row, and
        // the signatures from the owner's record.
        ReportData order(QStringLiteral("order"),
                         {QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("name"),
                          QStringLiteral("text"), QStringLiteral("total"), QStringLiteral("nds"),
                          QStringLiteral("ndssum")});
        order.append(1,
                     {Value(qint64(12)), Value(QDate(2024, 3, 5)), Value(QStringLiteral("Соколов Андрей Викторович")),
                      Value::memo(QStringLiteral("Оплата по накладной № 77")), Value(Currency::fromInt(1500)),
                      Value(qint64(20)), Value(Currency::fromInt(250))});
        const QStringList pages = render(file, std::move(order), Record());
        QCOMPARE(pages.size(), 1);
        const QString text = flat(pages);
        // Texts common to the receipt and the payment are added here, so the data rows list only
        // what sets the two forms apart.
        texts << QStringLiteral("Соколов Андрей Викторович") << QStringLiteral("Оплата по накладной № 77")
              << QStringLiteral("1 500,00") << QStringLiteral("ООО «Ромашка»");
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + pages.first()));
        // The total in words, however its field wraps it.
        const QString words = NtoC(Value(Currency::fromInt(1500)));
        // Only the first two words are looked for. A longer phrase may be wrapped inside its
        // field, and pdftotext can then put text from a neighbouring field between its parts.
        QVERIFY2(text.contains(words.section(' ', 0, 1)), qPrintable(words));
    }

    // The texts pair a label with its value, as they stand side by side once the page is
    // flattened, so a value printed under the wrong label is noticed. The row count matters to the
    // item and the group; the customer's card has one row in any case.
    void cataloguesPrintTheirCards_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("customer") << ShippedForms::kCustomer << 1
                                  << QStringList {"КАРТОЧКА КЛИЕНТА",
                                                  "Полное наименование ООО «Ромашка»",
                                                  "Вид Организация",
                                                  "ИНН 7701234567",
                                                  "Адрес г. Москва, ул. Садовая, д. 1",
                                                  "БИК 044525225",
                                                  "Расчетный счет 40702810000000000001",
                                                  "Корреспондентский счет 30101810400000000225",
                                                  "Главный бухгалтер Сидорова С.С.",
                                                  "Свидетельство о регистрации серия 77 № 012345 от 01.02.2003",
                                                  "Договор № 15 от 05.03.2024",
                                                  "Начальный долг, руб. 1 250,50",
                                                  "Отметки заблокирован; собственная организация (владелец)",
                                                  "Примечание звонить до обеда"};
        // "Цена 1 101,00" is the label of the first price followed by 101,00, not a price of one
        // thousand. The prices are 100 plus their number, so the fifth is 105,00 and two swapped
        // columns would show.
        QTest::newRow("item") << ShippedForms::kItem << 1
                              << QStringList {"КАРТОЧКА ТОВАРА",
                                              "Наименование Товар номер 1",
                                              "Группа Бакалея",
                                              "Единица измерения шт",
                                              "Фасовка 1x10x20 (в упаковке 10) (в коробке 20)",
                                              "Цена 1 101,00",
                                              "Цена 5 105,00",
                                              "Минимальная цена 90,00",
                                              "Ставка НДС 20 %",
                                              "учитывается на складе по партиям"};
        // The first line is expected whole, to fix the order of its columns: number, name, unit,
        // packing, first price. The third shows that numbering goes on to the last row.
        QTest::newRow("group") << ShippedForms::kGroup << 3
                               << QStringList {"ГРУППА ТОВАРОВ",
                                               "Бакалея",
                                               "Наименование товара",
                                               "Цена 5",
                                               "1 Товар номер 1 шт 1x10x20 101,00",
                                               "3 Товар номер 3",
                                               "Всего товаров в группе: 3",
                                               "Лист 1 из 1"};
    }

    // A customer's, an item's and a group's card over rows as the catalogues hold them.
    void cataloguesPrintTheirCards()
    {
        QFETCH(QString, file);
        QFETCH(int, rows);
        QFETCH(QStringList, texts);
        Record row = owner();
        row.insert(QStringLiteral("type"), Value(qint64(1)));
        row.insert(QStringLiteral("s_serial"), Value(QStringLiteral("77")));
        row.insert(QStringLiteral("s_number"), Value(QStringLiteral("012345")));
        row.insert(QStringLiteral("s_date"), Value(QStringLiteral("01.02.2003")));
        row.insert(QStringLiteral("dog_number"), Value(qint64(15)));
        row.insert(QStringLiteral("dog_date"), Value(QDate(2024, 3, 5)));
        // The raw value counts ten-thousandths: 12505000 stands for 1250.50, printed as 1 250,50.
        row.insert(QStringLiteral("saldo"), Value(Currency::fromRaw(12505000)));
        // Bits 0 and 30 are set together, and the card is expected to print two marks joined by a
        // semicolon.
        row.insert(QStringLiteral("bits"), Value(qint64(1) | (qint64(1) << 30)));
        row.insert(QStringLiteral("note"), Value::memo(QStringLiteral("звонить до обеда")));
        // Empty, but still present: the cursor's field names are taken from this record's keys, so
        // leaving one out would remove the field and not merely blank it.
        for (const char* blank : {"shortname", "phones", "s_who", "p_serial", "p_number", "p_date", "p_who"})
            row.insert(QString::fromUtf8(blank), Value(QString()));
        // Taken after the last insert, so it covers the whole record. The same list names the
        // cursor's fields and later picks the values, which keeps the two in step whatever order
        // the record has.
        QStringList fields = row.keys();
        ReportData data(QStringLiteral("rows"), fields);
        if (file == ShippedForms::kCustomer) {
            ValueList values;
            for (const QString& field : fields)
                values.append(row.value(field));
            data.append(1, values);
        } else {
            fields = {QStringLiteral("name"), QStringLiteral("unit"), QStringLiteral("packing"),
                      QStringLiteral("pack"), QStringLiteral("box"),  QStringLiteral("minprice"),
                      QStringLiteral("nds"),  QStringLiteral("tax"),  QStringLiteral("unlimited"),
                      QStringLiteral("note")};
            for (int i = 1; i <= 5; ++i)
                fields << QStringLiteral("price%1").arg(i);
            // Replaces the customer's cursor made above, since the item and group forms work on a
            // different set of fields.
            data = ReportData(QStringLiteral("goods"), fields);
            for (int n = 1; n <= rows; ++n) {
                // Ten values in the order of the ten fixed field names; the five prices are
                // appended after them just as their names were. A new field must go into both
                // lists at the same place.
                ValueList values {Value(QStringLiteral("Товар номер %1").arg(n)),
                                  Value(QStringLiteral("шт")),
                                  Value(QStringLiteral("1x10x20")),
                                  Value(Currency::fromInt(10)),
                                  Value(Currency::fromInt(20)),
                                  Value(Currency::fromInt(90)),
                                  Value(Currency::fromInt(20)),
                                  Value(Currency()),
                                  Value(false),
                                  Value::memo(QString())};
                for (int i = 1; i <= 5; ++i)
                    values.append(Value(Currency::fromInt(100 + i)));
                data.append(n, values);
            }
        }
        // The document record carries the group's name. The customer's card gets it too, though
        // its expected name is the one in its own row.
        const QStringList pages =
            render(file, std::move(data), {{QStringLiteral("name"), Value(QStringLiteral("Бакалея"))}});
        QCOMPARE(pages.size(), 1);
        const QString text = flat(pages);
        for (const QString& expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + pages.first()));
    }

    void listsPrintTheirColumnsAndTotal()
    {
        ReportData rows(QStringLiteral("supply"),
                        {QStringLiteral("date"), QStringLiteral("number"), QStringLiteral("name"),
                         QStringLiteral("total"), QStringLiteral("cashtype")});
        // The rows are made so that the results can be worked out. Dates run from 2 January to 30
        // April 2024, sums from 10 to 1200, and i % 3 + 1 cycles the payment type through 2, 3, 1,
        // so all three of its texts must turn up.
        for (int i = 1; i <= 120; ++i)
            rows.append(i,
                        {Value(QDate(2024, 1, 1).addDays(i)), Value(qint64(i)),
                         Value::memo(QStringLiteral("Поставщик %1").arg(i)), Value(Currency::fromInt(10 * i)),
                         Value(qint64(i % 3 + 1))});
        // The heading is passed as the request's title, which the other tests leave empty.
        const QStringList pages =
            render(ShippedForms::kOrderList, std::move(rows), Record(), QStringLiteral("Список приходных ордеров"));
        // With a single page the loop below could not show that the headings are repeated.
        QVERIFY(pages.size() >= 2);
        QVERIFY(pages.first().contains(QStringLiteral("Список приходных ордеров")));
        for (const QString& page : pages) {
            for (const char* heading : {"Дата", "Номер", "Плательщик", "Сумма", "Оплата"})
                QVERIFY2(page.contains(QString::fromUtf8(heading)), heading);
        }
        const QString text = flat(pages);
        for (const char* type : {"Наличный расчет", "Через Банк", "По взаиморасчету"})
            QVERIFY2(text.contains(QString::fromUtf8(type)), type);
        // The last row must be printed too; a list cut short at a page break would lose it.
        QVERIFY(text.contains(QStringLiteral("Поставщик 120")));
        // 10 + 20 + ... + 1200.
        QVERIFY2(flat({pages.back()}).contains(QStringLiteral("Итого: 72 600,00")), qPrintable(pages.back()));
        // Total and count are both looked for on the last page, so they have to follow the final
        // row and cover all 120 rows, not those of one page.
        QVERIFY(flat({pages.back()}).contains(QStringLiteral("Всего записей: 120")));
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below it, after the full declaration.
QTEST_MAIN(TestShippedForms)
#include "tst_shippedforms.moc"
