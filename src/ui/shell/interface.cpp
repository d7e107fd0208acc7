/*
 * Turns a flat table of Face items into the main window's menu and toolbar and keeps them in step
 * with the window being worked in. Add fills m_items, and Show builds the menu from it, with
 * m_actions and m_popups leading from lower-case names to what was built. After follow, window and
 * focus signals reach settle, which picks the active window; ActivateForm or DeactivateForm turns
 * it into state bits, and SetState compares them with the items' masks. A command passes through
 * run and perform to the document form, the kernel or an action registered with setCommand.
 */
#include "ui/shell/interface.h"

#include "app/application.h"
#include "app/kernel.h"
#include "app/methodcall.h"
#include "app/userinterface.h"
#include "ui/controls/toolpictures.h"
#include "ui/documents/documentform.h"
#include "ui/shell/documentkeys.h"
#include "ui/shell/face.h"
#include "ui/shell/focuskeeper.h"
#include "ui/shell/layoutkeys.h"
#include "ui/shell/mainwindow.h"
#include "ui/shell/mytoolbar.h"
#include "ui/shell/toolbarbutton.h"
#include "ui/shell/workingwindow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

// The last interface constructed is the current one; its destructor clears the pointer only if it
// still points to that object.
InterFace*& currentInterface()
{
    static InterFace* instance = nullptr;
    return instance;
}

bool samePopup(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QIcon inverted(const QIcon& icon)
{
    // In ARGB32 the alpha channel stands apart, so InvertRgb changes the colours and leaves the
    // transparent parts transparent.
    QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    image.invertPixels(QImage::InvertRgb);
    return QIcon(QPixmap::fromImage(image));
}

QIcon standardPicture(int pictres)
{
    switch (pictres) {
    case InterFace::StdSelectAll: return ToolPictures::icon(QStringLiteral("selectall"));
    default: return QIcon();
    }
}

}   // namespace

InterFace::InterFace(MainWindow* window, QObject* parent) : QObject(parent), m_window(window)
{
    setObjectName(QStringLiteral("interface"));
    // Kept so that the destructor can put back the titles that stood here before.
    m_savedMenu = window->menuBar()->actions();
    currentInterface() = this;
}

InterFace::~InterFace()
{
    if (currentInterface() == this)
        currentInterface() = nullptr;
    if (!m_window)
        return;
    // The main menu goes back to what it was before the interface built its own.
    for (QAction* pad : std::as_const(m_pads)) {
        m_window->menuBar()->removeAction(pad);
        // The pad is the menu's own action, so it goes with the menu and needs no delete of its
        // own.
        delete pad->menu();
    }
    qDeleteAll(m_padKeys);
    for (QAction* action : std::as_const(m_savedMenu)) {
        if (!m_window->menuBar()->actions().contains(action))
            m_window->menuBar()->addAction(action);
    }
    delete m_toolbar.data();
}

InterFace* InterFace::current() { return currentInterface(); }

// Only records the item; nothing is drawn before the next Show. Values of an unexpected kind fall
// back to a default: an empty text, a number 0, or a single blank for the status text.
Face* InterFace::Add(int type, const QString& name, const QString& parent, const Value& prompt, const Value& key,
                     const Value& command, const Value& picture, const Value& status, const Value& tool,
                     const Value& mask)
{
    auto* face = new Face(this, name);
    face->m_type = type;
    face->m_parentname = parent;
    face->m_prompt = prompt.isText() ? prompt.toText() : QString();
    face->m_command = command.isNumeric() || command.isText() ? command : Value();
    face->m_picture = picture.isText() ? picture.toText() : QString();
    face->m_pictres = picture.isNumeric() ? int(picture.toInt()) : 0;
    face->m_statusbartext = status.isText() ? status.toText() : QStringLiteral(" ");
    // The tooltip is the prompt without its marks: "\<Отчеты" becomes "Отчеты".
    QString tip = face->m_prompt;
    tip.remove(QLatin1Char('\\')).remove(QLatin1Char('<')).remove(QLatin1Char('|'));
    face->m_tooltiptext = tip;
    face->m_toolbar = !tool.isNull() && tool.toBool();
    face->m_key = key.isText() ? key.toText() : QString();
    face->m_mask = mask.isNumeric() ? int(mask.toInt()) : 0;
    // A bar belongs to its popup from the start, so a popup rebuilt before the whole
    // menu was ever shown still finds it.
    if (type == Face::Bar)
        face->m_popup = parent;
    m_items.append(face);
    return face;
}

void InterFace::moveBefore(const QString& name, const QString& before)
{
    Face* moved = item(name);
    Face* anchor = item(before);
    if (!moved || !anchor || moved == anchor)
        return;
    m_items.removeOne(moved);
    // The anchor's place is looked up after the removal, which may have shifted it. Moving A
    // before C in A, B, C leaves B, C with C at 1, and the insert gives B, A, C.
    m_items.insert(m_items.indexOf(anchor), moved);
}

// Names are compared without case, and of two equal names the one earlier in the table is found.
Face* InterFace::item(const QString& name) const
{
    for (Face* face : m_items) {
        if (face->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return face;
    }
    return nullptr;
}

QString InterFace::menuText(const QString& prompt)
{
    QString text = prompt;
    // Ampersands are doubled before the access mark becomes one, or the new mark would be doubled
    // too: "\<A & B" gives "&A && B".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    text.replace(QLatin1String("\\<"), QStringLiteral("&"));
    return text;
}

// An empty name rebuilds the whole menu, a popup's name only its bars. While locked it does
// nothing, so whoever sets the lock must call Show after releasing it.
void InterFace::Show(const QString& popup)
{
    if (m_lock || !m_window)
        return;
    m_window->setUpdatesEnabled(false);
    if (popup.isEmpty()) {
        for (QAction* pad : std::as_const(m_pads)) {
            m_window->menuBar()->removeAction(pad);
            // Deleted later, since the rebuild may have been started by an action of this very
            // menu.
            pad->menu()->deleteLater();
        }
        m_pads.clear();
        qDeleteAll(m_padKeys);
        m_padKeys.clear();
        m_popups.clear();
        m_actions.clear();
        // Numbers given in the last build are forgotten, so that FreeBar counts afresh.
        for (Face* face : std::as_const(m_items))
            face->m_bar = 0;
    } else if (QMenu* menu = popupMenu(popup)) {
        clearPopup(menu);
        for (Face* face : std::as_const(m_items)) {
            if (samePopup(face->m_popup, popup) && face->type() == Face::Bar) {
                face->m_bar = 0;
                m_actions.remove(face->objectName().toLower());
            }
        }
    }
    // Table order matters here: a pad must stand before its popup and a popup before its bars,
    // because each looks up its parent among the things already built.
    for (Face* face : std::as_const(m_items)) {
        if (popup.isEmpty() || samePopup(face->m_popup, popup))
            showItem(face, popup);
    }
    // showTool creates the toolbar hidden; it appears here, once its buttons are in it.
    if (m_toolbar && m_toolbar->isHidden()) {
        m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
        m_toolbar->show();
    }
    m_window->setUpdatesEnabled(true);
}

void InterFace::clearPopup(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        menu->removeAction(action);
        // An action with another parent is only taken out of the menu; its owner deletes it.
        if (action->parent() == menu)
            action->deleteLater();
    }
}

void InterFace::showItem(Face* face, const QString& popup)
{
    if (face->visible()) {
        switch (face->type()) {
        case Face::Pad: showPad(face); break;
        case Face::Popup:
            // Attaching a popup to its opener belongs to the full build; rebuilding one popup
            // keeps its menu and only refills it.
            if (popup.isEmpty())
                showPopup(face);
            break;
        case Face::Bar: showBar(face); break;
        default: break;
        }
    }
    // Reached for invisible items too, because the toolbar keeps its button and has to be told to
    // hide it.
    if (face->toolbar())
        showTool(face);
}

void InterFace::showPad(Face* face)
{
    auto* menu = new QMenu(menuText(face->prompt()), m_window->menuBar());
    menu->setObjectName(face->objectName());
    QAction* pad = m_window->menuBar()->addMenu(menu);
    pad->setObjectName(face->objectName());
    pad->setEnabled(face->enable());
    m_pads.append(pad);
    m_actions.insert(face->objectName().toLower(), pad);
    if (!face->key().isEmpty()) {
        // The pad's key has an action of its own on the window. It holds the pad's pointer, so
        // Show and the destructor must delete it along with the pads.
        auto* key = new QAction(m_window);
        key->setShortcut(QKeySequence::fromString(face->key()));
        connect(key, &QAction::triggered, this, [this, pad] {
            if (pad->isEnabled())
                m_window->menuBar()->setActiveAction(pad);
        });
        m_window->addAction(key);
        m_padKeys.append(key);
    }
}

void InterFace::showPopup(Face* face)
{
    face->m_popup = face->objectName();
    QAction* opener = m_actions.value(face->parentname().toLower());
    // With no opener built, for example when the parent is invisible, the popup gets no menu and
    // its bars are not drawn.
    if (!opener)
        return;
    QMenu* menu = opener->menu();
    if (!menu) {
        // A popup opened from a bar is its submenu.
        menu = new QMenu(opener->text(), m_window);
        opener->setMenu(menu);
    }
    m_popups.insert(face->objectName().toLower(), menu);
}

void InterFace::showBar(Face* face)
{
    QMenu* menu = m_popups.value(face->parentname().toLower());
    // Set even when there is no menu, so the bar is still found by its popup's name later.
    face->m_popup = face->parentname();
    if (!menu)
        return;
    const Value& command = face->command();
    // A numeric command is also the bar's number; the others take the next free one above 200.
    // Commands "a", 25, "b" in a new popup give 201, 25, 202.
    face->m_bar = command.isNumeric() ? int(command.toInt()) : FreeBar(face->parentname());
    if (face->isSeparator()) {
        menu->addSeparator()->setObjectName(face->objectName());
        return;
    }
    auto* action = new QAction(menuText(face->prompt()), menu);
    action->setObjectName(face->objectName());
    if (!face->key().isEmpty())
        action->setShortcut(QKeySequence::fromString(face->key()));
    action->setStatusTip(face->statusbartext());
    QIcon icon = face->pictres() ? standardPicture(face->pictres()) : QIcon();
    // A named picture that exists takes precedence over the numbered one.
    if (ToolPictures::exists(face->picture()))
        icon = ToolPictures::icon(face->picture());
    if (face->invert() && !icon.isNull())
        icon = inverted(icon);
    action->setIcon(icon);
    action->setEnabled(face->enable());
    if (face->check()) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // Negative codes go straight to performStandard, without the commit and refresh that run does
    // for a document. The others are looked up by name when chosen, so they use the item's command
    // of that moment.
    const bool standard = command.isNumeric() && command.toInt() < 0;
    const QString name = face->objectName();
    if (standard)
        connect(action, &QAction::triggered, this, [this, code = int(command.toInt())] { performStandard(code); });
    else
        connect(action, &QAction::triggered, this, [this, name] { MainMenu(name); });
    menu->addAction(action);
    m_actions.insert(name.toLower(), action);
}

void InterFace::showTool(Face* face)
{
    if (!m_toolbar) {
        m_toolbar = new MyToolBar(m_window);
        m_toolbar->hide();
    }
    const QString name = face->objectName();
    if (face->isSeparator()) {
        if (!m_toolbar->hasControl(name))
            m_toolbar->addSeparatorNamed(name);
        return;
    }
    // Buttons outlive a rebuild of the menu: an existing one is only brought up to date, and its
    // click is connected once.
    ToolBarButton* button = m_toolbar->button(name);
    if (!button) {
        button = m_toolbar->addButton(name);
        connect(button, &ToolBarButton::commandClicked, this, [this](const Value& command) { run(command); });
    }
    m_toolbar->setButtonVisible(name, face->visible());
    button->setCommand(face->command());
    button->setStatusbartext(face->statusbartext());
    button->setTooltiptext(face->tooltiptext());
    if (ToolPictures::exists(face->picture()))
        button->setPicture(face->picture());
}

// Answers 1 for a popup not yet built; otherwise one more than the highest number in it, counting
// from 200.
int InterFace::FreeBar(const QString& popup) const
{
    if (!popupMenu(popup))
        return 1;
    int highest = 200;
    for (const Face* face : m_items) {
        if (face->type() == Face::Bar && samePopup(face->m_popup, popup))
            highest = qMax(highest, face->m_bar);
    }
    return highest + 1;
}

QAction* InterFace::menuAction(const QString& name) const { return m_actions.value(name.toLower()); }

QMenu* InterFace::popupMenu(const QString& popup) const { return m_popups.value(popup.toLower()); }

void InterFace::applyEnable(Face* face)
{
    if (QAction* action = menuAction(face->objectName()))
        action->setEnabled(face->enable());
    if (m_toolbar) {
        if (ToolBarButton* button = m_toolbar->button(face->objectName()))
            button->setEnabled(face->enable());
    }
}

// Invisible items have no action in the menu, so a change needs a rebuild to put the item in its
// place by table order. A pad rebuilds everything, another item its popup.
void InterFace::applyVisible(Face* face)
{
    if (face->type() == Face::Pad)
        Show();
    else if (!face->popup().isEmpty())
        Show(face->popup());
    if (m_toolbar)
        m_toolbar->setButtonVisible(face->objectName(), face->visible());
}

void InterFace::applyCheck(Face* face)
{
    if (QAction* action = menuAction(face->objectName())) {
        // A bar becomes checkable with its first check, and after that stays so until the next
        // rebuild.
        action->setCheckable(true);
        action->setChecked(face->check());
    }
    if (m_toolbar) {
        if (ToolBarButton* button = m_toolbar->button(face->objectName()); button && button->isCheckable())
            button->setChecked(face->check());
    }
}

// Outside the View popup one common bit is enough to enable an item, while View items are shown
// only when all their bits are set. With state 16 and mask 48 (32 + 16) an ordinary item is
// enabled and a View item hidden. Modal disables every masked item outside View.
void InterFace::SetState(bool viewEnable)
{
    Q_UNUSED(viewEnable);
    const QString view = QStringLiteral("View");
    for (Face* face : std::as_const(m_items)) {
        if (face->mask() != 0 && !face->m_popup.startsWith(view, Qt::CaseInsensitive))
            face->setEnable((m_state & face->mask()) != 0 && !(m_state & Modal));
    }
    // The lock makes setVisible only store its value, so the popup is rebuilt once below and not
    // for each item.
    m_lock = true;
    for (Face* face : std::as_const(m_items)) {
        if (face->mask() != 0 && face->m_popup.startsWith(view, Qt::CaseInsensitive))
            face->setVisible((m_state & face->mask()) == face->mask());
    }
    m_lock = false;
    Show(view);
}

Face* InterFace::reportsPad() const
{
    for (const char* name : {"PadReports", "PadReport"}) {
        if (Face* face = item(QString::fromLatin1(name)))
            return face;
    }
    return nullptr;
}

// Collects the state from the window itself: its "view" and "documentform" properties, its class
// and its modality. A state of 0 starts from Base.
void InterFace::ActivateForm(QObject* window, int state)
{
    m_active = window;
    m_state = state != 0 ? state : Base;
    if (auto* widget = qobject_cast<QWidget*>(window)) {
        if (widget->property("view").toBool())
            m_state |= ListWindow;
        if (widget->inherits("DocumentForm") || widget->property("documentform").toBool())
            m_state |= DocumentWindow;
        if (widget->isModal() || widget->window()->isModal()) {
            // Modality replaces the bits gathered so far instead of joining them.
            m_state = Modal;
            if (m_toolbar)
                m_toolbar->Disable();
        } else if (m_toolbar) {
            m_toolbar->Enable();
        }
        // A window can add bits of its own through this property, and they are added last, to
        // whatever state came out above.
        const QVariant facemask = widget->property("facemask");
        if (facemask.isValid())
            m_state |= facemask.toInt();
        if (Face* pad = item(QStringLiteral("PadView")))
            pad->setEnable(true);
    }
    SetState(true);
    // The reports stay at hand from every window but a modal one.
    if (Face* reports = reportsPad())
        reports->setEnable(m_state != Modal);
}

void InterFace::DeactivateForm(QObject* window)
{
    Q_UNUSED(window);
    m_active = nullptr;
    m_state = Base;
    if (m_toolbar)
        m_toolbar->Disable();
    SetState(false);
    if (Face* pad = item(QStringLiteral("PadView")))
        pad->setEnable(false);
    if (Face* reports = reportsPad())
        reports->setEnable(true);
}

// Calls a method on the object behind the active window: its "parentobject" property or, failing
// that, its parent. Only the name before the bracket is used, so "Save(1)" calls Save without
// arguments. With no window, target or method, or no result from the call, the answer is false.
Value InterFace::DoObj(const QString& method)
{
    QObject* window = m_active.data();
    if (!window)
        return Value(false);
    QObject* target = window->property("parentobject").value<QObject*>();
    if (!target)
        target = window->parent();
    if (!target)
        return Value(false);
    const QString name = method.section(QLatin1Char('('), 0, 0).trimmed();
    if (!MethodCall::has(target, name)) {
        notBuilt(method);
        return Value(false);
    }
    const std::optional<Value> result = MethodCall::call(target, name);
    return result ? *result : Value(false);
}

void InterFace::MainMenu(const QString& name)
{
    // Quit is recognised by name before the table is searched, so it works without a command of
    // its own.
    if (name.compare(QLatin1String("Quit"), Qt::CaseInsensitive) == 0) {
        if (m_shutdown)
            m_shutdown();
        else if (Application* application = Application::current())
            application->Shutdown();
        return;
    }
    if (Face* face = item(name))
        face->Click();
}

void InterFace::setCommand(const QString& name, std::function<void()> action)
{
    // Stored trimmed and in lower case, the form in which perform looks it up; registering a name
    // again replaces its action.
    m_commands.insert(name.trimmed().toLower(), std::move(action));
}

DocumentForm* InterFace::documentWindow() const
{
    auto* form = qobject_cast<DocumentForm*>(m_active.data());
    // A hidden form does not count, so no command acts on a document the user cannot see.
    return form && form->isVisible() ? form : nullptr;
}

void InterFace::run(const Value& command)
{
    // What is typed in the document window but not yet left is part of the document
    // the command acts on; the window shows the document as the command leaves it.
    QPointer<DocumentForm> form = documentWindow();
    if (form)
        form->commitEdits();
    perform(command, form);
    // The command may have closed the form or left it without a document, so both are checked
    // again after it.
    if (form && form->document())
        form->refresh();
}

// The document form is asked first: a number it knows as a print action goes no further. Of the
// rest, negative codes are standard window commands, and other numbers go to m_shell or, without
// it, to the kernel.
void InterFace::perform(const Value& command, DocumentForm* form)
{
    if (command.isNumeric() && form && form->printAction(int(command.toInt())) >= 0) {
        form->print(form->printAction(int(command.toInt())));
        return;
    }
    if (command.isNumeric()) {
        const int code = int(command.toInt());
        if (code < 0)
            performStandard(code);
        else if (m_shell)
            m_shell(code);
        else if (Kernel* kernel = Kernel::current())
            kernel->Shell(Value(qint64(code)));
        return;
    }
    if (!command.isText())
        return;
    const QString text = command.toText().trimmed();
    if (text.startsWith(QLatin1String("doobj("), Qt::CaseInsensitive)) {
        // Six characters are "doobj(" and the last is the closing bracket: doobj("Save") leaves
        // "Save" in quotes, and then Save.
        QString method = text.mid(6);
        method.chop(1);
        method.remove(QLatin1Char('"')).remove(QLatin1Char('\''));
        DoObj(method);
        return;
    }
    const auto found = m_commands.constFind(text.toLower());
    // A name may be registered with an empty function; it is treated like an unknown one, since
    // calling it would throw.
    if (found != m_commands.cend() && found.value())
        found.value()();
    else
        notBuilt(text);
}

void InterFace::notBuilt(const QString& command)
{
    // The item's own prompt names the command; a document method is named inside DoObj.
    QString prompt = command;
    // The item is found by its whole command or by the quoted method in it, so Save finds
    // doobj("Save"). When several match, the last one names the command.
    for (const Face* face : std::as_const(m_items)) {
        const QString text = face->command().isText() ? face->command().toText().trimmed() : QString();
        if (!text.isEmpty()
            && (text.compare(command, Qt::CaseInsensitive) == 0
                || text.contains(QLatin1Char('"') + command + QLatin1Char('"'), Qt::CaseInsensitive)))
            prompt = face->tooltiptext();
    }
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(notBuiltText(prompt), MessageIcon::Information, m_window ? m_window->windowTitle() : QString());
}

QString InterFace::notBuiltText(const QString& prompt)
{
    return QStringLiteral("Команда \"%1\" будет доступна в следующих версиях программы.").arg(prompt);
}

void InterFace::performStandard(int command)
{
    // The editing codes run downwards from StdCopy to StdSelectAll, and a code in this range
    // without a branch of its own selects all.
    if (command <= StdCopy && command >= StdSelectAll) {
        QWidget* focus = QApplication::focusWidget();
        const char* slot = command == StdCopy ? "copy()"
            : command == StdPaste             ? "paste()"
            : command == StdCut               ? "cut()"
            : command == StdUndo              ? "undo()"
                                              : "selectAll()";
        // The slot is looked up by name, so any focused widget that has it will do, whatever its
        // class; one without it is left alone.
        if (focus && focus->metaObject()->indexOfMethod(slot) >= 0) {
            QByteArray name(slot);
            // indexOfMethod wants the signature "copy()", invokeMethod the bare name "copy".
            name.chop(2);
            QMetaObject::invokeMethod(focus, name.constData());
        }
        return;
    }
    if (!m_window)
        return;
    QMdiArea* area = m_window->mdiArea();
    switch (command) {
    case StdNextWindow: area->activateNextSubWindow(); break;
    case StdArrange: area->tileSubWindows(); break;
    case StdCascade: area->cascadeSubWindows(); break;
    case StdZoom:
        if (QMdiSubWindow* active = area->activeSubWindow())
            active->isMaximized() ? active->showNormal() : active->showMaximized();
        break;
    default: break;
    }
}

void InterFace::follow()
{
    // A second call would connect the signals and install the filters twice.
    if (m_following || !m_window)
        return;
    m_following = true;
    connect(m_window->mdiArea(), &QMdiArea::subWindowActivated, this, [this] { settle(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { settle(); });
    WorkingWindow* working = WorkingWindow::current();
    if (!working)
        working = new WorkingWindow(m_window);
    connect(working, &WorkingWindow::changed, this, [this] { settle(); });
    // Qt asks the filter installed last first, so FocusKeeper sees an event before DocumentKeys,
    // and DocumentKeys before LayoutKeys.
    qApp->installEventFilter(new LayoutKeys(this));
    qApp->installEventFilter(new DocumentKeys(this));
    qApp->installEventFilter(new FocusKeeper(m_window));
}

// The order of choice is a modal dialog, then a visible window beside the main one, then the
// active MDI subwindow. With none of them the interface returns to its base state.
void InterFace::settle()
{
    QObject* target = QApplication::activeModalWidget();
    if (!target) {
        // The window worked in, which stays a document window while its menus are used.
        const WorkingWindow* working = WorkingWindow::current();
        QWidget* active = working ? working->window() : QApplication::activeWindow();
        if (active && active != m_window.data() && active->isVisible()
            && !(active->windowFlags() & (Qt::Popup & ~Qt::Window)))
            target = active;
    }
    if (!target && m_window) {
        if (QMdiSubWindow* sub = m_window->mdiArea()->activeSubWindow())
            target = sub->widget() ? static_cast<QObject*>(sub->widget()) : sub;
    }
    // Focus moves often within one window, and this spares a rebuild of the View popup each time.
    if (target == m_active.data() && target)
        return;
    if (target)
        ActivateForm(target);
    else if (m_active || m_state != Base)
        DeactivateForm();
}

int InterFace::latinKeyOf(int key)
{
    // The Russian layout, key by key over the Latin one.
    static const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ");
    // Both tables must keep the same length and order, since a letter's place in one is the index
    // into the other: Ы is at 13, where Key_S stands, so Ctrl+Ы can act as Ctrl+S.
    static const int latin[] = {
        Qt::Key_Q,     Qt::Key_W,      Qt::Key_E,        Qt::Key_R,         Qt::Key_T,           Qt::Key_Y,
        Qt::Key_U,     Qt::Key_I,      Qt::Key_O,        Qt::Key_P,         Qt::Key_BracketLeft, Qt::Key_BracketRight,
        Qt::Key_A,     Qt::Key_S,      Qt::Key_D,        Qt::Key_F,         Qt::Key_G,           Qt::Key_H,
        Qt::Key_J,     Qt::Key_K,      Qt::Key_L,        Qt::Key_Semicolon, Qt::Key_Apostrophe,  Qt::Key_Z,
        Qt::Key_X,     Qt::Key_C,      Qt::Key_V,        Qt::Key_B,         Qt::Key_N,           Qt::Key_M,
        Qt::Key_Comma, Qt::Key_Period, Qt::Key_QuoteLeft};
    // Qt's special keys lie above 0xFFFF and would be cut to a wrong letter by the conversion to
    // char16_t.
    if (key <= 0 || key > 0xFFFF)
        return 0;
    const qsizetype at = russian.indexOf(QChar(char16_t(key)).toUpper());
    return at < 0 ? 0 : latin[at];
}

bool InterFace::triggerLayoutKey(int key, Qt::KeyboardModifiers modifiers)
{
    const int latin = latinKeyOf(key);
    if (latin == 0)
        return false;
    // The keypad flag is dropped, because a shortcut in the table is written without it.
    const QKeySequence wanted(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(latin)));
    QList<QAction*> candidates = m_padKeys;
    for (QAction* action : std::as_const(m_actions))
        candidates.append(action);
    for (QAction* action : std::as_const(candidates)) {
        // A disabled action is passed over and the search goes on, so another one with the same
        // key can still answer.
        if (action->shortcut() == wanted && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

bool InterFace::triggerDocumentKey(QWidget* window, const QKeySequence& keys)
{
    // Only the document window now active may use these keys; a key pressed in any other window is
    // refused.
    if (!window || window != documentWindow() || keys.isEmpty())
        return false;
    // The commands a document window has: those its state bit or its document's bits govern.
    const int documentBits = DocumentWindow | 16 | 32 | 64;
    for (Face* face : std::as_const(m_items)) {
        if (face->type() != Face::Bar || face->key().isEmpty() || !(face->mask() & documentBits))
            continue;
        if (!face->enable() || !face->visible() || QKeySequence::fromString(face->key()) != keys)
            continue;
        // Goes the way of a menu choice, so the form's edits are committed before the command and
        // the form is refreshed after it.
        MainMenu(face->objectName());
        return true;
    }
    return false;
}
