// DocumentPrint: what a document's print form reads besides the header record: the
// document's lines as they are being edited (or its own row when it has none), and its
// owner and partner from the customer table.
#pragma once

#include <memory>

class Document;
class PrintClass;
class Table;

class DocumentPrint {
public:
    // The rows the print goes over, and the records `owner` and `customer`; a record that
    // cannot be found is empty, so that its fields print blank. A document without lines
    // prints its record as the window holds it, from a cursor the caller keeps while
    // the print runs (null otherwise).
    [[nodiscard]] static std::unique_ptr<Table> prepare(PrintClass& printer, Document& document);
};
