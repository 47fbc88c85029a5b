// The two coordinate-system drop-downs: the input system (3155) shows and
// stores the drawing's CoordinateSystem in table 68, the grips' system
// (3149) its SelectionCoordinateSystem in table 112; rows outside their
// tables change nothing. Both are made by their class names.
#include <climits>
#include <memory>

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCtl_InputXYZSystem.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTableIdNames.h"

namespace {

// The fixture lends its own drawing to the test host, so the controls read and write the same
// Variables that the tests inspect. Each test that uses a control takes it from
// KtInputXYZControlObject, proves its concrete type with a cast, and calls Init before it reads or
// applies a row.
class KtCtlInputXYZSystemTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        host.drawing = &dwg;
    }
    void TearDown() override
    {
        // The host holds only the address of the fixture's drawing, so it is cleared before the
        // base tears down.
        host.drawing = nullptr;
        KtCmdTest::TearDown();
    }
    KtDwg dwg;
};

TEST_F(KtCtlInputXYZSystemTest, TheInputSystemListShowsAndStoresTheDrawingsSystem)
{
    dwg.Variables().CoordinateSystem = 6;
    std::unique_ptr<KtCtl> made(KtInputXYZControlObject(3155));
    auto* input = dynamic_cast<KtCtl_InputXYZSystem*>(made.get());
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Init());
    EXPECT_EQ(input->GetTableId(), kTblIdCoordinateSystem);
    EXPECT_EQ(input->GetTableId(), 68);
    EXPECT_EQ(input->GetFlags(), 56u);
    EXPECT_EQ(input->GetRow(), 6);
    // Row numbers and stored values are the same: the stored 6 showed as row 6, and row 1 now
    // stores 1.
    input->ApplyRow(1);
    EXPECT_EQ(dwg.Variables().CoordinateSystem, 1);
    // The variable holds 1 at this point, so a row that got through would show. 17 is the first
    // row past 16, which is accepted below.
    for (int row : {-1, 17, INT_MAX, INT_MIN}) {
        input->ApplyRow(row);
        EXPECT_EQ(dwg.Variables().CoordinateSystem, 1) << row;
    }
    input->ApplyRow(16);
    EXPECT_EQ(dwg.Variables().CoordinateSystem, 16);
}

TEST_F(KtCtlInputXYZSystemTest, TheGripsSystemListStoresTheSelectionsSystem)
{
    dwg.Variables().SelectionCoordinateSystem = 2;
    std::unique_ptr<KtCtl> made(KtInputXYZControlObject(3149));
    auto* grips = dynamic_cast<KtCtl_SetXYZSystem*>(made.get());
    ASSERT_NE(grips, nullptr);
    ASSERT_TRUE(grips->Init());
    EXPECT_EQ(grips->GetTableId(), 112);
    EXPECT_EQ(grips->GetRow(), 2);
    grips->ApplyRow(1);
    EXPECT_EQ(dwg.Variables().SelectionCoordinateSystem, 1);
    // Here 3 is the first row refused, since the list showed row 2 above.
    for (int row : {-1, 3, INT_MAX}) {
        grips->ApplyRow(row);
        EXPECT_EQ(dwg.Variables().SelectionCoordinateSystem, 1) << row;
    }
}

TEST_F(KtCtlInputXYZSystemTest, BothAreMadeByTheirClassNamesAndNoOtherId)
{
    EXPECT_NE(KtFindControlClass("KtCtl_InputXYZSystem"), nullptr);
    EXPECT_NE(KtFindControlClass("KtCtl_SetXYZSystem"), nullptr);
    EXPECT_EQ(KtInputXYZControlObject(3036), nullptr);
}

} // namespace
