/*
 * Lays a progress bar over the right part of the main window's status bar. The first successful
 * show creates it and starts watching the window, whose size and state changes then move it;
 * setValue is refused until then.
 */
#include "ui/shell/kestobar.h"

#include <QEvent>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

KestoBar::KestoBar(QMainWindow* window) : m_window(window) {}

// The status bar owns the widget and may delete it first; the QPointer is then null and the delete
// does nothing.
KestoBar::~KestoBar() { delete m_bar.data(); }

// A window 1000 wide gives 1000 - 289 - 128 = 583, or 601 when maximized.
int KestoBar::leftEdge() const
{
    if (!m_window)
        return 0;
    int margin = kRightMargin;
    if (!(m_window->windowState() & Qt::WindowMaximized))
        margin += kGripRoom;   // room for the size grip of a normal window
    return m_window->width() - kWidth - margin;
}

bool KestoBar::show()
{
    if (!m_window || !m_window->statusBar()->isVisible())
        return false;
    if (!m_bar) {
        m_bar = new QProgressBar(m_window->statusBar());
        m_bar->setObjectName(QStringLiteral("KestoBar"));
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_bar->setTextVisible(false);
        m_window->installEventFilter(this);
    }
    place();
    m_bar->show();
    m_bar->raise();
    return true;
}

void KestoBar::place()
{
    if (m_bar)
        m_bar->setGeometry(leftEdge(), kTop, kWidth, kHeight);
}

// Takes a fraction of one, so 0.25 shows 25; values outside 0 to 1 are refused, not clamped.
bool KestoBar::setValue(const Value& fraction)
{
    if (!m_bar || !fraction.isNumeric())
        return false;
    const Decimal percent = fraction.toDecimal() * Decimal::fromInt(100);
    if (percent < Decimal::fromInt(m_bar->minimum()) || percent > Decimal::fromInt(m_bar->maximum()))
        return false;
    m_bar->setValue(int(percent.toInt64()));
    // Paints at once, so progress shows even while a long load keeps the event loop waiting.
    m_bar->repaint();
    return true;
}

bool KestoBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        place();
    return QObject::eventFilter(watched, event);
}
