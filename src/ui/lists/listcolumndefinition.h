// ListColumnDefinition: what an owner (a document type's Grid hook, a report, a picker)
// tells a list window about one column: what it shows, how it looks, searches and sorts.
#pragma once

#include "core/value.h"
#include "engine/record.h"

#include <QString>
#include <functional>

struct ListColumnDefinition {
    // A field name ("Date") or a parenthesised expression ("(Name)") over the row.
    QString source;
    QString header;        // empty: the source
    QString picture;       // display picture, e.g. "@Z 999 999.99"
    int searchStyle = 0;   // 0 none, -1 off by the user, 1 index seek, 2 prefix, 3 anywhere
    QString sortTag;       // index tag by which a header click sorts; empty: none
    QString searchField;   // field searched instead of the source (`fieldname`)
    int width = 0;         // pixels; 0: fitted to the header and picture
    // A computed column: when set it is used instead of `source`.
    std::function<Value(const Record&)> compute;
};
