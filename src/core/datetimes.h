// Dates and date-times of the program: the fixed day.month.year form with a four-digit
// year, a 24-hour clock without seconds, and the empty date (a null QDate).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace DateTimes {

// Date-times are wall-clock values with no time zone: kept as UTC so that no
// daylight-saving gap or fold ever shifts them.
QDateTime make(const QDate& date, const QTime& time = QTime(0, 0));
QDateTime now();
QDate today();

// 05.03.2004; "" for the empty date.
QString formatDate(const QDate& date);
// 05.03.2004 14:05; "" for the empty date-time.
QString formatDateTime(const QDateTime& dt);
// 14:05
QString formatTime(const QTime& time);

// Reads day.month.year (also with "/" or "-" between, a two-digit year taken as 19xx
// from 50 and 20xx below). An unreadable text, a blank one or an impossible date gives
// the empty date.
QDate parseDate(const QString& text);
// Reads a date optionally followed by hh:mm or hh:mm:ss.
QDateTime parseDateTime(const QString& text);

// Weekday counted from Monday = 1.
int mondayWeekday(const QDate& date);
// Weekday counted from Sunday = 1, as the language's DOW() does.
int sundayWeekday(const QDate& date);

}   // namespace DateTimes
