// FormEdit: one undoable change of the form in the designer, kept as the form before and
// after it; consecutive changes of one property of one object merge into one step.
#pragma once

#include "reports/reportform.h"

#include <QUndoCommand>

class DesignerDocument;

class FormEdit : public QUndoCommand {
public:
    // `mergeKey` 0 never merges; equal keys of consecutive edits do.
    FormEdit(DesignerDocument* document, ReportForm before, ReportForm after, const QString& text, int mergeKey);

    void redo() override;
    void undo() override;
    int id() const override { return m_mergeKey == 0 ? -1 : 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignerDocument* m_document;
    ReportForm m_before;
    ReportForm m_after;
    int m_mergeKey;
};
