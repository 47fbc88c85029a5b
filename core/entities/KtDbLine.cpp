/*
 * Implements a straight line segment as a drawing entity, stored as two end points plus a normal,
 * a thickness and a width. When the thickness counts, the segment becomes a wall, a four-cornered
 * face swept along the normal, and drawing, 3D region tests, 3D extents, flattening and hit tests
 * work on that face instead of the bare segment. The face is built on first request and kept until
 * ClearCache, so code that writes the geometry members must see that the cache is dropped.
 * Setters, grips and stretches write both ends through a change object or a shared helper, while
 * the edit dialog goes through one static table of values.
 */
#include "core/entities/KtDbLine.h"

#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "core/entities/KtHit.h"

using namespace kt_curves;

const KtDbClass KtDbLine::classKtDbLine{"KtDbLine", KtDbLine::kType, &KtDbLine::CreateObject};

namespace {

// Must stay below classKtDbLine: objects in one source file are initialised in the order they are
// defined, and the registration takes that descriptor.
const KtDbClassRegistration registration(KtDbLine::classKtDbLine);

const KtSelectList& SelectList()
{
    static const KtSelectList list{
        {20, 21, 178, 179, 180, 181, 182, 183, 184, 188, 189, 195, 196, 197, 213, 214, 222, 223, 237, 238, 256, 257,
         258, 259, 260, 418, 419, 420, 422, 423, 468, 597, 598, 1609, 1646, 1649},
        {424, 430, 1611},
        {},
        {}};
    return list;
}

// The one edit table of all lines: start x, y, z, end x, y, z.
double g_values[KtDbLine::kEditRows];
// Row i edits g_values[i]. EditDlgSetData fills and EditDlgApply reads the values in this same
// order, so a row moved here must move in both. The table is shared, so it holds the values of one
// line at a time.
EDITDLGDATA g_rows[KtDbLine::kEditRows] = {
    {3430, kRowNumber, kRowReserved, 0, &g_values[0], sizeof(double), kFmtLength},
    {3431, kRowNumber, kRowReserved, 0, &g_values[1], sizeof(double), kFmtLength},
    {3432, kRowNumber, kRowReserved, 0, &g_values[2], sizeof(double), kFmtLength},
    {3433, kRowNumber, kRowReserved, 0, &g_values[3], sizeof(double), kFmtLength},
    {3434, kRowNumber, kRowReserved, 0, &g_values[4], sizeof(double), kFmtLength},
    {3435, kRowNumber, kRowReserved, 0, &g_values[5], sizeof(double), kFmtLength},
};

} // namespace

KtDbLine::KtDbLine() = default;

// Normal, thickness and width keep their member defaults. A null property or fields pointer leaves
// what the base class set up.
KtDbLine::KtDbLine(const KtGePoint3d& start, const KtGePoint3d& end, const KtProperty* property,
                   const KtDbFieldsExchange* fields)
    : m_start(start), m_end(end)
{
    if (property)
        SetProperty(*property);
    if (fields)
        SetFields(*fields);
}

KtDbLine::KtDbLine(const KtDbLine& other) : KtDbEntity(other) { CopyData(other); }

KtDbLine& KtDbLine::operator=(const KtDbLine& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

KtDbLine::~KtDbLine() = default;

// Copies the geometry but not the built face. The cache is cleared last, so a target that already
// had a face doesn't keep showing its former shape; the next GetHedron builds a new one.
void KtDbLine::CopyData(const KtDbLine& other)
{
    KtDbEntity::CopyData(other);
    m_start = other.m_start;
    m_end = other.m_end;
    m_normal = other.m_normal;
    m_thickness = other.m_thickness;
    m_width = other.m_width;
    ClearCache();
}

// ---- Setters --------------------------------------------------------------------

void KtDbLine::setStartPoint(const KtGePoint3d& p)
{
    // A start equal to the present end is dropped without a report, so the order of calls matters
    // when both ends move. Taking (0,0,0)-(10,0,0) to (10,0,0)-(20,0,0) start first loses the new
    // start, as it equals the old end; set the end first, or use SetLINE.
    if (p == m_end)
        return;
    KtEntityChange change(*this);
    m_start = p;
}

void KtDbLine::setEndPoint(const KtGePoint3d& p)
{
    if (p == m_start)
        return;
    KtEntityChange change(*this);
    m_end = p;
}

void KtDbLine::setNormal(const AcGeVector3d& n)
{
    KtEntityChange change(*this);
    // Stored as given, without normalising. CreateHedron multiplies it by the thickness, so a
    // normal of length 2 would double the height of the wall.
    m_normal = n;
}

void KtDbLine::setThickness(double t)
{
    KtEntityChange change(*this);
    m_thickness = t;
}

void KtDbLine::setWidth(double w)
{
    KtEntityChange change(*this);
    m_width = w;
}

// Replaces both ends under one change, so no half-moved line exists between two setter calls.
// Unlike the single setters it accepts equal ends; IsGeometryValid is where those are rejected.
void KtDbLine::SetLINE(const AcGeLineSeg3d& segment)
{
    KtEntityChange change(*this);
    m_start = segment.startPoint();
    m_end = segment.endPoint();
}

void KtDbLine::SetLINE(const AcGeLineSeg2d& segment)
{
    KtEntityChange change(*this);
    // A 2D segment has no height, so both ends land on z = 0 whatever z they had before.
    m_start = KtGePoint3d(segment.startPoint().x, segment.startPoint().y, 0.0);
    m_end = KtGePoint3d(segment.endPoint().x, segment.endPoint().y, 0.0);
}

void KtDbLine::GetLINE(AcGeLineSeg3d& segment) const { segment.set(m_start, m_end); }

// ---- Identity, validity, selection ----------------------------------------------------

bool KtDbLine::IsGeometryValid()
{
    // The ends are compared in 3D: a vertical line is a valid line.
    if (!IsFinite(m_start) || !IsFinite(m_end) || !IsUsableNormal(m_normal) || !std::isfinite(m_thickness) ||
        !std::isfinite(m_width))
        return false;
    if (m_start.isEqualTo(m_end, KtGe::m_tol))
        return false;
    return KtDbEntity::IsGeometryValid();
}

int KtDbLine::IsSelectable(std::int32_t commandId, int flag)
{
    return IsSelectableBy(*this, SelectList(), commandId, flag, HasThickness(m_thickness), false);
}

int KtDbLine::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    // The test is made in plan: z is dropped, so a vertical line shrinks to a point here. A
    // nonzero mode tests against the box, zero against the polygon.
    const AcGeLineSeg2d segment(AcGePoint2d(m_start.x, m_start.y), AcGePoint2d(m_end.x, m_end.y));
    if (mode != 0)
        return box.IsInOut(segment);
    return KtGetCurveServices().SegInPoly(segment, poly);
}

int KtDbLine::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    std::vector<KtGePoint3d> points;
    // A wall is tested by its face's vertices, so its raised edge counts too. If no face can be
    // built, the two ends are used.
    const KtGeHedron* faces = HasThickness(m_thickness) ? GetHedron() : nullptr;
    if (faces) {
        for (const KtGeVertex3d* v : faces->Vertices())
            points.push_back(*v);
    } else {
        points = {m_start, m_end};
    }
    return CAD_GeoRegionTestPoly(points, mode, box, poly, view);
}

int KtDbLine::IsOnFence(KtTransform&, const KtGePoint3d* fence, int count, KtView*)
{
    // The fence is an open chain: count points give count - 1 segments, and the last point is not
    // joined to the first. A null fence or fewer than two points gives 0.
    for (int i = 0; fence && i + 1 < count; ++i)
        if (KtGe::Intersect(AcGePoint3d(m_start), AcGePoint3d(m_end), AcGePoint3d(fence[i]),
                            AcGePoint3d(fence[i + 1])) == 0x303)
            return 1;
    return 0;
}

void KtDbLine::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    CAD_MnuAppend(cmd, kCmdEditVertices, 0);
    CAD_MnuAppend(cmd, kCmdTransformFlip, 0);
}

// ---- Drawing, extent, face list ------------------------------------------------------------

KtStatus KtDbLine::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    SetCurvePen(*this, dc, flags);
    if (!HasThickness(m_thickness)) {
        // A thickness too small to build a wall is no thickness: the
        // segment is drawn rather than nothing.
        const int lighting = dc->EnableLighting(0);
        // Lighting is off just for the bare segment, and the value EnableLighting returned is put
        // back so later drawing on this context is not affected.
        dc->DrawLine(m_start, m_end, flags);
        dc->EnableLighting(lighting);
    } else {
        const KtGeHedron* faces = GetHedron();
        // A wall whose face could not be built ends the drawing here, before RenderDBA.
        if (!faces)
            return kRenderNothing;
        DrawFaces(*this, dc, *faces, flags);
    }
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

KtGeHedron* KtDbLine::CreateHedron() const
{
    if (!HasThickness(m_thickness))
        return nullptr;
    // The corners run round the wall: start, end, raised end, raised start. For (0,0,0)-(10,0,0),
    // normal (0,0,1) and thickness 3 they are (0,0,0), (10,0,0), (10,0,3), (0,0,3). Listing the
    // raised start before the raised end would make the outline cross itself.
    const AcGeVector3d v = m_normal * m_thickness;
    KtGeVertex3dPtrList list;
    list.AddTail(new KtGeVertex3d(m_start));
    list.AddTail(new KtGeVertex3d(m_end));
    list.AddTail(new KtGeVertex3d(m_end + v));
    list.AddTail(new KtGeVertex3d(m_start + v));
    KtGeHedron* h = KtGeHedron::Create(list, 0x8000);
    if (!h) {
        // With no hedron made, the vertices allocated above still belong to this function and must
        // be deleted here.
        for (KtGeVertex3d* p : list)
            delete p;
        return nullptr;
    }
    h->InsertFace(list, nullptr, nullptr);
    h->UpdateVertexNormals();
    h->UpdateEdgeVisibilities();
    return h;
}

const KtGeHedron* KtDbLine::GetHedron() const
{
    // The line owns the result, and the pointer is good only until the next ClearCache. A null
    // result is not remembered, so a line without thickness asks CreateHedron again on each call,
    // which returns at once.
    if (!m_faces)
        m_faces.reset(CreateHedron());
    return m_faces.get();
}

bool KtDbLine::GetExtent(KtGeExtent& extent)
{
    // Thickness widens the extent only in 3D; otherwise the box spans the two ends alone. A wall
    // without a face gives an empty extent and false.
    if (KtGetEntityAidsHost().Is3D() && HasThickness(m_thickness)) {
        const KtGeHedron* faces = GetHedron();
        if (!faces) {
            extent.SetToEmpty();
            return false;
        }
        extent = const_cast<KtGeHedron*>(faces)->Extent(false);
        return true;
    }
    extent.set(m_start, m_end);
    return true;
}

void KtDbLine::SetExtentDirty()
{
    if (m_list)
        m_list->SetExtentDirty(this);
}

void KtDbLine::ClearCache()
{
    m_faces.reset();
    KtDbEntity::ClearCache();
}

int KtDbLine::GetAbout(KtGePoint3d& point) const
{
    point = KtGe::Center(AcGePoint3d(m_start), AcGePoint3d(m_end));
    return 1;
}

bool KtDbLine::Is3D() const
{
    // Flat means the start lies at z = 0 within tolerance and IsFlat accepts the end's height, the
    // thickness and the normal together.
    return !(std::fabs(m_start.z) < kZeroTol && IsFlat(m_end.z, m_thickness, m_normal));
}

// ---- Grips, transforms, stretches ---------------------------------------------------------------

int KtDbLine::GetGripPoints(KtGripArray& grips, std::uint32_t) const
{
    KtGrip g;
    g.SetFlags(16);
    // The ids 1 for the start and 2 for the end are what gripMove uses to pick the point to move.
    g.set(m_start, KtGrip::kPoint, this, 1, AcGeVector3d::kXAxis, KtGePoint3d());
    grips.SetAtGrow(grips.GetSize(), g);
    g.set(m_end, KtGrip::kPoint, this, 2, AcGeVector3d::kXAxis, KtGePoint3d());
    grips.SetAtGrow(grips.GetSize(), g);
    return 1;
}

int KtDbLine::gripMove(KtView*, KtGrip& grip, KtEvent& event)
{
    const KtGePoint3d p = event.WorldPoint();
    const int id = grip.id();
    // Checked before the change object is made, so a refused move leaves the line untouched.
    // Dropping one end on the other, or an id other than 1 or 2, gives the message and 0.
    const bool valid = (id == 1 && p != m_end) || (id == 2 && p != m_start);
    if (!valid) {
        CAD_MsgDispatch(kMsgVertexExistsFlags, kMsgVertexExists);
        return 0;
    }
    KtEntityChange change(*this);
    (id == 1 ? m_start : m_end) = p;
    return 1;
}

int KtDbLine::TransformBy(const KtGeMatrix3d& m)
{
    BeginChange(nullptr);
    KtGePoint3d s = m_start, e = m_end;
    s.transformBy(m);
    e.transformBy(m);
    // Ends that would meet or stop being finite are not stored. Scaling x by 0 turns
    // (0,0,0)-(10,0,0) into a single point, so the old ends stay and the base class transform is
    // skipped.
    if (s != e && IsFinite(s) && IsFinite(e)) {
        m_start = s;
        m_end = e;
        KtDbEntity::TransformBy(m);
    }
    AcGeVector3d n = m_normal;
    n.transformBy(m);
    // The normal is brought back to unit length so that thickness alone sets the wall height.
    // Under a uniform scale of 2, (0,0,1) becomes (0,0,2) and is stored as (0,0,1).
    if (IsUsableNormal(n))
        m_normal = n.normal();
    ClearCache();
    return 1;
}

int KtDbLine::StretchPoints(const KtStretch& stretch, KtSet& set, KtView* view)
{
    // Works on copies, so the line is unchanged until KtStretchApply runs the edit. Each end is
    // tested and moved by itself: if only the end of (0,0,0)-(10,0,0) is inside and the
    // displacement is (0,5,0), the result is (0,0,0)-(10,5,0). With both inside, the whole line
    // shifts.
    KtGePoint3d ends[2] = {m_start, m_end};
    bool moved = false;
    for (KtGePoint3d& p : ends) {
        bool inside = false;
        if (view) {
            KtGePoint3d nc;
            view->MapXYZ_WCtoNC(p, nc);
            inside = CAD_PointInRegion3D(nc, stretch.regionKind, stretch.box3d, stretch.polygon, 0x11);
        } else {
            inside = CAD_PointInRegion2D(p, stretch.box2d, stretch.polygon, stretch.regionKind, 0x11);
        }
        if (inside) {
            p = p + stretch.displacement;
            moved = true;
        }
    }
    // Nothing caught, or a stretch that brings the ends together, counts as no stretch.
    if (!moved || ends[0] == ends[1])
        return 0;
    const AcGeLineSeg3d segment(ends[0], ends[1]);
    return KtStretchApply(*this, stretch, set, [&](KtDbLine& e) { e.SetLINE(segment); });
}

int KtDbLine::Stretch2D(const KtStretch& stretch, KtSet& set) { return StretchPoints(stretch, set, nullptr); }

int KtDbLine::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // A null view would make StretchPoints choose the 2D test, so it is refused here.
    if (!view)
        return 0;
    return StretchPoints(stretch, set, view);
}

KtSet* KtDbLine::ExtrudeBy(const KtGeMatrix3d& m)
{
    KtGePoint3d ms = m_start, me = m_end;
    ms.transformBy(m);
    me.transformBy(m);
    // Ordered round the swept outline: along the start's path, across the moved line and back down
    // the end's path. Swapping the two moved points would give a bow-tie.
    KtGePoint3d corners[4] = {m_start, ms, me, m_end};
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed;
    poly.m_count = 4;
    poly.m_points = corners;
    KtProperty property = Property();
    // Pattern and mode are reset on a copy, so the line's own property keeps its values.
    property.SetPattern(0, 0);
    property.SetMode(0);
    KtDbEntity* made = nullptr;
    if (!CAD_EntAddPoly(GetDwg(), poly, nullptr, property, &made) || !made)
        return nullptr;
    auto* set = new KtSet(GetDwg(), 0, 0);
    set->Add(made);
    return set;
}

KtSet* KtDbLine::Flatten(const AcGePlane& plane) const
{
    if (HasThickness(m_thickness))
        return CAD_HedronFlatten(GetHedron(), plane, Property());
    // The set is held by a unique_ptr until it is known to contain something; an empty one is
    // freed and null returned. A filled one passes to the caller.
    auto set = std::make_unique<KtSet>();
    const AcGeLineSeg3d projected(m_start.orthoProject(plane), m_end.orthoProject(plane));
    if (std::unique_ptr<KtDbEntity> e = CAD_EntFromGeCurve(projected, Property())) {
        e->setNormal(AcGeVector3d::kZAxis);
        set->Add(e.release());
    }
    if (!set->IsAny())
        return nullptr;
    return set.release();
}

int KtDbLine::TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point)
{
    return KtGetCurveServices().TrimChannel(KtChannelTrim::Line, GetDwg(), this, a, b, point);
}

// ---- Bars, inquiry, edit dialog -----------------------------------------------------------------

void KtDbLine::AddControls(KtControlBarFace* bar, int how)
{
    const bool in3D = KtGetEntityAidsHost().Is3D();
    if (in3D)
        bar->AddControl(kCtlExtrusionThickness, 0, false);
    bar->AddControl(2373, 0, false);
    bar->AddControl(2369, 0, false);
    bar->AddControl(2371, 0, false);
    if (!in3D)
        bar->AddControl(2368, 0, false);
    bar->AddCommand(kCmdEditVertices, 0x80, false);
    KtDbEntity::AddControls(bar, how);
}

void KtDbLine::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    row = d->AddPointRow(8938, m_start, kFmtLength, row);
    row = d->AddPointRow(8889, m_end, kFmtLength, row);
    const AcGeVector3d dir = m_end - m_start;
    row = d->AddNumberRow(8905, dir.length(), kFmtLength, row);
    // Length is measured in 3D but the angle in plan, from x and y alone. From (0,0,0) to (3,4,12)
    // the length is 13 and the angle about 53.13 degrees.
    row = d->AddNumberRow(8856, double(KtGeAngle(dir.y, dir.x)), kFmtAngle, row);
    if (d->ShowsZ()) {
        row = d->AddNumberRow(9817, m_thickness, kFmtLength, row);
        row = d->AddNumberRow(8952, m_width, kFmtLength, row);
    }
    d->AddPropertyRows(this, row, 0xDF);
}

int KtDbLine::EditDlgID() { return KtGetEntityAidsHost().Is3D() ? kEditDlg3D : kEditDlg2D; }

EDITDLGDATA* KtDbLine::EditDlgDataPtr() { return g_rows; }

void KtDbLine::EditDlgSetData()
{
    EditRowsSetData(g_rows, g_values, {m_start.x, m_start.y, m_start.z, m_end.x, m_end.y, m_end.z});
}

int KtDbLine::EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item)
{
    if (!KtDbEntity::EditDlgDataValidate(dialog, item))
        return 0;
    // Compares the values typed into the table, not the members, which still hold the old ends
    // until EditDlgApply. The tolerance is the one IsGeometryValid uses.
    const KtGePoint3d s(g_values[0], g_values[1], g_values[2]);
    const KtGePoint3d e(g_values[3], g_values[4], g_values[5]);
    if (s.isEqualTo(e, KtGe::m_tol)) {
        CAD_MsgDispatch(kMsgPointsSameFlags, kMsgPointsSame);
        return 0;
    }
    return 1;
}

void KtDbLine::EditDlgApply()
{
    // Lists the coordinates in row order, so a change to row 4 alone writes m_end.y and leaves the
    // other five as they were.
    double* coords[kEditRows] = {&m_start.x, &m_start.y, &m_start.z, &m_end.x, &m_end.y, &m_end.z};
    bool changed = false;
    for (int i = 0; i < kEditRows; ++i)
        if (RowChanged(g_rows, i)) {
            *coords[i] = g_values[i];
            changed = true;
        }
    if (changed)
        ClearCache();
}

// ---- Record -------------------------------------------------------------------------------------

void KtDbLine::Save_CAD3D(KtSaveContext& ctx)
{
    KtDbEntity::Save_CAD3D(ctx);
    // Load_CAD3D reads the fields in exactly this order and picks its branch by the same flag, so
    // both must change together. The 2D form leaves out z, normal and thickness; width follows in
    // either form.
    if (ctx.GetEntityFlags() & kRec3d) {
        ctx.WritePoint3d(m_start);
        ctx.WritePoint3d(m_end);
        ctx.WriteVector3d(m_normal);
        ctx.WriteDouble(m_thickness);
    } else {
        ctx.WritePoint2d(AcGePoint2d(m_start.x, m_start.y));
        ctx.WritePoint2d(AcGePoint2d(m_end.x, m_end.y));
    }
    ctx.WriteDouble(m_width);
}

void KtDbLine::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    if (load.GetEntityFlags() & kRec3d) {
        load.ReadPoint3d(m_start);
        load.ReadPoint3d(m_end);
        load.ReadVector3d(m_normal);
        m_thickness = ReadFiniteDouble(load, "thickness");
    } else {
        load.ReadPoint2d(m_start);
        load.ReadPoint2d(m_end);
        // The 2D form carries neither value, so they are set here rather than left over from what
        // the object held before.
        m_normal = AcGeVector3d::kZAxis;
        m_thickness = 0.0;
    }
    m_width = ReadFiniteDouble(load, "width");
    // Runs after every field is read, because TransformBy works on both the ends and the normal.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    ClearCache();
}

KtGeMatrix3d KtDbLine::ECSMatrix() const
{
    AcGeVector3d x = m_end - m_start;
    // Equal ends give no direction to normalise, so the world X axis takes its place.
    if (x.isZeroLength())
        x = AcGeVector3d::kXAxis;
    x = x.normal();
    return ECSFrame(m_start, x, x.crossProduct(m_normal), m_normal);
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbLine::isHit(KtHit& hit)
{
    // A thickness that is nonzero but too small for a wall gets a null hedron from CreateHedron
    // and falls through to the plain segment test.
    if (m_thickness != 0.0)
        if (const KtGeHedron* hedron = GetHedron())
            return hit.isOn(*hedron);
    return hit.isOn(m_start, m_end);
}
