// Calendar: the pop-up month calendar of date boxes: weeks from Monday, days of rest in
// red, keys and clicks that move by days, weeks, months and years, and the day chosen.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <optional>

class DayCell;
class MyText;
class QLabel;
class QToolButton;

class Calendar : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 200;
    static constexpr int kCells = 42;

    explicit Calendar(const QDate& value = QDate(), QWidget* parent = nullptr);

    // calendar(obj, x, y): modal next to the box (or at the point); the chosen date goes
    // into the box. Without a choice: the box's date as it was, or an empty date.
    static QDate calendar(MyText* box = nullptr, std::optional<QPoint> at = std::nullopt);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    QDate value() const { return m_value; }
    QDate markDate() const { return m_mark; }
    // Weekday numbers from Monday = 1; default "6,7".
    void setRestDays(const QString& days);
    bool isRestDay(const QDate& date) const;

    // The first cell: the Monday of the week holding the month's first day.
    static QDate firstCell(const QDate& date);
    QList<DayCell*> cells() const { return m_cells; }
    QLabel* monthLabel() const { return m_month; }
    QLabel* yearLabel() const { return m_year; }
    QLabel* todayLabel() const { return m_today; }
    QToolButton* forwardButton() const { return m_cmd2; }
    QToolButton* backButton() const { return m_cmd1; }

    void chooseDate(const QDate& date);
    // Month or year menus' choice: the day number kept where the month has it, else its last day.
    void setMonth(int month);
    void setYear(int year);
    void requery();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void cellClicked(const QDate& date);
    void cellDoubleClicked(const QDate& date);
    void openMonthMenu();
    void openYearMenu();
    DayCell* cellOf(const QDate& date) const;

    QDate m_date;
    QDate m_value;
    QDate m_mark;
    QList<int> m_restDays {6, 7};
    QList<QLabel*> m_days;
    QList<DayCell*> m_cells;
    QLabel* m_month = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_today = nullptr;
    QToolButton* m_cmd1 = nullptr;
    QToolButton* m_cmd2 = nullptr;
};
