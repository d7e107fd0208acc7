// ConsoleInterface: the program's user interface as a terminal tool has it: messages go
// to the error stream, a question takes its default button, passwords are typed unseen.
#pragma once

#include "app/userinterface.h"

#include <QTextStream>

class ConsoleInterface : public UserInterface {
public:
    explicit ConsoleInterface(QTextStream& err) : m_err(err) {}

    int messageBox(const QString& text, int code, const QString& title) override;
    // The button a box with these buttons and this default one answers with.
    static int defaultAnswer(int code);
    int choose(const QString&, const QList<ChooserLine>&) override { return 0; }
    QString getFile(const QString&, const QString&) override { return QString(); }
    void notify(const QString&) override {}
    void showInfo(const QString&) override {}
    void hideInfo() override {}

    QString mainCaption() const override { return QStringLiteral("ambarctl"); }
    void setMainCaption(const QString&) override {}
    ActiveWindow activeWindow() const override { return {}; }
    QString frontmostWindowName() const override { return QString(); }
    QString askPassword(const QString& prompt, const QString& title) override;

    bool printSetup() override { return false; }
    bool printerSelect() override { return false; }
    void showMainWindow() override {}
    void bringToFront() override {}
    void deactivateForm() override {}
    void runEventLoop() override {}
    void quitEventLoop() override {}
    void cleanup() override {}
    void setCloseHandler(std::function<bool()>) override {}
    void enableDebugKey(std::function<void()>) override {}
    void addDebugMenu() override {}

private:
    QTextStream& m_err;
};
