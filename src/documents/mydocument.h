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
};
