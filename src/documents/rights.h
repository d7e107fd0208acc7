// Rights: who may run which operation: the `Grant` table keyed by checksums of the
// protected object and of the user group, and `Admin`, which lets every user through.
#pragma once

#include <QString>

class Rights {
public:
    static bool Admin();
    // A document type's right to an operation code (10 create, 11 open, 12 delete, 14 list).
    static bool documentGrant(const QString& classname, int action);
    // A menu item's right: its pop-up's name and the item's number.
    static bool Grant(const QString& popup, int bar);

    // The checks themselves, with `Admin` left out: what the table allows.
    static bool tableAllows(const QString& objectKey, int bit);
    // The bit of an operation code; -1 for a code without a right.
    static int bitOf(int action);
};
