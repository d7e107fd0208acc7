// WidgetHelpers: the library's functions over windows and their controls: scaling by
// `_aspect`, finding the control bound to a data source, character cells, menus' free
// item numbers, icons and pictures, the debug menu's memory line.
#pragma once

#include "core/decimal.h"

#include <QString>
#include <QStringList>

class QMenu;
class QObject;
class QWidget;

class WidgetHelpers {
public:
    // The dynamic property that names what a control shows ("Date", "(Name)", "record.date").
    static inline const char* kControlSource = "controlsource";
    // The property that numbers a menu's items; without it an item's number is its position.
    static inline const char* kBarNumber = "barnumber";
    // A window that centres itself when shown, centred again after scaling.
    static inline const char* kAutoCenter = "autocenter";

    // Scales fonts and geometry of the widget tree; true at once when the factor is 1.
    static bool Aspect(QWidget* form);
    static bool Aspect(QWidget* form, const Decimal& factor);
    // The built-in tool windows of the platform we replaced, by window title or name.
    static QStringList builtInToolbars();
    static bool HideAllToolbars();
    // Depth-first, the first object whose upper-cased data source begins with the name.
    static QObject* RefByControlSource(QObject* form, const QString& name);
    // Focuses the control of the object's window bound to the record's field.
    static bool JumpTo(QObject* object, const QString& field);
    // The data source that document windows give a control bound to a record field.
    static QString recordSource(const QString& field);
    static Decimal FoxelRow(QWidget* form, int pixels);
    static Decimal FoxelCol(QWidget* form, int pixels);
    static int FreeBar(QMenu* menu);
    // The menu of that object name among the application's widgets.
    static int FreeBar(const QString& menuName);
    static bool Icon(QObject* object, const QString& file);
    // index counts from 1; 0 means none.
    static bool Picture(QObject* object, const QString& file, int index = 0);
    static bool HookDebugPopup(QMenu* debugMenu);
    static QString memoryUsageText(qint64 bytes);
    static qint64 memoryInUse();
    // LookAround over every top-level window, the main one first.
    static int LookAround(const QString& method, const QString& className);

private:
    static void scaleChildren(QWidget* parent, double factor);
    static void scaleFont(QWidget* widget, double factor);
    static QObject* searchSource(QObject* object, const QString& upperName, bool exact);
    static QWidget* windowOf(QObject* object);
};
