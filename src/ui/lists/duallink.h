// DualLink: the rows of a two-pane window's right pane: a working copy of the child work
// area that holds only the rows whose relation field carries the key of the master's
// current row, in the child's order, filled again when the master moves. The shared child
// area is kept on the row the copy stands on, so that the child's document type opens,
// deletes and remembers the row the user sees.
#pragma once

#include "core/value.h"

#include <QString>
#include <memory>

class Table;
class TempCursor;

class DualLink {
public:
    // The copy's own field with the child area's record number of each row.
    static inline const QString kSourceRow = QStringLiteral("srcrecno");

    // `relation` names the field of the master whose value the child rows carry in their
    // field of the same name; `order` is the child tag the copy is shown in.
    DualLink(Table& master, Table& child, const QString& relation, const QString& order);
    ~DualLink();

    bool isValid() const { return m_copy != nullptr; }
    // The copy, under the child area's alias (so that its saved current row is the
    // child's own).
    Table* rows() const;
    const Value& key() const { return m_key; }
    Table& master() const { return m_master; }
    Table& child() const { return m_child; }
    const QString& relation() const { return m_relation; }
    const QString& order() const { return m_order; }

    // Reads the key of the master's current row and fills the copy with its rows when the
    // key changed, or always with `reread` (rows were written or deleted). A refill stays
    // on the row it stood on when that row is still there, else takes the first. True when
    // the copy was filled.
    bool followMaster(bool reread = false);
    // The child area goes to the row the copy stands on; false when the copy has none.
    bool moveChild();
    // The copy goes to the child area's current row when that row is one of the copy's.
    bool findChild();

private:
    Value masterKey() const;
    bool fill();
    bool standOnSource(qint64 recno);

    Table& m_master;
    Table& m_child;
    QString m_relation;
    QString m_order;
    std::unique_ptr<TempCursor> m_copy;
    Value m_key;
    bool m_filled = false;
};
