/*
 * Edits one document in a dialog whose controls are bound to fields of its record. Init ties the
 * document, lets build() lay out and bind the controls, then shows the record. A finished edit
 * goes through writeField, which stores it only when the shown text differs from the one
 * remembered; refresh() carries the record back to the controls with their signals blocked. Saving
 * commits the edits, saves and shows the record again. The exit button, Esc and the close box ask
 * through QueryUnload, while release() closes without asking; m_leaving marks a close under way.
 */
#include "ui/documents/documentform.h"

#include "app/userinterface.h"
#include "documents/document.h"
#include "ui/controls/codecombo.h"
#include "ui/controls/controllook.h"
#include "ui/controls/mycmd.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"
#include "ui/controls/textcombo.h"
#include "ui/controls/widgethelpers.h"
#include "ui/dialogs/noteform.h"
#include "ui/documents/documentwindowsui.h"
#include "ui/shell/interface.h"
#include "ui/shell/workingwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

MyCmd* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& status)
{
    auto* button = new MyCmd(parent);
    button->setObjectName(name);
    button->setText(ControlLook::hotKeyText(caption));
    ControlLook::setStatusText(button, status);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one; here Enter
    // moves to the next field instead.
    button->setAutoDefault(false);
    return button;
}

}   // namespace

DocumentForm::DocumentForm(QWidget* parent)
    : QDialog(parent), m_pages(new MyPageFrame(this)),
      m_save(makeButton(this, QStringLiteral("cmdSave"), QStringLiteral("\\<Записать"),
                        QStringLiteral("Записать изменения документа"))),
      m_new(makeButton(this, QStringLiteral("cmdNew"), QStringLiteral("\\<Новый"),
                       QStringLiteral("Создать новый документ"))),
      m_cancel(makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("\\<Выход"),
                          QStringLiteral("Завершить работу с документом")))
{
    setObjectName(QStringLiteral("documentform"));
    setWindowTitle(QStringLiteral("Документ"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QApplication::windowIcon());
    setProperty(WidgetHelpers::kAutoCenter, true);
    m_pages->setObjectName(QStringLiteral("pageframe"));
    // Each window sets its own pages.
    while (m_pages->count() > 0)
        delete m_pages->widget(0);
    layoutButtons();

    connect(m_save, &QPushButton::clicked, this, [this] { datasave(false); });
    connect(m_new, &QPushButton::clicked, this, [this] {
        if (datacreate())
            refresh();
    });
    connect(m_cancel, &QPushButton::clicked, this, &DocumentForm::leave);
    // Shortcuts come before the focused control, which would otherwise take Ctrl+Tab.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)}) {
        // Shift+Tab may arrive as Backtab, hence the third sequence. The first gives back = false,
        // the other two true, and all reach KeyPress as Tab with the matching modifiers.
        auto* shortcut = new QShortcut(keys, this);
        const bool back = keys[0].keyboardModifiers().testFlag(Qt::ShiftModifier);
        connect(shortcut, &QShortcut::activated, this, [this, back] {
            KeyPress(Qt::Key_Tab, back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        });
    }
}

void DocumentForm::layoutButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (MyCmd* button : {m_save, m_new, m_cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
}

bool DocumentForm::Init(Document* document)
{
    if (!document) {
        if (UserInterface* ui = UserInterface::current())
            ui->MBox(QStringLiteral("Форма может быть вызвана только документом."), MessageIcon::Stop, windowTitle());
        return false;
    }
    m_document = document;
    m_facemask = document->facemask;
    // Qt applies a change of modality only to a window not yet visible, so this has to come before
    // show().
    if (document->modal)
        setWindowModality(Qt::ApplicationModal);
    // build() makes the bindings that refresh() fills; in the other order the controls would open
    // without the record's values.
    build();
    aspect();
    refresh();
    return true;
}

DocumentForm::~DocumentForm()
{
    // The dialog hides itself only after this part of the window is gone: a box that
    // loses the focus then must reach neither the bindings nor a window's hooks.
    for (QWidget* child : findChildren<QWidget*>()) {
        // The child widgets are deleted by the QWidget base, when m_bindings is already destroyed,
        // so a late signal would run the write handler on a dead list.
        child->blockSignals(true);
        // Blocking signals does not reach the change hook, which has to be emptied separately.
        if (auto* text = qobject_cast<MyText*>(child))
            text->setChangeHook({});
    }
}

QObject* DocumentForm::app() const { return m_document.data(); }

void DocumentForm::bind(QWidget* control, const QString& field)
{
    control->setProperty(WidgetHelpers::kControlSource, WidgetHelpers::recordSource(field));
    // The remembered text starts empty, so a refresh() has to follow before any write: until then
    // a control that already shows something would count as edited.
    m_bindings.append({control, field, QString()});
    // Field controls write straight into the record, as soon as an edit is done.
    const auto write = [this, control] {
        // The binding is looked up by control at each write; a reference kept from bind() could
        // dangle once a later append moves the list's elements.
        for (Binding& binding : m_bindings)
            if (binding.control == control)
                writeField(binding);
    };
    // A one-line box reports when its edit is done. QPlainTextEdit has no such signal, so a memo
    // box writes at each change of its text.
    if (auto* text = qobject_cast<MyText*>(control))
        connect(text, &QLineEdit::editingFinished, this, write);
    else if (auto* edit = qobject_cast<MyEdit*>(control))
        connect(edit, &QPlainTextEdit::textChanged, this, write);
    else if (auto* combo = qobject_cast<CodeCombo*>(control))
        connect(combo, &CodeCombo::valueChanged, this, write);
    else if (auto* typed = qobject_cast<TextCombo*>(control))
        connect(typed, &QComboBox::currentTextChanged, this, write);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::toggled, this, write);
}

QString DocumentForm::shownText(QWidget* control)
{
    if (auto* text = qobject_cast<MyText*>(control))
        return text->text();
    if (auto* edit = qobject_cast<MyEdit*>(control))
        return edit->value();
    // A selection is compared by its index, so a move from the third entry to the first shows as
    // "2" against "0" even if both read alike.
    if (auto* combo = qobject_cast<CodeCombo*>(control))
        return QString::number(combo->currentIndex());
    if (auto* typed = qobject_cast<TextCombo*>(control))
        return typed->value();
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // A control of any other kind gives an empty text here and after each refresh, so writeField
    // finds it unchanged and its field is never written.
    return QString();
}

// Gives the value to store, in the control's own type; shownText serves only to tell whether there
// is anything to store.
Value DocumentForm::controlValue(QWidget* control)
{
    if (auto* text = qobject_cast<MyText*>(control))
        return text->value();
    if (auto* edit = qobject_cast<MyEdit*>(control))
        return Value(edit->value());
    if (auto* combo = qobject_cast<CodeCombo*>(control))
        return combo->value();
    if (auto* typed = qobject_cast<TextCombo*>(control))
        return Value(typed->value());
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return Value(check->isChecked());
    return Value();
}

void DocumentForm::showValue(QWidget* control, const Value& value)
{
    // Unblocked, setting the value would fire the signal connected in bind(), and writeField,
    // still remembering the old text, would write the value straight back into the record.
    const QSignalBlocker quiet(control);
    if (auto* text = qobject_cast<MyText*>(control))
        text->setValue(value);
    else if (auto* edit = qobject_cast<MyEdit*>(control))
        edit->setValue(value.toText());
    else if (auto* combo = qobject_cast<CodeCombo*>(control))
        combo->setValue(value);
    else if (auto* typed = qobject_cast<TextCombo*>(control))
        typed->setValue(value.toText());
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(value.toBool());
}

void DocumentForm::writeField(Binding& binding)
{
    if (!m_document || !binding.control)
        return;
    // Untouched controls write nothing, so that showing a record never changes it.
    const QString now = shownText(binding.control);
    if (now == binding.shown)
        return;
    m_document->setField(binding.field, controlValue(binding.control));
    // The remembered text moves along with the record: after "10" is changed to "12", the 12 is
    // stored once, and a second signal for the same edit finds "12" on both sides and stops.
    binding.shown = now;
}

void DocumentForm::commitEdits()
{
    // Needed before the record is read or shown again, since a one-line box that still has the
    // focus has not yet reported its edit.
    for (Binding& binding : m_bindings)
        writeField(binding);
}

void DocumentForm::refresh()
{
    if (!m_document)
        return;
    for (Binding& binding : m_bindings) {
        if (!binding.control)
            continue;
        showValue(binding.control, m_document->field(binding.field));
        // Read back from the control instead of the record: if a box shows 5 as "5.00", comparing
        // that with "5" would take an untouched box for an edited one.
        binding.shown = shownText(binding.control);
    }
}

bool DocumentForm::datasave(bool ask)
{
    // Without a document there is nothing to lose, so the answer is true and the window may close.
    if (!m_document)
        return true;
    commitEdits();
    const bool saved = m_document->Save(Value(ask));
    // Runs after a refused save too, so the controls match the record in both cases.
    refresh();
    return saved;
}

void DocumentForm::dataload()
{
    // Load() is not reached when the save fails. The document is tested again because datasave
    // also returns true without one.
    if (datasave(false) && m_document && m_document->Load())
        refresh();
}

// A save that returns false keeps the current document and Create() is not called. The new record
// is not shown here; the handler of the new button refreshes after success.
bool DocumentForm::datacreate() { return datasave(true) && m_document && m_document->Create(); }

void DocumentForm::aspect() { WidgetHelpers::Aspect(this); }

bool DocumentForm::KeyPress(int key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    if (!shift.testFlag(Qt::ControlModifier))
        return false;
    // Either sign of going back is enough: Ctrl+Tab goes to the next page, Ctrl+Shift+Tab and
    // Ctrl+Backtab to the previous one.
    if (shift.testFlag(Qt::ShiftModifier) || key == Qt::Key_Backtab)
        m_pages->prevPage();
    else
        m_pages->nextPage();
    return true;
}

bool DocumentForm::QueryUnload() { return datasave(true); }

void DocumentForm::leave()
{
    // The flag is tested first, so a close already under way does not ask a second time.
    if (m_leaving || !QueryUnload())
        return;
    release();
}

void DocumentForm::release()
{
    // Set before hide(), because the Hide branch of event() signs the window off only when the
    // flag is up. Deletion is deferred, since the call may come from a handler of one of the
    // window's own buttons.
    m_leaving = true;
    hide();
    deleteLater();
}

// QDialog's own reject() would hide the window without the question and without deleting it.
void DocumentForm::reject()
{
    // Esc is "Выход": the same question, the same close.
    leave();
}

void DocumentForm::closeEvent(QCloseEvent* event)
{
    if (m_leaving || QueryUnload()) {
        // The hide that follows an accepted close finds the flag set and signs the window off,
        // just as after release().
        m_leaving = true;
        event->accept();
        deleteLater();
    } else {
        event->ignore();
    }
}

bool DocumentForm::stillWorkedIn() const
{
    // The main window's menu bar or toolbar, or a message over the window, take the
    // activation but not the work: the menus keep acting on this window.
    const WorkingWindow* working = WorkingWindow::current();
    // A window that is hidden or leaving no longer counts as worked in, so its deactivation is
    // passed on.
    return working && working->window() == this && isVisible() && !m_leaving;
}

bool DocumentForm::event(QEvent* e)
{
    if (InterFace* face = InterFace::current()) {
        if (e->type() == QEvent::WindowActivate)
            face->ActivateForm(this);
        else if (e->type() == QEvent::WindowDeactivate && !stillWorkedIn())
            face->DeactivateForm(this);
    }
    // A hide with the flag down does not sign the window off here. This branch covers the close of
    // a window whose deactivation was held back by stillWorkedIn().
    if (e->type() == QEvent::Hide && m_leaving) {
        if (InterFace* face = InterFace::current())
            face->DeactivateForm(this);
        if (UserInterface* ui = UserInterface::current())
            ui->Notify(Value(QStringLiteral(" ")));
    }
    return QDialog::event(e);
}

void DocumentForm::editNote()
{
    // What is typed but not yet left goes into the record first, or the refresh would lose it.
    commitEdits();
    if (NoteForm::noteOf(document()))
        refresh();
}

int DocumentForm::printAction(int code)
{
    switch (code) {
    case 20: return 0;
    case 21: return 1;
    case 24: return 2;
    default: return -1;
    }
}

void DocumentForm::print(int action)
{
    Document* doc = document();
    if (!doc)
        return;
    // Printing reads the document, so pending edits go in first; they are committed even if only
    // the notice follows.
    commitEdits();
    // Until a print form is installed for the type there is nothing to print with.
    if (doc->reportform.trimmed().isEmpty()) {
        DocumentWindowsUi::printNotice();
        return;
    }
    doc->Print(Value(qint64(action)));
}

void DocumentForm::keyPressEvent(QKeyEvent* event)
{
    // Both the main Return key and the keypad's Enter count. With Ctrl or Alt held the key goes on
    // to QDialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    // A one-line field (or a memo box that passed the key on) leaves the key to the
    // dialog, which would otherwise press no button: Enter moves on as Tab does.
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QComboBox*>(focus) || qobject_cast<QCheckBox*>(focus))) {
        focusNextChild();
        event->accept();
        return;
    }
    // The base class turns Esc into reject(), which leads to leave() and its question.
    QDialog::keyPressEvent(event);
}
