// CommandWindow: the debug menu's command window: one expression per line, evaluated by
// the expression engine, with the value (or the error) written below it.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

class CommandWindow : public QDialog {
    Q_OBJECT
public:
    explicit CommandWindow(QWidget* parent = nullptr);

    QLineEdit* input() const { return m_input; }
    QPlainTextEdit* output() const { return m_output; }
    void runLine();

private:
    QLineEdit* m_input;
    QPlainTextEdit* m_output;
};
