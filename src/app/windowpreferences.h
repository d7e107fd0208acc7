// WindowPreferences: each user's window positions, list columns, grid rows and tool-bar
// places in the table CONFIG, saved when a window closes and given back when it opens.
#pragma once

#include "app/griddescription.h"
#include "app/listviewdescription.h"
#include "app/toolbardescription.h"
#include "app/windowdescription.h"
#include "core/decimal.h"

#include <optional>

class WindowPreferences {
public:
    // Every function answers false when it did nothing: an empty identifier, CONFIG not
    // open (or read-only, for saving), or, for reading, no stored row.
    static bool SaveWindowPref(const WindowDescription& window, std::optional<int> splitPosition = std::nullopt);
    // The stored split position goes to `splitPosition` when it is given.
    static bool ReadWindowPref(WindowDescription& window, int* splitPosition = nullptr);

    static bool SaveListPref(const GridDescription& grid);
    static bool ReadListPref(GridDescription& grid);
    static bool SaveListPref(const ListViewDescription& list);
    static bool ReadListPref(ListViewDescription& list);

    static bool SaveToolBarPref(const ToolBarDescription& toolbar);
    static bool ReadToolBarPref(ToolBarDescription& toolbar);

    // A window's or tool bar's identifier: its clsid, else its comment.
    static QString identifier(const QString& clsid, const QString& comment);
    // A list's: its own clsid, else its window's, else its comment.
    static QString listIdentifier(const QString& clsid, const QString& containerClsid, const QString& comment);
    // `_aspect` as a number; 1 when it is not a positive number.
    static Decimal aspect();
    // Widths are stored unscaled, so that another scale factor gives them back right.
    static int unscaled(int width);
    static int scaled(int width);

private:
    static void restoreGridRow(const GridDescription& grid, qint64 row);
};
