/*
 * Implements the circular arc entity, stored as centre, radius, start and end angle, normal and
 * thickness. The angles count from the X axis that ArbitraryX derives from the normal. Most
 * operations copy the arc into a geometry object with GetARC, work on the copy and store it back
 * with SetARC, which converts the angles to that frame again. Thickness turns the arc into a
 * curved wall, whose face list is built on demand and kept until ClearCache; drawing, extent,
 * flattening and hit tests use it.
 */
#include "core/entities/KtDbArc.h"

#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtHit.h"

using namespace kt_curves;

const KtDbClass KtDbArc::classKtDbArc{"KtDbArc", KtDbArc::kType, &KtDbArc::CreateObject};

namespace {

// Must stay below the class record: objects in one source file are initialised in the order of
// their definitions, and this constructor takes the record.
const KtDbClassRegistration registration(KtDbArc::classKtDbArc);

constexpr double kTwoPi = KtGeAngle::kTwoPi;
// First record version without the trailing integer that Load_CAD3D has to skip.
constexpr std::uint16_t kVersionNoExtraInt = 410;

const KtSelectList& SelectList()
{
    static const KtSelectList list{
        {20, 21, 178, 179, 181, 182, 183, 184, 188, 189, 195, 197, 213, 214, 221, 222, 237, 238, 256, 257, 258, 259,
         261, 262, 263, 418, 419, 420, 422, 423, 424, 425, 426, 468, 598, 1646, 1648},
        {1611},
        {},
        {}};
    return list;
}

// One buffer shared by all arcs: EditDlgSetData fills it, the rows below point into it, and
// EditDlgApply reads it back. The index of a row is its meaning: 0 to 2 centre, 3 radius, 4 start
// angle, 5 included angle.
double g_values[KtDbArc::kEditRows];
EDITDLGDATA g_rows[KtDbArc::kEditRows] = {
    {3451, kRowNumber, kRowReserved, 0, &g_values[0], sizeof(double), kFmtLength},
    {3452, kRowNumber, kRowReserved, 0, &g_values[1], sizeof(double), kFmtLength},
    {3453, kRowNumber, kRowReserved, 0, &g_values[2], sizeof(double), kFmtLength},
    {3454, kRowNumber, kRowReserved, 0x18, &g_values[3], sizeof(double), kFmtLength},
    {3455, kRowNumber, kRowReserved, 0, &g_values[4], sizeof(double), kFmtAngle},
    {3456, kRowNumber, kRowReserved, 0x10, &g_values[5], sizeof(double), kFmtSpan},
};

} // namespace

KtDbArc::KtDbArc() = default;

// Goes through the setters so that the radius check applies here too: a refused radius leaves the
// member at its initial value.
KtDbArc::KtDbArc(const KtGePoint3d& centre, double radius, KtGeAngle start, KtGeAngle end, const AcGeVector3d& normal,
                 double thickness)
    : m_normal(normal), m_thickness(thickness)
{
    setCenter(centre);
    setRadius(radius);
    setStartAngle(start);
    setEndAngle(end);
}

KtDbArc::KtDbArc(const KtDbArc& other) : KtDbEntity(other) { CopyData(other); }

KtDbArc& KtDbArc::operator=(const KtDbArc& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

KtDbArc::~KtDbArc() = default;

void KtDbArc::CopyData(const KtDbArc& other)
{
    // The cached face list belongs to the geometry about to be replaced, so it has to go.
    ClearCache();
    KtDbEntity::CopyData(other);
    m_center = other.m_center;
    m_radius = other.m_radius;
    m_start = other.m_start;
    m_end = other.m_end;
    m_normal = other.m_normal;
    m_thickness = other.m_thickness;
}

// ---- Setters ------------------------------------------------------------------------------------

void KtDbArc::setCenter(const KtGePoint3d& c)
{
    KtEntityChange change(*this);
    m_center = c;
}

void KtDbArc::setRadius(double r)
{
    // The finite test is needed beside the size test because a NaN compares false with everything
    // and would pass the first one. A refused value leaves the arc untouched and opens no change.
    if (std::fabs(r) < kZeroTol || !std::isfinite(r))
        return;
    KtEntityChange change(*this);
    m_radius = r;
}

void KtDbArc::setStartAngle(KtGeAngle a)
{
    KtEntityChange change(*this);
    m_start = a;
}

void KtDbArc::setEndAngle(KtGeAngle a)
{
    KtEntityChange change(*this);
    m_end = a;
}

void KtDbArc::setNormal(const AcGeVector3d& n)
{
    KtEntityChange change(*this);
    m_normal = n;
}

void KtDbArc::setThickness(double t)
{
    KtEntityChange change(*this);
    m_thickness = t;
}

// Puts the arc into the XY plane at height 0, so an earlier elevation and tilt are lost. The
// thickness stays as it was.
void KtDbArc::SetARC(const KtGeCircArc2d& arc)
{
    KtEntityChange change(*this);
    m_center = KtGePoint3d(arc.Center().x, arc.Center().y, 0.0);
    m_radius = arc.Radius();
    m_start = arc.StartAng();
    m_end = arc.EndAng();
    m_normal = AcGeVector3d::kZAxis;
}

void KtDbArc::SetARC(const AcGeCircArc2d& arc)
{
    KtEntityChange change(*this);
    m_center = KtGePoint3d(arc.center().x, arc.center().y, 0.0);
    m_radius = arc.radius();
    m_start = arc.startAng();
    m_end = arc.endAng();
    m_normal = AcGeVector3d::kZAxis;
}

void KtDbArc::SetARC(const AcGeCircArc3d& arc)
{
    KtEntityChange change(*this);
    m_center = arc.center();
    m_radius = arc.radius();
    // Has to be stored before the shift is worked out, because ArbitraryX below takes the new
    // normal.
    m_normal = arc.normal();
    // The arc's angles count from its reference vector; ours from the X
    // axis of the normal's arbitrary frame.
    const double shift = AngleAbout(arc.refVec(), ArbitraryX(m_normal), m_normal);
    // Both angles move by the same amount, so the sweep is kept. With a shift of 30 degrees, an
    // arc from 40 to 100 is stored as 10 to 70.
    m_start = arc.startAng() - shift;
    m_end = arc.endAng() - shift;
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
}

// Gives the plan form: height, normal and thickness are dropped. For a tilted arc this is a circle
// of the full radius about the centre's x and y, not its projection.
void KtDbArc::GetARC(KtGeCircArc2d& arc) const
{
    arc = KtGeCircArc2d(AcGePoint2d(m_center.x, m_center.y), m_radius, m_start, m_end, AcGeVector2d(1.0, 0.0), false);
}

void KtDbArc::GetARC(AcGeCircArc3d& arc) const
{
    // Passing ArbitraryX as the reference vector lets the stored angles go out unchanged, in the
    // frame SetARC converts back to.
    arc.set(m_center, m_normal, ArbitraryX(m_normal), m_radius, m_start, m_end);
}

// ---- Identity, validity, selection -------------------------------------------------------------

bool KtDbArc::IsGeometryValid()
{
    // Checked as stored: a tilted arc keeps its plane.
    if (!IsFinite(m_center) || !IsUsableNormal(m_normal) || !std::isfinite(m_radius) || m_radius < kZeroTol ||
        !std::isfinite(double(m_start)) || !std::isfinite(double(m_end)) || !std::isfinite(m_thickness))
        return false;
    // Start and end this close together leave no sweep to draw.
    if (KtGe::IsEqualTo(m_start, m_end, 1e-12))
        return false;
    return KtDbEntity::IsGeometryValid();
}

int KtDbArc::IsSelectable(std::int32_t commandId, int flag)
{
    return IsSelectableBy(*this, SelectList(), commandId, flag, HasThickness(m_thickness), false);
}

int KtDbArc::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeCircArc2d arc;
    GetARC(arc);
    // The arc runs counter-clockwise from its start to its end, through 0
    // when the end angle lies below the start: the tests read an end below
    // the start as a clockwise sweep, the other part of the circle.
    arc.SetAngles(arc.StartAng(), arc.EndAng());
    if (mode != 0)
        return box.IsInOut(arc);
    // The polygon case depends on the installed services; the default object answers 0, outside.
    return KtGetCurveServices().ArcInPoly(arc, poly);
}

int KtDbArc::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    AcGeCircArc3d arc;
    GetARC(arc);
    // The region test sees the chords between sample points, not the true curve, so a box that
    // only touches the bulge between two samples can be missed.
    return CAD_GeoRegionTestPoly(SamplePoints(arc, 16), mode, box, poly, view);
}

int KtDbArc::IsOnFence(KtTransform&, const KtGePoint3d* fence, int count, KtView*)
{
    const AcGeCircArc2d arc(AcGePoint2d(m_center.x, m_center.y), m_radius, m_start, m_end,
                            AcGeVector2d(1.0, 0.0), false);
    // The fence is an open chain: 4 points give 3 legs, and no leg joins the last point to the
    // first. A null fence or fewer than two points tests nothing. Heights are ignored, and the
    // first leg that meets the arc ends the search.
    for (int i = 0; fence && i + 1 < count; ++i) {
        const AcGeLineSeg2d leg(AcGePoint2d(fence[i].x, fence[i].y), AcGePoint2d(fence[i + 1].x, fence[i + 1].y));
        int n = 0;
        AcGePoint2d p1, p2;
        if (arc.intersectWith(leg, n, p1, p2) && n > 0)
            return 1;
    }
    return 0;
}

void KtDbArc::AppendContextMenu_Edit(int, KtCmd* cmd) { CAD_MnuAppend(cmd, kCmdTransformFlip, 0); }

KtSet* KtDbArc::ConvertForTransform(int)
{
    KtGeCircArc2d arc;
    GetARC(arc);
    return EllipseStandIn(*this, arc);
}

// ---- Drawing, extent, face list --------------------------------------------------------------------

KtStatus KtDbArc::Render(KtDC* dc, unsigned flags)
{
    // Nothing to draw counts as success, not as a failure.
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    SetCurvePen(*this, dc, flags);
    // A raised, tilted or thick arc takes this branch in a 2D program as well, since the flat form
    // in the other branch would lose those values.
    if (KtGetEntityAidsHost().Is3D() || Is3D()) {
        if (!HasThickness(m_thickness)) {
            AcGeCircArc3d arc;
            GetARC(arc);
            dc->DrawArc(arc, flags);
        } else {
            const KtGeHedron* faces = GetHedron();
            if (!faces)
                return kRenderNothing;
            DrawFaces(*this, dc, *faces, flags);
        }
    } else {
        KtGeCircArc2d arc;
        GetARC(arc);
        DrawFlatArc(dc, arc, flags);
    }
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

// Draws the two radii from the centre to the arc's ends, so the sector can be seen while a grip is
// dragged. The colour and the rubber-band mode are both switched back before returning.
KtStatus KtDbArc::RubberbandGripEdit(KtDC* dc, int) const
{
    AcGePoint3d s[3];
    Samples(s);
    dc->SetGlobalColor(0xC0C0C0);
    dc->StartRubberband(1);
    dc->DrawLine(m_center, s[0], 0x80);
    dc->DrawLine(m_center, s[2], 0x80);
    dc->EndRubberband();
    dc->ClearGlobalColor();
    return KT_STATUS_OK;
}

KtGeHedron* KtDbArc::CreateHedron() const
{
    AcGeCircArc3d arc;
    GetARC(arc);
    return CurvedWall(*this, arc, arc.isClosed(), m_thickness, m_normal);
}

// Builds the face list on first use and keeps ownership, so callers must not delete it or hold the
// pointer past ClearCache. A null result is not remembered: the next call tries again.
const KtGeHedron* KtDbArc::GetHedron() const
{
    if (!m_faces)
        m_faces.reset(CreateHedron());
    return m_faces.get();
}

bool KtDbArc::GetExtent(KtGeExtent& extent)
{
    // An empty extent is never accepted as cached, even when it is not marked dirty.
    if (!m_extent.IsDirty() && !m_extent.IsEmpty()) {
        extent = m_extent;
        return true;
    }
    // The wall reaches beyond the curve along its thickness, so the faces decide the extent when
    // there are any. Otherwise the bounding block of the bare arc does.
    if (const KtGeHedron* faces = GetHedron()) {
        m_extent = const_cast<KtGeHedron*>(faces)->Extent(false);
    } else {
        AcGeCircArc3d arc;
        GetARC(arc);
        const AcGeBoundBlock3d block = arc.orthoBoundBlock();
        AcGePoint3d lo, hi;
        block.getMinMaxPoints(lo, hi);
        m_extent.set(lo, hi);
    }
    // Cleared only after the new box is stored; from here on the cached copy is handed out until
    // SetExtentDirty or another change marks it again.
    m_extent.SetDirty(false);
    extent = m_extent;
    return true;
}

// The owning list is told as well, because its own extent may have been built from this arc. An
// arc in no list only marks itself.
void KtDbArc::SetExtentDirty()
{
    if (m_list)
        m_list->SetExtentDirty(this);
    m_extent.SetDirty(true);
}

void KtDbArc::ClearCache()
{
    m_faces.reset();
    KtDbEntity::ClearCache();
}

void KtDbArc::GetFieldPosition(KtGePoint3d& position)
{
    // The angle halfway along the sweep: 30 to 90 degrees gives 60, and 350 to 370 gives 360.
    const double a = double(m_start) + (double(m_end) - double(m_start)) / 2.0;
    position = KtGePoint3d(m_center.x + m_radius * std::cos(a), m_center.y + m_radius * std::sin(a), m_center.z);
}

int KtDbArc::GetAbout(KtGePoint3d& point) const
{
    point = m_center;
    return 1;
}

bool KtDbArc::Is3D() const { return !IsFlat(m_center.z, m_thickness, m_normal); }

// ---- Grips, transform, stretch -------------------------------------------------------------------------

void KtDbArc::Samples(AcGePoint3d out[3]) const
{
    ArcSamples(m_center, m_radius, m_normal, ArbitraryX(m_normal), m_start, m_end, out);
}

// The ids given here are the cases of gripMove and must change together with it: 1 centre, 2 to 4
// start, middle and end, 5 and 6 halfway along the radii to start and end, 7 the radius. Grips 3
// and 7 share the middle point but differ in kind and direction. Each grip is limited to the arc's
// plane.
int KtDbArc::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    AcGePoint3d s[3];
    Samples(s);
    const AcGeVector3d d = ArbitraryX(m_normal);
    const AcGePlane plane(m_center, m_normal);
    auto add = [&](const KtGePoint3d& p, int kind, int id, const AcGeVector3d& dir, const KtGePoint3d& ref) {
        KtGrip g;
        g.SetFlags(16);
        g.LimitTo(plane);
        g.set(p, kind, this, id, dir, ref);
        grips.SetAtGrow(grips.GetSize(), g);
    };
    const KtGePoint3d origin;
    add(m_center, 1, 1, d, origin);
    add(s[0], 1, 2, d, origin);
    add(KtGe::Center(s[0], AcGePoint3d(m_center)), 4, 5, (s[0] - m_center).perpVector(), origin);
    add(s[2], 1, 4, d, origin);
    add(KtGe::Center(s[2], AcGePoint3d(m_center)), 4, 6, (s[2] - m_center).perpVector(), origin);
    add(s[1], 3, 7, s[1] - m_center, m_center);
    add(s[1], 1, 3, d, origin);
    return 1;
}

// Each case changes only the local copy in arc; the entity is written once, at the end. Returning
// 0 on the way therefore means that nothing was changed.
int KtDbArc::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d e = event.WorldPoint();
    AcGePoint3d s[3];
    Samples(s);
    AcGeCircArc3d arc;
    GetARC(arc);
    switch (grip.id()) {
    case 1:
        if (e.isEqualTo(m_center, KtGe::m_tol))
            return 0;
        arc.setCenter(e);
        break;
    case 2:
    case 3:
    case 4: {
        AcGePoint3d p[3] = {s[0], s[1], s[2]};
        p[grip.id() - 2] = e;
        // No circle passes through coinciding points or points on one line, so such a position is
        // ignored and the arc keeps its last shape.
        if (KtGe::isCoincident(p[0], p[1], p[2], KtGe::m_tol) || KtGe::isColinear(p[0], p[1], p[2], KtGe::m_tol))
            return 0;
        if (!KtGetEntityAidsHost().Is3D()) {
            // The arc keeps turning counter-clockwise about Z in a 2D program.
            const double before = (s[1] - s[0]).crossProduct(s[2] - s[1]).z;
            const double after = (p[1] - p[0]).crossProduct(p[2] - p[1]).z;
            // Opposite signs mean the drag reversed the turning direction. For (1,0), (0,1),
            // (-1,0) the product before is 2; with the middle dragged to (0,-1) it is -2, so the
            // ends are exchanged and the arc again runs counter-clockwise.
            if (before * after < 0.0)
                std::swap(p[0], p[2]);
        }
        arc.set(p[0], p[1], p[2]);
        break;
    }
    case 7: {
        const double r = e.distanceTo(m_center);
        if (r < kZeroTol)
            return 0;
        arc.setRadius(r);
        break;
    }
    case 5:
    case 6: {
        // The same axes the stored angles count from, so the angle found for the cursor can be
        // used as a start or end angle directly.
        const AcGeVector3d x = ArbitraryX(m_normal), y = m_normal.normal().crossProduct(x);
        const AcGeVector3d v = e - m_center;
        double a = std::atan2(v.dotProduct(y), v.dotProduct(x));
        double start = m_start, end = m_end;
        if (start > kTwoPi)
            start -= kTwoPi;
        if (end > kTwoPi)
            end -= kTwoPi;
        if (grip.id() == 5) {
            if (e.isEqualTo(s[2], KtGe::m_tol))
                return 0;
            // Keeps the start below the end. With the end at 30 degrees and the cursor at 90, the
            // start becomes -270 and the arc sweeps 300 degrees.
            if (a > end)
                a -= kTwoPi;
            start = a;
        } else {
            if (e.isEqualTo(s[0], KtGe::m_tol))
                return 0;
            // The mirror case for the end: atan2 answers between -180 and 180 degrees, so with the
            // start at 30 a cursor at -60 becomes 300, a sweep of 270.
            if (a < start)
                a += kTwoPi;
            end = a;
        }
        arc.set(m_center, m_normal, x, m_radius, start, end);
        break;
    }
    default:
        break;
    }
    KtEntityChange change(*this);
    SetARC(arc);
    return 1;
}

int KtDbArc::TransformBy(const KtGeMatrix3d& m)
{
    if (!IsUsableMatrix(m))
        return 0;
    // The scale can be negative, and only its size matters for the radius. Both refusals come
    // before BeginChange, so no change is left open by an early return.
    const double r = std::fabs(m.scale()) * m_radius;
    if (r < kZeroTol)
        return 0;
    BeginChange(nullptr);
    AcGeCircArc3d arc;
    GetARC(arc);
    arc.transformBy(m);
    SetARC(arc);
    // A transform can tilt or lift the arc. Its flattened form is adopted only when that is still
    // an arc; if flattening gives an ellipse or nothing, the transformed arc stays as it is.
    if (!KtGetEntityAidsHost().Is3D() && Is3D()) {
        // A 2D program keeps its arcs in the XY plane when they stay arcs.
        if (KtSet* flat = Flatten(AcGePlane::kXYPlane)) {
            KtDbEntity* first = flat->GetOneEntity();
            if (first && first->GetTYPE() == kType) {
                AcGeCircArc3d f;
                static_cast<KtDbArc*>(first)->GetARC(f);
                SetARC(f);
            }
            // The set and its entity were only temporary. The geometry has been copied out by now,
            // and the entities are deleted before the set that leads to them.
            flat->DeleteEntities(kAddNoUndo);
            delete flat;
        }
    }
    KtDbEntity::TransformBy(m);
    EndChange();
    return 1;
}

// An arc is never bent by a stretch: only the centre moves, while radius and angles stay. The
// callback writes the moved arc into the entity KtStretchApply hands it.
int KtDbArc::StretchBy(const KtStretch& stretch, KtSet& set)
{
    AcGeCircArc3d arc;
    GetARC(arc);
    arc.setCenter(m_center + stretch.displacement);
    return KtStretchApply(*this, stretch, set, [&](KtDbArc& e) { e.SetARC(arc); });
}

int KtDbArc::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchBy(stretch, set); }

int KtDbArc::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // Returns 0 without touching the arc when it fails the region test; Stretch2D makes no such
    // test of its own.
    if (!CAD_EntityInRegion3D(this, stretch.regionKind, stretch.box3d, stretch.polygon, 0x21, view))
        return 0;
    return StretchBy(stretch, set);
}

// The caller owns the returned set. Null means there was nothing to show on the plane. A thick arc
// is flattened from its faces, which depends on the installed services.
KtSet* KtDbArc::Flatten(const AcGePlane& plane) const
{
    if (HasThickness(m_thickness))
        return CAD_HedronFlatten(GetHedron(), plane, Property());
    auto set = std::make_unique<KtSet>();
    AcGeCircArc3d arc;
    GetARC(arc);
    if (arc.normal().dotProduct(plane.normal()) < 0.0) {
        // Run the other way about the opposite normal.
        AcGePoint3d s[3];
        Samples(s);
        // Three points taken backwards describe the same curve with the opposite normal, which now
        // lies on the plane's side.
        arc.set(s[2], s[1], s[0]);
    }
    std::unique_ptr<KtDbEntity> e;
    if (arc.normal().isParallelTo(plane.normal())) {
        // In a parallel plane the projection keeps radius and angles, so moving the centre is
        // enough and the result is still circular. A tilted arc goes through the elliptical form
        // instead.
        AcGeCircArc3d onPlane(arc.center().orthoProject(plane), arc.normal(), arc.refVec(), arc.radius(),
                              arc.startAng(), arc.endAng());
        e = CAD_EntFromGeCurve(onPlane, Property());
    } else {
        KtGeEllipArc3d projected;
        // When the projection fails, e stays null, the set stays empty and the function returns
        // null.
        if (ProjectOntoPlane(KtGeEllipArc3d(AcGeEllipArc3d(arc)), plane, projected))
            e = CAD_EntFromGeCurve(projected, Property());
    }
    if (e) {
        e->setNormal(AcGeVector3d::kZAxis);
        // The set receives the bare pointer, so ownership has to be released here or the entity
        // would be destroyed at the end of the function.
        set->Add(e.release());
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

int KtDbArc::TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point)
{
    ClearCache();
    // The service gets this entity itself and may alter it, which is why the cached faces are
    // dropped first.
    return KtGetCurveServices().TrimChannel(KtChannelTrim::Arc, GetDwg(), this, a, b, point);
}

// ---- Bars, inquiry, edit dialog ------------------------------------------------------------------------

void KtDbArc::AddControls(KtControlBarFace* bar, int how)
{
    if (KtGetEntityAidsHost().Is3D())
        bar->AddControl(kCtlExtrusionThickness, 0, false);
    for (int id : {2334, 2337, 2333, 2332})
        bar->AddControl(id, 0, false);
    bar->AddCommand(kCmdEditVertices, 0x80, false);
    for (int id : {276, 277, 347})
        bar->AddCommand(id, 0, false);
    KtDbEntity::AddControls(bar, how);
}

// Each Add call returns the next free row, so the calls form a chain whose order is the order on
// screen.
void KtDbArc::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    // The sector and segment of the arc's 2D form.
    KtGeCircArc2d flat;
    if (CAD_EntGetArc(GetDwg(), this, &flat) != KT_STATUS_OK)
        return;
    const double included = double(flat.EndAng()) - double(flat.StartAng());
    const double r = flat.Radius(), h = included / 2.0;
    const double length = kTwoPi * r * (included / kTwoPi);
    // The included angle h is halved for the chord. Radius 10 and a sweep of 90 degrees give
    // length 15.71, sector area 78.54 and sector perimeter 35.71.
    const double pieArea = KtGeAngle::kPi * r * r * (included / kTwoPi);
    int row = 0;
    row = d->AddPointRow(8870, m_center, kFmtLength, row);
    row = d->AddNumberRow(8931, r, kFmtLength, row);
    row = d->AddNumberRow(8877, double(m_start), kFmtAngle, row);
    row = d->AddNumberRow(8876, included, kFmtSpan, row);
    row = d->AddNumberRow(8905, length, kFmtLength, row);
    row = d->AddNumberRow(8927, pieArea, kFmtArea, row);
    row = d->AddNumberRow(8928, 2.0 * r + length, kFmtLength, row);
    // Sector less the triangle under the chord: 78.54 - 50 = 28.54 in that example, with a
    // perimeter of 15.71 + 14.14 = 29.85. Beyond 180 degrees the cosine turns negative, so the
    // triangle is added, as it should be for the larger segment.
    row = d->AddNumberRow(8933, pieArea - r * r * std::sin(h) * std::cos(h), kFmtArea, row);
    row = d->AddNumberRow(8934, length + 2.0 * r * std::sin(h), kFmtLength, row);
    d->AddPropertyRows(this, row, 0xDF);
}

int KtDbArc::EditDlgID() { return KtGetEntityAidsHost().Is3D() ? kEditDlg3D : kEditDlg2D; }

EDITDLGDATA* KtDbArc::EditDlgDataPtr() { return g_rows; }

void KtDbArc::EditDlgSetData()
{
    // The last value is the included angle, not the end angle; the order must match the row table.
    EditRowsSetData(g_rows, g_values,
                    {m_center.x, m_center.y, m_center.z, m_radius, double(m_start), double(m_end) - double(m_start)});
}

void KtDbArc::EditDlgApply()
{
    bool changed = false;
    double* values[4] = {&m_center.x, &m_center.y, &m_center.z, &m_radius};
    for (int i = 0; i < 4; ++i)
        if (RowChanged(g_rows, i)) {
            *values[i] = g_values[i];
            changed = true;
        }
    // Taken before the start can change, since the sweep to be kept is the old one.
    const double oldIncluded = double(m_end) - double(m_start);
    if (RowChanged(g_rows, 4)) {
        m_start = g_values[4];
        // A new start alone turns the whole arc: 30 to 90 degrees with the start set to 50 becomes
        // 50 to 110. If the included angle was edited too, the next step sets the end.
        if (!RowChanged(g_rows, 5))
            m_end = g_values[4] + oldIncluded;
        changed = true;
    }
    if (RowChanged(g_rows, 5)) {
        // Counts from the start as just updated, so this row has to be handled after row 4: start
        // 50 and included angle 45 give an end of 95.
        m_end = double(m_start) + g_values[5];
        KtGeAngle::NormalizeStartEnd(m_start, m_end);
        changed = true;
    }
    // The values above were written straight into the members, past the setters, so the cached
    // faces must be dropped here.
    if (changed)
        ClearCache();
}

// ---- Record ------------------------------------------------------------------------------------------------

void KtDbArc::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    // This flag picks the record's layout. Without it, height, normal and thickness are not
    // written at all. Load_CAD3D must read the same fields in the same order.
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    if (in3D)
        ctx.WritePoint3d(m_center);
    else
        ctx.WritePoint2d(AcGePoint2d(m_center.x, m_center.y));
    ctx.WriteDouble(m_radius);
    ctx.WriteAngle(m_start);
    ctx.WriteAngle(m_end);
    if (in3D) {
        ctx.WriteVector3d(m_normal);
        ctx.WriteDouble(m_thickness);
    }
}

void KtDbArc::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    if (in3D)
        load.ReadPoint3d(m_center);
    else
        load.ReadPoint2d(m_center);
    m_radius = ReadFiniteDouble(load, "radius");
    load.ReadAngle(m_start);
    load.ReadAngle(m_end);
    KtGeAngle::NormalizeStartEnd(m_start, m_end);
    if (in3D) {
        load.ReadVector3d(m_normal);
        m_thickness = ReadFiniteDouble(load, "thickness");
    } else {
        // The short record holds neither value, so both are reset to those of a flat arc instead
        // of keeping what the object had before.
        m_normal = AcGeVector3d::kZAxis;
        m_thickness = 0.0;
    }
    // The value is of no use, but it has to be read, or everything after it in the stream would be
    // taken from the wrong place.
    if (load.Version() < kVersionNoExtraInt)
        (void)load.ReadInt();
    m_extent.SetDirty(true);
    // Comes after all fields are read, because the transform works on the complete arc, normal and
    // thickness included.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbArc::isHit(KtHit& hit)
{
    if ((hit.Flags() & KtHit::kNormalised) || Is3D()) {
        int result = 0;
        // The centre and, for a thick arc, the wall are tried first; once that test has settled
        // the matter, the curve itself is not sampled.
        if (CAD_HitCentreOrBody(hit, m_center, m_thickness != 0.0 ? GetHedron() : nullptr, result))
            return result;
        AcGeCircArc3d arc;
        GetARC(arc);
        std::vector<AcGePoint3d> points;
        arc.getSamplePoints(kHitCircleSamples, points);
        return CAD_HitChords(hit, std::vector<KtGePoint3d>(points.begin(), points.end()), false);
    }
    // A flat arc in plan needs no chords: it is tested from its centre, radius and angles.
    return CAD_HitPlanCircArc(hit, m_center, m_radius, double(m_start), double(m_end), false);
}
