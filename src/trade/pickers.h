// Pickers: the routines that let the user choose a customer, a group or an item in a
// modal list over a handle of their own, ordered by name, starting on the given key.
#pragma once

#include "core/value.h"
#include "trade/pickerssetup.h"

class Pickers {
public:
    // getcust: true when a customer was chosen; its key and name are then written into the
    // arguments, which are left alone otherwise.
    static bool getcust(Value& custid, Value& name);
    // getgroup: the chosen group's key, or the given key when nothing was chosen.
    static Value getgroup(const Value& groupid);
    // getitem: the chosen item of the group, or the given key; a blank group is refused
    // with a message.
    static Value getitem(const Value& itemid, const Value& groupid);

    // CustFile: "Создать" opens a new customer, "Изменить" the customer of that key, each
    // through a transient document in a modal window; null when the window did not open.
    static std::unique_ptr<Document> custFile(PickersSetup::FileEntry entry, const Value& custid);

    static PickersSetup customerSetup();
    static PickersSetup groupSetup();
    static PickersSetup itemSetup();
};
