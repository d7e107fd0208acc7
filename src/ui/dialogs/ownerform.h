// OwnerForm: the "Владелец" dialog over the owner dialog's logic: the owner box preset
// to the record's owner; "Готово" makes the shown owner the dialog's choice.
#pragma once

#include "ui/dialogs/dialogform.h"

class CboOwner;
class OwnerDialog;

class OwnerForm : public DialogForm {
    Q_OBJECT
public:
    explicit OwnerForm(OwnerDialog& dialog, QWidget* parent = nullptr);

    CboOwner* owner() const { return m_owner; }

protected:
    void okClick() override;

private:
    OwnerDialog& m_dialog;
    CboOwner* m_owner;
};
