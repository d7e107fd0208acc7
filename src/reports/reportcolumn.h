// ReportColumn: one column of a report's list window: the field, its header, its display
// picture and its marks; the window and the administrator's listing read the same list.
#pragma once

#include <QString>

struct ReportColumn {
    enum class Picture { None, Number, Price, Quantity, Money };

    QString field;
    QString header;
    Picture picture = Picture::None;
    bool redBelowZero = false;
    int searchStyle = 0;   // how typing in the column searches it (list windows)
};
