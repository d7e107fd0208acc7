// PickerPlacement: where a picker's modal list opens: at the top of the main window, at
// its fixed size or the main window's less the margins (centred across it), then at the
// place and size the user last left it, kept under the picker's layout key.
#pragma once

#include "app/windowdescription.h"

#include <QRect>

class QWidget;
struct PickersSetup;

class PickerPlacement : public WindowDescription {
public:
    PickerPlacement(QWidget& dialog, const PickersSetup& setup);

    // The first place from the setup, then the saved layout over it.
    void place();
    // Keeps the place and size for the next opening.
    void save() const;
    // The first place the setup gives over a main window with that inside and frame.
    static QRect firstPlace(const PickersSetup& setup, const QRect& inside, const QRect& frame);

    // WindowDescription
    QString clsid() const override;
    QString comment() const override;
    int top() const override;
    int left() const override;
    int height() const override;
    int width() const override;
    int state() const override { return Normal; }
    std::optional<bool> forceNormalView() const override { return true; }
    bool isSizable() const override { return true; }
    void setPosition(int top, int left) override;
    void setSize(int height, int width) override;
    void setState(int) override {}

private:
    static const QWidget* mainWindow();

    QWidget& m_dialog;
    const PickersSetup& m_setup;
};
