// Normal feet and offset-curve crossings: feet from closed forms (a circle's
// radial foot, a line's projection, an ellipse's axis vertices), settling
// refused for what cannot settle; crossings of offset lines, arcs and
// ellipses with lines, circles, ellipses and each other, checked against
// closed forms and, for the numeric cases, by a second method (the distance
// to the base ellipse by dense sampling).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeCurveCurveInt.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeOffsetCurve.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The distance from p to the ellipse a cos t, b sin t by 200,000 samples and
// a local golden-section polish: independent of the offset code.
double DistanceToEllipse(double a, double b, const AcGePoint2d& p)
{
    const auto d = [&](double t) { return std::hypot(a * std::cos(t) - p.x, b * std::sin(t) - p.y); };
    constexpr int n = 200000;
    double best = 0.0, bestD = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        if (d(t) < bestD)
            bestD = d(t), best = t;
    }
    double lo = best - 2 * kPi / n, hi = best + 2 * kPi / n;
    for (int i = 0; i < 100; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (d(m1) < d(m2))
            hi = m2;
        else
            lo = m1;
    }
    return d((lo + hi) / 2);
}

TEST(GeNormalPoint, FeetFromClosedForms)
{
    const AcGeCircArc2d circle(AcGePoint2d(1, 2), 3);
    const AcGeLine2d line(AcGePoint2d(0, 0), AcGeVector2d(2, 1));
    const AcGeEllipArc2d ellipse(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), 2, 1, 0, 2 * kPi);
    struct Case {
        const char* what;
        const AcGeCurve2d* curve;
        AcGePoint2d p;
        double start;
        AcGePoint2d foot;
    } cases[] = {
        {"circle", &circle, {1 + 6, 2 + 8}, 0.5, {1 + 3 * 0.6, 2 + 3 * 0.8}},
        {"circle, point inside", &circle, {1 - 0.3, 2 - 0.4}, 3.5, {1 - 1.8, 2 - 2.4}},
        {"line", &line, {0, 5}, 0.0, {2, 1}},
        {"ellipse, minor vertex", &ellipse, {0, 5}, 1.3, {0, 1}},
        {"ellipse, major vertex", &ellipse, {-7, 0}, 3.0, {-2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double t = c.start;
        ASSERT_TRUE(c.curve->getNormalPoint(c.p, t));
        const AcGePoint2d foot = c.curve->evalPoint(t);
        EXPECT_NEAR(foot.x, c.foot.x, 1e-9);
        EXPECT_NEAR(foot.y, c.foot.y, 1e-9);
    }
}

TEST(GeNormalPoint, WhatCannotSettleIsRefusedWithTheParameterUntouched)
{
    const AcGeCircArc2d circle(AcGePoint2d(0, 0), 1);
    // A quarter arc: both feet from (-5, 5), at 3pi/4 and 7pi/4, lie off it.
    const AcGeCircArc2d quarter(AcGePoint2d(0, 0), 1, 0, kPi / 2);
    const AcGeLineSeg2d seg(AcGePoint2d(0, 0), AcGePoint2d(1, 0));
    const double nan = std::nan("");
    struct Case {
        const char* what;
        const AcGeCurve2d* curve;
        AcGePoint2d p;
        double start;
    } cases[] = {
        {"a point that is not a number", &circle, {nan, 0}, 0.0},
        {"a start that is not a number", &circle, {3, 0}, nan},
        {"a point at infinity", &circle, {INFINITY, 1}, 0.0},
        {"a foot off the arc", &quarter, {-5, 5}, 0.7},
        {"a foot off the segment", &seg, {4, 3}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double t = c.start;
        EXPECT_FALSE(c.curve->getNormalPoint(c.p, t));
        if (std::isnan(c.start))
            EXPECT_TRUE(std::isnan(t));
        else
            EXPECT_EQ(t, c.start);
    }
}

TEST(GeOffsetIntersections, OffsetLinesAndArcsMeetAtTheirClosedFormPoints)
{
    // y = 0 run towards +x, offset 1 to its left: y = 1.
    const AcGeOffsetCurve2d up(AcGeLine2d(AcGePoint2d(0, 0), AcGeVector2d(1, 0)), 1.0);
    // Counter-clockwise circle of radius 2 offset 0.5 inwards: radius 1.5.
    const AcGeOffsetCurve2d inner(AcGeCircArc2d(AcGePoint2d(0, 0), 2), 0.5);
    // Clockwise circle of radius 1 about (3, 0) offset 1: outwards, radius 2.
    const AcGeOffsetCurve2d outer(AcGeCircArc2d(AcGePoint2d(3, 0), 1, 0, 2 * kPi, AcGeVector2d(1, 0), true), 1.0);
    const AcGeLine2d xAxis(AcGePoint2d(-9, 0), AcGeVector2d(1, 0));
    const AcGeLine2d vertical(AcGePoint2d(3, -9), AcGeVector2d(0, 1));
    const double h = std::sqrt(1.5 * 1.5 - 1.0);
    // Circles of radii 1.5 about 0 and 2 about (3, 0): x = (9 + 2.25 - 4) / 6.
    const double cx = (9 + 2.25 - 4) / 6, cy = std::sqrt(2.25 - cx * cx);
    struct Case {
        const char* what;
        const AcGeCurve2d* a;
        const AcGeCurve2d* b;
        std::vector<AcGePoint2d> want;
    } cases[] = {
        {"offset line and line", &up, &vertical, {{3, 1}}},
        {"line and offset line", &vertical, &up, {{3, 1}}},
        {"offset circle and line", &inner, &xAxis, {{-1.5, 0}, {1.5, 0}}},
        {"offset circle and offset line", &inner, &up, {{-h, 1}, {h, 1}}},
        {"offset circle and offset circle", &inner, &outer, {{cx, cy}, {cx, -cy}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AcGeCurveCurveInt2d ints(*c.a, *c.b);
        ASSERT_EQ(ints.numIntPoints(), static_cast<int>(c.want.size()));
        for (const AcGePoint2d& w : c.want) {
            bool found = false;
            for (int i = 0; i < ints.numIntPoints(); ++i)
                found = found || ints.intPoint(i).distanceTo(w) < 1e-9;
            EXPECT_TRUE(found) << w.x << "," << w.y;
        }
        // The parameters name the points on both curves.
        for (int i = 0; i < ints.numIntPoints(); ++i) {
            double s = 0, t = 0;
            ASSERT_TRUE(ints.getIntParams(i, s, t));
            EXPECT_LT(c.a->evalPoint(s).distanceTo(ints.intPoint(i)), 1e-9);
            EXPECT_LT(c.b->evalPoint(t).distanceTo(ints.intPoint(i)), 1e-9);
        }
    }
}

TEST(GeOffsetIntersections, AnOffsetEllipseMeetsLinesCirclesEllipsesAndOffsetCurves)
{
    const double a = 2, b = 1, d = 0.2;
    const AcGeEllipArc2d base(AcGePoint2d(0, 0), AcGeVector2d(1, 0), AcGeVector2d(0, 1), a, b, 0, 2 * kPi);
    // Counter-clockwise: the offset to the left is inwards.
    const AcGeOffsetCurve2d off(base, d);
    const AcGeLine2d xAxis(AcGePoint2d(-9, 0), AcGeVector2d(1, 0));
    const AcGeLine2d yAxis(AcGePoint2d(0, -9), AcGeVector2d(0, 1));
    {
        const AcGeCurveCurveInt2d ints(off, xAxis);
        ASSERT_EQ(ints.numIntPoints(), 2);
        EXPECT_NEAR(std::fabs(ints.intPoint(0).x), a - d, 1e-9);
        EXPECT_NEAR(std::fabs(ints.intPoint(1).x), a - d, 1e-9);
        EXPECT_NEAR(ints.intPoint(0).x + ints.intPoint(1).x, 0, 1e-9);
    }
    {
        const AcGeCurveCurveInt2d ints(yAxis, off);
        ASSERT_EQ(ints.numIntPoints(), 2);
        EXPECT_NEAR(std::fabs(ints.intPoint(0).y), b - d, 1e-9);
        EXPECT_NEAR(ints.intPoint(0).y + ints.intPoint(1).y, 0, 1e-9);
    }
    // With a circle, an ellipse, an offset circle and a second offset
    // ellipse: every point lies d from the base ellipse and on the other.
    const AcGeCircArc2d circle(AcGePoint2d(1, 1), 1);
    const AcGeEllipArc2d tilted(AcGePoint2d(0.5, 0), AcGeVector2d(0, 1), AcGeVector2d(-1, 0), 1.5, 0.6, 0, 2 * kPi);
    const AcGeOffsetCurve2d offCircle(AcGeCircArc2d(AcGePoint2d(1, -1), 1.2), -0.1);
    const AcGeOffsetCurve2d offTilted(tilted, 0.1);
    struct Case {
        const char* what;
        const AcGeCurve2d* other;
        int count;
    } cases[] = {{"circle", &circle, 2}, {"ellipse", &tilted, 4}, {"offset circle", &offCircle, 2},
        {"offset ellipse", &offTilted, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int order = 0; order < 2; ++order) {
            const AcGeCurveCurveInt2d ints =
                order == 0 ? AcGeCurveCurveInt2d(off, *c.other) : AcGeCurveCurveInt2d(*c.other, off);
            ASSERT_EQ(ints.numIntPoints(), c.count);
            for (int i = 0; i < ints.numIntPoints(); ++i) {
                const AcGePoint2d p = ints.intPoint(i);
                EXPECT_NEAR(DistanceToEllipse(a, b, p), d, 1e-8);
                EXPECT_LT(c.other->distanceTo(p), 1e-8);
            }
        }
    }
    // Two offsets of one ellipse never meet.
    const AcGeOffsetCurve2d further(base, 0.4);
    EXPECT_EQ(AcGeCurveCurveInt2d(off, further).numIntPoints(), 0);
    // An arc offset through its centre leaves no curve to meet.
    const AcGeOffsetCurve2d gone(AcGeCircArc2d(AcGePoint2d(0, 0), 1), 1.5);
    EXPECT_EQ(AcGeCurveCurveInt2d(gone, xAxis).numIntPoints(), 0);
}

} // namespace
