#include "engine/keyexpression.h"

#include "engine/sqlbackend.h"
#include "engine/tableschema.h"

#include <QRegularExpression>
#include <optional>

namespace {

// A field, optionally qualified by an alias ("Item.name").
const FieldSchema* fieldNamed(QString name, const TableSchema& table)
{
    name = name.trimmed();
    const qsizetype dot = name.lastIndexOf(QChar('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    return table.field(name);
}

QString columnSql(const FieldSchema& field, const SqlBackend& backend)
{
    const QString column = SqlBackend::quote(field.name());
    if (field.isDateLike())
        return QStringLiteral("COALESCE(%1, %2)").arg(column, backend.emptyDateKey(field.type()));
    return column;
}

// YEAR(date), bare or inside STR(…, width): an integer component, 0 for the empty date,
// so that an owner's numbers of one year are read in order through one index.
// Nullopt when the term is no YEAR call.
std::optional<bool> translateYear(const QString& term, const TableSchema& table, const SqlBackend& backend,
                                  KeyExpression::Part* part, QString* error)
{
    static const QRegularExpression year(
        QStringLiteral(R"(^\s*(?:YEAR\s*\(\s*([A-Za-z_][A-Za-z0-9_.]*)\s*\)|STR\s*\(\s*YEAR\s*\(\s*)"
                       R"(([A-Za-z_][A-Za-z0-9_.]*)\s*\)\s*(?:,\s*\d+\s*)?\))\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = year.match(term);
    if (!match.hasMatch())
        return std::nullopt;
    const QString fieldName = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    const FieldSchema* field = fieldNamed(fieldName, table);
    if (!field || !field->isDateLike()) {
        *error = QStringLiteral("Функция YEAR применима только к дате: %1").arg(term.trimmed());
        return false;
    }
    part->type = FieldSchema::Type::Integer;
    part->isText = false;
    part->sql = QStringLiteral("(COALESCE(%1, 0))").arg(backend.yearOf(SqlBackend::quote(field->name())));
    return true;
}

bool translateTerm(const QString& term, const TableSchema& table, const SqlBackend& backend,
                   KeyExpression::Part* part, QString* error)
{
    if (const std::optional<bool> year = translateYear(term, table, backend, part, error))
        return *year;
    static const QRegularExpression call(
        QStringLiteral(R"(^\s*([A-Za-z_]+)\s*\(\s*([A-Za-z_][A-Za-z0-9_.]*)\s*(,[^)]*)?\)\s*$)"));
    QString function;
    QString fieldName = term;
    const QRegularExpressionMatch match = call.match(term);
    if (match.hasMatch()) {
        function = match.captured(1).toUpper();
        fieldName = match.captured(2);
    }
    const FieldSchema* field = fieldNamed(fieldName, table);
    if (!field) {
        *error = QStringLiteral("Неизвестное поле в ключе индекса: %1").arg(term.trimmed());
        return false;
    }
    QString inner = columnSql(*field, backend);
    if (function == QLatin1String("UPPER") || function == QLatin1String("LOWER")) {
        if (!field->isText()) {
            *error = QStringLiteral("Функция %1 применима только к тексту: %2").arg(function, term.trimmed());
            return false;
        }
        inner = function.toLower() + QChar('(') + inner + QChar(')');
    } else if (!function.isEmpty() && function != QLatin1String("DTOS") && function != QLatin1String("STR")
               && function != QLatin1String("TRIM") && function != QLatin1String("RTRIM")
               && function != QLatin1String("ALLTRIM")) {
        // DTOS and STR keep the order of the field itself; stored texts have no trailing blanks.
        *error = QStringLiteral("Ключ индекса не переводится в SQL: %1").arg(term.trimmed());
        return false;
    }
    part->type = field->type();
    part->isText = field->isText();
    part->sql = QChar('(') + inner + QChar(')') + (part->isText ? backend.collate() : QString());
    return true;
}

// A small recursive-descent reader of filters.
class FilterReader {
public:
    FilterReader(const QString& text, const TableSchema& table, const SqlBackend& backend)
        : m_text(text), m_table(table), m_backend(backend) {}

    QString read(QString* error)
    {
        QString sql = orExpression();
        skipBlanks();
        if (m_error.isEmpty() && m_pos < m_text.size())
            m_error = QStringLiteral("Лишний текст в условии индекса: %1").arg(m_text.mid(m_pos));
        *error = m_error;
        return m_error.isEmpty() ? sql : QString();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool take(const QString& word)
    {
        skipBlanks();
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_pos += word.size();
        return true;
    }
    void fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    QString orExpression()
    {
        QString sql = andExpression();
        while (m_error.isEmpty() && take(QStringLiteral(".OR.")))
            sql = QStringLiteral("(%1 OR %2)").arg(sql, andExpression());
        return sql;
    }
    QString andExpression()
    {
        QString sql = notExpression();
        while (m_error.isEmpty() && take(QStringLiteral(".AND.")))
            sql = QStringLiteral("(%1 AND %2)").arg(sql, notExpression());
        return sql;
    }
    QString notExpression()
    {
        if (take(QStringLiteral(".NOT.")) || take(QStringLiteral("!")))
            return QStringLiteral("(NOT %1)").arg(notExpression());
        return comparison();
    }
    QString comparison()
    {
        if (take(QStringLiteral("("))) {
            const QString inner = orExpression();
            if (!take(QStringLiteral(")")))
                fail(QStringLiteral("Нет закрывающей скобки в условии индекса"));
            return inner;
        }
        FieldSchema::Type type = FieldSchema::Type::Logical;
        const QString left = operand(&type);
        static const QStringList operators{"==", "<>", "!=", "#", "<=", ">=", "=", "<", ">"};
        for (const QString& op : operators) {
            if (take(op)) {
                const QString sqlOp = op == "==" ? "=" : (op == "#" || op == "!=" ? "<>" : op);
                FieldSchema::Type rightType = type;
                const QString right = operand(&rightType);
                return QStringLiteral("(%1 %2 %3)").arg(left, sqlOp, right);
            }
        }
        if (type != FieldSchema::Type::Logical)
            fail(QStringLiteral("Условие индекса должно быть логическим"));
        return QStringLiteral("(%1 <> 0)").arg(left);
    }
    QString operand(FieldSchema::Type* type)
    {
        skipBlanks();
        static const QRegularExpression number(QStringLiteral(R"(\G-?\d+(\.\d+)?)"));
        static const QRegularExpression word(QStringLiteral(R"(\G[A-Za-z_][A-Za-z0-9_.]*(\s*\([^)]*\))?)"));
        if (take(QStringLiteral(".T.")))
            return QStringLiteral("1");
        if (take(QStringLiteral(".F.")))
            return QStringLiteral("0");
        if (m_pos < m_text.size() && (m_text.at(m_pos) == QChar('\'') || m_text.at(m_pos) == QChar('"')))
            return stringLiteral();
        const QRegularExpressionMatch n = number.match(m_text, m_pos);
        if (n.hasMatch()) {
            m_pos += n.capturedLength();
            // Money and quantities are stored as ten-thousandths.
            if (*type == FieldSchema::Type::Currency) {
                const auto value = Currency::parse(n.captured());
                return QString::number(value ? value->raw() : 0);
            }
            return QString::number(n.captured().toLongLong());
        }
        const QRegularExpressionMatch w = word.match(m_text, m_pos);
        if (!w.hasMatch()) {
            fail(QStringLiteral("Непонятное условие индекса: %1").arg(m_text.mid(m_pos)));
            return QString();
        }
        m_pos += w.capturedLength();
        KeyExpression::Part part;
        QString error;
        if (!translateTerm(w.captured(), m_table, m_backend, &part, &error)) {
            fail(error);
            return QString();
        }
        *type = part.type;
        return part.sql;
    }
    QString stringLiteral()
    {
        const QChar quote = m_text.at(m_pos++);
        const qsizetype end = m_text.indexOf(quote, m_pos);
        if (end < 0) {
            fail(QStringLiteral("Незакрытая строка в условии индекса"));
            return QString();
        }
        QString value = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        value.replace(QChar('\''), QStringLiteral("''"));
        return QChar('\'') + value + QChar('\'');
    }

    QString m_text;
    const TableSchema& m_table;
    const SqlBackend& m_backend;
    qsizetype m_pos = 0;
    QString m_error;
};

} // namespace

QList<KeyExpression::Part> KeyExpression::translateKey(const QString& expression,
                                                      const TableSchema& table,
                                                      const SqlBackend& backend, QString* error)
{
    QList<Part> parts;
    for (const QString& term : expression.split(QChar('+'))) {
        Part part;
        if (!translateTerm(term, table, backend, &part, error))
            return {};
        parts.append(part);
    }
    return parts;
}

QString KeyExpression::translateFilter(const QString& expression, const TableSchema& table,
                                       const SqlBackend& backend, QString* error)
{
    return FilterReader(expression, table, backend).read(error);
}
