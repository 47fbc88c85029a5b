// Ellipse arc lengths against an independent reference: an adaptive
// Gauss-Legendre quadrature of the speed carried out in long double, on flat
// ellipses and short sweeps where a closed form differences large terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "geometry/ge/AcGeEllipArc.h"
#include "tests/support/geometry/GeArcLengthReference.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

double relative(double v, long double ref) { return double(fabsl((long double)v - ref) / fabsl(ref)); }

double arcLength(double a, double b, double t0, double t1)
{
    AcGeEllipArc3d e(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, a, b, 0.0, kTwoPi);
    return e.length(t0, t1);
}

struct FlatArc {
    const char* name;
    double a, b, t0, t1;
    double published; // the closed form evaluated in 50-digit arithmetic; 0 when none
};

// Arcs where the closed form loses its digits: beside the flattest point of
// very flat ellipses, over short sweeps.
const FlatArc kFlatArcs[] = {
    {"NearHalfTurnOfFlat", 40, 0.8, 3.151, 3.161, 0.009903471343977938304141077},
    {"StartOfFlat", 1, 0.02, 0.0, 0.01, 2.080424980557974415955586e-4},
    {"ShortOfFlat", 30.67, 0.0744, 0.02085, 0.02710, 0.004618846153711238661669418},
    {"TallAtQuarter", 0.02, 1, 1.5608, 1.5808, 0},
    {"ThousandthOverMicroSweep", 5, 0.005, 3.1415925, 3.1415935, 0},
    {"ThousandthAcrossFlatPoint", 5, 0.005, -0.003, 0.002, 0},
};

TEST(GeEllipseLength, FlatArcsWithinRounding)
{
    for (const FlatArc& c : kFlatArcs) {
        SCOPED_TRACE(c.name);
        long double ref = GeEllipseArcLengthReference(c.a, c.b, c.t0, c.t1);
        if (c.published != 0) {
            EXPECT_LE(relative(c.published, ref), 2e-15) << "the reference itself";
        }
        EXPECT_LE(relative(arcLength(c.a, c.b, c.t0, c.t1), ref), 1e-12);
        EXPECT_LE(relative(arcLength(c.a, c.b, c.t1, c.t0), ref), 1e-12);
    }
}

// A deterministic set of arcs from round to b/a = 0.001 and sweeps from a
// full turn down to 1e-6, either axis the longer.
TEST(GeEllipseLength, RandomFlatAndShortArcsWithinRounding)
{
    uint64_t state = 0x2545F4914F6CDD1DULL;
    auto uniform = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / 9007199254740992.0;
    };
    double worst = 0;
    int misses = 0;
    for (int i = 0; i < 20000; ++i) {
        double a = 0.1 * std::pow(1000.0, uniform());
        double b = a * std::pow(0.001, uniform());
        if (i % 3 == 0)
            std::swap(a, b);
        double t0 = -10.0 + 20.0 * uniform();
        double sweep = kTwoPi * std::pow(1e-6 / kTwoPi, uniform());
        double t1 = t0 + sweep;
        double err = relative(arcLength(a, b, t0, t1), GeEllipseArcLengthReference(a, b, t0, t1));
        if (err > 1e-12) {
            ++misses;
            std::printf("a %.17g b %.17g t %.17g..%.17g off by %.3g\n", a, b, t0, t1, err);
        }
        worst = std::max(worst, err);
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LE(worst, 1e-12);
}

// Whole ellipses and many turns against the quadrature of one turn.
TEST(GeEllipseLength, WholeTurnsAgainstQuadrature)
{
    const double radii[][2] = {{1, 1e-3}, {3, 2}, {40, 0.8}, {0.5, 7}, {1, 0.999999}};
    for (const auto& r : radii) {
        SCOPED_TRACE(r[0]);
        long double turn = GeEllipseArcLengthReference(r[0], r[1], 0, kTwoPi);
        AcGeEllipArc3d e(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, r[0], r[1], 0.7,
            0.7 + kTwoPi);
        EXPECT_LE(relative(e.length(), turn), 1e-14);
        EXPECT_LE(relative(arcLength(r[0], r[1], -2.0, -2.0 + 3 * kTwoPi), 3 * turn), 1e-14);
    }
    // A segment walked there and back: four times its half length per turn.
    EXPECT_DOUBLE_EQ(arcLength(2.5, 0.0, 0.3, 0.3 + kTwoPi), 10.0);
    EXPECT_NEAR(arcLength(2.5, 0.0, 0.0, kTwoPi / 4), 2.5, 1e-15);
}

} // namespace
