#include "app/setup.h"

#include "app/kernel.h"
#include "app/userinterface.h"
#include "core/globals.h"
#include "core/profile.h"

#include <QDir>
#include <QFileInfo>

using namespace Profiles;

namespace {

const QString kBoot = QStringLiteral("Boot");
const QString kFormat = QStringLiteral("Format");

QString text(const Value& value, const QString& fallback)
{
    return value.isText() ? value.toText() : fallback;
}

int number(const Value& value, int fallback)
{
    return value.isNumeric() ? int(value.toInt()) : fallback;
}

QString localFolder(const QString& key)
{
    return Setup::folder(text(GetLocalProfile(kBoot, key, Value(QStringLiteral("."))), QStringLiteral(".")));
}

QString formatPicture(const QString& key, const QString& current)
{
    return text(GetGlobalProfile(kFormat, key, Value(current)), current);
}

} // namespace

Setup::Setup(UserInterface* ui)
    : m_ui(ui)
{
    setObjectName(QStringLiteral("SETUP"));
}

Setup* Setup::create(Kernel& kernel, UserInterface* ui)
{
    auto* setup = new Setup(ui);
    kernel.adopt(QStringLiteral("SETUP"), setup);
    kernel.Reg(setup);
    if (setup->StartUp())
        return setup;
    globals().isshutdown = true;
    delete setup;
    return nullptr;
}

QString Setup::folder(const QString& value)
{
    QString path = value.trimmed();
    if (path.isEmpty())
        path = QStringLiteral(".");
#ifndef Q_OS_WIN
    if (!path.startsWith(QLatin1String("\\\\")))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char(path.startsWith(QLatin1String("\\\\")) ? '\\' : '/');
    return path;
}

bool Setup::StartUp()
{
    return SetUp() && dataFolderPresent();
}

bool Setup::SetUp()
{
    Globals& g = globals();
    g.tables = localFolder(QStringLiteral("Tables"));
    g.reports = localFolder(QStringLiteral("Reports"));
    g.images = localFolder(QStringLiteral("Images"));
    g.plugins = localFolder(QStringLiteral("PlugIns"));
    g.title = text(GetGlobalProfile(kBoot, QStringLiteral("Title"), Value(g.title)), g.title);
    readFormats();
    if (m_default.isEmpty() && !g.tables.isEmpty())
        m_default = g.tables;
    Interior();
    return true;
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
    const QString point = text(GetGlobalProfile(kFormat, QStringLiteral("Point"), Value(QStringLiteral(","))),
                               QStringLiteral(",")).trimmed();
    g.point = point.isEmpty() ? QChar(',') : point.front();
    g.decimals = number(GetGlobalProfile(kFormat, QStringLiteral("Decimal"), Value(2)), 2);
}

void Setup::Interior()
{
    const QString desktop = QStringLiteral("Desktop");
    screencaption = text(GetLocalProfile(desktop, QStringLiteral("Caption"), Value(QString())), QString());
    icon = text(GetLocalProfile(desktop, QStringLiteral("Icon"), Value(QString())), QString());
    picturefile = text(GetLocalProfile(desktop, QStringLiteral("WallPaper"), Value(QString())), QString());
    fontname = text(GetLocalProfile(QStringLiteral("Font"), QStringLiteral("Name"), Value(globals().fontname)),
                    globals().fontname);
    fontsize = number(GetLocalProfile(QStringLiteral("Font"), QStringLiteral("Size"), Value(8)), 8);
    // An empty caption would leave the main window without a name in the task bar.
    if (m_ui && !screencaption.trimmed().isEmpty())
        m_ui->setMainCaption(screencaption);
    globals().fontname = fontname;
    globals().fontsize = fontsize;
}

// Until the database layer connects the data folder, its settings file stands for it.
bool Setup::dataFolderPresent()
{
    const QString tables = globals().tables;
    if (QFileInfo(globalFile()).isFile())
        return true;
    if (m_ui)
        m_ui->messageBox(QStringLiteral("Не найдена папка данных ") + QDir::toNativeSeparators(tables)
                             + QStringLiteral("\nВ ней нет файла BASE.INF."),
                         16, QStringLiteral("Подключение данных"));
    return false;
}
