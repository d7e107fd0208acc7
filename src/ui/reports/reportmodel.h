// ReportModel: a report's result rows as a read-only table for its list window, read once
// from the private cursor, with the display picture, bold and red marks of each column.
#pragma once

#include "engine/record.h"
#include "reports/reportcolumn.h"

#include <QAbstractTableModel>

class Report;

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportModel(Report& report, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record number of a row in the result.
    qint64 recnoOf(int row) const { return row >= 0 && row < m_recnos.size() ? m_recnos.at(row) : 0; }
    // The text of a value as the column shows it: its picture with zero left blank.
    static QString shown(const Value& value, ReportColumn::Picture picture);
    // The display picture of a column's kind, zero blank ("@Z 999 999.99"); empty for none.
    static QString pictureOf(ReportColumn::Picture picture);

private:
    QList<ReportColumn> m_columns;
    QList<Record> m_rows;
    QList<qint64> m_recnos;
    int m_total = -1;
};
