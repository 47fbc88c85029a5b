/*
 * Implements axis-aligned boxes in 2D and 3D, above all the tests that tell whether a shape lies
 * inside, outside or across one. The segment, arc and ellipse tests in 2D place the end points
 * with EncodeXY, settle the plain cases from those codes, and only then clip or intersect with the
 * box edges. The 3D segment test cuts by z and leaves the rest to the 2D ClipLine. Corners are
 * stored as given, and the tests read them as lower and upper, so a box with swapped corners has
 * to go through Normalize first.
 */
#include "geometry/primitives/KtGeBox.h"

#include <cfloat>
#include <cmath>

#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeInterval.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePointInLoop.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Does not follow KtGe::m_tol: changing the global tolerance leaves the emptiness, aspect and
// boundary tests that use this value as they are.
constexpr double kFixed = 1e-6;
// Beyond this a width or height no longer fits device coordinates.
constexpr double kTooBig = 1.584e9;
// A crossing of two segments within both (KtGe::Intersect's position codes).
constexpr unsigned kWithinBoth = 3 * 256 + 3;

} // namespace

namespace kt_box_detail {

// Orders one axis, then widens it about its midpoint if it is too short. With lo 5, hi 1 and
// minSize 10, the swap gives 1 and 5, and widening gives (6 - 10) / 2 = -2 and 8. The swap must
// come first, since a negative length would always look too short.
void normalizeAxis(double& lo, double& hi, double minSize, bool widen)
{
    if (hi < lo)
        std::swap(lo, hi);
    if (widen && minSize > hi - lo) {
        lo = (hi + lo - minSize) / 2;
        hi = lo + minSize;
    }
}

} // namespace kt_box_detail

// ---- KtGeBox2d

KtGeBox2d::KtGeBox2d(const KtGeBox3d& box)
    : m_min(box.Min().x, box.Min().y), m_max(box.Max().x, box.Max().y)
{
}

KtGeBox2d::KtGeBox2d(const KtGeExtent& extent)
    : m_min(extent.Min().x, extent.Min().y), m_max(extent.Max().x, extent.Max().y)
{
}

KtGeBox2d& KtGeBox2d::set(const AcGePoint2d& min, const AcGePoint2d& max)
{
    m_min = min;
    m_max = max;
    return *this;
}

KtGeBox2d& KtGeBox2d::set(double x1, double y1, double x2, double y2)
{
    m_min.Set(x1, y1);
    m_max.Set(x2, y2);
    return *this;
}

KtGePoint2d KtGeBox2d::Center() const { return KtGe::Center(m_min, m_max); }

bool KtGeBox2d::IsEqualTo(const KtGeBox2d& b, const AcGeTol& tol) const
{
    return m_min.IsEqualTo(b.m_min, tol) && m_max.IsEqualTo(b.m_max, tol);
}

bool KtGeBox2d::operator==(const KtGeBox2d& b) const { return IsEqualTo(b, KtGe::m_tol); }

// Each amount is added on both sides, so the width grows by 2 * ax. Negative amounts shrink the
// box and can push its corners past each other, as nothing is reordered here.
KtGeBox2d& KtGeBox2d::Inflate(double ax, double ay)
{
    m_min.x -= ax;
    m_min.y -= ay;
    m_max.x += ax;
    m_max.y += ay;
    return *this;
}

// f is the share of the size to add, not the new scale: 0 changes nothing, and 0.5 turns a width
// of 10 into 15, with 2.5 added on each side of the fixed centre.
KtGeBox2d& KtGeBox2d::Enlarge(double f)
{
    double hx = (m_max.x - m_min.x) * f / 2, hy = (m_max.y - m_min.y) * f / 2;
    return Inflate(hx, hy);
}

KtGeBox2d& KtGeBox2d::operator+=(const AcGeVector2d& v)
{
    m_min += v;
    m_max += v;
    return *this;
}

KtGeBox2d& KtGeBox2d::Normalize(double minSize)
{
    kt_box_detail::normalizeAxis(m_min.x, m_max.x, minSize, true);
    kt_box_detail::normalizeAxis(m_min.y, m_max.y, minSize, true);
    return *this;
}

// Grows the shorter direction about its centre until width / height matches the window; neither
// side is cut. For a 200 by 100 window with aspect 1, g is 2, so a 10 by 10 box becomes 20 by 10
// and scale is (10, -10). A window side under 1e-6 returns false with the box untouched, whereas
// the later failures return after the box has been normalised.
bool KtGeBox2d::AdjustAspect(const KtGeSize2d& size, double aspect, KtGePoint2d* scale)
{
    constexpr double kTiny = 1e-12;
    if (std::fabs(size.width) < kFixed || std::fabs(size.height) < kFixed)
        return false;
    Normalize(kFixed);
    double w = m_max.x - m_min.x, h = m_max.y - m_min.y;
    // Normalize has just asked for sides of at least 1e-6, but far from the origin that much can
    // vanish in rounding, so zero sides are still possible here.
    if (w < kTiny && h < kTiny)
        return false;
    double r = h < kTiny ? DBL_MAX : (w < kTiny ? 0.0 : w / h);
    double g = size.width / size.height * aspect;
    // A window ratio of zero, a negative or a non-finite one has no box
    // shape to grow to.
    if (!(g > 0.0) || !std::isfinite(g))
        return false;
    if (r < g) {
        double c = (m_min.x + m_max.x) / 2;
        m_min.x = c - g * h / 2;
        m_max.x = m_min.x + g * h;
    } else if (r > g) {
        double c = (m_min.y + m_max.y) / 2;
        m_min.y = c - w / g / 2;
        m_max.y = m_min.y + w / g;
    }
    if (scale) {
        w = m_max.x - m_min.x;
        h = m_max.y - m_min.y;
        // A side that is still without length gets scale 1 instead of a division by zero. The y
        // scale is negative, so y runs the opposite way after scaling.
        scale->x = w < kTiny ? 1.0 : size.width / w;
        scale->y = h < kTiny ? 1.0 : -(size.height / h);
    }
    return true;
}

// Both axes are worked out before set writes anything, so this box may itself be a or b, and it
// keeps its old corners when false is returned.
bool KtGeBox2d::IntersectBox(const KtGeBox2d& a, const KtGeBox2d& b)
{
    AcGeInterval x, y;
    if (!AcGeInterval(a.m_min.x, a.m_max.x, 1e-12).intersectWith(AcGeInterval(b.m_min.x, b.m_max.x, 1e-12), x))
        return false;
    if (!AcGeInterval(a.m_min.y, a.m_max.y, 1e-12).intersectWith(AcGeInterval(b.m_min.y, b.m_max.y, 1e-12), y))
        return false;
    set(x.lowerBound(), y.lowerBound(), x.upperBound(), y.upperBound());
    return true;
}

// Needs room for four points and writes them counter-clockwise from the minimum corner. The
// polyline and fence tests pair each corner with the next one, so the order has to follow the
// outline. KtGeBox3d::MakeArray goes round the other way.
bool KtGeBox2d::MakeArray(KtGePoint3d* points) const
{
    points[0].Set(m_min.x, m_min.y, 0.0);
    points[1].Set(m_max.x, m_min.y, 0.0);
    points[2].Set(m_max.x, m_max.y, 0.0);
    points[3].Set(m_min.x, m_max.y, 0.0);
    return true;
}

// One bit for each edge the point lies beyond: 1 left, 2 right, 4 below, 8 above. For a box from
// (0, 0) to (10, 10), the point (12, -3) gives 2 + 4 = 6. A point exactly on an edge gives 0 and
// so counts as inside; there is no tolerance.
unsigned KtGeBox2d::EncodeXY(const AcGePoint2d& p) const
{
    unsigned code = 0;
    if (p.x < m_min.x)
        code |= 1;
    if (p.x > m_max.x)
        code |= 2;
    if (p.y < m_min.y)
        code |= 4;
    if (p.y > m_max.y)
        code |= 8;
    return code;
}

int KtGeBox2d::IsInOut(const KtGeBox2d& b) const
{
    unsigned c1 = EncodeXY(b.m_min), c2 = EncodeXY(b.m_max);
    if (c1 == 0 && c2 == 0)
        return kInside;
    // A shared bit puts both corners beyond the same edge, and with them all of b. Without one, b
    // reaches into this box or surrounds it: codes 5 and 10 share nothing and give kCrossing.
    if ((c1 & c2) != 0)
        return kOutside;
    return kCrossing;
}

// tol is the overlap that must be present on both axes. Boxes spanning 0 to 10 and 10 to 20
// overlap with tol 0, but not with 1e-6, because 10 + 1e-6 > 10. A negative tol accepts a gap of
// that size.
bool KtGeBox2d::IsOverlap(const KtGeBox2d& b, double tol) const
{
    if (m_min.x + tol > b.m_max.x || b.m_min.x + tol > m_max.x)
        return false;
    if (m_min.y + tol > b.m_max.y || b.m_min.y + tol > m_max.y)
        return false;
    return true;
}

bool KtGeBox2d::IsTooBig() const
{
    return std::fabs(m_max.x - m_min.x) > kTooBig || std::fabs(m_max.y - m_min.y) > kTooBig;
}

// Both sides must be tiny, so a box around a horizontal or vertical line is not empty.
bool KtGeBox2d::isEmpty() const
{
    return std::fabs(m_max.x - m_min.x) < kFixed && std::fabs(m_max.y - m_min.y) < kFixed;
}

namespace {

bool isFinite(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

// Cuts the segment to the box in place, moving one outside end at a time to an edge it lies
// beyond. In a box from 0 to 10, (-5, 5)-(15, 5) becomes (0, 5)-(10, 5). An end may already have
// moved when kOutside is returned: (-5, 8)-(5, 18) first becomes (0, 13)-(5, 18), and only then do
// both ends lie above. Callers that still need the original points must pass copies.
int KtGeBox2d::ClipLine(AcGePoint2d& p, AcGePoint2d& q) const
{
    // A coordinate that is not a finite number has no region (NaN compares
    // as inside every edge) and no place to clip to: such a segment is
    // outside, and its ends stay as they were.
    if (!isFinite(p) || !isFinite(q))
        return kOutside;
    unsigned cp = EncodeXY(p), cq = EncodeXY(q);
    if (cp == 0 && cq == 0)
        return kInside;
    // Each move puts one end on a box edge and clears that edge's bit; a
    // handful of moves always suffices, but rounding near a corner could
    // make an end swap between two edges, so the moves are counted.
    for (int moves = 0; (cp | cq) != 0; ++moves) {
        if ((cp & cq) != 0)
            return kOutside;
        if (moves == 16) {
            // Both ends lie on the box boundary up to rounding.
            for (AcGePoint2d* e : {&p, &q}) {
                e->x = std::fmin(std::fmax(e->x, m_min.x), m_max.x);
                e->y = std::fmin(std::fmax(e->y, m_min.y), m_max.y);
            }
            break;
        }
        bool first = cp != 0;
        unsigned code = first ? cp : cq;
        AcGePoint2d& e = first ? p : q;
        // The new position is computed into locals because e is p or q itself, and both points
        // feed the formulas.
        double x, y;
        // The divisors cannot be zero here: the ends share no bit, so the other end is not beyond
        // the edge being cut and differs from this one in that coordinate.
        if (code & 1) {
            x = m_min.x;
            y = p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
        } else if (code & 2) {
            x = m_max.x;
            y = p.y + (x - p.x) * (q.y - p.y) / (q.x - p.x);
        } else if (code & 4) {
            y = m_min.y;
            x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        } else {
            y = m_max.y;
            x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
        }
        e.set(x, y);
        if (first)
            cp = EncodeXY(p);
        else
            cq = EncodeXY(q);
    }
    return kCrossing;
}

int KtGeBox2d::IsInOut(const AcGeLineSeg2d& segment) const
{
    AcGePoint2d p = segment.startPoint(), q = segment.endPoint();
    if (!isFinite(p) || !isFinite(q))
        return kOutside;
    unsigned s = EncodeXY(p), e = EncodeXY(q);
    if (s == 0 && e == 0)
        return kInside;
    if (s == 0 || e == 0)
        return kCrossing;
    // 3 means one end is left and the other right, with both inside the vertical range; 12 is the
    // same from below to above. Such a segment must cross the box. Mixed codes such as 1 and 8 can
    // pass a corner on either side, so those go to ClipLine.
    if ((s | e) == 3 || (s | e) == 12)
        return kCrossing;
    return ClipLine(p, q) == kOutside ? kOutside : kCrossing;
}

namespace {

// Where a circle or ellipse of half-size r about c lies against the box
// before any intersection is needed: kOutside when its square misses the
// box, kInside when the square lies strictly inside and both ends are
// inside, kCrossing when exactly one end is inside, -1 to go on.
int preClassify(const KtGeBox2d& box, const AcGePoint2d& c, double r, unsigned startCode, unsigned endCode)
{
    const KtGePoint2d &lo = box.Min(), &hi = box.Max();
    // The square surrounds the whole circle, so missing the box rules out any arc of it. The
    // reverse does not hold: a box in the middle of a large circle passes on to the edge tests.
    if (c.x + r < lo.x || c.x - r > hi.x || c.y + r < lo.y || c.y - r > hi.y)
        return KtGeBox2d::kOutside;
    if (startCode == 0 && endCode == 0 && c.x - r > lo.x && c.x + r < hi.x && c.y - r > lo.y && c.y + r < hi.y)
        return KtGeBox2d::kInside;
    if ((startCode == 0) != (endCode == 0))
        return KtGeBox2d::kCrossing;
    return -1;
}

// The box edges in the order the tests walk them, from the minimum corner
// up the left side.
void boxEdges(const KtGeBox2d& box, AcGePoint2d (&corners)[5])
{
    const KtGePoint2d &lo = box.Min(), &hi = box.Max();
    corners[0].set(lo.x, lo.y);
    corners[1].set(lo.x, hi.y);
    corners[2].set(hi.x, hi.y);
    corners[3].set(hi.x, lo.y);
    corners[4].set(lo.x, lo.y);
}

// Whether p, a point of the arc's circle, lies on the edge a-b and on the
// arc, each within the fixed 1e-6.
bool countsOnEdgeAndArc(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b, const KtGeCircArc2d& arc)
{
    AcGeVector2d d = b - a, v = p - a;
    double dd = d.lengthSqrd();
    // t is the position along the edge as a fraction of its length, so the slack past the ends
    // grows with the edge: on a length of 100 it is 1e-4.
    double t = v.dotProduct(d) / dd;
    // Written as a negated range so that NaN is rejected too, as are the distance tests below; an
    // edge without length would give 0 / 0 here.
    if (!(t > -kFixed && t < 1.0 + kFixed))
        return false;
    if (!(std::fabs(d.crossProduct(v)) / std::sqrt(dd) <= kFixed))
        return false;
    if (!(std::fabs(p.distanceTo(arc.Center()) - arc.Radius()) <= kFixed))
        return false;
    if (p.distanceTo(arc.StartPoint()) <= kFixed || p.distanceTo(arc.EndPoint()) <= kFixed || arc.IsClosed())
        return true;
    // The sweep test answers nothing for an arc whose end lies below its
    // start (as a negative bulge leaves it) and misses directions for a start
    // outside [0, 2pi): the same arc is asked as a counter-clockwise sweep
    // from its lower angle, so the answer no longer depends on the direction
    // the arc was drawn in.
    double sweep = double(arc.EndAng()) - double(arc.StartAng());
    double len = std::fabs(sweep);
    if (!(len >= kFixed))
        return false;
    if (len >= KtGeAngle::kTwoPi)
        return true;
    // A clockwise arc from 3 to 1 has sweep -2, so it is asked as the arc from 1 to 3, which
    // covers the same points.
    KtGeAngle from = KtGeAngle::Normal(sweep >= 0.0 ? arc.StartAng() : arc.EndAng());
    KtGeCircArc2d forward(arc.Center(), arc.Radius(), from, from + len, AcGeVector2d(1.0, 0.0), false);
    return forward.IsAngleIncluded(KtGeAngle::Angle(p.y - arc.Center().y, p.x - arc.Center().x), KtGe::m_tol);
}

} // namespace

int KtGeBox2d::IsInOut(const KtGeCircArc2d& arc) const
{
    unsigned s = EncodeXY(arc.StartPoint()), e = EncodeXY(arc.EndPoint());
    int early = preClassify(*this, arc.Center(), arc.Radius(), s, e);
    if (early >= 0)
        return early;
    AcGePoint2d corners[5];
    boxEdges(*this, corners);
    for (int i = 0; i < 4; ++i) {
        const AcGePoint2d &a = corners[i], &b = corners[i + 1];
        // A flat box has edges without length, which give no direction to intersect with; its
        // other edges are still tested.
        if (a.isEqualTo(b))
            continue;
        int count = 0;
        AcGePoint2d p1, p2;
        if (!arc.IntersectWith(AcGeLineSeg2d(a, b), count, p1, p2, KtGe::m_tol))
            continue;
        if (count == 2 && countsOnEdgeAndArc(p2, a, b, arc))
            return kCrossing;
        if (countsOnEdgeAndArc(p1, a, b, arc))
            return kCrossing;
    }
    // Exactly one end inside was answered by preClassify, so here both ends are on the same side
    // and the start speaks for both. With no edge met, the whole arc stays on that side; a circle
    // around the box therefore gives kOutside.
    return s != 0 ? kOutside : kInside;
}

int KtGeBox2d::IsInOut(const AcGeEllipArc2d& ellipse) const
{
    unsigned s = EncodeXY(ellipse.startPoint()), e = EncodeXY(ellipse.endPoint());
    // The larger radius gives a square that holds the ellipse however its axes are turned. It can
    // be too large, which only sends more cases on to the edge tests.
    double r = std::fmax(ellipse.majorRadius(), ellipse.minorRadius());
    int early = preClassify(*this, ellipse.center(), r, s, e);
    if (early >= 0)
        return early;
    AcGePoint2d corners[5];
    boxEdges(*this, corners);
    for (int i = 0; i < 4; ++i) {
        if (corners[i].isEqualTo(corners[i + 1]))
            continue;
        int count = 0;
        AcGePoint2d p1, p2;
        if (ellipse.intersectWith(AcGeLineSeg2d(corners[i], corners[i + 1]), count, p1, p2) && count > 0)
            return kCrossing;
    }
    return s != 0 ? kOutside : kInside;
}

int KtGeBox2d::IsInOut(const KtGePoly& polyline) const
{
    const int n = static_cast<int>(polyline.m_count);
    if (n <= 0 || polyline.m_points == nullptr)
        return kOutside;
    KtGePoint3d box[4];
    MakeArray(box);
    const KtGePoint3d* pts = polyline.m_points;
    // Counts a point as on the boundary only from the inner side: EncodeXY must be 0 and some edge
    // nearer than 1e-6. A point just outside fails the first test.
    auto onBoundary = [&](const KtGePoint3d& p) {
        if (EncodeXY(AcGePoint2d(p.x, p.y)) != 0)
            return false;
        return std::fabs(p.x - m_min.x) < kFixed || std::fabs(p.x - m_max.x) < kFixed
            || std::fabs(p.y - m_min.y) < kFixed || std::fabs(p.y - m_max.y) < kFixed;
    };
    // A closed polyline starts with its closing segment.
    const int segments = polyline.isClosed() ? n : n - 1;
    for (int k = 0; k < segments; ++k) {
        // For a closed polyline of 4 points the segments run 3-0, 0-1, 1-2, 2-3; an open one gives
        // 0-1, 1-2, 2-3.
        int i = polyline.isClosed() ? (k == 0 ? n - 1 : k - 1) : k;
        int j = polyline.isClosed() ? (k == 0 ? 0 : k) : k + 1;
        if (onBoundary(pts[i]))
            return kCrossing;
        for (int edge = 0; edge < 4; ++edge)
            if (KtGe::Intersect(pts[i], pts[j], box[edge], box[(edge + 1) % 4]) == kWithinBoth)
                return kCrossing;
    }
    // No segment met the box outline, so the first point decides for the whole polyline. An open
    // polyline with a single point has no segments and comes straight here.
    return KtGePointInLoop(box, 4, AcGePoint2d(pts[0].x, pts[0].y));
}

// Looks only for a crossing with the box outline, so a fence lying wholly inside the box gives
// false. The last point is not joined back to the first.
bool KtGeBox2d::IsOverlapWithFence(const KtGePoint3d* points, int count) const
{
    if (points == nullptr || count < 2)
        return false;
    KtGePoint3d box[4];
    MakeArray(box);
    for (int i = 0; i + 1 < count; ++i)
        for (int edge = 0; edge < 4; ++edge)
            if (KtGe::Intersect(points[i], points[i + 1], box[edge], box[(edge + 1) % 4]) == kWithinBoth)
                return true;
    return false;
}

// ---- KtGeBox3d

KtGeBox3d::KtGeBox3d(const KtGeBox2d& box)
    : m_min(box.Min().x, box.Min().y, 0.0), m_max(box.Max().x, box.Max().y, 0.0)
{
}

KtGeBox3d& KtGeBox3d::set(const AcGePoint3d& min, const AcGePoint3d& max)
{
    m_min = min;
    m_max = max;
    return *this;
}

KtGeBox3d& KtGeBox3d::set(double x1, double y1, double z1, double x2, double y2, double z2)
{
    m_min.Set(x1, y1, z1);
    m_max.Set(x2, y2, z2);
    return *this;
}

KtGeBox3d& KtGeBox3d::set(const AcGePoint2d& p, const AcGePoint2d& q)
{
    m_min.Set(p.x, p.y, 0.0);
    m_max.Set(q.x, q.y, 0.0);
    return *this;
}

// near and far go into the minimum and maximum z as they come; with far below near, the z range
// stays reversed until Normalize.
KtGeBox3d& KtGeBox3d::SetToFrustum(double left, double right, double bottom, double top, double nearPlane,
    double farPlane)
{
    return set(left, bottom, nearPlane, right, top, farPlane);
}

KtGePoint3d KtGeBox3d::Center() const { return KtGe::Center(m_min, m_max); }

bool KtGeBox3d::IsEqualTo(const KtGeBox3d& b, const AcGeTol& tol) const
{
    return m_min.IsEqualTo(b.m_min, tol) && m_max.IsEqualTo(b.m_max, tol);
}

bool KtGeBox3d::operator==(const KtGeBox3d& b) const { return IsEqualTo(b, KtGe::m_tol); }

KtGeBox3d& KtGeBox3d::Inflate(double ax, double ay, double az)
{
    m_min.x -= ax;
    m_min.y -= ay;
    m_min.z -= az;
    m_max.x += ax;
    m_max.y += ay;
    m_max.z += az;
    return *this;
}

KtGeBox3d& KtGeBox3d::Enlarge(double f)
{
    KtGeSize3d s = Size();
    return Inflate(s.x * f / 2, s.y * f / 2, s.z * f / 2);
}

KtGeBox3d& KtGeBox3d::operator+=(const AcGeVector3d& v)
{
    m_min += v;
    m_max += v;
    return *this;
}

KtGeBox3d& KtGeBox3d::Normalize(double minSize)
{
    kt_box_detail::normalizeAxis(m_min.x, m_max.x, minSize, true);
    kt_box_detail::normalizeAxis(m_min.y, m_max.y, minSize, true);
    // z is put in order but not widened, so a flat box keeps its zero thickness whatever minSize
    // is.
    kt_box_detail::normalizeAxis(m_min.z, m_max.z, minSize, false);
    return *this;
}

// Runs from the minimum corner up the left side, clockwise, and writes z as 0 whatever the z range
// of the box.
bool KtGeBox3d::MakeArray(AcGePoint3d* points) const
{
    points[0].set(m_min.x, m_min.y, 0.0);
    points[1].set(m_min.x, m_max.y, 0.0);
    points[2].set(m_max.x, m_max.y, 0.0);
    points[3].set(m_max.x, m_min.y, 0.0);
    return true;
}

// Needs room for eight points: the four at minimum z first, counter-clockwise, then the four at
// maximum z in the same order, so point i + 4 lies directly above point i.
void KtGeBox3d::EnumVertices(AcGePoint3d* points) const
{
    for (int face = 0; face < 2; ++face) {
        double z = face == 0 ? m_min.z : m_max.z;
        AcGePoint3d* f = points + 4 * face;
        f[0].set(m_min.x, m_min.y, z);
        f[1].set(m_max.x, m_min.y, z);
        f[2].set(m_max.x, m_max.y, z);
        f[3].set(m_min.x, m_max.y, z);
    }
}

bool KtGeBox3d::IsInside(const AcGePoint3d& p) const
{
    return m_min.x <= p.x && p.x <= m_max.x && m_min.y <= p.y && p.y <= m_max.y && m_min.z <= p.z
        && p.z <= m_max.z;
}

bool KtGeBox3d::Is2DOverlap(const KtGeBox3d& b, const AcGeTol& tol) const
{
    double t = tol.equalVector();
    if (m_min.x + t > b.m_max.x || b.m_min.x + t > m_max.x)
        return false;
    if (m_min.y + t > b.m_max.y || b.m_min.y + t > m_max.y)
        return false;
    return true;
}

bool KtGeBox3d::IsOverlap(const KtGeBox3d& b, const AcGeTol& tol) const
{
    double t = tol.equalVector();
    if (m_min.z + t > b.m_max.z || b.m_min.z + t > m_max.z)
        return false;
    return Is2DOverlap(b, tol);
}

bool KtGeBox3d::isEmpty() const
{
    KtGeSize3d s = Size();
    return std::fabs(s.x) < kFixed && std::fabs(s.y) < kFixed && std::fabs(s.z) < kFixed;
}

int KtGeBox3d::IsInOut(const AcGeLineSeg3d& segment) const
{
    AcGePoint3d s = segment.startPoint(), e = segment.endPoint();
    bool sIn = IsInside(s), eIn = IsInside(e);
    if (sIn)
        return eIn ? KtGeBox2d::kInside : KtGeBox2d::kCrossing;
    if (eIn)
        return KtGeBox2d::kCrossing;
    // Ordering the ends by z lets one comparison per side reject a segment wholly below or above,
    // and keeps dz from being negative.
    const AcGePoint3d& c0 = s.z <= e.z ? s : e;
    const AcGePoint3d& d0 = s.z <= e.z ? e : s;
    if (d0.z < m_min.z || c0.z > m_max.z)
        return KtGeBox2d::kOutside;
    AcGePoint3d c = c0, d = d0;
    double dz = d0.z - c0.z;
    // A nearly level segment is left uncut, since dividing by so small a dz would throw the cut
    // points far off.
    if (!(std::fabs(dz) < kFixed)) {
        // Both cuts from the uncut segment.
        if (c0.z < m_min.z)
            c = c0 + (d0 - c0) * ((m_min.z - c0.z) / dz);
        if (d0.z > m_max.z)
            d = c0 + (d0 - c0) * ((m_max.z - c0.z) / dz);
    }
    KtGeBox2d rect(m_min.x, m_min.y, m_max.x, m_max.y);
    AcGePoint2d p(c.x, c.y), q(d.x, d.y);
    // kInside from ClipLine also becomes kCrossing, because it speaks of the cut piece while both
    // real ends lie outside the box.
    return rect.ClipLine(p, q) != KtGeBox2d::kOutside ? KtGeBox2d::kCrossing : KtGeBox2d::kOutside;
}
