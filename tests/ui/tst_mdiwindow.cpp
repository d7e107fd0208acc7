// The frame that the list windows share, on a window that only counts its saved layouts:
// closing by the operation or by the frame's close box keeps the layout once and takes
// the window away (discarding it takes it away without keeping the layout), a stored
// size never goes below the window's minimum, the place and state read back as they were
// set, in the main window's area or standing alone, and the window sees the keys of its
// grids first.
#include "ui/lists/mdiwindow.h"
#include "ui/lists/mygrid.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {

constexpr QSize kMinimum(120, 80);

class CountingWindow : public MdiWindow {
    Q_OBJECT
public:
    CountingWindow(QMdiArea* area, int& saved) : MdiWindow(nullptr), m_saved(saved) { attachTo(area); }

    void SaveView() override { ++m_saved; }
    QString clsid() const override { return QStringLiteral("Counting.View"); }
    // F2 is the window's own key.
    bool KeyPress(int key, Qt::KeyboardModifiers) override
    {
        keys << key;
        return key == Qt::Key_F2;
    }
    void take(MyGrid* grid) { takeKeysOf(grid); }

    QList<int> keys;

protected:
    QSize minimumFrame() const override { return kMinimum; }

private:
    int& m_saved;
};

void deleteTheDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}   // namespace

class TestMdiWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closingTakesTheWindowAway_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("layoutsKept");
        QTest::newRow("the operation") << "Close" << 1;
        QTest::newRow("the close box") << "close box" << 1;
        QTest::newRow("discarded by its owner") << "discard" << 0;
    }
    void closingTakesTheWindowAway()
    {
        QFETCH(QString, how);
        QFETCH(int, layoutsKept);
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        int saved = 0;
        QPointer<MdiWindow> window = new CountingWindow(&area, saved);
        QPointer<QMdiSubWindow> sub = window->subWindow();
        QVERIFY(sub);
        QCOMPARE(sub->minimumSize(), kMinimum);
        window->setCaption(QStringLiteral("Склад"));
        QCOMPARE(sub->windowTitle(), QStringLiteral("Склад"));
        sub->show();
        if (how == "close box")
            QVERIFY(sub->close());
        else if (how == "Close")
            QVERIFY(window->Close());
        else
            window->discard();
        QVERIFY(!sub->isVisible());
        QCOMPARE(saved, layoutsKept);
        deleteTheDeferred();
        QVERIFY(!sub);
        QVERIFY(!window);
        QCOMPARE(saved, layoutsKept);
    }

    void closingAloneTakesTheWindowAway()
    {
        int saved = 0;
        QPointer<MdiWindow> window = new CountingWindow(nullptr, saved);
        QVERIFY(!window->subWindow());
        window->show();
        QVERIFY(window->Close());
        QVERIFY(!window->isVisible());
        QCOMPARE(saved, 1);
        deleteTheDeferred();
        QVERIFY(!window);
    }

    void storedSizeKeepsTheMinimum_data()
    {
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<QSize>("stored");     // width x height
        QTest::addColumn<QSize>("expected");   // invalid: the size before
        for (const bool inArea : {true, false}) {
            const char* where = inArea ? "in the area" : "alone";
            QTest::addRow("%s: larger", where) << inArea << QSize(500, 300) << QSize(500, 300);
            QTest::addRow("%s: too small", where) << inArea << QSize(10, 10) << kMinimum;
            // No size stored (closed maximised before it was ever normal): the window keeps
            // the size it opened at rather than shrinking to its minimum.
            QTest::addRow("%s: nothing", where) << inArea << QSize(0, 0) << QSize();
            QTest::addRow("%s: too narrow", where) << inArea << QSize(50, 300) << QSize(120, 300);
            QTest::addRow("%s: too low", where) << inArea << QSize(400, 20) << QSize(400, 80);
        }
    }
    void storedSizeKeepsTheMinimum()
    {
        QFETCH(bool, inArea);
        QFETCH(QSize, stored);
        QFETCH(QSize, expected);
        QMdiArea area;
        area.resize(800, 600);
        int saved = 0;
        auto* window = new CountingWindow(inArea ? &area : nullptr, saved);
        std::unique_ptr<CountingWindow> alone(inArea ? nullptr : window);
        const QSize before(window->width(), window->height());
        const QSize shown = expected.isValid() ? expected : before;
        window->setSize(stored.height(), stored.width());
        QCOMPARE(QSize(window->width(), window->height()), shown);
        QWidget* frame = inArea ? static_cast<QWidget*>(window->subWindow()) : window;
        QCOMPARE(frame->size(), shown);
    }

    void placeAndStateReadBack_data()
    {
        QTest::addColumn<bool>("inArea");
        QTest::newRow("in the area") << true;
        QTest::newRow("alone") << false;
    }
    void placeAndStateReadBack()
    {
        QFETCH(bool, inArea);
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        int saved = 0;
        auto* window = new CountingWindow(inArea ? &area : nullptr, saved);
        std::unique_ptr<CountingWindow> alone(inArea ? nullptr : window);
        window->setPosition(30, 40);
        QCOMPARE(window->top(), 30);
        QCOMPARE(window->left(), 40);
        for (const int state : {int(WindowDescription::Minimised), int(WindowDescription::Maximised),
                                int(WindowDescription::Normal), int(WindowDescription::Maximised)}) {
            window->setState(state);
            QCOMPARE(window->state(), state);
            QCOMPARE(window->isMinimisedWindow(), state == WindowDescription::Minimised);
        }
        QCOMPARE(saved, 0);
    }

    void windowSeesTheKeysOfItsGrids()
    {
        int saved = 0;
        CountingWindow window(nullptr, saved);
        auto* taken = new MyGrid(&window);
        auto* other = new MyGrid(&window);
        window.take(taken);
        QKeyEvent own(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QKeyEvent passed(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QCoreApplication::sendEvent(taken, &own);
        QCoreApplication::sendEvent(taken, &passed);
        QCoreApplication::sendEvent(other, &own);
        QCOMPARE(window.keys, (QList<int> {Qt::Key_F2, Qt::Key_F3}));
    }
};

QTEST_MAIN(TestMdiWindow)
#include "tst_mdiwindow.moc"
