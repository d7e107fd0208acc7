/*
 * Puts a canvas and a property editor around one shared form document and adds the tools that work
 * on it. Both views hold the same document, so a change made in either reaches the other through
 * it. The constructor builds the window, and open() then reads the form named in the request and
 * fits the canvas to it. Preview and print run over the form in memory, so unsaved edits are
 * included. Closing asks about unsaved changes and emits closed() only once it is accepted.
 */
#include "ui/reports/designerwindow.h"

#include "app/userinterface.h"
#include "reports/reportdevices.h"
#include "ui/dialogs/printers.h"
#include "ui/reports/designercanvas.h"
#include "ui/reports/designerdocument.h"
#include "ui/reports/designerproperties.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

DesignerWindow::DesignerWindow(const ReportRun::Request& request, QWidget* parent)
    : QMainWindow(parent), m_request(request), m_document(new DesignerDocument(this)),
      m_canvas(new DesignerCanvas(m_document)), m_properties(new DesignerProperties(m_document))
{
    auto* scroll = new QScrollArea(this);
    // The canvas is made without a parent; the scroll area takes ownership of it here, as the dock
    // does below with the property editor.
    scroll->setWidget(m_canvas);
    scroll->setBackgroundRole(QPalette::Dark);
    setCentralWidget(scroll);
    auto* dock = new QDockWidget(QStringLiteral("Свойства"), this);
    dock->setObjectName(QStringLiteral("properties"));
    // Movable only: the user can neither close nor float the property editor.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    dock->setWidget(m_properties);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    buildTools();
    connect(m_canvas, &DesignerCanvas::activated, m_properties, &DesignerProperties::editText);
    // The star in the title follows the undo stack's clean state, so undoing back to the saved
    // form can remove it too.
    connect(m_document->undoStack(), &QUndoStack::cleanChanged, this, &DesignerWindow::refreshTitle);
    resize(1000, 700);
}

QString DesignerWindow::caption() const
{
    return QStringLiteral("Конструктор отчета - ") + QFileInfo(m_request.formfile).fileName();
}

void DesignerWindow::refreshTitle()
{
    setWindowTitle(caption() + (m_document->isModified() ? QStringLiteral(" *") : QString()));
}

bool DesignerWindow::open(QString* error)
{
    if (!m_document->open(m_request.formfile, error))
        return false;
    // The scroll area does not resize its widget by itself, so the canvas takes its size here,
    // once the form that determines it has been read.
    m_canvas->resize(m_canvas->sizeHint());
    // The title is set directly, since a freshly read form need not change the clean state and so
    // may send no signal.
    refreshTitle();
    return true;
}

// Makes a toolbar button that tool() can find by its object name. An empty key leaves it without a
// shortcut.
QAction* DesignerWindow::addTool(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key)
{
    QAction* action = bar->addAction(text);
    action->setObjectName(name);
    action->setShortcut(key);
    // Keys of the designer's own work only while it is the window worked in.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context counts from the widgets that hold the action. Adding it to the window
    // as well as the bar lets the key work while the focus is in the canvas or the property
    // editor.
    addAction(action);
    return action;
}

void DesignerWindow::buildTools()
{
    QToolBar* form = addToolBar(QStringLiteral("Форма"));
    form->setObjectName(QStringLiteral("formTools"));
    QToolBar* objects = addToolBar(QStringLiteral("Объекты"));
    objects->setObjectName(QStringLiteral("objectTools"));
    // Kept for chooseToolbars(), which offers the bars in this order.
    m_bars = {form, objects};
    QUndoStack* undo = m_document->undoStack();
    connect(addTool(form, QStringLiteral("save"), QStringLiteral("Сохранить"), QKeySequence::Save), &QAction::triggered,
            this, &DesignerWindow::save);
    QAction* back = addTool(form, QStringLiteral("undo"), QStringLiteral("Отменить"), QKeySequence::Undo);
    connect(back, &QAction::triggered, undo, &QUndoStack::undo);
    connect(undo, &QUndoStack::canUndoChanged, back, &QAction::setEnabled);
    // The stack reports only changes of this state, so the button has to start disabled by hand;
    // the same goes for redo.
    back->setEnabled(false);
    QAction* again = addTool(form, QStringLiteral("redo"), QStringLiteral("Повторить"), QKeySequence::Redo);
    connect(again, &QAction::triggered, undo, &QUndoStack::redo);
    connect(undo, &QUndoStack::canRedoChanged, again, &QAction::setEnabled);
    again->setEnabled(false);
    form->addSeparator();
    // Preview and print keep F5 for the main menu, which carries them while the designer is open.
    connect(addTool(form, QStringLiteral("preview"), QStringLiteral("Просмотр")), &QAction::triggered, this,
            &DesignerWindow::preview);
    connect(addTool(form, QStringLiteral("print"), QStringLiteral("Печать")), &QAction::triggered, this,
            &DesignerWindow::print);

    const QList<QPair<ReportObject::Kind, QPair<const char*, const char*>>> kinds = {
        {ReportObject::Kind::Label, {"label", "Надпись"}},
        {ReportObject::Kind::Field, {"field", "Поле"}},
        {ReportObject::Kind::Line, {"line", "Линия"}},
        {ReportObject::Kind::Box, {"box", "Прямоугольник"}}};
    for (const auto& [kind, names] : kinds) {
        // The kind is copied into the handler by name because a structured binding cannot be
        // captured directly in C++17, and the handler outlives the loop.
        connect(addTool(objects, QString::fromLatin1(names.first), QString::fromUtf8(names.second)),
                &QAction::triggered, this, [this, kind = kind] { addObject(kind); });
    }
    objects->addSeparator();
    connect(addTool(objects, QStringLiteral("delete"), QStringLiteral("Удалить")), &QAction::triggered, m_document,
            &DesignerDocument::removeSelection);
}

// The search goes through the toolbars' children too, where the actions live; an unknown name
// gives null.
QAction* DesignerWindow::tool(const QString& name) const { return findChild<QAction*>(name); }

void DesignerWindow::addObject(ReportObject::Kind kind)
{
    const int index = m_document->add(kind, m_document->targetBand());
    // A negative index means nothing was added. Only labels and fields have a text to type, so
    // lines and boxes leave the focus where it was.
    if (index >= 0 && (kind == ReportObject::Kind::Label || kind == ReportObject::Kind::Field))
        m_properties->editText();
}

// Without a user interface the message is dropped, and callers rely on their own return value to
// tell of the failure.
void DesignerWindow::report(const QString& text) const
{
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(Value(text), Value(MessageIcon::Stop), Value(caption()));
}

// The answer matters to closeEvent(), which keeps the window open when saving fails.
bool DesignerWindow::save()
{
    QString error;
    if (m_document->save(&error))
        return true;
    report(error);
    return false;
}

// Works on a copy of the request with the current form put in, so m_request stays as given and
// each run starts from it afresh.
bool DesignerWindow::loadRun(ReportRun& run, QString* error) const
{
    ReportRun::Request request = m_request;
    request.form = m_document->form();
    return run.load(request, error);
}

void DesignerWindow::preview()
{
    ReportRun run;
    QString error;
    if (!loadRun(run, &error)) {
        report(error);
        return;
    }
    ReportDevices::current().preview(run);
    // The run is local, so its problems have to be logged here, after the device has returned and
    // before the run is destroyed.
    run.logProblems();
}

void DesignerWindow::print()
{
    ReportRun run;
    QString error;
    if (!loadRun(run, &error)) {
        report(error);
        return;
    }
    ReportDevices::PrinterOptions options;
    options.prompt = true;
    ReportDevices::current().print(run, options);
    run.logProblems();
}

void DesignerWindow::printerSetup() { Printers::pageSetup(this); }

void DesignerWindow::chooseToolbars()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Панели инструментов"));
    auto* layout = new QVBoxLayout(&dialog);
    QList<QCheckBox*> boxes;
    for (QToolBar* bar : m_bars) {
        auto* box = new QCheckBox(bar->windowTitle(), &dialog);
        // Boxes are appended in the order of m_bars, so the same index pairs a box with its bar
        // after the dialog. Cancel returns before any bar is touched.
        box->setChecked(bar->isVisible());
        layout->addWidget(box);
        boxes.append(box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < m_bars.size(); ++i)
        m_bars[i]->setVisible(boxes[i]->isChecked());
}

void DesignerWindow::closeEvent(QCloseEvent* event)
{
    if (m_document->isModified()) {
        UserInterface* ui = UserInterface::current();
        // Without a user interface the answer counts as No, so the window closes and the changes
        // are dropped instead of waiting for a reply nobody can give.
        const int answer = ui ? ui->MBox(Value(QStringLiteral("Сохранить изменения в форме ")
                                               + QDir::toNativeSeparators(m_document->path()) + '?'),
                                         Value(MessageIcon::Question + MessageButtons::YesNoCancel), Value(caption()))
                              : int(UserInterface::No);
        // Cancel keeps the window, and so does Yes when the save fails, so the edits are not lost.
        // No falls through and closes without saving.
        if (answer == UserInterface::Cancel || (answer == UserInterface::Yes && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
    Q_EMIT closed();
}
