// Registry: the program's four registry functions (regread, regwrite, regdel, regenum)
// over one textual path "ROOT\key\...\value", taking and giving the program's own values.
#pragma once

#include "core/value.h"
#include "system/registrystore.h"

#include <QList>
#include <QString>

class FunctionLibrary;

class Registry {
public:
    // The text put in place of the data of a value whose type cannot be shown; it starts
    // with a null character, so no stored text can equal it.
    static QString unreadableMarker();

    // A store of null means the process's store (RegistryStore::instance()).
    static Value regread(const QString& path, const Value& desired = Value(false), RegistryStore* store = nullptr);
    static bool regwrite(const QString& path, const Value& value, bool binary = false, RegistryStore* store = nullptr);
    static bool regdel(const QString& path, RegistryStore* store = nullptr);
    // Rows of the subkeys (one column) or of the values (name, data, type number);
    // adim is left as it was when there are none.
    static int regenum(QList<ValueList>& adim, const QString& path, bool values = false,
                       RegistryStore* store = nullptr);

    // REGREAD, REGWRITE and REGDEL for expressions and the command window.
    static void registerFunctions(FunctionLibrary& library);

private:
    struct Location {
        RegistryStore::Root root;
        QString keyPath;     // the key that is open
        QString valueName;   // "" for the key's default value
        bool keyFound = false;
    };
    static std::optional<Location> locate(const QString& path, const RegistryStore& store);
    static Value decode(const RegistryValue& value, const Value& fallback);
    static Value convertText(const QString& text, const Value& desired);
    static std::optional<RegistryValue> encode(const Value& value, bool binary);
};
