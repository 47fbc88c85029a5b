// Calendar dates and times of day: validity, parts, day and time arithmetic, order and reading text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/hv/HvDate.h"

namespace {

struct Ymd {
    int month, day, year;
};

void ExpectDate(const HvDate& date, Ymd expected)
{
    EXPECT_TRUE(date.IsValid());
    EXPECT_EQ(date.Month(), expected.month);
    EXPECT_EQ(date.Day(), expected.day);
    EXPECT_EQ(date.Year(), expected.year);
}

void ExpectTime(const HvTime& time, int hour, int min, int sec)
{
    EXPECT_TRUE(time.IsValid());
    EXPECT_EQ(time.Hour(), hour);
    EXPECT_EQ(time.Min(), min);
    EXPECT_EQ(time.Sec(), sec);
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace

TEST(HvDate, ValidityOfMonthDayYear)
{
    struct Case {
        const char *name;
        Ymd date;
        bool valid;
    };
    const Case cases[] = {
        { "29 February of a common year", { 2, 29, 2011 }, false },
        { "29 February of a leap year", { 2, 29, 2012 }, true },
        { "29 February 1900 (century)", { 2, 29, 1900 }, false },
        { "29 February 2000 (400 years)", { 2, 29, 2000 }, true },
        { "31 April", { 4, 31, 2012 }, false },
        { "month 13", { 13, 1, 2012 }, false },
        { "month 0", { 0, 1, 2012 }, false },
        { "day 0", { 1, 0, 2012 }, false },
        { "year 99 is below the range", { 1, 1, 99 }, false },
        { "first representable day", { 1, 1, 100 }, true },
        { "last representable day", { 12, 31, 9999 }, true },
        { "year 10000", { 1, 1, 10000 }, false },
        { "before the origin day", { 7, 4, 1776 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HvDate date(c.date.month, c.date.day, c.date.year);
        EXPECT_EQ(date.IsValid(), c.valid);
        if (c.valid) {
            ExpectDate(date, c.date);
        } else {
            EXPECT_EQ(date.Month(), -1);
            EXPECT_EQ(date.Day(), -1);
            EXPECT_EQ(date.Year(), -1);
        }
    }
}

TEST(HvDate, MonthDayYearSkipsNullPointers)
{
    const HvDate date(7, 4, 2012);
    int month = 0, year = 0;
    date.MonthDayYear(&month, nullptr, &year);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, 2012);
}

TEST(HvDate, DayArithmetic)
{
    struct Case {
        const char *name;
        Ymd start;
        int days;
        Ymd expected;
    };
    const Case cases[] = {
        { "into a new year", { 12, 31, 2011 }, 1, { 1, 1, 2012 } },
        { "back to 29 February", { 3, 1, 2012 }, -1, { 2, 29, 2012 } },
        { "back over the origin day", { 12, 30, 1899 }, -1, { 12, 29, 1899 } },
        { "before the origin, forward", { 12, 29, 1899 }, 2, { 12, 31, 1899 } },
        { "from 1900 to before the origin", { 1, 1, 1900 }, -3, { 12, 29, 1899 } },
        { "a leap year long", { 1, 1, 2012 }, 366, { 1, 1, 2013 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HvDate start(c.start.month, c.start.day, c.start.year);
        ExpectDate(start + c.days, c.expected);
        ExpectDate(start - (-c.days), c.expected);
        HvDate moved = start;
        moved += c.days;
        ExpectDate(moved, c.expected);
    }
}

TEST(HvDate, PlusDropsTheTimeOfDayAndPlusEqualsKeepsIt)
{
    const HvDate noon(LocalTime(2012, 7, 4, 12, 0, 0));
    ASSERT_EQ(noon.Value().Hour(), 12);

    const HvDate next = noon + 1;
    ExpectDate(next, { 7, 5, 2012 });
    EXPECT_EQ(next.Value().Hour(), 0);

    HvDate moved = noon;
    ++moved;
    ExpectDate(moved, { 7, 5, 2012 });
    EXPECT_EQ(moved.Value().Hour(), 12);
    --moved;
    --moved;
    ExpectDate(moved, { 7, 3, 2012 });
    EXPECT_EQ(moved.Value().Hour(), 12);
}

TEST(HvDate, InvalidDateStaysInvalidUnderArithmetic)
{
    HvDate bad(2, 30, 2012);
    EXPECT_FALSE((bad + 1).IsValid());
    bad += 1;
    EXPECT_FALSE(bad.IsValid());
    // Past the last representable day.
    EXPECT_FALSE((HvDate(12, 31, 9999) + 1).IsValid());
}

TEST(HvDate, SettersReplaceOnePart)
{
    HvDate date(LocalTime(2012, 3, 30, 15, 0, 0));
    date.SetDay(15);
    ExpectDate(date, { 3, 15, 2012 });
    EXPECT_EQ(date.Value().Hour(), 0);
    date.SetYear(2013);
    ExpectDate(date, { 3, 15, 2013 });
    date.SetMonth(11);
    ExpectDate(date, { 11, 15, 2013 });
    date.SetMonthDayYear(2, 29, 2012);
    ExpectDate(date, { 2, 29, 2012 });
    // Impossible combinations make the date invalid.
    EXPECT_FALSE(HvDate(2, 29, 2012).SetYear(2011).IsValid());
    EXPECT_FALSE(HvDate(3, 30, 2012).SetMonth(2).IsValid());
}

TEST(HvDate, IsEqualIgnoresTheYear)
{
    EXPECT_TRUE(HvDate(5, 4, 2010).IsEqual(HvDate(5, 4, 2012)));
    EXPECT_FALSE(HvDate(5, 4, 2010).IsEqual(HvDate(4, 5, 2010)));
    EXPECT_TRUE(HvDate(12, 25, 1999).IsEqual(12, 25));
    EXPECT_FALSE(HvDate(12, 25, 1999).IsEqual(12, 24));
    EXPECT_FALSE(HvDate(2, 30, 2012).IsEqual(-1, -1));
}

TEST(HvDate, IsEmptyOnlyForPartsAddingUpToZero)
{
    EXPECT_FALSE(HvDate(1, 1, 2000).IsEmpty());
    EXPECT_FALSE(HvDate(2, 30, 2012).IsEmpty()); // three -1 parts
}

TEST(HvDate, EqualDatesOrderAsEqual)
{
    const HvDate a(7, 4, 2012);
    const HvDate b(7, 4, 2012);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(a <= b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a >= b);

    const HvDate later(7, 5, 2012);
    EXPECT_TRUE(a < later);
    EXPECT_TRUE(a <= later);
    EXPECT_FALSE(later < a);
    EXPECT_FALSE(later <= a);
    EXPECT_TRUE(later > a);
}

TEST(HvDate, OrderFollowsTheTimeLineBeforeTheOrigin)
{
    // -1.25 is 29 December 1899 at 6:00, later than -1.0 (the same day at
    // midnight) although the number is smaller.
    HvDate morning;
    morning.Value() = HvOleDateTime(-1.25);
    const HvDate midnight(12, 29, 1899);
    EXPECT_TRUE(morning > midnight);
    EXPECT_TRUE(midnight < morning);
    EXPECT_EQ(morning.Value().Hour(), 6);
    ExpectDate(morning, { 12, 29, 1899 });
}

TEST(HvDate, SortsWithDuplicates)
{
    std::vector<HvDate> dates;
    for (int i = 0; i < 40; ++i)
        dates.push_back(HvDate(1 + i % 3, 1 + i % 5, 1899 + i % 2));
    std::sort(dates.begin(), dates.end());
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
    for (std::size_t i = 1; i < dates.size(); ++i)
        EXPECT_TRUE(dates[i - 1] <= dates[i]);
}

TEST(HvDate, ClockConstructors)
{
    const HvDate today;
    EXPECT_TRUE(today.IsValid());
    EXPECT_GE(today.Year(), 2024);
    EXPECT_EQ(today.Value().Value(), std::floor(today.Value().Value()));

    const HvDate at(LocalTime(2012, 7, 4, 9, 5, 7));
    ExpectDate(at, { 7, 4, 2012 });
    EXPECT_EQ(at.Value().Hour(), 9);
    EXPECT_EQ(at.Value().Minute(), 5);
    EXPECT_EQ(at.Value().Second(), 7);
}

TEST(HvDate, ReadsText)
{
    struct Case {
        const char *text;
        Ymd expected;
    };
    const Case cases[] = {
        { "7/4/2012", { 7, 4, 2012 } },
        { "07/04/12", { 7, 4, 2012 } },
        { "13/2/2012", { 2, 13, 2012 } }, // only day first makes a date
        { "7/13/2012", { 7, 13, 2012 } }, // only month first makes a date
        { "7-4-2012", { 7, 4, 2012 } },
        { "1/1/29", { 1, 1, 2029 } },
        { "1/1/30", { 1, 1, 1930 } },
        { "2012-07-04", { 7, 4, 2012 } },
        { "2012/7/4", { 7, 4, 2012 } },
        { "July 4, 2012", { 7, 4, 2012 } },
        { "jul 4 2012", { 7, 4, 2012 } },
        { "Jul. 4, 2012", { 7, 4, 2012 } },
        { "4 July 2012", { 7, 4, 2012 } },
        { "4-Jul-2012", { 7, 4, 2012 } },
        { "2012 Jul 4", { 7, 4, 2012 } },
        { "Sept 9, 2012", { 9, 9, 2012 } },
        { "Wed, Jul 4, 2012", { 7, 4, 2012 } },
        { "Wednesday, July 4, 2012", { 7, 4, 2012 } },
        { "July 2012", { 7, 1, 2012 } },
        { "  7/4/2012  ", { 7, 4, 2012 } },
        { "7/4/2012 10:30 PM", { 7, 4, 2012 } },
        { "2012-07-04T08:09:10", { 7, 4, 2012 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HvDate date(c.text);
        ExpectDate(date, c.expected);
        EXPECT_EQ(date.Value().Hour(), 0); // a date only
    }
}

TEST(HvDate, ReadsMonthAndDayInTheCurrentYear)
{
    const HvDate date("7/4");
    ExpectDate(date, { 7, 4, HvDate().Year() });
}

TEST(HvDate, UnreadableTextIsInvalid)
{
    const char *const texts[] = { "", "   ", "hello", "13/13/2012", "2/30/2012", "7/4/2012/5",
        "1/1/99999", "12345678901/1/1", "7/4/2012 #", "Jul Aug 2012", "Tuesday", "1/2/3/4",
        "\xff\xfe" };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(HvDate(text).IsValid());
    }
    EXPECT_FALSE(HvDate(nullptr).IsValid());
}

TEST(HvOleDateTime, CalendarParts)
{
    HvOleDateTime dt;
    ASSERT_TRUE(dt.SetDateTime(2012, 7, 4, 9, 5, 0));
    EXPECT_EQ(dt.DayOfWeek(), 4); // Wednesday
    EXPECT_EQ(dt.DayOfYear(), 186);
    std::tm tm {};
    ASSERT_TRUE(dt.ToTm(tm));
    char text[64];
    ASSERT_GT(std::strftime(text, sizeof text, "%A, %B %d, %Y %H:%M", &tm), 0u);
    EXPECT_STREQ(text, "Wednesday, July 04, 2012 09:05");

    HvOleDateTime lastDay;
    ASSERT_TRUE(lastDay.SetDate(2012, 12, 31));
    EXPECT_EQ(lastDay.DayOfYear(), 366);
    EXPECT_EQ(HvOleDateTime().DayOfWeek(), 7); // 30 December 1899, a Saturday
}

TEST(HvOleDateTime, ValuesThatAreNotDatesAreInvalid)
{
    EXPECT_FALSE(HvOleDateTime(std::numeric_limits<double>::quiet_NaN()).IsValid());
    EXPECT_FALSE(HvOleDateTime(std::numeric_limits<double>::infinity()).IsValid());
    EXPECT_FALSE(HvOleDateTime(1e12).IsValid());
    const HvOleDateTime null(0.0, HvOleDateTime::kNull);
    EXPECT_EQ(null.Status(), HvOleDateTime::kNull);
    EXPECT_EQ(null.Year(), -1);
    std::tm tm {};
    EXPECT_FALSE(null.ToTm(tm));
}

TEST(HvOleDateTime, RoundsToTheNearestSecond)
{
    // 10:00:00 less a sliver of binary noise still reads as 10:00:00.
    const HvOleDateTime dt(41094.0 + 10.0 / 24.0 - 1e-9);
    EXPECT_EQ(dt.Hour(), 10);
    EXPECT_EQ(dt.Minute(), 0);
    EXPECT_EQ(dt.Second(), 0);
}

TEST(HvTime, ValidityOfHourMinSec)
{
    struct Case {
        const char *name;
        int hour, min, sec;
        bool valid;
    };
    const Case cases[] = {
        { "midnight", 0, 0, 0, true },
        { "last second", 23, 59, 59, true },
        { "hour 24", 24, 0, 0, false },
        { "minute 60", 0, 60, 0, false },
        { "second 60", 0, 0, 60, false },
        { "negative hour", -1, 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HvTime time(c.hour, c.min, c.sec);
        EXPECT_EQ(time.IsValid(), c.valid);
        if (c.valid)
            ExpectTime(time, c.hour, c.min, c.sec);
        else
            EXPECT_EQ(time.Hour(), -1);
    }
}

TEST(HvTime, SettersWrapAtTheEnds)
{
    struct Case {
        const char *name;
        void (*apply)(HvTime&);
        int hour, min, sec;
    };
    const Case cases[] = {
        { "hour 24 becomes 0", [](HvTime& t) { t.SetHour(24); }, 0, 20, 30 },
        { "hour -1 becomes 23", [](HvTime& t) { t.SetHour(-1); }, 23, 20, 30 },
        { "hour 5", [](HvTime& t) { t.SetHour(5); }, 5, 20, 30 },
        { "minute -1 becomes 59", [](HvTime& t) { t.SetMin(-1); }, 10, 59, 30 },
        { "minute 60 becomes 0", [](HvTime& t) { t.SetMin(60); }, 10, 0, 30 },
        { "second 75 becomes 0", [](HvTime& t) { t.SetSec(75); }, 10, 20, 0 },
        { "second -5 becomes 59", [](HvTime& t) { t.SetSec(-5); }, 10, 20, 59 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvTime time(10, 20, 30);
        c.apply(time);
        ExpectTime(time, c.hour, c.min, c.sec);
    }
}

TEST(HvTime, IsEmptyAtMidnight)
{
    EXPECT_TRUE(HvTime(0, 0, 0).IsEmpty());
    EXPECT_FALSE(HvTime(0, 0, 1).IsEmpty());
}

TEST(HvTime, SumsWrapAroundMidnight)
{
    ExpectTime(HvTime(23, 30, 0) + HvTime(1, 0, 0), 0, 30, 0);
    ExpectTime(HvTime(0, 30, 0) - HvTime(1, 0, 0), 23, 30, 0);
    ExpectTime(HvTime(10, 59, 59) + HvTime(0, 0, 1), 11, 0, 0);
    // The sum is a time of day without a date.
    EXPECT_LT((HvTime(23, 30, 0) + HvTime(1, 0, 0)).Value().Value(), 1.0);
}

TEST(HvTime, PlusEqualsMovesIntoTheNextDay)
{
    HvTime time(23, 30, 0);
    time += HvTime(1, 0, 0);
    ExpectTime(time, 0, 30, 0);
    EXPECT_GE(time.Value().Value(), 1.0);
    time -= HvTime(1, 0, 0);
    ExpectTime(time, 23, 30, 0);
    EXPECT_LT(time.Value().Value(), 1.0);
}

TEST(HvTime, EqualTimesOrderAsEqual)
{
    const HvTime a(10, 0, 0);
    const HvTime b(10, 0, 0);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_TRUE(a < HvTime(10, 0, 1));
    EXPECT_FALSE(HvTime(10, 0, 1) <= a);

    std::vector<HvTime> times;
    for (int i = 0; i < 30; ++i)
        times.push_back(HvTime(i % 4, (i * 7) % 3, 0));
    std::sort(times.begin(), times.end());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
}

TEST(HvTime, ClockConstructors)
{
    const HvTime now;
    EXPECT_TRUE(now.IsValid());
    EXPECT_GT(now.Value().Value(), 40000.0); // keeps today's date

    const HvTime at(LocalTime(2012, 7, 4, 9, 5, 7));
    ExpectTime(at, 9, 5, 7);
    EXPECT_LT(at.Value().Value(), 1.0); // no date
    // Equal by hour, minute and second; the dated value orders later.
    HvTime dated(9, 5, 7);
    dated.Value().AddDays(41094.0); // 4 July 2012
    EXPECT_TRUE(at == dated);
    EXPECT_TRUE(dated > at);
    EXPECT_TRUE(dated >= at);
}

TEST(HvTime, ReadsText)
{
    struct Case {
        const char *text;
        int hour, min, sec;
    };
    const Case cases[] = {
        { "10:30", 10, 30, 0 },
        { "10:30:15", 10, 30, 15 },
        { "10:30:15.75", 10, 30, 15 },
        { "10:30 PM", 22, 30, 0 },
        { "10:30pm", 22, 30, 0 },
        { "12:00 AM", 0, 0, 0 },
        { "12:00 PM", 12, 0, 0 },
        { "9 AM", 9, 0, 0 },
        { "9 p", 21, 0, 0 },
        { "7/4/2012 22:15:01", 22, 15, 1 },
        { "2012-07-04T08:09:10", 8, 9, 10 },
        { "7/4/2012", 0, 0, 0 }, // a date alone is midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HvTime time(c.text);
        ExpectTime(time, c.hour, c.min, c.sec);
        EXPECT_LT(time.Value().Value(), 1.0); // a time only
    }
}

TEST(HvTime, UnreadableTextIsInvalid)
{
    const char *const texts[] = { "", "abc", "25:00", "10:61", "10:30:60", "13:00 PM", "0:10 AM",
        "10:30 xm" };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(HvTime(text).IsValid());
    }
}
