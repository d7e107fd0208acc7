// PrintClass: the print object everything prints through: it resolves the report form in
// the reports folder, applies the user's printer prompt and the keyboard, runs the form to
// the printer, the preview or the designer, and puts the table back on its record.
#pragma once

#include "engine/record.h"

#include <QHash>
#include <QString>
#include <optional>

class Table;

class PrintClass {
public:
    enum Action { Print = 0, Preview = 1, Edit = 2 };

    PrintClass() = default;
    virtual ~PrintClass() = default;

    QString formfile;
    QString title;
    QString subtitle;
    QString alias;
    int action = Print;
    QString forCondition;     // `for`: only the rows that satisfy it
    QString whileCondition;   // `while`: from the current row while it holds
    int copies = 1;
    int startpage = 1;
    int endpage = 9999;
    bool prompt = false;
    QString uuid;
    QString uuid_mask = QString(20, QChar('X'));
    qint64 recno = 0;
    std::optional<Record> document;
    // Further records the form sees by alias (a document's owner and partner).
    QHash<QString, Record> records;
    // The rows printed when they are not those of a work area (a document's lines being
    // edited); `alias` still names the table whose position is kept. Not owned.
    Table* rows = nullptr;
    int orientation = 0;    // kept for callers that set it; the form decides
    bool showdlg = false;   // kept for callers that set it

    // All three do the action the argument names: 0 print, 1 preview, 2 edit the form.
    // False when the form cannot be resolved.
    bool print(int naction = Print) { return run(naction); }
    bool preview(int naction = Print) { return run(naction); }
    bool printmodify(int naction = Print) { return run(naction); }

    // The form's full path for a name: the extension FRX added, the reports folder put
    // before a name without a folder, an existing file found without regard to case.
    static QString resolvedPath(const QString& name);
    // The resolved file as it lies on disk (its name's letter case may differ); "" when
    // there is none.
    static QString existingForm(const QString& name);
    // A fresh print identifier: twenty hexadecimal digits.
    static QString newUuid();
    // A name of ten characters that no other print of this run has: "_" and nine digits
    // of base 36 from the time and a random part.
    static QString uniqueName();

protected:
    // Further records the form sees by alias (owner, customer).
    virtual void addRecords(QHash<QString, Record>&) const {}
    // The error routine: logged and shown, then the print goes on.
    void error(int number, const QString& message, const QString& method, int line);

private:
    bool run(int naction);
    bool resolve();
    void runAction();
    void restorePosition();
};
