// Kernel: the one application object; keeps the registered document types in order and
// turns numbered operations from menus and buttons into calls of methods found by name.
#pragma once

#include "core/value.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class Events;
class UserInterface;

class Kernel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int documentcount READ documentcount)
    Q_PROPERTY(int operation READ operation)
    Q_PROPERTY(int selectedid READ selectedid)

public:
    struct Operation {
        int code = 0;
        QString method;        // empty: served by the kernel itself
        QString description;   // the chooser's caption
        bool alwaysAsks = false;
    };

    static constexpr int kQuit = 1;
    static constexpr int kPrintSetup = 25;

    explicit Kernel(UserInterface* ui, QObject* parent = nullptr);
    ~Kernel() override;

    // The kernel of the running pass of the main loop, or null.
    static Kernel* current();
    // The routine that loads plug-ins; StartUp calls it with the kernel.
    static void setPlugInLoader(std::function<void(Kernel&)> loader);

    static const QList<Operation>& operations();
    static std::optional<Operation> builtIn(int code);

    int documentcount() const { return int(m_document.size()); }
    int operation() const { return m_operation; }
    int selectedid() const { return m_selectedid; }
    // The registry entry at a 1-based index, or null.
    QObject* document(int index) const;
    Events* events() const { return m_events; }
    UserInterface* ui() const { return m_ui; }

    // Makes the object a member of the kernel under the name (SETUP, ORDER, REPORTS...):
    // the kernel owns it and releases it with itself.
    void adopt(const QString& memberName, QObject* member);
    QObject* member(const QString& memberName) const;

    Q_INVOKABLE void Reg(const Value& odoc);
    void Reg(QObject* odoc);
    Q_INVOKABLE void Clear();

    Q_INVOKABLE Value Shell(const Value& naction, const Value& xdocument = Value(), const Value& xdummy = Value());
    Q_INVOKABLE Value New(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Open(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Delete(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Close(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value List(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Print(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Preview(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value PrintModify(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value PrintForm(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Create(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Load(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Save(const Value& document = Value(), const Value& spare = Value());
    Q_INVOKABLE Value Find(const Value& document = Value(), const Value& spare = Value());

    Q_INVOKABLE bool PrintSetup();
    Q_INVOKABLE bool PrinterSelect();
    Q_INVOKABLE bool IsDocument(const QString& cdocumentname) const;
    QObject* RefDocumentName(const QString& cdocumentname) const;
    QObject* RefDocumentCLSID(const QString& cdocumentclsid) const;
    Q_INVOKABLE void PlugIn();
    Q_INVOKABLE void StartUp();
    Q_INVOKABLE bool Shutdown(bool lnoask = false);
    // The alternative error report; answers what to do with the failed statement.
    int vError(int nerror, const QString& cmethod, int nline, const Value& fileName = Value(),
               const QString& message = QString());

    // The owner of the active window, or of the frontmost one through MyWindow.
    QObject* Look4Document() const;

    // The chooser's lines for a method and code: types that have the method, a title and
    // the right to run the operation.
    QList<QPair<int, QString>> chooserCandidates(const QString& method) const;

Q_SIGNALS:
    // Operation 1 was confirmed: the owner releases the kernel and ends the event loop.
    void shutdownRequested();

private:
    std::optional<QObject*> documentFromArgument(const Value& xdocument) const;
    bool runChooser(const QString& method, const QString& description);
    Value dispatch(QObject* document, const QString& methodText);
    QString caption() const;
    int say(const QString& text, int code, const QString& title) const;

    UserInterface* m_ui;
    QList<QPointer<QObject>> m_document;
    QList<QPointer<QObject>> m_members;
    Events* m_events = nullptr;
    int m_operation = 0;
    int m_selectedid = 0;
};
