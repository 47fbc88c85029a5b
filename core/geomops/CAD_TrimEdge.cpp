// The edge engine: trim and extend a target to a boundary's carrier.
#include "core/geomops/CAD_TrimEdge.h"

#include <cmath>
#include <utility>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_Poly.h"
#include "core/geomops/CAD_TrimCut.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/geomops/CAD_TrimSubdivide.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeTol.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

// Trims or extends one target entity against one boundary shape, working on local geometry until
// the result is known to be finite. CAD_TrimEdgeMath reads a boundary entity and calls one of the
// CAD_TrimTo functions; these go through ToShape, which fills a Boundary, to Dispatch, which opens
// the KtTrimPass and reads the target by its type. The Pair helpers then collect crossings through
// the Cross helpers and let a cut rule change the local copy. Polylines continue in TrimPoly,
// which shares Dispatch's pass and Held. From the moment the target is erased from the screen,
// each failure has to go through the local fail step, so that the rollback and the caller's
// pointer stay in step.
constexpr double kTwoPi = 6.283185307179586;
// Bulges of smaller magnitude count as straight: 5e-7 gives the segment a line as carrier, 2e-6
// gives it a circle. Boundary and target segments use the same threshold.
constexpr double kBulgeZero = 1e-6;
constexpr std::uint32_t kRegularFlags = 0x300;

// The five boundary shapes; only the one the kind names is used.
enum class Shape { Line, Arc, Circle, EllipArc, Ellipse };
// Arc and Circle share the circle member, EllipArc and Ellipse the ellipse member. The crossing
// code treats the two of each pair alike, because it works on full carriers. Line alone gets a
// rule of its own later, in TrimPoly's choice of the moved end.
struct Boundary {
    Shape shape = Shape::Line;
    AcGeLineSeg3d line;
    KtGeCircArc2d circle;
    KtGeEllipArc3d ellipse;
};

// The target pointer held by the entity's id: after a rollback it names the
// target again (a rollback may have made it anew), or null when it is gone.
struct Held {
    // The slot is the caller's own pointer, so Restore changes what the caller sees. The id has to
    // be read before the first edit, and Restore is meant to run after pass.Fail, when the lookup
    // finds the restored entity.
    KtDbEntity** slot;
    std::uint32_t uid;
    const KtTrimPass* pass;
    void Restore() const { *slot = pass->Find(uid); }
};

// Compares within the global tolerance, since a cut rule's computed end point need not match the
// stored vertex bit for bit.
bool Equal(const AcGePoint3d& a, const AcGePoint3d& b) { return a.isEqualTo(b, AcGeContext::gTol); }

bool Finite(const AcGeLineSeg3d& line)
{
    return CAD_TrimIsFinite(KtGePoint3d(line.startPoint())) && CAD_TrimIsFinite(KtGePoint3d(line.endPoint()));
}

bool Finite(const KtGeCircArc2d& arc)
{
    return std::isfinite(arc.Center().x) && std::isfinite(arc.Center().y) && std::isfinite(arc.Radius())
        && std::isfinite(double(arc.StartAng())) && std::isfinite(double(arc.EndAng()));
}

bool Finite(const KtGeEllipArc3d& e)
{
    return CAD_TrimIsFinite(KtGePoint3d(e.center())) && std::isfinite(e.majorRadius())
        && std::isfinite(e.minorRadius()) && std::isfinite(e.startAng()) && std::isfinite(e.endAng());
}

// Opens the sweep to a full turn on a copy. An elliptical arc from 0 to a quarter turn then also
// yields a crossing at half a turn, which is what lets it be extended and not just shortened.
KtGeEllipArc3d Whole(const KtGeEllipArc3d& e)
{
    KtGeEllipArc3d whole(e);
    whole.setAngles(0.0, kTwoPi);
    return whole;
}

// Drops the arc's angles and places the circle in the plane z = 0 with its normal along Z, as the
// ellipse intersections take 3D curves.
AcGeCircArc3d Circle3d(const KtGeCircArc2d& c)
{
    return AcGeCircArc3d(AcGePoint3d(c.Center().x, c.Center().y, 0.0), AcGeVector3d::kZAxis, c.Radius());
}

// Takes the answer of an intersection call as the number of valid points: 0 adds nothing, 1 adds
// p1 alone, 2 adds both. The unused out-points never reach the list.
void Append(KtGePoint3dArray& points, int count, const KtGePoint3d& p1, const KtGePoint3d& p2)
{
    if (count >= 1)
        points.Add(p1);
    if (count >= 2)
        points.Add(p2);
}

// The crossings of the boundary's carrier with a target line's.
void CrossLine(const Boundary& b, const AcGeLineSeg3d& target, KtGePoint3dArray& points)
{
    KtGePoint3d p1, p2;
    switch (b.shape) {
    case Shape::Line:
        if (CAD_GeoIntersectSegs(b.line, target, &p1) != 0)
            points.Add(p1);
        break;
    case Shape::Arc:
    case Shape::Circle: Append(points, CAD_GeoIntersectLineCircle(target, b.circle, &p1, &p2), p1, p2); break;
    case Shape::EllipArc:
    case Shape::Ellipse: {
        int count = 0;
        AcGePoint3d q1, q2;
        // The target becomes an infinite line through its two ends. A target from (0,0) to (1,0)
        // and an ellipse that meets the x axis at 3 and 7 give both points, though neither lies on
        // the segment.
        if (Whole(b.ellipse).intersectWith(AcGeLine3d(target.startPoint(), target.endPoint()), count, q1, q2))
            Append(points, count, q1, q2);
        break;
    }
    }
}

// With a target circle (arc, circle, bulged segment).
void CrossCircle(const Boundary& b, const KtGeCircArc2d& target, KtGePoint3dArray& points)
{
    KtGePoint3d p1, p2;
    switch (b.shape) {
    case Shape::Line: Append(points, CAD_GeoIntersectLineCircle(b.line, target, &p1, &p2), p1, p2); break;
    case Shape::Arc:
    case Shape::Circle: Append(points, CAD_GeoIntersectCircles(b.circle, target, &p1, &p2), p1, p2); break;
    case Shape::EllipArc:
    // The ellipse intersection appends straight to the list, so no count has to be passed on here.
    case Shape::Ellipse: Whole(b.ellipse).intersectWith(Circle3d(target), points); break;
    }
}

// With a target ellipse.
void CrossEllipse(const Boundary& b, const KtGeEllipArc3d& target, KtGePoint3dArray& points)
{
    // The target's carrier is the full ellipse whatever its present sweep; the cut rule gets the
    // real arc later and decides what remains.
    const KtGeEllipArc3d whole = Whole(target);
    switch (b.shape) {
    case Shape::Line: {
        int count = 0;
        AcGePoint3d q1, q2;
        if (whole.intersectWith(AcGeLine3d(b.line.startPoint(), b.line.endPoint()), count, q1, q2))
            Append(points, count, q1, q2);
        break;
    }
    case Shape::Arc:
    case Shape::Circle: whole.intersectWith(Circle3d(b.circle), points); break;
    case Shape::EllipArc:
    case Shape::Ellipse: whole.intersectWith(Whole(b.ellipse), points); break;
    }
}

// The pair step: the fixed-point rule with a list that holds points, else
// the crossings (into the caller's empty list or a local one) and the
// general rule. False when there is no crossing.
template <class Target, class Cross, class Rule, class RuleAt>
bool Pair(Target& target, const KtGePoint3d& pick, KtGePoint3dArray* list, Cross cross, Rule rule, RuleAt ruleAt)
{
    // A list that already holds points skips the intersection, and its points are not tested here.
    // Callers therefore test the trimmed geometry again before they write it.
    if (list && list->GetSize() > 0) {
        ruleAt(target, pick, *list);
        return true;
    }
    KtGePoint3dArray local;
    // Crossings found for a caller's empty list stay in it, even when the write is refused later,
    // as the rollback does not touch the list. A second call with that list takes the fixed-point
    // branch.
    KtGePoint3dArray& points = list ? *list : local;
    cross(points);
    if (points.GetSize() == 0)
        return false;
    // One point that is not finite refuses the whole cut, since the rule chooses among the points
    // and could pick it.
    for (int i = 0; i < points.GetSize(); ++i)
        if (!CAD_TrimIsFinite(points[i]))
            return false;
    // The rule changes target in place. It has to run after cross, which reads the same object
    // through its captured reference and needs the uncut carrier.
    rule(target, pick, points);
    return true;
}

bool PairLine(const Boundary& b, AcGeLineSeg3d& line, const KtGePoint3d& pick, KtGePoint3dArray* list)
{
    return Pair(
        line, pick, list, [&](KtGePoint3dArray& pts) { CrossLine(b, line, pts); }, CAD_TrimCutLine,
        CAD_TrimCutLineAt);
}

bool PairArc(const Boundary& b, KtGeCircArc2d& arc, bool closed, const KtGePoint3d& pick, KtGePoint3dArray* list)
{
    // The closed flag picks the rules for a full circle over those for an arc with two ends.
    // TrimPoly passes false, as a bulged segment has a start and an end.
    const auto cross = [&](KtGePoint3dArray& pts) { CrossCircle(b, arc, pts); };
    if (closed)
        return Pair(arc, pick, list, cross, CAD_TrimCutCircle, CAD_TrimCutCircleAt);
    return Pair(arc, pick, list, cross, CAD_TrimCutArc, CAD_TrimCutArcAt);
}

bool PairEllipse(const Boundary& b, KtGeEllipArc3d& e, const KtGePoint3d& pick, KtGePoint3dArray* list)
{
    const auto cross = [&](KtGePoint3dArray& pts) { CrossEllipse(b, e, pts); };
    if (e.isClosed(AcGeContext::gTol))
        return Pair(e, pick, list, cross, CAD_TrimCutEllipse, CAD_TrimCutEllipseAt);
    return Pair(e, pick, list, cross, CAD_TrimCutEllipArc, CAD_TrimCutEllipArcAt);
}

// A closed polyline opened at the cut: one open polyline from or to S'/E'.
bool OpenClosed(KtTrimWorkPoly& copy, int i, const KtGePoint3d& s, const KtGePoint3d& e, double bulge, bool bulged)
{
    KtGePoly& poly = copy.Poly();
    const int n = static_cast<int>(poly.m_count);
    // An opened polygon needs one vertex more, because the vertex where it opens becomes both
    // first and last: 4 vertices turn into 5. TrimPoly reads the copy with room for exactly this
    // one.
    if (CAD_TrimWouldExceed(static_cast<std::int64_t>(n) + 1))
        return false;
    // The start stayed, so the end was cut. Opening at i is expected to put the cut segment last:
    // with n = 4 and i = 1 the order is V2, V3, V0, V1, V2, and the final V2 is replaced by E'.
    if (Equal(s, poly.m_points[i])) {
        if (!CAD_PolyOpenClosed(&poly, i, copy.Capacity()))
            return false;
        // The count is read again because opening has changed it. The bulge of the last segment
        // sits at its start vertex, m - 2.
        const int m = static_cast<int>(poly.m_count);
        poly.m_points[m - 1] = e;
        if (bulged)
            poly.m_vertices[m - 2].bulge = bulge;
    } else {
        // The start was cut, so the polygon opens one vertex earlier and the cut segment comes
        // first. With n = 4 and i = 2 the order is V2, V3, V0, V1, V2, and the first becomes S'.
        // For i = 0 the previous index wraps to n - 1.
        if (!CAD_PolyOpenClosed(&poly, i == 0 ? n - 1 : i - 1, copy.Capacity()))
            return false;
        poly.m_points[0] = s;
        if (bulged)
            poly.m_vertices[0].bulge = bulge;
    }
    // An opened polygon is no regular polygon any more.
    poly.m_flags &= ~kRegularFlags;
    return true;
}

// Works on one segment and then decides how the rest of the polyline follows: opened if closed, an
// end vertex moved, or split into two entities. Up to the erase a plain 0 is enough, since nothing
// has been changed.
int TrimPoly(KtDwg* dwg, const Boundary& b, KtDbEntity** target, int i, const KtGePoint3d& pick,
    KtGePoint3dArray* list, KtTrimPass& pass, Held& held)
{
    auto* entity = dynamic_cast<KtDbPoly*>(*target);
    if (!entity || entity->NumberHoles() != 0 || i < 0)
        return 0;
    AcGeLineSeg3d seg;
    double bulge = 0.0;
    if (!entity->GetSegment(i, seg, bulge) || !std::isfinite(bulge) || !Finite(seg))
        return 0;
    const bool bulged = std::fabs(bulge) >= kBulgeZero;
    KtGePoint3d s, e;
    double newBulge = bulge;
    if (!bulged) {
        if (!PairLine(b, seg, pick, list))
            return 0;
        s = seg.startPoint();
        e = seg.endPoint();
    } else {
        KtGeCircArc2d arc;
        // A bulge too short to make an arc is refused.
        if (CAD_GeoBulgeToArc(KtGePoint3d(seg.startPoint()), KtGePoint3d(seg.endPoint()), bulge, &arc) != KT_STATUS_OK)
            return 0;
        if (!PairArc(b, arc, false, pick, list))
            return 0;
        // newBulge goes in holding the segment's old bulge and comes back with the bulge that
        // belongs to the trimmed ends s and e.
        if (!CAD_GeoArcToBulgeOriented(arc, &s, &e, &newBulge))
            return 0;
    }
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e) || !std::isfinite(newBulge))
        return 0;

    // Taken before the first write, for the second piece if the polyline is split.
    const KtProperty property = CAD_TrimSourceProperty(entity);
    KtTrimWorkPoly copy;
    if (!copy.Read(entity, 1))
        return 0;
    KtGePoly& poly = copy.Poly();
    const int n = static_cast<int>(poly.m_count);
    if (i >= n)
        return 0;
    CAD_TrimErase(dwg, entity);
    KtDwgAddDrawing add(*dwg);
    // Writes as many vertices as record.m_count says. The splits below use this: they lower the
    // count, write the first part, then raise it again and shape the second part in the same
    // buffer.
    const auto write = [&](KtGePoly& record) {
        if (CAD_EntSetPoly(&add, entity, &record) != KT_STATUS_OK)
            return false;
        CAD_TrimRender(dwg, entity);
        return true;
    };
    const auto fail = [&] {
        pass.Fail();
        held.Restore();
        return 0;
    };

    if (poly.isClosed()) {
        if (!OpenClosed(copy, i, s, e, newBulge, bulged) || !write(poly))
            return fail();
        return pass.Commit();
    }
    // An open polyline of n vertices has segments 0 to n - 2, so the last vertex starts none.
    if (i + 1 >= n)
        return fail();
    // Finds which end the rule moved. Against a line the larger shift decides: for a segment from
    // (0,0) to (10,0) cut to (6,0), the end moved 4 and the start 0, so the end moved. Against the
    // other shapes a start still at V[i] means the same.
    const bool endMoved = b.shape == Shape::Line ? e.distanceTo(poly.m_points[i + 1]) > s.distanceTo(poly.m_points[i])
                                                 : Equal(s, poly.m_points[i]);
    if (endMoved) {
        // On the last segment nothing follows the cut, so moving the final vertex is enough, for
        // trimming and extending alike.
        if (n == i + 2) {
            poly.m_points[n - 1] = e;
            if (bulged)
                poly.m_vertices[n - 2].bulge = newBulge;
            if (!write(poly))
                return fail();
            return pass.Commit();
        }
        // The end still lies on its vertex, so there is nothing to split. The write and its redraw
        // are still needed because the entity was erased from the screen.
        if (Equal(e, poly.m_points[i + 1])) {
            if (!write(poly))
                return fail();
            return pass.Commit();
        }
        // Split: the entity keeps 0 .. i + 1 ending at E'; the rest from the
        // old V[i+1] becomes a new polyline.
        const KtGePoint3d old = poly.m_points[i + 1];
        const double oldBulge = poly.m_vertices[i].bulge;
        poly.m_points[i + 1] = e;
        if (bulged)
            poly.m_vertices[i].bulge = newBulge;
        // With n = 5 and i = 1 the entity keeps V0, V1, E'. The count then returns to 5, V2 is put
        // back, and truncating at 2 leaves V2, V3, V4 for the new polyline; the stretch from E' to
        // V2 is gone.
        poly.m_count = static_cast<std::uint32_t>(i + 2);
        if (!write(poly))
            return fail();
        poly.m_count = static_cast<std::uint32_t>(n);
        poly.m_points[i + 1] = old;
        poly.m_vertices[i].bulge = oldBulge;
        if (!CAD_PolyTruncate(&poly, i + 1, true))
            return fail();
    } else {
        // The first segment has nothing before it, so the start vertex moves and no second entity
        // arises.
        if (i == 0) {
            poly.m_points[0] = s;
            if (bulged)
                poly.m_vertices[0].bulge = newBulge;
            if (!write(poly))
                return fail();
            return pass.Commit();
        }
        // Split: the entity keeps 0 .. i; the rest from S' is new.
        poly.m_count = static_cast<std::uint32_t>(i + 1);
        if (!write(poly))
            return fail();
        // With n = 5 and i = 2 the entity has kept V0, V1, V2, and the new polyline becomes S',
        // V3, V4. The stretch from V2 to S' is the part removed.
        poly.m_count = static_cast<std::uint32_t>(n);
        poly.m_points[i] = s;
        if (bulged)
            poly.m_vertices[i].bulge = newBulge;
        if (!CAD_PolyTruncate(&poly, i, true))
            return fail();
    }
    KtDbEntity* piece = nullptr;
    // The entity has already been shortened here, so a failed add has to roll back that write too.
    // The caller's pointer moves to the new piece only after the add has succeeded.
    if (CAD_EntAddPoly(&add, &poly, nullptr, &property, &piece) != KT_STATUS_OK || !piece)
        return fail();
    CAD_TrimRender(dwg, piece);
    *target = piece;
    return pass.Commit();
}

int Dispatch(KtDwg* dwg, const Boundary& b, KtDbEntity** target, int segment, const AcGePoint3d& at,
    KtGePoint3dArray* list)
{
    if (!dwg || !target || !*target)
        return 0;
    const KtGePoint3d pick(at);
    if (!CAD_TrimIsFinite(pick))
        return 0;
    KtTrimPass pass(dwg);
    // Checked before the first edit: without a valid undo state a later failure could not be
    // undone.
    if (!pass.CanRollBack())
        return 0;
    Held held{target, (*target)->GetUID(), &pass};
    KtDbEntity* entity = *target;
    KtDwgAddDrawing add(*dwg);
    const auto fail = [&] {
        pass.Fail();
        held.Restore();
        return 0;
    };
    switch (CAD_EntGetType(entity)) {
    case kTrimTypeLine: {
        AcGeLineSeg3d line;
        // The order of the tests matters: the geometry is checked as read, changed by the rule,
        // then checked as the result. A plain return is enough here, as the pass closes itself in
        // its destructor.
        if (CAD_EntGetLine(&add, entity, &line) != KT_STATUS_OK || !Finite(line) || !PairLine(b, line, pick, list)
            || !Finite(line))
            return 0;
        CAD_TrimErase(dwg, entity);
        if (CAD_EntSetLine(&add, entity, &line) != KT_STATUS_OK)
            return fail();
        CAD_TrimRender(dwg, entity);
        return pass.Commit();
    }
    case kTrimTypeArc: {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&add, entity, &arc) != KT_STATUS_OK || !Finite(arc)
            || !PairArc(b, arc, arc.IsClosed(), pick, list) || !Finite(arc))
            return 0;
        CAD_TrimErase(dwg, entity);
        if (CAD_EntSetArc(&add, entity, &arc) != KT_STATUS_OK)
            return fail();
        CAD_TrimRender(dwg, entity);
        return pass.Commit();
    }
    case kTrimTypeCircle: {
        // Has to be read before Delete below, because the new arc takes its properties from the
        // circle.
        const KtProperty property = CAD_TrimSourceProperty(entity);
        KtGeCircArc2d arc;
        if (CAD_EntGetCircle(&add, entity, &arc) != KT_STATUS_OK)
            return 0;
        // Gives the circle a defined sweep of one full turn before the finite test and the circle
        // rule read its angles.
        arc.SetAngles(0.0, kTwoPi);
        if (!Finite(arc) || !PairArc(b, arc, true, pick, list) || !Finite(arc))
            return 0;
        CAD_TrimErase(dwg, entity);
        // A cut circle is an arc, another entity type, so it is replaced and not rewritten. If
        // adding the arc fails, the rollback brings the circle back and Held finds it by its id.
        entity->Delete(0);
        KtDbEntity* added = nullptr;
        if (CAD_EntAddArc(&add, &arc, nullptr, &property, &added) != KT_STATUS_OK || !added)
            return fail();
        *target = added;
        CAD_TrimRender(dwg, added);
        return pass.Commit();
    }
    case kTrimTypeEllipse: {
        KtGeEllipArc3d ellipse;
        if (CAD_EntGetEllipse(&add, entity, &ellipse) != KT_STATUS_OK || !Finite(ellipse)
            || !PairEllipse(b, ellipse, pick, list) || !Finite(ellipse))
            return 0;
        CAD_TrimErase(dwg, entity);
        if (CAD_EntSetEllipse(&add, entity, &ellipse) != KT_STATUS_OK)
            return fail();
        CAD_TrimRender(dwg, entity);
        return pass.Commit();
    }
    case kTrimTypePolyline:
    case kTrimTypePolyRegular:
    case kTrimTypePolyIrregular: return TrimPoly(dwg, b, target, segment, pick, list, pass, held);
    default: return 0;
    }
}

// The boundary of the shape, its geometry in the member slot; nothing is
// done to a boundary that is not finite.
template <class Geometry>
int ToShape(KtDwg* dwg, Shape shape, Geometry Boundary::*slot, const Geometry& boundary, KtDbEntity** target,
    int segment, const AcGePoint3d& pick, KtGePoint3dArray* list)
{
    // Tested before Dispatch, so no pass is opened for a boundary that cannot be used.
    if (!Finite(boundary))
        return 0;
    Boundary b;
    b.shape = shape;
    // Shape and slot have to agree: the Cross helpers choose the member by shape and would
    // otherwise read one left at its default.
    b.*slot = boundary;
    return Dispatch(dwg, b, target, segment, pick, list);
}

} // namespace

int CAD_TrimToLine(KtDwg* dwg, const AcGeLineSeg3d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points)
{
    return ToShape(dwg, Shape::Line, &Boundary::line, boundary, target, targetSegment, pick, points);
}

int CAD_TrimToArc(KtDwg* dwg, const KtGeCircArc2d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points)
{
    return ToShape(dwg, Shape::Arc, &Boundary::circle, boundary, target, targetSegment, pick, points);
}

int CAD_TrimToCircle(KtDwg* dwg, const KtGeCircArc2d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points)
{
    return ToShape(dwg, Shape::Circle, &Boundary::circle, boundary, target, targetSegment, pick, points);
}

int CAD_TrimToEllipArc(KtDwg* dwg, const KtGeEllipArc3d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points)
{
    return ToShape(dwg, Shape::EllipArc, &Boundary::ellipse, boundary, target, targetSegment, pick, points);
}

int CAD_TrimToEllipse(KtDwg* dwg, const KtGeEllipArc3d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points)
{
    return ToShape(dwg, Shape::Ellipse, &Boundary::ellipse, boundary, target, targetSegment, pick, points);
}

// Reads the boundary into local geometry before the target is touched, so later edits cannot shift
// the boundary during the cut.
int CAD_TrimEdgeMath(KtDwg* dwg, KtDbEntity* boundary, int boundarySegment, KtDbEntity** target,
    int targetSegment, const AcGePoint3d& pick, KtGePoint3dArray* points)
{
    if (!dwg || !boundary || !target || !*target)
        return 0;
    KtDwgAddDrawing add(*dwg);
    switch (CAD_EntGetType(boundary)) {
    case kTrimTypeLine: {
        if (*target == boundary)
            return 0;
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&add, boundary, &line) != KT_STATUS_OK)
            return 0;
        return CAD_TrimToLine(dwg, line, target, targetSegment, pick, points);
    }
    case kTrimTypeArc: {
        if (*target == boundary)
            return 0;
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&add, boundary, &arc) != KT_STATUS_OK)
            return 0;
        // A closed arc is passed on as a circle, though both lead to the same full carrier.
        if (arc.IsClosed())
            return CAD_TrimToCircle(dwg, arc, target, targetSegment, pick, points);
        return CAD_TrimToArc(dwg, arc, target, targetSegment, pick, points);
    }
    case kTrimTypeCircle: {
        if (*target == boundary)
            return 0;
        KtGeCircArc2d circle;
        if (CAD_EntGetCircle(&add, boundary, &circle) != KT_STATUS_OK)
            return 0;
        circle.SetAngles(0.0, kTwoPi);
        return CAD_TrimToCircle(dwg, circle, target, targetSegment, pick, points);
    }
    case kTrimTypePolyline:
    case kTrimTypePolyRegular:
    case kTrimTypePolyIrregular: {
        // Unlike the other types, a polyline may be its own boundary: one of its segments can cut
        // another, as the segment is copied out first.
        auto* poly = dynamic_cast<KtDbPoly*>(boundary);
        AcGeLineSeg3d seg;
        double bulge = 0.0;
        if (!poly || boundarySegment < 0 || !poly->GetSegment(boundarySegment, seg, bulge) || !std::isfinite(bulge))
            return 0;
        if (std::fabs(bulge) < kBulgeZero)
            return CAD_TrimToLine(dwg, seg, target, targetSegment, pick, points);
        KtGeCircArc2d arc;
        if (CAD_GeoBulgeToArc(KtGePoint3d(seg.startPoint()), KtGePoint3d(seg.endPoint()), bulge, &arc) != KT_STATUS_OK)
            return 0;
        return CAD_TrimToArc(dwg, arc, target, targetSegment, pick, points);
    }
    case kTrimTypeEllipse: {
        if (*target == boundary)
            return 0;
        KtGeEllipArc3d ellipse;
        if (CAD_EntGetEllipse(&add, boundary, &ellipse) != KT_STATUS_OK)
            return 0;
        if (ellipse.isClosed(AcGeContext::gTol))
            return CAD_TrimToEllipse(dwg, ellipse, target, targetSegment, pick, points);
        return CAD_TrimToEllipArc(dwg, ellipse, target, targetSegment, pick, points);
    }
    default: return 0;
    }
}
