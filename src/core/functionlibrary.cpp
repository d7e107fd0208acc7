/*
 * Holds the callable functions in a hash keyed by upper-case name, filled once on the first call
 * of instance().
 */
#include "core/functionlibrary.h"

#include "core/commonfunctions.h"
#include "core/standardfunctions.h"

FunctionLibrary& FunctionLibrary::instance()
{
    static FunctionLibrary& library = []() -> FunctionLibrary& {
        static FunctionLibrary lib;
        // The library is passed in because a call of instance() from here would re-enter its own
        // initialisation.
        registerStandardFunctions(lib);
        registerCommonFunctions(lib);
        return lib;
    }();
    return library;
}

void FunctionLibrary::add(const QString& name, int minArgs, int maxArgs, Function function)
{
    // insert() replaces an entry with the same key, so the later registration of a name wins.
    m_entries.insert(name.toUpper(), Entry {name, minArgs, maxArgs, std::move(function)});
}

const FunctionLibrary::Entry* FunctionLibrary::find(const QString& name) const
{
    auto it = m_entries.constFind(name.toUpper());
    // The pointer leads into the hash; do not keep it across a later add().
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

QStringList FunctionLibrary::names() const
{
    QStringList list;
    for (const auto& e : m_entries)
        list << e.name;
    list.sort(Qt::CaseInsensitive);
    return list;
}
