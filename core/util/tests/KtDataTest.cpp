// The factor between internal values and a drawing's units, by number type:
// inches, radians and square inches inside; a foot is 12 inches, a degree
// pi/180 radians, a square foot 144 square inches.
#include <gtest/gtest.h>

#include <cmath>

#include "base/hv/HvData.h"
#include "core/util/KtData.h"
#include "core/util/KtDwgUnits.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtDataTest : public KtUtilTest {};

TEST_F(KtDataTest, FactorsFollowTheDrawingsUnits)
{
    KtDwgUnitValues feet;
    feet.linearType = 1;  // feet
    feet.angularType = 0; // degrees
    feet.areaType = 1;    // square feet
    feet.drawingScale = 0.25;
    const double pi = std::acos(-1.0);
    EXPECT_EQ(KtData::DTCFactor(&feet, 0x00010103), 1.0);
    EXPECT_EQ(KtData::DTCFactor(&feet, 0x04020103), 12.0);
    // A sheet length is measured on the paper: 12 / 0.25.
    EXPECT_EQ(KtData::DTCFactor(&feet, 0x24020103), 48.0);
    EXPECT_DOUBLE_EQ(KtData::DTCFactor(&feet, 0x00030103), pi / 180.0);
    EXPECT_EQ(KtData::DTCFactor(&feet, 0x00040103), 144.0);
    // A point class and a reference take their number type's factor.
    EXPECT_EQ(KtData::Factor(&feet, 0x80020508), 12.0);
}

TEST_F(KtDataTest, WithoutADrawingTheFactorIsOne)
{
    KtSetCurrentDrawingUnits(nullptr);
    EXPECT_EQ(KtData::DTCFactor(nullptr, 0x04020103), 1.0);
    KtDwgUnitValues feet;
    feet.linearType = 1;
    KtSetCurrentDrawingUnits(&feet);
    EXPECT_EQ(KtData::DTCFactor(nullptr, 0x04020103), 12.0);
    KtSetCurrentDrawingUnits(nullptr);
}

TEST_F(KtDataTest, AVolumeTypeIsUndefined)
{
    KtDwgUnitValues units;
    EXPECT_EQ(KtData::DTCFactor(&units, 0x000D0103), 1.0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("Undefined data class/type (0x000d0103)."), std::string::npos)
        << m_out.boxes[0].text;
}

// ---- A value held as text ------------------------------------------------------------

TEST_F(KtDataTest, ALengthIsHeldAsTheDrawingShowsItAndReadsBack)
{
    KtDwgUnitValues feet;
    feet.linearType = 1; // feet
    KtSetCurrentDrawingUnits(&feet);
    const KtData length(18, HvData::kLength);
    EXPECT_EQ(length.DataClass(), HvData::kLength);
    // Feet with the default two decimals.
    EXPECT_EQ(length.Text(), "1.50'");
    EXPECT_DOUBLE_EQ(length.ParseNumber(HvData::kLength), 18);
    // The same text as a plain number.
    EXPECT_DOUBLE_EQ(KtData::ParseNumber("2.5", HvData::kNumber), 2.5);
    KtSetCurrentDrawingUnits(nullptr);
}

TEST_F(KtDataTest, TextsThatAreNoNumberReadAsZeroAndValuesThatAreNoneKeepNoText)
{
    for (const char* text : {"abc", "1e309", "-1e309", "nan"})
        EXPECT_EQ(KtData::ParseNumber(text, HvData::kNumber), 0.0) << text;
    EXPECT_EQ(KtData::ParseNumber(nullptr, HvData::kNumber), 0.0);
    for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_TRUE(KtData(value, HvData::kNumber).Text().empty()) << value;
}

} // namespace
