#include "system/systemprompts.h"

namespace {

// Without a program to ask, every question takes its first button and nothing is shown.
class SilentPrompts : public SystemPrompts {
public:
    int messageBox(const QString&, int, const QString&) override { return 1; }
    void showInfo(const QString&) override {}
    void hideInfo() override {}
    QString askPassword(const QString&, const QString&) override { return QString(); }
};

SystemPrompts* g_current = nullptr;

}   // namespace

SystemPrompts& SystemPrompts::current()
{
    static SilentPrompts silent;
    return g_current ? *g_current : silent;
}

void SystemPrompts::setCurrent(SystemPrompts* prompts) { g_current = prompts; }
