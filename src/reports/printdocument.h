// PrintDocument: the print object of a document type: it prints the current document with
// the report form its owner names for the type (the `account` table), or the type's list.
#pragma once

#include "reports/printclass.h"

#include <memory>

class Document;

class PrintDocument : public PrintClass {
public:
    // Made only as the child of a document: without one, the message is shown and null
    // returned.
    static std::unique_ptr<PrintDocument> create(Document* parent);

    QString documenttype;
    QString documentform;
    QString documenttitle;   // kept for callers that set it
    QString listform;
    QString listtitle;   // kept for callers that set it
    std::optional<Record> owner;
    std::optional<Record> customer;
    QString docid;

    // The document or its list, whichever window of the document is active.
    bool printActive(int naction = PrintClass::Print);
    bool printDocument(int naction = PrintClass::Print);
    bool printList(int naction = PrintClass::Print);

protected:
    void addRecords(QHash<QString, Record>& records) const override;

private:
    explicit PrintDocument(Document* parent) : m_parent(parent) {}
    QString parentAlias() const;
    // The row of `account` with that key; an empty record when there is none.
    static Record account(const Value& accountid, bool* found);

    Document* m_parent;
};
