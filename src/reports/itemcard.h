// ItemCard: every movement of one item in a period, supplies and invoices of every type,
// with the running stock balance that reserves leave unchanged, an opening and a total row.
#pragma once

#include "reports/report.h"

class ItemCard : public Report {
    Q_OBJECT
    Q_PROPERTY(QString itemname MEMBER itemname)

public:
    explicit ItemCard(QObject* container = nullptr);

    QString itemname;

    QList<ReportColumn> columns() const override;
    QString caption() const override;
    static QList<FieldSchema> fields();

protected:
    std::unique_ptr<TempCursor> build(Database& db, QString* message) override;
    QString workingText() const override { return QStringLiteral("Формирование товарной карточки ..."); }
    QString missingChoice() const override;
};
