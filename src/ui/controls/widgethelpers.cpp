/*
 * Works on widgets, menus and actions handed in by the caller and keeps no state of its own; file
 * names it sets are recorded in dynamic properties of the objects. Scaling runs from Aspect
 * through scaleFont and scaleChildren down the widget tree. Focusing by data source runs from
 * JumpTo through windowOf to searchSource, which RefByControlSource shares. The other functions
 * measure character cells, number menu items, set pictures, hide tool windows and write the memory
 * figure into a menu.
 */
#include "ui/controls/widgethelpers.h"

#include "app/objecthelpers.h"
#include "app/windowpreferences.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

namespace {

int scaledInt(int value, double factor) { return qRound(value * factor); }

// A digit group separator of its own, whatever the locale says.
QString grouped(qint64 number)
{
    QString digits = QString::number(number);
    // Works from the right, so an inserted space does not shift the positions still to come:
    // 1234567 becomes "1234 567", then "1 234 567". The bound of 1 for negative numbers keeps a
    // space from following the minus sign, so -123 stays whole.
    for (qsizetype at = digits.size() - 3; at > (number < 0 ? 1 : 0); at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits;
}

}   // namespace

bool WidgetHelpers::Aspect(QWidget* form) { return Aspect(form, WindowPreferences::aspect()); }

void WidgetHelpers::scaleFont(QWidget* widget, double factor)
{
    QFont font = widget->font();
    // A QFont is sized either in points or in pixels and answers -1 for the unit not in use, so
    // the size is scaled in the unit the font was given.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(scaledInt(font.pixelSize(), factor));
    widget->setFont(font);
}

bool WidgetHelpers::Aspect(QWidget* form, const Decimal& factor)
{
    // The factor is tested before the form, so even a null form answers true at factor 1.
    if (factor == Decimal::fromInt(1))
        return true;
    if (!form)
        return false;
    const double f = factor.toDouble();
    // Children take the form's font unless they set their own: scaling both would scale twice.
    scaleFont(form, f);
    form->resize(scaledInt(form->width(), f), scaledInt(form->height(), f));
    scaleChildren(form, f);
    // Runs after the resize, because the centre is computed from the new width and height. The
    // window is centred over its parent widget if it has one, otherwise in the available area of
    // its screen.
    if (form->isWindow() && form->property(kAutoCenter).toBool()) {
        const QRect area = form->parentWidget() ? form->parentWidget()->geometry()
            : form->screen()                    ? form->screen()->availableGeometry()
                                                : QRect();
        if (area.isValid())
            form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
    }
    return true;
}

void WidgetHelpers::scaleChildren(QWidget* parent, double factor)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // Qt sets WA_SetFont on a widget that was given a font explicitly; the others already show
        // the scaled font they inherit.
        if (widget->testAttribute(Qt::WA_SetFont))
            scaleFont(widget, factor);
        // A child that is a window has a position on the screen, not inside the parent, so only
        // its size is scaled.
        if (widget->isWindow()) {
            widget->resize(scaledInt(widget->width(), factor), scaledInt(widget->height(), factor));
        } else {
            // Position and size both scale: at factor 1.5 a control at (10, 20) of 80 by 24 moves
            // to (15, 30) and becomes 120 by 36.
            const QRect g = widget->geometry();
            widget->setGeometry(scaledInt(g.x(), factor), scaledInt(g.y(), factor), scaledInt(g.width(), factor),
                                scaledInt(g.height(), factor));
        }
        scaleChildren(widget, factor);
    }
}

QStringList WidgetHelpers::builtInToolbars()
{
    return {QStringLiteral("Color Palette"),   QStringLiteral("Database Designer"),
            QStringLiteral("Form Controls"),   QStringLiteral("Form Designer"),
            QStringLiteral("Layout"),          QStringLiteral("Print Preview"),
            QStringLiteral("Query Designer"),  QStringLiteral("Report Controls"),
            QStringLiteral("Report Designer"), QStringLiteral("Standard"),
            QStringLiteral("View Designer"),   QStringLiteral("Debugger")};
}

bool WidgetHelpers::HideAllToolbars()
{
    const QStringList names = builtInToolbars();
    // A match by title or by object name is enough, and the answer is true even when nothing was
    // hidden.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (names.contains(widget->windowTitle()) || names.contains(widget->objectName()))
            widget->hide();
    }
    return true;
}

QObject* WidgetHelpers::searchSource(QObject* object, const QString& upperName, bool exact)
{
    // The object is tested before its children, so a bound container wins over the controls inside
    // it. upperName must arrive trimmed and upper-cased, since only the stored source is
    // normalised here.
    const QVariant source = object->property(kControlSource);
    if (source.isValid()) {
        const QString upper = source.toString().trimmed().toUpper();
        if (exact ? upper == upperName : upper.startsWith(upperName))
            return object;
    }
    for (QObject* child : object->children()) {
        if (QObject* found = searchSource(child, upperName, exact))
            return found;
    }
    return nullptr;
}

QObject* WidgetHelpers::RefByControlSource(QObject* form, const QString& name)
{
    // The search is by prefix and an empty prefix fits any text, so a blank name would otherwise
    // return the first object that has a data source.
    if (!qobject_cast<QWidget*>(form) || name.trimmed().isEmpty())
        return nullptr;
    return searchSource(form, name.trimmed().toUpper(), false);
}

QString WidgetHelpers::recordSource(const QString& field) { return QStringLiteral("record.") + field.trimmed(); }

QWidget* WidgetHelpers::windowOf(QObject* object)
{
    if (!object)
        return nullptr;
    // An object may name its window in a "form" property, which also serves objects that are not
    // widgets. Failing that, a widget answers its own top-level window.
    if (auto* form = qobject_cast<QWidget*>(object->property("form").value<QObject*>()))
        return form;
    auto* widget = qobject_cast<QWidget*>(object);
    return widget ? widget->window() : nullptr;
}

bool WidgetHelpers::JumpTo(QObject* object, const QString& field)
{
    QWidget* form = windowOf(object);
    if (!form || field.trimmed().isEmpty())
        return false;
    // The field "date" becomes "RECORD.DATE"; the stored source is upper-cased as well, so case
    // does not matter.
    const QString name = recordSource(field).toUpper();
    // "record.date" must not land on "record.datemax": the exact binding comes first.
    QObject* found = searchSource(form, name, true);
    // Without an exact match the first source beginning with the name is taken, so "date" can
    // still reach "record.datemax".
    if (!found)
        found = searchSource(form, name, false);
    auto* control = qobject_cast<QWidget*>(found);
    if (!control)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

Decimal WidgetHelpers::FoxelRow(QWidget* form, int pixels)
{
    if (!form)
        return Decimal();
    // A row is as high as the form font's line: 32 pixels at a height of 16 are 2 rows. A height
    // of zero answers zero instead of dividing by it.
    const qreal height = QFontMetricsF(form->font()).height();
    return height > 0 ? Decimal::fromInt(pixels) / Decimal::fromDouble(height) : Decimal();
}

Decimal WidgetHelpers::FoxelCol(QWidget* form, int pixels)
{
    if (!form)
        return Decimal();
    // A column is the font's average character width, so 70 pixels at a width of 7 are 10 columns.
    const qreal width = QFontMetricsF(form->font()).averageCharWidth();
    return width > 0 ? Decimal::fromInt(pixels) / Decimal::fromDouble(width) : Decimal();
}

int WidgetHelpers::FreeBar(QMenu* menu)
{
    if (!menu)
        return 0;
    int highest = 0;
    int position = 0;
    for (QAction* action : menu->actions()) {
        ++position;
        // An item without a number counts by its position, separators included: two plain items
        // followed by one numbered 10 give 11. An empty menu gives 0 rather than 1, the same
        // answer as a null menu.
        const QVariant number = action->property(kBarNumber);
        highest = qMax(highest, number.isValid() ? number.toInt() : position);
    }
    return highest == 0 ? 0 : highest + 1;
}

int WidgetHelpers::FreeBar(const QString& menuName)
{
    // Both the top-level widgets and their descendants are tried, and the first name that matches
    // without regard to case is used. An answer of 0 means either no such menu or an empty one.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(top);
            menu && menu->objectName().compare(menuName, Qt::CaseInsensitive) == 0)
            return FreeBar(menu);
        for (QMenu* menu : top->findChildren<QMenu*>()) {
            if (menu->objectName().compare(menuName, Qt::CaseInsensitive) == 0)
                return FreeBar(menu);
        }
    }
    return 0;
}

bool WidgetHelpers::Icon(QObject* object, const QString& file)
{
    // We ship no image library program: the file is set on the object directly.
    if (!object)
        return false;
    const QIcon icon(file);
    if (auto* action = qobject_cast<QAction*>(object))
        action->setIcon(icon);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setIcon(icon);
    else if (auto* widget = qobject_cast<QWidget*>(object))
        widget->setWindowIcon(icon);
    // The name is recorded for objects of other kinds too, so true says only that the object was
    // not null.
    object->setProperty("iconfile", file);
    return true;
}

bool WidgetHelpers::Picture(QObject* object, const QString& file, int index)
{
    if (!object)
        return false;
    if (index > 0) {
        if (auto* combo = qobject_cast<QComboBox*>(object); combo && index <= combo->count())
            combo->setItemIcon(index - 1, QIcon(file));
        else if (auto* list = qobject_cast<QListWidget*>(object); list && index <= list->count())
            list->item(index - 1)->setIcon(QIcon(file));
        // Item 3 is Qt's row 2 and is recorded as "picture3". An index past the end sets no icon
        // but is still recorded, and the answer is still true.
        object->setProperty(QStringLiteral("picture%1").arg(index).toUtf8(), file);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(object))
        label->setPixmap(QPixmap(file));
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setIcon(QIcon(file));
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setIcon(QIcon(file));
    object->setProperty("picture", file);
    return true;
}

qint64 WidgetHelpers::memoryInUse()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second number in statm is the resident memory in pages, counted here at 4096 bytes each:
    // 2500 pages give 10240000.
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : 0;
}

QString WidgetHelpers::memoryUsageText(qint64 bytes) { return QStringLiteral("Memo usage : ") + grouped(bytes); }

// The menu's first item serves as the memory line: its text is replaced at each call, so the item
// that shows the figure must stay first.
bool WidgetHelpers::HookDebugPopup(QMenu* debugMenu)
{
    // False keeps the menu title enabled: the hook runs as the title's skip condition.
    if (debugMenu && !debugMenu->actions().isEmpty())
        debugMenu->actions().first()->setText(memoryUsageText(memoryInUse()));
    return false;
}

int WidgetHelpers::LookAround(const QString& method, const QString& className)
{
    QWidgetList tops = QApplication::topLevelWidgets();
    // The partition is stable, so behind the main windows the others keep the order in which Qt
    // listed them.
    std::stable_partition(tops.begin(), tops.end(),
                          [](QWidget* w) { return qobject_cast<QMainWindow*>(w) != nullptr; });
    int calls = 0;
    for (QWidget* top : tops)
        calls += ObjectHelpers::LookAround(top, method, className);
    return calls;
}
