// ReportWindow: the list window of a report's result: its columns with their pictures,
// the total row in bold, balances below zero in red, Enter opening the row's document,
// and the user's layout of the window and its columns kept as the list windows keep theirs.
#pragma once

#include "app/griddescription.h"
#include "reports/report.h"
#include "ui/lists/mdiwindow.h"

#include <QAbstractTableModel>
#include <QPointer>

class QMdiArea;
class QTableView;

class ReportWindow : public MdiWindow, public GridDescription {
    Q_OBJECT
public:
    // The window goes into the MDI area (null: it stands alone).
    explicit ReportWindow(Report& report, QMdiArea* area = nullptr);
    ~ReportWindow() override;

    QTableView* grid() const { return m_grid; }
    Report* report() const { return m_report; }
    // Puts the result on the row and opens its document; false on the opening and total
    // rows, which have none.
    bool openRow(int row);
    // The shown text, font and colour of a cell, as the grid draws it.
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const;

    // The user's stored layout of the window and its columns, when there is one.
    void RestoreView();
    void SaveView() override;
    bool KeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // WindowDescription and GridDescription: both under the report's clsid.
    QString clsid() const override;
    QString comment() const override { return objectName(); }
    QString containerClsid() const override { return clsid(); }
    int columnCount() const override;
    GridDescription::Column column(int number) const override;
    void setColumn(int number, const GridDescription::Column& column) override;
    // The result is no work area: no current row is kept.
    QString tableAlias() const override { return QString(); }

protected:
    QSize minimumFrame() const override { return QSize(100, 50); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widens the columns the total row (the last, in bold) does not fit: the columns are
    // sized to the rows in view, and a cut total would show a wrong figure.
    void fitTotalRow();

    QPointer<Report> m_report;
    QString m_clsid;
    QTableView* m_grid;
    QAbstractTableModel* m_model;
};
