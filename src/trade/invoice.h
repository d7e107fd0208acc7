// Invoice: the document type INVOICE: goods issued from supply batches (cash sale, sale,
// write-off, return, reserve); defaults, save checks, the number check repeated under
// the save's locks, list columns.
#pragma once

#include "documents/gridcolumn.h"
#include "documents/mydocument.h"

#include <QList>

class InvoiceData;

class Invoice : public MyDocument {
    Q_OBJECT

public:
    explicit Invoice(QObject* container = nullptr);

    InvoiceData* data() const { return m_data; }

    Q_INVOKABLE bool Default() override;
    Q_INVOKABLE bool Tested() override;
    // Two workstations may pass Tested with one number; under the table lock only one
    // of them can still find it free.
    Q_INVOKABLE bool MySave() override;
    Q_INVOKABLE void Grid(const Value& ogrid) override;
    Q_INVOKABLE void ShortCutMenu() {}
    Q_INVOKABLE void GetData();
    Q_INVOKABLE void Calculate() {}

    // The list window's columns, summary and (for supplies) row colours.
    static GridDefinition gridDefinition();
    static QString summaryColumn() { return QStringLiteral("Total"); }
    static QString repeatedNumberText() { return QStringLiteral("Номера документов повторяются"); }

private:
    bool numberIsFree();

    InvoiceData* m_data = nullptr;
};
