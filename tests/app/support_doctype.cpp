/*
 * Records each call of a document type twice: in the object's own list and in one shared by all.
 */
#include "support_doctype.h"

DocType::DocType(const QString& name, const QString& title, QObject* parent) : QObject(parent), name(name), title(title)
{
}

QStringList& DocType::log()
{
    static QStringList calls;
    return calls;
}

Value DocType::record(const QString& call)
{
    calls.append(call);
    log().append(name + QLatin1Char('.') + call);
    return Value(true);
}
