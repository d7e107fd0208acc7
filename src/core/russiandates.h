// Russian date texts and period boundaries: date pictures rendered with Russian month
// and weekday names, long dates for titles, and the first and last days of periods.
#pragma once

#include "core/value.h"

#include <QString>

// The date (or the date of a date-time) by a picture of d dd ddd dddd, M MM MMM MMMM,
// y yy yyyy and 'quoted text'; other characters are copied. Default "dd.MM.yyyy".
// A month name after a day number is in the genitive ("5 марта 2004 г."), alone in
// the nominative ("Март 2004 г."). "" for an empty date or a value that is no date.
QString DateFormat(const Value& date, const Value& picture = Value());

// A long date by kind (0 "5 марта 2004 г." ... 7 with the time of a date-time). A number
// as the only argument is the kind, for today; a missing date is today.
QString LongDate(const Value& date = Value(), const Value& kind = Value());

// The capitalised month name, nominative or genitive; "" outside 1..12.
QString GetMonth(const Value& month, const Value& nominative = Value());

// The weekday name in lower case, 1 = Sunday ... 7 = Saturday; "" otherwise.
QString GetWeek(const Value& weekday);

// First and last day of the month of a date, date-time or date text (empty or missing:
// today). A date-time gives 00:00:00 and 23:59:59 of those days.
Value BOM(const Value& date = Value());
Value EOM(const Value& date = Value());

// 1 January and 31 December of the year of a date or date-time; empty for an empty one.
Value BOY(const Value& date);
Value EOY(const Value& date);

// The Monday of the date's week and the Monday after it (empty or missing: today).
Value BOW(const Value& date = Value());
Value EOW(const Value& date = Value());
