// RadioGroup: a titled group of three stacked option buttons in the program font, as
// the column settings dialog uses it; options are numbered from 1.
#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& options, QWidget* parent = nullptr);

    int value() const;
    void setValue(int option);
    QRadioButton* option(int number) const { return m_options.value(number - 1); }

private:
    QList<QRadioButton*> m_options;
};
