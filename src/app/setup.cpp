/*
 * Brings the program up on a data folder and can later move it to another one. Start-up reads the
 * local settings into globals(), then the title, formats and shares, then applies the desktop look
 * and finally opens the tables. A switch closes the registered objects, the work areas and the
 * connection, in that order, before it opens the new folder, and tries the old folder again if
 * that fails. The steps share globals(), above all its `tables` path, which must be set before
 * anything that depends on the data folder runs.
 */
#include "app/setup.h"

#include "app/dataconnection.h"
#include "app/filehelpers.h"
#include "app/kernel.h"
#include "app/methodcall.h"
#include "app/networkshare.h"
#include "app/setupwindows.h"
#include "app/userinterface.h"
#include "app/usetables.h"
#include "app/workareas.h"
#include "core/globals.h"
#include "core/profile.h"

#include <QFileInfo>
#include <algorithm>

using namespace Profiles;

namespace {

const QString kBoot = QStringLiteral("Boot");
const QString kFormat = QStringLiteral("Format");

// A settings value of another type counts as missing, so callers get text whatever the file holds.
QString text(const Value& value, const QString& fallback) { return value.isText() ? value.toText() : fallback; }

int number(const Value& value, int fallback) { return value.isNumeric() ? int(value.toInt()) : fallback; }

// A missing or non-text key gives ".", which folder() turns into "./", the current directory.
QString localFolder(const QString& key)
{
    return Setup::folder(text(GetLocalProfile(kBoot, key, Value(QStringLiteral("."))), QStringLiteral(".")));
}

// The picture in force is the default, so a key the settings do not name leaves it as it was.
QString formatPicture(const QString& key, const QString& current)
{
    return text(GetGlobalProfile(kFormat, key, Value(current)), current);
}

// A picture or icon named in the settings file is used only when it is there.
QString existingFile(const QString& file)
{
    // isFile() also turns down a folder of that name; the empty result tells the desktop that
    // there is no picture.
    return !file.trimmed().isEmpty() && QFileInfo(NetworkShare::localPath(file.trimmed())).isFile()
        ? NetworkShare::localPath(file.trimmed())
        : QString();
}

}   // namespace

Setup::Setup(UserInterface* ui) : m_ui(ui) { setObjectName(QStringLiteral("SETUP")); }

Setup::~Setup() { Destroy(); }

Setup* Setup::create(Kernel& kernel, UserInterface* ui)
{
    auto* setup = new Setup(ui);
    kernel.adopt(QStringLiteral("SETUP"), setup);
    kernel.Reg(setup);
    if (setup->StartUp())
        return setup;
    // Deleting the object runs Destroy() through the destructor, so a start that failed half-way
    // closes its tables as well.
    globals().isshutdown = true;
    delete setup;
    return nullptr;
}

// On Windows "C:\Data" becomes "C:\Data/" and "\\SRV\Data" becomes "\\SRV\Data\"; elsewhere the
// latter becomes "//SRV/Data/". Callers append file names directly to the result, and a blank
// value means the current directory.
QString Setup::folder(const QString& value)
{
    QString path = value.trimmed();
    if (path.isEmpty())
        path = QStringLiteral(".");
#ifndef Q_OS_WIN
    // Must come before the separator is chosen: afterwards no path starts with two backslashes, so
    // '/' is the one added.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char(path.startsWith(QLatin1String("\\\\")) ? '\\' : '/');
    return path;
}

// The tables are opened only after SetUp() has set the folder and connected its share; a failure
// there skips them.
bool Setup::StartUp() { return SetUp() && UseTables::uses(m_ui); }

bool Setup::SetUp()
{
    // The folders come first, because readDataSet() works on the data folder they name.
    readFolders();
    if (!readDataSet(m_ui))
        return false;
    // Filled once: a later SetUp() keeps the first folder, against which rebootCaption() compares.
    if (m_default.isEmpty() && !globals().tables.isEmpty())
        m_default = globals().tables;
    Interior();
    return true;
}

bool Setup::openDataFolder(const QString& path, UserInterface* ui)
{
    // Only the data folder changes here; reports and images stay as globals() has them, yet their
    // shares are checked too. After a failure `tables` still names the new folder.
    globals().tables = folder(path);
    return readDataSet(ui) && UseTables::uses(ui);
}

bool Setup::readDataSet(UserInterface* ui)
{
    Globals& g = globals();
    g.title = text(GetGlobalProfile(kBoot, QStringLiteral("Title"), Value(g.title)), g.title);
    readFormats();
    return connectShares(ui);
}

void Setup::readFolders()
{
    Globals& g = globals();
    g.tables = localFolder(QStringLiteral("Tables"));
    g.reports = localFolder(QStringLiteral("Reports"));
    g.images = localFolder(QStringLiteral("Images"));
    g.plugins = localFolder(QStringLiteral("PlugIns"));
}

void Setup::readFormats()
{
    Globals& g = globals();
    g.pic_summa = formatPicture(QStringLiteral("Summa"), g.pic_summa);
    g.pic_total = formatPicture(QStringLiteral("Total"), g.pic_total);
    g.pic_amount = formatPicture(QStringLiteral("Amount"), g.pic_amount);
    g.pic_price = formatPicture(QStringLiteral("Price"), g.pic_price);
    g.pic_count = formatPicture(QStringLiteral("Count"), g.pic_count);
    g.pic_percent = formatPicture(QStringLiteral("Percent"), g.pic_percent);
    g.pic_bucks = formatPicture(QStringLiteral("Bucks"), g.pic_bucks);
    g.pic_number = formatPicture(QStringLiteral("Number"), g.pic_number);
    g.round = number(GetGlobalProfile(kFormat, QStringLiteral("Round"), Value(g.round)), g.round);
    g.tax_round = number(GetGlobalProfile(kFormat, QStringLiteral("TaxRound"), Value(g.tax_round)), g.tax_round);
    // Only the first character counts after trimming, so " . " gives '.', while a blank value
    // falls back to the comma.
    const QString point =
        text(GetGlobalProfile(kFormat, QStringLiteral("Point"), Value(QStringLiteral(","))), QStringLiteral(","))
            .trimmed();
    g.point = point.isEmpty() ? QChar(',') : point.front();
    // The limits hold whatever the file says: -1 becomes 0, and a number above kDecimals becomes
    // kDecimals.
    g.decimals =
        std::clamp(number(GetGlobalProfile(kFormat, QStringLiteral("Decimal"), Value(2)), 2), 0, Decimal::kDecimals);
}

// The plug-in folder is not connected: a missing share there only costs the plug-ins.
bool Setup::connectShares(UserInterface* ui)
{
    // Local folders pass without a check; the first share that cannot be connected ends the loop
    // and fails the set-up.
    const Globals& g = globals();
    for (const QString& path : {g.tables, g.reports, g.images}) {
        if (NetworkShare::isNetworkPath(path) && !NetworkShare::connect(path, ui))
            return false;
    }
    return true;
}

void Setup::Interior()
{
    const QString desktop = QStringLiteral("Desktop");
    screencaption = text(GetLocalProfile(desktop, QStringLiteral("Caption"), Value(QString())), QString());
    icon = text(GetLocalProfile(desktop, QStringLiteral("Icon"), Value(QString())), QString());
    picturefile = text(GetLocalProfile(desktop, QStringLiteral("WallPaper"), Value(QString())), QString());
    // The system colour serves twice, as the default for a missing key and as the replacement for
    // a value that is not a number.
    const qint64 systemColor = m_ui ? m_ui->systemWindowColor() : 0xFFFFFF;
    const Value colour = GetLocalProfile(desktop, QStringLiteral("BackColor"), Value(systemColor));
    backcolor = colour.isNumeric() ? colour.toInt() : systemColor;
    fontname = text(GetLocalProfile(QStringLiteral("Font"), QStringLiteral("Name"), Value(globals().fontname)),
                    globals().fontname);
    fontsize = number(GetLocalProfile(QStringLiteral("Font"), QStringLiteral("Size"), Value(8)), 8);
    // Written back so that code reading globals() uses the same font as the desktop.
    globals().fontname = fontname;
    globals().fontsize = fontsize;
    if (!m_ui)
        return;
    // An empty caption would leave the main window without a name in the task bar.
    if (!screencaption.trimmed().isEmpty())
        m_ui->setMainCaption(screencaption);
    // The caption a switch of data folders adds the data set's name to.
    if (!screencaption.trimmed().isEmpty() || m_plainCaption.isEmpty())
        m_plainCaption = screencaption.trimmed().isEmpty() ? m_ui->mainCaption() : screencaption;
    UserInterface::DesktopLook look;
    // Read back from the window, not from `screencaption`, which may be blank while the window
    // keeps its earlier name.
    look.caption = m_ui->mainCaption();
    look.icon = existingFile(icon);
    look.wallpaper = existingFile(picturefile);
    look.backcolor = backcolor;
    look.fontname = fontname;
    look.fontsize = fontsize;
    m_ui->applyDesktop(look);
}

void Setup::Destroy()
{
    WorkAreas& areas = WorkAreas::instance();
    for (const QString& table : {alias(), QStringLiteral("Users"), QStringLiteral("UsersGrp"), QStringLiteral("Grant"),
                                 QStringLiteral("Support")})
        areas.close(table);
}

void Setup::Set()
{
    SetupWindows* windows = SetupWindows::current();
    if (!windows)
        return;
    // Read anew at each opening, so edits abandoned in an earlier dialog do not come back.
    fields = SetupSettings::read();
    windows->runSettings(*this);
    // The dialog has closed by now; with `form` null, Read() leaves `fields` alone.
    form = nullptr;
}

void Setup::Read()
{
    if (form)
        fields = SetupSettings::read();
}

bool Setup::Write()
{
    // Stored before Interior() runs, because Interior() takes the look from the settings files and
    // not from `fields`.
    fields.write();
    Interior();
    return true;
}

bool Setup::ReBoot()
{
    SetupWindows* windows = SetupWindows::current();
    // A cancelled choice, like having no windows installed, gives an empty folder and ends here
    // with the data untouched.
    const QString location = windows ? windows->runBoot() : QString();
    return !location.isEmpty() && switchTo(location);
}

bool Setup::switchTo(const QString& location)
{
    // Copied now, because connect() overwrites globals().tables and the way back needs the old
    // path.
    const QString noted = globals().tables;
    // The information window goes whichever way the switch ends.
    struct Info {
        UserInterface* ui;
        ~Info()
        {
            if (ui)
                ui->hideInfo();
        }
    } info {m_ui};
    if (m_ui)
        m_ui->showInfo(QStringLiteral("Отключение данных…"));
    // Nothing has been disconnected yet, so a refusal leaves the user working on the old data.
    if (!closeRegistered())
        return false;
    // The work areas go before the connection their tables were opened on.
    WorkAreas::instance().closeAll();
    DataConnection::instance().close();
    if (m_ui)
        m_ui->showInfo(QStringLiteral("Подключение данных…"));
    bool connected = connect(location);
    if (!connected) {
        say(QStringLiteral("Загрузка данных не получилась. Лучше перезагрузите программу. "
                           "Я то я не уверен в правильности отката загрузки."),
            MessageIcon::Exclamation);
        if (m_ui)
            m_ui->showInfo(QStringLiteral("Попытка отката загрузки…"));
        // Going back does not change the answer: the result stays false, since the requested
        // folder was not connected.
        if (!connect(noted))
            say(QStringLiteral("Откат загрузки на получился. Перезагрузите программу"), MessageIcon::Exclamation);
    }
    rebootCaption();
    return connected;
}

// Each registered object closes its windows, asking about unsaved changes; one that
// refuses stops the switch while the old data are still connected.
bool Setup::closeRegistered()
{
    // Documents are numbered from 1. This object is skipped, as are those without a Close method.
    Kernel* kernel = Kernel::current();
    for (int i = 1; kernel && i <= kernel->documentcount(); ++i) {
        QObject* entry = kernel->document(i);
        if (!entry || entry == this || !MethodCall::has(entry, QStringLiteral("Close")))
            continue;
        // Only a logical false refuses; no result or a value of another type counts as consent.
        // Objects closed before the refusal stay closed.
        const std::optional<Value> closed = MethodCall::call(entry, QStringLiteral("Close"));
        if (closed && closed->isLogical() && !closed->toBool())
            return false;
    }
    return true;
}

// This name hides QObject::connect inside the class, so a signal connection made here needs the
// QObject:: prefix.
bool Setup::connect(const QString& folder)
{
    globals().tables = Setup::folder(folder);
    if (UseTables::uses(m_ui))
        return true;
    // Clears whatever the failed attempt opened, so the next attempt starts with no areas and no
    // connection.
    WorkAreas::instance().closeAll();
    DataConnection::instance().close();
    return false;
}

void Setup::rebootCaption()
{
    if (!m_ui)
        return;
    // Built from the plain caption each time, so repeated switches do not pile up names: "Shop"
    // becomes "Shop  (Branch)", and plain "Shop" again in the default folder.
    const Globals& g = globals();
    QString caption = m_plainCaption;
    if (!FileHelpers::CompareDir(g.tables, m_default)) {
        // Asked with an empty default instead of using the title in globals(), which may be left
        // from another data set; an untitled set is shown by its path.
        const Value title = GetGlobalProfile(kBoot, QStringLiteral("Title"), Value(QString()));
        const QString name =
            title.isText() && !title.toText().trimmed().isEmpty() ? title.toText().trimmed() : g.tables;
        caption += QStringLiteral("  (") + name + u')';
    }
    m_ui->setMainCaption(caption);
}

int Setup::say(const QString& text, int code) const
{
    return m_ui ? m_ui->messageBox(text, code, m_ui->mainCaption()) : 0;
}
