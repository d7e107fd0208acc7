// IndexFilter: turns the filter of a tag, parsed by the expression engine, into an SQL
// condition over one table, its literals checked and written into the SQL text.
#pragma once

#include "core/expressionoperator.h"
#include "core/value.h"

#include <QString>
#include <optional>

class SqlBackend;
class TableSchema;
struct ExpressionNode;

class IndexFilter {
public:
    // A text literal longer than this is refused: an index definition is a short text.
    static constexpr int kMaxTextLiteral = 254;

    IndexFilter(const TableSchema& table, const SqlBackend& backend) : m_table(table), m_backend(backend) {}

    // The condition of a parsed filter; throws ExpressionError naming what SQL cannot
    // express, or the literal that does not fit what is stored.
    QString condition(const ExpressionNode& root) const;

private:
    // Scaled: money and quantities, stored as integers of ten-thousandths. Logical: a 0/1
    // value. Condition: an SQL truth value.
    enum class Kind { Text, Integer, Scaled, Date, DateTime, Logical, Condition };
    struct Part {
        QString sql;   // empty for a literal not yet written
        Kind kind = Kind::Text;
        QString column;                 // a date field's own column, null for the empty date
        std::optional<Value> literal;   // its SQL depends on the kind of what it meets
        int position = 0;
    };

    Part node(const ExpressionNode& n) const;
    Part literal(const Value& value, int position) const;
    Part field(const ExpressionNode& n) const;
    Part call(const ExpressionNode& n) const;
    Part textFunction(const QString& function, const ExpressionNode& n) const;
    Part substring(const ExpressionNode& n, bool left) const;
    Part dateFunction(const QString& function, const ExpressionNode& n) const;
    Part empty(Part argument) const;
    Part unary(const ExpressionNode& n) const;
    Part chain(const ExpressionNode& n) const;
    Part binary(ExpressionOperator op, Part left, Part right, int position) const;
    Part comparison(ExpressionOperator op, Part left, Part right, int position) const;
    Part textComparison(ExpressionOperator op, Part left, Part right) const;
    Part prefixEqual(Part left, const Part& right) const;
    Part arithmetic(ExpressionOperator op, Part left, Part right, int position) const;
    Part truth(Part part) const;
    void unify(Part& a, Part& b, int position) const;
    void write(Part& part) const;
    QString caseMapped(const QString& function, const Part& text) const;
    QString textSql(const QString& text) const;
    QString numberSql(const Value& value, bool scaled, int position) const;
    const ExpressionNode& argument(const ExpressionNode& n, size_t index, size_t low, size_t high) const;
    qint64 wholeArgument(const ExpressionNode& n, size_t index) const;

    const TableSchema& m_table;
    const SqlBackend& m_backend;
};
