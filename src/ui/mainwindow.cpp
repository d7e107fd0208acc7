/*
 * Sets up the application's main window: an MDI area in the centre, a message label in the status
 * bar and a close handler that can veto closing.
 */
#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

QString MainWindow::defaultCaption()
{
    return QStringLiteral("Амбар");
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
    , m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("screen"));
    setWindowTitle(defaultCaption());
    setProperty("userdata", kMarker);
    m_mdi->setObjectName(QStringLiteral("mdi"));
    setCentralWidget(m_mdi);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setMinimumWidth(200);
    // Stretch 1 gives the label the status bar's spare width.
    statusBar()->addWidget(m_message, 1);
    // The first call creates the menu bar.
    menuBar();
}

void MainWindow::setMessage(const QString& text)
{
    m_message->setText(text);
}

QString MainWindow::message() const
{
    return m_message->text();
}

void MainWindow::bringToFront()
{
    showMaximized();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // With no handler set, the window closes; a handler returning false keeps it open.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}
