// DataEntryFailure: why the rows of a data entry window could not be prepared, noted by
// the step that failed and then said to the user, with the detail in ERROR.LOG.
#pragma once

#include <QString>

class Database;

class DataEntryFailure {
public:
    // Notes the last failure of `db`, or a text of our own; false, for the caller's
    // return. The first note stays: what fails after it follows from it.
    bool note(const Database& db);
    bool note(const QString& text);
    bool noted() const { return m_noted; }
    // The message box with the window's caption, and the ERROR.LOG entry naming `method`.
    void report(const QString& caption, const QString& method) const;
    // The text the user is shown.
    QString message() const;

private:
    bool m_noted = false;
    int m_number = 0;
    QString m_text;
    QString m_detail;   // the engine's own words, for the log only
};
