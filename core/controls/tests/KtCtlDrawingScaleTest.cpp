// The drawing-scale and sheet-size drop-downs: the scale row space (row 0 no
// scale, the custom scales, then the built-in rows), a chosen scale or paper
// stored in the drawing with its sheet laid out again, and custom scales or
// drawing scales that are no usable number changing nothing.
#include "core/controls/KtCtl_DrawingScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/print/CAD_Scale.h"
#include "core/print/CAD_Sheet.h"
#include "core/settings/CAD_Reg.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtVar.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class KtCtlDrawingScaleTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        Var().UnitLinearType = 0;
        // The printing layer's look-ups, as it installs them.
        KtCtlSheetCalls calls;
        calls.findScale = &CAD_FindCustomScale;
        calls.findPaper = &CAD_PaperSizeFind;
        calls.updateSheet = &CAD_UpdateSheetView;
        m_callsBefore = KtCtlSetSheetCalls(calls);
    }
    void TearDown() override
    {
        KtCtlSetSheetCalls(m_callsBefore);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    KtVar& Var() { return m_dwg->Variables(); }
    static void AddCustom(const std::string& subkey, const char* factor)
    {
        const std::string key = KtRegKeyPath(kRegCurrentUser, {"Scales", "Custom", subkey});
        ASSERT_TRUE(KtRegSettings().SetString(key, "Name", "Scale " + subkey));
        if (factor) {
            ASSERT_TRUE(KtRegSettings().SetString(key, "Factor", factor));
        }
    }
    // The row the scale list shows under name (the custom scales counted in).
    int ScaleRowNamed(const std::string& name)
    {
        KtTbl* table = m_tables->GetTablePtr(kTblIdDrawingScale, m_dwg.get());
        for (int row = 1; table && row < table->GetCount(); ++row)
            if (table->GetRowName(row) == name)
                return row;
        return -1;
    }

    std::unique_ptr<KtDwg> m_dwg;
    KtCtlSheetCalls m_callsBefore;
};

TEST_F(KtCtlDrawingScaleTest, TwoCustomScalesTakeRowsOneAndTwoAndRowThreeIsTheFirstBuiltInScale)
{
    AddCustom("0", "0.005");
    AddCustom("1", "0.25");
    m_tables->SetCustomScales(2);
    const KtScaleRowSpace space = KtScaleRowSpaceOfApp();
    EXPECT_EQ(KtScaleRowFactor(space, 1), 0.005);
    EXPECT_EQ(KtScaleRowFactor(space, 2), 0.25);
    // 1/128 inch of paper for a foot.
    ASSERT_TRUE(KtScaleRowFactor(space, 3));
    EXPECT_DOUBLE_EQ(*KtScaleRowFactor(space, 3), 1.0 / 128 / 12);
    // Row 0 is "Custom Scale", a scale in no list.
    EXPECT_FALSE(KtScaleRowFactor(space, 0));
    const int hundred = ScaleRowNamed("1:100");
    ASSERT_GT(hundred, 0);
    EXPECT_GT(hundred, 2);
    EXPECT_EQ(KtScaleRowFactor(space, hundred), 0.01);
}

TEST_F(KtCtlDrawingScaleTest, RowsPastTheListsAndFactorsThatAreNoUsableScaleGiveNone)
{
    KtScaleRowSpace space;
    space.customCount = 5;
    space.custom = {std::nullopt, kNaN, 0.0, -1.0, 0.5};
    space.standard = {0, 1.0 / 1536, 0.01};
    for (int row : {1, 2, 3, 4})
        EXPECT_FALSE(KtScaleRowFactor(space, row)) << row;
    EXPECT_EQ(KtScaleRowFactor(space, 5), 0.5);
    EXPECT_EQ(KtScaleRowFactor(space, 7), 0.01);
    for (int row : {-1, 8, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_FALSE(KtScaleRowFactor(space, row)) << row;
    // More rows counted than the store holds: the missing ones are none.
    space.customCount = 9;
    EXPECT_FALSE(KtScaleRowFactor(space, 6));
}

TEST_F(KtCtlDrawingScaleTest, OneToAHundredStoresTheScaleAndLaysTheSheetOutAgain)
{
    Var().DrawingScale = 1;
    Var().SheetSize = KtGePoint2d(11, 8.5);
    Var().SheetOrigin = KtGePoint2d(0, 0);
    KtCtl_DrawingScale control;
    const int hundred = ScaleRowNamed("1:100");
    ASSERT_GT(hundred, 0);
    control.ApplyRow(hundred);
    EXPECT_EQ(Var().DrawingScale, 0.01);
    EXPECT_DOUBLE_EQ(Var().DrawingSheet.Max().x, 1100);
    EXPECT_DOUBLE_EQ(Var().DrawingSheet.Max().y, 850);
}

TEST_F(KtCtlDrawingScaleTest, RowZeroAndCustomScalesWithoutAUsableFactorChangeNothing)
{
    AddCustom("0", "nan");
    AddCustom("1", "0");
    AddCustom("2", "-1");
    AddCustom("3", nullptr);
    m_tables->SetCustomScales(4);
    Var().DrawingScale = 0.125;
    KtCtl_DrawingScale control;
    for (int row : {0, 1, 2, 3, 4}) {
        control.ApplyRow(row);
        EXPECT_EQ(Var().DrawingScale, 0.125) << row;
    }
}

TEST_F(KtCtlDrawingScaleTest, ADrawingScaleInNoListNaNOrZeroShowsRowZero)
{
    KtCtl_DrawingScale control;
    for (double scale : {1.0 / 49, kNaN, 0.0}) {
        Var().DrawingScale = scale;
        control.UpdateState();
        EXPECT_EQ(control.GetRow(), 0) << scale;
        EXPECT_TRUE(control.IsEnabled());
    }
    Var().DrawingScale = 0.01;
    control.UpdateState();
    EXPECT_EQ(control.GetRow(), ScaleRowNamed("1:100"));
    KtTblDrawing::SetActive(nullptr);
    control.UpdateState();
    EXPECT_FALSE(control.IsEnabled());
}

TEST_F(KtCtlDrawingScaleTest, APaperSizeIsStoredWithStandardSizingAndRowsOutsideTheTableChangeNothing)
{
    Var().SheetSizingMethod = 2;
    Var().DrawingScale = 0.5;
    KtCtl_SheetSize control;
    control.ApplyRow(3); // ANSI B, 11 x 17 inches, long side first
    EXPECT_EQ(Var().SheetSizingMethod, 0);
    EXPECT_EQ(Var().SheetSize.x, 17);
    EXPECT_EQ(Var().SheetSize.y, 11);
    EXPECT_DOUBLE_EQ(Var().DrawingSheet.Max().x, 34);
    control.UpdateState();
    EXPECT_EQ(control.GetRow(), 3);
    Var().SheetSizingMethod = 2;
    for (int row : {-1, 18, 1 << 30}) {
        control.ApplyRow(row);
        EXPECT_EQ(Var().SheetSizingMethod, 2) << row;
        EXPECT_EQ(Var().SheetSize.x, 17) << row;
    }
}

// What the application is sent while a test runs.
class SendRecordingApp : public KtApp {
public:
    struct Sent {
        int id, code;
        long value;
        bool operator==(const Sent&) const = default;
    };
    long CommandSend(int id, int code, long value, unsigned) override
    {
        sent.push_back({id, code, value});
        return 1;
    }
    std::vector<Sent> sent;
};

// A chosen scale or paper zooms the view to the page: command 325 from a
// control (source 5), with no view of its own named, so that the active
// view is zoomed (a view command's parameter is the view to zoom).
TEST_F(KtCtlDrawingScaleTest, AChosenScaleOrPaperZoomsTheActiveViewToThePage)
{
    SendRecordingApp app;
    KtAppCommands* before = KtSetAppCommands(&app);
    Var().DrawingScale = 1;
    Var().SheetSize = KtGePoint2d(11, 8.5);
    KtCtl_DrawingScale scale;
    scale.ApplyRow(ScaleRowNamed("1:100"));
    KtCtl_SheetSize sheet;
    sheet.ApplyRow(1);
    KtSetAppCommands(before);
    const std::vector<SendRecordingApp::Sent> zoomed{{325, 5, 0}, {325, 5, 0}};
    EXPECT_EQ(app.sent, zoomed);
}

TEST_F(KtCtlDrawingScaleTest, TheControlIdsMakeTheirOwnClasses)
{
    KtApp app;
    std::unique_ptr<KtCtl> scale(app.GetControlObject(kCtlIdDrawingScale));
    std::unique_ptr<KtCtl> sheet(app.GetControlObject(kCtlIdSheetSize));
    EXPECT_NE(dynamic_cast<KtCtl_DrawingScale*>(scale.get()), nullptr);
    EXPECT_NE(dynamic_cast<KtCtl_SheetSize*>(sheet.get()), nullptr);
}

} // namespace
