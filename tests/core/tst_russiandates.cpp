// Russian date texts and period boundaries: the pictures of titles and the calendar,
// long dates by kind, month and weekday names, and the first and last days of periods.
#include "core/datetimes.h"
#include "core/russiandates.h"

#include <QtTest>

namespace {

const QDate kMarch5(2004, 3, 5);   // a Friday

}   // namespace

// Every function is called with Values rather than plain dates, because part of what is checked is
// how each treats nulls, empty dates, texts and date-times. They don't agree: DateFormat gives an
// empty text for a date written as text, while the period functions read it.
class TestRussianDates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictures_data()
    {
        QTest::addColumn<Value>("date");
        QTest::addColumn<Value>("picture");
        QTest::addColumn<QString>("expected");
        const Value d(kMarch5);
        // A null picture stands for dd.MM.yyyy.
        QTest::newRow("default") << d << Value() << "05.03.2004";
        QTest::newRow("title") << d << Value("dd MMMM yyyy г.") << "05 марта 2004 г.";
        // A day in the picture puts the month in the genitive with a small letter, 5 марта.
        // Without a day, as in the next two rows, the month is nominative and capitalized, Март,
        // whether or not a year follows.
        QTest::newRow("genitive after day") << d << Value("d MMMM yyyy г.") << "5 марта 2004 г.";
        QTest::newRow("nominative alone") << d << Value("MMMM") << "Март";
        QTest::newRow("nominative with year") << d << Value("MMMM yyyy г.") << "Март 2004 г.";
        // Май changes its last letter in the genitive, whereas Март only adds one, so both kinds
        // of ending are covered.
        QTest::newRow("may genitive") << Value(QDate(2004, 5, 9)) << Value("d MMMM") << "9 мая";
        QTest::newRow("may nominative") << Value(QDate(2004, 5, 9)) << Value("MMMM") << "Май";
        QTest::newRow("weekday") << d << Value("dddd") << "пятница";
        QTest::newRow("short weekday") << d << Value("ddd") << "пт";
        QTest::newRow("sunday short") << Value(QDate(2004, 3, 7)) << Value("ddd") << "вс";
        QTest::newRow("numbers") << d << Value("d.M.yy") << "5.3.04";
        // A single y gives the year without its century and without a leading zero: 2009 becomes
        // 9.
        QTest::newRow("one-digit year") << Value(QDate(2009, 1, 1)) << Value("y") << "9";
        QTest::newRow("short month") << d << Value("dd MMM") << "05 мар";
        QTest::newRow("year") << d << Value("yyyy") << "2004";
        // Letters in quotes are copied, so the d of day isn't replaced by the day number. A
        // doubled quote outside them gives one quote character: 5'3.
        QTest::newRow("quoted letters") << d << Value("'day' d''M") << "day 5'3";
        QTest::newRow("long weekday title") << d << Value("dddd, dd MMMM yyyy г.") << "пятница, 05 марта 2004 г.";
        QTest::newRow("date-time uses its date")
            << Value(DateTimes::make(kMarch5, QTime(14, 5))) << Value("dd.MM.yyyy") << "05.03.2004";
        // An empty date gives an empty text whatever the picture, so no separators or literal
        // letters are left standing.
        QTest::newRow("empty date") << Value::emptyDate() << Value("dd MMMM") << "";
        QTest::newRow("not a date") << Value("05.03.2004") << Value() << "";
    }
    void pictures()
    {
        QFETCH(Value, date);
        QFETCH(Value, picture);
        QFETCH(QString, expected);
        QCOMPARE(DateFormat(date, picture), expected);
    }

    // The kind selects one of several fixed layouts. Kind 0 writes the day without a leading zero,
    // kind 3 with one.
    void longDates_data()
    {
        QTest::addColumn<Value>("date");
        QTest::addColumn<Value>("kind");
        QTest::addColumn<QString>("expected");
        const Value d(kMarch5);
        const Value t(DateTimes::make(kMarch5, QTime(9, 7, 30)));
        QTest::newRow("0") << d << Value(0) << "5 марта 2004 г.";
        // A kind that is null or not a number counts as 0. The text "3" in the next row is
        // therefore not read as kind 3.
        QTest::newRow("missing kind") << d << Value() << "5 марта 2004 г.";
        QTest::newRow("kind not a number") << d << Value("3") << "5 марта 2004 г.";
        QTest::newRow("1") << d << Value(1) << "Март 2004 г.";
        QTest::newRow("2") << d << Value(2) << "2004";
        QTest::newRow("3") << d << Value(3) << "пятница, 05 марта 2004 г.";
        QTest::newRow("4") << d << Value(4) << "Март";
        QTest::newRow("5") << d << Value(5) << "Март";
        QTest::newRow("6") << d << Value(6) << "пятница";
        // Kind 7 adds hours and minutes, dropping the 30 seconds, but only for a date-time. A
        // plain date falls back to the short form, as an unknown kind does.
        QTest::newRow("7 date-time") << t << Value(7) << "пятница, 05 марта 2004 г. 09:07";
        QTest::newRow("7 plain date") << d << Value(7) << "05.03.2004";
        QTest::newRow("other kind") << d << Value(9) << "05.03.2004";
        QTest::newRow("date-time kind 0") << t << Value(0) << "5 марта 2004 г.";
        QTest::newRow("empty date") << Value::emptyDate() << Value(0) << "";
    }
    void longDates()
    {
        QFETCH(Value, date);
        QFETCH(Value, kind);
        QFETCH(QString, expected);
        QCOMPARE(LongDate(date, kind), expected);
    }

    // Both arguments are optional. A number given alone is taken as the kind and not as the date,
    // so LongDate(Value(2)) is the current year. A null date with a kind also means today.
    void longDateDefaultsToToday()
    {
        const QDate today = DateTimes::today();
        QCOMPARE(LongDate(), LongDate(Value(today), Value(0)));
        QCOMPARE(LongDate(Value(2)), QString::number(today.year()));
        QCOMPARE(LongDate(Value(), Value(6)), LongDate(Value(today), Value(6)));
    }

    // One number column serves months and weekdays, so rows 8 to 12 have a month but an empty
    // weekday.
    void names_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("nominative");
        QTest::addColumn<QString>("genitive");
        QTest::addColumn<QString>("weekday");
        // Weekdays count from Sunday as 1, unlike QDate::dayOfWeek(), where Monday is 1 and Sunday
        // 7.
        QTest::newRow("1") << 1 << "Январь"
                           << "Января"
                           << "воскресенье";
        QTest::newRow("2") << 2 << "Февраль"
                           << "Февраля"
                           << "понедельник";
        QTest::newRow("3") << 3 << "Март"
                           << "Марта"
                           << "вторник";
        QTest::newRow("4") << 4 << "Апрель"
                           << "Апреля"
                           << "среда";
        QTest::newRow("5") << 5 << "Май"
                           << "Мая"
                           << "четверг";
        QTest::newRow("6") << 6 << "Июнь"
                           << "Июня"
                           << "пятница";
        QTest::newRow("7") << 7 << "Июль"
                           << "Июля"
                           << "суббота";
        QTest::newRow("8") << 8 << "Август"
                           << "Августа"
                           << "";
        QTest::newRow("9") << 9 << "Сентябрь"
                           << "Сентября"
                           << "";
        QTest::newRow("10") << 10 << "Октябрь"
                            << "Октября"
                            << "";
        QTest::newRow("11") << 11 << "Ноябрь"
                            << "Ноября"
                            << "";
        QTest::newRow("12") << 12 << "Декабрь"
                            << "Декабря"
                            << "";
        // Numbers outside the range give empty texts; they don't wrap round to December or
        // January.
        QTest::newRow("0") << 0 << ""
                           << ""
                           << "";
        QTest::newRow("13") << 13 << ""
                            << ""
                            << "";
        QTest::newRow("-1") << -1 << ""
                            << ""
                            << "";
    }
    void names()
    {
        QFETCH(int, number);
        QFETCH(QString, nominative);
        QFETCH(QString, genitive);
        QFETCH(QString, weekday);
        // True asks for the nominative and false for the genitive. Both start with a capital here,
        // unlike the genitive inside a date picture.
        QCOMPARE(GetMonth(Value(number), Value(true)), nominative);
        QCOMPARE(GetMonth(Value(number), Value(false)), genitive);
        QCOMPARE(GetWeek(Value(number)), weekday);
    }

    void namesOfOtherValues()
    {
        // Only whole numbers name a month: 3.5 is not rounded, and the text "3" is not converted.
        QCOMPARE(GetMonth(Value::number("3.5"), Value(true)), QString());
        QCOMPARE(GetMonth(Value("3"), Value(true)), QString());
        QCOMPARE(GetWeek(Value()), QString());
        // Without the second argument the genitive is returned.
        QCOMPARE(GetMonth(Value(3)), QString("Марта"));
    }

    // The month ends on its last day, but the expected end of a week is the Monday after it, so a
    // week is a range whose end is excluded.
    void periods_data()
    {
        QTest::addColumn<Value>("date");
        QTest::addColumn<Value>("bom");
        QTest::addColumn<Value>("eom");
        QTest::addColumn<Value>("bow");
        QTest::addColumn<Value>("eow");
        const auto dt = [](int y, int m, int d, QTime t) { return Value(DateTimes::make(QDate(y, m, d), t)); };
        // Sunday closes the week: 7 March belongs to the week begun on 1 March, and its end is the
        // very next day.
        QTest::newRow("sunday") << Value(QDate(2004, 3, 7)) << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 31))
                                << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 8));
        // A Monday is the start of its own week, and the end is seven days later, not the same
        // day.
        QTest::newRow("monday") << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 31))
                                << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 8));
        QTest::newRow("leap february") << Value(QDate(2004, 2, 15)) << Value(QDate(2004, 2, 1))
                                       << Value(QDate(2004, 2, 29)) << Value(QDate(2004, 2, 9))
                                       << Value(QDate(2004, 2, 16));
        // 1 January 2005 is a Saturday, so its week starts in the old year while its month starts
        // on the day itself.
        QTest::newRow("week across the year")
            << Value(QDate(2005, 1, 1)) << Value(QDate(2005, 1, 1)) << Value(QDate(2005, 1, 31))
            << Value(QDate(2004, 12, 27)) << Value(QDate(2005, 1, 3));
        // Month bounds of a date-time are date-times, from 00:00:00 to 23:59:59, so that the last
        // day is covered in full. Week bounds are plain dates even then.
        QTest::newRow("date-time") << dt(2004, 3, 5, QTime(14, 5)) << dt(2004, 3, 1, QTime(0, 0))
                                   << dt(2004, 3, 31, QTime(23, 59, 59)) << Value(QDate(2004, 3, 1))
                                   << Value(QDate(2004, 3, 8));
        QTest::newRow("date text") << Value("05.03.2004") << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 31))
                                   << Value(QDate(2004, 3, 1)) << Value(QDate(2004, 3, 8));
        // Text that can't be read as a date gives empty dates. It doesn't fall back to today, as
        // blank text does.
        QTest::newRow("text that is no date")
            << Value("завтра") << Value::emptyDate() << Value::emptyDate() << Value::emptyDate() << Value::emptyDate();
    }
    void periods()
    {
        QFETCH(Value, date);
        QFETCH(Value, bom);
        QFETCH(Value, eom);
        QFETCH(Value, bow);
        QFETCH(Value, eow);
        QCOMPARE(BOM(date), bom);
        QCOMPARE(EOM(date), eom);
        QCOMPARE(BOW(date), bow);
        QCOMPARE(EOW(date), eow);
    }

    void periodsDefaultToToday()
    {
        const QDate today = DateTimes::today();
        // Null, an empty date and blank text all stand for today.
        for (const Value& none : {Value(), Value::emptyDate(), Value("  ")}) {
            QCOMPARE(BOM(none).toDate(), QDate(today.year(), today.month(), 1));
            QCOMPARE(EOM(none).toDate(), QDate(today.year(), today.month(), today.daysInMonth()));
            QCOMPARE(BOW(none).toDate().dayOfWeek(), 1);
            QCOMPARE(EOW(none).toDate(), BOW(none).toDate().addDays(7));
            // Today lies on or after the start and strictly before the end, which also holds when
            // today is a Monday.
            QVERIFY(BOW(none).toDate() <= today && today < EOW(none).toDate());
        }
        // An empty date-time is replaced by today too, but stays a date-time, so the month still
        // ends at the last second.
        QCOMPARE(EOM(Value::emptyDateTime()).toDateTime().time(), QTime(23, 59, 59));
    }

    void years()
    {
        QCOMPARE(BOY(Value(kMarch5)), Value(QDate(2004, 1, 1)));
        QCOMPARE(EOY(Value(kMarch5)), Value(QDate(2004, 12, 31)));
        // The time is dropped: year bounds are plain dates even for a date-time, unlike month
        // bounds.
        QCOMPARE(BOY(Value(DateTimes::make(kMarch5, QTime(12, 0)))), Value(QDate(2004, 1, 1)));
        QCOMPARE(EOY(Value(DateTimes::make(kMarch5, QTime(12, 0)))), Value(QDate(2004, 12, 31)));
        // No default: an empty date stays empty.
        QCOMPARE(BOY(Value::emptyDate()), Value::emptyDate());
        // Null also gives an empty date here, where BOM and EOM would take today.
        QCOMPARE(EOY(Value()), Value::emptyDate());
    }
};

QTEST_APPLESS_MAIN(TestRussianDates)
#include "tst_russiandates.moc"
