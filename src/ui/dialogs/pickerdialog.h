// PickerDialog: the modal list of a customer, group or item picker over the picker's own
// cursor: Enter (or a double click) chooses the row, Esc chooses nothing.
#pragma once

#include "app/griddescription.h"
#include "trade/pickerssetup.h"

#include <QDialog>

class PickersCursor;
class QAction;
class QTableWidget;

class PickerDialog : public QDialog, public GridDescription {
    Q_OBJECT
public:
    PickerDialog(const PickersSetup& setup, PickersCursor& cursor, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    // Puts the cursor on the highlighted row and closes with a choice.
    void choose();
    // "Создать" and "Изменить": the row's document in its own window; once that window is
    // closed the list is read afresh and stands on the row the document saved.
    void file(PickersSetup::FileEntry entry);
    QAction* createAction() const { return m_create; }
    QAction* editAction() const { return m_edit; }

    // The columns as the saved layout keeps them, under the picker's layout key.
    QString clsid() const override { return m_setup.layoutKey; }
    QString comment() const override { return m_setup.caption; }
    QString containerClsid() const override { return m_setup.layoutKey; }
    int columnCount() const override;
    Column column(int number) const override;
    void setColumn(int number, const Column& column) override;
    QString tableAlias() const override { return QString(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // Fills the list from the cursor and highlights the row with that key, else the row
    // of the fallback key, else the cursor's row.
    void load(const Value& key, const Value& fallback);
    Value keyOf(int row) const;
    int rowOf(const Value& key) const;
    void addFileMenu();
    void showFileMenu(const QPoint& at);

    PickersSetup m_setup;
    PickersCursor& m_cursor;
    QTableWidget* m_table;
    QList<Record> m_rows;
    QAction* m_create = nullptr;
    QAction* m_edit = nullptr;
};
