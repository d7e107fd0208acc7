// Supply: the document type SUPPLY: goods received from a supplier, whose lines of
// stock-kept items become numbered batches; defaults, save checks, list columns.
#pragma once

#include "documents/gridcolumn.h"
#include "documents/mydocument.h"

#include <QList>

class SupplyData;

// A text colour of the list, red, green and blue; the UI turns it into its own colour.
struct RowColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RowColour&) const = default;
};

class Supply : public MyDocument {
    Q_OBJECT

public:
    explicit Supply(QObject* container = nullptr);

    SupplyData* data() const { return m_data; }

    Q_INVOKABLE bool Default() override;
    Q_INVOKABLE bool Tested() override;
    Q_INVOKABLE void Grid(const Value& ogrid) override;
    Q_INVOKABLE void ShortCutMenu() {}
    Q_INVOKABLE void GetData();
    Q_INVOKABLE void Calculate() {}

    // The list window's columns, summary and (for supplies) row colours.
    static GridDefinition gridDefinition();
    static QString summaryColumn() { return QStringLiteral("Total"); }
    // The text colour of a list row: grey for an archived or opening-stock supply, dark
    // green for a reserve, the column's normal colour otherwise.
    static RowColour PaintSupply(const RowColour& normal, const Value& doctype, const Value& archive);

private:
    SupplyData* m_data = nullptr;
};
