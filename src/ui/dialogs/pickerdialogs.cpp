/*
 * Runs the picker list and the owner dialog over the active window and answers whether the user
 * accepted. A picker is placed before it is shown, and its place is saved after it closes, chosen
 * or not.
 */
#include "ui/dialogs/pickerdialogs.h"

#include "trade/ownerdialog.h"
#include "ui/dialogs/ownerform.h"
#include "ui/dialogs/pickerplacement.h"

#include <QApplication>

bool PickerDialogs::showPicker(const PickersSetup& setup, PickersCursor& cursor)
{
    PickerDialog dialog(setup, cursor, QApplication::activeWindow());
    PickerPlacement placement(dialog, setup);
    placement.place();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    placement.save();
    return chosen;
}

bool PickerDialogs::showOwnerDialog(OwnerDialog& dialog)
{
    OwnerForm form(dialog, QApplication::activeWindow());
    return form.showModal();
}
