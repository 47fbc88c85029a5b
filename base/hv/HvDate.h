#pragma once
// Calendar dates and times of day of the base library, and the automation date
// value both are made of.
#include <ctime>

// A point in time as the automation date stores it: days since 30 December
// 1899 as a double, the time of day as the fraction, and a status. Days before
// that origin are negative with a positive fraction (-1.25 is 29 December 1899,
// 6:00), so the number line is not the time line there; arithmetic and order
// go through the time line. Years 100 to 9999 are representable.
class HvOleDateTime {
public:
    enum eStatus : int { kValid = 0, kInvalid = 1, kNull = 2 };

    HvOleDateTime() = default; // 30 December 1899, midnight, valid
    explicit HvOleDateTime(double value, eStatus status = kValid);

    static HvOleDateTime Now();                // local date and time
    static HvOleDateTime FromTime(std::time_t time); // local date and time, to the second

    // Each setter makes the value valid, or invalid (value 0) when a part is
    // out of range; SetDate leaves time of day zero, SetTime leaves no date.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDate(int year, int month, int day);
    bool SetTime(int hour, int minute, int second);

    // Reads text as the user's date and time forms (see HvDate.cpp for the
    // forms accepted). Unreadable text makes the value invalid.
    enum class eParse { DateAndTime, DateOnly, TimeOnly };
    bool Parse(const char *text, eParse what = eParse::DateAndTime);

    double Value() const { return m_value; }
    eStatus Status() const { return m_status; }
    void SetStatus(eStatus status) { m_status = status; }
    bool IsValid() const { return m_status == kValid; }

    // The parts; -1 when the value is not valid or out of range.
    int Year() const;
    int Month() const;     // 1..12
    int Day() const;       // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const; // 1 Sunday .. 7 Saturday
    int DayOfYear() const; // 1..366

    // All parts at once in the C library's layout (tm_year from 1900, tm_mon
    // from 0), for strftime; false, and tm untouched, when not valid.
    bool ToTm(std::tm& tm) const;

    // Moves the value by a span of days (fraction for the time of day) along
    // the time line; an invalid or null value stays as it is.
    HvOleDateTime& AddDays(double days);

    // Position on the time line in days from the origin (strictly monotonic
    // in time, unlike Value() before 1900).
    double Linear() const;

    bool operator==(const HvOleDateTime& other) const
    {
        return m_status == other.m_status && m_value == other.m_value;
    }

private:
    double m_value = 0.0;
    eStatus m_status = kValid;
};

// A calendar date; the time of day it may carry takes part in comparisons.
class HvDate {
public:
    HvDate();                                 // today, midnight
    explicit HvDate(std::time_t time);        // date and time of day of time
    HvDate(int month, int day, int year);     // invalid when impossible
    // The bool and char arguments are accepted and have no effect.
    explicit HvDate(const char *text, bool = false, char = '/');

    int Month() const { return m_value.Month(); }
    int Day() const { return m_value.Day(); }
    int Year() const { return m_value.Year(); }
    void MonthDayYear(int *month, int *day, int *year) const;

    // Each replaces one part and drops the time of day.
    HvDate& SetMonth(int month);
    HvDate& SetDay(int day);
    HvDate& SetYear(int year);
    HvDate& SetMonthDayYear(int month, int day, int year);

    bool IsValid() const { return m_value.IsValid(); }
    bool IsEmpty() const { return Month() + Day() + Year() == 0; }
    bool IsEqual(int month, int day) const; // same month and day, any year
    bool IsEqual(const HvDate& other) const;

    // A new date from this one's month, day and year (time of day dropped).
    HvDate operator+(int days) const;
    HvDate operator-(int days) const;
    // These keep the time of day.
    HvDate& operator+=(int days);
    HvDate& operator-=(int days);
    HvDate& operator++();
    HvDate& operator--();

    // Order of the stored values; < and <= are the strict and non-strict
    // mirrors of > and >=, so dates sort.
    bool operator>(const HvDate& other) const;
    bool operator>=(const HvDate& other) const;
    bool operator<(const HvDate& other) const { return other > *this; }
    bool operator<=(const HvDate& other) const { return other >= *this; }
    bool operator==(const HvDate& other) const { return m_value == other.m_value; }

    const HvOleDateTime& Value() const { return m_value; }
    HvOleDateTime& Value() { return m_value; }

private:
    HvOleDateTime m_value;
};

// A time of day. The value made from the clock keeps today's date, which the
// order operators see and == does not.
class HvTime {
public:
    HvTime();                                 // now, with today's date
    explicit HvTime(std::time_t time);        // hour, minute and second of time
    HvTime(int hour, int min, int sec);       // invalid when impossible
    // The char argument is accepted and has no effect.
    explicit HvTime(const char *text, char = ':');

    int Hour() const { return m_value.Hour(); }
    int Min() const { return m_value.Minute(); }
    int Sec() const { return m_value.Second(); }
    void HourMinSec(int *hour, int *min, int *sec) const;

    // Out-of-range parts wrap to one end: 24 or more hours become 0, a
    // negative hour 23; minutes and seconds likewise at 60 and 59.
    HvTime& SetHour(int hour);
    HvTime& SetMin(int min);
    HvTime& SetSec(int sec);
    HvTime& SetHourMinSec(int hour, int min, int sec);

    bool IsValid() const { return m_value.IsValid(); }
    bool IsEmpty() const { return Hour() + Min() + Sec() == 0; }

    // A new time: this one moved by other's hours, minutes and seconds,
    // wrapped around midnight.
    HvTime operator+(const HvTime& other) const;
    HvTime operator-(const HvTime& other) const;
    // These move the value itself; its date may change.
    HvTime& operator+=(const HvTime& other);
    HvTime& operator-=(const HvTime& other);

    bool operator>(const HvTime& other) const;  // stored values, date included
    bool operator<(const HvTime& other) const { return other > *this; }
    bool operator==(const HvTime& other) const; // hour, minute and second
    bool operator>=(const HvTime& other) const { return *this == other || *this > other; }
    bool operator<=(const HvTime& other) const { return *this == other || *this < other; }

    const HvOleDateTime& Value() const { return m_value; }
    HvOleDateTime& Value() { return m_value; }

private:
    double SpanDays() const; // hour, minute and second as a span of days
    HvOleDateTime m_value;
};
