// DialogForm: the base of every dialog: modal, centred, with a container for its
// controls and the buttons "Готово" (tag "OK") and "Отмена"; the caller reads tag after.
#pragma once

#include <QDialog>
#include <functional>

class CmdCancel;
class CmdOk;

class DialogForm : public QDialog {
    Q_OBJECT
public:
    // The interface state follows the dialogs (modal state 8 while one is up); the menus
    // install these, a dialog shown without them changes no state.
    static void setActivationHooks(std::function<void(QWidget*)> activate, std::function<void()> deactivate);

    explicit DialogForm(QWidget* parent = nullptr);

    QWidget* container() const { return m_container; }
    CmdOk* cmdOk() const { return m_ok; }
    CmdCancel* cmdCancel() const { return m_cancel; }
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool accepted() const { return m_tag == QStringLiteral("OK"); }

    // Shows the dialog modally; answers whether it was closed with "Готово".
    bool showModal();

protected:
    // Dialogs that apply their settings override this, do their work, then call it.
    virtual void okClick();
    virtual void cancelClick();
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // Keeps the buttons at the bottom right below the container.
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();

    QWidget* m_container;
    CmdOk* m_ok;
    CmdCancel* m_cancel;
    QString m_tag;
    bool m_activated = false;
};
