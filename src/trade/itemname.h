// ItemName: an item's name with the name of its group in front, as the item window's
// "Объединять название группы и товара" box puts it there, takes it off and moves it.
#pragma once

#include <QString>

class ItemName {
public:
    // True when the name begins with the group's name and a blank (an empty group never).
    static bool carriesGroup(const QString& name, const QString& group);
    // The name with the group's name put in front, once.
    static QString joined(const QString& name, const QString& group);
    // The name without the group's name in front.
    static QString parted(const QString& name, const QString& group);
    // The item moved to another group: a name that carried the old group's name carries
    // the new one's instead; any other name stays as it is.
    static QString regrouped(const QString& name, const QString& from, const QString& to);

private:
    static QString prefixOf(const QString& group);
};
