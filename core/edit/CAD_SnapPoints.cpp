#include "core/edit/CAD_SnapPoints.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/commands/CAD_Lock.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtSnapShapes.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtSnap.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoCurveWalk.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

using namespace kt_snap_shapes;
using kt_curves::IsFinite;

// A curve is snapped to on its flattened points: a fitted curve at depth 10
// with pieces down to 0.03, a spline with its drawing's points per span (as
// many as a new drawing has without one).
constexpr int kSnapFitDepth = 10;
constexpr double kSnapFitMinLength = 0.03;
constexpr int kSnapSplineFactor = 8;
// Farther than any segment.
constexpr double kFarAway = 1e20;

// The drawing's spline points per span; as the curve is drawn, at least 1.
int SplineFactor(const KtDwg* drawing)
{
    const std::int64_t factor = drawing ? std::int64_t(drawing->SplineSegments()) : kSnapSplineFactor;
    return static_cast<int>(std::clamp<std::int64_t>(factor, 1, 0x7FFFFFFF));
}

// The message-line flags of "No Previous Point".
constexpr unsigned kMsgLine = 0x1610;

// Inserts inside inserts deeper than this are not looked into.
constexpr int kMaxMemberDepth = 32;

// The jump's parameter may pass its ends by this much.
constexpr double kJumpSlack = 1e-12;
constexpr double kTwoPi = KtGeAngle::kTwoPi;

bool IsCornered(int kind)
{
    return kind == kKindObject || kind == kKindPicture || kind == kKindViewport || kind == kKindCornered;
}

double Dist2(const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
double Dist3(const KtGePoint3d& a, const KtGePoint3d& b)
{
    const double dz = a.z - b.z;
    return Dist2(a, b) + dz * dz;
}

KtGePoint3d Mapped(const KtGeMatrix3d& m, const KtGePoint3d& p)
{
    AcGePoint3d q(p.x, p.y, p.z);
    q.transformBy(m);
    return KtGePoint3d(q.x, q.y, q.z);
}

// The angle a brought into [from, from + 2pi).
double Turned(double a, double from)
{
    double d = std::fmod(a - from, kTwoPi);
    if (d < 0)
        d += kTwoPi;
    return from + d;
}

// A circle or a counter-clockwise arc in the xy plane at height z.
struct Circle {
    KtGePoint3d centre;
    double radius = 0;
    double start = 0;
    double sweep = kTwoPi; // in (0, 2pi]; 2pi for a full circle
    bool full = true;

    KtGePoint3d At(double a) const
    {
        return KtGePoint3d(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), centre.z);
    }
    KtGePoint3d StartPoint() const { return At(start); }
    KtGePoint3d EndPoint() const { return At(start + sweep); }
    double AngleOf(const KtGePoint3d& p) const { return std::atan2(p.y - centre.y, p.x - centre.x); }
    bool Covers(double a) const { return full || Turned(a, start) - start <= sweep + 1e-12; }
    KtGeCircArc2d Arc2d() const
    {
        if (full)
            return KtGeCircArc2d(AcGePoint2d(centre.x, centre.y), radius);
        return KtGeCircArc2d(AcGePoint2d(centre.x, centre.y), radius, KtGeAngle(start), KtGeAngle(start + sweep),
                             AcGeVector2d(1, 0), false);
    }
    // The point of the circle or arc nearest p: the direction of p when the
    // arc covers it, else the nearer end.
    KtGePoint3d Nearest(const KtGePoint3d& p) const
    {
        const double a = AngleOf(p);
        if (Covers(a))
            return At(a);
        const KtGePoint3d s = StartPoint(), e = EndPoint();
        return Dist2(s, p) <= Dist2(e, p) ? s : e;
    }
};

Circle MakeArc(const KtGePoint3d& centre, double radius, double start, double end)
{
    Circle c;
    c.centre = centre;
    c.radius = radius;
    c.start = start;
    double sweep = Turned(end, start) - start;
    if (!(sweep > 0))
        sweep = kTwoPi;
    c.sweep = sweep;
    c.full = false;
    return c;
}

// The arc of a bulging poly segment; nothing for a straight or degenerate one.
std::optional<Circle> BulgeArc(const KtGePoint3d& a, const KtGePoint3d& b, double bulge)
{
    if (!(std::fabs(bulge) > kGeoZero))
        return std::nullopt;
    KtGeCircArc2d arc;
    if (CAD_GeoBulgeToArc(a, b, bulge, &arc) != KT_STATUS_OK)
        return std::nullopt;
    return MakeArc(KtGePoint3d(arc.Center().x, arc.Center().y, a.z), arc.Radius(), double(arc.StartAng()),
                   double(arc.EndAng()));
}

KtGePoint3d NearestOnSegment(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0))
        return a;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return KtGePoint3d(a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z));
}

KtGePoint3d Along(const KtGePoint3d& a, const KtGePoint3d& b, double t)
{
    return KtGePoint3d(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

bool GetEllipse(KtDbEntity* entity, KtGeEllipArc3d& arc)
{
    auto* e = dynamic_cast<KtDbEllipse*>(entity);
    return e && e->get(arc) == KT_STATUS_OK && arc.majorRadius() > 0;
}

// The point of the ellipse at parameter t, and the ellipse's parameter of
// the point of the whole ellipse nearest p.
KtGePoint3d EllipseAt(const KtGeEllipArc3d& arc, double t)
{
    const AcGePoint3d q = arc.evalPoint(t);
    return KtGePoint3d(q.x, q.y, q.z);
}

// Which of two parameters of an ellipse lies the shorter way round from
// the parameter of p; the second on a tie.
int ShorterFrom(const KtGeEllipArc3d& arc, double from, double t1, double t2)
{
    const double d1 = arc.minArcLength(from, t1), d2 = arc.minArcLength(from, t2);
    return d1 < d2 ? 1 : 2;
}

// ---- The entity worked on ------------------------------------------------------------

// One mode's view of its entity: the entity itself or the member of an
// insert or group under the cursor, the placement that maps the member's
// coordinates to world, and the cursor in both.
struct Target {
    KtView* view = nullptr;
    KtDwg* dwg = nullptr;
    KtDbEntity* entity = nullptr;
    int kind = 0;
    KtGeMatrix3d toWorld;
    KtGeMatrix3d toLocal;
    KtGePoint3d cursorWorld;
    KtGePoint3d cursor; // in the entity's coordinates
    CPoint device;      // the cursor's device point
    unsigned long flags = 0;
    // A tilted arc or circle is worked on in its own plane: then the local
    // coordinates are the plane's (centre at the origin, angles from its x
    // axis) and toPlaced maps the entity's own coordinates to world.
    bool inPlane = false;
    KtGeMatrix3d toPlaced;

    bool Quiet() const { return (flags & kSnapCallerQuiet) != 0; }
    KtGePoint3d World(const KtGePoint3d& local) const { return Mapped(toWorld, local); }
    KtGePoint3d Local(const KtGePoint3d& world) const { return Mapped(toLocal, world); }
    // The aperture in world units, which the segment picks use.
    double Tolerance() const
    {
        const int radius = KtIni::GetIndex(kPickRadius);
        return (radius > 0 ? radius : 0) * view->onePixel();
    }
};

std::int64_t PixelDistance2(const CPoint& a, const CPoint& b)
{
    const std::int64_t dx = std::int64_t(a.x) - b.x, dy = std::int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The segment of a poly under the cursor.
struct PolySeg {
    int index = kPolySegNone;
    KtGePoint3d start, end;
    double bulge = 0;
};
std::optional<PolySeg> PickSegment(const Target& t)
{
    KtGePoly poly;
    if (!t.entity->GetPOLY(poly))
        return std::nullopt;
    PolySeg seg;
    if (!CAD_PickPolySeg(t.Tolerance(), &t.cursor, &poly, &t.entity->Property(), &seg.index, &seg.start, &seg.end,
                         &seg.bulge, kPolySegNone))
        return std::nullopt;
    if (!IsFinite(seg.start) || !IsFinite(seg.end) || !std::isfinite(seg.bulge))
        return std::nullopt;
    return seg;
}

// The circle or arc of an arc, circle or bulging poly segment.
std::optional<Circle> CircleOf(const Target& t)
{
    if (t.kind == kKindArc) {
        auto* a = dynamic_cast<KtDbArc*>(t.entity);
        if (!a)
            return std::nullopt;
        return MakeArc(t.inPlane ? KtGePoint3d() : a->center(), a->radius(), double(a->startAngle()),
                       double(a->endAngle()));
    }
    if (t.kind == kKindCircle) {
        auto* c = dynamic_cast<KtDbCircle*>(t.entity);
        if (!c)
            return std::nullopt;
        Circle circle;
        circle.centre = t.inPlane ? KtGePoint3d() : c->center();
        circle.radius = c->radius();
        return circle;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (seg)
            return BulgeArc(seg->start, seg->end, seg->bulge);
    }
    return std::nullopt;
}

bool GetLine(KtDbEntity* entity, KtGePoint3d& a, KtGePoint3d& b)
{
    auto* line = dynamic_cast<KtDbLine*>(entity);
    if (!line)
        return false;
    a = line->startPoint();
    b = line->endPoint();
    return true;
}

bool Corners(const Target& t, std::array<KtGePoint3d, 4>& corners)
{
    return IsCornered(t.kind) && CAD_EntGetCorners(t.entity, t.kind, corners.data()) != 0;
}

// Of the points the four edges of the corners give (an edge may give none),
// the one of the least distance; none when no edge gives one.
template <class EdgePoint, class Distance>
std::optional<KtGePoint3d> BestOfEdges(const std::array<KtGePoint3d, 4>& corners, EdgePoint edgePoint,
                                       Distance distance)
{
    std::optional<KtGePoint3d> best;
    for (int i = 0; i < 4; ++i) {
        const std::optional<KtGePoint3d> q = edgePoint(corners[i], corners[(i + 1) % 4]);
        if (q && (!best || distance(*q) < distance(*best)))
            best = q;
    }
    return best;
}

// Whether a lies nearer the cursor than b (or as near, with tieToA): in a 3D
// view as the view shows them (normalised coordinates), else in x and y.
bool Nearer(const Target& t, const KtGePoint3d& a, const KtGePoint3d& b, bool tieToA)
{
    double da = Dist2(a, t.cursor), db = Dist2(b, t.cursor);
    if (t.view->Is3D()) {
        KtGePoint2d na, nb, nc;
        t.view->MapXYZ_WCtoNC(t.World(a), na);
        t.view->MapXYZ_WCtoNC(t.World(b), nb);
        t.view->MapXYZ_DCtoNC(t.device, nc);
        da = (na.x - nc.x) * (na.x - nc.x) + (na.y - nc.y) * (na.y - nc.y);
        db = (nb.x - nc.x) * (nb.x - nc.x) + (nb.y - nc.y) * (nb.y - nc.y);
    }
    return tieToA ? da <= db : da < db;
}

// The hit of the entity's polyhedron under the cursor, tested as the mode's
// hit request (command id and flags) tests it.
struct HedronHit {
    const KtGeHedron* hedron = nullptr;
    std::unique_ptr<KtHit> hit;
};
bool HitHedron(const Target& t, int modeId, unsigned hitFlags, HedronHit& out)
{
    out.hedron = t.entity->GetHedron();
    if (!out.hedron)
        return false;
    out.hit = std::make_unique<KtHit>(t.view, t.device, modeId, hitFlags);
    const KtGeMatrix3d& placed = t.inPlane ? t.toPlaced : t.toWorld;
    if (!placed.isEqualTo(AcGeMatrix3d()))
        out.hit->push(placed);
    return out.hit->isOn(*out.hedron) != 0;
}

// The polyhedron snap: the vertex hit, or the end of the edge hit nearer
// the cursor.
std::optional<KtGePoint3d> HedronPoint(const Target& t, int modeId, unsigned hitFlags)
{
    HedronHit h;
    KtGePoint3d p;
    if (!HitHedron(t, modeId, hitFlags, h) || !h.hit->isSnap(*h.hedron, 1, p))
        return std::nullopt;
    return p;
}

// The kinds whose own geometry the end and jump snaps serve.
bool HasEnds(int kind)
{
    return kind == kKindLine || kind == kKindArc || IsPoly(kind) || kind == kKindCurve || IsCornered(kind) ||
           kind == kKindEllipse;
}

// The point of the entity nearest the cursor, in its own coordinates,
// without a lock: the same rule every member search and the nearest snap use.
std::optional<KtGePoint3d> PlainNearest(const Target& t);

// The member of an insert or group nearest the cursor within the aperture,
// with the placement of its coordinates; false when none is near.
bool FindMember(Target& t)
{
    for (int depth = 0; depth < kMaxMemberDepth && (t.kind == kKindInsert || t.kind == kKindGroup); ++depth) {
        KtDbList* members = nullptr;
        KtGeMatrix3d placement = t.toWorld;
        if (t.kind == kKindInsert) {
            KtDbEntity* symbol = nullptr;
            auto* insert = dynamic_cast<KtDbInsert*>(t.entity);
            if (!insert || !insert->GetInsertSymbol(symbol) || !symbol)
                return false;
            members = symbol->GetEntList(-1);
            placement = KtGeMatrix3d(t.toWorld * insert->blockTransform());
        } else {
            members = t.entity->GetEntList(0);
        }
        if (!members)
            return false;
        const int radius = KtIni::GetIndex(kPickRadius);
        const std::int64_t aperture2 = std::int64_t(radius > 0 ? radius : 0) * (radius > 0 ? radius : 0);
        CPoint cursorDevice;
        if (!t.view->MapXYZ_WCtoDC(t.cursorWorld, cursorDevice, 0))
            return false;
        Target best;
        std::int64_t bestDistance = 0;
        for (KtDbEntity* member : members->Entities()) {
            Target m = t;
            m.entity = member;
            m.kind = member->GetTYPE();
            m.toWorld = placement;
            m.toLocal = KtGeMatrix3d(placement.inverse());
            m.cursor = m.Local(t.cursorWorld);
            std::int64_t distance = 0;
            if (m.kind == kKindInsert || m.kind == kKindGroup) {
                // A nested one counts by its own member's distance.
                Target nested = m;
                if (!FindMember(nested))
                    continue;
                const std::optional<KtGePoint3d> p = PlainNearest(nested);
                CPoint d;
                if (!p || !t.view->MapXYZ_WCtoDC(nested.World(*p), d, 0))
                    continue;
                distance = PixelDistance2(d, cursorDevice);
                m = nested;
            } else {
                const std::optional<KtGePoint3d> p = PlainNearest(m);
                CPoint d;
                if (!p || !t.view->MapXYZ_WCtoDC(m.World(*p), d, 0))
                    continue;
                distance = PixelDistance2(d, cursorDevice);
            }
            if (distance > aperture2 || (best.entity && distance >= bestDistance))
                continue;
            best = m;
            bestDistance = distance;
        }
        if (!best.entity)
            return false;
        t = best;
    }
    return t.kind != kKindInsert && t.kind != kKindGroup;
}

// The entity a mode works on: the given one or the one picked under the
// cursor (told the mode's id), an insert or group standing for its member
// unless the mode takes the insert itself.
bool Acquire(KtView* view, const CPoint& device, KtDbEntity* entity, int modeId, unsigned long flags, Target& t,
             bool insertItself = false)
{
    if (!view)
        return false;
    t.view = view;
    t.flags = flags;
    t.device = device;
    if (!KtSnapPlainMapping(view, device, t.cursorWorld))
        return false;
    if (!entity) {
        const unsigned search = PickSearchFlags(flags);
        if (CAD_FindEntity(view, &device, &entity, modeId, modeId == kSnapIdBasepoint ? 0 : kPickHitFlags, search,
                           nullptr, 0) == kFindNoEntity ||
            !entity)
            return false;
    }
    t.dwg = KtSnapDrawing(view);
    t.entity = entity;
    t.kind = entity->GetTYPE();
    t.cursor = t.cursorWorld;
    if (t.kind == kKindGroup || (t.kind == kKindInsert && !insertItself))
        return FindMember(t);
    return true;
}

// The local point found, mapped to world and device; false when the view
// cannot show it (or, with clip, clips it).
bool Deliver(const Target& t, const KtGePoint3d& local, CPoint& device, KtGePoint3d& world, bool clip)
{
    const KtGePoint3d w = t.World(local);
    if (!IsFinite(w))
        return false;
    if (clip && t.view->IsClippedWC(w))
        return false;
    CPoint d;
    if (!t.view->MapXYZ_WCtoDC(w, d, 0))
        return false;
    device = d;
    world = w;
    return true;
}

// The active command's newest last point in the entity's coordinates; the
// message line says so (unless quiet) when the command has none.
bool LastPoint(const Target& t, KtGePoint3d& last)
{
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    if (!command || command->GetLastCount() == 0) {
        if (!t.Quiet())
            CAD_MsgDispatch(kMsgLine, kIdsNoPreviousPoint);
        return false;
    }
    KtGePoint3d p;
    if (!command->GetLastXYZ(1, &p) || !IsFinite(p))
        return false;
    last = t.Local(p);
    return IsFinite(last);
}

// A mode that works from the active command's last point: none without one.
template <class Of>
auto FromLastPoint(Of of)
{
    return [of](const Target& t) -> std::optional<KtGePoint3d> {
        KtGePoint3d last;
        if (!LastPoint(t, last))
            return std::nullopt;
        return of(t, last);
    };
}

std::optional<KtGePoint3d> PlainNearest(const Target& t)
{
    const KtGePoint3d& p = t.cursor;
    switch (t.kind) {
    case kKindLine: {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        return NearestOnSegment(a, b, p);
    }
    case kKindArc:
    case kKindCircle: {
        const std::optional<Circle> c = CircleOf(t);
        if (!c)
            return std::nullopt;
        return c->Nearest(p);
    }
    case kKindMarker:
        if (auto* m = dynamic_cast<KtDbMarker*>(t.entity))
            return m->position();
        return std::nullopt;
    case kKindText:
        if (auto* x = dynamic_cast<KtDbText*>(t.entity))
            return x->position();
        return std::nullopt;
    case kKindCurve: {
        KtGePoint3d q = p;
        if (CAD_SnapOnCurve(t.dwg, t.entity, q, nullptr, 0))
            return q;
        return std::nullopt;
    }
    case kKindEllipse: {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc))
            return std::nullopt;
        const AcGePoint3d q = arc.closestPointTo(AcGePoint3d(p.x, p.y, arc.center().z));
        return KtGePoint3d(q.x, q.y, q.z);
    }
    default:
        break;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg)
            return std::nullopt;
        if (const std::optional<Circle> arc = BulgeArc(seg->start, seg->end, seg->bulge))
            return arc->Nearest(p);
        return NearestOnSegment(seg->start, seg->end, p);
    }
    std::array<KtGePoint3d, 4> corners;
    if (Corners(t, corners))
        return BestOfEdges(
            corners, [&](const KtGePoint3d& a, const KtGePoint3d& b) { return NearestOnSegment(a, b, p); },
            [&](const KtGePoint3d& q) { return Dist2(q, p); });
    return std::nullopt;
}

// ---- The modes -------------------------------------------------------------------------

std::optional<KtGePoint3d> EndpointOf(const Target& t)
{
    const KtGePoint3d& p = t.cursor;
    // In a 3D view a polyhedron hit gives its vertex or edge end; kinds of
    // no ends of their own only have that.
    if (t.view->Is3D() || !HasEnds(t.kind)) {
        if (const std::optional<KtGePoint3d> q = HedronPoint(t, kSnapIdEndpoint, 0x2001))
            return q;
        if (!HasEnds(t.kind))
            return std::nullopt;
    }
    switch (t.kind) {
    case kKindLine: {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        return Nearer(t, a, b, false) ? a : b;
    }
    case kKindArc: {
        const std::optional<Circle> c = CircleOf(t);
        if (!c)
            return std::nullopt;
        const KtGePoint3d s = c->StartPoint(), e = c->EndPoint();
        return Dist2(s, p) <= Dist2(e, p) ? s : e;
    }
    case kKindCurve: {
        KtGePoly poly;
        if (!t.entity->GetPOLY(poly) || poly.isClosed() || poly.m_count == 0 || !poly.m_points)
            return std::nullopt;
        const KtGePoint3d first = poly.m_points[0], last = poly.m_points[poly.m_count - 1];
        return Dist3(first, p) < Dist3(last, p) ? first : last;
    }
    case kKindEllipse: {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc) || arc.isClosed())
            return std::nullopt;
        const KtGePoint3d s = EllipseAt(arc, arc.startAng()), e = EllipseAt(arc, arc.endAng());
        return Dist2(s, p) <= Dist2(e, p) ? s : e;
    }
    default:
        break;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg)
            return std::nullopt;
        return Nearer(t, seg->start, seg->end, true) ? seg->start : seg->end;
    }
    std::array<KtGePoint3d, 4> corners;
    if (!t.view->Is3D() && Corners(t, corners)) {
        int best = 0;
        for (int i = 1; i < 4; ++i)
            if (Dist2(corners[i], p) < Dist2(corners[best], p))
                best = i;
        return corners[best];
    }
    return std::nullopt;
}

std::optional<KtGePoint3d> MidpointOf(const Target& t)
{
    const KtGePoint3d& p = t.cursor;
    // As for the ends: a kind of no middles of its own (a solid) offers
    // its polyhedron's edge middles in every view.
    if (t.view->Is3D() || (!HasEnds(t.kind) && t.kind != kKindCircle)) {
        HedronHit h;
        if (HitHedron(t, kSnapIdMidpoint, 0x2002, h)) {
            const KtHitResult& r = h.hit->CurrentResult();
            const KtGeVertex3d* a = r.edgeStart != kHitNone ? h.hedron->Vertex(r.edgeStart) : nullptr;
            const KtGeVertex3d* b = r.edgeEnd != kHitNone ? h.hedron->Vertex(r.edgeEnd) : nullptr;
            if (a && b)
                return Along(*a, *b, 0.5);
        }
    }
    switch (t.kind) {
    case kKindLine: {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        return Along(a, b, 0.5);
    }
    case kKindArc: {
        const std::optional<Circle> c = CircleOf(t);
        if (!c)
            return std::nullopt;
        return c->At(c->start + c->sweep / 2);
    }
    case kKindEllipse: {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc) || arc.isClosed())
            return std::nullopt;
        const double half = arc.length(arc.startAng(), arc.endAng()) / 2;
        return EllipseAt(arc, arc.paramAtLength(arc.startAng(), half));
    }
    default:
        break;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg)
            return std::nullopt;
        KtGePoint3d middle = Along(seg->start, seg->end, 0.5);
        if (std::fabs(seg->bulge) > kGeoZero) {
            // The arc's middle lies the bulge times half the chord off the
            // chord's middle, to the right of the chord for a positive bulge.
            const AcGeVector3d chord = seg->end - seg->start;
            const AcGeVector3d side = chord.crossProduct(t.entity->normal());
            const double chordLength = chord.length();
            if (side.length() > 0) {
                const AcGeVector3d offset = side.normal() * (seg->bulge * chordLength / 2);
                middle = KtGePoint3d(middle.x + offset.x, middle.y + offset.y, middle.z + offset.z);
            }
        }
        return middle;
    }
    std::array<KtGePoint3d, 4> corners;
    if (Corners(t, corners))
        return BestOfEdges(
            corners, [](const KtGePoint3d& a, const KtGePoint3d& b) { return Along(a, b, 0.5); },
            [&](const KtGePoint3d& m) { return Dist2(m, p); });
    return std::nullopt;
}

std::optional<KtGePoint3d> FootOnLine(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& from)
{
    KtGePoint3d foot(from.x, from.y, a.z);
    if (!CAD_GeoPerpendicularFoot(AcGeLineSeg3d(a, b), from, &foot))
        return std::nullopt;
    return foot;
}

std::optional<KtGePoint3d> PerpendicularOf(const Target& t, const KtGePoint3d& last)
{
    const KtGePoint3d& p = t.cursor;
    if (t.kind == kKindLine) {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        return FootOnLine(a, b, last);
    }
    if (t.kind == kKindArc || t.kind == kKindCircle || IsPoly(t.kind)) {
        if (const std::optional<Circle> c = CircleOf(t)) {
            KtGePoint3d out(0, 0, c->centre.z);
            if (!(c->radius > 0) || !CAD_GeoPerpendicularFootCircle(c->Arc2d(), last, p, &out))
                return std::nullopt;
            out.z = c->centre.z;
            return out;
        }
        if (!IsPoly(t.kind))
            return std::nullopt;
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg)
            return std::nullopt;
        return FootOnLine(seg->start, seg->end, last);
    }
    if (t.kind == kKindEllipse) {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc))
            return std::nullopt;
        const KtGeEllipArc3d whole = WholeEllipse(arc);
        const AcGePoint3d q = whole.closestPointTo(AcGePoint3d(last.x, last.y, arc.center().z));
        return KtGePoint3d(q.x, q.y, q.z);
    }
    std::array<KtGePoint3d, 4> corners;
    if (Corners(t, corners)) {
        int best = -1;
        double bestDistance = 0;
        for (int i = 0; i < 4; ++i) {
            const double d = CAD_GeoDistToLine(p, corners[i], corners[(i + 1) % 4]);
            if (best < 0 || d < bestDistance)
                best = i, bestDistance = d;
        }
        return FootOnLine(corners[best], corners[(best + 1) % 4], last);
    }
    return std::nullopt;
}

std::optional<KtGePoint3d> CenterOf(const Target& t)
{
    if (t.kind == kKindArc || t.kind == kKindCircle) {
        if (const std::optional<Circle> c = CircleOf(t))
            return c->centre;
        return std::nullopt;
    }
    if (IsPoly(t.kind)) {
        // The poly's own arc of the segment under the cursor; a closed poly's
        // own centre waits for the poly computations.
        auto* poly = dynamic_cast<KtDbPoly*>(t.entity);
        const std::optional<PolySeg> seg = PickSegment(t);
        KtGeCircArc2d arc;
        if (!poly || !seg || !poly->GetBulge(seg->index, arc))
            return std::nullopt;
        return KtGePoint3d(arc.Center().x, arc.Center().y, seg->start.z);
    }
    if (t.kind == kKindEllipse) {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc))
            return std::nullopt;
        const AcGePoint3d c = arc.center();
        return KtGePoint3d(c.x, c.y, c.z);
    }
    return std::nullopt;
}

std::optional<KtGePoint3d> TangentOf(const Target& t, const KtGePoint3d& last)
{
    const KtGePoint3d& p = t.cursor;
    if (t.kind == kKindArc || t.kind == kKindCircle || IsPoly(t.kind)) {
        const std::optional<Circle> c = CircleOf(t);
        if (!c || !(c->radius > 0))
            return std::nullopt;
        KtGePoint3d out(0, 0, c->centre.z);
        if (!CAD_GeoTangentPointCircle(c->Arc2d(), last, p, &out))
            return std::nullopt;
        out.z = c->centre.z;
        return out;
    }
    if (t.kind == kKindEllipse) {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc))
            return std::nullopt;
        KtGePoint3d out = p;
        if (!CAD_GeoTangentPointEllipse(arc, last, p, &out))
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

std::optional<KtGePoint3d> QuadrantOf(const Target& t)
{
    const int n = KtIni::GetIndex(kQuadrantSnap);
    // No division (0 or fewer parts) gives no point: the step would be endless.
    if (n <= 0)
        return std::nullopt;
    const double step = kTwoPi / n;
    const KtGePoint3d& p = t.cursor;
    if (t.kind == kKindArc || t.kind == kKindCircle || IsPoly(t.kind)) {
        const std::optional<Circle> c = CircleOf(t);
        if (!c)
            return std::nullopt;
        const double theta = Turned(c->AngleOf(p), 0);
        const double angle = std::floor(theta / step + 0.5) * step;
        if (!c->Covers(angle))
            return std::nullopt;
        return c->At(angle);
    }
    if (t.kind == kKindEllipse) {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc))
            return std::nullopt;
        const AcGeVector3d major = arc.majorAxis(), minor = arc.minorAxis();
        const AcGeVector3d v(p.x - arc.center().x, p.y - arc.center().y, 0);
        const double theta = Turned(std::atan2(v.dotProduct(minor), v.dotProduct(major)), 0);
        const double angle = std::floor(theta / step + 0.5) * step;
        const double ratio = arc.minorRadius() / arc.majorRadius();
        return EllipseAt(arc, KtGeEllipArc3d::angleToParam(angle, ratio));
    }
    return std::nullopt;
}

// The jump's parameter from the nearer end: false when it lies off the piece
// (or is no number).
bool JumpParameter(const Target& t, double length, double& u)
{
    if (!t.dwg)
        return false;
    const KtVar& vars = t.dwg->Variables();
    u = vars.JumpType == 0 ? vars.JumpDistance / length : vars.JumpPercent;
    return u >= -kJumpSlack && u <= 1 + kJumpSlack;
}

std::optional<KtGePoint3d> JumpOnSegment(const Target& t, const KtGePoint3d& a, const KtGePoint3d& b)
{
    double u = 0;
    if (!JumpParameter(t, std::sqrt(Dist3(a, b)), u))
        return std::nullopt;
    return Nearer(t, a, b, true) ? Along(a, b, u) : Along(b, a, u);
}

std::optional<KtGePoint3d> JumpOnArc(const Target& t, const Circle& c)
{
    double u = 0;
    if (!JumpParameter(t, c.radius * c.sweep, u))
        return std::nullopt;
    const KtGePoint3d& p = t.cursor;
    if (Dist2(c.StartPoint(), p) <= Dist2(c.EndPoint(), p))
        return c.At(c.start + u * c.sweep);
    return c.At(c.start + c.sweep - u * c.sweep);
}

std::optional<KtGePoint3d> JumpOf(const Target& t)
{
    const KtGePoint3d& p = t.cursor;
    if ((t.view->Is3D() || !HasEnds(t.kind)) && t.entity->GetHedron())
        return HedronPoint(t, kSnapIdJump, 0x2001);
    switch (t.kind) {
    case kKindLine: {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        return JumpOnSegment(t, a, b);
    }
    case kKindArc: {
        const std::optional<Circle> c = CircleOf(t);
        if (!c)
            return std::nullopt;
        return JumpOnArc(t, *c);
    }
    case kKindEllipse: {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc) || arc.isClosed())
            return std::nullopt;
        const double s = arc.startAng(), e = arc.endAng();
        const double length = arc.length(s, e);
        double u = 0;
        if (!JumpParameter(t, length, u))
            return std::nullopt;
        // The nearer end by arc length from the cursor's point of the ellipse.
        const double at = arc.paramOf(arc.closestPointTo(AcGePoint3d(p.x, p.y, arc.center().z)));
        const bool fromStart = arc.length(s, at) <= arc.length(at, e);
        const double d = u * length;
        return EllipseAt(arc, fromStart ? arc.paramAtLength(s, d) : arc.paramAtLength(e, d, false));
    }
    default:
        break;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg)
            return std::nullopt;
        if (const std::optional<Circle> arc = BulgeArc(seg->start, seg->end, seg->bulge))
            return JumpOnArc(t, *arc);
        return JumpOnSegment(t, seg->start, seg->end);
    }
    std::array<KtGePoint3d, 4> corners;
    if (Corners(t, corners))
        return BestOfEdges(
            corners, [&](const KtGePoint3d& a, const KtGePoint3d& b) { return JumpOnSegment(t, a, b); },
            [&](const KtGePoint3d& q) { return Dist2(q, p); });
    return std::nullopt;
}

// A tilted arc or circle (its normal not the plan's) is worked on in its
// own plane, where the plan's computations hold.
void InItsPlane(Target& t)
{
    AcGeCircArc3d arc;
    if (auto* a = t.kind == kKindArc ? dynamic_cast<KtDbArc*>(t.entity) : nullptr)
        a->GetARC(arc);
    else if (auto* c = t.kind == kKindCircle ? dynamic_cast<KtDbCircle*>(t.entity) : nullptr)
        c->GetCIRCLE(arc);
    else
        return;
    const AcGeVector3d n = arc.normal();
    if (n.isEqualTo(AcGeVector3d::kZAxis) || !std::isfinite(n.length()) || n.isZeroLength())
        return;
    const AcGeVector3d x = arc.refVec(), y = n.crossProduct(x);
    AcGeMatrix3d plane;
    plane.setCoordSystem(arc.center(), x, y, n);
    if (!IsFinite(KtGePoint3d(arc.center().x, arc.center().y, arc.center().z)) || plane.isSingular())
        return;
    t.inPlane = true;
    t.toPlaced = t.toWorld;
    t.toWorld = KtGeMatrix3d(t.toWorld * plane);
    t.toLocal = KtGeMatrix3d(t.toWorld.inverse());
}

// Where the view ray through the cursor meets the plane z = 0 of the
// target's local coordinates (the cursor as mapped when it runs along it).
KtGePoint3d CursorOnPlane(const Target& t);

// One mode: pick, compute in the entity's coordinates, deliver.
template <class Compute>
int RunMode(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags, int modeId,
            bool clip, Compute compute)
{
    Target t;
    if (!Acquire(view, device, entity, modeId, flags, t))
        return 0;
    InItsPlane(t);
    t.cursor = t.inPlane ? CursorOnPlane(t) : t.Local(t.cursorWorld);
    const std::optional<KtGePoint3d> local = compute(t);
    if (!local || !IsFinite(*local))
        return 0;
    return Deliver(t, *local, device, world, clip) ? 1 : 0;
}

// ---- The nearest point under a lock --------------------------------------------------

// The crossings of the infinite lock line with the circle (count 0 to 2).
int CrossCircle(const Circle& c, const KtGePoint3d& a, const KtGePoint3d& b, KtGePoint3d& p1, KtGePoint3d& p2)
{
    if (!(c.radius > 0))
        return 0;
    const int n = CAD_GeoIntersectLineCircle(AcGeLineSeg3d(a, b), c.Arc2d(), &p1, &p2);
    p1.z = p2.z = c.centre.z;
    return n;
}

struct LockLine {
    KtGePoint3d from, through; // the entity's coordinates
    KtGePoint3d lastWorld;
};

// The crossing of the lock line with the circle nearer the plain nearest
// point; none when they do not cross.
std::optional<KtGePoint3d> LockedOnCircle(const Circle& c, const LockLine& lock, const KtGePoint3d& plain)
{
    KtGePoint3d p1, p2;
    const int n = CrossCircle(c, lock.from, lock.through, p1, p2);
    if (n <= 0)
        return std::nullopt;
    if (n == 1)
        return p1;
    return Dist2(p1, plain) < Dist2(p2, plain) ? p1 : p2;
}

std::optional<KtGePoint3d> LockedNearest(const Target& t, const LockLine& lock, bool& lockAfter)
{
    lockAfter = false;
    const std::optional<KtGePoint3d> plain = PlainNearest(t);
    switch (t.kind) {
    case kKindLine: {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        KtGePoint3d x;
        if (CAD_GeoIntersectSegs(AcGeLineSeg3d(a, b), AcGeLineSeg3d(lock.from, lock.through), &x)) {
            x.z = a.z;
            return x;
        }
        lockAfter = true;
        return plain;
    }
    case kKindArc:
    case kKindCircle: {
        const std::optional<Circle> c = CircleOf(t);
        if (!c || !plain)
            return std::nullopt;
        return LockedOnCircle(*c, lock, *plain);
    }
    case kKindEllipse: {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc) || !plain)
            return std::nullopt;
        const KtGeEllipArc3d whole = WholeEllipse(arc);
        int count = 0;
        AcGePoint3d q1, q2;
        const AcGeLine3d line(lock.from, lock.through - lock.from);
        if (!whole.intersectWith(line, count, q1, q2) || count <= 0)
            return std::nullopt;
        if (count == 1)
            return KtGePoint3d(q1.x, q1.y, q1.z);
        const double from = whole.paramOf(*plain);
        const int which = ShorterFrom(whole, from, whole.paramOf(q1), whole.paramOf(q2));
        const AcGePoint3d& q = which == 1 ? q1 : q2;
        return KtGePoint3d(q.x, q.y, q.z);
    }
    case kKindMarker:
    case kKindText:
    case kKindCurve:
        lockAfter = true;
        return plain;
    default:
        break;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg || !plain)
            return std::nullopt;
        if (const std::optional<Circle> c = BulgeArc(seg->start, seg->end, seg->bulge))
            return LockedOnCircle(*c, lock, *plain);
        KtGePoint3d x;
        if (!CAD_GeoIntersectSegs(AcGeLineSeg3d(seg->start, seg->end), AcGeLineSeg3d(lock.from, lock.through), &x))
            return std::nullopt;
        x.z = seg->start.z;
        return x;
    }
    return plain;
}

// The lock line from the active command's last point through the locked
// cursor, when the caller asks for the lock and one applies.
bool MakeLockLine(const Target& t, LockLine& lock)
{
    if (!(t.flags & kSnapCallerLock) || !t.dwg)
        return false;
    const KtVar& vars = t.dwg->Variables();
    // A lock mode the program does not know (a file's 99) locks nothing.
    if (vars.SnapLockMode < kLockXAxis || vars.SnapLockMode > kLockNormal || vars.SnapInputMethod != 0)
        return false;
    KtCmd* command = KtGetCmdHost().ActiveCommand();
    KtGePoint3d last;
    if (!command || command->GetLastCount() == 0 || !command->GetLastXYZ(1, &last) || !IsFinite(last))
        return false;
    KtGePoint3d locked = t.cursorWorld;
    CAD_ApplyLock(t.view, nullptr, locked, 0, last);
    if (!IsFinite(locked))
        return false;
    lock.lastWorld = last;
    lock.from = t.Local(last);
    lock.through = t.Local(locked);
    return true;
}

// ---- The nearest point seen along the view ray ------------------------------------

struct Ray {
    KtGePoint3d origin;
    AcGeVector3d direction;
};

// The segment's point nearest the ray: on the plane through the segment
// whose normal is segment x (segment x ray), where the ray crosses it.
KtGePoint3d NearestToRay(const KtGePoint3d& a, const KtGePoint3d& b, const Ray& ray)
{
    const AcGeVector3d u = b - a, w = a - ray.origin, d = ray.direction;
    const double uu = u.dotProduct(u), ud = u.dotProduct(d), dd = d.dotProduct(d);
    const double uw = u.dotProduct(w), dw = d.dotProduct(w);
    const double denominator = uu * dd - ud * ud;
    if (!(uu > 0) || !(std::fabs(denominator) > 1e-12 * uu * dd))
        return NearestOnSegment(a, b, ray.origin);
    double s = (ud * dw - dd * uw) / denominator;
    s = s < 0 ? 0 : (s > 1 ? 1 : s);
    return Along(a, b, s);
}

// Where the ray crosses the plane through point with normal; the ray's
// origin when it runs along the plane.
KtGePoint3d OnPlane(const Ray& ray, const KtGePoint3d& point, const AcGeVector3d& normal)
{
    const double along = normal.dotProduct(ray.direction);
    if (!(std::fabs(along) > 1e-12))
        return ray.origin;
    const double s = normal.dotProduct(point - ray.origin) / along;
    return KtGePoint3d(ray.origin.x + s * ray.direction.x, ray.origin.y + s * ray.direction.y,
                       ray.origin.z + s * ray.direction.z);
}

// The view ray through the cursor in the target's local coordinates: from
// the eye in a perspective view, along the view direction in a parallel one.
Ray ViewRay(const Target& t)
{
    const AcGeVector3d worldDirection = t.view->IsParallel() ? t.view->ViewDirection()
                                                             : AcGeVector3d(t.cursorWorld - t.view->EyePoint());
    const KtGePoint3d ahead(t.cursorWorld.x + worldDirection.x, t.cursorWorld.y + worldDirection.y,
                            t.cursorWorld.z + worldDirection.z);
    const KtGePoint3d origin = t.Local(t.cursorWorld);
    return Ray{origin, AcGeVector3d(t.Local(ahead) - origin)};
}

KtGePoint3d CursorOnPlane(const Target& t)
{
    const Ray ray = ViewRay(t);
    const KtGePoint3d p = OnPlane(ray, KtGePoint3d(), AcGeVector3d::kZAxis);
    return IsFinite(p) ? p : ray.origin;
}

// The point of a circular or elliptical arc nearest where the ray meets the
// arc's own plane.
template <class Arc>
KtGePoint3d NearestInItsPlane(const Arc& arc, const Ray& ray)
{
    const AcGePoint3d c = arc.center();
    const KtGePoint3d p = OnPlane(ray, KtGePoint3d(c.x, c.y, c.z), arc.normal());
    const AcGePoint3d q = arc.closestPointTo(AcGePoint3d(p.x, p.y, p.z));
    return KtGePoint3d(q.x, q.y, q.z);
}

std::optional<KtGePoint3d> NearestInView(const Target& t, const Ray& ray)
{
    switch (t.kind) {
    case kKindLine: {
        KtGePoint3d a, b;
        if (!GetLine(t.entity, a, b))
            return std::nullopt;
        return NearestToRay(a, b, ray);
    }
    case kKindArc:
    case kKindCircle: {
        // In the curve's own plane, which a 3D program may have tilted.
        AcGeCircArc3d arc;
        if (auto* a = dynamic_cast<KtDbArc*>(t.entity))
            a->GetARC(arc);
        else if (auto* c = dynamic_cast<KtDbCircle*>(t.entity))
            c->GetCIRCLE(arc);
        else
            return std::nullopt;
        return NearestInItsPlane(arc, ray);
    }
    case kKindEllipse: {
        KtGeEllipArc3d arc;
        if (!GetEllipse(t.entity, arc))
            return std::nullopt;
        return NearestInItsPlane(arc, ray);
    }
    default:
        break;
    }
    if (IsPoly(t.kind)) {
        const std::optional<PolySeg> seg = PickSegment(t);
        if (!seg)
            return std::nullopt;
        if (const std::optional<Circle> arc = BulgeArc(seg->start, seg->end, seg->bulge))
            return arc->Nearest(OnPlane(ray, arc->centre, AcGeVector3d::kZAxis));
        return NearestToRay(seg->start, seg->end, ray);
    }
    std::array<KtGePoint3d, 4> corners;
    if (Corners(t, corners))
        return BestOfEdges(
            corners, [&](const KtGePoint3d& a, const KtGePoint3d& b) { return NearestToRay(a, b, ray); },
            [&](const KtGePoint3d& q) { return Dist3(q, t.cursor); });
    // Curves, markers and texts as the plain nearest snap.
    return PlainNearest(t);
}

} // namespace

// ---- Entry points ----------------------------------------------------------------------

bool KtSnapMember(KtView* view, const KtGePoint3d& cursorWorld, KtDbEntity* entity, KtDbEntity*& member,
                  KtGeMatrix3d& placement)
{
    if (!view || !entity)
        return false;
    Target t;
    t.view = view;
    t.dwg = KtSnapDrawing(view);
    t.entity = entity;
    t.kind = entity->GetTYPE();
    t.cursorWorld = t.cursor = cursorWorld;
    t.flags = kSnapCallerQuiet;
    if ((t.kind == kKindInsert || t.kind == kKindGroup) && !FindMember(t))
        return false;
    member = t.entity;
    placement = t.toWorld;
    return true;
}

int CAD_EntGetCorners(KtDbEntity* entity, int kind, KtGePoint3d corners[4])
{
    if (!entity || !corners)
        return 0;
    if (kind == kKindObject)
        if (auto* container = dynamic_cast<KtDbContainer*>(entity))
            return container->GetCorners(corners);
    return 0;
}

int CAD_SnapEndpoint(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdEndpoint, true, EndpointOf);
}

int CAD_SnapMidpoint(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdMidpoint, true, MidpointOf);
}

int CAD_SnapCenter(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdCenter, true, CenterOf);
}

int CAD_SnapQuadrant(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdQuadrant, false, QuadrantOf);
}

int CAD_SnapJump(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdJump, false, JumpOf);
}

int CAD_SnapPerpendicular(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity,
                          unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdPerpendicular, false, FromLastPoint(PerpendicularOf));
}

int CAD_SnapTangent(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    return RunMode(view, device, world, entity, flags, kSnapIdTangent, false, FromLastPoint(TangentOf));
}

int CAD_SnapBasepoint(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags)
{
    Target t;
    if (!Acquire(view, device, entity, kSnapIdBasepoint, flags, t, true))
        return 0;
    KtGePoint3d local;
    if (t.kind == kKindInsert) {
        auto* insert = dynamic_cast<KtDbInsert*>(t.entity);
        if (!insert)
            return 0;
        local = insert->position();
    } else if (!t.entity->GetAbout(local)) {
        return 0;
    }
    return Deliver(t, local, device, world, false) ? 1 : 0;
}

int CAD_SnapFace(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, std::uint32_t modes,
                 unsigned long flags)
{
    constexpr std::uint32_t kModeCenter = 0x80;
    constexpr std::uint32_t kModeFace = 0x4000;
    if (!view || !view->Is3D() || !(modes & (kModeCenter | kModeFace)))
        return 0;
    Target t;
    if (!Acquire(view, device, entity, kSnapIdFace, flags, t))
        return 0;
    t.cursor = t.Local(t.cursorWorld);
    HedronHit h;
    if (!HitHedron(t, kSnapIdFace, 0x8004, h))
        return 0;
    const int index = h.hit->CurrentResult().face;
    const KtGeFace3d* face = index != kHitNone ? h.hedron->Face(index) : nullptr;
    if (!face)
        return 0;
    std::optional<KtGePoint3d> centre, onPlane;
    CPoint centreDevice, planeDevice;
    KtGePoint3d centreWorld, planeWorld;
    if (modes & kModeCenter) {
        const KtGePoint3d c = face->Center();
        if (Deliver(t, c, centreDevice, centreWorld, false))
            centre = c;
    }
    if (modes & kModeFace) {
        // The view ray through the cursor meets the face's plane.
        const KtGePoint3d eye = t.Local(view->EyePoint());
        const KtGePoint3d target = t.Local(KtGePoint3d(t.cursorWorld.x + view->ViewDirection().x,
                                                       t.cursorWorld.y + view->ViewDirection().y,
                                                       t.cursorWorld.z + view->ViewDirection().z));
        const AcGeVector3d direction = view->IsParallel() ? AcGeVector3d(target - t.cursor) : AcGeVector3d(t.cursor - eye);
        const AcGePlane& plane = face->Plane();
        const AcGeVector3d n = plane.normal();
        const double along = n.dotProduct(direction);
        if (std::fabs(along) > 1e-12) {
            const double s = n.dotProduct(plane.pointOnPlane() - t.cursor) / along;
            const KtGePoint3d p(t.cursor.x + s * direction.x, t.cursor.y + s * direction.y, t.cursor.z + s * direction.z);
            if (Deliver(t, p, planeDevice, planeWorld, false))
                onPlane = p;
        }
    }
    const int radius = KtIni::GetIndex(kPickRadius);
    const std::int64_t aperture2 = std::int64_t(radius > 0 ? radius : 0) * (radius > 0 ? radius : 0);
    if (centre && (!onPlane || PixelDistance2(centreDevice, t.device) < aperture2)) {
        device = centreDevice;
        world = centreWorld;
        return KtSnap::kCenter;
    }
    if (!onPlane)
        return 0;
    device = planeDevice;
    world = planeWorld;
    return KtSnap::kFace;
}

int CAD_SnapOnCurve(KtDwg* drawing, KtDbEntity* entity, KtGePoint3d& point, AcGeLineSeg3d* segment,
                    int /*transform*/)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    KtGePoly record;
    if (!poly || !poly->GetPOLY(record) || record.m_count == 0 || !IsFinite(point))
        return 0;
    // The walk's state is this call's own.
    const KtGePoint3d target = point;
    double best = kFarAway;
    bool found = false, any = false;
    KtGePoint3d last, foot;
    AcGeLineSeg3d nearest;
    const KtGeWalkPoint visit = [&](const KtGePoint3d& q) {
        if (any && q != last) {
            const double d = CAD_GeoDistToSegment(target, last, q);
            const AcGeLineSeg3d seg(last, q);
            KtGePoint3d at = target;
            if (d < best && CAD_GeoPerpendicularFoot(seg, target, &at)) {
                best = d;
                foot = at;
                nearest = seg;
                found = true;
            }
        }
        last = q;
        any = true;
        return true;
    };
    const bool closed = record.isClosed();
    if (record.isFittedCurve())
        CAD_GeoWalkFittedCurve(record, nullptr, visit, nullptr, closed, kSnapFitDepth, kSnapFitMinLength);
    else
        CAD_GeoWalkSplineCurve(record, nullptr, visit, nullptr, closed, SplineFactor(drawing));
    if (!found)
        return 0;
    point = foot;
    if (segment)
        *segment = nearest;
    return 1;
}

int CAD_SnapToEntity(KtSnap* snap, KtView* view, KtDbEntity* entity, unsigned long flags)
{
    if (!snap || !view)
        return 0;
    CPoint device(snap->device.x, snap->device.y);
    if (!(snap->flags & kSnapWorld)) {
        KtGePoint3d mapped;
        if (!KtSnapPlainMapping(view, device, mapped))
            return 0;
        snap->snapped = mapped;
        snap->flags |= kSnapWorld;
    }
    Target t;
    if (!Acquire(view, device, entity, kSnapIdNearest, flags, t))
        return 0;
    if (IsFinite(snap->snapped))
        t.cursorWorld = snap->snapped;
    t.cursor = t.Local(t.cursorWorld);

    LockLine lock;
    const bool locking = MakeLockLine(t, lock);
    bool lockAfter = false;
    std::optional<KtGePoint3d> local = locking ? LockedNearest(t, lock, lockAfter) : PlainNearest(t);
    if (!local || !IsFinite(*local))
        return 0;
    KtGePoint3d w = t.World(*local);
    if (!IsFinite(w))
        return 0;
    KtGePoint3d reference = w;
    bool lockedAgain = false;
    if (locking && lockAfter) {
        KtGePoint3d locked = w;
        CAD_ApplyLock(view, nullptr, locked, flags, lock.lastWorld);
        if (!IsFinite(locked))
            return 0;
        if (t.kind == kKindMarker || t.kind == kKindText || t.kind == kKindCurve) {
            lockedAgain = true;
        } else {
            reference = locked;
        }
        w = locked;
    }
    CPoint d;
    if (!view->MapXYZ_WCtoDC(w, d, 0))
        return 0;
    snap->device = PfPoint{d.x, d.y};
    snap->snapped = w;
    snap->reference1 = reference;
    snap->flags |= KtSnap::kSnapped;
    if (lockedAgain) {
        snap->flags |= kSnapLockedTwice;
        snap->reference2 = w;
    }
    snap->kind = KtSnap::kNearest;
    return 1;
}

int CAD_SnapNearestInView(KtSnap* snap, KtView* view, KtDbEntity* entity, unsigned long flags)
{
    // Without a 3D view the view ray stands straight on the plan: the plain
    // nearest point is the point nearest it.
    if (!view || !view->Is3D())
        return CAD_SnapToEntity(snap, view, entity, flags);
    if (!snap)
        return 0;
    CPoint device(snap->device.x, snap->device.y);
    Target t;
    if (!Acquire(view, device, entity, kSnapIdNearest, flags, t))
        return 0;
    t.cursor = t.Local(t.cursorWorld);
    const Ray ray = ViewRay(t);
    if (ray.direction.isZeroLength())
        return 0;
    const std::optional<KtGePoint3d> local = NearestInView(t, ray);
    if (!local || !IsFinite(*local))
        return 0;
    CPoint d;
    KtGePoint3d w;
    if (!Deliver(t, *local, d, w, true))
        return 0;
    snap->device = PfPoint{d.x, d.y};
    snap->snapped = w;
    snap->reference1 = w;
    snap->flags |= KtSnap::kSnapped;
    snap->kind = KtSnap::kNearest;
    return 1;
}
