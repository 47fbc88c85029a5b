/*
 * Finds the common points of lines and conics in space, each conic held as a centre, two
 * perpendicular radius vectors and a sweep. Each intersect function first scales the tolerance to
 * the size of the coordinates, then looks for candidates on the whole curves, and only then drops
 * those outside a segment or sweep. A line gives its candidates in closed form; coplanar conics
 * are sampled and bisected; conics in crossing planes are reduced to the line where the planes
 * meet. Results are appended to the caller's vector, so points already in it take part in the
 * duplicate test.
 */
#include "geometry/ge/GeConic.h"

#include <algorithm>
#include <cmath>

#include "geometry/ge/GeNumerics.h"

namespace ge_detail {

AcGePoint3d Conic::at(double t) const { return c + u * std::cos(t) + v * std::sin(t); }

bool Conic::isFull() const { return isFullSweep(t0, t1); }

bool Conic::isDegenerate() const
{
    double a = u.length(), b = v.length();
    // Written as !(a > 0.0) so that a NaN length counts as degenerate too. The intersection
    // functions test this first because they divide by both lengths.
    return !(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b);
}

double Conic::directionParam(const AcGePoint3d& p) const
{
    AcGeVector3d w = p - c;
    // Since u and v are perpendicular, dividing by the squared lengths gives the cosine and sine
    // of t directly for a point on the conic, even when the radii differ. Any offset along the
    // normal drops out.
    double x = w.dotProduct(u) / u.lengthSqrd();
    double y = w.dotProduct(v) / v.lengthSqrd();
    // The centre has no direction, so it is given the start of the sweep.
    double t = (x == 0.0 && y == 0.0) ? t0 : std::atan2(y, x);
    if (!std::isfinite(t))
        return t0;
    // Into [t0, t0 + 2pi); t0 of a sane curve lies within a few turns.
    t = t0 + std::fmod(t - t0, kTwoPi);
    // fmod keeps the sign of t - t0, so a negative remainder needs one more turn. With t0 = 3 and
    // t = -1 the remainder is -4, t stays -1, and the added turn makes it about 5.283.
    if (t < t0)
        t += kTwoPi;
    return t;
}

bool Conic::containsParam(double t, double slack) const
{
    if (isFull())
        return true;
    double r = std::fmod(t - t0, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    // The second test catches parameters just before t0, which wrap round to nearly a whole turn.
    // With t0 = 1, t = 0.999 and slack 0.01, r is about 6.282 and passes because it exceeds 6.273.
    return r <= (t1 - t0) + slack || r >= kTwoPi - slack;
}

double Conic::approxDistance(const AcGePoint3d& p) const
{
    double a = u.length(), b = v.length();
    AcGeVector3d w = p - c, n = u.crossProduct(v).normal();
    double al = w.dotProduct(u) / a, be = w.dotProduct(v) / b, ga = w.dotProduct(n);
    // For a circle the in-plane distance is simply the distance from the centre less the radius,
    // so no approximation is needed.
    if (std::fabs(a - b) <= 1e-12 * a) {
        double inPlane = std::hypot(al, be) - a;
        return std::hypot(inPlane, ga);
    }
    // For an ellipse the implicit equation's value is divided by the length of its gradient. With
    // radii 2 and 1 and a point at (2.1, 0), f is 0.1025 and g is 1.05, giving about 0.098 for a
    // true distance of 0.1. At the centre the gradient is zero, so a radius is used instead of
    // dividing.
    double f = al * al / (a * a) + be * be / (b * b) - 1.0;
    double gx = 2.0 * al / (a * a), gy = 2.0 * be / (b * b);
    double g = std::hypot(gx, gy);
    double inPlane = g > 0.0 ? f / g : std::max(a, b);
    return std::hypot(inPlane, ga);
}

// The relative margin lets a sweep built as start + 2pi still count as full after the subtraction
// has rounded.
bool isFullSweep(double start, double end) { return end - start >= kTwoPi * (1.0 - 1e-12); }

double sweepEnd(double start, double end)
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return end;
    // From start 5 to end 1, fmod gives 4 and the end becomes 5 + 2.283, which is 1 plus one turn.
    // An end lower by exactly whole turns becomes a full turn, while an end equal to the start
    // keeps an empty sweep.
    if (end < start)
        end = start + (kTwoPi - std::fmod(start - end, kTwoPi));
    if (end - start > kTwoPi)
        end = start + kTwoPi;
    return end;
}

double toleranceAt(double tol, double magnitude)
{
    return acGeTolAtMagnitude(AcGeTol(tol, kAcGeDefaultEqualVector), magnitude).equalPoint();
}

double magnitudeOf(const AcGePoint3d& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

double magnitudeOf(const Line& l) { return std::max(magnitudeOf(l.p), magnitudeOf(l.p + l.d)); }

// An upper bound: with perpendicular radius vectors no coordinate moves further from the centre
// than the longer radius.
double magnitudeOf(const Conic& c) { return magnitudeOf(c.c) + std::max(c.u.length(), c.v.length()); }

void addUnique(std::vector<AcGePoint3d>& out, const AcGePoint3d& p, double tol)
{
    for (const auto& q : out)
        if (q.distanceTo(p) <= tol)
            return;
    out.push_back(p);
}

namespace {

bool lineWithin(const Line& l, double s, double tol)
{
    if (!std::isfinite(s))
        return false;
    if (!l.bounded)
        return true;
    double len = l.d.length();
    // Turns the distance tol into a step of the line parameter. A segment 10 long with tol 0.01
    // accepts s from -0.001 to 1.001.
    double e = len > 0.0 ? tol / len : 0.0;
    return s >= -e && s <= 1.0 + e;
}

double paramSlack(const Conic& c, double tol)
{
    // A point moves along the conic at least as fast as the smaller radius per unit of t, so this
    // quotient covers a shift of tol anywhere on the curve.
    double r = std::min(c.u.length(), c.v.length());
    return r > 0.0 ? tol / r : 0.0;
}

// The real roots of A s^2 + B s + C = 0 (A != 0) by the stable formula; a
// slightly negative discriminant gives the double root of a tangent.
int quadraticRoots(double A, double B, double C, double s[2], bool& tangent)
{
    tangent = false;
    double disc = B * B - 4.0 * A * C;
    // Any negative discriminant ends here, not only a slight one. The single value is where the
    // quadratic comes nearest zero, so the caller must measure the distance there before accepting
    // it.
    if (disc < 0.0) {
        s[0] = -B / (2.0 * A);
        tangent = true;
        return 1;
    }
    // Giving the root the sign of B avoids subtracting nearly equal numbers; the other solution
    // follows from the product of the roots. For A = 1, B = -4, C = 3, q is 3 and the roots are 3
    // and 1.
    double q = -0.5 * (B + std::copysign(std::sqrt(disc), B));
    if (q == 0.0) {
        s[0] = 0.0;
        return 1;
    }
    s[0] = q / A;
    s[1] = C / q;
    return 2;
}

} // namespace

void intersectLines(const Line& a, const Line& b, double tol, std::vector<AcGePoint3d>& out)
{
    tol = toleranceAt(tol, std::max(magnitudeOf(a), magnitudeOf(b)));
    AcGeVector3d v = a.d, w = b.d, r = a.p - b.p;
    double aa = v.dotProduct(v), bb = v.dotProduct(w), cc = w.dotProduct(w);
    double d = v.dotProduct(r), e = w.dotProduct(r);
    double den = aa * cc - bb * bb;
    // den is the product of the squared lengths times the squared sine of the angle, so the limit
    // stands for a sine of 1e-12. A zero-length direction fails the test as well.
    if (!(den > 1e-24 * aa * cc) || !std::isfinite(den))
        return; // parallel: no isolated point
    double t = (bb * e - cc * d) / den, u = (aa * e - bb * d) / den;
    AcGePoint3d p1 = a.p + v * t, p2 = b.p + w * u;
    // p1 and p2 are the points where the two lines come closest. In space the lines may pass each
    // other, so the gap between them has to be within tol.
    if (!(p1.distanceTo(p2) <= tol) || !lineWithin(a, t, tol) || !lineWithin(b, u, tol))
        return;
    addUnique(out, p1, tol);
}

void intersectLineConic(const Line& l, const Conic& c, double tol, std::vector<AcGePoint3d>& out)
{
    if (c.isDegenerate())
        return;
    tol = toleranceAt(tol, std::max(magnitudeOf(l), magnitudeOf(c)));
    double dl = l.d.length();
    if (!(dl > 0.0) || !std::isfinite(dl))
        return;
    double a = c.u.length(), b = c.v.length();
    // From here on the line is expressed in the conic's own frame: along each unit axis and along
    // the normal.
    AcGeVector3d uh = c.u / a, vh = c.v / b, n = uh.crossProduct(vh).normal();
    AcGeVector3d pw = l.p - c.c;
    double ap = pw.dotProduct(uh), bp = pw.dotProduct(vh), gp = pw.dotProduct(n);
    double ad = l.d.dotProduct(uh), bd = l.d.dotProduct(vh), gd = l.d.dotProduct(n);
    double s[2];
    int count = 0;
    if (std::fabs(gd) <= 1e-12 * dl) {
        if (std::fabs(gp) > tol)
            return;
        // Puts the line into x^2/a^2 + y^2/b^2 = 1. For a circle of radius 5 and a unit direction
        // along u starting 3 up the v axis, A = 1/25, B = 0 and C = -16/25, so s is 4 and -4.
        double A = ad * ad / (a * a) + bd * bd / (b * b);
        double B = 2.0 * (ap * ad / (a * a) + bp * bd / (b * b));
        double C = ap * ap / (a * a) + bp * bp / (b * b) - 1.0;
        bool tangent = false;
        count = quadraticRoots(A, B, C, s, tangent);
        if (tangent && !(c.approxDistance(l.p + l.d * s[0]) <= tol))
            count = 0;
    } else {
        // A line that is not parallel to the plane meets it once, so only that point can lie on
        // the conic.
        s[0] = -gp / gd;
        count = c.approxDistance(l.p + l.d * s[0]) <= tol ? 1 : 0;
    }
    double slack = paramSlack(c, tol);
    for (int i = 0; i < count; ++i) {
        if (!lineWithin(l, s[i], tol))
            continue;
        AcGePoint3d x = l.p + l.d * s[i];
        if (!c.containsParam(c.directionParam(x), slack))
            continue;
        addUnique(out, x, tol);
    }
}

namespace {

// F(t) of conic b's implicit equation along conic a, and its derivative.
struct AlongConic {
    // Held by reference, so the conic must outlive this object.
    const Conic& a;
    AcGePoint3d cb;
    AcGeVector3d ub, vb;
    double ra, rb;

    AlongConic(const Conic& ca, const Conic& b) : a(ca), cb(b.c)
    {
        ra = b.u.length();
        rb = b.v.length();
        ub = b.u / ra;
        vb = b.v / rb;
    }
    double f(double t) const
    {
        AcGeVector3d w = a.at(t) - cb;
        double x = w.dotProduct(ub) / ra, y = w.dotProduct(vb) / rb;
        return x * x + y * y - 1.0;
    }
    double df(double t) const
    {
        AcGeVector3d w = a.at(t) - cb;
        AcGeVector3d d = a.v * std::cos(t) - a.u * std::sin(t);
        return 2.0 * (w.dotProduct(ub) * d.dotProduct(ub) / (ra * ra) + w.dotProduct(vb) * d.dotProduct(vb) / (rb * rb));
    }
};

void coplanarConics(const Conic& a, const Conic& b, double tol, std::vector<AcGePoint3d>& cand)
{
    AlongConic g(a, b);
    constexpr int kSamples = 256;
    double h = kTwoPi / kSamples;
    double fs[kSamples + 1], ds[kSamples + 1];
    bool allOn = true;
    for (int i = 0; i <= kSamples; ++i) {
        fs[i] = g.f(i * h);
        ds[i] = g.df(i * h);
        if (!(b.approxDistance(a.at(i * h)) <= tol))
            allOn = false;
    }
    if (allOn) {
        // The same curve: only the arcs' end points are isolated common points.
        for (const Conic* c : {&a, &b}) {
            const Conic& other = c == &a ? b : a;
            if (c->isFull())
                continue;
            for (double t : {c->t0, c->t1}) {
                AcGePoint3d p = c->at(t);
                if (other.containsParam(other.directionParam(p), paramSlack(other, tol)))
                    cand.push_back(p);
            }
        }
        return;
    }
    auto root = [&](double lo, double hi) { return bisectRoot([&](double t) { return g.f(t); }, lo, hi); };
    for (int i = 0; i < kSamples; ++i) {
        double lo = i * h, hi = (i + 1) * h;
        if (fs[i] == 0.0) {
            cand.push_back(a.at(lo));
            continue;
        }
        // A zero at the right end is not bisected here, since the next interval takes it as its
        // own left end.
        if ((fs[i] < 0.0) != (fs[i + 1] < 0.0) && fs[i + 1] != 0.0) {
            cand.push_back(a.at(root(lo, hi)));
            continue;
        }
        // No change of sign: an extremum inside may still touch or cross zero twice.
        if ((ds[i] < 0.0) != (ds[i + 1] < 0.0)) {
            double te = bisectRoot([&](double t) { return g.df(t); }, lo, hi);
            double fe = g.f(te);
            // If f is 0.01 at both samples but -0.002 at the extremum, there is one root on each
            // side of te. Without a crossing, te itself counts when it lies within tol, which is
            // how curves that touch are found.
            if ((fe < 0.0) != (fs[i] < 0.0) && fe != 0.0) {
                cand.push_back(a.at(root(lo, te)));
                cand.push_back(a.at(root(te, hi)));
            } else if (b.approxDistance(a.at(te)) <= tol) {
                cand.push_back(a.at(te));
            }
        }
    }
}

} // namespace

void intersectConics(const Conic& a, const Conic& b, double tol, std::vector<AcGePoint3d>& out)
{
    if (a.isDegenerate() || b.isDegenerate())
        return;
    tol = toleranceAt(tol, std::max(magnitudeOf(a), magnitudeOf(b)));
    AcGeVector3d na = a.u.crossProduct(a.v).normal(), nb = b.u.crossProduct(b.v).normal();
    std::vector<AcGePoint3d> cand;
    if (na.crossProduct(nb).length() <= 1e-12) {
        if (std::fabs((b.c - a.c).dotProduct(na)) > tol)
            return; // parallel planes
        Conic fa = a, fb = b;
        fa.t0 = fb.t0 = 0.0;
        fa.t1 = fb.t1 = kTwoPi;
        coplanarConics(fa, fb, tol, cand);
    } else {
        // The two planes meet in a line; the common points lie on it.
        AcGeVector3d dir = na.crossProduct(nb).normal();
        double d1 = na.dotProduct(a.c.asVector()), d2 = nb.dotProduct(b.c.asVector());
        double n12 = na.dotProduct(nb), det = 1.0 - n12 * n12;
        // The combination of na and nb that satisfies both plane equations. For the planes z = 0
        // and x = 3, d1 = 0, d2 = 3 and n12 = 0, which gives (3, 0, 0).
        AcGePoint3d p = AcGePoint3d::kOrigin + na * ((d1 - d2 * n12) / det) + nb * ((d2 - d1 * n12) / det);
        Line l{p, dir, false};
        Conic fa = a;
        fa.t0 = 0.0;
        fa.t1 = kTwoPi;
        std::vector<AcGePoint3d> onA;
        intersectLineConic(l, fa, tol, onA);
        for (const auto& q : onA)
            if (b.approxDistance(q) <= tol)
                cand.push_back(q);
    }
    // Each conic needs its own slack, because the same tol is a larger angle on a smaller radius:
    // 0.01 is 0.01 at radius 1 but 0.001 at radius 10.
    double sa = paramSlack(a, tol), sb = paramSlack(b, tol);
    for (const auto& q : cand) {
        if (!(b.approxDistance(q) <= tol) || !(a.approxDistance(q) <= tol))
            continue;
        if (!a.containsParam(a.directionParam(q), sa) || !b.containsParam(b.directionParam(q), sb))
            continue;
        addUnique(out, q, tol);
    }
}

} // namespace ge_detail
