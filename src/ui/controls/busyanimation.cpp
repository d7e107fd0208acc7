/*
 * Paints a ring of dots whose brightest one moves on a step with each timer tick, ten times a
 * second while playing.
 */
#include "ui/controls/busyanimation.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kDots = 8;
}

BusyAnimation::BusyAnimation(QWidget* parent) : QWidget(parent)
{
    resize(32, 32);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kDots;
        update();
    });
}

void BusyAnimation::play() { m_timer.start(); }

void BusyAnimation::stop() { m_timer.stop(); }

void BusyAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The margin of 4 keeps dots of radius 3 inside the widget.
    const qreal radius = qMin(width(), height()) / 2.0 - 4;
    for (int i = 0; i < kDots; ++i) {
        const qreal angle = 2 * M_PI * i / kDots;
        // Steps since dot i was the brightest; adding kDots avoids a negative remainder: step 1,
        // dot 3 gives 6.
        const int age = (m_step - i + kDots) % kDots;
        QColor colour(0x2a, 0x5c, 0xaa);
        // Fades from 255 at age 0 to 59 at age 7.
        colour.setAlpha(255 - age * 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 3, 3);
    }
}
