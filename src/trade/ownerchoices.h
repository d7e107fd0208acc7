// OwnerChoices: the entries of an owner box: every customer with the owner bit, in the
// customer table's order, its trimmed name shown and its key given back.
#pragma once

#include "trade/pickersentry.h"

#include <QList>

class OwnerChoices {
public:
    // Requery: reads the owners afresh.
    void requery();

    const QList<PickersEntry>& entries() const { return m_entries; }
    // "C" for text keys, "N" for numeric ones: how a key is given back.
    const QString& keyType() const { return m_keyType; }
    // The entry of a key, or -1.
    int indexOf(const QString& key) const;

private:
    QList<PickersEntry> m_entries;
    QString m_keyType = QStringLiteral("C");
};
