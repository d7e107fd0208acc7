/*
 * Undoes and redoes by handing the document a whole form, the one before or the one after the
 * edit.
 */
#include "ui/reports/formedit.h"

#include "ui/reports/designerdocument.h"

FormEdit::FormEdit(DesignerDocument* document, ReportForm before, ReportForm after, const QString& text, int mergeKey)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)),
      m_mergeKey(mergeKey)
{
}

void FormEdit::redo() { m_document->replaceForm(m_after); }

void FormEdit::undo() { m_document->replaceForm(m_before); }

bool FormEdit::mergeWith(const QUndoCommand* other)
{
    // QUndoStack asks only when both commands have the same id other than -1, so the cast needs id
    // 1 to be FormEdit's alone.
    const auto* edit = static_cast<const FormEdit*>(other);
    if (edit->m_mergeKey != m_mergeKey)
        return false;
    // m_before stays, so one undo goes back past all the merged edits.
    m_after = edit->m_after;
    return true;
}
