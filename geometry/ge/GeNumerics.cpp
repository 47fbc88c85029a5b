#include "geometry/ge/GeNumerics.h"

#include <algorithm>
#include <cfloat>

namespace ge_detail {

double carlsonRF(double x, double y, double z)
{
    // The deviation shrinks fourfold per step; 0.0008 leaves a truncation
    // error near 1e-19, and 60 steps are far more than any input needs.
    constexpr double kErrTol = 0.0008;
    double ave = 0, dx = 0, dy = 0, dz = 0;
    for (int i = 0; i < 60; ++i) {
        double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        double lambda = sx * (sy + sz) + sy * sz;
        x = 0.25 * (x + lambda);
        y = 0.25 * (y + lambda);
        z = 0.25 * (z + lambda);
        ave = (x + y + z) / 3.0;
        dx = (ave - x) / ave;
        dy = (ave - y) / ave;
        dz = (ave - z) / ave;
        if (std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) < kErrTol)
            break;
    }
    double e2 = dx * dy - dz * dz, e3 = dx * dy * dz;
    return (1.0 + (e2 / 24.0 - 0.1 - 3.0 / 44.0 * e3) * e2 + e3 / 14.0) / std::sqrt(ave);
}

namespace {

// One duplication step of R_D: x, y and z move towards one another, sum
// takes the step's term and fac the next step's weight.
void duplicationStep(double& x, double& y, double& z, double& sum, double& fac)
{
    double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    double lambda = sx * (sy + sz) + sy * sz;
    sum += fac / (sz * (z + lambda));
    fac *= 0.25;
    x = 0.25 * (x + lambda);
    y = 0.25 * (y + lambda);
    z = 0.25 * (z + lambda);
}

} // namespace

double carlsonRD(double x, double y, double z)
{
    constexpr double kErrTol = 0.0005;
    constexpr double c1 = 3.0 / 14.0, c2 = 1.0 / 6.0, c3 = 9.0 / 22.0, c4 = 3.0 / 26.0;
    constexpr double c5 = 0.25 * c3, c6 = 1.5 * c4;
    double sum = 0.0, fac = 1.0, ave = 0, dx = 0, dy = 0, dz = 0;
    for (int i = 0; i < 60; ++i) {
        duplicationStep(x, y, z, sum, fac);
        ave = 0.2 * (x + y + 3.0 * z);
        dx = (ave - x) / ave;
        dy = (ave - y) / ave;
        dz = (ave - z) / ave;
        if (std::max({std::fabs(dx), std::fabs(dy), std::fabs(dz)}) < kErrTol)
            break;
    }
    double ea = dx * dy, eb = dz * dz, ec = ea - eb, ed = ea - 6.0 * eb, ee = ed + ec + ec;
    return 3.0 * sum
        + fac * (1.0 + ed * (-c1 + c5 * ed - c6 * dz * ee) + dz * (c2 * ee + dz * (-c3 * ec + dz * c4 * ea)))
        / (ave * std::sqrt(ave));
}

void carlsonRFRD(double x, double y, double z, double& rf, double& rd)
{
    // The step stops when the deviations meet the tighter of the two
    // tolerances (R_D's); R_F is then further converged than it needs.
    constexpr double kErrTol = 0.0005;
    constexpr double c1 = 3.0 / 14.0, c2 = 1.0 / 6.0, c3 = 9.0 / 22.0, c4 = 3.0 / 26.0;
    constexpr double c5 = 0.25 * c3, c6 = 1.5 * c4;
    double sum = 0.0, fac = 1.0;
    for (int i = 0; i < 60; ++i) {
        duplicationStep(x, y, z, sum, fac);
        double hi = std::max({x, y, z}), lo = std::min({x, y, z});
        // Every deviation from either mean is at most (hi - lo) / lo.
        if (hi - lo < kErrTol * lo)
            break;
    }
    double aveF = (x + y + z) / 3.0, inv = 1.0 / aveF;
    double fx = (aveF - x) * inv, fy = (aveF - y) * inv, fz = (aveF - z) * inv;
    double e2 = fx * fy - fz * fz, e3 = fx * fy * fz;
    rf = (1.0 + (e2 / 24.0 - 0.1 - 3.0 / 44.0 * e3) * e2 + e3 / 14.0) / std::sqrt(aveF);

    double aveD = 0.2 * (x + y + 3.0 * z);
    inv = 1.0 / aveD;
    double dx = (aveD - x) * inv, dy = (aveD - y) * inv, dz = (aveD - z) * inv;
    double ea = dx * dy, eb = dz * dz, ec = ea - eb, ed = ea - 6.0 * eb, ee = ed + ec + ec;
    rd = 3.0 * sum
        + fac * (1.0 + ed * (-c1 + c5 * ed - c6 * dz * ee) + dz * (c2 * ee + dz * (-c3 * ec + dz * c4 * ea)))
        * inv / std::sqrt(aveD);
}

namespace {

// The arithmetic-geometric mean of 1 and y: adds 2^(n-1) c_n^2 of every
// step to sum and answers the last x + y, twice the mean.
double agmTwiceMean(double y, double& sum)
{
    double x = 1.0, pow = 0.5;
    for (int i = 0; i < 64; ++i) {
        double c = (x - y) / 2;
        pow *= 2;
        sum += pow * c * c;
        double nx = (x + y) / 2;
        y = std::sqrt(x * y);
        x = nx;
        // The next difference is about c^2 / 4x: past this step every term
        // left is below rounding. (Waiting for x == y instead never ends
        // when the two settle one unit apart, and the growing weights then
        // add that unit's square back many times over.)
        if (!(c > 1e-9 * x))
            break;
    }
    return x + y;
}

} // namespace

double ellipticE(double m)
{
    if (m >= 1.0)
        return 1.0;
    // E(m) = pi / (2 M) (1 - sum 2^(n-1) c_n^2), M the mean of 1 and sqrt(1 - m).
    double sum = m / 2;
    const double twiceMean = agmTwiceMean(std::sqrt(1.0 - m), sum);
    return kPi / twiceMean * (1.0 - sum);
}

double ellipticE(double phi, double m)
{
    if (!std::isfinite(phi))
        return phi;
    // E(phi + n pi) = E(phi) + 2 n E: reduce into [-pi/2, pi/2].
    double n = std::nearbyint(phi / kPi);
    double r = phi - n * kPi;
    double s = std::sin(r), c = std::cos(r);
    double q = 1.0 - m * s * s;
    double rf, rd;
    carlsonRFRD(c * c, q, 1.0, rf, rd);
    double part = s * rf - m * s * s * s / 3.0 * rd;
    return n == 0.0 ? part : 2.0 * n * ellipticE(m) + part;
}

namespace {

double speed(double a, double b, double t)
{
    // hypot: no square of a huge radius overflows.
    return std::hypot(a * std::sin(t), b * std::cos(t));
}

// The incomplete integral E(phi | m) split as whole half turns n (each worth
// 2 E(m)) and the part over the rest r in [-pi/2, pi/2], with the size of the
// terms that the part is the difference of: the bound on its rounding.
struct EllipticPart {
    double n = 0.0;
    double part = 0.0;
    double size = 0.0;
};

EllipticPart ellipticPart(double phi, double m)
{
    EllipticPart e;
    e.n = std::nearbyint(phi / kPi);
    double r = phi - e.n * kPi;
    double s = std::sin(r), c = std::cos(r);
    double s2 = s * s;
    double rf, rd;
    carlsonRFRD(c * c, 1.0 - m * s2, 1.0, rf, rd);
    double f = s * rf, d = m * s * s2 / 3.0 * rd;
    e.part = f - d;
    // The reduced angle itself carries the rounding of phi and of n pi.
    e.size = std::fabs(f) + std::fabs(d) + std::fabs(phi);
    return e;
}

// Where the speed sqrt(big^2 - (big^2 - small^2) c^2) (c the cosine of the
// angle from the flattest point) comes nearest zero: its zeros lie off the
// real axis, at the flattest points plus or minus i atanh(small / big).
// A 16-point rule over a piece no wider than the distance from its middle to
// the nearest zero is exact to rounding; pieces are halved until they are.
// `flat` is the parameter of one flattest point; they repeat every pi.
double lengthByQuadrature(double a, double b, double t0, double t1, double flat, double depth)
{
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    struct Piece {
        double lo, hi;
    };
    Piece stack[128];
    int top = 0;
    stack[top++] = {lo, hi};
    double sum = 0.0;
    int pieces = 0;
    while (top > 0) {
        Piece p = stack[--top];
        double half = (p.hi - p.lo) / 2, mid = p.lo + half;
        // The real distance from the middle of the piece to the nearest
        // flattest point, then the distance to the zero beside it.
        double k = std::nearbyint((mid - flat) / kPi);
        double along = std::fabs(mid - (flat + k * kPi));
        double dist = std::sqrt(along * along + depth * depth);
        if (half <= 0.5 * dist || top >= 126 || ++pieces > 4096 || half <= 1e-300) {
            sum += gaussLegendre([&](double t) { return speed(a, b, t); }, p.lo, p.hi, 1);
        } else {
            stack[top++] = {mid, p.hi};
            stack[top++] = {p.lo, mid};
        }
    }
    return t1 >= t0 ? sum : -sum;
}

// The length of a whole turn of a degenerate ellipse (a segment walked twice)
// and the signed length over a part of a turn: the integral of big |sin u|,
// u measured from an end of the segment.
double segmentLength(double big, double u0, double u1)
{
    auto walk = [](double u) {
        double n = std::floor(u / kPi);
        double r = u - n * kPi;
        return 2.0 * n + 2.0 * std::sin(r / 2) * std::sin(r / 2);
    };
    return big * (walk(u1) - walk(u0));
}

} // namespace

double ellipsePerimeter(double a, double b)
{
    a = std::fabs(a);
    b = std::fabs(b);
    double big = std::max(a, b), small = std::min(a, b);
    if (!(small > 0.0) || !std::isfinite(big))
        return std::isnan(small) || std::isnan(big) ? NAN : 4.0 * big;
    // 2 pi big (1 - sum 2^(n-1) c_n^2) / M with the mean M of 1 and the
    // ratio of the radii (so that no square of a huge radius overflows); the
    // mean converges quadratically, a handful of steps reach rounding.
    double ratio = small / big;
    double sum = (1.0 - ratio) * (1.0 + ratio) / 2;
    const double twiceMean = agmTwiceMean(ratio, sum);
    return 2.0 * kTwoPi / twiceMean * (1.0 - sum) * big;
}

double ellipseArcLength(double a, double b, double t0, double t1)
{
    a = std::fabs(a);
    b = std::fabs(b);
    if (t0 == t1)
        return 0.0;
    if (!std::isfinite(t0) || !std::isfinite(t1) || std::isnan(a) || std::isnan(b))
        return NAN;
    // An infinite radius makes any sweep infinitely long.
    if (std::isinf(a) || std::isinf(b))
        return t1 > t0 ? HUGE_VAL : -HUGE_VAL;
    if (a == b)
        return a * (t1 - t0);
    double big = std::max(a, b), small = std::min(a, b);
    // The flattest points: where the speed is the small radius.
    double flat = a >= b ? 0.0 : kPi / 2;

    // A sweep of whole turns, as a whole ellipse has: each turn is the
    // perimeter, and what rounding left over is a sliver measured by its
    // middle speed.
    double sweep = t1 - t0;
    double turns = std::nearbyint(sweep / kTwoPi);
    if (turns != 0.0) {
        double rest = sweep - turns * kTwoPi;
        if (std::fabs(rest) <= 1e-9) {
            double whole = turns * (small == 0.0 ? 4.0 * big : ellipsePerimeter(big, small));
            // A rest no larger than the rounding of the angles themselves
            // (start + 2 pi - start) adds less than a unit of the length.
            if (std::fabs(rest) <= 8.0 * DBL_EPSILON * std::max({std::fabs(t0), std::fabs(t1), kTwoPi}))
                return whole;
            return whole + rest * speed(a, b, t0 + rest / 2);
        }
    }
    if (small == 0.0)
        return segmentLength(big, t0 - flat, t1 - flat);

    double m = (1.0 - small / big) * (1.0 + small / big);
    // speed = big sqrt(1 - m cos^2 u), u = t - flat: with phi = pi/2 - u the
    // length is big (E(phi0) - E(phi1)).
    double phi0 = kPi / 2 - (t0 - flat), phi1 = kPi / 2 - (t1 - flat);
    EllipticPart e0 = ellipticPart(phi0, m), e1 = ellipticPart(phi1, m);
    double len = e0.part - e1.part;
    double size = e0.size + e1.size;
    if (e0.n != e1.n) {
        double whole = ellipticE(m);
        len += 2.0 * (e0.n - e1.n) * whole;
        size += 2.0 * (std::fabs(e0.n) + std::fabs(e1.n)) * whole;
    }
    len *= big;
    // Each term is good to a few units in the last place; where the length
    // is the difference of terms a thousand times larger, the closed form has
    // lost the digits that matter and the quadrature measures the arc.
    if (std::isfinite(len) && big * size <= 256.0 * std::fabs(len))
        return len;
    return lengthByQuadrature(a, b, t0, t1, flat, std::atanh(small / big));
}

double ellipseParamAtLength(double a, double b, double t0, double length)
{
    a = std::fabs(a);
    b = std::fabs(b);
    if (length == 0.0 || !std::isfinite(length) || !std::isfinite(t0) || !std::isfinite(a) || !std::isfinite(b))
        return t0;
    double perimeter = ellipsePerimeter(a, b);
    if (!(perimeter > 0.0))
        return t0;
    double dir = length < 0.0 ? -1.0 : 1.0;
    double target = std::fabs(length);
    // Whole turns first, so that the search covers less than one turn.
    double turns = std::floor(target / perimeter);
    if (turns > 1e15)
        return t0 + dir * turns * kTwoPi;
    double rest = target - turns * perimeter;
    double base = t0 + dir * turns * kTwoPi;
    auto f = [&](double t) { return std::fabs(ellipseArcLength(a, b, base, t)) - rest; };
    double lo = base, hi = base + dir * kTwoPi;
    double t = base + dir * kTwoPi * rest / perimeter;
    // Newton steps kept inside the bracket, bisection when a step leaves it.
    for (int i = 0; i < 100; ++i) {
        double ft = f(t);
        if (std::fabs(ft) <= 1e-15 * perimeter)
            return t;
        if (ft < 0.0)
            lo = t;
        else
            hi = t;
        double sp = speed(a, b, t);
        double next = sp > 0.0 ? t - dir * ft / sp : lo + (hi - lo) / 2;
        if (!(next > std::min(lo, hi) && next < std::max(lo, hi)))
            next = lo + (hi - lo) / 2;
        if (next == t)
            return t;
        t = next;
    }
    return t;
}

} // namespace ge_detail
