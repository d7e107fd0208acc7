// TradeDocumentForm: what the supply and invoice windows share: one page without tabs,
// text boxes bound to the header, the customer look button (F6), the owner box, the
// read-only line list, and the "Печать", "Данные" (F7) and options buttons.
#pragma once

#include "ui/documents/documentform.h"

class CboOwner;
class CmdLook;
class Contents;
class DocumentLines;
class MyCmd;
class MyText;
class QGridLayout;
class QLabel;

class TradeDocumentForm : public DocumentForm {
    Q_OBJECT
public:
    explicit TradeDocumentForm(QWidget* parent = nullptr);

    MyText* box(const QString& field) const;
    CboOwner* owner() const { return m_owner; }
    CmdLook* cmdLook() const { return m_look; }
    DocumentLines* lines() const { return m_lines; }
    MyCmd* cmdPrint() const { return m_print; }
    MyCmd* cmdData() const { return m_data; }
    MyCmd* cmdOption() const { return m_option; }

    // The document's operations, each with what is typed written into the record first.
    void getCustomer();
    void getData();
    void getOption();

    // The caption from the document's number and date, the lines afresh, then the fields.
    void refresh() override;

protected:
    // The document's lines, which the list shows.
    virtual Contents* documentLines() const = 0;
    // The document type's own data entry.
    virtual void runDataEntry() = 0;

    // A page of the window with its grid; finishPage() puts it in as the only page.
    QGridLayout* startPage();
    void finishPage();
    QWidget* page() const { return m_page; }
    // A one-line box bound to `field`; a picture makes it a number box of that picture.
    MyText* addBox(const QString& field, const QString& status, const QString& picture = QString());
    // A caption beside a control, on one line.
    QLabel* addLabel(const QString& caption);
    CmdLook* addLook();
    CboOwner* addOwner();
    DocumentLines* addLines();
    // "Печать", "Данные" and the options button in one row.
    QLayout* addButtons();

private:
    MyCmd* makeButton(const QString& name, const QString& caption, const QString& status);
    void addKey(int key, void (TradeDocumentForm::*action)());

    QWidget* m_page = nullptr;
    QList<MyText*> m_boxes;
    CmdLook* m_look = nullptr;
    CboOwner* m_owner = nullptr;
    DocumentLines* m_lines = nullptr;
    MyCmd* m_print = nullptr;
    MyCmd* m_data = nullptr;
    MyCmd* m_option = nullptr;
};
