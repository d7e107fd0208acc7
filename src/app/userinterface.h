// UserInterface: the seam through which the layers below ui reach the screen (message boxes,
// chooser, file dialog, status line, main window, event loop); not the menus (InterFace).
#pragma once

#include "core/value.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// A message box's code adds one icon, one set of buttons and one default button:
// MessageIcon::Exclamation + MessageButtons::YesNo + MessageButtons::SecondDefault.
namespace MessageIcon {
inline constexpr int None = 0;
inline constexpr int Stop = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
}   // namespace MessageIcon

namespace MessageButtons {
inline constexpr int Ok = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int SecondDefault = 256;
inline constexpr int ThirdDefault = 512;
}   // namespace MessageButtons

// The program fills it with WidgetInterface (ui/shell), tests and runs without a display
// with ScriptedInterface, so nothing below ui needs a window.
class UserInterface {
public:
    // Button codes a message box answers with.
    enum Button { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    struct ChooserLine {
        int key = 0;    // registry index of the document type
        QString text;   // "1. Накладные"
    };

    // The main window's look from the local settings file; an empty file name means none,
    // a negative colour the system's own background.
    struct DesktopLook {
        QString caption;
        QString icon;
        QString wallpaper;
        qint64 backcolor = -1;   // 0x00BBGGRR, as the settings file keeps it
        QString fontname;
        int fontsize = 8;
    };

    struct ActiveWindow {
        QPointer<QObject> window;   // null when no window is active
        bool minimised = false;
    };

    virtual ~UserInterface() = default;

    // The process's interface; the UI (or a test) installs it.
    static UserInterface* current();
    static void setCurrent(UserInterface* ui);

    // MBox with the library's defaults: a code that is not a number is 0, a missing title
    // is the main window's caption, a missing text shows "Ошибка".
    int MBox(const Value& text, const Value& code = Value(), const Value& title = Value());
    // Notify: a missing or empty text clears the status line; other values are ignored.
    void Notify(const Value& text = Value());

    virtual int messageBox(const QString& text, int code, const QString& title) = 0;
    // The chooser window `who`; answers the key of the chosen line, 0 when cancelled.
    virtual int choose(const QString& description, const QList<ChooserLine>& lines) = 0;
    // A file of the given type; "" when the dialog was cancelled.
    virtual QString getFile(const QString& extension, const QString& prompt) = 0;
    // The folder-browse dialog opened at `start`; "" when cancelled.
    virtual QString getFolder(const QString& start, const QString& description, int flags);
    // The file-open dialog in `folder` (empty: where the dialog likes) offering `fileName`,
    // for files with the extension `extension` (empty: all); "" when cancelled.
    virtual QString getFileEx(const QString& folder, const QString& fileName, const QString& extension,
                              const QString& title);
    // The Shift, Ctrl and Alt keys held down at this moment.
    virtual Qt::KeyboardModifiers keyboardModifiers() const { return Qt::NoModifier; }
    virtual void notify(const QString& text) = 0;
    virtual void showInfo(const QString& text) = 0;
    virtual void hideInfo() = 0;

    virtual QString mainCaption() const = 0;
    virtual void setMainCaption(const QString& caption) = 0;
    virtual ActiveWindow activeWindow() const = 0;
    virtual QString frontmostWindowName() const = 0;

    // A password typed out of sight; "" when cancelled. Never kept by the interface.
    virtual QString askPassword(const QString& /*prompt*/, const QString& /*title*/) { return QString(); }
    // The wait cursor while the program waits for a lock another workstation holds.
    virtual void setWaiting(bool /*waiting*/) {}
    virtual void applyDesktop(const DesktopLook& /*look*/) {}
    // The system colour of window backgrounds as 0x00BBGGRR.
    virtual qint64 systemWindowColor() const { return 0xFFFFFF; }

    virtual bool printSetup() = 0;
    virtual bool printerSelect() = 0;

    virtual void showMainWindow() = 0;   // visible and maximised
    virtual void bringToFront() = 0;     // a second copy asked for this one
    virtual void deactivateForm() = 0;   // interface state for no active window
    virtual void runEventLoop() = 0;
    virtual void quitEventLoop() = 0;
    // Releases every open window, restores the main menu, removes the pop-up menus.
    virtual void cleanup() = 0;
    // Called when the main window is asked to close; answers whether it may. Null removes it.
    virtual void setCloseHandler(std::function<bool()> handler) = 0;
    virtual void enableDebugKey(std::function<void()> addDebug) = 0;
    virtual void addDebugMenu() = 0;
};
