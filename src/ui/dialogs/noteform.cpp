/*
 * Lets the user edit a note in a modal box and puts the text back where it came from. noteOf() for
 * a document field and note() for an object's property both hand the current text to the static
 * edit(), which runs the form and answers the new text or nothing. Their own answer says whether
 * there was a record, not whether the note was changed.
 */
#include "ui/dialogs/noteform.h"

#include "documents/document.h"
#include "ui/controls/controllook.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mylabel.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

NoteForm::NoteForm(QWidget* parent) : DialogForm(parent), m_edit(new MyEdit(container()))
{
    setWindowTitle(QStringLiteral("Примечание"));
    resize(420, 260);
    auto* picture = new QLabel(container());
    picture->setPixmap(ControlPictures::pixmap(QStringLiteral("dialogs/note"), QSize(32, 32)));
    auto* caption = new MyLabel(container());
    caption->setText(QStringLiteral("Примечание к документу"));
    ControlLook::setStatusText(m_edit, QStringLiteral("Примечание к документу"));
    m_edit->setObjectName(QStringLiteral("note"));
    auto* layout = new QGridLayout(container());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(caption, 0, 1);
    // Row 1, column 0, over one row and two columns, so the box runs below both the picture and
    // the caption.
    layout->addWidget(m_edit, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

void NoteForm::showEvent(QShowEvent* event)
{
    DialogForm::showEvent(event);
    // Comes after the base class has handled the event, so a focus set there does not win.
    m_edit->setFocus(Qt::OtherFocusReason);
}

std::optional<QString> NoteForm::edit(const QString& note)
{
    // Over the window it was opened from, which has the focus back when it closes.
    NoteForm form(QApplication::activeWindow());
    form.edit()->setValue(note);
    if (!form.showModal())
        return std::nullopt;
    return form.edit()->value();
}

bool NoteForm::note(QObject* record)
{
    if (!record)
        return false;
    // No value means the dialog was not accepted and the property stays untouched; an accepted
    // empty text is a value and is written.
    if (const std::optional<QString> text = edit(record->property("note").toString()))
        record->setProperty("note", *text);
    return true;
}

// The document's window saves it later; the changed record tells it there is something to save.
bool NoteForm::noteOf(Document* document)
{
    if (!document)
        return false;
    const QString field = QStringLiteral("note");
    if (const std::optional<QString> text = edit(document->field(field).toText()))
        document->setField(field, Value::memo(*text));
    return true;
}
