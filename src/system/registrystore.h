// RegistryStore: the hierarchical key-value store that stands in for the Windows registry,
// kept in one file of the user's configuration folder and safe when several processes write.
#pragma once

#include "system/registryvalue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class RegistryStore {
public:
    enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

    // The file named by AMBAR_REGISTRY, or registry.json in the configuration folder.
    static QString defaultFile();
    // The store of the process; follows AMBAR_REGISTRY when it changes between calls.
    static RegistryStore& instance();

    explicit RegistryStore(const QString& fileName);
    const QString& fileName() const { return m_fileName; }

    // A store file that is there but cannot be read or understood is moved aside under a
    // name that says so (registry.damaged-<date>-<time>.json beside it), so that work
    // goes on with a fresh store. The new name; empty when the store was sound or the
    // file could not be moved.
    QString keepDamagedAside();

    // "HKCR" or "HKEY_CLASSES_ROOT" and the other four, in any letter case.
    static std::optional<Root> rootFromName(const QString& name);
    static QString rootName(Root root);

    // Key paths are separated by backslashes and compared without regard to case; the
    // empty path is the root itself.
    bool keyExists(Root root, const QString& keyPath) const;
    bool createKey(Root root, const QString& keyPath);
    std::optional<RegistryValue> value(Root root, const QString& keyPath, const QString& name) const;
    // createKey: make the key (and its parents) when it is missing; else a missing key fails.
    bool setValue(Root root, const QString& keyPath, const QString& name, const RegistryValue& value,
                  bool createKey = false);
    // Like the registry, refuses a key that still has subkeys, and the root.
    bool deleteKey(Root root, const QString& keyPath);
    bool deleteValue(Root root, const QString& keyPath, const QString& name);
    // Subkey names sorted without regard to case; values in the order they were created.
    std::optional<QStringList> subkeys(Root root, const QString& keyPath) const;
    std::optional<QList<QPair<QString, RegistryValue>>> values(Root root, const QString& keyPath) const;

private:
    QString m_fileName;
};
