/*
 * Publishes the trade rules as functions that expressions call by name. Each entry gives the
 * library a name, the least and greatest number of arguments, and a lambda that converts the
 * arguments, calls TradeRules and wraps the result in a Value. Functions that read tables get
 * their rules from rulesFor at every call, so the database is chosen at evaluation and not at
 * registration. The formatters use static rules and ignore the context.
 */
#include "documents/tradefunctions.h"

#include "app/workareas.h"
#include "core/expressionerror.h"
#include "core/functionlibrary.h"
#include "documents/document.h"
#include "documents/traderules.h"
#include "engine/tablecontext.h"

namespace {

// The database of the tables the expression sees, else that of the work areas.
TradeRules rulesFor(ExpressionContext* context)
{
    // The cast gives null for a missing context or one without tables, and the work areas are
    // tried next.
    if (auto* tables = dynamic_cast<TableContext*>(context)) {
        // One of these tables is enough, because only its database is needed; the first alias
        // found decides.
        for (const char* alias : {"Customer", "Supply", "Invoice", "SupData", "InvData", "Item"}) {
            if (Table* table = tables->table(QString::fromLatin1(alias)))
                return TradeRules(table->database());
        }
    }
    if (Database* db = WorkAreas::instance().database())
        return TradeRules(*db);
    throw ExpressionError(QStringLiteral("Данные не подключены"));
}

// Also reads optional arguments the call may leave out. A blank owner makes the balance rules
// count the documents of all owners.
QString textArg(const ValueList& args, int index) { return args.value(index).toText().trimmed(); }

// An invalid date is passed on as it is: the customer balance is then the opening debt alone, and
// the item balance 0.
QDate dateArg(const ValueList& args, int index) { return args.value(index).toDate(); }

// A document object (or nothing) whose record the numbering rules read.
Document* documentArg(const ValueList& args, int index)
{
    // qobject_cast gives null both for no object and for an object of another class, so either one
    // raises the error.
    auto* document = qobject_cast<Document*>(args.value(index).toObject());
    if (!document)
        throw ExpressionError(QStringLiteral("Ожидается объект документа"));
    return document;
}

void addBalances(FunctionLibrary& library)
{
    library.add(QStringLiteral("GetCustomerBalance"), 1, 3, [](const ValueList& args, ExpressionContext* context) {
        return Value(rulesFor(context).GetCustomerBalance(textArg(args, 0), dateArg(args, 1), textArg(args, 2)));
    });
    library.add(QStringLiteral("GetItemBalance"), 1, 3, [](const ValueList& args, ExpressionContext* context) {
        return Value(rulesFor(context).GetItemBalance(textArg(args, 0), dateArg(args, 1), textArg(args, 2)));
    });
    library.add(QStringLiteral("GetBatchSales"), 1, 2, [](const ValueList& args, ExpressionContext* context) {
        return Value(rulesFor(context).GetBatchSales(args.value(0).toInt(), textArg(args, 1)));
    });
    // True when no live, unarchived invoice line draws on the supply's batches, items marked
    // unlimited aside. A failed query answers false.
    library.add(QStringLiteral("CanSupplyBeReserved"), 1, 1, [](const ValueList& args, ExpressionContext* context) {
        return Value(rulesFor(context).CanSupplyBeReserved(textArg(args, 0)));
    });
    // Not a plain read: evaluating it draws the next number from the batch counter.
    library.add(QStringLiteral("NewBatch"), 0, 0,
                [](const ValueList&, ExpressionContext* context) { return Value(rulesFor(context).NewBatch()); });
}

void addNumbering(FunctionLibrary& library)
{
    library.add(QStringLiteral("GetNewDocumentNumber"), 2, 2, [](const ValueList& args, ExpressionContext* context) {
        return Value(rulesFor(context).GetNewDocumentNumber(textArg(args, 0), documentArg(args, 1)->record()));
    });
    // With a true third argument this may change the document: a number that is 0 or already used
    // by the owner in that month is replaced in its record, and the answer is true. Without it the
    // record stays as it was and such a number answers false.
    library.add(QStringLiteral("CheckDocumentNumber"), 2, 3, [](const ValueList& args, ExpressionContext* context) {
        Document* document = documentArg(args, 1);
        return Value(
            rulesFor(context).CheckDocumentNumber(textArg(args, 0), document->record(), args.value(2).toBool()));
    });
}

void addFormatters(FunctionLibrary& library)
{
    library.add(QStringLiteral("Amount"), 1, 1,
                [](const ValueList& args, ExpressionContext*) { return Value(TradeRules::Amount(args.value(0))); });
    library.add(QStringLiteral("Price"), 1, 1,
                [](const ValueList& args, ExpressionContext*) { return Value(TradeRules::Price(args.value(0))); });
    library.add(QStringLiteral("Number"), 1, 1,
                [](const ValueList& args, ExpressionContext*) { return Value(TradeRules::Number(args.value(0))); });
    library.add(QStringLiteral("Caption"), 2, 2, [](const ValueList& args, ExpressionContext*) {
        return Value(TradeRules::Caption(args.value(0), args.value(1)));
    });
    // Called for its effect, with the entry passed on to the reports object; the expression gets
    // true as its value.
    library.add(QStringLiteral("ReportsSelection"), 1, 1, [](const ValueList& args, ExpressionContext*) {
        TradeRules::ReportsSelection(int(args.value(0).toInt()));
        return Value(true);
    });
}

}   // namespace

void TradeFunctions::registerAll(FunctionLibrary& library)
{
    addBalances(library);
    addNumbering(library);
    addFormatters(library);
}
