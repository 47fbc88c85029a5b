#include "geometry/ge/GeNumerics.h"

#include <algorithm>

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

double carlsonRD(double x, double y, double z)
{
    constexpr double kErrTol = 0.0005;
    constexpr double c1 = 3.0 / 14.0, c2 = 1.0 / 6.0, c3 = 9.0 / 22.0, c4 = 3.0 / 26.0;
    constexpr double c5 = 0.25 * c3, c6 = 1.5 * c4;
    double sum = 0.0, fac = 1.0, ave = 0, dx = 0, dy = 0, dz = 0;
    for (int i = 0; i < 60; ++i) {
        double sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
        double lambda = sx * (sy + sz) + sy * sz;
        sum += fac / (sz * (z + lambda));
        fac *= 0.25;
        x = 0.25 * (x + lambda);
        y = 0.25 * (y + lambda);
        z = 0.25 * (z + lambda);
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

double ellipticE(double m)
{
    if (m >= 1.0)
        return 1.0;
    return carlsonRF(0.0, 1.0 - m, 1.0) - m / 3.0 * carlsonRD(0.0, 1.0 - m, 1.0);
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
    double part = s * carlsonRF(c * c, q, 1.0) - m * s * s * s / 3.0 * carlsonRD(c * c, q, 1.0);
    return n == 0.0 ? part : 2.0 * n * ellipticE(m) + part;
}

namespace {

double speed(double a, double b, double t)
{
    double s = std::sin(t), c = std::cos(t);
    return std::sqrt(a * a * s * s + b * b * c * c);
}

} // namespace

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
    double m = 1.0 - (small / big) * (small / big);
    double e0, e1;
    if (a >= b) {
        // speed = a sqrt(1 - m cos^2 t): substitute t = pi/2 - s.
        e0 = ellipticE(kPi / 2 - t0, m);
        e1 = ellipticE(kPi / 2 - t1, m);
        double len = a * (e0 - e1);
        double cancel = 4e-16 * a * (std::fabs(e0) + std::fabs(e1) + 1.0);
        if (cancel <= 1e-11 * std::fabs(len))
            return len;
    } else {
        e0 = ellipticE(t0, m);
        e1 = ellipticE(t1, m);
        double len = b * (e1 - e0);
        double cancel = 4e-16 * b * (std::fabs(e0) + std::fabs(e1) + 1.0);
        if (cancel <= 1e-11 * std::fabs(len))
            return len;
    }
    // A short arc, where the difference of the two integrals cancels: the
    // integrand over it is smooth on the scale of small/big, so a quadrature
    // with pieces that fine is exact to rounding. The piece count is bounded.
    double width = std::fabs(t1 - t0);
    double scale = std::max(small / big, 1e-6);
    int pieces = static_cast<int>(std::min(256.0, std::ceil(width / scale) + 1.0));
    return gaussLegendre([&](double t) { return speed(a, b, t); }, t0, t1, pieces);
}

double ellipseParamAtLength(double a, double b, double t0, double length)
{
    a = std::fabs(a);
    b = std::fabs(b);
    if (length == 0.0 || !std::isfinite(length) || !std::isfinite(t0) || !std::isfinite(a) || !std::isfinite(b))
        return t0;
    double perimeter = ellipseArcLength(a, b, 0.0, kTwoPi);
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
