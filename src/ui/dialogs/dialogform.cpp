/*
 * Runs a modal dialog whose outcome is a text tag, not the QDialog result code. showModal clears
 * the tag and blocks in exec; okClick sets the tag and accepts, while cancelClick rejects without
 * touching it. showEvent and done call the two process-wide hooks around the time on screen, and
 * m_activated pairs the calls.
 */
#include "ui/dialogs/dialogform.h"

#include "ui/controls/cmdcancel.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/widgethelpers.h"

#include <QApplication>
#include <QScreen>

namespace {

std::function<void(QWidget*)>& activateHook()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

std::function<void()>& deactivateHook()
{
    static std::function<void()> hook;
    return hook;
}

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kMargin = 8;

}   // namespace

void DialogForm::setActivationHooks(std::function<void(QWidget*)> activate, std::function<void()> deactivate)
{
    activateHook() = std::move(activate);
    deactivateHook() = std::move(deactivate);
}

DialogForm::DialogForm(QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow(),
              // Customised hints: the window manager is asked for a title and a close
              // button only; a modal dialog has no use for minimise and maximise.
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint),
      m_container(new QWidget(this)), m_ok(new CmdOk(this, QStringLiteral("Принять все введенные значения"))),
      m_cancel(new CmdCancel(this, QStringLiteral("Отменить все внесенные изменения")))
{
    setWindowTitle(QStringLiteral("Form"));
    setModal(true);
    setProperty(WidgetHelpers::kAutoCenter, true);
    m_container->setObjectName(QStringLiteral("Container"));
    m_ok->setObjectName(QStringLiteral("cmdok"));
    m_cancel->setObjectName(QStringLiteral("cmdcancel"));
    // With closing by the buttons themselves switched off, the window closes through the virtual
    // okClick and cancelClick, so a subclass can do its work first.
    m_ok->setClosesWindow(false);
    m_cancel->setClosesWindow(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClick(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
    resize(300, 200);
}

bool DialogForm::showModal()
{
    // A tag left from an earlier showing would make a cancelled dialog count as accepted.
    m_tag.clear();
    WidgetHelpers::Aspect(this);
    exec();
    return accepted();
}

// An override that returns without calling this leaves the dialog open, because accept() is called
// here.
void DialogForm::okClick()
{
    m_tag = QStringLiteral("OK");
    accept();
}

void DialogForm::cancelClick() { reject(); }

void DialogForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over ? over->geometry() : screen()->availableGeometry();
    move(area.center() - rect().center());
    if (activateHook())
        activateHook()(this);
    m_activated = true;
}

void DialogForm::done(int result)
{
    QDialog::done(result);
    // The flag keeps the deactivation hook from running for a dialog that was never shown, or
    // twice for one showing.
    if (m_activated && deactivateHook())
        deactivateHook()();
    m_activated = false;
}

void DialogForm::placeButtons()
{
    // At the initial 300 by 200, top is 200 - 24 - 8 = 168, "Отмена" starts at x = 212, "Готово"
    // at 124, and the container gets 284 by 152 at (8, 8).
    const int top = height() - kButtonHeight - kMargin;
    m_cancel->setGeometry(width() - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight);
    m_ok->setGeometry(width() - 2 * (kMargin + kButtonWidth), top, kButtonWidth, kButtonHeight);
    m_container->setGeometry(kMargin, kMargin, width() - 2 * kMargin, top - 2 * kMargin);
}

void DialogForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeButtons();
}
