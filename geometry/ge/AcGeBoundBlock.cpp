/*
 * Keeps each block as a lowest and a highest corner. The set methods order the two given points
 * per coordinate, and extend only moves the corners outwards, so contains and isDisjoint can
 * compare directly without sorting again. The space versions add the z terms to the plane ones.
 */
#include "geometry/ge/AcGeBoundBlock.h"

#include <algorithm>

AcGeBoundBlock2d& AcGeBoundBlock2d::set(const AcGePoint2d& p, const AcGePoint2d& q)
{
    // The points may be any two opposite corners: (3,0) and (1,2) give the corners (1,0) and
    // (3,2).
    m_min.set(std::min(p.x, q.x), std::min(p.y, q.y));
    m_max.set(std::max(p.x, q.x), std::max(p.y, q.y));
    return *this;
}

AcGeBoundBlock2d& AcGeBoundBlock2d::extend(const AcGePoint2d& p)
{
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
    return *this;
}

void AcGeBoundBlock2d::getMinMaxPoints(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const
{
    minPoint = m_min;
    maxPoint = m_max;
}

bool AcGeBoundBlock2d::contains(const AcGePoint2d& p) const
{
    return p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y;
}

// The comparisons are strict, so blocks that merely touch are not disjoint: x ranges 0 to 1 and 1
// to 2 share the edge at 1.
bool AcGeBoundBlock2d::isDisjoint(const AcGeBoundBlock2d& b) const
{
    return b.m_min.x > m_max.x || b.m_max.x < m_min.x || b.m_min.y > m_max.y || b.m_max.y < m_min.y;
}

AcGeBoundBlock3d& AcGeBoundBlock3d::set(const AcGePoint3d& p, const AcGePoint3d& q)
{
    m_min.set(std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z));
    m_max.set(std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z));
    return *this;
}

AcGeBoundBlock3d& AcGeBoundBlock3d::extend(const AcGePoint3d& p)
{
    m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
    m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
    return *this;
}

void AcGeBoundBlock3d::getMinMaxPoints(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const
{
    minPoint = m_min;
    maxPoint = m_max;
}

bool AcGeBoundBlock3d::contains(const AcGePoint3d& p) const
{
    return p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y && p.z >= m_min.z
        && p.z <= m_max.z;
}

bool AcGeBoundBlock3d::isDisjoint(const AcGeBoundBlock3d& b) const
{
    return b.m_min.x > m_max.x || b.m_max.x < m_min.x || b.m_min.y > m_max.y || b.m_max.y < m_min.y
        || b.m_min.z > m_max.z || b.m_max.z < m_min.z;
}
