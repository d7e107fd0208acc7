// Report forms read from real files and from our own writer: every object kind, the
// bands and their places, and a form that reads back object for object.
#include "core/dbftable.h"
#include "reports/frxreader.h"
#include "reports/frxwriter.h"
#include "support/testfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

// The static helpers load, build, write and compare whole forms; the slots either check known
// facts about the fixture files or send a form through the writer and back.
class TestFrxForm : public QObject {
    Q_OBJECT

private:
    // Loads a form from the frx fixture folder. A form that cannot be read ends the whole run
    // through qFatal, because QVERIFY returns without a value and so cannot be used in a function
    // that must return a form.
    static ReportForm fixture(const QString& name)
    {
        QString error;
        const auto form = FrxReader::read(TestFixtures::path(QStringLiteral("frx/") + name), &error);
        if (!form)
            qFatal("%s", qPrintable(error));
        return *form;
    }

    // Counts over all bands, so a total says nothing about where the objects lie; the callers
    // check bands separately.
    static int count(const ReportForm& form, ReportObject::Kind kind)
    {
        return int(std::count_if(form.objects.begin(), form.objects.end(),
                                 [kind](const ReportObject& o) { return o.kind == kind; }));
    }

    // Looks for the text in both the expression and the name, and returns the first match in list
    // order or null. The pointer leads into the form's own list: it is good only while that form
    // lives and its objects are not added to or removed.
    static const ReportObject* find(const ReportForm& form, const QString& expression)
    {
        for (const ReportObject& o : form.objects) {
            if (o.expression == expression || o.name == expression)
                return &o;
        }
        return nullptr;
    }

    // A form with every kind of band and object and every property the model keeps.
    static ReportForm everything()
    {
        // The blank form brings the page header, the detail band and the page footer; the other
        // bands are put around them further down.
        ReportForm form = ReportForm::blank();
        form.header.columns = 2;
        form.header.leftMargin = 5000;
        form.header.columnWidth = 37000;
        form.header.fontFace = QStringLiteral("Times New Roman");
        form.header.setSetting(QStringLiteral("ORIENTATION"), QStringLiteral("1"));
        ReportBand title;
        title.kind = ReportBand::Kind::Title;
        title.height = 3000;
        title.newPage = true;
        ReportBand group;
        group.kind = ReportBand::Kind::GroupHeader;
        group.expression = QStringLiteral("grp");
        group.height = 2000;
        group.newPage = true;
        group.resetPageNumber = true;
        group.reprintHeader = true;
        group.keepSpace = 10000;
        group.onEntry = QStringLiteral("1");
        // The footer starts as a copy of the group header, so it carries the same expression,
        // height and flags, and differs in its kind and its exit expression.
        ReportBand footer = group;
        footer.kind = ReportBand::Kind::GroupFooter;
        footer.onExit = QStringLiteral("2");
        ReportBand summary;
        summary.kind = ReportBand::Kind::Summary;
        summary.height = 1500;
        form.bands.insert(0, title);
        form.bands.insert(2, group);
        form.bands.insert(4, footer);
        form.bands.append(summary);

        ReportObject label;
        label.kind = ReportObject::Kind::Label;
        label.band = 0;
        label.top = 100;
        label.left = 200;
        label.height = 1800;
        label.width = 30000;
        label.expression = ReportForm::quoted(QStringLiteral("Приходная накладная"));
        label.fontFace = QStringLiteral("Arial");
        label.fontSize = 14;
        label.fontStyle = 3;
        label.pen = {10, 20, 30};
        label.fill = {200, 210, 220};
        label.transparent = false;
        label.alignment = ReportObject::Alignment::Center;
        // Copying the label hands its place, font, colours and opaque fill to the field, so those
        // properties are tested on both kinds. Anything set on the label above this line reaches
        // the field as well.
        ReportObject field = label;
        field.kind = ReportObject::Kind::Field;
        field.band = 3;
        field.expression = QStringLiteral("price * qty");
        field.picture = QStringLiteral("@Z 999 999.99");
        field.dataType = QChar('N');
        field.stretch = true;
        field.position = ReportObject::Position::Float;
        field.noRepeat = true;
        field.printAgain = 2;
        field.printOnGroup = 1;
        field.printWhen = QStringLiteral("qty > 0");
        field.total = ReportObject::Total::Sum;
        field.reset = 6;
        field.spacing = 1;
        field.alignment = ReportObject::Alignment::Right;
        field.comment = QStringLiteral("сумма строки");
        ReportObject line;
        line.kind = ReportObject::Kind::Line;
        line.band = 4;
        line.width = 70000;
        line.height = 100;
        line.penSize = 2;
        line.penPattern = 8;
        line.position = ReportObject::Position::Bottom;
        // The box inherits the line's band, width, pen and bottom position; what follows is what
        // sets it apart.
        ReportObject box = line;
        box.kind = ReportObject::Kind::Box;
        box.objCode = 4;
        box.height = 5000;
        box.curvature = 12;
        box.fillPattern = 1;
        box.fill = {255, 255, 0};
        ReportObject picture;
        picture.kind = ReportObject::Kind::Picture;
        picture.band = 1;
        picture.name = QStringLiteral("logo.png");
        picture.width = picture.height = 6000;
        picture.source = ReportObject::PictureSource::File;
        picture.fit = ReportObject::PictureFit::Scale;
        // Objects are later compared index by index, so the reader must return them in this order,
        // not just return the same set.
        form.objects = {label, field, line, box, picture};

        ReportVariable variable;
        variable.name = QStringLiteral("nSum");
        variable.expression = QStringLiteral("price");
        variable.initial = QStringLiteral("0");
        variable.total = ReportObject::Total::Highest;
        variable.reset = 2;
        form.variables = {variable};
        return form;
    }

    // Writes the form and reads the same path at once. An error on either side stops the run with
    // the message that the writer or reader gave, so a returned form has passed through both.
    static ReportForm roundTrip(const ReportForm& form, const QString& path)
    {
        QString error;
        if (!FrxWriter::write(form, path, &error))
            qFatal("%s", qPrintable(error));
        const auto back = FrxReader::read(path, &error);
        if (!back)
            qFatal("%s", qPrintable(error));
        return *back;
    }

    // Unique identifiers are made on writing; everything else must come back as it went.
    static void sameForm(ReportForm back, ReportForm form)
    {
        // Both forms were taken by value, so blanking and rounding here leaves the caller's forms
        // as they were. That matters to the caller that passes the same form twice.
        for (auto* f : {&back, &form}) {
            f->header.uniqueId.clear();
            for (ReportBand& b : f->bands)
                b.uniqueId.clear();
            for (ReportObject& o : f->objects) {
                o.uniqueId.clear();
                // Tops are rounded to a thousandth before the exact comparison. A top that comes
                // back as 100.0000001 instead of 100 is then equal, while a shift of 0.01 still
                // fails.
                o.top = std::round(o.top * 1000) / 1000;
            }
            for (ReportVariable& v : f->variables)
                v.uniqueId.clear();
        }
        QCOMPARE(back.header, form.header);
        // The sizes must agree before the loop, which indexes both lists by the length of the
        // expected one. A failed check leaves this helper at once, so the loop never runs past a
        // shorter list.
        QCOMPARE(back.bands.size(), form.bands.size());
        for (int i = 0; i < form.bands.size(); ++i)
            QVERIFY2(back.bands[i] == form.bands[i], qPrintable(QString::number(i)));
        // The same guard for the objects; the failure text gives the index, since the objects
        // themselves are not printed.
        QCOMPARE(back.objects.size(), form.objects.size());
        for (int i = 0; i < form.objects.size(); ++i)
            QVERIFY2(back.objects[i] == form.objects[i], qPrintable(QStringLiteral("object %1").arg(i)));
        QVERIFY(back.variables == form.variables);
        // Kept rows are the records that the form carries along without drawing them. Comparing
        // them proves that writing does not drop what the model has no object for.
        QCOMPARE(back.keptRows.size(), form.keptRows.size());
        QVERIFY(back.keptRows == form.keptRows);
    }

private Q_SLOTS:
    // Most slots read fixture files, so their presence is settled once before the first of them
    // runs.
    void initTestCase() { SKIP_OR_FAIL_WITHOUT_FIXTURES(); }

    void productsFormHasItsBandsAndObjects()
    {
        const ReportForm form = fixture(QStringLiteral("products.frx"));
        // The count comes first because the next lines index the bands directly.
        QCOMPARE(form.bands.size(), 3);
        QCOMPARE(form.bands[0].kind, ReportBand::Kind::PageHeader);
        QCOMPARE(form.bands[1].kind, ReportBand::Kind::Detail);
        QCOMPARE(form.bands[2].kind, ReportBand::Kind::PageFooter);
        QCOMPARE(form.bands[1].height, 21667.0);
        QCOMPARE(form.header.paperSize(), 9);
        QCOMPARE(form.header.orientation(), 0);
        QCOMPARE(form.header.fontFace, QStringLiteral("Arial"));
        QCOMPARE(count(form, ReportObject::Kind::Field), 4);
        QCOMPARE(count(form, ReportObject::Kind::Label), 6);
        QCOMPARE(count(form, ReportObject::Kind::Line), 1);
        QCOMPARE(count(form, ReportObject::Kind::Picture), 3);
        // Four font resources and the data environment are kept, not drawn.
        QCOMPARE(form.keptRows.size(), 5);

        // Objects are looked up by their expression, not by index, so these checks do not depend
        // on the order of records in the file.
        const ReportObject* cost = find(form, QStringLiteral("products.unit_cost"));
        QVERIFY(cost);
        QCOMPARE(cost->picture, QStringLiteral("@B$ 999999.99"));
        QCOMPARE(cost->dataType, QChar('N'));
        QCOMPARE(cost->band, 1);
        QCOMPARE(cost->fontSize, 10);
        QVERIFY(cost->pen.isDefault());
        // A label's expression holds its quotes, so the search text needs them too; labelText then
        // takes them off.
        const ReportObject* label = find(form, QStringLiteral("\"In Stock\""));
        QVERIFY(label);
        QCOMPARE(ReportForm::labelText(label->expression), QStringLiteral("In Stock"));
        QCOMPARE(label->fontStyle, 1);
        QCOMPARE(label->band, 1);
        const ReportObject* barcode = find(form, QStringLiteral("loEAN13.BarcodeImage(products.prod_EAN)"));
        QVERIFY(barcode);
        QCOMPARE(barcode->source, ReportObject::PictureSource::Expression);
        QCOMPARE(barcode->fit, ReportObject::PictureFit::Scale);
        // The rule under the header lies at the top of the detail band.
        for (const ReportObject& o : form.objects) {
            if (o.kind == ReportObject::Kind::Line) {
                QCOMPARE(o.band, 1);
                QVERIFY(o.top >= 0 && o.top < 500);
                QCOMPARE(o.penSize, 2);
            }
            // An object's top is measured from its own band, so top plus height must fit in that
            // band's height. In a detail band of 21667 the lower edge may reach 21668; the extra
            // unit allows for rounding. A top still measured from the start of the form would
            // break this in the later bands.
            QVERIFY2(o.top + o.height <= form.bands[o.band].height + 1, qPrintable(o.expression + o.name));
        }
    }

    void labelFormHasColumnsAndARoundedBox()
    {
        const ReportForm form = fixture(QStringLiteral("label.frx"));
        QCOMPARE(form.header.columns, 3);
        QCOMPARE(form.header.leftMargin, 3307.0);
        QCOMPARE(form.header.columnWidth, 25433.0);
        QCOMPARE(form.header.fontFace, QStringLiteral("Courier New"));
        // The kinds are gathered into one list so that a single comparison checks both which bands
        // there are and their order. The detail band lands at index 2, the number each object is
        // checked against below.
        QList<ReportBand::Kind> kinds;
        for (const ReportBand& b : form.bands)
            kinds.append(b.kind);
        QCOMPARE(kinds,
                 (QList<ReportBand::Kind> {ReportBand::Kind::PageHeader, ReportBand::Kind::ColumnHeader,
                                           ReportBand::Kind::Detail, ReportBand::Kind::ColumnFooter,
                                           ReportBand::Kind::PageFooter}));
        QCOMPARE(count(form, ReportObject::Kind::Box), 1);
        for (const ReportObject& o : form.objects) {
            QCOMPARE(o.band, 2);   // everything on the label itself
            if (o.kind == ReportObject::Kind::Box) {
                QCOMPARE(o.pen, (ReportObject::Color {192, 192, 192}));
                QVERIFY(o.transparent);
                // The box starts at the top edge of its band. The margin of 10 either way accepts
                // a small remainder, also a negative one.
                QVERIFY(qAbs(o.top) < 10);
            }
        }
    }

    void formsReadBackObjectForObject_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("products.frx") << QStringLiteral("products.frx");
        QTest::newRow("label.frx") << QStringLiteral("label.frx");
        // An empty source stands for the form built in code; the other rows name fixture files.
        QTest::newRow("every kind and property") << QString();
    }

    void formsReadBackObjectForObject()
    {
        QFETCH(QString, source);
        // The directory is declared before the forms are written and removes its files when the
        // slot ends, so each data row starts with no form file in place.
        QTemporaryDir dir;
        const ReportForm form = source.isEmpty() ? everything() : fixture(source);
        const ReportForm back = roundTrip(form, dir.filePath(QStringLiteral("form.frx")));
        sameForm(back, form);
        // Written once more over itself: the old memo file is replaced, not appended to.
        sameForm(roundTrip(back, dir.filePath(QStringLiteral("form.frx"))), form);
    }

    // Three different ways to fail: no file, a readable table without a form's structure, and a
    // file that is not a table. Each must be refused with the same opening words and its own path.
    void unreadableFormsAreRefusedNamingTheFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/ItemCard.frx");
        QTest::newRow("a table that is no form") << TestFixtures::path(QStringLiteral("frx/products.dbf"));
        QTest::newRow("not a table at all") << TestFixtures::path(QStringLiteral("frx/label.FRT"));
    }

    void unreadableFormsAreRefusedNamingTheFile()
    {
        QFETCH(QString, path);
        QString error;
        QVERIFY(!FrxReader::read(path, &error));
        // The message shows the path with the platform's separators, so the expected path is
        // converted before the search.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.startsWith(QStringLiteral("Форма отчета")), qPrintable(error));
    }

    void aFormWithoutItsMemoFileIsRefused()
    {
        QTemporaryDir dir;
        // Copying the .frx alone separates it from its memo file, which stays in the fixture
        // folder. The reader must refuse the form and mention the FRT, not return one with empty
        // texts.
        QFile::copy(TestFixtures::path(QStringLiteral("frx/label.frx")), dir.filePath(QStringLiteral("label.frx")));
        QString error;
        QVERIFY(!FrxReader::read(dir.filePath(QStringLiteral("label.frx")), &error));
        QVERIFY2(error.contains(QStringLiteral("FRT")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestFrxForm)
#include "tst_frxform.moc"
