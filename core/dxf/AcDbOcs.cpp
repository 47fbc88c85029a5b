#include "core/dxf/AcDbOcs.h"

#include <cmath>

#include "geometry/primitives/KtGe.h"

AcDbOcs::AcDbOcs(const AcGeVector3d& normal)
{
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z))
        return;
    const double length = normal.length();
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    const AcGeVector3d n(normal.x / length, normal.y / length, normal.z / length);
    if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0)
        return;
    KtGe::ArbitraryAxes(n, m_x, m_y);
    m_z = n;
    m_world = false;
}

AcGePoint3d AcDbOcs::toWorld(const AcGePoint3d& p) const
{
    if (m_world)
        return p;
    return AcGePoint3d(m_x.x * p.x + m_y.x * p.y + m_z.x * p.z, m_x.y * p.x + m_y.y * p.y + m_z.y * p.z,
        m_x.z * p.x + m_y.z * p.y + m_z.z * p.z);
}

AcGePoint3d AcDbOcs::toOcs(const AcGePoint3d& p) const
{
    if (m_world)
        return p;
    return AcGePoint3d(m_x.x * p.x + m_x.y * p.y + m_x.z * p.z, m_y.x * p.x + m_y.y * p.y + m_y.z * p.z,
        m_z.x * p.x + m_z.y * p.y + m_z.z * p.z);
}
