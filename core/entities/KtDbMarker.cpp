/*
 * Implements a point symbol as two values, a type number and a placement holding position,
 * rotation, scales and normal; drawing, picking, editing and storage all work from these. The name
 * and unit box of a type come from the host's marker table, so a type without a row has an empty
 * name and no extent. Setters change the fields within a KtEntityChange, while SetMKR replaces
 * both at once and records the undo itself. Sizes and transforms that would bring a scale to zero
 * are refused before anything changes. Dialog editing goes through one file-level table:
 * EditDlgSetData fills it and EditDlgApply writes it back through the setters.
 */
#include "core/entities/KtDbMarker.h"

#include <cmath>

#include "core/entities/CAD_Region.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSet.h"
#include "core/entities/KtStretch.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "core/entities/KtHit.h"

using namespace kt_curves;

const KtDbClass KtDbMarker::classKtDbMarker{"KtDbMarker", KtDbMarker::kType, &KtDbMarker::CreateObject};

namespace {

// Must stay below classKtDbMarker: statics of one source file are initialised from top to bottom,
// and this one takes the class record.
const KtDbClassRegistration registration(KtDbMarker::classKtDbMarker);

// Scales, rotations and elevations smaller than this count as zero.
constexpr double kZero = 1e-6;
// Files of this version and older kept no pen width for markers.
constexpr std::uint16_t kVersionMarkerNoWidth = 412;
constexpr std::int32_t kRowCombo = 4;
constexpr std::int32_t kTableMarkers = 28;
constexpr std::int32_t kFmtSize = 0x24020103;
constexpr std::int32_t kFmtRatio = 0x10103;

// NaN counts as zero: no comparison holds for it.
bool IsZeroFactor(double f) { return !(std::abs(f) >= kZero); }

// One vanishing axis is enough, as it would collapse the symbol and leave a placement that cannot
// be inverted.
bool HasZeroScale(const KtGeInstance& placement)
{
    const AcGeScale3d& s = placement.ScaleFactors();
    return IsZeroFactor(s.sx) || IsZeroFactor(s.sy) || IsZeroFactor(s.sz);
}

// The one edit table of all markers: type, origin x and y, width, height,
// angle.
std::int32_t g_type = 0;
// Values of rows 1 to 5 in order: x, y, width, height, angle. The rows point into this array, and
// EditDlgSetData and EditDlgApply use the same indices, so the order must change in all of them
// together.
double g_values[5];
EDITDLGDATA g_rows[KtDbMarker::kEditRows] = {
    {3457, kRowCombo, kTableMarkers, 64, &g_type, 4, 0},
    {3458, kRowNumber, kRowReserved, 0, &g_values[0], sizeof(double), kFmtLength},
    {3459, kRowNumber, kRowReserved, 0, &g_values[1], sizeof(double), kFmtLength},
    {3460, kRowNumber, kRowReserved, 24, &g_values[2], sizeof(double), kFmtSize},
    {3461, kRowNumber, kRowReserved, 24, &g_values[3], sizeof(double), kFmtSize},
    {3462, kRowNumber, kRowReserved, 0, &g_values[4], sizeof(double), kFmtAngle},
};

} // namespace

KtDbMarker::KtDbMarker(const KtDbMarker& other) : KtDbEntity(other) { CopyData(other); }

KtDbMarker& KtDbMarker::operator=(const KtDbMarker& other)
{
    if (this != &other)
        CopyData(other);
    return *this;
}

void KtDbMarker::CopyData(const KtDbMarker& other)
{
    KtDbEntity::CopyData(other);
    m_type = other.m_type;
    m_placement = other.m_placement;
}

// A type the host has no row for gives an empty name; longer names are cut to 255 bytes.
std::string KtDbMarker::Name() const
{
    std::string name;
    if (!KtGetEntityAidsHost().MarkerRow(m_type, &name, nullptr))
        return std::string();
    return name.substr(0, 255);
}

KtGeSize2d KtDbMarker::size() const
{
    return KtGeSize2d(m_placement.ScaleFactors().sx, m_placement.ScaleFactors().sy);
}

void KtDbMarker::setMarkerType(std::int32_t type)
{
    KtEntityChange change(*this);
    m_type = type;
}

void KtDbMarker::setPosition(const KtGePoint3d& p)
{
    KtEntityChange change(*this);
    m_placement.SetPosition(p);
}

void KtDbMarker::setRotation(const KtGeAngle& a)
{
    KtEntityChange change(*this);
    m_placement.SetRotation(a);
}

void KtDbMarker::setNormal(const AcGeVector3d& n)
{
    KtEntityChange change(*this);
    m_placement.SetNormal(n);
}

// A width or height within 1e-6 of zero, or NaN, leaves the marker as it was. Otherwise the z
// scale goes back to 1, whatever it was before.
void KtDbMarker::setSize(const KtGeSize2d& size)
{
    if (IsZeroFactor(size.width) || IsZeroFactor(size.height))
        return;
    KtEntityChange change(*this);
    m_placement.SetScaleFactors(size.width, size.height, 1.0);
}

void KtDbMarker::setWidthFactor(double f)
{
    const AcGeScale3d s = m_placement.ScaleFactors();
    const double height = s.sx * f;
    if (IsZeroFactor(height) || !std::isfinite(height))
        return;
    KtEntityChange change(*this);
    m_placement.SetScaleFactors(s.sx, height, s.sz);
}

void KtDbMarker::setName(const std::string& name)
{
    KtEntityChange change(*this);
    std::int32_t type = m_type;
    // A name the host cannot parse leaves the type unchanged.
    if (KtGetEntityAidsHost().ParseMarker(name, type))
        m_type = type;
}

void KtDbMarker::GetMKR(KtGeMarker& record) const
{
    // Assigns just the placement part of the record; the type is not part of KtGeInstance and
    // follows separately.
    static_cast<KtGeInstance&>(record) = m_placement;
    record.m_type = m_type;
}

void KtDbMarker::SetMKR(const KtGeMarker& record)
{
    if (HasZeroScale(record))
        return;
    // The old state has to be recorded before the fields are overwritten. A marker outside a
    // drawing has no undo to record.
    if (KtDbDrawing* dwg = GetDwg())
        dwg->UndoRecordChange(this);
    m_placement = record;
    m_type = record.m_type;
    ClearCache();
}

bool KtDbMarker::IsGeometryValid()
{
    // This type passes before its placement is looked at, so even an invalid placement does not
    // get it dropped on loading.
    if (m_type == kTypeAlwaysValid)
        return true;
    if (!m_placement.IsValid())
        return false;
    return KtDbEntity::IsGeometryValid();
}

int KtDbMarker::IsSelectable(std::int32_t commandId, int flag)
{
    if (commandId == 20 || commandId == 21 || commandId == 419)
        return 1;
    return KtDbEntity::IsSelectable(commandId, flag);
}

// Tests the position alone, not the drawn symbol: a marker whose arms reach into the region is not
// inside. A nonzero mode needs just the box, mode 0 the polygon as well.
int KtDbMarker::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    const KtGePoint3d& p = m_placement.Position();
    if (mode != 0)
        return box.IsInside(AcGePoint2d(p.x, p.y)) ? 1 : 0;
    // The polygon test is the geometry operations' point-in-polygon test.
    return CAD_PointInRegion2D(p, box, poly, 0, 1) ? 1 : 0;
}

int KtDbMarker::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    KtGePoint3d p = m_placement.Position();
    // With a view the point is taken through both mappings, so box and poly must be in NC too;
    // without one it is compared as stored.
    if (view) {
        KtGePoint3d world;
        view->MapXYZ_LCtoWC(p, world);
        view->MapXYZ_WCtoNC(world, p);
    }
    if (mode != 0)
        return box.IsInside(p) ? 1 : 0;
    return CAD_PointInRegion3D(p, 0, box, poly, 1) ? 1 : 0;
}

// The fence is tested against the upright rectangle around the marker, so crossing an empty corner
// of it counts as a hit. A type without an extent is not hit.
int KtDbMarker::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    KtGeExtent extent;
    if (!GetExtent(extent))
        return 0;
    const KtGeBox2d rect(AcGePoint2d(extent.Min().x, extent.Min().y), AcGePoint2d(extent.Max().x, extent.Max().y));
    return rect.IsOverlapWithFence(points, count) ? 1 : 0;
}

bool KtDbMarker::GetExtent(KtGeExtent& extent)
{
    extent.SetToEmpty();
    KtGeBox2d unit;
    if (!KtGetEntityAidsHost().MarkerRow(m_type, nullptr, &unit))
        return false;
    const AcGeScale3d& s = m_placement.ScaleFactors();
    const KtGePoint3d& p = m_placement.Position();
    // The unit box is scaled first and then moved to the position. A box from 0 to 1 with scales 4
    // and 2 at (10, 10) spans (10, 10) to (14, 12).
    const double x0 = unit.Min().x * s.sx + p.x, x1 = unit.Max().x * s.sx + p.x;
    const double y0 = unit.Min().y * s.sy + p.y, y1 = unit.Max().y * s.sy + p.y;
    const double a = double(m_placement.Rotation());
    if (std::abs(a) < kZero) {
        extent += AcGePoint3d(x0, y0, 0);
        extent += AcGePoint3d(x1, y1, 0);
        return true;
    }
    const double c = std::cos(a), sn = std::sin(a);
    // A turned box needs all four corners, since any of them may become an extreme. Turned 90
    // degrees about (10, 10), the corner (14, 12) has dx 4 and dy 2 and lands on (8, 14); the
    // extent becomes (8, 10) to (10, 14).
    for (const AcGePoint2d& q : {AcGePoint2d(x0, y0), AcGePoint2d(x1, y0), AcGePoint2d(x1, y1), AcGePoint2d(x0, y1)}) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        extent += AcGePoint3d(p.x + dx * c - dy * sn, p.y + dx * sn + dy * c, 0);
    }
    return true;
}

KtStatus KtDbMarker::Render(KtDC* dc, unsigned flags)
{
    if (!PreRender(dc, flags))
        return KT_STATUS_OK;
    if (KtView* view = dc->GetView()) {
        const double pixel = view->onePixel();
        // Markers too small or too large on screen are not drawn, which still counts as success.
        // With a pick radius of 8 and a pixel of 0.5 the lower limit is 1 and the upper 4150: 0.5
        // by 0.5 is left out, 0.5 by 3 is drawn because both sides must be under the lower limit,
        // but one side over the upper is enough.
        const double lower = KtIni::GetIndex(kPickRadius) * pixel / 4.0;
        const double upper = 8300.0 * pixel;
        const double sx = std::abs(m_placement.ScaleFactors().sx), sy = std::abs(m_placement.ScaleFactors().sy);
        if ((lower > sx && lower > sy) || sx > upper || sy > upper)
            return KT_STATUS_OK;
    }
    // Has to come before SetPen, which picks the highlighted pen from the flag.
    if (Mode() & 0x2)
        flags |= kRenderHighlighted;
    dc->SetPen(Pen(), (flags & kRenderHighlighted) ? 1 : 0, dc->IsPrinting());
    dc->SetLineScaleFactor(Property().StyleScale());
    bool drawn = false;
    if ((flags & kRenderRubberband) && !(flags & kRenderIgnoreLayers)) {
        const KtGeMatrix3d c = dc->getTransformation();
        KtGeInstance copy = m_placement;
        // While dragging, the transformation goes into the placement itself and its inverse is
        // pushed around the draw, so that it does not act twice. If it would flatten the marker,
        // the plain draw below is used.
        copy.TransformBy(c);
        if (!HasZeroScale(copy)) {
            dc->push(c.isSingular() ? c : KtGeMatrix3d(c.inverse()));
            dc->DrawMarker(m_type, copy, 1, flags);
            dc->pop();
            drawn = true;
        }
    }
    if (!drawn) {
        KtGeInstance placement = m_placement;
        dc->DrawMarker(m_type, placement, 1, flags);
    }
    RenderDBA(dc, flags);
    return KT_STATUS_OK;
}

// Works on a copy first: a matrix that brings a scale to zero returns 0 with the marker untouched.
// The inner block ends the change object before the base class transforms its own part.
int KtDbMarker::TransformBy(const KtGeMatrix3d& m)
{
    KtGeInstance copy = m_placement;
    copy.TransformBy(m);
    if (HasZeroScale(copy))
        return 0;
    {
        KtEntityChange change(*this);
        m_placement = copy;
    }
    KtDbEntity::TransformBy(m);
    return 1;
}

int KtDbMarker::Stretch2D(const KtStretch& stretch, KtSet& set)
{
    // A marker has no ends to pull apart, so stretching moves it whole by the displacement.
    return KtStretchApply(*this, stretch, set, [&](KtDbMarker& marker) {
        KtGeMarker record;
        marker.GetMKR(record);
        record.TranslateBy(stretch.displacement);
        marker.SetMKR(record);
    });
}

int KtDbMarker::Stretch3D(KtView* view, const KtStretch& stretch, KtSet& set)
{
    // The region is tested in 3D with the view first; the move itself is then the same as in 2D.
    if (!CAD_EntityInRegion3D(this, stretch.regionKind, stretch.box3d, stretch.polygon, 0x21, view))
        return 0;
    return Stretch2D(stretch, set);
}

void KtDbMarker::AddControls(KtControlBarFace* bar, int how)
{
    bar->AddControl(2380, 0, false);
    bar->AddControl(2378, 0, false);
    bar->AddControl(2379, 0, false);
    bar->AddControl(2375, 0, false);
    KtDbEntity::AddControls(bar, how);
}

int KtDbMarker::GetAbout(KtGePoint3d& point) const
{
    point = m_placement.Position();
    return 1;
}

// Leaves this marker alone and returns a new set, which the caller takes over, holding a copy
// moved to the nearest point of the plane, with z scale 1 and normal +Z. Width, height and
// rotation are kept.
KtSet* KtDbMarker::Flatten(const AcGePlane& plane) const
{
    auto set = std::make_unique<KtSet>();
    auto copy = std::make_unique<KtDbMarker>(*this);
    copy->m_placement.SetPosition(plane.closestPointTo(m_placement.Position()));
    const AcGeScale3d& s = m_placement.ScaleFactors();
    copy->m_placement.SetScaleFactors(s.sx, s.sy, 1.0);
    copy->m_placement.SetNormal(AcGeVector3d::kZAxis);
    set->Add(copy.release());
    return set.release();
}

// Any one of three things makes it 3D: an elevation, a z scale other than 1, or a normal other
// than +Z. The negated comparison makes a NaN elevation count as 3D.
bool KtDbMarker::Is3D() const
{
    if (!(std::abs(m_placement.Position().z) < kZero))
        return true;
    if (!KtGe::IsEqualTo(m_placement.ScaleFactors().sz, 1.0))
        return true;
    return !m_placement.Normal().isEqualTo(AcGeVector3d::kZAxis, AcGeContext::gTol);
}

void KtDbMarker::Save_CAD3D(KtSaveContext& ctx)
{
    // The order base, placement, type is the file format; Load_CAD3D reads in the same order.
    KtDbEntity::Save_CAD3D(ctx);
    ctx.WriteInstance(m_placement);
    ctx.WriteInt(m_type);
}

void KtDbMarker::Load_CAD3D(KtLoad& load)
{
    KtDbEntity::Load_CAD3D(load);
    load.ReadInstance(m_placement);
    m_type = load.ReadInt();
    // Needs the placement already read. A merge transform that would flatten the marker is
    // refused, and the placement stays as stored.
    if (load.GetLoadFlags() & KtLoad::kLoadMerge)
        TransformBy(load.GetTransform());
    // Old files drew every marker hairline, whatever the pen said.
    KtDbDrawing* dwg = load.GetDrawing();
    std::int32_t colour = 0, style = 0;
    // The pen is exchanged for one of the same colour and style with width 0. If the drawing gives
    // no such row, the stored pen stays.
    if (load.Version() <= kVersionMarkerNoWidth && dwg && dwg->GetActuals(Pen(), &colour, nullptr, &style)) {
        const std::int32_t pen = dwg->Merge(colour, 0, style);
        if (pen != KtDbDrawing::kNoRow)
            m_property.SetPen(pen);
    }
}

void KtDbMarker::Inquire(KtDlg_InquireProperties* d)
{
    if (!d)
        return;
    int row = 0;
    row = d->AddLabelRow(8948, Name().substr(0, 32), row);
    row = d->AddPointRow(8913, m_placement.Position(), kFmtLength, row);
    row = d->AddNumberRow(8856, double(m_placement.Rotation()), kFmtAngle, row);
    const AcGeScale3d& s = m_placement.ScaleFactors();
    row = d->AddNumberRow(8868, s.sx / s.sy, kFmtRatio, row);
    d->AddPropertyRows(this, row, 219);
}

EDITDLGDATA* KtDbMarker::EditDlgDataPtr() { return g_rows; }

void KtDbMarker::EditDlgSetData()
{
    // Called for one marker after another. The first stores its type and later ones only compare:
    // types 3, 3, 5 leave g_type at 3 and mark the row as differing. The filled bit must be clear
    // when a new round starts, or the first marker is compared with old values.
    const bool first = (g_rows[0].state & kRowFilled) == 0;
    if (first)
        g_type = m_type;
    else if (g_type != m_type)
        g_rows[0].state |= kRowDiffers;
    const KtGePoint3d& p = m_placement.Position();
    const AcGeScale3d& s = m_placement.ScaleFactors();
    EditRowsSetData(g_rows + 1, g_values, {p.x, p.y, s.sx, s.sy, double(m_placement.Rotation())});
    g_rows[0].state |= kRowFilled;
}

void KtDbMarker::EditDlgApply()
{
    if (RowChanged(g_rows, 0))
        setMarkerType(g_type);
    if (RowChanged(g_rows, 1) || RowChanged(g_rows, 2)) {
        // Starts from the marker's own position, so an unedited coordinate and z stay its own when
        // several markers are edited together.
        KtGePoint3d p = m_placement.Position();
        if (RowChanged(g_rows, 1))
            p.x = g_values[0];
        if (RowChanged(g_rows, 2))
            p.y = g_values[1];
        setPosition(p);
    }
    if (RowChanged(g_rows, 3) || RowChanged(g_rows, 4)) {
        // Width and height go in together, the unedited one from this marker: entering width 6 for
        // a 4 by 2 marker gives 6 by 2.
        KtGeSize2d s = size();
        if (RowChanged(g_rows, 3))
            s.width = g_values[2];
        if (RowChanged(g_rows, 4))
            s.height = g_values[3];
        setSize(s);
    }
    if (RowChanged(g_rows, 5))
        setRotation(KtGeAngle(g_values[4]));
}

KtGeMatrix3d KtDbMarker::ECSMatrix() const
{
    return KtGeMatrix3d::instance(m_placement);
}

// ---- Hit test ------------------------------------------------------------------------------------

int KtDbMarker::isHit(KtHit& hit) { return hit.isOn(position()); }
