// The background of a plan view painted into an image: grid lines, marks and
// minor styles, the pixel spacings below which the grid is left out, polar
// and isometric grids, the sheet with its shadow, the print tiling, and grid
// variables and settings that are no numbers or too small, whose notices
// wait until the paint is over. Pixel positions and colours come from the
// view's scale (ten pixels a unit, y up from the bottom row) and the colour
// mixes worked out by hand.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "core/commands/KtBackgroundDraw.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/render/tests/KtDCTestPane.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// On the white sheet: 0.6 x 255 + 0.4 x 171 = 221.4 for the majors,
// 0.8 x 255 + 0.2 x 171 = 238.2 for the minors; around the sheet
// 0.9 x 171 + 0.1 x 255 = 179.4.
constexpr uint32_t kMajor = 0xDDDDDD;
constexpr uint32_t kMinor = 0xEEEEEE;
constexpr uint32_t kAround = 0xB3B3B3;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

class KtBackgroundHost : public KtCmdTestHost {
public:
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    KtDwg* dwg = nullptr;
};

class KtBackgroundDrawTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        bgHost.dwg = &dwg;
        m_before = KtSetCmdHost(&bgHost); // installs the painter too
        KtIni::SetBool(kDisplaySheet, false);
        KtIni::SetBool(kDisplayTiling, false);
        KtIni::SetBool(kDisplayTriad, false);
        KtIni::SetBool(kDisplayGuideLines, false);
        KtIni::SetBool(kDisplayGrid, true);
        KtIni::SetIndex(kGridStyleMajor, 0);
        KtIni::SetIndex(kGridStyleMinor, 0);
        KtIni::SetIndex(kGridColor, -1);
        KtIni::SetIndex(kGridColorMinor, -1);
        KtIni::SetIndex(kGridSize, 0);
        Var().GridType = 0;
        Var().GridLines = KtGePoint2d(5, 5);
        Var().GridDots = KtGePoint2d(1, 1);
        Var().GridOffset = KtGePoint2d(0, 0);
        Var().GridOrigin = KtGePoint2d(0, 0);
        Var().GridAngle = 0;
        Var().GridMinorStyleX = 1;
        Var().GridMinorStyleY = 1;
    }
    void TearDown() override
    {
        KtBackgroundShowNotices();
        KtSetCmdHost(m_before);
        KtDC::SetBackgroundPainter(nullptr);
        KtIni::ResetToDefaults();
        KtCmdTest::TearDown();
    }
    KtVar& Var() { return dwg.Variables(); }
    void Paint() { pane.dc->DrawBackground(); }
    uint32_t Pixel(int x, int y) { return pane.front->GetPixel(x, y) & 0xFFFFFF; }
    // How many pixels of a row (or a column) have the colour.
    int InRow(int y, uint32_t colour, int from = 0, int to = 200)
    {
        int n = 0;
        for (int x = from; x < to; ++x)
            n += Pixel(x, y) == colour;
        return n;
    }
    int InColumn(int x, uint32_t colour)
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            n += Pixel(x, y) == colour;
        return n;
    }
    int InImage(uint32_t colour)
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            n += InRow(y, colour);
        return n;
    }

    KtDCTestPane<> pane;
    KtDwg dwg;
    KtBackgroundHost bgHost;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtBackgroundDrawTest, LinesAtEveryMajorAndMinorSpacing)
{
    // Majors every 5 units (50 pixels), four minor lines between them.
    Paint();
    EXPECT_EQ(Pixel(50, 25), kMajor);
    EXPECT_EQ(Pixel(60, 25), kMinor);
    EXPECT_EQ(Pixel(55, 25), kWhite);
    // Row 25 (world y 7.5) crosses the columns: majors at x 0, 50, 100, 150;
    // minors at 10, 20, 30, 40 in each of the four gaps.
    EXPECT_EQ(InRow(25, kMajor), 4);
    EXPECT_EQ(InRow(25, kMinor), 16);
    // Column 55 crosses the rows: majors at world y 5 and 10 (device 50 and
    // 0; y 0 is the row below the image), minors at 1-4 and 6-9.
    EXPECT_EQ(InColumn(55, kMajor), 2);
    EXPECT_EQ(InColumn(55, kMinor), 8);
    EXPECT_EQ(Pixel(55, 50), kMajor);
    EXPECT_EQ(Pixel(55, 90), kMinor);
}

TEST_F(KtBackgroundDrawTest, MajorsNeedFourPixelsAndMinorsFewerThanTheMajorSpacingInPixels)
{
    struct Case {
        double major, minor;
        int majors, minors; // in row 95, within columns 0 to 199
    };
    const Case cases[] = {
        {0.3, 0.1, 0, 0},  // 3 pixels: no grid
        {0.4, 0.1, 50, 0}, // 4 pixels: majors; 4 subdivisions are not below 4
        {0.4, 0.2, 50, 50}, // 2 subdivisions: one minor line in each gap
        {10, 10, 2, 0},    // one subdivision: no minor line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        Var().GridLines = KtGePoint2d(c.major, c.major);
        Var().GridDots = KtGePoint2d(c.minor, c.minor);
        pane.front->FillRect(PfRect{0, 0, 200, 100}, 0x123456);
        Paint();
        // Row 95 lies half a unit above y 0: for 0.4 it is no grid row.
        const int row = c.major == 10 ? 25 : 97;
        EXPECT_EQ(InRow(row, kMajor), c.majors);
        EXPECT_EQ(InRow(row, kMinor), c.minors);
    }
}

TEST_F(KtBackgroundDrawTest, DoubleOffsetMinorRowsLieEitherSideOfEachMajorRowButTheLast)
{
    // Majors every 12 units at 2 pixels a unit, view y from -10 to 40:
    // device row = 80 - 2y. Minor rows at y - 2 and y + 2 of every major
    // row but the last (48): -14, -10, -2, 2, 10, 14, 22, 26, 34, 38.
    KtGeBox2d box(0, -10, 100, 40);
    ASSERT_NE(pane.view->SetView2d(CRect(0, 0, 200, 100), box, nullptr), 0);
    Var().GridLines = KtGePoint2d(12, 12);
    Var().GridDots = KtGePoint2d(12, 12);
    Var().GridOffset = KtGePoint2d(2, 2);
    Var().GridMinorStyleX = 0;
    Var().GridMinorStyleY = 3;
    Paint();
    std::vector<int> minorRows, majorRows;
    for (int y = 0; y < 100; ++y) {
        if (Pixel(100, y) == kMinor)
            minorRows.push_back(y);
        if (Pixel(100, y) == kMajor)
            majorRows.push_back(y);
    }
    EXPECT_EQ(minorRows, (std::vector<int>{4, 12, 28, 36, 52, 60, 76, 84}));
    EXPECT_EQ(majorRows, (std::vector<int>{8, 32, 56, 80}));
}

TEST_F(KtBackgroundDrawTest, CrossesDrawAMarkAtEverySubdivisionLinesOneFewer)
{
    // Both styles crosses (size 0: minor marks are single pixels, majors
    // crosses of arm 1): in row 90 (y 1) a minor mark at every whole x from
    // 1 to 19, the next major column's place included.
    KtIni::SetIndex(kGridStyleMajor, 1);
    KtIni::SetIndex(kGridStyleMinor, 1);
    Paint();
    EXPECT_EQ(InRow(90, kMinor), 19);
    EXPECT_EQ(Pixel(50, 90), kMinor);
    EXPECT_EQ(Pixel(55, 90), kWhite);
    // A major cross at (5, 5): its centre and the four arm pixels.
    for (const CPoint& p : {CPoint(50, 50), CPoint(49, 50), CPoint(51, 50), CPoint(50, 49), CPoint(50, 51)})
        EXPECT_EQ(Pixel(p.x, p.y), kMajor) << p.x << "," << p.y;
    EXPECT_EQ(Pixel(52, 50), kWhite);
    // Lines: one fewer minor per gap, none on the major column.
    KtIni::SetIndex(kGridStyleMajor, 0);
    KtIni::SetIndex(kGridStyleMinor, 0);
    Paint();
    EXPECT_EQ(InRow(95, kMinor, 1, 50), 4);
}

TEST_F(KtBackgroundDrawTest, APolarGridAroundAVisibleOriginDrawsEveryRay)
{
    Var().GridType = 1;
    Var().GridOrigin = KtGePoint2d(10, 5);
    Var().GridLines = KtGePoint2d(100, 100);
    Var().GridDots = KtGePoint2d(100, 100);
    Var().GridMajorAngle = 90 * kDeg;
    Var().GridMinorAngle = 90 * kDeg;
    Paint();
    // Rays east, north, west and south of (10, 5), device (100, 50).
    EXPECT_EQ(Pixel(150, 50), kMajor);
    EXPECT_EQ(Pixel(100, 10), kMajor);
    EXPECT_EQ(Pixel(50, 50), kMajor);
    EXPECT_EQ(Pixel(100, 90), kMajor);
    EXPECT_EQ(Pixel(150, 10), kWhite);
    // A zero minor angle becomes the major one in the drawing.
    Var().GridMinorAngle = 0;
    Paint();
    EXPECT_DOUBLE_EQ(double(Var().GridMinorAngle), 90 * kDeg);
}

TEST_F(KtBackgroundDrawTest, AnIsometricTopGridRunsAlongThirtyAndOneHundredFiftyDegrees)
{
    Var().GridType = 2;
    Var().GridLines = KtGePoint2d(4, 4);
    Var().GridDots = KtGePoint2d(4, 4);
    Var().GridOrigin = KtGePoint2d(10, 0);
    Paint();
    // Along the u axis from (10, 0) at 30 degrees: at distance 8, world
    // (10 + 8 cos 30, 4) = (16.93, 4), device (169, 60); the v axis at 150
    // degrees: (3.07, 4), device (31, 60).
    auto nearMajor = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Pixel(x + dx, y + dy) == kMajor)
                    return true;
        return false;
    };
    EXPECT_TRUE(nearMajor(169, 60));
    EXPECT_TRUE(nearMajor(31, 60));
    EXPECT_EQ(InColumn(100, kMajor) > 0, true);
    EXPECT_EQ(InImage(kMinor), 0) << "one subdivision: no minor lines";
}

TEST_F(KtBackgroundDrawTest, SpacingsThatAreNoNumbersOrTooFineDrawNoGridAndEnd)
{
    struct Case {
        const char* what;
        int type;
        KtGePoint2d lines, dots;
        double majorAngle;
    };
    const Case cases[] = {
        {"NaN", 0, {kNaN, 5}, {1, 1}, 30 * kDeg},
        {"infinite", 0, {5, 5}, {kInf, 1}, 30 * kDeg},
        {"-infinite", 0, {-kInf, 5}, {1, 1}, 30 * kDeg},
        {"1e-300 majors", 0, {1e-300, 1e-300}, {1e-300, 1e-300}, 30 * kDeg},
        {"rays every 2e-6", 1, {5, 5}, {5, 5}, 2e-6},
        {"NaN angle", 1, {5, 5}, {5, 5}, kNaN},
        {"polar NaN rings", 1, {kNaN, 5}, {5, 5}, 30 * kDeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Var().GridType = c.type;
        Var().GridLines = c.lines;
        Var().GridDots = c.dots;
        Var().GridMajorAngle = c.majorAngle;
        Var().GridMinorAngle = c.majorAngle;
        const auto start = std::chrono::steady_clock::now();
        Paint();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
        if (c.type == 0) {
            EXPECT_EQ(InImage(kMajor) + InImage(kMinor), 0);
        }
        // No more grid lines than the view has pixels round its edge.
        EXPECT_LE(InRow(0, kMajor) + InRow(99, kMajor), 400);
    }
    EXPECT_TRUE(Ui().boxes.empty());
}

TEST_F(KtBackgroundDrawTest, ZeroSpacingsAreResetAndToldOnceAfterThePaint)
{
    KtIni::SetBool(kDisplayTriad, true);
    Var().GridDots = KtGePoint2d(0, 0.25);
    Paint();
    Paint();
    EXPECT_TRUE(Ui().boxes.empty()) << "nothing shown from inside the paint";
    EXPECT_EQ(Var().GridDots, KtGePoint2d(1, 1));
    EXPECT_EQ(Var().GridLines, KtGePoint2d(1, 1));
    ASSERT_TRUE(KtBackgroundHasNotices());
    KtBackgroundShowNotices();
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_EQ(Ui().boxes[0].text, "Invalid zero grid dot or highlight spacing.");
    EXPECT_FALSE(KtBackgroundHasNotices());
}

TEST_F(KtBackgroundDrawTest, TheSheetWithItsShadowAndTheWorkspaceAroundIt)
{
    KtIni::SetBool(kDisplaySheet, true);
    KtIni::SetBool(kDisplayGrid, false);
    dwg.Variables().DrawingSheet = KtGeBox3d(KtGePoint3d(2, 1, 0), KtGePoint3d(18, 9, 0));
    dwg.Variables().DrawingScale = 1;
    pane.front->FillRect(PfRect{0, 0, 200, 100}, 0x123456);
    Paint();
    EXPECT_EQ(Pixel(100, 50), kWhite);
    EXPECT_EQ(Pixel(5, 50), kAround);
    EXPECT_EQ(Pixel(195, 50), kAround);
    // The outline at x 2 and 18 (device 20 and 180), y 9 (device 10).
    EXPECT_EQ(Pixel(20, 50), kBlack);
    EXPECT_EQ(Pixel(100, 10), kBlack);
    // The shadow: half of a 17-pixel scroll bar, 8 pixels, below the sheet
    // from x 2.8 and right of it down from y 8.2.
    EXPECT_EQ(Pixel(100, 95), kBlack);
    EXPECT_EQ(Pixel(25, 95), kAround);
    EXPECT_EQ(Pixel(185, 50), kBlack);
    EXPECT_EQ(Pixel(185, 14), kAround);
}

TEST_F(KtBackgroundDrawTest, GridLinesStayOnTheSheet)
{
    // A sheet whose edges lie between grid lines: the lines' range rounds
    // out past it on every side, the lines themselves end at its edges.
    KtIni::SetBool(kDisplaySheet, true);
    dwg.Variables().DrawingSheet = KtGeBox3d(KtGePoint3d(2.5, 1.5, 0), KtGePoint3d(17.5, 8.5, 0));
    dwg.Variables().DrawingScale = 1;
    Paint();
    // The sheet spans device columns 25 to 175 and rows 15 to 85, its
    // shadow 8 pixels below and right of it.
    int outside = 0, onSheet = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint32_t c = Pixel(x, y);
            const bool grid = c == kMajor || c == kMinor;
            if (x < 25 || x > 175 || y < 15 || y > 85)
                outside += grid;
            else
                onSheet += grid;
        }
    EXPECT_EQ(outside, 0) << "grid pixels on the workspace or the shadow";
    // Majors at x 5, 10, 15 and y 5; minors at every other whole unit.
    EXPECT_EQ(Pixel(100, 50), kMajor);
    EXPECT_EQ(Pixel(60, 30), kMinor);
    EXPECT_GT(onSheet, 1000);
    EXPECT_EQ(Pixel(100, 5), kAround);
    EXPECT_EQ(Pixel(10, 50), kAround);
    EXPECT_EQ(Pixel(190, 60), kAround);
    EXPECT_EQ(Pixel(100, 90), kBlack); // the shadow under the sheet
}

TEST_F(KtBackgroundDrawTest, PaintsPutTheUCSOnTheGridOnceAndLeaveTheHistoryAlone)
{
    // A UCS off the grid is put back on it by the first paint; the paints
    // after it keep no more steps, so stepping back meets the user's UCS.
    const KtGeMatrix3d moved(AcGeMatrix3d::translation(AcGeVector3d(3, 0, 0)));
    dwg.SetUCS(moved);
    for (int i = 0; i < 3; ++i)
        Paint();
    EXPECT_EQ(dwg.UCS(), KtGeMatrix3d());
    ASSERT_TRUE(dwg.PreviousUCS());
    EXPECT_EQ(dwg.UCS(), moved);
    ASSERT_TRUE(dwg.PreviousUCS());
    EXPECT_EQ(dwg.UCS(), KtGeMatrix3d());
    EXPECT_FALSE(dwg.PreviousUCS());
}

TEST_F(KtBackgroundDrawTest, MinorMarksOfAMajorSpacingOfManyScreensAreTheVisibleOnesOnly)
{
    // Majors 10^7 apart in y: ten million subdivisions a gap, of which the
    // view (y 0 to 10) shows ten. Row 90 (y 1) has a mark at every whole x
    // from 1 to 19, as with majors 5 apart; the paint ends at once.
    KtIni::SetIndex(kGridStyleMajor, 1);
    KtIni::SetIndex(kGridStyleMinor, 1);
    struct Case {
        const char* what;
        KtGePoint2d lines;
    };
    const Case cases[] = {{"ten million", {5, 1e7}}, {"10^300", {5, 1e300}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Var().GridLines = c.lines;
        Var().GridDots = KtGePoint2d(1, 1);
        pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
        const auto start = std::chrono::steady_clock::now();
        Paint();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
        EXPECT_EQ(InRow(90, kMinor), 19);
        EXPECT_EQ(Pixel(10, 80), kMinor) << "(1, 2)";
        EXPECT_EQ(Pixel(15, 80), kWhite);
    }
}

TEST_F(KtBackgroundDrawTest, MinorRingsOfARingSpacingOfManyScreensAreTheVisibleOnesOnly)
{
    // Rings 10^7 apart about (10, 5), minor rings every unit: the view
    // shows those of radius 1 to 11. Row 45 (y 5.5) crosses the rings of
    // radius 1 to 9 right of the centre, at x = 10 + sqrt(k^2 - 0.25).
    Var().GridType = 1;
    Var().GridOrigin = KtGePoint2d(10, 5);
    Var().GridLines = KtGePoint2d(1e7, 1e7);
    Var().GridDots = KtGePoint2d(1, 1);
    Var().GridMajorAngle = 90 * kDeg;
    Var().GridMinorAngle = 90 * kDeg;
    const auto start = std::chrono::steady_clock::now();
    Paint();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    for (int k = 1; k <= 9; ++k) {
        const int x = int(std::lround(10 * (10 + std::sqrt(k * k - 0.25))));
        EXPECT_GE(InRow(45, kMinor, x - 2, x + 3), 1) << "radius " << k;
    }
}

TEST_F(KtBackgroundDrawTest, AGridOriginOrAngleThatIsNoNumberDrawsNoGridAndLeavesTheUCS)
{
    struct Case {
        const char* what;
        int type;
        KtGePoint2d origin;
        double angle;
    };
    const Case cases[] = {
        {"NaN angle", 0, {0, 0}, kNaN},
        {"infinite angle, circular", 1, {0, 0}, -kInf},
        {"NaN origin", 0, {kNaN, 0}, 0},
        {"infinite origin, isometric", 2, {0, kInf}, 0},
    };
    const KtGeMatrix3d moved(AcGeMatrix3d::translation(AcGeVector3d(3, 0, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtDwg fresh;
        bgHost.dwg = &fresh;
        fresh.Variables().GridType = c.type;
        fresh.Variables().GridLines = KtGePoint2d(5, 5);
        fresh.Variables().GridDots = KtGePoint2d(1, 1);
        fresh.Variables().GridMajorAngle = 30 * kDeg;
        fresh.Variables().GridMinorAngle = 30 * kDeg;
        fresh.Variables().GridOrigin = c.origin;
        fresh.Variables().GridAngle = c.angle;
        fresh.SetUCS(moved);
        pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
        Paint();
        Paint();
        EXPECT_EQ(InImage(kMajor) + InImage(kMinor), 0);
        EXPECT_EQ(fresh.UCS(), moved);
        ASSERT_TRUE(fresh.PreviousUCS());
        EXPECT_EQ(fresh.UCS(), KtGeMatrix3d()) << "the paints kept no step";
        EXPECT_FALSE(fresh.PreviousUCS());
        bgHost.dwg = &dwg;
    }
}

TEST_F(KtBackgroundDrawTest, TheTriadStandsAtTheWorldOriginAndAtTheGridsOnlyWhenItIsElsewhere)
{
    // The view from (-10, -5) to (10, 5): the world origin at device
    // (100, 50). An arrow is 10 pixels long at grid size 0: x in the X
    // axis colour (red), y in the Y axis colour (green).
    KtGeBox2d box(-10, -5, 10, 5);
    ASSERT_NE(pane.view->SetView2d(CRect(0, 0, 200, 100), box, nullptr), 0);
    KtIni::SetBool(kDisplayGrid, true);
    KtIni::SetBool(kDisplayTriad, true);
    Var().GridLines = KtGePoint2d(0.2, 0.2); // 2 pixels: no grid drawn
    Var().GridDots = KtGePoint2d(0.2, 0.2);
    Paint();
    const int worldX = InRow(50, 0x0000FF, 100, 112), worldY = InColumn(100, 0x00FF00);
    EXPECT_GE(worldX, 9);
    EXPECT_LE(worldX, 11);
    EXPECT_GE(worldY, 9);
    EXPECT_LE(worldY, 11);
    EXPECT_EQ(InRow(30, 0x0000FF, 130, 142), 0) << "only the world triad";
    // With the grid's origin at (3, 2): a second triad there, device (130, 30).
    Var().GridOrigin = KtGePoint2d(3, 2);
    pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
    Paint();
    EXPECT_GE(InRow(30, 0x0000FF, 130, 142), 9);
    EXPECT_GE(InRow(50, 0x0000FF, 100, 112), 9);
}

TEST_F(KtBackgroundDrawTest, GuidesAreDrawnAcrossTheWholeViewInTheGuideColour)
{
    KtIni::SetBool(kDisplayGrid, false);
    KtIni::SetBool(kDisplayGuideLines, true);
    ASSERT_NE(dwg.Guides(), nullptr);
    dwg.Guides()->AddLine(AcGePoint3d(5, 0, 0), AcGeVector3d(0, 1, 0));
    Paint();
    // A guide line x = 5 from the bottom of the view to its top, in the
    // sheet's 0.6 against the workspace (the guides' colour by default).
    EXPECT_GE(InColumn(50, kMajor), 90);
    EXPECT_EQ(InColumn(60, kMajor), 0);
    KtIni::SetBool(kDisplayGuideLines, false);
    pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
    Paint();
    EXPECT_EQ(InColumn(50, kMajor), 0);
}

TEST_F(KtBackgroundDrawTest, PrintingDrawsGridAndGuidesInsideTheGivenBoxOnly)
{
    // The box 0..10 x 0..10: major columns at x 0, 5 and 10 (device 0, 50,
    // 100) and four minor ones in each of the two gaps; none to the right.
    KtIni::SetBool(kDisplayGuideLines, true);
    pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
    DrawGridAndGuides(pane.view.get(), pane.dc.get(), KtGeBox2d(0, 0, 10, 10));
    EXPECT_EQ(InRow(25, kMajor), 3);
    EXPECT_EQ(InRow(25, kMinor), 8);
    EXPECT_EQ(InRow(25, kMajor, 101, 200) + InRow(25, kMinor, 101, 200), 0);
}

TEST_F(KtBackgroundDrawTest, AWorldRectangleFillsItsPixelsBothEdgesIncluded)
{
    PfDrawTarget* t = pane.dc->GetDC(0);
    ASSERT_NE(t, nullptr);
    t->FillRect(PfRect{0, 0, 200, 100}, kWhite);
    // 2..5 x 1..3: columns 20 to 50, rows 70 to 90.
    FillWorldRect(t, pane.view.get(), KtGeBox2d(2, 1, 5, 3), KtGeBox2d(0, 0, 20, 10), 0x0000FF);
    // Clipped to 0..3 in x: columns 20 to 30; outside the clip: nothing.
    FillWorldRect(t, pane.view.get(), KtGeBox2d(2, 5, 5, 7), KtGeBox2d(0, 0, 3, 10), 0x00FF00);
    FillWorldRect(t, pane.view.get(), KtGeBox2d(12, 5, 15, 7), KtGeBox2d(0, 0, 3, 10), 0xFF0000);
    pane.dc->ReleaseDC();
    EXPECT_EQ(InImage(0x0000FF), 31 * 21);
    EXPECT_EQ(InImage(0x00FF00), 11 * 21);
    EXPECT_EQ(InImage(0xFF0000), 0);
}

TEST_F(KtBackgroundDrawTest, TilingNoticesWaitForThePaintAndTheSizingMethodFallsBack)
{
    KtIni::SetBool(kDisplayTiling, true);
    KtIni::SetBool(kDisplayGrid, false);
    dwg.Variables().DrawingSheet = KtGeBox3d(KtGePoint3d(2, 1, 0), KtGePoint3d(18, 9, 0));
    struct Case {
        const char* what;
        double scale;
        int method, tooMany;
        const char* text;
        int methodAfter;
    };
    const Case cases[] = {
        {"a negative scale has no page", -1, 1, 20, "Printer page too small; change margins or printer setup.", 1},
        {"a zero scale has no page", 0, 1, 20, "Printer page too small; change margins or printer setup.", 1},
        {"one page more than allowed", 1, 1, 0,
            "Too many pages (1)! Changing print sizing method to fitted. Recommend you adjust sheet and scale.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ui().Clear();
        Ui().hasStatusPane = true;
        dwg.Variables().DrawingScale = c.scale;
        dwg.Variables().PrintSizingMethod = c.method;
        KtIni::SetIndex(kTooManyPages, c.tooMany);
        Paint();
        EXPECT_TRUE(Ui().boxes.empty() && Ui().status.empty());
        EXPECT_EQ(dwg.Variables().PrintSizingMethod, c.methodAfter);
        KtBackgroundShowNotices();
        std::vector<std::string> shown;
        for (const auto& b : Ui().boxes)
            shown.push_back(b.text);
        shown.insert(shown.end(), Ui().status.begin(), Ui().status.end());
        EXPECT_EQ(shown, std::vector<std::string>{c.text});
    }
    // A page that fits: its dotted outline along the sheet's edge.
    Ui().Clear();
    dwg.Variables().DrawingScale = 1;
    KtIni::SetIndex(kTooManyPages, 20);
    Paint();
    EXPECT_FALSE(KtBackgroundHasNotices());
    EXPECT_GT(InColumn(20, kMajor), 10);
    EXPECT_LT(InColumn(20, kMajor), 80) << "dotted";
}

TEST_F(KtBackgroundDrawTest, PageLinesFollowThePrintersPageAndBorders)
{
    KtIni::SetBool(kDisplayTiling, true);
    KtIni::SetBool(kDisplayGrid, false);
    KtIni::SetIndex(kTooManyPages, 20);
    dwg.Variables().DrawingSheet = KtGeBox3d(KtGePoint3d(2, 1, 0), KtGePoint3d(18, 9, 0));
    dwg.Variables().DrawingScale = 1;
    dwg.Variables().PrintSizingMethod = 1;
    // A column's pixels between the sheet's top and bottom outlines (device
    // rows 10 and 90).
    auto Inside = [&](int x) {
        int n = 0;
        for (int y = 15; y <= 85; ++y)
            n += Pixel(x, y) == kMajor;
        return n;
    };
    // Without printer values the sheet is one page: no line inside it.
    Paint();
    EXPECT_EQ(Inside(100), 0);
    // A printer page of 10 x 9 inches with a 1-inch border left and right:
    // pages 8 inches (world units at scale 1) wide from the sheet's left
    // edge at x 2, so a page line at x 10, device column 100.
    KtDwgPrintValues& pv = dwg.PrintValues();
    pv.pixelsPerInch[0] = pv.pixelsPerInch[1] = 100;
    pv.pageSize[0] = 1000;
    pv.pageSize[1] = 900;
    pv.unprintable[kSideLeft] = pv.unprintable[kSideRight] = 1;
    pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
    Paint();
    EXPECT_FALSE(KtBackgroundHasNotices());
    EXPECT_GT(Inside(100), 10);
    EXPECT_LT(Inside(100), 80) << "dotted";
    EXPECT_EQ(Inside(90), 0);
    // A margin of 2 inches beyond the left border starts the pages 2 units
    // left of the sheet: the line moves to x 8, device column 80.
    pv.extraMargins[kSideLeft] = 2;
    pane.front->FillRect(PfRect{0, 0, 200, 100}, kWhite);
    Paint();
    EXPECT_GT(Inside(80), 10);
    EXPECT_EQ(Inside(100), 0);
}

} // namespace

namespace {

TEST(KtGridCross, ArmsByMarkTypeAndTheDevicesResolution)
{
    // Two line segments, each without its end pixel, as the display's lines
    // are drawn; on 300 dots an inch and more the size grows by dpi / 150.
    struct Case {
        const char* what;
        int dpi, size, markType;
        std::vector<CPoint> pixels; // about (10, 10)
    };
    std::vector<CPoint> plus2, plus4;
    for (int d = -2; d <= 2; ++d) {
        plus2.push_back(CPoint(10 + d, 10));
        if (d != 0)
            plus2.push_back(CPoint(10, 10 + d));
    }
    for (int d = -4; d <= 4; ++d) {
        plus4.push_back(CPoint(10 + d, 10));
        if (d != 0)
            plus4.push_back(CPoint(10, 10 + d));
    }
    const Case cases[] = {
        {"+ of size 2", 96, 2, 0, plus2},
        {"x of size 2", 96, 2, 1, {{9, 9}, {10, 10}, {11, 11}, {9, 11}, {11, 9}}},
        {"left plane: falling diagonal and upright", 96, 2, 2,
            {{9, 9}, {10, 10}, {11, 11}, {10, 8}, {10, 9}, {10, 11}, {10, 12}}},
        {"right plane: rising diagonal and upright", 96, 2, 3,
            {{9, 11}, {10, 10}, {11, 9}, {10, 8}, {10, 9}, {10, 11}, {10, 12}}},
        {"an isometric mark of size 1 is a pixel", 96, 1, 1, {{10, 10}}},
        {"+ of size 1 at 600 dots: arms of 4", 600, 1, 0, plus4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PfDrawTarget> t = PfDrawTarget::Image(21, 21, c.dpi);
        t->FillRect(PfRect{0, 0, 21, 21}, 0xFFFFFF);
        DrawGridCross(t.get(), 10, 10, c.size, 0x000000, c.markType);
        int inked = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                inked += (t->GetPixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_EQ(inked, int(c.pixels.size()));
        for (const CPoint& p : c.pixels)
            EXPECT_EQ(t->GetPixel(p.x, p.y) & 0xFFFFFF, 0u) << p.x << "," << p.y;
    }
}

} // namespace
