#pragma once
// Axis-aligned boxes: view, selection and clip windows in the plane
// (KtGeBox2d) and entity bounds and view volumes in space (KtGeBox3d), with
// the trivial rejection tests of hit testing, window selection and clipping.
// Corners are stored as passed: minimum <= maximum holds after Normalize or
// when the caller passes ordered corners. A box has no empty state; isEmpty
// means its extents are below the fixed 1e-6.
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeSize.h"

class AcGeEllipArc2d;
class AcGeLineSeg2d;
class AcGeLineSeg3d;
class KtGeBox3d;
class KtGeCircArc2d;
class KtGeExtent;
class KtGePoly;

class KtGeBox2d {
public:
    // Results of the IsInOut tests.
    static constexpr int kOutside = 0;
    static constexpr int kInside = 1;
    static constexpr int kCrossing = 2;

    KtGeBox2d() = default;
    KtGeBox2d(const AcGePoint2d& min, const AcGePoint2d& max) : m_min(min), m_max(max) {}
    KtGeBox2d(double x1, double y1, double x2, double y2) : m_min(x1, y1), m_max(x2, y2) {}
    // The x and y of the corners; an extent's flags are not consulted.
    explicit KtGeBox2d(const KtGeBox3d& box);
    explicit KtGeBox2d(const KtGeExtent& extent);

    KtGeBox2d& set(const AcGePoint2d& min, const AcGePoint2d& max);
    KtGeBox2d& set(double x1, double y1, double x2, double y2);

    const KtGePoint2d& Min() const { return m_min; }
    const KtGePoint2d& Max() const { return m_max; }
    // Maximum minus minimum.
    KtGeSize2d Size() const { return {m_max.x - m_min.x, m_max.y - m_min.y}; }
    KtGePoint2d Center() const;

    // Both corners equal coordinate by coordinate within tol's point tolerance.
    bool IsEqualTo(const KtGeBox2d& b, const AcGeTol& tol) const;
    bool operator==(const KtGeBox2d& b) const;
    bool operator!=(const KtGeBox2d& b) const { return !(*this == b); }

    KtGeBox2d& Inflate(double ax, double ay);
    KtGeBox2d& Inflate(const KtGeSize2d& s) { return Inflate(s.width, s.height); }
    // Each extent becomes extent * (1 + f), about the centre.
    KtGeBox2d& Enlarge(double f);
    KtGeBox2d& operator+=(const AcGeVector2d& v);
    // Orders the corners, then widens an axis shorter than minSize to
    // minSize about its centre.
    KtGeBox2d& Normalize(double minSize);
    // Grows the box about its centre to the ratio of a window of the given
    // size (times aspect). scale, when given, receives the window units per
    // box unit; its y is negative because device rows grow downwards. False
    // for a window or box without extent.
    bool AdjustAspect(const KtGeSize2d& size, double aspect, KtGePoint2d* scale = nullptr);
    // This box becomes the common part of a and b; false (box unchanged)
    // when they do not meet.
    bool IntersectBox(const KtGeBox2d& a, const KtGeBox2d& b);

    // The four corners at z = 0, counter-clockwise from the minimum corner.
    bool MakeArray(KtGePoint3d* points) const;

    // Cohen-Sutherland region code: 1 left, 2 right, 4 below, 8 above.
    unsigned EncodeXY(const AcGePoint2d& p) const;
    // The boundary counts as inside.
    bool IsInside(const AcGePoint2d& p) const { return EncodeXY(p) == 0; }
    // 1 when b lies inside, 0 when it is wholly to one side, 2 otherwise.
    int IsInOut(const KtGeBox2d& b) const;
    // A positive tol demands an overlap of at least tol.
    bool IsOverlap(const KtGeBox2d& b, double tol) const;
    // Width or height beyond what device coordinates can take.
    bool IsTooBig() const;
    bool isEmpty() const;
    // Clips p-q to the box in place: 1 both ends inside (unchanged), 0 the
    // segment lies outside, 2 clipped.
    int ClipLine(AcGePoint2d& p, AcGePoint2d& q) const;

    // 0 outside, 1 inside, 2 crossing the boundary.
    int IsInOut(const AcGeLineSeg2d& segment) const;
    int IsInOut(const KtGeCircArc2d& arc) const;
    int IsInOut(const AcGeEllipArc2d& ellipse) const;
    // Straight segments only (bulges are ignored); on the boundary gives 2.
    int IsInOut(const KtGePoly& polyline) const;
    // Whether the open polyline through count points crosses an edge of the box.
    bool IsOverlapWithFence(const KtGePoint3d* points, int count) const;

private:
    KtGePoint2d m_min;
    KtGePoint2d m_max;
};

class KtGeBox3d {
public:
    KtGeBox3d() = default;
    KtGeBox3d(const AcGePoint3d& min, const AcGePoint3d& max) : m_min(min), m_max(max) {}
    KtGeBox3d(double x1, double y1, double z1, double x2, double y2, double z2)
        : m_min(x1, y1, z1), m_max(x2, y2, z2)
    {
    }
    // z = 0 at both corners.
    explicit KtGeBox3d(const KtGeBox2d& box);

    KtGeBox3d& set(const AcGePoint3d& min, const AcGePoint3d& max);
    KtGeBox3d& set(double x1, double y1, double z1, double x2, double y2, double z2);
    // z = 0 at both corners.
    KtGeBox3d& set(const AcGePoint2d& p, const AcGePoint2d& q);
    // Minimum (left, bottom, nearPlane), maximum (right, top, farPlane).
    KtGeBox3d& SetToFrustum(double left, double right, double bottom, double top, double nearPlane,
        double farPlane);

    const KtGePoint3d& Min() const { return m_min; }
    const KtGePoint3d& Max() const { return m_max; }
    KtGeSize3d Size() const { return {m_max.x - m_min.x, m_max.y - m_min.y, m_max.z - m_min.z}; }
    KtGePoint3d Center() const;

    bool IsEqualTo(const KtGeBox3d& b, const AcGeTol& tol) const;
    bool operator==(const KtGeBox3d& b) const;
    bool operator!=(const KtGeBox3d& b) const { return !(*this == b); }

    KtGeBox3d& Inflate(double ax, double ay, double az);
    KtGeBox3d& Inflate(const KtGeSize3d& s) { return Inflate(s.x, s.y, s.z); }
    KtGeBox3d& Enlarge(double f);
    KtGeBox3d& operator+=(const AcGeVector3d& v);
    // Orders the corners on all three axes; minSize widens x and y only.
    KtGeBox3d& Normalize(double minSize);

    // Four corners at z = 0, clockwise from the minimum corner; the z range
    // is not used.
    bool MakeArray(AcGePoint3d* points) const;
    // The eight vertices: the bottom face counter-clockwise from the minimum
    // corner, then the top face in the same order.
    void EnumVertices(AcGePoint3d* points) const;

    bool IsInside(const AcGePoint3d& p) const;
    // Overlap by at least the vector tolerance of tol, on x, y and z or on x
    // and y only.
    bool IsOverlap(const KtGeBox3d& b, const AcGeTol& tol) const;
    bool Is2DOverlap(const KtGeBox3d& b, const AcGeTol& tol) const;
    bool isEmpty() const;
    // 0 outside, 1 inside, 2 crossing the boundary.
    int IsInOut(const AcGeLineSeg3d& segment) const;

private:
    KtGePoint3d m_min;
    KtGePoint3d m_max;
};

namespace kt_box_detail {
// Orders lo and hi; widens them to minSize about their centre when shorter.
void normalizeAxis(double& lo, double& hi, double minSize, bool widen);
} // namespace kt_box_detail
