#include "documents/baseclass.h"

#include "app/methodcall.h"
#include "app/userinterface.h"
#include "core/expression.h"
#include "core/expressionerror.h"
#include "core/numbertext.h"
#include "documents/documenttables.h"
#include "engine/database.h"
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

QStringList BaseClass::tablesOfLock(Database& db) const
{
    QStringList tables;
    Table* own = DocumentTables::table(alias);
    if (own && &own->database() == &db)
        tables << own->name();
    for (const QPointer<QObject>& child : m_childs)
        if (const auto* object = qobject_cast<const BaseClass*>(child.data()))
            tables << object->tablesOfLock(db);
    return tables;
}

bool BaseClass::Lock()
{
    Table* own = DocumentTables::table(alias);
    if (!own)
        return true;
    // The tables of the whole object are tried in one statement first, so that the
    // locks taken one by one below only count; when any is refused, those locks wait
    // and say so as ever.
    Database& db = own->database();
    const QStringList tables = tablesOfLock(db);
    const bool ahead = tables.size() > 1 && db.lockTables(tables);
    const bool locked = lockEach();
    if (ahead) {
        db.beginLockRelease();
        db.unlockTables(tables);
        db.endLockRelease();
    }
    return locked;
}

bool BaseClass::lockEach()
{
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
    Table* own = DocumentTables::table(alias);
    if (!own)
        return;
    // The object's and its children's tables are let go together, in one statement.
    Database& db = own->database();
    db.beginLockRelease();
    own->unlock();
    EnumChilds(QStringLiteral("UnLock"));
    db.endLockRelease();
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
