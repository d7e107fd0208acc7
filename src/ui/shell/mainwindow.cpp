#include "ui/shell/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

// Time the desktop has to maximise the window before the window does it itself.
constexpr int kMaximiseGraceMs = 300;
// Frames and panels of the desktop may keep a maximised window a little smaller.
constexpr int kMaximisedSlack = 64;

}   // namespace

QString MainWindow::defaultCaption() { return QStringLiteral("Амбар"); }

QIcon MainWindow::programIcon() { return QIcon(QStringLiteral(":/images/ambar.svg")); }

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("screen"));
    setWindowTitle(defaultCaption());
    setProperty("userdata", kMarker);
    // The icon is the program's, not this window's: the desktop settings may give the
    // main window another one, and windows without their own still show ours.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(programIcon());
    m_mdi->setObjectName(QStringLiteral("mdi"));
    setCentralWidget(m_mdi);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setMinimumWidth(200);
    statusBar()->addWidget(m_message, 1);
    menuBar();
}

void MainWindow::setMessage(const QString& text) { m_message->setText(text); }

QString MainWindow::message() const { return m_message->text(); }

void MainWindow::bringToFront()
{
    showMaximized();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (isMaximized())
        QTimer::singleShot(kMaximiseGraceMs, this, &MainWindow::settleMaximised);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible() && isMaximized())
        QTimer::singleShot(kMaximiseGraceMs, this, &MainWindow::settleMaximised);
}

void MainWindow::settleMaximised()
{
    const QScreen* shown = screen();
    if (!isVisible() || !isMaximized() || !shown)
        return;
    const QRect work = shown->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.width() + kMaximisedSlack >= work.width() && frame.height() + kMaximisedSlack >= work.height())
        return;
    // Setting the geometry drops the maximised state, which is given back at once.
    setGeometry(work);
    setWindowState(windowState() | Qt::WindowMaximized);
}
