// Lefts: what remains of every supply batch of the stock-kept goods at the end date,
// valued at the batch's price, by group and item name, with a total row.
#pragma once

#include "reports/report.h"

class TableSchema;

class Lefts : public Report {
    Q_OBJECT

public:
    explicit Lefts(QObject* container = nullptr);

    bool HookForm(QueryLayout& layout) override;
    QList<ReportColumn> columns() const override;
    QPair<QString, QString> documentOfRow() const override;
    // The fields of the result: the item's, then the batch's.
    static QList<FieldSchema> fields(const TableSchema& item);

protected:
    std::unique_ptr<TempCursor> build(Database& db, QString* message) override;
    QString workingText() const override { return QStringLiteral("Формирование отчета по остаткам ..."); }
    QString totalField() const override { return QStringLiteral("name"); }
};
