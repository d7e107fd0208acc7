/*
 * Builds SQL as text in which one marker character stands for each bound value, beside a list of
 * those values in the same order. Joining and formatting both append through operator+=, which
 * extends text and list together, so the nth marker belongs to the nth value. Once the backend is
 * known, statement() turns the markers into placeholders and params() encodes the list; both must
 * be given the same backend.
 */
#include "engine/sql.h"

#include "core/currency.h"
#include "engine/sqlbackend.h"

#include <QDate>

namespace {

// Stands for a placeholder until the backend is known; our SQL never contains it.
constexpr char16_t kMarker = u'\uE000';

}   // namespace

Sql Sql::raw(const QString& text)
{
    Sql piece;
    piece.m_text = text;
    return piece;
}

Sql Sql::id(const QString& name) { return raw(SqlBackend::quote(name)); }

Sql Sql::id(const QString& qualifier, const QString& name)
{
    // The qualifier goes in unquoted, so it has to be a plain alias that is valid SQL as it
    // stands.
    return raw(qualifier + QChar('.') + SqlBackend::quote(name));
}

Sql Sql::value(const Value& value, FieldSchema::Type type)
{
    Sql piece;
    piece.m_text = QString(QChar(kMarker));
    piece.m_values.append(Bound {value, type});
    return piece;
}

Sql Sql::text(const QString& value) { return Sql::value(Value(value), FieldSchema::Type::Text); }

Sql Sql::integer(qint64 value) { return Sql::value(Value(value), FieldSchema::Type::Integer); }

Sql Sql::money(const Currency& value) { return Sql::value(Value(value), FieldSchema::Type::Currency); }

Sql Sql::date(const QDate& value) { return Sql::value(Value(value), FieldSchema::Type::Date); }

Sql Sql::logical(bool value) { return Sql::value(Value(value), FieldSchema::Type::Logical); }

Sql Sql::join(const QList<Sql>& pieces, const QString& separator)
{
    Sql joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The separator goes into the text alone, since it binds no value.
        if (i > 0)
            joined.m_text += separator;
        joined += pieces.at(i);
    }
    return joined;
}

Sql Sql::format(const QString& pattern, std::initializer_list<Sql> arguments)
{
    return format(pattern, QList<Sql>(arguments));
}

Sql Sql::format(const QString& pattern, const QList<Sql>& arguments)
{
    Sql result;
    result.m_text.reserve(pattern.size());
    qsizetype i = 0;
    while (i < pattern.size()) {
        // The text up to the next marker goes across in one piece.
        qsizetype percent = pattern.indexOf(QChar('%'), i);
        // A percent sign counts as a marker only with a digit after it; the one in LIKE 'a%' is
        // passed over and copied as text.
        while (percent >= 0 && !(percent + 1 < pattern.size() && pattern.at(percent + 1).isDigit()))
            percent = pattern.indexOf(QChar('%'), percent + 1);
        if (percent < 0) {
            result.m_text += QStringView(pattern).mid(i);
            break;
        }
        result.m_text += QStringView(pattern).mid(i, percent - i);
        i = percent;
        // Two digits when the pattern names that many arguments, as QString::arg reads them.
        int number = pattern.at(i + 1).digitValue();
        qsizetype length = 2;
        if (i + 2 < pattern.size() && pattern.at(i + 2).isDigit()) {
            // With 12 arguments "%12" means the twelfth; with 3 it means the first, followed by a
            // literal "2".
            const int two = number * 10 + pattern.at(i + 2).digitValue();
            if (two >= 1 && two <= arguments.size()) {
                number = two;
                length = 3;
            }
        }
        Q_ASSERT_X(number >= 1 && number <= arguments.size(), "Sql::format", "marker without argument");
        if (number >= 1 && number <= arguments.size())
            result += arguments.at(number - 1);
        i += length;
    }
    return result;
}

Sql& Sql::operator+=(const Sql& other)
{
    m_text += other.m_text;
    m_values += other.m_values;
    return *this;
}

QString Sql::statement(const SqlBackend& backend) const
{
    if (m_values.isEmpty())
        return m_text;
    QString text;
    text.reserve(m_text.size() + 16 * m_values.size());
    qsizetype from = 0;
    for (const Bound& bound : m_values) {
        const qsizetype at = m_text.indexOf(QChar(kMarker), from);
        // Searching from just past the last marker pairs each value with its own marker, in list
        // order.
        if (at < 0)
            break;
        text += QStringView(m_text).mid(from, at - from);
        text += backend.placeholder(bound.type);
        from = at + 1;
    }
    text += QStringView(m_text).mid(from);
    return text;
}

QVariantList Sql::params(const SqlBackend& backend) const
{
    QVariantList values;
    values.reserve(m_values.size());
    // encode() chooses the stored form by field, so each value gets a temporary one that carries
    // its type.
    for (const Bound& bound : m_values)
        values << backend.encode(bound.value, FieldSchema(QStringLiteral("value"), bound.type));
    return values;
}
