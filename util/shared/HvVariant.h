#pragma once
// One cell of a record's array or of a grid: empty, null, or a value of one
// type. The records of util/db and the grids bind to arrays of these;
// CUtilVariant turns any of them into text and numbers.
#include <cstdint>
#include <string>

struct HvVariant {
    enum class Type {
        Empty,
        I4,
        R8,
        Bstr,
        Bool,
        I1,
        I2,
        UI1,
        UI2,
        UI4,
        I8,
        UI8,
        UInt,
        R4,
        Cy,      // a currency amount in ten-thousandths, held in i8
        Null,
        Date,    // days since 1899-12-30 with the time as the fraction, held in r8
        Decimal, // a scaled decimal; no conversion reads it
    };
    Type type = Type::Empty;
    int32_t i4 = 0;
    double r8 = 0.0;
    std::string bstr;
    int16_t boolVal = 0; // 1 for true, 0 for false
    // The value of I1, I2, UI1, UI2, UI4, I8, UI8, UInt and Cy; the unsigned
    // kinds keep their bits here (a UI8 above 2^63 reads negative).
    int64_t i8 = 0;
    float r4 = 0.0f;
};
