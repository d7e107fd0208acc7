/*
 * Makes one radio button per text and translates between list positions and option numbers, with
 * the first option chosen at the start. Buttons under one parent exclude each other, so checking
 * one clears the rest.
 */
#include "ui/controls/radiogroup.h"

#include "ui/controls/controllook.h"

#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& options, QWidget* parent) : QGroupBox(title, parent)
{
    setFont(ControlLook::programFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(35, 6, 6, 6);
    for (const QString& text : options) {
        auto* button = new QRadioButton(text, this);
        layout->addWidget(button);
        m_options.append(button);
    }
    setValue(1);
}

int RadioGroup::value() const
{
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            return i + 1;
    // Nothing is checked, as with an empty option list.
    return 0;
}

void RadioGroup::setValue(int option)
{
    // A number out of range gives a null button, and the choice stays unchanged.
    if (QRadioButton* button = this->option(option))
        button->setChecked(true);
}
