/*
 * Finds where entities near the cursor cross by reducing each to one curve, a segment or an
 * elliptical arc, and crossing those. LocalCurve takes the curve in the entity's own coordinates,
 * Place carries it to world, FullCrossings crosses the extended curves, and Cross picks the
 * candidate nearer the start point and grades it. The one-step snap tries pairs of entities and
 * accepts only crossings on both pieces. The two-point snap parks its first curve in g_held while
 * a nested point command runs, so that the same function, called again from inside, can cross it
 * with the second entity.
 */
#include "core/edit/CAD_SnapIntersect.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtCmd_GetXYZ_SnapI2.h"
#include "core/edit/KtSnapShapes.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtHit.h"
#include "core/geomops/CAD_Geo.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

using namespace kt_snap_shapes;
using kt_curves::IsFinite;

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// A crossing computed from the full curves lies on a piece within this.
constexpr double kOnPiece = 1e-6;
// The prompt of the second pick, "Snap intersect - Select 2nd Entity".
constexpr unsigned kPromptSecondEntity = 50098;

// Takes a world point back into an entity's own coordinates by the inverse of its placement; a
// null placement stands for the identity and returns the point as it is.
KtGePoint3d Unmapped(const KtGeMatrix3d* m, const KtGePoint3d& p)
{
    if (!m)
        return p;
    AcGePoint3d q(p.x, p.y, p.z);
    q.transformBy(m->inverse());
    return KtGePoint3d(q.x, q.y, q.z);
}

// The world size of a pixel of the active view, for the segment picks that
// have no view of their own.
KtGeEllipArc3d CircularArc(const KtGePoint3d& centre, double radius, double start, double end)
{
    // Equal radii along the world x and y axes make this a plan circle, with angles counted from
    // +x. It is stored as an elliptical arc so that one field of KtSnapCurve serves circles and
    // ellipses alike.
    KtGeEllipArc3d arc(AcGePoint3d(centre.x, centre.y, centre.z), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                       radius, radius, start, end);
    return arc;
}

// An arc or circle in its own plane, which a 3D program may have tilted:
// its angles count from the plane's reference direction.
KtGeEllipArc3d CircularArc(const AcGeCircArc3d& plane, double start, double end)
{
    // Normal cross reference direction completes a right-handed frame, so the angles run
    // counter-clockwise about the arc's own normal. With the operands swapped, start and end would
    // sweep the mirrored side.
    const AcGeVector3d x = plane.refVec(), y = plane.normal().crossProduct(x);
    return KtGeEllipArc3d(plane.center(), x, y, plane.radius(), plane.radius(), start, end);
}

// A circular arc given as an elliptical one, as a circle of the plan.
KtGeCircArc2d Circle2d(const KtGeEllipArc3d& arc)
{
    // The height is dropped here, so FullCrossings writes the centre's z back into the points it
    // gets from the plan computations.
    return KtGeCircArc2d(AcGePoint2d(arc.center().x, arc.center().y), arc.majorRadius());
}

// Tells whether the arc can go through the plan's circle formulas: its radii must agree and its
// normal must be parallel to z, pointing either up or down. The radius tolerance grows with size:
// at radius 100 the two may differ by 1e-6 * 101, about 0.0001. Anything else takes the general
// ellipse route.
bool PlanCircle(const KtGeEllipArc3d& arc)
{
    return std::fabs(arc.majorRadius() - arc.minorRadius()) <= kOnPiece * (1 + arc.majorRadius()) &&
           std::fabs(arc.normal().z) > 1 - 1e-12;
}

// Tests against the bounded piece, not its extension. The crossings come from whole lines and
// whole ellipses, so this is what separates a crossing on the drawn part from one beyond it.
bool OnPiece(const KtSnapCurve& c, const KtGePoint3d& p)
{
    const AcGeTol tol(kOnPiece, kOnPiece);
    const AcGePoint3d q(p.x, p.y, p.z);
    return c.form == kSnapCurveLine ? c.line.isOn(q, tol) : c.arc.isOn(q, tol);
}

// The snap curve of entity near point in the entity's own coordinates.
int LocalCurve(KtDbEntity* entity, const KtGePoint3d& near, int skip, int* taken, KtSnapCurve& curve)
{
    // The kind selects the branch and the cast then confirms the class, so an entity whose kind
    // and class disagree yields 0 instead of a null access. Only the poly branch uses near, skip
    // and taken; the other kinds have a single curve.
    const int kind = entity->GetTYPE();
    if (kind == kKindLine) {
        auto* line = dynamic_cast<KtDbLine*>(entity);
        if (!line)
            return 0;
        curve.form = kSnapCurveLine;
        curve.line = AcGeLineSeg3d(line->startPoint(), line->endPoint());
        return 1;
    }
    if (kind == kKindArc) {
        auto* arc = dynamic_cast<KtDbArc*>(entity);
        if (!arc)
            return 0;
        // Angles as a file gave them may be many turns out or no numbers.
        KtGeAngle start = arc->startAngle(), end = arc->endAngle();
        if (!std::isfinite(double(start)) || !std::isfinite(double(end)))
            return 0;
        // Must follow the finiteness test above, since turning angles into range has no meaning
        // for an infinity or a NaN.
        KtGeAngle::NormalizeStartEnd(start, end);
        AcGeCircArc3d plane;
        arc->GetARC(plane);
        curve.form = kSnapCurveArc;
        curve.arc = CircularArc(plane, double(start), double(end));
        return 1;
    }
    if (kind == kKindCircle) {
        auto* circle = dynamic_cast<KtDbCircle*>(entity);
        if (!circle)
            return 0;
        AcGeCircArc3d plane;
        circle->GetCIRCLE(plane);
        curve.form = kSnapCurveArc;
        curve.arc = CircularArc(plane, 0.0, kTwoPi);
        return 1;
    }
    if (kind == kKindEllipse) {
        auto* ellipse = dynamic_cast<KtDbEllipse*>(entity);
        KtGeEllipArc3d arc;
        if (!ellipse || ellipse->get(arc) != KT_STATUS_OK)
            return 0;
        curve.form = kSnapCurveArc;
        curve.arc = arc;
        return 1;
    }
    if (IsPoly(kind)) {
        KtGePoint3d start, end;
        double bulge = 0;
        // The segment is picked in the drawing of the active view, as no view is passed in here.
        // The pick leaves out segment skip, which lets a polyline be crossed with another of its
        // own segments.
        int index = kPolySegNone;
        if (!CAD_EntPickPolySeg(KtSnapDrawing(KtGetCmdHost().ActiveView()), &near, entity, &index, &start, &end, &bulge,
                                skip))
            return 0;
        // Reported before the bulge is converted, so taken may already hold an index when the arc
        // conversion below fails and the answer is 0.
        if (taken)
            *taken = index;
        if (std::fabs(bulge) > kGeoZero) {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(start, end, bulge, &arc) != KT_STATUS_OK)
                return 0;
            curve.form = kSnapCurveArc;
            // The bulge arc is computed in the plan only; the segment's start supplies its height.
            curve.arc = CircularArc(KtGePoint3d(arc.Center().x, arc.Center().y, start.z), arc.Radius(),
                                    double(arc.StartAng()), double(arc.EndAng()));
            return 1;
        }
        curve.form = kSnapCurveLine;
        curve.line = AcGeLineSeg3d(start, end);
        return 1;
    }
    return 0;
}

// Moves a curve from the entity's coordinates to world in place. Curves must be placed before they
// are crossed, because Cross compares both in one coordinate system.
void Place(KtSnapCurve& curve, const KtGeMatrix3d* placement)
{
    if (!placement)
        return;
    if (curve.form == kSnapCurveLine)
        curve.line.transformBy(*placement);
    else
        curve.arc.transformBy(*placement);
}

// The crossings of the full curves of a and b (at most two); for two
// segments the position code of the line crossing instead of a count.
int FullCrossings(const KtSnapCurve& a, const KtSnapCurve& b, std::vector<KtGePoint3d>& out, unsigned& code)
{
    code = 0;
    out.clear();
    if (a.form == kSnapCurveLine && b.form == kSnapCurveLine) {
        KtGePoint3d p;
        code = CAD_GeoIntersectSegs(a.line, b.line, &p);
        if (code) {
            // The height of the crossing is taken from the first segment, so the order of a and b
            // decides z when the two lie at different heights.
            p.z = a.line.startPoint().z;
            out.push_back(p);
        }
        return static_cast<int>(out.size());
    }
    if (a.form != b.form) {
        const AcGeLineSeg3d& line = a.form == kSnapCurveLine ? a.line : b.line;
        const KtGeEllipArc3d& arc = a.form == kSnapCurveLine ? b.arc : a.arc;
        if (PlanCircle(arc)) {
            KtGePoint3d p1, p2;
            const int n = CAD_GeoIntersectLineCircle(line, Circle2d(arc), &p1, &p2);
            // Both heights are set before the count is looked at; a point that was not found is
            // simply not added below.
            p1.z = p2.z = arc.center().z;
            if (n >= 1)
                out.push_back(p1);
            if (n >= 2)
                out.push_back(p2);
        } else {
            int count = 0;
            AcGePoint3d p1, p2;
            // The line runs on past both ends of the segment and WholeEllipse closes the arc, so
            // crossings outside the drawn pieces are found too. Cross sorts them out later with
            // OnPiece.
            const AcGeLine3d infinite(line.startPoint(), line.endPoint() - line.startPoint());
            if (WholeEllipse(arc).intersectWith(infinite, count, p1, p2)) {
                if (count >= 1)
                    out.emplace_back(p1.x, p1.y, p1.z);
                if (count >= 2)
                    out.emplace_back(p2.x, p2.y, p2.z);
            }
        }
        return static_cast<int>(out.size());
    }
    if (PlanCircle(a.arc) && PlanCircle(b.arc)) {
        KtGePoint3d p1, p2;
        const int n = CAD_GeoIntersectCircles(Circle2d(a.arc), Circle2d(b.arc), &p1, &p2);
        p1.z = p2.z = a.arc.center().z;
        if (n >= 1)
            out.push_back(p1);
        if (n >= 2)
            out.push_back(p2);
        return static_cast<int>(out.size());
    }
    KtGePoint3dArray points;
    // Collecting stops at two points because Cross compares only the first two candidates.
    if (WholeEllipse(a.arc).intersectWith(WholeEllipse(b.arc), points))
        for (int i = 0; i < points.GetCount() && out.size() < 2; ++i)
            out.push_back(points[i]);
    return static_cast<int>(out.size());
}

// How far p lies from q for the choice between two crossings: along an
// ellipse, the shorter arc between them; otherwise straight.
double Apart(const KtSnapCurve& a, const KtSnapCurve& b, const KtGePoint3d& near, const KtGePoint3d& p)
{
    // The first of the two curves that is an arc but no plan circle sets the measure; with lines
    // and plan circles alone the straight distance is used.
    const KtSnapCurve* ellipse = a.form == kSnapCurveArc && !PlanCircle(a.arc) ? &a
                                 : b.form == kSnapCurveArc && !PlanCircle(b.arc) ? &b
                                                                                  : nullptr;
    if (ellipse) {
        const KtGeEllipArc3d whole = WholeEllipse(ellipse->arc);
        // The start point seldom lies on the ellipse, so it is first projected onto it to get a
        // parameter. The candidate already lies on the curve and needs no projection.
        const double from = whole.paramOf(whole.closestPointTo(AcGePoint3d(near.x, near.y, near.z)));
        return whole.minArcLength(from, whole.paramOf(AcGePoint3d(p.x, p.y, p.z)));
    }
    return near.distanceTo(p);
}

// The crossing of two placed curves nearest near, with the result code.
int Cross(const KtSnapCurve& a, const KtSnapCurve& b, KtGePoint3d& point)
{
    // On entry point is the place to search near, on success it becomes the crossing, and on 0 it
    // is left unchanged. Two segments return the position code of the segment computation as it
    // is; other pairs return kCrossOnBoth or 1.
    std::vector<KtGePoint3d> candidates;
    unsigned code = 0;
    if (!FullCrossings(a, b, candidates, code))
        return 0;
    if (a.form == kSnapCurveLine && b.form == kSnapCurveLine) {
        if (!IsFinite(candidates[0]))
            return 0;
        point = candidates[0];
        return static_cast<int>(code);
    }
    KtGePoint3d best = candidates[0];
    // The second candidate must be strictly nearer, so a tie keeps the first. For the line y = 0,
    // a circle of radius 10 about the origin and a start point of (9, 1), the candidate (10, 0) is
    // about 1.4 away and (-10, 0) about 19, so (10, 0) is taken.
    if (candidates.size() > 1 && Apart(a, b, point, candidates[1]) < Apart(a, b, point, candidates[0]))
        best = candidates[1];
    if (!IsFinite(best))
        return 0;
    point = best;
    return OnPiece(a, best) && OnPiece(b, best) ? kCrossOnBoth : 1;
}

// Crosses a placed curve with the second entity's piece near point.
int CrossEntity(const KtSnapCurve& first, KtDbEntity* second, KtGePoint3d& point, const KtGeMatrix3d* placement,
                int skip)
{
    // The first curve is already in world coordinates. The point is mapped into the second
    // entity's coordinates only to choose its piece, which is then placed in world before
    // crossing.
    if (!second || !IsFinite(point))
        return 0;
    KtSnapCurve piece;
    if (!LocalCurve(second, Unmapped(placement, point), skip, nullptr, piece))
        return 0;
    Place(piece, placement);
    return Cross(first, piece, point);
}

// The held first curve of the two-point intersection, while its nested
// pick runs.
struct HeldCurve {
    bool held = false;
    KtSnapCurve curve;
};
// Shared by the outer and the nested call of CAD_SnapTwoPointIntersection, which have no parameter
// in common to pass the curve through. There is one slot, so only one two-point pick can be under
// way at a time.
HeldCurve g_held;

// Lets the held curve go however the call ends.
class HeldCurveRelease {
public:
    HeldCurveRelease() = default;
    HeldCurveRelease(const HeldCurveRelease&) = delete;
    HeldCurveRelease& operator=(const HeldCurveRelease&) = delete;
    ~HeldCurveRelease() { g_held = HeldCurve(); }
};

} // namespace

int CAD_EntGetSnapCurve(KtDwg* /*drawing*/, KtDbEntity* entity, const KtGeMatrix3d* placement, KtSnapCurve& curve,
                        const KtGePoint3d& near, int skip, int* taken)
{
    if (!entity || !IsFinite(near))
        return 0;
    // Worked on as a local copy, so the caller's curve changes only when the whole call succeeds.
    KtSnapCurve local;
    if (!LocalCurve(entity, Unmapped(placement, near), skip, taken, local))
        return 0;
    Place(local, placement);
    curve = local;
    return 1;
}

int CAD_SnapIntersectLine(KtDwg* /*drawing*/, const AcGeLineSeg3d& line, KtDbEntity* second, KtGePoint3d& point,
                          const KtGeMatrix3d* placement, int skip)
{
    KtSnapCurve first;
    first.form = kSnapCurveLine;
    first.line = line;
    return CrossEntity(first, second, point, placement, skip);
}

int CAD_SnapIntersectArc(KtDwg* /*drawing*/, const KtGeEllipArc3d& arc, KtDbEntity* second, KtGePoint3d& point,
                         const KtGeMatrix3d* placement, int skip)
{
    KtSnapCurve first;
    first.form = kSnapCurveArc;
    first.arc = arc;
    return CrossEntity(first, second, point, placement, skip);
}

int CAD_IntersectEntities(KtView* view, KtDbEntity* first, const KtGeMatrix3d* firstPlacement, KtDbEntity* second,
                          const KtGeMatrix3d* secondPlacement, CPoint& device, KtGePoint3d& point)
{
    if (!view || !first || !second)
        return 0;
    KtDwg* dwg = KtSnapDrawing(view);
    KtSnapCurve curve;
    int taken = kPolySegNone;
    if (!CAD_EntGetSnapCurve(dwg, first, firstPlacement, curve, point, kPolySegNone, &taken))
        return 0;
    // An entity meets itself only at another of its segments.
    const int skip = first == second ? taken : kPolySegNone;
    // Without a segment index there is no other piece to cross with: a line, arc, circle or
    // ellipse does not cross itself.
    if (first == second && skip == kPolySegNone)
        return 0;
    KtGePoint3d crossing = point;
    const int found = curve.form == kSnapCurveLine
                          ? CAD_SnapIntersectLine(dwg, curve.line, second, crossing, secondPlacement, skip)
                          : CAD_SnapIntersectArc(dwg, curve.arc, second, crossing, secondPlacement, skip);
    // A crossing that lies only on an extension is refused here, unlike in the two-point snap,
    // which accepts it.
    if (found != kCrossOnBoth)
        return 0;
    CPoint at;
    if (!view->MapXYZ_WCtoDC(crossing, at, 0))
        return 0;
    // The outputs are written last, after the crossing has also been mapped to the screen, so a
    // failed call leaves point and device as they were.
    point = crossing;
    device = at;
    return 1;
}

int CAD_SnapIntersection(KtView* view, CPoint& device, KtGePoint3d& world, unsigned long /*flags*/)
{
    KtGePoint3d cursor;
    if (!view || !KtSnapPlainMapping(view, device, cursor))
        return 0;
    // Every entity under the cursor, newest first; a crossing is no place
    // to click through entities with Alt.
    KtHit picked;
    KtDbEntity* first = nullptr;
    if (CAD_FindEntity(view, &device, &first, kSnapIdIntersection, kPickHitFlags | KtHit::kCollect,
                       PickSearchFlags(0) | kFindNoCycling, &picked, 0) == kFindNoEntity)
        return 0;
    struct Taken {
        KtDbEntity* entity;
        KtGeMatrix3d placement;
    };
    std::vector<Taken> under;
    for (unsigned i = 0; i < picked.GetEntityCount(); ++i) {
        KtDbEntity* e = picked.GetEntity(static_cast<int>(i));
        Taken t{nullptr, KtGeMatrix3d()};
        // An insert or group is replaced by its member under the cursor, together with the
        // placement that takes that member to world; entities without a member in reach drop out.
        if (KtSnapMember(view, cursor, e, t.entity, t.placement))
            under.push_back(t);
    }
    // Squared pixels. A crossing must beat this start value to be taken, so one more than about
    // 46,340 pixels from the cursor is never accepted.
    std::int64_t best = 0x7FFFFFFF;
    bool found = false;
    CPoint bestDevice;
    KtGePoint3d bestWorld;
    auto tryPair = [&](const Taken& a, const Taken& b) {
        // Each pair starts again from the cursor, not from the previous pair's crossing, because
        // the start point decides which pieces and which candidate are chosen.
        CPoint d = device;
        KtGePoint3d p = cursor;
        if (!CAD_IntersectEntities(view, a.entity, &a.placement, b.entity, &b.placement, d, p))
            return;
        // Widened to 64 bits before subtracting, so distant device points do not overflow when
        // squared. A crossing 3 pixels across and 4 down gives 25.
        const std::int64_t dx = std::int64_t(d.x) - device.x, dy = std::int64_t(d.y) - device.y;
        const std::int64_t distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            bestDevice = d;
            bestWorld = p;
            found = true;
        }
    };
    if (under.size() >= 2) {
        // Each unordered pair is tried once. A distance of 0 means the crossing falls on the
        // cursor's own pixel, which no other pair can beat, so both loops end.
        for (std::size_t i = 0; i < under.size() && best >= 1; ++i)
            for (std::size_t j = i + 1; j < under.size() && best >= 1; ++j)
                tryPair(under[i], under[j]);
    } else if (under.size() == 1) {
        const int kind = under[0].entity->GetTYPE();
        // A polyline alone under the cursor is paired with itself; CAD_IntersectEntities then
        // skips the segment taken first and looks for a crossing with another one.
        if (kind == kKindPolyOpen || kind == kKindPolyClosed)
            tryPair(under[0], under[0]);
    }
    if (!found)
        return 0;
    device = bestDevice;
    world = bestWorld;
    return 1;
}

bool KtSnapHoldsFirstCurve(KtSnapCurve* curve)
{
    // When nothing is held, curve is left untouched and only the answer tells the caller so.
    if (curve && g_held.held)
        *curve = g_held.curve;
    return g_held.held;
}

int CAD_SnapTwoPointIntersection(KtView* view, CPoint& device, KtGePoint3d& world, unsigned long flags)
{
    // A mere mouse move must not open the nested pick, so hovering is refused until a first curve
    // is held. Inside that pick hovering is allowed, which lets the crossing show while the user
    // aims at the second entity.
    if ((flags & kSnapCallerHover) && !g_held.held)
        return 0;
    KtGePoint3d cursor;
    if (!view || !KtSnapPlainMapping(view, device, cursor))
        return 0;
    KtDbEntity* picked = nullptr;
    const unsigned search = PickSearchFlags(flags);
    if (CAD_FindEntity(view, &device, &picked, kSnapIdIntersection, kPickHitFlags, search, nullptr, 0) ==
            kFindNoEntity ||
        !picked)
        return 0;
    KtDbEntity* entity = nullptr;
    KtGeMatrix3d placement;
    if (!KtSnapMember(view, cursor, picked, entity, placement))
        return 0;
    KtDwg* dwg = KtSnapDrawing(view);

    if (g_held.held) {
        // Inside the nested pick: the held curve against this entity, also
        // where only their extensions cross.
        KtGePoint3d crossing = cursor;
        const int found = g_held.curve.form == kSnapCurveLine
                              ? CAD_SnapIntersectLine(dwg, g_held.curve.line, entity, crossing, &placement, kPolySegNone)
                              : CAD_SnapIntersectArc(dwg, g_held.curve.arc, entity, crossing, &placement, kPolySegNone);
        CPoint at;
        if (!found || !view->MapXYZ_WCtoDC(crossing, at, 0))
            return 0;
        world = crossing;
        device = at;
        // Passes on the grade of the crossing, so a caller can tell kCrossOnBoth from a crossing
        // of extensions. This branch only reads g_held; the outer call owns its release.
        return found;
    }

    KtSnapCurve curve;
    if (!CAD_EntGetSnapCurve(dwg, entity, &placement, curve, cursor, kPolySegNone, nullptr))
        return 0;
    // Declared before the curve is held, so every return below clears g_held. A curve left behind
    // would make the next snap act as if a second entity were being picked.
    const HeldCurveRelease release;
    g_held.held = true;
    g_held.curve = curve;
    KtGePoint3d point = cursor;
    // While this call runs, the snap can re-enter this function and take the held branch above;
    // the point that comes back is the chosen crossing.
    const KtStatus status = CAD_UserGetXYZ(kSnapIdIntersection, view, new KtCmd_GetXYZ_SnapI2(), kPromptSecondEntity,
                                           &point, 1, kGetWait);
    if (status != KT_STATUS_OK || !IsFinite(point))
        return 0;
    world = point;
    CPoint at;
    // A point that cannot be mapped to the screen still counts: world is set and device keeps the
    // position it came with.
    if (view->MapXYZ_WCtoDC(point, at, 0))
        device = at;
    return 1;
}
