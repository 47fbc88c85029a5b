#pragma once
// The user's locale: collation of texts and the number, currency, date and
// time formats, in the shapes the suite's formatting code expects of the
// Windows locale functions (number and date pictures such as
// "dddd, MMMM d, yyyy"), over the C library's locales.
//
// The user's locale comes from the environment (LC_ALL, then LC_<category>,
// then LANG), category by category. A category that is the C or POSIX locale,
// or a locale that is not installed, gives United States English: the same
// names, separators and formats as en_US.UTF-8. The C library has no long
// date format, no list separator and no Windows-style pictures; those come
// from a small table of common locales, and for other locales are derived
// from the locale's own short date and time formats.
//
// All texts are UTF-8. Dates are given as year, month (1-12) and day; the day
// of the week is computed, not taken from the caller.
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The shape of a number format: digits after the point, whether a number
// below 1 shows "0" before the point, the grouping ("3;0" groups of three
// throughout, "3;2;0" three then twos, "3" only the first three, "0" none),
// the separators and where a negative number's sign goes (0 "(1.1)",
// 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -").
struct PfNumberFormat {
    int numDigits = 2;
    bool leadingZero = true;
    std::string grouping = "3;0";
    std::string decimalSep = ".";
    std::string thousandSep = ",";
    int negativeOrder = 1;
};

// A currency format: a number format plus the symbol and its place. Here
// negativeOrder is one of 0 to 15: "($1.1)", "-$1.1", "$-1.1", "$1.1-",
// "(1.1$)", "-1.1$", "1.1-$", "1.1$-", "-1.1 $", "-$ 1.1", "1.1 $-", "$ 1.1-",
// "$ -1.1", "1.1- $", "($ 1.1)", "(1.1 $)". Positive orders: 0 "$1.1",
// 1 "1.1$", 2 "$ 1.1", 3 "1.1 $".
struct PfCurrencyFormat : PfNumberFormat {
    int positiveOrder = 0;
    std::string currencySymbol = "$";
};

enum class PfDateStyle { Short, Long };
enum class PfTimeStyle { WithSeconds, NoSeconds };

namespace pf_detail {
struct LocaleData;
}

class PfLocale {
public:
    // The C locale, with United States English formats.
    PfLocale();
    // A named locale such as "de_DE.UTF-8"; "" is the user's locale from the
    // environment. A locale that is not installed gives the C locale's
    // results, and IsFallback() tells so.
    explicit PfLocale(const std::string& name);
    ~PfLocale();
    PfLocale(const PfLocale&);
    PfLocale& operator=(const PfLocale&);

    // The process's user locale, made from the environment on first use. The
    // settings store may change its measurement system and leading zero.
    static PfLocale& User();

    bool IsFallback() const;
    // The locale name of one category (LC_TIME, LC_NUMERIC, ...), "C" for the
    // built-in United States English.
    std::string GetCategoryName(int category) const;

    // Collation in the locale's order: <0, 0 or >0. Collate tells case apart
    // (lower case first at equal letters); CollateNoCase does not.
    int Collate(std::string_view a, std::string_view b) const;
    int CollateNoCase(std::string_view a, std::string_view b) const;

    std::string GetDecimalSeparator() const;
    std::string GetThousandSeparator() const;
    std::string GetGrouping() const;
    // ";" in locales whose decimal separator is a comma, else ",".
    std::string GetListSeparator() const;
    int GetNumDigits() const;
    bool GetLeadingZero() const;
    // 0 metric, 1 United States customary units.
    int GetMeasurementSystem() const;
    void SetMeasurementSystem(int system);
    void SetLeadingZero(bool on);

    PfNumberFormat GetNumberFormat() const;
    PfCurrencyFormat GetCurrencyFormat() const;
    std::string GetCurrencySymbol() const;

    // Formats a number given as text ("-1234.5": an optional minus, digits,
    // an optional point and digits), rounded half away from zero to the
    // format's digits. Nothing for a text that is not such a number.
    std::optional<std::string> FormatNumber(std::string_view number) const;
    std::optional<std::string> FormatNumber(std::string_view number, const PfNumberFormat& format) const;
    std::optional<std::string> FormatCurrency(std::string_view number) const;
    std::optional<std::string> FormatCurrency(std::string_view number, const PfCurrencyFormat& format) const;

    // Date and time pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy for
    // dates; h hh H HH m mm s ss t tt for times; text in single quotes is
    // copied, '' is a quote, any other character is copied.
    std::string GetShortDateFormat() const;
    std::string GetLongDateFormat() const;
    std::string GetTimeFormat() const;
    // Month 1-12; weekday 0 (Sunday) to 6.
    std::string GetMonthName(int month, bool abbreviated = false) const;
    std::string GetDayName(int weekday, bool abbreviated = false) const;
    std::string GetAmDesignator() const;
    std::string GetPmDesignator() const;

    // Nothing for a date or time that does not exist (years 1 to 9999).
    std::optional<std::string> FormatDate(int year, int month, int day, PfDateStyle style) const;
    std::optional<std::string> FormatDate(int year, int month, int day, std::string_view picture) const;
    // The user's time format; NoSeconds drops the seconds and the separator
    // before them.
    std::optional<std::string> FormatTime(int hour, int minute, int second,
                                          PfTimeStyle style = PfTimeStyle::WithSeconds) const;
    std::optional<std::string> FormatTime(int hour, int minute, int second, std::string_view picture,
                                          PfTimeStyle style = PfTimeStyle::WithSeconds) const;

    // strftime in this locale; "%#d" (and "#" with any numeric conversion)
    // drops leading zeros.
    std::string Strftime(std::string_view pattern, const std::tm& time) const;

private:
    std::shared_ptr<const pf_detail::LocaleData> m_data; // shared by copies, never changed
    int m_measurement;
    bool m_leadingZero;
};
