/*
 * Opens, refreshes and closes document windows and serves the documents' calls for dialogs and
 * printing. The constructor fills a table of form factories; openDocumentWindow picks one by the
 * document's formname, puts the form under the main window, ties it with Init and shows it.
 * Windows that are no DocumentForm, and commands other than the two option dialogs, go on to
 * ListWindows. print() fills a PrintClass from the job and, when the job has nothing of its own to
 * print, from the active storage view.
 */
#include "ui/documents/documentwindowsui.h"

#include "app/userinterface.h"
#include "documents/document.h"
#include "engine/table.h"
#include "reports/documentprint.h"
#include "reports/printclass.h"
#include "reports/reportdevices.h"
#include "trade/ownerdialog.h"
#include "trade/pickers.h"
#include "trade/pickerswindows.h"
#include "ui/dialogs/errmsgbox.h"
#include "ui/dialogs/invoiceoptionform.h"
#include "ui/dialogs/supplyoptionform.h"
#include "ui/documents/customerform.h"
#include "ui/documents/documentform.h"
#include "ui/documents/invoiceform.h"
#include "ui/documents/itemform.h"
#include "ui/documents/orderform.h"
#include "ui/documents/partform.h"
#include "ui/documents/supplyform.h"
#include "ui/lists/storageview.h"
#include "ui/reports/reportdevicesui.h"

#include <QMdiArea>

DocumentWindowsUi::DocumentWindowsUi(QMdiArea* area) : ListWindows(area), m_area(area)
{
    // Receipts and payments share one form class and differ only in the kind passed to it.
    registerForm(QStringLiteral("ORDER"), [] { return new OrderForm(OrderForm::Kind::Receipt); });
    registerForm(QStringLiteral("PAYMENT"), [] { return new OrderForm(OrderForm::Kind::Payment); });
    registerForm(QStringLiteral("SUPPLY"), [] { return new SupplyForm; });
    registerForm(QStringLiteral("INVOICE"), [] { return new InvoiceForm; });
    registerForm(QStringLiteral("CUSTOMER"), [] { return new CustomerForm; });
    registerForm(QStringLiteral("ITEM"), [] { return new ItemForm; });
    registerForm(QStringLiteral("PART"), [] { return new PartForm; });
}

void DocumentWindowsUi::registerForm(const QString& formname, FormFactory factory)
{
    // Keys are kept in upper case and looked up the same way, so "Order" finds "ORDER".
    // Registering a name again replaces its factory.
    m_forms.insert(formname.toUpper(), std::move(factory));
}

QObject* DocumentWindowsUi::openDocumentWindow(Document& document)
{
    const FormFactory factory = m_forms.value(document.formname.toUpper());
    // An unregistered name gives an empty factory, and the caller gets null instead of a window.
    if (!factory)
        return nullptr;
    // When the parent is set below, the window flags go along: setParent with the parent alone
    // resets them, and the dialog would become a plain child widget inside the main window.
    DocumentForm* form = factory();
    // The main window owns its document windows: they stay above it, whatever is
    // clicked there, and a message closed over one gives the focus back to it.
    if (m_area && !form->parentWidget())
        form->setParent(m_area->window(), form->windowFlags());
    if (!form->Init(&document)) {
        delete form;
        return nullptr;
    }
    form->show();
    return form;
}

void DocumentWindowsUi::refreshDocumentWindow(QObject* form, Document&)
{
    if (auto* window = qobject_cast<DocumentForm*>(form))
        window->refresh();
}

void DocumentWindowsUi::bringForward(QObject* form)
{
    if (auto* window = qobject_cast<DocumentForm*>(form)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void DocumentWindowsUi::releaseWindow(QObject* window)
{
    if (auto* form = qobject_cast<DocumentForm*>(window)) {
        // The document has already asked about its changes.
        form->release();
        return;
    }
    ListWindows::releaseWindow(window);
}

void DocumentWindowsUi::showErrors(const QString& texts) { ErrMSGBox::errormsg(texts); }

bool DocumentWindowsUi::pickCustomer(Value& custid, Value& name) { return Pickers::getcust(custid, name); }

std::optional<Value> DocumentWindowsUi::print(const PrintJob& job, int naction)
{
    // The program's printer and preview, unless a test has put its own in place.
    if (!ReportDevices::isInstalled())
        ReportDevices::setCurrent(&ReportDevicesUi::instance());
    PrintClass printer;
    printer.formfile = job.formfile;
    printer.title = job.title;
    printer.alias = job.alias;
    printer.document = job.document;
    // Held until the function ends, so the prepared table lives through printer.print().
    const std::unique_ptr<Table> held = job.printed ? DocumentPrint::prepare(printer, *job.printed) : nullptr;
    // The storage view prints the pane with the focus as it shows it, and stays on its row.
    UserInterface* ui = UserInterface::current();
    // The active window matters only when the job brings nothing to print; otherwise view and pane
    // stay null and the job's title stands.
    auto* view = ui && !job.printed ? qobject_cast<StorageView*>(ui->activeWindow().window.data()) : nullptr;
    Table* pane = view ? view->printedRows() : nullptr;
    // 0 means there is no row to return to, with no pane or a pane at its end. From row 7,
    // standing is 7 and the pane is put back on row 7 after printing, whether or not printing
    // succeeded.
    const qint64 standing = pane && !pane->eof() ? pane->recNo() : 0;
    if (pane) {
        printer.rows = pane;
        printer.title = view->printTitle();
    }
    const bool printed = printer.print(naction);
    if (pane && standing > 0)
        pane->standOn(standing);
    return Value(printed);
}

QString DocumentWindowsUi::printNoticeText() { return QStringLiteral("Печать будет доступна после установки форм"); }

void DocumentWindowsUi::printNotice()
{
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(printNoticeText(), MessageIcon::Information, QStringLiteral("Печать"));
}

bool DocumentWindowsUi::pickOwner(Value& ownerid)
{
    OwnerDialog dialog(ownerid);
    if (!PickersWindows::current().showOwnerDialog(dialog))
        return false;
    // A confirmed dialog may still have no key chosen; that counts as a cancel, and ownerid is not
    // assigned.
    const std::optional<Value> chosen = dialog.chosenKey();
    if (!chosen)
        return false;
    ownerid = *chosen;
    return true;
}

bool DocumentWindowsUi::runCommand(const QString& command, Document& document)
{
    const QString name = command.trimmed();
    const bool supply = name.compare(QStringLiteral("SupOptn"), Qt::CaseInsensitive) == 0;
    // Case and outer spaces do not matter: " supoptn " opens the supply options. Past this test, a
    // name that is not the supply one is the invoice one.
    if (!supply && name.compare(QStringLiteral("InvOptn"), Qt::CaseInsensitive) != 0)
        return ListWindows::runCommand(command, document);
    auto* form = qobject_cast<DocumentForm*>(document.form());
    // What is typed but not yet left goes into the record first: the refresh shows the record.
    if (form)
        form->commitEdits();
    // A copy, taken before the dialog gets the record itself to edit. An accepted dialog that
    // altered nothing leaves the changes flag as it was, and the flag is never cleared here.
    const Record before = document.record();
    const bool accepted =
        supply ? SupplyOptionForm::edit(document.record(), form) : InvoiceOptionForm::edit(document.record(), form);
    if (accepted && document.record() != before)
        document.changes = true;
    if (form)
        form->refresh();
    return accepted;
}
