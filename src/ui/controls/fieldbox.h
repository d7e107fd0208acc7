// FieldBox: a combo box that offers the values already in use in one field of a table,
// distinct, sorted and without blanks; its window asks for them with requery().
#pragma once

#include <QComboBox>

class FieldBox : public QComboBox {
    Q_OBJECT
public:
    explicit FieldBox(QWidget* parent = nullptr);

    QString alias() const { return m_alias; }
    void setAlias(const QString& alias) { m_alias = alias; }
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString& fieldName) { m_fieldName = fieldName; }

    void requery();
    // The entries requery() offers for these values of the field.
    static QStringList distinctTexts(const QStringList& values);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_alias;
    QString m_fieldName;
};
