#pragma once
// Texts built printf-style and the formats of numbers, rectangles, points,
// sizes and dates that the shared library and its programs show.
//
// The formatters read no locale: a point is always the decimal separator and
// day and month names are English, so a text written today reads the same
// on every machine.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "platform/PfStringTable.h"

// One argument of a printf-style text; integers, reals and texts.
class CHvUtilFormatArg {
public:
    template <typename T>
        requires std::is_integral_v<T>
    CHvUtilFormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<long long>(value);
        else
            m_value = static_cast<unsigned long long>(value);
    }
    CHvUtilFormatArg(double value) : m_value(value) {}
    CHvUtilFormatArg(const char* text) : m_value(std::string(text ? text : "")) {}
    CHvUtilFormatArg(const std::string& text) : m_value(text) {}

    const std::variant<long long, unsigned long long, double, std::string>& Value() const { return m_value; }

private:
    std::variant<long long, unsigned long long, double, std::string> m_value;
};

// printf-style formatting that cannot read past its arguments: a conversion
// without an argument prints nothing, a conversion of the wrong kind prints
// the argument as that kind, widths and precisions above 4,096 are cut to it.
std::string HvUtilFormatText(const std::string& format, const std::vector<CHvUtilFormatArg>& args);

// A text formatted printf-style; used wherever a text is expected.
class CHvUtilVString : public std::string {
public:
    template <typename... Args>
    explicit CHvUtilVString(const char* format, const Args&... args)
        : std::string(HvUtilFormatText(format ? format : "", {CHvUtilFormatArg(args)...}))
    {
    }
    // String id of module (the shared library's own table when module is
    // null), formatted with the arguments. The whole text is kept.
    template <typename... Args>
    CHvUtilVString(unsigned id, PfInstance module, const Args&... args)
        : std::string(HvUtilFormatText(LoadText(id, module), {CHvUtilFormatArg(args)...}))
    {
    }

private:
    static std::string LoadText(unsigned id, PfInstance module);
};

enum class kIntegerFormat : int {
    Signed = 1,       // "%d", also every kind not named here
    Unsigned = 2,     // "%u"
    Hex2 = 3,         // "%02X" of the low byte
    Hex4 = 4,         // "%04X"
    Hex8 = 5,         // "%08X"
    Hex0x2Lower = 6,  // "0x%02x" of the low byte
    Hex0x4Lower = 7,  // "0x%04x"
    Hex0x8Lower = 8,  // "0x%08x"
    Hex0x2 = 9,       // "0x%02X" of the low byte
    Hex0x4 = 10,      // "0x%04X"
    Hex0x8 = 11,      // "0x%08X"
};

enum class kDateTimeFormat : int {
    ShortDate = 0,        // "%m/%d/%y"
    Date = 1,             // "%m/%d/%Y"
    MonthDayYear = 2,     // "%b %d, %Y"
    LongMonthDayYear = 3, // "%B %d, %Y"
    DayMonthDayYear = 4,  // "%a, %b %d, %Y"
    LongDayMonth = 5,     // "%A, %b %d, %Y"
    DayLongMonth = 6,     // "%a, %B %d, %Y"
    LongDate = 7,         // "%A, %B %d, %Y"
    Time24 = 8,           // "%H:%M:%S"
    Time12 = 9,           // "%I:%M:%S %p"
};

// A date and time of day, or the null date, or a date that names no real
// moment (as a failed conversion leaves it).
struct CHvUtilDateTime {
    enum class Status { Valid, Null, Invalid };
    std::tm when{};
    Status status = Status::Valid;
};

class CHvUtilFormat {
public:
    // Fixed notation with decimals places (0 gives a trailing point). The
    // result lies in one text shared by all formatters, valid until the next
    // real-number format anywhere.
    static const char* format(double value, int decimals);
    // The results below lie in this formatter's text, valid until its next call.
    const char* format(int64_t value, kIntegerFormat kind);
    const char* format(const tagRECT* rect, bool spaced);
    const char* format(const tagPOINT* point, bool spaced);
    const char* format(const tagSIZE* size, bool spaced);
    // when null: the current local date and time. The null date gives an
    // empty text, an invalid one "Invalid DateTime"; a kind not in the table
    // leaves the previous result.
    const char* format(const CHvUtilDateTime* when, kDateTimeFormat kind);

    // strftime without the locale: English names, every field of the C
    // library's patterns used above.
    static std::string FormatTime(const std::tm& when, const char* pattern);

private:
    std::string m_text;
};
