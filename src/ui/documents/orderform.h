// OrderForm: the window of a cash receipt order or an expense cash order: counterparty,
// ground, total and its tax parts recalculated as they are typed, owner and payment form.
#pragma once

#include "ui/documents/documentform.h"

class CboCashType;
class CboOwner;
class CmdLook;
class MyEdit;
class MyText;
class QCheckBox;

class OrderForm : public DocumentForm {
    Q_OBJECT
public:
    enum class Kind { Receipt, Payment };

    explicit OrderForm(Kind kind, QWidget* parent = nullptr);

    MyText* box(const QString& field) const;
    CboOwner* owner() const { return m_owner; }
    CboCashType* cashType() const { return m_cashType; }
    // The document's tax arithmetic over what is typed, then shown.
    void calculate();
    void refresh() override;

protected:
    void build() override;

private:
    MyText* addBox(const QString& field, const QString& status);

    Kind m_kind;
    QList<MyText*> m_boxes;
    MyEdit* m_text = nullptr;
    CmdLook* m_look = nullptr;
    CboOwner* m_owner = nullptr;
    CboCashType* m_cashType = nullptr;
    QCheckBox* m_note = nullptr;
};
