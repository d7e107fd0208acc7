// Errors: the texts that checks collect during one save or delete of a document, shown
// together in the error window when the operation fails.
#pragma once

#include "documents/baseclass.h"

#include <QStringList>

class Errors : public BaseClass {
    Q_OBJECT
    Q_PROPERTY(int errscount READ errscount)

public:
    explicit Errors(QObject* container = nullptr);

    int errscount() const { return int(m_errs.size()); }
    const QStringList& errs() const { return m_errs; }

    Q_INVOKABLE void Add(const QString& ctext);
    Q_INVOKABLE void Clear();
    // Nothing when empty; otherwise every text followed by a line break, in ErrMSGBox.
    Q_INVOKABLE void Show();
    // The error window's whole text.
    QString text() const;

private:
    QStringList m_errs;
};
