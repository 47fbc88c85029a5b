#pragma once
// The object coordinate system (OCS) of an extrusion direction, by the
// arbitrary-axis rule of the DXF format. The planar kinds (circles, arcs,
// solids, traces, texts, attributes, inserts, light-weight and 2D
// polylines) keep their points in it in the file; other programs write a
// mirrored arc as one with the extrusion (0, 0, -1).
#include "geometry/ge/AcGePoint.h"
#include "geometry/ge/AcGeVector.h"

class AcDbOcs {
public:
    // A normal of no length, or not finite, gives the world system, as does
    // the Z axis itself (its points then pass unchanged, bit for bit).
    explicit AcDbOcs(const AcGeVector3d& normal);
    bool isWorld() const { return m_world; }
    AcGePoint3d toWorld(const AcGePoint3d& ocs) const;
    AcGePoint3d toOcs(const AcGePoint3d& world) const;

private:
    AcGeVector3d m_x = AcGeVector3d::kXAxis;
    AcGeVector3d m_y = AcGeVector3d::kYAxis;
    AcGeVector3d m_z = AcGeVector3d::kZAxis;
    bool m_world = true;
};
