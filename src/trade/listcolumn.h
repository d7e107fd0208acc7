// ListColumn: one column of a trade document's list window as data (source, header,
// picture, search style, sort tag), so that the list window can be built without code.
#pragma once

#include <QString>

struct ListColumn {
    QString source;        // field or expression the column shows
    QString header;
    QString picture;       // display picture; empty for the field's own format
    int searchStyle = 0;   // 0: none
    QString sortTag;       // empty: the column does not sort
};
