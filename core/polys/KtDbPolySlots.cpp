// The operations of the polyline that the selection asks of it (which
// commands may pick it, how it lies against a window, a region polygon or a
// fence), and those whose bodies come with the inquiry, edit-dialog,
// segment-control and conversion work on it: until then each of those keeps
// the base entity's behaviour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/entities/KtCurveServices.h"
#include "core/entities/KtDbDrawing.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_GeoRegion.h"
#include "core/polys/KtGeFacelist2d.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtEntityTypes.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGePointInLoop.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

constexpr std::int32_t kFillSolid = 1;
constexpr std::int32_t kFillHatch = 2;
// The arc resolution a region test cuts arcs with, whatever a file asks.
constexpr int kMostArcSegments = 1024;
// The points a region test in a view places along each arc of the outline.
constexpr int kArcSamples = 8;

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
int KtDbPoly::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView*)
{
    // A region polygon meets the chords of the poly's own points.
    if (mode == 0) {
        KtGePoly chords;
        GetPolyPtr(chords);
        chords.m_count = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
        chords.m_flags = IsClosed() ? KtGePoly::kClosed : 0u;
        return CAD_GeoPolyRegionTest(chords, poly);
    }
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
    // The outline from the first point of its walk (the last point of a
    // closed poly), each segment adding the points after its start: its end,
    // or eight points along its arc ending there.
    const std::uint32_t n = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
    if (n == 0)
        return CAD_GeoRegionTestPoly(nullptr, 0, mode, box, poly, view);
    const KtGeVertex* vertices = Vertices();
    const bool closed = IsClosed();
    std::vector<KtGePoint3d> outline;
    outline.reserve(static_cast<size_t>(n) * 2 + 1);
    std::uint32_t previous = closed ? n - 1 : 0;
    outline.push_back(m_points[previous]);
    for (std::uint32_t i = closed ? 0 : 1; i < n; previous = i++) {
        AcGeCircArc3d arc;
        const double bulge = vertices ? vertices[previous].bulge : 0.0;
        if (vertices && std::fabs(bulge) >= KtGeVertex::kBulgeTol
            && KtGe::bulgeToArc3d(m_points[previous], m_points[i], bulge, m_normal, arc)) {
            // Walked from the segment's start, whichever end the arc's
            // parameters start at.
            const double start = arc.startAng(), sweep = arc.endAng() - arc.startAng();
            const bool fromStart = KtGePoint3d(arc.evalPoint(start)).distanceTo(m_points[previous])
                <= KtGePoint3d(arc.evalPoint(start)).distanceTo(m_points[i]);
            for (int k = 1; k <= kArcSamples; ++k) {
                const double t = fromStart ? start + sweep * k / kArcSamples
                                           : start + sweep * (kArcSamples - k) / kArcSamples;
                outline.push_back(k == kArcSamples ? m_points[i] : KtGePoint3d(arc.evalPoint(t)));
            }
        } else {
            outline.push_back(m_points[i]);
        }
    }
    return CAD_GeoRegionTestPoly(outline.data(), static_cast<int>(outline.size()), mode, box, poly, view);
}
int KtDbPoly::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView*)
{
    if (KtGetEntityAidsHost().Is3D() || !points || count < 1)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return 0;
    KtGeExtent extent;
    if (!GetExtent(extent) || extent.IsEmpty())
        return 0;
    double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxX = std::max(maxX, points[i].x);
        maxY = std::max(maxY, points[i].y);
    }
    const KtGeBox2d fenceBox(minX, minY, maxX, maxY);
    const KtGeBox2d mine(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
    if (mine.IsInOut(fenceBox) == KtGeBox2d::kOutside && fenceBox.IsInOut(mine) == KtGeBox2d::kOutside)
        return 0;

    // The outline: a curve's as its face list fills it when the list has
    // content (else the points it is drawn through), every other poly's own
    // points and vertices.
    KtGePoly outline;
    KtGeFacelist2d* faces = Type() == kTypeCurve ? GetFaceList(2) : nullptr;
    if (faces && faces->GetFillPOLY(outline, true, 2, true)) {
        outline.setBulgeNormal(m_normal);
    } else {
        outline = KtGePoly();
        GetPolyPtr(outline);
        outline.m_count = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
        outline.m_flags = (IsClosed() ? KtGePoly::kClosed : 0u) | (outline.m_vertices ? KtGePoly::kHasVertexData : 0u);
        outline.setBulgeNormal(m_normal);
    }
    const std::uint32_t n = outline.m_points ? outline.m_count : 0;
    const bool closed = IsClosed();
    const KtGeVertex* v = outline.hasVertexData() ? outline.m_vertices : nullptr;
    // Seen from below, an arc turns the other way in the plan.
    const double turn = m_normal.z < 0 ? -1.0 : 1.0;
    const auto meets = [&](std::uint32_t from, std::uint32_t to) {
        const KtGePoint3d& a = outline.m_points[from];
        const KtGePoint3d& b = outline.m_points[to];
        if (std::fabs(a.x - b.x) < kGeoZero && std::fabs(a.y - b.y) < kGeoZero)
            return false;
        if (v && (v[from].flags & KtGeVertex::kHidden))
            return false;
        KtGeCircArc2d bulgeArc;
        const bool curved =
            v && v[from].hasBulge() && CAD_GeoBulgeToArc(a, b, turn * v[from].bulge, &bulgeArc) == KT_STATUS_OK;
        const AcGeCircArc2d arc(AcGePoint2d(bulgeArc.Center().x, bulgeArc.Center().y), bulgeArc.Radius(),
            double(bulgeArc.StartAng()), double(bulgeArc.EndAng()), AcGeVector2d(1.0, 0.0), false);
        const AcGeLineSeg2d chord(AcGePoint2d(a.x, a.y), AcGePoint2d(b.x, b.y));
        for (int i = 0; i + 1 < count; ++i) {
            const AcGeLineSeg2d leg(
                AcGePoint2d(points[i].x, points[i].y), AcGePoint2d(points[i + 1].x, points[i + 1].y));
            if (curved) {
                int found = 0;
                AcGePoint2d p1, p2;
                if (arc.intersectWith(leg, found, p1, p2) && found > 0)
                    return true;
            } else {
                AcGePoint2d at;
                if (chord.intersectWith(leg, at))
                    return true;
            }
        }
        return false;
    };
    // Loop by loop: a loop ends before a loop-header vertex and, when the
    // poly is closed, runs back to its first point.
    std::uint32_t loopStart = 0;
    for (std::uint32_t j = 1; j <= n; ++j) {
        const bool loopEnds = j == n || (v && v[j].isLoopHeader());
        if (!loopEnds) {
            if (meets(j - 1, j))
                return 1;
            continue;
        }
        if (closed && j - 1 != loopStart && meets(j - 1, loopStart))
            return 1;
        loopStart = j;
    }

    // A fill the fence starts in.
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    if (closed && n >= 3 && method != 0 && !KtIni::GetBool(kFastPattern) && CAD_GeoIsPointInPoly(points[0], outline)) {
        // A hatch counts only where its lines reach the fence, which waits
        // for the hatch line tests: until then a hatched area answers by its
        // outline.
        if (method != kFillHatch)
            return 1;
    }
    return 0;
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
    ClearCache();
    return KtGetCurveServices().TrimChannel(KtChannelTrim::Poly, GetDwg(), this, a, b, point);
}
int KtDbPoly::DoubleClick() { return KtDbEntity::DoubleClick(); }
// What the property painter may take from a polyline: the layer, the pen
// (colour, width, style), the mode, and the fill of a closed one.
std::uint32_t KtDbPoly::MPF()
{
    constexpr std::uint32_t kPolyline = KtMatchProperty::kLayer | KtMatchProperty::kPen | KtMatchProperty::kFlags;
    return IsClosed() ? kPolyline | KtMatchProperty::kPattern : kPolyline;
}
// A polyline lists the common rows (with the pattern when closed); its own
// rows come with the polyline inquiry.
void KtDbPoly::Inquire(KtDlg_InquireProperties* dialog)
{
    if (dialog)
        dialog->AddPropertyRows(this, 0, IsClosed() ? 0xFFu : 0xDFu);
}
int KtDbPoly::EditDlgID() { return KtDbEntity::EditDlgID(); }
EDITDLGDATA* KtDbPoly::EditDlgDataPtr()
{
    (void)g_values;
    return g_rows;
}
void KtDbPoly::EditDlgSetData() {}
void KtDbPoly::EditDlgApply() {}
