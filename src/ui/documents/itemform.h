// ItemForm: the window of an item of the goods catalogue: name, unit, the five prices and
// the minimum, tax rates and variant, packing rebuilt as pack and box are typed, the group
// (with a look button that opens it) and the producer group, and the note.
#pragma once

#include "trade/part.h"
#include "ui/documents/documentform.h"

#include <QPointer>

class CmdLook;
class GroupBox;
class MyText;
class QCheckBox;
class TaxCalc;
class TextCombo;
class TmGroup;

class ItemForm : public DocumentForm {
    Q_OBJECT
public:
    explicit ItemForm(QWidget* parent = nullptr);

    MyText* box(const QString& field) const;
    TextCombo* unitBox() const { return m_unit; }
    GroupBox* groupBox() const { return m_group; }
    TmGroup* producerBox() const { return m_producer; }
    TaxCalc* taxBox() const { return m_tax; }
    CmdLook* groupLook() const { return m_groupLook; }
    CmdLook* producerLook() const { return m_producerLook; }
    QCheckBox* joinBox() const { return m_join; }
    QCheckBox* noteBox() const { return m_note; }
    // The transient group document the look button opened; null while none is open.
    Part* openGroup() const { return m_openGroup.data(); }

    void refresh() override;
    // The look button: the item's group in a modal group window, or a new group.
    void lookGroup();

protected:
    void build() override;

private:
    MyText* addBox(const QString& field, const QString& status, const QString& picture = QString());
    QWidget* pricesPart();
    QWidget* taxesPart();
    QWidget* packingPart();
    QLayout* groupsPart();
    void setTabOrder();
    void packingChanged();
    void groupChosen();
    void joinToggled(bool join);
    QString groupName(const Value& groupid) const;
    void groupWindowClosed();

    QList<MyText*> m_boxes;
    TextCombo* m_unit = nullptr;
    TaxCalc* m_tax = nullptr;
    GroupBox* m_group = nullptr;
    TmGroup* m_producer = nullptr;
    CmdLook* m_groupLook = nullptr;
    CmdLook* m_producerLook = nullptr;
    QCheckBox* m_join = nullptr;
    QCheckBox* m_note = nullptr;
    QString m_shownGroup;   // the group the name was last joined with
    QPointer<Part> m_openGroup;
};
