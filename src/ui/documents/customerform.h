// CustomerForm: the window of a customer ("Данные клиента"): six pages of the customer's
// fields, the two bit boxes (blocked, owner) and the stop picture of a blocked customer.
#pragma once

#include "ui/documents/documentform.h"

#include <QHash>

class CodeCombo;
class MyImage;
class MyCmd;
class QCheckBox;
class QGridLayout;

class CustomerForm : public DocumentForm {
    Q_OBJECT
public:
    explicit CustomerForm(QWidget* parent = nullptr);

    // The control bound to the field (a text, memo or list box), or null.
    QWidget* fieldControl(const QString& field) const { return m_fields.value(field.toLower()); }
    QCheckBox* blockedBox() const { return m_blocked; }
    QCheckBox* ownerBox() const { return m_owner; }
    MyImage* stopPicture() const { return m_stop; }
    CodeCombo* agentBox() const { return m_agent; }
    MyCmd* pointsButton() const { return m_points; }
    void refresh() override;

protected:
    void build() override;

private:
    // A page with its heading; its fields go into the grid below the heading.
    QGridLayout* addPage(const QString& caption, const QString& heading);
    QWidget* text(const QString& field, const QString& status);
    QWidget* memo(const QString& field, const QString& status, int lines);
    void addRow(QGridLayout* grid, const QString& label, QWidget* control);
    void buildGeneral();
    void buildBank();
    void buildCertificate();
    void buildContract();
    void buildOther();
    void buildDebts();
    QCheckBox* bitBox(const QString& caption, int bit);
    // A page shown by its key or tab takes the focus to its first field.
    void enterPage(int index);

    QHash<QString, QWidget*> m_fields;
    QList<QWidget*> m_firstFields;
    QCheckBox* m_blocked = nullptr;
    QCheckBox* m_owner = nullptr;
    MyImage* m_stop = nullptr;
    CodeCombo* m_agent = nullptr;
    MyCmd* m_points = nullptr;
};
