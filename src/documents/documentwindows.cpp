/*
 * Holds the process-wide pointer to the installed windows and the fallback behaviour of each
 * operation. Callers go through current(), which answers the installed set or a shared default
 * one, so they need no null check. The fallbacks open no windows; errors and status texts go on to
 * UserInterface when there is one.
 */
#include "documents/documentwindows.h"

#include "app/userinterface.h"

namespace {

DocumentWindows* installed = nullptr;

}   // namespace

DocumentWindows::~DocumentWindows()
{
    // A set that was already replaced must not uninstall its successor when it is destroyed.
    if (installed == this)
        installed = nullptr;
}

DocumentWindows& DocumentWindows::current()
{
    static DocumentWindows none;
    return installed ? *installed : none;
}

// Only the pointer is kept, so the installer owns the set; null brings the default one back.
void DocumentWindows::setCurrent(DocumentWindows* windows) { installed = windows; }

QObject* DocumentWindows::openDocumentWindow(Document&) { return nullptr; }
void DocumentWindows::refreshDocumentWindow(QObject*, Document&) {}
void DocumentWindows::bringForward(QObject*) {}
std::optional<Record> DocumentWindows::windowRecord(QObject*) { return std::nullopt; }
// The window is gone on return, so a plain pointer to it must not be used afterwards.
void DocumentWindows::releaseWindow(QObject* window) { delete window; }

QObject* DocumentWindows::createListWindow(Document&, const ListSetup&) { return nullptr; }
QObject* DocumentWindows::listGrid(QObject*) { return nullptr; }
void DocumentWindows::restoreListView(QObject*) {}
void DocumentWindows::showListWindow(QObject*) {}
void DocumentWindows::refreshListWindow(QObject*) {}
bool DocumentWindows::listWindowMayClose(QObject*) { return true; }

void DocumentWindows::showErrors(const QString& texts)
{
    // Without the error window the texts still reach the user, in a plain box.
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(texts, MessageIcon::Stop, QStringLiteral("Ошибка"));
}

void DocumentWindows::showProgress() {}
void DocumentWindows::setProgress(qint64, qint64) {}
void DocumentWindows::hideProgress() {}
QString DocumentWindows::statusText() const { return QString(); }

void DocumentWindows::setStatusText(const QString& text)
{
    if (UserInterface* ui = UserInterface::current())
        ui->Notify(text);
}

// No value at all, unlike a null Value, tells the caller that no print object was made.
std::optional<Value> DocumentWindows::print(const PrintJob&, int) { return std::nullopt; }
bool DocumentWindows::pickCustomer(Value&, Value&) { return false; }
bool DocumentWindows::pickOwner(Value&) { return false; }
bool DocumentWindows::runCommand(const QString&, Document&) { return false; }
