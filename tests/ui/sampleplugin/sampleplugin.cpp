// The sample plug-in: as a program it adds an extra operation code and a menu item; as
// a class library it makes the document type SampleNote.
#include "samplenote.h"

#include <cstring>

AMBAR_PLUGIN_VERSION_ENTRY()

SampleNote::SampleNote(QObject* container) : Document(container)
{
    name = QStringLiteral("SAMPLENOTE");
    title = QStringLiteral("Заметка");
    alias = QStringLiteral("CUSTOMER");
    listclsid = QStringLiteral("SAMPLENOTE.View.1");
    listcaption = QStringLiteral("Список заметок");
    keyfield = QStringLiteral("CUSTID");
}

extern "C" Q_DECL_EXPORT bool PlugIn(Kernel* kernel)
{
    if (!kernel)
        return false;
    // Each run counts itself, so a test sees how often each source ran the program.
    kernel->setProperty("sampleRuns", kernel->property("sampleRuns").toInt() + 1);
    // A parameter record made by the program: its name field and how many fields it has.
    if (const std::optional<TypedRecord> parms = TypeDef::make(QStringLiteral("printparmobj")))
        kernel->setProperty(
            "sampleRecord",
            QStringLiteral("%1/%2").arg(parms->value(QStringLiteral("name")).toText()).arg(parms->size()));
    if (Events* events = kernel->events())
        events->Add(Value(qint64(77)), Value(QStringLiteral("LIST")), Value(QStringLiteral("Список заметок")));
    if (InterFace* face = InterFace::current()) {
        if (!face->item(QStringLiteral("SampleNotes"))) {
            face->Add(Face::Bar, QStringLiteral("SampleNotes"), QStringLiteral("Service"),
                      Value(QStringLiteral("Заметки")), Value(), Value(qint64(77)), Value(),
                      Value(QStringLiteral("Список заметок")), Value(false), Value(qint64(0)));
            face->Show(QStringLiteral("Service"));
        }
    }
    return true;
}

extern "C" Q_DECL_EXPORT QObject* CreatePlugInObject(const char* className, Kernel* kernel)
{
    if (!className || std::strcmp(className, "SampleNote") != 0)
        return nullptr;
    return BaseClass::make<SampleNote>(kernel);
}
