// The fillet engine: the pair solvers, the straight-piece end rule and the
// entry that writes the fillet into the drawing.
#include "core/geomops/CAD_TrimFillet.h"

#include <cmath>
#include <vector>

#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoNumbers.h"
#include "core/geomops/CAD_GeoOffset.h"
#include "core/geomops/CAD_Poly.h"
#include "core/geomops/CAD_TrimChamfer.h"
#include "core/geomops/CAD_TrimEdge.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/geomops/CAD_TrimPolyCopy.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeCurveCurveInt.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeOffsetCurve.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePointArray.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kTwoPi = KtGeAngle::kTwoPi;

using kt_geo::finite2;

double dist2d(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Only x and y count; any height difference between the two points is dropped.
double direction(const AcGePoint3d& from, const AcGePoint3d& to)
{
    return KtGeAngle::Angle(AcGePoint2d(from.x, from.y), AcGePoint2d(to.x, to.y));
}

// Reads the angle from the x axis, counter-clockwise. That fits the arcs made by setFillet and
// setShorterFillet, which both pass the reference vector (1, 0).
KtGePoint3d At2(const KtGeCircArc2d& arc, double angle)
{
    const KtGePoint2d& c = arc.Center();
    return KtGePoint3d(c.x + arc.Radius() * std::cos(angle), c.y + arc.Radius() * std::sin(angle), 0.0);
}

// The fillet arc about p from the direction of t1 to that of t2.
void setFillet(KtGeCircArc2d* arc, const KtGePoint3d& p, double r, const KtGePoint3d& t1, const KtGePoint3d& t2)
{
    // The sweep runs counter-clockwise from t1 to t2, so swapping the two points gives the rest of
    // the circle instead. With t1 at 350 degrees and t2 at 20 the arc runs from 350 to 380: the
    // end is start plus sweep and may pass a full turn. Nothing here prefers the shorter side;
    // CAD_TrimFilletMath settles that afterwards.
    const double start = KtGeAngle::Normal(direction(p, t1));
    const double end = KtGeAngle::Normal(direction(p, t2));
    const double sweep = KtGeAngle::Difference(start, end);
    *arc = KtGeCircArc2d(AcGePoint2d(p.x, p.y), r, start, start + sweep, AcGeVector2d(1.0, 0.0), false);
}

// The point of the given circle where the fillet circle about p (whose
// offset circle has radius offsetRadius) touches it.
KtGePoint3d circleTangent(const KtGeCircArc2d& circle, double offsetRadius, const KtGePoint3d& p, double r)
{
    // Circle at (0, 0) with radius 5 and r = 2: outside, the offset radius is 7 and a centre p of
    // (7, 0) steps 2 towards the circle's centre, to (5, 0). Inside, the offset radius is 3 and p
    // = (3, 0) steps 2 away from it, again to (5, 0). When p is the circle's own centre there is
    // no direction, and p itself comes back.
    const KtGePoint2d& c = circle.Center();
    double ux = c.x - p.x;
    double uy = c.y - p.y;
    const double len = std::hypot(ux, uy);
    if (len > 0.0) {
        ux /= len;
        uy /= len;
    }
    // From outside the fillet touches on the side towards the centre; from
    // inside on the side away from it.
    if (!(circle.Radius() < offsetRadius)) {
        ux = -ux;
        uy = -uy;
    }
    return KtGePoint3d(p.x + r * ux, p.y + r * uy, 0.0);
}

// The result starts as p on the plane, so it is defined even if the foot call writes nothing; its
// status is not looked at.
KtGePoint3d footOn(const AcGeLineSeg3d& seg, const KtGePoint3d& p)
{
    KtGePoint3d foot = p;
    foot.z = 0.0;
    CAD_GeoPerpendicularFoot(seg, p, &foot);
    return foot;
}

// Rejects only NaN and infinity. Zero passes, and leads to a sharp corner for which addFillet
// draws nothing.
bool finiteRadius(double r) { return std::isfinite(r); }

// Takes the whole ellipse from 0 to a full turn and ignores the entity's own start and end, so a
// fillet can also touch where an elliptical arc would first have to be extended. The axes are
// flattened to x and y.
AcGeEllipArc2d fullEllipse(const KtGeEllipArc3d& e)
{
    const AcGePoint3d c = e.center();
    const AcGeVector3d major = e.majorAxis();
    const AcGeVector3d minor = e.minorAxis();
    return AcGeEllipArc2d(AcGePoint2d(c.x, c.y), AcGeVector2d(major.x, major.y), AcGeVector2d(minor.x, minor.y),
        e.majorRadius(), e.minorRadius(), 0.0, kTwoPi);
}

// The offset curves' common points, in both argument orders, each distinct
// point once.
std::vector<KtGePoint3d> commonPoints(const AcGeCurve2d& a, const AcGeCurve2d& b)
{
    // The result order matters to nearestCandidate, where the earlier of two equal candidates
    // wins: points found with a first come before those that only the reversed call finds.
    std::vector<KtGePoint3d> out;
    auto add = [&out](const AcGePoint2d& q) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return;
        // Two hits count as one point when x and y each differ by less than kGeoZero, so a
        // crossing reported by both argument orders enters the list once.
        for (const KtGePoint3d& o : out)
            if (std::fabs(o.x - q.x) < kGeoZero && std::fabs(o.y - q.y) < kGeoZero)
                return;
        out.emplace_back(q.x, q.y, 0.0);
    };
    const AcGeCurveCurveInt2d ab(a, b, AcGeContext::gTol);
    for (int i = 0; i < ab.numIntPoints(); ++i)
        add(ab.intPoint(i));
    const AcGeCurveCurveInt2d ba(b, a, AcGeContext::gTol);
    for (int i = 0; i < ba.numIntPoints(); ++i)
        add(ba.intPoint(i));
    return out;
}

// The candidate with the smallest sum of distances to the two picks.
bool nearestCandidate(const std::vector<KtGePoint3d>& candidates, const KtGePoint3d& pick1, const KtGePoint3d& pick2,
    KtGePoint3d* out)
{
    // An empty list leaves *out untouched, so callers must test the result before using the point.
    if (candidates.empty())
        return false;
    double best = 0.0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // With picks (0, 0) and (10, 0), a candidate at (5, 1) sums to about 10.2 and one at (5,
        // 9) to about 20.6, so the first is taken. The strict comparison keeps the earlier one on
        // a tie.
        const double sum = dist2d(candidates[i], pick1) + dist2d(candidates[i], pick2);
        if (i == 0 || sum < best) {
            best = sum;
            *out = candidates[i];
        }
    }
    return true;
}

// The foot of the normal from p on the curve, searched from the parameter
// of the pick; it must lie r from p.
bool normalFoot(const AcGeCurve2d& curve, const KtGePoint3d& p, const KtGePoint3d& pick, double r, KtGePoint3d* out)
{
    const AcGePoint2d p2(p.x, p.y);
    // The parameter is both the starting guess and the result of the search. A point can have
    // several normals to an ellipse, so starting at the pick steers the search to the side the
    // user chose.
    double param = curve.paramOf(AcGePoint2d(pick.x, pick.y), AcGeContext::gTol);
    if (!curve.getNormalPoint(p2, param, AcGeContext::gTol))
        return false;
    const AcGePoint2d foot = curve.evalPoint(param);
    // A normal foot at another distance than r belongs to a different part of the curve, where the
    // fillet circle would not touch. It is refused rather than drawn as a false tangent.
    if (!std::isfinite(foot.x) || !std::isfinite(foot.y) || !KtGe::IsEqualTo(foot.distanceTo(p2), r))
        return false;
    *out = KtGePoint3d(foot.x, foot.y, 0.0);
    return true;
}

// The shorter arc about p between the two tangent directions.
void setShorterFillet(KtGeCircArc2d* arc, const KtGePoint3d& p, double r, const KtGePoint3d& t1, const KtGePoint3d& t2)
{
    // The two angles are sorted first, so the order of t1 and t2 has no influence here, unlike in
    // setFillet.
    const KtGeCircArc2d circle(AcGePoint2d(p.x, p.y), r);
    double a1 = circle.AngleOf(AcGePoint2d(t1.x, t1.y), 0.0);
    double a2 = circle.AngleOf(AcGePoint2d(t2.x, t2.y), 0.0);
    const double lo = a1 < a2 ? a1 : a2;
    const double hi = a1 < a2 ? a2 : a1;
    double start = lo;
    double end = hi;
    // For 10 and 350 degrees the direct way is 340 and the way through zero is 10 + 360 - 350 =
    // 20, so the arc becomes 350 to 370. The end always stays at or above the start. Two exactly
    // equal halves take this branch as well.
    if (!(hi - lo < lo + kTwoPi - hi)) {
        start = hi;
        end = lo + kTwoPi;
    }
    *arc = KtGeCircArc2d(AcGePoint2d(p.x, p.y), r, start, end, AcGeVector2d(1.0, 0.0), false);
}

// A straight or circular second curve of an ellipse pair.
struct OtherCurve {
    // Both pointers only borrow the caller's geometry. Set at most one: filletWithEllipse tests
    // seg first, then circle, and with both null it turns to its ellipse2 argument.
    const AcGeLineSeg3d* seg = nullptr;
    const KtGeCircArc2d* circle = nullptr;
};

// Offsets both curves by r, takes a common point of the offsets as the fillet centre, and drops
// normals from there to the original curves to find the tangent points. Any failing step returns 0
// before *arc is written, so the caller's arc changes only on success.
int filletWithEllipse(const KtGeEllipArc3d& ellipse, const OtherCurve& other, const KtGeEllipArc3d* ellipse2,
    const KtGePoint3d& pickE, const KtGePoint3d& pickO, double r, bool shift, KtGeCircArc2d* arc)
{
    if (!finiteRadius(r) || !finite2(pickE) || !finite2(pickO))
        return 0;
    const AcGeEllipArc2d e = fullEllipse(ellipse);
    const AcGePoint2d centre = e.center();
    const KtGePoint3d centre3(centre.x, centre.y, 0.0);
    // The major radius bounds how far the ellipse reaches from its centre in any direction, which
    // makes the distance tests below valid for every orientation.
    const double a = e.majorRadius();
    // The sides are reversed from the straight and circular pairs.
    const KtGePoint3d& sideE = shift ? pickO : pickE;
    // Without shift each offset is steered by the pick on its own curve, with shift by the pick on
    // the other one. Both references must swap together, or the two offsets would no longer face
    // the same fillet position.
    const KtGePoint3d& sideO = shift ? pickE : pickO;
    AcGeOffsetCurve2d offsetE;
    if (!CAD_GeoOffsetEllipse(e, r, sideE, &offsetE))
        return 0;

    std::vector<KtGePoint3d> candidates;
    KtGePoint3d p;
    KtGePoint3d tE, tO;
    if (other.seg) {
        const AcGeLineSeg3d& seg = *other.seg;
        // A fillet circle spans at most its diameter, so it cannot bridge a larger gap. With a =
        // 10 and r = 2, a line more than 14 from the ellipse's centre is out of reach and the
        // costlier intersection is skipped.
        if (CAD_GeoDistToSegLine(centre3, seg) > a + 2.0 * r)
            return 0;
        AcGeLineSeg3d off;
        if (!CAD_GeoOffsetSegToSide(seg, r, sideO, &off))
            return 0;
        const AcGePoint3d s = off.startPoint();
        const AcGePoint3d t = off.endPoint();
        // The line is unbounded, so a fillet centre beyond the ends of the offset segment is still
        // found; extending the segment is left to the trim step.
        const AcGeLine2d line(AcGePoint2d(s.x, s.y), AcGePoint2d(t.x, t.y));
        candidates = commonPoints(offsetE, line);
        if (!nearestCandidate(candidates, pickE, pickO, &p))
            return 0;
        const AcGePoint3d bs = seg.startPoint();
        const AcGePoint3d be = seg.endPoint();
        // Unbounded for the same reason: the tangent point may lie past the end of the drawn
        // segment.
        const AcGeLine2d base(AcGePoint2d(bs.x, bs.y), AcGePoint2d(be.x, be.y));
        if (!normalFoot(e, p, pickE, r, &tE) || !normalFoot(base, p, pickO, r, &tO))
            return 0;
    } else if (other.circle) {
        const KtGeCircArc2d& c = *other.circle;
        const double R = c.Radius();
        // The same reach test with both radii: beyond a + R + 2r no circle of radius r can touch
        // the two curves at once.
        if (dist2d(centre3, KtGePoint3d(c.Center())) > a + R + 2.0 * r)
            return 0;
        KtGeCircArc2d offC = c;
        if (!CAD_GeoOffsetArc(c, r, sideO, &offC))
            return 0;
        // Rebuilt from centre and radius alone, which drops the arc's span, so that crossings
        // outside the drawn part count too.
        const AcGeCircArc2d offCircle(offC.Center(), offC.Radius());
        candidates = commonPoints(offsetE, offCircle);
        if (!nearestCandidate(candidates, pickE, pickO, &p))
            return 0;
        const AcGeCircArc2d base(c.Center(), R);
        if (!normalFoot(e, p, pickE, r, &tE) || !normalFoot(base, p, pickO, r, &tO))
            return 0;
    } else if (ellipse2) {
        const AcGeEllipArc2d e2 = fullEllipse(*ellipse2);
        // Uses the major radius of both ellipses, whatever their directions. It rules out only
        // pairs that are certainly too far apart; closer ones without a solution fail at the empty
        // candidate list.
        if (dist2d(centre3, KtGePoint3d(e2.center().x, e2.center().y, 0.0)) > a + e2.majorRadius() + 2.0 * r)
            return 0;
        AcGeOffsetCurve2d offset2;
        if (!CAD_GeoOffsetEllipse(e2, r, sideO, &offset2))
            return 0;
        candidates = commonPoints(offsetE, offset2);
        if (!nearestCandidate(candidates, pickE, pickO, &p))
            return 0;
        if (!normalFoot(e, p, pickE, r, &tE) || !normalFoot(e2, p, pickO, r, &tO))
            return 0;
    } else {
        return 0;
    }
    // The ellipse pairs take the shorter arc directly, so the order of the two tangent points is
    // of no importance.
    setShorterFillet(arc, p, r, tE, tO);
    return 1;
}

// Of the n crossings a and b of the offset carriers, the one nearer pick,
// on the plane: the fillet's centre. False when they do not cross.
bool nearerCrossing(int n, const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& pick, KtGePoint3d* p)
{
    // With no crossing *p is left alone. With one, a is taken without looking at b; with two, b
    // wins only when strictly nearer to the pick.
    if (n <= 0)
        return false;
    *p = n == 2 && dist2d(b, pick) < dist2d(a, pick) ? b : a;
    p->z = 0.0;
    return true;
}

} // namespace

// Each line is moved by r towards the other line's pick and the moved lines cross at the centre.
// For picks (5, 0) and (0, 5) on the two axes and r = 2 they are y = 2 and x = 2, giving the
// centre (2, 2) and tangent points (2, 0) and (0, 2). From 270 to 180 degrees counter-clockwise
// this is a 270 degree arc, which the caller turns into the 90 degree one unless ctrl is down.
int CAD_FilletLineLine(const AcGeLineSeg3d& seg1, const AcGeLineSeg3d& seg2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, double r, KtGeCircArc2d* arc, bool shift, KtGePoint3d* corner)
{
    if (!finiteRadius(r) || !finite2(pick1) || !finite2(pick2))
        return 0;
    AcGeLineSeg3d o1, o2;
    if (!CAD_GeoOffsetSegToSide(seg1, r, shift ? pick1 : pick2, &o1) ||
        !CAD_GeoOffsetSegToSide(seg2, r, shift ? pick2 : pick1, &o2))
        return 0;
    KtGePoint3d p;
    if (CAD_GeoIntersectSegs(o1, o2, &p) == 0 || !finite2(p))
        return 0;
    p.z = 0.0;
    // The corner is written only without shift and only when the two originals meet; otherwise the
    // caller's value stays, so it must be initialised there. CAD_FilletKeepEnd uses it to tell
    // which end of each line survives.
    if (!shift && corner) {
        KtGePoint3d c;
        if (CAD_GeoIntersectSegs(seg1, seg2, &c) != 0) {
            c.z = 0.0;
            *corner = c;
        }
    }
    setFillet(arc, p, r, footOn(seg1, p), footOn(seg2, p));
    return 1;
}

// The centre lies where the offset line meets the offset circle. The pick on the arc, not the one
// on the line, chooses between two crossings, whichever curve was picked first.
int CAD_FilletLineArc(const AcGeLineSeg3d& seg, const KtGeCircArc2d& circle, const KtGePoint3d& pickSeg,
    const KtGePoint3d& pickArc, double r, KtGeCircArc2d* arc, bool shift)
{
    if (!finiteRadius(r) || !finite2(pickSeg) || !finite2(pickArc))
        return 0;
    const KtGePoint3d centre(circle.Center());
    const double R = circle.Radius();
    // R is tested on its own because a comparison with NaN is false and would let a bad radius
    // through this limit.
    if (!std::isfinite(R) || CAD_GeoDistToSegLine(centre, seg) > R + 2.0 * r)
        return 0;
    AcGeLineSeg3d offLine;
    if (!CAD_GeoOffsetSegToSide(seg, r, shift ? pickSeg : pickArc, &offLine))
        return 0;
    KtGeCircArc2d offCircle = circle;
    if (!CAD_GeoOffsetArc(circle, r, shift ? pickArc : pickSeg, &offCircle))
        return 0;
    // Crossings are sought on the full offset circle, so the fillet may touch where the arc has
    // yet to be extended.
    const KtGeCircArc2d whole(offCircle.Center(), offCircle.Radius());
    KtGePoint3d a, b, p;
    if (!nearerCrossing(CAD_GeoIntersectLineCircle(offLine, whole, &a, &b), a, b, pickArc, &p))
        return 0;
    // The circle's tangent point goes first and the line's second, independent of pick order. The
    // sweep may therefore exceed half a turn, which CAD_TrimFilletMath corrects.
    setFillet(arc, p, r, circleTangent(circle, offCircle.Radius(), p, r), footOn(seg, p));
    return 1;
}

int CAD_FilletArcArc(const KtGeCircArc2d& arc1, const KtGeCircArc2d& arc2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, double r, KtGeCircArc2d* arc, bool shift)
{
    if (!finiteRadius(r) || !finite2(pick1) || !finite2(pick2))
        return 0;
    const KtGePoint3d c1(arc1.Center());
    const KtGePoint3d c2(arc2.Center());
    // Written as a negated "at most" so that a NaN radius or centre also ends here. Only circles
    // too far apart are refused; one lying deep inside the other shows up later as offsets that do
    // not cross.
    if (!(dist2d(c1, c2) <= arc1.Radius() + arc2.Radius() + 2.0 * r))
        return 0;
    KtGeCircArc2d o1 = arc1;
    KtGeCircArc2d o2 = arc2;
    if (!CAD_GeoOffsetArc(arc1, r, shift ? pick1 : pick2, &o1) ||
        !CAD_GeoOffsetArc(arc2, r, shift ? pick2 : pick1, &o2))
        return 0;
    KtGePoint3d a, b, p;
    const int n = CAD_GeoIntersectCircles(
        KtGeCircArc2d(o1.Center(), o1.Radius()), KtGeCircArc2d(o2.Center(), o2.Radius()), &a, &b);
    // Of two possible centres the one nearer the second pick is used, so picking the same arcs in
    // reverse order can give a different fillet.
    if (!nearerCrossing(n, a, b, pick2, &p))
        return 0;
    setFillet(arc, p, r, circleTangent(arc1, o1.Radius(), p, r), circleTangent(arc2, o2.Radius(), p, r));
    return 1;
}

int CAD_FilletEllipseLine(const KtGeEllipArc3d& ellipse, const AcGeLineSeg3d& seg, const KtGePoint3d& pickEllipse,
    const KtGePoint3d& pickSeg, double r, bool shift, KtGeCircArc2d* arc)
{
    OtherCurve other;
    other.seg = &seg;
    return filletWithEllipse(ellipse, other, nullptr, pickEllipse, pickSeg, r, shift, arc);
}

int CAD_FilletEllipseArc(const KtGeEllipArc3d& ellipse, const KtGeCircArc2d& circle,
    const KtGePoint3d& pickEllipse, const KtGePoint3d& pickArc, double r, bool shift, KtGeCircArc2d* arc)
{
    OtherCurve other;
    other.circle = &circle;
    return filletWithEllipse(ellipse, other, nullptr, pickEllipse, pickArc, r, shift, arc);
}

int CAD_FilletEllipseEllipse(const KtGeEllipArc3d& ellipse1, const KtGeEllipArc3d& ellipse2,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2, double r, bool shift, KtGeCircArc2d* arc)
{
    // The empty OtherCurve is what leads filletWithEllipse to its branch for a second ellipse.
    return filletWithEllipse(ellipse1, OtherCurve(), &ellipse2, pick1, pick2, r, shift, arc);
}

// ---- The engine -----------------------------------------------------------------------

namespace {

constexpr int kTypeLine = 1;
constexpr int kTypeArc = 2;
constexpr int kTypeCircle = 3;
constexpr int kTypeEllipse = 18;
constexpr int kTypePolyRegular = 5;
// A value of CAD_EntGetTypeClass, not of CAD_EntGetType. It equals kTypeCircle by number, so the
// two must not be compared with each other.
constexpr int kPolylineClass = 3;
// The m_flags bits that filletInPoly clears on a kTypePolyRegular entity, which no longer has its
// regular shape once a corner is rounded.
constexpr std::uint32_t kRegularFlags = 0x300;

bool isPolyType(int type) { return type >= 4 && type <= 6; }

enum CurveClass { kStraight = 0, kCircular = 1, kElliptical = 2 };

// One pick's curve as the solvers take it.
struct Curve {
    // The kind tells which geometry is valid: seg for straight, circle for circular, ellipse for
    // elliptical. A bulged polyline segment fills both seg, as its chord, and circle, as its arc.
    // Its bulge keeps the turning direction, which the circle alone does not show to filletInPoly.
    int type = 0;
    int kind = kStraight;
    AcGeLineSeg3d seg;
    KtGeCircArc2d circle;
    KtGeEllipArc3d ellipse;
    double bulge = 0.0;
};

// The segment index matters only for polylines. A type outside the handled ones, or a failed read,
// gives false, and *out may then be partly filled.
bool readCurve(KtDwg* dwg, const KtDbEntity* entity, int segment, Curve* out)
{
    KtDwgAddDrawing add(*dwg);
    out->type = CAD_EntGetType(entity);
    switch (out->type) {
    case kTypeLine:
        out->kind = kStraight;
        return CAD_EntGetLine(&add, entity, &out->seg) == KT_STATUS_OK;
    case kTypeArc:
        out->kind = kCircular;
        return CAD_EntGetArc(&add, entity, &out->circle) == KT_STATUS_OK;
    case kTypeCircle: {
        out->kind = kCircular;
        KtGeCircArc2d c;
        if (CAD_EntGetCircle(&add, entity, &c) != KT_STATUS_OK)
            return false;
        out->circle = KtGeCircArc2d(c.Center(), c.Radius());
        return true;
    }
    case kTypeEllipse:
        out->kind = kElliptical;
        return CAD_EntGetEllipse(&add, entity, &out->ellipse) == KT_STATUS_OK;
    default:
        break;
    }
    if (!isPolyType(out->type))
        return false;
    const auto* poly = dynamic_cast<const KtDbPoly*>(entity);
    if (!poly || !poly->GetSegment(segment, out->seg, out->bulge) || !std::isfinite(out->bulge))
        return false;
    // A bulge near zero means an arc of enormous radius: a chord of 10 has radius 5 at bulge 1 but
    // about 2500 at bulge 0.001. Below the tolerance the segment is solved as a line, which keeps
    // the circle arithmetic out of that range.
    if (KtGe::IsZero(out->bulge, kGeoZero)) {
        out->kind = kStraight;
        return true;
    }
    out->kind = kCircular;
    return CAD_GeoBulgeToArc(KtGePoint3d(out->seg.startPoint()), KtGePoint3d(out->seg.endPoint()), out->bulge,
               &out->circle) == KT_STATUS_OK;
}

// The pair solved in pick order, a straight curve always in the segment's
// place and an ellipse in the first ellipse's.
int solvePair(const Curve& c1, const Curve& c2, const KtGePoint3d& pick1, const KtGePoint3d& pick2, double r,
    bool shift, KtGeCircArc2d* arc, KtGePoint3d* corner)
{
    // Whenever the curves swap places their picks must swap with them, because the solvers use the
    // picks to choose the offset sides. Only the pair of straight curves passes the corner on; for
    // the others it keeps the caller's value.
    const int k1 = c1.kind;
    const int k2 = c2.kind;
    if (k1 == kStraight && k2 == kStraight)
        return CAD_FilletLineLine(c1.seg, c2.seg, pick1, pick2, r, arc, shift, corner);
    if (k1 == kStraight && k2 == kCircular)
        return CAD_FilletLineArc(c1.seg, c2.circle, pick1, pick2, r, arc, shift);
    if (k1 == kCircular && k2 == kStraight)
        return CAD_FilletLineArc(c2.seg, c1.circle, pick2, pick1, r, arc, shift);
    if (k1 == kCircular && k2 == kCircular)
        return CAD_FilletArcArc(c1.circle, c2.circle, pick1, pick2, r, arc, shift);
    if (k1 == kElliptical && k2 == kStraight)
        return CAD_FilletEllipseLine(c1.ellipse, c2.seg, pick1, pick2, r, shift, arc);
    if (k1 == kStraight && k2 == kElliptical)
        return CAD_FilletEllipseLine(c2.ellipse, c1.seg, pick2, pick1, r, shift, arc);
    if (k1 == kElliptical && k2 == kCircular)
        return CAD_FilletEllipseArc(c1.ellipse, c2.circle, pick1, pick2, r, shift, arc);
    if (k1 == kCircular && k2 == kElliptical)
        return CAD_FilletEllipseArc(c2.ellipse, c1.circle, pick2, pick1, r, shift, arc);
    // Only two ellipses are left here, since readCurve sets no kind beyond the three and the tests
    // above cover the other eight pairings.
    return CAD_FilletEllipseEllipse(c1.ellipse, c2.ellipse, pick1, pick2, r, shift, arc);
}

// The bulge of the arc of circle (centre c, radius rad) from a to b, turning
// counter-clockwise or clockwise.
double bulgeOnCircle(const KtGePoint2d& c, const AcGePoint3d& a, const AcGePoint3d& b, bool ccw)
{
    // A bulge is the tangent of a quarter of the sweep, positive when counter-clockwise. A quarter
    // turn gives tan(22.5 degrees), about 0.414, or -0.414 clockwise. The clockwise sweep from a
    // to b is measured as the counter-clockwise one from b to a.
    const double from = KtGeAngle::Angle(c, AcGePoint2d(a.x, a.y));
    const double to = KtGeAngle::Angle(c, AcGePoint2d(b.x, b.y));
    const double sweep = ccw ? KtGeAngle::Difference(from, to) : KtGeAngle::Difference(to, from);
    const double t = std::tan(sweep / 4.0);
    return ccw ? t : -t;
}

// Two touching circles have their contact point on the line through their centres. With p as the
// fillet's centre this is therefore the tangent point when the fillet lies towards p from the
// circle's centre.
KtGePoint3d pointInDirection(const KtGeCircArc2d& circle, const KtGePoint3d& p)
{
    const KtGePoint2d& c = circle.Center();
    const double a = KtGeAngle::Angle(c, AcGePoint2d(p.x, p.y));
    return KtGePoint3d(c.x + circle.Radius() * std::cos(a), c.y + circle.Radius() * std::sin(a), 0.0);
}

// Expects a straight or circular curve. It is called for polyline segments only, which readCurve
// never makes elliptical.
KtGePoint3d nearestOn(const Curve& c, const KtGePoint3d& p)
{
    KtGePoint3d out = p;
    if (c.kind == kStraight)
        CAD_GeoPerpendicularFoot(c.seg, p, &out);
    else
        CAD_GeoPerpendicularFootCircle(c.circle, p, p, &out);
    out.z = 0.0;
    return out;
}

// Tests the unbounded line, so a point past the segment's ends counts. The height is taken from
// the segment's start because fillet points have z = 0 and would otherwise miss a polyline at
// another elevation.
bool onLine(const AcGeLineSeg3d& seg, const KtGePoint3d& p)
{
    const AcGePoint3d s = seg.startPoint();
    const AcGeLine3d line(s, seg.endPoint() - s);
    return line.isOn(AcGePoint3d(p.x, p.y, s.z), AcGeContext::gTol);
}

// The end of the fillet arc that touches the curve.
KtGePoint3d touchingPoint(const Curve& c, const KtGeCircArc2d& arc)
{
    // Compares both arc ends by their distance to the curve instead of relying on their order,
    // which differs between the solvers. On a tie the start is returned.
    const KtGePoint3d s = At2(arc, arc.StartAng());
    const KtGePoint3d e = At2(arc, arc.EndAng());
    auto away = [&c](const KtGePoint3d& p) {
        if (c.kind == kStraight)
            return CAD_GeoDistToSegLine(p, c.seg);
        if (c.kind == kCircular)
            return std::fabs(dist2d(p, KtGePoint3d(c.circle.Center())) - c.circle.Radius());
        return fullEllipse(c.ellipse).distanceTo(AcGePoint2d(p.x, p.y), AcGeContext::gTol);
    };
    return away(e) < away(s) ? e : s;
}

// Two segments of one polyline: the fillet becomes a bulged vertex.
int filletInPoly(KtTrimPass& pass, KtDbEntity* entity, int i1, int i2, const Curve& first, const Curve& second,
    const KtGeCircArc2d& arc)
{
    // All edits are made on this copy and reach the entity only through CAD_TrimWritePoly at the
    // end. Every return goes through pass.Fail or pass.Commit, so the pass is already closed when
    // the caller gets the result.
    KtTrimPolyCopy copy;
    if (!copy.Read(entity, 1))
        return pass.Fail();
    KtGePoly& poly = copy.Poly();
    const int n = copy.Count();
    // From here on a is the lower segment index and b the higher, with ca and cb following them.
    // The index arithmetic below depends on a < b: an insertion at a shifts b, while one at b
    // leaves a in place.
    const int a = i1 < i2 ? i1 : i2;
    const int b = i1 < i2 ? i2 : i1;
    const Curve& ca = i1 < i2 ? first : second;
    const Curve& cb = i1 < i2 ? second : first;
    if (a == b || a < 0 || b >= n)
        return pass.Fail();
    // The new vertex starts as a copy of vertex a, including its flags, and takes the fillet's
    // bulge. The copied loop header flag is wanted where the loop closes and has to be removed
    // elsewhere.
    KtGeVertex v = copy.Vertex(a);
    const bool loopStart = poly.hasVertexData() && v.isLoopHeader();
    KtGePoint3d p1, p2;
    double bulge = 0.0;
    if (CAD_GeoArcToBulge(arc, &p1, &p2, &bulge))
        v.bulge = bulge;
    if (!std::isfinite(v.bulge))
        return pass.Fail();
    const KtGePoint3d centre(arc.Center());
    // The index of the last segment. An open polyline has one segment fewer than vertices: with 5
    // vertices they are 0 to 3, hence n - 2. With 3 open vertices, segments 0 and 1 also are first
    // and last but meet at vertex 1, which is why the test below leaves them to the ordinary case.
    const int last = poly.isClosed() ? poly.findLastVertex(a) : n - 2;
    // Must be read before the flag is set on the next line; afterwards it could no longer tell
    // whether the vertex array held real data or has to be blanked.
    const bool hadData = poly.hasVertexData();
    poly.m_flags |= KtGePoly::kHasVertexData;
    if (!hadData)
        for (int k = 0; k < n; ++k)
            copy.Vertex(k) = KtGeVertex();
    // A closed triangle's first and last sides meet where its loop closes
    // too, not at the higher side's start.
    if ((a == 0 || loopStart) && b == last && (n > 3 || (poly.isClosed() && n == 3))) {
        // The two segments meet where the loop closes.
        const AcGeVector3d d1 = ca.seg.startPoint() - ca.seg.endPoint();
        // The cross product of the two chords is zero when they are parallel, and then there is no
        // corner to round.
        const AcGeVector3d d2 = cb.seg.startPoint() - cb.seg.endPoint();
        if (d1.x * d2.y - d1.y * d2.x == 0.0)
            return pass.Fail();
        // An open polyline whose first and last segments are joined becomes closed. It gains one
        // vertex and later loses its old last one, so the count stays n; a closed one really grows
        // to n + 1.
        const bool closes = !poly.isClosed();
        if (CAD_TrimWouldExceed(static_cast<std::int64_t>(n) + (closes ? 0 : 1)))
            return pass.Fail();
        const KtGePoint3d e = nearestOn(ca, centre);
        const KtGePoint3d f = nearestOn(cb, centre);
        // The arc's ends come in arc order, not segment order. Comparing the total distance of
        // both pairings assigns each end to its segment even when one distance alone would be
        // ambiguous. If p1 belongs to a, the polyline runs the fillet from p2 to p1 and the bulge
        // changes sign.
        const bool p1OnA = dist2d(p1, e) + dist2d(p2, f) < dist2d(p1, f) + dist2d(p2, e);
        const KtGePoint3d ta = p1OnA ? p1 : p2;
        const KtGePoint3d tb = p1OnA ? p2 : p1;
        if (p1OnA)
            v.bulge = -v.bulge;
        // The far ends of the two segments, before anything moves.
        const int farA = poly.findNextVertex(a);
        const KtGePoint3d farAPoint = farA >= 0 ? copy.Point(farA) : KtGePoint3d();
        // Read now because the insertion moves every later vertex up by one, and the arcs' new
        // bulges need these original points.
        const KtGePoint3d bStart = copy.Point(b);
        if (!CAD_PolyInsertPoint(&poly, a, tb, &v, copy.Capacity()))
            return pass.Fail();
        // The old vertex a now sits at a + 1 and becomes the tangent point on a. In a closed
        // triangle 0, 1, 2 the result is tb, ta, old 1, old 2: the last side now ends at tb, and
        // the fillet runs from tb to ta.
        copy.Point(a + 1) = ta;
        // The inserted vertex carries the loop header flag if there was one, so the shifted vertex
        // must give it up or the loop would have two starts.
        copy.Vertex(a + 1).flags &= ~KtGeVertex::kLoopHeader;
        // An arc segment keeps its far end and its turning direction and
        // now ends at its tangent point.
        if (ca.kind == kCircular)
            copy.Vertex(a + 1).bulge = bulgeOnCircle(ca.circle.Center(), ta, farAPoint, ca.bulge >= 0.0);
        // The index is b + 1 since the insertion at a, which lies below b, moved this segment up.
        if (cb.kind == kCircular)
            copy.Vertex(b + 1).bulge = bulgeOnCircle(cb.circle.Center(), bStart, tb, cb.bulge >= 0.0);
        // Dropping the last vertex lets the final segment run to the tangent point at the start.
        // Four open vertices become tb, ta, old 1, old 2, old 3; without old 3 the closing side
        // goes from old 2 to tb.
        if (closes) {
            poly.m_count -= 1;
            poly.m_flags |= KtGePoly::kClosed;
        }
    } else {
        // Otherwise the segments must share vertex b, where a ends and b begins; segments that do
        // not touch have no corner to replace.
        if (!poly.areSegmentsAdjacent(b, a))
            return pass.Fail();
        if (CAD_TrimWouldExceed(static_cast<std::int64_t>(n) + 1))
            return pass.Fail();
        // Looked up before the insertion, like the two bulges below. The bulge of segment b is
        // stored at vertex b and travels with it to b + 1; set afterwards at index b, it would
        // land on the fillet.
        const int next = poly.findNextVertex(b);
        if (ca.kind == kCircular)
            copy.Vertex(a).bulge =
                bulgeOnCircle(ca.circle.Center(), copy.Point(a), pointInDirection(ca.circle, centre), ca.bulge >= 0.0);
        if (cb.kind == kCircular && next >= 0)
            copy.Vertex(b).bulge =
                bulgeOnCircle(cb.circle.Center(), pointInDirection(cb.circle, centre), copy.Point(next), cb.bulge >= 0.0);
        // The new vertex lies inside the loop, but its flags were copied from a, which may be the
        // loop's start.
        v.flags &= ~KtGeVertex::kLoopHeader;
        bool insertP1 = false;
        if (ca.kind == kCircular) {
            // The arc end lying on a's circle must come first along the polyline. If that is p1,
            // the order is p1, p2 and the bulge holds; if not, the points swap and the bulge is
            // negated. The old vertex b takes the second point before the insertion pushes it to b
            // + 1.
            const double d = dist2d(p1, KtGePoint3d(ca.circle.Center()));
            insertP1 = KtGe::IsEqualTo(d, ca.circle.Radius());
            if (insertP1) {
                copy.Point(b) = p2;
            } else {
                copy.Point(b) = p1;
                v.bulge = -v.bulge;
            }
            if (!CAD_PolyInsertPoint(&poly, b, insertP1 ? p1 : p2, &v, copy.Capacity()))
                return pass.Fail();
        } else {
            // The same choice as for an arc, made by testing p1 against a's line. With corner (10,
            // 0), p1 = (8, 0) and p2 = (10, 2), p1 is inserted at b and the old corner, now b + 1,
            // moves to p2.
            insertP1 = onLine(ca.seg, p1);
            if (!insertP1)
                v.bulge = -v.bulge;
            if (!CAD_PolyInsertPoint(&poly, b, insertP1 ? p1 : p2, &v, copy.Capacity()))
                return pass.Fail();
            copy.Point(b + 1) = insertP1 ? p2 : p1;
        }
    }
    if (CAD_EntGetType(entity) == kTypePolyRegular)
        poly.m_flags &= ~kRegularFlags;
    poly.m_flags |= KtGePoly::kHasVertexData;
    // One last check over all vertices keeps a NaN or infinite value from any step above out of
    // the drawing.
    for (int k = 0; k < copy.Count(); ++k)
        if (!std::isfinite(copy.Point(k).x) || !std::isfinite(copy.Point(k).y) || !std::isfinite(copy.Vertex(k).bulge))
            return pass.Fail();
    if (!CAD_TrimWritePoly(pass.Dwg(), entity, poly))
        return pass.Fail();
    return pass.Commit();
}

// The fillet beside two separate entities; true when it was added or is
// no entity (a radius or sweep of zero: the curves meet at their common
// point).
bool addFillet(KtDwg* dwg, bool bothPolys, const KtGeCircArc2d& arc, const KtProperty& property)
{
    // The negated comparisons treat NaN like zero: nothing is drawn and the trim still counts as
    // done.
    if (!(arc.Radius() >= kGeoZero) || !(std::fabs(double(arc.IncludedAng())) >= kGeoZero))
        return true;
    KtDwgAddDrawing add(*dwg);
    KtDbEntity* made = nullptr;
    KtStatus status = KT_STATUS_OK;
    if (bothPolys) {
        // The polyline borrows these two local arrays, so it must not be used beyond this block.
        // Vertex 0 carries the bulge of its only segment, and the flag set below marks that vertex
        // data as present.
        KtGePoint3d points[2];
        KtGeVertex vertices[2];
        double bulge = 0.0;
        if (!CAD_GeoArcToBulge(arc, &points[0], &points[1], &bulge))
            return true;
        vertices[0].bulge = bulge;
        KtGePoly poly;
        poly.m_flags = KtGePoly::kHasVertexData;
        poly.m_count = 2;
        poly.m_points = points;
        poly.m_vertices = vertices;
        status = CAD_EntAddPoly(&add, &poly, nullptr, &property, &made);
    } else {
        status = CAD_EntAddArc(&add, &arc, nullptr, &property, &made);
    }
    if (made) {
        CAD_TrimRender(dwg, made);
        return true;
    }
    // With no entity made, only the error bit counts as failure; any other status lets the fillet
    // go through.
    return (KtStatusFlags(status) & CADMSG_ERROR) == 0;
}

} // namespace

// Finds the tangent point on a straight curve and moves *pick to the end of the segment that is to
// stay. Returns 0 for other curves or when the line misses the fillet circle, with *pick and
// *tangent untouched. A return of 1 means *tangent is set, but the pick may be unchanged.
int CAD_FilletKeepEnd(KtDwg* dwg, KtDbEntity* entity, int segment, KtGePoint3d* pick, const KtGeCircArc2d& arc,
    int bothStraight, const KtGePoint3d& corner, KtGePoint3d* tangent)
{
    if (!dwg || !entity || !pick || !tangent)
        return 0;
    Curve c;
    if (!readCurve(dwg, entity, segment, &c) || c.kind != kStraight)
        return 0;
    KtGePoint3d a, b;
    // Only the number of crossings is used. Near tangency rounding can split the contact into two
    // close points, while the foot of the perpendicular is always one.
    if (CAD_GeoIntersectLineCircle(c.seg, KtGeCircArc2d(arc.Center(), arc.Radius()), &a, &b) <= 0)
        return 0;
    // The line touches the fillet circle at the foot from its centre.
    KtGePoint3d t = footOn(c.seg, KtGePoint3d(arc.Center()));
    *tangent = t;
    // The tangent point lies beyond the segment, which has to be extended rather than cut, so no
    // end needs choosing.
    if (!CAD_GeoIsPointOnSeg(t, c.seg))
        return 1;
    const KtGePoint3d s(c.seg.startPoint());
    const KtGePoint3d e(c.seg.endPoint());
    if (bothStraight) {
        // A fillet of no size sits on the corner itself: nothing tells
        // which end stays but the pick, which stays as it is.
        if (dist2d(corner, t) < kGeoZero)
            return 1;
        // The end on the far side of the tangent point from the corner is kept. With the corner at
        // (0, 0), t = (2, 0) and a segment from (10, 0) to (0, 0), both vectors point to the
        // corner; the start is 10 from it and 8 from t, so the start becomes the pick.
        const AcGeVector3d along(e.x - s.x, e.y - s.y, 0.0);
        const AcGeVector3d towards(corner.x - t.x, corner.y - t.y, 0.0);
        if (along.isCodirectionalTo(towards, AcGeContext::gTol))
            *pick = dist2d(s, corner) > dist2d(s, t) ? s : e;
        else
            *pick = dist2d(e, corner) > dist2d(e, t) ? e : s;
        return 1;
    }
    const KtGePoint3d centre(arc.Center());
    // Next to a curved partner there is no corner to go by. Instead the end that the fillet's
    // centre sees outside the arc's span is the one to keep.
    const bool sOff = CAD_GeoIsAngleOffArc(arc, KtGeAngle::Normal(direction(centre, s))) != 0;
    const bool eOff = CAD_GeoIsAngleOffArc(arc, KtGeAngle::Normal(direction(centre, e))) != 0;
    // With both ends off the span, or neither, the pick's side stays.
    if (sOff != eOff)
        *pick = sOff ? s : e;
    return 1;
}

int CAD_TrimFilletMath(KtDwg* dwg, KtDbEntity** first, int firstSegment, KtDbEntity** second, int secondSegment,
    KtGePoint3d* pick1, KtGePoint3d* pick2)
{
    // Checked before the pass is opened, so this return has nothing to undo.
    if (!dwg || !first || !second || !*first || !*second || !pick1 || !pick2)
        return 0;
    KtTrimPass pass(dwg);
    KtTrimHeld held1(dwg, first);
    KtTrimHeld held2(dwg, second);
    // CAD_FilletKeepEnd overwrites the caller's picks, so the originals are kept for the failure
    // path.
    const KtGePoint3d givenPick1 = *pick1;
    const KtGePoint3d givenPick2 = *pick2;
    // Undoes everything in one place: the pass, the two entity pointers and the picks. Every
    // failure after this point must use it, except the polyline case below, which has closed the
    // pass itself.
    auto failed = [&]() {
        pass.Fail();
        held1.Restore();
        held2.Restore();
        *pick1 = givenPick1;
        *pick2 = givenPick2;
        return 0;
    };
    if (!pass.CanRollBack() || !CAD_TrimPairAllowed(*first, *second))
        return failed();
    const double r = dwg->FilletRadius();
    KtCmdHost& host = KtGetCmdHost();
    const bool ctrl = host.IsCtrlDown();
    const bool shift = host.IsShiftDown();
    Curve c1, c2;
    if (!readCurve(dwg, *first, firstSegment, &c1) || !readCurve(dwg, *second, secondSegment, &c2))
        return failed();
    KtGeCircArc2d arc;
    KtGePoint3d corner(0.0, 0.0, 0.0);
    if (!solvePair(c1, c2, *pick1, *pick2, r, shift, &arc, &corner))
        return failed();
    // The solvers may return either side of the circle. The arc is flipped whenever its size
    // disagrees with ctrl: 270 degrees without ctrl becomes 90, and 90 with ctrl becomes 270. This
    // must come before trimming, since the end choice depends on the arc's span. Exactly half a
    // turn does not count as major.
    const bool major = double(arc.IncludedAng()) > KtGeAngle::kPi;
    if (ctrl != major)
        arc.SetToComplement();

    if (isPolyType(c1.type) && *first == *second) {
        if (filletInPoly(pass, *first, firstSegment, secondSegment, c1, c2, arc))
            return 1;
        // The pass was already failed inside filletInPoly and the picks have not been changed yet,
        // so only the held entities need restoring.
        held1.Restore();
        held2.Restore();
        return 0;
    }

    KtGePoint3dArray list1, list2;
    bool useList1 = false, useList2 = false;
    // With shift down the kept ends are not worked out, so the picks go to the trim as given and
    // both cuts use touchingPoint.
    if (!shift) {
        const int bothStraight = c1.kind == kStraight && c2.kind == kStraight ? 1 : 0;
        KtGePoint3d t;
        if (CAD_FilletKeepEnd(dwg, *first, firstSegment, pick1, arc, bothStraight, corner, &t)) {
            list1.Add(t);
            useList1 = true;
        }
        if (CAD_FilletKeepEnd(dwg, *second, secondSegment, pick2, arc, bothStraight, corner, &t)) {
            list2.Add(t);
            useList2 = true;
        }
    }
    // A curve without its kept end is cut where the fillet touches it: the
    // touching point is the one crossing of the two carriers, handed over
    // so that no rounding loses it or makes it two.
    if (!useList1) {
        list1.Add(touchingPoint(c1, arc));
        useList1 = true;
    }
    if (!useList2) {
        list2.Add(touchingPoint(c2, arc));
        useList2 = true;
    }
    // Read before the trims, which take the entity pointers by address and may change them. The
    // fillet takes its properties from the first picked entity.
    const KtProperty property = CAD_TrimSourceProperty(*first);
    if (!CAD_TrimToArc(dwg, arc, first, firstSegment, *pick1, useList1 ? &list1 : nullptr) || !*first)
        return failed();
    // By now the first entity is already trimmed, so a failure here has to roll that back too.
    if (!CAD_TrimToArc(dwg, arc, second, secondSegment, *pick2, useList2 ? &list2 : nullptr) || !*second)
        return failed();
    // Uses the types read at the start rather than the entities, which the trims may have
    // replaced. Two polylines get a polyline fillet; any other pair gets an arc.
    const bool bothPolys = CAD_EntGetTypeClass(nullptr, c1.type) == kPolylineClass &&
        CAD_EntGetTypeClass(nullptr, c2.type) == kPolylineClass;
    if (!addFillet(dwg, bothPolys, arc, property))
        return failed();
    return pass.Commit();
}
