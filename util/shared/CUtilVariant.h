#pragma once
// A grid cell or record value (HvVariant) read as text, int, short or double
// by the rules the price records and grids share. Texts are written and read
// by the base library's number rules, never the C library's locale.
#include <string>

#include "util/shared/HvVariant.h"

class CUtilVariant {
public:
    CUtilVariant() = default;
    CUtilVariant(const HvVariant& value) : m_value(value) {} // NOLINT(google-explicit-constructor)
    CUtilVariant(const CUtilVariant&) = default;
    CUtilVariant& operator=(const CUtilVariant&) = default;
    CUtilVariant& operator=(const HvVariant& value);
    virtual ~CUtilVariant() = default;

    // True only for the empty kind (a null is not empty).
    bool IsEmpty() const { return m_value.type == HvVariant::Type::Empty; }
    const HvVariant& Value() const { return m_value; }

    // Whole numbers as decimal digits; reals and currency with two decimals,
    // halves rounding away from zero as the value is written (20.125 gives
    // "20.13"), padded with blanks to eight characters; a UI1 as "True" or
    // "False"; a text as it is; null, date, decimal, bool and empty as "".
    std::string ToString() const;
    operator std::string() const { return ToString(); } // NOLINT(google-explicit-constructor)
    // Reals truncated toward zero and kept within the int range; the wide
    // and unsigned kinds give their low 32 bits; a text its leading integer,
    // beyond the int range the nearest end of it.
    int ToInt() const;
    operator int() const { return ToInt(); } // NOLINT(google-explicit-constructor)
    // As ToInt, then the low 16 bits (a two-byte value as it is).
    short ToShort() const;
    operator short() const { return ToShort(); } // NOLINT(google-explicit-constructor)
    // The value; a text read as a number after every decimal symbol of the
    // shared settings has become a point.
    double ToDouble() const;
    operator double() const { return ToDouble(); } // NOLINT(google-explicit-constructor)

    // Where texts take their decimal symbol from: the shared settings'
    // "DecimalSymbol" ("." when unset) unless a caller gives its own (null
    // goes back to the settings).
    using DecimalSymbolSource = std::string (*)();
    static void UseDecimalSymbol(DecimalSymbolSource source);

    // The text's leading integer: blanks, a sign, digits; beyond the int
    // range the nearest end of it; nothing readable gives 0.
    static int LeadingInteger(const std::string& text);
    // value with two decimals, halves away from zero on its shortest written
    // form, padded with blanks to width.
    static std::string TwoDecimals(double value, size_t width = 8);
    static std::string TwoDecimals(float value, size_t width = 8);

private:
    HvVariant m_value;
};
