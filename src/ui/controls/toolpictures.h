// ToolPictures: the pictures of menus, toolbar buttons and headers, named as the item
// table names them ("BIN\Images\Tools\New.BMP") and drawn by us as SVG in images/tools.
#pragma once

#include <QIcon>
#include <QString>

class ToolPictures {
public:
    // The file that serves a picture name: our compiled-in drawing, else a file of that
    // name beside the program, else the name itself; empty when none exists.
    static QString resolve(const QString& picture);
    static bool exists(const QString& picture) { return !resolve(picture).isEmpty(); }
    // A null icon when the picture does not exist.
    static QIcon icon(const QString& picture);
};
