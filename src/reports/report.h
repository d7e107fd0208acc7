// Report: a report of the Reports menu: its texts, its remembered parameters and their
// filter ranges, the builder that fills its private result cursor, its list columns,
// print and preview through its form, and the document behind a row.
#pragma once

#include "app/queryparameters.h"
#include "documents/baseclass.h"
#include "engine/fieldschema.h"
#include "engine/sql.h"
#include "reports/querylayout.h"
#include "reports/reportcolumn.h"

#include <QDate>
#include <functional>
#include <memory>

class Database;
class TempCursor;

class Report : public BaseClass {
    Q_OBJECT
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString formfile MEMBER formfile)
    Q_PROPERTY(QString hotkey MEMBER hotkey)
    Q_PROPERTY(QString hotkeycaption MEMBER hotkeycaption)
    Q_PROPERTY(QDate datemin MEMBER datemin)
    Q_PROPERTY(QDate datemax MEMBER datemax)
    Q_PROPERTY(QString ownerid MEMBER ownerid)
    Q_PROPERTY(QString custid MEMBER custid)
    Q_PROPERTY(QString groupid MEMBER groupid)
    Q_PROPERTY(QString itemid MEMBER itemid)
    Q_PROPERTY(bool direct MEMBER direct)

public:
    // The end of a period without end.
    static QDate farEnd() { return QDate(9999, 12, 31); }

    explicit Report(QObject* container = nullptr);
    ~Report() override;

    QString subtitle;
    QString text;
    QString formfile;
    QString hotkey;
    QString hotkeycaption;
    QDate datemin;
    QDate datemax = farEnd();
    QString ownerid, custid, groupid, itemid;
    QString minownerid, maxownerid, mincustid, maxcustid, mingroupid, maxgroupid, minitemid, maxitemid;
    QString picture, windowname, objectclass, objectclasslib;
    bool direct = false;

    // Asks for the parameters and, when confirmed, builds and shows the result.
    Q_INVOKABLE virtual bool selection();
    // Load, dialog, save: true when the user confirmed.
    bool GetParameters();
    // Adapts the dialog before it is shown; false drops the run.
    virtual bool HookForm(QueryLayout& layout);
    void LoadParm();
    void SaveParm();
    void ExpandParameters();
    QueryParameters parameters() const;
    void setParameters(const QueryParameters& values);

    // Builds the result over the database: the checks, the statement, the cursor.
    // False (and the message shown) when a required choice is missing.
    bool run(Database& db);
    TempCursor* result() const { return m_result.get(); }
    // Why the last run built nothing; empty after a build.
    const QString& message() const { return m_message; }
    void dropResult();

    virtual QList<ReportColumn> columns() const { return {}; }
    // The caption of the list window.
    virtual QString caption() const { return title; }
    // The document behind the current row of the result: its registered type and key;
    // empty on the opening and total rows.
    virtual QPair<QString, QString> documentOfRow() const;
    // Whether a row of the result is its total row.
    virtual bool isTotalRow(int row) const;

    Q_INVOKABLE bool Print(int what = 0);
    Q_INVOKABLE bool Preview() { return Print(1); }
    Q_INVOKABLE bool PrintModify() { return Print(2); }
    Q_INVOKABLE bool Grant(int action = 0) const;
    Q_INVOKABLE bool Open();

protected:
    // The statement's result as a fresh cursor; null with the message given when a choice
    // the report needs is missing (the message is shown with the report's title).
    virtual std::unique_ptr<TempCursor> build(Database& db, QString* message);
    // The working text shown while the builder runs.
    virtual QString workingText() const { return {}; }
    // The check before the window is closed: a message when a choice is missing.
    virtual QString missingChoice() const { return {}; }
    // The field that marks the total row ("ВСЕГО").
    virtual QString totalField() const { return QStringLiteral("docname"); }
    // The previous result while a builder runs, for the builder to empty and fill again
    // instead of making a new cursor; null when there was none or it was taken.
    std::unique_ptr<TempCursor> takePrevious();
    // The builder's statement for these inputs (every value it is made of, the database
    // included): composed again only when one of them changed since the last build.
    const Sql& statementFor(const QStringList& inputs, const std::function<Sql()>& compose);

private:
    std::unique_ptr<TempCursor> m_result;
    std::unique_ptr<TempCursor> m_previous;
    QStringList m_statementInputs;
    Sql m_statement;
    QString m_message;
};
