/*
 * Shows one month as a grid of 42 day cells and lets the user move about it and choose a day.
 * Three dates are kept apart: m_date is the cursor that decides the month shown, m_mark is the day
 * circled in red, and m_value is the result. Keys, arrows, menus and clicks outside the month move
 * through setDate(), which refills the grid with requery(). Only chooseDate() sets the result
 * after construction, and it closes the dialog as accepted; the static calendar() then writes that
 * result into the box.
 */
#include "ui/controls/calendar.h"

#include "core/datetimes.h"
#include "core/russiandates.h"
#include "ui/controls/controlpictures.h"
#include "ui/controls/daycell.h"
#include "ui/controls/mytext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int kLeft = 10;
constexpr int kHeadTop = 4;
constexpr int kDaysTop = 30;
constexpr int kCellsTop = 48;
constexpr int kRowHeight = 17;
// Six rows of 17 pixels from 48 end at 150, so the footer at 174 stays clear of the cells.
constexpr int kFooterTop = 158 + 16;

QFont calendarFont(bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

}   // namespace

// build() has to run before requery(), which fills the labels and cells it creates. Without a
// valid value the calendar opens on today, but m_value stays invalid until a day is chosen.
Calendar::Calendar(const QDate& value, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), m_value(value)
{
    setObjectName(QStringLiteral("calendar"));
    setFixedSize(kWidth, kHeight);
    setFont(calendarFont());
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    build();
    m_date = value.isValid() ? value : DateTimes::today();
    m_mark = m_date;
    requery();
}

void Calendar::build()
{
    m_cmd1 = new QToolButton(this);
    m_cmd1->setObjectName(QStringLiteral("cmd1"));
    m_cmd1->setIcon(ControlPictures::icon(QStringLiteral("controls/monthback"), QSize(12, 12)));
    m_cmd1->setGeometry(4, kHeadTop, 18, 18);
    m_cmd1->setAutoRaise(true);
    // The arrow buttons take no focus, so a click on them leaves the keyboard with the calendar
    // and keyPressEvent() goes on working.
    m_cmd1->setFocusPolicy(Qt::NoFocus);
    m_cmd2 = new QToolButton(this);
    m_cmd2->setObjectName(QStringLiteral("cmd2"));
    m_cmd2->setIcon(ControlPictures::icon(QStringLiteral("controls/monthforward"), QSize(12, 12)));
    m_cmd2->setGeometry(kWidth - 22, kHeadTop, 18, 18);
    m_cmd2->setAutoRaise(true);
    m_cmd2->setFocusPolicy(Qt::NoFocus);
    // The left arrow goes a month back and the right one forward, as their pictures say.
    connect(m_cmd1, &QToolButton::clicked, this, [this] { setDate(m_date.addMonths(-1)); });
    connect(m_cmd2, &QToolButton::clicked, this, [this] { setDate(m_date.addMonths(1)); });

    m_month = new QLabel(this);
    m_month->setFont(calendarFont(true));
    m_month->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_month->setGeometry(24, kHeadTop, 68, 18);
    // A QLabel has no clicked signal, so presses on the month, the year and the footer are caught
    // in eventFilter().
    m_month->installEventFilter(this);
    m_year = new QLabel(this);
    m_year->setFont(calendarFont(true));
    m_year->setGeometry(96, kHeadTop, 40, 18);
    m_year->installEventFilter(this);

    for (int i = 0; i < 7; ++i) {
        const QDate day(1900, 1, 1 + i);   // a Monday: the week starts there
        auto* label = new QLabel(DateFormat(Value(day), Value(QStringLiteral("ddd"))), this);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(kLeft + i * DayCell::kWidth, kDaysTop, DayCell::kWidth, 16);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, isRestDay(day) ? Qt::red : Qt::black);
        label->setPalette(p);
        m_days.append(label);
    }
    for (int i = 0; i < kCells; ++i) {
        auto* cell = new DayCell(this);
        // Cells run row by row: index 9 falls in column 2 of row 1, with its top at 48 + 17 = 65.
        // requery() relies on this order when it hands out consecutive days.
        cell->setGeometry(kLeft + (i % 7) * DayCell::kWidth, kCellsTop + (i / 7) * kRowHeight, DayCell::kWidth,
                          kRowHeight);
        connect(cell, &DayCell::clicked, this, &Calendar::cellClicked);
        connect(cell, &DayCell::doubleClicked, this, &Calendar::cellDoubleClicked);
        m_cells.append(cell);
    }
    m_today = new QLabel(this);
    QFont footer = calendarFont(true);
    m_today->setFont(footer);
    QPalette navy = m_today->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_today->setPalette(navy);
    m_today->setAlignment(Qt::AlignCenter);
    m_today->setGeometry(2, kFooterTop, kWidth - 4, 20);
    m_today->setText(DateFormat(Value(DateTimes::today()), Value(QStringLiteral("d MMMM yyyy"))));
    m_today->installEventFilter(this);
}

// Steps back from the first of the month to its Monday: 1 May 2024 is a Wednesday, weekday 3, so 1
// - 3 = -2 days gives 29 April. At most 6 days come before the first, and 6 + 31 = 37 fits in the
// 42 cells.
QDate Calendar::firstCell(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    return first.addDays(1 - DateTimes::mondayWeekday(first));
}

// Replaces the whole set, so an empty string leaves no days of rest. A part that is not a number
// turns into 0, which lies below the weekday numbers.
void Calendar::setRestDays(const QString& days)
{
    m_restDays.clear();
    for (const QString& part : days.split(QChar(','), Qt::SkipEmptyParts))
        m_restDays.append(part.trimmed().toInt());
    requery();
}

bool Calendar::isRestDay(const QDate& date) const { return m_restDays.contains(DateTimes::mondayWeekday(date)); }

// Moves the cursor and brings the circle back onto it, without touching the chosen value. Invalid
// dates are ignored, which keeps m_date usable for the month arithmetic elsewhere.
void Calendar::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_date = date;
    m_mark = date;
    requery();
}

void Calendar::requery()
{
    m_month->setText(DateFormat(Value(m_date), Value(QStringLiteral("MMMM"))));
    m_year->setText(DateFormat(Value(m_date), Value(QStringLiteral("yyyy"))));
    QDate day = firstCell(m_date);
    for (DayCell* cell : m_cells) {
        // Comparing the month alone is enough, since 42 consecutive days cannot reach the same
        // month of another year.
        const bool shown = day.month() == m_date.month();
        const bool rest = isRestDay(day);
        const QColor colour = shown ? (rest ? QColor(Qt::red) : QColor(Qt::black))
                                    : (rest ? QColor(255, 192, 192) : QColor(192, 192, 192));
        cell->setDate(day, colour);
        day = day.addDays(1);
    }
    update();
}

// Gives nullptr when the date is not in the grid on show, so callers must check.
DayCell* Calendar::cellOf(const QDate& date) const
{
    for (DayCell* cell : m_cells)
        if (cell->date() == date)
            return cell;
    return nullptr;
}

// accept() ends the modal loop in calendar(), so the value has to be set before it.
void Calendar::chooseDate(const QDate& date)
{
    m_value = date;
    accept();
}

// The day is cut to the length of the target month, because QDate would be invalid otherwise and
// setDate() would drop it: from 31 March 2023, month 2 gives min(31, 28) = 28 February.
void Calendar::setMonth(int month)
{
    const QDate first(m_date.year(), month, 1);
    setDate(QDate(first.year(), month, qMin(m_date.day(), first.daysInMonth())));
}

// The same cut matters here only for 29 February: going from 2024 to 2023 gives 28 February.
void Calendar::setYear(int year)
{
    const QDate first(year, m_date.month(), 1);
    setDate(QDate(year, m_date.month(), qMin(m_date.day(), first.daysInMonth())));
}

void Calendar::cellClicked(const QDate& date)
{
    // A click on a pale day of a neighbouring month turns the calendar to that month instead of
    // just moving the circle.
    if (date.month() != m_date.month() || date.year() != m_date.year()) {
        setDate(date);
        return;
    }
    m_mark = date;   // only the frame moves; the cursor date stays
    update();
}

// Takes the day only if it belongs to the month shown at that moment; other days are ignored.
void Calendar::cellDoubleClicked(const QDate& date)
{
    if (date.month() == m_date.month() && date.year() == m_date.year())
        chooseDate(date);
}

// Each movement starts from the cursor date, not from the circled day, and Enter chooses the
// cursor date too. addMonths() shortens the day where needed, so Page Down on 31 January lands on
// the last day of February.
void Calendar::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left: setDate(m_date.addDays(-1)); return;
    case Qt::Key_Right: setDate(m_date.addDays(1)); return;
    case Qt::Key_Up: setDate(m_date.addDays(-7)); return;
    case Qt::Key_Down: setDate(m_date.addDays(7)); return;
    case Qt::Key_PageUp: setDate(m_date.addMonths(ctrl ? -12 : -1)); return;
    case Qt::Key_PageDown: setDate(m_date.addMonths(ctrl ? 12 : 1)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: chooseDate(m_date); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void Calendar::openMonthMenu()
{
    QMenu menu(this);
    for (int m = 1; m <= 12; ++m) {
        QAction* a = menu.addAction(GetMonth(Value(m), Value(true)));
        a->setData(m);
        a->setCheckable(true);
        a->setChecked(m == m_date.month());
        if (m == m_date.month())
            menu.setActiveAction(a);
    }
    // exec() returns null when the menu is dismissed, and the month then stays as it was.
    if (QAction* chosen = menu.exec(m_month->mapToGlobal(QPoint(0, m_month->height()))))
        setMonth(chosen->data().toInt());
}

void Calendar::openYearMenu()
{
    QMenu menu(this);
    // Offers five years either side of the cursor: 2024 lists 2019 to 2029.
    for (int y = m_date.year() - 5; y <= m_date.year() + 5; ++y) {
        QAction* a = menu.addAction(QString::number(y));
        a->setData(y);
        if (y == m_date.year())
            menu.setActiveAction(a);
    }
    if (QAction* chosen = menu.exec(m_year->mapToGlobal(QPoint(0, m_year->height()))))
        setYear(chosen->data().toInt());
}

// A press on the footer moves to today; the double click that may follow chooses it. Qt sends the
// press first, so both steps run in that order.
bool Calendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_month)
            openMonthMenu();
        else if (watched == m_year)
            openYearMenu();
        else if (watched == m_today)
            setDate(DateTimes::today());
        // Returning true stops the handled press from travelling on to the label.
        return watched == m_month || watched == m_year || watched == m_today;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_today) {
        chooseDate(DateTimes::today());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Calendar::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(4, kDaysTop - 3, kWidth - 5, kDaysTop - 3);
    painter.drawLine(4, kFooterTop - 3, kWidth - 5, kFooterTop - 3);
    // The circle is drawn only if the marked day is in the grid; the 21-pixel square reaches 10
    // pixels each way from the cell's centre.
    if (const DayCell* cell = cellOf(m_mark)) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 2));
        const QPoint centre = cell->geometry().center();
        painter.drawEllipse(QRect(centre.x() - 10, centre.y() - 10, 21, 21));
    }
}

// Runs the picker modally and returns the box's earlier date if it is dismissed, leaving the box
// unwritten.
QDate Calendar::calendar(MyText* box, std::optional<QPoint> at)
{
    const QDate before = box ? box->value().toDate() : QDate();
    Calendar picker(before, box ? box->window() : nullptr);
    QPoint place = at.value_or(box ? box->mapToGlobal(QPoint(0, box->height())) : QCursor::pos());
    if (!at) {
        // Held on the screen, with top and left at least 1.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The lower bound of 1 is applied last, so it wins if the screen is too small for the
        // calendar.
        place.setX(qMax(1, qMin(place.x(), screen.right() - kWidth)));
        place.setY(qMax(1, qMin(place.y(), screen.bottom() - kHeight)));
    }
    picker.move(place);
    if (picker.exec() != QDialog::Accepted || !picker.value().isValid())
        return before;
    if (box)
        box->setValue(Value(picker.value()));
    return picker.value();
}
