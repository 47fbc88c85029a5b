#pragma once
// The curve classes as the shapes of the intersection code (internal), and
// the pieces the circular and elliptical arcs share in the plane and in space.
#include <algorithm>
#include <vector>

#include "geometry/ge/AcGeTol.h"
#include "geometry/ge/GeConic.h"

class AcGeCircArc2d;
class AcGeCircArc3d;
class AcGeEllipArc2d;
class AcGeEllipArc3d;
class AcGeLinearEnt2d;
class AcGeLinearEnt3d;
class AcGeCurve2d;
class AcGeCurve3d;
class AcGePoint2d;

namespace ge_detail {

Conic conicOf(const AcGeCircArc2d& arc);
Conic conicOf(const AcGeCircArc3d& arc);
Conic conicOf(const AcGeEllipArc2d& arc);
Conic conicOf(const AcGeEllipArc3d& arc);
Line lineOf(const AcGeLinearEnt2d& line);
Line lineOf(const AcGeLinearEnt3d& line);
inline AcGePoint3d to3d(double x, double y) { return {x, y, 0.0}; }
// The plane's point of a space point (dropping z), and a space point as it is:
// what a box of the plane or of space takes from a conic's point.
inline AcGePoint2d to2d(const AcGePoint3d& p) { return {p.x, p.y}; }
inline AcGePoint3d as3d(const AcGePoint3d& p) { return p; }

// The first two points of pts into p1 and p2; returns how many (0 to 2).
int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint2d& p1, AcGePoint2d& p2);
int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint3d& p1, AcGePoint3d& p2);

// The axes of an arc in space: a is first made unit long (fallback when first
// is zero), b the unit part of second perpendicular to a (a's perpendicular
// when second runs along a).
void orthonormalAxes(const AcGeVector3d& first, const AcGeVector3d& fallback, const AcGeVector3d& second,
    AcGeVector3d& a, AcGeVector3d& b);

// The box of a circular or elliptical arc: its ends, grown by the extremes of
// its conic along the first axes coordinates that lie within the sweep.
template <class Box, class Arc, class Point>
Box arcBoundBlock(const Arc& arc, int axes, Point (*make)(const AcGePoint3d&))
{
    Conic c = conicOf(arc);
    Box box(arc.startPoint(), arc.endPoint());
    extendByExtremes(box, c, axes, make);
    return box;
}

// The points (at most two) where a circular or elliptical arc meets a line
// or segment.
template <class Arc, class Linear, class Point>
bool arcMeetsLine(const Arc& arc, const Linear& line, int& numInt, Point& p1, Point& p2, const AcGeTol& tol)
{
    std::vector<AcGePoint3d> pts;
    intersectLineConic(lineOf(line), conicOf(arc), tol.equalPoint(), pts);
    numInt = firstTwo(pts, p1, p2);
    return numInt > 0;
}

// A parameter reached by walking along an arc, stopped at the ends of an
// open one (a closed arc takes any turn).
template <class Arc>
double clampToArc(const Arc& arc, double t)
{
    return arc.isClosed() ? t : std::clamp(t, arc.startAng(), arc.endAng());
}

// The common points of two curves of the kinds the layer knows (lines,
// segments, circular and elliptical arcs); false for another kind.
bool intersectCurves(const AcGeCurve3d& a, const AcGeCurve3d& b, double tol, std::vector<AcGePoint3d>& out);
bool intersectCurves(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<AcGePoint3d>& out);

} // namespace ge_detail
