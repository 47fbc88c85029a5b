// The Pen Settings page's rules: the checks that keep the user on the page
// (the field named, the message shown, the field selected), the pattern
// mode OK makes current, and the width unit the page starts with.
#include "core/dialogs/sheets/KtPenPage.h"

#include <gtest/gtest.h>

#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/dialogs/sheets/tests/KtSheetsFixture.h"
#include "core/settings/KtIniTable.h"

namespace {

// Checks three decisions of the Pen Settings page without showing it: which field KtPenPageCheck
// refuses, which pattern mode KtPenPageModeToApply returns, and which width unit the page starts
// with. The field tests put texts into a KtFieldUi, which stands in for the dialog's items, and
// read back the returned control id, the message boxes and the focus. The mode test calls a plain
// function and needs no fixture, while the others build on KtSheetsTest.
struct CheckCase {
    const char* name;
    int control;
    const char* text;
    int refused; // 0: the page may be left
};

// Spacing and scales must be above zero, while an angle may be zero or negative but has to be a
// number. 1e309 lies beyond the range of a double, so it is refused although it is written as a
// number.
const CheckCase kChecks[] = {
    {"AllValid", 0, "", 0},
    {"HatchSpacingZero", kIdcHatchSpacing, "0", kIdcHatchSpacing},
    {"HatchSpacingNegative", kIdcHatchSpacing, "-1", kIdcHatchSpacing},
    {"HatchSpacingNotANumber", kIdcHatchSpacing, "nan", kIdcHatchSpacing},
    {"HatchSpacingPositive", kIdcHatchSpacing, "0.5", 0},
    {"GlobalStyleScaleZero", kIdcGlobalStyleScale, "0", kIdcGlobalStyleScale},
    {"EntityStyleScaleNegative", kIdcEntityStyleScale, "-2", kIdcEntityStyleScale},
    {"GlobalHatchScaleZero", kIdcHatchScaleGlobal, "0", kIdcHatchScaleGlobal},
    {"EntityHatchScaleZero", kIdcHatchScaleEntity, "0", kIdcHatchScaleEntity},
    {"HatchScaleHuge", kIdcHatchScaleGlobal, "1e309", kIdcHatchScaleGlobal},
    {"AngleNotANumber", kIdcHatchAngleGlobal, "abc", kIdcHatchAngleGlobal},
    {"AngleNegativeIsAnAngle", kIdcHatchAngleEntity, "-45", 0},
    {"AngleZeroIsAnAngle", kIdcHatchAngleGlobal, "0", 0},
};

class PenPageCheck : public KtSheetsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PenPageCheck, RefusesTheFieldThatFails)
{
    const CheckCase& c = GetParam();
    KtFieldUi ui;
    // Each field first gets a valid text, so the one text a case puts in afterwards is the only
    // possible cause of a refusal.
    for (int id : {kIdcGlobalStyleScale, kIdcEntityStyleScale, kIdcHatchScaleGlobal, kIdcHatchScaleEntity})
        ui.Set(id, "1");
    ui.Set(kIdcHatchSpacing, "0.25");
    ui.Set(kIdcHatchAngleGlobal, "30");
    ui.Set(kIdcHatchAngleEntity, "0");
    if (c.control)
        ui.Set(c.control, c.text);
    EXPECT_EQ(KtPenPageCheck(PfTestWindow()), c.refused);
    if (c.refused) {
        // The refusal is told (a length the expression reader cannot read
        // is told by it as well).
        EXPECT_FALSE(ui.boxes.empty());
        // The focus must land on the same control whose id was returned, so that the user can
        // correct it at once.
        EXPECT_EQ(ui.FocusId(), c.refused);
    } else {
        EXPECT_TRUE(ui.boxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, PenPageCheck, ::testing::ValuesIn(kChecks),
    [](const auto& info) { return std::string(info.param.name); });

using PenPageShown = KtSheetsTest;

TEST_F(PenPageShown, AFieldLeftAsShownIsNotReadAgain)
{
    // A spacing of 1/4" shown in whole inches reads "0"; it is not the user's.
    KtFieldUi ui;
    for (int id : {kIdcGlobalStyleScale, kIdcEntityStyleScale, kIdcHatchScaleGlobal, kIdcHatchScaleEntity})
        ui.Set(id, "1");
    ui.Set(kIdcHatchAngleGlobal, "0");
    ui.Set(kIdcHatchAngleEntity, "0");
    ui.Set(kIdcHatchSpacing, "0");
    // The predicate tells which fields still show what the page put there; the "0" in the spacing
    // field is then passed over.
    EXPECT_EQ(KtPenPageCheck(PfTestWindow(), [](int id) { return id == kIdcHatchSpacing; }), 0);
    EXPECT_TRUE(ui.boxes.empty());
    // The same "0" is refused once the predicate says the field was edited, which proves that the
    // predicate alone made the difference above.
    EXPECT_EQ(KtPenPageCheck(PfTestWindow(), [](int) { return false; }), kIdcHatchSpacing);
}

struct ModeCase {
    const char* name;
    bool modeChanged;
    int chosen;
    bool solid, gradient, hatch;
    int expected;
};

// A changed mode is returned as chosen, here 6, even with solid and hatch changed too. With the
// mode unchanged the chosen value is ignored: chosen 2 with a changed solid gives solid. The order
// is solid, gradient, hatch, and -1 means that no mode is to be applied.
const ModeCase kModes[] = {
    {"ChosenModeWins", true, 6, true, false, true, 6},
    {"OnlySolidGivesSolid", false, 2, true, false, false, kPatternModeSolid},
    {"OnlyGradientGivesGradient", false, 0, false, true, false, kPatternModeGradient},
    {"OnlyHatchGivesHatch", false, 0, false, false, true, kPatternModeHatch},
    {"SolidBeforeHatch", false, 0, true, false, true, kPatternModeSolid},
    {"GradientBeforeHatch", false, 0, false, true, true, kPatternModeGradient},
    {"NothingChanged", false, 1, false, false, false, -1},
};

class PenPageMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PenPageMode, OkMakesTheModeCurrent)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(KtPenPageModeToApply(c.modeChanged, c.chosen, c.solid, c.gradient, c.hatch), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fill, PenPageMode, ::testing::ValuesIn(kModes),
    [](const auto& info) { return std::string(info.param.name); });

using PenPageUnits = KtSheetsTest;

TEST_F(PenPageUnits, WidthUnitIsInchesOnlyForOne)
{
    ASSERT_EQ(KtIni::SetIndex(kPenWidthDisplayUnit, 1), KT_STATUS_OK);
    EXPECT_EQ(KtPenPageWidthUnit(), 1);
    ASSERT_EQ(KtIni::SetIndex(kPenWidthDisplayUnit, 0), KT_STATUS_OK);
    EXPECT_EQ(KtPenPageWidthUnit(), 0);
    // The result is not asserted, because the rule under test is the page's: whatever becomes of
    // the 7, the unit must read 0.
    KtIni::SetIndex(kPenWidthDisplayUnit, 7);
    EXPECT_EQ(KtPenPageWidthUnit(), 0);
}

} // namespace
