// The splitter's arithmetic without a window: the layout of panes, bars,
// rulers and boxes, the hit codes and ids, the ruler ticks and labels, the
// marks, the next-pane order, splitting and resizing, the pane scroll bars
// and the 3D splitter's column.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/util/KtDwgUnits.h"
#include "core/views/KtSplitterRules.h"

namespace {

// A 400 × 300 splitter with the default sizes: border 2, split bars 7,
// system scroll bars 16 (margins of 15).
KtSplitMetrics Metrics()
{
    KtSplitMetrics m;
    m.clientWidth = 400;
    m.clientHeight = 300;
    return m;
}

std::vector<KtSplitTrack> Tracks(std::initializer_list<int> ideals)
{
    std::vector<KtSplitTrack> out;
    for (int ideal : ideals)
        out.push_back({32, ideal, 0});
    return out;
}

std::string Rect(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Labels as plain numbers, and five pixels a character.
std::string PlainFormat(double value, uint32_t) { return std::to_string(static_cast<long long>(std::lround(value))); }
int FivePerChar(const std::string& text) { return 5 * static_cast<int>(text.size()); }

} // namespace

TEST(KtSplitterIds, PanesAndBarsByRowAndColumn)
{
    struct Case {
        int row, column, pane, vBar, hBar;
    };
    const Case cases[] = {
        {0, 0, 0xE900, 59920, 59904},
        {0, 1, 0xE901, 59921, 59905},
        {1, 0, 0xE910, 59922, 59906},
        {1, 1, 0xE911, 59923, 59907},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(KtSplitPaneId(c.row, c.column), c.pane);
        EXPECT_EQ(KtSplitVScrollId(c.row, c.column, 2), c.vBar);
        EXPECT_EQ(KtSplitHScrollId(c.row, c.column, 2), c.hBar);
        int r = -1, col = -1;
        bool vertical = false;
        ASSERT_TRUE(KtSplitPaneOfId(c.pane, r, col));
        EXPECT_EQ(r, c.row);
        EXPECT_EQ(col, c.column);
        ASSERT_TRUE(KtSplitPaneOfScrollId(c.vBar, 2, r, col, vertical));
        EXPECT_TRUE(vertical);
        EXPECT_EQ(r * 2 + col, c.row * 2 + c.column);
        ASSERT_TRUE(KtSplitPaneOfScrollId(c.hBar, 2, r, col, vertical));
        EXPECT_FALSE(vertical);
        EXPECT_EQ(r * 2 + col, c.row * 2 + c.column);
    }
    int r = 0, c = 0;
    bool v = false;
    EXPECT_FALSE(KtSplitPaneOfScrollId(kSplitSizeBoxId, 2, r, c, v));
    EXPECT_FALSE(KtSplitPaneOfId(0xE8FF, r, c));
}

TEST(KtSplitterIds, HitCodesOfRulersAndCorners)
{
    struct Case {
        int row, column, corner, left, top;
    };
    const Case cases[] = {{0, 0, 1024, 1034, 1044}, {0, 1, 1025, 1035, 1045}, {1, 0, 1026, 1036, 1046},
                          {1, 1, 1027, 1037, 1047}};
    for (const Case& c : cases) {
        EXPECT_EQ(KtHitCorner(c.row, c.column), c.corner);
        EXPECT_EQ(KtHitLeftRuler(c.row, c.column), c.left);
        EXPECT_EQ(KtHitTopRuler(c.row, c.column), c.top);
        EXPECT_EQ(KtHitCornerRow(static_cast<uint32_t>(c.corner)), c.row);
        EXPECT_EQ(KtHitCornerColumn(static_cast<uint32_t>(c.corner)), c.column);
    }
}

// Worked out by hand from the border, the margins of 15 and the 15-pixel
// rulers.
TEST(KtSplitterLayout, OnePaneWithRulersAndBars)
{
    KtSplitMetrics m = Metrics();
    auto rows = Tracks({0});
    auto columns = Tracks({0});
    const KtSplitLayout l = KtSplitComputeLayout(m, rows, columns);
    EXPECT_EQ(Rect(l.inside), "2,2,383,283");
    ASSERT_EQ(l.panes.size(), 1u);
    const KtSplitPaneLayout& p = l.panes[0];
    EXPECT_EQ(Rect(p.pane), "17,17,383,283");
    EXPECT_EQ(Rect(p.topRuler), "17,2,383,17");
    EXPECT_EQ(Rect(p.leftRuler), "2,17,17,283");
    EXPECT_EQ(Rect(p.corner), "2,2,17,17");
    // The bars leave room for the split boxes above and left of them.
    EXPECT_EQ(Rect(p.vScroll), "383,9,398,283");
    EXPECT_EQ(Rect(p.hScroll), "9,283,383,298");
    EXPECT_EQ(Rect(l.vSplitBox), "383,2,398,9");
    EXPECT_EQ(Rect(l.hSplitBox), "2,283,9,298");
    // One pane: the square is the size box, no next-pane button.
    EXPECT_EQ(Rect(l.sizeBox), "383,283,398,298");
    EXPECT_TRUE(l.nextPaneButton.IsRectEmpty());

    struct Hit {
        CPoint at;
        int code;
    };
    const Hit hits[] = {{{5, 5}, 1024}, {{100, 5}, 1044}, {{5, 100}, 1034}, {{390, 4}, 1}, {{4, 290}, 2},
                        {{100, 100}, 0}};
    for (const Hit& h : hits)
        EXPECT_EQ(KtSplitHitTest(m, l, h.at), h.code) << h.at.x << "," << h.at.y;
}

TEST(KtSplitterLayout, RulersOffAndScrollBarsOff)
{
    KtSplitMetrics m = Metrics();
    m.rulers = false;
    auto rows = Tracks({0});
    auto columns = Tracks({0});
    KtSplitLayout l = KtSplitComputeLayout(m, rows, columns);
    EXPECT_EQ(Rect(l.panes[0].pane), "2,2,383,283");
    EXPECT_TRUE(l.panes[0].corner.IsRectEmpty());
    // Without rulers the corner is the pane's (the platform's hit test).
    EXPECT_EQ(KtSplitHitTest(m, l, CPoint(5, 5)), 0);

    m.rulers = true;
    m.scrollBars = false;
    l = KtSplitComputeLayout(m, rows, columns);
    EXPECT_EQ(Rect(l.inside), "2,2,398,298");
    EXPECT_EQ(Rect(l.panes[0].pane), "17,17,398,298");
    EXPECT_TRUE(l.panes[0].vScroll.IsRectEmpty());
    EXPECT_TRUE(l.panes[0].hScroll.IsRectEmpty());
    EXPECT_TRUE(l.sizeBox.IsRectEmpty());
    EXPECT_TRUE(l.vSplitBox.IsRectEmpty());
}

TEST(KtSplitterLayout, FourPanesEachWithItsBars)
{
    KtSplitMetrics m = Metrics();
    auto rows = Tracks({140, 0});
    auto columns = Tracks({190, 0});
    const KtSplitLayout l = KtSplitComputeLayout(m, rows, columns);
    // Inside 381 × 281: the last column and row take the rest after a gap.
    EXPECT_EQ(columns[1].currentSize, 381 - 190 - 7);
    EXPECT_EQ(rows[1].currentSize, 281 - 140 - 7);
    struct Case {
        int row, column;
        const char *pane, *v, *h;
    };
    const Case cases[] = {
        {0, 0, "17,17,177,127", "177,2,192,127", "2,127,177,142"},
        {0, 1, "214,17,383,127", "383,2,398,127", "199,127,383,142"},
        {1, 0, "17,164,177,283", "177,149,192,283", "2,283,177,298"},
        {1, 1, "214,164,383,283", "383,149,398,283", "199,283,383,298"},
    };
    for (const Case& c : cases) {
        const KtSplitPaneLayout* p = l.Pane(c.row, c.column);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Rect(p->pane), c.pane) << c.row << c.column;
        EXPECT_EQ(Rect(p->vScroll), c.v) << c.row << c.column;
        EXPECT_EQ(Rect(p->hScroll), c.h) << c.row << c.column;
    }
    EXPECT_EQ(Rect(l.nextPaneButton), "177,127,192,142");
    EXPECT_TRUE(l.vSplitBox.IsRectEmpty());
    EXPECT_TRUE(l.hSplitBox.IsRectEmpty());
    const struct {
        CPoint at;
        int code;
    } hits[] = {{{50, 145}, 101}, {{195, 50}, 201}, {{195, 145}, 301}, {{200, 150}, 1027}, {{300, 150}, 1047},
                {{200, 200}, 1037}, {{50, 150}, 1046}};
    for (const auto& h : hits)
        EXPECT_EQ(KtSplitHitTest(m, l, h.at), h.code) << h.at.x << "," << h.at.y;
    EXPECT_EQ(KtSplitHelpTopic(l, 0, CPoint(180, 130)), kHelpNextPane);
    EXPECT_EQ(KtSplitHelpTopic(l, 1047, CPoint(300, 150)), kHelpRuler);
    EXPECT_EQ(KtSplitHelpTopic(l, 1027, CPoint(200, 150)), kHelpCornerBox);
    EXPECT_EQ(KtSplitHelpTopic(l, 101, CPoint(50, 145)), kHelpSplitter);
}

TEST(KtSplitterTracking, ResizeCursorsByHitCode)
{
    const struct {
        int code;
        KtSplitCursor cursor;
    } cases[] = {{0, KtSplitCursor::Arrow},     {1, KtSplitCursor::Rows},      {2, KtSplitCursor::Columns},
                 {3, KtSplitCursor::Both},      {101, KtSplitCursor::Rows},    {115, KtSplitCursor::Rows},
                 {201, KtSplitCursor::Columns}, {215, KtSplitCursor::Columns}, {301, KtSplitCursor::Both},
                 {525, KtSplitCursor::Both},    {1024, KtSplitCursor::Arrow},  {1037, KtSplitCursor::Arrow},
                 {1047, KtSplitCursor::Arrow},  {-1, KtSplitCursor::Arrow}};
    for (const auto& c : cases)
        EXPECT_EQ(KtSplitCursorFor(c.code), c.cursor) << c.code;
}

TEST(KtSplitterTracking, BarsFollowThePointerInsideTheInsideRectangle)
{
    // One pane (inside 2,2 to 383,283) and four panes (row bar 142 … 149,
    // column bar 192 … 199).
    const KtSplitMetrics m = Metrics();
    auto oneRow = Tracks({0});
    auto oneColumn = Tracks({0});
    const KtSplitLayout one = KtSplitComputeLayout(m, oneRow, oneColumn);
    auto rows = Tracks({140, 0});
    auto columns = Tracks({190, 0});
    const KtSplitLayout four = KtSplitComputeLayout(m, rows, columns);
    ASSERT_EQ(Rect(four.rowBars.at(0)), "2,142,383,149");
    ASSERT_EQ(Rect(four.columnBars.at(0)), "192,2,199,283");
    struct Case {
        const KtSplitLayout* layout;
        int code;
        CPoint press, point;
        const char* first;
        const char* second;
        CPoint place;
    };
    const Case cases[] = {
        // A split box's bar has its top or left at the pointer.
        {&one, 1, {390, 5}, {300, 100}, "2,100,383,107", "", {300, 100}},
        {&one, 1, {390, 5}, {300, -50}, "2,2,383,9", "", {300, 2}},
        {&one, 1, {390, 5}, {300, 1000}, "2,276,383,283", "", {300, 276}},
        {&one, 2, {5, 290}, {120, 290}, "120,2,127,283", "", {120, 290}},
        {&one, 2, {5, 290}, {INT_MAX, 290}, "376,2,383,283", "", {376, 290}},
        // A split bar keeps the press's grip on it.
        {&four, 101, {50, 145}, {60, 200}, "2,197,383,204", "", {60, 197}},
        {&four, 101, {50, 145}, {50, 145}, "2,142,383,149", "", {50, 142}},
        {&four, 201, {195, 50}, {100, 60}, "97,2,104,283", "", {97, 60}},
        {&four, 201, {198, 50}, {INT_MIN, 60}, "2,2,9,283", "", {2, 60}},
        // The intersection moves both.
        {&four, 301, {195, 145}, {250, 60}, "2,57,383,64", "247,2,254,283", {247, 57}},
        // Nothing is dragged from a ruler, a corner or outside.
        {&four, 1027, {200, 150}, {210, 160}, "", "", {210, 160}},
        {&four, 1047, {300, 150}, {210, 160}, "", "", {210, 160}},
        {&four, 0, {300, 150}, {210, 160}, "", "", {210, 160}},
    };
    for (const Case& c : cases) {
        CRect bars[2];
        const int count = KtSplitTrackerRects(m, *c.layout, c.code, c.press, c.point, bars);
        const int expected = (*c.first ? 1 : 0) + (*c.second ? 1 : 0);
        ASSERT_EQ(count, expected) << c.code << " at " << c.point.x << "," << c.point.y;
        if (count > 0) {
            EXPECT_EQ(Rect(bars[0]), c.first) << c.code << " at " << c.point.x << "," << c.point.y;
        }
        if (count > 1) {
            EXPECT_EQ(Rect(bars[1]), c.second) << c.code << " at " << c.point.x << "," << c.point.y;
        }
        const CPoint place = KtSplitTrackerPlace(c.code, bars, count, c.point);
        EXPECT_EQ(place.x, c.place.x) << c.code;
        EXPECT_EQ(place.y, c.place.y) << c.code;
    }
}

TEST(KtSplitterLayout, PaneBelowItsMinimumDisappears)
{
    std::vector<KtSplitTrack> t = {{32, 20, 0}, {32, 0, 0}};
    KtSplitLayoutTracks(t, 200, 7);
    EXPECT_EQ(t[0].currentSize, 0);
    EXPECT_EQ(t[1].currentSize, 193);
    t = {{32, 190, 0}, {32, 0, 0}};
    KtSplitLayoutTracks(t, 200, 7);
    EXPECT_EQ(t[0].currentSize, 200);
    EXPECT_EQ(t[1].currentSize, 0);
    // A frame sized to nothing lays out nothing, without a negative size.
    KtSplitMetrics m = Metrics();
    m.clientWidth = 0;
    m.clientHeight = 0;
    auto rows = Tracks({140, 0});
    auto columns = Tracks({190, 0});
    const KtSplitLayout l = KtSplitComputeLayout(m, rows, columns);
    for (const KtSplitPaneLayout& p : l.panes)
        EXPECT_GE(p.pane.Width(), 0);
}

TEST(KtSplitterMarks, AnchorsAndRectangles)
{
    EXPECT_EQ(KtRulerTopMarkAnchor(50, 0, 140, 7), CPoint(50, 14));
    EXPECT_EQ(KtRulerTopMarkAnchor(50, 1, 140, 7), CPoint(50, 161));
    EXPECT_EQ(KtRulerLeftMarkAnchor(80, 0, 190, 7), CPoint(14, 80));
    EXPECT_EQ(KtRulerLeftMarkAnchor(80, 1, 190, 7), CPoint(211, 80));
    // "RulerTop" is 7 × 4, "RulerLeft" 4 × 7: integer halves.
    EXPECT_EQ(Rect(KtRulerMarkRect(CPoint(50, 14), 7, 4)), "47,12,54,16");
    EXPECT_EQ(Rect(KtRulerMarkRect(CPoint(14, 80), 4, 7)), "12,77,16,84");
}

TEST(KtSplitterNextPane, OrderForwardsAndBackwards)
{
    // Four panes: top left, top right, bottom right, bottom left.
    std::vector<int> forwards, backwards;
    for (int k = 0, i = 0; i < 4; ++i)
        forwards.push_back(k = KtSplitNextPane(k, 4, false));
    for (int k = 0, i = 0; i < 4; ++i)
        backwards.push_back(k = KtSplitNextPane(k, 4, true));
    EXPECT_EQ(forwards, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(backwards, (std::vector<int>{2, 3, 1, 0}));
    for (bool back : {false, true}) {
        EXPECT_EQ(KtSplitNextPane(0, 2, back), 1);
        EXPECT_EQ(KtSplitNextPane(1, 2, back), 0);
        EXPECT_EQ(KtSplitNextPane(0, 1, back), 0);
    }
}

TEST(KtSplitterNextPane, TrianglePointsAtTheActivePane)
{
    const CRect r(0, 0, 10, 10);
    const CPoint tl(0, 0), tr(10, 0), bl(0, 10), br(10, 10);
    struct Case {
        int k, columns;
        CPoint a, b, c;
    };
    const Case cases[] = {{0, 2, tr, bl, tl}, {1, 1, br, tl, bl}, {1, 2, br, tl, tr}, {2, 2, br, tl, bl},
                          {3, 2, tr, bl, br}};
    for (const Case& c : cases) {
        CPoint out[3];
        KtSplitNextPaneTriangle(r, c.k, c.columns, out);
        EXPECT_EQ(out[0], c.a) << c.k << "/" << c.columns;
        EXPECT_EQ(out[1], c.b) << c.k << "/" << c.columns;
        EXPECT_EQ(out[2], c.c) << c.k << "/" << c.columns;
    }
}

TEST(KtRulerUnits, TableByDensity)
{
    struct Case {
        int system;
        double u, spacing;
        int n, t, s;
        uint32_t code;
        double growth;
    };
    const Case cases[] = {
        {1, 20, 12, 12, 5, 0, 7, 2},
        {1, 24.99, 12, 12, 5, 0, 7, 2},
        {1, 25, 1, 2, 12, 2, 6, 2},
        {1, 100, 1, 2, 12, 2, 6, 2},
        {0, 10, 39.37007874015748, 10, 12, 2, 3, 10},
        {0, 12, 0.39370078740157477, 10, 12, 2, 4, 10},
        {0, 100, 0.39370078740157477, 10, 12, 2, 4, 10},
        {0, 249.9, 0.39370078740157477, 10, 12, 2, 4, 10},
        {0, 250, 0.03937007874015748, 10, 12, 2, 5, 10},
        {0, 300, 0.03937007874015748, 10, 12, 2, 5, 10},
    };
    for (const Case& c : cases) {
        const KtRulerUnit u = KtRulerUnitFor(c.system, c.u);
        SCOPED_TRACE(std::to_string(c.system) + " at " + std::to_string(c.u));
        EXPECT_DOUBLE_EQ(u.spacing, c.spacing);
        EXPECT_EQ(u.subdivisions, c.n);
        EXPECT_EQ(u.firstInset, c.t);
        EXPECT_EQ(u.depthStep, c.s);
        EXPECT_EQ(u.unitCode, c.code);
        EXPECT_DOUBLE_EQ(u.growth, c.growth);
    }
}

namespace {

// The top ruler of the one-pane layout over world x 0 … 3.66 at k
// pixels per inch, origin at the pane's left edge (17).
KtRulerPicture TopRuler(int system, double k, double xmax, const KtRulerMeasure& measure = FivePerChar,
                        bool paper = false, double scale = 1)
{
    const KtRulerPlan plan = KtRulerMakePlan(system, paper, scale, k, 0, xmax, PlainFormat, measure);
    KtRulerInput in;
    in.rect = CRect(17, 2, 383, 17);
    in.worldMin = 0;
    in.worldMax = xmax;
    in.origin = 17;
    in.scale = k;
    KtRulerPicture out;
    KtRulerTicks(plan, in, PlainFormat, out);
    return out;
}

std::multiset<int> Lengths(const KtRulerPicture& p)
{
    std::multiset<int> out;
    for (const KtRulerTick& t : p.ticks)
        out.insert(t.to - t.from);
    return out;
}

} // namespace

TEST(KtRulerTicks, UsInchesAt100PixelsPerInch)
{
    const KtRulerPicture p = TopRuler(1, 100, 3.66);
    // Majors at 1, 2, 3 inches from the ruler's top to its bottom − 2
    // (13); halves, quarters and eighths 11, 9 and 7 long; sixteenths
    // would be 6.25 pixels apart and are not drawn. Three whole inches
    // and 3 … 3.66: 3 × 7 + 5 subdivisions.
    const std::multiset<int> lengths = Lengths(p);
    EXPECT_EQ(lengths.count(13), 3u);
    EXPECT_EQ(lengths.count(11), 4u);
    EXPECT_EQ(lengths.count(9), 7u);
    EXPECT_EQ(lengths.count(7), 15u);
    EXPECT_EQ(lengths.size(), 29u);
    std::vector<int> majors;
    for (const KtRulerTick& t : p.ticks)
        if (t.to - t.from == 13)
            majors.push_back(t.at);
    EXPECT_EQ(majors, (std::vector<int>{117, 217, 317}));
    // Labels at every major only (a half is 50 pixels, not more).
    ASSERT_EQ(p.labels.size(), 4u);
    EXPECT_EQ(p.labels[1].x, 118);
    EXPECT_EQ(p.labels[1].y, 1);
    EXPECT_EQ(p.labels[1].text, "1");
}

TEST(KtRulerTicks, UsFeetAt20PixelsPerInch)
{
    const KtRulerPicture p = TopRuler(1, 20, 18.3);
    // A foot is 240 pixels: one major at 12 inches, inch ticks 4 long.
    const std::multiset<int> lengths = Lengths(p);
    EXPECT_EQ(lengths.count(13), 1u);
    EXPECT_EQ(lengths.count(4), 11u + 6u);
    EXPECT_EQ(lengths.size(), 18u);
    ASSERT_EQ(p.labels.size(), 2u);
    EXPECT_EQ(p.labels[1].text, "12");
}

TEST(KtRulerTicks, LabelsWiderThanTheSpacingGrowIt)
{
    // Labels of 250 pixels do not fit a foot of 240: two feet.
    const KtRulerPlan plan = KtRulerMakePlan(1, false, 1, 20, 0, 100, PlainFormat, [](const std::string&) { return 250; });
    EXPECT_DOUBLE_EQ(plan.worldSpacing, 24);
    // Metric grows by ten: a metre of 39.37 pixels at 1 pixel per inch …
    const KtRulerPlan metric = KtRulerMakePlan(0, false, 1, 1, 0, 100, PlainFormat, FivePerChar);
    EXPECT_DOUBLE_EQ(metric.worldSpacing, 39.37007874015748);
    // … and ten metres when the labels need 40 pixels.
    const KtRulerPlan wide = KtRulerMakePlan(0, false, 1, 1, 0, 100, PlainFormat, [](const std::string&) { return 40; });
    EXPECT_DOUBLE_EQ(wide.worldSpacing, 393.7007874015748);
}

TEST(KtRulerTicks, PaperSpaceMeasuresTheSheet)
{
    // A quarter inch to the foot (1/48) at 2 pixels per world inch: 96
    // pixels per sheet inch, majors every sheet inch (48 world inches),
    // labelled in sheet inches.
    const KtRulerPlan plan = KtRulerMakePlan(1, true, 1.0 / 48, 2, 0, 180, PlainFormat, FivePerChar);
    EXPECT_EQ(plan.unit.unitCode, 6u);
    EXPECT_DOUBLE_EQ(plan.worldSpacing, 48);
    KtRulerInput in;
    in.rect = CRect(17, 2, 383, 17);
    in.worldMax = 180;
    in.origin = 17;
    in.scale = 2;
    KtRulerPicture p;
    KtRulerTicks(plan, in, PlainFormat, p);
    ASSERT_GE(p.labels.size(), 4u);
    EXPECT_EQ(p.labels[1].text, "1");
    EXPECT_EQ(p.labels[1].x, 17 + 96 + 1);
    EXPECT_EQ(p.labels[3].text, "3");
}

TEST(KtRulerTicks, DensitiesOutsideTheLimitsLeaveTheRulerEmpty)
{
    const double cases[][2] = {{1e-11, 1}, {1e11, 1}, {1, 0}, {1, NAN}, {1, 1e-300}, {NAN, 1}};
    for (const auto& c : cases) {
        const KtRulerPlan plan = KtRulerMakePlan(1, true, c[1], c[0], 0, 100, PlainFormat, FivePerChar);
        EXPECT_EQ(plan.worldSpacing, 0) << c[0] << " " << c[1];
        KtRulerInput in;
        in.rect = CRect(0, 0, 300, 15);
        in.worldMax = 100;
        in.scale = c[0];
        KtRulerPicture p;
        KtRulerTicks(plan, in, PlainFormat, p);
        EXPECT_TRUE(p.ticks.empty());
        EXPECT_TRUE(p.labels.empty());
    }
}

TEST(KtRulerTicks, ARangeAtTheEndOfTheDoublesLeavesTheRulerEmpty)
{
    // Feet on a sheet at a huge drawing scale: a spacing of about 1e-19
    // world inches, whose multiples do not reach a range starting near the
    // doubles' far end (the first major would be minus infinity).
    const KtRulerPlan plan = KtRulerMakePlan(1, true, 7.5e20, 3.7e19, 0, 180, PlainFormat, FivePerChar);
    ASSERT_GT(plan.worldSpacing, 0);
    ASSERT_LT(plan.worldSpacing, 1e-15);
    KtRulerInput in;
    in.vertical = true;
    in.rect = CRect(0, 15, 15, 300);
    in.worldMin = -1.79e304;
    in.worldMax = 1;
    in.origin = 300;
    in.scale = -5.66e-315;
    KtRulerPicture p;
    KtRulerTicks(plan, in, PlainFormat, p);
    EXPECT_TRUE(p.ticks.empty());
    EXPECT_TRUE(p.labels.empty());
}

TEST(KtRulerTicks, LeftRulerRunsAcrossItsWidth)
{
    // World y 0 … 2.6 upwards over a ruler from y 17 to 283 at 100 pixels
    // per inch: y = 283 − 100 × world.
    const KtRulerPlan plan = KtRulerMakePlan(1, false, 1, 100, 0, 3, PlainFormat, FivePerChar);
    KtRulerInput in;
    in.vertical = true;
    in.rect = CRect(2, 17, 17, 283);
    in.worldMax = 2.6;
    in.origin = 283;
    in.scale = -100;
    KtRulerPicture p;
    KtRulerTicks(plan, in, PlainFormat, p);
    std::vector<int> majors;
    for (const KtRulerTick& t : p.ticks) {
        if (t.from == 2)
            majors.push_back(t.at);
        EXPECT_EQ(t.to, 15);
    }
    EXPECT_EQ(majors, (std::vector<int>{183, 83}));
    ASSERT_GE(p.labels.size(), 2u);
    EXPECT_EQ(p.labels[1].x, 1);
    EXPECT_EQ(p.labels[1].y, 182);
}

TEST(KtRulerTicks, LabelsThroughACopyOfTheDrawingsUnits)
{
    KtDwgUnitValues d;
    d.linearFracPrec = 99;
    d.linearDecPrec = -1;
    const KtDwgUnitValues us = KtRulerUnits(d, false);
    EXPECT_EQ(us.linearFracPrec, 7);
    EXPECT_EQ(us.linearDecPrec, -1);
    const KtDwgUnitValues metric = KtRulerUnits(d, true);
    EXPECT_EQ(metric.linearDecPrec, 4);
    EXPECT_EQ(metric.linearFracPrec, 99);
    EXPECT_EQ(d.linearFracPrec, 99);
    EXPECT_EQ(d.linearDecPrec, -1);
    // Labels in the unit of the rule, at the ruler's own precision
    // whatever the drawing's (a sixty-fourth: fraction row 7).
    const struct {
        bool metric;
        double inches;
        uint32_t unit;
        const char* text;
    } cases[] = {
        {true, 39.37007874015748, 3, "1 m"},   {true, 0.39370078740157477 * 3, 4, "3 cm"},
        {true, 0.03937007874015748 * 7, 5, "7 mm"}, {false, 24, 7, "2'"},
        {false, -36, 7, "-3'"},                {false, 1.5, 6, "1-1/2\""},
        {false, 1 + 1.0 / 64, 6, "1-1/64\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtRulerFormatOf(d, c.metric)(c.inches, c.unit), c.text);
}

TEST(KtSplitterSplit, RowSplitKeepsTheDrawingInPlace)
{
    // One row of 281 at the border 2; split at client y 150.
    const KtSplitTrack last{32, 0, 281};
    const KtSplitPlan plan = KtSplitPlanFor(150, 2, last, 32, 16, 7, true);
    ASSERT_TRUE(plan.ok);
    EXPECT_EQ(plan.keptIdeal, 148);
    EXPECT_EQ(plan.newSize, 281 - 148 - 7);
    EXPECT_EQ(plan.devicePoint, 148 - 16 - 15);
    EXPECT_EQ(plan.pixelsToNext, 16 + 7 + 15);
    // The lower pane's top edge, at client y 2 + 148 + 7 + 15 = 172, lay
    // at device y 155 of the pane (top 17) before the split: its view
    // starts there.
    EXPECT_EQ(plan.devicePoint + plan.pixelsToNext, 172 - 17);
    // The layout after the split puts the panes there: the upper pane's
    // bottom within a pixel of the point where its view now ends.
    KtSplitMetrics m = Metrics();
    auto rows = std::vector<KtSplitTrack>{{32, plan.keptIdeal, 0}, {32, plan.newSize, 0}};
    auto columns = Tracks({0});
    const KtSplitLayout l = KtSplitComputeLayout(m, rows, columns);
    EXPECT_EQ(rows[1].currentSize, plan.newSize);
    EXPECT_EQ(l.Pane(1, 0)->pane.top - l.Pane(0, 0)->pane.top, plan.devicePoint + plan.pixelsToNext);
    EXPECT_NEAR(l.Pane(0, 0)->pane.Height(), plan.devicePoint, 1);

    const struct {
        int y;
        bool ok;
    } cases[] = {{-5, false}, {20, false}, {34, true}, {244, true}, {246, false}, {1000, false}};
    for (const auto& c : cases)
        EXPECT_EQ(KtSplitPlanFor(c.y, 2, last, 32, 16, 7, true).ok, c.ok) << c.y;
}

TEST(KtSplitterSplit, TrackAndResize)
{
    const KtSplitTrack top{32, 140, 140};
    const KtSplitTrack bottom{32, 0, 134};
    EXPECT_EQ(KtSplitTrackResult(20, top, bottom, 0), KtTrackResult::DeleteThis);
    EXPECT_EQ(KtSplitTrackResult(100, top, bottom, 0), KtTrackResult::Move);
    EXPECT_EQ(KtSplitTrackResult(250, top, bottom, 0), KtTrackResult::DeleteNext);
    // Growing the window leaves room for it.
    EXPECT_EQ(KtSplitTrackResult(250, top, bottom, 100), KtTrackResult::Move);
    int y = -1;
    EXPECT_FALSE(KtSplitResizeBar(600, 0, 142, y));
    EXPECT_EQ(y, -1);
    ASSERT_TRUE(KtSplitResizeBar(600, 300, 142, y));
    EXPECT_EQ(y, 282);
}

TEST(KtPaneScroll, Pages)
{
    const struct {
        double q;
        int page;
    } cases[] = {{0.5, 14336}, {1e-9, 2}, {2, 28672}, {-0.25, 7168}, {INFINITY, 28672}, {NAN, 28672}};
    for (const auto& c : cases)
        EXPECT_EQ(KtScrollPage(kPaneScrollMax, c.q), c.page) << c.q;
}

TEST(KtPaneScroll, PositionsOverTheExtents)
{
    const KtScrollBox e{0, 0, 100, 100};
    int hp = 0, vp = 0, hx = 0, vx = 0;
    // The extents themselves in the middle of three times their size.
    KtScrollPositions({0, 0, 100, 100}, e, 3, hp, vp, hx, vx);
    EXPECT_EQ(hp, 9557);
    EXPECT_EQ(hx, (28672 - 9556) / 2);
    EXPECT_EQ(vx, (28672 - 9556) / 2);
    // At the top left of the area: both thumbs at 0.
    KtScrollPositions({-100, 100, 0, 200}, e, 3, hp, vp, hx, vx);
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(vx, 0);
    // A view as wide as the area: a zero divisor gives the middle.
    KtScrollPositions({-100, -100, 200, 200}, e, 3, hp, vp, hx, vx);
    EXPECT_EQ(hp, 28672);
    EXPECT_EQ(hx, KtScrollCentre(28672));
    // Zoomed out beyond the area, and a drawing without extents: within
    // the bar.
    for (const KtScrollBox& view : {KtScrollBox{-1000, -1000, 1000, 1000}, KtScrollBox{5, 5, 6, 6}}) {
        for (const KtScrollBox& ext : {e, KtScrollBox{0, 0, 0, 0}, KtScrollBox{NAN, 0, 1e300, NAN}}) {
            KtScrollPositions(view, ext, 3, hp, vp, hx, vx);
            EXPECT_GE(hx, 0);
            EXPECT_LE(hx, 28672 - (hp - 1));
            EXPECT_GE(vx, 0);
            EXPECT_LE(vx, 28672 - (vp - 1));
        }
    }
}

TEST(KtPaneScroll, StepsAndThumb)
{
    const KtScrollBox e{0, 0, 100, 100};
    const KtScrollBox view{0, 0, 100, 100};
    const int page = 9557;
    const int pos = 9558;
    // A page less one unit, a line a quarter of it.
    KtScrollResult r = KtScrollApply(false, kSbPageDown, pos, page, 0, view, e);
    ASSERT_EQ(r.outcome, KtScrollOutcome::Moved);
    EXPECT_EQ(r.position, pos + 9556);
    EXPECT_NEAR(r.box.minX, -100 + 200.0 * (pos + 9556) / (28672 - 9556), 1e-9);
    EXPECT_NEAR(r.box.Width(), 100, 1e-9);
    r = KtScrollApply(false, kSbLineUp, pos, page, 0, view, e);
    EXPECT_EQ(r.position, pos - 2389);
    // A step below one unit still moves one.
    r = KtScrollApply(true, kSbLineDown, 100, 2, 0, view, e);
    EXPECT_EQ(r.position, 101);
    // The vertical thumb at 0 shows the top: max y = extents' max + height.
    r = KtScrollApply(true, kSbThumbPosition, pos, page, 0, view, e);
    EXPECT_EQ(r.position, 0);
    EXPECT_NEAR(r.box.maxY, 200, 1e-9);
    EXPECT_NEAR(r.box.minY, 100, 1e-9);
    // The thumb at the end shows the end of the range.
    r = KtScrollApply(false, kSbThumbPosition, pos, page, 28672, view, e);
    EXPECT_EQ(r.position, 28672 - 9556);
    EXPECT_NEAR(r.box.maxX, 200, 1e-9);
    // Dragging does nothing; the same place does nothing.
    EXPECT_EQ(KtScrollApply(false, kSbThumbTrack, pos, page, 100, view, e).outcome, KtScrollOutcome::Nothing);
    r = KtScrollApply(false, kSbThumbPosition, 0, page, 0, {-100, 0, 0, 100}, e);
    EXPECT_EQ(r.outcome, KtScrollOutcome::Nothing);
}

TEST(KtPaneScroll, StaleRanges)
{
    const KtScrollBox e{0, 0, 100, 100};
    const struct {
        bool vertical;
        int code;
        KtScrollBox view;
        bool stale;
    } cases[] = {
        {false, kSbPageUp, {-150, 0, -50, 100}, true},   {false, kSbPageDown, {-150, 0, -50, 100}, false},
        {false, kSbLineDown, {150, 0, 250, 100}, true},  {true, kSbLineUp, {0, 150, 100, 250}, true},
        {true, kSbPageDown, {0, -150, 100, -50}, true},  {true, kSbPageUp, {0, -150, 100, -50}, false},
        {false, kSbThumbPosition, {-150, 0, 250, 100}, true}, {false, kSbThumbPosition, {-150, 0, 50, 100}, false},
        {true, kSbThumbPosition, {0, -150, 100, 50}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtScrollApply(c.vertical, c.code, 100, 2000, 100, c.view, e).outcome == KtScrollOutcome::Stale,
                  c.stale)
            << c.vertical << " " << c.code;
}

TEST(KtPaneScroll, NavigationKeys)
{
    const struct {
        unsigned vk;
        bool vertical;
        int code;
    } cases[] = {{33, true, kSbPageUp},    {34, true, kSbPageDown}, {38, true, kSbLineUp},  {40, true, kSbLineDown},
                 {35, false, kSbPageDown}, {36, false, kSbPageUp},  {37, false, kSbLineUp}, {39, false, kSbLineDown}};
    for (const auto& c : cases) {
        bool vertical = !c.vertical;
        EXPECT_EQ(KtScrollKeyCode(c.vk, vertical), c.code) << c.vk;
        EXPECT_EQ(vertical, c.vertical) << c.vk;
    }
    bool v = false;
    EXPECT_EQ(KtScrollKeyCode(32, v), -1);
    EXPECT_EQ(KtScrollKeyCode(41, v), -1);
}

TEST(KtSplitter3d, SideCounts)
{
    const int cases[][2] = {{3, 3}, {-2, 2}, {0, 0}, {1, 1}, {99, 3}, {-99, 3}, {INT_MIN, 3}, {INT_MAX, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(KtSplit3dSideCount(c[0]), c[1]) << c[0];
}

TEST(KtSplitter3d, LayoutOfTheSideColumn)
{
    const CRect inside(2, 2, 602, 402);
    const CRect client(0, 0, 604, 404);
    // A third of 600 less half the gap of 7; three side panes of
    // (400 − 2 × 4 + 2) div 3 = 131, each 131 + 2 × 2 + 1 below the last.
    KtSplit3dLayout l = KtSplit3dComputeLayout(inside, client, 4, -1, 7, 2, 2, 7);
    EXPECT_EQ(l.column0Ideal, 197);
    EXPECT_EQ(l.column0Size, 197);
    ASSERT_EQ(l.panes.size(), 4u);
    EXPECT_EQ(Rect(l.panes[0]), "206,2,602,402");
    EXPECT_EQ(Rect(l.panes[1]), "2,2,199,133");
    EXPECT_EQ(Rect(l.panes[2]), "2,138,199,269");
    EXPECT_EQ(Rect(l.panes[3]), "2,274,199,402");
    // OrthoViews −2: two side panes of (400 − 6 + 2) div 2 = 198.
    l = KtSplit3dComputeLayout(inside, client, 3, -1, 7, 2, 2, 7);
    ASSERT_EQ(l.panes.size(), 3u);
    EXPECT_EQ(Rect(l.panes[1]), "2,2,199,200");
    EXPECT_EQ(Rect(l.panes[2]), "2,205,199,402");
    // One column: the main pane leaves the strip on the left.
    l = KtSplit3dComputeLayout(inside, client, 1, 2, 7, 2, 2, 7);
    ASSERT_EQ(l.panes.size(), 1u);
    EXPECT_EQ(Rect(l.panes[0]), "9,2,602,402");
    EXPECT_EQ(Rect(l.strip), "2,2,9,402");
    EXPECT_EQ(l.column0Size, 7);
}

TEST(KtSplitter3d, ResizeScalesTheColumnOnceAWidthIsKnown)
{
    EXPECT_EQ(KtSplit3dResizeIdeal(197, 1200, 600), 394);
    EXPECT_EQ(KtSplit3dResizeIdeal(197, 1200, 0), -1);
    // The first size, before any width was stored (−1 at the start).
    EXPECT_EQ(KtSplit3dResizeIdeal(197, 1200, -1), -1);
}
