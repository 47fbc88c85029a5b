// The variant conversions, one row per kind and value.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/shared/CUtilVariant.h"
#include "util/sql/CRegistry.h"

namespace {

using Type = HvVariant::Type;

// Only I4 goes into the 32-bit field; the other whole kinds, even the narrow ones, are handed over
// in i8. For Cy the value counts ten-thousandths, so 123456 stands for 12.3456.
HvVariant Whole(Type type, int64_t value)
{
    HvVariant v;
    v.type = type;
    if (type == Type::I4)
        v.i4 = static_cast<int32_t>(value);
    else
        v.i8 = value;
    return v;
}

HvVariant Real(double value)
{
    HvVariant v;
    v.type = Type::R8;
    v.r8 = value;
    return v;
}

HvVariant Single(float value)
{
    HvVariant v;
    v.type = Type::R4;
    v.r4 = value;
    return v;
}

HvVariant Text(const std::string& text)
{
    HvVariant v;
    v.type = Type::Bstr;
    v.bstr = text;
    return v;
}

// Fills several value fields with something other than zero, so that a conversion reading one of
// them for a kind it should treat as valueless would not give the expected empty text and zeros.
HvVariant Kind(Type type)
{
    HvVariant v;
    v.type = type;
    v.i8 = 7;
    v.r8 = 7.0;
    v.boolVal = 1;
    return v;
}

// One variant with the result expected from each of the four conversions; the name labels a
// failing row.
struct Row {
    const char* name;
    HvVariant value;
    std::string text;
    int integer;
    short shortValue;
    double real;
};

// Shorts are the low 16 bits: 70000 - 65536 = 4464. For whole kinds the int wraps too, but reals
// and texts are clamped to its range. The short of 1e12 comes from the full value (4096), that of
// a text from the clamped int: INT_MAX gives -1 and INT_MIN gives 0.
TEST(CUtilVariant, ConvertsEveryKindByTheTable)
{
    // Reals print with two decimals, padded to eight characters but never cut. Halves round away
    // from zero, and 1.005 gives 1.01 although the double lies just below it. Texts are read up to
    // the first character that does not fit a number, so "abc" is 0.
    const Row rows[] = {
        {"empty", HvVariant{}, "", 0, 0, 0.0},
        {"I2", Whole(Type::I2, -1234), "-1234", -1234, -1234, -1234.0},
        {"I4", Whole(Type::I4, 70000), "70000", 70000, 4464, 70000.0},
        {"I4 negative", Whole(Type::I4, -70000), "-70000", -70000, -4464, -70000.0},
        {"R4", Single(2.5f), "    2.50", 2, 2, 2.5},
        {"R8 padded to eight", Real(3.14159), "    3.14", 3, 3, 3.14159},
        {"R8 truncated toward zero", Real(-7.9), "   -7.90", -7, -7, -7.9},
        {"R8 half rounds up", Real(20.125), "   20.13", 20, 20, 20.125},
        {"R8 negative half", Real(-0.125), "   -0.13", 0, 0, -0.125},
        {"R8 as written, not as held", Real(1.005), "    1.01", 1, 1, 1.005},
        {"R8 low 16 bits", Real(70000.75), "70000.75", 70000, 4464, 70000.75},
        {"R8 wider than the field", Real(123456789.0), "123456789.00", 123456789, -13035, 123456789.0},
        {"R8 beyond int", Real(1e12), "1000000000000.00", INT_MAX, 4096, 1e12},
        {"CY", Whole(Type::Cy, 123456), "   12.35", 12, 12, 12.3456},
        {"CY negative", Whole(Type::Cy, -1250), "   -0.13", 0, 0, -0.125},
        {"I1", Whole(Type::I1, -5), "-5", -5, -5, -5.0},
        {"UI1 zero", Whole(Type::UI1, 0), "False", 0, 0, 0.0},
        {"UI1 one", Whole(Type::UI1, 1), "True", 1, 1, 1.0},
        {"UI1 200", Whole(Type::UI1, 200), "True", 200, 200, 200.0},
        {"UI2", Whole(Type::UI2, 65535), "65535", 65535, -1, 65535.0},
        {"UI4", Whole(Type::UI4, 4294967295LL), "4294967295", -1, -1, 4294967295.0},
        {"I8 low 32 bits", Whole(Type::I8, 0x100000005LL), "5", 5, 5, 4294967301.0},
        {"UI8 low 32 bits", Whole(Type::UI8, 0x1FFFFFFFFLL), "4294967295", -1, -1, 8589934591.0},
        {"UINT", Whole(Type::UInt, 3000000000LL), "3000000000", -1294967296, 24064, 3000000000.0},
        {"BSTR", Text("42 apples"), "42 apples", 42, 42, 42.0},
        {"BSTR leading blanks and sign", Text("  -17.8kg"), "  -17.8kg", -17, -17, -17.8},
        {"BSTR beyond 32 bits clamped", Text("99999999999"), "99999999999", INT_MAX, -1, 99999999999.0},
        {"BSTR far beyond 32 bits clamped", Text("12345678901234"), "12345678901234", INT_MAX, -1, 12345678901234.0},
        {"BSTR below the range clamped", Text("-3000000000"), "-3000000000", INT_MIN, 0, -3000000000.0},
        {"BSTR no number", Text("abc"), "abc", 0, 0, 0.0},
        {"BSTR 70000", Text("70000"), "70000", 70000, 4464, 70000.0},
        {"BOOL", Kind(Type::Bool), "", 0, 0, 0.0},
        {"NULL", Kind(Type::Null), "", 0, 0, 0.0},
        {"DATE", Kind(Type::Date), "", 0, 0, 0.0},
        {"DECIMAL", Kind(Type::Decimal), "", 0, 0, 0.0},
    };
    for (const Row& row : rows) {
        const CUtilVariant v(row.value);
        EXPECT_EQ(v.ToString(), row.text) << row.name;
        EXPECT_EQ(v.ToInt(), row.integer) << row.name;
        EXPECT_EQ(v.ToShort(), row.shortValue) << row.name;
        // Allows a few units in the last place, since a decimal such as 12.3456 has no exact
        // double.
        EXPECT_DOUBLE_EQ(v.ToDouble(), row.real) << row.name;
    }
}

TEST(CUtilVariant, EmptyOnlyForTheEmptyKindAndCopiesTheValue)
{
    EXPECT_TRUE(CUtilVariant().IsEmpty());
    // Null carries no value either, but it is a kind of its own and does not count as empty.
    EXPECT_FALSE(CUtilVariant(Kind(Type::Null)).IsEmpty());
    CUtilVariant a(Real(2.0));
    CUtilVariant b;
    b = a;
    EXPECT_EQ(static_cast<double>(b), 2.0);
    // b takes a new value and kind here; a still reads 2.00 below, so the assignment before had
    // made a copy.
    b = Text("9");
    EXPECT_EQ(static_cast<int>(b), 9);
    EXPECT_EQ(static_cast<std::string>(a), "    2.00");
}

TEST(CUtilVariant, TextReadWithTheSharedDecimalSymbol)
{
    PfTestFolder folder{"variant"};
    PfSettings store{folder.String() + "/user", folder.String() + "/machine"};
    // The store is set for the class, not for one object, so the temporary CRegistry objects below
    // all work on it and leave the real settings alone.
    CRegistry::UseStore(&store);
    CUtilVariant::UseDecimalSymbol([] { return CRegistry().GetDecimalSymbol(); });
    CRegistry().SetDecimalSymbol(",");
    EXPECT_DOUBLE_EQ(CUtilVariant(Text("12,75")).ToDouble(), 12.75);
    // The point is still accepted while the comma is the symbol.
    EXPECT_DOUBLE_EQ(CUtilVariant(Text("12.75")).ToDouble(), 12.75);
    EXPECT_EQ(CUtilVariant(Text("12,75")).ToInt(), 12);
    // The callback is not registered again, yet the next conversion follows the new symbol, so it
    // is not fixed at registration. The comma now ends the number, and "12,75" reads as 12.
    CRegistry().SetDecimalSymbol(".");
    EXPECT_DOUBLE_EQ(CUtilVariant(Text("12,75")).ToDouble(), 12.0);
    // Both hooks outlive this test while store does not, so they are cleared before it goes out of
    // scope; the callback goes first because it reads through the store.
    CUtilVariant::UseDecimalSymbol(nullptr);
    CRegistry::UseStore(nullptr);
}

} // namespace
