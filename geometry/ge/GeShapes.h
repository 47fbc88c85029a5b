#pragma once
// The curve classes as the shapes of the intersection code (internal).
#include "ge/GeConic.h"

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

// The first two points of pts into p1 and p2; returns how many (0 to 2).
int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint2d& p1, AcGePoint2d& p2);
int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint3d& p1, AcGePoint3d& p2);

// The common points of two curves of the kinds the layer knows (lines,
// segments, circular and elliptical arcs); false for another kind.
bool intersectCurves(const AcGeCurve3d& a, const AcGeCurve3d& b, double tol, std::vector<AcGePoint3d>& out);
bool intersectCurves(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<AcGePoint3d>& out);

} // namespace ge_detail
