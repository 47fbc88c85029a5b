#pragma once
// Numerics behind the curve layer (internal): elliptic integrals for ellipse
// arc lengths, fixed-order quadrature, and bounded root and minimum searches.
// Every loop here has a fixed upper bound on its iterations.
#include <cmath>

namespace ge_detail {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// Carlson's symmetric integrals R_F and R_D (duplication method).
double carlsonRF(double x, double y, double z);
double carlsonRD(double x, double y, double z);
// R_F(x, y, z) and R_D(x, y, z) together: both integrals reduce the same
// arguments by the same duplication steps, so one sweep serves the two.
void carlsonRFRD(double x, double y, double z, double& rf, double& rd);
// Legendre's elliptic integral of the second kind E(phi | m), m = k^2 in [0, 1].
double ellipticE(double phi, double m);
double ellipticE(double m);

// Signed arc length of t -> (a cos t, b sin t), a, b >= 0, from t0 to t1.
double ellipseArcLength(double a, double b, double t0, double t1);
// The perimeter of the whole ellipse, 4 max(a, b) E(m), by the
// arithmetic-geometric mean.
double ellipsePerimeter(double a, double b);
// The parameter t with ellipseArcLength(a, b, t0, t) == length (length may be
// negative: the walk goes backwards).
double ellipseParamAtLength(double a, double b, double t0, double length);

// 16-point Gauss-Legendre rule over [a, b] cut into pieces equal parts.
template <class F>
double gaussLegendre(F f, double a, double b, int pieces)
{
    static constexpr double x[8] = {0.0950125098376374, 0.2816035507792589, 0.4580167776572274,
        0.6178762444026438, 0.7554044083550030, 0.8656312023878318, 0.9445750230732326,
        0.9894009349916499};
    static constexpr double w[8] = {0.1894506104550685, 0.1826034150449236, 0.1691565193950025,
        0.1495959888165767, 0.1246289712555339, 0.0951585116824928, 0.0622535239386479,
        0.0271524594117541};
    if (pieces < 1)
        pieces = 1;
    double h = (b - a) / pieces, sum = 0.0;
    for (int k = 0; k < pieces; ++k) {
        double mid = a + (k + 0.5) * h, half = h / 2;
        double s = 0.0;
        for (int i = 0; i < 8; ++i)
            s += w[i] * (f(mid - half * x[i]) + f(mid + half * x[i]));
        sum += s * half;
    }
    return sum;
}

// A root of f in [lo, hi] where f(lo) and f(hi) differ in sign (or one is 0).
template <class F>
double bisectRoot(F f, double lo, double hi)
{
    double flo = f(lo);
    if (flo == 0.0)
        return lo;
    for (int i = 0; i < 200 && hi != lo; ++i) {
        double mid = lo + (hi - lo) / 2;
        if (mid == lo || mid == hi)
            break;
        double fm = f(mid);
        if (fm == 0.0)
            return mid;
        if ((fm < 0.0) == (flo < 0.0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return lo + (hi - lo) / 2;
}

} // namespace ge_detail
