/*
 * Shows a field's recorded values in a popup sized to its contents. open() reads them through Mru
 * and builds the dialog, whose constructor measures the rows and places the list by the box. A
 * click, double click or activation ends in choose(), which writes into the box and closes.
 */
#include "ui/controls/mrulist.h"

#include "ui/controls/mru.h"
#include "ui/controls/myedit.h"
#include "ui/controls/mytext.h"

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>

MruList::MruList(QWidget* box, const QStringList& values, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_box(box), m_list(new QListWidget(this))
{
    // Closing deletes the dialog, so a pointer returned by open() must not be used after a choice.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    m_list->setFont(font);
    const QFontMetrics metrics(font);
    for (const QString& v : values) {
        m_list->addItem(v.trimmed());
        m_displayWidth = qMax(m_displayWidth, metrics.horizontalAdvance(v.trimmed()) + 2);
    }
    const int rowHeight = metrics.height() + 2;
    const int scroll = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Up to 15 rows are shown. With 20 values the height covers 15 rows and the scroll bar is
    // always on; with 4 it covers 4 and the bar is off.
    const int rows = qMin(int(values.size()), kDisplayRows);
    // The list is never narrower than its box, and the scroll bar's width is allowed for even when
    // the bar is off.
    int width = qMax(m_displayWidth + scroll + 4, box ? box->width() : 0);
    const int height = rows * rowHeight + 2 * m_list->frameWidth();
    const bool fits = values.size() <= kDisplayRows;
    m_list->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    m_list->setUniformItemSizes(true);
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSizeHint(QSize(m_displayWidth, rowHeight));
    resize(width, height);
    m_list->setGeometry(0, 0, width, height);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { choose(item->text()); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The flag is read at the click, so setSingle() still works on a list that is already
        // open.
        if (m_single)
            choose(item->text());
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(item->text()); });
    if (box)
        placeUnder(box);
}

void MruList::placeUnder(QWidget* box)
{
    QPoint place = box->mapToGlobal(QPoint(0, box->height()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // With the screen ending at 1079, a 200-high list under a box spanning 980 to 1000 would reach
    // 1200, so it moves up to 780.
    if (place.y() + height() > screen.bottom())
        place.setY(box->mapToGlobal(QPoint(0, 0)).y() - height());   // opens above the box instead
    place.setX(qMin(place.x(), screen.right() - width()));
    // The left and top limits come last, so a list too large for the screen still shows its
    // beginning.
    move(qMax(0, place.x()), qMax(0, place.y()));
}

void MruList::choose(const QString& text)
{
    // The guarded pointer becomes null if the box is destroyed while the list is open; both casts
    // then fail and the list just closes.
    if (auto* box = qobject_cast<MyText*>(m_box.data())) {
        // The box keeps its type: a date box reads the text as a date, a number box as a number.
        const Value::Type type = box->valueType();
        // Setting the text first lets value() read it by the box's own type; the typed value is
        // then stored, while a text box takes the chosen text directly.
        box->setText(text);
        const Value typed = box->value();
        box->setValue(type == Value::Type::Text ? Value(text) : typed);
    } else if (auto* memo = qobject_cast<MyEdit*>(m_box.data())) {
        memo->setValue(text);
        memo->moveCursor(QTextCursor::End);
    }
    close();
}

MruList* MruList::open(MyText* box, const QString& field, const QString& folder) { return openFor(box, field, folder); }

MruList* MruList::open(MyEdit* box, const QString& field, const QString& folder) { return openFor(box, field, folder); }

MruList* MruList::openFor(QWidget* box, const QString& field, const QString& folder)
{
    // A local Mru is enough, because the list widget takes its own copies of the texts.
    Mru mru(folder);
    auto* list = new MruList(box, mru.get(field), box ? box->window() : nullptr);
    // The caller still gets the dialog, but hidden.
    if (mru.count() == 0)
        return list;   // nothing recorded for the field: no list is shown
    list->show();
    list->m_list->setFocus();
    return list;
}
