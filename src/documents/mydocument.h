// MyDocument: a trade document type: the customer and owner pickers, the options
// command and the window caption made from the document's number and date.
#pragma once

#include "documents/document.h"

class MyDocument : public Document {
    Q_OBJECT
    Q_PROPERTY(QString documentoption MEMBER documentoption)

public:
    explicit MyDocument(QObject* container = nullptr);

    QString documentoption;

    Q_INVOKABLE virtual void GetCustomer();
    Q_INVOKABLE virtual void GetOwner();
    Q_INVOKABLE virtual void GetOption();
    Q_INVOKABLE QString FormCaption() const;

protected:
    // A new document's owner (the shared settings' default), today's date and the owner's
    // next number of the year in the document's table.
    void defaultOwnerDateAndNumber();
    // Tells the user why a save's check refused, under the type's title; answers false.
    bool refuse(const QString& text);
};
