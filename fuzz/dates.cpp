// Dates and times as the user and files write them. Every style of HvFormat
// reads back through HvDate and HvTime as the value it was made from (the
// day-first numeric style where the day cannot be a month, the two-digit
// year in its window 1930-2029), and any text reads as a valid value with
// its parts in range, or as an invalid one.
#include "fuzz/support/FuzzSeeds.h"
#include "base/hv/HvDate.h"
#include "base/hv/HvFormat.h"

#include <cstdlib>
#include <cstring>

namespace {

void CheckParts(const HvOleDateTime& v)
{
    if (!v.IsValid())
        return;
    if (v.Year() < 100 || v.Year() > 9999 || v.Month() < 1 || v.Month() > 12 || v.Day() < 1 || v.Day() > 31 ||
        v.Hour() < 0 || v.Hour() > 23 || v.Minute() < 0 || v.Minute() > 59 || v.Second() < 0 || v.Second() > 59 ||
        v.DayOfWeek() < 1 || v.DayOfWeek() > 7 || v.DayOfYear() < 1 || v.DayOfYear() > 366)
        std::abort();
    HvOleDateTime again;
    if (!again.SetDateTime(v.Year(), v.Month(), v.Day(), v.Hour(), v.Minute(), v.Second()) || !(again == v))
        std::abort(); // the parts make the value again
}

void DateStyles(int year, int month, int day)
{
    const HvDate date(month, day, year);
    if (!date.IsValid())
        return;
    for (int style = HvFormat::kDayMonthYear; style <= HvFormat::kWeekdayMonthNameDayYear; ++style) {
        if (style == HvFormat::kDayMonthYear && day <= 12 && day != month)
            continue; // "4/7/2012" is a month-first date too
        if (style == HvFormat::kMonthDayYear2 && (year < 1930 || year > 2029))
            continue;
        const HvFormat text(date, HvFormat::eDate(style));
        const HvDate back(text);
        if (!back.IsValid() || back.Year() != year || back.Month() != month || back.Day() != day)
            std::abort();
    }
}

void TimeStyles(int hour, int minute, int second)
{
    const HvTime time(hour, minute, second);
    if (!time.IsValid())
        return;
    for (int style = HvFormat::kHourMinSec; style <= HvFormat::kHourMin12; ++style) {
        const bool seconds = style == HvFormat::kHourMinSec || style == HvFormat::kHourMinSec12;
        const HvFormat text(time, HvFormat::eTime(style));
        const HvTime back(text);
        if (!back.IsValid() || back.Hour() != hour || back.Min() != minute || back.Sec() != (seconds ? second : 0))
            std::abort();
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // First byte even: the rest is text; odd: year (2 bytes), month, day,
    // hour, minute, second.
    std::vector<std::string> seeds;
    for (const char* text : {"7/4/2012", "4.7.2012", "2012-07-04T21:05:09", "Jul 4, 2012 9:05 PM", "Wednesday, July 4, 2012",
                             "13/2/2012", "2/30/2012", "12:00 am", "0:00:00.5", "31 Dec 9999 23:59:59", "1/1/100",
                             "99999999999999999999/1/1", "Jul", "pm 7", "T12:30"})
        seeds.push_back(std::string(1, '\0') + text);
    auto parts = [](int year, int month, int day, int hour, int minute, int second) {
        std::string s(1, '\x01');
        s += static_cast<char>(year & 0xFF);
        s += static_cast<char>(year >> 8);
        for (int v : {month, day, hour, minute, second})
            s += static_cast<char>(v);
        return s;
    };
    seeds.push_back(parts(2012, 7, 4, 21, 5, 9));
    seeds.push_back(parts(1899, 12, 30, 0, 0, 0));
    seeds.push_back(parts(2000, 2, 29, 12, 0, 59));
    seeds.push_back(parts(100, 1, 13, 0, 59, 1));
    seeds.push_back(parts(9999, 12, 31, 23, 59, 59));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        uint8_t p[7] = {};
        std::memcpy(p, data + 1, std::min<size_t>(size - 1, sizeof p));
        const int year = 100 + (p[0] | p[1] << 8) % 9900;
        DateStyles(year, 1 + p[2] % 12, 1 + p[3] % 31);
        TimeStyles(p[4] % 24, p[5] % 60, p[6] % 60);
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    for (auto what : {HvOleDateTime::eParse::DateAndTime, HvOleDateTime::eParse::DateOnly, HvOleDateTime::eParse::TimeOnly}) {
        HvOleDateTime v;
        const bool ok = v.Parse(text.c_str(), what);
        if (ok != v.IsValid())
            std::abort();
        CheckParts(v);
    }
    const HvDate date(text.c_str());
    CheckParts(date.Value());
    if (date.IsValid()) {
        // A date read from text reads back from its own long form.
        const HvDate again(HvFormat(date, HvFormat::kMonthNameDayYear));
        if (!again.IsValid() || again.Year() != date.Year() || again.Month() != date.Month() || again.Day() != date.Day())
            std::abort();
    }
    const HvTime time(text.c_str());
    CheckParts(time.Value());
    return 0;
}
