// The Import Options dialog's logic: the unit list, the custom factor and
// the "Ask when opening" box, and what OK stores.
#include "core/exchange/KtDwgImportOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(KtDwgImportOptions, UnitTexts)
{
    const char* const texts[] = {"Inches", "Feet", "Meters", "Centimeters", "Millimeters", "Custom"};
    // The positions matter, not just the words: the same indexes select the factors of the unit
    // table, so 3 is Centimeters with 2.54 and 5 is Custom.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(KtDwgImportOptions::UnitText(i), texts[i]);
}

TEST(KtDwgImportOptions, OpensOnTheStoredChoice)
{
    // The flag decides how the opening entry is found. Flag 2 with factor 25.4 opens on entry 2
    // although 25.4 belongs to entry 4, while flag 0 with 2.54 has to look the factor up and finds
    // 3.
    const struct {
        int flag;
        double factor;
        int selection;
        bool ask, unitsEnabled;
    } cases[] = {
        {-1, 0.0, 5, true, false},   // ask: the factor 0 is no entry
        {-1, 25.4, 4, true, false},
        {0, 2.54, 3, false, true},   // below 1: the entry of the factor
        {0, 3.0, 5, false, true},
        {2, 25.4, 2, false, true},   // 1 and up: the flag itself
        {5, 7.5, 5, false, true},
    };
    for (const auto& c : cases) {
        KtDwgImportOptions dlg(c.flag, c.factor);
        EXPECT_EQ(dlg.Selection(), c.selection) << c.flag << " " << c.factor;
        EXPECT_EQ(dlg.Ask(), c.ask);
        EXPECT_EQ(dlg.UnitsEnabled(), c.unitsEnabled);
        // Right after opening, the factor field is enabled together with the unit list, even when
        // a fixed entry such as 3 is selected. Choosing a fixed entry with Select is what disables
        // it.
        EXPECT_EQ(dlg.FactorEnabled(), c.unitsEnabled);
    }
}

TEST(KtDwgImportOptions, TypingTwoPointFiveFourSelectsCentimeters)
{
    KtDwgImportOptions dlg(5, 7.5);
    // One dialog takes all these texts in turn, so each row also tests leaving the previous entry:
    // "3" has to go from Meters back to Custom, and the last "2.54" has to find its entry again
    // after "abc".
    const struct { const char* text; int selection; } typed[] = {
        {"2.54", 3}, {"25.4", 4}, {"1", 0}, {"0.0254", 2}, {"3", 5}, {"abc", 5}, {"2.54", 3}};
    for (const auto& t : typed) {
        dlg.TypeFactor(t.text);
        EXPECT_EQ(dlg.Selection(), t.selection) << t.text;
        EXPECT_EQ(dlg.FactorText(), t.text) << "typing keeps what was typed";
    }
}

TEST(KtDwgImportOptions, ChoosingAnEntryWritesItsFactor)
{
    KtDwgImportOptions dlg(5, 7.5);
    dlg.Select(4);
    EXPECT_EQ(dlg.FactorText(), "25.4");
    EXPECT_FALSE(dlg.FactorEnabled()) << "the field is for Custom only";
    dlg.Select(1);
    // The text has enough digits to read back as the same double as 1.0 / 12.0, so the factor
    // still matches the entry for Feet.
    EXPECT_EQ(dlg.FactorText(), "0.08333333333333333");
    dlg.Select(5);
    EXPECT_EQ(dlg.FactorText(), "0.08333333333333333") << "Custom keeps the field";
    EXPECT_TRUE(dlg.FactorEnabled());
}

TEST(KtDwgImportOptions, CustomZeroOrNegativeKeepsTheDialogOpen)
{
    const char* const refused[] = {"0", "-2", "", "abc", "1,5"};
    for (const char* text : refused) {
        // A new dialog for each text keeps one refusal from influencing the next.
        KtDwgImportOptions dlg(0, 1.0);
        dlg.Select(5);
        dlg.TypeFactor(text);
        KtDwgImportOptions::Result result;
        EXPECT_FALSE(dlg.Ok(result)) << text;
        EXPECT_FALSE(result.problem.empty()) << text;
    }
    KtDwgImportOptions dlg(0, 1.0);
    dlg.Select(5);
    dlg.TypeFactor("7.5");
    KtDwgImportOptions::Result result;
    ASSERT_TRUE(dlg.Ok(result));
    EXPECT_EQ(result.flag, 5);
    EXPECT_EQ(result.factor, 7.5);
    EXPECT_TRUE(result.storeFactor);
}

TEST(KtDwgImportOptions, OkStoresTheEntryOrAsk)
{
    KtDwgImportOptions dlg(0, 1.0);
    dlg.Select(3);
    KtDwgImportOptions::Result result;
    ASSERT_TRUE(dlg.Ok(result));
    EXPECT_EQ(result.flag, 3);
    EXPECT_EQ(result.factor, 2.54);
    dlg.SetAsk(true);
    EXPECT_FALSE(dlg.UnitsEnabled());
    EXPECT_FALSE(dlg.FactorEnabled());
    // The result of the first call is passed in again, so Ok has to replace the flag 3 it still
    // holds with -1.
    ASSERT_TRUE(dlg.Ok(result));
    EXPECT_EQ(result.flag, -1);
    EXPECT_FALSE(result.storeFactor) << "asking leaves the stored factor";
    dlg.SetAsk(false);
    EXPECT_TRUE(dlg.UnitsEnabled());
}

} // namespace
