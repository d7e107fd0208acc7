// BusyAnimation: the running sign of the wait window, drawn by the program (a ring of
// dots turning), so that no clip file is needed.
#pragma once

#include <QTimer>
#include <QWidget>

class BusyAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BusyAnimation(QWidget* parent = nullptr);

    void play();
    void stop();
    bool isPlaying() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};
