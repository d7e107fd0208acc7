// The date and time functions of the standard library: today and now, parts of dates,
// Russian day and month names, conversions to and from text in the program's fixed form.
#include "core/standardfunctionsupport.h"

#include "core/datetimes.h"
#include "core/expressionerror.h"
#include "core/expressionlexer.h"

namespace StandardFunctionSupport {

namespace {

// Monday comes first because the index is QDate::dayOfWeek() - 1, and Qt numbers Monday 1 and
// Sunday 7. Reordering the list would shift CDOW.
const QStringList& dayNames()
{
    static const QStringList names {"Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"};
    return names;
}

const QStringList& monthNames()
{
    static const QStringList names {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                    "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    return names;
}

// Reads one numeric component, or the fallback when the argument was not given. The range is
// checked on the 64-bit value before narrowing, so a huge number is refused rather than wrapping
// into a plausible int.
int part(const Args& a, int index, int lowest, int highest, int fallback)
{
    const qint64 v = optionalInteger(a, index, fallback);
    if (v < lowest || v > highest)
        badArgument();
    return int(v);
}

QDate makeDate(const Args& a)
{
    // The day limit of 31 is the same for every month, so the validity test below is what refuses
    // 31 April or 29 February of a common year.
    const QDate d(part(a, 0, 1, 9999, 1), part(a, 1, 1, 12, 1), part(a, 2, 1, 31, 1));
    if (!d.isValid())
        badArgument();
    return d;
}

// Indexes start at 3, after the date parts, and missing parts are zero: DATETIME(2024, 5, 6, 7)
// has the time 07:00:00.
QTime makeTime(const Args& a) { return QTime(part(a, 3, 0, 23, 0), part(a, 4, 0, 59, 0), part(a, 5, 0, 59, 0)); }

// DOW(date, first day): 1 for the first day of the week; Sunday unless told otherwise,
// 0 meaning the program's own first day, Monday.
Value dayOfWeek(const Args& a)
{
    const QDate d = date(a, 0);
    int first = part(a, 1, 0, 7, 1);
    // Days are numbered from Sunday here, 1 to 7, so Monday is 2. The argument is read before the
    // date is tested, so a bad first day is an error even for an empty date.
    if (first == 0)
        first = 2;
    if (!d.isValid())
        return Value(qint64(0));
    const int sundayBased = DateTimes::sundayWeekday(d);
    // Adding 7 keeps the dividend from going negative. With Monday first (2), Wednesday (4) gives
    // (4 - 2 + 7) % 7 + 1 = 3 and Sunday (1) gives (1 - 2 + 7) % 7 + 1 = 7.
    return Value(qint64((sundayBased - first + 7) % 7 + 1));
}

// Texts in the fixed form, or with a leading "^" in the ISO form of date literals.
Value textToDate(const QString& s, bool withTime)
{
    if (s.trimmed().startsWith('^')) {
        // A literal that cannot be read gives an empty value of the requested type, not an error,
        // so CTOD and CTOT keep their result type.
        auto v = ExpressionLexer::dateLiteral(s);
        if (!v)
            return withTime ? Value::emptyDateTime() : Value::emptyDate();
        return withTime ? Value(v->toDateTime()) : Value(v->toDate());
    }
    return withTime ? Value(DateTimes::parseDateTime(s)) : Value(DateTimes::parseDate(s));
}

// Form 1 gives digits only, 2 the time alone, 3 the ISO form; any other number falls back to the
// program's own form. An empty date-time gives empty text, not blanks as in DTOS.
QString timeToText(const QDateTime& t, qint64 form)
{
    if (!t.isValid())
        return QString();
    switch (form) {
    case 1: return t.toString(QStringLiteral("yyyyMMddHHmmss"));
    case 2: return DateTimes::formatTime(t.time());
    case 3: return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default: return DateTimes::formatDateTime(t);
    }
}

Value addMonths(const QDate& d, qint64 months)
{
    if (!d.isValid())
        return Value(d);
    // Checked before the cast to int. 120000 months are 10000 years, more than the whole span of
    // years 1 to 9999, so no reachable date is refused here.
    if (months > 120000 || months < -120000)
        badArgument();
    // Qt moves a day that the target month lacks back to its last day: 31 January plus one month
    // is 28 or 29 February. QDate also reaches years outside 1 to 9999, hence the year test that
    // follows.
    const QDate r = d.addMonths(int(months));
    if (!r.isValid() || r.year() < 1 || r.year() > 9999)
        throw ExpressionError(QStringLiteral("Дата вне допустимого диапазона"));
    return Value(r);
}

void registerCurrent(Registrar& r)
{
    r.strict("DATE", 0, 3, [](const Args& a) {
        if (a.isEmpty())
            return Value(DateTimes::today());
        // Registration admits zero to three arguments, so one or two get this far and must be
        // refused here.
        if (a.size() != 3)
            badArgument();
        return Value(makeDate(a));
    });
    r.strict("DATETIME", 0, 6, [](const Args& a) {
        if (a.isEmpty())
            return Value(DateTimes::now());
        // The three date parts are required together; the time parts may stop at any point.
        if (a.size() < 3)
            badArgument();
        return Value(DateTimes::make(makeDate(a), makeTime(a)));
    });
    // The argument is accepted but its value is not used. Being strict, the function still gives
    // .NULL. for a .NULL. argument.
    r.strict("TIME", 0, 1,
             [](const Args&) { return Value(DateTimes::now().time().toString(QStringLiteral("HH:mm:ss"))); });
}

void registerParts(Registrar& r)
{
    r.strict("DAY", 1, 1, [](const Args& a) { return Value(qint64(date(a, 0).isValid() ? date(a, 0).day() : 0)); });
    r.strict("MONTH", 1, 1, [](const Args& a) { return Value(qint64(date(a, 0).isValid() ? date(a, 0).month() : 0)); });
    r.strict("YEAR", 1, 1, [](const Args& a) { return Value(qint64(date(a, 0).isValid() ? date(a, 0).year() : 0)); });
    r.strict("HOUR", 1, 1, [](const Args& a) { return Value(qint64(dateTime(a, 0).time().hour())); });
    r.strict("MINUTE", 1, 1, [](const Args& a) { return Value(qint64(dateTime(a, 0).time().minute())); });
    r.strict("SEC", 1, 1, [](const Args& a) { return Value(qint64(dateTime(a, 0).time().second())); });
    r.strict("DOW", 1, 2, dayOfWeek);
    r.strict("CDOW", 1, 1, [](const Args& a) {
        const QDate d = date(a, 0);
        return Value(d.isValid() ? dayNames().at(d.dayOfWeek() - 1) : QString());
    });
    r.strict("CMONTH", 1, 1, [](const Args& a) {
        const QDate d = date(a, 0);
        return Value(d.isValid() ? monthNames().at(d.month() - 1) : QString());
    });
    r.strict("GOMONTH", 2, 2, [](const Args& a) { return addMonths(date(a, 0), integer(a, 1)); });
}

void registerConversions(Registrar& r)
{
    // An empty date keeps its eight places in DTOS, so that keys built from it sort first.
    r.strict("DTOS", 1, 1, [](const Args& a) {
        const QDate d = date(a, 0);
        return Value(d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QChar(' ')));
    });
    r.strict("DTOC", 1, 2, [](const Args& a) {
        const QDate d = date(a, 0);
        // Form 1 gives the same eight characters as DTOS, blanks for an empty date included; other
        // forms use the program's date format.
        if (optionalInteger(a, 1, 0) == 1)
            return Value(d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QChar(' ')));
        return Value(DateTimes::formatDate(d));
    });
    r.strict("CTOD", 1, 1, [](const Args& a) { return textToDate(text(a, 0), false); });
    r.strict("CTOT", 1, 1, [](const Args& a) { return textToDate(text(a, 0), true); });
    r.strict("TTOC", 1, 2, [](const Args& a) { return Value(timeToText(dateTime(a, 0), optionalInteger(a, 1, 0))); });
    // TTOD and DTOT need no conversion of their own: the typed readers already drop the time or
    // add 00:00.
    r.strict("TTOD", 1, 1, [](const Args& a) { return Value(date(a, 0)); });
    r.strict("DTOT", 1, 1, [](const Args& a) { return Value(dateTime(a, 0)); });
}

}   // namespace

void registerDateFunctions(Registrar& r)
{
    registerCurrent(r);
    registerParts(r);
    registerConversions(r);
}

}   // namespace StandardFunctionSupport
