// The plane geometry that reads picked entities: tangent circles of lines,
// arcs (as their circles), circles and polyline segments (straight or
// bulged), with the closed forms of the plane solvers; entities of other
// kinds refused; and the parallel stops of a moved polyline segment (the
// 10 by 4 rectangle, the nearest on each side, the right one first, the
// other layers, the segments too near, off the foot, not parallel or of
// other kinds left out).
#include "core/geomops/CAD_GeoEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/trim/tests/KtTrimTestDrawing.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTol = 1e-9;
const double kSqrt2 = std::sqrt(2.0);
const double kSqrt3 = std::sqrt(3.0);

KtGePoint3d P(double x, double y) { return {x, y, 0.0}; }

class CAD_GeoEntitiesTest : public KtTrimTestDrawing {
protected:
    KtDbCircle* CircleAt(double cx, double cy, double r) { return Add(new KtDbCircle(P(cx, cy), r)); }
    KtDbEntity* OnLayer(KtDbEntity* e, std::int32_t layer)
    {
        KtProperty p = e->Property();
        p.SetLayer(layer);
        e->SetProperty(p);
        return e;
    }
    int Tangent3(KtDbEntity* a, KtDbEntity* b, KtDbEntity* c, KtGePoint3d pa, KtGePoint3d pb, KtGePoint3d pc,
        KtGeCircArc2d* out)
    {
        KtDbEntity* const entities[3] = {a, b, c};
        const KtGePoint3d picks[3] = {pa, pb, pc};
        return CAD_GeoCircleTangent3(dwg.get(), entities, picks, out);
    }
    int Tangent2(KtDbEntity* a, KtDbEntity* b, KtGePoint3d pa, KtGePoint3d pb, double r, KtGePoint3d* out)
    {
        KtDbEntity* const entities[2] = {a, b};
        const KtGePoint3d picks[2] = {pa, pb};
        return CAD_GeoCircleTangent2(dwg.get(), entities, picks, r, out);
    }
};

void ExpectCircle(const KtGeCircArc2d& got, double x, double y, double r)
{
    EXPECT_NEAR(got.Center().x, x, kTol);
    EXPECT_NEAR(got.Center().y, y, kTol);
    EXPECT_NEAR(got.Radius(), r, kTol);
}

// ---- Tangent circles ---------------------------------------------------------------------

// The triangle (0,0), (4,0), (0,3) picked on the middle of each side: the
// inscribed circle about (1,1) of radius (3 + 4 - 5)/2 = 1, whether its
// sides are lines or the segments of one closed polyline.
TEST_F(CAD_GeoEntitiesTest, ThreeLinesOrPolylineSegmentsGiveTheInscribedCircle)
{
    KtGeCircArc2d got;
    ASSERT_EQ(Tangent3(Line(0, 0, 4, 0), Line(4, 0, 0, 3), Line(0, 3, 0, 0), P(2, 0), P(2, 1.5), P(0, 1.5), &got), 1);
    ExpectCircle(got, 1, 1, 1);
    KtDbPoly* tri = Poly({{0, 0}, {4, 0}, {0, 3}}, true);
    got = KtGeCircArc2d();
    ASSERT_EQ(Tangent3(tri, tri, tri, P(2, 0), P(2, 1.5), P(0, 1.5), &got), 1);
    ExpectCircle(got, 1, 1, 1);
    // Line CA picked beyond C: the escribed circle opposite B, about (-2, 2)
    // of radius area / (s - |CA|) = 6 / 3.
    ASSERT_EQ(Tangent3(tri, tri, Line(0, 3, 0, 0), P(2, 0), P(2, 1.5), P(0, 5), &got), 1);
    ExpectCircle(got, -2, 2, 2);
}

// The axes and a unit circle about (5,5): the circle (c, c) of radius c
// beside it, sqrt(2)(5 - c) = 1 + c, when it is picked before its centre
// (seen from the corner), or around it, sqrt(2)(5 - c) = c - 1, when picked
// past it. An arc counts as its whole circle (this one runs from 1.6 to 2.8,
// far from the point pi/4 where the circle around it touches), and so does a
// bulged polyline segment (the half circle from (4,5) over the top to (6,5)).
TEST_F(CAD_GeoEntitiesTest, ArcsAndBulgedSegmentsCountAsTheirCircles)
{
    const double beside = (5 * kSqrt2 - 1) / (1 + kSqrt2);
    const double around = (5 * kSqrt2 + 1) / (1 + kSqrt2);
    KtDbEntity* x = Line(-10, 0, 10, 0);
    KtDbEntity* y = Line(0, -10, 0, 10);
    const struct {
        const char* name;
        KtDbEntity* round;
        KtGePoint3d pick;
        double c;
    } rows[] = {
        {"circle, before its centre", CircleAt(5, 5, 1), P(5 - 1 / kSqrt2, 5 - 1 / kSqrt2), beside},
        {"circle, past its centre", CircleAt(5, 5, 1), P(5 + 1 / kSqrt2, 5 + 1 / kSqrt2), around},
        {"arc", Arc(5, 5, 1, 1.6, 2.8), P(5 + std::cos(2.2), 5 + std::sin(2.2)), around},
        {"bulged segment", Poly({{4, 5, -1}, {6, 5}}), P(5, 6), around},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KtGeCircArc2d got;
        ASSERT_EQ(Tangent3(x, r.round, y, P(5, 0), r.pick, P(0, 5), &got), 1);
        ExpectCircle(got, r.c, r.c, r.c);
    }
}

// Unit circles about the corners of the equilateral triangle of side 4,
// picked outside: the circle about the centroid of radius 4/sqrt(3) - 1.
TEST_F(CAD_GeoEntitiesTest, ThreeCirclesPickedOutside)
{
    KtGeCircArc2d got;
    ASSERT_EQ(Tangent3(CircleAt(0, 0, 1), CircleAt(4, 0, 1), CircleAt(2, 2 * kSqrt3, 1), P(-1.5, -1), P(5.5, -1),
                  P(2, 2 * kSqrt3 + 1.5), &got),
        1);
    ExpectCircle(got, 2, 2 / kSqrt3, 4 / kSqrt3 - 1);
}

TEST_F(CAD_GeoEntitiesTest, OtherKindsMissedSegmentsAndNoEntityAreRefused)
{
    KtDbEntity* a = Line(0, 0, 4, 0);
    KtDbEntity* b = Line(4, 0, 0, 3);
    KtDbEntity* ellipse = Add(new KtDbEllipse(P(0, 1.5), 0.5, AcGeVector3d(1, 0, 0), AcGeVector3d::kZAxis,
        KtGeAngle(0.0), KtGeAngle(2 * kPi), 0.0));
    KtDbPoly* far = Poly({{20, 20}, {30, 20}});
    const struct {
        const char* name;
        KtDbEntity* third;
        KtGePoint3d pick;
    } rows[] = {{"ellipse", ellipse, P(0, 1.5)}, {"segment not under the pick", far, P(0, 1.5)},
        {"no entity", nullptr, P(0, 1.5)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KtGeCircArc2d got(KtGePoint2d(-7, -8), 9.0);
        EXPECT_EQ(Tangent3(a, b, r.third, P(2, 0), P(2, 1.5), r.pick, &got), 0);
        EXPECT_EQ(got.Radius(), 9);
        KtGePoint3d centre(-7, -8, 0);
        EXPECT_EQ(Tangent2(a, r.third, P(2, 0), r.pick, 1.0, &centre), 0);
        EXPECT_EQ(centre.x, -7);
    }
}

TEST_F(CAD_GeoEntitiesTest, ARadiusTangentToTwoPickedEntities)
{
    KtDbEntity* x = Line(-10, 0, 10, 0);
    KtDbEntity* y = Line(0, -10, 0, 10);
    KtGePoint3d got(0, 0, 3);
    // Right angle, radius 1: sqrt(2) from the corner into the picked quarter.
    ASSERT_EQ(Tangent2(x, y, P(-5, 0), P(0, 5), 1.0, &got), 1);
    EXPECT_NEAR(got.x, -1, kTol);
    EXPECT_NEAR(got.y, 1, kTol);
    EXPECT_EQ(got.z, 3);
    // A polyline's straight segment as one of the lines.
    KtDbPoly* edge = Poly({{0, -10}, {0, 10}, {5, 12}});
    ASSERT_EQ(Tangent2(x, edge, P(5, 0), P(0, -5), 1.0, &got), 1);
    EXPECT_NEAR(got.x, 1, kTol);
    EXPECT_NEAR(got.y, -1, kTol);
    // The x axis and the circle of radius 2 about (0,5), picked outside:
    // sqrt(x^2 + 9) = 2 + 2.
    ASSERT_EQ(Tangent2(CircleAt(0, 5, 2), x, P(1, 7), P(3, 0), 2.0, &got), 1);
    EXPECT_NEAR(got.x, std::sqrt(7.0), kTol);
    EXPECT_NEAR(got.y, 2, kTol);
    // Parallel lines, and radii that are not above zero.
    KtGePoint3d kept(-7, -8, 0);
    EXPECT_EQ(Tangent2(x, Line(-10, 2, 10, 2), P(5, 0), P(5, 2), 1.0, &kept), 0);
    EXPECT_EQ(Tangent2(x, y, P(5, 0), P(0, 5), 0.0, &kept), 0);
    EXPECT_EQ(Tangent2(x, y, P(5, 0), P(0, 5), kNaN, &kept), 0);
    EXPECT_EQ(Tangent2(x, x, P(5, 0), P(5, 0), 1.0, &kept), 0);
    EXPECT_EQ(kept.x, -7);
    EXPECT_EQ(kept.y, -8);
}

// ---- Parallel stops ----------------------------------------------------------------------

TEST_F(CAD_GeoEntitiesTest, TheRectanglesBottomEdgeStopsAtItsTopEdgeOnTheLeft)
{
    KtDbPoly* rect = Poly({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, true);
    KtGePoint3d out[2] = {P(-7, -7), P(-7, -7)};
    ASSERT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), rect, 0, out), 1);
    EXPECT_NEAR(out[0].x, 5, kTol);
    EXPECT_NEAR(out[0].y, 4, kTol);
    EXPECT_EQ(out[1].x, -7);
    // The top edge runs right to left: the bottom lies on its left too.
    ASSERT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 4), rect, 2, out), 1);
    EXPECT_NEAR(out[0].x, 5, kTol);
    EXPECT_NEAR(out[0].y, 0, kTol);
    // A side edge: the other side edge, 10 away; the moved point is
    // projected onto the edge's line first.
    ASSERT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(11, 2), rect, 1, out), 1);
    EXPECT_NEAR(out[0].x, 0, kTol);
    EXPECT_NEAR(out[0].y, 2, kTol);
}

TEST_F(CAD_GeoEntitiesTest, TheNearestStopOnEachSideRightFirst)
{
    KtDbPoly* rect = Poly({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, true);
    const struct {
        std::vector<KtTrimTestVertex> points;
        std::int32_t layer;
    } others[] = {
        {{{0, -3}, {10, -3}}, 0},       // right of the bottom edge
        {{{12, -1}, {-2, -1}}, 0},      // nearer on the right, drawn backwards
        {{{0, -0.5}, {10, -0.5}}, 3},   // another layer
        {{{0, 0.05}, {10, 0.05}}, 0},   // closer than 0.1
        {{{20, 2}, {30, 2}}, 0},        // the foot falls outside it
        {{{0, 2}, {10, 2.5}}, 0},       // not parallel (a sine of 0.05)
        {{{0, 3}, {10, 3.05}}, 0},      // parallel within a sine of 0.01: the left stop
    };
    for (const auto& o : others)
        OnLayer(Poly(o.points), o.layer);
    Line(0, 1, 10, 1); // a line, no polyline
    ASSERT_EQ(rect->Layer(), 0);
    KtGePoint3d out[2];
    ASSERT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), rect, 0, out), 2);
    EXPECT_NEAR(out[0].x, 5, kTol);
    EXPECT_NEAR(out[0].y, -1, kTol);
    // The foot of (5,0) on the line through (0,3) and (10,3.05).
    const double t = (5 * 10 + (0 - 3) * 0.05) / (100 + 0.05 * 0.05);
    EXPECT_NEAR(out[1].x, 10 * t, 1e-9);
    EXPECT_NEAR(out[1].y, 3 + 0.05 * t, 1e-9);
    // On layer 3 the rectangle's edge meets the segment of layer 3 on its
    // right and its own top edge on its left.
    OnLayer(rect, 3);
    ASSERT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), rect, 0, out), 2);
    EXPECT_NEAR(out[0].y, -0.5, kTol);
    EXPECT_NEAR(out[1].y, 4, kTol);
}

TEST_F(CAD_GeoEntitiesTest, NoStopsForOtherEntitiesAndMissingSegments)
{
    KtDbPoly* open = Poly({{0, 0}, {10, 0}, {10, 4}});
    Poly({{0, 3}, {10, 3}});
    KtDbEntity* line = Line(0, 0, 10, 0);
    KtGePoint3d out[2] = {P(-7, -7), P(-7, -7)};
    EXPECT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), line, 0, out), 0);
    EXPECT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), nullptr, 0, out), 0);
    EXPECT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), open, 2, out), 0); // past the open end
    EXPECT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), open, -1, out), 0);
    EXPECT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), open, 9, out), 0);
    KtDbPoly* zero = Poly({{1, 1}, {1, 1}, {5, 5}});
    EXPECT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(1, 1), zero, 0, out), 0);
    EXPECT_EQ(out[0].x, -7);
    ASSERT_EQ(CAD_GeoFindParallelSegs(dwg.get(), P(5, 0), open, 0, out), 1);
    EXPECT_NEAR(out[0].y, 3, kTol);
}

} // namespace
