// OldFolderWriter: writes old data folders with the DBF codec's own writer (container,
// tables with memo files, BASE.INF, TAGS.INF, a report form) for the import's tests, and
// the small firm they import: every document type, deleted rows, memos, two code pages.
#pragma once

#include "core/dbffield.h"
#include "core/value.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class OldFolderWriter {
public:
    struct Table {
        QString name;
        QString description;
        int codePage = 1251;
        QList<DbfField> fields;
        QList<ValueList> rows;
        QSet<int> deleted;   // positions of the rows marked deleted
    };

    // A table written row by row; `deleted` tells which rows carry the mark.
    static bool writeTable(const QString& folder, const QString& name, int codePage, const QList<DbfField>& fields,
                           qint64 count, const std::function<ValueList(qint64)>& row,
                           const std::function<bool(qint64)>& deleted, QString* error);
    static bool writeTable(const QString& folder, const Table& table, QString* error);
    // BASE.DBC with its DCT: one Table object per name, its file and its description.
    static bool writeContainer(const QString& folder, const QList<Table>& tables, QString* error);
    // Every table, the container, BASE.INF, TAGS.INF and a report form.
    static bool write(const QString& folder, const QList<Table>& tables, QString* error);

    // The small firm: two owners and customers, groups and items, supplies (one of opening
    // stock), invoices (one archived), a receipt order and a payment; Customer in
    // Windows-1251 with an extra field and an OLE field, Item in CP866.
    static QList<Table> smallFirm();
    // The table of that name in a list; null when absent.
    static Table* find(QList<Table>& tables, const QString& name);

    // Field helpers for the tables above.
    static QList<DbfField> supplyFields();
    static QList<DbfField> supDataFields();
    static QList<DbfField> invoiceFields();
    static QList<DbfField> invDataFields();
};
