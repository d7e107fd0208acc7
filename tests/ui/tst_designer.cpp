// The report form designer: a real form copied from the sample files edited with the keys,
// the mouse and the property editor, undone, saved, read back and printed to PDF; closing
// with changes; the designer reached from a document's print and from the preview.
#include "app/scriptedinterface.h"
#include "core/dbftable.h"
#include "core/globals.h"
#include "reports/frxreader.h"
#include "reports/reportdevices.h"
#include "reports/reportrun.h"
#include "support/testfixtures.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/reports/designercanvas.h"
#include "ui/reports/designerdocument.h"
#include "ui/reports/designerproperties.h"
#include "ui/reports/designerwindow.h"
#include "ui/reports/reportdevicesui.h"
#include "ui/shell/interface.h"
#include "ui/shell/interfaceitems.h"
#include "ui/shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

namespace {

// The distance one arrow key press moves an object, in the form's own units; the checks below
// multiply it by the number of presses.
const double kPixel = DesignerDocument::kPixel;

// Returns the index of the first object of the kind, or -1 when there is none. An empty expression
// matches any object of that kind. A label's expression keeps its quotes, so the label In Stock
// has to be asked for as "\"In Stock\"".
int find(const ReportForm& form, ReportObject::Kind kind, const QString& expression = QString())
{
    for (int i = 0; i < form.objects.size(); ++i) {
        if (form.objects[i].kind == kind && (expression.isEmpty() || form.objects[i].expression == expression))
            return i;
    }
    return -1;
}

// Runs the external pdftotext and returns the page text in its printed layout. A failure comes
// back as a text in angle brackets rather than as an error, so the caller's contains() check fails
// and the message shows up in the test output.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext could not read %1>").arg(pdf);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A mouse event with the button held, as the window system sends it during a drag.
void mouse(QWidget* widget, QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = {})
{
    // On a release Qt's buttons() no longer includes the button that went up, while button() still
    // names it; a press and a move carry the left button as held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Sends two moves, one halfway and one at the end, so that a drag consists of several move events.
// The undo test relies on this to show that they make up a single step.
void drag(QWidget* widget, const QPointF& from, const QPointF& to)
{
    mouse(widget, QEvent::MouseButtonPress, from);
    mouse(widget, QEvent::MouseMove, (from + to) / 2);
    mouse(widget, QEvent::MouseMove, to);
    mouse(widget, QEvent::MouseButtonRelease, to);
}

// Calls `act` with the first top-level widget of type T once it is shown.
template <typename T> void whenShown(std::function<void(T*)> act, int tries = 200)
{
    // Looks again every 20 ms, so the default 200 further tries give a window about four seconds
    // to appear, after which it gives up silently. Since it runs on timers it also fires inside
    // the event loop of a modal dialog. Callers must therefore arm it before the call that blocks,
    // and must check afterwards that `act` really ran.
    QTimer::singleShot(20, [act, tries] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible()) {
                act(found);
                return;
            }
        }
        if (tries > 0)
            whenShown<T>(act, tries - 1);
    });
}

}   // namespace

// Each test opens its own window on a fresh copy of the sample form and drives it by the canvas,
// the property editor or the toolbar actions. It then looks at the document, the file on disk or
// the printed text. Questions and held modifiers go through the scripted interface, so no test
// waits for a person.
class TestDesigner : public QObject {
    Q_OBJECT

private:
    // Holds the Reports folder and the printed PDF; the folder is deleted together with the test
    // object.
    QTemporaryDir m_dir;
    // Stands in for the user: it gives the answers to questions, reports the held modifiers and
    // records the messages. init() does not clear the record, so the tests compare its size with
    // one taken beforehand.
    ScriptedInterface m_ui;

    QString reports() const { return m_dir.filePath(QStringLiteral("Reports")); }
    QString formPath() const { return QDir(reports()).filePath(QStringLiteral("products.frx")); }

    // The sample form and its table, fresh in the reports folder.
    void copyFixtures()
    {
        QDir().mkpath(reports());
        for (const char* name : {"products.frx", "products.FRT", "products.dbf"}) {
            const QString target = QDir(reports()).filePath(QString::fromLatin1(name));
            // QFile::copy does not overwrite, so a copy left by the previous test has to go first
            // or the copying fails.
            QFile::remove(target);
            QVERIFY(QFile::copy(TestFixtures::path(QStringLiteral("frx/") + QString::fromLatin1(name)), target));
            // A copy takes over the permissions of its source. With read-only sample files the
            // designer could not save the form without this.
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    ReportRun::Request request() const
    {
        // Only the form's path and the title are set; the remaining members keep their defaults.
        ReportRun::Request request;
        request.formfile = formPath();
        request.title = QStringLiteral("Товары");
        return request;
    }

    // The saved form printed over the sample table.
    QString printed()
    {
        // Loads the form from disk again instead of taking it from a window, so it shows what was
        // really saved. Errors are returned as the text, which makes the caller's check fail with
        // the reason in its output.
        DbfTable table;
        if (!table.open(QDir(reports()).filePath(QStringLiteral("products.dbf"))))
            return QStringLiteral("<no table>");
        ReportRun run;
        QString error;
        if (!run.load(request(), ReportData::fromDbf(table), &error))
            return error;
        const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
        if (!run.writePdf(pdf, &error))
            return error;
        return pdfText(pdf);
    }

    // Asks the canvas for the rectangle at each call, so the result follows an object that has
    // been moved. A point stored before an edit may no longer lie on the object.
    static QPointF centre(const DesignerWindow& window, int object)
    {
        return window.canvas()->objectRect(object).center();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come first: without the sample files there is nothing for copyFixtures() to copy.
        SKIP_OR_FAIL_WITHOUT_FIXTURES();
        UserInterface::setCurrent(&m_ui);
        ReportDevices::setCurrent(&ReportDevicesUi::instance());
    }

    // Runs before every test function and every data row. The copy puts back a form that an
    // earlier test has saved over, and the reports folder is set after resetGlobals() so that the
    // reset cannot undo it.
    void init()
    {
        copyFixtures();
        resetGlobals();
        globals().reports = reports();
        m_ui.holdModifiers(Qt::NoModifier);
    }

    // m_ui is a member of this object, so the global pointer to it is cleared before the object
    // goes away.
    void cleanupTestCase()
    {
        ReportDevices::setCurrent(nullptr);
        UserInterface::setCurrent(nullptr);
    }

    void editsAreSavedReadBackAndPrinted()
    {
        DesignerWindow window(request());
        QString error;
        QVERIFY2(window.open(&error), qPrintable(error));
        window.show();
        DesignerDocument& doc = *window.document();
        // A copy, not a reference: it keeps the form as read while the document changes, and is
        // the base for the comparisons below.
        const ReportForm original = doc.form();
        DesignerCanvas* canvas = window.canvas();
        // Compared again after saving, to show that neither the edits nor the save raised a
        // message.
        const qsizetype messages = m_ui.messages().size();

        // Picked with the mouse, moved three pixels right and one down with the arrows.
        const int label = find(original, ReportObject::Kind::Label, QStringLiteral("\"In Stock\""));
        QVERIFY(label >= 0);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(window, label).toPoint());
        QCOMPARE(doc.selection(), QList<int> {label});
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(canvas, key);
        const ReportObject& moved = doc.form().objects[label];
        QCOMPARE(moved.band, original.objects[label].band);
        QVERIFY(qAbs(moved.left - (original.objects[label].left + 3 * kPixel)) < 0.01);
        QVERIFY(qAbs(moved.top - (original.objects[label].top + kPixel)) < 0.01);

        // Its text typed into the property editor.
        auto* text = window.properties()->findChild<QLineEdit*>(QStringLiteral("text"));
        QVERIFY(text && text->isVisibleTo(&window));
        // The editor shows a label's text without the quotes its expression carries, and puts them
        // back on commit, as the check after Return shows.
        QCOMPARE(text->text(), QStringLiteral("In Stock"));
        text->setText(QStringLiteral("На складе"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(doc.form().objects[label].expression, QStringLiteral("\"На складе\""));

        // A field added to the page footer, its expression typed.
        const int footer = original.band(ReportBand::Kind::PageFooter);
        // The band is selected first because the tool puts the new object into the selected band.
        doc.selectBand(footer);
        window.tool(QStringLiteral("field"))->trigger();
        // New objects are appended, so the index of the added field equals the old object count.
        const int field = int(original.objects.size());
        QCOMPARE(doc.selection(), QList<int> {field});
        QCOMPARE(doc.form().objects[field].band, footer);
        // Unlike a label, a field takes what is typed as its expression, so the quotes are part of
        // the input and make it a constant string.
        text->setText(QStringLiteral("\"Главный бухгалтер\""));
        // QLineEdit::setText does not emit editingFinished, so the signal that commits the text is
        // sent by hand.
        Q_EMIT text->editingFinished();

        // The rule under the header deleted with the Delete key.
        const int line = find(doc.form(), ReportObject::Kind::Line);
        QVERIFY(line >= 0);
        doc.select({line});
        QTest::keyClick(canvas, Qt::Key_Delete);
        // The sample form has a single line object, so none is left. Deleting takes the object out
        // of the list, which may shift the indexes behind it; the indexes found above are not used
        // after this point.
        QCOMPARE(find(doc.form(), ReportObject::Kind::Line), -1);
        QVERIFY(doc.selection().isEmpty());

        // The page header made taller through the editor, the detail band too; the last undone.
        const int header = original.band(ReportBand::Kind::PageHeader);
        doc.selectBand(header);
        auto* height = window.properties()->findChild<QDoubleSpinBox*>(QStringLiteral("bandHeight"));
        QVERIFY(height && height->isVisibleTo(&window));
        // The spin box works in its own display unit; DesignerProperties::units() turns the 5 into
        // the form's units for the check.
        height->setValue(height->value() + 5);
        const double taller = doc.form().bands[header].height;
        // The tolerance is much wider than elsewhere because a QDoubleSpinBox rounds its value to
        // the decimals it shows, so the height read from it is not exactly the original one.
        QVERIFY(qAbs(taller - (original.bands[header].height + DesignerProperties::units(5))) < 20);
        const int detail = original.band(ReportBand::Kind::Detail);
        doc.selectBand(detail);
        // With a band selected instead of an object, the Down key makes the band taller.
        QTest::keyClick(canvas, Qt::Key_Down);
        QVERIFY(doc.form().bands[detail].height > original.bands[detail].height);
        // Only the last step, the detail band's height, may go back; the header's new height has
        // to stay.
        window.tool(QStringLiteral("undo"))->trigger();
        QCOMPARE(doc.form().bands[detail].height, original.bands[detail].height);
        QCOMPARE(doc.form().bands[header].height, taller);
        QVERIFY(doc.isModified());

        window.tool(QStringLiteral("save"))->trigger();
        QVERIFY(!doc.isModified());
        QCOMPARE(m_ui.messages().size(), messages);

        // The file holds what the designer shows, object for object.
        const std::optional<ReportForm> back = FrxReader::read(formPath(), &error);
        QVERIFY2(back, qPrintable(error));
        const ReportForm& shown = doc.form();
        QCOMPARE(back->bands.size(), shown.bands.size());
        for (int i = 0; i < shown.bands.size(); ++i)
            QVERIFY(qAbs(back->bands[i].height - shown.bands[i].height) < 0.01);
        QCOMPARE(back->objects.size(), shown.objects.size());
        QCOMPARE(back->objects.size(), original.objects.size());   // one added, one deleted
        for (int i = 0; i < shown.objects.size(); ++i) {
            const ReportObject& a = back->objects[i];
            const ReportObject& b = shown.objects[i];
            // Names the object by index and expression, so that a failing check in the loop tells
            // which one differs.
            const QByteArray where = QByteArray::number(i) + ' ' + b.expression.toUtf8();
            QVERIFY2(a.kind == b.kind && a.band == b.band, where.constData());
            QCOMPARE(a.expression, b.expression);
            QCOMPARE(a.picture, b.picture);
            QCOMPARE(a.fontFace, b.fontFace);
            QCOMPARE(a.fontSize, b.fontSize);
            QCOMPARE(a.fontStyle, b.fontStyle);
            QCOMPARE(a.alignment, b.alignment);
            const std::pair<double, double> places[] = {
                {a.left, b.left}, {a.top, b.top}, {a.width, b.width}, {a.height, b.height}};
            // Positions and sizes are doubles that went through the file, hence a tolerance
            // instead of equality.
            for (const auto& [x, y] : places)
                QVERIFY2(qAbs(x - y) < 0.01, where.constData());
        }
        // Compared with the form as first read rather than with the edited one, so it fails
        // whether an edit or the save altered these rows.
        QVERIFY(back->keptRows == original.keptRows);

        const QString text2 = printed();
        QVERIFY2(text2.contains(QStringLiteral("На складе")), qPrintable(text2));
        QVERIFY2(!text2.contains(QStringLiteral("In Stock")), qPrintable(text2));
        QVERIFY2(text2.contains(QStringLiteral("Главный бухгалтер")), qPrintable(text2));
    }

    void theMouseMovesResizesAndSetsBandHeights()
    {
        DesignerWindow window(request());
        QString error;
        QVERIFY2(window.open(&error), qPrintable(error));
        window.show();
        DesignerDocument& doc = *window.document();
        DesignerCanvas* canvas = window.canvas();
        const ReportForm original = doc.form();
        const int label = find(original, ReportObject::Kind::Label, QStringLiteral("\"In Stock\""));
        // Canvas pixels per form unit: a drag of 24 pixels has to move the object by 24 / scale
        // units.
        const double scale = DesignerCanvas::kScale;

        const QPointF from = centre(window, label);
        drag(canvas, from, from + QPointF(24, 0));
        QCOMPARE(doc.undoStack()->count(), 1);   // a drag is one step, however many moves
        QVERIFY(qAbs(doc.form().objects[label].left - (original.objects[label].left + 24 / scale)) < 0.01);

        // The handle at the bottom right corner resizes.
        const QRectF rect = canvas->objectRect(label);
        drag(canvas, rect.bottomRight(), rect.bottomRight() + QPointF(10, 5));
        QVERIFY(qAbs(doc.form().objects[label].width - (original.objects[label].width + 10 / scale)) < 0.01);
        QVERIFY(qAbs(doc.form().objects[label].height - (original.objects[label].height + 5 / scale)) < 0.01);

        // Dragged down below its band's bar it belongs to the next band.
        const int footer = original.band(ReportBand::Kind::PageFooter);
        // A band's bar lies below the band, so the bar of the band before the footer is the
        // footer's upper edge, and a point 10 pixels under it is inside the footer.
        const QPointF into = canvas->barRect(footer - 1).bottomLeft() + QPointF(0, 10);
        // The x stays at the label's centre, so the drag is purely vertical and only the band
        // decides the result.
        drag(canvas, centre(window, label), QPointF(centre(window, label).x(), into.y()));
        QCOMPARE(doc.form().objects[label].band, footer);

        // A band's bar dragged down makes the band taller; it never goes above what it holds.
        const int header = original.band(ReportBand::Kind::PageHeader);
        // Near the bar's right end, where no object lies over it.
        const QPointF bar(canvas->barRect(header).right() - 3, canvas->barRect(header).center().y());
        drag(canvas, bar, bar + QPointF(0, 30));
        QVERIFY(qAbs(doc.form().bands[header].height - (original.bands[header].height + 30 / scale)) < 0.01);
        QCOMPARE(doc.selectedBand(), header);
        // The bar has moved down with the taller band, so its y is read again while x is kept.
        // Dragging to y = 0 asks for far less than the band can have, and the height stops at
        // lowestHeight().
        drag(canvas, QPointF(bar.x(), canvas->barRect(header).center().y()), QPointF(bar.x(), 0));
        QCOMPARE(doc.form().bands[header].height, DesignerDocument::lowestHeight(doc.form(), header));

        // Shift and a click add to the selection; the arrows move both.
        const int field = find(original, ReportObject::Kind::Field);
        // Clears the selection left by the drags, so the list below holds just the two clicked
        // objects, in the order of the clicks.
        doc.select({});
        QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(window, field).toPoint());
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, centre(window, label).toPoint());
        QCOMPARE(doc.selection(), (QList<int> {field, label}));
        // Taken here and not at the start, because the label has already been dragged, resized and
        // given another band.
        const ReportForm before = doc.form();
        QTest::keyClick(canvas, Qt::Key_Left);
        for (int i : {field, label})
            QVERIFY(qAbs(doc.form().objects[i].left - (before.objects[i].left - kPixel)) < 0.01);
        // Shift and an arrow make them wider.
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(qAbs(doc.form().objects[field].width - (before.objects[field].width + kPixel)) < 0.01);

        // Everything undone gives the form as it was read.
        while (doc.undoStack()->canUndo())
            doc.undoStack()->undo();
        // Compares the whole form, so a step that failed to restore any compared member would
        // show. Being back at the state as read also clears the modified mark.
        QVERIFY(doc.form() == original);
        QVERIFY(!doc.isModified());
    }

    void thePropertyEditorSetsFontAlignmentAndPicture()
    {
        DesignerWindow window(request());
        QString error;
        QVERIFY2(window.open(&error), qPrintable(error));
        window.show();
        DesignerDocument& doc = *window.document();
        const int field = find(doc.form(), ReportObject::Kind::Field, QStringLiteral("products.unit_cost"));
        QVERIFY(field >= 0);
        doc.select({field});
        // Kept for the check after the undo, when the alignment must be the one the sample form
        // came with.
        const ReportObject::Alignment aligned = doc.form().objects[field].alignment;
        DesignerProperties* p = window.properties();
        auto* picture = p->findChild<QLineEdit*>(QStringLiteral("picture"));
        QCOMPARE(picture->text(), QStringLiteral("@B$ 999999.99"));
        picture->setText(QStringLiteral("999 999.99"));
        // setText alone commits nothing; the editor takes the picture when this signal arrives.
        Q_EMIT picture->editingFinished();
        p->findChild<QComboBox*>(QStringLiteral("face"))->setCurrentText(QStringLiteral("Times New Roman"));
        auto* size = p->findChild<QSpinBox*>(QStringLiteral("size"));
        size->setValue(11);
        size->setValue(12);   // one step with the one before
        // Index 2 is the centred alignment, as the check on the object below confirms.
        p->findChild<QComboBox*>(QStringLiteral("alignment"))->setCurrentIndex(2);
        // The bold box is found by its caption. If no box had it, nothing would be ticked and both
        // the style check and the step count below would fail.
        for (QCheckBox* box : p->findChildren<QCheckBox*>()) {
            if (box->text() == QStringLiteral("Жирный"))
                box->setChecked(true);
        }
        const ReportObject& o = doc.form().objects[field];
        QCOMPARE(o.picture, QStringLiteral("999 999.99"));
        QCOMPARE(o.fontFace, QStringLiteral("Times New Roman"));
        QCOMPARE(o.fontSize, 12);
        QCOMPARE(o.alignment, ReportObject::Alignment::Center);
        // Bit 1 of the font style is bold; the other bits are left out of the check.
        QVERIFY(o.fontStyle & 1);
        // Picture, face, size, alignment and bold make five; the two size changes, 11 and then 12,
        // count as one.
        QCOMPARE(doc.undoStack()->count(), 5);
        // The two undos take back bold and then the alignment, in reverse order of the edits, so
        // the size of 12 from the step before them stays.
        doc.undoStack()->undo();
        doc.undoStack()->undo();
        QVERIFY(!(doc.form().objects[field].fontStyle & 1));
        QCOMPARE(doc.form().objects[field].alignment, aligned);
        QCOMPARE(doc.form().objects[field].fontSize, 12);
        // The editor shows the object as it now is.
        QCOMPARE(p->findChild<QComboBox*>(QStringLiteral("alignment"))->currentIndex(), int(aligned));
    }

    void closingWithChangesAsks()
    {
        // The raw bytes of the form on disk, read once before any window opens; each case compares
        // the file with them after closing.
        const QByteArray before = [this] {
            QFile f(formPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // One answer to the question, with whether the window should then close and whether the
        // file should have changed.
        struct Case {
            int answer;
            bool closes;
            bool saved;
        };
        // Yes comes last because it rewrites the file. Cancel and No leave it as it was, so one
        // reading of `before` serves all three cases.
        for (const Case& c : {Case {UserInterface::Cancel, false, false}, Case {UserInterface::No, true, false},
                              Case {UserInterface::Yes, true, true}}) {
            DesignerWindow window(request());
            QString error;
            QVERIFY2(window.open(&error), qPrintable(error));
            window.show();
            // Any change will do; adding a box is enough to make the document modified and the
            // close ask.
            window.document()->add(ReportObject::Kind::Box, 0);
            bool closed = false;
            connect(&window, &DesignerWindow::closed, this, [&closed] { closed = true; });
            const qsizetype asked = m_ui.messages().size();
            // Set before close(), which asks the question during the call.
            m_ui.answer(c.answer);
            window.close();
            // Exactly one question per close, whichever answer is given.
            QCOMPARE(m_ui.messages().size(), asked + 1);
            QVERIFY(m_ui.messages().back().text.startsWith(QStringLiteral("Сохранить изменения в форме")));
            QCOMPARE(closed, c.closes);
            QFile f(formPath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll() != before, c.saved);
        }
    }

    // The action is the number passed to print(). Row by row: 2 opens the designer by itself,
    // while 0 and 1, printing and preview, open it only because of the modifiers held.
    void aDocumentsPrintOpensTheDesignerWithTheMenuSwapped_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("edit") << 2 << int(Qt::NoModifier);
        QTest::newRow("print with Ctrl") << 0 << int(Qt::ControlModifier);
        QTest::newRow("preview with Ctrl and Shift") << 1 << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void aDocumentsPrintOpensTheDesignerWithTheMenuSwapped()
    {
        QFETCH(int, action);
        QFETCH(int, modifiers);
        MainWindow main;
        InterFace face(&main);
        InterfaceItems::add(face);
        face.Show();
        main.show();
        QMenu* file = face.popupMenu(QStringLiteral("File"));
        // The very action pointers in their order, so the check at the end shows that the same
        // menu items came back, not just equal texts.
        const QList<QAction*> before = file->actions();
        const qsizetype pads = main.menuBar()->actions().size();
        DocumentWindowsUi windows(main.mdiArea());
        m_ui.holdModifiers(Qt::KeyboardModifiers(modifiers));
        QStringList during;
        QString viewPad;
        bool inArea = false;
        // print() does not return until the designer is closed, so everything seen while it is
        // open is gathered from this timer, which fires in the event loop running meanwhile. The
        // locals captured by reference live on, as the test function is still inside print().
        // Without a designer the lambda leaves at once and the checks on inArea and the items
        // fail.
        QTimer::singleShot(0, [&] {
            DesignerWindow* designer = ReportDevicesUi::instance().designer();
            if (!designer)
                return;
            // Each item becomes its text and shortcut joined by a bar, for example
            // "&Печать...|F5"; one without a shortcut ends in the bar.
            for (QAction* a : file->actions())
                during << a->text() + '|' + a->shortcut().toString();
            // viewPad is filled only when exactly one pad has been added, and stays empty
            // otherwise, which fails the comparison below.
            if (main.menuBar()->actions().size() == pads + 1)
                viewPad = main.menuBar()->actions().back()->text() + '|'
                    + main.menuBar()->actions().back()->menu()->actions().value(0)->text();
            inArea = main.mdiArea()->subWindowList().size() == 1;
            // Closing the designer lets print() return; nothing was edited, so there are no
            // changes to ask about.
            designer->close();
        });
        const std::optional<Value> result =
            windows.print({QStringLiteral("products"), QStringLiteral("Товары"), {}, {}}, action);
        m_ui.holdModifiers(Qt::NoModifier);
        QVERIFY(result);
        QCOMPARE(*result, Value(true));
        QVERIFY(inArea);
        for (const char* item : {"&Настройки принтера|", "&Предварительный просмотр|Shift+F5", "&Печать...|F5"})
            QVERIFY2(during.contains(QString::fromUtf8(item)), qPrintable(during.join(';')));
        QVERIFY2(!during.contains(QStringLiteral("Настройка формы отчета|")), qPrintable(during.join(';')));
        QCOMPARE(viewPad, QStringLiteral("&View|Toolbars…"));
        // Once the designer is closed the File menu, the number of pads and the designer pointer
        // must be as they were before printing.
        QCOMPARE(file->actions(), before);
        QCOMPARE(main.menuBar()->actions().size(), pads);
        QCOMPARE(ReportDevicesUi::instance().designer(), nullptr);
        // Waits instead of checking once, since the subwindow may be removed only when events are
        // processed after the close.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
    }

    void thePreviewOpensTheDesignerAndShowsTheSavedForm()
    {
        DbfTable table;
        QVERIFY(table.open(QDir(reports()).filePath(QStringLiteral("products.dbf"))));
        ReportRun run;
        QString error;
        QVERIFY2(run.load(request(), ReportData::fromDbf(table), &error), qPrintable(error));
        int previews = 0;
        // Starts as true, so the test also fails when the callback for the inner preview never
        // runs.
        bool offeredInside = true;
        // Declared apart from its assignment because the lambda refers to itself by reference, to
        // be armed again for the next preview.
        std::function<void(QPrintPreviewDialog*)> onPreview;
        onPreview = [&](QPrintPreviewDialog* dialog) {
            ++previews;
            QAction* design = dialog->findChild<QAction*>(QStringLiteral("designer"));
            // The first preview goes on to the designer. The second, or one without the designer
            // action, is just rejected, which ends the chain and lets preview() return.
            if (previews > 1 || !design) {
                dialog->reject();
                return;
            }
            // Armed before trigger() below, so the designer is dealt with even while that call is
            // running an event loop of its own.
            whenShown<DesignerWindow>([&](DesignerWindow* designer) {
                DesignerDocument& doc = *designer->document();
                const int label = find(doc.form(), ReportObject::Kind::Label, QStringLiteral("\"In Stock\""));
                doc.select({label});
                doc.editCurrent(QStringLiteral("Текст"),
                                [](ReportObject& o) { o.expression = ReportForm::quoted(QStringLiteral("Остаток")); });
                // A preview from inside the designer offers no second designer.
                whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* inner) {
                    // The designer's own preview is also a QPrintPreviewDialog; this callback
                    // looks for the action and rejects the dialog so that designer->preview() can
                    // come back.
                    offeredInside = inner->findChild<QAction*>(QStringLiteral("designer")) != nullptr;
                    inner->reject();
                });
                designer->preview();
                // Saved before closing, so the close has no changes to ask about and the run can
                // take the new label from the file.
                designer->save();
                designer->close();
                // Waits for the preview after the designer has closed; it is counted as the second
                // and rejected.
                whenShown<QPrintPreviewDialog>(onPreview);
            });
            design->trigger();
        };
        whenShown<QPrintPreviewDialog>(onPreview);
        QVERIFY(ReportDevicesUi::instance().preview(run));
        // One preview before the designer and one after it; the inner one has its own callback and
        // is not counted.
        QCOMPARE(previews, 2);
        QVERIFY(!offeredInside);
        // The run passed to preview() now holds the edited label, so the saved form was loaded
        // back into it.
        QVERIFY(find(run.form(), ReportObject::Kind::Label, QStringLiteral("\"Остаток\"")) >= 0);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
