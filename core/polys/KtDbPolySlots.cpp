// The operations of the polyline whose bodies come with the selection,
// inquiry, edit-dialog, segment-control and conversion work on it: until then
// each keeps the base entity's behaviour.
#include <algorithm>

#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtEntityTypes.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGePointInLoop.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

constexpr std::int32_t kFillSolid = 1;
constexpr std::int32_t kFillHatch = 2;
// The arc resolution a region test cuts arcs with, whatever a file asks.
constexpr int kMostArcSegments = 1024;

// The one edit table of all polys.
double g_values[KtDbPoly::kEditRows];
EDITDLGDATA g_rows[KtDbPoly::kEditRows] = {};

// A solid fill of a 3D program takes the pen's colour.
void FillFromPen(KtDbEntity& e, KtDbDrawing* dwg)
{
    std::int32_t method = 0, index = 0;
    e.Pattern(method, index);
    if (!dwg || method != kFillSolid)
        return;
    std::int32_t colour = 0;
    if (dwg->GetActuals(e.Pen(), &colour, nullptr, nullptr))
        e.KtDbEntity::SetPattern(method, KtTbl_COLOR::COLORtoPAL(colour));
}

} // namespace

std::string KtDbPoly::GetEntityName() const
{
    // Named by its type code, so that a closed poly, a regular polygon and a
    // curve each read as what they are, not all as the first row of the
    // class.
    const KtEntityTypeTable* table = KtGetEntityTypeTable();
    return table ? table->TypeRowName(Type()) : std::string();
}

void KtDbPoly::SetProperty(const KtProperty& property)
{
    KtDbEntity::SetProperty(property);
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    if (host.Is3D())
        FillFromPen(*this, GetDwg() ? GetDwg() : host.ActiveDrawing());
}

void KtDbPoly::SetPen(std::int32_t pen, bool record)
{
    KtDbEntity::SetPen(pen, record);
    if (GetDwg() && KtGetEntityAidsHost().Is3D())
        FillFromPen(*this, GetDwg());
}

int KtDbPoly::IsSelectable(std::int32_t commandId, int flag)
{
    if (KtDbEntity::IsSelectable(commandId, flag))
        return 1;
    const std::int32_t type = GetTYPE();
    const bool curve = type == kTypeCurve;
    const auto within = [commandId](std::int32_t low, std::int32_t high) {
        return commandId >= low && commandId <= high;
    };
    switch (commandId) {
    case 20: case 21: case 188: case 189: case 418: case 419: case 1646: case 1649:
        return 1;
    case 67: case 68: case 196: case 197: case 213: case 214: case 237: case 238: case 420: case 468: case 597:
    case 598: case 1609:
        return curve ? 0 : 1;
    case 195:
        return type == kTypeOpen ? 1 : 0;
    case 1611:
        return m_thickness != 0.0 ? 1 : 0;
    case 1647: case 1650:
        return IsClosed() ? 1 : 0;
    case 1648:
        return IsClosed() ? 0 : 1;
    default:
        break;
    }
    if (within(256, 259))
        return 1;
    // The trims, the tangent, perpendicular and angled lines, the tangent
    // circles, the dimensions and the snaps that need straight pieces or
    // bulges: a fitted or spline curve has neither.
    if (within(178, 184) || within(221, 223) || within(260, 263) || within(422, 426))
        return curve ? 0 : 1;
    if (within(185, 187))
        return type == kTypeRegular || type == kTypeClosed ? 1 : 0;
    return 0;
}
int KtDbPoly::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view)
{
    // A region polygon keeps the base answer until the polygon tests of the
    // geometry operations come.
    if (mode == 0)
        return KtDbEntity::RegionTest2D(mode, box, poly, view);
    KtGeExtent extent;
    if (!GetExtent(extent) || extent.IsEmpty())
        return KtGeBox2d::kOutside;
    // The extent decides whenever it lies wholly inside or wholly outside.
    const int byExtent = box.IsInOut(KtGeBox2d(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y));
    if (byExtent != KtGeBox2d::kCrossing)
        return byExtent;
    // Otherwise the outline decides, its arcs cut into straight pieces.
    KtGePoly outline;
    GetPolyPtr(outline);
    outline.m_count = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
    if (!HasVertexData() || m_vertices.size() < outline.m_count)
        outline.m_vertices = nullptr;
    outline.m_flags = (outline.m_vertices ? KtGePoly::kHasVertexData : 0u) | (IsClosed() ? KtGePoly::kClosed : 0u);
    const KtDbDrawing* drawing = GetDwg();
    const int segments = std::clamp(drawing ? drawing->EllipseSegments() : 36, 1, kMostArcSegments);
    KtGePoint3dArray points;
    KtGePolygon::ConvertBulgesToSegments(static_cast<unsigned>(segments), outline, points, nullptr);
    KtGePoly pieces;
    pieces.m_count = static_cast<std::uint32_t>(points.GetSize());
    pieces.m_points = points.GetData();
    pieces.m_flags = outline.m_flags & KtGePoly::kClosed;
    const int answer = pieces.m_count ? box.IsInOut(pieces) : KtGeBox2d::kOutside;
    // A filled area is met by a box that lies wholly within it. A hatch
    // counts only where its lines reach the box, which waits for the hatch
    // line tests: until then a hatched area answers by its outline.
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    if (answer == KtGeBox2d::kOutside && IsClosed() && method != 0 && method != kFillHatch &&
        !KtIni::GetBool(kFastPattern) && pieces.m_count >= 3 &&
        KtGePointInLoop(pieces.m_points, static_cast<int>(pieces.m_count), box.Max()) == 1)
        return KtGeBox2d::kCrossing;
    return answer;
}
int KtDbPoly::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    return KtDbEntity::RegionTest3D(mode, box, poly, view);
}
int KtDbPoly::IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view)
{
    return KtDbEntity::IsOnFence(transform, points, count, view);
}
void KtDbPoly::AppendContextMenu_Edit(int how, KtCmd* cmd) { KtDbEntity::AppendContextMenu_Edit(how, cmd); }
KtSet* KtDbPoly::ConvertForTransform(int how) { return KtDbEntity::ConvertForTransform(how); }
KtStatus KtDbPoly::RubberbandGripEdit(KtDC*, int) const { return KT_STATUS_OK; }
KtGeMatrix3d KtDbPoly::ECSMatrix() const
{
    // A regular poly turns about its centre towards its first corner (or
    // the middle of its closing side); an open or closed one starts at its
    // first vertex along its first side.
    const AcGeVector3d z = normal();
    const int type = GetTYPE();
    const size_t n = std::min<size_t>(m_count, m_points.size());
    if (type == kTypeRegular && n > 0) {
        KtGePoint3d origin;
        GetAbout(origin);
        const KtGePoint3d toward = (m_flags & kCircumscribed) && n > 1
            ? KtGePoint3d((m_points[0].x + m_points[n - 1].x) / 2, (m_points[0].y + m_points[n - 1].y) / 2,
                  (m_points[0].z + m_points[n - 1].z) / 2)
            : m_points[0];
        const AcGeVector3d x = (toward - origin).normal();
        const AcGeVector3d y = z.crossProduct(x);
        if (!y.isZeroLength())
            return ECSFrame(origin, x, y, z);
    } else if ((type == kTypeOpen || type == kTypeClosed) && n >= 2) {
        AcGeVector3d x = m_points[1] - m_points[0];
        if (x.isZeroLength())
            x = AcGeVector3d::kXAxis;
        x = x.normal();
        const AcGeVector3d y = z.crossProduct(x);
        if (!y.isZeroLength())
            return ECSFrame(m_points[0], x, y, z);
    }
    return KtDbEntity::ECSMatrix();
}
void KtDbPoly::AddControls(KtControlBarFace* control, int how) { KtDbEntity::AddControls(control, how); }
int KtDbPoly::TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point)
{
    return KtDbEntity::TrimChannelMath(a, b, point);
}
int KtDbPoly::DoubleClick() { return KtDbEntity::DoubleClick(); }
// What the property painter may take from a polyline: the layer, the pen
// (colour, width, style), the mode, and the fill of a closed one.
std::uint32_t KtDbPoly::MPF()
{
    constexpr std::uint32_t kPolyline = KtMatchProperty::kLayer | KtMatchProperty::kPen | KtMatchProperty::kFlags;
    return IsClosed() ? kPolyline | KtMatchProperty::kPattern : kPolyline;
}
void KtDbPoly::Inquire(KtDlg_InquireProperties* dialog) { KtDbEntity::Inquire(dialog); }
int KtDbPoly::EditDlgID() { return KtDbEntity::EditDlgID(); }
EDITDLGDATA* KtDbPoly::EditDlgDataPtr()
{
    (void)g_values;
    return g_rows;
}
void KtDbPoly::EditDlgSetData() {}
void KtDbPoly::EditDlgApply() {}
