// DocumentWindows: what the document framework needs from windows (document and list
// windows, the error window, the progress bar, pickers, printing), filled by the UI.
#pragma once

#include "core/value.h"
#include "engine/record.h"

#include <QObject>
#include <QString>
#include <optional>

class Document;

class DocumentWindows {
public:
    // What a list window is set up with before the document's grid hooks run.
    struct ListSetup {
        QString clsid;
        QString alias;
        QString caption;
        QString reportform;
    };
    // What a print object is given.
    struct PrintJob {
        QString formfile;
        QString title;
        QString alias;
        std::optional<Record> document;
        // The document type printing its current document; null for a list.
        Document* printed = nullptr;
    };

    virtual ~DocumentWindows();

    // The process's windows; without one installed, a set that opens nothing.
    static DocumentWindows& current();
    static void setCurrent(DocumentWindows* windows);

    // The document window made from the type's `formname` (or `formclass`/`formlib`);
    // null when the type defines none. It binds to the document's record.
    virtual QObject* openDocumentWindow(Document& document);
    virtual void refreshDocumentWindow(QObject* form, Document& document);
    virtual void bringForward(QObject* form);
    // The record the window edits when it keeps its own copy.
    virtual std::optional<Record> windowRecord(QObject* form);
    virtual void releaseWindow(QObject* window);

    virtual QObject* createListWindow(Document& document, const ListSetup& setup);
    virtual QObject* listGrid(QObject* list);
    virtual void restoreListView(QObject* list);
    virtual void showListWindow(QObject* list);
    virtual void refreshListWindow(QObject* list);
    virtual bool listWindowMayClose(QObject* list);

    // ErrMSGBox: the modal error window with the collected texts.
    virtual void showErrors(const QString& texts);

    // The progress bar of long loads and saves, and the status line around it.
    virtual void showProgress();
    virtual void setProgress(qint64 current, qint64 all);
    virtual void hideProgress();
    virtual QString statusText() const;
    virtual void setStatusText(const QString& text);

    // Answers the print object's result; nullopt when none could be made.
    virtual std::optional<Value> print(const PrintJob& job, int naction);

    // Pickers: true when the user chose; the choice is written into the arguments.
    virtual bool pickCustomer(Value& custid, Value& name);
    virtual bool pickOwner(Value& ownerid);
    // A command of the program (options dialogs of trade documents).
    virtual bool runCommand(const QString& command, Document& document);
};
