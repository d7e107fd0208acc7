// TradeOptionForm: the options dialog of a trade document: a picture and a line of text,
// the document type box and the payment form box, "Готово" and "Отмена".
#pragma once

#include "ui/dialogs/dialogform.h"

class CboCashType;
class CodeCombo;

class TradeOptionForm : public DialogForm {
    Q_OBJECT
public:
    CodeCombo* typeBox() const { return m_type; }
    CboCashType* cashBox() const { return m_cash; }

protected:
    // `typeBox` is the document's own type box; the dialog takes it over.
    TradeOptionForm(const QString& caption, const QString& picture, const QString& text, CodeCombo* typeBox,
                    QWidget* parent);

    // Entering and leaving the type box; false from leaving keeps the focus there.
    virtual void typeEntered() {}
    virtual bool typeLeft() { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeCombo* m_type;
    CboCashType* m_cash;
};
