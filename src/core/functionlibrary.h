// FunctionLibrary: the public functions that expressions (report fields, filters, index
// keys, the command window, ambarctl eval) may call, found by name without regard to case.
#pragma once

#include "core/value.h"

#include <QHash>
#include <QString>
#include <functional>

class ExpressionContext;

class FunctionLibrary {
public:
    // args are already evaluated; context may be null (no record, no data folder).
    // A function throws ExpressionError for arguments it cannot take.
    using Function = std::function<Value(const ValueList& args, ExpressionContext* context)>;

    struct Entry {
        QString name;   // as registered, for messages
        int minArgs = 0;
        int maxArgs = 0;   // -1: any number
        Function function;
    };

    // The one library of the process; later layers add their functions at start.
    static FunctionLibrary& instance();

    void add(const QString& name, int minArgs, int maxArgs, Function function);
    const Entry* find(const QString& name) const;
    QStringList names() const;

private:
    QHash<QString, Entry> m_entries;   // key: upper-case name
};
