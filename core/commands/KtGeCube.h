#pragma once
// The box drawn around a selection while its grips transform it: an
// axis-aligned box in the selection's own coordinate system, placed in the
// world by a matrix. It knows its corners, face planes and centres and how
// many of its axes have extent, works out per view which faces and edges
// are seen, draws the visible edges, finds the face under a point and
// places the corner, edge and rotation handles. Each grip set owns one, so
// two drawings never see each other's box.
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeSize.h"

class KtDC;
class KtView;

class KtGeCube {
public:
    static constexpr int kNone = static_cast<int>(0x80000000u);
    static constexpr int kCorners = 8;
    static constexpr int kFaces = 6;
    static constexpr int kEdges = 12;

    // The unit box under the identity.
    KtGeCube();
    virtual ~KtGeCube() = default;

    void Set(const KtGeExtent& extent, const KtGeMatrix3d& matrix);
    void Recompute();

    KtGeMatrix3d GetMatrix() const { return m_matrix; }
    KtGeSize3d GetSize() const;
    KtGePoint3d GetCenter() const;
    int GetDimensions() const { return m_dimensions; }
    // 0 (plane unchanged) outside 0..5.
    int GetFacePlane(int face, AcGePlane& plane) const;

    void UpdateView(KtView* view);
    int HitFace(KtView* view, const KtGePoint3d& point);
    // The visible edges in the context's pen, each primitive with flags
    // (0x80: as the rubber band draws).
    void Draw(KtDC* dc, unsigned flags = 0) const;

    int CornerGrip(int corner, KtGePoint3d& point, AcGeVector3d& direction, KtGePoint3d& reference) const;
    int EdgeGrip(int edge, KtGePoint3d& point, AcGeVector3d& direction, KtGePoint3d& reference, int& side) const;
    int RotationGrip(int axis, const KtGePoint3d& about, KtGePoint3d& point, AcGeVector3d& direction,
                     KtGePoint3d& reference) const;

    // State of the last update, read by the grips and their tests.
    const KtGePoint3d& Corner(int i) const { return m_corners[i]; }
    int IsFaceHidden(int face) const { return m_faceHidden[face]; }
    int IsCornerBehind(int corner) const { return m_cornerBehind[corner]; }
    int EdgeCount(int edge) const { return m_edgeCounts[edge]; }
    int FrontFaces() const { return m_frontFaces; }
    int FlatFace() const { return m_flatFace; }
    int HasAxis(int axis) const { return m_axis[axis]; }

private:
    void SetFace(int face);
    bool IsFront(int face) const { return !m_faceHidden[face]; }

    KtGeExtent m_extent;
    KtGeMatrix3d m_matrix;
    KtGePoint3d m_corners[kCorners];
    AcGePlane m_facePlanes[kFaces];
    KtGePoint3d m_faceCenters[kFaces];
    int m_dimensions = 3;
    int m_flatFace = kNone;
    int m_axis[3] = {1, 1, 1};
    int m_identity = 1;
    int m_frontFaces = 0;
    int m_faceHidden[kFaces] = {};
    int m_cornerBehind[kCorners] = {};
    KtGePoint3d m_eyeCorners[kCorners];
    int m_edgeCounts[kEdges] = {};
};
