// StatusBarView: a list window with a status bar of panels along its bottom edge, the
// grid taking the height that is left.
#pragma once

#include "ui/lists/view.h"

class StatusBar;

class StatusBarView : public View {
    Q_OBJECT
public:
    explicit StatusBarView(QMdiArea* area, QWidget* parent = nullptr);

    StatusBar* statusbar() const { return m_statusbar; }

protected:
    void layoutGrid() override;

private:
    StatusBar* m_statusbar;
};
