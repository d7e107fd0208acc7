/*
 * Computes a picker's first rectangle, applies it to the dialog, then lets the stored window
 * layout replace it. The preferences code sees the dialog only through the WindowDescription
 * methods, which read and set its geometry. Dialog and setup are held by reference and must
 * outlive this object.
 */
#include "ui/dialogs/pickerplacement.h"

#include "app/windowpreferences.h"
#include "trade/pickerssetup.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

PickerPlacement::PickerPlacement(QWidget& dialog, const PickersSetup& setup) : m_dialog(dialog), m_setup(setup) {}

const QWidget* PickerPlacement::mainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    }
    return nullptr;
}

QRect PickerPlacement::firstPlace(const PickersSetup& setup, const QRect& inside, const QRect& frame)
{
    const PickersSetup::Geometry& g = setup.geometry;
    // A fixed size above zero wins; otherwise the margin comes off the inside, so 1000 less a
    // widthLess of 40 gives 960. Neither side ends up below 100.
    const int width = g.width > 0 ? g.width : inside.width() - g.widthLess;
    const int height = g.height > 0 ? g.height : inside.height() - g.heightLess;
    // The size counts from the main window's inside, the place from its frame.
    QRect place(frame.left(), frame.top(), qMax(width, 100), qMax(height, 100));
    // For a frame at left 50, 1000 wide, and a list 400 wide: 50 + 600 / 2 = 350.
    if (g.centred)
        place.moveLeft(frame.left() + (frame.width() - place.width()) / 2);
    return place;
}

void PickerPlacement::place()
{
    const QWidget* main = mainWindow();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a visible main window the primary screen's free area serves as both inside and
    // frame, and without a screen a fixed 800 by 600.
    const QRect area = main ? main->geometry() : (screen ? screen->availableGeometry() : QRect(0, 0, 800, 600));
    const QRect first = firstPlace(m_setup, area, main ? main->frameGeometry() : area);
    m_dialog.resize(first.size());
    m_dialog.move(first.topLeft());
    // Has to follow the first placing, which would otherwise overwrite the user's own.
    WindowPreferences::ReadWindowPref(*this);
}

void PickerPlacement::save() const { WindowPreferences::SaveWindowPref(*this); }

QString PickerPlacement::clsid() const { return m_setup.layoutKey; }

QString PickerPlacement::comment() const { return m_dialog.objectName(); }

int PickerPlacement::top() const { return m_dialog.y(); }

int PickerPlacement::left() const { return m_dialog.x(); }

int PickerPlacement::height() const { return m_dialog.height(); }

int PickerPlacement::width() const { return m_dialog.width(); }

void PickerPlacement::setPosition(int top, int left) { m_dialog.move(left, top); }

void PickerPlacement::setSize(int height, int width)
{
    if (height > 0 && width > 0)
        m_dialog.resize(width, height);
}
