/*
 * Copies a report's result into memory once and answers the view from that copy, so painting never
 * moves the report's cursor and later changes to the cursor do not show. The record number kept
 * beside each row lets the window find that row in the cursor again.
 */
#include "ui/reports/reportmodel.h"

#include "core/globals.h"
#include "core/picture.h"
#include "engine/tempcursor.h"
#include "reports/report.h"

#include <QColor>
#include <QFont>

ReportModel::ReportModel(Report& report, QObject* parent) : QAbstractTableModel(parent), m_columns(report.columns())
{
    // Without a result the model has its columns but no rows.
    TempCursor* rows = report.result();
    if (!rows)
        return;
    // The cursor belongs to the report, so its position is noted here and put back after the read.
    const qint64 current = rows->recNo();
    rows->goTop();
    for (; !rows->eof(); rows->skip()) {
        m_rows.append(rows->record());
        m_recnos.append(rows->recNo());
    }
    // Only the last row can be the total. Otherwise m_total stays -1, which equals no row number,
    // and nothing is set bold.
    if (!m_rows.isEmpty() && report.isTotalRow(int(m_rows.size()) - 1))
        m_total = int(m_rows.size()) - 1;
    rows->standOn(current);
}

// Cells have no children, so a valid parent gives zero here and in columnCount().
int ReportModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QString ReportModel::pictureOf(ReportColumn::Picture picture)
{
    const Globals& g = globals();
    switch (picture) {
    case ReportColumn::Picture::Number: return QStringLiteral("@Z ") + g.pic_number;
    case ReportColumn::Picture::Price: return QStringLiteral("@Z ") + g.pic_price;
    case ReportColumn::Picture::Quantity: return QStringLiteral("@Z ") + g.pic_amount;
    case ReportColumn::Picture::Money: return QStringLiteral("@Z ") + g.pic_summa;
    case ReportColumn::Picture::None: break;
    }
    return QString();
}

// A picture takes precedence over the value's type: a date is formatted as day, month and year
// only in a column without one, and an invalid date shows as empty text.
QString ReportModel::shown(const Value& value, ReportColumn::Picture picture)
{
    if (picture != ReportColumn::Picture::None)
        return Picture::transform(value, pictureOf(picture));
    if (value.type() == Value::Type::Date)
        return value.toDate().isValid() ? value.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    return value.toText().trimmed();
}

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const ReportColumn& column = m_columns.at(index.column());
    const Value value = m_rows.at(index.row()).value(column.field);
    switch (role) {
    case Qt::DisplayRole: return shown(value, column.picture);
    case Qt::FontRole: {
        if (index.row() != m_total)
            return {};
        // Only the weight is set, so family and size can still come from the grid's font.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::ForegroundRole:
        if (column.redBelowZero && value.toCurrency().raw() < 0)
            return QColor(255, 0, 0);
        return {};
    case Qt::TextAlignmentRole:
        // Columns with a picture are aligned right so their digits line up; the others leave the
        // choice to the view.
        return column.picture == ReportColumn::Picture::None ? QVariant()
                                                             : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles, such as font or alignment, fall through to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).header;
}
