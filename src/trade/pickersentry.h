// PickersEntry: one entry of a selection box: the text shown and the key given back
// (the hidden second column).
#pragma once

#include <QString>

struct PickersEntry {
    QString text;
    QString key;
    bool operator==(const PickersEntry&) const = default;
};
