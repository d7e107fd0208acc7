// Picture: formatting of values by the display pictures of grids, reports and exports
// ("999 999.99", "@Z 999 999 999", "@R 999-99", "@!") as TRANSFORM writes them.
#pragma once

#include "core/value.h"

#include <QString>

class Picture {
public:
    // "@<functions> <template>", "@<functions>" or a template alone.
    explicit Picture(const QString& picture = QString());

    // The value by this picture; a number too wide for its template is shown as
    // asterisks filling the template, never cut; a text longer than its template is cut.
    QString format(const Value& value) const;

    // TRANSFORM(value, picture); an empty picture gives the default form.
    static QString transform(const Value& value, const QString& picture = QString());
    // TRANSFORM(value): a number rounded to at most the run's decimals (`Decimal` of
    // BASE.INF [Format], 2 by default) and written without trailing zeros, with the
    // current decimal point; currency with four decimals, dates day.month.year, logicals
    // .T./.F.
    static QString defaultText(const Value& value);

    const QString& functions() const { return m_functions; }
    const QString& mask() const { return m_template; }

private:
    bool has(char function) const { return m_functions.contains(QChar(function)); }

    QString formatNumber(const Value& value) const;
    QString formatText(const QString& text) const;
    QString formatDate(const Value& value) const;
    QString formatLogical(bool value) const;
    QString numberInTemplate(const Decimal& rounded, bool showSign) const;
    QString numberDecorations(QString text, const Decimal& number) const;
    QString justified(QString text) const;

    QString m_functions;   // upper-case function letters
    QString m_template;
    bool m_longDate = false;   // @YL
};
