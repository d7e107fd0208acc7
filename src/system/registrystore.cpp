/*
 * Keeps a tree of keys and values in one JSON file and reads that file anew for every operation,
 * so objects and processes using the same file see each other's changes. A RegistryStore holds
 * just the file name. Queries load the tree without a lock, walk it with findNode and copy the
 * answer out. Changes go through modify, which locks, loads, applies a callback and saves only if
 * the callback returned true. Key and value names are compared without regard to case but keep the
 * spelling they were created with.
 */
#include "system/registrystore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <functional>
#include <map>
#include <memory>

namespace {

// One key with everything below it. Values are a list because their creation order must be kept;
// subkeys are a map whose upper-case key is the identity, while name holds the spelling to show.
struct Node {
    QString name;
    QList<QPair<QString, RegistryValue>> values;
    std::map<QString, Node> keys;   // by upper-case name, so enumeration comes sorted
};

using Tree = std::map<RegistryStore::Root, Node>;

// The first name of each root is also its name in the file, used by both load and save. Reordering
// a list would make load pass over that root in existing files.
const QList<QPair<RegistryStore::Root, QStringList>>& rootNames()
{
    using R = RegistryStore::Root;
    static const QList<QPair<R, QStringList>> names = {
        {R::ClassesRoot, {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKCR")}},
        {R::CurrentUser, {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKCU")}},
        {R::LocalMachine, {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKLM")}},
        {R::Users, {QStringLiteral("HKEY_USERS"), QStringLiteral("HKU")}},
        {R::CurrentConfig, {QStringLiteral("HKEY_CURRENT_CONFIG"), QStringLiteral("HKCC")}},
    };
    return names;
}

// Empty parts are skipped, so "\A\\B\" and "A\B" name the same key, and an empty path gives no
// parts, which means the root.
QStringList splitPath(const QString& keyPath) { return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

QJsonObject nodeToJson(const Node& node)
{
    QJsonArray values;
    for (const auto& [name, value] : node.values) {
        // Data is written in base64 because JSON strings cannot carry arbitrary bytes.
        values.append(QJsonObject {{QStringLiteral("name"), name},
                                   {QStringLiteral("type"), qint64(value.type)},
                                   {QStringLiteral("data"), QString::fromLatin1(value.data.toBase64())}});
    }
    // Subkeys are written as an array holding just their display names; nodeFromJson rebuilds the
    // upper-case map keys from those.
    QJsonArray keys;
    for (const auto& entry : node.keys)
        keys.append(nodeToJson(entry.second));
    return QJsonObject {
        {QStringLiteral("name"), node.name}, {QStringLiteral("values"), values}, {QStringLiteral("keys"), keys}};
}

// Missing members turn into empty names, type 0 or empty data instead of an error. Two subkeys
// whose names differ only by case end up as one, the later replacing the earlier.
Node nodeFromJson(const QJsonObject& object)
{
    Node node;
    node.name = object.value(QStringLiteral("name")).toString();
    for (const auto& item : object.value(QStringLiteral("values")).toArray()) {
        const QJsonObject v = item.toObject();
        RegistryValue value;
        value.type = quint32(v.value(QStringLiteral("type")).toInteger());
        value.data = QByteArray::fromBase64(v.value(QStringLiteral("data")).toString().toLatin1());
        node.values.append({v.value(QStringLiteral("name")).toString(), value});
    }
    for (const auto& item : object.value(QStringLiteral("keys")).toArray()) {
        Node child = nodeFromJson(item.toObject());
        // std::move is only a cast, so child.name is still intact when the index is computed; the
        // child is emptied afterwards, by the assignment.
        node.keys[child.name.toUpper()] = std::move(child);
    }
    return node;
}

// Reads the whole store; nothing when the file exists but cannot be understood, so that
// a damaged file is never overwritten by a write.
std::optional<Tree> load(const QString& fileName)
{
    Tree tree;
    QFile file(fileName);
    // A missing file, like a blank one further down, is an empty store and not a failure. That is
    // what lets the first write create the file.
    if (!file.exists())
        return tree;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return tree;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject roots = document.object().value(QStringLiteral("roots")).toObject();
    // Only the known roots enter the tree, and save writes the tree alone, so other members of the
    // file do not outlast the next change.
    for (const auto& [root, names] : rootNames()) {
        if (roots.contains(names.first()))
            tree[root] = nodeFromJson(roots.value(names.first()).toObject());
    }
    return tree;
}

bool save(const QString& fileName, const Tree& tree)
{
    QJsonObject roots;
    for (const auto& [root, node] : tree)
        roots.insert(RegistryStore::rootName(root), nodeToJson(node));
    QJsonObject top {{QStringLiteral("format"), QStringLiteral("ambar-registry-1")}, {QStringLiteral("roots"), roots}};
    // The new content goes to a temporary file that replaces the old one only in commit, so a
    // reader without a lock finds either the old or the new store. A failed write makes commit
    // return false, which is why its result is not tested separately.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(top).toJson(QJsonDocument::Indented));
    return file.commit();
}

const Node* findNode(const Tree& tree, RegistryStore::Root root, const QString& keyPath)
{
    auto it = tree.find(root);
    // A root that was never written still exists as an empty key. The pointer returned leads into
    // the caller's tree or to this static node, so it must not be used after the tree is gone.
    static const Node emptyRoot;
    const Node* node = it == tree.end() ? &emptyRoot : &it->second;
    for (const QString& part : splitPath(keyPath)) {
        auto child = node->keys.find(part.toUpper());
        if (child == node->keys.end())
            return nullptr;
        node = &child->second;
    }
    return node;
}

Node* findNode(Tree& tree, RegistryStore::Root root, const QString& keyPath, bool create)
{
    // This adds the root node even when create is false. It leaves no trace after a failed lookup,
    // because modify then drops its tree without saving.
    Node* node = &tree[root];
    for (const QString& part : splitPath(keyPath)) {
        auto child = node->keys.find(part.toUpper());
        if (child == node->keys.end()) {
            if (!create)
                return nullptr;
            // Every missing step is created: "A\B\C" under an empty root adds three nodes. A later
            // path "a\b" finds the same nodes and leaves their spelling unchanged.
            Node fresh;
            fresh.name = part;
            child = node->keys.emplace(part.toUpper(), std::move(fresh)).first;
        }
        node = &child->second;
    }
    return node;
}

// Returns the position and not a pointer, since callers replace or remove by index; -1 means no
// such value. The empty name is searched for like any other and stands for the default value.
int valueIndex(const Node& node, const QString& name)
{
    for (int i = 0; i < node.values.size(); ++i) {
        if (node.values.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One change under the store's lock file: read afresh, change, write atomically.
bool modify(const QString& fileName, const std::function<bool(Tree&)>& change)
{
    // The folder has to exist before locking, because the lock file is created in it.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QLockFile lock(fileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    // A writer waits up to 10 seconds and then gives up with false. A lock older than 30 seconds
    // may be taken as left behind.
    if (!lock.tryLock(10000))
        return false;
    // Loading must happen while the lock is held: a tree read earlier could lack another process's
    // change, and saving it would undo that change. The lock is released when the function
    // returns, after the save.
    std::optional<Tree> tree = load(fileName);
    if (!tree || !change(*tree))
        return false;
    return save(fileName, *tree);
}

}   // namespace

QString RegistryStore::defaultFile()
{
    const QString overridden = qEnvironmentVariable("AMBAR_REGISTRY");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry.json");
}

// The reference lasts until a later call finds a different file name, since the old store is
// destroyed then. Callers should fetch it for each operation and not keep it.
RegistryStore& RegistryStore::instance()
{
    static std::unique_ptr<RegistryStore> store;
    const QString file = defaultFile();
    if (!store || store->fileName() != file)
        store = std::make_unique<RegistryStore>(file);
    return *store;
}

RegistryStore::RegistryStore(const QString& fileName) : m_fileName(fileName) {}

QString RegistryStore::keepDamagedAside()
{
    if (!QFileInfo(m_fileName).isFile())
        return QString();
    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    // The file is judged under the lock, so no writer that uses the lock can replace it between
    // this test and the rename. A lock not obtained also gives the empty answer.
    if (!lock.tryLock(10000) || load(m_fileName))
        return QString();
    const QFileInfo info(m_fileName);
    const QString aside = info.dir().filePath(info.completeBaseName() + QStringLiteral(".damaged-")
                                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                                              + QLatin1Char('.') + info.suffix());
    // QFile::rename does not overwrite: if that name is already taken, the file stays where it is
    // and the result is empty.
    return QFile::rename(m_fileName, aside) ? aside : QString();
}

std::optional<RegistryStore::Root> RegistryStore::rootFromName(const QString& name)
{
    for (const auto& [root, names] : rootNames()) {
        for (const QString& candidate : names) {
            if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                return root;
        }
    }
    return std::nullopt;
}

QString RegistryStore::rootName(Root root)
{
    for (const auto& [candidate, names] : rootNames()) {
        if (candidate == root)
            return names.first();
    }
    return QString();
}

bool RegistryStore::keyExists(Root root, const QString& keyPath) const
{
    // A file that cannot be loaded answers as if the key were missing.
    const std::optional<Tree> tree = load(m_fileName);
    return tree && findNode(*tree, root, keyPath);
}

bool RegistryStore::createKey(Root root, const QString& keyPath)
{
    // An existing key also counts as success.
    return modify(m_fileName, [&](Tree& tree) { return findNode(tree, root, keyPath, true) != nullptr; });
}

std::optional<RegistryValue> RegistryStore::value(Root root, const QString& keyPath, const QString& name) const
{
    const std::optional<Tree> tree = load(m_fileName);
    const Node* node = tree ? findNode(*tree, root, keyPath) : nullptr;
    if (!node)
        return std::nullopt;
    const int index = valueIndex(*node, name);
    if (index < 0)
        return std::nullopt;
    // The value is copied into the result before the local tree is destroyed.
    return node->values.at(index).second;
}

bool RegistryStore::setValue(Root root, const QString& keyPath, const QString& name, const RegistryValue& value,
                             bool createKey)
{
    return modify(m_fileName, [&](Tree& tree) {
        Node* node = findNode(tree, root, keyPath, createKey);
        if (!node)
            return false;
        // A replaced value keeps its position and the spelling of its name; only a new one goes to
        // the end of the list.
        const int index = valueIndex(*node, name);
        if (index < 0)
            node->values.append({name, value});
        else
            node->values[index].second = value;
        return true;
    });
}

bool RegistryStore::deleteKey(Root root, const QString& keyPath)
{
    QStringList parts = splitPath(keyPath);
    if (parts.isEmpty())
        return false;
    // The search stops at the parent because the child has to be erased from the parent's map. For
    // "A\B\C" it finds A\B and erases C, along with any values C holds.
    const QString last = parts.takeLast();
    return modify(m_fileName, [&](Tree& tree) {
        Node* parent = findNode(tree, root, parts.join(QLatin1Char('\\')), false);
        if (!parent)
            return false;
        auto it = parent->keys.find(last.toUpper());
        if (it == parent->keys.end() || !it->second.keys.empty())
            return false;
        parent->keys.erase(it);
        return true;
    });
}

bool RegistryStore::deleteValue(Root root, const QString& keyPath, const QString& name)
{
    return modify(m_fileName, [&](Tree& tree) {
        Node* node = findNode(tree, root, keyPath, false);
        // A missing key and a missing value both end as -1, so the callback returns false and the
        // file is not rewritten.
        const int index = node ? valueIndex(*node, name) : -1;
        if (index < 0)
            return false;
        node->values.removeAt(index);
        return true;
    });
}

// No result means that the key is missing or the file cannot be loaded; an existing key without
// subkeys gives an empty list.
std::optional<QStringList> RegistryStore::subkeys(Root root, const QString& keyPath) const
{
    const std::optional<Tree> tree = load(m_fileName);
    const Node* node = tree ? findNode(*tree, root, keyPath) : nullptr;
    if (!node)
        return std::nullopt;
    QStringList names;
    for (const auto& entry : node->keys)
        names.append(entry.second.name);
    return names;
}

std::optional<QList<QPair<QString, RegistryValue>>> RegistryStore::values(Root root, const QString& keyPath) const
{
    const std::optional<Tree> tree = load(m_fileName);
    const Node* node = tree ? findNode(*tree, root, keyPath) : nullptr;
    if (!node)
        return std::nullopt;
    return node->values;
}
