// FieldSchema: one field of a table as the system names it, with its type letter, width
// and the SQL it is stored as (texts, exact ten-thousandths, ISO dates, 0/1 logicals).
#pragma once

#include <QString>

class FieldSchema {
public:
    // The type letters of the language: C text, M memo, I integer, Y currency (also
    // quantities and rates), D date, T date-time, L logical.
    enum class Type { Text, Memo, Integer, Currency, Date, DateTime, Logical };

    FieldSchema() = default;
    FieldSchema(const QString& name, Type type, int width = 0, const QString& description = {})
        : m_name(name), m_type(type), m_width(width), m_description(description)
    {
    }

    // Reads a type letter (C M I Y N D T L; N is kept as exact ten-thousandths too).
    static bool typeFromLetter(QChar letter, Type* type);
    static QChar letterOf(Type type);

    const QString& name() const { return m_name; }
    Type type() const { return m_type; }
    QChar typeLetter() const { return letterOf(m_type); }
    int width() const { return m_width; }
    const QString& description() const { return m_description; }

    bool isText() const { return m_type == Type::Text || m_type == Type::Memo; }
    bool isDateLike() const { return m_type == Type::Date || m_type == Type::DateTime; }

private:
    QString m_name;
    Type m_type = Type::Text;
    int m_width = 0;
    QString m_description;
};
