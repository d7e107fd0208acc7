// MyGridText: the cell box of a list column. Typing in a cell that cannot be entered
// searches the list incrementally, the text growing while keys follow each other within
// `delay` seconds; in an editable grid the box is the cell's editor: `whenprocedure` on
// entry, `validprocedure` on leaving a changed cell, the value written to the grid's
// record source and the window's document marked changed.
#pragma once

#include "core/value.h"
#include "engine/record.h"
#include "ui/controls/mytext.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class MyColumn;
class MyGrid;
class QKeyEvent;
class Table;

class MyGridText : public QStyledItemDelegate {
    Q_OBJECT
    Q_PROPERTY(int searchstyle READ searchstyle)
    Q_PROPERTY(QString tag READ tag WRITE setTag)
    Q_PROPERTY(double timer READ timer)
    Q_PROPERTY(double delay READ delay WRITE setDelay)
    Q_PROPERTY(bool changesnotify READ changesnotify WRITE setChangesNotify)
    Q_PROPERTY(QString whenprocedure READ whenprocedure WRITE setWhenProcedure)
    Q_PROPERTY(QString validprocedure READ validprocedure WRITE setValidProcedure)
    Q_PROPERTY(QString statusbartext MEMBER m_statusbartext)
public:
    // Seconds since midnight; tests put a clock of their own in.
    using Clock = std::function<double()>;
    static void setClock(Clock clock);
    static double now();

    // The window's own writing of an accepted value, for data-entry rows that check a
    // value and recalculate the row from it (`recno` is the edited row). It answers false
    // to refuse the value and then leaves the row as it was. Without one the value goes
    // into the column's field.
    using WriteHook = std::function<bool(qint64 recno, const Value& value)>;

    explicit MyGridText(MyColumn* column);

    int searchstyle() const { return m_searchstyle; }
    void setSearchStyle(int style) { m_searchstyle = style; }
    const QString& tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    double timer() const { return m_timer; }
    double delay() const { return m_delay; }
    void setDelay(double seconds) { m_delay = seconds; }
    bool changesnotify() const { return m_changesnotify; }
    void setChangesNotify(bool notify) { m_changesnotify = notify; }
    const QString& whenprocedure() const { return m_whenprocedure; }
    void setWhenProcedure(const QString& expression) { m_whenprocedure = expression; }
    const QString& validprocedure() const { return m_validprocedure; }
    void setValidProcedure(const QString& expression) { m_validprocedure = expression; }
    // The cell's value when it was entered.
    const Value& tmpval() const { return m_tmpval; }
    void setWriteHook(WriteHook hook) { m_writeHook = std::move(hook); }

    // The search step of one key; the key itself is never consumed.
    void KeyPress(int keyCode, Qt::KeyboardModifiers modifiers, const QString& text);
    void KeyPress(const QKeyEvent& event);
    // Entering the grid's current cell: `tmpval` takes its value, then `whenprocedure`
    // over the row decides whether the cell may be entered.
    bool When();
    // The verdict of `validprocedure` on a value typed into the cell being edited,
    // over its row holding that value; an unchanged value is always accepted.
    bool Valid(const Value& value);
    // Typing in the cell: the window's document (its `app`) is marked changed.
    void InteractiveChange();
    void GotFocus();
    void LostFocus();
    void RightClick();

    // Opens the editor in the grid's current cell when that cell is this column's and may
    // be entered; `opening` is the key that was typed there, handed on to the editor.
    bool edit(const QKeyEvent* opening = nullptr);
    bool isEditing() const { return !m_editor.isNull(); }
    MyText* editor() const { return m_editor.data(); }
    // Leaving the cell being edited: an unchanged value just closes the editor; a changed
    // one is asked of Valid and written, or refused: `tmpval` comes back into the cell
    // and the focus stays there. True when the cell may be left.
    bool leave();
    // Esc: the value on entry comes back and the editor closes; nothing is written.
    void cancel();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // The cell writes its value itself when it is left.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isSearchCharacter(QChar character);
    bool search(const QString& candidate);

    MyGrid* grid() const;
    Table* table() const;
    qint64 recnoAt(int row) const;
    Value cellValue(int row) const;
    // What the editor shows for `tmpval`: an empty value typed after the field.
    Value shownValue() const;
    // The row as stored now; the table's current row stays where it was. nullopt when gone.
    std::optional<Record> storedRow(qint64 recno) const;
    bool mayEnter(qint64 recno) const;
    bool write(const Value& value);
    void refuse();
    void closeCellEditor();
    void forgetEditor();
    void refreshGrid();
    // Enter and Tab: the next cell that may be entered, along the row and on into the
    // next one (backwards for Shift+Tab).
    void moveToNextCell(bool forward);
    bool windowHasStatusBar() const;

    bool editorKey(QKeyEvent* event);
    bool editorFocusOut(QFocusEvent* event);
    bool gridKey(QKeyEvent* event);
    bool viewportEvent(QEvent* event);
    void currentCellChanged(const QModelIndex& current);

    MyColumn* m_column;
    int m_searchstyle = 0;
    QString m_tag;
    double m_timer = 0;
    double m_delay = 2;
    bool m_changesnotify = true;
    QString m_whenprocedure;
    QString m_validprocedure;
    QString m_statusbartext;
    Value m_tmpval;
    WriteHook m_writeHook;

    mutable QPointer<MyText> m_editor;
    mutable bool m_editorFilled = false;
    QPersistentModelIndex m_index;
    qint64 m_recno = 0;
    QPointer<QAbstractItemDelegate> m_previousDelegate;
    bool m_closing = false;
    bool m_holding = false;   // a refused value: the move that follows is undone
    bool m_reverting = false;
    bool m_focused = false;
};
