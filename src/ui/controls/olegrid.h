// OleGrid: a list view filled from a table: one line per visible row, one column per
// expression formatted by its display picture; document windows list their lines in it.
#pragma once

#include "core/value.h"

#include <QList>
#include <QTreeWidget>
#include <functional>
#include <optional>

class Table;

class OleGrid : public QTreeWidget {
    Q_OBJECT
public:
    struct Column {
        QString expression;
        QString caption;
        int width = 100;
        int alignment = 0;   // 0 left, 1 right, 2 centre
        QString picture;
    };

    explicit OleGrid(QWidget* parent = nullptr);

    // The alias of the table shown.
    QString tag() const { return m_tag; }
    void setTag(const QString& alias) { m_tag = alias; }
    // A table that no alias names (a document's working cursor), asked for afresh at each
    // requery because its owner may make it anew; it takes the place of the tag.
    using Source = std::function<Table*()>;
    void setSource(Source source) { m_source = std::move(source); }

    // `alignment` absent: right for a numeric expression, left otherwise. A text given
    // where the alignment goes is the picture, and the column is right-aligned.
    void addColumn(int index, const QString& field, const QString& caption = QString(), int width = 100,
                   const Value& alignment = Value(), const QString& picture = QString());
    const QList<Column>& columns() const { return m_columns; }
    // Refills the lines from every visible row of the table.
    void requery();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    Table* table() const;
    static Value evaluate(const Table* table, const QString& expression);
    static Qt::Alignment qtAlignment(int alignment);

    QString m_tag;
    Source m_source;
    QList<Column> m_columns;
};
