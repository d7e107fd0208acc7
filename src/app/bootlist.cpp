/*
 * Keeps the list of data folders offered at start, in step with the local profile. requery builds
 * the lines from the boot section and the MultiBoot section; add and rename write to the profile
 * and then call requery, so m_lines is not edited directly. choose checks a line and gives its
 * folder. Folders are compared in a normalised form, but lines and profile entries keep the
 * spelling they were given.
 */
#include "app/bootlist.h"

#include "app/userinterface.h"
#include "core/inifile.h"
#include "core/profile.h"
#include "engine/datafolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Profiles;

namespace {

const QString kMultiBoot = QStringLiteral("MultiBoot");

// A stored value that is not text counts as missing, so callers get a string in either case.
QString localText(const QString& section, const QString& key, const QString& fallback)
{
    const Value value = GetLocalProfile(section, key, Value(fallback));
    return value.isText() ? value.toText() : fallback;
}

// A folder as a full path ending in the separator, so that two spellings of one folder
// compare equal.
QString fullFolder(const QString& folder)
{
    QString path = folder.trimmed();
    path.replace(u'\\', u'/');
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // cleanPath drops a trailing separator except on a root folder. /srv/data gains one, while /
    // stays as it is and does not become //.
    return path.endsWith(u'/') ? path : path + u'/';
}

// Names are matched without regard to letter case (QDir's filters are), as the data
// folders came from a system that ignored it.
QString fileIn(const QString& folder, const QString& name)
{
    const QStringList found = QDir(folder).entryList({name}, QDir::Files);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

bool hasFile(const QString& folder, const QString& name) { return !fileIn(folder, name).isEmpty(); }

// The database container: the SQLite file beside BASE.INF, or the server BASE.INF names.
bool hasContainer(const QString& folder)
{
    if (hasFile(folder, QStringLiteral("BASE.sqlite")))
        return true;
    const QString baseInf = fileIn(folder, DataFolder::kBaseInf);
    return !baseInf.isEmpty() && IniFile(baseInf).hasSection(DataFolder::kDatabaseSection);
}

QString lastComponent(const QString& folder)
{
    QString path = folder.trimmed();
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/'))
        path.chop(1);
    return path.section(u'/', -1);
}

}   // namespace

const QString BootList::kMain = QStringLiteral("*** Основная ***");

BootList::BootList(UserInterface* ui, QString title) : m_ui(ui), m_title(std::move(title)) {}

void BootList::requery()
{
    m_lines.clear();
    // The main line comes first and is marked available without looking at its folder.
    m_lines.append(
        Line {kMain, localText(QStringLiteral("boot"), QStringLiteral("tables"), QStringLiteral("tables")), true});
    QStringList names;
    GetLocalSection(names, kMultiBoot);
    for (const QString& name : std::as_const(names)) {
        const QString folder = localText(kMultiBoot, name, QString()).trimmed();
        if (folder.isEmpty())
            continue;
        // A folder that does not exist still gets a line, with an empty folder and available left
        // true. One that exists without BASE.INF keeps its folder but has available false.
        Line line {name, QString(), true};
        QString path = folder;
        path.replace(u'\\', u'/');
        if (QFileInfo(path).isDir()) {
            line.folder = folder;
            line.available = hasFile(path, DataFolder::kBaseInf);
        }
        m_lines.append(line);
    }
}

bool BootList::add(const QString& folder, const AskName& askName)
{
    if (folder.isEmpty())
        return false;
    const QString path = fullFolder(folder);
    if (!hasContainer(path)) {
        say(QStringLiteral("Не найден файл контейнера базы данных"), MessageIcon::Exclamation);
        return false;
    }
    // Only a folder with BASE.sqlite can fail here, because the server case of hasContainer
    // already needs BASE.INF.
    if (!hasFile(path, DataFolder::kBaseInf)) {
        say(QStringLiteral("Не найден файл описания определения загрузки"), MessageIcon::Exclamation);
        return false;
    }
    QStringList names;
    GetLocalSection(names, kMultiBoot);
    for (const QString& name : std::as_const(names)) {
        const QString existing = localText(kMultiBoot, name, QString()).trimmed();
        // Entries with an empty folder are skipped: fullFolder would turn an empty string into the
        // current folder and could report a false match.
        if (!existing.isEmpty() && fullFolder(existing) == path) {
            say(QStringLiteral("Указанный вариант загрузки уже есть под именем \"%1\".").arg(name),
                MessageIcon::Information);
            return false;
        }
    }
    const QString name =
        askName(QStringLiteral("Укажите наименование для загрузки данных"), lastComponent(folder)).trimmed();
    // The folder is stored as the caller gave it, not in the full form used for the checks.
    if (name.isEmpty() || !SetLocalProfile(kMultiBoot, name, Value(folder)))
        return false;
    requery();
    return true;
}

bool BootList::rename(int index, const AskName& askName)
{
    // The main line is known by its name, not by its position, and has no MultiBoot entry to
    // rename.
    if (index < 0 || index >= m_lines.size() || m_lines[index].name == kMain)
        return false;
    const QString old = m_lines[index].name;
    const QString folder = localText(kMultiBoot, old, QString());
    const QString name = askName(QStringLiteral("Укажите название для загрузки данных"), old).trimmed();
    if (name.isEmpty())
        return false;
    // The old entry is cleared before the new one is written. If the user keeps the offered name,
    // both writes go to the same key, and the reverse order would leave the null marker instead of
    // the folder.
    SetLocalProfile(kMultiBoot, old, Value(nullMarker()));
    SetLocalProfile(kMultiBoot, name, Value(folder));
    requery();
    return true;
}

QString BootList::choose(int index) const
{
    if (index < 0 || index >= m_lines.size()) {
        say(QStringLiteral("Место загрузки не выбрано"), MessageIcon::Information);
        return QString();
    }
    const Line& line = m_lines[index];
    // Both tests are needed: a missing folder shows only as an empty string, a missing BASE.INF
    // only as available being false.
    if (!line.available || line.folder.isEmpty()) {
        say(QStringLiteral("Выбранный вариант недоступен для загрузки"), MessageIcon::Exclamation);
        return QString();
    }
    return line.folder;
}

// Without an interface the refusals are silent and the answer is 0.
int BootList::say(const QString& text, int code) const { return m_ui ? m_ui->messageBox(text, code, m_title) : 0; }
