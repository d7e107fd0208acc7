// ShippedForms: the report forms every data folder comes with (the documents' print
// forms and the lists'), written into its Reports folder by code in the FRX format that
// the designer edits; a form already there is the firm's and is kept unless forced.
#pragma once

#include "reports/reportform.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ShippedForms {
public:
    // The file names the document types print with.
    static inline const QString kSupply = QStringLiteral("Supply.FRX");
    static inline const QString kInvoice = QStringLiteral("Invoice.FRX");
    static inline const QString kOrder = QStringLiteral("Order.FRX");
    static inline const QString kPayment = QStringLiteral("Payment.FRX");
    static inline const QString kSupplyList = QStringLiteral("SupList.FRX");
    static inline const QString kInvoiceList = QStringLiteral("InvList.FRX");
    static inline const QString kOrderList = QStringLiteral("OrdList.FRX");
    static inline const QString kPaymentList = QStringLiteral("PayList.FRX");
    static inline const QString kCustomerList = QStringLiteral("CustList.FRX");
    static inline const QString kCustomer = QStringLiteral("Customer.FRX");
    static inline const QString kItem = QStringLiteral("Item.FRX");
    static inline const QString kGroup = QStringLiteral("Group.FRX");
    static inline const QString kItemList = QStringLiteral("ItemList.FRX");
    static inline const QString kGroupList = QStringLiteral("GroupList.FRX");

    struct Form {
        QString file;
        std::function<ReportForm()> build;
    };
    // What an installation says: the files written and those kept as the firm has them.
    struct Result {
        bool ok = true;
        QString error;
        QStringList written;
        QStringList kept;
    };
    // A writer of further forms into a reports folder (the report cards'): it reports into
    // the result the same way and overwrites the firm's forms only when forced.
    using Writer = std::function<void(const QString& folder, bool force, Result& result)>;

    // The forms of this file: the documents' and the lists'.
    static QList<Form> forms();
    // Every writer the installation runs, this file's forms first.
    static QList<Writer> writers();

    // Writes the forms into the folder (made when missing).
    static Result install(const QString& folder, bool force = false);
    // Writes the given forms, keeping a file that exists unless forced.
    static void write(const QList<Form>& forms, const QString& folder, bool force, Result& result);
};
