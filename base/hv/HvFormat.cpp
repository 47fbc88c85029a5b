/*
 * Builds the text of a typed value in the inherited m_string, one constructor for each pairing of
 * a value type with its style enumeration. Plain numbers go through the printf form of HvString or
 * through Printed. Locale styles first make a plain text with "." and hand it to the user's
 * PfLocale, keeping the plain text when no formatted one comes back. Dates and times go through
 * Strftime, and the words for true and false come from the string table. Most of the switches have
 * no default, so a style outside the list leaves the text empty.
 */
#include "base/hv/HvFormat.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "base/hv/HvDate.h"
#include "base/lexifile/Lexifile.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// value as printf prints it in the C locale with precision digits ("%.*f",
// "%.*e"), padded with blanks on the left to width: the styles write "." as
// the decimal point whatever locale the process runs in.
std::string Printed(double value, std::chars_format format, int precision, size_t width = 0)
{
    // Has to come before the buffer is sized: cast to size_t, a negative precision would wrap.
    if (precision < 0)
        precision = 6;
    // With sign and point the longest fixed text is 311 characters plus the precision, so to_chars
    // cannot run out of room and its error code needs no test.
    std::string out(330 + static_cast<size_t>(precision), '\0'); // 309 integer digits at most
    const std::to_chars_result r = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
    out.resize(static_cast<size_t>(r.ptr - out.data()));
    // The width is a minimum, as in printf: "3.14" at width 12 gets eight blanks, while a longer
    // text is kept whole.
    if (out.size() < width)
        out.insert(0, width - out.size(), ' ');
    return out;
}

// The highest of the bits comes first and anything above them is dropped: 5 and 0x105 both give
// "00000101" at 8 bits.
std::string Binary(unsigned int value, int bits)
{
    std::string out;
    for (int bit = bits - 1; bit >= 0; --bit)
        out += ((value >> bit) & 1u) ? '1' : '0';
    return out;
}

// Codes without a name, among them the gaps 9, 13 and 14, give the empty text and not an error.
const char* FieldTypeName(int code)
{
    switch (code) {
    case 1: return "dbBoolean";
    case 2: return "dbByte";
    case 3: return "dbShort";
    case 4: return "dbLong";
    case 5: return "dbCurrency";
    case 6: return "dbFloat";
    case 7: return "dbDouble";
    case 8: return "dbDateTime";
    case 10: return "dbText";
    case 11: return "dbBlob";
    case 12: return "dbMemo";
    case 15: return "dbGUID";
    default: return "";
    }
}

// The text of value through a strftime pattern; "Invalid DateTime" for a
// value that is not a date and the empty text for a null one.
std::string Strftime(const HvOleDateTime& value, const char* pattern)
{
    // Tested first, because a null value also fails the kValid test below and would otherwise read
    // "Invalid DateTime".
    if (value.Status() == HvOleDateTime::kNull)
        return std::string();
    std::tm tm{};
    if (value.Status() != HvOleDateTime::kValid || !value.ToTm(tm))
        return "Invalid DateTime";
    // The patterns are fixed texts of the library, in the C library's
    // United States English whatever the user's locale.
    static const PfLocale fixed;
    return fixed.Strftime(pattern, tm);
}

} // namespace

HvFormat::HvFormat(const char* text)
{
    m_string = text ? text : "";
}

HvFormat::HvFormat(bool value, eBoolean style)
{
    switch (style) {
    case kOneZero: m_string.assign(1, value ? '1' : '0'); break;
    case kYesNo: m_string = Kt_LoadString(nullptr, value ? kIdsYesWord : kIdsNoWord); break;
    case kYN: m_string = Kt_LoadString(nullptr, value ? kIdsYesLetter : kIdsNoLetter); break;
    // The true and false styles share one pair of string resources; the lower and upper forms only
    // change the case of the loaded word.
    case kTrueFalseLower: m_string = PfTextCodec::MakeLower(Kt_LoadString(nullptr, value ? kIdsTrueWord : kIdsFalseWord)); break;
    case kTrueFalseUpper: m_string = PfTextCodec::MakeUpper(Kt_LoadString(nullptr, value ? kIdsTrueWord : kIdsFalseWord)); break;
    case kTrueFalse: m_string = Kt_LoadString(nullptr, value ? kIdsTrueWord : kIdsFalseWord); break;
    }
}

HvFormat::HvFormat(const char* text, eString style)
{
    // Null counts as empty text here, so the quoted styles still answer their two quotes.
    std::string t = text ? text : "";
    switch (style) {
    case kSingleQuoted: m_string = '\'' + t + '\''; break;
    case kDoubleQuoted: m_string = '"' + t + '"'; break;
    // kAsIs ends here, and so does a style outside the list: this constructor then passes the text
    // through unquoted.
    default: m_string = t; break;
    }
}

HvFormat::HvFormat(int value, eInteger style)
{
    switch (style) {
    case kGrouped: {
        // Linux has no system locale apart from the user's.
        std::string plain = HvString("%i", value).Text();
        m_string = PfLocale::User().FormatNumber(plain).value_or(plain);
        break;
    }
    case kDecimal: m_string = HvString("%d", value).Text(); break;
    case kFieldType: m_string = FieldTypeName(value); break;
    // Only the lowest bit decides: 1 and 3 are fixed, 0 and 2 variable.
    case kFieldAttribute: m_string = (value & 1) ? "dbFixedField" : "dbVariableField"; break;
    case kPercent: m_string = HvString("%d%%", value).Text(); break;
    }
}

HvFormat::HvFormat(unsigned int value, eFlags style)
{
    switch (style) {
    case kUnsigned: m_string = HvString("%u", value).Text(); break;
    // "%02X" sets only a least width, so the mask is what holds the text to two digits: 0x1234
    // gives "34".
    case kHex2: m_string = HvString("%02X", value & 0xFFu).Text(); break;
    case kHex4: m_string = HvString("%04X", value & 0xFFFFu).Text(); break;
    case kHex8: m_string = HvString("%08X", value).Text(); break;
    case kHexLower2: m_string = HvString("0x%02x", value & 0xFFu).Text(); break;
    case kHexLower4: m_string = HvString("0x%04x", value & 0xFFFFu).Text(); break;
    case kHexLower8: m_string = HvString("0x%08x", value).Text(); break;
    case kHexUpper2: m_string = HvString("0x%02X", value & 0xFFu).Text(); break;
    case kHexUpper4: m_string = HvString("0x%04X", value & 0xFFFFu).Text(); break;
    case kHexUpper8: m_string = HvString("0x%08X", value).Text(); break;
    case kBinary8: m_string = Binary(value, 8); break;
    case kBinary16: m_string = Binary(value, 16); break;
    case kBinary32: m_string = Binary(value, 32); break;
    // Zone n sits in bit n and bit 0 is not shown. Zone 1 is written first, the reverse of the
    // binary styles: a value of 6 (bits 1 and 2) gives "1100000000".
    case kClimateZones:
        for (int zone = 1; zone <= 10; ++zone)
            m_string += ((value >> zone) & 1u) ? '1' : '0';
        break;
    }
}

// 0x332211 splits into red 17, green 34 and blue 51, which kRgbDecimal shows as "RGB( 17, 34,
// 51)". Bits above the fourth byte are ignored.
HvFormat::HvFormat(unsigned long colour, eColor style)
{
    int red = static_cast<int>(colour & 0xFF);
    int green = static_cast<int>((colour >> 8) & 0xFF);
    int blue = static_cast<int>((colour >> 16) & 0xFF);
    int alpha = static_cast<int>((colour >> 24) & 0xFF);
    switch (style) {
    case kRgbDecimal: m_string = HvString("RGB(%3d,%3d,%3d)", red, green, blue).Text(); break;
    case kRgbHex: m_string = HvString("RGB(0x%02X,0x%02X,0x%02X)", red, green, blue).Text(); break;
    case kRgbaDecimal: m_string = HvString("RGBA(%3d,%3d,%3d,%3d)", red, green, blue, alpha).Text(); break;
    case kRgbaHex: m_string = HvString("RGBA(0x%02X,0x%02X,0x%02X,0x%02X)", red, green, blue, alpha).Text(); break;
    }
}

// Only kFixed and kNumber use precision; kExponent has 6 digits and the other styles 2, whatever
// is passed.
HvFormat::HvFormat(double value, eDouble style, int precision)
{
    // A negative precision falls back to printf's default of 6 digits.
    switch (style) {
    case kCurrency: {
        std::string plain = Printed(value, std::chars_format::fixed, 2);
        m_string = PfLocale::User().FormatCurrency(plain).value_or(plain);
        break;
    }
    case kFixed2: m_string = Printed(value, std::chars_format::fixed, 2, 12); break;
    // 1234.5 gives "1.234500e+03", which fills the 12 places exactly; a minus sign makes it 13.
    case kExponent: m_string = Printed(value, std::chars_format::scientific, 6, 12); break;
    case kFixed: m_string = Printed(value, std::chars_format::fixed, precision, 12); break;
    // Printed without a width, so that the locale formatter gets the bare number and no padding
    // blanks.
    case kNumber: {
        std::string plain = Printed(value, std::chars_format::fixed, precision);
        m_string = PfLocale::User().FormatNumber(plain).value_or(plain);
        break;
    }
    // The sign follows the 12 places, so the text is at least 13 long: 2550 gives "25.50%" after
    // seven blanks.
    case kPercentOfHundred: m_string = Printed(value / 100, std::chars_format::fixed, 2, 12) + '%'; break;
    }
}

// The style is the index into patterns, so their order must stay that of eDate.
HvFormat::HvFormat(const HvDate& date, eDate style)
{
    // "#" drops leading zeros.
    static const char* const patterns[] = {
        "%#d/%#m/%Y", "%#m/%#d/%y", "%#m/%#d/%Y", "%b %#d, %Y", "%B %#d, %Y",
        "%a, %b %#d, %Y", "%A, %b %#d, %Y", "%a, %B %#d, %Y", "%A, %B %#d, %Y",
    };
    if (style >= 0 && style < static_cast<int>(std::size(patterns)))
        m_string = Strftime(date.Value(), patterns[style]);
}

HvFormat::HvFormat(const HvTime& time, eTime style)
{
    static const char* const patterns[] = {"%#H:%M:%S", "%#H:%M", "%#I:%M:%S %p", "%#I:%M %p"};
    // An unlisted style is turned away before the value is looked at, so it gives the empty text
    // even for an invalid time.
    if (style >= 0 && style < static_cast<int>(std::size(patterns)))
        m_string = Strftime(time.Value(), patterns[style]);
}
