// CodeCombo: the base of the shared selection boxes: entries with a shown text and a
// key, bound either to the 1-based position of the chosen entry or to its key.
#pragma once

#include "core/value.h"
#include "trade/pickersentry.h"
#include "ui/controls/mycombo.h"

#include <QList>
#include <QStringList>

class CodeCombo : public MyCombo {
    Q_OBJECT
public:
    enum class Binding { Position, Key };

    explicit CodeCombo(Binding binding, const QString& statusText, QWidget* parent = nullptr);

    Binding binding() const { return m_binding; }
    // A fixed list: each piece is shown as it is, blanks included.
    void setFixedList(const QStringList& texts);
    void setEntries(const QList<PickersEntry>& entries);
    const QList<PickersEntry>& entries() const { return m_entries; }
    // "C" or "N": whether a key-bound value is given back as text or as a number.
    QString keyType() const { return m_keyType; }
    void setKeyType(const QString& type) { m_keyType = type; }

    // The bound value: the position (0 when nothing is chosen) or the key.
    Value value() const;
    // A value that matches no entry leaves the box without a choice.
    void setValue(const Value& value);
    // Reads the entries afresh and keeps the choice when it is still offered.
    virtual void Requery();

Q_SIGNALS:
    // The user picked an entry.
    void valueChanged();

private:
    Binding m_binding;
    QList<PickersEntry> m_entries;
    QString m_keyType = QStringLiteral("C");
};
