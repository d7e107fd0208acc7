// ReportWindow: the list window of a report's result: its columns with their pictures,
// the total row in bold, balances below zero in red, Enter opening the row's document.
#pragma once

#include "reports/report.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

class QTableView;

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportWindow(Report& report, QWidget* parent = nullptr);
    ~ReportWindow() override;

    QTableView* grid() const { return m_grid; }
    Report* report() const { return m_report; }
    // Puts the result on the row and opens its document; false on the opening and total
    // rows, which have none.
    bool openRow(int row);
    // The shown text, font and colour of a cell, as the grid draws it.
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<Report> m_report;
    QTableView* m_grid;
    QAbstractTableModel* m_model;
};
