// The window helpers over real widgets: the control bound to a data source, focusing a
// record field, free menu item numbers, scaling by a factor, character cells, pictures.
#include "ui/controls/widgethelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// The parent owns the edit, so no test deletes one; the source is kept as a dynamic property under
// the helpers' own key.
QLineEdit* boundEdit(QWidget* parent, const QString& source)
{
    auto* edit = new QLineEdit(parent);
    edit->setProperty(WidgetHelpers::kControlSource, source);
    return edit;
}

// Q_INVOKABLE puts Greet in the meta-object, so it can be called by name, and the counter shows
// how often that happened.
class Greeter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int greeted = 0;
    Q_INVOKABLE void Greet() { ++greeted; }
};

}   // namespace

class TestWidgetHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refByControlSource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");   // objectName, "" for none
        QTest::newRow("exact") << "record.name"
                               << "name";
        // "record.datemin" begins with "record.date", and its page was added to the form before
        // the edit bound to exactly "record.date". Walking into the page first therefore finds
        // datemin, and the later exact match does not win.
        QTest::newRow("prefix, depth first") << "RECORD.DATE"
                                             << "datemin";
        QTest::newRow("nested page") << "record.note"
                                     << "note";
        QTest::newRow("case ignored") << "Record.Name"
                                      << "name";
        QTest::newRow("none") << "record.missing"
                              << "";
        // An empty name is a prefix of every source, yet it must find nothing.
        QTest::newRow("empty name") << ""
                                    << "";
    }
    void refByControlSource()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        QWidget form;
        boundEdit(&form, QStringLiteral("record.name"))->setObjectName(QStringLiteral("name"));
        // Creation order matters here: children are searched in the order they were added, so the
        // page has to come before the "date" edit for the depth first row to mean anything.
        auto* page = new QWidget(&form);
        boundEdit(page, QStringLiteral("record.datemin"))->setObjectName(QStringLiteral("datemin"));
        auto* inner = new QWidget(page);
        boundEdit(inner, QStringLiteral("record.note"))->setObjectName(QStringLiteral("note"));
        boundEdit(&form, QStringLiteral("record.date"))->setObjectName(QStringLiteral("date"));

        QObject* result = WidgetHelpers::RefByControlSource(&form, name);
        // A null result becomes a null QString, which compares equal to the "" in the table.
        QCOMPARE(result ? result->objectName() : QString(), found);
        // A plain QObject is accepted as an argument but yields null, even for a name that would
        // be a valid prefix.
        QObject notAForm;
        QCOMPARE(WidgetHelpers::RefByControlSource(&notAForm, QStringLiteral("record")), nullptr);
    }

    void jumpToPrefersTheExactField()
    {
        QWidget form;
        // The longer name is created first, so a search by prefix alone would stop at datemax when
        // asked for "date".
        auto* first = boundEdit(&form, WidgetHelpers::recordSource(QStringLiteral("datemax")));
        auto* date = boundEdit(&form, WidgetHelpers::recordSource(QStringLiteral("date")));
        auto* other = boundEdit(&form, WidgetHelpers::recordSource(QStringLiteral("name")));
        form.show();
        // A widget reports focus only while its window is active, so the test waits for activation
        // before it checks any jump.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(WidgetHelpers::JumpTo(other, QStringLiteral("date")));
        QTRY_VERIFY(date->hasFocus());
        // No source equals "record.datem", so the prefix decides, ignoring case: "record.datemax"
        // gets the focus.
        QVERIFY(WidgetHelpers::JumpTo(other, QStringLiteral("DATEM")));
        QTRY_VERIFY(first->hasFocus());
        QVERIFY(!WidgetHelpers::JumpTo(other, QStringLiteral("missing")));
        QVERIFY(!WidgetHelpers::JumpTo(nullptr, QStringLiteral("date")));
    }

    void freeBar_data()
    {
        QTest::addColumn<QList<int>>("numbers");   // -1: an item without a number
        QTest::addColumn<int>("free");
        // The answer is the highest number plus one, not the first gap: 1, 2 and 5 give 6, not 3.
        QTest::newRow("1, 2 and 5") << QList<int> {1, 2, 5} << 6;
        QTest::newRow("unordered") << QList<int> {7, 3} << 8;
        // Items without a number count by position: two of them stand at 1 and 2, so 3 is free.
        QTest::newRow("positions") << QList<int> {-1, -1} << 3;
        // An empty menu gives 0 rather than 1, the same answer as for a menu name that is not
        // found.
        QTest::newRow("no items") << QList<int> {} << 0;
    }
    void freeBar()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, free);
        QMenu menu;
        menu.setObjectName(QStringLiteral("popDocs"));
        for (int number : numbers) {
            QAction* action = menu.addAction(QStringLiteral("item"));
            if (number >= 0)
                action->setProperty(WidgetHelpers::kBarNumber, number);
        }
        QCOMPARE(WidgetHelpers::FreeBar(&menu), free);
        // Lookup by name goes through the object name and ignores case; this menu has no parent
        // and must still be found.
        QCOMPARE(WidgetHelpers::FreeBar(QStringLiteral("POPDOCS")), free);
        QCOMPARE(WidgetHelpers::FreeBar(QStringLiteral("nosuchmenu")), 0);
    }

    void aspect()
    {
        QWidget form;
        form.resize(200, 100);
        // The form gets an explicit 8 point font, which the first label inherits because it sets
        // none of its own.
        QFont formFont = form.font();
        formFont.setPointSizeF(8);
        form.setFont(formFont);
        auto* label = new QLabel(QStringLiteral("Клиент"), &form);
        label->setGeometry(10, 20, 60, 16);
        auto* own = new QLabel(QStringLiteral("Итого"), &form);
        QFont ownFont = own->font();
        // A font set on the label itself no longer follows the form, so it has to be scaled
        // separately: 10 * 1.5 = 15.
        ownFont.setPointSizeF(10);
        own->setFont(ownFont);
        auto* inner = new QWidget(&form);
        inner->setGeometry(0, 40, 100, 50);
        auto* deep = new QLabel(inner);
        deep->setGeometry(4, 4, 20, 10);

        // A factor of 1 succeeds and leaves the size alone, so the next call still starts from 200
        // by 100.
        QVERIFY(WidgetHelpers::Aspect(&form, Decimal::fromInt(1)));
        QCOMPARE(form.size(), QSize(200, 100));

        QVERIFY(WidgetHelpers::Aspect(&form, *Decimal::parse(QStringLiteral("1.5"))));
        QCOMPARE(form.size(), QSize(300, 150));
        QCOMPARE(form.font().pointSizeF(), 12.0);
        QCOMPARE(label->geometry(), QRect(15, 30, 90, 24));
        QCOMPARE(label->font().pointSizeF(), 12.0);   // inherited once, not scaled twice
        QCOMPARE(own->font().pointSizeF(), 15.0);
        // Geometry is relative to the parent, so each level is multiplied once: y 40 becomes 60
        // here, and the nested label's 4 becomes 6.
        QCOMPARE(inner->geometry(), QRect(0, 60, 150, 75));
        QCOMPARE(deep->geometry(), QRect(6, 6, 30, 15));
    }

    void characterCells()
    {
        QWidget form;
        const QFontMetricsF metrics(form.font());
        // Pixels are whole while font metrics are fractional, so the quotient is only near 3;
        // rounding to no decimals absorbs the difference.
        QCOMPARE(WidgetHelpers::FoxelRow(&form, qRound(metrics.height() * 3)).rounded(0), Decimal::fromInt(3));
        QCOMPARE(WidgetHelpers::FoxelCol(&form, qRound(metrics.averageCharWidth() * 10)).rounded(0),
                 Decimal::fromInt(10));
        QCOMPARE(WidgetHelpers::FoxelRow(nullptr, 10), Decimal());
    }

    void iconsAndPictures()
    {
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // The index becomes part of the property name: item 2 is stored as "picture2", while a
        // call without an index uses plain "picture".
        QVERIFY(WidgetHelpers::Picture(&combo, QStringLiteral("images/b.png"), 2));
        QCOMPARE(combo.property("picture2").toString(), QStringLiteral("images/b.png"));
        QLabel label;
        QVERIFY(WidgetHelpers::Picture(&label, QStringLiteral("images/logo.png")));
        QCOMPARE(label.property("picture").toString(), QStringLiteral("images/logo.png"));
        QWidget window;
        QVERIFY(WidgetHelpers::Icon(&window, QStringLiteral("images/app.ico")));
        QCOMPARE(window.property("iconfile").toString(), QStringLiteral("images/app.ico"));
        QVERIFY(!WidgetHelpers::Icon(nullptr, QStringLiteral("x")));
    }

    void debugPopupAndToolbars()
    {
        QCOMPARE(WidgetHelpers::memoryUsageText(1234567), QStringLiteral("Memo usage : 1 234 567"));
        QCOMPARE(WidgetHelpers::memoryUsageText(999), QStringLiteral("Memo usage : 999"));
        QMenu debug;
        debug.addAction(QStringLiteral("first"));
        debug.addAction(QStringLiteral("second"));
        // The call returns false although it does its work: the first item's text is replaced by
        // the memory line and the second item stays as it was.
        QVERIFY(!WidgetHelpers::HookDebugPopup(&debug));
        QVERIFY(debug.actions().first()->text().startsWith(QStringLiteral("Memo usage : ")));
        QCOMPARE(debug.actions().last()->text(), QStringLiteral("second"));

        // Both windows are top level and visible, and differ only in their titles, so the title
        // decides which one is hidden.
        QWidget standard;
        standard.setWindowTitle(QStringLiteral("Standard"));
        standard.show();
        QWidget ours;
        ours.setWindowTitle(QStringLiteral("Амбар"));
        ours.show();
        QVERIFY(WidgetHelpers::HideAllToolbars());
        QVERIFY(!standard.isVisible());
        QVERIFY(ours.isVisible());
    }

    void lookAround()
    {
        QWidget window;
        auto* first = new Greeter(&window);
        auto* second = new Greeter(first);
        window.show();
        // The second object is a child of the first, so a count of 2 needs a search through nested
        // objects. Neither has an object name, which leaves the class name to match "greeter", and
        // case is ignored for both arguments.
        QCOMPARE(WidgetHelpers::LookAround(QStringLiteral("greet"), QStringLiteral("greeter")), 2);
        QCOMPARE(first->greeted, 1);
        QCOMPARE(second->greeted, 1);
        QCOMPARE(WidgetHelpers::LookAround(QStringLiteral("greet()"), QString()), 0);
    }
};

// Supplies main with the application object that has to exist before any widget is built.
QTEST_MAIN(TestWidgetHelpers)
#include "tst_widgethelpers.moc"
