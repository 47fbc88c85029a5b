#include "ge/GeShapes.h"

#include <algorithm>

#include "ge/AcGeCircArc.h"
#include "ge/AcGeEllipArc.h"
#include "ge/AcGeLinear.h"

namespace ge_detail {

Conic conicOf(const AcGeCircArc2d& arc)
{
    AcGeVector2d ref = arc.refVec();
    AcGeVector2d perp = arc.isClockWise() ? -ref.perpVector() : ref.perpVector();
    double r = arc.radius();
    Conic c;
    c.c = to3d(arc.center().x, arc.center().y);
    c.u = AcGeVector3d(ref.x, ref.y, 0.0) * r;
    c.v = AcGeVector3d(perp.x, perp.y, 0.0) * r;
    c.t0 = arc.startAng();
    c.t1 = arc.endAng();
    return c;
}

Conic conicOf(const AcGeCircArc3d& arc)
{
    Conic c;
    c.c = arc.center();
    c.u = arc.refVec() * arc.radius();
    c.v = arc.normal().crossProduct(arc.refVec()) * arc.radius();
    c.t0 = arc.startAng();
    c.t1 = arc.endAng();
    return c;
}

Conic conicOf(const AcGeEllipArc2d& arc)
{
    Conic c;
    c.c = to3d(arc.center().x, arc.center().y);
    c.u = AcGeVector3d(arc.majorAxis().x, arc.majorAxis().y, 0.0) * arc.majorRadius();
    c.v = AcGeVector3d(arc.minorAxis().x, arc.minorAxis().y, 0.0) * arc.minorRadius();
    c.t0 = arc.startAng();
    c.t1 = arc.endAng();
    return c;
}

Conic conicOf(const AcGeEllipArc3d& arc)
{
    Conic c;
    c.c = arc.center();
    c.u = arc.majorAxis() * arc.majorRadius();
    c.v = arc.minorAxis() * arc.minorRadius();
    c.t0 = arc.startAng();
    c.t1 = arc.endAng();
    return c;
}

int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint2d& p1, AcGePoint2d& p2)
{
    int n = static_cast<int>(std::min<std::size_t>(pts.size(), 2));
    if (n > 0)
        p1.set(pts[0].x, pts[0].y);
    if (n > 1)
        p2.set(pts[1].x, pts[1].y);
    return n;
}

int firstTwo(const std::vector<AcGePoint3d>& pts, AcGePoint3d& p1, AcGePoint3d& p2)
{
    int n = static_cast<int>(std::min<std::size_t>(pts.size(), 2));
    if (n > 0)
        p1 = pts[0];
    if (n > 1)
        p2 = pts[1];
    return n;
}

Line lineOf(const AcGeLinearEnt2d& line)
{
    AcGePoint2d p = line.pointOnLine();
    AcGeVector2d v = line.vector();
    return {to3d(p.x, p.y), AcGeVector3d(v.x, v.y, 0.0), line.kind() == AcGeCurveKind::kLineSeg};
}

Line lineOf(const AcGeLinearEnt3d& line)
{
    return {line.pointOnLine(), line.vector(), line.kind() == AcGeCurveKind::kLineSeg};
}

namespace {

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
        s.line = lineOf(static_cast<const Lin&>(c));
        return true;
    case AcGeCurveKind::kCircArc:
        s.conic = conicOf(static_cast<const Circ&>(c));
        return true;
    case AcGeCurveKind::kEllipArc:
        s.conic = conicOf(static_cast<const Ellip&>(c));
        return true;
    }
    return false;
}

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

} // namespace

bool intersectCurves(const AcGeCurve3d& a, const AcGeCurve3d& b, double tol, std::vector<AcGePoint3d>& out)
{
    Shape sa, sb;
    if (!shapeOf<AcGeCurve3d, AcGeLinearEnt3d, AcGeCircArc3d, AcGeEllipArc3d>(a, sa)
        || !shapeOf<AcGeCurve3d, AcGeLinearEnt3d, AcGeCircArc3d, AcGeEllipArc3d>(b, sb))
        return false;
    return intersectShapes(sa, sb, tol, out);
}

bool intersectCurves(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<AcGePoint3d>& out)
{
    Shape sa, sb;
    if (!shapeOf<AcGeCurve2d, AcGeLinearEnt2d, AcGeCircArc2d, AcGeEllipArc2d>(a, sa)
        || !shapeOf<AcGeCurve2d, AcGeLinearEnt2d, AcGeCircArc2d, AcGeEllipArc2d>(b, sb))
        return false;
    return intersectShapes(sa, sb, tol, out);
}

} // namespace ge_detail
