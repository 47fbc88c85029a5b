/*
 * Integrates the ellipse's speed, sqrt(a² sin² t + b² cos² t), over the parameter.
 * GeEllipseArcLengthReference keeps a stack of intervals, estimates each through ruleOver as a
 * whole and as two halves, and either adds the halves to the sum or pushes them. The nodes and
 * weights are computed once, on the first call of ruleOver.
 */
#include "tests/support/geometry/GeArcLengthReference.h"

#include <cmath>
#include <vector>

namespace {

// Nodes and weights of the 20-point rule, found by Newton's method on the
// Legendre polynomial in long double.
struct LongRule {
    static constexpr int kHalf = 10;
    long double x[kHalf], w[kHalf];
    LongRule()
    {
        const int n = 2 * kHalf;
        for (int i = 0; i < kHalf; ++i) {
            // A starting guess close to root i. Only the ten positive roots are sought, as
            // ruleOver mirrors each node about the midpoint.
            long double z = cosl(3.14159265358979323846264338L * (i + 0.75L) / (n + 0.5L)), dp = 0;
            for (int it = 0; it < 100; ++it) {
                long double p0 = 1, p1 = 0;
                // Leaves the polynomial of degree n in p0 and that of degree n - 1 in p1; the
                // derivative below needs both.
                for (int j = 1; j <= n; ++j) {
                    long double p2 = p1;
                    p1 = p0;
                    p0 = ((2 * j - 1) * z * p1 - (j - 1) * p2) / j;
                }
                dp = n * (z * p0 - p1) / (z * z - 1);
                long double dz = p0 / dp;
                z -= dz;
                if (fabsl(dz) < 1e-21L)
                    break;
            }
            x[i] = z;
            w[i] = 2 / ((1 - z * z) * dp * dp);
        }
    }
};

long double ruleOver(double a, double b, long double lo, long double hi)
{
    static const LongRule rule;
    // When hi is below lo, half is negative, which gives the result its sign.
    long double half = (hi - lo) / 2, mid = lo + half, sum = 0;
    auto f = [&](long double t) {
        long double s = sinl(t), c = cosl(t);
        return sqrtl((long double)a * a * s * s + (long double)b * b * c * c);
    };
    for (int i = 0; i < LongRule::kHalf; ++i)
        sum += rule.w[i] * (f(mid - half * rule.x[i]) + f(mid + half * rule.x[i]));
    return sum * half;
}

} // namespace

long double GeEllipseArcLengthReference(double a, double b, double t0, double t1)
{
    struct Piece {
        long double lo, hi, whole;
        int depth;
    };
    std::vector<Piece> stack{{t0, t1, ruleOver(a, b, t0, t1), 0}};
    long double sum = 0;
    while (!stack.empty()) {
        Piece p = stack.back();
        stack.pop_back();
        long double mid = (p.lo + p.hi) / 2;
        long double left = ruleOver(a, b, p.lo, mid), right = ruleOver(a, b, mid, p.hi);
        // The <= accepts an arc of zero length, where both sides are 0. The depth limit ends
        // pieces that rounding keeps above the tolerance.
        if (fabsl(left + right - p.whole) <= 1e-17L * fabsl(left + right) || p.depth > 50) {
            sum += left + right;
        } else {
            // Each half's estimate becomes the child's whole, which saves computing it again.
            stack.push_back({p.lo, mid, left, p.depth + 1});
            stack.push_back({mid, p.hi, right, p.depth + 1});
        }
    }
    return sum;
}

