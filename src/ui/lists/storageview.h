// StorageView: the window "Склад": the goods groups on the left and the items of the
// current group on the right. Each pane takes its columns from the Grid hook of its
// document type, and New, Open and Delete of the main menu act on groups or on items
// according to the pane that has the focus. What those types write or delete shows at once.
#pragma once

#include "ui/lists/dual.h"

#include <QPointer>

class Document;
class Table;

class StorageView : public Dual {
    Q_OBJECT
public:
    static constexpr auto kCaption = "Склад";

    // `groups` and `items`: the kernel's group and item types (either may be missing).
    StorageView(QMdiArea* area, Document* groups, Document* items, QWidget* parent = nullptr);

    // What a print of the pane with the focus goes over: its rows in its order (the goods
    // of the current group, or the groups); null when neither pane has the focus.
    Table* printedRows() const;
    // The title of that print: "Товары группы «...»" or "Группы товаров".
    QString printTitle() const;

protected:
    void TreeGrid(DualData& pane) override;
    void ListGrid(DualData& pane) override;
    QObject* ownerOf(const MyGrid* pane) const override;

private:
    // A group or an item written or deleted through the kernel's types: the panes are
    // read again, and a written item is shown under its group.
    void follow(Document* type);
    void itemSaved();

    QPointer<Document> m_groups;
    QPointer<Document> m_items;
};
