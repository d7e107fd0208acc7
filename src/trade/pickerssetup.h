// PickersSetup: how a picker's modal list window looks: caption, layout key, columns and
// where it is placed before its saved layout is applied.
#pragma once

#include "documents/gridcolumn.h"

#include <QList>
#include <QString>

struct PickersSetup {
    // Placed at the top of the main window. A fixed size when given; otherwise the main
    // window's size less the margins, centred across it.
    struct Geometry {
        int width = 0;
        int height = 0;
        int widthLess = 0;
        int heightLess = 0;
        bool centred = false;
    };

    QString caption;
    QString layoutKey;
    QList<GridColumn> columns;
    Geometry geometry;
};
