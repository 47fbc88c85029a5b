// A poly's drawing into a recording context, its extent, its reference
// point and its field position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/polys/CAD_GeoCurve.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolyRecordingDC.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Draws polys into a recording context and compares the lines it logs, then measures extents and
// reference points and reads pixels back from real bitmaps. MakePoly builds a poly from plain
// points and optional vertex records; the recorder's Of gives the logged lines of one kind, so a
// test can say both what was drawn and what was not. Settings are global: the fixture sets two of
// them before each test, and a test sets others before the Render that depends on them. A curve
// keeps its tolerance between draws, so the order of Render calls matters in the curve tests.
struct Pt {
    double x, y;
};

// A poly of the points; vertex records when bulges, widths or flags are given.
KtDbPoly MakePoly(const std::vector<Pt>& pts, std::uint32_t flags, const std::vector<KtGeVertex>& vertices = {},
                  double width = 0.0)
{
    std::vector<KtGePoint3d> p;
    for (const Pt& q : pts)
        p.emplace_back(q.x, q.y, 0.0);
    std::vector<KtGeVertex> v = vertices;
    KtGePoly poly;
    poly.m_flags = flags | (v.empty() ? 0u : KtGePoly::kHasVertexData);
    poly.m_count = static_cast<std::uint32_t>(p.size());
    poly.m_points = p.data();
    poly.m_vertices = v.empty() ? nullptr : v.data();
    poly.m_width = width;
    KtDbPoly e;
    // p, v and the header live only in this function, so the poly must have taken what it needs by
    // the time SetPOLY returns. Its status is not looked at, which lets the tests of bad values
    // use this helper too.
    e.SetPOLY(poly);
    return e;
}

KtGeVertex Vertex(std::uint32_t flags, double bulge = 0.0, double width = 0.0)
{
    KtGeVertex v;
    v.flags = flags;
    v.bulge = bulge;
    v.startWidth = width;
    v.endWidth = width;
    return v;
}

// Counter-clockwise, so segment 0 is the bottom side and a positive bulge on it swings below y =
// 0.
const std::vector<Pt> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

class KtDbPolyRender : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // Set after the base class's setup and before each test, so that a test that turned one on
        // has no effect on the next.
        KtIni::SetBool(kFastPattern, false);
        KtIni::SetBool(kShowCurvePoint, false);
    }
};

// ---- Outline only, fills and hidden segments --------------------------------------------------

struct FillCase {
    const char* name;
    bool fastPattern;
    unsigned renderFlags;
    // 0 is no fill; the cases use 1 for solid, 2 for hatch, 6 for gradient and 99 for a number
    // with no name here. 99 still goes out as a pattern.
    std::int32_t method;
    bool closed;
    // Pattern lines come first, then poly lines, whatever order they were drawn in. A single
    // expected line therefore also says that the other kind was not drawn.
    std::vector<std::string> expected; // the pattern and poly lines drawn
};

TEST_F(KtDbPolyRender, FillIsDrawnOnlyForAClosedPolyOutsideFastPatternAndTheRubberBand)
{
    const std::vector<FillCase> cases = {
        {"solid fill", false, 0, 1, true, {"pattern 4 0x1 method 1"}},
        {"hatch", false, 0, 2, true, {"pattern 4 0x1 method 2"}},
        {"gradient", false, 0, 6, true, {"pattern 4 0x1 method 6"}},
        {"fast pattern", true, 0, 1, true, {"poly 4 0x1 0x20000008"}},
        {"rubber band", false, 0x80, 1, true, {"poly 4 0x1 0x20000088"}},
        {"open poly", false, 0, 1, false, {"poly 4 0x0 0x20000008"}},
        {"no fill", false, 0, 0, true, {"poly 4 0x1 0x20000008"}},
        {"fill method 99", false, 0, 99, true, {"pattern 4 0x1 method 99"}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        KtIni::SetBool(kFastPattern, c.fastPattern);
        KtDbPoly poly = MakePoly(kSquare, c.closed ? KtDbPoly::kClosed : 0u);
        poly.KtDbEntity::SetPattern(c.method, 3);
        KtPolyRecordingDC dc;
        // The render flag shows up in the last number of the poly line: 0x20000008 becomes
        // 0x20000088 with 0x80.
        EXPECT_EQ(poly.Render(&dc, c.renderFlags), KT_STATUS_OK);
        std::vector<std::string> drawn = dc.Of("pattern");
        for (const std::string& l : dc.Of("poly"))
            drawn.push_back(l);
        EXPECT_EQ(drawn, c.expected);
    }
}

TEST_F(KtDbPolyRender, AFillTheContextCannotDrawFallsBackToTheOutline)
{
    KtDbPoly poly = MakePoly(kSquare, KtDbPoly::kClosed);
    poly.KtDbEntity::SetPattern(1, 3);
    KtPolyRecordingDC dc;
    // The recorder still logs the attempt but reports that nothing was drawn, so one pattern line
    // and one outline are expected.
    dc.patternDraws = false;
    poly.Render(&dc, 0);
    EXPECT_EQ(dc.Of("pattern").size(), 1u);
    EXPECT_EQ(dc.Of("poly"), std::vector<std::string>{"poly 4 0x1 0x20000008"});
}

TEST_F(KtDbPolyRender, HatchAndGradientTakeThePropertysValues)
{
    KtDbPoly hatch = MakePoly(kSquare, KtDbPoly::kClosed);
    KtProperty p = hatch.Property();
    p.SetPattern(2, 4);
    p.SetHatchScale(2.5);
    p.SetHatchAngle(KtGeAngle(0.25));
    p.SetGradientType(3);
    hatch.SetProperty(p);
    KtPolyRecordingDC dc;
    hatch.Render(&dc, 0);
    // Without a drawing the drawing's hatch scale is 1 and its angle 0.
    EXPECT_DOUBLE_EQ(dc.GetHatchScale(), 2.5);
    EXPECT_DOUBLE_EQ(double(dc.GetHatchRotation()), 0.25);

    p.SetPattern(6, 4);
    hatch.SetProperty(p);
    // A fresh context, so the gradient type can only come from this draw; p still holds the 3 set
    // above.
    KtPolyRecordingDC gradient;
    hatch.Render(&gradient, 0);
    EXPECT_EQ(gradient.GetGradientType(), 3);
}

TEST_F(KtDbPolyRender, APolyWithEverySegmentHiddenDrawsOnlyInTheRubberBand)
{
    const KtGeVertex hidden = Vertex(KtGeVertex::kHidden);
    KtDbPoly poly = MakePoly(kSquare, KtDbPoly::kClosed, {hidden, hidden, hidden, hidden});
    KtPolyRecordingDC plain;
    poly.Render(&plain, 0);
    EXPECT_TRUE(plain.Of("poly").empty());
    EXPECT_TRUE(plain.Of("line").empty());
    EXPECT_TRUE(plain.Of("strip").empty());

    KtPolyRecordingDC band;
    // The rubber band draws the whole outline although its four segments are hidden, between a
    // begin and an end line.
    poly.Render(&band, 0x80);
    const std::vector<std::string> want = {"rubberband", "poly 4 0x21 0x89", "end rubberband"};
    std::vector<std::string> got;
    // Pen lines are left out, as only the order of the figure and its brackets is compared.
    for (const std::string& l : band.log)
        if (l.rfind("pen", 0) != 0)
            got.push_back(l);
    EXPECT_EQ(got, want);
}

// ---- Segment highlight --------------------------------------------------------------------------

// The highlight argument of the pen set before each figure of kind.
std::vector<std::string> PenBefore(const KtPolyRecordingDC& dc, const std::string& kind)
{
    std::vector<std::string> out;
    std::string pen;
    // A pen line reads like pen 5 1 0. The search for a blank from position 4 passes over the
    // number, however many digits it has, and the one character after it is the highlight. A
    // figure logged before any pen gets an empty string.
    for (const std::string& l : dc.log) {
        if (l.rfind("pen ", 0) == 0)
            pen = l.substr(l.find(' ', 4) + 1, 1);
        else if (l.rfind(kind + " ", 0) == 0)
            out.push_back(pen);
    }
    return out;
}

TEST_F(KtDbPolyRender, TheCurrentSegmentOfAWidePolyIsFilledWithTheHighlightPen)
{
    // Three open points make two segments, and each is logged as one solid when the poly is wide.
    KtDbPoly poly = MakePoly({{0, 0}, {10, 0}, {10, 10}}, 0, {}, 2.0);
    KtPolyRecordingDC before;
    poly.Render(&before, 0);
    EXPECT_EQ(before.Of("solid").size(), 2u);
    EXPECT_EQ(PenBefore(before, "solid"), (std::vector<std::string>{"0", "0"}));

    KtIni::SetIndex(kHighlightColor, -1);
    poly.Highlight(1, 0);
    EXPECT_EQ(poly.currentSeg(), 1);
    EXPECT_TRUE(poly.Property().Mode() & KtDbPoly::kModeSegmentHighlight);
    KtPolyRecordingDC dc;
    poly.Render(&dc, 0);
    EXPECT_EQ(PenBefore(dc, "solid"), (std::vector<std::string>{"0", "1"}));
    // Both faces in the pen's colour while no highlight colour is set.
    for (const std::string& l : dc.Of("solid"))
        EXPECT_NE(l.find("0xa1000000"), std::string::npos) << l;
}

TEST_F(KtDbPolyRender, TheCurrentSegmentOfAThinPolyWithArcsIsDrawnEdgeByEdge)
{
    // Record 1 makes the segment from (10, 0) to (10, 10) an arc; the record of the last point of
    // an open poly starts no segment.
    KtDbPoly poly = MakePoly({{0, 0}, {10, 0}, {10, 10}}, 0, {Vertex(0, 0.0), Vertex(0, 0.5), Vertex(0)});
    KtPolyRecordingDC plain;
    poly.Render(&plain, 0);
    // One run as one strip.
    EXPECT_EQ(plain.Of("strip").size(), 1u);
    EXPECT_TRUE(plain.Of("line").empty());

    // The highlighted segment needs another pen than the rest of its run, so the one strip gives
    // way to single lines.
    poly.Highlight(0, 0);
    KtPolyRecordingDC dc;
    poly.Render(&dc, 0);
    EXPECT_TRUE(dc.Of("strip").empty());
    const std::vector<std::string> pens = PenBefore(dc, "line");
    // At least two arc edges besides the straight one; without them the loop below would check
    // next to nothing.
    ASSERT_GT(pens.size(), 2u);
    // The straight first segment is one edge, highlighted; the arc's edges are not.
    EXPECT_EQ(pens.front(), "1");
    EXPECT_EQ(dc.Of("line").front(), "line 0,0 10,0");
    for (std::size_t i = 1; i < pens.size(); ++i)
        EXPECT_EQ(pens[i], "0");
}

TEST_F(KtDbPolyRender, HighlightWithoutASegmentHighlightsTheWholeEntity)
{
    KtDbPoly poly = MakePoly(kSquare, KtDbPoly::kClosed);
    // -1 names no segment, so the entity's own highlight is set and the segment mode stays off.
    poly.Highlight(-1, 0);
    EXPECT_TRUE(poly.IsHighlighted());
    EXPECT_FALSE(poly.Property().Mode() & KtDbPoly::kModeSegmentHighlight);
}

// The highlight colour setting is a colour index: indexes 8 to 15 are not
// the palette's rows 8 to 15.
TEST_F(KtDbPolyRender, TheCurrentSegmentTakesTheColourTableColourOfTheHighlightSetting)
{
    // The drawing is created after the tables and released before them, here by the resets at the
    // end and on an early return by the order of the two declarations.
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    auto dwg = std::make_unique<KtDwg>();
    ASSERT_TRUE(dwg->Create());
    auto* colours = dynamic_cast<KtTbl_COLOR*>(dwg->GetColorPtr());
    ASSERT_NE(colours, nullptr);
    auto* poly = new KtDbPoly(MakePoly({{0, 0}, {10, 0}, {10, 10}}, 0, {}, 2.0));
    poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    poly->Highlight(1, 0);
    // One index below 8 and two from 8..15, where index and palette row part. The poly is
    // highlighted once and drawn three times, so the setting must be read at each draw.
    for (std::int32_t index : {6, 9, 15}) {
        SCOPED_TRACE(index);
        KtIni::SetIndex(kHighlightColor, index);
        const unsigned long want = colours->GetRGB(index, dwg.get());
        KtPolyRecordingDC dc;
        poly->Render(&dc, 0);
        const std::vector<std::string> solids = dc.Of("solid");
        ASSERT_EQ(solids.size(), 2u);
        EXPECT_NE(solids[0].find(KtPolyRecordingDC::Hex(KtDC::kPenColour)), std::string::npos) << solids[0];
        EXPECT_NE(solids[1].find(KtPolyRecordingDC::Hex(want)), std::string::npos) << solids[1];
    }
    // The case the index mapping is there for: colour 9 is no palette row 9.
    EXPECT_NE(colours->GetRGB(9, dwg.get()), dwg->EntityHost()->GetRGB(9));
    dwg.reset();
    tables.reset();
}

TEST_F(KtDbPolyRender, ThePenIsHighlightedByTheModeOrTheRenderFlagAndHairlineWhenPrinting)
{
    struct Case {
        const char* name;
        std::uint32_t mode;
        unsigned flags;
        int printing;
        std::string pen; // the first pen set: highlight, hairline
    };
    const std::vector<Case> cases = {
        {"plain", 0, 0, 0, "0 0"},
        {"selected entity", 0x2, 0, 0, "1 0"},
        {"highlight flag", 0, 0x4, 0, "1 0"},
        {"printing", 0, 0, 1, "0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPoly poly = MakePoly(kSquare, KtDbPoly::kClosed);
        KtProperty p = poly.Property();
        p.SetPen(5);
        // This overwrites the whole mode, so the case's value is all that can highlight the pen
        // apart from the render flag.
        p.SetMode(c.mode);
        poly.SetProperty(p);
        KtPolyRecordingDC dc;
        dc.printing = c.printing;
        poly.Render(&dc, c.flags);
        const std::vector<std::string> pens = dc.Of("pen");
        ASSERT_FALSE(pens.empty());
        EXPECT_EQ(pens.front(), "pen 5 " + c.pen);
    }
}

TEST_F(KtDbPolyRender, AThickPolyDrawsItsFacesAndNothingElse)
{
    KtDbPoly poly = MakePoly(kSquare, KtDbPoly::kClosed);
    // A solid fill is set on purpose: with a thickness not even that is drawn, only the one
    // hedron.
    poly.KtDbEntity::SetPattern(1, 3);
    poly.setThickness(3.0);
    KtPolyRecordingDC dc;
    EXPECT_EQ(poly.Render(&dc, 0), KT_STATUS_OK);
    EXPECT_EQ(dc.Of("hedron").size(), 1u);
    EXPECT_TRUE(dc.Of("pattern").empty());
    EXPECT_TRUE(dc.Of("poly").empty());
    EXPECT_TRUE(dc.Of("line").empty());
}

// ---- Curves ------------------------------------------------------------------------------------

TEST_F(KtDbPolyRender, ACurvesToleranceFollowsTheViewsPixelAndItIsDrawnAsItsCurve)
{
    KtDbPoly curve = MakePoly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, KtDbPoly::kSpline);
    KtPolyRecordingDC dc(1.0);
    curve.Render(&dc, 0);
    // The tolerance is a tenth of a pixel in world units: 1.0 gives 0.1 and 0.5 gives 0.05.
    EXPECT_DOUBLE_EQ(curve.curveTolerance(), 0.1);
    // One strip of its sampled points; the control polygon only on request.
    EXPECT_EQ(dc.Of("strip").size(), 1u);
    EXPECT_TRUE(dc.Of("control").empty());
    EXPECT_TRUE(dc.Of("poly").empty());

    // A new zoom: a pixel of 0.5 world units.
    KtPolyRecordingDC zoomed(0.5);
    curve.Render(&zoomed, 0);
    EXPECT_DOUBLE_EQ(curve.curveTolerance(), 0.05);

    // A transform that doubles the plan halves the tolerance again.
    KtPolyRecordingDC scaled(0.5);
    // At scale 2 a pixel of 0.5 covers only 0.25 units of the poly's own plan, so the tolerance
    // becomes 0.025.
    scaled.push(KtGeMatrix3d::scaling(AcGeScale3d(2.0, 2.0, 1.0), AcGePoint3d(0, 0, 0)));
    curve.Render(&scaled, 0x800);
    EXPECT_DOUBLE_EQ(curve.curveTolerance(), 0.025);

    // Printing and the rubber band show no control polygon.
    KtPolyRecordingDC band(0.5);
    curve.Render(&band, 0x80);
    EXPECT_TRUE(band.Of("control").empty());
}

// Counts how often the curve points are dropped.
class CountingCurve : public KtDbPoly {
public:
    void ClearCurvePts() override
    {
        ++clears;
        // The call must still reach the base class, or the old points would stay after a change of
        // zoom. The count relies on the draw calling this method virtually.
        KtDbPoly::ClearCurvePts();
    }
    int clears = 0;
};

TEST_F(KtDbPolyRender, ACurveDropsItsPointsOnlyWhenTheZoomChanges)
{
    // Built here and not by MakePoly, which returns a KtDbPoly by value and would lose the
    // counter.
    CountingCurve curve;
    std::vector<KtGePoint3d> p = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    KtGePoly poly;
    poly.m_flags = KtDbPoly::kFitted;
    poly.m_count = 4;
    poly.m_points = p.data();
    curve.SetPOLY(poly);
    KtPolyRecordingDC one(1.0), same(1.0), zoomed(0.25);
    curve.Render(&one, 0);
    // The first draw sets the tolerance for a pixel of 1.0 and may drop points itself, so counting
    // starts after it.
    curve.clears = 0;
    // Another context with the same pixel size: the size decides, not the context.
    curve.Render(&same, 0);
    EXPECT_EQ(curve.clears, 0);
    // 0.25 against 1.0 changes the tolerance from 0.1 to 0.025, and the points are dropped once.
    curve.Render(&zoomed, 0);
    EXPECT_EQ(curve.clears, 1);
    EXPECT_DOUBLE_EQ(curve.curveTolerance(), 0.025);
}

TEST_F(KtDbPolyRender, OnlyACurveHasCurvePoints)
{
    KtDbPoly open = MakePoly({{0, 0}, {10, 0}, {10, 10}}, 0);
    std::uint32_t count = 99;
    EXPECT_EQ(open.GetCurvePts(0.1, count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(KtDbPolyCurveCallbacks, TheGeneratorsPointsCollectUntilTheNextReset)
{
    // The collected points are shared by the whole process, so an earlier curve may have left some
    // behind; the reset gives a known start.
    EXPECT_TRUE(CAD_GeoCurveReset());
    EXPECT_EQ(CAD_GeoCurvePoints().GetSize(), 0);
    EXPECT_TRUE(CAD_GeoCurveAddPoint(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(CAD_GeoCurveAddPoint(KtGePoint3d(4, 5, 6)));
    ASSERT_EQ(CAD_GeoCurvePoints().GetSize(), 2);
    EXPECT_EQ(CAD_GeoCurvePoints()[1], KtGePoint3d(4, 5, 6));
    EXPECT_TRUE(CAD_GeoCurveReset());
    EXPECT_EQ(CAD_GeoCurvePoints().GetSize(), 0);
}

// ---- Extent ------------------------------------------------------------------------------------

TEST_F(KtDbPolyRender, TheExtentOfAClosedPolyWithAnArcIncludesTheArcsBulge)
{
    // Segment 0 from (0,0) to (2,0) is a half circle bulging below the points.
    KtDbPoly poly = MakePoly(kSquare, KtDbPoly::kClosed, {Vertex(0, 1.0), Vertex(0), Vertex(0), Vertex(0)});
    KtGeExtent e;
    ASSERT_TRUE(poly.GetExtent(e));
    EXPECT_NEAR(e.Min().y, -1.0, 1e-2);
    EXPECT_LT(e.Min().y, -0.99);
    EXPECT_DOUBLE_EQ(e.Min().x, 0.0);
    EXPECT_DOUBLE_EQ(e.Max().x, 2.0);
    EXPECT_DOUBLE_EQ(e.Max().y, 2.0);

    // With a hidden segment the arc's own box counts: exactly one radius.
    KtDbPoly hidden = MakePoly(kSquare, KtDbPoly::kClosed,
                               {Vertex(0, 1.0), Vertex(KtGeVertex::kHidden), Vertex(0), Vertex(0)});
    ASSERT_TRUE(hidden.GetExtent(e));
    EXPECT_DOUBLE_EQ(e.Min().y, -1.0);
}

TEST_F(KtDbPolyRender, ExtentCases)
{
    // One extent serves for all the cases, which works because GetExtent starts it anew: the wide
    // poly's y of -1..1 could not follow the open poly's -3..7 if boxes were added up.
    KtGeExtent e;
    KtDbPoly empty;
    EXPECT_FALSE(empty.GetExtent(e));

    KtDbPoly open = MakePoly({{1, 2}, {5, -3}, {4, 7}}, 0);
    ASSERT_TRUE(open.GetExtent(e));
    EXPECT_DOUBLE_EQ(e.Min().x, 1);
    EXPECT_DOUBLE_EQ(e.Min().y, -3);
    EXPECT_DOUBLE_EQ(e.Max().x, 5);
    EXPECT_DOUBLE_EQ(e.Max().y, 7);

    // A wide poly reaches half its width beyond its points.
    KtDbPoly wide = MakePoly({{0, 0}, {10, 0}}, 0, {}, 2.0);
    ASSERT_TRUE(wide.GetExtent(e));
    EXPECT_DOUBLE_EQ(e.Min().y, -1);
    EXPECT_DOUBLE_EQ(e.Max().y, 1);

    // Points that are no numbers do not spread the box.
    const double inf = std::numeric_limits<double>::infinity();
    // The finite points (0, 0) and (3, 4) give the box; the y values of the other two lie between
    // and would not show.
    KtDbPoly bad = MakePoly({{0, 0}, {inf, 1}, {std::nan(""), 2}, {3, 4}}, 0);
    ASSERT_TRUE(bad.GetExtent(e));
    EXPECT_DOUBLE_EQ(e.Max().x, 3);
    EXPECT_DOUBLE_EQ(e.Max().y, 4);

    // A curve measures by its curve: an open spline ends on its end points
    // and turns inside its polygon.
    KtDbPoly curve = MakePoly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, KtDbPoly::kSpline);
    ASSERT_TRUE(curve.GetExtent(e));
    EXPECT_LT(e.Max().x, 10);
    EXPECT_GT(e.Max().x, 55.0 / 6);
    EXPECT_NEAR(e.Max().y, 10, 1e-6);
    EXPECT_NEAR(e.Min().x, 0, 1e-6);
}

// ---- Reference points ----------------------------------------------------------------------------

TEST_F(KtDbPolyRender, AboutIsTheBoxCentreOfAnOpenPolyAndTheCentroidOfAClosedOne)
{
    KtGePoint3d p;
    KtDbPoly open = MakePoly({{0, 0}, {4, 0}, {4, 1}}, 0);
    EXPECT_EQ(open.GetAbout(p), 1);
    EXPECT_DOUBLE_EQ(p.x, 2.0);
    EXPECT_DOUBLE_EQ(p.y, 0.5);

    // An L of area 7: its centroid is (9.5 / 7, 9.5 / 7), not the box centre (2, 2).
    KtDbPoly ell = MakePoly({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, KtDbPoly::kClosed);
    EXPECT_EQ(ell.GetAbout(p), 1);
    EXPECT_NEAR(p.x, 9.5 / 7, 1e-9);
    EXPECT_NEAR(p.y, 9.5 / 7, 1e-9);
}

TEST_F(KtDbPolyRender, FieldPositionIsTheVertexAverage)
{
    KtGePoint3d p;
    // The six x values add up to 10, as do the y values, giving 10 / 6 or about 1.67, apart from
    // the centroid's 1.36.
    KtDbPoly ell = MakePoly({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, KtDbPoly::kClosed);
    ell.GetFieldPosition(p);
    EXPECT_DOUBLE_EQ(p.x, 10.0 / 6);
    EXPECT_DOUBLE_EQ(p.y, 10.0 / 6);
}

TEST(KtDbPolyOpacity, TransparencyTextsGiveOpacitiesFromZeroToAHundred)
{
    // The opacity is 100 less the number, held to 0..100: 25 gives 75, 150 gives 0 and -20 gives
    // 100. Text that is empty or no number counts as 0, and a leading blank is skipped.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 100}, {"0", 100}, {"25", 75}, {"100", 0}, {"150", 0}, {"-20", 100}, {"abc", 100}, {" 40", 60}};
    for (const auto& [text, opacity] : cases)
        EXPECT_EQ(KtDbPoly::OpacityOfTransparency(text), opacity) << '"' << text << '"';
}

// ---- Bad input -----------------------------------------------------------------------------------

TEST_F(KtDbPolyRender, PolysOfBadValuesDrawMeasureAndOfferGripsWithoutFailing)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::pair<std::string, KtDbPoly>> polys;
    polys.emplace_back("empty", KtDbPoly());
    polys.emplace_back("one point", MakePoly({{1, 1}}, KtDbPoly::kClosed));
    polys.emplace_back("two equal points", MakePoly({{1, 1}, {1, 1}}, KtDbPoly::kClosed, {}, 1.0));
    polys.emplace_back("nan and inf points", MakePoly({{0, 0}, {nan, 1}, {inf, -inf}, {1e300, 1e300}},
                                                      KtDbPoly::kClosed));
    polys.emplace_back("bad bulges and widths",
                       MakePoly(kSquare, KtDbPoly::kClosed,
                                {Vertex(0, nan, 1), Vertex(0, inf, nan), Vertex(0, 1e300, inf), Vertex(0, -1e300)}));
    polys.emplace_back("loop headers everywhere",
                       MakePoly(kSquare, KtDbPoly::kClosed,
                                {Vertex(KtGeVertex::kLoopHeader), Vertex(KtGeVertex::kLoopHeader),
                                 Vertex(KtGeVertex::kLoopHeader), Vertex(KtGeVertex::kLoopHeader)}));
    std::vector<Pt> many;
    // 200 points to a row: x jumps back from 199 to 0 where i / 200 steps up, so the outline runs
    // long ways back across the grid.
    for (int i = 0; i < 40000; ++i)
        many.push_back({double(i % 200), double(i / 200)});
    polys.emplace_back("40000 points wide", MakePoly(many, KtDbPoly::kClosed, {}, 0.5));
    const std::vector<std::pair<std::int32_t, std::int32_t>> fills = {
        {99, 0}, {2, -5}, {2, 2147483647}, {6, 0}, {1, 0}};
    for (auto& [name, poly] : polys) {
        SCOPED_TRACE(name);
        for (const auto& [method, index] : fills) {
            KtProperty p = poly.Property();
            p.SetPattern(method, index);
            p.SetHatchScale(method == 2 ? nan : 0.0);
            p.SetGradientType(99);
            poly.SetProperty(p);
            for (unsigned flags : {0u, 0x80u, 0x800u}) {
                KtPolyRecordingDC dc;
                EXPECT_EQ(poly.Render(&dc, flags), KT_STATUS_OK);
            }
        }
        KtGeExtent e;
        // The result is not checked, since a poly with no points has no extent; only a box that is
        // there must be finite.
        poly.GetExtent(e);
        if (!e.IsEmpty()) {
            EXPECT_TRUE(std::isfinite(e.Min().x) && std::isfinite(e.Max().y));
        }
        KtGePoint3d about;
        EXPECT_EQ(poly.GetAbout(about), 1);
        KtGripArray grips;
        poly.GetGripPoints(grips, 0);
    }
}

// ---- Into real pixels --------------------------------------------------------------------------------

// The colour of pixel x, y (from the top) of a packed bottom-up 24-bit image.
std::uint32_t PixelOf(const std::vector<std::uint8_t>& dib, int width, int height, int x, int y)
{
    // Rows are padded to a multiple of 4 bytes: a width of 100 gives 300 with no padding, a width
    // of 5 gives 15 and so 16.
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // The 40 bytes in front are the bitmap header. Row 0 from the top is stored last: for (50, 50)
    // of 100 by 100 the offset is 40 + 300 * 49 + 150 = 14890.
    const std::size_t at = 40 + row * static_cast<std::size_t>(height - 1 - y) + static_cast<std::size_t>(x) * 3;
    // The bytes lie as blue, green, red; the result has red in its low byte.
    return std::uint32_t(dib[at + 2]) | std::uint32_t(dib[at + 1]) << 8 | std::uint32_t(dib[at]) << 16;
}

TEST_F(KtDbPolyRender, ASolidFilledPolyPaintsItsInsideAndAHiddenOneNothing)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 100, 100);
    // 100 pixels over 100 units makes one pixel one unit. World y runs up and pixel y down, which
    // does not matter to shapes that are symmetric about y = 50.
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    const std::uint32_t white = 0xFFFFFF;

    KtDbPoly filled = MakePoly({{20, 20}, {80, 20}, {80, 80}, {20, 80}}, KtDbPoly::kClosed);
    filled.KtDbEntity::SetPattern(1, 1);
    KtDC dc;
    ASSERT_EQ(dc.BitmapStart(&view, white), 1);
    filled.Render(&dc, 0);
    const std::vector<std::uint8_t> dib = dc.BitmapEnd();
    // Header plus 100 rows of 300 bytes; PixelOf indexes without a check, so the size must hold
    // first.
    ASSERT_EQ(dib.size(), 40u + 300u * 100u);
    EXPECT_NE(PixelOf(dib, 100, 100, 50, 50), white);
    EXPECT_EQ(PixelOf(dib, 100, 100, 5, 5), white);
    EXPECT_EQ(PixelOf(dib, 100, 100, 95, 50), white);

    const KtGeVertex hidden = Vertex(KtGeVertex::kHidden);
    KtDbPoly none = MakePoly({{20, 20}, {80, 20}, {80, 80}, {20, 80}}, 0, {hidden, hidden, hidden, hidden});
    KtDC empty;
    ASSERT_EQ(empty.BitmapStart(&view, white), 1);
    none.Render(&empty, 0);
    const std::vector<std::uint8_t> blank = empty.BitmapEnd();
    ASSERT_EQ(blank.size(), dib.size());
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_EQ(PixelOf(blank, 100, 100, x, y), white) << x << "," << y;
}

// Odd fill values and huge or broken polys reach a real context too: the
// drawing ends, in one colour at most where it cannot be a pattern.
TEST_F(KtDbPolyRender, OddFillsAndBrokenPolysDrawIntoARealContextAndEnd)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 100, 100);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<std::pair<std::string, KtDbPoly>> polys;
    polys.emplace_back("square", MakePoly({{20, 20}, {80, 20}, {80, 80}, {20, 80}}, KtDbPoly::kClosed));
    polys.emplace_back("nan and inf points", MakePoly({{0, 0}, {nan, 1}, {inf, -inf}, {1e300, 1e300}},
                                                      KtDbPoly::kClosed));
    polys.emplace_back("bad bulges and widths",
                       MakePoly({{20, 20}, {80, 20}, {80, 80}, {20, 80}}, KtDbPoly::kClosed,
                                {Vertex(0, nan, 1), Vertex(0, inf, nan), Vertex(0, 1e300, inf), Vertex(0, -1e300)}));
    std::vector<Pt> many;
    // Halved so that the grid spans 0..99.5 and lies within the view.
    for (int i = 0; i < 40000; ++i)
        many.push_back({double(i % 200) / 2, double(i / 200) / 2});
    polys.emplace_back("40000 points wide", MakePoly(many, KtDbPoly::kClosed, {}, 0.5));
    struct Fill {
        std::int32_t method, index;
        double scale;
    };
    // The index 1 cases vary only the hatch scale, the others the method or the index.
    const std::vector<Fill> fills = {{99, 0, 1}, {2, -5, 1}, {2, 2147483647, 1}, {2, 1, 0},
                                     {2, 1, nan}, {2, 1, 1e300}, {6, 0, 1}, {1, 0, 1}};
    for (auto& [name, poly] : polys) {
        SCOPED_TRACE(name);
        for (const Fill& f : fills) {
            SCOPED_TRACE(std::to_string(f.method) + " " + std::to_string(f.index) + " " + std::to_string(f.scale));
            KtProperty p = poly.Property();
            p.SetPattern(f.method, f.index);
            p.SetHatchScale(f.scale);
            p.SetGradientType(99);
            poly.SetProperty(p);
            KtDC dc;
            ASSERT_EQ(dc.BitmapStart(&view, 0xFFFFFF), 1);
            EXPECT_EQ(poly.Render(&dc, 0), KT_STATUS_OK);
            EXPECT_EQ(dc.BitmapEnd().size(), 40u + 300u * 100u);
        }
    }
}

TEST_F(KtDbPolyRender, AWidePolyPaintsItsFullWidth)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 100, 100);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    const std::uint32_t white = 0xFFFFFF;
    // Ten units wide along y = 50: from 45 to 55.
    KtDbPoly wide = MakePoly({{10, 50}, {90, 50}}, 0, {}, 10.0);
    KtDC dc;
    ASSERT_EQ(dc.BitmapStart(&view, white), 1);
    wide.Render(&dc, 0);
    const std::vector<std::uint8_t> dib = dc.BitmapEnd();
    ASSERT_EQ(dib.size(), 40u + 300u * 100u);
    // Pixel rows 47 to 53 lie within the 45..55 band, 40 and 60 outside it; column 95 is past the
    // end at x = 90.
    for (int y : {47, 50, 53})
        EXPECT_NE(PixelOf(dib, 100, 100, 50, y), white) << y;
    for (int y : {40, 60})
        EXPECT_EQ(PixelOf(dib, 100, 100, 50, y), white) << y;
    EXPECT_EQ(PixelOf(dib, 100, 100, 95, 50), white);
}

} // namespace
