/*
 * Turns dates into Russian text and finds the edges of months, years and weeks. A picture is
 * walked once from left to right, and each run of d, M or y is replaced by a part of the date.
 * LongDate picks a picture by kind and passes it to DateFormat, falling back to the plain date
 * when there is none. The month and week functions first settle which day is meant, with nothing
 * given meaning today, while the year functions take the date as it is.
 */
#include "core/russiandates.h"

#include "core/datetimes.h"

#include <array>

namespace {

// Joined with the ending at the same index: "Март" + "" is nominative, "Март" + "а" genitive. The
// three tables must keep the same order.
const std::array<const char*, 12> kMonthStems = {"Январ", "Феврал", "Март",    "Апрел",  "Ма",    "Июн",
                                                 "Июл",   "Август", "Сентябр", "Октябр", "Ноябр", "Декабр"};
const std::array<const char*, 12> kNominativeEndings = {"ь", "ь", "", "ь", "й", "ь", "ь", "", "ь", "ь", "ь", "ь"};
const std::array<const char*, 12> kGenitiveEndings = {"я", "я", "а", "я", "я", "я", "я", "а", "я", "я", "я", "я"};
// Sunday first, unlike the short names below, so the two tables need differently counted weekdays.
const std::array<const char*, 7> kWeekdays = {"воскресенье", "понедельник", "вторник", "среда",
                                              "четверг",     "пятница",     "суббота"};
// Monday first, as QDate counts.
const std::array<const char*, 7> kShortWeekdays = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
const std::array<const char*, 12> kShortMonths = {"янв", "фев", "мар", "апр", "май", "июн",
                                                  "июл", "авг", "сен", "окт", "ноя", "дек"};

// A whole number from 1 to `last`, or 0.
int ordinal(const Value& value, int last)
{
    if (!value.isNumeric())
        return 0;
    const Decimal d = value.toDecimal();
    // The range is checked on the Decimal, before narrowing to int, so a huge number gives 0
    // instead of wrapping into the range.
    if (!d.isWhole() || d < Decimal::fromInt(1) || d > Decimal::fromInt(last))
        return 0;
    return int(d.toInt64());
}

// The month must be 1..12; the index is not checked here.
QString monthName(int month, bool nominative)
{
    const auto& endings = nominative ? kNominativeEndings : kGenitiveEndings;
    return QString::fromUtf8(kMonthStems[month - 1]) + QString::fromUtf8(endings[month - 1]);
}

// Serves one render() call, since position and output are not reset. The date must be valid,
// because its month and weekday index the name tables.
class PictureRenderer {
public:
    PictureRenderer(const QDate& date, const QString& picture) : m_date(date), m_picture(picture) {}

    QString render()
    {
        while (m_pos < m_picture.size()) {
            const QChar c = m_picture[m_pos];
            // Tested before the single quote, otherwise '' would open and close an empty quoted
            // text and write nothing.
            if (c == QChar('\'') && at(m_pos + 1) == QChar('\'')) {
                m_out += c;
                m_pos += 2;
            } else if (c == QChar('\'')) {
                quoted();
            } else if (c == QChar('d') || c == QChar('M') || c == QChar('y')) {
                // run() has already moved past the letters, so field() only writes.
                field(c, run(c));
            } else {
                m_out += c;
                ++m_pos;
            }
        }
        return m_out;
    }

private:
    // Past the end this gives a null character, which equals no quote mark, so looking ahead from
    // the last character finds nothing.
    QChar at(int index) const { return index < m_picture.size() ? m_picture[index] : QChar(); }

    int run(QChar c)
    {
        int n = 0;
        while (m_pos < m_picture.size() && m_picture[m_pos] == c) {
            ++n;
            ++m_pos;
        }
        return n;
    }

    // 'text' is copied as it is; '' inside or outside quotes is one quote mark.
    void quoted()
    {
        // Steps over the opening quote. Without a closing one, the rest of the picture is copied
        // as text.
        ++m_pos;
        while (m_pos < m_picture.size()) {
            if (m_picture[m_pos] == QChar('\'')) {
                if (at(m_pos + 1) == QChar('\'')) {
                    m_out += QChar('\'');
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return;
            }
            m_out += m_picture[m_pos++];
        }
    }

    void field(QChar letter, int count)
    {
        if (letter == QChar('d'))
            day(count);
        else if (letter == QChar('M'))
            month(count);
        else
            year(count);
    }

    void day(int count)
    {
        if (count <= 2) {
            m_out +=
                count == 1 ? QString::number(m_date.day()) : QStringLiteral("%1").arg(m_date.day(), 2, 10, QChar('0'));
            // Stays set for the rest of the picture, so "d MMMM" gives the genitive and "MMMM d"
            // the nominative. Weekday names do not set it.
            m_afterDayNumber = true;
        } else if (count == 3) {
            m_out += QString::fromUtf8(kShortWeekdays[m_date.dayOfWeek() - 1]);
        } else {
            // GetWeek() counts from Sunday, hence a different weekday number than the short name
            // uses.
            m_out += GetWeek(Value(DateTimes::sundayWeekday(m_date)));
        }
    }

    void month(int count)
    {
        if (count <= 2)
            m_out += count == 1 ? QString::number(m_date.month())
                                : QStringLiteral("%1").arg(m_date.month(), 2, 10, QChar('0'));
        else if (count == 3)
            m_out += QString::fromUtf8(kShortMonths[m_date.month() - 1]);
        else if (m_afterDayNumber)
            m_out += monthName(m_date.month(), false).toLower();
        else
            m_out += monthName(m_date.month(), true);
    }

    void year(int count)
    {
        // For 2004: y gives "4", yy gives "04", three or more letters give "2004".
        const int y = m_date.year();
        if (count == 1)
            m_out += QString::number(y % 100);
        else if (count == 2)
            m_out += QStringLiteral("%1").arg(y % 100, 2, 10, QChar('0'));
        else
            m_out += QStringLiteral("%1").arg(y, 4, 10, QChar('0'));
    }

    QDate m_date;
    QString m_picture;
    QString m_out;
    int m_pos = 0;
    bool m_afterDayNumber = false;
};

// An empty picture tells LongDate() to write the plain date; this covers -1 and also kind 7 when
// the value has no time.
QString longDatePicture(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("d MMMM yyyy г.");
    case 1: return QStringLiteral("MMMM yyyy г.");
    case 2: return QStringLiteral("yyyy");
    case 3: return QStringLiteral("dddd, dd MMMM yyyy г.");
    case 4:
    case 5: return QStringLiteral("MMMM");
    case 6: return QStringLiteral("dddd");
    default: return QString();
    }
}

// A whole kind, or -1 for any other value (which writes the plain date).
int kindOf(const Value& kind)
{
    if (kind.isNull())
        return 0;
    // A kind that is no number counts as 0, while a number such as 2.5 or 9 gives -1.
    if (!kind.isNumeric())
        return 0;
    const Decimal d = kind.toDecimal();
    return d.isWhole() && d >= Decimal() && d <= Decimal::fromInt(7) ? int(d.toInt64()) : -1;
}

// The date a period function works on: missing, empty or blank means today; a text
// is read in the start-up date form, and one that is no date gives the empty date.
QDate periodDate(const Value& date)
{
    if (date.isNull())
        return DateTimes::today();
    if (date.isText()) {
        if (date.toText().trimmed().isEmpty())
            return DateTimes::today();
        return DateTimes::parseDate(date.toText());
    }
    if (!date.isDateLike())
        return QDate();
    const QDate d = date.toDate();
    // An empty date value means today, just as a missing one does.
    return d.isValid() ? d : DateTimes::today();
}

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QDate lastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// The result follows the type of `like`: a date-time gives a date-time, anything else, text
// included, a plain date. An invalid day gives the empty value of that type.
Value dateOrDateTime(const Value& like, const QDate& day, const QTime& time)
{
    if (!day.isValid())
        return like.type() == Value::Type::DateTime ? Value::emptyDateTime() : Value::emptyDate();
    if (like.type() == Value::Type::DateTime)
        return Value(DateTimes::make(day, time));
    return Value(day);
}

// A Wednesday, counted 3, moves back 1 - 3 = -2 days; a Monday stays.
QDate mondayOf(const QDate& d) { return d.isValid() ? d.addDays(1 - DateTimes::mondayWeekday(d)) : QDate(); }

}   // namespace

QString DateFormat(const Value& date, const Value& picture)
{
    if (!date.isDateLike() || !date.toDate().isValid())
        return QString();
    // Only a picture that is not text gets the default; an empty text renders as "".
    const QString pic = picture.isText() ? picture.toText() : QStringLiteral("dd.MM.yyyy");
    return PictureRenderer(date.toDate(), pic).render();
}

QString LongDate(const Value& date, const Value& kind)
{
    Value day = date;
    Value how = kind;
    // A number in first place is the kind, and the second argument is then ignored.
    if (date.isNull() || date.isNumeric()) {
        how = date.isNumeric() ? date : kind;
        day = Value(DateTimes::today());
    }
    if (!day.isDateLike() || !day.toDate().isValid())
        return QString();
    const int k = kindOf(how);
    // The closing blank of this picture separates the date from the time.
    if (k == 7 && day.type() == Value::Type::DateTime)
        return DateFormat(day, Value(QStringLiteral("dddd, dd MMMM yyyy г. ")))
            + DateTimes::formatTime(day.toDateTime().time());
    const QString pic = longDatePicture(k);
    if (pic.isEmpty())
        return DateTimes::formatDate(day.toDate());
    return DateFormat(day, Value(pic));
}

QString GetMonth(const Value& month, const Value& nominative)
{
    // The genitive keeps its capital here; only the renderer lowers it after a day number.
    const int m = ordinal(month, 12);
    return m == 0 ? QString() : monthName(m, nominative.toBool());
}

QString GetWeek(const Value& weekday)
{
    const int d = ordinal(weekday, 7);
    return d == 0 ? QString() : QString::fromUtf8(kWeekdays[d - 1]);
}

Value BOM(const Value& date)
{
    const QDate d = periodDate(date);
    return dateOrDateTime(date, d.isValid() ? firstOfMonth(d) : QDate(), QTime(0, 0));
}

Value EOM(const Value& date)
{
    const QDate d = periodDate(date);
    return dateOrDateTime(date, d.isValid() ? lastOfMonth(d) : QDate(), QTime(23, 59, 59));
}

Value BOY(const Value& date)
{
    // Does not go through periodDate(), so an empty date stays empty instead of becoming today,
    // and a date-time gives a plain date.
    const QDate d = date.toDate();
    return Value(d.isValid() ? QDate(d.year(), 1, 1) : QDate());
}

Value EOY(const Value& date)
{
    const QDate d = date.toDate();
    return Value(d.isValid() ? QDate(d.year(), 12, 31) : QDate());
}

Value BOW(const Value& date) { return Value(mondayOf(periodDate(date))); }

Value EOW(const Value& date)
{
    // The end is the next Monday: 3 March 2004, a Wednesday, gives 1 March and then 8 March.
    const QDate monday = mondayOf(periodDate(date));
    return Value(monday.isValid() ? monday.addDays(7) : QDate());
}
