#include "ui/dialogs/pickerplacement.h"

#include "app/windowpreferences.h"
#include "trade/pickerssetup.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

PickerPlacement::PickerPlacement(QWidget& dialog, const PickersSetup& setup) : m_dialog(dialog), m_setup(setup) {}

QRect PickerPlacement::mainWindowArea()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top->geometry();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QRect PickerPlacement::firstPlace(const PickersSetup& setup, const QRect& mainWindow)
{
    const PickersSetup::Geometry& g = setup.geometry;
    const int width = g.width > 0 ? g.width : mainWindow.width() - g.widthLess;
    const int height = g.height > 0 ? g.height : mainWindow.height() - g.heightLess;
    QRect place(mainWindow.left(), mainWindow.top(), qMax(width, 100), qMax(height, 100));
    if (g.centred)
        place.moveLeft(mainWindow.left() + (mainWindow.width() - place.width()) / 2);
    return place;
}

void PickerPlacement::place()
{
    const QRect first = firstPlace(m_setup, mainWindowArea());
    m_dialog.resize(first.size());
    m_dialog.move(first.topLeft());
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
