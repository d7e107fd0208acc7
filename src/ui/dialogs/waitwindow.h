// WaitWindow: the wait window: the info window with a running sign at its left, for
// work whose length is not known.
#pragma once

#include "ui/dialogs/infowindow.h"

class BusyAnimation;

class WaitWindow : public InfoWindow {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    // wait(ctext): shown at once, the sign running.
    static std::unique_ptr<WaitWindow> wait(const QString& text = QString());
    BusyAnimation* animation() const { return m_animation; }

private:
    BusyAnimation* m_animation;
};
