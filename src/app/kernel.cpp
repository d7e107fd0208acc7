/*
 * Runs numbered operations on documents. Shell looks the code up in the built-in table, then in
 * Events, settles on a document from its argument, the active window or the chooser, and dispatch
 * calls the operation's method on it by name. Registered documents are kept as guarded pointers in
 * the order they came, and their position, counted from 1, is the number that arguments and the
 * chooser use. The plug-in loader is shared and must be set before StartUp, or no plug-ins load.
 * vError stands apart: it logs an error and turns the user's answer into a code for the caller.
 */
#include "app/kernel.h"

#include "app/errorlog.h"
#include "app/events.h"
#include "app/methodcall.h"
#include "app/scopestack.h"
#include "app/userinterface.h"
#include "core/expression.h"
#include "core/expressionerror.h"

#include <QRegularExpression>

namespace {

Kernel* g_kernel = nullptr;

// A local static is built on first use, so a loader can be set before any kernel exists, even
// while other globals are being built.
std::function<void(Kernel&)>& plugInLoader()
{
    static std::function<void(Kernel&)> loader;
    return loader;
}

QString textProperty(const QObject* object, const char* name)
{
    const Value value = MethodCall::property(object, name);
    return value.isText() ? value.toText() : QString();
}

// The name a document type registered under; its objectName when it has no `name`.
QString nameOf(const QObject* object)
{
    const QString name = textProperty(object, "name");
    return name.isEmpty() ? object->objectName() : name;
}

QString methodName(const QString& methodText)
{
    static const QRegularExpression brackets(QStringLiteral("[\\[\\]()]"));
    const int at = methodText.indexOf(brackets);
    return (at < 0 ? methodText : methodText.left(at)).trimmed();
}

// The text inside the argument brackets of "Print(1)" or "Print[1]"; nothing without them.
std::optional<QString> argumentText(const QString& methodText)
{
    static const QRegularExpression open(QStringLiteral("[\\[(]"));
    const int start = methodText.indexOf(open);
    if (start < 0)
        return std::nullopt;
    // Blanks at the end go first, then one closing bracket, so "Print(1, 2) " gives "1, 2" and
    // "Print((1))" keeps the inner pair. "Print()" gives an empty text, which differs from
    // nothing, and a missing closing bracket is tolerated.
    int end = methodText.size();
    while (end > start + 1 && methodText.at(end - 1).isSpace())
        --end;
    if (end > start + 1 && (methodText.at(end - 1) == ')' || methodText.at(end - 1) == ']'))
        --end;
    return methodText.mid(start + 1, end - start - 1);
}

}   // namespace

Kernel::Kernel(UserInterface* ui, QObject* parent) : QObject(parent), m_ui(ui)
{
    setObjectName(QStringLiteral("okernel"));
    try {
        m_events = new Events(this);
        m_events->Load();
    } catch (const std::exception&) {
        // Without Events the kernel still works, but Shell then knows only the built-in codes.
        delete m_events;
        m_events = nullptr;
        say(QStringLiteral("Невозможно инициировать очередь событий."), MessageIcon::Stop, QStringLiteral("Внимание"));
    }
    // Set last, so current() does not yet give this kernel while Events loads.
    g_kernel = this;
}

Kernel::~Kernel()
{
    // Members are deleted here, while the Kernel part still exists and current() still answers,
    // and not later by the QObject destructor. A member that is already gone reads null, and
    // deleting null does nothing.
    Clear();
    for (const QPointer<QObject>& member : std::as_const(m_members))
        delete member.data();
    // A newer kernel may have taken the place, and it must stay current.
    if (g_kernel == this)
        g_kernel = nullptr;
}

Kernel* Kernel::current() { return g_kernel; }

void Kernel::setPlugInLoader(std::function<void(Kernel&)> loader) { plugInLoader() = std::move(loader); }

const QList<Kernel::Operation>& Kernel::operations()
{
    // The last field makes Shell run the chooser even when a document was given, as for codes 14
    // and 34.
    static const QList<Operation> table = {
        {1, QString(), QString(), false},
        {10, QStringLiteral("NEW"), QStringLiteral("Создать"), false},
        {11, QStringLiteral("OPEN"), QStringLiteral("Открыть"), false},
        {12, QStringLiteral("DELETE"), QStringLiteral("Удалить"), false},
        {13, QStringLiteral("CLOSE"), QStringLiteral("Закрыть"), false},
        {14, QStringLiteral("LIST"), QStringLiteral("Показать список"), true},
        {20, QStringLiteral("PRINT"), QStringLiteral("Печать"), false},
        {21, QStringLiteral("PREVIEW"), QStringLiteral("Предварительный просмотр"), false},
        {22, QStringLiteral("PRINTFORM"), QStringLiteral("Печать формы"), false},
        {23, QStringLiteral("PRINTLIST"), QStringLiteral("Печать списка"), false},
        {24, QStringLiteral("PRINTMODIFY"), QStringLiteral("Изменение формы отчета"), false},
        {25, QString(), QStringLiteral("Настройка печати"), false},
        {30, QStringLiteral("CREATE"), QStringLiteral("Создать данные документа"), false},
        {31, QStringLiteral("LOAD"), QStringLiteral("Загрузить данные документа"), false},
        {32, QStringLiteral("SAVE"), QStringLiteral("Записать данные документа"), false},
        {34, QStringLiteral("FIND"), QStringLiteral("Поиск"), true},
    };
    return table;
}

std::optional<Kernel::Operation> Kernel::builtIn(int code)
{
    for (const Operation& operation : operations()) {
        if (operation.code == code)
            return operation;
    }
    return std::nullopt;
}

QObject* Kernel::document(int index) const
{
    // Numbers out of range give null, and so does a document that has been deleted: its slot
    // stays, so the numbers of the others do not shift.
    if (index < 1 || index > m_document.size())
        return nullptr;
    return m_document.at(index - 1).data();
}

void Kernel::adopt(const QString& memberName, QObject* member)
{
    if (!member)
        return;
    // Ownership passes to the kernel, and Clear relies on this parent to tell which documents it
    // may delete. Adopting does not register a document; that takes Reg.
    member->setParent(this);
    if (member->objectName().isEmpty())
        member->setObjectName(memberName);
    member->setProperty("membername", memberName);
    m_members.append(member);
}

QObject* Kernel::member(const QString& memberName) const
{
    for (const QPointer<QObject>& member : m_members) {
        if (member && member->property("membername").toString().compare(memberName, Qt::CaseInsensitive) == 0)
            return member.data();
    }
    return nullptr;
}

void Kernel::Reg(const Value& odoc)
{
    if (odoc.isObject())
        Reg(odoc.toObject());
}

void Kernel::Reg(QObject* odoc)
{
    if (odoc)
        m_document.append(odoc);
}

void Kernel::Clear()
{
    // Released in the order they registered, as the document types expect.
    const QList<QPointer<QObject>> registered = m_document;
    // The list is emptied before anything is deleted, so a destructor that calls back finds no
    // documents. An object registered twice is deleted once, as its second entry reads null by
    // then.
    m_document.clear();
    for (const QPointer<QObject>& entry : registered) {
        // Documents with another parent are only forgotten. An owned one leaves m_members before
        // the delete, while its pointer can still be matched.
        if (entry && entry->parent() == this) {
            m_members.removeAll(entry);
            delete entry.data();
        }
    }
}

QString Kernel::caption() const { return m_ui ? m_ui->mainCaption() : QString(); }

int Kernel::say(const QString& text, int code, const QString& title) const
{
    return m_ui ? m_ui->messageBox(text, code, title) : 0;
}

// There are three outcomes: no value means a wrong type, which Shell reports; null means none
// given or none found, so Shell looks for one itself; otherwise it is the document. An object
// passed directly need not be registered.
std::optional<QObject*> Kernel::documentFromArgument(const Value& xdocument) const
{
    if (xdocument.isEmpty())
        return static_cast<QObject*>(nullptr);
    if (xdocument.isObject())
        return xdocument.toObject();
    if (xdocument.isNumeric()) {
        return document(int(xdocument.toInt()));
    }
    if (xdocument.isText()) {
        // The whole name must match, apart from case and outer blanks, while RefDocumentName is
        // content with its beginning.
        const QString wanted = xdocument.toText().trimmed().toUpper();
        for (const QPointer<QObject>& entry : m_document) {
            if (entry && !wanted.isEmpty() && nameOf(entry).trimmed().toUpper() == wanted)
                return entry.data();
        }
        return static_cast<QObject*>(nullptr);
    }
    return std::nullopt;
}

Value Kernel::Shell(const Value& naction, const Value& xdocument, const Value& /*xdummy*/)
{
    ScopeStack::Guard scope(QStringLiteral("Kernel.Shell"));
    if (!naction.isNumeric()) {
        say(QStringLiteral("Недопустимый тип кода операции"), MessageIcon::Exclamation, caption());
        return Value(false);
    }
    // A fraction such as 10.5 is not rounded to a neighbour but becomes 0, which no built-in row
    // has.
    const int code = naction.toDecimal().isWhole() ? int(naction.toInt()) : 0;
    // Set before any choosing, because chooserCandidates passes it to the Grant method of the
    // documents.
    m_operation = code;
    const std::optional<QObject*> given = documentFromArgument(xdocument);
    if (!given) {
        say(QStringLiteral("Ошибочный тип документа"), MessageIcon::Exclamation, caption());
        return Value(false);
    }
    QObject* target = *given;

    Operation operation;
    if (code == kPrintSetup)
        return Value(PrintSetup());
    if (code == kQuit) {
        Shutdown(false);
        return Value(true);
    }
    // A built-in row wins over an entry in Events with the same code.
    if (const std::optional<Operation> known = builtIn(code)) {
        operation = *known;
    } else if (!m_events
               || !m_events->GetEvent(Value(code), operation.method, operation.description, operation.alwaysAsks)) {
        say(QStringLiteral("Недопустимый код операции"), MessageIcon::Exclamation, caption());
        return Value(false);
    }
    operation.code = code;

    if (!target)
        target = Look4Document();
    // With alwaysAsks the chooser's pick replaces a document that was given or found, so Shell
    // with code 14 ignores the one passed to it.
    if (operation.alwaysAsks || !target) {
        if (!runChooser(methodName(operation.method), operation.description))
            return Value(false);
        // The document may be gone by the time the chooser closes; document() then gives null.
        target = document(m_selectedid);
        if (!target)
            return Value(false);
    }
    return dispatch(target, operation.method);
}

Value Kernel::dispatch(QObject* target, const QString& methodText)
{
    const QString name = methodName(methodText);
    const QString title = textProperty(target, "title");
    if (!MethodCall::has(target, name)) {
        say(QStringLiteral("Документ не поддерживает эту операцию."), MessageIcon::Exclamation, title);
        return Value(false);
    }
    ValueList arguments;
    // The built-in names carry no brackets and are called with an empty list; a method text from
    // Events may bring its own arguments.
    if (const std::optional<QString> list = argumentText(methodText)) {
        try {
            arguments = Expression::parseLiteralList(*list);
        } catch (const ExpressionError& error) {
            say(error.message(), MessageIcon::Exclamation, title);
            return Value(false);
        }
    }
    // Finding the name does not promise that the call works: no value here means it could not be
    // made, unlike a method that ran and returned an empty Value.
    const std::optional<Value> result = MethodCall::call(target, name, arguments);
    if (!result) {
        say(QStringLiteral("Документ не поддерживает эту операцию."), MessageIcon::Exclamation, title);
        return Value(false);
    }
    return *result;
}

QList<QPair<int, QString>> Kernel::chooserCandidates(const QString& method) const
{
    QList<QPair<int, QString>> candidates;
    for (int i = 0; i < m_document.size(); ++i) {
        QObject* entry = m_document.at(i).data();
        if (!entry || !MethodCall::has(entry, method))
            continue;
        const QString title = textProperty(entry, "title");
        if (title.trimmed().isEmpty())
            continue;
        // Grant is optional: a document without it is allowed, one that has it must answer true,
        // and no answer counts as a refusal.
        if (MethodCall::has(entry, QStringLiteral("Grant"))) {
            const std::optional<Value> allowed = MethodCall::call(entry, QStringLiteral("Grant"), {Value(m_operation)});
            if (!allowed || !allowed->toBool())
                continue;
        }
        candidates.append({i + 1, title});
    }
    return candidates;
}

bool Kernel::runChooser(const QString& method, const QString& description)
{
    // Cleared so that an earlier choice cannot pass for this one.
    m_selectedid = 0;
    const QList<QPair<int, QString>> candidates = chooserCandidates(method);
    if (candidates.isEmpty()) {
        say(QStringLiteral("Доступных документов по операции \"") + description + QStringLiteral("\" нет."),
            MessageIcon::Exclamation, description);
        return false;
    }
    if (candidates.size() == 1) {
        m_selectedid = candidates.first().first;
        return true;
    }
    QList<UserInterface::ChooserLine> lines;
    // The shown number counts the candidates, while the key is the document number: when documents
    // 2 and 5 qualify, the lines start with 1 and 2 but carry the keys 2 and 5.
    for (int n = 0; n < candidates.size(); ++n)
        lines.append({candidates.at(n).first, QString::number(n + 1) + QStringLiteral(". ") + candidates.at(n).second});
    const int chosen = m_ui ? m_ui->choose(description, lines) : 0;
    // Only a key that was offered is accepted; anything else, such as the 0 without an interface,
    // leaves the selection at 0, which counts as no choice.
    for (const UserInterface::ChooserLine& line : lines) {
        if (line.key == chosen)
            m_selectedid = chosen;
    }
    return m_selectedid != 0;
}

// The codes in these shortcuts must agree with operations(). Code 23, PRINTLIST, has no shortcut
// here and is reached through Shell.
Value Kernel::New(const Value& d, const Value& s) { return Shell(Value(10), d, s); }
Value Kernel::Open(const Value& d, const Value& s) { return Shell(Value(11), d, s); }
Value Kernel::Delete(const Value& d, const Value& s) { return Shell(Value(12), d, s); }
Value Kernel::Close(const Value& d, const Value& s) { return Shell(Value(13), d, s); }
Value Kernel::List(const Value& d, const Value& s) { return Shell(Value(14), d, s); }
Value Kernel::Print(const Value& d, const Value& s) { return Shell(Value(20), d, s); }
Value Kernel::Preview(const Value& d, const Value& s) { return Shell(Value(21), d, s); }
Value Kernel::PrintModify(const Value& d, const Value& s) { return Shell(Value(24), d, s); }
Value Kernel::PrintForm(const Value& d, const Value& s) { return Shell(Value(22), d, s); }
Value Kernel::Create(const Value& d, const Value& s) { return Shell(Value(30), d, s); }
Value Kernel::Load(const Value& d, const Value& s) { return Shell(Value(31), d, s); }
Value Kernel::Save(const Value& d, const Value& s) { return Shell(Value(32), d, s); }
Value Kernel::Find(const Value& d, const Value& s) { return Shell(Value(34), d, s); }

bool Kernel::PrintSetup() { return m_ui && m_ui->printSetup(); }

bool Kernel::PrinterSelect() { return m_ui && m_ui->printerSelect(); }

bool Kernel::IsDocument(const QString& cdocumentname) const { return RefDocumentName(cdocumentname) != nullptr; }

QObject* Kernel::RefDocumentName(const QString& cdocumentname) const
{
    for (const QPointer<QObject>& entry : m_document) {
        // The first registered match wins, so "inv" finds "Invoice". An empty name matches the
        // first document still alive.
        if (entry && nameOf(entry).startsWith(cdocumentname, Qt::CaseInsensitive))
            return entry.data();
    }
    return nullptr;
}

QObject* Kernel::RefDocumentCLSID(const QString& cdocumentclsid) const
{
    for (const QPointer<QObject>& entry : m_document) {
        if (entry && textProperty(entry, "clsid").startsWith(cdocumentclsid))
            return entry.data();
    }
    return nullptr;
}

void Kernel::PlugIn()
{
    if (plugInLoader())
        plugInLoader()(*this);
}

void Kernel::StartUp() { PlugIn(); }

bool Kernel::Shutdown(bool lnoask)
{
    if (!lnoask
        && say(QStringLiteral("Завершить работу с программой ?"), MessageIcon::Question + MessageButtons::YesNo,
               caption())
            != UserInterface::Yes)
        return false;
    // The kernel only announces the end; closing the program is left to whoever is connected to
    // the signal.
    Q_EMIT shutdownRequested();
    return true;
}

QObject* Kernel::Look4Document() const
{
    if (!m_ui)
        return nullptr;
    const UserInterface::ActiveWindow active = m_ui->activeWindow();
    if (active.window && !active.minimised) {
        // A document that the window names in parentobject comes first. Otherwise the parent chain
        // is climbed past the widgets to the first plain object, and reaching the kernel itself
        // means that the window belongs to no document.
        const Value parentObject = MethodCall::property(active.window, "parentobject");
        if (parentObject.isObject() && parentObject.toObject())
            return parentObject.toObject();
        for (QObject* owner = active.window->parent(); owner; owner = owner->parent()) {
            if (!owner->isWidgetType())
                return owner == this ? nullptr : owner;
        }
        // An active window without a document ends the search: the frontmost name below is used
        // only when no window is active or the active one is minimised.
        return nullptr;
    }
    const QString frontmost = m_ui->frontmostWindowName();
    if (frontmost.isEmpty())
        return nullptr;
    for (const QPointer<QObject>& entry : m_document) {
        if (!entry || !MethodCall::has(entry, QStringLiteral("MyWindow")))
            continue;
        const std::optional<Value> mine = MethodCall::call(entry, QStringLiteral("MyWindow"), {Value(frontmost)});
        if (mine && mine->toBool())
            return entry.data();
    }
    return nullptr;
}

int Kernel::vError(int nerror, const QString& cmethod, int nline, const Value& fileName, const QString& message)
{
    ErrorDetail detail;
    detail.number = nerror;
    detail.message = message;
    detail.parameter = fileName;
    detail.method = cmethod;
    detail.line = nline;
    detail.stack = ScopeStack::current();
    // Logged before any message is shown, so the entry does not wait for the user's answer.
    ErrorLog::logerror(nerror, cmethod, nline, detail);

    if (nerror == 108 || nerror == 1705) {
        QString text = QStringLiteral("Файл %1 заблокирован");
        text.replace(QLatin1String("%1"), fileName.toText());
        const int answer =
            say(text, MessageIcon::Exclamation + MessageButtons::AbortRetryIgnore, QStringLiteral("Ошибка"));
        // For locks the answer is narrowed to 4 or 5: a 3, or the 0 without an interface, becomes
        // 5, so the event loop is not ended from here.
        return answer == 4 ? 4 : 5;
    }
    if (nerror == 109 || nerror == 130) {
        const int answer = say(QStringLiteral("Текущая запись заблокирована. Попробуйте повторить запись или сгоните "
                                              "с записи того, кто ее блокирует."),
                               MessageIcon::Exclamation + MessageButtons::AbortRetryIgnore, QStringLiteral("Ошибка"));
        return answer == 4 ? 4 : 5;
    }
    const int answer =
        say(QStringLiteral("Возникла ошибка при выполнении программы\n( ") + message + QStringLiteral(" )"),
            MessageIcon::Stop + MessageButtons::AbortRetryIgnore,
            QStringLiteral("Ошибка # ") + QString::number(nerror).leftJustified(5));
    // cleanup runs before the event loop is told to quit. The function still returns 3 afterwards,
    // so the caller gets control back and must be ready for it.
    if (answer == 3 && m_ui) {
        m_ui->cleanup();
        m_ui->quitEventLoop();
    }
    return answer;
}
