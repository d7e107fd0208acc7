// SupOptn: the logic of the supply's options dialog ("Параметры поставки"): document type
// and payment form preset from the record, the reserve check on leaving the type box,
// and "Готово" copying both back.
#pragma once

#include "engine/record.h"

#include <QString>

class SupOptn {
public:
    explicit SupOptn(Record& record);

    static QString caption() { return QStringLiteral("Параметры поставки"); }
    static QString text() { return QStringLiteral("Некоторые параметры поставки"); }
    static QString picture() { return QStringLiteral("BIN\\Images\\Any.Bmp"); }

    int doctype() const { return m_doctype; }
    int cashtype() const { return m_cashtype; }
    void setDoctype(int doctype) { m_doctype = doctype; }
    void setCashtype(int cashtype) { m_cashtype = cashtype; }

    // Entering the type box remembers the type it holds.
    void enterType() { m_remembered = m_doctype; }
    // Leaving it: a reserve of a supply whose goods were sold is refused, the remembered
    // type put back; false keeps the focus in the box.
    bool leaveType();
    void accept();

private:
    Record& m_record;
    int m_doctype = 0;
    int m_cashtype = 0;
    int m_remembered = 0;
};
