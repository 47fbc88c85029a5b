/*
 * Turns the plane and space curve classes into the plain Line and Conic forms and passes them to
 * the matching intersection routine. Plane curves are lifted to z = 0, so one set of routines
 * serves both, and firstTwo brings points back to the caller's dimension. The curve's kind decides
 * both the conversion and the cast, and a false result means that a curve has no such form, not
 * that the curves miss each other.
 */
#include "geometry/ge/GeShapes.h"

#include <algorithm>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"

namespace ge_detail {

namespace {

// The plane's points and vectors lie at z = 0 in the intersection code's
// space; space ones are taken as they are.
AcGePoint3d lift(const AcGePoint2d& p) { return to3d(p.x, p.y); }
AcGePoint3d lift(const AcGePoint3d& p) { return p; }
AcGeVector3d lift(const AcGeVector2d& v) { return AcGeVector3d(v.x, v.y, 0.0); }
AcGeVector3d lift(const AcGeVector3d& v) { return v; }

void put(AcGePoint2d& to, const AcGePoint3d& p) { to.set(p.x, p.y); }
void put(AcGePoint3d& to, const AcGePoint3d& p) { to = p; }

// A circular arc's conic, with perp the reference vector turned a quarter
// turn the way the arc runs.
template <class Arc, class Vector>
Conic circleConic(const Arc& arc, const Vector& perp)
{
    double r = arc.radius();
    Conic c;
    c.c = lift(arc.center());
    // The radius goes into the lengths of u and v, which is where the conic code reads it.
    c.u = lift(arc.refVec()) * r;
    c.v = lift(perp) * r;
    c.t0 = arc.startAng();
    c.t1 = arc.endAng();
    return c;
}

template <class Arc>
Conic ellipseConic(const Arc& arc)
{
    Conic c;
    c.c = lift(arc.center());
    c.u = lift(arc.majorAxis()) * arc.majorRadius();
    c.v = lift(arc.minorAxis()) * arc.minorRadius();
    // The angles are used directly as the t of cos t and sin t, not as polar angles. With radii 2
    // and 1, t = pi/4 is the point (1.414, 0.707), seen from the centre at about 26.6 degrees.
    c.t0 = arc.startAng();
    c.t1 = arc.endAng();
    return c;
}

template <class Point>
int firstTwoOf(const std::vector<AcGePoint3d>& pts, Point& p1, Point& p2)
{
    // Points beyond the second are dropped, and an output with no point to receive keeps its old
    // value, so callers must go by the returned count.
    int n = static_cast<int>(std::min<std::size_t>(pts.size(), 2));
    if (n > 0)
        put(p1, pts[0]);
    if (n > 1)
        put(p2, pts[1]);
    return n;
}

template <class Linear>
Line lineOfEnt(const Linear& line)
{
    // Only a segment is bounded. Its parameters 0..1 then span vector() from pointOnLine(), so the
    // two must describe the whole segment.
    return {lift(line.pointOnLine()), lift(line.vector()), line.kind() == AcGeCurveKind::kLineSeg};
}

} // namespace

Conic conicOf(const AcGeCircArc2d& arc)
{
    AcGeVector2d ref = arc.refVec();
    // Negating the perpendicular reverses the way the point travels as t grows, while the start
    // and end angles stay as they are.
    return circleConic(arc, arc.isClockWise() ? -ref.perpVector() : ref.perpVector());
}

Conic conicOf(const AcGeCircArc3d& arc) { return circleConic(arc, arc.normal().crossProduct(arc.refVec())); }
Conic conicOf(const AcGeEllipArc2d& arc) { return ellipseConic(arc); }
Conic conicOf(const AcGeEllipArc3d& arc) { return ellipseConic(arc); }

int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint2d& p1, AcGePoint2d& p2) { return firstTwoOf(pts, p1, p2); }
int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint3d& p1, AcGePoint3d& p2) { return firstTwoOf(pts, p1, p2); }

Line lineOf(const AcGeLinearEnt2d& line) { return lineOfEnt(line); }
Line lineOf(const AcGeLinearEnt3d& line) { return lineOfEnt(line); }

void orthonormalAxes(const AcGeVector3d& first, const AcGeVector3d& fallback, const AcGeVector3d& second,
    AcGeVector3d& a, AcGeVector3d& b)
{
    // The fallback is used as given, so it must already have unit length. As a is written before
    // second is read, the two must not be the same object.
    a = first.isZeroLength() ? fallback : first.normal();
    // Removes the part of second along a. With first (2, 0, 0) and second (3, 4, 0), r is (0, 4,
    // 0) and b becomes (0, 1, 0). A second that is zero or parallel to a leaves nothing, so some
    // perpendicular is taken.
    AcGeVector3d r = second - a * second.dotProduct(a);
    b = r.isZeroLength() ? a.perpVector() : r.normal();
}

namespace {

// isLine tells which of the two members was filled in; the other keeps its defaults.
struct Shape {
    bool isLine = false;
    Line line;
    Conic conic;
};

template <class Curve, class Lin, class Circ, class Ellip>
bool shapeOf(const Curve& c, Shape& s)
{
    switch (c.kind()) {
    case AcGeCurveKind::kLine:
    case AcGeCurveKind::kLineSeg:
        s.isLine = true;
        // The cast is unchecked and relies on kind() naming the real class, so a new kind needs
        // its own case and matching type.
        s.line = lineOf(static_cast<const Lin&>(c));
        return true;
    case AcGeCurveKind::kCircArc:
        s.conic = conicOf(static_cast<const Circ&>(c));
        return true;
    case AcGeCurveKind::kEllipArc:
        s.conic = conicOf(static_cast<const Ellip&>(c));
        return true;
    case AcGeCurveKind::kOffsetCurve:
        return false;
    }
    return false;
}

// The mixed cases share one routine that takes the line first. True is returned even when no point
// was found.
bool intersectShapes(const Shape& a, const Shape& b, double tol, std::vector<AcGePoint3d>& out)
{
    if (a.isLine && b.isLine)
        intersectLines(a.line, b.line, tol, out);
    else if (a.isLine)
        intersectLineConic(a.line, b.conic, tol, out);
    else if (b.isLine)
        intersectLineConic(b.line, a.conic, tol, out);
    else
        intersectConics(a.conic, b.conic, tol, out);
    return true;
}

template <class Curve, class Lin, class Circ, class Ellip>
bool intersectCurvesOf(const Curve& a, const Curve& b, double tol, std::vector<AcGePoint3d>& out)
{
    Shape sa, sb;
    // Both conversions come before any intersection, so on false out is unchanged.
    if (!shapeOf<Curve, Lin, Circ, Ellip>(a, sa) || !shapeOf<Curve, Lin, Circ, Ellip>(b, sb))
        return false;
    return intersectShapes(sa, sb, tol, out);
}

} // namespace

bool intersectCurves(const AcGeCurve3d& a, const AcGeCurve3d& b, double tol, std::vector<AcGePoint3d>& out)
{
    return intersectCurvesOf<AcGeCurve3d, AcGeLinearEnt3d, AcGeCircArc3d, AcGeEllipArc3d>(a, b, tol, out);
}

bool intersectCurves(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<AcGePoint3d>& out)
{
    return intersectCurvesOf<AcGeCurve2d, AcGeLinearEnt2d, AcGeCircArc2d, AcGeEllipArc2d>(a, b, tol, out);
}

} // namespace ge_detail
