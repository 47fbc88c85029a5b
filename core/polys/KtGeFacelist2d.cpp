/*
 * Turns a polyline into drawable geometry: quads and triangles where it has width, runs of points
 * where it is thin but has arcs, hidden segments or a curve. Build clears the old result, moves a
 * raised or tilted poly into its own plane by calling itself, and then picks the curve, run or
 * face path. Faces hold indices into one shared point array, and a face normally takes its start
 * corners from the end of the face before it, so faces must be built in path order. When Build has
 * been given a poly but makes no geometry, the count is zero and a single placeholder point
 * remains.
 */
#include "core/polys/KtGeFacelist2d.h"

#include <algorithm>
#include <cmath>

#include "core/geomops/CAD_Geo.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"

namespace {

constexpr double kZero = 1e-6;
constexpr double kPi = 3.14159265358979323846;

// Both bounds are exclusive, and NaN is not zero here because each comparison with it fails.
bool IsZero(double v) { return v > -kZero && v < kZero; }

// The segment from a to b moved sideways by half widths ha at a and hb at b,
// to the right (side 1) or the left (side -1).
AcGeLineSeg3d Offset(const KtGePoint3d& a, const KtGePoint3d& b, double ha, double hb, int side)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // Dividing by the length gives a unit normal. From (0,0) to (10,0) side 1 gives (0,-1), so a
    // half width of 1 puts the right edge at y = -1 and the left one at y = 1. A zero length gives
    // no shift instead of a division by zero.
    const double ux = len > 0 ? dy / len * side : 0.0, uy = len > 0 ? -dx / len * side : 0.0;
    return AcGeLineSeg3d(AcGePoint3d(a.x + ux * ha, a.y + uy * ha, a.z), AcGePoint3d(b.x + ux * hb, b.y + uy * hb, b.z));
}

double DistanceToSegment(const KtGePoint3d& p, const AcGeLineSeg3d& s)
{
    const AcGePoint3d a = s.startPoint(), b = s.endPoint();
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    // Clamping keeps the nearest point on the segment itself, so a corner lying beyond an end is
    // measured to that end and not to the extended line. The distance ignores z.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The intersection code packs two bytes, and a match in either is enough. The code 0x0301
// therefore satisfies both Within and Before.
bool Within(unsigned code) { return (code & 0xFF) == 3 || ((code >> 8) & 0xFF) == 3; }
bool Before(unsigned code) { return (code & 0xFF) == 1 || ((code >> 8) & 0xFF) == 1; }

// The angle at c from the direction to a round to the direction to b, in
// [0, 2 pi): near 0 or 2 pi the path turns back on itself.
bool TurnsBack(const KtGePoint3d& c, const KtGePoint3d& a, const KtGePoint3d& b)
{
    // Coming from a = (0,0) to c = (10,0) and going on to b = (0,1), the difference is about -5.7
    // degrees, which wraps to 354.3 and counts as turning back. A straight continuation gives 180
    // and does not. The limits are 30 degrees either side of a full reversal.
    double t = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    while (t < 0)
        t += 2 * kPi;
    while (t >= 2 * kPi)
        t -= 2 * kPi;
    return t < kPi / 6 || t > 11 * kPi / 6;
}

// Appends a point and reports its index. When the array is full it answers false and leaves both
// the array and the index as they were, which callers pass on as a failed build.
bool Store(std::vector<KtGePoint3d>& points, const KtGePoint3d& p, std::int16_t& index)
{
    if (points.size() >= KtGeFacelist2d::kMaxPoints)
        return false;
    index = static_cast<std::int16_t>(points.size());
    points.push_back(p);
    return true;
}

} // namespace

// Derives the shape from the indices, not from coordinates: a side counts as collapsed when left
// and right share one index, as the corner calculations arrange for zero width. Both ends
// collapsed leaves kLine. The other flag bits are kept.
void KtGeFace2d::Classify()
{
    std::uint16_t shape = kLine;
    const bool startApart = startRight != startLeft;
    const bool endApart = endRight != endLeft;
    if (startApart && endApart)
        shape = kQuad;
    else if (startApart)
        shape = kEndCollapsed;
    else if (endApart)
        shape = kStartCollapsed;
    flags = static_cast<std::uint16_t>((flags & ~kShape) | shape);
}

void KtGeFace2d::SetEdges(std::uint16_t edges)
{
    flags = static_cast<std::uint16_t>((flags & ~kEdges) | (edges & kEdges));
}

// Moves the apex of a triangle that narrows to a point, so that its three corners come first:
// startRight, endRight, and startLeft in the place of endLeft. The start cap bit moves along from
// 8 to 4, so edges 11 become 7 while 3 stays 3. Run it once per face, since a second pass would
// drop the moved cap bit, and do not classify again afterwards.
void KtGeFace2d::FoldEndApex()
{
    if (Shape() != kEndCollapsed)
        return;
    endLeft = startLeft;
    const bool startCap = (flags & 0x8) != 0;
    flags = static_cast<std::uint16_t>(flags & ~0xC);
    if (startCap)
        flags |= 0x4;
}

// Clears the result but leaves m_owner and m_level alone, which is why Build sets the level again
// after each call.
void KtGeFacelist2d::Reset()
{
    m_points.clear();
    m_faces.clear();
    m_runCounts.clear();
    m_runSegments.clear();
    m_fillPoints.clear();
    m_fillVertices.clear();
    m_count = 0;
    m_flags = 0;
    m_fillCount = kNoFill;
}

// Copies indices, so the two faces meet in the same points without a seam. With swap the sides
// change places, which is needed when the path doubles back and the old left side becomes the new
// right one.
void KtGeFacelist2d::CopySegmentStartFromEnd(KtGeFace2d& face, const KtGeFace2d& previous, bool swap)
{
    face.startLeft = swap ? previous.endRight : previous.endLeft;
    face.startRight = swap ? previous.endLeft : previous.endRight;
}

void KtGeFacelist2d::CopySegmentEndFromStart(KtGeFace2d& face, const KtGeFace2d& next)
{
    face.endLeft = next.startLeft;
    face.endRight = next.startRight;
}

// Computes the two start corners by meeting the offset sides of this segment with those of the
// previous one. The answer is the number of points stored, 1 for a pointed start or 2 for a mitred
// or square one, with 3 meaning two points but a bevelled join, and 0 meaning the point array is
// full.
unsigned KtGeFacelist2d::CalcSegmentStart(std::vector<KtGePoint3d>& points, KtGeFace2d& face,
                                          const KtGePoint3d* prev, const KtGePoint3d& start,
                                          const KtGePoint3d& end, const KtGePoint3d* /*next*/, const Widths& w)
{
    const double hs = w.start / 2, he = w.end / 2;
    // A segment without length or start width gets one point used for both sides; Classify relies
    // on those equal indices.
    if (start.isEqualTo(end, KtGe::m_tol) || IsZero(hs)) {
        if (!Store(points, start, face.startRight))
            return 0;
        face.startLeft = face.startRight;
        return 1;
    }
    // These sides run along the segment itself, and their start points are the square corners used
    // when there is no usable neighbour to join.
    const AcGeLineSeg3d rc = Offset(start, end, hs, he, 1), lc = Offset(start, end, hs, he, -1);
    KtGePoint3d right = rc.startPoint(), left = lc.startPoint();
    bool bevel = false;
    // Joining needs a previous segment with both width and length, because otherwise it has no two
    // sides to meet.
    if (!IsZero(w.prevEnd) && prev && !prev->isEqualTo(start, KtGe::m_tol)) {
        const AcGeLineSeg3d rp = Offset(*prev, start, w.prevStart / 2, w.prevEnd / 2, 1);
        const AcGeLineSeg3d lp = Offset(*prev, start, w.prevStart / 2, w.prevEnd / 2, -1);
        unsigned i1 = CAD_GeoIntersectSegs(rc, rp, &right);
        if (i1 != 0) {
            unsigned i2 = CAD_GeoIntersectSegs(lc, lp, &left);
            bool crossed = false;
            // On a sharp reversal the right side of one segment faces the left side of the other,
            // so the sides are paired crosswise and both corners are computed again.
            if ((Before(i1) || Before(i2)) && TurnsBack(start, *prev, end)) {
                i1 = CAD_GeoIntersectSegs(rc, lp, &right);
                i2 = CAD_GeoIntersectSegs(lc, rp, &left);
                crossed = true;
            }
            if (!Within(i1) || !Within(i2)) {
                // A mitre outside its segments is kept as long as it stays near them. With both
                // widths 2 the limit is 4 units: a right-angled corner overshoots by 1 and is
                // kept, while the long spike of a very sharp corner goes beyond it and is
                // bevelled.
                const double limit = 4 * std::max(hs, w.prevEnd / 2);
                const double d[4] = {DistanceToSegment(right, rc), DistanceToSegment(right, crossed ? lp : rp),
                                     DistanceToSegment(left, lc), DistanceToSegment(left, crossed ? rp : lp)};
                bevel = *std::max_element(d, d + 4) > limit;
            }
            if (bevel) {
                // A bevel gives up the common corners and returns to the square ones, so this face
                // can no longer share points with its neighbour.
                right = rc.startPoint();
                left = lc.startPoint();
            }
        }
    }
    if (!Store(points, right, face.startRight) || !Store(points, left, face.startLeft))
        return 0;
    return bevel ? 3 : 2;
}

// Mirrors CalcSegmentStart for the far end, with the same answers 0 to 3. In addition it sets
// reversed when the next face must swap sides on copying these corners. The caller clears reversed
// beforehand, since some paths leave it untouched.
unsigned KtGeFacelist2d::CalcSegmentEnd(std::vector<KtGePoint3d>& points, KtGeFace2d& face, bool& reversed,
                                        const KtGePoint3d* /*prev*/, const KtGePoint3d& start,
                                        const KtGePoint3d& end, const KtGePoint3d* next, const Widths& w)
{
    const double hs = w.start / 2, he = w.end / 2;
    if (start.isEqualTo(end, KtGe::m_tol) || IsZero(he)) {
        if (!Store(points, start.isEqualTo(end, KtGe::m_tol) ? start : end, face.endRight))
            return 0;
        face.endLeft = face.endRight;
        return 1;
    }
    const AcGeLineSeg3d rc = Offset(start, end, hs, he, 1), lc = Offset(start, end, hs, he, -1);
    KtGePoint3d right = rc.endPoint(), left = lc.endPoint();
    bool bevel = false;
    if (!IsZero(w.nextStart) && next && !end.isEqualTo(*next, KtGe::m_tol)) {
        const AcGeLineSeg3d rn = Offset(end, *next, w.nextStart / 2, w.nextEnd / 2, 1);
        const AcGeLineSeg3d ln = Offset(end, *next, w.nextStart / 2, w.nextEnd / 2, -1);
        unsigned i1 = CAD_GeoIntersectSegs(lc, ln, &left);
        if (i1 == 0) {
            // Without a crossing only the directions are compared. A negative dot product means
            // the next segment runs against this one, so its left side lies on this one's right.
            const AcGeVector3d a = ln.endPoint() - ln.startPoint(), b = lc.endPoint() - lc.startPoint();
            reversed = a.x * b.x + a.y * b.y < 0;
        } else {
            unsigned i2 = CAD_GeoIntersectSegs(rc, rn, &right);
            bool crossed = false;
            if ((Before(i1) || Before(i2)) && TurnsBack(end, start, *next)) {
                i1 = CAD_GeoIntersectSegs(lc, rn, &left);
                i2 = CAD_GeoIntersectSegs(rc, ln, &right);
                // The crosswise pairing counts only if both sides meet; otherwise one corner would
                // come from a failed intersection, and the join is bevelled instead.
                if (i1 != 0 && i2 != 0) {
                    crossed = true;
                    reversed = true;
                } else {
                    bevel = true;
                }
            }
            if (!bevel && (!Within(i1) || !Within(i2))) {
                const double limit = 4 * std::max(w.nextStart / 2, he);
                const double d[4] = {DistanceToSegment(left, lc), DistanceToSegment(left, crossed ? rn : ln),
                                     DistanceToSegment(right, rc), DistanceToSegment(right, crossed ? ln : rn)};
                bevel = *std::max_element(d, d + 4) > limit;
            }
        }
        if (bevel) {
            // After a bevel the corners are square to this segment again, so a swap noted earlier
            // no longer applies.
            right = rc.endPoint();
            left = lc.endPoint();
            reversed = false;
        }
    }
    // The left corner is stored before the right one, the opposite of the start, so code must go
    // through the face's indices and not assume an order in the array.
    if (!Store(points, left, face.endLeft) || !Store(points, right, face.endRight))
        return 0;
    return bevel ? 3 : 2;
}

// ---- Building ---------------------------------------------------------------------

#include "core/commands/KtCmdHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/geomops/CAD_GeoCurveWalk.h"
#include "core/polys/CAD_GeoCurve.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kOneDegree = 0.017453292519943295;

// The vertex walk of a polyline: loops, the segment rule and widths.
class VertexWalk {
public:
    // Works out the first and last vertex of each vertex's loop in two passes. With 7 vertices and
    // a loop header at 4, the starts are 0,0,0,0,4,4,4 and the ends 3,3,3,3,6,6,6. The walk refers
    // to the poly and must not outlive it.
    explicit VertexWalk(const KtGePoly& poly) : m_poly(poly), m_data(poly.hasVertexData())
    {
        m_loopStart.resize(poly.m_count);
        m_loopEnd.resize(poly.m_count);
        std::uint32_t start = 0;
        for (std::uint32_t i = 0; i < poly.m_count; ++i) {
            if (StartsLoop(i))
                start = i;
            m_loopStart[i] = start;
        }
        std::uint32_t end = poly.m_count ? poly.m_count - 1 : 0;
        for (std::uint32_t i = poly.m_count; i-- > 0;) {
            m_loopEnd[i] = end;
            if (StartsLoop(i) && i > 0)
                end = i - 1;
        }
    }

    // Vertex 0 is not reported as starting a loop even if it is marked as a header, so callers
    // handle the first loop separately.
    bool StartsLoop(std::uint32_t i) const { return m_data && i > 0 && m_poly.m_vertices[i].isLoopHeader(); }
    bool Closed() const { return m_poly.isClosed(); }
    std::uint32_t Count() const { return m_poly.m_count; }
    // The end vertex of i's segment; -1 when i has none.
    std::int64_t Next(std::uint32_t i) const
    {
        // In the 7-vertex example Next(2) is 3 and Next(3) goes back to 0, even in an open poly,
        // because a following loop closes the one before it. Next(6) is 4 when the poly is closed
        // and -1 when it is open.
        if (i + 1 < Count() && !StartsLoop(i + 1))
            return i + 1;
        if (i + 1 == Count() && !Closed())
            return -1;
        return m_loopStart[i];
    }
    // The vertex before i; -1 when there is none.
    std::int64_t Prev(std::uint32_t i) const
    {
        if (i > 0 && !StartsLoop(i))
            return i - 1;
        // At the start of a loop a closed poly wraps to the loop's last vertex, so Prev(4) is 6
        // and Prev(0) is 3 in that example.
        return Closed() ? static_cast<std::int64_t>(m_loopEnd[i]) : -1;
    }
    bool LastOfOpen(std::uint32_t i) const { return !Closed() && i + 1 == Count(); }
    // The accessors index directly, so a -1 from Next or Prev must be caught before it reaches
    // them.
    const KtGePoint3d& Point(std::int64_t i) const { return m_poly.m_points[i]; }
    bool Hidden(std::int64_t i) const { return m_data && m_poly.m_vertices[i].isHidden(); }
    bool Arc(std::int64_t i) const { return m_data && m_poly.m_vertices[i].hasBulge(); }
    double StartWidth(std::int64_t i) const { return m_data ? m_poly.m_vertices[i].startWidth : m_poly.m_width; }
    double EndWidth(std::int64_t i) const { return m_data ? m_poly.m_vertices[i].endWidth : m_poly.m_width; }

private:
    const KtGePoly& m_poly;
    bool m_data;
    std::vector<std::uint32_t> m_loopStart;
    std::vector<std::uint32_t> m_loopEnd;
};

// The angle at c between a and b is a straight angle within one degree.
bool Straight(const KtGePoint3d& c, const KtGePoint3d& a, const KtGePoint3d& b)
{
    double t = std::atan2(b.y - c.y, b.x - c.x) - std::atan2(a.y - c.y, a.x - c.x);
    // The remainder brings the difference into -pi to pi, so its absolute value is close to pi for
    // a straight path whichever way the angles wrapped.
    t = std::fabs(std::remainder(t, 2 * kPi));
    return std::fabs(t - kPi) <= kOneDegree;
}

// A bulge is the tangent of a quarter of the arc's angle, so a bulge of 1 is a half circle.
// Everything that cuts an arc takes its count from here; a different count would make a
// neighbour's join aim at a point the arc does not pass through.
unsigned ArcPieces(double bulge, unsigned resolution)
{
    return KtGePoly::CalcSegsInBulge(KtGeAngle(4.0 * std::atan(std::fabs(bulge))), resolution) + 1;
}

} // namespace

void KtGeFacelist2d::AnalyzePOLY(const KtGePoly& poly, unsigned resolution, bool countAll, unsigned& segments,
                                 unsigned& points, unsigned& runs, bool& hasArcs, bool& hasHidden, bool& hasWidth)
{
    // Bulges are cut into pieces for the count. Build passes countAll as false, which lets it
    // recognise a wholly hidden poly by a segment count of zero.
    const unsigned mode = KtGePoly::kAnalyzeCutBulges | (countAll ? KtGePoly::kAnalyzeHidden : 0u);
    poly.analyze(segments, points, runs, hasArcs, hasHidden, hasWidth, mode, static_cast<int>(resolution));
}

// The points strictly between the ends of the arc from a to b with bulge
// bulge, cut into n pieces of equal angle.
void KtGeFacelist2d::ArcInnerPoints(const KtGePoint3d& a, const KtGePoint3d& b, double bulge, unsigned n,
                    std::vector<KtGePoint3d>& out)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    // Coinciding ends or a single piece have no inner points. The bulge must not be zero, since it
    // divides below.
    if (d <= 0 || n < 2)
        return;
    // The sign of the bulge gives the turning direction. From (0,0) to (2,0) with bulge 1 and two
    // pieces, h is 0, the centre (1,0), the radius 1 and the start angle pi; the one inner point
    // lies at 3 pi / 2, which is (1,-1).
    const double theta = 4.0 * std::atan(bulge);
    // The centre lies off the chord's midpoint along its left normal.
    const double h = d * (1.0 - bulge * bulge) / (4.0 * bulge);
    const double cx = (a.x + b.x) / 2 - dy / d * h, cy = (a.y + b.y) / 2 + dx / d * h;
    const double r = std::hypot(a.x - cx, a.y - cy);
    const double a0 = std::atan2(a.y - cy, a.x - cx);
    for (unsigned k = 1; k < n; ++k) {
        const double t = a0 + theta * k / n;
        // Points are appended to what the caller already has, and z runs evenly from one end to
        // the other.
        out.emplace_back(cx + r * std::cos(t), cy + r * std::sin(t), a.z + (b.z - a.z) * k / n);
    }
}

bool KtGeFacelist2d::Build(unsigned level)
{
    // Without an owner the call ends before Reset, so an earlier result stays in place.
    if (!m_owner)
        return false;
    KtGePoly poly;
    m_owner->GetPOLY(poly);
    return Build(poly, m_owner->GetDwg(), level);
}

bool KtGeFacelist2d::Build(const KtGePoly& poly, const KtDbDrawing* drawing, unsigned level)
{
    Reset();
    m_level = level;
    // Ends a build that yields no geometry. The result passed in separates two cases: true for a
    // poly with nothing to show, false for one that has no list here. Flags set before the call
    // remain.
    auto none = [this](bool result) {
        m_count = 0;
        m_points.assign(1, KtGePoint3d());
        return result;
    };
    const bool curve = poly.isSpline() || poly.isFittedCurve();
    // A plain poly of zero width has nothing to add to its own points, so it gets no list.
    if (poly.m_count < 2 || !poly.m_points || (!curve && !poly.hasVertexData() && IsZero(poly.m_width)))
        return none(false);
    // A curve through a point that is not finite has no samples to draw.
    if (curve && !std::all_of(poly.m_points, poly.m_points + poly.m_count, [](const KtGePoint3d& p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        }))
        return none(false);
    // A raised or tilted poly is built in its own plane: origin at the first
    // point, x towards the second, y = normal x x, and mapped back after.
    const AcGeVector3d n = m_owner ? m_owner->normal() : poly.bulgeNormal();
    if (!IsZero(poly.m_points[0].z) || !n.isParallelTo(AcGeVector3d::kZAxis, KtGe::m_tol)) {
        const KtGePoint3d o = poly.m_points[0];
        AcGeVector3d x = poly.m_points[1] - o;
        // The first two points give the x direction, so if they coincide no plane can be set up.
        if (x.length() < kZero || n.length() < kZero)
            return none(false);
        x = x.normal();
        AcGeVector3d y = n.crossProduct(x);
        if (y.length() < kZero)
            return none(false);
        y = y.normal();
        // Taking z from x and y rather than from the normal keeps the three axes at right angles
        // even when the first segment is not square to the normal.
        const AcGeVector3d z = x.crossProduct(y).normal();
        std::vector<KtGePoint3d> local;
        local.reserve(poly.m_count);
        for (std::uint32_t i = 0; i < poly.m_count; ++i) {
            const AcGeVector3d v = poly.m_points[i] - o;
            local.emplace_back(v.dotProduct(x), v.dotProduct(y), v.dotProduct(z));
        }
        KtGePoly flat = poly;
        // The flat copy points into local, so local must stay alive and unchanged until the inner
        // Build returns.
        flat.m_points = local.data();
        flat.setBulgeNormal(AcGeVector3d::kZAxis);
        const KtDbPoly* owner = m_owner;
        // The owner is set aside so that the inner call reads the flat poly's normal, the z axis.
        // With the owner still set it would see the tilted normal again and recurse without end.
        // It has to be restored before returning.
        m_owner = nullptr;
        const bool built = Build(flat, drawing, level);
        m_owner = owner;
        // The mapping back also runs after a failed build, where it moves the placeholder point to
        // the poly's first point.
        for (KtGePoint3d& p : m_points)
            p = KtGePoint3d(o.x + p.x * x.x + p.y * y.x + p.z * z.x, o.y + p.x * x.y + p.y * y.y + p.z * z.y,
                            o.z + p.x * x.z + p.y * y.z + p.z * z.z);
        return built;
    }
    if (curve)
    {
        if (BuildCurve(poly, drawing, level))
            return true;
        Reset();
        m_level = level;
        return none(false);
    }
    // The default of 36 becomes 9 at level 0 and 18 at level 1. The floor of 3 comes after the
    // division, so a small drawing setting cannot reduce it to zero.
    int resolution = drawing ? drawing->EllipseSegments() : 36;
    if (level == 0)
        resolution /= 4;
    else if (level == 1)
        resolution /= 2;
    if (resolution <= 3)
        resolution = 3;
    unsigned segments = 0, stripPoints = 0, strips = 0;
    bool arcs = false, hidden = false, width = false;
    AnalyzePOLY(poly, static_cast<unsigned>(resolution), false, segments, stripPoints, strips, arcs, hidden, width);
    const bool allHidden = hidden && segments == 0;
    m_flags = (arcs ? kHasArcs : 0) | (hidden ? kSomeHidden : 0) | (allHidden ? kAllHidden : 0) |
              (strips > 1 ? kManyRuns : 0);
    // A wholly hidden poly succeeds with nothing to draw. One without arcs, hidden segments or
    // width answers false, as its plain points describe it fully.
    if (allHidden || (!arcs && !hidden && !width))
        return none(allHidden);
    if (!width) {
        if (!BuildRuns(poly, static_cast<unsigned>(resolution), strips, stripPoints)) {
            Reset();
            m_level = level;
            return none(false);
        }
        return true;
    }
    // Four corners per face at most, addressed by 16 bits: a longer poly
    // is drawn plain.
    if (static_cast<std::uint64_t>(segments) * 4 > kMaxPoints)
        return none(false);
    if (!BuildFaces(poly, segments, static_cast<unsigned>(resolution))) {
        Reset();
        m_level = level;
        return none(false);
    }
    return true;
}

// Walks the visible segments and makes one face for each straight segment or arc piece. Faces go
// straight into m_faces, so after a false answer the caller has to reset the partial result.
bool KtGeFacelist2d::BuildFaces(const KtGePoly& poly, unsigned faceCount, unsigned resolution)
{
    const VertexWalk walk(poly);
    std::vector<KtGePoint3d> points;
    points.reserve(static_cast<std::size_t>(faceCount) * 4);
    m_faces.clear();
    m_faces.reserve(faceCount);
    // State carried from segment to segment: shareable is the face whose end corners may be
    // reused, or -1; prevPoint and prevWidth describe the start of the last piece built; reversed
    // is the pending side swap.
    std::int64_t shareable = -1;
    bool sharedEnd = false;
    bool reversed = false;
    KtGePoint3d prevPoint;
    double prevWidth = 0.0;

    // One face from a to b: its start shared or built, its end built; the
    // edge bits from the shape by the caller's rule. Answers false when the
    // corners do not fit; endBevel tells whether the end was bevelled.
    struct Edges {
        std::uint16_t quad, endCollapsed, startCollapsed;
    };
    auto face = [&](std::int64_t segment, const KtGePoint3d* prev, const KtGePoint3d& a, const KtGePoint3d& b,
                    const KtGePoint3d* next, const Widths& w, bool startIsFree, bool startCapIfBevel,
                    bool endCapIfBevel, Edges rule, bool& endBevel) {
        KtGeFace2d f;
        bool startBevel = false;
        // Sharing saves two points a face and closes the joint exactly; reversed still holds the
        // previous face's answer here, so it may be cleared only after the copy.
        if (shareable >= 0) {
            CopySegmentStartFromEnd(f, m_faces[static_cast<std::size_t>(shareable)], reversed);
        } else {
            const unsigned r = CalcSegmentStart(points, f, prev, a, b, next, w);
            if (r == 0)
                return false;
            startBevel = r == 3;
        }
        reversed = false;
        const unsigned r = CalcSegmentEnd(points, f, reversed, prev, a, b, next, w);
        if (r == 0)
            return false;
        endBevel = r == 3;
        f.Classify();
        f.segment = static_cast<std::int16_t>(segment);
        std::uint16_t edges = 8;
        // Edge bits say which sides are outline. In a quad 1 and 4 are the long sides, 8 the start
        // cap and 2 the end cap, so 5 is an inner piece and 15 a lone segment. A triangle with a
        // collapsed end has its long sides in 1 and 2 until it is folded.
        switch (f.Shape()) {
        case KtGeFace2d::kQuad:
            edges = static_cast<std::uint16_t>(rule.quad | ((startCapIfBevel && startBevel) ? 8 : 0) |
                                               ((endCapIfBevel && endBevel) ? 2 : 0));
            break;
        case KtGeFace2d::kEndCollapsed:
            edges = (startIsFree && startBevel) ? 11 : rule.endCollapsed;
            break;
        case KtGeFace2d::kStartCollapsed:
            edges = (endCapIfBevel && endBevel) ? 7 : rule.startCollapsed;
            break;
        default:
            break;
        }
        f.SetEdges(edges);
        m_faces.push_back(f);
        // A bevelled end leaves corners square to this segment, so the next face has to build its
        // own start.
        shareable = endBevel ? -1 : static_cast<std::int64_t>(m_faces.size()) - 1;
        return true;
    };

    for (std::uint32_t p = 0; p < walk.Count(); ++p) {
        // A hidden segment breaks the path: the next visible face must neither share corners nor
        // rely on the carried previous point.
        if (walk.Hidden(p)) {
            shareable = -1;
            sharedEnd = false;
            continue;
        }
        if (walk.LastOfOpen(p))
            break;
        const std::int64_t k = walk.Next(p);
        std::int64_t l = walk.LastOfOpen(static_cast<std::uint32_t>(k)) ? -1 : walk.Next(static_cast<std::uint32_t>(k));
        // A segment without length has no direction to offset from, so it makes no face and ends
        // the sharing.
        if (walk.Point(p).isEqualTo(walk.Point(k), KtGe::m_tol)) {
            shareable = -1;
            sharedEnd = false;
            continue;
        }
        std::int64_t f = walk.Prev(p);
        const double ps = walk.StartWidth(p), pe = walk.EndWidth(p);
        // The carried previous point is valid after a shared end within the same loop. At a loop
        // start or after a break it is looked up again, which is also how the first segment of a
        // closed poly joins the last one.
        if (f >= 0 && ps > 0 && (!sharedEnd || walk.StartsLoop(p))) {
            if (walk.Hidden(f)) {
                f = -1;
                prevWidth = 0.0;
            } else if (walk.Arc(f)) {
                // The start of the previous arc's last piece.
                const double bulge = poly.m_vertices[f].bulge;
                const unsigned n = ArcPieces(bulge, resolution);
                std::vector<KtGePoint3d> inner;
                ArcInnerPoints(walk.Point(f), walk.Point(p), bulge, n, inner);
                prevPoint = inner.empty() ? walk.Point(f) : inner.back();
                // This is the width where the previous arc's last piece begins. An arc widening
                // from 1 to 3 in 4 pieces gives 3 - 2/4 = 2.5.
                prevWidth = walk.EndWidth(f) - (walk.EndWidth(f) - walk.StartWidth(f)) / n;
            } else {
                prevPoint = walk.Point(f);
                prevWidth = walk.StartWidth(f);
            }
        }
        // On a straight run with a change of width the sides are nearly parallel and would meet
        // far away or not at all, so the start is made square. The comparison uses the width at
        // the start of the previous segment, so a taper counts as well as a step.
        if (f >= 0 && ps > 0 && !walk.Arc(f) && prevWidth != ps &&
            Straight(walk.Point(p), walk.Point(f), walk.Point(k))) {
            f = -1;
            prevWidth = 0.0;
            shareable = -1;
        }
        KtGePoint3d nextPoint;
        double nextEnd = 0.0;
        if (l >= 0 && pe > 0) {
            if (walk.Hidden(k)) {
                l = -1;
            } else if (walk.Arc(k)) {
                // The first inner point of the next arc.
                const double bulge = poly.m_vertices[k].bulge;
                const unsigned n = ArcPieces(bulge, resolution);
                std::vector<KtGePoint3d> inner;
                ArcInnerPoints(walk.Point(k), walk.Point(l), bulge, n, inner);
                nextPoint = inner.empty() ? walk.Point(l) : inner.front();
                nextEnd = walk.StartWidth(k) + (walk.EndWidth(k) - walk.StartWidth(k)) / n;
            } else {
                nextPoint = walk.Point(l);
                nextEnd = walk.EndWidth(k);
            }
        }
        if (l >= 0 && !walk.Arc(k) && walk.StartWidth(k) != pe &&
            Straight(walk.Point(k), walk.Point(p), nextPoint))
            l = -1;
        // Shared corners fit only if the previous end is exactly as wide as this start and belongs
        // to the same loop.
        if (walk.StartsLoop(p) || f < 0 || walk.EndWidth(f) != ps)
            shareable = -1;

        Widths w;
        if (f >= 0) {
            w.prevStart = prevWidth;
            w.prevEnd = walk.EndWidth(f);
        }
        const double kStart = walk.StartWidth(k);
        bool endBevel = false;
        if (walk.Arc(p)) {
            const double bulge = poly.m_vertices[p].bulge;
            const unsigned n = ArcPieces(bulge, resolution);
            // The list holds both ends and the inner points, so it has one entry more than there
            // are pieces. ArcInnerPoints appends, which is why the first point goes in beforehand.
            std::vector<KtGePoint3d> piece{walk.Point(p)};
            ArcInnerPoints(walk.Point(p), walk.Point(k), bulge, n, piece);
            piece.push_back(walk.Point(k));
            const unsigned pieces = static_cast<unsigned>(piece.size() - 1);
            const double step = (pe - ps) / pieces;
            // Widths change evenly along the arc: from 1 to 2 in 4 pieces they are 1, 1.25, 1.5,
            // 1.75 and 2. The last one is returned as pe itself, so no rounding error upsets the
            // exact width comparison at the next vertex.
            auto width = [&](unsigned j) { return j == pieces ? pe : ps + step * j; };
            for (unsigned j = 0; j < pieces; ++j) {
                const bool first = j == 0, last = j + 1 == pieces;
                Widths pw;
                pw.start = width(j);
                pw.end = width(j + 1);
                const KtGePoint3d* prev = nullptr;
                if (first) {
                    pw.prevStart = w.prevStart;
                    pw.prevEnd = w.prevEnd;
                    prev = f >= 0 ? &prevPoint : nullptr;
                } else {
                    pw.prevStart = width(j - 1);
                    pw.prevEnd = width(j);
                    prev = &piece[j - 1];
                }
                const KtGePoint3d* next = nullptr;
                if (!last) {
                    pw.nextStart = width(j + 1);
                    pw.nextEnd = width(j + 2);
                    next = &piece[j + 2];
                } else if (l >= 0) {
                    pw.nextStart = kStart;
                    pw.nextEnd = nextEnd;
                    next = &nextPoint;
                }
                // Inner pieces outline their long sides alone; the first piece gains a start cap
                // when nothing precedes it, and the last an end cap when nothing follows.
                Edges rule{5, 3, 5};
                if (first && f < 0)
                    rule = {13, 11, 5};
                if (last && l < 0)
                    rule = {7, 3, 7};
                if (!face(p, prev, piece[j], piece[j + 1], next, pw, false, false, false, rule, endBevel))
                    return false;
            }
            prevPoint = piece[pieces - 1];
            prevWidth = width(pieces - 1);
        } else {
            w.start = ps;
            w.end = pe;
            if (l >= 0) {
                w.nextStart = kStart;
                w.nextEnd = nextEnd;
            }
            const bool freeStart = f < 0, freeEnd = l < 0;
            // A straight segment free at both ends gets 5 | 8 | 2 = 15. A neighbour whose width is
            // zero at the joint counts as free for a triangle, since it has no side to cover the
            // cap.
            Edges rule{static_cast<std::uint16_t>(5 | (freeStart ? 8 : 0) | (freeEnd ? 2 : 0)),
                       static_cast<std::uint16_t>((freeStart || IsZero(f >= 0 ? walk.EndWidth(f) : 0)) ? 11 : 3),
                       static_cast<std::uint16_t>((freeEnd || IsZero(kStart)) ? 7 : 5)};
            if (!face(p, f >= 0 ? &prevPoint : nullptr, walk.Point(p), walk.Point(k), l >= 0 ? &nextPoint : nullptr, w,
                      true, true, true, rule, endBevel))
                return false;
            prevPoint = walk.Point(p);
            prevWidth = ps;
        }
        sharedEnd = !endBevel;
    }
    // Folding waits until all faces exist, because it overwrites endLeft, which a following face
    // copies as its start.
    for (KtGeFace2d& face2d : m_faces)
        face2d.FoldEndApex();
    m_count = static_cast<std::uint32_t>(m_faces.size());
    m_points.assign(points.begin(), points.end());
    return true;
}

// Makes point runs for a thin poly. In a closed square whose segment 1 is hidden, the runs have 2
// and 3 points and the segment entries are 0,-1,2,3,-1. The members are assigned at the very end,
// so a false answer leaves them untouched.
bool KtGeFacelist2d::BuildRuns(const KtGePoly& poly, unsigned resolution, unsigned runs, unsigned pointCount)
{
    const VertexWalk walk(poly);
    std::vector<KtGePoint3d> points;
    std::vector<std::int16_t> segments;
    std::vector<std::int32_t> counts;
    points.reserve(pointCount);
    segments.reserve(pointCount);
    counts.reserve(runs);
    bool inRun = false;
    std::size_t runStart = 0;
    auto add = [&](const KtGePoint3d& p, std::int64_t segment) {
        points.push_back(p);
        segments.push_back(static_cast<std::int16_t>(segment));
    };
    auto close = [&](const KtGePoint3d& p) {
        // The final point of a run starts no segment, hence -1; it is counted like the others.
        add(p, -1);
        counts.push_back(static_cast<std::int32_t>(points.size() - runStart));
        inRun = false;
    };
    std::uint32_t lastLoop = 0;
    for (std::uint32_t p = 0; p < walk.Count(); ++p) {
        if (walk.StartsLoop(p))
            lastLoop = p;
        if (walk.LastOfOpen(p)) {
            if (inRun)
                close(walk.Point(p));
            break;
        }
        if (walk.Hidden(p)) {
            if (inRun)
                close(walk.Point(p));
            continue;
        }
        if (!inRun) {
            inRun = true;
            runStart = points.size();
        }
        add(walk.Point(p), p);
        const std::int64_t k = walk.Next(p);
        if (walk.Arc(p)) {
            const double bulge = poly.m_vertices[p].bulge;
            std::vector<KtGePoint3d> inner;
            ArcInnerPoints(walk.Point(p), walk.Point(k), bulge, ArcPieces(bulge, resolution), inner);
            for (const KtGePoint3d& q : inner)
                add(q, p);
        }
        // A loop followed by another is closed back to its own first vertex here, because the
        // check after the walk closes the last loop alone.
        if (p + 1 < walk.Count() && walk.StartsLoop(p + 1))
            close(walk.Point(k));
        // Checking at each vertex stops a long poly early; the check after the loop covers the
        // points added by the final close.
        if (points.size() > kMaxPoints)
            return false;
    }
    if (walk.Closed() && inRun)
        close(walk.Point(lastLoop));
    if (points.size() > kMaxPoints)
        return false;
    m_points = std::move(points);
    m_runCounts = std::move(counts);
    m_runSegments = std::move(segments);
    m_count = static_cast<std::uint32_t>(m_runCounts.size());
    return true;
}

// ---- Curves -----------------------------------------------------------------------

namespace {

// The spline points per control point a drawing without its own gives.
constexpr int kSplineSegments = 8;
// Halvings of a fitted piece.
constexpr int kFittedDepth = 10;

// The most points a curve is sampled into.
std::size_t CurvePointLimit()
{
    const std::int32_t n = KtIni::GetIndex(kMaxVertices);
    // A setting of zero or less gives a limit of zero, which refuses every curve.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The shortest piece a fitted curve is cut into: a tenth of the active
// view's pick radius, coarser for the fast levels and in a 3D view; 1.0
// without a view to measure it in.
double FittedTolerance(unsigned level)
{
    double tolerance = 1.0;
    const KtView* view = KtGetCmdHost().ActiveView();
    if (view) {
        // With a pick radius of 5 the tolerance is 0.5, then 2 at level 0, and 128 if the view is
        // also 3D. A radius that is not finite or not positive leaves 1.0.
        const double pick = view->GetPick() / 10.0;
        if (std::isfinite(pick) && pick > 0)
            tolerance = pick;
    }
    if (level == 0)
        tolerance *= 4;
    else if (level == 1)
        tolerance *= 2;
    if (view && view->Is3D())
        tolerance *= 64;
    return tolerance;
}

} // namespace

// Samples a spline or fitted curve and stores it as one run or as faces. The samples pass through
// a buffer shared with other callers of the walk, so nothing else may start a walk before they are
// copied out.
bool KtGeFacelist2d::BuildCurve(const KtGePoly& poly, const KtDbDrawing* drawing, unsigned level)
{
    const bool closed = poly.isClosed();
    const std::size_t limit = CurvePointLimit();
    // The walk hands its points to the shared buffer; one that would grow
    // past the limit stops it.
    bool tooMany = false;
    const KtGeWalkBegin begin = [] { return CAD_GeoCurveReset(); };
    const KtGeWalkPoint add = [&tooMany, limit](const KtGePoint3d& p) {
        // The test comes before the point is added, so the buffer can reach the limit but not pass
        // it.
        if (static_cast<std::size_t>(CAD_GeoCurvePoints().GetSize()) >= limit) {
            tooMany = true;
            return false;
        }
        return CAD_GeoCurveAddPoint(p);
    };
    if (poly.isSpline()) {
        // The default of 8 becomes 2 at level 0 and 4 at level 1.
        int factor = drawing ? drawing->SplineSegments() : kSplineSegments;
        if (level == 0)
            factor /= 4;
        else if (level == 1)
            factor /= 2;
        CAD_GeoWalkSplineCurve(poly, begin, add, KtGeWalkEnd(), closed, std::max(factor, 0));
    } else {
        CAD_GeoWalkFittedCurve(poly, begin, add, KtGeWalkEnd(), closed, kFittedDepth, FittedTolerance(level));
    }
    const KtGePoint3dArray& walked = CAD_GeoCurvePoints();
    std::vector<KtGePoint3d> samples;
    const std::size_t own = poly.m_count;
    // With a limit of 200, a curve of 50 points that would need 400 samples is drawn through its
    // 50 points, while one of 300 points has no list.
    if (tooMany || static_cast<std::size_t>(walked.GetSize()) < own) {
        // A curve the walk cannot sample within the limit, or more coarsely
        // than its own points, is drawn through its own points.
        if (own > limit)
            return false;
        samples.assign(poly.m_points, poly.m_points + own);
    } else {
        samples.reserve(static_cast<std::size_t>(walked.GetSize()) + 1);
        for (int i = 0; i < walked.GetSize(); ++i)
            samples.push_back(walked[i]);
    }
    // walked refers to the shared buffer itself, so the copy into samples must be finished before
    // this reset.
    CAD_GeoCurveReset();
    if (samples.size() < 2)
        return false;
    // Finite control points do not guarantee finite samples, as the curve arithmetic can overflow,
    // so the result is checked as well.
    for (const KtGePoint3d& p : samples)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;

    // A thin curve becomes a single run, closed by repeating its first point. m_runSegments stays
    // empty, so a curve's points cannot be traced back to segments through it.
    if (IsZero(poly.m_width)) {
        if (closed)
            samples.push_back(samples.front());
        m_runCounts.assign(1, static_cast<std::int32_t>(samples.size()));
        m_points = std::move(samples);
        m_count = 1;
        return true;
    }
    return BuildCurveFaces(samples, closed, poly.m_width);
}

// Builds a band of constant width along the samples. Four samples of a closed curve give three
// faces from the loop and eight points, and the closing face adds a fourth without new points. The
// members are assigned only on success.
bool KtGeFacelist2d::BuildCurveFaces(const std::vector<KtGePoint3d>& samples, bool closed, double width)
{
    const std::size_t n = samples.size();
    // Two corners a face and the first face's start: a curve sampled finer
    // than 16-bit indices reach has no list.
    if (2 * n + 2 > kMaxPoints)
        return false;
    std::vector<KtGePoint3d> points;
    points.reserve(2 * n + 2);
    std::vector<KtGeFace2d> faces;
    faces.reserve(n);
    const std::size_t open = closed ? n : n - 1;
    bool reversed = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const KtGePoint3d& a = samples[i];
        const KtGePoint3d& b = samples[i + 1];
        // A closed curve wraps around at both ends, so its first and last corners are already
        // joined to each other's segments and the closing face can reuse them.
        const KtGePoint3d* prev = i > 0 ? &samples[i - 1] : (closed ? &samples[n - 1] : nullptr);
        const KtGePoint3d* next = i + 2 < n ? &samples[i + 2] : (closed ? &samples[(i + 2) % n] : nullptr);
        Widths w;
        w.start = w.end = width;
        if (prev)
            w.prevStart = w.prevEnd = width;
        if (next)
            w.nextStart = w.nextEnd = width;
        KtGeFace2d face;
        if (faces.empty()) {
            if (CalcSegmentStart(points, face, prev, a, b, next, w) == 0)
                return false;
        } else {
            CopySegmentStartFromEnd(face, faces.back(), reversed);
        }
        reversed = false;
        if (CalcSegmentEnd(points, face, reversed, prev, a, b, next, w) == 0)
            return false;
        face.Classify();
        face.segment = 0;
        // Only the two long sides are outline. An open curve adds 8 on its first face and 2 on its
        // last; with just two samples both fall on the same face, giving 15.
        std::uint16_t edges = 5;
        if (!closed && i == 0)
            edges = 13;
        if (!closed && i + 2 == n)
            edges |= 2;
        face.SetEdges(edges);
        faces.push_back(face);
    }
    if (closed && open == n) {
        // The closing face from the last point to the first ends where the
        // first face began.
        KtGeFace2d face;
        // The start copy honours a pending side swap from the last face, while the end takes the
        // first face's start corners as they are.
        CopySegmentStartFromEnd(face, faces.back(), reversed);
        CopySegmentEndFromStart(face, faces.front());
        face.Classify();
        face.segment = 0;
        face.SetEdges(5);
        faces.push_back(face);
    }
    // As in BuildFaces, this must follow all copying of corners, including that for the closing
    // face.
    for (KtGeFace2d& face : faces)
        face.FoldEndApex();
    m_faces = std::move(faces);
    m_points = std::move(points);
    m_count = static_cast<std::uint32_t>(m_faces.size());
    return true;
}
