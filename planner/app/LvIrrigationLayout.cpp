/*
 * Computes where sprinkler heads go in a closed area, without touching a drawing. LayoutHeads puts
 * a head on each corner, fills the edges between them, and then lets FillRings work inwards ring
 * by ring, with NextRing finding each ring from the one before. Where a ring cannot be formed by
 * moving the edges inwards, GridFill supplies a square grid of points instead. The inward moves
 * rely on a counter-clockwise order, which LayoutHeads sets up first. The steps add to one list of
 * heads under a common limit, and going over it empties the list and refuses the layout.
 */
#include "planner/app/LvIrrigationLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Rings go at most this deep (depths 0 to 5).
constexpr int kMaxRingDepth = 5;
// Edges shorter than this stop the rings.
constexpr double kShortEdge = 1e-6;
// Ring corners nearer than this share of the spacing in x and y are one.
constexpr double kRingMergeShare = 0.4;
// A grid of more candidate points than this many times the head limit is
// refused without being walked.
constexpr double kGridCandidateShare = 4.0;

// Sums the cross products of neighbouring vertices: positive for a counter-clockwise polygon,
// negative for a clockwise one. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1;
// reversed it gives -1. NextRing depends on this sign to notice a polygon that has turned over.
double SignedArea(const std::vector<KtGePoint2d>& p)
{
    double twice = 0.0;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const KtGePoint2d& a = p[i];
        const KtGePoint2d& b = p[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The area centroid; the vertex average for a polygon without area.
KtGePoint2d Centroid(const std::vector<KtGePoint2d>& p)
{
    const double area = SignedArea(p);
    double cx = 0.0;
    double cy = 0.0;
    const size_t n = p.size();
    // Keeps the division below away from zero. Because the signed area is the divisor, its sign
    // cancels and both walking directions give the same centroid.
    if (std::fabs(area) > 1e-12) {
        for (size_t i = 0; i < n; ++i) {
            const KtGePoint2d& a = p[i];
            const KtGePoint2d& b = p[(i + 1) % n];
            const double cross = a.x * b.y - b.x * a.y;
            cx += (a.x + b.x) * cross;
            cy += (a.y + b.y) * cross;
        }
        return KtGePoint2d(cx / (6.0 * area), cy / (6.0 * area));
    }
    for (const KtGePoint2d& q : p) {
        cx += q.x;
        cy += q.y;
    }
    return n ? KtGePoint2d(cx / double(n), cy / double(n)) : KtGePoint2d();
}

// Starts inside out, so the first point added sets all four sides. Without a point the width and
// height are minus infinity.
struct Extent {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();
    void Add(const KtGePoint2d& p)
    {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    double Width() const { return right - left; }
    double Height() const { return top - bottom; }
};

Extent ExtentOf(const std::vector<KtGePoint2d>& points)
{
    Extent e;
    for (const KtGePoint2d& p : points)
        e.Add(p);
    return e;
}

double DistanceToSegment(const KtGePoint2d& p, const KtGePoint2d& a, const KtGePoint2d& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    // t is the place of the nearest point along the edge, 0 at a and 1 at b; the clamp below keeps
    // it on the edge. For p (5,3) and the edge (0,0) to (4,0), t is 1.25, clamped to 1, and the
    // distance is taken to (4,0), about 3.16. An edge without length is measured from a.
    double t = lengthSq > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

LvIrrigationLayout::LvIrrigationLayout(double radius, int overlap) : m_radius(radius)
{
    // The overlap is a percentage of the spray diameter. Radius 10 with overlap 25 gives 5 and a
    // spacing of 15; overlap 0 gives 20, and overlap 50 brings the spacing down to the radius.
    const double overlapDistance = radius * 2.0 * overlap / 100.0;
    m_spacing = 2.0 * radius - overlapDistance;
}

// Gives the distances from the segment's start at which heads go between its two ends, which are
// left out. The last head is one spacing from the end. Length 60 with spacing 15 gives 15, 30 and
// 45.
std::vector<double> LvIrrigationLayout::SegmentDistances(double length, double spacing)
{
    std::vector<double> at;
    // The negated comparison also refuses a spacing that is not a number. A segment no longer than
    // the spacing needs nothing between its ends, and this covers a segment of length zero.
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(length) || spacing >= length)
        return at;
    const double count = std::trunc(length / spacing - 1.0);
    if (count <= 0.0)
        return at;
    // A segment asking for more heads than a layout may hold is answered by
    // one more than the limit, so that the caller refuses it.
    if (count >= double(kMaxHeads)) {
        at.assign(kMaxHeads + 1, 0.0);
        return at;
    }
    int n = int(count);
    // The whole remainder falls into the first gap. Length 50 with spacing 15 gives two heads, at
    // 20 and 35.
    double first = length - n * spacing;
    double step = spacing;
    // When the first gap is too wide, one head is added, the outer gaps become one spacing and the
    // inner ones shrink evenly. In the example of length 50, a remainder of 5 above the slack
    // gives 15, 25 and 35. The old n was at least 1, so n - 1 is not zero in the division.
    if (first > spacing + kLeftoverSlack) {
        n += 1;
        first = spacing;
        step = (length - 2.0 * spacing) / (n - 1);
    }
    at.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        at.push_back(first + i * step);
    return at;
}

// Drops the head without a report once the list is full; LayoutHeads asks Full() at the end and
// refuses the whole layout.
void LvIrrigationLayout::Place(LvIrrigationHead::Kind kind, const KtGePoint2d& at, double rotation, double arc)
{
    if (Full())
        return;
    m_heads.push_back({ kind, at, rotation, arc });
}

void LvIrrigationLayout::AlongSegment(
    const KtGePoint2d& from, const KtGePoint2d& to, LvIrrigationHead::Kind kind, double arc)
{
    const double length = from.distanceTo(to);
    const std::vector<double> at = SegmentDistances(length, m_spacing);
    // Tested for the whole segment before the first head is placed, so a segment is never partly
    // filled because of the limit.
    if (m_heads.size() + at.size() > kMaxHeads) {
        m_tooMany = true;
        return;
    }
    const double rotation = KtGeAngle::Angle(from, to);
    // The division by length is reached only when there are distances, and a segment of length
    // zero has none.
    for (double d : at)
        Place(kind, KtGe::Interpolate(from, to, d / length), rotation, arc);
}

LvIrrigationLayout::Result LvIrrigationLayout::LayoutHeads(const std::vector<KtGePoint2d>& boundary, bool clockwise)
{
    m_heads.clear();
    m_tooMany = false;
    // Writing the spacing test as a negation refuses zero, negative and non-numeric spacings
    // alike.
    if (!(m_spacing > 0.0) || !std::isfinite(m_spacing) || !std::isfinite(m_radius) || boundary.size() < 3)
        return Result::BadInput;
    for (const KtGePoint2d& p : boundary)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Result::BadInput;

    // The counter-clockwise walk: the corners in walking order.
    std::vector<KtGePoint2d> corners(boundary);
    // Relies on the caller's flag matching the real order of the points. With a wrong flag the
    // edge heads would face outwards.
    if (clockwise)
        std::reverse(corners.begin(), corners.end());
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const KtGePoint2d& v = corners[i];
        const KtGePoint2d& next = corners[(i + 1) % n];
        const KtGePoint2d& previous = corners[(i + n - 1) % n];
        // The head's rotation points along the edge to the next corner, and its arc is the angle
        // between that edge and the one back to the previous corner.
        Place(LvIrrigationHead::Kind::Corner, v, KtGeAngle::Angle(v, next), KtGeAngle::Angle(v, next, previous));
    }
    // The half circles open counter-clockwise from their rotation, so along
    // the counter-clockwise walk they spray into the area.
    for (size_t i = 0; i < n && !Full(); ++i)
        AlongSegment(corners[i], corners[(i + 1) % n], LvIrrigationHead::Kind::Edge, KtGeAngle::kPi);
    FillRings(corners, true, 0);
    if (Full()) {
        // The caller gets a complete layout or an empty list, not the part that fitted.
        m_heads.clear();
        return Result::TooManyHeads;
    }
    return Result::Ok;
}

// Places the ring NextRing finds and decides by its result how to go on: 0 ends the work, 1 means
// separate heads with nothing between them, 2 a single row to fill between two heads, and 3 a ring
// to fill and to repeat from, one depth further in.
void LvIrrigationLayout::FillRings(const std::vector<KtGePoint2d>& points, bool closed, int depth)
{
    if (depth > kMaxRingDepth || Full())
        return;
    std::vector<KtGePoint2d> ring;
    bool ringClosed = false;
    const int result = NextRing(points, closed, ring, ringClosed);
    if (result == 0)
        return;
    if (m_heads.size() + ring.size() > kMaxHeads) {
        m_tooMany = true;
        return;
    }
    for (const KtGePoint2d& p : ring)
        Place(LvIrrigationHead::Kind::Interior, p, 0.0, KtGeAngle::kTwoPi);
    if (result == 1)
        return;
    const size_t count = ring.size();
    for (size_t j = 0; j < count && !Full(); ++j) {
        // An open ring has no segment from its last point back to its first. Without this skip, a
        // row of two heads would be filled a second time in the opposite direction.
        if (j + 1 == count && !ringClosed)
            continue;
        AlongSegment(ring[j], ring[(j + 1) % count], LvIrrigationHead::Kind::Interior, KtGeAngle::kTwoPi);
    }
    if (result == 3)
        FillRings(ring, ringClosed, depth + 1);
}

// Moves the edges inwards by one spacing and returns their intersections as the next ring. With
// spacing 20, a 100 by 100 square gives a ring from (20,20) to (80,80), that one gives (40,40) to
// (60,60), and the 20 wide rest gives 0. Shapes that do not suit this get a single head, a centre
// row or a grid.
int LvIrrigationLayout::NextRing(
    const std::vector<KtGePoint2d>& points, bool closed, std::vector<KtGePoint2d>& ring, bool& ringClosed)
{
    ring.clear();
    ringClosed = false;
    const double s = m_spacing;
    const size_t n = points.size();
    if (n < 3)
        return 0;
    const Extent extent = ExtentOf(points);
    const double w = extent.Width();
    const double h = extent.Height();
    // With less than two spacings in either direction, no point can keep a full spacing from both
    // sides. An open set of points encloses nothing and stops here too.
    if (2.0 * s > w || 2.0 * s > h || !closed)
        return 0;

    // Each edge moved by s along its left normal, inwards for a
    // counter-clockwise polygon.
    std::vector<KtGePoint2d> movedStart(n);
    std::vector<KtGePoint2d> movedEnd(n);
    double shortest = std::numeric_limits<double>::infinity();
    double longest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const KtGePoint2d& a = points[i];
        const KtGePoint2d& b = points[(i + 1) % n];
        const double length = a.distanceTo(b);
        // The normals below divide by the edge's length.
        if (length < kShortEdge)
            return 0;
        shortest = std::min(shortest, length);
        longest = std::max(longest, length);
        // For the edge (0,0) to (10,0) with spacing 2 the shift is (0,2), to the left of the
        // walking direction.
        const double nx = -(b.y - a.y) / length * s;
        const double ny = (b.x - a.x) / length * s;
        movedStart[i] = KtGePoint2d(a.x + nx, a.y + ny);
        movedEnd[i] = KtGePoint2d(b.x + nx, b.y + ny);
    }
    const double area = SignedArea(points);
    // For a clockwise polygon the left normals point outwards and the moved edges would grow the
    // ring, so the grid takes over.
    if (area < 0.0)
        return GridFill(points, ring);
    // One full circle has more area than the whole polygon, and no edge reaches two spacings. With
    // radius 10 and spacing 10, a diamond with diagonals of 20 has edges of about 14.1 and an area
    // of 200 against 314, and gets one head at its centre.
    if (2.0 * s > longest && KtGeAngle::kPi * m_radius * m_radius > area) {
        ring.push_back(Centroid(points));
        return 1;
    }
    // Moving both neighbours of such a short edge inwards can shrink it to nothing or turn it
    // round, so no ring is tried.
    if (2.0 * s > shortest)
        return GridFill(points, ring);
    if (n > 3) {
        const double centreX = (extent.left + extent.right) / 2.0;
        const double centreY = (extent.bottom + extent.top) / 2.0;
        // Too narrow for two rows but long enough for one along the middle. With spacing 10, an
        // area 25 wide and 100 high gets heads at 12.5 across and 10 and 90 up, and FillRings
        // fills the 80 between them.
        if (3.0 * s > w && 3.0 * s < h) {
            ring.push_back(KtGePoint2d(centreX, extent.bottom + s));
            ring.push_back(KtGePoint2d(centreX, extent.top - s));
            return 2;
        }
        if (3.0 * s < w && 3.0 * s > h) {
            ring.push_back(KtGePoint2d(extent.left + s, centreY));
            ring.push_back(KtGePoint2d(extent.right - s, centreY));
            return 2;
        }
    }

    KtGePoint2dArray corners;
    size_t previous = n - 1;
    for (size_t i = 0; i < n; ++i) {
        AcGePoint2d at;
        if (KtGe::Intersect(movedStart[i], movedEnd[i], movedStart[previous], movedEnd[previous], &at) == 0)
            return 0;
        // Corners that nearly coincide become one head: with spacing 20, those within 8 of each
        // other in x and y. The ring can therefore have fewer points than the polygon it came
        // from.
        corners.AddIfNotFound(KtGePoint2d(at), kRingMergeShare * s);
        previous = i;
    }
    for (int i = 0; i < corners.GetSize(); ++i)
        ring.push_back(corners[i]);
    // The moved edges have passed each other and turned the ring over. It is emptied first because
    // GridFill appends to it.
    if (SignedArea(ring) < 0.0) {
        ring.clear();
        return GridFill(points, ring);
    }
    // One or two points left after merging stay an open ring, from which NextRing makes no further
    // one.
    if (ring.size() > 2)
        ringClosed = true;
    return 3;
}

// Adds grid points that lie inside the polygon and clear of its edges to out. The result is 1 on
// all paths, also when nothing was added, so FillRings places the points as separate heads and
// goes no deeper.
int LvIrrigationLayout::GridFill(const std::vector<KtGePoint2d>& points, std::vector<KtGePoint2d>& out)
{
    const double s = m_spacing;
    const size_t n = points.size();
    if (n < 3)
        return 1;
    // The longest edge (the first on ties) is the grid's x axis.
    size_t longest = 0;
    double longestLength = -1.0;
    for (size_t i = 0; i < n; ++i) {
        const double length = points[i].distanceTo(points[(i + 1) % n]);
        if (length > longestLength) {
            longestLength = length;
            longest = i;
        }
    }
    if (!(longestLength > 0.0))
        return 1;
    const KtGePoint2d origin = points[longest];
    const KtGePoint2d& towards = points[(longest + 1) % n];
    // The unit vector along the longest edge. toLocal turns a point so that this edge lies on the
    // x axis, and toDrawing undoes it. With the origin at (0,0) and an edge pointing straight up,
    // (0,5) becomes (5,0).
    const double ux = (towards.x - origin.x) / longestLength;
    const double uy = (towards.y - origin.y) / longestLength;
    auto toLocal = [&](const KtGePoint2d& p) {
        const double dx = p.x - origin.x;
        const double dy = p.y - origin.y;
        return KtGePoint2d(dx * ux + dy * uy, -dx * uy + dy * ux);
    };
    auto toDrawing = [&](double x, double y) { return KtGePoint2d(origin.x + x * ux - y * uy, origin.y + x * uy + y * ux); };

    std::vector<KtGePoint2d> local(n);
    std::vector<KtGePoint3d> local3(n);
    for (size_t i = 0; i < n; ++i) {
        local[i] = toLocal(points[i]);
        local3[i] = KtGePoint3d(local[i].x, local[i].y, 0.0);
    }
    Extent extent = ExtentOf(local);
    KtGe::RoundOut(extent.left, extent.right, s);
    KtGe::RoundOut(extent.bottom, extent.top, s);
    const double columns = std::ceil((extent.right - extent.left) / s);
    const double rows = std::ceil((extent.top - extent.bottom) / s);
    // Each candidate is tested against all edges, so the number is limited before the loops start.
    // The negated comparison also catches a product that is infinite or not a number. Setting
    // m_tooMany makes the whole layout fail, not just this grid.
    if (!(columns * rows <= kGridCandidateShare * double(kMaxHeads))) {
        m_tooMany = true;
        return 1;
    }

    KtGePoly polygon;
    polygon.m_flags = KtGePoly::kClosed;
    polygon.m_count = uint32_t(n);
    // The polygon only points into local3, which must stay alive and unchanged until the loops are
    // done.
    polygon.m_points = local3.data();
    for (int column = 0; double(column) < columns; ++column) {
        const double x = extent.left + column * s;
        if (!(x < extent.right))
            break;
        for (int row = 0; double(row) < rows; ++row) {
            const double y = extent.bottom + row * s;
            if (!(y < extent.top))
                break;
            const KtGePoint2d p(x, y);
            if (polygon.isPointInOutEdge(p) != 1)
                continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (size_t i = 0; i < n; ++i)
                nearest = std::min(nearest, DistanceToSegment(p, local[i], local[(i + 1) % n]));
            // Keeps grid heads at least half a spacing from the polygon's edges, where heads
            // already stand; with spacing 20 a point 9 away is dropped and one 10 away stays. The
            // kept point is turned back into drawing coordinates.
            if (nearest >= s / 2.0)
                out.push_back(toDrawing(x, y));
        }
    }
    return 1;
}
