/*
 * Restores a window's stored geometry in init and saves it on closing, both through a
 * WindowBinding.
 */
#include "ui/dialogs/growform.h"

#include "app/windowpreferences.h"

#include <QApplication>
#include <QCloseEvent>

GrowForm::GrowForm(QWidget* parent) : QWidget(parent, parent ? Qt::Widget : Qt::Window)
{
    setWindowTitle(QStringLiteral("Списки"));
    setWindowIcon(QApplication::windowIcon());
}

// Built afresh from the current class id and title, so both should be set before init.
WindowBinding GrowForm::binding() { return WindowBinding(this, m_clsid, windowTitle()); }

bool GrowForm::init(QObject* app)
{
    m_app = app;
    WindowBinding window = binding();
    return WindowPreferences::ReadWindowPref(window);
}

bool GrowForm::savePreferences() { return WindowPreferences::SaveWindowPref(binding()); }

void GrowForm::closeEvent(QCloseEvent* event)
{
    // The result is ignored, so a failed save does not keep the window open.
    savePreferences();
    QWidget::closeEvent(event);
}
