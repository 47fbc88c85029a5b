// What the drawing context's primitives and curves hand the renderer:
// arc tessellation, boxes, splines, fitted curves and wide polylines.
#include <gtest/gtest.h>

#include <cmath>

#include "core/render/KtDC.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kPi = 3.141592653589793;

class KtDCPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plan.Attach());
        rec = plan.Record();
        ASSERT_NE(rec, nullptr);
    }
    KtGePoly Poly(std::vector<KtGePoint3d>& pts, uint32_t flags = 0)
    {
        KtGePoly p;
        p.m_flags = flags;
        p.m_count = static_cast<uint32_t>(pts.size());
        p.m_points = pts.data();
        return p;
    }
    size_t Count(const std::string& name) const { return rec->Named(name).size(); }

    KtFakeDCApp app;
    // 10 pixels to the inch: the box 0..20 × 0..10 on 200 × 100 pixels.
    KtPlanFixture plan{200, 100, KtGeBox2d(0, 0, 20, 10)};
    KtRecordingRenderer* rec = nullptr;
};

TEST_F(KtDCPrimitivesTest, ArcSegmentsFollowTheChordTolerance)
{
    // Screen at 96 dpi: t = 96 × 0.0015 × 3 = 0.432 pixels; n = |sweep| /
    // (2 acos(1 - t / (r s))), at least 4 (values worked out by hand).
    const struct {
        double radius, sweep;
        int segments;
    } rows[] = {{0.01, 2 * kPi, 4}, {0.5, 2 * kPi, 7}, {5, 2 * kPi, 23}, {5, kPi / 2, 5}};
    for (const auto& r : rows) {
        rec->calls.clear();
        plan.dc->DrawArc(KtGeCircArc2d(AcGePoint2d(10, 5), r.radius, KtGeAngle(0.0), KtGeAngle(r.sweep), AcGeVector2d(1, 0), false), 0);
        const bool full = r.sweep > 6;
        const auto begin = rec->Named("LineStripBegin");
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].arg, full ? 1 : 0);
        // A full circle: n - 1 further points, closed by the strip's end; an
        // arc: its n - 1 inner points and the end point.
        EXPECT_EQ(static_cast<int>(Count("LineStripPoint")), full ? r.segments - 1 : r.segments) << r.radius;
        EXPECT_EQ(Count("LineStripEnd"), 1u);
        const KtGePoint3d last = rec->Named("LineStripPoint").back().points[0];
        if (!full)
            EXPECT_NEAR(last.distanceTo(KtGePoint3d(10, 5 + r.radius, 0)), 0, 1e-9);
        else
            EXPECT_GT(last.distanceTo(begin[0].points[0]), 1e-6); // the start is not repeated
    }
    rec->calls.clear();
    plan.dc->DrawArc(KtGeCircArc2d(AcGePoint2d(10, 5), 0.0), 0);
    plan.dc->DrawArc(KtGeCircArc2d(AcGePoint2d(10, 5), -1.0), 0);
    plan.dc->DrawArc(KtGeCircArc2d(AcGePoint2d(NAN, 5), 1.0), 0);
    EXPECT_EQ(Count("LineStripBegin"), 0u);
}

TEST_F(KtDCPrimitivesTest, PrintsTessellateFinerThanTheScreen)
{
    plan.dc->Detach(0);
    auto paper = PfDrawTarget::Image(200, 100, 600);
    ASSERT_TRUE(plan.Attach(paper.get(), 1, 0));
    rec = plan.Record();
    // t = 600 × 0.0015 = 0.9 pixels: 16 segments for r s = 50.
    plan.dc->DrawCircle(KtGePoint3d(10, 5, 0), 5.0, 0);
    EXPECT_EQ(Count("LineStripPoint"), 15u);
}

TEST_F(KtDCPrimitivesTest, BoxesByTheirFlatAxes)
{
    const struct {
        KtGeBox3d box;
        size_t moves, lines, points;
    } rows[] = {
        {{1, 1, 0, 4, 3, 0}, 1, 4, 0},  // flat in z: one rectangle
        {{1, 1, 0, 1, 1, 3}, 1, 1, 0},  // flat in x and y: one line
        {{2, 2, 2, 2, 2, 2}, 0, 0, 1},  // a point
        {{1, 1, 0, 4, 3, 2}, 6, 12, 0}, // a full box off the 2D renderer: its twelve edges
        {{1, 1, 0, 1, 3, 2}, 1, 4, 0},  // flat in x
    };
    for (const auto& r : rows) {
        rec->calls.clear();
        plan.dc->DrawBox(r.box, 0);
        EXPECT_EQ(Count("MoveTo"), r.moves);
        EXPECT_EQ(Count("LineTo"), r.lines);
        EXPECT_EQ(Count("SetPoint"), r.points);
    }
}

TEST_F(KtDCPrimitivesTest, OpenSplineRunsFromTheFirstToTheLastVertex)
{
    std::vector<KtGePoint3d> pts{{1, 1, 0}, {5, 8, 0}, {9, 2, 0}};
    KtGePoly poly = Poly(pts);
    plan.drawing.splineSegments = 10;
    plan.dc->DrawSpline(poly, 0, 0, 0);
    // f = 3 × 10 = 30 segments: span 0 takes 30 / 3 = 10, span 1 takes 20 / 2 = 10.
    ASSERT_EQ(Count("MoveTo"), 1u);
    ASSERT_EQ(Count("LineTo"), 20u);
    EXPECT_NEAR(rec->Named("MoveTo")[0].points[0].distanceTo(pts[0]), 0, 1e-6);
    EXPECT_NEAR(rec->Named("LineTo").back().points[0].distanceTo(pts[2]), 0, 1e-6);
    // Midway through span 0 (t = 0.5) the curve is (P[-1] + 23 P0 + 23 P1 + P2) / 48.
    const KtGePoint3d mid = rec->Named("LineTo")[4].points[0];
    const KtGePoint3d phantom(2 * 1 - 5, 2 * 1 - 8, 0);
    const double b0 = 0.020833336666666667, b1 = 0.47916666666666663, b2 = 0.47916668666666666, b3 = 0.020833333333333332;
    EXPECT_NEAR(mid.x, b0 * phantom.x + b1 * 1 + b2 * 5 + b3 * 9, 1e-6);
    EXPECT_NEAR(mid.y, b0 * phantom.y + b1 * 1 + b2 * 8 + b3 * 2, 1e-6);

    // Closed: the last line returns to the first computed point.
    rec->calls.clear();
    plan.dc->DrawSpline(poly, 0x1, 0, 0);
    const auto moves = rec->Named("MoveTo");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(rec->Named("LineTo").back().points[0].distanceTo(moves[0].points[0]), 0, 1e-9);

    // Two vertices draw the straight polyline.
    rec->calls.clear();
    std::vector<KtGePoint3d> two{{1, 1, 0}, {5, 5, 0}};
    plan.dc->DrawSpline(Poly(two), 0, 0, 0);
    EXPECT_EQ(Count("LineStripBegin"), 1u);
    EXPECT_EQ(Count("LineStripPoint"), 1u);
}

TEST_F(KtDCPrimitivesTest, FittedPiecesAndTheirChords)
{
    std::vector<KtGePoint3d> pts{{1, 1, 0}, {5, 8, 0}, {9, 2, 0}};
    const struct {
        int depth;
        unsigned start;
        size_t lines;
    } rows[] = {{3, 0, 16}, {2, 0, 8}, {0, 0, 2},
        // A start past the last full piece (n - 3 = 0 for three vertices) draws nothing beyond the last vertex.
        {3, 1, 0}, {3, 7, 0}};
    for (const auto& r : rows) {
        rec->calls.clear();
        plan.drawing.fittedDepth = r.depth;
        plan.dc->DrawFitted(Poly(pts), 0, r.start, 0);
        EXPECT_EQ(Count("LineTo"), r.lines) << r.depth << " " << r.start;
        if (r.lines) {
            EXPECT_NEAR(rec->Named("MoveTo")[0].points[0].distanceTo(pts[0]), 0, 1e-9);
            EXPECT_NEAR(rec->Named("LineTo").back().points[0].distanceTo(pts[2]), 0, 1e-9);
            // The first piece ends at the middle vertex.
            EXPECT_NEAR(rec->Named("LineTo")[r.lines / 2 - 1].points[0].distanceTo(pts[1]), 0, 1e-9);
        }
    }
    // The first two vertices coincide: the frame takes the first distinct one.
    std::vector<KtGePoint3d> dup{{1, 1, 0}, {1, 1, 0}, {5, 8, 0}, {9, 2, 0}};
    rec->calls.clear();
    plan.drawing.fittedDepth = 2;
    plan.dc->DrawFitted(Poly(dup), 0, 0, 0);
    ASSERT_GT(Count("LineTo"), 0u);
    for (const auto& c : rec->Named("LineTo"))
        EXPECT_TRUE(std::isfinite(c.points[0].x) && std::isfinite(c.points[0].y));
    EXPECT_NEAR(rec->Named("LineTo").back().points[0].distanceTo(dup[3]), 0, 1e-9);
}

TEST_F(KtDCPrimitivesTest, ThinPolylineIsOneStrip)
{
    std::vector<KtGePoint3d> pts{{1, 1, 0}, {5, 1, 0}, {5, 5, 0}, {1, 5, 0}};
    plan.dc->DrawPoly(Poly(pts), 0x1, 0, 0);
    EXPECT_EQ(Count("LineStripBegin"), 1u);
    EXPECT_EQ(Count("LineStripPoint"), 4u); // three corners and the way back
    EXPECT_EQ(Count("LineStripEnd"), 1u);
    EXPECT_EQ(Count("MoveTo"), 0u);
    EXPECT_NEAR(rec->Named("LineStripPoint").back().points[0].distanceTo(pts[0]), 0, 1e-12);
    // From a start index on: segments before it are moves.
    rec->calls.clear();
    plan.dc->DrawPoly(Poly(pts), 0, 2, 0);
    EXPECT_EQ(Count("MoveTo"), 2u);
    EXPECT_EQ(Count("LineTo"), 2u);
    EXPECT_EQ(rec->Named("LineTo")[1].arg, 1); // the dash runs on
}

TEST_F(KtDCPrimitivesTest, WideSegmentsBecomeSolids)
{
    // A segment along +x: its positive edge lies to the right (y − w / 2).
    const struct {
        double w0, w1;
        const char* solid;
        std::vector<KtGePoint3d> corners;
    } rows[] = {
        {0, 2, "DrawSolid3", {{1, 5, 0}, {9, 6, 0}, {9, 4, 0}}},
        {2, 0, "DrawSolid3", {{1, 4, 0}, {1, 6, 0}, {9, 5, 0}}},
        {2, 4, "DrawSolid4", {{1, 4, 0}, {1, 6, 0}, {9, 7, 0}, {9, 3, 0}}},
    };
    for (const auto& r : rows) {
        rec->calls.clear();
        plan.dc->DrawPolySeg(nullptr, {1, 5, 0}, {9, 5, 0}, nullptr, 0, 0, r.w0, r.w1, 0, 0, 0);
        const auto solids = rec->Named(r.solid);
        ASSERT_EQ(solids.size(), 1u) << r.solid;
        ASSERT_EQ(solids[0].points.size(), r.corners.size());
        for (size_t i = 0; i < r.corners.size(); ++i)
            EXPECT_NEAR(solids[0].points[i].distanceTo(r.corners[i]), 0, 1e-12) << i;
    }
    rec->calls.clear();
    plan.dc->DrawPolySeg(nullptr, {1, 5, 0}, {9, 5, 0}, nullptr, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Count("LineTo"), 1u);
    rec->calls.clear();
    plan.dc->DrawPolySeg(nullptr, {1, 5, 0}, {1, 5, 0}, nullptr, 0, 0, 2, 2, 0, 0, 0);
    EXPECT_TRUE(rec->calls.empty());
    // Rubber banding outlines the long sides.
    rec->calls.clear();
    plan.dc->DrawPolySeg(nullptr, {1, 5, 0}, {9, 5, 0}, nullptr, 0, 0, 2, 2, 0, 0, 0x80);
    EXPECT_EQ(Count("DrawSolid4"), 0u);
    EXPECT_EQ(Count("LineTo"), 2u);
}

TEST_F(KtDCPrimitivesTest, CornersOfWidePolylines)
{
    const KtGePoint3d a(1, 1, 0), b(5, 1, 0);
    // A right-angle turn up at b, width 2: the mitre corners are where the
    // offset edges cross: y = 0 with x = 6 and y = 2 with x = 4.
    const KtGePoint3d up(5, 5, 0);
    plan.dc->DrawPolySeg(nullptr, a, b, &up, 0, 0, 2, 2, 2, 2, 0);
    auto s = rec->Named("DrawSolid4");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].points[2].distanceTo(KtGePoint3d(4, 2, 0)), 0, 1e-9);
    EXPECT_NEAR(s[0].points[3].distanceTo(KtGePoint3d(6, 0, 0)), 0, 1e-9);

    // Collinear segments of one width join without a gap: the end of the
    // first is the start of the second.
    rec->calls.clear();
    const KtGePoint3d c(9, 1, 0);
    plan.dc->DrawPolySeg(nullptr, a, b, &c, 0, 0, 2, 2, 2, 2, 0);
    plan.dc->DrawPolySeg(&a, b, c, nullptr, 2, 2, 2, 2, 0, 0, 0);
    s = rec->Named("DrawSolid4");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].points[3].distanceTo(s[1].points[0]), 0, 1e-12);
    EXPECT_NEAR(s[0].points[2].distanceTo(s[1].points[1]), 0, 1e-12);

    // A hairpin (turn of a few degrees): no corner flies off; every corner
    // stays within four half widths of the turning vertex or the start.
    rec->calls.clear();
    const KtGePoint3d back(1, 1.3, 0);
    plan.dc->DrawPolySeg(nullptr, a, b, &back, 0, 0, 0.5, 0.5, 0.5, 0.5, 0);
    s = rec->Named("DrawSolid4");
    ASSERT_EQ(s.size(), 1u);
    for (int i = 2; i < 4; ++i)
        EXPECT_LE(s[0].points[i].distanceTo(b), 4 * 0.25 + 1e-9) << i;
}

TEST_F(KtDCPrimitivesTest, VertexDataWidthsBulgesAndHiddenSegments)
{
    std::vector<KtGePoint3d> pts{{1, 1, 0}, {5, 1, 0}, {9, 1, 0}};
    std::vector<KtGeVertex> v{KtGeVertex(1, 1, 0, 0), KtGeVertex(1, 1, 0, KtGeVertex::kHidden), KtGeVertex(1, 1, 0, 0)};
    KtGePoly poly = Poly(pts, KtGePoly::kHasVertexData);
    poly.m_vertices = v.data();
    plan.dc->DrawPoly(poly, 0x20, 0, 0);
    EXPECT_EQ(Count("DrawSolid4"), 1u); // the hidden second segment is left out
    rec->calls.clear();
    plan.dc->DrawPoly(poly, 0x20, 0, 0x1);
    EXPECT_EQ(Count("DrawSolid4"), 2u);

    // A half circle (bulge 1) of width 0.2 is drawn as chords, each one a solid,
    // all of them on the arc's ring.
    std::vector<KtGePoint3d> arc{{4, 5, 0}, {8, 5, 0}};
    std::vector<KtGeVertex> av{KtGeVertex(0.2, 0.2, 1.0, 0), KtGeVertex(0.2, 0.2, 0, 0)};
    KtGePoly bulged = Poly(arc, KtGePoly::kHasVertexData);
    bulged.m_vertices = av.data();
    rec->calls.clear();
    plan.drawing.ellipseSegments = 32;
    plan.dc->DrawPoly(bulged, 0x20, 0, 0);
    const auto chords = rec->Named("DrawSolid4");
    ASSERT_GT(chords.size(), 4u);
    for (const auto& c : chords)
        for (const KtGePoint3d& p : c.points)
            EXPECT_NEAR(p.distanceTo(KtGePoint3d(6, 5, 0)), 2.0, 0.2);
}

TEST_F(KtDCPrimitivesTest, TextGoesToTheRendererOrAsItsBox)
{
    KtGeFont font;
    font.SetHeight(1.0);
    plan.dc->SetFont(font);
    HvFloatArray widths;
    widths.Add(1.0f);
    widths.Add(2.0f);
    plan.dc->DrawTextA("ab", KtGePoint3d(2, 2, 0), &widths, 0, -1, -1);
    EXPECT_EQ(Count("TextOutA"), 1u);
    // Fast text on screen: the 3 × 1 box instead.
    app.settings["FastText"] = 1;
    rec->calls.clear();
    plan.dc->DrawTextA("ab", KtGePoint3d(2, 2, 0), &widths, 0, -1, -1);
    EXPECT_EQ(Count("TextOutA"), 0u);
    const auto path = rec->PathPoints();
    ASSERT_EQ(path.size(), 5u);
    EXPECT_NEAR(path[1].distanceTo(KtGePoint3d(5, 2, 0)), 0, 1e-12);
    EXPECT_NEAR(path[2].distanceTo(KtGePoint3d(5, 3, 0)), 0, 1e-12);
    // Taller than the view's long span: nothing.
    rec->calls.clear();
    font.SetHeight(plan.view->LongSpan() * 2);
    plan.dc->SetFont(font);
    app.settings.clear();
    plan.dc->DrawTextA("ab", KtGePoint3d(2, 2, 0), &widths, 0, -1, -1);
    EXPECT_TRUE(rec->calls.empty());
}

TEST_F(KtDCPrimitivesTest, SolidsRealiseWhatTheirColourNames)
{
    plan.dc->SetPattern(1, 3);
    plan.dc->DrawSolid({1, 1, 0}, {3, 1, 0}, {2, 3, 0}, KtDC::kPatternColour, 0);
    EXPECT_EQ(Count("CreatePatternBrush"), 1u);
    EXPECT_EQ(rec->Named("CreatePatternBrush")[0].colour, 0x00FF00u);
    EXPECT_EQ(Count("DrawSolid3"), 1u);
    plan.dc->DrawSolid({1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}, KtDC::kPenColour, 0);
    EXPECT_EQ(Count("CreatePen"), 1u);
    EXPECT_EQ(rec->Named("DrawSolid4")[0].colour, KtDC::kPenColour);
}

} // namespace

namespace {

// A marker shape as the marker table gives it, built here in its unit frame.
KtMkrShape CrossShape()
{
    KtMkrShape s;
    s.type = 0;
    s.outlineCount = 2;
    for (const auto& [a, b] : std::vector<std::pair<KtGePoint2d, KtGePoint2d>>{
             {{-0.5, 0}, {0.5, 0}}, {{0, -0.5}, {0, 0.5}}, {{0.5, 0}, {-0.5, 0}}, {{0, 0.5}, {0, -0.5}}}) {
        KtMkrCurve c;
        c.start = a;
        c.end = b;
        s.curves.push_back(c);
    }
    return s;
}

TEST_F(KtDCPrimitivesTest, AMarkerIsItsShapePlacedByTheInstance)
{
    plan.drawing.markerShapes[0] = CrossShape();
    // At (10, 5), twice the unit size: the first stroke runs from x 9 to 11
    // in the world the renderer is handed.
    KtGeInstance at(10, 5, 2, 2, KtGeAngle(0.0));
    plan.dc->DrawMarker(0, at, 0, 0);
    const auto lines = rec->Named("LineTo");
    ASSERT_EQ(lines.size(), 4u);
    const auto moves = rec->Named("MoveTo");
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_NEAR(moves[0].points[0].x, 9, 1e-9);
    EXPECT_NEAR(lines[0].points[0].x, 11, 1e-9);
    EXPECT_NEAR(lines[0].points[0].y, 5, 1e-9);
    EXPECT_NEAR(moves[0].points[0].y, lines[0].points[0].y, 1e-9);
    // The rubber band draws the outline strokes only.
    rec->calls.clear();
    plan.dc->DrawMarker(0, at, 0, kRqRubberband);
    EXPECT_EQ(rec->Named("LineTo").size(), 2u);
    // The transform stack is as it was.
    rec->calls.clear();
    plan.dc->DrawLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), 0);
    EXPECT_NEAR(rec->Named("LineTo")[0].points[0].x, 1, 1e-9);
}

TEST_F(KtDCPrimitivesTest, MarkersWithoutAShapeThePointAndPolygons)
{
    KtGeInstance at(10, 5, 1, 1, KtGeAngle(0.0));
    plan.dc->DrawMarker(3, at, 0, 0);
    EXPECT_TRUE(rec->calls.empty() || (rec->Named("LineTo").empty() && rec->Named("SetPoint").empty()));
    KtMkrShape point;
    point.type = 23;
    plan.drawing.markerShapes[23] = point;
    plan.dc->DrawMarker(23, at, 0, 0);
    ASSERT_EQ(rec->Named("SetPoint").size(), 1u);
    EXPECT_NEAR(rec->Named("SetPoint")[0].points[0].x, 10, 1e-9);
    KtMkrShape box;
    box.type = 5;
    box.flags = KtMkrShape::kPolygon | KtMkrShape::kFilled;
    box.points = {{0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}};
    plan.drawing.markerShapes[5] = box;
    rec->calls.clear();
    plan.dc->DrawMarker(5, at, 0, 0);
    EXPECT_EQ(rec->PathPoints().size(), 5u) << "the four corners, closed";
}

} // namespace
