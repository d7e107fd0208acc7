#include "ui/dialogs/pickerdialogs.h"

#include "core/picture.h"
#include "core/valuetext.h"
#include "engine/table.h"
#include "trade/pickerscursor.h"
#include "trade/pickerssetup.h"
#include "ui/dialogs/pickerplacement.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// "(Name)" shows the field Name; a column over a longer expression shows nothing here.
QString fieldOf(const QString& source)
{
    QString name = source.trimmed();
    if (name.startsWith(QChar('(')) && name.endsWith(QChar(')')))
        name = name.mid(1, name.size() - 2).trimmed();
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QChar('_'))
            return QString();
    return name;
}

Value fieldValue(const Record& row, const QString& field)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    return Value();
}

// The cell as the column's picture shows it ("@Z": blank when zero).
QString cellText(const Record& row, const QString& field, const QString& picture)
{
    if (field.isEmpty())
        return QString();
    const Value value = fieldValue(row, field);
    return (picture.isEmpty() ? ToStr(value) : Picture::transform(value, picture)).trimmed();
}

}   // namespace

PickerDialog::PickerDialog(const PickersSetup& setup, PickersCursor& cursor, QWidget* parent)
    : QDialog(parent), m_cursor(cursor), m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("picker"));
    setWindowTitle(setup.caption);
    setModal(true);
    const qint64 start = cursor.onRow() ? cursor.table()->recNo() : 0;
    const QList<Record> rows = cursor.rows();
    m_table->setColumnCount(int(setup.columns.size()));
    m_table->setRowCount(int(rows.size()));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    QStringList headers;
    for (int c = 0; c < setup.columns.size(); ++c) {
        const GridColumn& column = setup.columns.at(c);
        headers << column.header;
        const QString field = fieldOf(column.source);
        for (int r = 0; r < rows.size(); ++r)
            m_table->setItem(r, c, new QTableWidgetItem(cellText(rows.at(r), field, column.picture)));
        if (column.width > 0)
            m_table->setColumnWidth(c, column.width);
    }
    m_table->setHorizontalHeaderLabels(headers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The list opens on the row the picker started on.
    int current = 0;
    if (start > 0 && cursor.goTop()) {
        for (int r = 0; cursor.onRow(); ++r, cursor.skip()) {
            if (cursor.table()->recNo() == start) {
                current = r;
                break;
            }
        }
    }
    if (!rows.isEmpty())
        m_table->selectRow(current);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &PickerDialog::choose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    const PickersSetup::Geometry& g = setup.geometry;
    resize(g.width > 0 ? g.width : 600, g.height > 0 ? g.height : 400);
}

void PickerDialog::choose()
{
    const int row = m_table->currentRow();
    if (row < 0 || !m_cursor.goTop())
        return;
    for (int r = 0; r < row; ++r)
        m_cursor.skip();
    accept();
}

void PickerDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PickerDialogs::showPicker(const PickersSetup& setup, PickersCursor& cursor)
{
    PickerDialog dialog(setup, cursor, QApplication::activeWindow());
    PickerPlacement placement(dialog, setup);
    placement.place();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    placement.save();
    return chosen;
}
