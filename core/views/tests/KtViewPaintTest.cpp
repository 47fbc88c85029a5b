// What the view window decides as it paints, shows the full-screen cursor
// and offers a drag: a request for part of the window paints the whole
// picture shown through that part, the cursor's lines follow the grid with
// their 16-pixel gap, a drag offers link, copy or move by its keys, and the
// idle painting finds nothing left in panes that paint whole.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/settings/CAD_View.h"
#include "core/views/CAD_App.h"
#include "core/views/KtViewPaint.h"

namespace {

// One paint request and the plan expected for it. The clip rectangle is compared only when clipped
// is true, so rows without a clip leave it empty.
struct PaintCase {
    const char* name;
    CRect rect;
    bool draw;
    bool clipped;
    CRect clip;
};

class KtViewPaintPlanTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(KtViewPaintPlanTest, APartIsShownThroughTheWholePicture)
{
    const PaintCase& c = GetParam();
    // The window is 400 by 300 in every row; only the requested rectangle varies.
    const KtViewPaintPlan plan = KtViewPlanPaint(c.rect, CRect(0, 0, 400, 300));
    EXPECT_EQ(plan.draw, c.draw);
    // Must be an ASSERT: it ends the test when the optional's state is wrong, so the lines below
    // never dereference an empty clip.
    ASSERT_EQ(plan.clip.has_value(), c.clipped);
    if (c.clipped) {
        EXPECT_EQ(plan.clip->left, c.clip.left);
        EXPECT_EQ(plan.clip->top, c.clip.top);
        EXPECT_EQ(plan.clip->right, c.clip.right);
        EXPECT_EQ(plan.clip->bottom, c.clip.bottom);
    }
}

// A request reaching past the window is cut to it: (350, 250)-(500, 400) becomes a clip of (350,
// 250)-(400, 300). The row names become part of the test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Requests, KtViewPaintPlanTest,
    ::testing::Values(PaintCase{"Whole", CRect(0, 0, 400, 300), true, false, {}},
        PaintCase{"Part", CRect(10, 20, 110, 70), true, true, CRect(10, 20, 110, 70)},
        PaintCase{"PartPastTheEdge", CRect(350, 250, 500, 400), true, true, CRect(350, 250, 400, 300)},
        PaintCase{"Outside", CRect(500, 500, 600, 600), false, false, {}},
        PaintCase{"Empty", CRect(10, 10, 10, 50), false, false, {}}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST(KtViewPaintPlan, AWindowWithoutSizePaintsNothing)
{
    // The request has an area of its own; it is the window of size zero that leaves nothing to
    // paint.
    EXPECT_FALSE(KtViewPlanPaint(CRect(0, 0, 10, 10), CRect(0, 0, 0, 0)).draw);
}

// Finds a line by exact end points and colour, anywhere in the list. Direction counts: the same
// line running from b to a does not match.
bool Has(const std::vector<KtCursorLine>& lines, CPoint a, CPoint b, uint32_t colour)
{
    for (const KtCursorLine& l : lines)
        if (l.from == a && l.to == b && l.colour == colour)
            return true;
    return false;
}

TEST(KtViewCursorLines, ARectangularGridWithAngleNearZeroLeavesAGapOf16Pixels)
{
    KtCursorGrid grid;
    grid.angle = 0.0000005; // counts as zero
    const auto lines = KtViewCursorLines(CPoint(100, 80), CRect(0, 0, 400, 300), grid, CPoint(0, 0));
    ASSERT_EQ(lines.size(), 4u);
    // Across, the cursor at x = 100 leaves the gap between 100 - 16 = 84 and 100 + 16 = 116. The
    // left line ends one further, at 85, and the right one runs to 401, one past the window's
    // edge. The lines down follow the same sums from y = 80.
    EXPECT_TRUE(Has(lines, CPoint(0, 80), CPoint(85, 80), 255));
    EXPECT_TRUE(Has(lines, CPoint(116, 80), CPoint(401, 80), 255));
    EXPECT_TRUE(Has(lines, CPoint(100, 0), CPoint(100, 65), 65280));
    EXPECT_TRUE(Has(lines, CPoint(100, 96), CPoint(100, 301), 65280));
}

TEST(KtViewCursorLines, NearTheEdgeOnlyTheRaysThatFitAreDrawn)
{
    // 10 - 16 = -6 lies outside the window on both axes, which leaves the rays to the right and
    // downwards.
    const auto lines = KtViewCursorLines(CPoint(10, 10), CRect(0, 0, 400, 300), KtCursorGrid{}, CPoint(0, 0));
    EXPECT_EQ(lines.size(), 2u); // left of and above the gap there is no room
}

TEST(KtViewCursorLines, AnIsometricTopGridRunsAt30And150Degrees)
{
    KtCursorGrid grid;
    grid.type = 2;
    const auto lines = KtViewCursorLines(CPoint(200, 150), CRect(0, 0, 400, 300), grid, CPoint(0, 0));
    ASSERT_EQ(lines.size(), 4u);
    // 30°: (cos, -sin) = (0.866, -0.5); 16 and 3000 pixels along, truncated.
    const double c = std::cos(M_PI / 6), h = std::sin(M_PI / 6);
    // Client y grows downwards, so rising means subtracting the sine. The near x is 200 + 13.86 =
    // 213.86, truncated to 213 where rounding would give 214. The far end is not cut to the
    // window.
    EXPECT_TRUE(Has(lines, CPoint(int(200 + 16 * c), int(150 - 16 * h)), CPoint(int(200 + 3000 * c), int(150 - 3000 * h)),
        255));
    // The 150 degree ray mirrors the first about the cursor's x and carries the other colour.
    EXPECT_TRUE(Has(lines, CPoint(int(200 - 16 * c), int(150 - 16 * h)), CPoint(int(200 - 3000 * c), int(150 - 3000 * h)),
        65280));
}

// An unknown grid type or an angle that is no number must give an empty list. NaN fails every
// ordinary comparison, and converting it to an int pixel is undefined, so it has to be stopped
// before end points are computed.
TEST(KtViewCursorLines, BadGridsDrawNothing)
{
    for (int type : {7, -1}) {
        KtCursorGrid grid;
        grid.type = type;
        EXPECT_TRUE(KtViewCursorLines(CPoint(5, 5), CRect(0, 0, 40, 30), grid, CPoint(0, 0)).empty()) << type;
    }
    KtCursorGrid grid;
    grid.angle = std::nan("");
    EXPECT_TRUE(KtViewCursorLines(CPoint(5, 5), CRect(0, 0, 40, 30), grid, CPoint(0, 0)).empty());
}

TEST(KtViewCursorLines, ACircularGridRaysTowardsItsOrigin)
{
    KtCursorGrid grid;
    grid.type = 1;
    // The origin lies level with the cursor and to its right, so the ray runs along +x, from 100 +
    // 16 to 100 + 3000.
    const auto lines = KtViewCursorLines(CPoint(100, 100), CRect(0, 0, 400, 300), grid, CPoint(200, 100));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines, CPoint(116, 100), CPoint(3100, 100), 255));
}

struct DragCase {
    const char* name;
    uint16_t format;
    unsigned keys;
    unsigned effect;
};

class KtViewDragEffectTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(KtViewDragEffectTest, KeysChooseTheEffect)
{
    const DragCase& c = GetParam();
    EXPECT_EQ(KtViewDragEffect(c.format, c.keys), c.effect);
}

// The first row holds both keys, yet without a format the effect is none, so the format outranks
// the keys. Ctrl with Shift must be recognised as a pair, or it would pass for Ctrl alone. The
// last row shows that a mouse button bit does not change the plain move.
INSTANTIATE_TEST_SUITE_P(Drags, KtViewDragEffectTest,
    ::testing::Values(DragCase{"NoFormat", 0, kMkControl | kMkShift, kDropEffectNone},
        DragCase{"CtrlShiftLinks", 49, kMkControl | kMkShift, kDropEffectLink},
        DragCase{"CtrlCopies", 49, kMkControl, kDropEffectCopy},
        DragCase{"ShiftMoves", 49, kMkShift, kDropEffectMove},
        DragCase{"PlainMoves", 49, kMkRButton, kDropEffectMove}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// A pane as idle painting sees it once it painted whole.
class PaintedPane : public KtPaintView {
public:
    bool IsComplete() const override { return true; }
    // Ignored, so the pane stays complete whatever the idle painting sets.
    void SetComplete(bool) override {}
    bool RestartPending() const override { return false; }
    void ClearRestart() override {}
    bool BackgroundPaintOn() const override { return false; }
    int& LayerPosition() override { return position; }
    std::vector<int> PaintOrder() override
    {
        ++asked;
        return {};
    }
    bool ResetWalkForPainting() override { return false; }
    Step NextEntity(int) override { return Step::Refused; }
    void OpenContext() override {}
    // Counts instead of drawing, which lets the test prove that no entity was rendered.
    void RenderEntity() override { ++rendered; }
    void FlushToScreen() override {}
    void ReleaseContext() override {}
    void SelectViewPen(int, int, uint32_t) override {}
    int position = 0;
    int asked = 0;
    int rendered = 0;
};

// Hands the idle painting its panes through plain pointers it does not own. It starts with no
// active view and background painting enabled.
class Views : public KtPaintViews {
public:
    KtPaintView* ActiveView() override { return active; }
    std::vector<KtPaintView*> OtherViews() override { return others; }
    bool IsBackgroundPaintEnabled() override { return enabled; }
    KtPaintView* active = nullptr;
    std::vector<KtPaintView*> others;
    bool enabled = true;
};

TEST(CAD_AppIdlePaint, PanesPaintedWholeLeaveNothingForIdleTurns)
{
    Views views;
    // Installs the local views and keeps the previous ones for the end of the test.
    KtPaintViews* before = KtSetPaintViews(&views);
    EXPECT_EQ(CAD_AppIdlePaint(), 0); // no active view
    PaintedPane pane, other;
    views.active = &pane;
    views.others = {&other};
    EXPECT_EQ(CAD_AppIdlePaint(), 0);
    EXPECT_EQ(pane.rendered + other.rendered, 0);
    views.enabled = false;
    // The panes are the same as before; the switch alone turns the result from 0 to 1.
    EXPECT_EQ(CAD_AppIdlePaint(), 1); // background painting off
    // Has to run before views leaves scope, or the installed pointer would dangle. The checks
    // above are EXPECTs, which do not end the test early, so a failed one still gets here.
    KtSetPaintViews(before);
}

} // namespace
