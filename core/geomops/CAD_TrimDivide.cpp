// The divide engine: two entities cut at their crossing.
#include "core/geomops/CAD_TrimDivide.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// Codes compared with the result of CAD_EntGetType. ReadCutter and Cut accept these and the code 5
// between the two polyline bounds, and refuse other types.
constexpr std::int32_t kTypeLine = 1;
constexpr std::int32_t kTypeArc = 2;
constexpr std::int32_t kTypeCircle = 3;
constexpr std::int32_t kTypePolyline = 4;
constexpr std::int32_t kTypePolyIrregular = 6;
constexpr std::int32_t kTypeEllipse = 18;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// A bulge is the tangent of a quarter of the segment's sweep, so this treats sweeps below about
// 4e-6 radians as straight. ReadCutter, Cut and CAD_TrimSplitPoly must share the threshold, or a
// crossing could be found on an arc and then split as a chord.
constexpr double kBulgeZero = 1e-6;
// In radians. It decides when an ellipse counts as full and how far past an end a crossing may lie
// and still count as on the arc.
constexpr double kAngleTol = 1e-9;
// Cleared together with kClosed when a closed polyline is opened, because the result is no longer
// a regular polygon.
constexpr std::uint32_t kRegularFlags = KtGePoly::kCircumscribed | KtGePoly::kInscribed;

// The range also takes in code 5, which has no constant of its own here.
bool IsPolyType(std::int32_t type) { return type >= kTypePolyline && type <= kTypePolyIrregular; }

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

KtGePoint3d P3(const AcGePoint2d& p) { return KtGePoint3d(p.x, p.y, 0.0); }

// The result lies between -pi and pi and takes no account of the arc's start angle, so callers add
// or subtract full turns before comparing it with other angles.
double Direction(const KtGeCircArc2d& arc, const KtGePoint3d& p)
{
    return std::atan2(p.y - arc.Center().y, p.x - arc.Center().x);
}

// Tests the sweep and not the start angle, so an ellipse that CAD_TrimSplitEllipse has turned to
// run from r to r + 2 pi still counts as full.
bool IsFullEllipse(const KtGeEllipArc3d& e) { return std::fabs(e.includedAngle() - kTwoPi) < kAngleTol; }

// Works on a copy. Cutters go through this, so an elliptical arc also cuts where its missing part
// would run.
KtGeEllipArc3d FullEllipse(const KtGeEllipArc3d& e)
{
    KtGeEllipArc3d full(e);
    full.setAngles(0.0, kTwoPi);
    return full;
}

// Keeps centre and radius but drops the arc's angles, so the crossings found with it cover the
// whole circle. ArcCrossing has to filter them with OnArc afterwards.
AcGeCircArc3d FullCircle3d(const KtGeCircArc2d& c)
{
    return AcGeCircArc3d(AcGePoint3d(c.Center().x, c.Center().y, 0.0), AcGeVector3d::kZAxis, c.Radius());
}

// ---- What a cutter is ---------------------------------------------------------------

enum class CutterKind { None, Line, Circle, Ellipse };

// Only the member that matches kind may be used. After a bulged polyline segment has been read,
// line still holds its chord although kind is Circle.
struct Cutter {
    CutterKind kind = CutterKind::None;
    AcGeLineSeg3d line;
    KtGeCircArc2d circle;
    KtGeEllipArc3d ellipse;
};

KtDbPoly* AsPoly(KtDbEntity* entity) { return dynamic_cast<KtDbPoly*>(entity); }

// A polyline's segment: its ends and bulge.
bool PolySegment(KtDbEntity* entity, int segment, AcGeLineSeg3d& seg, double& bulge)
{
    // A negative index is refused here, while the upper bound is checked against the point count
    // in CAD_TrimSplitPoly. Non-finite ends or bulges are refused so that later angle and length
    // sums stay meaningful.
    KtDbPoly* poly = AsPoly(entity);
    if (!poly || segment < 0)
        return false;
    bulge = 0.0;
    if (!poly->GetSegment(segment, seg, bulge))
        return false;
    return Finite(seg.startPoint()) && Finite(seg.endPoint()) && std::isfinite(bulge);
}

// Reads the entity's geometry into out, using segment for polylines only. On failure kind stays
// None, and the crossing functions answer that kind with false.
bool ReadCutter(KtDwg* dwg, KtDbEntity* entity, int segment, Cutter& out)
{
    KtDwgAddDrawing adder(*dwg);
    switch (CAD_EntGetType(entity)) {
    case kTypeLine:
        if (CAD_EntGetLine(&adder, entity, &out.line) != KT_STATUS_OK)
            return false;
        out.kind = CutterKind::Line;
        return true;
    case kTypeArc:
    case kTypeCircle: {
        KtGeCircArc2d arc;
        const KtStatus s = CAD_EntGetType(entity) == kTypeArc ? CAD_EntGetArc(&adder, entity, &arc)
                                                                : CAD_EntGetCircle(&adder, entity, &arc);
        if (s != KT_STATUS_OK)
            return false;
        // Building from centre and radius alone drops the arc's angles, so an arc cuts with its
        // whole circle.
        out.circle = KtGeCircArc2d(arc.Center(), arc.Radius());
        out.kind = CutterKind::Circle;
        return true;
    }
    case kTypeEllipse: {
        KtGeEllipArc3d e;
        if (CAD_EntGetEllipse(&adder, entity, &e) != KT_STATUS_OK)
            return false;
        out.ellipse = FullEllipse(e);
        out.kind = CutterKind::Ellipse;
        return true;
    }
    default:
        if (!IsPolyType(CAD_EntGetType(entity)))
            return false;
        double bulge = 0;
        if (!PolySegment(entity, segment, out.line, bulge))
            return false;
        // out.line already holds the segment's ends, so a straight segment needs nothing more. A
        // bulged one goes on to become the full circle that carries it.
        if (std::fabs(bulge) < kBulgeZero) {
            out.kind = CutterKind::Line;
            return true;
        }
        KtGeCircArc2d arc;
        if (CAD_GeoBulgeToArc(out.line.startPoint(), out.line.endPoint(), bulge, &arc) != KT_STATUS_OK)
            return false;
        out.circle = KtGeCircArc2d(arc.Center(), arc.Radius());
        out.kind = CutterKind::Circle;
        return true;
    }
}

// ---- Choosing a crossing -------------------------------------------------------------

// The nearest to the pick by plain distance; the first on a tie.
int Nearest(const std::vector<KtGePoint3d>& c, const KtGePoint3d& pick)
{
    // Stays -1 for an empty list, which callers take as no crossing. Heights are ignored; only x
    // and y count.
    int best = -1;
    double bestD = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const double d = std::hypot(c[i].x - pick.x, c[i].y - pick.y);
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

// On an arc, by direction from the arc's start angle, the pick's direction
// moved to the nearer end when it lies beyond the arc.
int NearestByAngle(const KtGeCircArc2d& arc, const std::vector<KtGePoint3d>& c, const KtGePoint3d& pick)
{
    const double start = double(arc.StartAng());
    const double end = start + double(arc.IncludedAng());
    double m = double(arc.AngleOf(AcGePoint2d(pick.x, pick.y), arc.StartAng()));
    // The pick's angle is counted on from the arc's start, so a value past end lies in the gap.
    // With an arc from 0 to 90 degrees, a pick at 200 is 110 past the end and 160 short of the
    // start, so it moves to 90; a pick at 300 is 210 and 60 away, so it moves to 0.
    if (m > end)
        m = (m - end) < (start + kTwoPi - m) ? end : start;
    int best = -1;
    double bestD = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const double a = double(arc.AngleOf(AcGePoint2d(c[i].x, c[i].y), arc.StartAng()));
        const double d = std::fabs(a - m);
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

// The length along the ellipse from parameter a up to b (a <= b).
double LengthBetween(const KtGeEllipArc3d& e, double a, double b)
{
    // A span this small, or one whose limits are reversed, counts as zero length without changing
    // the ellipse's angles.
    if (b - a < 1e-15)
        return 0.0;
    KtGeEllipArc3d part(e);
    part.setAngles(a, b);
    return part.length();
}

// On an ellipse, by the length along it from the pick's angle.
int NearestAlongEllipse(const KtGeEllipArc3d& e, const std::vector<KtGePoint3d>& c, const KtGePoint3d& pick)
{
    const double start = e.startAngle();
    const double end = e.endAngle();
    const bool full = IsFullEllipse(e);
    double r = e.angleOf(pick, start);
    // The pick lies in the gap of an elliptical arc. The two gap lengths are compared along the
    // ellipse and not as angles, since equal angles can cover different lengths on it. A tie goes
    // to the start.
    if (r > end)
        r = LengthBetween(e, r, start + kTwoPi) <= LengthBetween(e, end, r) ? start : end;
    int best = -1;
    double bestD = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const double a = e.angleOf(c[i], start);
        // On a full ellipse the shorter way round may pass the start angle, so both ways have to
        // be considered. An elliptical arc has no way across its gap, so the length between the
        // two ordered parameters is the distance.
        const double d = full ? e.minArcLength(a, r) : LengthBetween(e, std::fmin(a, r), std::fmax(a, r));
        // A non-finite length must not become the first best value, because no later length would
        // compare smaller than it.
        if (!std::isfinite(d))
            continue;
        if (best < 0 || d < bestD) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

// ---- Crossings by target ---------------------------------------------------------------

bool OnArc(const KtGeCircArc2d& arc, const KtGePoint3d& p)
{
    const double a = double(arc.AngleOf(AcGePoint2d(p.x, p.y), arc.StartAng())) - double(arc.StartAng());
    // The second test catches a point a hair before the start, whose angle wraps to almost a full
    // turn. With start 0, a point at -1e-10 radians gives about 2 pi - 1e-10, which fails the
    // first test for a quarter arc but is accepted here.
    return a <= double(arc.IncludedAng()) + kAngleTol || a >= kTwoPi - kAngleTol;
}

bool OnEllipse(const KtGeEllipArc3d& e, const KtGePoint3d& p)
{
    const double a = e.angleOf(p, e.startAngle()) - e.startAngle();
    // The same end tolerance as in OnArc, applied to the ellipse's parameter angle.
    return a <= e.includedAngle() + kAngleTol || a >= kTwoPi - kAngleTol;
}

void AddFinite(std::vector<KtGePoint3d>& out, const AcGePoint3d& p)
{
    const KtGePoint3d q(p.x, p.y, p.z);
    if (Finite(q))
        out.push_back(q);
}

void TakeArray(std::vector<KtGePoint3d>& out, const KtGePoint3dArray& points)
{
    for (int i = 0; i < points.GetSize(); ++i)
        AddFinite(out, points[i]);
}

// The full cutter ellipse against an infinite line.
void EllipseLine(const KtGeEllipArc3d& ellipse, const AcGeLineSeg3d& seg, std::vector<KtGePoint3d>& out)
{
    // Equal ends give the line no direction, so out is left as it was.
    if (seg.startPoint().isEqualTo(seg.endPoint()))
        return;
    // The line runs past both ends of the segment. When the segment is the target,
    // StraightCrossing therefore still has to test the points against it; when it is the cutter,
    // the extension is wanted.
    const AcGeLine3d line(seg.startPoint(), seg.endPoint());
    int count = 0;
    AcGePoint3d p1, p2;
    if (!ellipse.intersectWith(line, count, p1, p2))
        return;
    if (count >= 1)
        AddFinite(out, p1);
    if (count >= 2)
        AddFinite(out, p2);
}

// A straight target (a line, or a polyline's straight segment seg): the
// crossing of the cutter chosen by the pick, or false.
bool StraightCrossing(const AcGeLineSeg3d& seg, bool isSegment, const Cutter& cutter, const KtGePoint3d& pick,
    KtGePoint3d& x)
{
    std::vector<KtGePoint3d> c;
    switch (cutter.kind) {
    case CutterKind::Line: {
        KtGePoint3d p;
        const unsigned code = CAD_GeoIntersectSegs(cutter.line, seg, &p);
        // Both low bits must be set for the crossing to count; one alone leaves the list empty and
        // the function returns false.
        if ((code & 3u) == 3u && Finite(p))
            c.push_back(p);
        break;
    }
    case CutterKind::Circle: {
        KtGePoint3d p1, p2;
        const int n = CAD_GeoIntersectLineCircle(seg, cutter.circle, &p1, &p2);
        if (n >= 1)
            c.push_back(p1);
        if (n >= 2)
            c.push_back(p2);
        // The choice first, then the test on the target.
        const int i = Nearest(c, pick);
        // The order matters. For a target from x = 0 to 10 with crossings at 9 and 14, a pick at
        // 12.5 chooses 14, which is off the target, so nothing is cut even though 9 lies on it.
        if (i < 0 || !CAD_GeoIsPointOnSeg(c[static_cast<std::size_t>(i)], seg))
            return false;
        x = c[static_cast<std::size_t>(i)];
        return true;
    }
    case CutterKind::Ellipse: {
        EllipseLine(cutter.ellipse, seg, c);
        // Here the test comes before the choice, the reverse of a plain line. With crossings at 9
        // and 14 on a segment from 0 to 10, a pick at 12.5 still cuts at 9.
        if (isSegment) {
            // A polyline segment takes the points within it only.
            std::vector<KtGePoint3d> on;
            for (const KtGePoint3d& p : c)
                if (CAD_GeoIsPointOnSeg(p, seg))
                    on.push_back(p);
            c.swap(on);
            break;
        }
        const int i = Nearest(c, pick);
        if (i < 0 || !CAD_GeoIsPointOnSeg(c[static_cast<std::size_t>(i)], seg))
            return false;
        x = c[static_cast<std::size_t>(i)];
        return true;
    }
    default:
        return false;
    }
    // Reached by line cutters and by ellipse cutters on polyline segments; the other cases have
    // already returned with their own test.
    const int i = Nearest(c, pick);
    if (i < 0)
        return false;
    x = c[static_cast<std::size_t>(i)];
    return true;
}

// An arc target (an arc, or a bulged segment from s to e).
bool ArcCrossing(const KtGeCircArc2d& arc, const KtGePoint3d* segEnds, const Cutter& cutter, const KtGePoint3d& pick,
    KtGePoint3d& x)
{
    std::vector<KtGePoint3d> c;
    bool byAngle = false;
    switch (cutter.kind) {
    case CutterKind::Line: {
        KtGePoint3d p1, p2;
        const int bits = CAD_GeoIntersectSegArc(cutter.line, arc, &p1, &p2, false, true);
        // The result is a set of bits and not a count: a value of 2 means that p2 alone is valid.
        // Comparing it with 1 and 2 as a number would take the wrong point.
        if (bits & 1)
            c.push_back(p1);
        if (bits & 2)
            c.push_back(p2);
        break;
    }
    case CutterKind::Circle: {
        KtGePoint3d p1, p2;
        const int bits = CAD_GeoIntersectArcCircle(arc, cutter.circle, &p1, &p2);
        if (bits & 1)
            c.push_back(p1);
        if (bits & 2)
            c.push_back(p2);
        // A plain arc passes null for segEnds and so gets no cut. When the vertex chosen is the
        // first or last of an open polyline, CAD_TrimSplitPoly returns 0 for it.
        if (c.empty() && segEnds) {
            // A bulged segment the circle misses: split at its nearer vertex.
            c.push_back(segEnds[0]);
            c.push_back(segEnds[1]);
        }
        break;
    }
    case CutterKind::Ellipse: {
        KtGePoint3dArray points;
        // The ellipse meets the arc's whole circle, so the points that fall in the arc's gap are
        // removed before the choice.
        cutter.ellipse.intersectWith(FullCircle3d(arc), points);
        std::vector<KtGePoint3d> all;
        TakeArray(all, points);
        for (const KtGePoint3d& p : all)
            if (OnArc(arc, p))
                c.push_back(p);
        // The ellipse case measures along the arc from the pick's angle; the line and circle cases
        // use plain distance.
        byAngle = true;
        break;
    }
    default:
        return false;
    }
    // One non-finite candidate gives up the whole cut, since a NaN distance would upset the
    // comparisons in Nearest.
    for (const KtGePoint3d& p : c)
        if (!Finite(p))
            return false;
    const int i = byAngle ? NearestByAngle(arc, c, pick) : Nearest(c, pick);
    if (i < 0)
        return false;
    x = c[static_cast<std::size_t>(i)];
    return true;
}

// Any point on the circle is a valid cut, so unlike the arc case no crossing has to be tested
// against a span.
bool CircleCrossing(const KtGeCircArc2d& circle, const Cutter& cutter, const KtGePoint3d& pick, KtGePoint3d& x)
{
    std::vector<KtGePoint3d> c;
    KtGePoint3d p1, p2;
    int n = 0;
    switch (cutter.kind) {
    case CutterKind::Line:
        n = CAD_GeoIntersectLineCircle(cutter.line, circle, &p1, &p2);
        break;
    case CutterKind::Circle:
        n = CAD_GeoIntersectCircles(circle, cutter.circle, &p1, &p2);
        break;
    case CutterKind::Ellipse: {
        KtGePoint3dArray points;
        cutter.ellipse.intersectWith(FullCircle3d(circle), points);
        TakeArray(c, points);
        break;
    }
    default:
        return false;
    }
    // For an ellipse cutter n is still 0 here, so only the points already taken from the array are
    // in the list.
    if (n >= 1)
        c.push_back(p1);
    if (n >= 2)
        c.push_back(p2);
    const int i = Nearest(c, pick);
    if (i < 0 || !Finite(c[static_cast<std::size_t>(i)]))
        return false;
    x = c[static_cast<std::size_t>(i)];
    return true;
}

// Crossings outside the target's own span are removed before the choice, so a pick near the gap of
// an elliptical arc still gets the nearest crossing that lies on it.
bool EllipseCrossing(const KtGeEllipArc3d& target, const Cutter& cutter, const KtGePoint3d& pick, KtGePoint3d& x)
{
    std::vector<KtGePoint3d> all;
    switch (cutter.kind) {
    case CutterKind::Line:
        EllipseLine(target, cutter.line, all);
        break;
    case CutterKind::Circle: {
        KtGePoint3dArray points;
        target.intersectWith(FullCircle3d(cutter.circle), points);
        TakeArray(all, points);
        break;
    }
    case CutterKind::Ellipse: {
        KtGePoint3dArray points;
        target.intersectWith(cutter.ellipse, points);
        TakeArray(all, points);
        break;
    }
    default:
        return false;
    }
    std::vector<KtGePoint3d> c;
    for (const KtGePoint3d& p : all)
        if (OnEllipse(target, p))
            c.push_back(p);
    const int i = NearestAlongEllipse(target, c, pick);
    if (i < 0)
        return false;
    x = c[static_cast<std::size_t>(i)];
    return true;
}

// Reads the target, lets the crossing function for its type choose x, and hands x to the matching
// split. The checks here and the crossing search change nothing; the drawing is touched only
// inside the split, which reads the geometry again for itself. No crossing returns 0.
int Cut(KtDwg* dwg, KtDbEntity* target, int segment, const Cutter& cutter, const KtGePoint3d& pick)
{
    if (!dwg || !target || !Finite(pick))
        return 0;
    const std::int32_t type = CAD_EntGetType(target);
    if (type != kTypeLine && type != kTypeArc && type != kTypeCircle && type != kTypeEllipse && !IsPolyType(type))
        return 0;
    if (CAD_TrimRefuse3D(target))
        return 0;
    KtDwgAddDrawing adder(*dwg);
    KtGePoint3d x;
    switch (type) {
    case kTypeLine: {
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&adder, target, &line) != KT_STATUS_OK || !StraightCrossing(line, false, cutter, pick, x))
            return 0;
        return CAD_TrimSplitLine(dwg, target, x);
    }
    case kTypeArc: {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&adder, target, &arc) != KT_STATUS_OK || !ArcCrossing(arc, nullptr, cutter, pick, x))
            return 0;
        return CAD_TrimSplitArc(dwg, target, x);
    }
    case kTypeCircle: {
        KtGeCircArc2d circle;
        if (CAD_EntGetCircle(&adder, target, &circle) != KT_STATUS_OK || !CircleCrossing(circle, cutter, pick, x))
            return 0;
        return CAD_TrimSplitCircle(dwg, target, x);
    }
    case kTypeEllipse: {
        KtGeEllipArc3d e;
        if (CAD_EntGetEllipse(&adder, target, &e) != KT_STATUS_OK || !EllipseCrossing(e, cutter, pick, x))
            return 0;
        return CAD_TrimSplitEllipse(dwg, target, x);
    }
    // Only polyline types get this far, because the test above has refused everything else.
    default: {
        AcGeLineSeg3d seg;
        double bulge = 0;
        if (!PolySegment(target, segment, seg, bulge))
            return 0;
        if (std::fabs(bulge) < kBulgeZero) {
            if (!StraightCrossing(seg, true, cutter, pick, x))
                return 0;
        } else {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(seg.startPoint(), seg.endPoint(), bulge, &arc) != KT_STATUS_OK)
                return 0;
            // Handed over so that a circle which misses the bulged segment can still split the
            // polyline at a vertex.
            const KtGePoint3d ends[2] = {seg.startPoint(), seg.endPoint()};
            if (!ArcCrossing(arc, ends, cutter, pick, x))
                return 0;
        }
        return CAD_TrimSplitPoly(dwg, target, segment, x);
    }
    }
}

// ---- Polyline arrays ------------------------------------------------------------------

struct PolyArrays {
    std::uint32_t flags = 0;
    // The vertex list is either empty or as long as this one, and entry k of both belongs to the
    // same vertex. Code that adds a point must add a record too whenever Records() is true.
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices; // empty: no records

    bool Records() const { return !vertices.empty(); }
    // The result points into this object's vectors, so it is valid only while the object lives and
    // its vectors are unchanged. The vertex data flag is set from the actual records, so a stale
    // bit in flags cannot disagree with m_vertices.
    KtGePoly Record()
    {
        KtGePoly p;
        p.m_count = static_cast<std::uint32_t>(points.size());
        p.m_points = points.data();
        p.m_vertices = Records() ? vertices.data() : nullptr;
        p.m_flags = Records() ? (flags | KtGePoly::kHasVertexData) : (flags & ~KtGePoly::kHasVertexData);
        return p;
    }
};

bool ReadArrays(const KtDbEntity* entity, PolyArrays& out)
{
    KtGePoly p;
    if (CAD_EntGetPoly(nullptr, entity, &p) != KT_STATUS_OK || !p.m_points || p.m_count < 2)
        return false;
    out.flags = p.m_flags;
    // The points and records are copied, so the pieces can be built and written back into the same
    // entity without reading from it again.
    out.points.assign(p.m_points, p.m_points + p.m_count);
    out.vertices.clear();
    if (p.hasVertexData())
        out.vertices.assign(p.m_vertices, p.m_vertices + p.m_count);
    return true;
}

// Writes the arrays into entity (erased first, drawn again).
bool WriteBack(KtDwg* dwg, KtDbEntity* entity, PolyArrays& arrays)
{
    // The erase comes while the entity still holds its old shape. A false return comes after it,
    // so callers must answer with pass.Fail().
    CAD_TrimErase(dwg, entity);
    KtGePoly record = arrays.Record();
    KtDwgAddDrawing adder(*dwg);
    if (CAD_EntSetPoly(&adder, entity, &record) != KT_STATUS_OK)
        return false;
    CAD_TrimRender(dwg, entity);
    return true;
}

// Adds the arrays as a new polyline with the source's property. The splits call it after
// WriteBack, so the entity already holds the first piece by then.
bool AddArrays(KtDwg* dwg, const KtDbEntity* source, PolyArrays& arrays)
{
    KtGePoly record = arrays.Record();
    const KtProperty property = CAD_TrimSourceProperty(source);
    KtDwgAddDrawing adder(*dwg);
    KtDbEntity* made = nullptr;
    if (CAD_EntAddPoly(&adder, &record, nullptr, &property, &made) != KT_STATUS_OK || !made)
        return false;
    CAD_TrimRender(dwg, made);
    return true;
}

// Part [from, to] of the arrays (indexes, to included).
PolyArrays Slice(const PolyArrays& a, int from, int to)
{
    // As to is included, two slices can share their cut vertex. Five points cut at d = 2 give 0 to
    // 2 and 2 to 4, three points each, and the pieces meet.
    PolyArrays out;
    out.flags = a.flags;
    out.points.assign(a.points.begin() + from, a.points.begin() + to + 1);
    if (a.Records())
        out.vertices.assign(a.vertices.begin() + from, a.vertices.begin() + to + 1);
    return out;
}

// The open polyline that runs round the closed one from vertex d back to it.
PolyArrays OpenedAt(const PolyArrays& a, int d)
{
    const int n = static_cast<int>(a.points.size());
    PolyArrays out;
    out.flags = a.flags & ~(KtGePoly::kClosed | kRegularFlags);
    // Running to n inclusive repeats the start vertex at the end, which keeps the former closing
    // segment once kClosed is gone. With n = 4 and d = 1 the order is 1, 2, 3, 0, 1.
    for (int k = 0; k <= n; ++k) {
        const int j = (d + k) % n;
        out.points.push_back(a.points[static_cast<std::size_t>(j)]);
        if (a.Records())
            out.vertices.push_back(a.vertices[static_cast<std::size_t>(j)]);
    }
    return out;
}

// The split's end: the entity keeps the first piece, the second is added
// with the source's property, and both are drawn.
template <class Geometry, class Set, class Add>
int KeepFirstAddSecond(KtDwg* dwg, KtDbEntity* entity, KtTrimPass& pass, const Geometry& first,
    const Geometry& second, Set set, Add add)
{
    // Both pieces have to be computed before the call, since the set overwrites the entity's
    // geometry. Nothing is drawn until the set and the add have both succeeded; a failure of
    // either ends the pass through Fail.
    KtDwgAddDrawing adder(*dwg);
    CAD_TrimErase(dwg, entity);
    if (set(&adder, entity, &first) != KT_STATUS_OK)
        return pass.Fail();
    const KtProperty property = CAD_TrimSourceProperty(entity);
    KtDbEntity* made = nullptr;
    if (add(&adder, &second, nullptr, &property, &made) != KT_STATUS_OK || !made)
        return pass.Fail();
    CAD_TrimRender(dwg, entity);
    CAD_TrimRender(dwg, made);
    return pass.Commit();
}

} // namespace

// ---- Splits ---------------------------------------------------------------------------

int CAD_TrimSplitLine(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x)
{
    if (!dwg || !entity || !Finite(x))
        return 0;
    KtTrimPass pass(dwg);
    // Without a way to roll back, the split stops before it changes anything. Past this check,
    // every exit has to go through Fail or Commit, because a later step can fail after the entity
    // has been altered.
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing adder(*dwg);
    AcGeLineSeg3d line;
    if (CAD_EntGetLine(&adder, entity, &line) != KT_STATUS_OK)
        return pass.Fail();
    const KtGePoint3d s = line.startPoint(), e = line.endPoint();
    // A cut at an end would leave a piece of zero length.
    if (x == s || x == e)
        return pass.Fail();
    // The cut point takes the height of the line's start, since crossings are worked out in plan.
    // A line from (0,0,5) to (10,0,5) cut at (4,0,0) is split at (4,0,5).
    const KtGePoint3d at(x.x, x.y, s.z);
    const AcGeLineSeg3d first(s, at), second(at, e);
    return KeepFirstAddSecond(dwg, entity, pass, first, second, CAD_EntSetLine, CAD_EntAddLine);
}

int CAD_TrimSplitArc(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x)
{
    if (!dwg || !entity || !Finite(x) || CAD_TrimRefuse3D(entity))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing adder(*dwg);
    KtGeCircArc2d arc;
    if (CAD_EntGetArc(&adder, entity, &arc) != KT_STATUS_OK)
        return pass.Fail();
    if (x == P3(arc.StartPoint()) || x == P3(arc.EndPoint()))
        return pass.Fail();
    const double start = double(arc.StartAng());
    const double included = double(arc.IncludedAng());
    double s = Direction(arc, x);
    // Must come before the loop below, which would never end for an infinite start angle.
    if (!std::isfinite(s) || !std::isfinite(start) || !std::isfinite(included))
        return pass.Fail();
    // Brings the cut's angle to or past the start so that both sweeps come out positive. For an
    // arc from 350 degrees sweeping 40, a cut at 10 becomes 370, giving pieces of 20 degrees from
    // 350 and from 370. x is taken to lie on the arc.
    while (s < start)
        s += kTwoPi;
    KtGeCircArc2d first(arc), second(arc);
    first.SetStartAngle(start);
    first.SetIncludedAngle(s - start);
    second.SetStartAngle(s);
    second.SetIncludedAngle(start + included - s);
    return KeepFirstAddSecond(dwg, entity, pass, first, second, CAD_EntSetArc, CAD_EntAddArc);
}

int CAD_TrimSplitCircle(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x)
{
    if (!dwg || !entity || !Finite(x) || CAD_TrimRefuse3D(entity))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing adder(*dwg);
    KtGeCircArc2d circle;
    if (CAD_EntGetCircle(&adder, entity, &circle) != KT_STATUS_OK)
        return pass.Fail();
    const double a = Direction(circle, x);
    if (!std::isfinite(a))
        return pass.Fail();
    KtGeCircArc2d arc(circle.Center(), circle.Radius());
    arc.SetStartAngle(a);
    // One cut does not part a circle in two: it becomes an arc of a full turn that starts and ends
    // at x.
    arc.SetIncludedAngle(kTwoPi);
    const KtProperty property = CAD_TrimSourceProperty(entity);
    KtDbEntity* made = nullptr;
    if (CAD_EntAddArc(&adder, &arc, nullptr, &property, &made) != KT_STATUS_OK || !made)
        return pass.Fail();
    // The circle is replaced by a new arc entity, so it is removed only once the arc has been
    // added. The property was read from it earlier, while it still existed.
    CAD_TrimErase(dwg, entity);
    entity->Delete(0);
    CAD_TrimRender(dwg, made);
    return pass.Commit();
}

int CAD_TrimSplitEllipse(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x)
{
    if (!dwg || !entity || !Finite(x))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDwgAddDrawing adder(*dwg);
    KtGeEllipArc3d e;
    if (CAD_EntGetEllipse(&adder, entity, &e) != KT_STATUS_OK)
        return pass.Fail();
    const bool full = IsFullEllipse(e);
    // A full ellipse is exempt because its start is only a seam, and turning the seam to where it
    // already lies does no harm to the shape.
    if (!full && (x == KtGePoint3d(e.startPoint()) || x == KtGePoint3d(e.endPoint())))
        return pass.Fail();
    const double start = e.startAngle(), end = e.endAngle();
    const double r = e.angleOf(x, start);
    if (!std::isfinite(r))
        return pass.Fail();
    // A full ellipse stays one entity: its seam moves to x and it still covers a full turn. Only
    // an elliptical arc goes on to become two.
    if (full) {
        CAD_TrimErase(dwg, entity);
        KtGeEllipArc3d turned(e);
        turned.setAngles(r, r + kTwoPi);
        if (CAD_EntSetEllipse(&adder, entity, &turned) != KT_STATUS_OK)
            return pass.Fail();
        CAD_TrimRender(dwg, entity);
        return pass.Commit();
    }
    KtGeEllipArc3d first(e), second(e);
    first.setAngles(start, r);
    // angleOf counts from start, so r needs no added turns before it is used as the limit between
    // the two pieces.
    second.setAngles(r, end);
    return KeepFirstAddSecond(dwg, entity, pass, first, second, CAD_EntSetEllipse, CAD_EntAddEllipse);
}

int CAD_TrimSplitPoly(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& x)
{
    if (!dwg || !entity || !Finite(x) || !IsPolyType(CAD_EntGetType(entity)))
        return 0;
    KtDbPoly* poly = AsPoly(entity);
    // A polyline with holes is refused outright, before a pass is opened.
    if (!poly || CAD_TrimRefuse3D(entity) || poly->NumberHoles() != 0)
        return 0;
    AcGeLineSeg3d seg;
    double bulge = 0;
    if (!PolySegment(entity, segment, seg, bulge))
        return 0;
    PolyArrays a;
    if (!ReadArrays(entity, a))
        return 0;
    const int n = static_cast<int>(a.points.size());
    const bool closed = (a.flags & KtGePoly::kClosed) != 0;
    // A closed polyline has n segments, the last running from point n - 1 back to 0, while an open
    // one has n - 1. With four points, segments 0 to 3 are valid when closed and 0 to 2 when open.
    if (segment >= n || (!closed && segment >= n - 1))
        return 0;
    if (!closed && (x == a.points.front() || x == a.points.back()))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    const int i = segment;
    // The remainder matters for the closing segment, whose end is point 0.
    const int next = (i + 1) % n;
    const KtGePoint3d s = a.points[static_cast<std::size_t>(i)];
    const KtGePoint3d e = a.points[static_cast<std::size_t>(next)];

    // At a vertex: split there.
    if (x == s || x == e) {
        const int d = x == s ? i : next;
        if (!closed) {
            if (d == 0 || d == n - 1)
                return pass.Fail();
            // Both pieces are copied out of the arrays before the first is written. The vertex d
            // ends one and starts the other, and its record goes with both.
            PolyArrays head = Slice(a, 0, d), tail = Slice(a, d, n - 1);
            if (!WriteBack(dwg, entity, head) || !AddArrays(dwg, entity, tail))
                return pass.Fail();
            return pass.Commit();
        }
        // Opening the ring repeats one vertex, so the result has n + 1 points. The limit is
        // checked before the entity is touched.
        if (CAD_TrimWouldExceed(static_cast<std::int64_t>(n) + 1))
            return pass.Fail();
        PolyArrays opened = OpenedAt(a, d);
        if (!WriteBack(dwg, entity, opened))
            return pass.Fail();
        return pass.Commit();
    }

    // Inside the segment: where along it, the two parts' bulges, the width.
    double t = 0, bulge1 = 0, bulge2 = 0;
    // For a straight segment both new bulges stay 0, and t is the share of the length, in plan,
    // that lies before x.
    if (std::fabs(bulge) < kBulgeZero) {
        const double len = std::hypot(e.x - s.x, e.y - s.y);
        if (!(len > 0))
            return pass.Fail();
        t = std::hypot(x.x - s.x, x.y - s.y) / len;
    } else {
        KtGeCircArc2d arc;
        if (CAD_GeoBulgeToArc(s, e, bulge, &arc) != KT_STATUS_OK)
            return pass.Fail();
        // The sweep follows from the bulge: a bulge of 1 gives 4 * atan(1) = pi, a half circle.
        const double theta = 4.0 * std::atan(std::fabs(bulge));
        const double ds = Direction(arc, s), dx = Direction(arc, x);
        // The turn from s to x in the segment's own sense.
        double part = bulge > 0 ? dx - ds : ds - dx;
        // The directions come from atan2 and can jump at pi. Going counterclockwise from 3.0 to
        // -3.0 gives -6, which one added turn corrects to about 0.283.
        while (part < 0)
            part += kTwoPi;
        while (part >= kTwoPi)
            part -= kTwoPi;
        // x lies past the segment's end in its own sense, so no split of this segment is possible
        // there.
        if (!(theta > 0) || part > theta)
            return pass.Fail();
        t = part / theta;
        const double sign = bulge > 0 ? 1.0 : -1.0;
        // Each part's bulge is the tangent of a quarter of its own sweep, with the sign of the
        // whole. A half circle of bulge 1 cut in the middle has part = pi / 2 and t = 0.5, and
        // both parts get tan(pi / 8), about 0.414.
        bulge1 = sign * std::tan(part / 4.0);
        bulge2 = sign * std::tan((theta - part) / 4.0);
    }
    if (!std::isfinite(t) || !std::isfinite(bulge1) || !std::isfinite(bulge2))
        return pass.Fail();
    KtGeVertex rec;
    double w = 0;
    if (a.Records()) {
        rec = a.vertices[static_cast<std::size_t>(i)];
        // The width changes linearly along the segment, so both parts meet at this width. From 2
        // to 6 with t = 0.25 it is 3.
        w = rec.startWidth + t * (rec.endWidth - rec.startWidth);
    }
    const KtGePoint3d at(x.x, x.y, s.z);
    // Both start as copies of the split segment's record, so its other fields carry over. The part
    // before x keeps the old start width and the part after it keeps the old end width.
    KtGeVertex before = rec, after = rec;
    before.bulge = bulge1;
    before.endWidth = w;
    after.bulge = bulge2;
    after.startWidth = w;

    if (!closed) {
        PolyArrays head = Slice(a, 0, i);
        head.points.push_back(at);
        PolyArrays tail;
        tail.flags = a.flags;
        tail.points.push_back(at);
        tail.points.insert(tail.points.end(), a.points.begin() + i + 1, a.points.end());
        if (a.Records()) {
            // A record describes the segment that leaves its vertex, so the record of point i now
            // covers only the stretch up to x. The piece's last point starts no segment and gets a
            // default record.
            head.vertices.back() = before;
            head.vertices.push_back(KtGeVertex());
            tail.vertices.push_back(after);
            tail.vertices.insert(tail.vertices.end(), a.vertices.begin() + i + 1, a.vertices.end());
        }
        if (!WriteBack(dwg, entity, head) || !AddArrays(dwg, entity, tail))
            return pass.Fail();
        return pass.Commit();
    }

    // The opened ring gains the cut point twice, hence n + 2. The open case above needs no such
    // check, because neither of its pieces can have more points than the n of the original.
    if (CAD_TrimWouldExceed(static_cast<std::int64_t>(n) + 2))
        return pass.Fail();
    PolyArrays opened;
    opened.flags = a.flags & ~(KtGePoly::kClosed | kRegularFlags);
    opened.points.push_back(at);
    if (a.Records())
        opened.vertices.push_back(after);
    // Walks the ring from the vertex after the cut back to vertex i, between the two copies of the
    // cut point. With n = 4 and i = 1 the order is at, 2, 3, 0, 1, at.
    for (int k = 1; k <= n; ++k) {
        const int j = (i + k) % n;
        opened.points.push_back(a.points[static_cast<std::size_t>(j)]);
        // Vertex i comes last in the walk and starts the stretch that runs up to x, so it takes
        // the shortened record.
        if (a.Records())
            opened.vertices.push_back(j == i ? before : a.vertices[static_cast<std::size_t>(j)]);
    }
    opened.points.push_back(at);
    if (a.Records())
        opened.vertices.push_back(KtGeVertex());
    if (!WriteBack(dwg, entity, opened))
        return pass.Fail();
    return pass.Commit();
}

// ---- Entries -----------------------------------------------------------------------------

int CAD_TrimDivideByLine(KtDwg* dwg, KtDbEntity* target, int segment, const AcGeLineSeg3d& cutter,
    const KtGePoint3d& pick)
{
    // The segment is used as given, with no entity behind it, so only the target can change. The
    // same holds for the arc and ellipse entries below.
    Cutter c;
    c.kind = CutterKind::Line;
    c.line = cutter;
    return Cut(dwg, target, segment, c, pick);
}

int CAD_TrimDivideByArc(KtDwg* dwg, KtDbEntity* target, int segment, const KtGeCircArc2d& cutter,
    const KtGePoint3d& pick)
{
    Cutter c;
    c.kind = CutterKind::Circle;
    // The angles are dropped as in ReadCutter, so an arc given directly cuts just like an arc
    // entity.
    c.circle = KtGeCircArc2d(cutter.Center(), cutter.Radius());
    return Cut(dwg, target, segment, c, pick);
}

int CAD_TrimDivideByEllipse(KtDwg* dwg, KtDbEntity* target, int segment, const KtGeEllipArc3d& cutter,
    const KtGePoint3d& pick)
{
    Cutter c;
    c.kind = CutterKind::Ellipse;
    // Extended to the full ellipse, which the crossing functions expect of an ellipse cutter.
    c.ellipse = FullEllipse(cutter);
    return Cut(dwg, target, segment, c, pick);
}

// Splits each entity at its crossing with the other, where each pick chooses among several
// crossings. Because the cutters are copies, the second cut still uses the shape entity1 had
// before its own split. The segment numbers matter only for polylines. The two cuts are separate
// passes, so a failed second one leaves the first in place.
int CAD_TrimDivide(KtDwg* dwg, KtDbEntity* entity1, int segment1, KtDbEntity* entity2, int segment2,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2, int firstOnly)
{
    if (!dwg || !entity1 || !entity2)
        return 0;
    // Both cutters are read before anything changes.
    Cutter cutter1, cutter2;
    if (!ReadCutter(dwg, entity1, segment1, cutter1) || !ReadCutter(dwg, entity2, segment2, cutter2))
        return 0;
    CAD_TrimUnhighlight(dwg, entity1);
    const int first = Cut(dwg, entity1, segment1, cutter2, pick1);
    // When both arguments are the same entity, a successful first cut has rewritten or deleted it,
    // so segment2 and the pointer can no longer be relied on. If the first cut did nothing, the
    // second is still tried.
    if (firstOnly || (first && entity1 == entity2))
        return first;
    const int second = Cut(dwg, entity2, segment2, cutter1, pick2);
    // One successful cut is enough for 1, so the result does not tell which of the two entities
    // was split.
    return first || second ? 1 : 0;
}
