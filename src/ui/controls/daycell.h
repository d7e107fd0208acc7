// DayCell: one day of the calendar's month grid: its day number, the date it stands
// for, and the clicks that the calendar turns into moves and choices.
#pragma once

#include <QDate>
#include <QLabel>

class DayCell : public QLabel {
    Q_OBJECT
public:
    static constexpr int kWidth = 20;

    explicit DayCell(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date, const QColor& colour);

Q_SIGNALS:
    void clicked(const QDate& date);
    void doubleClicked(const QDate& date);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QDate m_date;
};
