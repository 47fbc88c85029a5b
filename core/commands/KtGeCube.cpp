/*
 * Numbers the box's corners, edges and faces through fixed tables and derives its geometry from
 * them. Set stores an extent and a matrix, and Recompute turns them into world corners, face
 * planes and centres. UpdateView then marks which faces one view hides and counts the seen faces
 * beside each edge. Draw and the handle methods read those marks without refreshing them, so
 * UpdateView must run for the same view first; HitFace runs it itself.
 */
#include "core/commands/KtGeCube.h"

#include <cmath>

#include "core/app/KtAppResources.h"
#include "core/commands/KtBackgroundDraw.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"

namespace {

// Corners in loop order, so neighbours in a row share an edge; the area sum, the hit test and the
// flat outline rely on that. From corner 0, corner 1 lies along x, 3 along y and 4 along z, so
// face 2 is the bottom and face 5 the top.
constexpr int kFaceCorners[6][4] = {{0, 4, 7, 3}, {0, 1, 5, 4}, {0, 3, 2, 1}, {2, 6, 5, 1}, {3, 7, 6, 2}, {4, 5, 6, 7}};
// Plane origin corner and its two axis corners.
constexpr int kFacePlane[6][3] = {{0, 4, 3}, {0, 1, 4}, {0, 3, 1}, {2, 6, 1}, {3, 7, 2}, {4, 5, 7}};
constexpr int kFaceCentre[6][2] = {{0, 7}, {0, 5}, {0, 2}, {1, 6}, {3, 6}, {4, 6}};
constexpr int kFaceEdges[6][4] = {{8, 7, 11, 3}, {0, 9, 4, 8}, {0, 1, 2, 3}, {9, 5, 10, 1}, {2, 10, 6, 11}, {4, 5, 6, 7}};
constexpr int kEdgeCorners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
// The order inside a pair matters: EdgeGrip returns the index of the seen face as side, KtGrips
// builds the handle id from it, and KtGrips::plane lists those ids by face normal.
constexpr int kEdgeFaces[12][2] = {{1, 2}, {3, 2}, {4, 2}, {0, 2}, {1, 5}, {3, 5},
                                   {4, 5}, {0, 5}, {0, 1}, {1, 3}, {3, 4}, {4, 0}};
constexpr int kCornerFaces[8][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {0, 2, 4},
                                    {0, 1, 5}, {1, 3, 5}, {3, 4, 5}, {0, 4, 5}};
constexpr int kOpposite[8] = {6, 7, 4, 5, 2, 3, 0, 1};
// Faces whose axes are y and z, x and z, x and y: the ones a box flat in
// x, y or z lies in.
constexpr int kFlatX = 0, kFlatY = 1, kFlatZ = 2;
constexpr double kAreaTolerance = 1e-6;
constexpr double kTinySize = 1e-6;
constexpr double kEditingColourWeight = 0.6;

double Cross(const KtGePoint3d& o, const KtGePoint3d& a, const KtGePoint3d& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

KtGePoint3d Mid(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return KtGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

} // namespace

KtGeCube::KtGeCube() : m_extent(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1)) { Recompute(); }

void KtGeCube::Set(const KtGeExtent& extent, const KtGeMatrix3d& matrix)
{
    m_extent = extent;
    m_matrix = matrix;
    Recompute();
}

// Under a matrix that does not mirror, the axis order in kFacePlane gives a normal pointing out of
// the box. For face 2 the axes run along y and then x, and y cross x is minus z. The hidden test
// in UpdateView depends on this.
void KtGeCube::SetFace(int face)
{
    const KtGePoint3d& o = m_corners[kFacePlane[face][0]];
    m_facePlanes[face].set(o, m_corners[kFacePlane[face][1]] - o, m_corners[kFacePlane[face][2]] - o);
}

void KtGeCube::Recompute()
{
    m_identity = m_matrix.isEqualTo(KtGeMatrix3d()) ? 1 : 0;
    AcGePoint3d v[8];
    KtGeBox3d(m_extent.Min(), m_extent.Max()).EnumVertices(v);
    for (int i = 0; i < kCorners; ++i)
        m_corners[i] = m_identity ? KtGePoint3d(v[i]) : KtGePoint3d(m_matrix * v[i]);
    const KtGePoint3d& lo = m_extent.Min();
    const KtGePoint3d& hi = m_extent.Max();
    // An axis whose ends compare equal has no extent. The sum is 3 for a solid box, 2 for a flat
    // one, 1 for a line and 0 for a point.
    m_axis[0] = KtGe::IsEqualTo(lo.x, hi.x) ? 0 : 1;
    m_axis[1] = KtGe::IsEqualTo(lo.y, hi.y) ? 0 : 1;
    m_axis[2] = KtGe::IsEqualTo(lo.z, hi.z) ? 0 : 1;
    m_dimensions = m_axis[0] + m_axis[1] + m_axis[2];
    // The centres are those of this box whatever its shape: a plan view
    // takes the bottom face of a box standing on edge as its front face,
    // and its edge handles point away from that face's centre.
    for (int f = 0; f < kFaces; ++f)
        m_faceCenters[f] = Mid(m_corners[kFaceCentre[f][0]], m_corners[kFaceCentre[f][1]]);
    if (m_dimensions < 2)
        return;
    m_flatFace = kNone;
    const bool flat = m_dimensions == 2;
    if (m_axis[1] && m_axis[2]) {
        SetFace(0);
        SetFace(3);
        if (flat)
            m_flatFace = kFlatX;
    }
    if (m_axis[0] && m_axis[2]) {
        SetFace(1);
        SetFace(4);
        if (flat)
            m_flatFace = kFlatY;
    }
    if (m_axis[0] && m_axis[1]) {
        SetFace(2);
        SetFace(5);
        if (flat)
            m_flatFace = kFlatZ;
    }
}

KtGeSize3d KtGeCube::GetSize() const
{
    // The corners are in world coordinates, so the diagonal is first taken back into the box's own
    // system. A 4 by 2 box turned by 90 degrees spans 2 by 4 in the world but still measures 4 by
    // 2 here.
    const KtGeMatrix3d inverse = m_matrix.inverse();
    const AcGePoint3d a = inverse * AcGePoint3d(m_corners[0]);
    const AcGePoint3d b = inverse * AcGePoint3d(m_corners[6]);
    return KtGeSize3d(std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z));
}

KtGePoint3d KtGeCube::GetCenter() const
{
    return m_dimensions == 0 ? m_corners[0] : Mid(m_corners[0], m_corners[6]);
}

int KtGeCube::GetFacePlane(int face, AcGePlane& plane) const
{
    if (face < 0 || face >= kFaces)
        return 0;
    plane = m_facePlanes[face];
    return 1;
}

void KtGeCube::UpdateView(KtView* view)
{
    if (!view)
        return;
    for (int& c : m_edgeCounts)
        c = 0;
    m_frontFaces = 0;
    if (!view->Is3D()) {
        // Corners behind the eye mean nothing in a plan view.
        for (int& b : m_cornerBehind)
            b = 0;
        for (int i = 0; i < kCorners; ++i)
            m_eyeCorners[i] = m_corners[i];
        for (int& h : m_faceHidden)
            h = 1;
        if (m_dimensions < 2)
            return;
        // Only the bottom face is seen, so its edges 0 to 3 count once each. The dimensions and
        // flat face found by Recompute are overwritten here and stay so until it runs again.
        m_faceHidden[kFlatZ] = 0;
        m_frontFaces = 1;
        for (int e = 0; e < 4; ++e)
            m_edgeCounts[e] = 1;
        m_dimensions = 2;
        m_flatFace = kFlatZ;
        return;
    }
    KtGePoint3d nc[kCorners];
    const bool ortho = view->IsOrthoView() != 0;
    for (int i = 0; i < kCorners; ++i) {
        view->MapXYZ_WCtoEC(m_corners[i], m_eyeCorners[i]);
        view->MapXYZ_ECtoNC(m_eyeCorners[i], nc[i]);
        m_cornerBehind[i] = !ortho && m_eyeCorners[i].z > 0 ? 1 : 0;
    }
    if (m_dimensions < 2) {
        // No face of a line or point faces anyone: no rotation handle either.
        for (int& h : m_faceHidden)
            h = 1;
        return;
    }
    for (int f = 0; f < kFaces; ++f) {
        m_faceHidden[f] = 1;
        const KtGePoint3d& a = nc[kFaceCorners[f][0]];
        const KtGePoint3d& b = nc[kFaceCorners[f][1]];
        const KtGePoint3d& c = nc[kFaceCorners[f][2]];
        const KtGePoint3d& d = nc[kFaceCorners[f][3]];
        // The projected area as two triangles sharing the diagonal from a to c. A face seen
        // edge-on, or collapsed because the box is flat, comes out near zero and stays hidden.
        const double area = Cross(a, b, c) / 2 + Cross(a, c, d) / 2;
        if (std::fabs(area) <= kAreaTolerance)
            continue;
        AcGeVector3d toFace = view->IsPerspective() ? AcGeVector3d(m_faceCenters[f] - view->EyePoint())
                                                    : AcGeVector3d(view->TargetPoint() - view->EyePoint());
        if (!toFace.isZeroLength())
            toFace.normalize();
        // An outward normal running along the line of sight belongs to a far side. Looking
        // straight down, the sight is (0, 0, -1): the bottom's normal gives 1 and is hidden, the
        // top's gives -1 and is seen.
        m_faceHidden[f] = m_facePlanes[f].normal().dotProduct(toFace) > 0 ? 1 : 0;
    }
    // Afterwards an edge holds 0 when hidden, 1 on the outline and 2 between two seen faces. With
    // three faces of a solid box seen, six edges hold 1, three hold 2 and three hold 0.
    for (int f = 0; f < kFaces; ++f) {
        if (m_faceHidden[f])
            continue;
        ++m_frontFaces;
        for (int e : kFaceEdges[f])
            ++m_edgeCounts[e];
    }
}

int KtGeCube::HitFace(KtView* view, const KtGePoint3d& point)
{
    if (!view)
        return kNone;
    UpdateView(view);
    if (m_dimensions < 2)
        return kNone;
    KtGePoint3d nc[kCorners];
    for (int i = 0; i < kCorners; ++i) {
        if (view->Is3D())
            view->MapXYZ_ECtoNC(m_eyeCorners[i], nc[i]);
        else
            view->MapXYZ_WCtoNC(m_eyeCorners[i], nc[i]);
    }
    KtGePoint3d p;
    view->MapXYZ_WCtoNC(point, p);
    for (int f = 0; f < kFaces; ++f) {
        if (m_faceHidden[f])
            continue;
        // 2 stands for no sign yet, as Sign returns -1, 0 or 1. The point is inside when it lies
        // on the same side of all four edges. Four zeros mean a face collapsed to a line, which
        // the test on first rejects.
        int first = 2;
        bool same = true;
        for (int k = 0; k < 4 && same; ++k) {
            const int s = Sign(Cross(p, nc[kFaceCorners[f][k]], nc[kFaceCorners[f][(k + 1) % 4]]));
            if (first == 2)
                first = s;
            same = s == first;
        }
        if (same && first != 0)
            return f;
    }
    return kNone;
}

void KtGeCube::Draw(KtDC* dc, unsigned flags) const
{
    if (!dc || m_dimensions == 0)
        return;
    KtDCDrawing* tables = dc->GetDwg();
    int32_t pen = KtDC::kPenWhite;
    if (!dc->IsRubberbanding() && tables) {
        const int row = KtIni::GetIndex(kEditingColor);
        const uint32_t rgb = row < 0 ? KtColorAverage(dc->BackgroundColor(), kBackgroundAppWorkspace,
                                                      kEditingColourWeight)
                                     : uint32_t(tables->ColorRGB(row, 0));
        pen = tables->MergePen(tables->FindClosestColorRow(rgb), 0, KtIni::GetIndex(kEditingStyle));
    }
    dc->SetPen(pen, 0, 0);
    if (m_dimensions == 1) {
        const int to = m_axis[0] ? 1 : m_axis[1] ? 3 : 4;
        dc->DrawLine(m_corners[0], m_corners[to], flags);
        return;
    }
    // A flat box with one face seen, or a plan view, is a single closed strip that returns to its
    // first corner.
    if (m_frontFaces == 1 && m_dimensions == 2 && m_flatFace != kNone) {
        const int* c = kFaceCorners[m_flatFace];
        dc->LineStripBegin(m_corners[c[0]], 0, flags);
        for (int k = 1; k < 4; ++k)
            dc->LineStripPoint(m_corners[c[k]], flags);
        dc->LineStripPoint(m_corners[c[0]], flags);
        dc->LineStripEnd(flags);
        return;
    }
    for (int e = 0; e < kEdges; ++e)
        if (m_edgeCounts[e] > 0)
            dc->DrawLine(m_corners[kEdgeCorners[e][0]], m_corners[kEdgeCorners[e][1]], flags);
}

int KtGeCube::CornerGrip(int corner, KtGePoint3d& point, AcGeVector3d& direction, KtGePoint3d& reference) const
{
    if (corner < 0 || corner >= kCorners || m_cornerBehind[corner])
        return 0;
    // One seen face of the three is enough. In a plan view only the bottom is seen, so corners 0
    // to 3 get handles and 4 to 7 do not.
    const int* f = kCornerFaces[corner];
    if (m_faceHidden[f[0]] && m_faceHidden[f[1]] && m_faceHidden[f[2]])
        return 0;
    point = m_corners[corner];
    reference = m_corners[kOpposite[corner]];
    direction = point - reference;
    if (!direction.isZeroLength())
        direction.normalize();
    return 1;
}

int KtGeCube::EdgeGrip(int edge, KtGePoint3d& point, AcGeVector3d& direction, KtGePoint3d& reference,
                       int& side) const
{
    if (edge < 0 || edge >= kEdges || m_edgeCounts[edge] != 1)
        return 0;
    point = Mid(m_corners[kEdgeCorners[edge][0]], m_corners[kEdgeCorners[edge][1]]);
    side = IsFront(kEdgeFaces[edge][0]) ? 0 : 1;
    const KtGePoint3d& centre = m_faceCenters[kEdgeFaces[edge][side]];
    // Going back twice this vector from the edge's midpoint reaches the midpoint of the opposite
    // edge. With the centre at (5, 5) and the midpoint at (10, 5), out is (5, 0) and the reference
    // (0, 5). A face collapsed to a line can give a zero vector, which is not normalised.
    const AcGeVector3d out = point - centre;
    direction = out.isZeroLength() ? out : out.normal();
    reference = KtGePoint3d(point - 2.0 * out);
    return 1;
}

// A handle needs one of the two faces across its rotation axis to be seen. It sits a quarter of a
// side from the about point along the next axis in the cycle x, y, z, and its direction is the
// axis after that: a z rotation on a box 8 long in x sits 2 away along x and points along y.
int KtGeCube::RotationGrip(int axis, const KtGePoint3d& about, KtGePoint3d& point, AcGeVector3d& direction,
                           KtGePoint3d& reference) const
{
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    m_matrix.getCoordSystem(origin, x, y, z);
    const KtGeSize3d size = GetSize();
    switch (axis) {
    case 2:
        if (!IsFront(2) && !IsFront(5))
            return 0;
        point = KtGePoint3d(about + 0.25 * (size.x > kTinySize ? size.x : size.y) * x);
        direction = y;
        break;
    case 0:
        if (!IsFront(0) && !IsFront(3))
            return 0;
        point = KtGePoint3d(about + 0.25 * size.y * y);
        direction = z;
        break;
    case 1:
        if (!IsFront(1) && !IsFront(4))
            return 0;
        point = KtGePoint3d(about + 0.25 * size.z * z);
        direction = x;
        break;
    default:
        return 0;
    }
    reference = about;
    return 1;
}
