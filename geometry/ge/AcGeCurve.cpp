/*
 * Gives plane and space curves numeric answers for length, nearest parameter, area and bounds,
 * built on evaluate and getInterval; a curve type may override them with exact formulas, as the
 * circular arcs do. Templates shared by 2D and 3D do most of the work. Point queries chain through
 * the virtual paramOf: closestPointTo evaluates the curve there, distanceTo measures to that
 * point, and isOn compares the distance with the tolerance. Overriding paramOf therefore changes
 * all of them.
 */
#include "geometry/ge/AcGeCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/ge/GeNumerics.h"

namespace {

using ge_detail::kTwoPi;

// The interval the numerics work on: a curve's bounded interval, or one turn
// for a closed curve; unbounded curves override these operations.
template <class Curve>
void workInterval(const Curve& c, double& lo, double& hi)
{
    AcGeInterval range;
    c.getInterval(range);
    // A missing bound becomes -1e6 or 1e6, because sampling and integration need finite ends.
    lo = range.isBoundedBelow() ? range.lowerBound() : -1e6;
    hi = range.isBoundedAbove() ? range.upperBound() : 1e6;
}

// The length of the first derivative is the rate at which arc length grows with the parameter. It
// serves as the integrand in numericLength and as the slope in numericParamAtLength.
template <class Curve, class Vector, class Point>
double speedAt(const Curve& c, double t)
{
    Point p;
    Vector d1;
    c.evaluate(t, p, &d1, nullptr);
    return d1.length();
}

template <class Curve, class Point, class Vector>
double numericLength(const Curve& c, double t0, double t1)
{
    if (t0 == t1 || !std::isfinite(t0) || !std::isfinite(t1))
        return 0.0;
    // The limits are put in order, so the length is not negative whichever way the caller runs.
    double a = std::min(t0, t1), b = std::max(t0, t1);
    return ge_detail::gaussLegendre([&](double t) { return speedAt<Curve, Vector, Point>(c, t); }, a, b, 32);
}

// Finds the parameter whose arc length from datum equals length, by Newton steps kept inside a
// bracket. A length of zero or less returns datum; direction comes from forward alone, not from
// the sign.
template <class Curve, class Point, class Vector>
double numericParamAtLength(const Curve& c, double datum, double length, bool forward)
{
    if (!std::isfinite(datum) || !std::isfinite(length) || length <= 0.0)
        return datum;
    double lo, hi;
    workInterval(c, lo, hi);
    bool closed = c.isClosed();
    double end = forward ? hi : lo;
    // On a closed curve the walk may cross the seam, so the limit is one full turn from datum, and
    // the result can lie outside the curve's interval.
    if (closed)
        end = forward ? datum + (hi - lo) : datum - (hi - lo);
    double total = numericLength<Curve, Point, Vector>(c, datum, end);
    if (length >= total)
        return end;
    auto f = [&](double t) { return numericLength<Curve, Point, Vector>(c, datum, t) - length; };
    // The length up to a is too short and the length up to b is long enough; walking backwards a
    // is the larger parameter, hence min and max below. The first guess is proportional: at
    // constant speed 2 on 0 to 10, a length of 6 from 0 out of 20 starts at 3, which is already
    // exact.
    double a = datum, b = end, t = datum + (end - datum) * (length / total);
    for (int i = 0; i < 60; ++i) {
        double ft = f(t);
        if (std::fabs(ft) <= 1e-14 * total)
            return t;
        (ft < 0.0 ? a : b) = t;
        double sp = speedAt<Curve, Vector, Point>(c, t);
        // Walking backwards, length grows as t falls, so the slope changes sign. Where the speed
        // is zero, or the step leaves the bracket, halving the bracket takes over.
        double next = sp > 0.0 ? t - (forward ? 1.0 : -1.0) * ft / sp : (a + b) / 2;
        if (!(next > std::min(a, b) && next < std::max(a, b)))
            next = (a + b) / 2;
        if (next == t)
            break;
        t = next;
    }
    return t;
}

// Distance from p to the curve point at t. The distance itself, not its
// square: the square of coordinates beyond about 1e154 overflows, and every
// sample would then tie at infinity.
template <class Curve, class Point>
double distAt(const Curve& c, const Point& p, double t)
{
    Point q;
    c.evaluate(t, q, nullptr, nullptr);
    return (q - p).length();
}

// Samples the interval, then refines every sampled local minimum: a golden
// section search brings it close, Newton steps on (C(t) - p) . C'(t) make it
// exact. All loops are bounded.
template <class Curve, class Point, class Vector>
double numericParamOf(const Curve& c, const Point& p)
{
    double lo, hi;
    workInterval(c, lo, hi);
    bool closed = c.isClosed();
    constexpr int kSamples = 64;
    double step = (hi - lo) / kSamples;
    double d[kSamples + 1];
    for (int i = 0; i <= kSamples; ++i)
        d[i] = distAt(c, p, lo + i * step);
    double bestT = lo, bestD = std::numeric_limits<double>::infinity();
    auto consider = [&](double t) {
        double dd = distAt(c, p, t);
        if (dd < bestD) {
            bestD = dd;
            bestT = t;
        }
    };
    for (int i = 0; i <= kSamples; ++i) {
        // On a closed curve the first and last samples are the same point, so their neighbours
        // wrap around to samples 63 and 1. On an open curve infinity lets an end count as a
        // minimum.
        double left = i > 0 ? d[i - 1] : (closed ? d[kSamples - 1] : INFINITY);
        double right = i < kSamples ? d[i + 1] : (closed ? d[1] : INFINITY);
        if (!(d[i] <= left && d[i] <= right))
            continue; // not a sampled minimum (or not a number)
        // The bracket reaches one sample to either side. It may cross the seam of a closed curve,
        // but an open curve must not be evaluated beyond its ends.
        double a = lo + (i - 1) * step, b = lo + (i + 1) * step;
        if (!closed) {
            a = std::max(a, lo);
            b = std::min(b, hi);
        }
        // Golden section.
        constexpr double g = 0.6180339887498949;
        // Each round keeps one of the two inner points with its distance, so it costs a single new
        // evaluation. Forty rounds shrink the bracket by 0.618 to the 40th, about 4e-9.
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        double f1 = distAt(c, p, x1), f2 = distAt(c, p, x2);
        for (int k = 0; k < 40; ++k) {
            if (f1 < f2) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - g * (b - a);
                f1 = distAt(c, p, x1);
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + g * (b - a);
                f2 = distAt(c, p, x2);
            }
        }
        double t = f1 < f2 ? x1 : x2;
        double dt = distAt(c, p, t);
        for (int k = 0; k < 8; ++k) {
            Point q;
            Vector d1, d2;
            c.evaluate(t, q, &d1, &d2);
            Vector w = q - p;
            // The step is the same for vectors scaled alike; scaled to about
            // 1 the products cannot overflow for coordinates near the top of
            // the double range.
            double scale = std::max(w.length(), d1.length());
            if (scale > 0.0 && std::isfinite(scale)) {
                w = w / scale;
                d1 = d1 / scale;
                d2 = d2 / scale;
            }
            // gv is half the slope of the squared distance and gd half its second derivative.
            // Without a positive gd the step would not lead to a minimum, so the search result
            // stands.
            double gv = w.dotProduct(d1), gd = d1.dotProduct(d1) + w.dotProduct(d2);
            if (!(gd > 0.0))
                break;
            double tn = t - gv / gd;
            if (!closed)
                tn = std::clamp(tn, lo, hi);
            // A step that increases the distance is refused, so Newton cannot spoil what the
            // golden section found. The negated test also stops on NaN.
            double dn = distAt(c, p, tn);
            if (!(dn <= dt))
                break;
            if (tn == t)
                break;
            t = tn;
            dt = dn;
        }
        consider(t);
        // The sample itself competes as well, so refining can never return something worse than
        // the sampling.
        consider(lo + i * step);
    }
    if (!closed) {
        consider(lo);
        consider(hi);
    }
    return bestT;
}

template <class Curve>
bool closedByEnds(const Curve& c, const AcGeTol& tol)
{
    AcGeInterval range;
    c.getInterval(range);
    // Without two ends there is nothing to compare, and the curve counts as open.
    if (!range.isBounded())
        return false;
    return c.evalPoint(range.lowerBound()).isEqualTo(c.evalPoint(range.upperBound()), tol);
}

// The members below read the same in the plane and in space; each 2D and 3D
// pair calls one of these.

template <class Curve, class Point, class Vector>
Point evalWithDerivs(const Curve& c, double param, int numDeriv, std::vector<Vector>& derivs)
{
    Point p;
    Vector d1, d2;
    // evaluate offers two derivatives, so a larger numDeriv still yields two. The old contents of
    // derivs are dropped.
    c.evaluate(param, p, numDeriv > 0 ? &d1 : nullptr, numDeriv > 1 ? &d2 : nullptr);
    derivs.clear();
    if (numDeriv > 0)
        derivs.push_back(d1);
    if (numDeriv > 1)
        derivs.push_back(d2);
    return p;
}

template <class Curve>
double wholeLength(const Curve& c)
{
    AcGeInterval range;
    c.getInterval(range);
    if (!range.isBounded())
        return std::numeric_limits<double>::infinity();
    // This call is virtual, so an exact length of the curve type is used where there is one.
    return c.length(range.lowerBound(), range.upperBound());
}

template <class Curve, class Point>
bool isOnAt(const Curve& c, const Point& p, double& param, const AcGeTol& tol)
{
    double t = c.paramOf(p, tol);
    // param is written only on success. The negated comparison treats a NaN distance as a miss.
    if (!(p.distanceTo(c.evalPoint(t)) <= tol.equalPoint()))
        return false;
    param = t;
    return true;
}

// numSample points at even parameter steps from the interval's start to its
// end; a single sample is the start point.
template <class Curve, class Point>
void evenSamples(const Curve& c, int numSample, std::vector<Point>& points)
{
    points.clear();
    if (numSample <= 0)
        return;
    AcGeInterval range;
    c.getInterval(range);
    const double a = range.lowerBound(), b = range.upperBound();
    points.reserve(static_cast<std::size_t>(numSample));
    // Dividing by numSample - 1 puts the last sample on the end: five samples on 0 to 1 fall at 0,
    // 0.25, 0.5, 0.75 and 1. A single sample would divide by zero, hence the separate case.
    for (int i = 0; i < numSample; ++i)
        points.push_back(c.evalPoint(numSample > 1 ? a + (b - a) * i / (numSample - 1) : a));
}

template <class Box, class Curve>
Box sampledBoundBlock(const Curve& c)
{
    // The box spans 257 points of the curve, so it is as accurate as that sampling. Circular arcs
    // override it.
    double lo, hi;
    workInterval(c, lo, hi);
    Box box(c.evalPoint(lo), c.evalPoint(lo));
    for (int i = 1; i <= 256; ++i)
        box.extend(c.evalPoint(lo + (hi - lo) * i / 256));
    return box;
}

} // namespace

// ---- 2D

AcGePoint2d AcGeCurve2d::evalPoint(double param) const
{
    AcGePoint2d p;
    evaluate(param, p, nullptr, nullptr);
    return p;
}

AcGePoint2d AcGeCurve2d::evalPoint(double param, int numDeriv, std::vector<AcGeVector2d>& derivs) const
{
    return evalWithDerivs<AcGeCurve2d, AcGePoint2d, AcGeVector2d>(*this, param, numDeriv, derivs);
}

bool AcGeCurve2d::isClosed(const AcGeTol& tol) const { return closedByEnds(*this, tol); }

double AcGeCurve2d::length(double fromParam, double toParam, double) const
{
    return numericLength<AcGeCurve2d, AcGePoint2d, AcGeVector2d>(*this, fromParam, toParam);
}

double AcGeCurve2d::length() const { return wholeLength(*this); }

double AcGeCurve2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return numericParamAtLength<AcGeCurve2d, AcGePoint2d, AcGeVector2d>(*this, datumParam, len, posParamDir);
}

double AcGeCurve2d::paramOf(const AcGePoint2d& p, const AcGeTol&) const
{
    return numericParamOf<AcGeCurve2d, AcGePoint2d, AcGeVector2d>(*this, p);
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    return evalPoint(paramOf(p, tol));
}

// Searches from the caller's param for a nearby point where the line to p is square to the curve.
// This need not be the nearest point, unlike paramOf, and may even be a farthest one. param is
// replaced only when true is returned.
bool AcGeCurve2d::getNormalPoint(const AcGePoint2d& p, double& param, const AcGeTol& tol) const
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(param))
        return false;
    AcGeInterval range;
    getInterval(range);
    const double lo = range.lowerBound(), hi = range.upperBound();
    // Only an open curve with finite ends is clamped; on a closed one the parameter may run on
    // past the seam.
    const bool bounded = range.isBounded() && std::isfinite(lo) && std::isfinite(hi) && lo <= hi && !isClosed(tol);
    // f(t) = (C(t) - p) . C'(t); f'(t) = C'.C' + (C(t) - p) . C''(t).
    const auto f = [&](double t, double* df) {
        AcGePoint2d c;
        AcGeVector2d d1, d2;
        evaluate(t, c, &d1, &d2);
        const AcGeVector2d r = c - p;
        if (df)
            *df = d1.dotProduct(d1) + r.dotProduct(d2);
        return r.dotProduct(d1);
    };
    double t = param;
    if (bounded)
        t = std::clamp(t, lo, hi);
    constexpr int kSteps = 100;
    for (int i = 0; i < kSteps; ++i) {
        double df = 0.0;
        const double ft = f(t, &df);
        if (!std::isfinite(ft) || !std::isfinite(df))
            return false;
        AcGePoint2d c;
        AcGeVector2d d1;
        evaluate(t, c, &d1, nullptr);
        // f is a product of the derivative and the offset, so the acceptable rest grows with both
        // lengths. The floors of 1 keep the limit from vanishing close to the curve.
        const double scale = std::max(1.0, d1.length() * std::max((c - p).length(), 1.0));
        if (std::fabs(ft) <= 1e-13 * scale) {
            param = t;
            return true;
        }
        if (df == 0.0)
            return false;
        double step = ft / df;
        // Damped: a step must make |f| smaller, else it is halved.
        double next = t;
        bool smaller = false;
        // Up to 40 halvings look for a smaller |f|, which keeps a full Newton step from
        // overshooting and the search from cycling.
        for (int h = 0; h < 40 && !smaller; ++h, step *= 0.5) {
            next = t - step;
            if (bounded)
                next = std::clamp(next, lo, hi);
            const double fn = f(next, nullptr);
            smaller = std::isfinite(fn) && std::fabs(fn) < std::fabs(ft);
        }
        // A search held at an end of an open curve lands here too, and fails unless the line to p
        // is square to the curve there.
        if (!smaller || next == t) {
            // No smaller |f| to be had: a foot only where f is as small as
            // rounding allows.
            if (std::fabs(ft) > 1e-9 * scale)
                return false;
            param = t;
            return true;
        }
        t = next;
    }
    return false;
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& p, const AcGeTol& tol) const
{
    // The tolerance only travels on to paramOf; the distance itself is not rounded by it.
    return p.distanceTo(closestPointTo(p, tol));
}

bool AcGeCurve2d::isOn(const AcGePoint2d& p, const AcGeTol& tol) const
{
    return distanceTo(p, tol) <= tol.equalPoint();
}

bool AcGeCurve2d::isOn(const AcGePoint2d& p, double& param, const AcGeTol& tol) const
{
    return isOnAt(*this, p, param, tol);
}

bool AcGeCurve2d::area(double startParam, double endParam, double& value, const AcGeTol&) const
{
    AcGeInterval range;
    getInterval(range);
    if (!range.isBounded() || !range.contains(startParam) || !range.contains(endParam))
        return false;
    // Green's theorem over the curve and back along the chord.
    AcGePoint2d s = evalPoint(startParam);
    // Measuring from s makes the chord contribute nothing, since it runs straight through s. For
    // the unit half circle the integrand is 1 - cos t, its integral pi and the area pi/2.
    auto integrand = [&](double t) {
        AcGePoint2d q;
        AcGeVector2d d;
        evaluate(t, q, &d, nullptr);
        return (q - s).crossProduct(d);
    };
    double a = 0.5 * ge_detail::gaussLegendre(integrand, startParam, endParam, 32);
    // The sign tells only the direction of travel, so it is dropped.
    value = std::fabs(a);
    return true;
}

AcGeBoundBlock2d AcGeCurve2d::orthoBoundBlock() const { return sampledBoundBlock<AcGeBoundBlock2d>(*this); }

void AcGeCurve2d::getSamplePoints(int numSample, std::vector<AcGePoint2d>& points) const
{
    evenSamples(*this, numSample, points);
}

// ---- 3D

AcGePoint3d AcGeCurve3d::evalPoint(double param) const
{
    AcGePoint3d p;
    evaluate(param, p, nullptr, nullptr);
    return p;
}

void AcGeCurve3d::getSamplePoints(int numSample, std::vector<AcGePoint3d>& points) const
{
    // Samples are even in the parameter, not in arc length.
    evenSamples(*this, numSample, points);
}

AcGePoint3d AcGeCurve3d::evalPoint(double param, int numDeriv, std::vector<AcGeVector3d>& derivs) const
{
    return evalWithDerivs<AcGeCurve3d, AcGePoint3d, AcGeVector3d>(*this, param, numDeriv, derivs);
}

bool AcGeCurve3d::isClosed(const AcGeTol& tol) const { return closedByEnds(*this, tol); }

double AcGeCurve3d::length(double fromParam, double toParam, double) const
{
    // The tolerance argument is not used; the accuracy is that of the fixed integration.
    return numericLength<AcGeCurve3d, AcGePoint3d, AcGeVector3d>(*this, fromParam, toParam);
}

double AcGeCurve3d::length() const { return wholeLength(*this); }

double AcGeCurve3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return numericParamAtLength<AcGeCurve3d, AcGePoint3d, AcGeVector3d>(*this, datumParam, len, posParamDir);
}

double AcGeCurve3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    // The search always covers the whole working interval, so it needs no starting guess, and on
    // equal distances the first candidate found wins.
    return numericParamOf<AcGeCurve3d, AcGePoint3d, AcGeVector3d>(*this, p);
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return evalPoint(paramOf(p, tol));
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& p, const AcGeTol& tol) const
{
    return p.distanceTo(closestPointTo(p, tol));
}

bool AcGeCurve3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    // A point exactly at the tolerance counts as on the curve.
    return distanceTo(p, tol) <= tol.equalPoint();
}

bool AcGeCurve3d::isOn(const AcGePoint3d& p, double& param, const AcGeTol& tol) const
{
    return isOnAt(*this, p, param, tol);
}

AcGeBoundBlock3d AcGeCurve3d::orthoBoundBlock() const { return sampledBoundBlock<AcGeBoundBlock3d>(*this); }
