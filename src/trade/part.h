// Part: the goods group document type (PART): a named group of items, refused without a
// name and kept from deletion while it holds items.
#pragma once

#include "documents/document.h"
#include "documents/gridcolumn.h"

class Part : public Document {
    Q_OBJECT
    // The title follows the kernel's operation: empty while listing (Storage lists).
    Q_PROPERTY(QString title READ currentTitle WRITE setTitle)

public:
    static constexpr auto kTitle = "Группа";

    explicit Part(QObject* container = nullptr);

    QString currentTitle();
    void setTitle(const QString& text) { title = text; }
    // The columns of the group pane of the storage view (and of the group picker).
    static GridDefinition gridDefinition();

    Q_INVOKABLE bool Tested() override;
    Q_INVOKABLE bool MyDelete() override;
    Q_INVOKABLE void Grid(const Value& ogrid) override;
};
