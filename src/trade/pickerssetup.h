// PickersSetup: how a picker's modal list window looks: caption, layout key, columns and
// where it is placed before its saved layout is applied.
#pragma once

#include "core/value.h"
#include "documents/gridcolumn.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Document;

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

    // The menu entries "Создать" and "Изменить" of a picker whose rows are documents.
    enum FileEntry { Create = 1, Edit = 2 };
    // Opens a transient document in its modal window: a new one, or the one with that
    // key; null when no window opened. Empty when the picker offers no such menu.
    using FileCommand = std::function<std::unique_ptr<Document>(FileEntry entry, const Value& key)>;

    QString caption;
    QString layoutKey;
    QList<GridColumn> columns;
    Geometry geometry;
    // The key field of the rows, which the file commands open and the picker returns to.
    QString keyField;
    FileCommand file;
};
