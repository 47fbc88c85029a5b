#pragma once
// The placement of a symbol, marker or picture: position, scale factors,
// rotation about the normal, the normal of the placement plane and a
// reference vector that is carried but used by no computation.
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeMatrix3d;
class KtGeBox2d;

class KtGeInstance {
public:
    static const KtGeInstance kIdentity;

    KtGeInstance() = default;
    // Position (x, y, 0), scale factors (fx, fy, 1).
    KtGeInstance(double x, double y, double fx, double fy, const KtGeAngle& rotation);

    // x and y of the position (z unchanged), scale factors (fx, fy, 1), rotation.
    KtGeInstance& Set(double x, double y, double fx, double fy, const KtGeAngle& rotation);

    const KtGePoint3d& Position() const { return m_position; }
    KtGeInstance& SetPosition(const AcGePoint3d& p) { m_position = p; return *this; }
    KtGeInstance& SetPosition(const AcGePoint2d& p) { m_position.Set(p.x, p.y, 0.0); return *this; }
    KtGeInstance& SetPosition(double x, double y, double z) { m_position.Set(x, y, z); return *this; }
    KtGeInstance& TranslateBy(const AcGeVector3d& v) { m_position += v; return *this; }

    const AcGeScale3d& ScaleFactors() const { return m_scale; }
    KtGeInstance& SetScaleFactors(double fx, double fy, double fz) { m_scale = {fx, fy, fz}; return *this; }
    KtGeInstance& SetScaleFactors(const AcGeScale2d& s) { m_scale = {s.sx, s.sy, 1.0}; return *this; }
    KtGeInstance& SetScaleFactors(const AcGeScale3d& s) { m_scale = s; return *this; }

    const KtGeAngle& Rotation() const { return m_rotation; }
    KtGeInstance& SetRotation(const KtGeAngle& a) { m_rotation = a; return *this; }
    const AcGeVector3d& Normal() const { return m_normal; }
    KtGeInstance& SetNormal(const AcGeVector3d& n) { m_normal = n; return *this; }
    const AcGeVector3d& RefVec() const { return m_refVec; }
    KtGeInstance& SetRefVec(const AcGeVector3d& v) { m_refVec = v; return *this; }

    // Every scale factor at least 1e-6 in absolute value.
    bool IsValid() const;

    // The box of a marker: two scale factors each way around the position.
    KtGeBox2d MarkerBox() const;
    // Applies m in the XY plane only: the position gets z = 0 and the normal
    // and reference vector stay as they were, since placements are drawn
    // from plan views. A mirrored result is stored as a negative X scale
    // with the rotation turned by a half turn.
    KtGeInstance& TransformBy(const AcGeMatrix3d& m);

private:
    KtGePoint3d m_position;
    AcGeScale3d m_scale{1.0, 1.0, 1.0};
    KtGeAngle m_rotation;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    AcGeVector3d m_refVec{1.0, 0.0, 0.0};
};
