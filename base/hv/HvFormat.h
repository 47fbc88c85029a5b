#pragma once
// Typed values as text in the fixed styles of the base library.
#include "base/hv/HvString.h"

class HvDate;
class HvTime;

class HvFormat : public HvString {
public:
    // The styles per type; a value outside its list gives the empty text.
    enum eBoolean : int {
        kOneZero = 0,        // "1", "0"
        kYesNo = 1,          // "Yes", "No"
        kYN = 2,             // "Y", "N"
        kTrueFalseLower = 3, // "true", "false"
        kTrueFalseUpper = 4, // "TRUE", "FALSE"
        kTrueFalse = 5,      // "True", "False"
    };
    enum eString : int {
        kAsIs = 0,
        kSingleQuoted = 1,
        kDoubleQuoted = 2,
    };
    enum eInteger : int {
        kGrouped = 0,        // the system locale's number format
        kDecimal = 1,
        kFieldType = 2,      // name of a database field type code
        kFieldAttribute = 3, // fixed or variable field
        kPercent = 4,
    };
    enum eFlags : int {
        kUnsigned = 0,
        kHex2 = 1, kHex4 = 2, kHex8 = 3,                // "%02X" of 8, 16, 32 bits
        kHexLower2 = 4, kHexLower4 = 5, kHexLower8 = 6, // "0x%02x" ...
        kHexUpper2 = 7, kHexUpper4 = 8, kHexUpper8 = 9, // "0x%02X" ...
        kBinary8 = 10, kBinary16 = 11, kBinary32 = 12,
        kClimateZones = 13, // zones 1 to 10, one "1" or "0" each
    };
    enum eColor : int {
        kRgbDecimal = 0,
        kRgbHex = 1,
        kRgbaDecimal = 2,
        kRgbaHex = 3,
    };
    enum eDouble : int {
        kCurrency = 0,        // the user locale's currency format
        kFixed2 = 1,          // "%12.2f"
        kExponent = 2,        // "%12.6e"
        kFixed = 3,           // "%12.Nf", N the precision
        kNumber = 4,          // the user locale's number format
        kPercentOfHundred = 5, // value / 100 as "%12.2f%%"
    };
    enum eDate : int {
        kDayMonthYear = 0,          // 4/7/2012
        kMonthDayYear2 = 1,         // 7/4/12
        kMonthDayYear = 2,          // 7/4/2012
        kMonDayYear = 3,            // Jul 4, 2012
        kMonthNameDayYear = 4,      // July 4, 2012
        kDayMonDayYear = 5,         // Wed, Jul 4, 2012
        kWeekdayMonDayYear = 6,     // Wednesday, Jul 4, 2012
        kDayMonthNameDayYear = 7,   // Wed, July 4, 2012
        kWeekdayMonthNameDayYear = 8, // Wednesday, July 4, 2012
    };
    enum eTime : int {
        kHourMinSec = 0,   // 9:05:00
        kHourMin = 1,      // 9:05
        kHourMinSec12 = 2, // 9:05:00 PM
        kHourMin12 = 3,    // 9:05 PM
    };

    HvFormat() = default;
    HvFormat(const HvFormat&) = default;
    HvFormat& operator=(const HvFormat&) = default;
    // Takes text as it is.
    explicit HvFormat(const char* text);

    HvFormat(bool value, eBoolean style);
    HvFormat(const char* text, eString style);
    HvFormat(int value, eInteger style);
    HvFormat(unsigned int value, eFlags style);
    // colour: red in the low byte, then green and blue; the RGBA styles show
    // the fourth byte as alpha.
    HvFormat(unsigned long colour, eColor style);
    HvFormat(double value, eDouble style, int precision);
    // A null date or time gives the empty text, an invalid one "Invalid DateTime".
    HvFormat(const HvDate& date, eDate style);
    HvFormat(const HvTime& time, eTime style);
};
