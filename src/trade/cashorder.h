// CashOrder: what a cash receipt order and a payment share: defaults, the save checks
// with silent renumbering (repeated under the save's lock), the list's columns and the
// taxes contained in the total.
#pragma once

#include "documents/gridcolumn.h"
#include "documents/mydocument.h"

class CashOrder : public MyDocument {
    Q_OBJECT

public:
    static constexpr int kCash = 1;

    // The texts in which a receipt and a payment differ.
    struct Texts {
        QString counterpartyHeader;    // list column of `name`
        QString missingCounterparty;   // refusal of an empty `name`
    };

    CashOrder(const QString& typeName, const QString& typeTitle, const QString& typeListCaption, const Texts& texts,
              QObject* container = nullptr);

    GridDefinition gridDefinition() const;
    // The taxes of a record: the sales tax out of the total first, the VAT out of the rest;
    // a zero rate leaves its sum as typed.
    static void calculate(Record& record);

    Q_INVOKABLE bool Default() override;
    Q_INVOKABLE bool Tested() override;
    Q_INVOKABLE bool MySave() override;
    Q_INVOKABLE void Grid(const Value& ogrid) override;
    Q_INVOKABLE void Calculate();
    Q_INVOKABLE void ShortCutMenu() {}
    Q_INVOKABLE void GetCustomer() override;
    Q_INVOKABLE void GetOwner() override;

private:
    bool refuse(const QString& text);
    // CheckDocumentNumber with renumbering over this type's table.
    bool numberAccepted();

    Texts m_texts;
};
