/*
 * Parses the text of a key or filter and turns it into SQL for one table. A key is split into its
 * "+" terms by terms(), and translateTerm makes one component of each; a filter goes whole to
 * IndexFilter. The helpers report what they cannot translate by throwing through refuse(), and the
 * two public methods catch it and hand the reason to the caller, so one bad term discards the
 * components already built.
 */
#include "engine/keyexpression.h"

#include "core/expression.h"
#include "core/expressionnode.h"
#include "engine/indexfilter.h"
#include "engine/sqlbackend.h"
#include "engine/tableschema.h"

#include <exception>
#include <vector>

namespace {

[[noreturn]] void refuse(const QString& what) { throw ExpressionError(what); }

// A date column may hold NULL, so it is read through the backend's empty date key and the
// component has a value to compare for every row. Other columns are used as they are.
QString columnSql(const FieldSchema& field, const SqlBackend& backend)
{
    const QString column = SqlBackend::quote(field.name());
    if (field.isDateLike())
        return QStringLiteral("COALESCE(%1, %2)").arg(column, backend.emptyDateKey(field.type()));
    return column;
}

// Matches the name in any case and the argument count from low to high inclusive. A call with a
// wrong count does not match, so callers may take the first operand without a check when low is at
// least 1.
bool isCall(const ExpressionNode& node, const char* name, size_t low, size_t high)
{
    return node.kind == ExpressionNode::Kind::Call && node.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0
        && node.operands.size() >= low && node.operands.size() <= high;
}

// The field a key term stands on; refused for anything but a field of the table.
const FieldSchema& fieldOf(const ExpressionNode& node, const TableSchema& table, const QString& term)
{
    // A name of memory scope is not looked up, so a variable that shares a field's name is refused
    // rather than indexed as that field.
    const FieldSchema* field = node.kind == ExpressionNode::Kind::Name && node.scope != ExpressionNode::Scope::Memory
        ? table.field(node.name)
        : nullptr;
    if (!field) {
        if (node.kind == ExpressionNode::Kind::Name && node.scope == ExpressionNode::Scope::Memory)
            refuse(QStringLiteral("Переменная %1 не может входить в ключ индекса").arg(term));
        if (node.kind == ExpressionNode::Kind::Name)
            refuse(QStringLiteral("Неизвестное поле в ключе индекса: %1").arg(term));
        refuse(QStringLiteral("Ключ индекса не переводится в SQL: %1").arg(term));
    }
    return *field;
}

// YEAR(date), bare or inside STR(…, width): an integer component, 0 for the empty date,
// so that an owner's numbers of one year are read in order through one index.
const ExpressionNode* yearArgument(const ExpressionNode& node)
{
    if (isCall(node, "YEAR", 1, 1))
        return node.operands.front().get();
    // The width and decimals of STR are dropped: STR(YEAR(d), 4) gives the same integer component
    // as YEAR(d).
    if (isCall(node, "STR", 1, 3) && isCall(*node.operands.front(), "YEAR", 1, 1))
        return node.operands.front()->operands.front().get();
    return nullptr;
}

// YEAR is tried first because it changes the type of the component. Any other call may wrap only a
// bare field: UPPER(TRIM(name)) is refused, since fieldOf finds a call where it needs a name.
KeyExpression::Part translateTerm(const ExpressionNode& node, const QString& term, const TableSchema& table,
                                  const SqlBackend& backend)
{
    KeyExpression::Part part;
    if (const ExpressionNode* date = yearArgument(node)) {
        const FieldSchema& field = fieldOf(*date, table, term);
        if (!field.isDateLike())
            refuse(QStringLiteral("Функция YEAR применима только к дате: %1").arg(term));
        part.type = FieldSchema::Type::Integer;
        // The raw column is used here, not columnSql: the year of a NULL date must come out as
        // NULL for COALESCE to turn it into 0.
        part.sql = QStringLiteral("(COALESCE(%1, 0))").arg(backend.yearOf(SqlBackend::quote(field.name())));
        return part;
    }
    QString function;
    const ExpressionNode* inner = &node;
    if (node.kind == ExpressionNode::Kind::Call) {
        function = node.name.toUpper();
        // DTOS, STR and the trims keep the order of the field itself: stored texts have
        // no trailing blanks. STR may name a width and decimals.
        const bool known = function == QLatin1String("STR")
            ? isCall(node, "STR", 1, 3)
            : (function == QLatin1String("UPPER") || function == QLatin1String("LOWER")
               || function == QLatin1String("DTOS") || function == QLatin1String("TRIM")
               || function == QLatin1String("RTRIM") || function == QLatin1String("ALLTRIM"))
                && node.operands.size() == 1;
        if (!known)
            refuse(QStringLiteral("Ключ индекса не переводится в SQL: %1").arg(term));
        inner = node.operands.front().get();
    }
    const FieldSchema& field = fieldOf(*inner, table, term);
    QString sql = columnSql(field, backend);
    if (function == QLatin1String("UPPER") || function == QLatin1String("LOWER")) {
        if (!field.isText())
            refuse(QStringLiteral("Функция %1 применима только к тексту: %2").arg(function, term));
        sql = function.toLower() + QChar('(') + sql + QChar(')');
    } else if (function == QLatin1String("DTOS") && !field.isDateLike()) {
        refuse(QStringLiteral("Функция DTOS применима только к дате: %1").arg(term));
    }
    // The type stays that of the field even under a function, so DTOS(d) is still a date component
    // and STR(n) keeps the type of n.
    part.type = field.type();
    part.isText = field.isText();
    // The collation follows the closing parenthesis, so it applies to the result of upper() or
    // lower() and not to the column inside.
    part.sql = QChar('(') + sql + QChar(')') + (part.isText ? backend.collate() : QString());
    return part;
}

// The terms of a key joined by "+", each with its own text for messages.
std::vector<std::pair<const ExpressionNode*, QString>> terms(const ExpressionNode& root, const QString& source)
{
    bool sum = root.kind == ExpressionNode::Kind::Chain;
    for (ExpressionOperator op : root.ops)
        sum = sum && op == ExpressionOperator::Add;
    // A chain with any operator other than "+" stays one term, which translateTerm then refuses,
    // quoting the whole source.
    if (!sum)
        return {{&root, source.trimmed()}};
    std::vector<std::pair<const ExpressionNode*, QString>> result;
    for (size_t i = 0; i < root.operands.size(); ++i) {
        // Each term's text runs from just after one operator to just before the next. In "A +
        // UPPER(B)" the operator is at 2: the first term is mid(0, 2), trimmed to "A", the second
        // mid(3, 9), trimmed to "UPPER(B)".
        const int from = i == 0 ? 0 : root.opPositions.at(i - 1) + 1;
        const int to = i + 1 < root.operands.size() ? root.opPositions.at(i) : int(source.size());
        result.emplace_back(root.operands.at(i).get(), source.mid(from, to - from).trimmed());
    }
    return result;
}

Expression parsed(const QString& source, const char* what)
{
    const Expression expression = Expression::parse(source);
    if (!expression.root())
        refuse(QStringLiteral("пусто %1").arg(QLatin1String(what)));
    return expression;
}

// An ExpressionError carries its message as a QString; the text of other exceptions is read as
// UTF-8.
QString reasonOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const ExpressionError*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

}   // namespace

// `error` is written only on failure and left alone on success, so it must point to a string, and
// an old text in it survives a good call.
QList<KeyExpression::Part> KeyExpression::translateKey(const QString& expression, const TableSchema& table,
                                                       const SqlBackend& backend, QString* error)
{
    try {
        // Must outlive the loop: the terms hold bare pointers into its tree.
        const Expression key = parsed(expression, "ключевое выражение");
        QList<Part> parts;
        for (const auto& [node, term] : terms(*key.root(), expression))
            parts.append(translateTerm(*node, term, table, backend));
        return parts;
    } catch (const std::exception& e) {
        *error = reasonOf(e);
        return {};
    }
}

QString KeyExpression::translateFilter(const QString& expression, const TableSchema& table, const SqlBackend& backend,
                                       QString* error)
{
    try {
        const Expression filter = parsed(expression, "условие");
        return IndexFilter(table, backend).condition(*filter.root());
    } catch (const std::exception& e) {
        *error = reasonOf(e);
        return {};
    }
}
