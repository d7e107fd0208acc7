/*
 * Keeps the first reason why preparation failed and reports it once the steps have stopped. Both
 * note overloads return false, so a failing step can record its reason and leave in one statement.
 */
#include "trade/dataentryfailure.h"

#include "app/errorlog.h"
#include "app/scopestack.h"
#include "app/userinterface.h"
#include "engine/database.h"

bool DataEntryFailure::note(const Database& db)
{
    if (!m_noted) {
        m_noted = true;
        m_number = EngineFailure::number(db.failure());
        m_text = db.lastError();
        m_detail = db.lastErrorDetail();
    }
    return false;
}

bool DataEntryFailure::note(const QString& text)
{
    if (!m_noted) {
        m_noted = true;
        // Number and detail keep their defaults here, so the log entry carries number 0 and no
        // bracketed detail.
        m_text = text;
    }
    return false;
}

QString DataEntryFailure::message() const
{
    const QString why = m_text.trimmed();
    return why.isEmpty() ? QStringLiteral("Данные для ввода не подготовлены.")
                         : QStringLiteral("Данные для ввода не подготовлены: %1").arg(why);
}

void DataEntryFailure::report(const QString& caption, const QString& method) const
{
    ErrorDetail entry;
    entry.number = m_number;
    entry.message = m_detail.isEmpty() ? message() : message() + QStringLiteral(" [") + m_detail + QLatin1Char(']');
    entry.method = method;
    entry.stack = ScopeStack::current();
    // Logging comes before the box and does not depend on a user interface being present.
    ErrorLog::logerror(entry.number, entry.method, 0, entry);
    if (UserInterface* ui = UserInterface::current())
        ui->MBox(message(), MessageIcon::Stop, caption);
}
