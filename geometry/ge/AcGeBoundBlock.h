/*
 * Holds a box as two corners for the plane and for space. The two-point constructors go through
 * set, which puts the corners in order; the tests rely on that order.
 */
#pragma once
// Axis-aligned bounding blocks of curves.
#include "geometry/ge/AcGePoint.h"

class AcGeBoundBlock2d {
public:
    // A default block is the single point at the origin, not an empty block, so extending it keeps
    // the origin inside. Start from a point of the curve instead.
    AcGeBoundBlock2d() = default;
    AcGeBoundBlock2d(const AcGePoint2d& p, const AcGePoint2d& q) { set(p, q); }
    AcGeBoundBlock2d& set(const AcGePoint2d& p, const AcGePoint2d& q);
    AcGeBoundBlock2d& extend(const AcGePoint2d& p);
    void getMinMaxPoints(AcGePoint2d& minPoint, AcGePoint2d& maxPoint) const;
    AcGePoint2d minPoint() const { return m_min; }
    AcGePoint2d maxPoint() const { return m_max; }
    bool contains(const AcGePoint2d& p) const;
    bool isDisjoint(const AcGeBoundBlock2d& b) const;

private:
    AcGePoint2d m_min;
    AcGePoint2d m_max;
};

class AcGeBoundBlock3d {
public:
    AcGeBoundBlock3d() = default;
    AcGeBoundBlock3d(const AcGePoint3d& p, const AcGePoint3d& q) { set(p, q); }
    AcGeBoundBlock3d& set(const AcGePoint3d& p, const AcGePoint3d& q);
    AcGeBoundBlock3d& extend(const AcGePoint3d& p);
    void getMinMaxPoints(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const;
    AcGePoint3d minPoint() const { return m_min; }
    AcGePoint3d maxPoint() const { return m_max; }
    bool contains(const AcGePoint3d& p) const;
    bool isDisjoint(const AcGeBoundBlock3d& b) const;

private:
    AcGePoint3d m_min;
    AcGePoint3d m_max;
};
