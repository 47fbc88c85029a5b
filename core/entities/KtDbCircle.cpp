/*
 * Implements the circle entity on top of shared curve helpers: setters, selection tests, drawing,
 * grips, transforms, the edit dialog and the stored record. Most operations first turn the fields
 * into a geometry-library circle through GetCIRCLE, in a plan form without height or tilt or in a
 * spatial form with the normal, and pass that on. A circle with thickness also has a wall as a
 * face list, which GetHedron builds on first use and ClearCache drops. Code that writes the fields
 * directly has to drop that list itself, as EditDlgApply and Load_CAD3D do.
 */
#include "core/entities/KtDbCircle.h"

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
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "core/entities/CAD_Hit.h"
#include "core/entities/KtHit.h"

using namespace kt_curves;

const KtDbClass KtDbCircle::classKtDbCircle{"KtDbCircle", KtDbCircle::kType, &KtDbCircle::CreateObject};

namespace {

// Must stay after classKtDbCircle: statics of one source file are initialised in the order they
// are defined, and this one takes a reference to the class record.
const KtDbClassRegistration registration(KtDbCircle::classKtDbCircle);

// Records below this version carry one more integer at their end, which Load_CAD3D reads and
// discards.
constexpr std::uint16_t kVersionNoExtraInt = 410;
// Up to and including this version, a circle with a pattern is written as a polyline.
constexpr std::int32_t kLastPolyVersion = 412;
constexpr std::int32_t kTypePolyline = 6;

const KtSelectList& SelectList()
{
    static const KtSelectList list{
        {20, 178, 179, 181, 182, 183, 184, 188, 189, 197, 213, 214, 221, 222, 237, 238, 256, 257, 258, 259, 261, 262,
         263, 419, 422, 423, 424, 425, 426, 598, 1646, 1647, 1649, 1650},
        {1611},
        {},
        {}};
    return list;
}

// One buffer and one row table serve every circle, so the values belong to whichever circle last
// filled them. The order is centre x, y, z, then radius, and EditDlgSetData and EditDlgApply
// depend on that same order.
double g_values[KtDbCircle::kEditRows];
EDITDLGDATA g_rows[KtDbCircle::kEditRows] = {
    {3447, kRowNumber, kRowReserved, 0, &g_values[0], sizeof(double), kFmtLength},
    {3448, kRowNumber, kRowReserved, 0, &g_values[1], sizeof(double), kFmtLength},
    {3449, kRowNumber, kRowReserved, 0, &g_values[2], sizeof(double), kFmtLength},
    {3450, kRowNumber, kRowReserved, 0x18, &g_values[3], sizeof(double), kFmtLength},
};

} // namespace

KtDbCircle::KtDbCircle() = default;

// The radius passes through setRadius, so a value it refuses, such as 0, leaves the default 0.0 in
// place and IsGeometryValid then rejects the circle.
KtDbCircle::KtDbCircle(const KtGePoint3d& centre, double radius, const AcGeVector3d& normal, double thickness)
    : m_normal(normal), m_thickness(thickness)
{
    setCenter(centre);
    setRadius(radius);
}

KtDbCircle::KtDbCircle(const KtDbCircle& other) : KtDbEntity(other) { CopyData(other); }

KtDbCircle& KtDbCircle::operator=(const KtDbCircle& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

// Defaulted here, where KtGeHedron is fully defined, because the unique_ptr needs the complete
// type to delete the face list.
KtDbCircle::~KtDbCircle() = default;

void KtDbCircle::CopyData(const KtDbCircle& other)
{
    // The face list was built from the old shape, so it goes before the new values arrive. It is
    // not copied: the target builds its own when asked.
    ClearCache();
    KtDbEntity::CopyData(other);
    m_center = other.m_center;
    m_radius = other.m_radius;
    m_normal = other.m_normal;
    m_thickness = other.m_thickness;
}

// ---- Setters ----------------------------------------------------------------------------------------

void KtDbCircle::setCenter(const KtGePoint3d& c)
{
    KtEntityChange change(*this);
    m_center = c;
}

void KtDbCircle::setRadius(double r)
{
    // The finite test is needed on its own because a comparison with NaN is false and would let
    // NaN through. Returning here, before the change object exists, means a refused radius leaves
    // no trace of a change.
    if (std::fabs(r) < kZeroTol || !std::isfinite(r))
        return;
    // The change object lives until the function returns, so the assignment falls within its
    // lifetime.
    KtEntityChange change(*this);
    m_radius = r;
}

void KtDbCircle::setNormal(const AcGeVector3d& n)
{
    KtEntityChange change(*this);
    m_normal = n;
}

void KtDbCircle::setThickness(double t)
{
    KtEntityChange change(*this);
    m_thickness = t;
}

// A plan circle has no height or tilt, so both are reset: a tilted circle at z 7 becomes flat at z
// 0. The thickness is kept.
void KtDbCircle::SetCIRCLE(const KtGeCircArc2d& circle)
{
    if (std::fabs(circle.Radius()) < kZeroTol)
        return;
    KtEntityChange change(*this);
    m_center = KtGePoint3d(circle.Center().x, circle.Center().y, 0.0);
    m_radius = circle.Radius();
    m_normal = AcGeVector3d::kZAxis;
}

// Takes over the plane as well as centre and radius, and leaves the thickness as it was.
void KtDbCircle::SetCIRCLE(const AcGeCircArc3d& circle)
{
    if (std::fabs(circle.radius()) < kZeroTol)
        return;
    KtEntityChange change(*this);
    m_center = circle.center();
    m_normal = circle.normal();
    m_radius = circle.radius();
}

// Drops z and the normal, so the result matches the entity only when the circle lies parallel to
// the XY plane.
void KtDbCircle::GetCIRCLE(KtGeCircArc2d& circle) const
{
    circle = KtGeCircArc2d(AcGePoint2d(m_center.x, m_center.y), m_radius);
}

void KtDbCircle::GetCIRCLE(AcGeCircArc3d& circle) const { circle.set(m_center, m_normal, m_radius); }

// ---- Identity, validity, selection -----------------------------------------------------------------

bool KtDbCircle::IsGeometryValid()
{
    // Checked as stored: a tilted circle keeps its plane.
    if (!IsFinite(m_center) || !IsUsableNormal(m_normal) || !std::isfinite(m_radius) || m_radius < kZeroTol ||
        !std::isfinite(m_thickness))
        return false;
    return KtDbEntity::IsGeometryValid();
}

// GetTYPE and Save_CAD3D both ask this one test, so the type number and the body of a record
// agree. With a pattern set, version 412 gives type 6 and a polyline body, while version 413 gives
// type 3 and a circle body.
bool KtDbCircle::IsOldPolyRecord(const KtSaveContext& ctx) const
{
    return ctx.GetVersion() <= kLastPolyVersion && Property().PatternMethod() != 0;
}

std::int32_t KtDbCircle::GetTYPE(KtSaveContext& ctx) const { return IsOldPolyRecord(ctx) ? kTypePolyline : kType; }

int KtDbCircle::IsSelectable(std::int32_t commandId, int flag)
{
    return IsSelectableBy(*this, SelectList(), commandId, flag, HasThickness(m_thickness), true);
}

int KtDbCircle::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    KtGeCircArc2d circle;
    GetCIRCLE(circle);
    // A non-zero mode tests against the box and ignores the polygon; mode 0 does the reverse.
    if (mode != 0)
        return box.IsInOut(circle);
    return KtGetCurveServices().CircleInPoly(circle, poly);
}

int KtDbCircle::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    AcGeCircArc3d circle;
    GetCIRCLE(circle);
    std::vector<KtGePoint3d> points = SamplePoints(circle, 16);
    // Repeating the first sample at the end closes the outline, so the stretch between the last
    // sample and the first is tested too.
    points.push_back(points.front());
    return CAD_GeoRegionTestPoly(points, mode, box, poly, view);
}

int KtDbCircle::IsOnFence(KtTransform&, const KtGePoint3d* fence, int count, KtView*)
{
    const AcGeCircArc2d circle(AcGePoint2d(m_center.x, m_center.y), m_radius);
    // Each pair of neighbouring points forms one leg: three points give two legs, while a single
    // point or a null fence gives none and returns 0. The test is for crossings of the outline, so
    // a leg wholly inside the circle does not count.
    for (int i = 0; fence && i + 1 < count; ++i) {
        const AcGeLineSeg2d leg(AcGePoint2d(fence[i].x, fence[i].y), AcGePoint2d(fence[i + 1].x, fence[i + 1].y));
        int n = 0;
        AcGePoint2d p1, p2;
        if (circle.intersectWith(leg, n, p1, p2) && n > 0)
            return 1;
    }
    return 0;
}

KtSet* KtDbCircle::ConvertForTransform(int)
{
    KtGeCircArc2d circle;
    GetCIRCLE(circle);
    return EllipseStandIn(*this, circle);
}

// ---- Drawing, extent, face list ---------------------------------------------------------------------

KtStatus KtDbCircle::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    SetCurvePen(*this, dc, flags);
    SetCurveFill(*this, dc, true);
    // A circle that leaves the plan is drawn in space even when the host is in 2D, because the
    // flat branch would lose its height, tilt and thickness.
    if (KtGetEntityAidsHost().Is3D() || Is3D()) {
        if (!HasThickness(m_thickness)) {
            AcGeCircArc3d circle;
            GetCIRCLE(circle);
            dc->DrawCircle(circle, flags);
        } else {
            const KtGeHedron* faces = GetHedron();
            // Without faces nothing has been drawn, so this leaves before RenderDBA and reports
            // that to the caller.
            if (!faces)
                return kRenderNothing;
            DrawFaces(*this, dc, *faces, flags);
        }
    } else {
        KtGeCircArc2d circle;
        GetCIRCLE(circle);
        DrawFlatArc(dc, circle, flags);
    }
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

// Returns a list the caller must own; GetHedron puts it straight into m_faces.
KtGeHedron* KtDbCircle::CreateHedron() const
{
    AcGeCircArc3d circle;
    GetCIRCLE(circle);
    return CurvedWall(*this, circle, true, m_thickness, m_normal);
}

const KtGeHedron* KtDbCircle::GetHedron() const
{
    // A null result is not remembered, so the next call tries to build again. The returned pointer
    // stays valid only until ClearCache or a copy into this circle resets m_faces.
    if (!m_faces)
        m_faces.reset(CreateHedron());
    return m_faces.get();
}

bool KtDbCircle::GetExtent(KtGeExtent& extent)
{
    // An empty extent counts as not yet computed, even when it is not marked dirty.
    if (!m_extent.IsDirty() && !m_extent.IsEmpty()) {
        extent = m_extent;
        return true;
    }
    if (const KtGeHedron* faces = GetHedron()) {
        m_extent = const_cast<KtGeHedron*>(faces)->Extent(false);
    } else {
        AcGeCircArc3d circle;
        GetCIRCLE(circle);
        AcGePoint3d lo, hi;
        // The box has its sides along the world axes: radius 5 about (10, 10, 0) in the XY plane
        // gives (5, 5, 0) to (15, 15, 0).
        circle.orthoBoundBlock().getMinMaxPoints(lo, hi);
        m_extent.set(lo, hi);
    }
    m_extent.SetDirty(false);
    extent = m_extent;
    return true;
}

void KtDbCircle::SetExtentDirty()
{
    // The list that holds the circle is told as well, since its own extent may depend on this one.
    // A circle outside any list has a null m_list.
    if (m_list)
        m_list->SetExtentDirty(this);
    m_extent.SetDirty(true);
}

void KtDbCircle::ClearCache()
{
    m_faces.reset();
    KtDbEntity::ClearCache();
}

int KtDbCircle::GetAbout(KtGePoint3d& point) const
{
    point = m_center;
    return 1;
}

bool KtDbCircle::Is3D() const { return !IsFlat(m_center.z, m_thickness, m_normal); }

// ---- Grips, transform, stretch ----------------------------------------------------------------------

int KtDbCircle::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    AcGePoint3d origin;
    AcGeVector3d x, y, z;
    ECSMatrix().getCoordSystem(origin, x, y, z);
    const AcGePlane plane(m_center, m_normal);
    // The last argument ties a grip to the circle's plane. The centre and radius grips are tied,
    // but the thickness grip lies off that plane and must not be. For centre (0, 0, 0), radius 5,
    // thickness 3 and axes along the world's, the grips are at (0, 0, 3), (0, 0, 0) and (5, 0, 0).
    auto add = [&](const KtGePoint3d& p, int id, const AcGeVector3d& dir, const KtGePoint3d& ref, bool limit) {
        KtGrip g;
        g.SetFlags(16);
        if (limit)
            g.LimitTo(plane);
        g.set(p, 1, this, id, dir, ref);
        grips.SetAtGrow(grips.GetSize(), g);
    };
    if (HasThickness(m_thickness))
        add(m_center + z.normal() * m_thickness, 8, z, m_center, false);
    add(m_center, 1, x, KtGePoint3d(), true);
    add(m_center + x.normal() * m_radius, 9, x, m_center, true);
    return 1;
}

int KtDbCircle::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    if (grip.id() == 1) {
        setCenter(p);
    } else if (grip.id() == 9) {
        // The new radius is the distance from centre to cursor: centre (0, 0, 0) and cursor (3, 4,
        // 0) give 5. A cursor on the centre returns 0 here, because setRadius would ignore the
        // value silently and the move would still report success.
        const double r = p.distanceTo(m_center);
        if (r < kZeroTol)
            return 0;
        setRadius(r);
    }
    return 1;
}

int KtDbCircle::TransformBy(const KtGeMatrix3d& m)
{
    if (!IsUsableMatrix(m))
        return 0;
    double s = 0.0;
    if (m.isUniScaledOrtho()) {
        s = m.scale();
    } else {
        // The area scale of the circle's own plane: a matrix that is not
        // uniform in space may still scale this plane uniformly.
        AcGeVector3d x, y;
        KtGe::ArbitraryAxes(m_normal, x, y);
        x.transformBy(m);
        y.transformBy(m);
        // The cross product's length is the area of the transformed unit square, and its root the
        // matching length scale. Scaling x and y by 2 and z by 5 gives root 4 = 2 for a circle in
        // XY, so radius 3 becomes 6. Scaling x by 4 and y by 1 also gives 2: the result stays a
        // circle, with the area of the true ellipse.
        s = std::sqrt(x.crossProduct(y).length());
    }
    const double r = std::fabs(s) * m_radius;
    // Every refusal comes before BeginChange, so a matrix that would collapse the circle leaves it
    // untouched and returns 0.
    if (r < kZeroTol || !std::isfinite(r))
        return 0;
    AcGeVector3d n = m_normal;
    n.transformBy(m);
    BeginChange(nullptr);
    m_center.transformBy(m);
    m_radius = r;
    // If the transformed normal cannot be used, the old one stays, so the circle keeps a valid
    // plane. Normalising removes any scale the matrix put into it.
    if (IsUsableNormal(n))
        m_normal = n.normal();
    KtDbEntity::TransformBy(m);
    EndChange();
    return 1;
}

// A circle has no corner to pull, so stretching moves it whole: displacement (10, 0, 0) takes
// centre (2, 3, 0) to (12, 3, 0) and keeps the radius. The target circle is worked out beforehand
// and the callback sets it on the entity it is handed.
int KtDbCircle::StretchBy(const KtStretch& stretch, KtSet& set)
{
    AcGeCircArc3d circle;
    GetCIRCLE(circle);
    circle.setCenter(m_center + stretch.displacement);
    return KtStretchApply(*this, stretch, set, [&](KtDbCircle& e) { e.SetCIRCLE(circle); });
}

int KtDbCircle::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchBy(stretch, set); }

int KtDbCircle::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    if (!CAD_EntityInRegion3D(this, stretch.regionKind, stretch.box3d, stretch.polygon, 0x21, view))
        return 0;
    return StretchBy(stretch, set);
}

// The caller owns the returned set. Null means that nothing was left to show on the plane.
KtSet* KtDbCircle::Flatten(const AcGePlane& plane) const
{
    if (HasThickness(m_thickness))
        return CAD_HedronFlatten(GetHedron(), plane, Property());
    auto set = std::make_unique<KtSet>();
    AcGeCircArc3d circle;
    GetCIRCLE(circle);
    std::unique_ptr<KtDbEntity> e;
    // Seen square on, the circle keeps its radius and only the centre is projected. Tilted, it
    // becomes an ellipse: radius 4 at 60 degrees to the plane has half-axes 4 and 2. A projection
    // that fails adds no entity.
    if (circle.normal().isParallelTo(plane.normal())) {
        const AcGeCircArc3d onPlane(circle.center().orthoProject(plane), plane.normal(), circle.radius());
        e = CAD_EntFromGeCurve(onPlane, Property());
    } else {
        KtGeEllipArc3d projected;
        if (ProjectOntoPlane(KtGeEllipArc3d(AcGeEllipArc3d(circle)), plane, projected))
            e = CAD_EntFromGeCurve(projected, Property());
    }
    if (e) {
        e->setNormal(AcGeVector3d::kZAxis);
        set->Add(e.release());
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

int KtDbCircle::TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point)
{
    ClearCache();
    return KtGetCurveServices().TrimChannel(KtChannelTrim::Circle, GetDwg(), this, a, b, point);
}

// ---- Bars, inquiry, edit dialog ---------------------------------------------------------------------

void KtDbCircle::AddControls(KtControlBarFace* bar, int how)
{
    if (KtGetEntityAidsHost().Is3D())
        bar->AddControl(kCtlExtrusionThickness, 0, false);
    bar->AddControl(2343, 0, false);
    bar->AddControl(2346, 0, false);
    bar->AddCommand(kCmdEditVertices, 0x80, false);
    bar->AddCommand(276, 0x80, false);
    bar->AddCommand(277, 0, false);
    bar->AddCommand(347, 0, false);
    KtDbEntity::AddControls(bar, how);
}

void KtDbCircle::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    // Each call returns the row for the next one, so the order here is the order shown. Radius 3
    // gives an area of about 28.27 and a circumference of about 18.85.
    row = d->AddPointRow(8870, m_center, kFmtLength, row);
    row = d->AddNumberRow(8931, m_radius, kFmtLength, row);
    row = d->AddNumberRow(8863, KtGeAngle::kPi * m_radius * m_radius, kFmtArea, row);
    row = d->AddNumberRow(8905, KtGeAngle::kTwoPi * m_radius, kFmtLength, row);
    d->AddPropertyRows(this, row, 0xFF);
}

int KtDbCircle::EditDlgID() { return KtGetEntityAidsHost().Is3D() ? kEditDlg3D : kEditDlg2D; }

EDITDLGDATA* KtDbCircle::EditDlgDataPtr() { return g_rows; }

void KtDbCircle::EditDlgSetData() { EditRowsSetData(g_rows, g_values, {m_center.x, m_center.y, m_center.z, m_radius}); }

void KtDbCircle::EditDlgApply()
{
    bool changed = false;
    // The pointers follow the row order, so row i writes field i. Rows that were not edited leave
    // their field as stored, and the face list is dropped once after the loop.
    double* values[kEditRows] = {&m_center.x, &m_center.y, &m_center.z, &m_radius};
    for (int i = 0; i < kEditRows; ++i)
        if (RowChanged(g_rows, i)) {
            *values[i] = g_values[i];
            changed = true;
        }
    if (changed)
        ClearCache();
}

// ---- Record ---------------------------------------------------------------------------------------------

void KtDbCircle::Save_CAD3D(KtSaveContext& ctx)
{
    // The points are the left and right ends of the horizontal diameter: centre (10, 5) and radius
    // 3 give (7, 5) and (13, 5). A bulge is the tangent of a quarter of the arc's angle, so a half
    // circle has tan 45 = 1, and the closed flag supplies the second half.
    if (IsOldPolyRecord(ctx)) {
        // Two half circles: closed, with per-vertex data, bulge 1 each.
        KtGePoint3d points[2] = {KtGePoint3d(m_center.x - m_radius, m_center.y, m_center.z),
                                 KtGePoint3d(m_center.x + m_radius, m_center.y, m_center.z)};
        KtGeVertex vertices[2] = {KtGeVertex(1.0, 0u), KtGeVertex(1.0, 0u)};
        KtGePoly poly;
        poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
        poly.m_count = 2;
        poly.m_points = points;
        poly.m_vertices = vertices;
        SaveAsPolyline(ctx, *this, poly);
        return;
    }
    KtDbEntity::Save_CAD3D(ctx);
    // This flag decides the layout: a 2D record holds x, y and radius, a 3D one adds z, normal and
    // thickness. Load_CAD3D reads in the same order, so the two must change together.
    const bool in3D = (ctx.GetEntityFlags() & kRec3d) != 0;
    if (in3D)
        ctx.WritePoint3d(m_center);
    else
        ctx.WritePoint2d(AcGePoint2d(m_center.x, m_center.y));
    ctx.WriteDouble(m_radius);
    if (in3D) {
        ctx.WriteVector3d(m_normal);
        ctx.WriteDouble(m_thickness);
    }
}

void KtDbCircle::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    const bool in3D = (load.GetEntityFlags() & kRec3d) != 0;
    if (in3D)
        load.ReadPoint3d(m_center);
    else
        load.ReadPoint2d(m_center);
    m_radius = ReadFiniteDouble(load, "radius");
    if (in3D) {
        load.ReadVector3d(m_normal);
        m_thickness = ReadFiniteDouble(load, "thickness");
    } else {
        // A 2D record has neither value, so both are reset in case the object held others before.
        m_normal = AcGeVector3d::kZAxis;
        m_thickness = 0.0;
    }
    // The integer must be read even though it is unused, or whatever is read next would start at
    // the wrong place.
    if (load.Version() < kVersionNoExtraInt)
        (void)load.ReadInt();
    m_extent.SetDirty(true);
    // Merging applies the load's transform, and this has to wait until every field has been read.
    // The cache is cleared last, so no faces from earlier values remain.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbCircle::isHit(KtHit& hit)
{
    if ((hit.Flags() & KtHit::kNormalised) || Is3D()) {
        int result = 0;
        // The centre and the wall are tried first, and the outline is sampled only when they give
        // no answer. A circle without thickness passes null and so builds no face list.
        if (CAD_HitCentreOrBody(hit, m_center, m_thickness != 0.0 ? GetHedron() : nullptr, result))
            return result;
        AcGeCircArc3d circle;
        GetCIRCLE(circle);
        // Distinct samples round the whole circle: the closing chord joins
        // the last one to the first.
        std::vector<KtGePoint3d> samples(kHitCircleSamples);
        for (int i = 0; i < kHitCircleSamples; ++i)
            samples[static_cast<std::size_t>(i)] = KtGePoint3d(circle.evalPoint(KtGeAngle::kTwoPi * i / kHitCircleSamples));
        return CAD_HitChords(hit, samples, true);
    }
    // A flat circle needs no samples: the plan test takes the exact radius and a full turn.
    return CAD_HitPlanCircArc(hit, m_center, m_radius, 0.0, KtGeAngle::kTwoPi, true);
}
