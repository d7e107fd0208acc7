// NoteForm: the "Примечание" dialog editing a copy of a document's free-text note; the
// copy goes back into the record only when the dialog is accepted.
#pragma once

#include "ui/dialogs/dialogform.h"

#include <optional>

class Document;
class MyEdit;

class NoteForm : public DialogForm {
    Q_OBJECT
public:
    explicit NoteForm(QWidget* parent = nullptr);

    MyEdit* edit() const { return m_edit; }
    // note(orecord): edits the record's property "note"; false without a record.
    static bool note(QObject* record);
    // The same for a document's field "note"; false without a document.
    static bool noteOf(Document* document);
    // The edited text when the dialog was accepted.
    static std::optional<QString> edit(const QString& note);

protected:
    // The text box has the focus as the dialog opens: the clerk types the note at once.
    void showEvent(QShowEvent* event) override;

private:
    MyEdit* m_edit;
};
