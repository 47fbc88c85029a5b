/*
 * Shows and changes one segment, or the selected vertices, of the polyline in the edit bar. The
 * controls keep no geometry of their own: the poly is looked up through the bar at each refresh
 * and each apply, and without a usable one nothing is changed. Bulge, widths and the hidden mark
 * go through ChangeSegment, which copies the geometry, edits one vertex record and writes the
 * whole back. Positions go point by point through SetPolyPt instead. Values are checked before a
 * transaction is opened, and a static registrar ties the class names to the factory.
 */
#include "core/draw/KtCtl_PolySeg.h"

#include <cmath>
#include <functional>
#include <vector>

#include "core/app/KtCtlRegistry.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr std::uint32_t kTypeScalar = 0x00010103;
constexpr std::uint32_t kTypePoint = 0x00020508;
constexpr std::uint32_t kStyleSegBulge = 0x2002;
constexpr std::uint32_t kStyleSegWidth = 0x2800;
constexpr std::uint32_t kStyleSegHide = 0x1000;
constexpr std::uint32_t kStyleVertex = 0x2002;
constexpr std::uint32_t kStyleAlign = 0x2400;
constexpr std::uint32_t kStyleVerticesSet = 0x1800;
constexpr int kIconSegBulge = 3211;
constexpr int kIconSegWidth = 3210;
constexpr int kIconVertex = 157;
constexpr int kTableAlign2 = 85;
constexpr int kTableAlign3 = 86;
constexpr int kAlignRows2 = 4;
constexpr int kAlignRows3 = 6;

KtDbPoly* EditedPoly(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    // The cast also gives null when the bar holds an entity of another type, so callers have one
    // null test for no bar, no entity and no polyline.
    return bar ? dynamic_cast<KtDbPoly*>(bar->GetEntity()) : nullptr;
}

// The edited poly and its current segment, when that names a vertex.
KtDbPoly* SegmentPoly(const KtCtl& control, int& segment)
{
    KtDbPoly* poly = EditedPoly(control);
    if (!poly || !poly->Points())
        return nullptr;
    segment = poly->currentSeg();
    // The sign is tested before the cast, since -1 as unsigned would be 4294967295. With 4
    // vertices the segments 0 to 3 pass and 4 gives null. By then segment has been written even if
    // null is returned, so callers may use it only with a non-null result.
    return segment >= 0 && static_cast<std::uint32_t>(segment) < poly->VertexCount() ? poly : nullptr;
}

// The poly's points and a vertex record for each (made from the overall
// width when it has none).
struct Geometry {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
};

// Both vectors get VertexCount elements, so one index serves a point and its record. A poly of 3
// vertices without records and an overall width of 0.5 yields three records made from 0.5. The
// points are read unchecked: the caller must know that Points() is not null, as SegmentPoly
// ensures.
Geometry Read(const KtDbPoly& poly)
{
    Geometry g;
    const std::uint32_t n = poly.VertexCount();
    g.points.assign(poly.Points(), poly.Points() + n);
    if (const KtGeVertex* v = poly.Vertices())
        g.vertices.assign(v, v + n);
    else
        g.vertices.assign(n, KtGeVertex(poly.Width()));
    return g;
}

// The changed geometry back into the poly, as one transaction of the bar.
void Write(KtCtl& control, KtDbPoly& poly, Geometry& g, int keepSegment)
{
    // The record starts as the poly's own, so that whatever is not replaced below goes back as it
    // was.
    KtGePoly record;
    poly.GetPOLY(record);
    record.m_count = static_cast<std::uint32_t>(g.points.size());
    // The record only borrows the vectors' storage, so g must stay alive and keep its size until
    // SetPOLY has returned.
    record.m_points = g.points.data();
    record.m_vertices = g.vertices.data();
    // Read supplies vertex records even for a poly that had none, so the flag has to be set along
    // with them.
    record.m_flags |= KtGePoly::kHasVertexData;
    // The bar is used without a test: the poly must have been reached through this control's bar,
    // which proves there is one.
    KtControlBarFace* bar = control.GetBar();
    bar->BeginTransaction(&poly, nullptr);
    poly.SetPOLY(record);
    // The segment is set after the new geometry is in and before the transaction ends, so the poly
    // is not left with whatever segment SetPOLY gives it. A negative keepSegment skips this.
    if (keepSegment >= 0)
        poly.setCurrentSeg(keepSegment);
    bar->EndTransaction(&poly, nullptr);
}

// The record of the current segment changed by change, one undo step.
void ChangeSegment(KtCtl& control, const std::function<void(KtGeVertex&)>& change)
{
    int s = -1;
    KtDbPoly* poly = SegmentPoly(control, s);
    if (!poly)
        return;
    Geometry g = Read(*poly);
    // The index fits because SegmentPoly checked it against the same count that Read used for the
    // vector.
    change(g.vertices[static_cast<std::size_t>(s)]);
    Write(control, *poly, g, s);
}

bool IsSelected(const KtGeVertex& v) { return (v.flags & KtDbPoly::kVertexSelected) != 0; }

// Any axis other than 0 and 1 means z. The result is a reference, so the same helper reads a
// coordinate and overwrites it; reading from a const poly therefore needs a copy of the point.
double& Axis(KtGePoint3d& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Moves every selected vertex's coordinate to value through SetPolyPt,
// one transaction.
void SetSelected(KtCtl& control, KtDbPoly& poly, int axis, double value)
{
    // The bar and the vertex records must both exist; the two callers test for the poly and its
    // records first.
    KtControlBarFace* bar = control.GetBar();
    bar->BeginTransaction(&poly, nullptr);
    const std::uint32_t n = poly.VertexCount();
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!IsSelected(poly.Vertices()[i]))
            continue;
        // The copy keeps the other two coordinates as they are. Points and flags are fetched anew
        // for each vertex, so no pointer is held across SetPolyPt.
        KtGePoint3d p = poly.Points()[i];
        Axis(p, axis) = value;
        poly.SetPolyPt(static_cast<int>(i), p, 1);
    }
    bar->EndTransaction(&poly, nullptr);
}

bool In3D()
{
    const KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

const char* const kClasses[] = {"KtCtl_PolySegBulge", "KtCtl_PolySegWidth", "KtCtl_PolySegHide", "KtCtl_PolyVertex",
    "KtCtl_PolyVerticesAlign", "KtCtl_PolyVerticesSetX", "KtCtl_PolyVerticesSetY", "KtCtl_PolyVerticesSetZ"};
// Registration happens during static initialisation, before any control is asked for by id.
const KtCtlClassRegistrar kRegistration(kClasses, KtPolySegControlObject);

} // namespace

KtCtl* KtPolySegControlObject(int id)
{
    switch (id) {
    case KtCtl_PolySegBulge::kId: return new KtCtl_PolySegBulge;
    case KtCtl_PolySegWidth::kId: return new KtCtl_PolySegWidth;
    case KtCtl_PolySegHide::kId: return new KtCtl_PolySegHide;
    case KtCtl_PolyVertex::kId: return new KtCtl_PolyVertex;
    case KtCtl_PolyVerticesAlign::kId: return new KtCtl_PolyVerticesAlign;
    case KtCtl_PolyVerticesSetX::kId: return new KtCtl_PolyVerticesSetX;
    case KtCtl_PolyVerticesSetY::kId: return new KtCtl_PolyVerticesSetY;
    case KtCtl_PolyVerticesSetZ::kId: return new KtCtl_PolyVerticesSetZ;
    default: return nullptr;
    }
}

// ---- The segment's bulge ----

bool KtCtl_PolySegBulge::Init()
{
    return CreateNumber(kStyleSegBulge, kCtlDataOne, kTypeScalar, kIconSegBulge, 0, 0, 0, false);
}

void KtCtl_PolySegBulge::UpdateOnChange()
{
    int s = -1;
    const KtDbPoly* poly = SegmentPoly(*this, s);
    Enable(poly != nullptr);
    if (poly)
        SetNumber(poly->Vertices() ? poly->Vertices()[s].bulge : 0.0, 0, 0, true);
}

void KtCtl_PolySegBulge::ApplyNumber(std::uint32_t, double value)
{
    int s = -1;
    if (!SegmentPoly(*this, s))
        return;
    // The limit is read at each entry, so a changed setting applies to the next value typed. The
    // limit itself is allowed: at 2, both 2 and -2 pass and 2.5 is refused.
    const double limit = KtIni::GetNumber(kMaxBulge);
    // Not a number passes neither comparison, so it is refused first.
    if (!std::isfinite(value) || value > limit || value < -limit) {
        char high[64] = "", low[64] = "";
        CAD_FmtNumber(kTypeScalar, 0, limit, high, sizeof high);
        CAD_FmtNumber(kTypeScalar, 0, -limit, low, sizeof low);
        CAD_MsgDispatch(kMsgWarning | CADMSG_BOX, static_cast<int>(kIdsTheBulgeMustBeLessThanOr), high, low);
        UpdateOnChange();
        return;
    }
    ChangeSegment(*this, [value](KtGeVertex& v) { v.bulge = value; });
}

// ---- The segment's widths ----

bool KtCtl_PolySegWidth::Init()
{
    return CreateNumber(kStyleSegWidth, kCtlDataConstrainBox | kCtlDataTwo | kCtlDataNotNegative, kTypeLength,
        kIconSegWidth, 0, 0, 0, false);
}

void KtCtl_PolySegWidth::UpdateOnChange()
{
    int s = -1;
    const KtDbPoly* poly = SegmentPoly(*this, s);
    Enable(poly != nullptr);
    if (!poly)
        return;
    const KtGeVertex* v = poly->Vertices();
    // Without vertex records both fields show the overall width, the same value Read would put
    // into new records.
    SetNumber(v ? v[s].startWidth : poly->Width(), v ? v[s].endWidth : poly->Width(), 0, true);
}

void KtCtl_PolySegWidth::ApplyXYZ(std::uint32_t, const KtGePoint3d& widths)
{
    // A width is never negative and always a number.
    if (!std::isfinite(widths.x) || !std::isfinite(widths.y) || widths.x < 0 || widths.y < 0) {
        UpdateOnChange();
        return;
    }
    ChangeSegment(*this, [widths](KtGeVertex& v) {
        v.startWidth = widths.x;
        v.endWidth = widths.y;
    });
}

// ---- The segment's hidden mark ----

bool KtCtl_PolySegHide::Init() { return CreateCheckBox(kStyleSegHide, 0, 0); }

void KtCtl_PolySegHide::UpdateOnChange()
{
    int s = -1;
    const KtDbPoly* poly = SegmentPoly(*this, s);
    // Curves have no hidden segments here: the box is disabled for them, and ApplyState repeats
    // the test so that a state arriving anyway changes nothing.
    const bool usable = poly && poly->Type() != KtDbPoly::kTypeCurve;
    Enable(usable);
    if (usable)
        SetCheckState(poly->Vertices() && poly->Vertices()[s].isHidden() ? 1 : 0);
}

void KtCtl_PolySegHide::ApplyState(int state)
{
    int s = -1;
    const KtDbPoly* poly = SegmentPoly(*this, s);
    if (!poly || poly->Type() == KtDbPoly::kTypeCurve)
        return;
    ChangeSegment(*this, [state](KtGeVertex& v) {
        if (state)
            v.flags |= KtGeVertex::kHidden;
        else
            v.flags &= ~KtGeVertex::kHidden;
    });
}

// ---- The start vertex of the current segment ----

bool KtCtl_PolyVertex::Init()
{
    return CreateNumber(kStyleVertex, kCtlDataTwoNumbers, kTypePoint, kIconVertex, 0, 0, 0, false);
}

void KtCtl_PolyVertex::UpdateOnChange()
{
    int s = -1;
    const KtDbPoly* poly = SegmentPoly(*this, s);
    Enable(poly != nullptr);
    if (poly)
        SetXYZ(poly->Points()[s]);
}

void KtCtl_PolyVertex::ApplyXYZ(std::uint32_t, const KtGePoint3d& point)
{
    int s = -1;
    KtDbPoly* poly = SegmentPoly(*this, s);
    // SegmentPoly may have returned null, in which case the refresh only disables the field; for a
    // bad number it puts the vertex's position back.
    if (!poly || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        UpdateOnChange();
        return;
    }
    KtControlBarFace* bar = GetBar();
    bar->BeginTransaction(poly, nullptr);
    poly->SetPolyPt(s, point, 1);
    bar->EndTransaction(poly, nullptr);
}

// ---- The selected vertices ----

bool KtCtl_PolyVerticesAlign::Init()
{
    CreateTable(kStyleAlign, 0, In3D() ? kTableAlign3 : kTableAlign2, 0, 0);
    return true;
}

void KtCtl_PolyVerticesAlign::ApplyRow(int row)
{
    KtDbPoly* poly = EditedPoly(*this);
    // The row limit follows the same 2D or 3D choice as the table in Init, so the two Z rows are
    // refused outside 3D.
    const int rows = In3D() ? kAlignRows3 : kAlignRows2;
    if (!poly || !poly->Vertices() || row < 0 || row >= rows)
        return;
    // Rows come in pairs per axis, smallest first. Row 3 gives axis 1 and largest: selected
    // vertices at Y 2, 7 and 5 all move to Y 7.
    const int axis = row / 2;
    const bool largest = (row % 2) == 1;
    bool found = false;
    double value = 0;
    for (std::uint32_t i = 0; i < poly->VertexCount(); ++i) {
        if (!IsSelected(poly->Vertices()[i]))
            continue;
        KtGePoint3d p = poly->Points()[i];
        const double c = Axis(p, axis);
        // The first selected vertex sets the value whatever it is, so the initial 0 never takes
        // part: the smallest of 5 and 8 is 5.
        if (!found || (largest ? c > value : c < value))
            value = c;
        found = true;
    }
    if (found)
        SetSelected(*this, *poly, axis, value);
}

bool KtCtl_PolyVerticesSet::Init()
{
    CreateNumber(kStyleVerticesSet, kCtlDataOne, kTypeLength, 0, 0, 0, 0, false);
    return true;
}

void KtCtl_PolyVerticesSet::UpdateOnChange()
{
    const KtDbPoly* poly = EditedPoly(*this);
    const bool usable = poly && poly->Vertices();
    Enable(usable);
    if (!usable)
        return;
    bool found = false, same = true;
    double value = 0;
    for (std::uint32_t i = 0; i < poly->VertexCount(); ++i) {
        if (!IsSelected(poly->Vertices()[i]))
            continue;
        KtGePoint3d p = poly->Points()[i];
        const double c = Axis(p, m_axis);
        // The value stays that of the first selected vertex and the others are compared with it
        // exactly, without tolerance. For 4, 4 and 4.5 it remains 4 and same turns false.
        if (found && c != value)
            same = false;
        value = found ? value : c;
        found = true;
    }
    if (!found)
        SetNumber(0, 0, 0, true);
    else if (same)
        SetNumber(value, 0, 0, true);
    else
        SetString(std::string());
}

void KtCtl_PolyVerticesSet::ApplyNumber(std::uint32_t, double value)
{
    KtDbPoly* poly = EditedPoly(*this);
    if (!poly || !poly->Vertices() || !std::isfinite(value))
        return;
    SetSelected(*this, *poly, m_axis, value);
}
