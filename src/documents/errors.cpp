/*
 * Collects message texts in order and hands them to the current windows as one string; they stay
 * listed after Show until Clear is called.
 */
#include "documents/errors.h"

#include "documents/documentwindows.h"

Errors::Errors(QObject* container) : BaseClass(container) { title = QStringLiteral("Сообщения об ошибках"); }

void Errors::Add(const QString& ctext) { m_errs.append(ctext); }

void Errors::Clear() { m_errs.clear(); }

QString Errors::text() const
{
    QString all;
    for (const QString& each : m_errs)
        all += each + QChar('\n');
    return all;
}

void Errors::Show()
{
    if (!m_errs.isEmpty())
        DocumentWindows::current().showErrors(text());
}
