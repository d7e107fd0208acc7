// PickerDialogs: the modal lists of the customer, group and item pickers over a picker's
// own cursor: Enter (or a double click) chooses the row, Esc chooses nothing.
#pragma once

#include "trade/pickerswindows.h"

#include <QDialog>

class PickersCursor;
class QTableWidget;
struct PickersSetup;

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    PickerDialog(const PickersSetup& setup, PickersCursor& cursor, QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    // Puts the cursor on the highlighted row and closes with a choice.
    void choose();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PickersCursor& m_cursor;
    QTableWidget* m_table;
};

class PickerDialogs : public PickersWindows {
public:
    bool showPicker(const PickersSetup& setup, PickersCursor& cursor) override;
};
