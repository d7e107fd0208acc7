/*
 * Builds, prints and reads dates and wall-clock times, with invalid values passing through as
 * empty ones instead of errors.
 */
#include "core/datetimes.h"

#include <QRegularExpression>

namespace DateTimes {

QDateTime make(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return QDateTime();
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime now()
{
    // The local clock reading is relabelled as UTC, not converted: 14:05 on the wall stays 14:05,
    // which toUTC() would shift.
    QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDate today() { return QDate::currentDate(); }

QString formatDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString formatTime(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString(); }

QString formatDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    return formatDate(dt.date()) + QChar(' ') + formatTime(dt.time());
}

QDate parseDate(const QString& text)
{
    // Anchored at the start alone, so text after the date is ignored; parseDateTime relies on this
    // when it passes the whole text.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[./-](\\d{1,2})[./-](\\d{1,4})"));
    auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    int day = m.captured(1).toInt();
    int month = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    // The number of digits decides, not the value: "50" is 1950, "49" is 2049, but "0049" stays
    // the year 49.
    if (m.captured(3).size() <= 2)
        year += year >= 50 ? 1900 : 2000;
    QDate d(year, month, day);
    return d.isValid() ? d : QDate();
}

QDateTime parseDateTime(const QString& text)
{
    QDate d = parseDate(text);
    if (!d.isValid())
        return QDateTime();
    // The time group is optional, so a date followed by something unreadable still matches and
    // keeps midnight.
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\d{1,2}[./-]\\d{1,2}[./-]\\d{1,4}\\s*(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?"));
    auto m = re.match(text);
    QTime t(0, 0);
    if (m.hasMatch() && !m.captured(1).isEmpty()) {
        t = QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        // An impossible time such as 25:00 costs just the time: the date is kept, at midnight.
        if (!t.isValid())
            t = QTime(0, 0);
    }
    return make(d, t);
}

int mondayWeekday(const QDate& date) { return date.dayOfWeek(); }

// Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Monday 2, Saturday 7.
int sundayWeekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

}   // namespace DateTimes
