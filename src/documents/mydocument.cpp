/*
 * Fills in the header of a new trade document, lets the user pick its customer and owner, and
 * builds its window caption. Each picker works on local copies of the fields, and writes them back
 * and refreshes an open form only after the pick is accepted.
 */
#include "documents/mydocument.h"

#include "app/userinterface.h"
#include "core/profile.h"
#include "documents/documentwindows.h"
#include "documents/traderules.h"
#include "engine/table.h"

#include <QDate>

MyDocument::MyDocument(QObject* container) : Document(container) {}

void MyDocument::defaultOwnerDateAndNumber()
{
    const Value owner = Profiles::GetDefault(QStringLiteral("Common"), QStringLiteral("Owner"), Value(QString()));
    setField(QStringLiteral("ownerid"), Value(owner.toText().trimmed()));
    setField(QStringLiteral("date"), Value(QDate::currentDate()));
    Table* t = table();
    // The number comes last because GetNewDocumentNumber reads the owner and date from the record;
    // a blank owner gives 0. With no open database or no table the number field keeps what it had.
    if (std::optional<TradeRules> rules = TradeRules::forWorkAreas(); rules && t)
        setField(QStringLiteral("number"), Value(rules->GetNewDocumentNumber(t->name(), record())));
}

bool MyDocument::refuse(const QString& text)
{
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(text, MessageIcon::Information, title);
    return false;
}

void MyDocument::GetCustomer()
{
    Value custid = field(QStringLiteral("custid"));
    Value customerName = field(QStringLiteral("name"));
    // A declined pick leaves the record untouched, whatever the picker did to the local copies.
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
    // A blank option means this document type has no command to run.
    if (!documentoption.trimmed().isEmpty())
        DocumentWindows::current().runCommand(documentoption, *this);
}

QString MyDocument::FormCaption() const
{
    return title + QChar(' ') + TradeRules::Caption(field(QStringLiteral("number")), field(QStringLiteral("date")));
}
