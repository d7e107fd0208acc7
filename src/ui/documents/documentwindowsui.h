// DocumentWindowsUi: the program's windows for the document framework: the list windows
// it inherits, plus the document windows by form name, the error window and the pickers.
#pragma once

#include "ui/lists/listwindows.h"

#include <QHash>
#include <QPointer>
#include <functional>

class DocumentForm;

class DocumentWindowsUi : public ListWindows {
public:
    using FormFactory = std::function<DocumentForm*()>;

    explicit DocumentWindowsUi(QMdiArea* area);

    // The window made for documents whose `formname` is that name (without regard to case).
    void registerForm(const QString& formname, FormFactory factory);

    QObject* openDocumentWindow(Document& document) override;
    void refreshDocumentWindow(QObject* form, Document& document) override;
    void bringForward(QObject* form) override;
    void releaseWindow(QObject* window) override;
    void showErrors(const QString& texts) override;
    bool pickCustomer(Value& custid, Value& name) override;
    // Prints through the print object, on the program's printer and preview.
    std::optional<Value> print(const PrintJob& job, int naction) override;

    // "Печать будет доступна после установки форм", as an information message, for a
    // document type that names no report form.
    static void printNotice();
    static QString printNoticeText();
    bool pickOwner(Value& ownerid) override;
    // The options dialogs of supplies ("SupOptn") and invoices ("InvOptn") on the record.
    bool runCommand(const QString& command, Document& document) override;

private:
    QHash<QString, FormFactory> m_forms;
    QPointer<QMdiArea> m_area;
};
