// MyView: the list window of a document type: Enter opens the current row through the
// owner (or the kernel's Open); pickers override OpenOnEnter to hand the row back.
#pragma once

#include "ui/lists/view.h"

#include <functional>

class MyView : public View {
    Q_OBJECT
public:
    explicit MyView(QMdiArea* area, QWidget* parent = nullptr) : View(area, parent) {}

    Q_INVOKABLE virtual void OpenOnEnter();
    bool KeyPress(int key, Qt::KeyboardModifiers modifiers) override;
    // What Enter does when neither the owner nor the container has an `open`; by
    // default the kernel's Open (operation 11).
    void setFallbackOpen(std::function<void()> open) { m_fallback = std::move(open); }

private:
    std::function<void()> m_fallback;
};
