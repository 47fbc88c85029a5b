/*
 * Converts between calendar parts, text and the stored automation number, and builds the date and
 * time classes on that. The setters turn checked parts into a day number with a fraction, and the
 * part readers all go through Split, which rounds to whole seconds. Arithmetic and ordering first
 * map the number to a linear time line, because a stored number before the origin day carries its
 * time of day with the opposite sign. Parse runs in a fixed order: split into tokens, take out the
 * time, then read what is left as a date. HvDate and HvTime each hold one HvOleDateTime and report
 * a failure through its status rather than by an exception of their own.
 */
#include "base/hv/HvDate.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PfCalendar.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"

namespace {

// A double, so that dividing a whole number of seconds by it keeps the fraction.
constexpr double kSecondsPerDay = 86400.0;
// Unix day 0 (1 January 1970) is automation day 25569.
constexpr int64_t kUnixEpochDay = 25569;
// 1 January 100 and 31 December 9999, the representable range.
constexpr int64_t kMinDay = -657434;
constexpr int64_t kMaxDay = 2958465;

// The platform calendar counts days from 1 January 1970, so callers add or subtract kUnixEpochDay
// to move between its numbers and stored day numbers.
int64_t DaysFromCivil(int64_t y, int m, int d) { return PfDaysFromCivil(y, m, d); }
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) { PfCivilFromDays(z, y, m, d); }
int DaysInMonth(int year, int month) { return PfDaysInMonth(year, month); }

// The order of the tests matters: the month is known to be 1 to 12 before DaysInMonth is asked
// about it. Callers may therefore pass any integers, including the -1 that the part readers give
// for an invalid value.
bool IsDateInRange(int year, int month, int day)
{
    return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1
        && day <= DaysInMonth(year, month);
}

// Second 60 is refused, which is why FromTime lowers a leap second before it calls a setter.
bool IsTimeInRange(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// The stored number of a day and a second of that day.
double ValueOf(int64_t day, int64_t secondOfDay)
{
    // The fraction points away from zero on both sides of the origin. Day 2 at 6:00 gives 2.25,
    // and day -1 at 6:00 gives -1.25, not -0.75.
    const double fraction = static_cast<double>(secondOfDay) / kSecondsPerDay;
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

// Linear days back to the stored number.
double ValueFromLinear(double linear)
{
    // Rounding down keeps the fraction at zero or above, so it is the time of day on either side
    // of the origin. Linear -0.75 has day -1 and fraction 0.25, and is stored as -1.25.
    const double day = std::floor(linear);
    const double fraction = linear - day;
    return day >= 0 ? day + fraction : day - fraction;
}

// Inverse of ValueFromLinear for stored numbers: it turns the sign of the fraction round for
// negative days. -1.25 has day -1 and time 0.25, which gives -0.75 on the time line.
double LinearOf(double value)
{
    // From the origin on, the stored number and the time line are the same.
    if (value >= 0)
        return value;
    const double day = std::ceil(value); // toward zero
    return day + (day - value);
}

// The bounds lie one whole day outside the first and last day and are themselves excluded, so that
// each time of day on those two days passes. On the first day the fraction makes the number
// smaller: noon on 1 January 100 is -657434.5. NaN and infinities fail.
bool IsValueInRange(double value)
{
    return std::isfinite(value) && value > static_cast<double>(kMinDay) - 1.0
        && value < static_cast<double>(kMaxDay) + 1.0;
}

// The result of Split. Weekday runs from 1 for Sunday to 7 for Saturday and day of year starts at
// 1, unlike the zero-based fields of std::tm.
struct Parts {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// Splits a valid value, rounded to the nearest second as the stored number
// carries binary noise in its fraction.
bool Split(const HvOleDateTime& dt, Parts& p)
{
    // Tested before the rounding below, since llround has no usable result for NaN or for numbers
    // beyond its integer type.
    if (!dt.IsValid() || !IsValueInRange(dt.Value()))
        return false;
    const auto seconds = static_cast<int64_t>(std::llround(LinearOf(dt.Value()) * kSecondsPerDay));
    // Integer division rounds toward zero, so a moment before the origin needs the correction that
    // follows. Linear -0.75 is -64800 seconds: day 0 with remainder -64800 becomes day -1 with
    // 21600 seconds, which is 6:00.
    int64_t day = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --day;
    }
    // Checked again because rounding can cross midnight: a value less than half a second before
    // the end of 31 December 9999 rounds into a day that is out of range.
    if (day < kMinDay || day > kMaxDay)
        return false;
    int64_t year = 0;
    CivilFromDays(day - kUnixEpochDay, year, p.month, p.day);
    p.year = static_cast<int>(year);
    p.hour = static_cast<int>(secondOfDay / 3600);
    p.minute = static_cast<int>(secondOfDay / 60 % 60);
    p.second = static_cast<int>(secondOfDay % 60);
    // 30 December 1899 was a Saturday.
    p.dayOfWeek = static_cast<int>(((day % 7) + 7 + 6) % 7) + 1;
    // The distance from 1 January of the same year, plus one, so 1 January itself is day 1.
    p.dayOfYear = static_cast<int>(day - kUnixEpochDay - DaysFromCivil(year, 1, 1)) + 1;
    return true;
}

// Shared body of the single-part readers: the member pointer picks the field, and -1 stands for a
// value that Split refuses. p is read only after Split has filled it.
int PartOf(const HvOleDateTime& dt, int Parts::*part)
{
    Parts p;
    return Split(dt, p) ? p.*part : -1;
}

// ---------------------------------------------------------------------------
// Reading dates and times from text.
//
// Accepted, case-insensitive, with any of "/", "-", ".", ",", blanks between
// the parts of a date:
//   month/day/year and month/day (the current year), in the order of day,
//   month and year in the user's short date (month first for en-US, day
//   first for de_DE, ...);
//   year-month-day when the first number has three or more digits (ISO);
//   month names, English (full, three letters, "Sept") or the user's
//   locale's, before or after the day: "July 4, 2012", "4 Jul 2012",
//   "Jul 2012" (the first of the month);
//   a leading weekday name, which is skipped ("Wed, Jul 4, 2012");
//   two-digit years 00-29 as 2000-2029, 30-99 as 1930-1999.
// A time is hour:minute[:second[.fraction]] with an optional AM/PM (or A/P,
// or the locale's designators), or an hour followed by one of them; an ISO
// "T" may join date and time.

enum class TokenKind { Number, Word, Colon, Dot, Other };

// A word or number as written, without its position. The number of digits is kept in text because
// later steps tell "12" from "2012" by length as well as by value.
struct Token {
    TokenKind kind;
    std::string text; // digits or lower-case word
};

// Cuts text into tokens and returns false at a character no date or time form uses. Slashes,
// hyphens, commas and blanks leave no token, so "2012-07-04" and "2012/07/04" look the same to the
// later steps.
bool Tokenize(std::string_view text, std::vector<Token>& tokens)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // The character functions are undefined for negative values, which a plain char above 0x7F
        // can have.
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c)) {
            std::size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            // More than nine digits fit no part and could overflow int.
            if (j - i > 9)
                return false;
            // At most nine digits get here, so the std::stoi calls further on can neither overflow
            // nor meet an empty or non-numeric text.
            tokens.push_back({ TokenKind::Number, std::string(text.substr(i, j - i)) });
            i = j;
        } else if (std::isalpha(c) || c >= 0x80) {
            // Bytes from 0x80 up count as letters, so a locale name with accented or non-Latin
            // characters stays one word.
            std::size_t j = i;
            while (j < text.size()
                && (std::isalpha(static_cast<unsigned char>(text[j]))
                    || static_cast<unsigned char>(text[j]) >= 0x80))
                ++j;
            tokens.push_back({ TokenKind::Word, PfTextCodec::MakeLower(text.substr(i, j - i)) });
            i = j;
        } else if (c == ':') {
            tokens.push_back({ TokenKind::Colon, ":" });
            ++i;
        } else if (c == '.') {
            // Unlike the other separators a dot stays a token, because the time reader needs it to
            // recognize a fraction of a second. The date reader skips it.
            tokens.push_back({ TokenKind::Dot, "." });
            ++i;
        } else if (c == '/' || c == '-' || c == ',' || std::isspace(c)) {
            ++i; // date separators and blanks only delimit
        } else {
            return false;
        }
    }
    return true;
}

// A name of the user's locale as the tokenizer sees words: lower case, and
// without the dot that ends some abbreviations ("janv.").
bool IsLocaleName(const std::string& word, const std::string& name)
{
    std::string lowered = PfTextCodec::MakeLower(name);
    while (!lowered.empty() && lowered.back() == '.')
        lowered.pop_back();
    // An empty locale name matches nothing, so a locale without AM/PM designators adds no match.
    return !lowered.empty() && word == lowered;
}

// English names are always understood; the user's locale's names as well.
int MonthOfName(const std::string& word)
{
    // Returns 1 to 12, or 0 for a word that names no month. The three-letter test accepts "jul"
    // but not "juli", which has to come from the locale's names.
    static const char *const kMonths[12] = { "january", "february", "march", "april", "may",
        "june", "july", "august", "september", "october", "november", "december" };
    for (int m = 0; m < 12; ++m) {
        if (word == kMonths[m] || (word.size() == 3 && std::strncmp(kMonths[m], word.c_str(), 3) == 0))
            return m + 1;
    }
    if (word == "sept")
        return 9;
    // The locale is asked only after the English names have failed, so an English reading wins
    // when a word could be both.
    const PfLocale& locale = PfLocale::User();
    for (int m = 1; m <= 12; ++m) {
        if (IsLocaleName(word, locale.GetMonthName(m, false))
            || IsLocaleName(word, locale.GetMonthName(m, true)))
            return m;
    }
    return 0;
}

// Tells only whether the word is a weekday. Which day it names is not kept and not compared with
// the date.
bool IsWeekdayName(const std::string& word)
{
    static const char *const kDays[7] = { "sunday", "monday", "tuesday", "wednesday", "thursday",
        "friday", "saturday" };
    for (const char *day : kDays) {
        if (word == day || (word.size() == 3 && std::strncmp(day, word.c_str(), 3) == 0))
            return true;
    }
    const PfLocale& locale = PfLocale::User();
    for (int d = 0; d < 7; ++d) {
        if (IsLocaleName(word, locale.GetDayName(d, false))
            || IsLocaleName(word, locale.GetDayName(d, true)))
            return true;
    }
    return false;
}

// 0 none, 1 AM, 2 PM.
int MeridiemOf(const std::string& word)
{
    if (word == "am" || word == "a")
        return 1;
    if (word == "pm" || word == "p")
        return 2;
    // Reached only by words that are not one of the English forms above.
    const PfLocale& locale = PfLocale::User();
    if (IsLocaleName(word, locale.GetAmDesignator()))
        return 1;
    if (IsLocaleName(word, locale.GetPmDesignator()))
        return 2;
    return 0;
}

// YearMonthDay matters only for three numbers. With two numbers it is handled like MonthDayYear,
// month first.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The order of day, month and year in the user's short date picture
// ("M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"); quoted text is skipped.
DateOrder UserDateOrder()
{
    const std::string picture = PfLocale::User().GetShortDateFormat();
    // npos is the largest value of its type, so a letter missing from the picture sorts after
    // those found. If none is found, no comparison holds and the result is month, day, year.
    std::size_t day = std::string::npos, month = std::string::npos, year = std::string::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        if (c == '\'')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == 'd' && day == std::string::npos)
            day = i;
        else if (c == 'M' && month == std::string::npos)
            month = i;
        else if (c == 'y' && year == std::string::npos)
            year = i;
    }
    if (year < month && year < day)
        return DateOrder::YearMonthDay;
    if (day < month)
        return DateOrder::DayMonthYear;
    return DateOrder::MonthDayYear;
}

// A date without a year gets the local year at the moment of parsing, so the same text can give
// another date when read in a later year.
int CurrentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    return tm.tm_year + 1900;
}

int YearOf(const Token& t)
{
    const int value = std::stoi(t.text);
    // Decided by the number of digits, not the value: "12" is 2012 and "45" is 1945, while "012"
    // stays 12 and later fails the range check.
    if (t.text.size() <= 2)
        return value < 30 ? 2000 + value : 1900 + value;
    return value;
}

// True when a number cannot be a day: three or more digits, or a value above 31. "45" is
// year-like, "12" is not.
bool IsYearLike(const Token& t)
{
    return t.text.size() >= 3 || std::stoi(t.text) > 31;
}

// Filled in two steps, the time first. Parts a text does not give keep their zeros, so a missing
// time reads as midnight.
struct ParsedText {
    bool hasDate = false, hasTime = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Finds the time, stores it and removes its tokens, so that ParseDateTokens sees no time numbers
// or colons. Returns false for an impossible time, but true with hasTime unset when the text has
// none.
bool ParseTimeTokens(std::vector<Token>& tokens, ParsedText& out)
{
    // start equal to the token count means that no time has been found; end is one past the last
    // token of the time.
    std::size_t start = tokens.size();
    std::size_t end = 0;
    // Written as i + 2 < size because size - 2 would wrap round for fewer than two tokens.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::Number && tokens[i + 1].kind == TokenKind::Colon
            && tokens[i + 2].kind == TokenKind::Number) {
            start = i;
            break;
        }
    }
    if (start < tokens.size()) {
        out.hour = std::stoi(tokens[start].text);
        out.minute = std::stoi(tokens[start + 2].text);
        end = start + 3;
        // Seconds are optional. "10:30:15.250 pm" moves end from 3 to 5 past the seconds, to 7
        // past the fraction and to 8 past the designator, and gives 22:30:15.
        if (end + 1 < tokens.size() && tokens[end].kind == TokenKind::Colon
            && tokens[end + 1].kind == TokenKind::Number) {
            out.second = std::stoi(tokens[end + 1].text);
            end += 2;
            // A fraction of a second is read and dropped.
            if (end + 1 < tokens.size() && tokens[end].kind == TokenKind::Dot
                && tokens[end + 1].kind == TokenKind::Number)
                end += 2;
        }
    } else {
        // Without a colon, a number counts as an hour only if AM or PM follows directly, as in "4
        // pm". Minutes and seconds stay zero.
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
            if (tokens[i].kind == TokenKind::Number && tokens[i + 1].kind == TokenKind::Word
                && MeridiemOf(tokens[i + 1].text) != 0) {
                start = i;
                out.hour = std::stoi(tokens[i].text);
                end = i + 1;
                break;
            }
        }
        if (start == tokens.size())
            return true; // no time in the text
    }
    int meridiem = 0;
    if (end < tokens.size() && tokens[end].kind == TokenKind::Word) {
        meridiem = MeridiemOf(tokens[end].text);
        if (meridiem != 0)
            ++end;
    }
    if (meridiem != 0) {
        // With a designator the hour must be on the twelve-hour clock, so "13:00 pm" is refused.
        if (out.hour < 1 || out.hour > 12)
            return false;
        // The remainder turns 12 into 0 first: 12 AM becomes hour 0, 12 PM becomes 12 and 4 PM
        // becomes 16.
        out.hour = out.hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    if (!IsTimeInRange(out.hour, out.minute, out.second))
        return false;
    out.hasTime = true;
    // An ISO "T" directly before the time joins it to the date.
    if (start > 0 && tokens[start - 1].kind == TokenKind::Word && tokens[start - 1].text == "t")
        --start;
    // Tokens on both sides of the time stay and close up, so the date may stand before or after
    // it.
    tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(start),
        tokens.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

// Reads the tokens left after the time was removed. Returns true with hasDate unset when neither a
// number nor a month name is left, and false when there is something that makes no date.
bool ParseDateTokens(const std::vector<Token>& tokens, ParsedText& out)
{
    std::vector<Token> numbers;
    int month = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Number) {
            numbers.push_back(t);
        } else if (t.kind == TokenKind::Word) {
            const int m = MonthOfName(t.text);
            // The first month name is taken. A second one, or any other word, fails the text,
            // except a weekday name as the first remaining token.
            if (m != 0 && month == 0) {
                month = m;
            } else if (!(i == 0 && IsWeekdayName(t.text))) {
                return false;
            }
        } else if (t.kind == TokenKind::Dot) {
            continue; // "4.7.2012" and "Jul. 4"
        } else {
            return false;
        }
    }
    if (numbers.empty() && month == 0)
        return true; // no date in the text
    int year = 0, day = 0;
    // Set only where two numbers could be day and month in either order. "13/2012" leaves it
    // false; otherwise the swap at the end would turn month 13, day 1 into 13 January.
    bool monthAndDayAsNumbers = false;
    if (month != 0) {
        if (numbers.size() == 2) {
            // "4 Jul 2012", "Jul 4, 2012", "2012 Jul 4": the year-like one is
            // the year, else the day comes first.
            const bool firstIsYear = IsYearLike(numbers[0]) && !IsYearLike(numbers[1]);
            year = YearOf(firstIsYear ? numbers[0] : numbers[1]);
            day = std::stoi(firstIsYear ? numbers[1].text : numbers[0].text);
        } else if (numbers.size() == 1) {
            // "Jul 2012" and "Jul 45" give the first of the month in 2012 and 1945; "Jul 4" gives
            // that day in the current year.
            if (IsYearLike(numbers[0])) {
                year = YearOf(numbers[0]);
                day = 1;
            } else {
                year = CurrentYear();
                day = std::stoi(numbers[0].text);
            }
        } else {
            // Reached by a month name with no number at all, or with more than two.
            return false;
        }
    } else if (numbers.size() == 3) {
        monthAndDayAsNumbers = true;
        DateOrder order = UserDateOrder();
        // Three or more digits in front cannot be a day or month, so this overrides the user's
        // order.
        if (numbers[0].text.size() >= 3)
            order = DateOrder::YearMonthDay;
        switch (order) {
        case DateOrder::MonthDayYear:
            month = std::stoi(numbers[0].text);
            day = std::stoi(numbers[1].text);
            year = YearOf(numbers[2]);
            break;
        case DateOrder::DayMonthYear:
            day = std::stoi(numbers[0].text);
            month = std::stoi(numbers[1].text);
            year = YearOf(numbers[2]);
            break;
        case DateOrder::YearMonthDay:
            year = YearOf(numbers[0]);
            month = std::stoi(numbers[1].text);
            day = std::stoi(numbers[2].text);
            break;
        }
    } else if (numbers.size() == 2) {
        // The digit count alone decides here, so "7/45" is tried as month and day, not as July
        // 1945.
        if (numbers[1].text.size() >= 3) { // "7/2012": month and year
            month = std::stoi(numbers[0].text);
            year = YearOf(numbers[1]);
            day = 1;
        } else {
            monthAndDayAsNumbers = true;
            const bool dayFirst = UserDateOrder() == DateOrder::DayMonthYear;
            month = std::stoi(numbers[dayFirst ? 1 : 0].text);
            day = std::stoi(numbers[dayFirst ? 0 : 1].text);
            year = CurrentYear();
        }
    } else {
        return false;
    }
    // Numbers that make no date in the user's order are read the other way
    // round when that makes one, as the automation date parser does: the
    // day-first style of HvFormat reads back in a month-first locale
    // ("13/2/2012"), and the month-first styles in a day-first one.
    if (monthAndDayAsNumbers && !IsDateInRange(year, month, day) && IsDateInRange(year, day, month))
        std::swap(month, day);
    // The one range check for all the forms above, so out is written only with a date that exists.
    if (!IsDateInRange(year, month, day))
        return false;
    out.hasDate = true;
    out.year = year;
    out.month = month;
    out.day = day;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// HvOleDateTime

HvOleDateTime::HvOleDateTime(double value, eStatus status) : m_value(value), m_status(status)
{
    // The number itself is kept although the status turns invalid, whereas the setters reset it to
    // zero. A value passed in as null or invalid is not checked.
    if (m_status == kValid && !IsValueInRange(m_value))
        m_status = kInvalid;
}

HvOleDateTime HvOleDateTime::Now()
{
    return FromTime(std::time(nullptr));
}

HvOleDateTime HvOleDateTime::FromTime(std::time_t time)
{
    HvOleDateTime result;
    std::tm tm {};
    // localtime_r gives null when the year does not fit its int field. Years that fit but lie
    // outside 100 to 9999 are refused by SetDateTime below.
    if (localtime_r(&time, &tm) == nullptr) {
        result.m_status = kInvalid;
        return result;
    }
    // A leap second reads as the last second of its minute.
    result.SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
        tm.tm_sec > 59 ? 59 : tm.tm_sec);
    return result;
}

bool HvOleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    if (!IsDateInRange(year, month, day) || !IsTimeInRange(hour, minute, second)) {
        m_value = 0.0;
        m_status = kInvalid;
        return false;
    }
    // 1 January 1900 is -25567 days from 1970, which gives day 2; with 6:00 the stored value is
    // 2.25.
    const int64_t dayNumber = DaysFromCivil(year, month, day) + kUnixEpochDay;
    m_value = ValueOf(dayNumber, static_cast<int64_t>(hour) * 3600 + minute * 60 + second);
    m_status = kValid;
    return true;
}

bool HvOleDateTime::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

bool HvOleDateTime::SetTime(int hour, int minute, int second)
{
    if (!IsTimeInRange(hour, minute, second)) {
        m_value = 0.0;
        m_status = kInvalid;
        return false;
    }
    // Day 0 is the origin day, so the value is the bare fraction: 18:00 is stored as 0.75.
    m_value = ValueOf(0, static_cast<int64_t>(hour) * 3600 + minute * 60 + second);
    m_status = kValid;
    return true;
}

bool HvOleDateTime::Parse(const char *text, eParse what)
{
    std::vector<Token> tokens;
    ParsedText parsed;
    // The steps depend on this order, and the first failure stops the chain. The last test refuses
    // text in which neither part was found, such as an empty text or a lone weekday name. The
    // whole text must be readable even if the caller wants one part of it.
    const bool read = text != nullptr && Tokenize(text, tokens) && ParseTimeTokens(tokens, parsed)
        && ParseDateTokens(tokens, parsed) && (parsed.hasDate || parsed.hasTime);
    if (!read) {
        m_value = 0.0;
        m_status = kInvalid;
        return false;
    }
    // A part the caller does not want is dropped; a missing date is the
    // origin day, a missing time midnight.
    if (what == eParse::TimeOnly)
        return SetTime(parsed.hour, parsed.minute, parsed.second);
    // Text with only a time, read as DateOnly, gives a valid 30 December 1899 at midnight rather
    // than an error.
    if (!parsed.hasDate)
        return what == eParse::DateOnly ? SetTime(0, 0, 0)
                                        : SetTime(parsed.hour, parsed.minute, parsed.second);
    if (what == eParse::DateOnly)
        return SetDate(parsed.year, parsed.month, parsed.day);
    return SetDateTime(parsed.year, parsed.month, parsed.day, parsed.hour, parsed.minute,
        parsed.second);
}

int HvOleDateTime::Year() const
{
    return PartOf(*this, &Parts::year);
}

int HvOleDateTime::Month() const
{
    return PartOf(*this, &Parts::month);
}

int HvOleDateTime::Day() const
{
    return PartOf(*this, &Parts::day);
}

int HvOleDateTime::Hour() const
{
    return PartOf(*this, &Parts::hour);
}

int HvOleDateTime::Minute() const
{
    return PartOf(*this, &Parts::minute);
}

int HvOleDateTime::Second() const
{
    return PartOf(*this, &Parts::second);
}

int HvOleDateTime::DayOfWeek() const
{
    return PartOf(*this, &Parts::dayOfWeek);
}

int HvOleDateTime::DayOfYear() const
{
    return PartOf(*this, &Parts::dayOfYear);
}

bool HvOleDateTime::ToTm(std::tm& tm) const
{
    Parts p;
    if (!Split(*this, p))
        return false;
    // Cleared only after Split has succeeded, which keeps the caller's structure untouched on
    // failure.
    tm = std::tm {};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_wday = p.dayOfWeek - 1;
    tm.tm_yday = p.dayOfYear - 1;
    // Negative means unknown: mktime then works out for itself whether daylight saving time
    // applies.
    tm.tm_isdst = -1;
    return true;
}

HvOleDateTime& HvOleDateTime::AddDays(double days)
{
    if (m_status != kValid)
        return *this;
    // The sum is made on the time line. Half a day added to -1.25 (29 December 1899, 6:00) goes
    // from -0.75 to -0.25 and is stored as -1.75, 18:00 on the same day. Adding to the stored
    // number would give -0.75, which is 18:00 a day later.
    const double value = ValueFromLinear(LinearOf(m_value) + days);
    if (!IsValueInRange(value)) {
        m_value = 0.0;
        m_status = kInvalid;
    } else {
        m_value = value;
    }
    return *this;
}

// Looks at the number and not at the status, so a value made invalid by a setter sits at the
// origin when compared.
double HvOleDateTime::Linear() const
{
    return LinearOf(m_value);
}

// ---------------------------------------------------------------------------
// HvDate

HvDate::HvDate()
{
    const HvOleDateTime now = HvOleDateTime::Now();
    // Rebuilding from the parts drops the time of day, so two dates made this way on one day
    // compare equal.
    m_value.SetDate(now.Year(), now.Month(), now.Day());
}

HvDate::HvDate(std::time_t time) : m_value(HvOleDateTime::FromTime(time)) {}

HvDate::HvDate(int month, int day, int year)
{
    m_value.SetDate(year, month, day);
}

HvDate::HvDate(const char *text, bool, char)
{
    m_value.Parse(text, HvOleDateTime::eParse::DateOnly);
}

// A null pointer skips that part. An invalid date writes -1 to the others.
void HvDate::MonthDayYear(int *month, int *day, int *year) const
{
    if (month)
        *month = Month();
    if (day)
        *day = Day();
    if (year)
        *year = Year();
}

// The other two parts are kept as they are, not adjusted: SetMonth(2) on 31 January asks for 31
// February and makes the date invalid. After that the parts read -1, so the single-part setters
// cannot make it valid again; SetMonthDayYear with a full date can.
HvDate& HvDate::SetMonth(int month)
{
    return SetMonthDayYear(month, Day(), Year());
}

HvDate& HvDate::SetDay(int day)
{
    return SetMonthDayYear(Month(), day, Year());
}

HvDate& HvDate::SetYear(int year)
{
    return SetMonthDayYear(Month(), Day(), year);
}

HvDate& HvDate::SetMonthDayYear(int month, int day, int year)
{
    m_value.SetDate(year, month, day);
    return *this;
}

bool HvDate::IsEqual(int month, int day) const
{
    // The validity test is needed because the parts of an invalid date read -1 and would match a
    // caller passing -1.
    return IsValid() && Month() == month && Day() == day;
}

// The year is ignored here too: 4 July 2011 and 4 July 2012 are equal by this test but not by ==.
bool HvDate::IsEqual(const HvDate& other) const
{
    return IsValid() && other.IsValid() && Month() == other.Month() && Day() == other.Day();
}

HvDate HvDate::operator+(int days) const
{
    // An invalid date passes -1 for each part, so the result is invalid as well and AddDays leaves
    // it alone.
    HvDate result(Month(), Day(), Year());
    result.m_value.AddDays(days);
    return result;
}

HvDate HvDate::operator-(int days) const
{
    HvDate result(Month(), Day(), Year());
    // Converted to double before the sign changes, because negating the smallest int would
    // overflow.
    result.m_value.AddDays(-static_cast<double>(days));
    return result;
}

HvDate& HvDate::operator+=(int days)
{
    m_value.AddDays(days);
    return *this;
}

HvDate& HvDate::operator-=(int days)
{
    m_value.AddDays(-static_cast<double>(days));
    return *this;
}

HvDate& HvDate::operator++()
{
    return *this += 1;
}

HvDate& HvDate::operator--()
{
    return *this -= 1;
}

bool HvDate::operator>(const HvDate& other) const
{
    // Compared on the time line, because stored numbers run backwards within a day before the
    // origin: 6:00 on 29 December 1899 is -1.25, yet later than midnight at -1.0.
    return m_value.Linear() > other.m_value.Linear();
}

bool HvDate::operator>=(const HvDate& other) const
{
    return m_value.Linear() >= other.m_value.Linear();
}

// ---------------------------------------------------------------------------
// HvTime

HvTime::HvTime() : m_value(HvOleDateTime::Now()) {}

HvTime::HvTime(std::time_t time)
{
    const HvOleDateTime at = HvOleDateTime::FromTime(time);
    // Only the time of day is taken over, so unlike the default constructor this leaves no date. A
    // time that cannot be converted gives parts of -1 and so an invalid value.
    SetHourMinSec(at.Hour(), at.Minute(), at.Second());
}

HvTime::HvTime(int hour, int min, int sec)
{
    SetHourMinSec(hour, min, sec);
}

HvTime::HvTime(const char *text, char)
{
    m_value.Parse(text, HvOleDateTime::eParse::TimeOnly);
}

void HvTime::HourMinSec(int *hour, int *min, int *sec) const
{
    if (hour)
        *hour = Hour();
    if (min)
        *min = Min();
    if (sec)
        *sec = Sec();
}

HvTime& HvTime::SetHour(int hour)
{
    // Any excess goes to the end of the range, not to a remainder: 25 gives 0, not 1.
    if (hour >= 24)
        hour = 0;
    else if (hour < 0)
        hour = 23;
    return SetHourMinSec(hour, Min(), Sec());
}

HvTime& HvTime::SetMin(int min)
{
    // Nothing is carried into the hour: SetMin(60) on 10:30 gives 10:00.
    if (min >= 60)
        min = 0;
    else if (min < 0)
        min = 59;
    return SetHourMinSec(Hour(), min, Sec());
}

HvTime& HvTime::SetSec(int sec)
{
    if (sec >= 60)
        sec = 0;
    else if (sec < 0)
        sec = 59;
    return SetHourMinSec(Hour(), Min(), sec);
}

// Does not wrap, unlike the single-part setters: an out-of-range part makes the time invalid. A
// date held from the clock is dropped.
HvTime& HvTime::SetHourMinSec(int hour, int min, int sec)
{
    m_value.SetTime(hour, min, sec);
    return *this;
}

double HvTime::SpanDays() const
{
    // Without this test the -1 parts would make a small negative span; as it is, adding or
    // subtracting an invalid time changes nothing.
    if (!IsValid())
        return 0.0;
    // Built from the parts so that a date in the value does not count: 6:00 is 0.25 even when the
    // time was taken from the clock.
    return (Hour() * 3600.0 + Min() * 60.0 + Sec()) / kSecondsPerDay;
}

HvTime HvTime::operator+(const HvTime& other) const
{
    HvOleDateTime moved = m_value;
    moved.AddDays(other.SpanDays());
    // Taking only the parts is what wraps the result: 23:00 plus 2:00 reaches 1:00 on the next
    // day, and the day is then dropped.
    return HvTime(moved.Hour(), moved.Minute(), moved.Second());
}

HvTime HvTime::operator-(const HvTime& other) const
{
    HvOleDateTime moved = m_value;
    // 1:00 minus 2:00 lands on the day before the origin, where Split still reads 23:00.
    moved.AddDays(-other.SpanDays());
    return HvTime(moved.Hour(), moved.Minute(), moved.Second());
}

HvTime& HvTime::operator+=(const HvTime& other)
{
    // The day change stays in the value: after 23:00 += 2:00, Hour() is 1 but the time orders
    // after 23:00 of the first day.
    m_value.AddDays(other.SpanDays());
    return *this;
}

HvTime& HvTime::operator-=(const HvTime& other)
{
    m_value.AddDays(-other.SpanDays());
    return *this;
}

bool HvTime::operator>(const HvTime& other) const
{
    return m_value.Linear() > other.m_value.Linear();
}

bool HvTime::operator==(const HvTime& other) const
{
    // Compares the parts rounded to seconds, so noise from arithmetic and any date are ignored.
    // Two invalid times are equal, since their parts all read -1.
    return Hour() == other.Hour() && Min() == other.Min() && Sec() == other.Sec();
}
