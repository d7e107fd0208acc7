// PickerDialogs: the windows the pickers of the trade rules show — the modal list of a
// picker (PickerDialog, placed as its setup says) and the owner dialog.
#pragma once

#include "trade/pickerswindows.h"
#include "ui/dialogs/pickerdialog.h"

class PickerDialogs : public PickersWindows {
public:
    bool showPicker(const PickersSetup& setup, PickersCursor& cursor) override;
    bool showOwnerDialog(OwnerDialog& dialog) override;
};
