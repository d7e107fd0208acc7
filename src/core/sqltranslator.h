// SqlTranslator: turns an index key or a filter of TAGS.INF into an SQL fragment for
// SQLite or PostgreSQL, with every literal as a bound parameter, never pasted into SQL.
#pragma once

#include "core/expressionoperator.h"
#include "core/value.h"

#include <QHash>
#include <QString>
#include <vector>

class Expression;
struct ExpressionNode;

class SqlTranslator {
public:
    enum class Dialect { SQLite, PostgreSQL };

    // A field of the table: its column, its type in the language and, for texts, the
    // collation of its comparisons ("RU" on SQLite, "ru-x-icu" on PostgreSQL; empty: none).
    struct Column {
        QString name;
        Value::Type type = Value::Type::Text;
        QString collation;
    };

    // SQL with "?" placeholders and their values in order. Each value has the type of the
    // column it meets (Currency for money and quantities, Integer, Text rid of trailing
    // blanks, Date, DateTime, Logical); the storage binds it as it writes rows.
    struct Fragment {
        QString sql;
        ValueList bindings;
        Value::Type type = Value::Type::Null;
    };

    // fields: by field name, letter case ignored.
    SqlTranslator(Dialect dialect, const QHash<QString, Column>& fields);

    // The hidden deleted mark; "_deleted" unless told otherwise.
    void setDeletedColumn(const QString& column) { m_deletedColumn = column; }

    // Throw ExpressionError naming the part that SQL cannot express.
    Fragment translateKey(const QString& source) const;
    Fragment translateKey(const Expression& expression) const;
    Fragment translateFilter(const QString& source) const;
    Fragment translateFilter(const Expression& expression) const;

private:
    struct Part;

    static Value::Type typeOf(const Part& part);
    Part node(const ExpressionNode& node) const;
    Part literal(const Value& value, int position) const;
    Part field(const ExpressionNode& node) const;
    Part call(const ExpressionNode& node) const;
    Part function(const ExpressionNode& node, std::vector<Part>& args) const;
    Part textFunction(const QString& pattern, std::vector<Part>& args, int position) const;
    Part str(std::vector<Part>& args, int position) const;
    Part substr(std::vector<Part>& args, bool left, int position) const;
    Part iif(std::vector<Part>& args, int position) const;
    Part empty(const Part& arg) const;
    Part dtos(const Part& arg, int position) const;
    Part unary(const ExpressionNode& node) const;
    Part chain(const ExpressionNode& node) const;
    Part binary(ExpressionOperator op, Part left, Part right, int position) const;
    Part comparison(ExpressionOperator op, Part left, Part right, int position) const;
    Part textComparison(ExpressionOperator op, const Part& left, const Part& right) const;
    Part emptyDateComparison(ExpressionOperator op, const Part& date, int position) const;
    Part arithmetic(ExpressionOperator op, Part left, Part right, int position) const;
    Part condition(Part part, int position) const;
    Part valueOf(Part part) const;
    void unify(Part& a, Part& b, int position) const;
    void toInteger(Part& part, int position) const;
    QString castParameter(const QString& type) const;
    QString collate(const QString& collation, int position) const;
    [[noreturn]] void fail(const QString& what, int position) const;

    Dialect m_dialect;
    QHash<QString, Column> m_fields; // upper-case field name
    QString m_deletedColumn = QStringLiteral("_deleted");
};
