/*
 * Registers the program's built-in components by writing their class keys to the registry store.
 * RegActiveX first moves a damaged store aside, then calls RegOCX for the list view and for the
 * mail session. RegOCX stops early if the class is already known to the registry; otherwise it
 * finds the file, asking the user if need be, and has registerServer write the keys. m_components
 * supplies the names and descriptions, and a class that is not in it cannot be registered.
 */
#include "app/componentregistration.h"

#include "app/errorlog.h"
#include "app/userinterface.h"
#include "core/value.h"
#include "system/registry.h"
#include "system/registrystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kDamagedStore = 2091;   // the platform's "file has become corrupted"

// The path is available only once a QCoreApplication exists; before that the answer is empty,
// which findFile treats as not found.
QString programFile() { return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString(); }

}   // namespace

// registerServer builds the class key from this id, so a changed id would be registered under a
// new key and leave the old one behind.
QString ComponentRegistration::listViewClassId() { return QStringLiteral("{5B0E2A3C-7D41-4F6A-9C1E-A4B7D2E10001}"); }

QString ComponentRegistration::mailClassId() { return QStringLiteral("{5B0E2A3C-7D41-4F6A-9C1E-A4B7D2E10002}"); }

ComponentRegistration::ComponentRegistration(UserInterface* ui, RegistryStore* store) : m_ui(ui), m_store(store)
{
    // The default file is left empty, which makes askForFile fall back on the program's own file.
    m_components.append(
        {listViewClassId(), QStringLiteral("Ambar.ListView"), QStringLiteral("Ambar list view"), QString()});
    m_components.append(
        {mailClassId(), QStringLiteral("Ambar.MailSession"), QStringLiteral("Ambar mail session"), QString()});
}

void ComponentRegistration::addComponent(const Component& component)
{
    // An entry with the same class id, in any letter case, is replaced rather than doubled, so
    // component() has one match to find.
    for (Component& known : m_components) {
        if (known.classId.compare(component.classId, Qt::CaseInsensitive) == 0) {
            known = component;
            return;
        }
    }
    m_components.append(component);
}

// The pointer leads into m_components and must not be kept across addComponent, which may move the
// entries or overwrite this one.
const ComponentRegistration::Component* ComponentRegistration::component(const QString& classId) const
{
    for (const Component& known : m_components) {
        if (known.classId.compare(classId, Qt::CaseInsensitive) == 0)
            return &known;
    }
    return nullptr;
}

bool ComponentRegistration::RegActiveX()
{
    // Must come before the two registrations, which read and write the same store. If the list
    // view fails, the mail session is not tried and the answer is false.
    keepDamagedStoreAside();
    return RegOCX(listViewClassId(), programFile()) && RegOCX(mailClassId(), programFile());
}

// A damaged store would refuse every class key at every start: it is kept for support
// under a name that says so, and the program goes on with a fresh one.
void ComponentRegistration::keepDamagedStoreAside()
{
    RegistryStore& store = m_store ? *m_store : RegistryStore::instance();
    // The name is read before the store is moved aside, since the message must give both the old
    // and the new file.
    const QString damaged = QDir::toNativeSeparators(store.fileName());
    const QString aside = store.keepDamagedAside();
    if (aside.isEmpty())
        return;
    const QString text = QStringLiteral("Файл настроек программы %1 повреждён. Он сохранён как %2, программа "
                                        "продолжит работу с новыми настройками.")
                             .arg(damaged, QDir::toNativeSeparators(aside));
    ErrorDetail detail;
    detail.number = kDamagedStore;
    detail.message = text;
    detail.method = QStringLiteral("RegActiveX");
    // Logged before the message box and apart from it, so a run without an interface also leaves a
    // record.
    ErrorLog::logerror(detail.number, detail.method, 0, detail);
    if (m_ui)
        m_ui->messageBox(text, MessageIcon::Exclamation, QStringLiteral("Установка"));
}

QString ComponentRegistration::findFile(const QString& file)
{
    if (file.isEmpty())
        return QString();
    const QFileInfo given(file);
    // An absolute path is tried only as it stands: if /opt/a.ocx is missing, an a.ocx in the
    // current folder or on PATH is not used instead.
    if (given.isAbsolute())
        return given.isFile() ? given.absoluteFilePath() : QString();
    const QFileInfo local(QDir::current(), file);
    if (local.isFile())
        return local.absoluteFilePath();
    // Folders are tried in PATH order and the first match wins. Empty entries are skipped, as QDir
    // would take them for the current folder, which was tried above.
    const QStringList path = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : path) {
        const QFileInfo candidate(QDir(folder), file);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString ComponentRegistration::askForFile(const Component* component, const QString& file)
{
    const QString question = QStringLiteral("Не найден файл ActiveX компоненты (") + QFileInfo(file).fileName()
        + QStringLiteral(")\nЖелаете указать его сами ?");
    if (!m_ui
        || m_ui->messageBox(question, MessageIcon::Information + MessageButtons::YesNo, QStringLiteral("Установка"))
            != UserInterface::Yes)
        return QString();
    // Even after the user agrees to choose, the component's default file or the program file is
    // tried first. The file dialog opens only if that is not found.
    const QString defaultFile = component && !component->defaultFile.isEmpty() ? component->defaultFile : programFile();
    const QString found = findFile(defaultFile);
    if (!found.isEmpty())
        return found;
    const QString chosen = m_ui->getFile(QStringLiteral("OCX"), QStringLiteral("Компонента OCX"));
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

bool ComponentRegistration::RegOCX(const QString& cclassid, const QString& cocxfile)
{
    // A non-empty answer counts as registered and ends the call, without looking for cocxfile or
    // comparing it with the stored path.
    if (!Registry::regread(QStringLiteral("HKCR\\") + cclassid, Value(QString()), m_store).isEmpty())
        return true;
    // Null for a class that is not in the list. The file search still runs, but registration is
    // then refused, as there is no program id or description to write.
    const Component* known = component(cclassid);
    QString file = findFile(cocxfile);
    if (file.isEmpty()) {
        file = askForFile(known, cocxfile);
        if (file.isEmpty())
            return false;
    }
    // Built-in components live inside the program: there is no system folder copy to
    // bring up to date, only the class keys to write.
    if (!known || !registerServer(*known, file)) {
        if (m_ui)
            m_ui->messageBox(QStringLiteral("Не возможно зарегистрировать ActiveX компонент."),
                             MessageIcon::Exclamation, QStringLiteral("Установка"));
        return false;
    }
    return true;
}

bool ComponentRegistration::registerServer(const Component& component, const QString& file)
{
    const QString classKey = QStringLiteral("HKCR\\") + component.classId + QLatin1Char('\\');
    const QString progKey = QStringLiteral("HKCR\\") + component.progId + QLatin1Char('\\');
    // The two branches point at each other: the class key holds the program id under ProgID, and
    // the program id's key holds the class id under CLSID. The first write that fails ends the
    // chain and makes the answer false.
    return Registry::regwrite(classKey, Value(component.description), false, m_store)
        && Registry::regwrite(classKey + QStringLiteral("InprocServer32\\"), Value(QDir::toNativeSeparators(file)),
                              false, m_store)
        && Registry::regwrite(classKey + QStringLiteral("ProgID\\"), Value(component.progId), false, m_store)
        && Registry::regwrite(progKey, Value(component.description), false, m_store)
        && Registry::regwrite(progKey + QStringLiteral("CLSID\\"), Value(component.classId), false, m_store);
}
