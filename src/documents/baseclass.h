// BaseClass: an object that owns one table, has children it notifies by method name,
// and locks and unlocks its table together with its children's tables.
#pragma once

#include "core/value.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <utility>

class Database;

class BaseClass : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString alias MEMBER alias)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString clsid MEMBER clsid)
    Q_PROPERTY(bool child MEMBER child)
    Q_PROPERTY(bool closealiasondestroy MEMBER closealiasondestroy)
    Q_PROPERTY(bool transient READ transient WRITE setTransient)
    Q_PROPERTY(QString classname MEMBER classname)

public:
    explicit BaseClass(QObject* container = nullptr);
    ~BaseClass() override;

    // Creates the object and runs its Init; null (the object gone) when Init refuses.
    template <class T, class... Args> static T* make(Args&&... args)
    {
        T* object = new T(std::forward<Args>(args)...);
        if (!object->Init()) {
            object->m_refused = true;
            delete object;
            return nullptr;
        }
        return object;
    }

    QString alias;
    QString title;
    QString clsid;
    bool child = true;
    bool closealiasondestroy = true;
    QString classname;
    QString errortext;
    QString errorcaption;

    bool transient() const { return m_transient; }
    virtual void setTransient(bool value);
    const QList<QPointer<QObject>>& childs() const { return m_childs; }

    // Registers with the container and sets `classname`.
    Q_INVOKABLE virtual bool Init();
    Q_INVOKABLE bool Reg(const Value& ochild);
    bool Reg(QObject* ochild);
    // Calls the method on each child that has it, in order of registration, until one
    // answers false; the text may carry a literal argument list: "Lock", "Go(1, 'a')".
    Q_INVOKABLE bool EnumChilds(const QString& cmethod, const Value& cparamstring = Value());
    // True when a registered child has the operation, so that per-line work can be skipped.
    bool childrenHandle(const QString& method) const;
    Q_INVOKABLE virtual bool Lock();
    Q_INVOKABLE virtual void Unlock();
    Q_INVOKABLE virtual bool Close();
    Q_INVOKABLE virtual void Destroy();

protected:
    bool isDestroyed() const { return m_destroyed; }
    bool wasRefused() const { return m_refused; }
    // Shows the lock refusal of a table with the object's title.
    void sayLockRefused(const QString& tableAlias) const;

private:
    // The table and the children's locks, one by one, as Lock promises them.
    bool lockEach();
    // The open tables of this object and its children on `db`, which Lock will take.
    QStringList tablesOfLock(Database& db) const;

    QList<QPointer<QObject>> m_childs;
    bool m_transient = false;
    bool m_destroyed = false;
    bool m_refused = false;
};
