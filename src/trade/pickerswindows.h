// PickersWindows: what the pickers and the owner dialog need from the windows: a modal
// list over a picker's cursor and the owner dialog, filled by the UI (scripted in tests).
#pragma once

class OwnerDialog;
class PickersCursor;
struct PickersSetup;

class PickersWindows {
public:
    virtual ~PickersWindows();

    // The process's windows; without one installed, nothing is ever chosen.
    static PickersWindows& current();
    static void setCurrent(PickersWindows* windows);

    // Shows the modal list; true when the user pressed Enter on a row, which is then the
    // cursor's current row. Esc answers false.
    virtual bool showPicker(const PickersSetup& setup, PickersCursor& cursor);
    // Shows the owner dialog; true on "Готово" (the dialog's choice is then final).
    virtual bool showOwnerDialog(OwnerDialog& dialog);
};
