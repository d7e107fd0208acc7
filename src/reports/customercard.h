// CustomerCard: every document with one customer in a period, in the order of the day's
// documents, with the running balance of mutual settlement, an opening and a total row.
#pragma once

#include "reports/report.h"

class CustomerCard : public Report {
    Q_OBJECT
    Q_PROPERTY(QString customername MEMBER customername)

public:
    explicit CustomerCard(QObject* container = nullptr);

    QString customername;

    bool HookForm(QueryLayout& layout) override;
    QList<ReportColumn> columns() const override;
    QString caption() const override;
    // The fields of the result, in order.
    static QList<FieldSchema> fields();

protected:
    std::unique_ptr<TempCursor> build(Database& db, QString* message) override;
    QString workingText() const override { return QStringLiteral("Формирование карточки клиента ..."); }
    QString missingChoice() const override;
};
