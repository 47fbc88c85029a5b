// The region tests: hand-worked answers against a 10 x 10 square and a few
// shaped regions, the tolerance window of the edge crossings, the Part's own
// edge cases, random segments, arcs and ellipses against a second method
// (dense sampling with a ray-casting point test written here), the view
// test through a plan view, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/geomops/CAD_GeoRegion.h"
#include "core/render/KtView.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Plan points: the region tests work in x and y, and z is set only where a row shows that it is
// ignored.
KtGePoint3d P(double x, double y) { return KtGePoint3d(x, y, 0.0); }

// A region or polyline with its own storage.
struct Poly {
    // Vertex data is optional. When it is filled, it needs one entry per point, because the record
    // carries a single count for both arrays.
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    bool closed = true;
    // The record borrows the vectors' memory. It is valid only while this object lives and its
    // vectors are not resized; a call such as Square().record() inside an argument list is fine,
    // since the temporary lasts until the full expression ends.
    KtGePoly record() const
    {
        KtGePoly p;
        p.m_count = static_cast<std::uint32_t>(points.size());
        // The record's pointers are not const, hence the cast. An empty list gives a null pointer
        // with a count of 0.
        p.m_points = points.empty() ? nullptr : const_cast<KtGePoint3d*>(points.data());
        p.m_flags = closed ? KtGePoly::kClosed : 0u;
        if (!vertices.empty()) {
            p.m_vertices = const_cast<KtGeVertex*>(vertices.data());
            // Added with |= so that the closed flag set above is kept.
            p.m_flags |= KtGePoly::kHasVertexData;
        }
        return p;
    }
};

// Counter-clockwise from the lower left, so edge 0 is the bottom, 1 the right, 2 the top and 3 the
// left. Tests that put a bulge on a vertex or replace a corner rely on this order.
Poly Square(double lo = 0, double hi = 10) { return {{P(lo, lo), P(hi, lo), P(hi, hi), P(lo, hi)}, {}, true}; }

// Angles are in radians from the +x axis. The end may exceed a full turn, as the random arcs pass
// start + sweep.
KtGeCircArc2d Arc(double cx, double cy, double r, double start, double end)
{
    return KtGeCircArc2d(KtGePoint2d(cx, cy), r, start, end, AcGeVector2d(1.0, 0.0), false);
}
KtGeCircArc2d Circle(double cx, double cy, double r) { return Arc(cx, cy, r, 0.0, 2.0 * kPi); }
// The axes stay parallel to x and y; the random test builds its turned ellipses itself. Start and
// end are ellipse parameters, and by default they cover the whole curve.
AcGeEllipArc2d Ellipse(double cx, double cy, double a, double b, double start = 0.0, double end = 2.0 * kPi)
{
    return AcGeEllipArc2d(AcGePoint2d(cx, cy), AcGeVector2d(1, 0), AcGeVector2d(0, 1), a, b, start, end);
}

// ---- The second method: ray casting over the region's points, and the
// answer dense samples of a curve give (both sides: crossing).
bool InsideByRay(const std::vector<KtGePoint3d>& loop, double x, double y)
{
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested first. For an
    // empty loop the index wraps round, but the body never runs.
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const KtGePoint3d& a = loop[i];
        const KtGePoint3d& b = loop[j];
        // Counts edges crossed by a ray towards +x. The > on both ends makes a corner at height y
        // belong to just one of two edges passing through it, and it skips horizontal edges, so
        // the division never meets zero. For (5, 5) in the 10 x 10 square only the right edge
        // counts (5 < 10, but not 5 < 0), giving one flip: inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}
template <class At>
int BySamples(const std::vector<KtGePoint3d>& loop, At at, int samples)
{
    // Each sample sets one of the two flags; the conditional picks the variable that is assigned.
    bool any_in = false, any_out = false;
    // Runs to samples inclusive so that both ends of the curve, t = 0 and t = 1, are looked at.
    for (int k = 0; k <= samples; ++k) {
        const KtGePoint3d p = at(double(k) / samples);
        (InsideByRay(loop, p.x, p.y) ? any_in : any_out) = true;
    }
    // The same codes as the tested functions return: 2 crossing, 1 inside, 0 outside.
    return any_in && any_out ? 2 : any_in ? 1 : 0;
}
// The distance from p to the region's boundary: the foot on each edge.
double BoundaryDistance(const std::vector<KtGePoint3d>& loop, const KtGePoint3d& p)
{
    double best = kInf;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const double dx = loop[i].x - loop[j].x, dy = loop[i].y - loop[j].y;
        // Projects p onto the edge and clamps the foot to its ends. For the edge (0, 0)-(10, 0)
        // and p = (12, 3), t = 1.2 becomes 1 and the distance is hypot(2, 3), about 3.6. The edge
        // must have a length, or this divides by zero.
        const double t = std::clamp(((p.x - loop[j].x) * dx + (p.y - loop[j].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(loop[j].x + dx * t - p.x, loop[j].y + dy * t - p.y));
    }
    return best;
}

// A star of 7 points about (10, 10): concave, with edges in every direction.
Poly Star()
{
    Poly s;
    for (int i = 0; i < 14; ++i) {
        // Even points lie on radius 9 and odd ones on radius 4, a fourteenth of a turn apart. The
        // star spans roughly 1 to 19 in x and y, and the random tests choose their coordinate
        // ranges to reach inside it and around it.
        const double r = i % 2 ? 4.0 : 9.0, a = kPi * i / 7 + 0.1;
        s.points.push_back(P(10 + r * std::cos(a), 10 + r * std::sin(a)));
    }
    return s;
}
double NearestVertex(const Poly& region, const KtGePoint3d& p)
{
    // Starts at infinity, so a region without points is never near anything.
    double best = kInf;
    for (const KtGePoint3d& v : region.points)
        best = std::min(best, std::hypot(v.x - p.x, v.y - p.y));
    return best;
}

// ---- Points ---------------------------------------------------------------------------------

TEST(CAD_GeoIsPointInPoly, PointsOfASquareABulgedSquareAndASquareWithAHole)
{
    Poly bulged = Square();
    // The right edge bows out into a half circle about (10, 5), radius 5.
    bulged.vertices.assign(4, KtGeVertex());
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. Vertex 1
    // starts the right edge, and on a counter-clockwise outline a positive bulge bows outwards.
    bulged.vertices[1].bulge = 1.0;
    Poly holed = Square();
    // The hole runs clockwise, against the outline, and is stored in the same point list behind
    // it.
    holed.points.insert(holed.points.end(), {P(4, 4), P(4, 6), P(6, 6), P(6, 4)});
    holed.vertices.assign(8, KtGeVertex());
    // Marks point 4 as the start of a second loop. Without it the eight points would be one
    // outline with edges joining the square to the hole.
    holed.vertices[4].flags = KtGeVertex::kLoopHeader;
    // The boundary counts as inside, corners included. The bulge rows compare with radius 5 about
    // (10, 5): (14.5, 5) is 4.5 away and inside, (15.5, 5) is 5.5 away, and (13, 9.5) is about 5.4
    // away and outside, although it lies within the bulged outline's extent.
    const struct {
        const char* name;
        Poly region;
        KtGePoint3d point;
        int expected;
    } rows[] = {
        {"centre", Square(), P(5, 5), 1},
        {"outside to the right", Square(), P(15, 5), 0},
        {"on an edge", Square(), P(10, 5), 1},
        {"on a corner", Square(), P(0, 0), 1},
        {"just outside an edge", Square(), P(-1e-3, 5), 0},
        {"z does not count", Square(), KtGePoint3d(5, 5, 99), 1},
        {"inside the bulge, beyond the points", bulged, P(14.5, 5), 1},
        {"beyond the bulge", bulged, P(15.5, 5), 0},
        {"beside the bulge", bulged, P(13, 9.5), 0},
        {"in the hole", holed, P(5, 5), 0},
        {"between hole and outline", holed, P(2, 2), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CAD_GeoIsPointInPoly(row.point, row.region.record()), row.expected);
    }
}

// ---- Segments -------------------------------------------------------------------------------

TEST(CAD_GeoSegInPoly, SegmentsOfTheSquareAndTheCrossingWindow)
{
    // A crossing is judged by its parameter along the tested segment. Ending at 9.99999 puts the
    // edge at 5 / 4.99999 = 1.000002, past the window, so the start decides. Ending at 9.999999
    // puts it at about 1.0000002, within the window, so it crosses.
    const struct {
        const char* name;
        KtGePoint3d a, b;
        int expected;
    } rows[] = {
        {"wholly inside", P(2, 2), P(8, 8), 1},
        {"across the right edge", P(5, 5), P(15, 5), 2},
        {"wholly outside", P(12, 0), P(20, 5), 0},
        {"through the square from outside to outside", P(-5, 5), P(15, 6), 2},
        // The Part's case: the end on an edge is parameter 1, within the
        // window (-1e-6, 1.000001).
        {"from inside to exactly the edge", P(5, 5), P(10, 5), 2},
        {"from the edge outwards", P(10, 5), P(15, 5), 2},
        {"stopping 2e-6 of its length short of the edge", P(5, 5), P(9.99999, 5), 1},
        {"stopping 2e-7 of its length short of the edge", P(5, 5), P(9.999999, 5), 2},
        // Along an edge: parallel to it, the other edges met only on their
        // extensions: the start point decides.
        {"along the bottom edge", P(2, 0), P(8, 0), 1},
        {"along the bottom edge's extension", P(12, 0), P(18, 0), 0},
        {"starting inside, ending on the extension of an edge beyond a corner", P(5, 5), P(5, -5), 2},
        {"zero length inside", P(5, 5), P(5, 5), 1},
        {"zero length outside", P(20, 20), P(20, 20), 0},
    };
    const Poly square = Square();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The point form and the 3D and 2D segment forms must all give the same answer.
        EXPECT_EQ(CAD_GeoSegInPoly(row.a, row.b, square.record()), row.expected);
        EXPECT_EQ(CAD_GeoSegInPoly(AcGeLineSeg3d(row.a, row.b), square.record()), row.expected);
        EXPECT_EQ(CAD_GeoSegInPoly(AcGeLineSeg2d(AcGePoint2d(row.a.x, row.a.y), AcGePoint2d(row.b.x, row.b.y)),
                      square.record()),
            row.expected);
    }
}

TEST(CAD_GeoSegInPoly, RandomSegmentsAgainstAStarAnswerAsDenseSamplesDo)
{
    const Poly star = Star();
    // The seed is fixed, so a failure comes back on the next run. The standard leaves the
    // distribution's exact method open, as well as which of two draws in one argument list comes
    // first, so other toolchains may see other segments; hence the loose minimum counts at the
    // end.
    std::mt19937 random(20270101);
    std::uniform_real_distribution<double> coordinate(-2.0, 22.0);
    int checked = 0, crossing = 0, inside = 0;
    for (int i = 0; i < 3000; ++i) {
        const KtGePoint3d a = P(coordinate(random), coordinate(random));
        const KtGePoint3d b = P(coordinate(random), coordinate(random));
        // Far enough from the star's points that no crossing hides between
        // two samples.
        bool nearCorner = false;
        for (const KtGePoint3d& v : star.points) {
            // The foot of the star's point on the segment, clamped to its ends, so that the
            // distance is to the segment and not to its endless line.
            const double t = std::clamp(((v.x - a.x) * (b.x - a.x) + (v.y - a.y) * (b.y - a.y))
                    / ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)), 0.0, 1.0);
            nearCorner |= std::hypot(a.x + (b.x - a.x) * t - v.x, a.y + (b.y - a.y) * t - v.y) < 0.05;
        }
        if (nearCorner)
            continue;
        // The longest possible segment is about 33.9, the diagonal of a 24 x 24 field, so 4000
        // steps are at most 0.0085 apart. That is fine enough once segments passing within 0.05 of
        // a corner are gone.
        const int expected = BySamples(star.points, [&](double t) {
            return P(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }, 4000);
        // Stops at the first mismatch and prints both ends, which is enough to repeat the case by
        // hand.
        ASSERT_EQ(CAD_GeoSegInPoly(a, b, star.record()), expected) << a.x << "," << a.y << " " << b.x << "," << b.y;
        ++checked;
        crossing += expected == 2;
        inside += expected == 1;
    }
    // The draw reached all three answers.
    EXPECT_GT(checked, 1000);
    // Without these floors the test could pass with nearly every draw skipped or with one answer
    // hardly ever seen.
    EXPECT_GT(crossing, 100);
    EXPECT_GT(inside, 20);
}

// ---- Polylines and boxes ----------------------------------------------------------------------

TEST(CAD_GeoPolyRegionTest, ChordsCrossOrTheFirstPointDecides)
{
    // Holds the whole region without touching an edge, so its first point (-5, -5) decides:
    // outside.
    Poly aroundEverything = Square(-5, 15);
    Poly openInside{{P(1, 1), P(9, 1), P(9, 9)}, {}, false};
    // Open, round the top right corner; closed, the chord from (12, 5) back
    // to (5, 12) cuts the corner off.
    Poly openHook{{P(5, 12), P(12, 12), P(12, 5)}, {}, false};
    // Closing adds the chord x + y = 17. The corner (10, 10) has the sum 20, so the chord cuts it
    // off, meeting the right edge at (10, 7).
    Poly closedHook = openHook;
    closedHook.closed = true;
    // Ends outside, the only bulge swinging through the square: the chord
    // alone is tested.
    Poly bulgedPast{{P(-2, 12), P(12, 12)}, {KtGeVertex(0, 0, 1.0, 0), KtGeVertex()}, false};
    Poly single{{P(5, 5)}, {}, false};
    Poly empty{{}, {}, false};
    // A single point has no chord and is answered as a point test. The region tested against
    // itself counts as crossing, because the ends of its chords lie on edges.
    const struct {
        const char* name;
        Poly polyline;
        int expected;
    } rows[] = {
        {"a closed polyline around the whole region lies outside", aroundEverything, 0},
        {"open, wholly inside", openInside, 1},
        {"open, its first point outside, no chord across", openHook, 0},
        {"the same points closed: the closing chord crosses", closedHook, 2},
        {"a bulge through the region is not considered", bulgedPast, 0},
        {"a single point inside", single, 1},
        {"no points", empty, 0},
        {"the region itself", Square(), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CAD_GeoPolyRegionTest(row.polyline.record(), Square().record()), row.expected);
    }
}

TEST(CAD_GeoBoxRegionTest, BoxesAgainstATriangle)
{
    // The slanted edge is the line x + y = 10, which makes the box rows easy to check by their
    // corner sums.
    const Poly triangle{{P(0, 0), P(10, 0), P(0, 10)}, {}, true};
    // The corner sums of the box 4 to 7 run from 8 to 14, on both sides of 10, so it crosses. The
    // box 7 to 9 starts at 14 and is outside, although it lies within the triangle's extent. A box
    // around everything meets no edge, and its corner is outside.
    const struct {
        const char* name;
        KtGeBox2d box;
        int expected;
    } rows[] = {
        {"inside", KtGeBox2d(1, 1, 3, 3), 1},
        {"across the slanted edge", KtGeBox2d(4, 4, 7, 7), 2},
        {"beyond the slanted edge within the extent", KtGeBox2d(7, 7, 9, 9), 0},
        {"around the whole triangle", KtGeBox2d(-1, -1, 11, 11), 0},
        {"far away", KtGeBox2d(20, 20, 30, 30), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CAD_GeoBoxRegionTest(row.box, triangle.record()), row.expected);
    }
}

// ---- Circles, arcs, ellipses -------------------------------------------------------------------

TEST(CAD_GeoCircleRegionTest, TheRadiusAgainstTheNearestEdgeThenTheCentre)
{
    // Crossing needs a radius larger than the distance to the nearest edge; equal is not enough,
    // so radius 5 about the centre still counts as inside. From (13, 13) the corner is 3 *
    // sqrt(2), about 4.24, away: radius 4 misses it and 4.3 reaches it. The small region is 0.5
    // away from a radius of 5 and gives 2, although the circle itself meets no edge.
    const struct {
        const char* name;
        Poly region;
        KtGeCircArc2d circle;
        int expected;
    } rows[] = {
        {"inside", Square(), Circle(5, 5, 2), 1},
        {"touching an edge from inside does not cross", Square(), Circle(5, 5, 5), 1},
        {"across an edge", Square(), Circle(9, 5, 2), 2},
        {"outside", Square(), Circle(20, 5, 2), 0},
        {"outside, within the square's extent diagonally", Square(), Circle(13, 13, 4), 0},
        {"outside, reaching the corner", Square(), Circle(13, 13, 4.3), 2},
        // The Part's case: a circle of radius 5 around a region of size 1.
        {"around a small region", Square(0, 1), Circle(0.5, 0.5, 5), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CAD_GeoCircleRegionTest(row.circle, row.region.record()), row.expected);
    }
}

TEST(CAD_GeoCircleRegionTest, RandomCirclesAnswerByTheirDistanceToTheBoundary)
{
    const Poly star = Star();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-2.0, 22.0), radius(0.2, 8.0);
    int checked = 0, crossing = 0;
    for (int i = 0; i < 400; ++i) {
        const KtGePoint3d c = P(coordinate(random), coordinate(random));
        const double r = radius(random);
        const double d = BoundaryDistance(star.points, c);
        // Near tangency the answer hangs on rounding, so those draws are left out.
        if (std::fabs(d - r) < 0.02)
            continue;
        // Mirrors the rule by distance, not by true intersection: a circle swallowing the whole
        // star is also expected to give 2. That is why this test does not use the curve samples.
        const int expected = r > d ? 2 : InsideByRay(star.points, c.x, c.y) ? 1 : 0;
        ASSERT_EQ(CAD_GeoCircleRegionTest(Circle(c.x, c.y, r), star.record()), expected)
            << c.x << "," << c.y << " r " << r;
        ++checked;
        crossing += expected == 2;
    }
    // Makes sure that the tangency filter left enough circles and that enough of them crossed.
    EXPECT_GT(checked, 300);
    EXPECT_GT(crossing, 50);
}

TEST(CAD_GeoArcRegionTest, ArcsMeetAnEdgeOrTheirStartDecides)
{
    // Only the swept part of the circle counts. About (5, 7) with radius 4 the lower half goes
    // down to y = 3 and stays inside, while the upper half reaches y = 11 and crosses. Radius 8
    // about the centre clears the corners, 7.07 away, so its start (13, 5) decides: outside. The
    // arc about (10, 5) starts at (10, 7) on the edge and gives 1, unlike a segment, where an end
    // on an edge is a crossing.
    const struct {
        const char* name;
        KtGeCircArc2d arc;
        int expected;
    } rows[] = {
        {"inside", Arc(5, 5, 3, 0, kPi), 1},
        // The circle would cross the top edge; the lower half does not.
        {"the half that stays inside", Arc(5, 7, 4, kPi, 2 * kPi), 1},
        {"the half across the top edge", Arc(5, 7, 4, 0, kPi), 2},
        {"outside, curling round a corner", Arc(12, 12, 1.5, 0, 1.5 * kPi), 0},
        // Around the whole square without meeting it: the start lies outside.
        {"around the square", Arc(5, 5, 8, 0, 1.9 * kPi), 0},
        {"from outside in across an edge", Arc(9, 5, 2, 0, kPi), 2},
        // Ends on the right edge: the ends of the arc are no crossing, and
        // its start lies on the boundary.
        {"ending on an edge at both ends", Arc(10, 5, 2, 0.5 * kPi, 1.5 * kPi), 1},
    };
    const Poly square = Square();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CAD_GeoArcRegionTest(row.arc, square.record()), row.expected);
    }
}

TEST(CAD_GeoArcRegionTest, RandomArcsAgainstAStarAnswerAsDenseSamplesDo)
{
    const Poly star = Star();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0.0, 20.0), radius(0.5, 6.0), angle(0.0, 2 * kPi);
    int checked = 0, crossing = 0;
    for (int i = 0; i < 600; ++i) {
        const KtGePoint3d c = P(coordinate(random), coordinate(random));
        // Separate declarators are evaluated in order, so radius, start and sweep are always drawn
        // in this order.
        const double r = radius(random), start = angle(random), sweep = angle(random);
        const KtGeCircArc2d arc = Arc(c.x, c.y, r, start, start + sweep);
        // Traces the same arc as the object above, with t from 0 to 1 over the sweep, so that both
        // methods judge the same curve.
        const auto at = [&](double t) {
            return P(c.x + r * std::cos(start + sweep * t), c.y + r * std::sin(start + sweep * t));
        };
        // Keep clear of the star's points and of grazing the boundary.
        bool doubtful = false;
        // Looks at 201 points of the arc. On the longest arc, 6 * 2 pi or about 37.7, they are
        // some 0.19 apart, so this thins out doubtful arcs but does not prove that the rest are
        // far from a corner.
        for (int k = 0; k <= 200 && !doubtful; ++k) {
            const KtGePoint3d p = at(k / 200.0);
            doubtful = NearestVertex(star, p) < 0.1 || std::fabs(BoundaryDistance(star.points, p)) < 1e-3;
        }
        if (doubtful)
            continue;
        // 4000 steps put the samples less than 0.01 apart on the longest arc, so an arc dipping
        // briefly across an edge is still noticed.
        const int expected = BySamples(star.points, at, 4000);
        ASSERT_EQ(CAD_GeoArcRegionTest(arc, star.record()), expected) << c.x << "," << c.y << " r " << r;
        ++checked;
        crossing += expected == 2;
    }
    // Guards against a filter that skips so much that the comparison means little.
    EXPECT_GT(checked, 200);
    EXPECT_GT(crossing, 40);
}

TEST(CAD_GeoEllipseRegionTest, EllipsesMeetAnEdgeOrTheirStartDecides)
{
    // An ellipse with radii 12 and 9 clears the corners, since (5/12)^2 + (5/9)^2 is about 0.48,
    // less than 1, so its start (17, 5) decides. The lower half from (-3, 0) to (13, 0) stays
    // below the square. The upper half meets x = 10 at y = 3 * sqrt(1 - (5/8)^2), about 2.3, which
    // lies on the right edge.
    const struct {
        const char* name;
        AcGeEllipArc2d ellipse;
        int expected;
    } rows[] = {
        {"inside", Ellipse(5, 5, 4, 2), 1},
        {"across the left and right edges", Ellipse(5, 5, 6, 2), 2},
        {"outside", Ellipse(25, 5, 6, 2), 0},
        {"around the square", Ellipse(5, 5, 12, 9), 0},
        // The upper half of an ellipse wider than the square but below it.
        {"the lower half below the square", Ellipse(5, 0, 8, 3, kPi, 2 * kPi), 0},
        {"the upper half across the side edges", Ellipse(5, 0, 8, 3, 0, kPi), 2},
    };
    const Poly square = Square();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CAD_GeoEllipseRegionTest(row.ellipse, square.record()), row.expected);
    }
}

TEST(CAD_GeoEllipseRegionTest, RandomEllipsesAgainstAStarAnswerAsDenseSamplesDo)
{
    const Poly star = Star();
    std::mt19937 random(13);
    std::uniform_real_distribution<double> coordinate(0.0, 20.0), radius(0.5, 7.0), angle(0.0, 2 * kPi);
    int checked = 0, crossing = 0;
    for (int i = 0; i < 400; ++i) {
        const KtGePoint3d c = P(coordinate(random), coordinate(random));
        // The radii are drawn independently, so the one along the major axis may be the smaller;
        // both orders are tested.
        const double a = radius(random), b = radius(random), turn = angle(random), start = angle(random);
        const double sweep = angle(random);
        // Two unit vectors at right angles, the minor axis a quarter turn counter-clockwise from
        // the major one.
        const AcGeVector2d major(std::cos(turn), std::sin(turn)), minor(-std::sin(turn), std::cos(turn));
        const AcGeEllipArc2d ellipse(AcGePoint2d(c.x, c.y), major, minor, a, b, start, start + sweep);
        const auto at = [&](double t) {
            // u is the ellipse parameter, not the angle seen from the centre; the two differ
            // wherever a and b differ. Sampling by the true angle would give other end points than
            // the object has.
            const double u = start + sweep * t;
            return P(c.x + a * std::cos(u) * major.x + b * std::sin(u) * minor.x,
                c.y + a * std::cos(u) * major.y + b * std::sin(u) * minor.y);
        };
        bool doubtful = false;
        for (int k = 0; k <= 200 && !doubtful; ++k) {
            const KtGePoint3d p = at(k / 200.0);
            // The same filter as for the arcs: near a corner or on the boundary the samples cannot
            // be relied on to settle the answer.
            doubtful = NearestVertex(star, p) < 0.1 || BoundaryDistance(star.points, p) < 1e-3;
        }
        if (doubtful)
            continue;
        const int expected = BySamples(star.points, at, 4000);
        ASSERT_EQ(CAD_GeoEllipseRegionTest(ellipse, star.record()), expected) << c.x << "," << c.y;
        ++checked;
        crossing += expected == 2;
    }
    // Lower floors than for the arcs, as there are fewer draws.
    EXPECT_GT(checked, 100);
    EXPECT_GT(crossing, 30);
}

// ---- Through a view ---------------------------------------------------------------------------

class CAD_GeoRegionTestPolyView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view reads its size from this window, so the rectangles are set before the view is.
        window.client = CRect(0, 0, 100, 100);
        window.window = CRect(0, 0, 100, 100);
        // Looks straight down from z = 200 at the middle of the plan, and with a parallel
        // projection heights do not shift x and y.
        top.SetView(KtGePoint3d(50, 50, 200), KtGePoint3d(50, 50, 0));
        top.SetParallel();
        KtGeExtent plan;
        plan.set(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 100, 0));
        // Fits the view to the 100 x 100 plan, which has the same proportions as the window.
        top.SetView(plan, 1);
        // The square (10, 10)-(40, 40) of the plan in normalised coordinates.
        KtGePoint3d lo, hi;
        top.MapXYZ_WCtoNC(KtGePoint3d(10, 10, 0), lo);
        top.MapXYZ_WCtoNC(KtGePoint3d(40, 40, 0), hi);
        // The mapping may turn an axis round, so the corners are sorted before they form the box.
        // The depth from -2 to 2 leaves room around the plane of the points.
        box = KtGeBox3d(std::min(lo.x, hi.x), std::min(lo.y, hi.y), -2, std::max(lo.x, hi.x), std::max(lo.y, hi.y), 2);
        // The region and the box describe the same square, both in normalised coordinates, while
        // the tested points are given in world coordinates.
        region.points = {P(lo.x, lo.y), P(hi.x, lo.y), P(hi.x, hi.y), P(lo.x, hi.y)};
    }
    // Must stay declared before the view: members are built in this order, and the view is given
    // the window's address.
    FakeViewWindow window;
    KtView top{nullptr, KtView::k3D, nullptr, nullptr, &window};
    KtGeBox3d box;
    Poly region;
};

TEST_F(CAD_GeoRegionTestPolyView, SegmentsInTheViewAgreeOrCross)
{
    // Each segment gets its own answer; if all agree, that is the result, and if they differ, the
    // result is 2. A segment with a NaN end counts as outside, so alone it gives 0, but after an
    // inside segment it gives 2. The repeated point adds a zero-length segment that agrees with
    // the one before it.
    const struct {
        const char* name;
        std::vector<KtGePoint3d> points;
        int expected;
    } rows[] = {
        {"one segment inside", {P(15, 15), P(30, 30)}, 1},
        {"a path inside", {P(15, 15), P(30, 15), P(30, 30)}, 1},
        {"a segment across", {P(15, 15), P(60, 15)}, 2},
        {"outside", {P(60, 60), P(80, 80)}, 0},
        {"a zero-length segment after one inside", {P(15, 15), P(15, 20), P(15, 20)}, 1},
        {"a path leaving the square", {P(20, 20), P(30, 30), P(50, 50), P(60, 60)}, 2},
        {"an end not a number", {P(kNaN, 15), P(30, 30)}, 0},
        {"inside, then an end not a number", {P(15, 15), P(30, 30), P(kNaN, kNaN)}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int n = static_cast<int>(row.points.size());
        // The third argument is tried as 1 and as 0, and the answer must not depend on it.
        EXPECT_EQ(CAD_GeoRegionTestPoly(row.points.data(), n, 1, box, region.record(), &top), row.expected);
        EXPECT_EQ(CAD_GeoRegionTestPoly(row.points.data(), n, 0, box, region.record(), &top), row.expected);
    }
}

TEST_F(CAD_GeoRegionTestPolyView, FewerThanTwoPointsOrNoViewGiveNoAnswer)
{
    const KtGePoint3d one[] = {P(20, 20)};
    const KtGePoint3d two[] = {P(20, 20), P(30, 30)};
    // -1 means that no test was possible and is kept apart from 0, which means outside. Callers
    // that treat the result as a plain truth value would take -1 for a hit.
    EXPECT_EQ(CAD_GeoRegionTestPoly(one, 1, 1, box, region.record(), &top), -1);
    EXPECT_EQ(CAD_GeoRegionTestPoly(one, 0, 0, box, region.record(), &top), -1);
    EXPECT_EQ(CAD_GeoRegionTestPoly(nullptr, 2, 0, box, region.record(), &top), -1);
    EXPECT_EQ(CAD_GeoRegionTestPoly(two, 2, 0, box, region.record(), nullptr), -1);
    // The same two points with a view give an answer, so the call before it fails for want of the
    // view alone.
    EXPECT_EQ(CAD_GeoRegionTestPoly(two, 2, 0, box, region.record(), &top), 1);
}

// ---- Bad input ---------------------------------------------------------------------------------

TEST(CAD_GeoRegion, RegionsOfNoOneOrTwoPointsHoldNothingThatCrossesNoEdge)
{
    const Poly none{{}, {}, true};
    const Poly one{{P(5, 5)}, {}, true};
    const Poly two{{P(0, 0), P(10, 10)}, {}, true};
    // With fewer than two points there is no edge to cross and no area to lie in, so each function
    // must answer 0. Reading a first or last point without checking the count would go wrong for
    // the empty region, whose pointer is null.
    for (const Poly* region : {&none, &one}) {
        EXPECT_EQ(CAD_GeoIsPointInPoly(P(1, 1), region->record()), 0);
        EXPECT_EQ(CAD_GeoSegInPoly(P(1, 1), P(2, 2), region->record()), 0);
        EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(1, 1, 1), region->record()), 0);
        EXPECT_EQ(CAD_GeoArcRegionTest(Arc(1, 1, 1, 0, 1), region->record()), 0);
        EXPECT_EQ(CAD_GeoEllipseRegionTest(Ellipse(1, 1, 2, 1), region->record()), 0);
        EXPECT_EQ(CAD_GeoBoxRegionTest(KtGeBox2d(0, 0, 2, 2), region->record()), 0);
    }
    // A segment region: crossed by a segment across it, a point on it is on
    // its boundary.
    EXPECT_EQ(CAD_GeoSegInPoly(P(0, 10), P(10, 0), two.record()), 2);
    EXPECT_EQ(CAD_GeoIsPointInPoly(P(5, 5), two.record()), 1);
    EXPECT_EQ(CAD_GeoIsPointInPoly(P(5, 6), two.record()), 0);
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(5, 6, 2), two.record()), 2);
}

TEST(CAD_GeoRegion, ZeroLengthEdgesChangeNothing)
{
    // Three edges have no length: at the first corner, at (10, 10), and the closing one from the
    // last point back to the equal first. Dividing by such an edge's length would give NaN, which
    // could spoil a minimum or a parameter; the answers must match those of the plain square.
    Poly doubled{{P(0, 0), P(0, 0), P(10, 0), P(10, 10), P(10, 10), P(0, 10), P(0, 0)}, {}, true};
    EXPECT_EQ(CAD_GeoSegInPoly(P(2, 2), P(8, 8), doubled.record()), 1);
    EXPECT_EQ(CAD_GeoSegInPoly(P(5, 5), P(15, 5), doubled.record()), 2);
    EXPECT_EQ(CAD_GeoSegInPoly(P(12, 0), P(20, 5), doubled.record()), 0);
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(5, 5, 2), doubled.record()), 1);
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(9, 5, 2), doubled.record()), 2);
    EXPECT_EQ(CAD_GeoArcRegionTest(Arc(9, 5, 2, 0, kPi), doubled.record()), 2);
    EXPECT_EQ(CAD_GeoEllipseRegionTest(Ellipse(5, 5, 6, 2), doubled.record()), 2);
    EXPECT_EQ(CAD_GeoEllipseRegionTest(Ellipse(5, 5, 4, 2), doubled.record()), 1);
}

TEST(CAD_GeoRegion, GeometryOrRegionsNotFiniteLieOutside)
{
    const Poly square = Square();
    Poly nanCorner = Square();
    // Replaces the corner (10, 10). Points near (2, 2) are far from it, yet one bad corner makes
    // the whole region hold nothing.
    nanCorner.points[2] = P(kNaN, 10);
    Poly infCorner = Square();
    infCorner.points[2] = P(kInf, kInf);
    // The calls run while the table is being built, and the loop below only compares. An infinite
    // radius needs its own check: it is larger than any edge distance, so the distance rule alone
    // would answer 2 and not 0.
    const struct {
        const char* name;
        int got;
    } rows[] = {
        {"point NaN", CAD_GeoIsPointInPoly(P(kNaN, 5), square.record())},
        {"segment end NaN", CAD_GeoSegInPoly(P(5, 5), P(kNaN, 5), square.record())},
        {"segment start infinite", CAD_GeoSegInPoly(P(kInf, 5), P(5, 5), square.record())},
        {"circle radius NaN", CAD_GeoCircleRegionTest(Circle(5, 5, kNaN), square.record())},
        {"circle radius infinite", CAD_GeoCircleRegionTest(Circle(5, 5, kInf), square.record())},
        {"circle centre NaN", CAD_GeoCircleRegionTest(Circle(kNaN, 5, 1), square.record())},
        {"arc radius NaN", CAD_GeoArcRegionTest(Arc(5, 5, kNaN, 0, 1), square.record())},
        {"ellipse radius NaN", CAD_GeoEllipseRegionTest(Ellipse(5, 5, kNaN, 1), square.record())},
        {"ellipse minor radius NaN", CAD_GeoEllipseRegionTest(Ellipse(5, 5, 2, kNaN), square.record())},
        {"box corner NaN", CAD_GeoBoxRegionTest(KtGeBox2d(1, 1, kNaN, 2), square.record())},
        {"region corner NaN: point", CAD_GeoIsPointInPoly(P(2, 2), nanCorner.record())},
        {"region corner NaN: segment", CAD_GeoSegInPoly(P(2, 2), P(3, 3), nanCorner.record())},
        {"region corner NaN: circle", CAD_GeoCircleRegionTest(Circle(2, 2, 1), nanCorner.record())},
        {"region corner NaN: arc", CAD_GeoArcRegionTest(Arc(2, 2, 1, 0, 1), nanCorner.record())},
        {"region corner NaN: ellipse", CAD_GeoEllipseRegionTest(Ellipse(2, 2, 1, 1), nanCorner.record())},
        {"region corner NaN: polyline", CAD_GeoPolyRegionTest(Square(1, 2).record(), nanCorner.record())},
        {"region corner infinite: point", CAD_GeoIsPointInPoly(P(2, 2), infCorner.record())},
        {"region corner infinite: circle", CAD_GeoCircleRegionTest(Circle(2, 2, 1), infCorner.record())},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.got, 0) << row.name;
}

TEST(CAD_GeoRegion, HugeCornersStillHoldWhatLiesWithinThem)
{
    // The corners are finite, but the side of 2e308 exceeds the largest double, about 1.8e308, so
    // a plain difference of two corners becomes infinite. The answers must not be mistaken for
    // those of a region that is not finite.
    const Poly huge = Square(-1e308, 1e308);
    EXPECT_EQ(CAD_GeoIsPointInPoly(P(0, 0), huge.record()), 1);
    EXPECT_EQ(CAD_GeoSegInPoly(P(-1, 0), P(1, 0), huge.record()), 1);
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(0, 0, 5), huge.record()), 1);
    EXPECT_EQ(CAD_GeoArcRegionTest(Arc(0, 0, 5, 0, 1), huge.record()), 1);
    EXPECT_EQ(CAD_GeoEllipseRegionTest(Ellipse(0, 0, 5, 2), huge.record()), 1);
    EXPECT_EQ(CAD_GeoBoxRegionTest(KtGeBox2d(-1, -1, 1, 1), huge.record()), 1);
    // And a small region against huge geometry.
    const Poly square = Square();
    // The segment's own length overflows too. Either outside or crossing is accepted, but inside
    // would be false, as both ends lie far out.
    const int across = CAD_GeoSegInPoly(P(-1e308, 5), P(1e308, 5), square.record());
    EXPECT_TRUE(across == 0 || across == 2);
    // The radius is huge but finite, so the normal distance rule holds and gives 2, unlike the
    // infinite radius above.
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(5, 5, 1e308), square.record()), 2);
}

TEST(CAD_GeoRegion, HundredThousandPointRegionsAndPolylines)
{
    // A circle of radius 10 about the origin cut into 100,000 edges.
    Poly round;
    // With this many edges the chords sag less than 1e-8 below the true circle, so the margins of
    // 0.01 used below decide clearly.
    for (int i = 0; i < 100000; ++i)
        round.points.push_back(P(10 * std::cos(2 * kPi * i / 100000), 10 * std::sin(2 * kPi * i / 100000)));
    EXPECT_EQ(CAD_GeoIsPointInPoly(P(9.99, 0.01), round.record()), 1);
    EXPECT_EQ(CAD_GeoIsPointInPoly(P(10.01, 0), round.record()), 0);
    EXPECT_EQ(CAD_GeoSegInPoly(P(0, 0), P(20, 1), round.record()), 2);
    EXPECT_EQ(CAD_GeoSegInPoly(P(-5, -5), P(5, 5), round.record()), 1);
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(0, 0, 9.99), round.record()), 1);
    EXPECT_EQ(CAD_GeoCircleRegionTest(Circle(0, 0, 10.01), round.record()), 2);
    // The corners of the box 7 are 7 * sqrt(2), about 9.90, from the origin and inside radius 10;
    // those of the box 7.1 are about 10.04 away and stick out.
    EXPECT_EQ(CAD_GeoBoxRegionTest(KtGeBox2d(-7, -7, 7, 7), round.record()), 1);
    EXPECT_EQ(CAD_GeoBoxRegionTest(KtGeBox2d(-7.1, -7.1, 7.1, 7.1), round.record()), 2);
    // A polyline of 100,000 points zigzagging inside the square, once with
    // its last point outside.
    Poly zigzag{{}, {}, false};
    // x climbs from 1 to just under 9 while y jumps between 8 and 2, so each chord stays inside
    // and none can end the search early.
    for (int i = 0; i < 100000; ++i)
        zigzag.points.push_back(P(1 + 8.0 * i / 100000, i % 2 ? 2 : 8));
    EXPECT_EQ(CAD_GeoPolyRegionTest(zigzag.record(), Square().record()), 1);
    // Only the last chord now leaves, meeting the right edge near (10, 7), so the answer is right
    // only if the scan goes on to the very end.
    zigzag.points.back() = P(12, 5);
    EXPECT_EQ(CAD_GeoPolyRegionTest(zigzag.record(), Square().record()), 2);
}

} // namespace
