// The rules of an import's header, units, layer states and line types, as
// tables of the cases the import must meet.
#include "core/exchange/KtDwgImportRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(KtDwgImportRules, AngularTypeKeepsOneThreeFourOnly)
{
    // 1, 3 and 4 pass through unchanged; any other value here, negative or too large included,
    // becomes 0.
    const struct { int aunits, expected; } cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 0}, {-1, 0}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KtImportAngularType(c.aunits), c.expected) << c.aunits;
}

TEST(KtDwgImportRules, LinearPrecisionIsClampedToMinusOneAndSeven)
{
    // The last two rows are the ends of the int range. The lowest is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const struct { int luprec, expected; } cases[] = {
        {12, 7}, {-3, -1}, {0, 0}, {7, 7}, {-1, -1}, {4, 4}, {2147483647, 7}, {-2147483647 - 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(KtImportLinearDecPrec(c.luprec), c.expected) << c.luprec;
}

TEST(KtDwgImportRules, HeaderSwitches)
{
    EXPECT_EQ(KtImportAnglesCompass(0.0), 0);
    // The angle is compared with a tolerance and without regard to sign: 5e-7 still counts as
    // zero, while -2e-6 already switches the value to 1.
    EXPECT_EQ(KtImportAnglesCompass(5e-7), 0);
    EXPECT_EQ(KtImportAnglesCompass(-2e-6), 1);
    EXPECT_EQ(KtImportAnglesCompass(1.5707963), 1);
    EXPECT_EQ(KtImportDimTextLocation(1), 0);
    // The switch is inverted: 1 gives 0, and the other values tried, 0 and 2, give 1.
    EXPECT_EQ(KtImportDimTextLocation(0), 1);
    EXPECT_EQ(KtImportDimTextLocation(2), 1);
    EXPECT_EQ(KtImportSnapLockMode(1), 4);
    EXPECT_EQ(KtImportSnapLockMode(0), 0);
}

TEST(KtDwgImportRules, ChamferAndFilletAreStoredOnlyAboveZero)
{
    // The value is multiplied by the scale before it is stored, so 254.0 at 1.0 / 25.4 gives 10.0.
    // A tiny positive length such as 5e-7 counts as zero, and NaN is not stored either.
    const struct {
        double value, scale;
        bool stored;
        double expected;
    } cases[] = {{-2.0, 1.0, false, 0.0}, {0.0, 1.0, false, 0.0}, {5e-7, 1.0, false, 0.0}, {2.0, 1.0, true, 2.0},
        {254.0, 1.0 / 25.4, true, 10.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0, false, 0.0}};
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a write to the variable shows even when the
        // function returns false.
        double out = -99.0;
        EXPECT_EQ(KtImportPositiveLength(c.value, c.scale, out), c.stored) << c.value;
        if (c.stored)
            EXPECT_NEAR(out, c.expected, 1e-12) << c.value;
        else
            EXPECT_EQ(out, -99.0) << "a length not stored leaves the variable";
    }
}

TEST(KtDwgImportRules, UnitTypesByMeasurementSystemAndLunits)
{
    // With measurement 1, lunits 4 and 5 change only the first of the three types, from 0 to 8.
    // With measurement 0 both rows give 5 for all three, whatever lunits says.
    const struct {
        int measurement, lunits;
        KtImportUnitTypes expected;
    } cases[] = {{1, 2, {0, 0, 0}}, {1, 4, {8, 0, 0}}, {1, 5, {8, 0, 0}}, {1, 3, {0, 0, 0}}, {0, 4, {5, 5, 5}},
        {0, 2, {5, 5, 5}}};
    for (const auto& c : cases)
        EXPECT_EQ(KtImportUnitTypesOf(c.measurement, c.lunits), c.expected) << c.measurement << " " << c.lunits;
}

double g_asked = 0.0;
// Stands in for the user's answer. It records the factor it was offered, and 42 differs from every
// stored factor used here, so that result can only come from this call.
double AskFortyTwo(double stored)
{
    g_asked = stored;
    return 42.0;
}

TEST(KtDwgImportRules, UnitFactor)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The linear units are looked at first, then the flag, then the stored factor. Flag 3 with a
    // stored 0.0 gives 1.0 and not the 2.54 of entry 3, so the factor comes from the stored value
    // and not from the unit table.
    const struct {
        int lunits, flag;
        double stored, expected;
    } cases[] = {
        {4, 4, 25.4, 1.0},   // architectural: scale 1 whatever the settings say
        {3, 4, 25.4, 1.0},   // engineering too
        {2, 4, 25.4, 25.4},  // decimal: the stored factor
        {2, 3, 0.0, 1.0},    // a stored 0 counts as 1
        {2, 3, -1.0, 1.0},
        {2, 3, nan, 1.0},
        {2, 3, 1e-300, 1.0},
        {2, 5, 2.54, 2.54},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtImportUnitFactorOf(c.lunits, c.flag, c.stored, nullptr), c.expected) << c.lunits << " " << c.stored;
    // With the flag -1 the user is asked, with the stored factor to start.
    EXPECT_EQ(KtImportUnitFactorOf(2, -1, 12.0, &AskFortyTwo), 42.0);
    EXPECT_EQ(g_asked, 12.0);
    // Cleared so that a 0.0 after the next call proves that nobody was asked.
    g_asked = 0.0;
    EXPECT_EQ(KtImportUnitFactorOf(4, -1, 12.0, &AskFortyTwo), 1.0);
    EXPECT_EQ(g_asked, 0.0) << "architectural units ask nothing";
    // 254 file units at 25.4 per inch are 10 inches.
    EXPECT_NEAR(254.0 / KtImportUnitFactorOf(2, 4, 25.4, nullptr), 10.0, 1e-12);
}

TEST(KtDwgImportRules, UnitTableAndItsIndex)
{
    const struct { int index; double factor; } rows[] = {{0, 1.0}, {1, 1.0 / 12.0}, {2, 0.0254}, {3, 2.54}, {4, 25.4}};
    for (const auto& r : rows) {
        EXPECT_EQ(KtImportUnitFactor(r.index), r.factor);
        // The way back from factor to index has to work for each row, since the options dialog
        // finds its entry from the factor.
        EXPECT_EQ(KtImportUnitIndex(r.factor), r.index);
    }
    EXPECT_EQ(KtImportUnitFactor(1), 0.08333333333333333);
    EXPECT_EQ(KtImportUnitIndex(3.0), kImportUnitCustom);
    EXPECT_EQ(KtImportUnitIndex(0.0), kImportUnitCustom);
    // Custom has no factor of its own; its 0.0 leads back to Custom when it is looked up.
    EXPECT_EQ(KtImportUnitFactor(kImportUnitCustom), 0.0);
}

TEST(KtDwgImportRules, LayerStates)
{
    // The state is a sum of bits: 4 for frozen or off, 2 for locked, 8 for not plottable. In the
    // last row frozen and off add 4 only once, so 4 + 2 + 8 makes 14. A layer is a candidate when
    // it is neither hidden nor locked.
    const struct {
        bool frozen, off, locked, plottable;
        int state;
        bool candidate;
    } cases[] = {
        {false, false, false, true, 0, true},
        {true, false, false, true, 4, false},  // frozen: hidden
        {false, true, true, true, 6, false},   // off and locked
        {false, false, false, false, 8, true}, // not printable, still a candidate for current
        {false, false, true, true, 2, false},
        {true, true, true, false, 14, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a function that never writes it fails
        // the check.
        bool candidate = !c.candidate;
        EXPECT_EQ(KtImportLayerState(c.frozen, c.off, c.locked, c.plottable, &candidate), c.state);
        EXPECT_EQ(candidate, c.candidate) << c.state;
    }
}

TEST(KtDwgImportRules, SpecialLinetypeNames)
{
    const struct {
        const char* name;
        bool special;
        int style;
    } cases[] = {{"BYLAYER", true, -1}, {"ByLayer", true, -1}, {"BYBLOCK", true, -2}, {"byblock", true, -2},
        {"CONTINUOUS", true, 0}, {"continuous", true, 0}, {"", true, 0}, {"DASHED", false, 99}};
    for (const auto& c : cases) {
        // 99 is no style of a special name, so finding it unchanged after DASHED shows that an
        // ordinary name leaves the style alone.
        int style = 99;
        EXPECT_EQ(KtImportSpecialLinetype(c.name, style), c.special) << c.name;
        EXPECT_EQ(style, c.style) << c.name;
    }
}

} // namespace
