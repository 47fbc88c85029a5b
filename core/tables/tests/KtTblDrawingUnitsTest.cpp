// Numbers are formatted in the units of the drawing that is active: its
// variables are read at each format, and a drawing that goes away takes its
// units with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtTblDrawingUnitsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbers.values[kDecimalChar] = '.';
        m_numbers.values[kSeparatorChar] = ',';
        m_oldNumbers = KtSetNumberSettingSource(&m_numbers);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        KtSetCurrentDrawingUnits(nullptr);
        KtSetNumberSettingSource(m_oldNumbers);
        KtUtilTest::TearDown();
    }
    // A length in the current drawing's units; "(none)" when it cannot be formatted.
    static std::string Length(double inches)
    {
        char buffer[64];
        if (!CAD_FmtNumber(kTypeLength, kFmtFixed, inches, buffer, sizeof buffer))
            return "(none)";
        return buffer;
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_oldNumbers = nullptr;
};

TEST_F(KtTblDrawingUnitsTest, LengthsFollowTheActiveDrawingsUnitVariables)
{
    KtTblDrawing dwg;
    dwg.Variables().UnitLinearType = 5; // millimetres
    dwg.Variables().UnitLinearDecPrec = 1;
    KtTblDrawing::SetActive(&dwg);
    EXPECT_EQ(Length(1), "25.4 mm");
    // A change of the variable shows at the next number, as the units
    // dialog changes it.
    dwg.Variables().UnitLinearType = 0; // inches
    dwg.Variables().UnitLinearDecPrec = 2;
    EXPECT_EQ(Length(2.5), "2.50\"");

    KtTblDrawing other;
    other.Variables().UnitLinearType = 3; // metres
    other.Variables().UnitLinearDecPrec = 1;
    KtTblDrawing::SetActive(&other);
    EXPECT_EQ(Length(1000), "25.4 m");
}

TEST_F(KtTblDrawingUnitsTest, ADrawingClosedWhileActiveLeavesNoUnitsBehind)
{
    auto dwg = std::make_unique<KtTblDrawing>();
    dwg->Variables().UnitLinearType = 5;
    KtTblDrawing::SetActive(dwg.get());
    EXPECT_NE(KtCurrentDrawingUnits(), nullptr);
    dwg.reset();
    EXPECT_EQ(KtCurrentDrawingUnits(), nullptr);
    EXPECT_EQ(Length(1), "(none)");
}

TEST_F(KtTblDrawingUnitsTest, UnitsSetWithoutADrawingStayWhenNoDrawingIsActive)
{
    KtDwgUnitValues own;
    own.linearType = 4; // centimetres
    own.linearDecPrec = 1;
    KtSetCurrentDrawingUnits(&own);
    KtTblDrawing::SetActive(nullptr);
    EXPECT_EQ(Length(1), "2.5 cm");
}

} // namespace
