// Timings of the geometry library's curve measures and tessellation: the
// lengths of 100,000 elliptical arcs and the points of 100,000 circular arcs.
// Each group first checks that its variants agree, and times nothing when
// they do not.
#include <benchmark/benchmark.h>

#include <boost/math/special_functions/ellint_2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchRatio.h"
#include "tests/support/geometry/GeArcLengthReference.h"

#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeTessellate.h"

namespace {

// Measures ellipse lengths by the library, by Gauss-Legendre quadrature, by the
// arithmetic-geometric mean and by Boost.Math, and cuts circular arcs into points by three library
// calls. The variants of a group get the same generated curves, and the timed functions consult a
// check first and skip themselves when it has failed. The length check runs once, and its result
// is shared by ktMath2LengthRatios, which main calls before the benchmarks, and by the
// BM_EllipseLength runs. The tessellation check is kept apart, inside BM_Tessellate.
constexpr int kCurves = 100000;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// ---- Ellipse lengths

// Radii from round to flat (ratio 0.02), sweeps from a sliver to a full turn.
std::vector<KtGeEllipArc3d> makeEllipses(bool full)
{
    std::vector<KtGeEllipArc3d> out;
    out.reserve(kCurves);
    for (int i = 0; i < kCurves; ++i) {
        double a = 1.0 + (i % 97) * 0.5;
        // 37 and 1000 share no factor, so 1000 curves in a row pass through 1000 different ratios
        // from 0.02 to 1; curve 27 gives 27 * 37 = 999 and so the ratio 1. The 13 below spreads
        // the sweeps in the same way.
        double ratio = 0.02 + 0.98 * ((i * 37) % 1000) / 999.0;
        double start = 0.001 * (i % 6283);
        double sweep = full ? kTwoPi : 0.01 + (kTwoPi - 0.01) * ((i * 13) % 1000) / 999.0;
        double rot = 0.0007 * i;
        out.emplace_back(AcGePoint3d(i * 0.1, 0, 0), AcGeVector3d(std::cos(rot), std::sin(rot), 0),
            AcGeVector3d(-std::sin(rot), std::cos(rot), 0), a, a * ratio, start, start + sweep);
    }
    return out;
}

// Fixed-order Gauss-Legendre (16 points) on pieces about as wide as the
// flatness of the ellipse, at most 256 of them.
double lengthGauss(double a, double b, double t0, double t1)
{
    // The positive half of the nodes; the loop below uses each one on both sides of the middle,
    // which makes the 16 points.
    static constexpr double x[8] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274,
        0.6178762444026438, 0.7554044083550030, 0.8656312023878318, 0.9445750230732326, 0.9894009349916499};
    static constexpr double w[8] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025,
        0.1495959888165767, 0.1246289712555339, 0.0951585116824928, 0.0622535239386479, 0.0271524594117541};
    // The floor of 1e-3 keeps the division below finite when one radius is zero.
    double flat = std::max(std::min(a, b) / std::max(a, b), 1e-3);
    // Taking the minimum in double keeps the cast in range, and the added 1 leaves one piece when
    // t0 equals t1. Ratio 0.5 over a sweep of 1 gives 2 + 1 = 3 pieces; ratio 0.02 over a full
    // turn would give 316 and is held to 256.
    int pieces = static_cast<int>(std::min(256.0, std::ceil(std::fabs(t1 - t0) / flat) + 1.0));
    double h = (t1 - t0) / pieces, sum = 0.0;
    // The length of the derivative of (a cos t, b sin t), whose integral is the arc length.
    auto speed = [&](double t) {
        double s = std::sin(t), c = std::cos(t);
        return std::sqrt(a * a * s * s + b * b * c * c);
    };
    for (int k = 0; k < pieces; ++k) {
        double mid = t0 + (k + 0.5) * h, half = h / 2, s = 0.0;
        for (int i = 0; i < 8; ++i)
            s += w[i] * (speed(mid - half * x[i]) + speed(mid + half * x[i]));
        sum += s * half;
    }
    return std::fabs(sum);
}

// The perimeter of the whole ellipse by the arithmetic-geometric mean; the
// mean converges quadratically, so a dozen steps reach rounding.
double perimeterAgm(double a, double b)
{
    // Needs a >= b, since with a below b the loop would stop at once. For a circle sum is 0 and
    // the loop does not run, which leaves 2 * 2pi / (2a) * a * a = 2pi * a.
    double x = a, y = b, sum = (a * a - b * b) / 2, pow = 0.5;
    for (int i = 0; i < 12 && x - y > 1e-16 * x; ++i) {
        double c = (x - y) / 2;
        pow *= 2;
        sum += pow * c * c;
        // Held aside because the root on the next line still needs the old x.
        double nx = (x + y) / 2;
        y = std::sqrt(x * y);
        x = nx;
    }
    return 2 * kTwoPi / (x + y) * (a * a - sum);
}

double relative(double v, double ref) { return std::fabs(v - ref) / std::fabs(ref); }

// The peer: Boost.Math's Legendre integrals in double, without promotion to
// long double inside.
using NoPromotion = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

double lengthBoost(double a, double b, double t0, double t1)
{
    double big = std::max(a, b), small = std::min(a, b);
    // The modulus sqrt(1 - (small / big)^2), factored so that nearly equal radii do not lose
    // digits in a difference of squares.
    double k = std::sqrt((1.0 - small / big) * (1.0 + small / big));
    // The integral takes the speed as big * sqrt(1 - k^2 sin^2 phi). With a the longer radius the
    // speed holds cos^2 t instead, so phi = pi / 2 - t; otherwise phi is t itself. For a unit
    // circle from 0 to 2pi, k is 0 and E(phi) = phi, which gives pi / 2 + 3pi / 2 = 2pi.
    if (a >= b)
        return std::fabs(big * (boost::math::ellint_2(k, kPi / 2 - t0, NoPromotion())
                                   - boost::math::ellint_2(k, kPi / 2 - t1, NoPromotion())));
    return std::fabs(big * (boost::math::ellint_2(k, t1, NoPromotion()) - boost::math::ellint_2(k, t0, NoPromotion())));
}

// Four quarter ellipses, each big * E(k). A circle has E(0) = pi / 2 and so comes to 2pi times its
// radius.
double perimeterBoost(double a, double b)
{
    double big = std::max(a, b), small = std::min(a, b);
    double k = std::sqrt((1.0 - small / big) * (1.0 + small / big));
    return 4.0 * big * boost::math::ellint_2(k, NoPromotion());
}

// ---- The accuracy gate: the long-double quadrature of the test support.

long double lengthReference(double a, double b, double t0, double t1)
{
    return fabsl(GeEllipseArcLengthReference(a, b, t0, t1));
}

struct FlatArc {
    double a, b, t0, t1;
};

// 100,000 arcs from round to b/a = 0.001, sweeps from a full turn down to
// 1e-6, either axis the longer.
std::vector<FlatArc> makeFlatArcs()
{
    // The fixed start gives the same arcs on each call, so flatArcsAccurate and lengthRatios work
    // on the same set.
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    auto uniform = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 53 bits divided by 2^53 give a double in [0, 1) without rounding.
        return double(state >> 11) / 9007199254740992.0;
    };
    std::vector<FlatArc> out;
    for (int i = 0; i < kCurves; ++i) {
        // The spread is logarithmic: a draw of 0.5 gives a = 0.1 * sqrt(1000), about 3.16, and a
        // second 0.5 gives b = a * sqrt(0.001), about 0.1. An even spread would leave few small or
        // flat ellipses.
        double a = 0.1 * std::pow(1000.0, uniform());
        double b = a * std::pow(0.001, uniform());
        if (i % 3 == 0)
            std::swap(a, b);
        double t0 = -10.0 + 20.0 * uniform();
        // A draw of 0 gives the full turn and draws near 1 approach 1e-6; 0.5 gives about 0.0025.
        double sweep = kTwoPi * std::pow(1e-6 / kTwoPi, uniform());
        out.push_back({a, b, t0, t0 + sweep});
    }
    return out;
}

// Every arc of the flat set within 1e-12 of the long-double reference; the
// peer's misses are counted alongside.
bool flatArcsAccurate()
{
    int misses = 0, peerMisses = 0;
    double worst = 0.0, peerWorst = 0.0;
    for (const FlatArc& f : makeFlatArcs()) {
        // The ellipse spans a full turn, while length gets the interval itself, which may lie
        // outside 0 to 2pi.
        KtGeEllipArc3d e(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), f.a, f.b, 0.0, kTwoPi);
        double ref = double(lengthReference(f.a, f.b, f.t0, f.t1));
        double err = relative(e.length(f.t0, f.t1), ref);
        double peer = relative(lengthBoost(f.a, f.b, f.t0, f.t1), ref);
        if (err > 1e-12) {
            if (misses < 10)
                std::printf("  off by %.3g: a %.17g b %.17g t %.17g..%.17g\n", err, f.a, f.b, f.t0, f.t1);
            ++misses;
        }
        peerMisses += peer > 1e-12;
        worst = std::fmax(worst, err);
        peerWorst = std::fmax(peerWorst, peer);
    }
    std::printf("flat and short arcs beside a long-double quadrature: %d of %d miss 1e-12 (worst %.3g); "
                "Boost.Math without promotion: %d miss (worst %.3g)\n",
        misses, kCurves, worst, peerMisses, peerWorst);
    return misses == 0;
}

// Median times of the library against its peers on the benchmark's arcs and
// whole ellipses, and on the flat set.
bool lengthRatios()
{
    const std::vector<KtGeEllipArc3d> arcs = makeEllipses(false), full = makeEllipses(true);
    double sink = 0.0;
    // fn has a type of its own for each lambda, so each gets its own loop and can be inlined. The
    // totals gather in sink, which DoNotOptimize reads at the end; otherwise the lengths could be
    // dropped as unused.
    auto over = [&](const std::vector<KtGeEllipArc3d>& set, auto fn) {
        return bench::medianMs([&] {
            double total = 0.0;
            for (const auto& e : set)
                total += fn(e);
            sink += total;
        });
    };
    double ours = over(arcs, [](const KtGeEllipArc3d& e) { return e.length(); });
    double boost = over(arcs, [](const KtGeEllipArc3d& e) {
        return lengthBoost(e.majorRadius(), e.minorRadius(), e.startAngle(), e.endAngle());
    });
    double oursFull = over(full, [](const KtGeEllipArc3d& e) { return e.length(); });
    double agm = over(full, [](const KtGeEllipArc3d& e) { return perimeterAgm(e.majorRadius(), e.minorRadius()); });
    double boostFull = over(full, [](const KtGeEllipArc3d& e) { return perimeterBoost(e.majorRadius(), e.minorRadius()); });

    const std::vector<FlatArc> flat = makeFlatArcs();
    std::vector<KtGeEllipArc3d> flatArcs;
    for (const FlatArc& f : flat)
        flatArcs.emplace_back(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), f.a, f.b, f.t0, f.t1);
    double oursFlat = over(flatArcs, [](const KtGeEllipArc3d& e) { return e.length(); });
    double boostFlat = over(flatArcs, [](const KtGeEllipArc3d& e) {
        return lengthBoost(e.majorRadius(), e.minorRadius(), e.startAngle(), e.endAngle());
    });
    benchmark::DoNotOptimize(sink);
    bool ok = bench::reportRatio("length of 100k elliptical arcs", ours, "Boost.Math E(phi), no promotion", boost, 1.0);
    ok = bench::reportRatio("length of 100k whole ellipses", oursFull, "AGM", agm, 1.2) && ok;
    bench::reportRatioForTheRecord("length of 100k whole ellipses", oursFull, "Boost.Math E(k), no promotion",
        boostFull);
    bench::reportRatioForTheRecord("length of 100k flat and short arcs", oursFlat, "Boost.Math E(phi), no promotion",
        boostFlat);
    return ok;
}

// The arcs are held against the quadrature, and the quadrature itself is held against the mean on
// whole ellipses, so an error in the yardstick shows too.
bool lengthsAgree()
{
    double worstArc = 0.0, worstFull = 0.0;
    for (const auto& e : makeEllipses(false))
        worstArc = std::fmax(worstArc, relative(e.length(), lengthGauss(e.majorRadius(), e.minorRadius(),
                                                           e.startAngle(), e.endAngle())));
    for (const auto& e : makeEllipses(true)) {
        double agm = perimeterAgm(e.majorRadius(), e.minorRadius());
        worstFull = std::fmax(worstFull, relative(e.length(), agm));
        worstFull = std::fmax(worstFull, relative(lengthGauss(e.majorRadius(), e.minorRadius(), 0, kTwoPi), agm));
    }
    std::printf("ellipse lengths agree within (relative): arcs %.3g, full ellipses %.3g\n", worstArc, worstFull);
    return worstArc < 1e-9 && worstFull < 1e-9;
}

bool lengthsVerified()
{
    // Set once, by whichever caller comes first. If lengthsAgree fails, the flat set is not tried.
    static const bool agree = lengthsAgree() && flatArcsAccurate();
    return agree;
}

// SkipWithError marks the run but does not leave the function, so the caller has to return on
// false before its loop.
bool lengthsChecked(benchmark::State& state)
{
    const bool agree = lengthsVerified();
    if (!agree)
        state.SkipWithError("the ellipse length variants disagree");
    return agree;
}

// Agm takes no interval and gives the whole perimeter, so it has to be registered with full set to
// true.
enum class Length { Library, Gauss, Agm, Boost };

// Arcs of any sweep, or whole ellipses, measured by one of the variants.
void BM_EllipseLength(benchmark::State& state, Length variant, bool full)
{
    if (!lengthsChecked(state))
        return;
    const std::vector<KtGeEllipArc3d> ellipses = makeEllipses(full);
    for (auto _ : state) {
        double total = 0.0;
        for (const auto& e : ellipses) {
            switch (variant) {
            case Length::Library:
                total += e.length();
                break;
            case Length::Gauss:
                total += lengthGauss(e.majorRadius(), e.minorRadius(), e.startAngle(), e.endAngle());
                break;
            case Length::Agm:
                total += perimeterAgm(e.majorRadius(), e.minorRadius());
                break;
            case Length::Boost:
                total += full ? perimeterBoost(e.majorRadius(), e.minorRadius())
                              : lengthBoost(e.majorRadius(), e.minorRadius(), e.startAngle(), e.endAngle());
                break;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
}

// ---- Arc tessellation: each arc cut as the polyline code cuts a bulge
// (36 chords to 3pi/4), into one reused buffer as a renderer does.

std::vector<KtGeCircArc2d> makeArcs()
{
    std::vector<KtGeCircArc2d> arcs;
    arcs.reserve(kCurves);
    for (int i = 0; i < kCurves; ++i) {
        double start = 0.001 * (i % 6283);
        double sweep = 0.05 + (kTwoPi - 0.05) * ((i * 7) % 1000) / 999.0;
        arcs.emplace_back(AcGePoint2d(i * 0.5, -i * 0.25), 1.0 + (i % 17), start, start + sweep,
            AcGeVector2d(1, 0), false);
    }
    return arcs;
}

int pointsFor(const KtGeCircArc2d& arc)
{
    // The cast cuts downwards, so the 1 rounds a broken count up. A full turn gives 2.667 * 36 + 1
    // = 97 chords and 98 points, which must fit the buffers of 100 points below; a sweep of 0.05
    // gives 1, raised to 2 chords and 3 points.
    int segments = static_cast<int>(std::fabs(double(arc.IncludedAng())) / (3 * kPi / 4) * 36 + 1);
    return std::max(segments, 2) + 1;
}

enum class Variant { Arc, EllipticalArc, Ellipse };

// Three routes to the same points: the arc itself; an ellipse given by its centre, the end of its
// axis at angle 0 and the ratio 1; and an ellipse object converted from the arc inside the timed
// call. out must have room for n points.
bool tessellate(Variant v, const KtGeCircArc2d& arc, KtGePoint3d* out, int n)
{
    switch (v) {
    case Variant::Arc:
        return KtGeTessellate::MakeArc(arc, out, n);
    case Variant::EllipticalArc: {
        AcGePoint3d c(arc.Center().x, arc.Center().y, 0.0);
        return KtGeTessellate::MakeEllipticalArc(c, AcGePoint3d(c.x + arc.Radius(), c.y, 0.0), 1.0, arc.StartAng(),
            arc.EndAng(), out, n);
    }
    case Variant::Ellipse:
        return KtGeTessellate::MakeEllipse(KtGeEllipArc3d(arc), out, n);
    }
    return false;
}

bool tessellationsAgree()
{
    std::vector<KtGePoint3d> a(100), b(100), c(100);
    double worst = 0.0;
    for (const auto& arc : makeArcs()) {
        int n = pointsFor(arc);
        if (!tessellate(Variant::Arc, arc, a.data(), n) || !tessellate(Variant::EllipticalArc, arc, b.data(), n)
            || !tessellate(Variant::Ellipse, arc, c.data(), n))
            return false;
        for (int i = 0; i < n; ++i)
            worst = std::fmax(worst, std::fmax(a[i].DistanceTo(b[i]), a[i].DistanceTo(c[i])) / arc.Radius());
    }
    std::printf("arc tessellations agree within %.3g of the radius\n", worst);
    return worst < 1e-9;
}

void BM_Tessellate(benchmark::State& state, Variant v)
{
    // Shared by the three registered variants, so the check runs once.
    static const bool agree = tessellationsAgree();
    if (!agree) {
        state.SkipWithError("the tessellation variants disagree");
        return;
    }
    const std::vector<KtGeCircArc2d> arcs = makeArcs();
    std::vector<KtGePoint3d> buffer(100);
    int64_t points = 0;
    for (auto _ : state) {
        for (const auto& arc : arcs) {
            int n = pointsFor(arc);
            // The result is not looked at, since tessellationsAgree has already seen each variant
            // succeed on these arcs with these counts.
            tessellate(v, arc, buffer.data(), n);
            // Sums over iterations as well as arcs, because kIsRate divides the total by the
            // elapsed time.
            points += n;
            benchmark::DoNotOptimize(buffer.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
    state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// The second argument is added to the benchmark's name; those after it are passed on to the
// function.
BENCHMARK_CAPTURE(BM_EllipseLength, ArcsLibrary, Length::Library, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EllipseLength, ArcsGaussLegendre, Length::Gauss, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EllipseLength, ArcsBoost, Length::Boost, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EllipseLength, FullBoost, Length::Boost, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EllipseLength, FullLibrary, Length::Library, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EllipseLength, FullAgm, Length::Agm, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tessellate, MakeArc, Variant::Arc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tessellate, MakeEllipticalArc, Variant::EllipticalArc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Tessellate, MakeEllipse, Variant::Ellipse)->Unit(benchmark::kMillisecond);

} // namespace

// The side-by-side ratios of the lengths, run by the program before the timed
// benchmarks; nothing is timed when the variants disagree.
bool ktMath2LengthRatios() { return lengthsVerified() && lengthRatios(); }
