// DocType: a document type for the kernel's tests, with a name, a title, a right to run
// operations, and operations that record how they were called.
#pragma once

#include "core/value.h"
#include "core/valuetext.h"

#include <QObject>
#include <QStringList>

class DocType : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString clsid MEMBER clsid)

public:
    DocType(const QString& name, const QString& title, QObject* parent = nullptr);

    QString name;
    QString title;
    QString clsid;
    bool granted = true;
    QString ownWindow;   // the window name MyWindow answers true for
    QStringList calls;   // "Open()", "Print(N:1)"

    static QStringList& log();   // calls of every DocType, "ORDER.Open()"

    Q_INVOKABLE bool Grant(const Value& action)
    {
        Q_UNUSED(action);
        return granted;
    }
    Q_INVOKABLE bool MyWindow(const QString& window) { return !ownWindow.isEmpty() && window == ownWindow; }
    Q_INVOKABLE Value New() { return record(QStringLiteral("New()")); }
    Q_INVOKABLE Value Open() { return record(QStringLiteral("Open()")); }
    Q_INVOKABLE Value List() { return record(QStringLiteral("List()")); }
    Q_INVOKABLE Value Print(const Value& mode) { return record(QStringLiteral("Print(") + ToStr(mode) + ')'); }

private:
    Value record(const QString& call);
};

// A type that also serves FIND.
class FindingType : public DocType {
    Q_OBJECT
public:
    using DocType::DocType;
    Q_INVOKABLE Value find() { return Value(QStringLiteral("found")); }
};
