/*
 * Builds the Debug menu on demand and serves its two live entries: the command window, created at
 * first use, and the memory line, whose text is read again each time the menu is about to open.
 * The remaining commands are shown disabled.
 */
#include "ui/shell/debugmenu.h"

#include "ui/dialogs/commandwindow.h"

#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

DebugMenu::DebugMenu(QMainWindow* window) : QObject(window), m_window(window) {}

QString DebugMenu::memoryText()
{
    // Resident size from the kernel's view of the process; unknown elsewhere.
    QFile statm(QStringLiteral("/proc/self/statm"));
    // Minus one stands for "unknown" and stays when the file cannot be opened or has fewer than
    // two fields.
    qint64 kilobytes = -1;
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        // The second field counts resident pages, taken here as 4 KB each: "12345 6789 ..." gives
        // 6789 * 4 = 27156 KB.
        if (fields.size() > 1)
            kilobytes = fields.at(1).toLongLong() * 4;
    }
    return kilobytes < 0 ? QStringLiteral("Память: неизвестно") : QStringLiteral("Память: %1 КБ").arg(kilobytes);
}

void DebugMenu::add()
{
    // m_menu is a QPointer, so the title would be built again if the menu had been deleted.
    if (m_menu)
        return;
    m_menu = m_window->menuBar()->addMenu(QStringLiteral("&Debug"));
    m_menu->setObjectName(QStringLiteral("debug"));
    // Suspending and resuming running code has no counterpart in a compiled program.
    for (const QString& text :
         {QStringLiteral("Приостановить"), QStringLiteral("Продолжить"), QStringLiteral("Прервать")})
        m_menu->addAction(text)->setEnabled(false);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Окно просмотра"))->setEnabled(false);
    m_menu
        ->addAction(QStringLiteral("Командное окно"), this,
                    [this] {
                        CommandWindow* window = commandWindow();
                        window->show();
                        window->raise();
                    })
        ->setObjectName(QStringLiteral("commandwindow"));
    m_menu->addAction(QStringLiteral("Отладчик"))->setEnabled(false);
    m_menu->addSeparator();
    m_memory = m_menu->addAction(memoryText());
    QFont bold = m_memory->font();
    bold.setBold(true);
    m_memory->setFont(bold);
    connect(m_menu, &QMenu::aboutToShow, this, &DebugMenu::refreshMemory);
}

CommandWindow* DebugMenu::commandWindow()
{
    // A command window that still exists is reused, with its contents; one that was deleted leaves
    // the QPointer null and is replaced.
    if (!m_command)
        m_command = new CommandWindow(m_window);
    return m_command;
}

void DebugMenu::refreshMemory()
{
    if (m_memory)
        m_memory->setText(memoryText());
}
