// Polylines in a drawing window of the harness, as a person sees and picks
// them: the test writes a drawing of polylines at hand-chosen places (filled
// solid, in the cross-hatch with an island, wide with an arc, open with a
// fill that an open poly never shows, and three filled ones overlapping) and
// finds on the screen the fill's colour inside, the hatch rows with none in
// the island and the wide outline at its width. Asked for an entity, a real
// click on the overlap gets the newest of the three; with the real Alt key
// held the click starts the cycling through the three with the newest
// drawn highlighted, two more clicks make the oldest current and releasing
// Alt takes it; a click on empty space gets nothing. Closing the window
// while the question is open ends the question, then the program; closing
// the drawing window by its tab while the cycling runs ends the cycling and
// the question before the window goes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblStyle.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "core/views/tests/KtHarnessPicture.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;
using namespace kt_harness_picture;

// The drawing's frame of solid lines, (0, 0)-(16, 10) inches.
constexpr double kFrameRight = 16, kFrameTop = 10;
constexpr int kTblIdHatchTable = 10;
// Colour rows of the drawing's palette, and the pure colours they give.
constexpr int kYellow = 3, kBlue = 2, kGreen = 4, kCyan = 5, kMagenta = 6;
constexpr int kSolidFill = 1;
// The wide poly's one width.
constexpr double kWide = 0.5;

// The places in the drawing's main list, oldest first, as WritePolys adds them.
constexpr int kPlaceOldest = 8, kPlaceMiddle = 9, kPlaceNewest = 10;
// A point under all three of them, and one under none.
constexpr double kOverlapX = 7.75, kOverlapY = 8.2;
constexpr double kEmptyX = 13, kEmptyY = 7.5;

bool Near(int a, int b) { return std::abs(a - b) <= 40; }
bool IsColour(const PfRgba& p, int r, int g, int b) { return Near(p.r, r) && Near(p.g, g) && Near(p.b, b); }
bool IsGreen(const PfRgba& p) { return IsColour(p, 0, 255, 0); }
bool IsBlue(const PfRgba& p) { return IsColour(p, 0, 0, 255); }
bool IsCyan(const PfRgba& p) { return IsColour(p, 0, 255, 255); }
bool IsMagenta(const PfRgba& p) { return IsColour(p, 255, 0, 255); }
bool IsYellow(const PfRgba& p) { return IsColour(p, 255, 255, 0); }
// A fill's colour, not the white sheet, the ink or the grey of the window.
bool IsFill(const PfRgba& p)
{
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 100;
}

struct Ring {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
};

Ring Rectangle(double l, double b, double r, double t)
{
    Ring ring;
    ring.points = {{l, b, 0}, {r, b, 0}, {r, t, 0}, {l, t, 0}};
    ring.vertices.resize(4);
    return ring;
}

KtDbPoly* MakePoly(const Ring& ring, bool closed)
{
    KtGePoly header;
    header.m_flags = (closed ? KtGePoly::kClosed : 0u) | KtGePoly::kHasVertexData;
    header.m_count = static_cast<std::uint32_t>(ring.points.size());
    header.m_points = const_cast<KtGePoint3d*>(ring.points.data());
    header.m_vertices = const_cast<KtGeVertex*>(ring.vertices.data());
    auto* poly = new KtDbPoly;
    EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
    return poly;
}

// Each pixel of the 3 × 3 block about (x, y) the same in both pictures.
bool SameAbout(const PfImage& a, const PfImage& b, int x, int y)
{
    for (int v = y - 1; v <= y + 1; ++v)
        for (int u = x - 1; u <= x + 1; ++u)
            if (!(a.Pixel(u, v) == b.Pixel(u, v)))
                return false;
    return true;
}

// How many times text is in the log.
int Count(const std::string& log, const std::string& text)
{
    const std::string all = ReadAll(log);
    int n = 0;
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++n;
    return n;
}

class KtPolyPickGuiTest : public KtHarnessProgramFixture {
protected:
    KtPolyPickGuiTest() : KtHarnessProgramFixture("poly-pick") {}
    // The frame, then (places 4 to 10): a square (0.5, 0.5)-(3.5, 3.5)
    // filled solid green; a square (5, 1)-(10, 6) in the cross-hatch at scale
    // 1 with the island (6.5, 2.5)-(8.5, 4.5); an open poly half an inch wide
    // from (11, 1) to (13.5, 1), then a half circle to (13.5, 3.5) through
    // (14.75, 2.25); an open poly (0.5, 5), (2, 6.5), (3.5, 5) with a blue
    // solid fill; and three overlapping rectangles filled cyan, magenta and
    // yellow, oldest first, all three over (7.5, 7.3)-(8, 9.2).
    std::string WritePolys()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, kFrameRight, kFrameTop);

        KtDbPoly* solid = MakePoly(Rectangle(0.5, 0.5, 3.5, 3.5), true);
        solid->SetPattern(kSolidFill, kGreen);
        dwg->GetListMain()->Add(solid);

        Ring hatched = Rectangle(5, 1, 10, 6);
        Ring island = Rectangle(6.5, 2.5, 8.5, 4.5);
        island.vertices[0].flags = KtGeVertex::kLoopHeader;
        hatched.points.insert(hatched.points.end(), island.points.begin(), island.points.end());
        hatched.vertices.insert(hatched.vertices.end(), island.vertices.begin(), island.vertices.end());
        KtDbPoly* cross = MakePoly(hatched, true);
        auto* hatches = dynamic_cast<KtTbl_HATCH*>(dwg->GetTablePtr(kTblIdHatchTable));
        int row = 0;
        EXPECT_TRUE(hatches && hatches->ParseName("CrossHatch", &row)) << "the hatch table has the cross-hatch";
        cross->SetPattern(kt_curves::kPatternHatch, row);
        cross->SetHatchScale(1.0);
        dwg->GetListMain()->Add(cross);

        Ring wide;
        wide.points = {{11, 1, 0}, {13.5, 1, 0}, {13.5, 3.5, 0}};
        wide.vertices = {KtGeVertex(kWide), KtGeVertex(kWide, kWide, 1.0, 0), KtGeVertex(kWide)};
        dwg->GetListMain()->Add(MakePoly(wide, false));

        Ring open;
        open.points = {{0.5, 5, 0}, {2, 6.5, 0}, {3.5, 5, 0}};
        open.vertices.resize(3);
        KtDbPoly* roof = MakePoly(open, false);
        roof->SetPattern(kSolidFill, kBlue);
        dwg->GetListMain()->Add(roof);

        const std::pair<Ring, int> overlapping[] = {{Rectangle(5, 7, 8, 9.5), kCyan},
            {Rectangle(6.5, 7.3, 9.5, 9.7), kMagenta}, {Rectangle(7.5, 6.6, 11, 9.2), kYellow}};
        for (const auto& [ring, colour] : overlapping) {
            KtDbPoly* poly = MakePoly(ring, true);
            poly->SetPattern(kSolidFill, colour);
            dwg->GetListMain()->Add(poly);
        }
        EXPECT_EQ(dwg->GetListMain()->GetCount(), std::size_t(kPlaceNewest + 1));

        return WriteDrawing(*dwg, "Polys.vdn");
    }
    // Opens the drawing and waits until the window shows the frame and the
    // newest fill: the frame's lines are the outermost ink along the
    // window's middle row and column.
    void ShowPolys(const std::vector<std::string>& more, const char* name)
    {
        Start(WritePolys(), more);
        ASSERT_TRUE(WaitForLine(m_log, "opened Polys.vdn\n", 30s)) << ReadAll(m_log);
        m_window = x.WaitForWindow("Drawing harness - Polys.vdn", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        const PfXRect g = x.Geometry(m_window);
        const auto found = [&] {
            m_shot = Shot(name);
            const int midX = g.width / 2, midY = g.height / 2 + 20;
            Pane pane = FindPane(m_shot, midX, midY);
            // The fills cross the middle column: the sheet goes on past them.
            const auto onSheet = [&](int v) {
                const PfRgba p = m_shot.Pixel(midX, v);
                return IsWhite(p) || IsInk(p) || IsFill(p);
            };
            while (pane.top > 0 && onSheet(pane.top - 1))
                --pane.top;
            while (pane.bottom < m_shot.Height() && onSheet(pane.bottom))
                ++pane.bottom;
            if (!FindFrame(m_shot, pane, midY, m_map))
                return false;
            m_pane = pane;
            return IsYellow(At(kOverlapX, kOverlapY));
        };
        ASSERT_TRUE(x.WaitFor(found, 15000))
            << "frame " << m_map.left << "-" << m_map.right << " x " << m_map.top << "-" << m_map.bottom;
        m_perX = (m_map.right - m_map.left) / kFrameRight;
        m_perY = (m_map.bottom - m_map.top) / kFrameTop;
        ASSERT_GT(m_perX, 20.0) << "the frame fills the window";
        ASSERT_NEAR(m_perX, m_perY, 0.03 * m_perX) << "the frame is the drawing's 16 by 10 inches";
    }
    int Column(double wx) const { return int(std::lround(m_map.Column(wx, kFrameRight))); }
    int Row(double wy) const { return int(std::lround(m_map.Row(wy, kFrameTop))); }
    PfRgba At(double wx, double wy) const { return m_shot.Pixel(Column(wx), Row(wy)); }
    bool InkAt(double wx, double wy) const { return InkNear(m_shot, m_map.Column(wx, kFrameRight), m_map.Row(wy, kFrameTop)); }
    // The length of the ink run through the pixel of (wx, wy), across
    // (along the row) or up (along the column).
    int InkRun(double wx, double wy, bool across) const
    {
        const int cx = Column(wx), cy = Row(wy);
        if (!IsInk(m_shot.Pixel(cx, cy)))
            return 0;
        int from = 0, to = 0;
        const auto inkAt = [&](int k) { return IsInk(across ? m_shot.Pixel(cx + k, cy) : m_shot.Pixel(cx, cy + k)); };
        while (inkAt(from - 1))
            --from;
        while (inkAt(to + 1))
            ++to;
        return to - from + 1;
    }
    bool Click(double wx, double wy) { return x.Click(m_window, Column(wx), Row(wy)); }
    // Whether the picture near the world point differs from the one before.
    bool ChangedAt(const PfImage& now, const PfImage& before, double wx, double wy) const
    {
        return !SameAbout(now, before, Column(wx), Row(wy));
    }

    // The close box of the drawing window's tab, the one tab on the strip
    // above the pane: the rightmost ink of the strip, right of the title.
    bool TabCloseBox(int& bx, int& by) const
    {
        // The tab strip lies above the pane's top ruler: its 15 rows and
        // the line that parts it from the pane.
        constexpr int kRuler = 16;
        int right = -1, top = -1, bottom = -1;
        for (int v = std::max(0, m_pane.top - kRuler - 26); v < m_pane.top - kRuler - 2; ++v)
            for (int u = 0; u < m_shot.Width() / 2; ++u)
                if (IsInk(m_shot.Pixel(u, v)) && u >= right) {
                    if (u > right)
                        top = v;
                    right = u;
                    bottom = v;
                }
        if (right < 0)
            return false;
        bx = right - 4;
        by = (top + bottom) / 2;
        return true;
    }

    PfImage m_shot;
    Pane m_pane;
    WorldMap m_map;
    double m_perX = 0, m_perY = 0;
};

TEST_F(KtPolyPickGuiTest, FillsHatchesAndWideOutlinesShowWhereTheDrawingPutsThem)
{
    ASSERT_NO_FATAL_FAILURE(ShowPolys({}, "polys.png"));

    // The solid fill everywhere inside its square, the sheet outside.
    for (double wx = 0.75; wx < 3.4; wx += 0.5)
        for (double wy = 0.75; wy < 3.4; wy += 0.5)
            EXPECT_TRUE(IsGreen(At(wx, wy))) << "solid fill at " << wx << "," << wy;
    for (const auto& [wx, wy] : std::vector<std::pair<double, double>>{{0.25, 2}, {3.8, 2}, {2, 0.25}, {2, 3.8}})
        EXPECT_TRUE(IsWhite(At(wx, wy))) << "outside the solid square at " << wx << "," << wy;
    EXPECT_TRUE(InkAt(0.5, 2) && InkAt(3.5, 2) && InkAt(2, 0.5) && InkAt(2, 3.5)) << "the solid square's outline";

    // The cross-hatch: rows along every whole inch strictly inside the
    // square, those at 3 and 4 broken by the island; nothing between the
    // rows and nothing in the island.
    for (int wy = 2; wy <= 5; ++wy) {
        EXPECT_TRUE(InkAt(5.5, wy)) << "hatch row " << wy;
        EXPECT_TRUE(InkAt(9.5, wy)) << "hatch row " << wy;
        EXPECT_EQ(InkAt(7.5, wy), wy == 2 || wy == 5) << "hatch row " << wy << " at the island's middle";
        EXPECT_FALSE(InkAt(5.5, wy + 0.5)) << "between hatch rows at " << wy + 0.5;
        EXPECT_FALSE(InkAt(9.5, wy + 0.5)) << "between hatch rows at " << wy + 0.5;
    }
    int islandInk = 0;
    for (int v = Row(4.4); v <= Row(2.6); ++v)
        for (int u = Column(6.6); u <= Column(8.4); ++u)
            islandInk += IsInk(m_shot.Pixel(u, v)) ? 1 : 0;
    EXPECT_EQ(islandInk, 0) << "the island stays clear";
    EXPECT_TRUE(InkAt(6.5, 3.5) && InkAt(8.5, 3.5)) << "the island's edges";
    EXPECT_FALSE(InkAt(4.5, 3)) << "the rows stop at the square";
    EXPECT_FALSE(InkAt(10.5, 3)) << "the rows stop at the square";

    // The wide poly: half an inch of ink across its straight segment and
    // across its arc where the arc runs up through (14.75, 2.25); the half
    // circle's centre and both sides of the straight segment stay clear.
    EXPECT_NEAR(InkRun(12, 1, false), kWide * m_perY, 2.5) << "the straight segment's width";
    EXPECT_NEAR(InkRun(14.75, 2.25, true), kWide * m_perX, 2.5) << "the arc's width";
    EXPECT_FALSE(InkAt(13.5, 2.25)) << "inside the arc";
    EXPECT_FALSE(InkAt(12, 1.5)) << "above the straight segment";
    EXPECT_FALSE(InkAt(12, 0.5)) << "below the straight segment";

    // The open poly: its two segments and no fill.
    EXPECT_TRUE(InkAt(1.25, 5.75) && InkAt(2.75, 5.75)) << "the open poly's segments";
    EXPECT_TRUE(IsWhite(At(2, 5.4))) << "an open poly shows no fill";
    // Anywhere in the pane: its rulers' corner box shows a blue mark.
    int blue = 0;
    for (int v = m_pane.top; v < m_pane.bottom; ++v)
        for (int u = m_pane.left; u < m_pane.right; ++u)
            blue += IsBlue(m_shot.Pixel(u, v)) ? 1 : 0;
    EXPECT_EQ(blue, 0) << "no blue fill anywhere";

    // The three overlapping: each alone in its colour, the newer on top.
    EXPECT_TRUE(IsCyan(At(5.5, 9))) << "the oldest alone";
    EXPECT_TRUE(IsMagenta(At(9, 9.5))) << "the middle one alone";
    EXPECT_TRUE(IsYellow(At(10.5, 7))) << "the newest alone";
    EXPECT_TRUE(IsYellow(At(kOverlapX, kOverlapY))) << "the newest over the other two";
    EXPECT_TRUE(IsMagenta(At(7, 9.4))) << "the middle one over the oldest";
}

TEST_F(KtPolyPickGuiTest, AClickPicksTheNewestAndAltCyclesToTheOldest)
{
    ASSERT_NO_FATAL_FAILURE(ShowPolys({"--pick-entities"}, "pick-start.png"));
    ASSERT_TRUE(WaitForLine(m_log, "asking\n", 10s)) << ReadAll(m_log);

    // A plain click on the overlap: the newest of the three.
    ASSERT_TRUE(Click(kOverlapX, kOverlapY)) << x.Error();
    ASSERT_TRUE(WaitForLine(m_log, "picked ", 10s)) << ReadAll(m_log);
    EXPECT_EQ(Count(m_log, "picked " + std::to_string(kPlaceNewest) + "\n"), 1) << ReadAll(m_log);
    ASSERT_TRUE(x.WaitFor([&] { return Count(m_log, "asking\n") == 2; }, 10000)) << ReadAll(m_log);

    // With Alt held the click starts the cycling, the newest highlighted:
    // its own edge changes, those of the other two stay.
    const auto edgeOfOldest = std::make_pair(5.0, 8.25), edgeOfMiddle = std::make_pair(9.0, 9.7),
               edgeOfNewest = std::make_pair(11.0, 7.9);
    const PfImage before = Shot("pick-before-alt.png");
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    ASSERT_TRUE(x.KeyDown("Alt_L")) << x.Error();
    ASSERT_TRUE(Click(kOverlapX, kOverlapY)) << x.Error();
    PfImage first;
    EXPECT_TRUE(x.WaitFor([&] {
        first = Shot("pick-alt-first.png");
        return ChangedAt(first, before, edgeOfNewest.first, edgeOfNewest.second);
    }, 10000)) << "the newest is highlighted";
    EXPECT_FALSE(ChangedAt(first, before, edgeOfOldest.first, edgeOfOldest.second));
    EXPECT_FALSE(ChangedAt(first, before, edgeOfMiddle.first, edgeOfMiddle.second));
    EXPECT_EQ(Count(m_log, "picked "), 1) << "nothing is picked while Alt is held";

    // Two more clicks: the oldest is current, the newest no longer shows.
    ASSERT_TRUE(Click(kOverlapX, kOverlapY)) << x.Error();
    EXPECT_TRUE(x.WaitFor([&] {
        return ChangedAt(Shot("pick-alt-second.png"), before, edgeOfMiddle.first, edgeOfMiddle.second);
    }, 10000)) << "the middle one is not highlighted after the second click";
    ASSERT_TRUE(Click(kOverlapX, kOverlapY)) << x.Error();
    PfImage third;
    EXPECT_TRUE(x.WaitFor([&] {
        third = Shot("pick-alt-third.png");
        return ChangedAt(third, before, edgeOfOldest.first, edgeOfOldest.second);
    }, 10000)) << "the oldest is highlighted";
    EXPECT_FALSE(ChangedAt(third, before, edgeOfNewest.first, edgeOfNewest.second));
    EXPECT_FALSE(ChangedAt(third, before, edgeOfMiddle.first, edgeOfMiddle.second));
    // The oldest's outline is drawn over the two newer fills that hide it.
    const auto hiddenEdgeOfOldest = std::make_pair(8.0, 8.0);
    EXPECT_TRUE(IsYellow(before.Pixel(Column(hiddenEdgeOfOldest.first), Row(hiddenEdgeOfOldest.second))))
        << "the newest hides the oldest's edge";
    EXPECT_TRUE(ChangedAt(third, before, hiddenEdgeOfOldest.first, hiddenEdgeOfOldest.second))
        << "the oldest's outline shows over the newest";
    EXPECT_EQ(Count(m_log, "picked "), 1) << "nothing is picked while Alt is held";

    // Releasing Alt takes the current one.
    ASSERT_TRUE(x.KeyUp("Alt_L")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return Count(m_log, "picked ") == 2; }, 10000)) << ReadAll(m_log);
    EXPECT_EQ(Count(m_log, "picked " + std::to_string(kPlaceOldest) + "\n"), 1) << ReadAll(m_log);
    EXPECT_EQ(Count(m_log, "picked " + std::to_string(kPlaceMiddle) + "\n"), 0) << ReadAll(m_log);
    ASSERT_TRUE(x.WaitFor([&] { return Count(m_log, "asking\n") == 3; }, 10000)) << ReadAll(m_log);
    const PfImage after = Shot("pick-after-alt.png");
    EXPECT_FALSE(ChangedAt(after, before, edgeOfOldest.first, edgeOfOldest.second)) << "the highlight is gone";

    // A click on empty space gets nothing: the question stays open until
    // the user cancels it.
    ASSERT_TRUE(Click(kEmptyX, kEmptyY)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << "the click on empty space was not handled: " << x.Error();
    EXPECT_EQ(Count(m_log, "picked "), 2) << ReadAll(m_log);
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    EXPECT_TRUE(WaitForLine(m_log, "picked none\n", 10s)) << ReadAll(m_log);
    EXPECT_EQ(Count(m_log, "asking\n"), 3) << ReadAll(m_log);
}

TEST_F(KtPolyPickGuiTest, ClosingTheWindowWhileAskedEndsTheQuestionThenTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(ShowPolys({"--pick-entities"}, "pick-close.png"));
    ASSERT_TRUE(WaitForLine(m_log, "asking\n", 10s)) << ReadAll(m_log);
    ASSERT_TRUE(x.RequestClose(m_window)) << x.Error();
    EXPECT_TRUE(WaitForLine(m_log, "picked none\n", 10s)) << ReadAll(m_log);
    EXPECT_TRUE(x.WaitForWindowGone("Drawing harness - Polys.vdn", 10000)) << "the window closes after the question";
    int status = 0;
    ASSERT_TRUE(WaitForEnd(status)) << "the program ends";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program ends by itself, status " << status;
    EXPECT_EQ(Count(m_log, "asking\n"), 1) << ReadAll(m_log);
}

TEST_F(KtPolyPickGuiTest, ClosingTheDrawingWindowWhileCyclingEndsTheQuestionThenTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(ShowPolys({"--pick-entities"}, "pick-close-drawing.png"));
    ASSERT_TRUE(WaitForLine(m_log, "asking\n", 10s)) << ReadAll(m_log);
    int boxX = 0, boxY = 0;
    ASSERT_TRUE(TabCloseBox(boxX, boxY)) << "the drawing window's tab shows its close box";

    // Alt held and a click on the overlap: the cycling runs, its candidate
    // drawn on the drawing window.
    const PfImage before = Shot("pick-close-drawing-before.png");
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    ASSERT_TRUE(x.KeyDown("Alt_L")) << x.Error();
    ASSERT_TRUE(Click(kOverlapX, kOverlapY)) << x.Error();
    EXPECT_TRUE(x.WaitFor([&] { return ChangedAt(Shot("pick-close-drawing-cycling.png"), before, 11.0, 7.9); }, 10000))
        << "the newest is highlighted";

    // The user closes the drawing window by its tab's close box: the cycling
    // and the question end first, then the window closes.
    ASSERT_TRUE(x.Click(m_window, boxX, boxY)) << x.Error();
    ASSERT_TRUE(x.KeyUp("Alt_L")) << x.Error();
    EXPECT_TRUE(WaitForLine(m_log, "picked none\n", 10s)) << ReadAll(m_log);
    EXPECT_TRUE(x.WaitForWindowGone("Drawing harness - Polys.vdn", 10000)) << "the drawing window closes";
    EXPECT_EQ(Count(m_log, "picked "), 1) << ReadAll(m_log);
    int status = 0;
    ASSERT_EQ(::waitpid(m_pid, &status, WNOHANG), 0) << "the program goes on without the drawing, status " << status;
    x.KeepScreenshot(m_window, "pick-close-drawing-after.png");

    // Closing the program now ends it in order.
    ASSERT_TRUE(x.RequestClose(m_window)) << x.Error();
    ASSERT_TRUE(WaitForEnd(status)) << "the program ends";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the program ends by itself, status " << status;
}

} // namespace
