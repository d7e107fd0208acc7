/*
 * Translates a parsed index condition into boolean SQL for the backend at hand, or throws
 * ExpressionError with the position of what cannot be translated. node walks the tree, and each
 * branch returns a Part: its SQL, its kind and, for a literal, the value, whose SQL stays
 * unwritten until the other operand is known. Comparisons and sums pass both sides through unify,
 * which settles a common kind and then has write produce the text of the literals. condition sends
 * the last Part through truth, so the outcome is a condition and not a bare value.
 */
#include "engine/indexfilter.h"

#include "core/expressionerror.h"
#include "core/expressionnode.h"
#include "engine/sqlbackend.h"
#include "engine/tableschema.h"

#include <limits>
#include <stdexcept>

using Op = ExpressionOperator;

namespace {

// Currency fields hold whole ten-thousandths, so 2.5 stands in the SQL as 25000.
constexpr qint64 kScale = 10000;
constexpr qint64 kMaxPosition = 100000;   // SUBSTR/LEFT positions and lengths

// Being noreturn lets functions such as node and call end in a refusal without a value to return.
[[noreturn]] void refuse(const QString& what, int position) { throw ExpressionError(what, position); }

[[noreturn]] void typeMismatch(int position)
{
    refuse(QStringLiteral("Несовпадение типов операндов в условии индекса"), position);
}

// Characters as SQL's length() and substr() count them: code points, not UTF-16 units.
qsizetype codePoints(const QString& text) { return text.toUcs4().size(); }

// Only the plain blank is cut, as SQL's rtrim does; tabs and other white space stay.
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QChar(' '))
        --n;
    return text.left(n);
}

}   // namespace

QString IndexFilter::condition(const ExpressionNode& root) const { return truth(node(root)).sql; }

IndexFilter::Part IndexFilter::node(const ExpressionNode& n) const
{
    switch (n.kind) {
    case ExpressionNode::Kind::Literal: return literal(n.value, n.position);
    case ExpressionNode::Kind::Name: return field(n);
    case ExpressionNode::Kind::Call: return call(n);
    case ExpressionNode::Kind::Unary: return unary(n);
    case ExpressionNode::Kind::Chain: return chain(n);
    }
    refuse(QStringLiteral("Непонятное условие индекса"), n.position);
}

IndexFilter::Part IndexFilter::literal(const Value& value, int position) const
{
    Part p;
    // sql is left empty because the text depends on the other operand: 5 is written as 5 beside an
    // Integer field and as 50000 beside a Currency one.
    p.literal = value;
    p.position = position;
    switch (value.type()) {
    case Value::Type::Text:
    case Value::Type::Memo:
        if (codePoints(value.toText()) > kMaxTextLiteral)
            refuse(QStringLiteral("Слишком длинная строка в условии индекса (больше %1 символов)").arg(kMaxTextLiteral),
                   position);
        // PostgreSQL text cannot hold a zero character, so it is refused for both backends alike.
        if (value.toText().contains(QChar(0)))
            refuse(QStringLiteral("Недопустимый символ в строке условия индекса"), position);
        p.kind = Kind::Text;
        return p;
    case Value::Type::Integer:
    case Value::Type::Number:
    case Value::Type::Currency:
        // A whole Number such as 3.0 counts as Integer and can meet an Integer field without
        // scaling. A Currency literal is Scaled even when whole, and so is 2.5, which makes unify
        // scale an Integer field it meets.
        p.kind = value.type() != Value::Type::Currency && value.toDecimal().isWhole() ? Kind::Integer : Kind::Scaled;
        return p;
    case Value::Type::Date: p.kind = Kind::Date; return p;
    case Value::Type::DateTime: p.kind = Kind::DateTime; return p;
    case Value::Type::Logical: p.kind = Kind::Logical; return p;
    default: break;
    }
    refuse(QStringLiteral("Значение %1 не переводится в SQL")
               .arg(value.isNull() ? QStringLiteral(".NULL.") : value.debugString()),
           position);
}

IndexFilter::Part IndexFilter::field(const ExpressionNode& n) const
{
    if (n.scope == ExpressionNode::Scope::Memory)
        refuse(QStringLiteral("Переменная %1 не может входить в условие индекса").arg(n.qualifiedName()), n.position);
    const FieldSchema* f = m_table.field(n.name);
    if (!f)
        refuse(QStringLiteral("Неизвестное поле в условии индекса: %1").arg(n.qualifiedName()), n.position);
    Part p;
    p.position = n.position;
    // The spelling comes from the schema, not from the condition, because a quoted identifier is
    // case-sensitive on PostgreSQL.
    p.sql = SqlBackend::quote(f->name());
    switch (f->type()) {
    case FieldSchema::Type::Text:
    case FieldSchema::Type::Memo: p.kind = Kind::Text; break;
    case FieldSchema::Type::Integer: p.kind = Kind::Integer; break;
    case FieldSchema::Type::Currency: p.kind = Kind::Scaled; break;
    case FieldSchema::Type::Logical: p.kind = Kind::Logical; break;
    case FieldSchema::Type::Date:
    case FieldSchema::Type::DateTime:
        // The empty date is NULL; as a key it lies before every date, as in the language.
        p.kind = f->type() == FieldSchema::Type::Date ? Kind::Date : Kind::DateTime;
        // The bare column is kept beside the COALESCE form, since empty and dateFunction have to
        // see the NULL itself.
        p.column = p.sql;
        p.sql = QStringLiteral("COALESCE(%1, %2)").arg(p.column, m_backend.emptyDateKey(f->type()));
        break;
    }
    return p;
}

const ExpressionNode& IndexFilter::argument(const ExpressionNode& n, size_t index, size_t low, size_t high) const
{
    if (n.operands.size() < low || n.operands.size() > high)
        refuse(QStringLiteral("Неверное число аргументов функции %1").arg(n.name.toUpper()), n.position);
    return *n.operands.at(index);
}

qint64 IndexFilter::wholeArgument(const ExpressionNode& n, size_t index) const
{
    // The number of operands is not checked here: substring calls argument first, and this access
    // relies on that.
    const ExpressionNode& a = *n.operands.at(index);
    // Only a literal will do, so a field or a sum is refused even where its value would be whole.
    // The range test comes before toInt64, which therefore receives 0 to 100000.
    if (a.kind != ExpressionNode::Kind::Literal || !a.value.isNumeric() || !a.value.toDecimal().isWhole()
        || a.value.toDecimal() < Decimal::fromInt(0) || a.value.toDecimal() > Decimal::fromInt(kMaxPosition))
        refuse(QStringLiteral("Аргумент функции %1 в условии индекса должен быть целым числом от 0 до %2")
                   .arg(n.name.toUpper())
                   .arg(kMaxPosition),
               a.position);
    return a.value.toDecimal().toInt64();
}

IndexFilter::Part IndexFilter::call(const ExpressionNode& n) const
{
    const QString name = n.name.toUpper();
    if (name == QLatin1String("DELETED")) {
        if (!n.operands.empty())
            refuse(QStringLiteral("Неверное число аргументов функции DELETED"), n.position);
        Part p;
        // The test is a Condition already, so truth passes it on unchanged and it can stand alone
        // or beside AND and OR.
        p.kind = Kind::Condition;
        p.sql = QStringLiteral("(%1 <> 0)").arg(SqlBackend::quote(TableSchema::kDeleted));
        return p;
    }
    if (name == QLatin1String("EMPTY"))
        return empty(node(argument(n, 0, 1, 1)));
    if (name == QLatin1String("UPPER") || name == QLatin1String("LOWER") || name == QLatin1String("ALLTRIM")
        || name == QLatin1String("TRIM") || name == QLatin1String("RTRIM") || name == QLatin1String("LTRIM"))
        return textFunction(name, n);
    if (name == QLatin1String("LEFT") || name == QLatin1String("SUBSTR"))
        return substring(n, name == QLatin1String("LEFT"));
    if (name == QLatin1String("DTOS") || name == QLatin1String("YEAR"))
        return dateFunction(name, n);
    refuse(QStringLiteral("Функция %1() не переводится в SQL").arg(name), n.position);
}

// upper() and lower() of a literal follow the Russian rules on PostgreSQL only when the
// literal carries the Russian collation; a column carries its own.
QString IndexFilter::caseMapped(const QString& function, const Part& text) const
{
    const bool bare = text.literal && m_backend.kind() == SqlBackend::Kind::PostgreSQL;
    return QStringLiteral("%1(%2%3)").arg(function, text.sql, bare ? m_backend.collate() : QString());
}

IndexFilter::Part IndexFilter::textFunction(const QString& function, const ExpressionNode& n) const
{
    Part text = node(argument(n, 0, 1, 1));
    if (text.kind != Kind::Text)
        typeMismatch(n.position);
    // No second operand will bring this text to unify, so a literal gets its SQL here; a field
    // already has its own and is left as it is.
    write(text);
    // The result is a fresh Part without a literal, so later steps treat it as an expression:
    // UPPER("ab") on the right of "=" takes the branch of prefixEqual that measures length in SQL.
    Part p;
    p.kind = Kind::Text;
    p.position = n.position;
    if (function == QLatin1String("UPPER") || function == QLatin1String("LOWER"))
        p.sql = caseMapped(function.toLower(), text);
    else if (function == QLatin1String("ALLTRIM"))
        p.sql = QStringLiteral("trim(%1)").arg(text.sql);
    else if (function == QLatin1String("LTRIM"))
        p.sql = QStringLiteral("ltrim(%1)").arg(text.sql);
    else
        p.sql = QStringLiteral("rtrim(%1)").arg(text.sql);
    return p;
}

IndexFilter::Part IndexFilter::substring(const ExpressionNode& n, bool left) const
{
    Part text = node(argument(n, 0, 2, left ? 2 : 3));
    if (text.kind != Kind::Text)
        typeMismatch(n.position);
    write(text);
    Part p;
    p.kind = Kind::Text;
    p.position = n.position;
    // LEFT(NAME, 3) becomes substr of NAME from 1 for 3 characters. SUBSTR with two arguments
    // omits the length and so runs to the end of the text.
    if (left)
        p.sql = QStringLiteral("substr(%1, 1, %2)").arg(text.sql).arg(wholeArgument(n, 1));
    else if (n.operands.size() == 2)
        p.sql = QStringLiteral("substr(%1, %2)").arg(text.sql).arg(wholeArgument(n, 1));
    else
        p.sql = QStringLiteral("substr(%1, %2, %3)").arg(text.sql).arg(wholeArgument(n, 1)).arg(wholeArgument(n, 2));
    return p;
}

// DTOS and YEAR of a date field, read from its own column: the empty date gives "" and 0.
IndexFilter::Part IndexFilter::dateFunction(const QString& function, const ExpressionNode& n) const
{
    const Part date = node(argument(n, 0, 1, 1));
    // column is filled by field alone, and only for Date and DateTime, so this one test refuses
    // date literals as well as operands of other kinds.
    if (date.column.isEmpty())
        refuse(QStringLiteral("Функция %1 в условии индекса применима только к полю даты").arg(function), n.position);
    Part p;
    p.position = n.position;
    if (function == QLatin1String("YEAR")) {
        p.kind = Kind::Integer;
        p.sql = QStringLiteral("COALESCE(%1, 0)").arg(m_backend.yearOf(date.column));
        return p;
    }
    p.kind = Kind::Text;
    // The first ten characters of the stored ISO text are the date, so a date-time loses its time
    // here, and dropping the hyphens leaves eight digits.
    if (m_backend.kind() == SqlBackend::Kind::SQLite) {
        p.sql = QStringLiteral("COALESCE(replace(substr(%1, 1, 10), '-', ''), '')").arg(date.column);
    } else {
        // to_char() may not stand in an index definition; these parts may.
        p.sql = QStringLiteral("COALESCE(lpad(CAST(EXTRACT(YEAR FROM %1) AS integer)::text, 4, '0') || "
                               "lpad(CAST(EXTRACT(MONTH FROM %1) AS integer)::text, 2, '0') || "
                               "lpad(CAST(EXTRACT(DAY FROM %1) AS integer)::text, 2, '0'), '')")
                    .arg(date.column);
    }
    return p;
}

IndexFilter::Part IndexFilter::empty(Part argument) const
{
    // The argument may be a literal, which has no SQL until it is written; its kind then picks the
    // meaning of empty.
    write(argument);
    Part p;
    p.kind = Kind::Condition;
    p.position = argument.position;
    switch (argument.kind) {
    case Kind::Text: p.sql = QStringLiteral("(rtrim(%1) = '')").arg(argument.sql); break;
    case Kind::Integer:
    case Kind::Scaled:
    case Kind::Logical: p.sql = QStringLiteral("(%1 = 0)").arg(argument.sql); break;
    case Kind::Date:
    case Kind::DateTime:
        // A field is tested for NULL, which is how the empty date is stored. A date literal has no
        // column, so its text is compared with the key that stands for the empty date.
        p.sql = argument.column.isEmpty()
            ? QStringLiteral("(%1 = %2)")
                  .arg(argument.sql,
                       m_backend.emptyDateKey(argument.kind == Kind::Date ? FieldSchema::Type::Date
                                                                          : FieldSchema::Type::DateTime))
            : QStringLiteral("(%1 IS NULL)").arg(argument.column);
        break;
    // A condition is empty when it is false, just as a logical is when it is 0.
    case Kind::Condition: p.sql = QStringLiteral("(NOT %1)").arg(argument.sql); break;
    }
    return p;
}

IndexFilter::Part IndexFilter::unary(const ExpressionNode& n) const
{
    Part operand = node(*n.operands.at(0));
    if (n.op == Op::Not) {
        Part p;
        p.kind = Kind::Condition;
        p.position = n.position;
        p.sql = QStringLiteral("(NOT %1)").arg(truth(operand).sql);
        return p;
    }
    if (operand.kind != Kind::Integer && operand.kind != Kind::Scaled)
        typeMismatch(n.position);
    if (n.op == Op::Plus)
        return operand;
    // The value is negated, not its SQL, so the Part remains a literal that can still be scaled:
    // -2 beside a Currency field is written as -20000. An overflow becomes a refusal with a
    // position, like the other faults of a condition.
    if (operand.literal) {
        try {
            return literal(Value(-operand.literal->toDecimal()), n.position);
        } catch (const std::overflow_error&) {
            refuse(Decimal::overflowText() + QStringLiteral(" в условии индекса"), n.position);
        }
    }
    operand.sql = QStringLiteral("(-%1)").arg(operand.sql);
    return operand;
}

IndexFilter::Part IndexFilter::chain(const ExpressionNode& n) const
{
    Part result = node(*n.operands.at(0));
    // There is one operand more than there are operators, and the fold runs from the left: QTY - 2
    // - 1 becomes ((QTY - 2) - 1). The parentheses that each step adds keep this grouping in the
    // SQL.
    for (size_t i = 0; i < n.ops.size(); ++i)
        result = binary(n.ops.at(i), result, node(*n.operands.at(i + 1)), n.opPositions.at(i));
    return result;
}

IndexFilter::Part IndexFilter::binary(ExpressionOperator op, Part left, Part right, int position) const
{
    // Each side is made a condition by itself, without unify, so a Logical field may stand beside
    // a comparison as it is.
    if (op == Op::And || op == Op::Or) {
        Part p;
        p.kind = Kind::Condition;
        p.position = position;
        p.sql =
            QStringLiteral("(%1 %2 %3)")
                .arg(truth(left).sql, op == Op::And ? QStringLiteral("AND") : QStringLiteral("OR"), truth(right).sql);
        return p;
    }
    if (isComparison(op))
        return comparison(op, left, right, position);
    return arithmetic(op, left, right, position);
}

IndexFilter::Part IndexFilter::comparison(ExpressionOperator op, Part left, Part right, int position) const
{
    // All that follows depends on this call: afterwards both sides have the same kind and their
    // SQL is written, so testing the left kind is enough.
    unify(left, right, position);
    if (left.kind == Kind::Text)
        return textComparison(op, left, right);
    if (op == Op::Contains)
        typeMismatch(position);
    QString sqlOp;
    switch (op) {
    case Op::Equal:
    case Op::ExactEqual: sqlOp = QStringLiteral("="); break;
    case Op::NotEqual: sqlOp = QStringLiteral("<>"); break;
    case Op::Less: sqlOp = QStringLiteral("<"); break;
    case Op::Greater: sqlOp = QStringLiteral(">"); break;
    case Op::LessEqual: sqlOp = QStringLiteral("<="); break;
    default: sqlOp = QStringLiteral(">="); break;
    }
    Part p;
    p.kind = Kind::Condition;
    p.position = position;
    p.sql = QStringLiteral("(%1 %2 %3)").arg(left.sql, sqlOp, right.sql);
    return p;
}

IndexFilter::Part IndexFilter::textComparison(ExpressionOperator op, Part left, Part right) const
{
    Part p;
    p.kind = Kind::Condition;
    p.position = left.position;
    if (op == Op::Equal)
        return prefixEqual(left, right);
    // Negating the prefix match keeps the two operators exact opposites: for a NAME of ABC, NAME =
    // "AB" holds and NAME <> "AB" does not, where SQL's own <> would say otherwise.
    if (op == Op::NotEqual) {
        p.sql = QStringLiteral("(NOT %1)").arg(prefixEqual(left, right).sql);
        return p;
    }
    // The left text is sought inside the right one, hence the swapped placeholders. This comes
    // before the trimming below, so trailing blanks of a literal count in the search.
    if (op == Op::Contains) {
        p.sql = m_backend.kind() == SqlBackend::Kind::SQLite
            ? QStringLiteral("(instr(%2, %1) > 0)").arg(left.sql, right.sql)
            : QStringLiteral("(strpos(%2, %1) > 0)").arg(left.sql, right.sql);
        return p;
    }
    // Stored texts have no trailing blanks, and the language compares without them.
    for (Part* side : {&left, &right}) {
        // unify has already written the literal in full; that text is replaced here, so "AB  " is
        // compared as 'AB'.
        if (side->literal)
            side->sql = textSql(withoutTrailingBlanks(side->literal->toText()));
    }
    if (op == Op::ExactEqual) {
        // PostgreSQL's deterministic collations compare equal texts only; SQLite's RU
        // would also match texts ICU holds equivalent.
        const QString exact =
            m_backend.kind() == SqlBackend::Kind::SQLite ? QStringLiteral(" COLLATE BINARY") : QString();
        p.sql = QStringLiteral("(%1 = %2%3)").arg(left.sql, right.sql, exact);
        return p;
    }
    // Unlike the exact test, ordering uses the collation the backend names, because it decides
    // which of two texts comes first.
    const QString sqlOp = op == Op::Less ? QStringLiteral("<")
        : op == Op::Greater              ? QStringLiteral(">")
        : op == Op::LessEqual            ? QStringLiteral("<=")
                                         : QStringLiteral(">=");
    p.sql = QStringLiteral("(%1 %2 %3%4)").arg(left.sql, sqlOp, right.sql, m_backend.collate());
    return p;
}

// "=" of texts: the left text, as if padded with blanks to the right one's length,
// begins with the right one, letter case ignored; an empty right text matches all.
IndexFilter::Part IndexFilter::prefixEqual(Part left, const Part& right) const
{
    Part p;
    p.kind = Kind::Condition;
    p.position = left.position;
    // The length is taken from the right side row by row: left ABC and right AB compare AB with AB
    // and match, and an empty right side compares two empty texts.
    if (!right.literal) {
        // A field or a function of one: no trailing blanks, so no padding is needed.
        p.sql = QStringLiteral("(%1 = %2)")
                    .arg(caseMapped(QStringLiteral("upper"),
                                    Part {QStringLiteral("substr(%1, 1, length(%2))").arg(left.sql, right.sql),
                                          Kind::Text,
                                          {},
                                          left.literal,
                                          left.position}),
                         caseMapped(QStringLiteral("upper"), right));
        return p;
    }
    const QString text = right.literal->toText();
    const qsizetype length = codePoints(text);
    if (length == 0) {
        p.sql = QStringLiteral("(1 = 1)");
        return p;
    }
    // Only a literal that ends in blanks needs the padding. For "AB  " the length is 4: a stored
    // AB gets four blanks and its first four characters match, while ABC gives "ABC " and does
    // not. As many blanks as the literal is long suffice even for an empty left text.
    if (withoutTrailingBlanks(text).size() != text.size())
        left.sql = QStringLiteral("(%1 || %2)").arg(left.sql, textSql(QString(length, QChar(' '))));
    // The left literal is passed along because caseMapped looks at it to decide whether the
    // collation has to be spelled out.
    Part head {
        QStringLiteral("substr(%1, 1, %2)").arg(left.sql).arg(length), Kind::Text, {}, left.literal, left.position};
    p.sql = QStringLiteral("(%1 = %2)")
                .arg(caseMapped(QStringLiteral("upper"), head), caseMapped(QStringLiteral("upper"), right));
    return p;
}

IndexFilter::Part IndexFilter::arithmetic(ExpressionOperator op, Part left, Part right, int position) const
{
    // Adding and subtracting keep the scale of ten-thousandths, whereas multiplying two scaled
    // numbers would apply it twice. With a Currency QTY, QTY + 1 becomes (QTY + 10000).
    if (op != Op::Add && op != Op::Subtract)
        refuse(QStringLiteral("Операция \"%1\" не переводится в SQL").arg(operatorText(op)), position);
    unify(left, right, position);
    Part p;
    p.kind = left.kind;
    p.position = position;
    if (left.kind == Kind::Text && op == Op::Add) {
        p.sql = QStringLiteral("(%1 || %2)").arg(left.sql, right.sql);
        return p;
    }
    // Subtracting texts ends here too, as do dates and logicals with either operator.
    if (left.kind != Kind::Integer && left.kind != Kind::Scaled)
        refuse(QStringLiteral("Операция \"%1\" над этими типами не переводится в SQL").arg(operatorText(op)), position);
    p.sql = QStringLiteral("(%1 %2 %3)")
                .arg(left.sql, op == Op::Add ? QStringLiteral("+") : QStringLiteral("-"), right.sql);
    return p;
}

IndexFilter::Part IndexFilter::truth(Part part) const
{
    if (part.kind == Kind::Condition)
        return part;
    // Numbers, texts and dates are not read as true or false; only a logical is turned into a
    // condition.
    if (part.kind != Kind::Logical)
        refuse(QStringLiteral("Условие индекса должно быть логическим"), part.position);
    write(part);
    Part p;
    p.kind = Kind::Condition;
    p.position = part.position;
    // PostgreSQL does not accept an integer as a condition, so the 0/1 value is compared: .T.
    // becomes (1 <> 0).
    p.sql = QStringLiteral("(%1 <> 0)").arg(part.sql);
    return p;
}

// Brings two parts to one kind: a literal takes the kind of what it meets, whole numbers
// meet money as ten-thousandths, and a condition meets a logical as its 0/1 value.
void IndexFilter::unify(Part& a, Part& b, int position) const
{
    const auto isNumber = [](const Part& p) { return p.kind == Kind::Integer || p.kind == Kind::Scaled; };
    if (isNumber(a) && isNumber(b) && a.kind != b.kind) {
        // whole refers to the caller's own Part. A literal only changes its kind here, since write
        // does the scaling, but a column needs the factor in its SQL: an Integer QTY = 2.5 becomes
        // (QTY * 10000) = 25000.
        Part& whole = a.kind == Kind::Integer ? a : b;
        whole.kind = Kind::Scaled;
        if (!whole.literal)
            whole.sql = QStringLiteral("(%1 * %2)").arg(whole.sql).arg(kScale);
    }
    // Both orders are tried. Once one side is converted the kinds agree and the other pass changes
    // nothing; two conditions stay as they are.
    for (Part* side : {&a, &b}) {
        const Part& other = side == &a ? b : a;
        if (side->kind == Kind::Condition && other.kind == Kind::Logical) {
            side->sql = QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(side->sql);
            side->kind = Kind::Logical;
        }
    }
    // No other pair is converted, so a Date beside a DateTime is refused just like a text beside a
    // number.
    if (a.kind != b.kind)
        typeMismatch(position);
    // Literals are written last, because their text depends on the kind settled above.
    write(a);
    write(b);
}

void IndexFilter::write(Part& part) const
{
    // A Part that has SQL keeps it, so a repeated call changes nothing, and fields and function
    // results pass through.
    if (!part.literal || !part.sql.isEmpty())
        return;
    const Value& value = *part.literal;
    switch (part.kind) {
    case Kind::Text: part.sql = textSql(value.toText()); return;
    case Kind::Integer: part.sql = numberSql(value, false, part.position); return;
    case Kind::Scaled: part.sql = numberSql(value, true, part.position); return;
    case Kind::Logical: part.sql = value.toBool() ? QStringLiteral("1") : QStringLiteral("0"); return;
    case Kind::Date:
    case Kind::DateTime: {
        const FieldSchema type(QString(),
                               part.kind == Kind::Date ? FieldSchema::Type::Date : FieldSchema::Type::DateTime);
        // This is the key that field puts in place of NULL, so an empty date literal equals an
        // empty date field.
        if (value.isEmpty()) {
            part.sql = m_backend.emptyDateKey(type.type());
            return;
        }
        // An index definition takes no bound parameters, so the "?" of the backend's form gives
        // way to the encoded value as a quoted text.
        part.sql =
            m_backend.placeholder(type.type()).replace(QChar('?'), textSql(m_backend.encode(value, type).toString()));
        return;
    }
    case Kind::Condition: break;
    }
    typeMismatch(part.position);
}

QString IndexFilter::textSql(const QString& text) const
{
    QString body = text;
    body.replace(QChar('\''), QStringLiteral("''"));
    // A backslash is plain in a standard string; E'' keeps it plain whatever the server's
    // standard_conforming_strings says.
    if (m_backend.kind() == SqlBackend::Kind::PostgreSQL && body.contains(QChar('\\')))
        return QStringLiteral("E'") + body.replace(QChar('\\'), QStringLiteral("\\\\")) + QChar('\'');
    return QChar('\'') + body + QChar('\'');
}

// A number as the column it meets stores it; one that no stored value can reach is
// refused rather than silently changed.
QString IndexFilter::numberSql(const Value& value, bool scaled, int position) const
{
    // Taken before scaling, so that a refusal shows the number as it stands in the condition and
    // not its ten-thousandths.
    const QString shown = value.toDecimal().toShortest();
    Decimal number = value.toDecimal();
    try {
        if (scaled)
            number = number * Decimal::fromInt(kScale);
    } catch (const std::overflow_error&) {
        refuse(QStringLiteral("Число %1 вне допустимого диапазона значений полей").arg(shown), position);
    }
    // The product can fit a Decimal and still exceed 64 bits, so the range is tested before
    // toInt64 is called.
    if (number > Decimal::fromInt(std::numeric_limits<qint64>::max())
        || number < Decimal::fromInt(std::numeric_limits<qint64>::min()))
        refuse(QStringLiteral("Число %1 вне допустимого диапазона значений полей").arg(shown), position);
    if (number.isWhole())
        return QString::number(number.toInt64());
    if (!scaled)
        typeMismatch(position);
    // A fraction finer than a ten-thousandth stays in the text: 1.23456 is written as 12345.6,
    // which equals no whole stored value but still orders correctly against them.
    return number.toShortest();
}
