#include "documents/baseclass.h"

#include "app/methodcall.h"
#include "app/userinterface.h"
#include "core/expression.h"
#include "core/expressionerror.h"
#include "core/numbertext.h"
#include "documents/documenttables.h"
#include "engine/table.h"

BaseClass::BaseClass(QObject* container) : QObject(container) {}

BaseClass::~BaseClass()
{
    if (!m_refused)
        BaseClass::Destroy();
}

void BaseClass::setTransient(bool value)
{
    m_transient = value;
    closealiasondestroy = !value;
}

bool BaseClass::Init()
{
    QObject* container = parent();
    if (container && child && MethodCall::has(container, QStringLiteral("Reg")))
        MethodCall::call(container, QStringLiteral("Reg"), {Value::object(this)});
    classname = QString::fromLatin1(metaObject()->className()).toUpper();
    return true;
}

bool BaseClass::Reg(const Value& ochild) { return ochild.isObject() && Reg(ochild.toObject()); }

bool BaseClass::Reg(QObject* ochild)
{
    if (!ochild)
        return false;
    // An object that said it is no child stays out of the broadcasts.
    const QVariant isChild = ochild->property("child");
    if (isChild.isValid() && !isChild.toBool())
        return false;
    m_childs.append(ochild);
    return true;
}

bool BaseClass::childrenHandle(const QString& method) const
{
    for (const QPointer<QObject>& each : m_childs)
        if (each && MethodCall::has(each, method))
            return true;
    return false;
}

bool BaseClass::EnumChilds(const QString& cmethod, const Value&)
{
    // Called for every line of a document: a plain search, not a pattern compiled anew.
    const qsizetype paren = cmethod.indexOf(QChar('('));
    const qsizetype bracket = cmethod.indexOf(QChar('['));
    const qsizetype open = paren < 0 ? bracket : (bracket < 0 ? paren : qMin(paren, bracket));
    const QString name = (open < 0 ? cmethod : cmethod.left(open)).trimmed();
    ValueList args;
    if (open >= 0) {
        QString list = cmethod.mid(open + 1).trimmed();
        if (list.endsWith(QChar(')')) || list.endsWith(QChar(']')))
            list.chop(1);
        try {
            args = Expression::parseLiteralList(list);
        } catch (const ExpressionError&) {
            args.clear();
        }
    }
    // A copy: a child may register or release others while it is called.
    const QList<QPointer<QObject>> children = m_childs;
    for (const QPointer<QObject>& each : children) {
        if (!each || !MethodCall::has(each, name))
            continue;
        const std::optional<Value> answer = MethodCall::call(each, name, args);
        if (answer && answer->isLogical() && !answer->toBool())
            return false;
    }
    return true;
}

void BaseClass::sayLockRefused(const QString& tableAlias) const
{
    UserInterface* ui = UserInterface::current();
    if (!ui)
        return;
    // Only another user's lock passes with time; a lock file that cannot be had is named.
    const Table* refused = DocumentTables::table(tableAlias);
    if (refused && refused->database().failure() != Database::Failure::Busy) {
        ui->MBox(refused->database().lastError(), MessageIcon::Stop, title);
        return;
    }
    ui->MBox(fString(QStringLiteral("Нет возможности заблокировать таблицу \"%1\". "
                                    "Попробуйте выполнить эту операцию позже."),
                     ValueList {Value(DocumentTables::description(tableAlias))}),
             MessageIcon::Stop, title);
}

bool BaseClass::Lock()
{
    if (!DocumentTables::isOpen(alias))
        return true;
    if (!DocumentTables::lockTable(alias)) {
        sayLockRefused(alias);
        return false;
    }
    if (!EnumChilds(QStringLiteral("Lock"))) {
        DocumentTables::unlockTable(alias);
        return false;
    }
    return true;
}

void BaseClass::Unlock()
{
    if (!DocumentTables::isOpen(alias))
        return;
    DocumentTables::unlockTable(alias);
    EnumChilds(QStringLiteral("UnLock"));
}

bool BaseClass::Close()
{
    DocumentTables::close(alias);
    return EnumChilds(QStringLiteral("Close"));
}

void BaseClass::Destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_childs.clear();
    if (closealiasondestroy)
        DocumentTables::close(alias);
}
