#include "documents/mydocument.h"

#include "documents/documentwindows.h"
#include "documents/traderules.h"

MyDocument::MyDocument(QObject* container) : Document(container) {}

void MyDocument::GetCustomer()
{
    Value custid = field(QStringLiteral("custid"));
    Value customerName = field(QStringLiteral("name"));
    if (!DocumentWindows::current().pickCustomer(custid, customerName))
        return;
    setField(QStringLiteral("custid"), custid);
    setField(QStringLiteral("name"), customerName);
    if (form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}

void MyDocument::GetOwner()
{
    Value ownerid = field(QStringLiteral("ownerid"));
    if (!DocumentWindows::current().pickOwner(ownerid))
        return;
    setField(QStringLiteral("ownerid"), ownerid);
    if (form())
        DocumentWindows::current().refreshDocumentWindow(form(), *this);
}

void MyDocument::GetOption()
{
    if (!documentoption.trimmed().isEmpty())
        DocumentWindows::current().runCommand(documentoption, *this);
}

QString MyDocument::FormCaption() const
{
    return title + QChar(' ') + TradeRules::Caption(field(QStringLiteral("number")), field(QStringLiteral("date")));
}
