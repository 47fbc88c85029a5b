#include "geometry/ge/AcGeCurveCurveInt.h"

#include "geometry/ge/GeShapes.h"

namespace {

// The common points of two curves, each with its parameter on both; make
// takes the intersection code's point to the curves' own.
template <class Curve, class Point>
void collectIntersections(const Curve& curve1, const Curve& curve2, const AcGeTol& tol,
    Point (*make)(const AcGePoint3d&), std::vector<Point>& points, std::vector<double>& params1,
    std::vector<double>& params2)
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectCurves(curve1, curve2, tol.equalPoint(), pts);
    for (const auto& p : pts) {
        Point q = make(p);
        points.push_back(q);
        params1.push_back(curve1.paramOf(q, tol));
        params2.push_back(curve2.paramOf(q, tol));
    }
}

bool paramsAt(int i, int count, const std::vector<double>& params1, const std::vector<double>& params2,
    double& param1, double& param2)
{
    if (i < 0 || i >= count)
        return false;
    param1 = params1[static_cast<std::size_t>(i)];
    param2 = params2[static_cast<std::size_t>(i)];
    return true;
}

} // namespace

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol)
{
    collectIntersections(curve1, curve2, tol, &ge_detail::to2d, m_points, m_params1, m_params2);
}

AcGePoint2d AcGeCurveCurveInt2d::intPoint(int i) const
{
    return i >= 0 && i < numIntPoints() ? m_points[static_cast<std::size_t>(i)] : AcGePoint2d::kOrigin;
}

bool AcGeCurveCurveInt2d::getIntParams(int i, double& param1, double& param2) const
{
    return paramsAt(i, numIntPoints(), m_params1, m_params2, param1, param2);
}

AcGeCurveCurveInt3d::AcGeCurveCurveInt3d(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2, const AcGeTol& tol)
{
    collectIntersections(curve1, curve2, tol, &ge_detail::as3d, m_points, m_params1, m_params2);
}

AcGePoint3d AcGeCurveCurveInt3d::intPoint(int i) const
{
    return i >= 0 && i < numIntPoints() ? m_points[static_cast<std::size_t>(i)] : AcGePoint3d::kOrigin;
}

bool AcGeCurveCurveInt3d::getIntParams(int i, double& param1, double& param2) const
{
    return paramsAt(i, numIntPoints(), m_params1, m_params2, param1, param2);
}
