#include "ui/documents/documentwindowsui.h"

#include "documents/document.h"
#include "reports/printclass.h"
#include "reports/reportdevices.h"
#include "trade/pickers.h"
#include "ui/dialogs/errmsgbox.h"
#include "ui/documents/documentform.h"
#include "ui/documents/orderform.h"
#include "ui/reports/reportdevicesui.h"

DocumentWindowsUi::DocumentWindowsUi(QMdiArea* area) : ListWindows(area)
{
    registerForm(QStringLiteral("ORDER"), [] { return new OrderForm(OrderForm::Kind::Receipt); });
    registerForm(QStringLiteral("PAYMENT"), [] { return new OrderForm(OrderForm::Kind::Payment); });
}

void DocumentWindowsUi::registerForm(const QString& formname, FormFactory factory)
{
    m_forms.insert(formname.toUpper(), std::move(factory));
}

QObject* DocumentWindowsUi::openDocumentWindow(Document& document)
{
    const FormFactory factory = m_forms.value(document.formname.toUpper());
    if (!factory)
        return nullptr;
    DocumentForm* form = factory();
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
    return Value(printer.print(naction));
}
