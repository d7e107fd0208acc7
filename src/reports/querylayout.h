// QueryLayout: which blocks of the parameter dialog a report asks for, and the note it
// puts beside the period when part of the period does not apply to it.
#pragma once

#include <QString>

struct QueryLayout {
    bool owner = true;
    bool customer = true;
    bool group = true;
    bool item = true;
    QString periodNote;   // shown beside the period; empty: none
};
