// QueryForm: the parameter dialog of a report: owner, customer, group and item blocks,
// each switched on by its box, and the period; the blocks a report hides leave no gap.
#pragma once

#include "app/queryparameters.h"
#include "reports/querylayout.h"
#include "ui/dialogs/dialogform.h"

class CboOwner;
class MyText;
class QCheckBox;
class QLabel;
class QToolButton;

class QueryForm : public DialogForm {
    Q_OBJECT
public:
    // One of the customer, group and item blocks.
    struct Block {
        QWidget* frame = nullptr;
        QCheckBox* check = nullptr;
        MyText* name = nullptr;
        QToolButton* look = nullptr;
        QString value;
    };
    enum Kind { Customer, Group, Item };

    explicit QueryForm(const QueryLayout& layout, QWidget* parent = nullptr);

    // The explanatory line; the default one when empty.
    void setText(const QString& text);
    // The values into the blocks; the end of a period without end is shown empty.
    void setValues(const QueryParameters& values);
    // What the blocks hold: a block hidden or not checked gives blanks, meaning all.
    QueryParameters values() const;

    QCheckBox* ownerCheck() const { return m_ownerCheck; }
    CboOwner* owner() const { return m_owner; }
    const Block& block(Kind kind) const { return m_blocks[kind]; }
    MyText* dateFrom() const { return m_from; }
    MyText* dateTo() const { return m_to; }
    QLabel* periodNote() const { return m_note; }
    // The lookup of a block, as its button runs it.
    void lookup(Kind kind);

private:
    QWidget* makeBlock(Kind kind, const QString& caption);
    void setBlockValue(Kind kind, const QString& value);
    void checked(Kind kind, bool on);
    void setOwnerValue(const QString& value);
    static QString nameOf(Kind kind, const QString& key);

    QueryLayout m_layout;
    QLabel* m_text = nullptr;
    QWidget* m_ownerFrame = nullptr;
    QCheckBox* m_ownerCheck = nullptr;
    CboOwner* m_owner = nullptr;
    Block m_blocks[3];
    MyText* m_from = nullptr;
    MyText* m_to = nullptr;
    QLabel* m_note = nullptr;
};
