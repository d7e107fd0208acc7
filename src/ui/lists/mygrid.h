// MyGrid: the grid of a list window: a table view over a lazy model of one work area,
// with columns added by the owner, header sorting, incremental search and saved layout.
#pragma once

#include "app/griddescription.h"
#include "ui/lists/listcolumndefinition.h"
#include "ui/lists/listmodel.h"

#include <QList>
#include <QTableView>
#include <memory>

class FieldSchema;
class MyColumn;
class QScrollBar;
class Table;

class MyGrid : public QTableView, public GridDescription {
    Q_OBJECT
    Q_PROPERTY(int columncount READ columnCount)
    Q_PROPERTY(QString summary READ summary WRITE setSummary)
    Q_PROPERTY(bool noresize MEMBER m_noresize)
    Q_PROPERTY(QString clsid READ clsid WRITE setClsid)
    Q_PROPERTY(bool allowcellselection READ allowcellselection WRITE setAllowCellSelection)
    Q_PROPERTY(bool readonly READ readonly WRITE setReadonly)
public:
    explicit MyGrid(QWidget* parent = nullptr);
    ~MyGrid() override;

    // The work area shown (the grid's record source); columns come after it.
    void setTable(Table* table);
    Table* table() const { return m_table; }
    ListModel* listModel() const { return m_model.get(); }
    // The scroll bar of a list longer than its model's window: it tells, and moves to, the
    // place in the whole list; the view's own bar, which spans the window, is hidden then.
    QScrollBar* listScrollBar() const { return m_listBar; }

    // AddColumn as the owners call it: a numeric `inputmask` is the search style, a
    // non-zero numeric `tag` the width in pixels.
    MyColumn* AddColumn(int index, const QString& field, const QString& caption = QString(),
                        const Value& inputmask = Value(), const Value& tag = Value());
    MyColumn* addColumn(const ListColumnDefinition& definition);
    MyColumn* gridColumn(int number) const;   // numbered from 1
    MyColumn* columnAtSection(int section) const;
    MyColumn* currentColumn() const;
    void setRowColour(ListModel::RowColour colour);
    void setRowBold(ListModel::RowBold bold);
    // What a document type's Grid hook hands over (a GridDefinition): its columns, the
    // summary column and the drawing of each row replace the grid's own.
    Q_INVOKABLE void applyGridDefinition(const QVariant& definition);
    Q_INVOKABLE void SetSummary(const QString& summary) { setSummary(summary); }

    const QString& summary() const { return m_summary; }
    void setSummary(const QString& summary) { m_summary = summary; }
    void setClsid(const QString& clsid) { m_clsid = clsid; }
    bool allowcellselection() const { return m_allowcellselection; }
    void setAllowCellSelection(bool allow);
    bool readonly() const { return m_readonly; }
    void setReadonly(bool readonly);
    bool noresize() const { return m_noresize; }

    // The table moved (seek, search, top, bottom): show its current row.
    void syncToTable();
    // The same when the caller knows the row (top and bottom need no counting).
    void syncToRow(int row);
    void goTop();
    void goBottom();
    // A change of the table's order: the model starts afresh, the current row stays.
    void setOrder(MyColumn* column, int order);
    void fitColumnWidths();

    // GridDescription
    QString clsid() const override { return m_clsid; }
    QString comment() const override { return objectName(); }
    QString containerClsid() const override;
    int columnCount() const override { return int(m_columns.size()); }
    GridDescription::Column column(int number) const override;
    void setColumn(int number, const GridDescription::Column& column) override;
    QString tableAlias() const override;

Q_SIGNALS:
    void rightClicked(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyHighlight();
    // The rows a page key moves by.
    int rowsInSight() const;
    // A long list's window moves before it scrolls or a key runs into its edge.
    void keepRowsInWindow();
    void showListBar();
    void listBarMoved(int value);
    void applyFont();
    // A column of stored codes shows the texts of its box's list; its width fits them.
    void showCodesAsTexts(ListColumnDefinition& column, const QStringList& texts) const;
    // The pixels a field's values need at most (long texts cut to a readable width).
    int fieldWidth(const FieldSchema* field) const;

    Table* m_table = nullptr;
    std::unique_ptr<ListModel> m_model;
    QScrollBar* m_listBar = nullptr;
    QList<MyColumn*> m_columns;
    QString m_summary;
    QString m_clsid;
    bool m_noresize = false;
    bool m_allowcellselection = true;
    bool m_readonly = false;
    bool m_syncing = false;
};
