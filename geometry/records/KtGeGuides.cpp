/*
 * Keeps guide lines and circles in the plane and finds which of them, or which of their crossings,
 * lies near a point. Adding, deleting and loading change the two arrays and mark the list of
 * crossings stale; it is rebuilt when next asked for, so new code that edits the arrays must set
 * that mark too. Deleting looks at the guides alone, while snapping tries the crossings first.
 */
#include "geometry/records/KtGeGuides.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"

namespace {

AcGePoint2d flat(const AcGePoint3d& p)
{
    // The height is dropped, so points that differ only in z are the same to the guides.
    return {p.x, p.y};
}

AcGeLine2d lineOf(const KtGeGuideLine& g)
{
    return AcGeLine2d(g.m_point, g.m_direction);
}

AcGeCircArc2d circleOf(const KtGeGuideCircle& g)
{
    return AcGeCircArc2d(g.m_center, g.m_radius);
}

// The distance from p to the circle itself, not to its centre.
double distanceToCircle(const KtGeGuideCircle& g, const AcGePoint2d& p)
{
    // A point 2 from the centre of a circle of radius 5 gives -3; dropping the sign makes inside
    // and outside count alike.
    double d = p.distanceTo(g.m_center) - g.m_radius;
    return d < 0.0 ? -d : d;
}

} // namespace

bool KtGeGuides::AddLine(const AcGePoint3d& point, const AcGeVector3d& direction)
{
    // The result tells whether a line was there before this call, not whether the add worked, so
    // the first line returns false.
    bool had = !m_lines.IsEmpty();
    KtGeGuideLine g;
    g.m_point = flat(point);
    g.m_direction.set(direction.x, direction.y);
    m_lines.Add(g);
    m_stale = true;
    return had;
}

bool KtGeGuides::AddCircle(const AcGePoint3d& center, double radius)
{
    // As with lines, false for the first circle; lines already present do not count.
    bool had = !m_circles.IsEmpty();
    KtGeGuideCircle g;
    g.m_center = flat(center);
    g.m_radius = radius;
    m_circles.Add(g);
    m_stale = true;
    return had;
}

bool KtGeGuides::Line(int index, AcGePoint2d& point, AcGeVector2d& direction) const
{
    // On a bad index the output arguments are left as they were.
    if (index < 0 || index >= m_lines.GetSize())
        return false;
    point = m_lines[index].m_point;
    direction = m_lines[index].m_direction;
    return true;
}

bool KtGeGuides::Line(int index, AcGeLine2d& line) const
{
    if (index < 0 || index >= m_lines.GetSize())
        return false;
    line = lineOf(m_lines[index]);
    return true;
}

bool KtGeGuides::Circle(int index, AcGePoint2d& center, double& radius) const
{
    if (index < 0 || index >= m_circles.GetSize())
        return false;
    center = m_circles[index].m_center;
    radius = m_circles[index].m_radius;
    return true;
}

bool KtGeGuides::Circle(int index, AcGeCircArc2d& circle) const
{
    if (index < 0 || index >= m_circles.GetSize())
        return false;
    circle = circleOf(m_circles[index]);
    return true;
}

// Takes the first guide within the distance, not the nearest, and lines come before circles. The
// comparison is strict, so a distance of 0 hits nothing. The kind and index are written only on a
// hit.
bool KtGeGuides::isHit(const AcGePoint3d& point, double distance, int& kind, int& index) const
{
    AcGePoint2d p = flat(point);
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        if (lineOf(m_lines[i]).distanceTo(p, AcGeContext::gTol) < distance) {
            kind = kLine;
            index = i;
            return true;
        }
    }
    for (int i = 0; i < m_circles.GetSize(); ++i) {
        if (distanceToCircle(m_circles[i], p) < distance) {
            kind = kCircle;
            index = i;
            return true;
        }
    }
    return false;
}

bool KtGeGuides::Delete(const AcGePoint3d& point, double distance)
{
    int kind = kNone, index = -1;
    // One call removes at most one guide, even where several pass near the point.
    if (!isHit(point, distance, kind, index))
        return false;
    if (kind == kLine)
        m_lines.RemoveAt(index);
    else
        m_circles.RemoveAt(index);
    m_stale = true;
    return true;
}

bool KtGeGuides::DeleteAll()
{
    m_lines.RemoveAll();
    m_circles.RemoveAll();
    m_stale = true;
    // True even when there was nothing to delete.
    return true;
}

void KtGeGuides::rebuildIntersections()
{
    m_intersections.RemoveAll();
    const int lines = m_lines.GetSize();
    // Starting j after i meets each pair of lines once: three lines give the pairs 0-1, 0-2 and
    // 1-2.
    for (int i = 0; i < lines; ++i)
        for (int j = i + 1; j < lines; ++j) {
            AcGePoint2d p;
            if (lineOf(m_lines[i]).intersectWith(lineOf(m_lines[j]), p, AcGeContext::gTol))
                m_intersections.Add(p);
        }
    // Of two crossing points the second is listed first.
    auto addPair = [this](bool found, int count, const AcGePoint2d& p1, const AcGePoint2d& p2) {
        if (!found)
            return;
        // A count of 2 adds both points and a count of 1 adds p1 alone. The order matters because
        // snapping takes the first point that is near enough.
        if (count >= 2)
            m_intersections.Add(p2);
        if (count >= 1)
            m_intersections.Add(p1);
    };
    for (int c = 0; c < m_circles.GetSize(); ++c) {
        AcGeCircArc2d circle = circleOf(m_circles[c]);
        for (int l = 0; l < lines; ++l) {
            int count = 0;
            AcGePoint2d p1, p2;
            bool found = circle.intersectWith(lineOf(m_lines[l]), count, p1, p2, AcGeContext::gTol);
            addPair(found, count, p1, p2);
        }
        // Each pair of circles is met from both sides, as A with B and as B with A, so their
        // crossings are entered twice. The size of the list is therefore not a count of distinct
        // points.
        for (int o = 0; o < m_circles.GetSize(); ++o) {
            if (o == c)
                continue;
            int count = 0;
            AcGePoint2d p1, p2;
            bool found = circle.intersectWith(circleOf(m_circles[o]), count, p1, p2, AcGeContext::gTol);
            addPair(found, count, p1, p2);
        }
    }
    m_stale = false;
}

const KtGePoint2dArray& KtGeGuides::Intersections()
{
    // The caller gets a reference to the cached list itself, whose contents are replaced by the
    // first call after the guides have changed.
    if (m_stale)
        rebuildIntersections();
    return m_intersections;
}

int KtGeGuides::isAutoSnap(int, const AcGePoint3d& point, double distance, AcGePoint3d& snap, AcGeLine2d& line,
    AcGeCircArc2d& circle)
{
    if (m_lines.IsEmpty() && m_circles.IsEmpty())
        return kNone;
    AcGePoint2d p = flat(point);
    // Crossings go first because a point near one is also near the guides through it. With guides
    // along both axes, the point (0.1, 0.1) and a distance of 0.5 snap to (0, 0) here; the line
    // loop would give the foot on a single axis.
    for (const KtGePoint2d& q : Intersections()) {
        if (p.distanceTo(q) < distance) {
            snap.set(q.x, q.y, 0.0);
            return kIntersection;
        }
    }
    // The line argument is filled only when a line is the result, and the circle argument only for
    // a circle; a crossing fills neither.
    for (const KtGeGuideLine& g : m_lines) {
        AcGeLine2d l = lineOf(g);
        if (l.distanceTo(p, AcGeContext::gTol) < distance) {
            AcGePoint2d foot = l.closestPointTo(p, AcGeContext::gTol);
            snap.set(foot.x, foot.y, 0.0);
            line = l;
            return kSnapLine;
        }
    }
    for (const KtGeGuideCircle& g : m_circles) {
        if (distanceToCircle(g, p) < distance) {
            AcGeCircArc2d c = circleOf(g);
            AcGePoint2d foot = c.closestPointTo(p, AcGeContext::gTol);
            snap.set(foot.x, foot.y, 0.0);
            circle = c;
            return kCircle;
        }
    }
    return kNone;
}

// ---- stream record
//
//   L i32, L x (point 2 d, direction 2 d) | C i32, C x (centre 2 d, radius d)

namespace {

// The stored size of one guide: four doubles of 8 bytes for a line, three for a circle.
constexpr std::uint64_t kLineBytes = 32;
constexpr std::uint64_t kCircleBytes = 24;
// Numbers beyond this are refused: their squares stay finite.
constexpr double kMaxCoordinate = 1e100;

[[noreturn]] void refuse(const std::string& what)
{
    throw PfArchiveError(PfArchiveCause::BadValue, "guides record: " + what);
}

bool usable(double v)
{
    // A value at the limit squares to 1e200, far below the largest double of about 1.8e308. NaN
    // and infinities fail the first test.
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

int32_t readCount(HvLoad& load, std::uint64_t minBytes, const char* what)
{
    int32_t n = load.ReadInt();
    // The sign is tested before the cast below, which would turn -1 into 18446744073709551615.
    if (n < 0)
        refuse(std::string("negative number of ") + what);
    load.CheckCount(static_cast<std::uint64_t>(n), minBytes, what);
    return n;
}

} // namespace

void KtGeGuides::Save_CAD3D(HvSave& save) const
{
    // Without guides nothing is written, not even zero counts, yet loading reads both counts
    // unconditionally. The caller has to know whether a record is present. Lines without circles
    // still write a circle count of 0.
    if (m_lines.IsEmpty() && m_circles.IsEmpty())
        return;
    save.WriteInt(m_lines.GetSize());
    for (const KtGeGuideLine& g : m_lines) {
        save.WritePoint2d(g.m_point);
        save.WriteVector2d(g.m_direction);
    }
    save.WriteInt(m_circles.GetSize());
    for (const KtGeGuideCircle& g : m_circles) {
        save.WritePoint2d(g.m_center);
        save.WriteDouble(g.m_radius);
    }
}

void KtGeGuides::Load_CAD3D(HvLoad& load)
{
    // The guides are appended only once the whole record has been read.
    KtGeGuideLineArray lines;
    KtGeGuideCircleArray circles;
    int32_t n = readCount(load, kLineBytes, "guide lines");
    // The array is sized only after the count has passed through readCount.
    lines.SetSize(n);
    for (KtGeGuideLine& g : lines) {
        load.ReadPoint2d(g.m_point);
        load.ReadVector2d(g.m_direction);
        if (!usable(g.m_point.x) || !usable(g.m_point.y) || !usable(g.m_direction.x) || !usable(g.m_direction.y))
            refuse("a guide line is not made of usable numbers");
    }
    n = readCount(load, kCircleBytes, "guide circles");
    circles.SetSize(n);
    for (KtGeGuideCircle& g : circles) {
        load.ReadPoint2d(g.m_center);
        g.m_radius = load.ReadDouble();
        if (!usable(g.m_center.x) || !usable(g.m_center.y) || !usable(g.m_radius))
            refuse("a guide circle is not made of usable numbers");
    }
    // Guides already held are kept, so loading the same record twice doubles them.
    m_lines.Append(lines);
    m_circles.Append(circles);
    m_stale = true;
}
