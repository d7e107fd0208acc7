// DocumentLines: the read-only list of a trade document's lines in its window: one row
// per line of the document's working cursor, the five columns of the supply and invoice.
#pragma once

#include "ui/controls/olegrid.h"

#include <QPointer>

class Contents;

class DocumentLines : public OleGrid {
    Q_OBJECT
public:
    explicit DocumentLines(QWidget* parent = nullptr);

    // Shows these lines; their working cursor is looked up at each requery, since a load
    // or a new document may make the cursor anew.
    void bindTo(Contents* lines);
    // The shown text of a cell, as the user reads it.
    QString cellText(int row, int column) const;

private:
    QPointer<Contents> m_lines;
};
