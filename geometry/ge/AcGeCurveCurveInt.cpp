#include "ge/AcGeCurveCurveInt.h"

#include "ge/GeShapes.h"

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol)
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectCurves(curve1, curve2, tol.equalPoint(), pts);
    for (const auto& p : pts) {
        AcGePoint2d q(p.x, p.y);
        m_points.push_back(q);
        m_params1.push_back(curve1.paramOf(q, tol));
        m_params2.push_back(curve2.paramOf(q, tol));
    }
}

AcGePoint2d AcGeCurveCurveInt2d::intPoint(int i) const
{
    return i >= 0 && i < numIntPoints() ? m_points[static_cast<std::size_t>(i)] : AcGePoint2d::kOrigin;
}

bool AcGeCurveCurveInt2d::getIntParams(int i, double& param1, double& param2) const
{
    if (i < 0 || i >= numIntPoints())
        return false;
    param1 = m_params1[static_cast<std::size_t>(i)];
    param2 = m_params2[static_cast<std::size_t>(i)];
    return true;
}

AcGeCurveCurveInt3d::AcGeCurveCurveInt3d(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2, const AcGeTol& tol)
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectCurves(curve1, curve2, tol.equalPoint(), pts);
    for (const auto& p : pts) {
        m_points.push_back(p);
        m_params1.push_back(curve1.paramOf(p, tol));
        m_params2.push_back(curve2.paramOf(p, tol));
    }
}

AcGePoint3d AcGeCurveCurveInt3d::intPoint(int i) const
{
    return i >= 0 && i < numIntPoints() ? m_points[static_cast<std::size_t>(i)] : AcGePoint3d::kOrigin;
}

bool AcGeCurveCurveInt3d::getIntParams(int i, double& param1, double& param2) const
{
    if (i < 0 || i >= numIntPoints())
        return false;
    param1 = m_params1[static_cast<std::size_t>(i)];
    param2 = m_params2[static_cast<std::size_t>(i)];
    return true;
}
