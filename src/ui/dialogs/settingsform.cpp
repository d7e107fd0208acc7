/*
 * Edits the program's settings on three tabbed pages. The constructor builds the pages and their
 * boxes; each opening reads the stored settings and refresh() copies them into the boxes;
 * okClick() takes the way back through store() and Write(). In between, the edits live only in the
 * boxes, and m_setup.fields is not changed from here. A new setting therefore needs a box on a
 * page, a line in refresh() and a line in store().
 */
#include "ui/dialogs/settingsform.h"

#include "app/filehelpers.h"
#include "app/setup.h"
#include "app/userinterface.h"
#include "core/globals.h"
#include "ui/controls/cboowner.h"
#include "ui/controls/cmdlook.h"
#include "ui/controls/cmdok.h"
#include "ui/controls/controllook.h"
#include "ui/controls/mycheck.h"
#include "ui/controls/mylabel.h"
#include "ui/controls/mypageframe.h"
#include "ui/controls/mytext.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

SettingsForm::SettingsForm(Setup& setup, QWidget* parent)
    : DialogForm(parent), m_setup(setup), m_pages(new MyPageFrame(container()))
{
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Настройки"));
    // Customizing the window hints lets the title bar keep its close button while the minimize and
    // maximize buttons are taken away.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    if (QWidget* main = parent ? parent->window() : nullptr)
        setWindowIcon(main->windowIcon());
    resize(470, 290);
    // The frame comes with a page of its own; this dialog has exactly its three.
    while (m_pages->count() > 0)
        delete m_pages->widget(0);
    // The page functions also create the boxes and set the member pointers, so anything that uses
    // a box, such as Requery() below, must come after these three calls.
    m_pages->addTab(appearancePage(), QStringLiteral("Оформление"));
    m_pages->addTab(dataPage(), QStringLiteral("Данные"));
    m_pages->addTab(foldersPage(), QStringLiteral("Документы"));
    auto* layout = new QVBoxLayout(container());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    // "Готово" stores; Enter in a box must not store the dialog half-edited.
    cmdOk()->setDefault(false);
    cmdOk()->setAutoDefault(false);
    m_owner->Requery();
}

MyText* SettingsForm::textBox(QWidget* parent, const QString& statusText)
{
    auto* box = new MyText(parent);
    ControlLook::setStatusText(box, statusText);
    return box;
}

MyCheck* SettingsForm::checkBox(QWidget* parent, const QString& caption, const QString& statusText)
{
    auto* box = new MyCheck(parent);
    box->setText(caption);
    ControlLook::setStatusText(box, statusText);
    return box;
}

// Puts a box and its browse button side by side in one row widget, which the caller adds to its
// form. The button repeats the box's status text, so that text must be set before this is called.
QWidget* SettingsForm::browsed(QWidget* parent, MyText* box, std::function<void()> pick)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The box was created as a child of the page; from here the row owns it.
    box->setParent(row);
    auto* look = new CmdLook(row);
    ControlLook::setStatusText(look, ControlLook::statusText(box));
    // With this dialog as the context, the connection ends when the dialog is destroyed, so pick
    // cannot run on a dead form.
    connect(look, &QToolButton::clicked, this, std::move(pick));
    layout->addWidget(box, 1);
    layout->addWidget(look);
    return row;
}

QWidget* SettingsForm::appearancePage()
{
    auto* page = new QWidget(m_pages);
    m_quit = checkBox(page, QStringLiteral("Завершать программу выходом в систему"),
                      QStringLiteral("Как завершать приложение"));
    // Returning to the development host instead of the system only makes sense there.
    m_quit->setEnabled(qEnvironmentVariableIntValue("AMBAR_DEVHOST") == 1);
    m_confirm = checkBox(page, QStringLiteral("Запрашивать подтверждение перед выходом"),
                         QStringLiteral("Запрашивать или нет подтверждение перед выходом из приложения"));
    m_prompt = checkBox(page, QStringLiteral("Окно диалога настройки печати"),
                        QStringLiteral("Выводить окно настройки параметров принтера перед печатью"));
    m_caption = textBox(page, QStringLiteral("Указать заголовок приложения"));
    m_icon = textBox(page, QStringLiteral("Указать значок для приложения"));
    m_wallpaper = textBox(page, QStringLiteral("Указать файл для фона основного окна"));
    auto* form = new QFormLayout(page);
    form->addRow(m_quit);
    form->addRow(m_confirm);
    form->addRow(m_prompt);
    form->addRow(QStringLiteral("Заголовок"), m_caption);
    // The icon box asks for "ico" files, while the wallpaper box passes an empty extension.
    form->addRow(QStringLiteral("Значок"),
                 browsed(page, m_icon, [this] { pickPicture(m_icon, QStringLiteral("ico")); }));
    form->addRow(QStringLiteral("Фон"), browsed(page, m_wallpaper, [this] { pickPicture(m_wallpaper, QString()); }));
    return page;
}

QWidget* SettingsForm::dataPage()
{
    auto* page = new QWidget(m_pages);
    auto* group = new QGroupBox(QStringLiteral("Значения по умолчанию"), page);
    m_nds = textBox(group, QStringLiteral("Ставка НДС по умолчанию"));
    m_tax = textBox(group, QStringLiteral("Ставка налога с продаж по умолчанию"));
    for (MyText* box : {m_nds, m_tax}) {
        // Both rates share the percent picture and start at zero, so they hold a number even
        // before refresh() runs.
        box->setPicture(globals().pic_percent);
        box->setValue(Value(qint64(0)));
    }
    m_owner = new CboOwner(group);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("НДС"), m_nds);
    form->addRow(QStringLiteral("НСП"), m_tax);
    auto* ownerLabel = new MyLabel(group);
    ownerLabel->setText(QStringLiteral("&Владелец"));
    ownerLabel->setBuddy(m_owner);
    form->addRow(ownerLabel, m_owner);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

QWidget* SettingsForm::foldersPage()
{
    auto* page = new QWidget(m_pages);
    m_tables = textBox(page, QStringLiteral("Указать путь к базе данных"));
    m_reports = textBox(page, QStringLiteral("Указать путь расположения отчетов"));
    m_plugins = textBox(page, QStringLiteral("Указать путь расположения расширений для программы"));
    auto* form = new QFormLayout(page);
    // The outer lambda may capture by reference because it is called only within this function.
    // The inner one runs at a later click and so copies the box pointer and the description.
    const auto folderRow = [&](const QString& caption, MyText* box, const QString& description) {
        form->addRow(caption, browsed(page, box, [this, box, description] { pickFolder(box, description); }));
    };
    folderRow(QStringLiteral("База данных"), m_tables, QStringLiteral("Путь к базе данных"));
    folderRow(QStringLiteral("Отчеты"), m_reports, QStringLiteral("Путь к отчетам"));
    folderRow(QStringLiteral("Расширения"), m_plugins, QStringLiteral("Путь к расширениям"));
    return page;
}

void SettingsForm::pickPicture(MyText* box, const QString& extension)
{
    UserInterface* ui = UserInterface::current();
    if (!ui)
        return;
    // The box's present text is handed over with the request. An empty answer means nothing was
    // picked and leaves the box as it was, and without a user interface the click does nothing.
    const QString file = ui->getFileEx(QString(), box->text().trimmed(), extension, QString());
    if (!file.isEmpty())
        box->setValue(Value(FileHelpers::Path(file, true)));
}

void SettingsForm::pickFolder(MyText* box, const QString& description)
{
    UserInterface* ui = UserInterface::current();
    if (!ui)
        return;
    const QString folder = ui->getFolder(box->text().trimmed(), description, 1);
    // Only the box changes here; the settings take the folder over when the dialog is stored.
    if (!folder.isEmpty())
        box->setValue(Value(FileHelpers::Path(folder, true)));
}

void SettingsForm::refresh()
{
    const SetupSettings& s = m_setup.fields;
    m_quit->setChecked(s.quit);
    m_confirm->setChecked(s.exitConfirm);
    m_prompt->setChecked(s.printPrompt);
    m_caption->setValue(Value(s.caption));
    m_icon->setValue(Value(s.icon));
    m_wallpaper->setValue(Value(s.wallpaper));
    // A stored rate that is not a number, such as a null, is shown as 0, and accepting the dialog
    // then stores what the box holds. The tax rate below follows the same rule.
    m_nds->setValue(s.nds.isNumeric() ? s.nds : Value(qint64(0)));
    m_tax->setValue(s.tax.isNumeric() ? s.tax : Value(qint64(0)));
    m_owner->setValue(s.owner);
    m_tables->setValue(Value(s.tables));
    m_reports->setValue(Value(s.reports));
    m_plugins->setValue(Value(s.plugins));
}

// Mirrors refresh() field by field and changes only the settings in memory; okClick() calls
// Write() afterwards to keep them.
void SettingsForm::store()
{
    SetupSettings& s = m_setup.fields;
    s.quit = m_quit->isChecked();
    s.exitConfirm = m_confirm->isChecked();
    s.printPrompt = m_prompt->isChecked();
    s.caption = m_caption->text();
    s.icon = m_icon->text();
    s.wallpaper = m_wallpaper->text();
    s.nds = m_nds->value();
    s.tax = m_tax->value();
    const Value owner = m_owner->value();
    // With no owner chosen the box gives null, which is kept as an empty text, so the field is not
    // null after storing.
    s.owner = owner.isNull() ? Value(QString()) : owner;
    s.tables = m_tables->text();
    s.reports = m_reports->text();
    s.plugins = m_plugins->text();
}

// The stored values are read when the dialog opens, not on every activation: coming
// back from the picture or folder dialog would otherwise undo the choice just made.
void SettingsForm::showEvent(QShowEvent* event)
{
    m_setup.form = this;
    // Read() must come before refresh(), which shows whatever the fields hold. Edits left over
    // from an earlier showing are replaced.
    m_setup.Read();
    refresh();
    DialogForm::showEvent(event);
}

void SettingsForm::okClick()
{
    store();
    // If writing fails the base class is not called, so the dialog is not accepted and the user's
    // entries remain in the boxes.
    if (m_setup.Write())
        DialogForm::okClick();
}

void SettingsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        m_pages->nextPage();
        return;
    }
    // Qt reports Shift+Tab as a key of its own, so Ctrl+Shift+Tab arrives as Backtab with Ctrl and
    // needs this separate test to go back a page.
    if (event->key() == Qt::Key_Backtab && (event->modifiers() & Qt::ControlModifier)) {
        m_pages->prevPage();
        return;
    }
    DialogForm::keyPressEvent(event);
}
