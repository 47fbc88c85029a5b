#pragma once
// The system's elliptical arc: the platform arc with the library's angle
// conventions, measures and transforms. Two kinds of angle appear, and the
// names say which: a parameter (the eccentric angle t of the point
// centre + a cos t major + b sin t minor: startAngle, endAngle, angleOf,
// evalAngle, evalOffsetAngle) and a geometric angle (the direction of a point
// seen from the centre, measured from the major axis: angleAtParam,
// paramAtAngle's argument, normalIncludedAngle). "Normalised" means brought
// into [0, 2pi) by whole turns.
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"

class AcGeCircArc3d;
class AcGeLinearEnt3d;
class KtGeCircArc2d;
class KtGeMatrix3d;

class KtGeEllipArc3d : public AcGeEllipArc3d {
public:
    // The number of outline points callers use for a full ellipse.
    static const int numFullEllipsePoints;

    KtGeEllipArc3d() = default;
    KtGeEllipArc3d(const AcGeEllipArc3d& arc) : AcGeEllipArc3d(arc) {}
    KtGeEllipArc3d(const AcGePoint3d& centre, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
        double majorRadius, double minorRadius, double start, double end);
    // The circle of the arc in the XY plane, parameters its angles.
    explicit KtGeEllipArc3d(const KtGeCircArc2d& arc);

    // Between a parameter and a geometric angle, for the radius ratio r;
    // the result is moved by at most one turn towards the argument, which
    // puts it within half a turn of any argument in [-3pi, 3pi].
    static double paramToAngle(double t, double r);
    static double angleToParam(double theta, double r);
    // The principal semi-axes of the ellipse with conjugate semi-diameters
    // r1 and r2 (Rytz's construction); the major one is the longer, and
    // major x minor points along normal.
    // False, outputs untouched, for short or parallel radii or radii off the
    // plane of normal.
    static bool AxesFromConjugateRadii(const AcGeVector3d& r1, const AcGeVector3d& r2, const AcGeVector3d& normal,
        AcGeVector3d& major, AcGeVector3d& minor);

    double startAngle() const;
    // In (startAngle(), startAngle() + 2pi]: an end equal to the start is a full turn.
    double endAngle() const;
    double includedAngle() const { return endAngle() - startAngle(); }
    double angleAtParam(double t) const;
    double paramAtAngle(double theta) const;
    // The geometric sweep, in (0, 2pi].
    double normalIncludedAngle() const;
    // The parameter of p in the turn that begins at from.
    double angleOf(const AcGePoint3d& p, double from) const;
    // The parameter of the arc point in the direction of p from the centre;
    // false, t untouched, when p is the centre.
    bool evalAngle(const AcGePoint3d& p, double& t) const;
    // The parameter reached by walking |distance| along the curve from t,
    // backwards for a negative distance; normalised.
    double evalOffsetAngle(double t, double distance) const;
    // The direction of the major axis in the XY plane.
    double majorAngle() const;
    // Minor radius over major radius; 0 for a major radius of 0.
    double radiusRatio() const;

    AcGePoint3d startPoint() const { return evalPoint(startAngle()); }
    AcGePoint3d endPoint() const { return evalPoint(endAngle()); }
    AcGePoint3d focus1() const;
    AcGePoint3d focus2() const;
    using AcGeEllipArc3d::length;
    // The length from startAngle to endAngle; a whole ellipse is its
    // perimeter, without normalising its angles first.
    double length() const;
    // The shorter way round between two parameters.
    double minArcLength(double t1, double t2) const;
    double piePerimeter() const;
    double segmentPerimeter() const;
    // Between the arc and its centre; exact for ellipses parallel to the XY plane.
    KtGeArea pieArea() const;
    // Between the arc and its chord.
    KtGeArea segmentArea() const;
    // Strictly inside the whole ellipse, whatever the sweep.
    bool contains(const AcGePoint3d& p) const;
    // The direction (in XY) of the tangent at the curve point closest to p.
    double angTangent(const AcGePoint3d& p) const;
    KtGeExtent extent() const;
    // Points evenly spaced in parameter, count to the turn; see the source.
    // Returns the number of points written.
    int GetEllipseOutline(KtGePoint3dArray& points, int count) const;

    bool intersectWith(const AcGeLinearEnt3d& line, int& count, AcGePoint3d& p1, AcGePoint3d& p2) const;
    // The array is emptied and receives each distinct common point (1e-6);
    // true when there is at least one.
    bool intersectWith(const AcGeCircArc3d& arc, KtGePoint3dArray& points) const;
    bool intersectWith(const KtGeEllipArc3d& arc, KtGePoint3dArray& points) const;
    // The platform transform; false, arc unchanged, for a singular matrix.
    bool transformBy(const AcGeMatrix3d& m);
    // The library's transform: the end points go through the matrix and
    // keep their places on the new principal axes. False, arc unchanged,
    // for a singular matrix.
    bool TransformBy(const KtGeMatrix3d& m);
    // The rest of the same ellipse.
    void SetToComplement();
};
