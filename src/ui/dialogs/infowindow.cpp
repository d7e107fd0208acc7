#include "ui/dialogs/infowindow.h"

#include "core/picture.h"
#include "ui/controls/controllook.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

InfoWindow::InfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("info"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    m_label->setFont(ControlLook::programFont());
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

std::unique_ptr<InfoWindow> InfoWindow::info(const QString& text)
{
    auto window = std::make_unique<InfoWindow>();
    window->setText(text.isEmpty() ? QStringLiteral("Немного подождите ...") : text);
    window->show();
    window->repaint();   // the caller is busy next: paint now, not at the next event loop
    return window;
}

void InfoWindow::setText(const Value& text)
{
    m_text = text.isText() ? text.toText() : Picture::defaultText(text).trimmed();
    const QRect area(m_textLeft, 2, width() - m_textLeft - 2, height() - 4);
    m_label->setGeometry(area);
    m_label->setText(m_text);
    // Sized to the text keeping the width, then centred in the window's height.
    const int needed = qMin(area.height(), m_label->heightForWidth(area.width()));
    m_label->setGeometry(area.left(), area.top() + (area.height() - needed) / 2, area.width(), needed);
}

void InfoWindow::setTextLeft(int left)
{
    m_textLeft = left;
    setText(Value(m_text));
}

void InfoWindow::paintEvent(QPaintEvent*)
{
    // A fixed border: the window has no title bar to show its edge.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
