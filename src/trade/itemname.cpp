/*
 * Adds, removes and swaps a group name at the front of an item name. prefixOf defines the prefix
 * as the trimmed group plus one blank, carriesGroup tests for it, and the other methods rely on
 * that test, so parted and regrouped return a name without the prefix unchanged.
 */
#include "trade/itemname.h"

namespace {

// Leading blanks only: a name that is just the group's name and a blank still carries it.
QString leftTrimmed(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first).isSpace())
        ++first;
    return text.mid(first);
}

}   // namespace

QString ItemName::prefixOf(const QString& group)
{
    const QString name = group.trimmed();
    return name.isEmpty() ? QString() : name + QChar(' ');
}

bool ItemName::carriesGroup(const QString& name, const QString& group)
{
    const QString prefix = prefixOf(group);
    return !prefix.isEmpty() && leftTrimmed(name).startsWith(prefix);
}

QString ItemName::joined(const QString& name, const QString& group)
{
    const QString prefix = prefixOf(group);
    if (prefix.isEmpty() || carriesGroup(name, group))
        return name;
    return prefix + leftTrimmed(name);
}

QString ItemName::parted(const QString& name, const QString& group)
{
    if (!carriesGroup(name, group))
        return name;
    // Trimmed twice: "  Tea  Green" in group "Tea" loses its leading blanks, then the prefix "Tea
    // ", then the blank left over, giving "Green".
    return leftTrimmed(leftTrimmed(name).mid(prefixOf(group).size()));
}

QString ItemName::regrouped(const QString& name, const QString& from, const QString& to)
{
    if (!carriesGroup(name, from))
        return name;
    return joined(parted(name, from), to);
}
