#include "ui/controls/textcombo.h"

#include "ui/controls/controllook.h"

TextCombo::TextCombo(const QString& statusText, QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // A typed text is the value; it is not added to the offered list.
    setInsertPolicy(QComboBox::NoInsert);
    ControlLook::apply(this, statusText);
}

void TextCombo::setOffered(const QStringList& texts)
{
    const QSignalBlocker quiet(this);
    const QString shown = currentText();
    clear();
    addItems(texts);
    setEditText(shown);
}

void TextCombo::setValue(const QString& text)
{
    const QSignalBlocker quiet(this);
    const QString trimmed = text.trimmed();
    const int index = findText(trimmed);
    setCurrentIndex(index);
    setEditText(trimmed);
}
