// Item: the goods document type (ITEM): prices, tax rates and packing of one item; refused
// without a name and kept from deletion while supplies or invoices use it.
#pragma once

#include "documents/document.h"
#include "documents/gridcolumn.h"

class Item : public Document {
    Q_OBJECT
    // The title follows the kernel's operation: empty while listing (Storage lists).
    Q_PROPERTY(QString title READ currentTitle WRITE setTitle)

public:
    static constexpr auto kTitle = "Товар";

    explicit Item(QObject* container = nullptr);

    QString currentTitle();
    void setTitle(const QString& text) { title = text; }
    // The item pane of the storage view, linked to the group pane's table.
    static GridDefinition gridDefinition();
    // "1", then "x" and the pack, then "x" and the box, each left out when zero.
    static QString packingOf(const Value& pack, const Value& box);

    Q_INVOKABLE bool Tested() override;
    Q_INVOKABLE bool MyDelete() override;
    Q_INVOKABLE void Grid(const Value& ogrid) override;
    // Rebuilds `packing` from `pack` and `box` and refreshes the item window.
    Q_INVOKABLE void Packing();

private:
    bool refuseUsed(const QString& linesTable, const QString& headerTable);
};
