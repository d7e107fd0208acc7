// InvOptn: the logic of the invoice's options dialog ("Параметры накладной"): document
// type and payment form preset from the record; "Готово" copies both back unchecked.
#pragma once

#include "engine/record.h"

#include <QString>

class InvOptn {
public:
    explicit InvOptn(Record& record);

    static QString caption() { return QStringLiteral("Параметры накладной"); }
    static QString text() { return QStringLiteral("Некоторые параметры накладной"); }
    static QString picture() { return QStringLiteral("BIN\\Images\\Any.Bmp"); }

    int doctype() const { return m_doctype; }
    int cashtype() const { return m_cashtype; }
    void setDoctype(int doctype) { m_doctype = doctype; }
    void setCashtype(int cashtype) { m_cashtype = cashtype; }
    void accept();

private:
    Record& m_record;
    int m_doctype = 0;
    int m_cashtype = 0;
};
