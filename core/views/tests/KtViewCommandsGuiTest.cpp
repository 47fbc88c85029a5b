// The view commands in a drawing window, as a person uses them: the harness
// opens a drawing of a grid of lines, and through real keys and the real
// pointer the zoom-in command shows its rectangle while the button is held
// (a second pointer position changes the picture only along the old and
// the new rectangle, Escape leaves the picture as it was before the press),
// a click zooms in by the zoom factor with the point clicked brought to the
// middle of the window, the pan command moves the point pressed under the
// release, and Previous View shows the view before the pan again. A line in
// a user style of a hand-written line-type file shows its dashes at the
// file's lengths. A circle in the square-grid hatch shows its hatch lines
// at the rows and columns the hatch spacing and grid snap give, and a
// square filled in the cross-hatch shows its rows with none in its island.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "core/views/tests/KtHarnessPicture.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblPatternFiles.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using namespace std::chrono_literals;
using namespace kt_harness_picture;

bool IsRed(const PfRgba& p) { return p.r > 150 && p.g < 100 && p.b < 100 && p.r > p.g + 80; }

// The line-type file: dashes of half an inch with gaps of a quarter.
constexpr const char* kHedgeFile = ";; Garden line styles\n*HEDGE,Hedge __ __ __\nA,.5,-.25\n";
constexpr double kHedgeDash = 0.5;
constexpr double kHedgeGap = 0.25;

// The two pictures agree inside the pane (the status line around it
// tells the command's prompt).
bool Same(const PfImage& a, const PfImage& b, const Pane& pane)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = pane.top; y < pane.bottom; ++y)
        for (int x = pane.left; x < pane.right; ++x)
            if (!(a.Pixel(x, y) == b.Pixel(x, y)))
                return false;
    return true;
}

// Within one pixel of an edge of the rectangle between corners a and b.
bool OnEdge(int x, int y, int ax, int ay, int bx, int by)
{
    const int l = std::min(ax, bx), r = std::max(ax, bx), t = std::min(ay, by), b = std::max(ay, by);
    const bool inX = x >= l - 1 && x <= r + 1, inY = y >= t - 1 && y <= b + 1;
    return (inY && (std::abs(x - l) <= 1 || std::abs(x - r) <= 1)) || (inX && (std::abs(y - t) <= 1 || std::abs(y - b) <= 1));
}

// Each of got is want moved by (scale, shift): the lines of the grid seen
// again after a zoom or pan. A line's pixel and the pointer's each stand for
// a pixel's width, the pointer's grown by the scale.
void ExpectMapped(const std::vector<int>& before, const std::vector<int>& after, double scale, double from, double to,
    const char* what)
{
    const double slack = 0.5 + scale;
    int matched = 0;
    for (int c : before) {
        const double want = to + scale * (c - from);
        for (int d : after)
            if (std::abs(d - want) <= slack) {
                ++matched;
                break;
            }
    }
    // Lines that left the window are not seen again; most are.
    EXPECT_GE(matched, 2) << what;
    for (int d : after) {
        bool found = false;
        for (int c : before)
            found |= std::abs(to + scale * (c - from) - d) <= slack;
        // A line that comes into sight from outside is allowed only past
        // the old picture's lines.
        if (!found) {
            EXPECT_TRUE(d < to + scale * (before.front() - from) || d > to + scale * (before.back() - from))
                << what << ": a line at " << d << " that none of the old ones gives";
        }
    }
}

class KtViewCommandsGuiTest : public KtHarnessProgramFixture {
protected:
    KtViewCommandsGuiTest() : KtHarnessProgramFixture("view-commands") {}
    // A drawing of a grid: vertical lines every 2 inches from x = -40 to
    // 40, horizontal ones every 2 inches from y = -30 to 30.
    std::string WriteGrid()
    {
        // The style table reads the user's line-type files as it is made.
        const std::string properties = m_files->String() + "/properties";
        std::filesystem::create_directories(properties);
        std::ofstream(properties + "/Garden.lin") << kHedgeFile;
        auto dwg = NewDrawing();
        for (int i = -20; i <= 20; ++i)
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(2 * i, -30, 0), KtGePoint3d(2 * i, 30, 0)));
        for (int j = -15; j <= 15; ++j)
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(-40, 2 * j, 0), KtGePoint3d(40, 2 * j, 0)));
        // A red hedge between two rows of the grid.
        auto* styles = dynamic_cast<KtTbl_STYLE*>(dwg->GetTablePtr(kTblIdStyleTable));
        auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
        int style = 0;
        if (styles)
            CAD_TblReadLineTypes((properties + "/Garden.lin").c_str(), "Garden.lin", styles);
        EXPECT_TRUE(styles && pens && styles->ParseUserStyle("HEDGE", style));
        if (styles && pens) {
            auto* hedge = new KtDbLine(KtGePoint3d(-40, 1, 0), KtGePoint3d(40, 1, 0));
            hedge->SetPen(pens->Merge(kRed, 0, style), false);
            dwg->GetListMain()->Add(hedge);
        }
        return WriteDrawing(*dwg, "Grid.vdn");
    }
    // A drawing inside the frame (0, 0)-(16, 10) of solid lines: the hedge
    // along y = 1, a circle about (4, 5.5) of radius 3 in the square-grid
    // hatch 12, hatched half an inch apart: the drawing's hatch spacing times
    // the circle's hatch scale (the harness adds the square with the island
    // at (9, 2)-(15, 8)).
    std::string WriteHatches()
    {
        const std::string properties = m_files->String() + "/properties";
        std::filesystem::create_directories(properties);
        std::ofstream(properties + "/Garden.lin") << kHedgeFile;
        auto dwg = NewDrawing();
        dwg->SetHatchSpacing(kHatchSpacing);
        m_gridSnap = dwg->GridSnap();
        for (double x : {0.0, kFrameRight})
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(x, 0, 0), KtGePoint3d(x, kFrameTop, 0)));
        for (double y : {0.0, kFrameTop})
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(kFrameRight, y, 0)));
        auto* styles = dynamic_cast<KtTbl_STYLE*>(dwg->GetTablePtr(kTblIdStyleTable));
        auto* pens = dynamic_cast<KtTbl_PEN*>(dwg->GetPenPtr());
        int style = 0;
        if (styles)
            CAD_TblReadLineTypes((properties + "/Garden.lin").c_str(), "Garden.lin", styles);
        EXPECT_TRUE(styles && pens && styles->ParseUserStyle("HEDGE", style));
        if (styles && pens) {
            auto* hedge = new KtDbLine(KtGePoint3d(0, 1, 0), KtGePoint3d(kFrameRight, 1, 0));
            hedge->SetPen(pens->Merge(kRed, 0, style), false);
            dwg->GetListMain()->Add(hedge);
        }
        auto* circle = new KtDbCircle(KtGePoint3d(kCircleX, kCircleY, 0), kCircleRadius);
        circle->SetPattern(kt_curves::kPatternHatch, kSquareGridHatch);
        circle->SetHatchScale(kHatchScale);
        dwg->GetListMain()->Add(circle);
        return WriteDrawing(*dwg, "Hatches.vdn");
    }
    // The picture once the toolkit has drawn every request so far.
    PfImage Shot(const char* name)
    {
        Settle();
        x.KeepScreenshot(m_window, name);
        return x.Capture(m_window);
    }
    // A command of the View menu, by its mnemonic.
    void ViewMenu(const std::string& key)
    {
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        const std::vector<PfXWindow> before = x.TopLevels();
        ASSERT_TRUE(x.Key("Alt+v")) << x.Error();
        const PfXWindow menu = PfXWaitForPopup(x, before);
        ASSERT_NE(menu, 0u) << "the View menu did not open";
        ASSERT_TRUE(x.Sync(m_window)) << x.Error();
        ASSERT_TRUE(x.Key(key)) << x.Error();
        ASSERT_TRUE(PfXWaitOff(x, menu)) << "the View menu stayed after " << key;
        ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    }

    static constexpr int kTblIdStyleTable = 9;
    static constexpr int kRed = 1; // colour row 1
    static constexpr int kSquareGridHatch = 12;
    static constexpr double kHatchSpacing = 0.25, kHatchScale = 2; // lines 0.5 apart
    static constexpr double kFrameRight = 16, kFrameTop = 10;
    static constexpr double kCircleX = 4, kCircleY = 5.5, kCircleRadius = 3;
    KtGePoint2d m_gridSnap;
};

TEST_F(KtViewCommandsGuiTest, ZoomAndPanFollowTheRealPointerAndPreviousViewComesBack)
{
    Start(WriteGrid());
    ASSERT_TRUE(WaitForLine(m_log, "opened Grid.vdn\n", 30s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness - Grid.vdn", 10000);
    ASSERT_NE(m_window, 0u) << x.Error();
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();

    // The grid as the window first shows it.
    const PfXRect g = x.Geometry(m_window);
    const int midX = g.width / 2, midY = g.height / 2 + 20;
    PfImage before;
    ASSERT_TRUE(x.WaitFor([&] {
        before = Shot("view-grid.png");
        return InkColumns(before, FindPane(before, midX, midY), midY).size() >= 4;
    }, 15000));
    const Pane pane = FindPane(before, midX, midY);
    ASSERT_GT(pane.right - pane.left, 300);
    ASSERT_GT(pane.bottom - pane.top, 200);
    const std::vector<int> columns = InkColumns(before, pane, pane.CentreY() + 7);
    const std::vector<int> rows = InkRows(before, pane, pane.CentreX() + 7);
    ASSERT_GE(columns.size(), 4u);
    ASSERT_GE(rows.size(), 3u);

    // The hedge's dashes and gaps along its row, against the grid's two
    // inches between rows.
    const double inch = double(rows.back() - rows.front()) / double(rows.size() - 1) / 2.0;
    int hedgeRow = -1;
    for (int yy = pane.top; yy < pane.bottom && hedgeRow < 0; ++yy)
        for (int xx = pane.CentreX() - 40; xx <= pane.CentreX() + 40 && hedgeRow < 0; ++xx)
            if (IsRed(before.Pixel(xx, yy)))
                hedgeRow = yy;
    ASSERT_GE(hedgeRow, 0) << "the hedge shows";
    std::vector<int> dashes, gaps;
    int run = 0;
    bool red = false, started = false;
    for (int xx = pane.left + 3; xx < pane.right - 3; ++xx) {
        const bool now = IsRed(before.Pixel(xx, hedgeRow)) || IsRed(before.Pixel(xx, hedgeRow + 1));
        if (now != red && started)
            (red ? dashes : gaps).push_back(run);
        if (now != red) {
            started = started || now;
            run = 0;
            red = now;
        }
        ++run;
    }
    // The first dash and the last of each kind may be cut by the window.
    ASSERT_GE(dashes.size(), 6u);
    ASSERT_GE(gaps.size(), 6u);
    for (std::size_t i = 1; i + 1 < dashes.size(); ++i)
        EXPECT_NEAR(dashes[i], kHedgeDash * inch, 2.0) << "dash " << i << " at " << inch << " pixels an inch";
    for (std::size_t i = 1; i + 1 < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], kHedgeGap * inch, 2.0) << "gap " << i << " at " << inch << " pixels an inch";

    // Zoom In: a drag shows the rectangle from the press to the pointer.
    ViewMenu("i");
    const int ax = pane.left + 60, ay = pane.top + 50;
    const int m1x = pane.left + 200, m1y = pane.top + 150;
    const int m2x = pane.left + 240, m2y = pane.top + 180;
    ASSERT_TRUE(x.MoveTo(m_window, ax, ay)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    // Each step is its own motion, as a hand moves.
    for (int step = 1; step <= 5; ++step) {
        ASSERT_TRUE(x.MoveTo(m_window, ax + (m1x - ax) * step / 5, ay + (m1y - ay) * step / 5)) << x.Error();
        ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    }
    const PfImage first = Shot("zoom-band-first.png");
    ASSERT_TRUE(x.MoveTo(m_window, m2x, m2y)) << x.Error();
    const PfImage second = Shot("zoom-band-second.png");
    int changed = 0, astray = 0, bandInk = 0;
    for (int yy = pane.top; yy < pane.bottom; ++yy)
        for (int xx = pane.left; xx < pane.right; ++xx) {
            if (OnEdge(xx, yy, ax, ay, m1x, m1y) && !(first.Pixel(xx, yy) == before.Pixel(xx, yy)))
                ++bandInk;
            if (first.Pixel(xx, yy) == second.Pixel(xx, yy))
                continue;
            ++changed;
            if (!OnEdge(xx, yy, ax, ay, m1x, m1y) && !OnEdge(xx, yy, ax, ay, m2x, m2y))
                ++astray;
        }
    EXPECT_GT(bandInk, 200) << "the first rectangle shows";
    EXPECT_GT(changed, 100) << "the rectangle follows the pointer";
    EXPECT_EQ(astray, 0) << "only the old and the new rectangle change";
    // Escape takes the rectangle and the command away.
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    const PfImage escaped = Shot("zoom-band-escaped.png");
    EXPECT_TRUE(Same(escaped, before, pane)) << "Escape leaves the picture as before the press";

    // Zoom In again: a click zooms in by the zoom factor 2, the point
    // clicked brought to the middle of the window.
    ViewMenu("i");
    const int px = columns[columns.size() / 2], py = rows[rows.size() / 2];
    ASSERT_TRUE(x.Click(m_window, px, py)) << x.Error();
    PfImage zoomed;
    ASSERT_TRUE(x.WaitFor([&] {
        zoomed = Shot("zoomed-by-click.png");
        return !Same(zoomed, before, pane);
    }, 10000));
    const std::vector<int> zoomedColumns = InkColumns(zoomed, pane, pane.CentreY() + 7);
    const std::vector<int> zoomedRows = InkRows(zoomed, pane, pane.CentreX() + 7);
    // The pane's middle, as a pixel's index: the pixel whose span holds it.
    const double middleX = (pane.left + pane.right - 1) / 2.0, middleY = (pane.top + pane.bottom - 1) / 2.0;
    ExpectMapped(columns, zoomedColumns, 2.0, px, middleX, "columns after the zoom");
    ExpectMapped(rows, zoomedRows, 2.0, py, middleY, "rows after the zoom");

    // Pan: the point pressed ends under the release.
    ViewMenu("p");
    const int fromX = pane.left + 120, fromY = pane.top + 100;
    const int toX = fromX + 57, toY = fromY + 33;
    ASSERT_TRUE(x.Drag(m_window, fromX, fromY, toX, toY, 1, 12)) << x.Error();
    PfImage panned;
    ASSERT_TRUE(x.WaitFor([&] {
        panned = Shot("panned-by-drag.png");
        return !Same(panned, zoomed, pane);
    }, 10000));
    ExpectMapped(zoomedColumns, InkColumns(panned, pane, pane.CentreY() + 7), 1.0, 0, toX - fromX,
        "columns after the pan");
    ExpectMapped(zoomedRows, InkRows(panned, pane, pane.CentreX() + 7), 1.0, 0, toY - fromY, "rows after the pan");

    // Previous View: the view before the pan.
    ViewMenu("r");
    PfImage previous;
    ASSERT_TRUE(x.WaitFor([&] {
        previous = Shot("previous-view.png");
        return Same(previous, zoomed, pane);
    }, 10000)) << "Previous View shows the zoomed view again";
}

TEST_F(KtViewCommandsGuiTest, HatchesShowAtTheirRowsAndLeaveTheIslandClear)
{
    Start(WriteHatches(), {"--hatched-island"});
    ASSERT_TRUE(WaitForLine(m_log, "added island\n", 30s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness - Hatches.vdn", 10000);
    ASSERT_NE(m_window, 0u) << x.Error();
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();

    // The frame: the outermost ink along the middle row and column of the
    // window, which pass between the circle and the square.
    const PfXRect g = x.Geometry(m_window);
    PfImage shot;
    WorldMap map;
    const auto findFrame = [&] {
        shot = Shot("hatches.png");
        const int midY = g.height / 2 + 20;
        Pane pane = FindPane(shot, g.width / 2, midY);
        // The hedge's red crosses the pane's middle column: the sheet goes on
        // below it.
        const auto onSheet = [&](int v) {
            const PfRgba p = shot.Pixel(g.width / 2, v);
            return IsWhite(p) || IsInk(p) || IsRed(p);
        };
        while (pane.bottom < shot.Height() && onSheet(pane.bottom))
            ++pane.bottom;
        const std::vector<int> across = InkColumns(shot, pane, midY);
        if (across.size() < 2)
            return false;
        map.left = across.front();
        map.right = across.back();
        const std::vector<int> up = InkRows(shot, pane, (map.left + map.right) / 2);
        if (up.size() < 2)
            return false;
        map.top = up.front();
        map.bottom = up.back();
        // The square adds its rows by the time it is painted.
        return InkNear(shot, map.Column(10, kFrameRight), map.Row(3, kFrameTop));
    };
    ASSERT_TRUE(x.WaitFor(findFrame, 15000)) << "frame " << map.left << "-" << map.right << " x " << map.top << "-"
                                             << map.bottom << " in " << g.width << " x " << g.height;
    const double perX = (map.right - map.left) / kFrameRight, perY = (map.bottom - map.top) / kFrameTop;
    ASSERT_GT(perX, 20.0) << "the frame fills the window";
    ASSERT_NEAR(perX, perY, 0.03 * perX) << "the frame is the drawing's 16 by 10 inches";
    const auto at = [&](double wx, double wy) { return InkNear(shot, map.Column(wx, kFrameRight), map.Row(wy, kFrameTop)); };

    // The square-grid hatch: lines each way S = spacing × scale apart from
    // half the smaller of the grid snap and S.
    const double S = kHatchSpacing * kHatchScale;
    const double x0 = std::min(m_gridSnap.x, S) / 2, y0 = std::min(m_gridSnap.y, S) / 2;
    // Off the vertical lines (between two of them) the rows show; midway
    // between two rows nothing.
    const double offColumn = x0 + 7 * S + S / 2;
    const double offRow = y0 + 10 * S + S / 2;
    int rowsSeen = 0, columnsSeen = 0;
    for (int k = 0; k < 40; ++k) {
        const double y = y0 + k * S, x = x0 + k * S;
        // Well inside the circle along the middle lines.
        if (std::fabs(y - kCircleY) < kCircleRadius * 0.8) {
            EXPECT_TRUE(at(offColumn, y)) << "hatch row at y " << y;
            EXPECT_FALSE(at(offColumn, y + S / 2)) << "between rows at y " << y + S / 2;
            ++rowsSeen;
        }
        if (std::fabs(x - kCircleX) < kCircleRadius * 0.8) {
            EXPECT_TRUE(at(x, offRow)) << "hatch column at x " << x;
            EXPECT_FALSE(at(x + S / 2, offRow)) << "between columns at x " << x + S / 2;
            ++columnsSeen;
        }
    }
    EXPECT_GE(rowsSeen, 8);
    EXPECT_GE(columnsSeen, 8);
    // Outside the circle (inside the frame) no hatch.
    for (const auto& [wx, wy] : std::vector<std::pair<double, double>>{{0.5, 5.5}, {7.5, 5.5}, {4, 9.0}, {6.6, 8.3}, {1.4, 2.7}})
        EXPECT_FALSE(at(wx, wy)) << "outside the circle at " << wx << "," << wy;

    // The cross-hatch: rows along every whole inch strictly inside the
    // square (its bottom and top edges lie on rows that leave it), broken by
    // the island at 5, along the island's edges at 4 and 6.
    for (int y = 3; y <= 7; ++y) {
        EXPECT_TRUE(at(9.5, y)) << "square row " << y;
        EXPECT_TRUE(at(14.5, y)) << "square row " << y;
        EXPECT_EQ(at(12, y), y != 5) << "square row " << y << " at the island's middle";
        EXPECT_FALSE(at(9.5, y + 0.5)) << "between square rows at " << y + 0.5;
    }
    // Inside the island no ink at all.
    int islandInk = 0;
    for (int v = int(map.Row(5.9, kFrameTop)); v <= int(map.Row(4.1, kFrameTop)); ++v)
        for (int u = int(map.Column(11.1, kFrameRight)); u <= int(map.Column(12.9, kFrameRight)); ++u)
            islandInk += IsInk(shot.Pixel(u, v)) ? 1 : 0;
    EXPECT_EQ(islandInk, 0) << "the island stays clear";
    // Outside the square the rows stop.
    EXPECT_FALSE(at(8.3, 5));
    EXPECT_FALSE(at(15.7, 5));

    // The hedge's dashes along y = 1 at the file's lengths.
    const int hedgeRow = int(std::lround(map.Row(1, kFrameTop)));
    std::vector<int> dashes, gaps;
    int run = 0;
    bool red = false, started = false;
    for (int u = map.left + 3; u < map.right - 3; ++u) {
        bool now = false;
        for (int v = hedgeRow - 1; v <= hedgeRow + 1; ++v)
            now |= IsRed(shot.Pixel(u, v));
        if (now != red && started)
            (red ? dashes : gaps).push_back(run);
        if (now != red) {
            started = started || now;
            run = 0;
            red = now;
        }
        ++run;
    }
    ASSERT_GE(dashes.size(), 6u);
    for (std::size_t i = 1; i + 1 < dashes.size(); ++i)
        EXPECT_NEAR(dashes[i], kHedgeDash * perX, 2.0) << "dash " << i;
    for (std::size_t i = 1; i + 1 < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], kHedgeGap * perX, 2.0) << "gap " << i;
}

} // namespace
