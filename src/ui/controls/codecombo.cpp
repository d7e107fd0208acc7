/*
 * Keeps the entries in step with the combo's rows, so a row index finds its key, and converts
 * between the chosen row and the bound value.
 */
#include "ui/controls/codecombo.h"

#include "ui/controls/controllook.h"

CodeCombo::CodeCombo(Binding binding, const QString& statusText, QWidget* parent) : MyCombo(parent), m_binding(binding)
{
    ControlLook::apply(this, statusText);
    // activated comes only from the user's choice, so setting a value in code does not emit
    // valueChanged.
    connect(this, &QComboBox::activated, this, &CodeCombo::valueChanged);
}

void CodeCombo::setFixedList(const QStringList& texts)
{
    QList<PickersEntry> entries;
    for (int i = 0; i < texts.size(); ++i)
        entries.append({texts.at(i), QString::number(i + 1)});
    setEntries(entries);
}

void CodeCombo::setEntries(const QList<PickersEntry>& entries)
{
    const QSignalBlocker quiet(this);
    m_entries = entries;
    clear();
    for (const PickersEntry& entry : entries)
        addItem(entry.text);
    // Adding to an empty QComboBox selects its first row, so the choice is cleared explicitly.
    setCurrentIndex(-1);
}

Value CodeCombo::value() const
{
    const int index = currentIndex();
    if (m_binding == Binding::Position)
        return Value(qint64(index + 1));
    const QString key = index >= 0 && index < m_entries.size() ? m_entries.at(index).key : QString();
    // With nothing chosen the key is empty, which gives 0 here and empty text below.
    if (m_keyType == QLatin1String("N"))
        return Value(key.toLongLong());
    return Value(key);
}

void CodeCombo::setValue(const Value& value)
{
    const QSignalBlocker quiet(this);
    if (m_binding == Binding::Position) {
        const qint64 code = value.toInt();
        setCurrentIndex(code >= 1 && code <= m_entries.size() ? int(code - 1) : -1);
        return;
    }
    const bool text = value.type() == Value::Type::Text || value.type() == Value::Type::Memo;
    // Keys are compared as text, so the number 7 matches the key "7"; the first match wins.
    const QString key = text ? value.toText().trimmed() : QString::number(value.toInt());
    int found = -1;
    for (int i = 0; i < m_entries.size() && found < 0; ++i)
        if (m_entries.at(i).key.trimmed() == key)
            found = i;
    setCurrentIndex(found);
}

void CodeCombo::Requery()
{
    // The base has nothing to read; the boxes over tables override this.
}
