// Panel: one sunken field of a status bar with its inset text; clicks go to the status
// bar with the panel's index, for the window to handle.
#pragma once

#include "ui/controls/bar.h"

class QLabel;

class Panel : public Bar {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // The caption owners write to (text, tool tip, font).
    QLabel* text() const { return m_text; }
    void setText(const QString& text);
    void setAlignment(int alignment);

Q_SIGNALS:
    void clicked(int index);
    void doubleClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_text;
    int m_index = 0;
};
