// Curve tessellation: where the points of arcs, circles, ellipses and Bezier segments go, their chord error, and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeTessellate.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// A tolerance of 0 asks for equal coordinates, which the tests use for untouched output and exact
// end points.
void expectNear(const AcGePoint3d& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

// Points of a bulge arc: the polyline code cuts a sweep theta into
// floor(|theta| / (3pi/4) * n + 1) chords (at least 2), so no chord spans
// more than (3pi/4) / n.
int pointsForSweep(double theta, int n)
{
    // A half circle with n 36 gives 4/3 * 36 + 1 = 49 chords and so 50 points. A sweep of 3.0 with
    // n 1 gives 2.27, cut to 2 chords and 3 points.
    int segments = static_cast<int>(std::floor(std::fabs(theta) / (3 * kPi / 4) * n + 1));
    return (segments < 2 ? 2 : segments) + 1;
}

// The largest distance from a chord's midpoint to the circle, and the
// largest distance of a point from it.
void circleErrors(const std::vector<KtGePoint3d>& pts, const AcGePoint2d& c, double r, double& chord, double& on)
{
    chord = on = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        on = std::fmax(on, std::fabs(std::hypot(pts[i].x - c.x, pts[i].y - c.y) - r));
        if (i + 1 < pts.size()) {
            // The midpoint is where a chord lies farthest inside its circle, so the radius less
            // its distance from the centre is the chord's error.
            double mx = (pts[i].x + pts[i + 1].x) / 2, my = (pts[i].y + pts[i + 1].y) / 2;
            chord = std::fmax(chord, r - std::hypot(mx - c.x, my - c.y));
        }
    }
}

TEST(KtGeTessellate, ArcPointsAndZ)
{
    KtGeCircArc2d quarter({0, 0}, 1, 0.0, kPi / 2, {1, 0}, false);
    // The heights are set beforehand because MakeArc writes x and y and leaves z as it finds it.
    std::vector<KtGePoint3d> pts = {{0, 0, 4}, {0, 0, 5}, {0, 0, 6}};
    ASSERT_TRUE(KtGeTessellate::MakeArc(quarter, pts.data(), 3));
    expectNear(pts[0], 1, 0, 4);
    expectNear(pts[1], std::cos(kPi / 4), std::sin(kPi / 4), 5);
    expectNear(pts[2], 0, 1, 6);

    // The ends are 2 apart and bulge -1 is a half circle, so the centre is (1,0), the radius 1 and
    // the middle point (1,1).
    KtGeCircArc2d clockwise({0, 0}, {2, 0}, -1.0);
    std::vector<KtGePoint3d> cw(3);
    ASSERT_TRUE(KtGeTessellate::MakeArc(clockwise, cw.data(), 3));
    // A negative bulge walks clockwise, over the top.
    expectNear(cw[1], 1, 1, 0);

    // The arc covers just 1.0 to 2.0 radians, but MakeCircle ignores that and goes all the way
    // round from angle 0. Five points make four quarter steps, the last one repeating the first.
    KtGeCircArc2d circle({1, 1}, 2, 1.0, 2.0, {1, 0}, false);
    std::vector<KtGePoint3d> ring(5);
    ASSERT_TRUE(KtGeTessellate::MakeCircle(circle, ring.data(), 5));
    expectNear(ring[0], 3, 1, 0);
    expectNear(ring[1], 1, 3, 0);
    expectNear(ring[2], -1, 1, 0);
    expectNear(ring[3], 1, -1, 0);
    expectNear(ring[4], 3, 1, 0);
}

TEST(KtGeTessellate, ArcChordErrorFollowsTheBulgeCount)
{
    struct Case {
        std::string name;
        KtGeCircArc2d arc;
        int n;
    };
    const std::vector<Case> cases = {
        {"full circle", KtGeCircArc2d({3, -2}, 5), 36},
        {"half circle", KtGeCircArc2d({0, 0}, {10, 0}, 1.0), 36},
        {"small clockwise arc", KtGeCircArc2d({0, 0}, {1, 1}, -0.2), 36},
        {"large radius", KtGeCircArc2d({1e4, 1e4}, 250.0, 0.3, 4.0, {1, 0}, false), 12},
        {"coarse", KtGeCircArc2d({0, 0}, 1, 0.0, 3.0, {1, 0}, false), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double theta = double(c.arc.IncludedAng());
        int count = pointsForSweep(theta, c.n);
        std::vector<KtGePoint3d> pts(count);
        ASSERT_TRUE(KtGeTessellate::MakeArc(c.arc, pts.data(), count));
        double r = c.arc.Radius(), chord, on;
        circleErrors(pts, c.arc.Center(), r, chord, on);
        EXPECT_LE(on, 1e-12 * r);
        // An error of r * (1 - cos(h/2)) belongs to a chord of angle h, and h is at most (3pi/4) /
        // n. For radius 5 and n 36 that is about 0.0027. The small extra terms below allow for
        // rounding.
        double bound = r * (1 - std::cos((3 * kPi / 4) / c.n / 2));
        EXPECT_LE(chord, bound * (1 + 1e-9) + 1e-12 * r);
        // Even spacing: every chord has the same error.
        double even = r * (1 - std::cos(std::fabs(theta) / (count - 1) / 2));
        // With uneven steps the longest chord would exceed this value, so the largest error is
        // enough to test the spacing.
        EXPECT_NEAR(chord, even, 1e-9 * r);
        EXPECT_NEAR(pts.front().x, c.arc.StartPoint().x, 1e-9 * r);
        EXPECT_NEAR(pts.back().y, c.arc.EndPoint().y, 1e-9 * r);
    }
}

TEST(KtGeTessellate, EllipticalArcCases)
{
    std::vector<KtGePoint3d> pts(2);
    // The second point is the end of the major axis, not a vector: it lies 2 from the centre, and
    // the ratio 0.5 makes the minor radius 1.
    ASSERT_TRUE(KtGeTessellate::MakeEllipticalArc({0, 0, 5}, {2, 0, 5}, 0.5, 0, kPi / 2, pts.data(), 2));
    expectNear(pts[0], 2, 0, 5);
    expectNear(pts[1], 0, 1, 5);

    // The 9s are marks: a refused call must return false and leave the output as it was.
    std::vector<KtGePoint3d> untouched(4, KtGePoint3d(9, 9, 9));
    // Refused in turn: a ratio that is too small, a negative ratio, a major axis of almost no
    // length, a count of 0, and a ratio that is not a number.
    EXPECT_FALSE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {2, 0, 0}, 0.005, 0, 1, untouched.data(), 4));
    EXPECT_FALSE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {2, 0, 0}, -0.5, 0, 1, untouched.data(), 4));
    EXPECT_FALSE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {0, 0, 5e-7}, 0.5, 0, 1, untouched.data(), 4));
    EXPECT_FALSE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {2, 0, 0}, 0.5, 0, 1, untouched.data(), 0));
    EXPECT_FALSE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {2, 0, 0}, std::nan(""), 0, 1, untouched.data(), 4));
    for (const auto& p : untouched)
        expectNear(p, 9, 9, 9, 0);

    // start = end draws the whole ellipse, ending exactly where it began.
    std::vector<KtGePoint3d> full(9);
    ASSERT_TRUE(KtGeTessellate::MakeEllipticalArc({1, 1, 0}, {1, 4, 0}, 0.5, 0.3, 0.3, full.data(), 9));
    // Compared without a tolerance: computing the last point from an angle one turn further on
    // could round differently and leave a gap.
    EXPECT_EQ(full.back().x, full.front().x);
    EXPECT_EQ(full.back().y, full.front().y);

    // The geometric start angle is met: the first point lies in that direction.
    std::vector<KtGePoint3d> arc(7);
    const double start = 0.6, end = 2.0;
    // The angles are directions seen from the centre, not ellipse parameters. With ratio 0.4 the
    // direction 0.6 belongs to the parameter atan(tan(0.6) / 0.4), about 1.04, so using 0.6 as the
    // parameter would miss it.
    ASSERT_TRUE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {3, 0, 0}, 0.4, start, end, arc.data(), 7));
    EXPECT_NEAR(std::atan2(arc.front().y, arc.front().x), start, 1e-12);
    EXPECT_NEAR(std::atan2(arc.back().y, arc.back().x), end, 1e-12);
}

// Largest deviation of the points from the ellipse equation, and the
// largest gap between a chord's midpoint and the curve point half a step on,
// which for a chord of parameter step h is (1 - cos(h/2)) times that point's
// distance from the centre.
void ellipseErrors(const std::vector<KtGePoint3d>& pts, const KtGeEllipArc3d& e, double h, double& on, double& gap)
{
    AcGeVector3d M = e.majorAxis(), m = e.minorAxis();
    double a = e.majorRadius(), b = e.minorRadius();
    on = gap = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        AcGeVector3d w = pts[i] - e.center();
        // Coordinates along the two axes, each divided by its radius, turn the ellipse into the
        // unit circle, so the distance from 1 is the error. This needs axis vectors of length 1.
        double u = w.dotProduct(M) / a, v = w.dotProduct(m) / b;
        on = std::fmax(on, std::fabs(std::sqrt(u * u + v * v) - 1));
        if (i + 1 < pts.size()) {
            AcGePoint3d mid((pts[i].x + pts[i + 1].x) / 2, (pts[i].y + pts[i + 1].y) / 2, (pts[i].z + pts[i + 1].z) / 2);
            // Takes the curve at parameter (i + 0.5) * h, so the ellipse must start at parameter 0
            // and the points must be h apart.
            gap = std::fmax(gap, mid.distanceTo(e.evalPoint((i + 0.5) * h)));
        }
    }
}

TEST(KtGeTessellate, EllipseChordError)
{
    // Points evenly spaced in parameter; each chord sags by at most a (1 - cos(h/2)).
    struct Case {
        std::string name;
        double a, ratio, alpha;
        int n;
    };
    for (const Case& c : std::vector<Case>{{"round", 2, 0.9, 0.0, 72}, {"flat, turned", 10, 0.05, 1.1, 72},
             {"fine", 1, 0.5, -2.0, 500}}) {
        SCOPED_TRACE(c.name);
        // The minor axis is the major one turned by a quarter, which keeps the two perpendicular
        // for any alpha.
        KtGeEllipArc3d e(AcGePoint3d(1, 2, 0), AcGeVector3d(std::cos(c.alpha), std::sin(c.alpha), 0),
            AcGeVector3d(-std::sin(c.alpha), std::cos(c.alpha), 0), c.a, c.a * c.ratio, 0.0, kTwoPi);
        std::vector<KtGePoint3d> pts(c.n);
        ASSERT_TRUE(KtGeTessellate::MakeEllipse(e, pts.data(), c.n));
        // The last point repeats the first, so n points make n - 1 steps. For 72 points h is about
        // 0.0885, and with major radius 2 the gap may be about 0.00196.
        double h = kTwoPi / (c.n - 1), on, gap;
        ellipseErrors(pts, e, h, on, gap);
        EXPECT_LE(on, 1e-12);
        EXPECT_LE(gap, c.a * (1 - std::cos(h / 2)) * (1 + 1e-6) + 1e-12 * c.a);
        EXPECT_NEAR(pts.front().x, pts.back().x, 1e-12 * c.a);
    }
}

TEST(KtGeTessellate, PlatformEllipses)
{
    // A clockwise platform arc: parameters are read the other way round.
    AcGeEllipArc2d cw({0, 0}, {1, 0}, {0, -1}, 2, 1, 0.0, kPi / 2);
    ASSERT_TRUE(cw.isClockWise());
    std::vector<KtGePoint3d> pts(3);
    ASSERT_TRUE(KtGeTessellate::MakeEllipse(cw, pts.data(), 3));
    expectNear(pts[0], 0, -1, 0, 1e-12);
    expectNear(pts[2], 2, 0, 0, 1e-12);

    AcGeEllipArc2d ccw({1, 1}, {0, 1}, {-1, 0}, 3, 1.5, 0.5, 2.5);
    std::vector<KtGePoint3d> arc(9);
    ASSERT_TRUE(KtGeTessellate::MakeEllipse(ccw, arc.data(), 9));
    AcGePoint2d s = ccw.startPoint(), e = ccw.endPoint();
    expectNear(arc.front(), s.x, s.y, 0, 1e-12);
    expectNear(arc.back(), e.x, e.y, 0, 1e-12);

    // For a 3D ellipse the heights come from the ellipse, here 7, not from what the array held.
    KtGeEllipArc3d lifted(AcGePoint3d(0, 0, 7), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2, 1, kPi / 2, kPi);
    ASSERT_TRUE(KtGeTessellate::MakeEllipse(lifted, pts.data(), 3));
    expectNear(pts[0], 0, 1, 7, 1e-12);
    expectNear(pts[2], -2, 0, 7, 1e-12);

    AcGeEllipArc2d degenerate({0, 0}, {1, 0}, {0, 1}, 0, 0);
    EXPECT_FALSE(KtGeTessellate::MakeEllipse(degenerate, pts.data(), 3));
}

TEST(KtGeTessellate, ThreePointEllipse)
{
    std::vector<KtGePoint3d> pts(4);
    // The first two points are the ends of a diameter and the third sets the other half axis. The
    // walk starts at the second point, and four points make four quarter steps: unlike the ellipse
    // object overload, the start is not repeated at the end.
    ASSERT_TRUE(KtGeTessellate::MakeEllipse({-2, 0, 0}, {2, 0, 0}, {0, 1, 0}, false, pts.data(), 4));
    expectNear(pts[0], 2, 0, 0);
    expectNear(pts[1], 0, 1, 0);
    expectNear(pts[2], -2, 0, 0);
    expectNear(pts[3], 0, -1, 0);
    // Exchanged ends: the walk starts at pi, giving the same points in the same order.
    ASSERT_TRUE(KtGeTessellate::MakeEllipse({2, 0, 0}, {-2, 0, 0}, {0, 1, 0}, false, pts.data(), 4));
    expectNear(pts[0], 2, 0, 0);
    expectNear(pts[1], 0, 1, 0);
    expectNear(pts[2], -2, 0, 0);
    expectNear(pts[3], 0, -1, 0);

    std::vector<KtGePoint3d> keep(4, KtGePoint3d(9, 9, 9));
    EXPECT_FALSE(KtGeTessellate::MakeEllipse({-2, 0, 0}, {2, 0, 0}, {1, 0, 0}, false, keep.data(), 4)) << "p3 on the line";
    EXPECT_FALSE(KtGeTessellate::MakeEllipse({1, 1, 0}, {1, 1, 0}, {0, 1, 0}, false, keep.data(), 4)) << "no diameter";
    // A half width of 0.01 against 2 is a ratio of 0.005, the same value MakeEllipticalArc refuses
    // above.
    EXPECT_FALSE(KtGeTessellate::MakeEllipse({-2, 0, 0}, {2, 0, 0}, {0, 0.01, 0}, false, keep.data(), 4)) << "too flat";
    EXPECT_FALSE(KtGeTessellate::MakeEllipse({-2, 0, 0}, {2, 0, 0}, {0, 1, 0}, false, keep.data(), 0));
    expectNear(keep[0], 9, 9, 9, 0);
}

TEST(KtGeTessellate, ObliqueEllipsePassesTheThirdPoint)
{
    // None of these points lies straight above or below the centre, so a right-angled half axis
    // would not do.
    for (AcGePoint3d p3 : {AcGePoint3d(1, 1, 0), AcGePoint3d(-1.5, 1, 0), AcGePoint3d(-1, -2, 0), AcGePoint3d(0.5, -1, 0)}) {
        SCOPED_TRACE(p3.x);
        const int n = 720;
        std::vector<KtGePoint3d> pts(n);
        ASSERT_TRUE(KtGeTessellate::MakeEllipse({-2, 0, 0}, {2, 0, 0}, p3, true, pts.data(), n));
        double best = 1e9;
        for (const auto& p : pts)
            best = std::fmin(best, std::hypot(p.x - p3.x, p.y - p3.y));
        // The points are 2pi / 720, about 0.0087, apart in parameter, so one comes close to p3
        // although none has to hit it.
        EXPECT_LT(best, 0.02) << "the outline reaches p3";
        expectNear(pts[0], 2, 0, 0);
        // n is even, so index n / 2 is exactly half a turn on, at the first point given.
        expectNear(pts[n / 2], -2, 0, 0, 1e-9);
    }
}

TEST(KtGeTessellate, Bezier)
{
    const AcGePoint3d p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 2);
    std::vector<KtGePoint3d> two(2);
    ASSERT_TRUE(KtGeTessellate::MakeBezier(p0, p1, p2, p3, two.data(), 2));
    // The ends must equal the outer control points exactly, so that joined segments meet without a
    // gap.
    expectNear(two[0], 0, 0, 0, 0);
    expectNear(two[1], 4, 0, 2, 0);

    std::vector<KtGePoint3d> three(3);
    ASSERT_TRUE(KtGeTessellate::MakeBezier(p0, p1, p2, p3, three.data(), 3));
    // At t = 1/2 the four weights are 1, 3, 3 and 1 over 8, which gives (2, 1.5, 0.625).
    expectNear(three[1], (0 + 3 + 9 + 4) / 8.0, (0 + 6 + 6 + 0) / 8.0, (0 + 0 + 3 + 2) / 8.0);

    // Against the Bernstein form.
    std::vector<KtGePoint3d> many(11);
    ASSERT_TRUE(KtGeTessellate::MakeBezier(p0, p1, p2, p3, many.data(), 11));
    for (int j = 0; j < 11; ++j) {
        double t = j / 10.0, s = 1 - t;
        // The weight of p0 is left out because p0 is the origin and adds nothing.
        double b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
        expectNear(many[j], b1 * 1 + b2 * 3 + b3 * 4, b1 * 2 + b2 * 2, b2 * 1 + b3 * 2, 1e-12);
    }
}

TEST(KtGeTessellate, CountsOfZeroAndOne)
{
    KtGeCircArc2d arc({0, 0}, 1, 0.5, 1.0, {1, 0}, false);
    KtGePoint3d one(9, 9, 9);
    // Here a count of 0 succeeds and writes nothing, while the elliptical arc and the three-point
    // ellipse refuse it.
    EXPECT_TRUE(KtGeTessellate::MakeArc(arc, &one, 0));
    expectNear(one, 9, 9, 9, 0);
    // A single point is the start of the curve; the step must not be found by dividing by the
    // count less one, which is 0 here.
    EXPECT_TRUE(KtGeTessellate::MakeArc(arc, &one, 1));
    expectNear(one, std::cos(0.5), std::sin(0.5), 9);
    EXPECT_TRUE(KtGeTessellate::MakeCircle(arc, &one, 1));
    // The arc starts at 0.5, but the circle starts at angle 0. The height 9 is still the one set
    // at the top, as neither call writes z.
    expectNear(one, 1, 0, 9);
    EXPECT_TRUE(KtGeTessellate::MakeBezier({1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {5, 5, 5}, &one, 1));
    // Bezier points are written with their height, so the 9 is replaced by 3.
    expectNear(one, 1, 2, 3, 0);
    EXPECT_TRUE(KtGeTessellate::MakeEllipticalArc({0, 0, 0}, {2, 0, 0}, 0.5, 0.0, 1.0, &one, 1));
    expectNear(one, 2, 0, 0);
    EXPECT_TRUE(KtGeTessellate::MakeEllipse({-2, 0, 0}, {2, 0, 0}, {0, 1, 0}, false, &one, 1));
    expectNear(one, 2, 0, 0);
}

} // namespace
