// Value: the dynamic value of the language (null, logical, integer, number, currency,
// date, date-time, text, memo, object) with its type letter. Binary floats never enter.
#pragma once

#include "core/currency.h"
#include "core/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <variant>

class Value {
public:
    enum class Type { Null, Logical, Integer, Number, Currency, Date, DateTime, Text, Memo, Object };

    Value() = default;
    Value(bool v) : m_type(Type::Logical), m_data(v) {}
    Value(int v) : m_type(Type::Integer), m_data(qint64(v)) {}
    Value(qint64 v) : m_type(Type::Integer), m_data(v) {}
    Value(const Decimal& v) : m_type(Type::Number), m_data(v) {}
    Value(const ::Currency& v) : m_type(Type::Currency), m_data(v) {}
    Value(const QDate& v) : m_type(Type::Date), m_data(v) {}
    Value(const QDateTime& v) : m_type(Type::DateTime), m_data(v) {}
    Value(const QString& v) : m_type(Type::Text), m_data(v) {}
    Value(const char* v) : m_type(Type::Text), m_data(QString::fromUtf8(v)) {}
    Value(double) = delete;   // money and quantities are never binary floats
    Value(float) = delete;

    static Value memo(const QString& text);
    static Value object(QObject* object);
    static Value emptyDate() { return Value(QDate()); }
    static Value emptyDateTime() { return Value(QDateTime()); }
    // A number from its text ("2.5"); for tests and literals.
    static Value number(const QString& text);
    // The type letter of a type: C, M, N, I, Y, D, T, L, O; X for null.
    static QChar letterOf(Type type);

    Type type() const { return m_type; }
    QChar typeLetter() const { return letterOf(m_type); }

    bool isNull() const { return m_type == Type::Null; }
    bool isText() const { return m_type == Type::Text || m_type == Type::Memo; }
    bool isNumeric() const { return m_type == Type::Integer || m_type == Type::Number || m_type == Type::Currency; }
    bool isDateLike() const { return m_type == Type::Date || m_type == Type::DateTime; }
    bool isLogical() const { return m_type == Type::Logical; }
    bool isObject() const { return m_type == Type::Object; }
    // The language's EMPTY(): blank text, zero, empty date, false, null.
    bool isEmpty() const;

    bool toBool() const;             // logical; numbers: non-zero
    qint64 toInt() const;            // numbers truncated; others 0
    Decimal toDecimal() const;       // numbers exactly; others 0
    ::Currency toCurrency() const;   // numbers rounded to four decimals; others 0
    QDate toDate() const;            // date, or the date of a date-time; else empty
    QDateTime toDateTime() const;    // date-time, or a date at 00:00; else empty
    QString toText() const;          // text and memo as they are; others ""
    QObject* toObject() const;

    // Same type and same value (texts whole, with trailing blanks); for tests and maps.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A readable form for test failures and the debugger: N:12.5, C:"abc".
    QString debugString() const;

private:
    Type m_type = Type::Null;
    std::variant<std::monostate, bool, qint64, Decimal, ::Currency, QDate, QDateTime, QString, QPointer<QObject>>
        m_data;
};

using ValueList = QList<Value>;

char* toString(const Value& value);   // QTest prints values through this
