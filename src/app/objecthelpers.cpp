/*
 * Walks QObject's parent and child links and calls methods by name. LookAround visits an object
 * before its children, uses isOfClass as the filter and invokeByName for the call, and adds up the
 * calls that succeeded. Both helpers dereference their object, so it must not be null.
 */
#include "app/objecthelpers.h"

#include <QMetaMethod>
#include <QObject>
#include <QPointer>

QObject* ObjectHelpers::GetMainObj(QObject* object)
{
    if (!object)
        return nullptr;
    while (object->parent())
        object = object->parent();
    return object;
}

bool ObjectHelpers::isOfClass(const QObject* object, const QString& className)
{
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (className.compare(QLatin1String(meta->className()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool ObjectHelpers::invokeByName(QObject* object, const QString& method)
{
    const QMetaObject* meta = object->metaObject();
    // A derived class's methods have the higher indexes, so going downwards finds its version
    // before an inherited one of the same name.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.parameterCount() == 0
            && method.compare(QLatin1String(candidate.name()), Qt::CaseInsensitive) == 0)
            return candidate.invoke(object, Qt::DirectConnection);
    }
    return false;
}

int ObjectHelpers::LookAround(QObject* root, const QString& method, const QString& className)
{
    QString name = method.trimmed();
    // "Refresh()" and "Refresh" both look for Refresh.
    if (const qsizetype bracket = name.indexOf(QLatin1Char('(')); bracket >= 0)
        name = name.left(bracket).trimmed();
    if (!root || name.isEmpty() || className.trimmed().isEmpty())
        return 0;
    int calls = 0;
    if (isOfClass(root, className.trimmed()) && invokeByName(root, name))
        ++calls;
    // Children may be added or removed by the method itself: walk a copy.
    QList<QPointer<QObject>> children;
    for (QObject* child : root->children())
        children << child;
    for (const QPointer<QObject>& child : children) {
        // The pointer turns null when an earlier sibling's call deleted this child.
        if (child)
            calls += LookAround(child, method, className);
    }
    return calls;
}
