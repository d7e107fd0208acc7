// Expression: a parsed expression of the language, evaluated as often as needed (report
// fields, scopes, filters, index keys, the command window); copies share the tree.
#pragma once

#include "core/expressionerror.h"
#include "core/value.h"

#include <QString>
#include <memory>

class ExpressionContext;
struct ExpressionNode;

class Expression {
public:
    Expression() = default;   // evaluates to .NULL.

    // Throws ExpressionError with the 0-based position of the fault; its message names
    // the position counted from 1: "Синтаксическая ошибка в позиции 7: ожидается ")"".
    static Expression parse(const QString& source);
    // Throws ExpressionError for a run-time fault (types, division by zero, unknown
    // names and functions, overflow).
    Value evaluate(ExpressionContext* context = nullptr) const;
    static Value evaluate(const QString& source, ExpressionContext* context = nullptr);

    // The arguments of an extra operation code. The Events section of the settings writes
    // a method as "Name(args)" or "Name[args]", e.g.
    //     1001=PrintForm("INVOICE", 10, .T., {01.01.2004});Печать накладной;No
    // and the caller passes the text between the brackets: "INVOICE", 10, .T., {01.01.2004}.
    // Only literals are allowed (texts, numbers with a sign, currency, dates, .T. .F.
    // .NULL.); a name or an operator throws ExpressionError. "" gives an empty list.
    static ValueList parseLiteralList(const QString& text);

    bool isNull() const { return !m_root; }
    const QString& source() const { return m_source; }
    const ExpressionNode* root() const { return m_root.get(); }

private:
    QString m_source;
    std::shared_ptr<const ExpressionNode> m_root;
};
