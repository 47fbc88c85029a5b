#pragma once
// Circles and ellipses as one shape for the curve layer (internal):
// P(t) = c + cos t * u + sin t * v with u perpendicular to v, over [t0, t1].
// Intersections of lines and conics are computed here for every curve class.
#include <cmath>
#include <vector>

#include "geometry/ge/AcGePoint.h"
#include "geometry/ge/AcGeTol.h"

namespace ge_detail {

struct Conic {
    AcGePoint3d c;
    AcGeVector3d u{1.0, 0.0, 0.0};
    AcGeVector3d v{0.0, 1.0, 0.0};
    double t0 = 0.0;
    double t1 = 6.283185307179586;

    AcGePoint3d at(double t) const;
    bool isFull() const;
    bool isDegenerate() const;
    // The parameter of the direction of p from the centre (projected into the
    // plane), brought into [t0, t0 + 2pi).
    double directionParam(const AcGePoint3d& p) const;
    // Whether t (any turn) lies in [t0, t1] widened by slack.
    bool containsParam(double t, double slack) const;
    // A first-order distance from p to the whole conic, exact on the curve's
    // plane as p approaches it.
    double approxDistance(const AcGePoint3d& p) const;
};

struct Line {
    AcGePoint3d p;
    AcGeVector3d d;
    bool bounded = false; // parameters 0..1 only
};

// The point tolerance for figures whose coordinates reach magnitude
// (acGeTolAtMagnitude).
double toleranceAt(double tol, double magnitude);
// The largest coordinate a figure reaches.
double magnitudeOf(const AcGePoint3d& p);
double magnitudeOf(const Line& l);
double magnitudeOf(const Conic& c);

// Intersection points, each within tol of both curves and on both extents;
// tol grows with the size of the coordinates (toleranceAt).
void intersectLines(const Line& a, const Line& b, double tol, std::vector<AcGePoint3d>& out);
void intersectLineConic(const Line& l, const Conic& c, double tol, std::vector<AcGePoint3d>& out);
void intersectConics(const Conic& a, const Conic& b, double tol, std::vector<AcGePoint3d>& out);

// The end of a sweep from start: an end below the start moves up by whole
// turns, and a sweep above one turn is cut to one turn.
double sweepEnd(double start, double end);

// Whether a sweep from start to end makes a whole turn (to a rounding).
bool isFullSweep(double start, double end);

// Grows box by the extremes of the conic along each of the first axes
// coordinates that lie within its sweep.
template <class Block, class Point>
void extendByExtremes(Block& box, const Conic& c, int axes, Point (*make)(const AcGePoint3d&))
{
    for (int axis = 0; axis < axes; ++axis) {
        double t = std::atan2(c.v[axis], c.u[axis]);
        for (double s : {t, t + 3.141592653589793})
            if (c.containsParam(s, 0.0))
                box.extend(make(c.at(s)));
    }
}

// Appends p unless a point within tol is already there.
void addUnique(std::vector<AcGePoint3d>& out, const AcGePoint3d& p, double tol);

} // namespace ge_detail
