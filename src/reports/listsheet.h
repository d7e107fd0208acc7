// ListSheet: a list as its grid shows it, without widgets: the table, the window's caption,
// the columns with their widths, pictures and order, and the totalled columns.
#pragma once

#include "core/expression.h"
#include "core/value.h"
#include "engine/record.h"

#include <QList>
#include <QString>
#include <QStringList>

class Table;

struct ListSheet {
    struct Column {
        QString source;   // a field name or a parenthesised expression over the row
        QString header;
        QString format;
        QString inputMask;
        QString tag;     // the index tag the column sorts by
        int width = 0;   // pixels
        bool visible = true;
        int order = 0;               // display position, from 1; 0: the column's own place
        bool rightAligned = false;   // the grid aligns the column to the right
    };

    // A column made ready for many rows: the record's own field name, or the parsed
    // expression, and what its field is.
    struct Cell {
        QString field;   // the record's key; empty: an expression
        Expression expression;
        bool numeric = false;
        bool memo = false;
    };

    Table* table = nullptr;
    QString caption;
    QList<Column> columns;
    QString summary;        // data sources to total, separated by blanks, commas or semicolons
    QString forCondition;   // only the rows it holds for; empty: every row

    // The words of `summary`.
    QStringList summaryNames() const;
    bool isTotalled(const Column& column) const;
    // The column indexes in display order (hidden ones included).
    QList<int> displayOrder() const;
    // The picture from the format and the input mask: a mask holding "@" gives its first
    // word as the format and the rest as the template; otherwise "@" goes before a format.
    static QString pictureOf(const QString& format, const QString& inputMask);
    QString picture(const Column& column) const { return pictureOf(column.format, column.inputMask); }
    // The column's value in one row of the table.
    Value value(const Column& column, const Record& record) const;
    // The same for many rows: each column looked up once.
    QList<Cell> cells() const;
    Value value(const Cell& cell, const Record& record) const;
    // The row is one the list exports: the for condition holds (ExpressionError when it
    // cannot be evaluated or is not logical).
    bool accepts(const Record& record) const;
    // The same with the condition parsed once for many rows.
    bool accepts(const Expression& condition, const Record& record) const;
    // The column shows a number, currency or integer field of the table.
    bool isNumeric(const Column& column) const;
    // The column shows a memo field.
    bool isMemo(const Column& column) const;
    // A fitted width for a column that has none: its field's width in average characters.
    static int fittedWidth(const QString& header, int characters);
};
