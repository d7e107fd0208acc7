/*
 * Chooses the backend for a connection and gives the common mapping between engine values and
 * stored ones. encode() writes integers, money and logicals as whole numbers and everything else
 * as text, with null for a missing date or time; decode() reverses this by the field's type. For
 * dates and times it also takes the driver's own date types, so a column reads alike whether it
 * arrives as text or as a date.
 */
#include "engine/sqlbackend.h"

#include "core/datetimes.h"
#include "engine/postgresbackend.h"
#include "engine/sqlitebackend.h"

#include <optional>

namespace {

// Year first and zero-padded, so four-digit years sort as text in time order.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

QString withoutTrailingBlanks(const QString& text)
{
    // Only spaces are cut, not tabs or line ends: "ab  " becomes "ab", and a text of nothing but
    // spaces becomes empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QChar(' '))
        --end;
    return text.left(end);
}

// A null QString binds as SQL NULL; texts are never null in the database.
QVariant textVariant(const QString& text) { return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text); }

// The date of a stored "yyyy-MM-dd" read by hand: the general parser costs more than the
// rest of a row read. Anything else, or a day that is no date, is left to that parser
// (nullopt), so both always agree.
std::optional<QDate> isoDate(const QString& text)
{
    // The length is tested first because the indexing below needs ten characters. Longer text
    // passes, and what follows the tenth character is ignored.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // "2024" builds up as 2, 20, 202, 2024.
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    // 30 February has the right shape but fails here and goes to the general parser.
    if (parts[0] < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

QDateTime readDateTime(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = stored.toDateTime();
        // Only the calendar date and clock time are carried over; a zone or offset in the stored
        // value is not passed on.
        return DateTimes::make(dt.date(), dt.time());
    }
    QString text = stored.toString();
    // Text with a space between date and time thus reads the same as text with a T.
    text.replace(QChar(' '), QChar('T'));
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    return dt.isValid() ? DateTimes::make(dt.date(), dt.time()) : QDateTime();
}

}   // namespace

std::unique_ptr<SqlBackend> SqlBackend::create(const ConnectionOptions& options)
{
    // An in-memory database is SQLite even when the options name PostgreSQL.
    if (options.backend == ConnectionOptions::Backend::PostgreSQL && !options.inMemory)
        return std::make_unique<PostgresBackend>();
    return std::make_unique<SqliteBackend>();
}

QString SqlBackend::quote(const QString& identifier)
{
    QString escaped = identifier;
    // A quote inside a name is doubled so that it cannot end the identifier: a"b becomes "a""b".
    escaped.replace(QChar('"'), QStringLiteral("\"\""));
    return QChar('"') + escaped + QChar('"');
}

QString SqlBackend::placeholder(FieldSchema::Type) const { return QStringLiteral("?"); }

QVariant SqlBackend::encode(const Value& value, const FieldSchema& field) const
{
    switch (field.type()) {
    case FieldSchema::Type::Text: return textVariant(withoutTrailingBlanks(value.toText()));
    case FieldSchema::Type::Memo: return textVariant(value.toText());
    case FieldSchema::Type::Integer:
        // A logical goes through toBool(), so true is stored as 1.
        return QVariant::fromValue<qint64>(value.isLogical() ? qint64(value.toBool()) : value.toInt());
    case FieldSchema::Type::Currency: return QVariant::fromValue<qint64>(value.toCurrency().raw());
    case FieldSchema::Type::Logical: return QVariant::fromValue<int>(value.toBool() ? 1 : 0);
    case FieldSchema::Type::Date: {
        const QDate date = value.toDate();
        // An invalid date becomes a null of string type, which decode() turns back into the empty
        // date.
        return date.isValid() ? QVariant(date.toString(kDateFormat)) : QVariant(QMetaType::fromType<QString>());
    }
    case FieldSchema::Type::DateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(kDateTimeFormat)) : QVariant(QMetaType::fromType<QString>());
    }
    }
    return {};
}

Value SqlBackend::decode(const QVariant& stored, const FieldSchema& field) const
{
    switch (field.type()) {
    case FieldSchema::Type::Text: return Value(stored.toString());
    case FieldSchema::Type::Memo: return Value::memo(stored.toString());
    case FieldSchema::Type::Integer: return Value(stored.toLongLong());
    case FieldSchema::Type::Currency: return Value(Currency::fromRaw(stored.toLongLong()));
    case FieldSchema::Type::Logical: return Value(stored.toLongLong() != 0);
    case FieldSchema::Type::Date:
        // Null is settled before any parsing, so a missing date comes back as the engine's empty
        // date.
        if (stored.isNull())
            return Value::emptyDate();
        if (stored.typeId() == QMetaType::QDate)
            return Value(stored.toDate());
        if (stored.typeId() == QMetaType::QString) {
            if (const std::optional<QDate> date = isoDate(stored.toString()))
                return Value(*date);
        }
        // Ten characters are just the date part, so a time of day after it does not spoil the
        // match.
        return Value(QDate::fromString(stored.toString().left(10), kDateFormat));
    case FieldSchema::Type::DateTime: return stored.isNull() ? Value::emptyDateTime() : Value(readDateTime(stored));
    }
    return {};
}
