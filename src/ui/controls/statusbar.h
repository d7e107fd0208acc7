// StatusBar: the bar of panels along the bottom of a window: the last panels keep their
// widths at the right, the first takes what is left, a size grip sits in the corner.
#pragma once

#include <QList>
#include <QWidget>

class Panel;
class QSizeGrip;

class StatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 19;
    // What the first panel keeps when the fixed panels take the whole width.
    static constexpr int kLeastFirstWidth = 3;

    // The container is the window (or part of it) along whose bottom the bar sits.
    explicit StatusBar(QWidget* container);

    // nindex 0 means the next free number. Panels are numbered from 1.
    Panel* addPanel(int index = 0, const QString& text = QString(), int width = 0, int alignment = 0);
    Panel* panel(int index) const;
    int panelCount() const { return int(m_panels.size()); }
    // Places the bar at its container's bottom and lays out the panels from the right.
    void layoutPanels();

Q_SIGNALS:
    void clicked(int index);
    void doubleClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeGrip();
    bool gripWanted() const;

    QList<Panel*> m_panels;   // m_panels[i] is panel i + 1; gaps are null
    QSizeGrip* m_grip;
    int m_next = 0;   // running position of the next panel added
};
