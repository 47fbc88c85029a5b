// The corner engine.
#include "core/geomops/CAD_TrimCorner.h"

#include <cmath>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimCut.h"
#include "core/geomops/CAD_TrimEdge.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/geomops/CAD_TrimPolyCopy.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Brings two picked curves to one shared corner point, with both changes kept or undone together.
// CAD_TrimCornerMath sorts the pair by entity type: plain curves are cut there, a pair with a
// polyline goes to CAD_TrimCornerPoly, and a polyline meeting itself goes on to closingCorner.
// With two entities, one point list runs through both cuts, so the order of the calls decides
// whose pick chooses the crossing. The arc helpers work on geometry alone; closingCorner uses them
// to choose the crossing and refit bulged segments.
constexpr double kTwoPi = KtGeAngle::kTwoPi;
constexpr int kTypeLine = 1;
constexpr int kTypeArc = 2;
constexpr int kTypeCircle = 3;
constexpr int kTypeEllipse = 18;

bool isCurveType(int type) { return type == kTypeLine || type == kTypeArc || type == kTypeCircle || type == kTypeEllipse; }
bool isPolyType(int type) { return type >= 4 && type <= 6; }

double diff(double x, double y) { return KtGeAngle::Difference(x, y); }

double directionFrom(const KtGeCircArc2d& arc, const AcGePoint3d& p)
{
    return KtGeAngle::Normal(KtGeAngle::Angle(arc.Center(), AcGePoint2d(p.x, p.y)));
}

double dist2d(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One polyline segment: its line, its bulge and, when it bulges, its arc.
struct Segment {
    AcGeLineSeg3d line;
    double bulge = 0.0;
    // Set by readSegment only when the segment bulges, so ask Bulged() before using it.
    KtGeCircArc2d arc;
    bool Bulged() const { return std::fabs(bulge) >= kGeoZero; }
};

bool readSegment(const KtDbPoly* poly, int index, Segment* out)
{
    if (!poly || !poly->GetSegment(index, out->line, out->bulge))
        return false;
    // A NaN bulge compares false in Bulged() and would pass for a straight segment.
    if (!std::isfinite(out->bulge))
        return false;
    if (!out->Bulged())
        return true;
    // A bulge whose chord is too short to make an arc refuses the corner.
    return CAD_GeoBulgeToArc(KtGePoint3d(out->line.startPoint()), KtGePoint3d(out->line.endPoint()), out->bulge,
               &out->arc) == KT_STATUS_OK;
}

// The new bulge of a refitted arc on the segment from vs to ve.
bool bulgeAlong(const KtGeCircArc2d& arc, const KtGePoint3d& vs, const KtGePoint3d& ve, double* bulge)
{
    KtGePoint3d f, g;
    double b = 0.0;
    if (!CAD_GeoArcToBulge(arc, &f, &g, &b) || !std::isfinite(b))
        return false;
    // f and g are the ends in the arc's own order. When the crossed pairing is shorter, the arc
    // runs against the segment and the sign flips: vs (0,0), ve (10,0), f (10,0), g (0,0) give 20
    // against 0, so b is negated.
    if (dist2d(vs, f) + dist2d(ve, g) > dist2d(vs, g) + dist2d(ve, f))
        b = -b;
    *bulge = b;
    return true;
}

// The first and the last segment of one open polyline meet: it closes at
// the crossing of their carriers.
int closingCorner(KtTrimPass& pass, KtDbPoly* poly, int a, int b, const KtGePoint3d& pickA, const KtGePoint3d& pickB)
{
    KtTrimPolyCopy copy;
    if (!copy.Read(poly, 0))
        return pass.Fail();
    const int n = copy.Count();
    // An open polyline of n vertices has segments 0 to n - 2; with 5 vertices only the pair 0 and
    // 3 passes, in either order. Closing drops one vertex, so n of at least 4 leaves three.
    if (copy.Poly().isClosed() || a == b || n < 4 || !((a == 0 && b == n - 2) || (b == 0 && a == n - 2)))
        return pass.Fail();
    Segment sa, sb;
    if (!readSegment(poly, a, &sa) || !readSegment(poly, b, &sb))
        return pass.Fail();
    // The end of the segment that stays. The outer ends, vertices 0 and n - 1, are given up for
    // the corner.
    auto inner = [&](int segment) { return copy.Point(segment == 0 ? 1 : n - 2); };
    KtGePoint3d x;
    if (!sa.Bulged() && !sb.Bulged()) {
        if (CAD_GeoIntersectSegs(sa.line, sb.line, &x) == 0)
            return pass.Fail();
    } else if (!sa.Bulged()) {
        KtGePoint3d p1, p2;
        const int found = CAD_GeoIntersectLineCircle(sa.line, KtGeCircArc2d(sb.arc.Center(), sb.arc.Radius()), &p1, &p2);
        if (found <= 0)
            return pass.Fail();
        KtGePoint3dArray list;
        list.Add(p1);
        if (found > 1)
            list.Add(p2);
        // A scratch copy is cut just so that pickA chooses the crossing; CAD_TrimCutLine leaves
        // the one it used at the front of the list.
        AcGeLineSeg3d line = sa.line;
        CAD_TrimCutLine(line, pickA, list);
        x = list[0];
        if (!CAD_CornerFitArcToLine(sa.line, sb.arc, pickB, inner(b), &x, nullptr))
            return pass.Fail();
    } else if (!sb.Bulged()) {
        if (!CAD_CornerFitArcToLine(sb.line, sa.arc, pickA, inner(a), nullptr, &x))
            return pass.Fail();
    } else {
        // The first call chooses x and refits a's arc, the second takes x as given, so the two
        // cannot change places.
        if (!CAD_CornerFitArcToArc(sb.arc, sa.arc, pickA, inner(a), nullptr, &x) ||
            !CAD_CornerFitArcToArc(sa.arc, sb.arc, pickB, inner(b), &x, nullptr))
            return pass.Fail();
    }
    if (!std::isfinite(x.x) || !std::isfinite(x.y))
        return pass.Fail();
    KtGePoly& work = copy.Poly();
    x.z = copy.Point(0).z;
    copy.Point(0) = x;
    work.m_flags |= KtGePoly::kClosed;
    // Vertex 0 is now the corner and the last vertex drops out, so the former last segment runs
    // from vertex n - 2 to vertex 0.
    work.m_count = static_cast<uint32_t>(n - 1);
    // Each bulged segment takes the bulge of its refitted arc, in the
    // segment's own direction.
    for (const Segment* s : {&sa, &sb}) {
        if (!s->Bulged())
            continue;
        const bool firstSegment = (s == &sa ? a : b) == 0;
        const int at = firstSegment ? 0 : n - 2;
        // Vertex 0 already holds the corner, so both chords are the new ones; the bulges cannot be
        // worked out before that move.
        const KtGePoint3d vs = firstSegment ? copy.Point(0) : copy.Point(n - 2);
        const KtGePoint3d ve = firstSegment ? copy.Point(1) : copy.Point(0);
        double bulge = 0.0;
        if (!bulgeAlong(s->arc, vs, ve, &bulge))
            return pass.Fail();
        copy.Vertex(at).bulge = bulge;
    }
    if (!CAD_TrimWritePoly(pass.Dwg(), poly, work))
        return pass.Fail();
    return pass.Commit();
}

} // namespace

void CAD_CornerChoosePoint(const KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3d& a,
    const KtGePoint3d& b, KtGePoint3d* out)
{
    const double s = directionFrom(arc, pick);
    const double alpha = directionFrom(arc, a);
    const double beta = directionFrom(arc, b);
    const double p = arc.StartAng();
    const double e = p + arc.IncludedAng();
    const bool offA = CAD_GeoIsAngleOffArc(arc, alpha) != 0;
    const bool offB = CAD_GeoIsAngleOffArc(arc, beta) != 0;
    double d = 0.0;
    double f = 0.0;
    // Neither crossing is on the arc: both are measured from the arc end nearer the pick. For an
    // arc from 0 to 90 degrees with the pick at 20, a at 350 and b at 120, that is the start, and
    // a wins with 10 degrees.
    if (offA && offB) {
        if (diff(p, s) < diff(s, e)) {
            d = diff(alpha, p);
            f = diff(beta, p);
        } else {
            d = diff(e, alpha);
            f = diff(e, beta);
        }
    } else if (offA) {
        // Only b is on the arc, so a is reached through an arc end; the pick's way to that end
        // competes with its way to b, and how far a lies beyond the end does not count. On 0 to 90
        // degrees with b at 60 and the pick at 20, 20 is less than 40 and a is taken.
        if (diff(p, s) < diff(p, beta)) {
            d = diff(p, s);
            f = diff(s, beta);
        } else {
            d = diff(s, e);
            f = diff(beta, s);
        }
    } else if (offB) {
        // The mirror case: a is on the arc, and f is the pick's way to the arc end that leads to
        // b.
        if (diff(p, alpha) > diff(p, s)) {
            d = diff(s, alpha);
            f = diff(p, s);
        } else {
            d = diff(alpha, s);
            f = diff(s, e);
        }
    } else {
        d = dist2d(pick, a);
        f = dist2d(pick, b);
    }
    *out = d < f ? a : b;
}

void CAD_CornerRefitArc(KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3d& inner,
    const KtGePoint3d& corner)
{
    KtGeAngle p = arc.StartAng();
    KtGeAngle q = arc.EndAng();
    KtGeAngle::NormalizeStartEnd(p, q);
    auto clamp = [&](double angle) {
        // An angle beyond the end snaps to the arc end nearer round the circle: on 0 to 90
        // degrees, 200 becomes 90 (110 against 160) and 300 becomes 0.
        if (angle > q)
            return (angle - q) < (p + kTwoPi - angle) ? double(q) : double(p);
        return angle;
    };
    const double r = clamp(arc.AngleOf(AcGePoint2d(pick.x, pick.y), p));
    const double v = arc.AngleOf(AcGePoint2d(inner.x, inner.y), 0.0);
    double x = arc.AngleOf(AcGePoint2d(corner.x, corner.y), p);
    if (arc.IsAngleIncluded(KtGeAngle::Normal(x), KtGe::m_tol)) {
        // The tolerance can admit a corner just outside the arc, which may then measure almost a
        // full turn from the start; clamp brings it back to the end it belongs to.
        x = clamp(x);
        // With the inner vertex at 0 and the corner at 60 degrees, a pick at 20 gives 0 to 60 and
        // a pick at 80 gives 60 round to 0.
        if (r < x)
            arc.SetAngles(v, x);
        else
            arc.SetAngles(x, v);
    } else if ((q - r) < (r - p)) {
        // The corner is off the arc, so the side of the nearer end to the pick is lengthened to
        // it; a pick exactly halfway makes the corner the start.
        arc.SetAngles(v, x);
    } else {
        arc.SetAngles(x, v);
    }
}

namespace {

// The arc refitted to the corner: the given one, else the crossing of the
// carriers (cross gives their count and points) nearer the pick. 0 when
// the carriers do not cross.
template <class Cross>
int FitArc(KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3d& inner, const KtGePoint3d* given,
    KtGePoint3d* corner, Cross cross)
{
    KtGePoint3d x;
    if (given) {
        x = *given;
    } else {
        KtGePoint3d a, b;
        const int n = cross(&a, &b);
        if (n <= 0)
            return 0;
        x = a;
        // The choice depends on the arc's old extent, so it must come before the refit.
        if (n > 1)
            CAD_CornerChoosePoint(arc, pick, a, b, &x);
    }
    CAD_CornerRefitArc(arc, pick, inner, x);
    if (corner)
        *corner = x;
    return 1;
}

} // namespace

int CAD_CornerFitArcToLine(const AcGeLineSeg3d& line, KtGeCircArc2d& arc, const KtGePoint3d& pick,
    const KtGePoint3d& inner, const KtGePoint3d* given, KtGePoint3d* corner)
{
    return FitArc(arc, pick, inner, given, corner, [&](KtGePoint3d* a, KtGePoint3d* b) {
        // Centre and radius alone give the full circle, so crossings outside the arc's sweep count
        // too.
        return CAD_GeoIntersectLineCircle(line, KtGeCircArc2d(arc.Center(), arc.Radius()), a, b);
    });
}

int CAD_CornerFitArcToArc(const KtGeCircArc2d& other, KtGeCircArc2d& arc, const KtGePoint3d& pick,
    const KtGePoint3d& inner, const KtGePoint3d* given, KtGePoint3d* corner)
{
    return FitArc(arc, pick, inner, given, corner, [&](KtGePoint3d* a, KtGePoint3d* b) {
        return CAD_GeoIntersectCircles(
            KtGeCircArc2d(other.Center(), other.Radius()), KtGeCircArc2d(arc.Center(), arc.Radius()), a, b);
    });
}

int CAD_TrimCornerPoly(KtDwg* dwg, KtDbPoly* poly, int segment, KtDbEntity** other, int otherSegment,
    const KtGePoint3d& polyPick, const KtGePoint3d& otherPick, int polyFirst)
{
    if (!dwg || !poly || !other || !*other)
        return 0;
    KtTrimPass pass(dwg);
    KtTrimHeld held(dwg, other);
    // Each failure after this point must both fail the pass and restore the held pointer, in that
    // order.
    auto failed = [&]() {
        pass.Fail();
        held.Restore();
        return 0;
    };
    if (!pass.CanRollBack())
        return failed();
    if (*other == poly) {
        if (closingCorner(pass, poly, segment, otherSegment, polyPick, otherPick))
            return 1;
        held.Restore();
        return 0;
    }
    // Read before anything is cut, so cutOther works from the segment's old geometry even when the
    // polyline is cut first.
    Segment sa;
    if (!readSegment(poly, segment, &sa))
        return failed();
    // The cut takes the address of an entity pointer, so a local is handed over; null afterwards
    // counts as failure.
    KtDbEntity* target = poly;
    KtGePoint3dArray list;
    auto cutOther = [&]() {
        return sa.Bulged() ? CAD_TrimToArc(dwg, sa.arc, other, otherSegment, otherPick, &list)
                           : CAD_TrimToLine(dwg, sa.line, other, otherSegment, otherPick, &list);
    };
    // The list is empty for whichever cut runs first and carries that cut's crossing into the
    // second, so the order must follow the picks and not the entity kinds.
    if (polyFirst) {
        if (!CAD_TrimEdgeMath(dwg, *other, otherSegment, &target, segment, polyPick, &list) || !target)
            return failed();
        if (!cutOther() || !*other)
            return failed();
    } else {
        if (!cutOther() || !*other)
            return failed();
        if (!CAD_TrimEdgeMath(dwg, *other, otherSegment, &target, segment, polyPick, &list) || !target)
            return failed();
    }
    return pass.Commit();
}

int CAD_TrimCornerMath(KtDwg* dwg, KtDbEntity** first, int firstSegment, KtDbEntity** second, int secondSegment,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2)
{
    if (!dwg || !first || !second || !*first || !*second)
        return 0;
    const int type1 = CAD_EntGetType(*first);
    const int type2 = CAD_EntGetType(*second);
    // A null cast is answered with 0 by CAD_TrimCornerPoly. Two polylines also take this branch,
    // the second one as the other entity.
    if (isPolyType(type1))
        return CAD_TrimCornerPoly(dwg, dynamic_cast<KtDbPoly*>(*first), firstSegment, second, secondSegment, pick1,
            pick2, 1);
    if (!isCurveType(type1))
        return 0;
    // The arguments are swapped to put the polyline in front; polyFirst 0 still has the first
    // picked curve cut first.
    if (isPolyType(type2))
        return CAD_TrimCornerPoly(dwg, dynamic_cast<KtDbPoly*>(*second), secondSegment, first, firstSegment, pick2,
            pick1, 0);
    if (!isCurveType(type2))
        return 0;
    KtTrimPass pass(dwg);
    KtTrimHeld held1(dwg, first);
    KtTrimHeld held2(dwg, second);
    auto failed = [&]() {
        pass.Fail();
        held1.Restore();
        held2.Restore();
        return 0;
    };
    if (!pass.CanRollBack())
        return failed();
    KtGePoint3dArray list;
    // Each curve is the cutting edge for the other. The second call sees *first as this one left
    // it and receives the same list.
    if (!CAD_TrimEdgeMath(dwg, *second, secondSegment, first, firstSegment, pick1, &list) || !*first)
        return failed();
    if (!CAD_TrimEdgeMath(dwg, *first, firstSegment, second, secondSegment, pick2, &list) || !*second)
        return failed();
    return pass.Commit();
}
