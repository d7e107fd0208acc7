/*
 * Keeps a read-only log above an input line; Enter runs the line through
 * DebugConsole::evaluateLine and appends the echoed line and its result to the log.
 */
#include "ui/dialogs/commandwindow.h"

#include "app/debugconsole.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CommandWindow::CommandWindow(QWidget* parent)
    : QDialog(parent), m_input(new QLineEdit(this)), m_output(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("command"));
    setWindowTitle(QStringLiteral("Командное окно"));
    m_output->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_output, 1);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, &CommandWindow::runLine);
    resize(480, 320);
}

void CommandWindow::runLine()
{
    const QString line = m_input->text();
    // A blank line is neither echoed nor evaluated, and its spaces stay in the input because the
    // clear comes last.
    if (line.trimmed().isEmpty())
        return;
    m_output->appendPlainText(QStringLiteral("> ") + line);
    m_output->appendPlainText(DebugConsole::evaluateLine(line));
    m_input->clear();
}
