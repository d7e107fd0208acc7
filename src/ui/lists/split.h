// Split: the vertical bar between the two panes of a two-pane window. Dragged with the
// left button it follows the mouse while the mouse keeps `limit` pixels from either side
// of the window; on release the window lays its panes out again.
#pragma once

#include <QWidget>
#include <functional>

class Split : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int limit MEMBER m_limit)
public:
    static constexpr int kWidth = 3;
    static constexpr int kStart = 120;
    static constexpr int kLimit = 80;

    explicit Split(QWidget* parent);

    int limit() const { return m_limit; }
    bool dragging() const { return m_dragging; }
    // What the window does when a drag ends (lays itself out).
    void setReleased(std::function<void()> released) { m_released = std::move(released); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_limit = kLimit;
    bool m_dragging = false;
    int m_grip = 0;   // the bar's left edge less the mouse, in the window's coordinates
    std::function<void()> m_released;
};
