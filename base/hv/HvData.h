#pragma once
// Numbers read from text: HvData, a text with a data kind that reads single
// numbers and translates its kinds to the number type codes of the drawing
// core's unit-aware number texts, and HvParse, which reads separated lists.
#include <cstdint>
#include <string>

class HvIntArray;
class HvDoubleArray;

class HvData {
public:
    // A kind: base type in the low byte, modifiers above it.
    static constexpr unsigned int fBaseMask = 0xFF;
    static constexpr unsigned int fModifierMask = 0xFFFFFF00;

    static constexpr unsigned int kNumber = 0x10007;
    static constexpr unsigned int kScalar = 0x10007;
    static constexpr unsigned int kLength = 0x20007;
    static constexpr unsigned int kAngle = 0x40007;
    static constexpr unsigned int kArea = 0x80007;
    static constexpr unsigned int kVolume = 0x100007;
    static constexpr unsigned int kColorRef = 0x1004; // a Windows RGB value
    static constexpr unsigned int kColor = 0x2004;

    HvData() = default;
    explicit HvData(const char* text) : m_text(text ? text : "") {}
    HvData(const HvData&) = default;
    HvData& operator=(const HvData&) = default;

    // Reads "[blanks][sign]digits[.digits][e[sign]digits]" with "." as the
    // decimal point whatever the locale, stopping at the first character that
    // does not fit; nothing readable, or a value too large to be finite,
    // gives 0. length is not used.
    static double ParseDouble(const char* text, unsigned length);
    double ParseDouble(unsigned length) const { return ParseDouble(m_text.c_str(), length); }
    // The leading decimal number of text as the C library's strtod reads it
    // in the C locale (blanks, a sign, digits, a point, an exponent), to the
    // nearest double and with "." as the decimal point whatever the process
    // locale; nothing readable, or a value that is not finite, gives 0. For
    // numbers stored as text in files and databases.
    static double LeadingDouble(const char* text);
    // Reads "[blanks][sign]" and up to 10 digits; a value beyond the 32-bit
    // range gives the nearest end of it. length is not used.
    static int ParseInteger(const char* text, unsigned length);
    int ParseInteger(unsigned length) const { return ParseInteger(m_text.c_str(), length); }
    // True for the texts the boolean styles of HvFormat write for true ("1",
    // "Y", "Yes", "True"), in any case and between blanks; false otherwise.
    // length is not used.
    static bool ParseBoolean(const char* text, unsigned length);
    bool ParseBoolean(unsigned length) const { return ParseBoolean(m_text.c_str(), length); }

    static unsigned long ToDTC(unsigned int kind);
    static unsigned int ToData(unsigned long code);

private:
    std::string m_text;
};

// An empty value type.
class HvUnits {
public:
    HvUnits& operator=(const HvUnits&) = default;
};

class HvParse {
public:
    HvParse() = default;
    explicit HvParse(const char* text) : m_text(text ? text : "") {}
    HvParse(const HvParse&) = default;
    HvParse& operator=(const HvParse&) = default;

    // Each number: blanks, an optional sign, then digits up to a non-digit or
    // the digit limit (no digits read as 0); after it exactly one character
    // is skipped as the separator, whatever it is. Stores at most maximum
    // numbers of at most digits digits; returns the count stored.
    static int List(const char* text, int maximum, int* values, int digits);
    // Empties values, then appends every integer of text (up to 10 digits
    // each); returns the count. The last argument is not used.
    static int List(const char* text, HvIntArray& values, unsigned);
    // Empties values, then appends every number of text, each read as
    // HvData::ParseDouble reads one and separated as the integers are;
    // returns the count. The last argument is not used.
    static int List(const char* text, HvDoubleArray& values, unsigned);

    int List(HvIntArray& values, unsigned unused) const { return List(m_text.c_str(), values, unused); }
    int List(HvDoubleArray& values, unsigned unused) const { return List(m_text.c_str(), values, unused); }

private:
    std::string m_text;
};
