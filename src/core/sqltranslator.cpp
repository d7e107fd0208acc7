/*
 * Translates a parsed expression into an SQL fragment for SQLite or PostgreSQL, with its bound
 * values and result type. node() walks the tree, and each step returns a part holding SQL text,
 * bindings and a kind, from which the enclosing step composes its own. Subtrees that depend on no
 * row are evaluated beforehand and become a single literal. Truth values and stored 0/1 values are
 * kept apart and converted where the context asks for the other, and operands are brought to one
 * kind before they are compared or added. What has no SQL form ends in an ExpressionError carrying
 * a position in the source.
 */
#include "core/sqltranslator.h"

#include "core/expression.h"
#include "core/expressionevaluator.h"
#include "core/expressionnode.h"
#include "core/expressionoperations.h"

#include <QRegularExpression>
#include <functional>
#include <optional>
#include <stdexcept>

using Op = ExpressionOperator;

// The SQL and its bindings must stay in step: one binding for each "?", in the order of the text.
// The kind decides which operations accept the part and how it is converted.
struct SqlTranslator::Part {
    // Scaled: money, quantities and rates, stored as integers of ten-thousandths.
    // Logical: a 0/1 value. Condition: an SQL truth value.
    enum class Kind { Text, Integer, Scaled, Date, DateTime, Logical, Condition };

    QString sql;
    ValueList bindings;
    Kind kind = Kind::Text;
    // Taken from the column and carried through text functions and concatenation, so that an
    // ordering comparison further up can still use it. Empty for literals.
    QString collation;
    // Also set for an empty date, whose SQL is NULL with nothing bound; comparison() recognises it
    // by this field.
    std::optional<Value> literal; // the part is this literal, bound as one parameter
};

namespace {

// A Scaled 12.5 is the integer 125000, so a whole 3 must become 30000 before the two can meet.
constexpr qint64 kScale = 10000;

// Inner quote marks are doubled, so a"b becomes "a""b" and stays one identifier.
QString quoteIdentifier(const QString& name)
{
    return QChar('"') + QString(name).replace(QChar('"'), QStringLiteral("\"\"")) + QChar('"');
}

// A node whose value does not depend on any row: it is computed here and bound.
bool isConstant(const ExpressionNode& node)
{
    switch (node.kind) {
    case ExpressionNode::Kind::Literal: return true;
    case ExpressionNode::Kind::Name: return false;
    case ExpressionNode::Kind::Call:
        // It has no operands and would pass as constant below, yet it reads a column of the row.
        if (node.name.compare(QLatin1String("DELETED"), Qt::CaseInsensitive) == 0)
            return false;
        break;
    default: break;
    }
    // A call without operands also counts as constant, so its value is fixed at translation, not
    // when the SQL runs.
    for (const auto& operand : node.operands)
        if (!isConstant(*operand))
            return false;
    return true;
}

// Fills "{1}", "{2}"... of the pattern with the parts' SQL, collecting their bindings in
// the order the placeholders appear, so a part used twice is bound twice.
template <typename P>
void compose(P& out, const QString& pattern, std::initializer_list<const P*> parts)
{
    // Built aside and assigned at the end, so `out` may itself be one of the parts. Its kind and
    // collation are left to the caller.
    QString sql;
    ValueList bindings;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1].isDigit()) {
            // Placeholders count from 1 and must not exceed the number of parts given. Inserted
            // SQL is not scanned again, so braces inside a column name are not taken for a
            // placeholder.
            const P* part = *(parts.begin() + (pattern[i + 1].digitValue() - 1));
            sql += part->sql;
            bindings += part->bindings;
            // Together with the loop's own step this passes the three characters of "{1}".
            i += 2;
        } else {
            sql += pattern[i];
        }
    }
    out.sql = sql;
    out.bindings = bindings;
    // The result is no longer one bare parameter, so unify() and toInteger() must not rebind it.
    out.literal.reset();
}

} // namespace

// Keys are stored in upper case to match the lookup in field(). Keys that differ only in case fall
// together, and one of them replaces the other.
SqlTranslator::SqlTranslator(Dialect dialect, const QHash<QString, Column>& fields) : m_dialect(dialect)
{
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        m_fields.insert(it.key().toUpper(), it.value());
}

SqlTranslator::Fragment SqlTranslator::translateKey(const QString& source) const
{
    return translateKey(Expression::parse(source));
}

SqlTranslator::Fragment SqlTranslator::translateFilter(const QString& source) const
{
    return translateFilter(Expression::parse(source));
}

namespace {

// A literal too large for the column's storage fails as the engine's arithmetic does.
SqlTranslator::Fragment guarded(const Expression& expression, const std::function<SqlTranslator::Fragment()>& work)
{
    // An ExpressionError keeps its own, more exact position; any other standard exception is
    // restated at the position of the root. The root must exist, which the callers check first.
    try {
        return work();
    } catch (const ExpressionError&) {
        throw;
    } catch (const std::exception& e) {
        throw ExpressionError(QString::fromUtf8(e.what()), expression.root()->position);
    }
}

} // namespace

SqlTranslator::Fragment SqlTranslator::translateKey(const Expression& expression) const
{
    if (!expression.root())
        fail(QStringLiteral("пустое выражение"), 0);
    return guarded(expression, [&] {
        // A key must be a value, so a comparison used as a key becomes 0 or 1 instead of a bare
        // truth value.
        Part part = valueOf(node(*expression.root()));
        return Fragment{part.sql, part.bindings, typeOf(part)};
    });
}

SqlTranslator::Fragment SqlTranslator::translateFilter(const Expression& expression) const
{
    if (!expression.root())
        fail(QStringLiteral("пустое выражение"), 0);
    return guarded(expression, [&] {
        // A filter must be a truth value: a logical column becomes "(column <> 0)", and text or a
        // number is refused.
        Part part = condition(node(*expression.root()), expression.root()->position);
        return Fragment{part.sql, part.bindings, Value::Type::Logical};
    });
}

// Names the type of the expression, not of its storage: a Scaled part reports Number although the
// SQL yields ten-thousandths.
Value::Type SqlTranslator::typeOf(const Part& part)
{
    switch (part.kind) {
    case Part::Kind::Text: return Value::Type::Text;
    case Part::Kind::Integer: return Value::Type::Integer;
    case Part::Kind::Scaled: return Value::Type::Number;
    case Part::Kind::Date: return Value::Type::Date;
    case Part::Kind::DateTime: return Value::Type::DateTime;
    case Part::Kind::Logical:
    case Part::Kind::Condition: return Value::Type::Logical;
    }
    return Value::Type::Null;
}

SqlTranslator::Part SqlTranslator::node(const ExpressionNode& n) const
{
    // The largest constant subtree is folded at once, and the evaluator needs no row for it. So 2
    // * 3 works and is bound as 6, although arithmetic() has no SQL for multiplication.
    if (n.kind != ExpressionNode::Kind::Literal && isConstant(n))
        return literal(ExpressionEvaluator(nullptr).evaluate(n), n.position);
    switch (n.kind) {
    case ExpressionNode::Kind::Literal: return literal(n.value, n.position);
    case ExpressionNode::Kind::Name: return field(n);
    case ExpressionNode::Kind::Call: return call(n);
    case ExpressionNode::Kind::Unary: return unary(n);
    case ExpressionNode::Kind::Chain: return chain(n);
    }
    fail(QStringLiteral("выражение"), n.position);
}

QString SqlTranslator::castParameter(const QString& type) const
{
    // PostgreSQL cannot infer the type of a bare parameter in length(?) or lpad(?, ?).
    return m_dialect == Dialect::PostgreSQL ? QStringLiteral("CAST(? AS %1)").arg(type) : QStringLiteral("?");
}

SqlTranslator::Part SqlTranslator::literal(const Value& value, int position) const
{
    Part p;
    p.literal = value;
    switch (value.type()) {
    case Value::Type::Text:
    case Value::Type::Memo:
        p.kind = Part::Kind::Text;
        p.sql = castParameter(QStringLiteral("text"));
        // Text constants are bound without trailing blanks, and the literal is replaced as well so
        // that both hold the same text.
        p.bindings = {Value(ExpressionOperations::trimRight(value.toText()))};
        p.literal = p.bindings.first();
        return p;
    case Value::Type::Integer:
    case Value::Type::Number:
    case Value::Type::Currency:
        // Currency is Scaled even when whole, while a Number that is whole counts as Integer: 5 is
        // bound as 5, 2.5 as currency.
        if (value.type() != Value::Type::Currency && value.toDecimal().isWhole()) {
            p.kind = Part::Kind::Integer;
            p.bindings = {Value(value.toDecimal().toInt64())};
        } else {
            p.kind = Part::Kind::Scaled;
            p.bindings = {Value(value.toCurrency())};
        }
        p.sql = castParameter(QStringLiteral("bigint"));
        return p;
    case Value::Type::Date:
    case Value::Type::DateTime: {
        const bool isDate = value.type() == Value::Type::Date;
        p.kind = isDate ? Part::Kind::Date : Part::Kind::DateTime;
        // An empty date is stored as NULL and binds nothing. As "= NULL" is never true in SQL,
        // comparison() has to catch this literal and write IS NULL.
        if (value.isEmpty()) {
            p.sql = QStringLiteral("NULL");
            return p;
        }
        p.sql = castParameter(isDate ? QStringLiteral("date") : QStringLiteral("timestamp"));
        p.bindings = {value};
        return p;
    }
    case Value::Type::Logical:
        p.kind = Part::Kind::Logical;
        // Typed as integer, not boolean, because logical columns are compared as 0/1 numbers.
        p.sql = castParameter(QStringLiteral("integer"));
        p.bindings = {value};
        return p;
    default: fail(QStringLiteral("значение %1").arg(value.isNull() ? QStringLiteral(".NULL.") : value.debugString()),
                  position);
    }
}

SqlTranslator::Part SqlTranslator::field(const ExpressionNode& n) const
{
    // A memory variable has no column. One with a fixed scope is refused here even if a field has
    // the same name.
    if (n.scope == ExpressionNode::Scope::Memory)
        fail(QStringLiteral("переменная %1").arg(n.qualifiedName()), n.position);
    // Only the bare name is looked up; a qualifier appears in the error text alone.
    auto it = m_fields.constFind(n.name.toUpper());
    if (it == m_fields.constEnd())
        fail(QStringLiteral("поле %1 не найдено").arg(n.qualifiedName()), n.position);
    Part p;
    // The SQL takes the spelling stored with the column, not the one typed in the expression,
    // since quoted names can be case-sensitive.
    p.sql = quoteIdentifier(it->name);
    p.collation = it->collation;
    switch (it->type) {
    case Value::Type::Text:
    case Value::Type::Memo: p.kind = Part::Kind::Text; break;
    case Value::Type::Integer: p.kind = Part::Kind::Integer; break;
    // Number and Currency columns both hold ten-thousandths, so literals that meet them must be
    // scaled too.
    case Value::Type::Number:
    case Value::Type::Currency: p.kind = Part::Kind::Scaled; break;
    case Value::Type::Date: p.kind = Part::Kind::Date; break;
    case Value::Type::DateTime: p.kind = Part::Kind::DateTime; break;
    case Value::Type::Logical: p.kind = Part::Kind::Logical; break;
    default: fail(QStringLiteral("поле %1 этого типа").arg(n.qualifiedName()), n.position);
    }
    return p;
}

SqlTranslator::Part SqlTranslator::call(const ExpressionNode& n) const
{
    // Arguments are translated before the function is looked at, so an error inside an argument is
    // reported ahead of a wrong count or an unknown function.
    std::vector<Part> args;
    for (const auto& operand : n.operands)
        args.push_back(node(*operand));
    return function(n, args);
}

SqlTranslator::Part SqlTranslator::function(const ExpressionNode& n, std::vector<Part>& args) const
{
    const QString name = n.name.toUpper();
    const size_t count = args.size();
    auto requireCount = [&](size_t low, size_t high) {
        if (count < low || count > high)
            throw ExpressionError(QStringLiteral("Неверное число аргументов функции %1").arg(name), n.position);
    };
    if (name == "UPPER" || name == "LOWER" || name == "ALLTRIM" || name == "LTRIM" || name == "RTRIM" || name == "TRIM") {
        requireCount(1, 1);
        // TRIM cuts only the right end, like RTRIM; ALLTRIM cuts both.
        static const QHash<QString, QString> sqlNames{{"UPPER", "upper"}, {"LOWER", "lower"}, {"ALLTRIM", "trim"},
                                                      {"LTRIM", "ltrim"}, {"RTRIM", "rtrim"}, {"TRIM", "rtrim"}};
        return textFunction(sqlNames.value(name) + QStringLiteral("({1})"), args, n.position);
    }
    if (name == "DTOS") {
        requireCount(1, 1);
        return dtos(args[0], n.position);
    }
    if (name == "STR") {
        requireCount(1, 2);
        return str(args, n.position);
    }
    if (name == "LEFT" || name == "SUBSTR") {
        // LEFT needs its length, while SUBSTR may omit the third argument and then runs to the end
        // of the text.
        requireCount(2, name == "LEFT" ? 2 : 3);
        return substr(args, name == "LEFT", n.position);
    }
    if (name == "IIF") {
        requireCount(3, 3);
        return iif(args, n.position);
    }
    if (name == "EMPTY") {
        requireCount(1, 1);
        return empty(args[0]);
    }
    if (name == "DELETED") {
        requireCount(0, 0);
        Part p;
        // Already a truth value, so a filter uses it as it is; as a key, valueOf() turns it into 0
        // or 1.
        p.kind = Part::Kind::Condition;
        p.sql = QStringLiteral("(%1 <> 0)").arg(quoteIdentifier(m_deletedColumn));
        return p;
    }
    // Reached only when the call depends on the row: with constant arguments node() has already
    // computed the function and bound its result.
    fail(QStringLiteral("функция %1()").arg(name), n.position);
}

SqlTranslator::Part SqlTranslator::textFunction(const QString& pattern, std::vector<Part>& args, int position) const
{
    if (args[0].kind != Part::Kind::Text)
        throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), position);
    Part p;
    p.kind = Part::Kind::Text;
    // The argument's collation is kept, so UPPER(name) is still ordered by the rule of the column.
    p.collation = args[0].collation;
    compose(p, pattern, {&args[0]});
    return p;
}

SqlTranslator::Part SqlTranslator::dtos(const Part& arg, int position) const
{
    // A date-time is refused as well, since the SQLite form below removes only dashes and would
    // leave the time in the text.
    if (arg.kind != Part::Kind::Date)
        fail(QStringLiteral("DTOS() не от даты"), position);
    Part p;
    p.kind = Part::Kind::Text;
    // An empty date keeps its eight blanks, as DTOS() gives it, so that it sorts first.
    if (m_dialect == Dialect::SQLite) {
        // The stored text '2004-03-05' becomes '20040305'. NULL passes through replace() as NULL
        // and then turns into the blanks.
        compose(p, QStringLiteral("coalesce(replace({1}, '-', ''), '        ')"), {&arg});
    } else {
        // to_char() may not stand in an index; these parts may.
        compose(p,
                QStringLiteral("coalesce(lpad(extract(year from {1})::integer::text, 4, '0') || "
                               "lpad(extract(month from {1})::integer::text, 2, '0') || "
                               "lpad(extract(day from {1})::integer::text, 2, '0'), '        ')"),
                {&arg});
    }
    return p;
}

// STR(n, width) of a whole number, right-aligned; fractions are rounded half away.
SqlTranslator::Part SqlTranslator::str(std::vector<Part>& args, int position) const
{
    Part number = args[0];
    if (number.kind == Part::Kind::Scaled) {
        Part rounded;
        // Half a unit is added away from zero, then integer division drops the rest: 12.5 is
        // 125000 + 5000 = 130000, giving 13, and -12.5 gives -13. The number stands here twice, so
        // its bindings are repeated.
        compose(rounded, QStringLiteral("(({1} + (CASE WHEN {1} < 0 THEN -5000 ELSE 5000 END)) / 10000)"), {&number});
        number = rounded;
    } else if (number.kind != Part::Kind::Integer) {
        fail(QStringLiteral("STR() не от числа"), position);
    }
    // The width is 10 when left out. It is a copy, because toInteger() may change the part.
    Part width = args.size() > 1 ? args[1] : literal(Value(qint64(10)), position);
    toInteger(width, position);
    Part p;
    p.kind = Part::Kind::Text;
    // printf() takes the width before the number, so {2} comes first and compose() puts the
    // bindings in that order.
    if (m_dialect == Dialect::SQLite)
        compose(p, QStringLiteral("printf('%*d', {2}, {1})"), {&number, &width});
    else
        compose(p, QStringLiteral("lpad(({1})::text, CAST({2} AS integer))"), {&number, &width});
    return p;
}

SqlTranslator::Part SqlTranslator::substr(std::vector<Part>& args, bool left, int position) const
{
    if (args[0].kind != Part::Kind::Text)
        throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), position);
    // Start and length must be whole; a fractional literal is cut, a fractional column refused.
    for (size_t i = 1; i < args.size(); ++i)
        toInteger(args[i], position);
    // The "%1" receives the argument's number and leaves a placeholder for compose(): cast.arg(2)
    // gives "{2}" or "CAST({2} AS integer)". PostgreSQL needs the cast because constants are bound
    // as bigint, while substr() takes an integer.
    const QString cast = m_dialect == Dialect::PostgreSQL ? QStringLiteral("CAST({%1} AS integer)") : QStringLiteral("{%1}");
    Part p;
    p.kind = Part::Kind::Text;
    p.collation = args[0].collation;
    if (left)
        compose(p, QStringLiteral("substr({1}, 1, %1)").arg(cast.arg(2)), {&args[0], &args[1]});
    else if (args.size() == 2)
        compose(p, QStringLiteral("substr({1}, %1)").arg(cast.arg(2)), {&args[0], &args[1]});
    else
        compose(p, QStringLiteral("substr({1}, %1, %2)").arg(cast.arg(2), cast.arg(3)), {&args[0], &args[1], &args[2]});
    return p;
}

SqlTranslator::Part SqlTranslator::iif(std::vector<Part>& args, int position) const
{
    Part test = condition(args[0], position);
    // The branches must be values: a comparison becomes 0 or 1, so that it can stand beside a
    // logical column in the other branch.
    Part yes = valueOf(args[1]);
    Part no = valueOf(args[2]);
    // A CASE needs one type for both branches. In IIF(test, price, 0) the 0 is rebound as currency
    // to match a Scaled price.
    unify(yes, no, position);
    Part p;
    p.kind = yes.kind;
    p.collation = yes.collation.isEmpty() ? no.collation : yes.collation;
    compose(p, QStringLiteral("(CASE WHEN {1} THEN {2} ELSE {3} END)"), {&test, &yes, &no});
    return p;
}

SqlTranslator::Part SqlTranslator::empty(const Part& arg) const
{
    Part p;
    p.kind = Part::Kind::Condition;
    switch (arg.kind) {
    // NULL, '' and text made of blanks all count as empty.
    case Part::Kind::Text: compose(p, QStringLiteral("(trim(coalesce({1}, '')) = '')"), {&arg}); break;
    case Part::Kind::Date:
    case Part::Kind::DateTime: compose(p, QStringLiteral("({1} IS NULL)"), {&arg}); break;
    // A truth value is empty when it is false.
    case Part::Kind::Condition: compose(p, QStringLiteral("(NOT {1})"), {&arg}); break;
    // Numbers and logical columns: NULL counts as 0. A Scaled zero is 0 as well, so no scaling is
    // needed.
    default: compose(p, QStringLiteral("(coalesce({1}, 0) = 0)"), {&arg}); break;
    }
    return p;
}

SqlTranslator::Part SqlTranslator::unary(const ExpressionNode& n) const
{
    Part operand = node(*n.operands[0]);
    Part p;
    switch (n.op) {
    case Op::Not:
        // A logical column must first become a condition; NOT then gives "(NOT (column <> 0))".
        operand = condition(operand, n.position);
        p.kind = Part::Kind::Condition;
        compose(p, QStringLiteral("(NOT {1})"), {&operand});
        return p;
    case Op::Negate:
    case Op::Plus:
        if (operand.kind != Part::Kind::Integer && operand.kind != Part::Kind::Scaled)
            throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), n.position);
        if (n.op == Op::Plus)
            return operand;
        p.kind = operand.kind;
        // Only operands that depend on the row get here. A constant such as -5 was folded by
        // node() into one literal, which unify() can still rebind.
        compose(p, QStringLiteral("(-{1})"), {&operand});
        return p;
    default: fail(QStringLiteral("операция \"%1\"").arg(operatorText(n.op)), n.position);
    }
}

SqlTranslator::Part SqlTranslator::chain(const ExpressionNode& n) const
{
    // Folds from left to right, so a - b - c becomes ((a - b) - c). There must be one operand more
    // than operators. Precedence is not considered here, so operators that bind more tightly must
    // already stand in operands of their own.
    Part result = node(*n.operands[0]);
    for (size_t i = 0; i < n.ops.size(); ++i)
        result = binary(n.ops[i], result, node(*n.operands[i + 1]), n.opPositions[i]);
    return result;
}

SqlTranslator::Part SqlTranslator::binary(ExpressionOperator op, Part left, Part right, int position) const
{
    if (op == Op::And || op == Op::Or) {
        // Both sides must be truth values; a logical column becomes "<> 0" and other kinds are
        // refused.
        left = condition(left, position);
        right = condition(right, position);
        Part p;
        p.kind = Part::Kind::Condition;
        compose(p, op == Op::And ? QStringLiteral("({1} AND {2})") : QStringLiteral("({1} OR {2})"), {&left, &right});
        return p;
    }
    if (isComparison(op))
        return comparison(op, left, right, position);
    return arithmetic(op, left, right, position);
}

SqlTranslator::Part SqlTranslator::comparison(ExpressionOperator op, Part left, Part right, int position) const
{
    // Checked before unify(), so an empty date may meet a date or a date-time column. The sides
    // may be swapped because only equality and inequality are translated there, and both are
    // symmetric.
    if (left.literal && left.literal->isDateLike() && left.literal->isEmpty())
        return emptyDateComparison(op, right, position);
    if (right.literal && right.literal->isDateLike() && right.literal->isEmpty())
        return emptyDateComparison(op, left, position);
    // Truth values become 0/1 first, so that a comparison can itself be compared with a logical
    // column.
    left = valueOf(left);
    right = valueOf(right);
    unify(left, right, position);
    if (left.kind == Part::Kind::Text)
        return textComparison(op, left, right);
    // Text has been handled above, and for other kinds "contained in" has no meaning.
    if (op == Op::Contains)
        throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), position);
    // Outside text, plain and exact equality are the same.
    static const QHash<int, QString> sqlOps{{int(Op::Equal), "="}, {int(Op::ExactEqual), "="},
                                            {int(Op::NotEqual), "<>"}, {int(Op::Less), "<"},
                                            {int(Op::Greater), ">"}, {int(Op::LessEqual), "<="},
                                            {int(Op::GreaterEqual), ">="}};
    Part p;
    p.kind = Part::Kind::Condition;
    // arg() fills in the operator and leaves {1} and {2} for compose().
    compose(p, QStringLiteral("({1} %1 {2})").arg(sqlOps.value(int(op))), {&left, &right});
    return p;
}

SqlTranslator::Part SqlTranslator::emptyDateComparison(ExpressionOperator op, const Part& date, int position) const
{
    if (date.kind != Part::Kind::Date && date.kind != Part::Kind::DateTime)
        throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), position);
    Part p;
    p.kind = Part::Kind::Condition;
    // Only presence can be asked of NULL. An ordering comparison would be unknown for each row, so
    // it is refused instead of silently selecting nothing.
    if (op == Op::Equal || op == Op::ExactEqual)
        compose(p, QStringLiteral("({1} IS NULL)"), {&date});
    else if (op == Op::NotEqual)
        compose(p, QStringLiteral("({1} IS NOT NULL)"), {&date});
    else
        fail(QStringLiteral("сравнение \"%1\" с пустой датой").arg(operatorText(op)), position);
    return p;
}

SqlTranslator::Part SqlTranslator::textComparison(ExpressionOperator op, const Part& left, const Part& right) const
{
    // The left side's collation wins; the right one is used when the left has none, as with a
    // literal.
    const QString collation = left.collation.isEmpty() ? right.collation : left.collation;
    Part p;
    p.kind = Part::Kind::Condition;
    // "=" is the prefix rule, letter case ignored; the right text's length decides.
    const QString prefix = QStringLiteral("(upper(substr({1}, 1, length({2}))) = upper({2}))");
    // 'Petrov' = 'PE' holds, because the first two letters agree, but 'PE' = 'Petrov' does not. An
    // empty right text matches any text that is not NULL. The right part appears twice in the
    // pattern and is bound twice.
    switch (op) {
    case Op::Equal: compose(p, prefix, {&left, &right}); break;
    case Op::NotEqual: compose(p, QStringLiteral("(NOT ") + prefix + QChar(')'), {&left, &right}); break;
    case Op::ExactEqual:
        // Compares by character codes whatever the collation of the column, so letter case and
        // length count here.
        compose(p, m_dialect == Dialect::SQLite ? QStringLiteral("({1} = {2} COLLATE BINARY)")
                                                : QStringLiteral("({1} = {2} COLLATE \"C\")"),
                {&left, &right});
        break;
    case Op::Contains:
        // The left text is sought inside the right one, hence the reversed order; compose()
        // reverses the bindings with it. Letter case counts.
        compose(p, m_dialect == Dialect::SQLite ? QStringLiteral("(instr({2}, {1}) > 0)")
                                                : QStringLiteral("(strpos({2}, {1}) > 0)"),
                {&left, &right});
        break;
    default: {
        static const QHash<int, QString> sqlOps{{int(Op::Less), "<"}, {int(Op::Greater), ">"},
                                                {int(Op::LessEqual), "<="}, {int(Op::GreaterEqual), ">="}};
        // Only ordering comparisons need the column's collation. No position is handed to this
        // method, so a refused collation name is reported at 0.
        compose(p, QStringLiteral("({1} %1 {2}%2)").arg(sqlOps.value(int(op)), collate(collation, 0)), {&left, &right});
    }
    }
    return p;
}

SqlTranslator::Part SqlTranslator::arithmetic(ExpressionOperator op, Part left, Part right, int position) const
{
    if (op != Op::Add && op != Op::Subtract)
        fail(QStringLiteral("операция \"%1\"").arg(operatorText(op)), position);
    left = valueOf(left);
    right = valueOf(right);
    // With a price of 12.5 and a literal 1, this gives 125000 + 10000 = 135000, which is 13.5. A
    // date and a number differ in kind and are refused here.
    unify(left, right, position);
    Part p;
    p.kind = left.kind;
    if (left.kind == Part::Kind::Text && op == Op::Add) {
        p.collation = left.collation.isEmpty() ? right.collation : left.collation;
        compose(p, QStringLiteral("({1} || {2})"), {&left, &right});
        return p;
    }
    // Stops what unify() lets through because the kinds agree: subtracting texts, or adding and
    // subtracting dates or logical values.
    if (left.kind != Part::Kind::Integer && left.kind != Part::Kind::Scaled)
        fail(QStringLiteral("операция \"%1\" над этими типами").arg(operatorText(op)), position);
    compose(p, op == Op::Add ? QStringLiteral("({1} + {2})") : QStringLiteral("({1} - {2})"), {&left, &right});
    return p;
}

// The counterpart of valueOf(): makes a truth value of a stored 0/1 and leaves an existing
// condition as it is. Numbers and text are not taken as truth values.
SqlTranslator::Part SqlTranslator::condition(Part part, int position) const
{
    if (part.kind == Part::Kind::Condition)
        return part;
    if (part.kind != Part::Kind::Logical)
        throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), position);
    Part p;
    p.kind = Part::Kind::Condition;
    compose(p, QStringLiteral("({1} <> 0)"), {&part});
    return p;
}

SqlTranslator::Part SqlTranslator::valueOf(Part part) const
{
    if (part.kind != Part::Kind::Condition)
        return part;
    Part p;
    p.kind = Part::Kind::Logical;
    // A truth value that is unknown because of a NULL falls into ELSE and becomes 0.
    compose(p, QStringLiteral("(CASE WHEN {1} THEN 1 ELSE 0 END)"), {&part});
    return p;
}

// Brings two parts to one kind: a literal takes the kind of the column it meets, and
// whole numbers meet money as ten-thousandths.
void SqlTranslator::unify(Part& a, Part& b, int position) const
{
    const auto isNumber = [](const Part& p) { return p.kind == Part::Kind::Integer || p.kind == Part::Kind::Scaled; };
    if (isNumber(a) && isNumber(b) && a.kind != b.kind) {
        // A reference, so the caller's own part is changed, whichever side it is on.
        Part& whole = a.kind == Part::Kind::Integer ? a : b;
        // The SQL stays the same single parameter and only its value is replaced, so nothing is
        // multiplied in the database.
        if (whole.literal) {
            whole.kind = Part::Kind::Scaled;
            whole.bindings = {Value(whole.literal->toCurrency())};
        } else {
            Part scaled;
            scaled.kind = Part::Kind::Scaled;
            // A whole column holding 3 becomes 30000 in the SQL. The column is then inside an
            // expression, which an index on the bare column does not serve.
            compose(scaled, QStringLiteral("({1} * %1)").arg(kScale), {&whole});
            whole = scaled;
        }
        return;
    }
    // There is no conversion between other kinds, not even between a date and a date-time.
    if (a.kind != b.kind)
        throw ExpressionError(QStringLiteral("Несовпадение типов операндов"), position);
}

void SqlTranslator::toInteger(Part& part, int position) const
{
    if (part.kind == Part::Kind::Integer)
        return;
    // A literal such as 2.7 is cut to 2, not rounded. Its SQL needs no change, as both number
    // kinds use the same bigint parameter.
    if (part.literal && part.literal->isNumeric()) {
        part.kind = Part::Kind::Integer;
        part.bindings = {Value(part.literal->toDecimal().truncated().toInt64())};
        return;
    }
    fail(QStringLiteral("позиция или длина не целым числом"), position);
}

QString SqlTranslator::collate(const QString& collation, int position) const
{
    // Without a collation no clause is written, and the database's own rule applies.
    if (collation.isEmpty())
        return QString();
    // A collation name cannot be bound as a parameter and goes into the SQL text itself, so only
    // letters, digits, "_" and "-" are accepted.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!safe.match(collation).hasMatch())
        fail(QStringLiteral("правило сравнения %1").arg(collation), position);
    return m_dialect == Dialect::SQLite ? QStringLiteral(" COLLATE ") + collation
                                        : QStringLiteral(" COLLATE ") + quoteIdentifier(collation);
}

// Always throws, so the callers treat it as the end of their path and return nothing after it.
void SqlTranslator::fail(const QString& what, int position) const
{
    throw ExpressionError(QStringLiteral("Выражение не переводится в SQL: %1").arg(what), position);
}
