// Sql: a piece of SQL with the values it binds, composed from pieces so that the values
// always stand in the order of their placeholders in the text, however the pieces were made.
#pragma once

#include "core/value.h"
#include "engine/fieldschema.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <initializer_list>

class Currency;
class SqlBackend;

class Sql {
public:
    Sql() = default;
    // Text of our own code (keywords, operators, literals we wrote): never outside input.
    Sql(const char* text) : m_text(QString::fromUtf8(text)) {}   // NOLINT: literals read as SQL
    static Sql raw(const QString& text);

    // A quoted identifier; names come from the catalogue. `qualifier` is a table alias.
    static Sql id(const QString& name);
    static Sql id(const QString& qualifier, const QString& name);
    // One placeholder binding the value in the form the column type stores it.
    static Sql value(const Value& value, FieldSchema::Type type);
    static Sql text(const QString& value);
    static Sql integer(qint64 value);
    static Sql money(const Currency& value);
    static Sql date(const QDate& value);
    static Sql logical(bool value);
    // The pieces one after another with the separator between them.
    static Sql join(const QList<Sql>& pieces, const QString& separator = QStringLiteral(", "));
    // The pattern with %1 … %99 replaced by the arguments; an argument's values are bound
    // where its marker stands, once for each time it stands there.
    static Sql format(const QString& pattern, std::initializer_list<Sql> arguments);
    static Sql format(const QString& pattern, const QList<Sql>& arguments);

    Sql& operator+=(const Sql& other);
    friend Sql operator+(Sql left, const Sql& right) { return left += right; }

    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype valueCount() const { return m_values.size(); }
    // The statement as the backend runs it, and its values in the backend's stored forms.
    QString statement(const SqlBackend& backend) const;
    QVariantList params(const SqlBackend& backend) const;

private:
    struct Bound {
        Value value;
        FieldSchema::Type type;
    };
    QString m_text;   // a marker character stands for each bound value, in order
    QList<Bound> m_values;
};
