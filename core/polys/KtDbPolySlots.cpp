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
#include "core/entities/KtHit.h"
#include "core/polys/KtPolyEditHooks.h"
#include "core/polys/CAD_GeoFlattenArc.h"
#include "core/commands/KtCmdHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCurveAids.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeArea.h"
#include "resources/lexifile/LexifileStringIds.h"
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

// Pattern() hands back one of these as its method. The tests below treat a method of 0 as no fill,
// and any other value that is not kFillHatch as covering the whole area.
constexpr std::int32_t kFillSolid = 1;
constexpr std::int32_t kFillHatch = 2;
// The arc resolution a region test cuts arcs with, whatever a file asks.
constexpr int kMostArcSegments = 1024;
// The points a region test in a view places along each arc of the outline.
constexpr int kArcSamples = 8;

// Ids of the edit dialog, the menus and the bars.
constexpr int kEditDlgPlanar = 2187;
constexpr int kEditDlgNonPlanar = 2188;
constexpr int kCmdTransformClean = 207;
constexpr int kCmdCurveToPoly = 279;
constexpr int kCtlPolyTypeOpenClose = 2385;
constexpr int kCtlPolyWidth = 2386;
constexpr int kCtlPrgAngleZ = 2387;
constexpr int kCtlPrgCenter = 2388;
constexpr int kCtlPrgCircInsc = 2390;
constexpr int kCtlPrgNSides = 2391;
constexpr int kCtlPrgRadius = 2392;
constexpr unsigned kStyleNoLabel = 0x80;
constexpr int kTablePolyTypes = 29;
constexpr std::int32_t kRowTable = 4;
constexpr std::int32_t kFmtTableRow = 0xC0101;
constexpr std::int32_t kFmtPlain = 0x10103;
// Set on the end-width row while a curve is the first entity loaded, since a curve has one width
// and gives that row no value of its own.
constexpr std::uint32_t kRowEndOfCurve = 0x80;
// Match-property groups: with one width for every segment the poly width
// is matched, else the pen width.
constexpr std::uint32_t kMatchConstantWidth = KtMatchProperty::kLayer | KtMatchProperty::kColor |
    KtMatchProperty::kPolyWidth | KtMatchProperty::kStyle | KtMatchProperty::kFlags;
constexpr std::uint32_t kMatchVaryingWidth = KtMatchProperty::kLayer | KtMatchProperty::kColor |
    KtMatchProperty::kWidth | KtMatchProperty::kStyle | KtMatchProperty::kFlags;

// The one edit table of all polys: poly type, start width, end width, bulge.
std::int32_t g_type = 0;
// Indexed by the kItem constants. The type is a whole number and lives in g_type, so its row
// points there and not at entry 0.
double g_values[KtDbPoly::kEditRows];
// Row order must match the kItem constants, because the state bits and the values are both reached
// through them. The rows are shared by all polys, so their state carries over from one entity of a
// selection to the next.
EDITDLGDATA g_rows[KtDbPoly::kEditRows] = {
    {3484, kRowTable, kTablePolyTypes, 0x40, &g_type, sizeof(std::int32_t), kFmtTableRow},
    {3488, kt_curves::kRowNumber, kt_curves::kRowReserved, EDITDLGDATA::kNotNegative, &g_values[1], sizeof(double), kt_curves::kFmtLength},
    {3489, kt_curves::kRowNumber, kt_curves::kRowReserved, EDITDLGDATA::kNotNegative, &g_values[2], sizeof(double), kt_curves::kFmtLength},
    {3490, kt_curves::kRowNumber, kt_curves::kRowReserved, 0, &g_values[3], sizeof(double), kFmtPlain},
};
constexpr int kItemType = 0, kItemStart = 1, kItemEnd = 2, kItemBulge = 3;

// The filled bit means that some entity has already given the row its value. On the type row it
// also tells EditDlgSetData whether it is serving the first entity or a later one.
bool Loaded(int item) { return (g_rows[item].state & kt_curves::kRowFilled) != 0; }
void MarkDiffers(int item) { g_rows[item].state |= kt_curves::kRowDiffers; }
// Flags the item when value differs from what it holds.
void Compare(int item, double value)
{
    // The comparison goes through KtGe::IsEqualTo and not ==. The value held is left as it is, so
    // later entities are still compared with the first one loaded.
    if (!KtGe::IsEqualTo(g_values[item], value))
        MarkDiffers(item);
}
// The end-width item loads the first value it meets while it has none.
void CompareEnd(double value)
{
    // This happens when a curve was loaded first. With a curve of width 2, then polys ending at 5
    // and 6, the row takes 5 without being flagged, and the 6 then marks it as differing.
    if (!Loaded(kItemEnd)) {
        g_values[kItemEnd] = value;
        g_rows[kItemEnd].state |= kt_curves::kRowFilled;
        return;
    }
    Compare(kItemEnd, value);
}

std::string IdsText(unsigned id, const char* english)
{
    // The buffer starts empty, so a failed load and a load that yields no text both fall back to
    // the English words.
    char text[256] = "";
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK || !text[0])
        return english;
    return text;
}

// A solid fill of a 3D program takes the pen's colour.
void FillFromPen(KtDbEntity& e, KtDbDrawing* dwg)
{
    // Both are filled by reference. Without a drawing, with another fill method, or when
    // GetActuals fails, the fill is left as it was.
    std::int32_t method = 0, index = 0;
    e.Pattern(method, index);
    if (!dwg || method != kFillSolid)
        return;
    std::int32_t colour = 0;
    // The pen's colour becomes a palette index before it is stored. The qualified call runs the
    // base SetPattern directly, past any override in a derived class.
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
    // A missing table gives an empty name, not a failure.
    return table ? table->TypeRowName(Type()) : std::string();
}

void KtDbPoly::SetProperty(const KtProperty& property)
{
    // The base goes first, so that FillFromPen reads the pen and the fill as they stand after the
    // property is applied. A poly not yet in a drawing takes its colours from the active one.
    KtDbEntity::SetProperty(property);
    KtEntityAidsHost& host = KtGetEntityAidsHost();
    if (host.Is3D())
        FillFromPen(*this, GetDwg() ? GetDwg() : host.ActiveDrawing());
}

void KtDbPoly::SetPen(std::int32_t pen, bool record)
{
    // Unlike SetProperty, this has no fallback to the active drawing: a poly outside a drawing
    // gets the new pen but keeps its fill colour.
    KtDbEntity::SetPen(pen, record);
    if (GetDwg() && KtGetEntityAidsHost().Is3D())
        FillFromPen(*this, GetDwg());
}

int KtDbPoly::IsSelectable(std::int32_t commandId, int flag)
{
    // The base can only add commands. Whatever it accepts is accepted here, and the rules below
    // widen that set by poly type, closure and thickness.
    if (KtDbEntity::IsSelectable(commandId, flag))
        return 1;
    const std::int32_t type = GetTYPE();
    const bool curve = type == kTypeCurve;
    const auto within = [commandId](std::int32_t low, std::int32_t high) {
        return commandId >= low && commandId <= high;
    };
    // Single command ids are settled here, and ids without a case fall through to the ranges
    // below. For example, an open fitted curve passes 1648 but fails 1647 and 468.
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
    // These need a closed outline that is not a curve, so the type is compared and not IsClosed(),
    // which can also hold for a curve.
    if (within(185, 187))
        return type == kTypeRegular || type == kTypeClosed ? 1 : 0;
    return 0;
}
int KtDbPoly::RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view)
{
    // A region polygon meets the chords of the poly's own points.
    if (mode == 0) {
        // GetPolyPtr fills the record from the poly's own data. The count is then cut to the
        // points really held, so that the test cannot read past the end of m_points when m_count
        // is larger.
        KtGePoly chords;
        GetPolyPtr(chords);
        chords.m_count = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
        // The flags are overwritten, not added to. That drops the vertex-data bit, so each arc is
        // tested as its chord.
        chords.m_flags = IsClosed() ? KtGePoly::kClosed : 0u;
        return CAD_GeoPolyRegionTest(chords, poly);
    }
    KtGeExtent extent;
    // A poly without a usable extent counts as outside, so it is not picked by a window.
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
    // The vertex records are used only when there is one for each point. Otherwise the pointer is
    // cleared and the flag below stays off, and all segments count as straight.
    if (!HasVertexData() || m_vertices.size() < outline.m_count)
        outline.m_vertices = nullptr;
    outline.m_flags = (outline.m_vertices ? KtGePoly::kHasVertexData : 0u) | (IsClosed() ? KtGePoly::kClosed : 0u);
    const KtDbDrawing* drawing = GetDwg();
    // A drawing that asks for 5000 segments gets 1024, one that asks for 0 gets 1, and a poly
    // outside a drawing uses 36.
    const int segments = std::clamp(drawing ? drawing->EllipseSegments() : 36, 1, kMostArcSegments);
    KtGePoint3dArray points;
    KtGePolygon::ConvertBulgesToSegments(static_cast<unsigned>(segments), outline, points, nullptr);
    KtGePoly pieces;
    // The record only borrows the storage of the points array, so that array must outlive the
    // tests below.
    pieces.m_count = static_cast<std::uint32_t>(points.GetSize());
    pieces.m_points = points.GetData();
    pieces.m_flags = outline.m_flags & KtGePoly::kClosed;
    const int answer = pieces.m_count ? box.IsInOut(pieces) : KtGeBox2d::kOutside;
    // A filled area is met by a box that lies wholly within it; a hatch
    // only where its lines reach the box.
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    // The fill matters only when the outline itself misses the box. An open poly, one without a
    // fill, or the fast-pattern setting leaves the outline's answer standing.
    if (answer != KtGeBox2d::kOutside || !IsClosed() || method == 0 || KtIni::GetBool(kFastPattern))
        return answer;
    // The answer depends on the view passed on to HitsOwnHatch. The test object keeps a pointer to
    // the caller's box and must not be kept beyond this call.
    if (method == kFillHatch) {
        _HatchLineTest lines;
        lines.kind = _HatchLineTest::kWindow;
        lines.window = &box;
        return HitsOwnHatch(view, lines) ? KtGeBox2d::kCrossing : answer;
    }
    // One corner is enough: the outline does not meet the box, so the box lies entirely on one
    // side of it. For a square from 0 to 10 and a box from (4,4) to (6,6), the corner (6,6) is
    // inside and the answer is crossing.
    if (pieces.m_count >= 3 && KtGePointInLoop(pieces.m_points, static_cast<int>(pieces.m_count), box.Max()) == 1)
        return KtGeBox2d::kCrossing;
    return answer;
}
int KtDbPoly::RegionTest3D(int mode, const KtGeBox3d& box, const KtGePoly& poly, KtView* view)
{
    // The outline from the first point of its walk (the last point of a
    // closed poly), each segment adding the points after its start: its end,
    // or eight points along its arc ending there.
    const std::uint32_t n = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
    // A poly without points still goes to the shared test, which decides the answer for the empty
    // case. Returning here also keeps n - 1 below from wrapping round.
    if (n == 0)
        return CAD_GeoRegionTestPoly(nullptr, 0, mode, box, poly, view);
    const KtGeVertex* vertices = Vertices();
    const bool closed = IsClosed();
    std::vector<KtGePoint3d> outline;
    outline.reserve(static_cast<size_t>(n) * 2 + 1);
    // A closed poly of 4 points is walked 3-0, 0-1, 1-2, 2-3, so its closing side comes first and
    // point 3 stands at both ends of the outline. An open one is walked 0-1, 1-2, 2-3.
    std::uint32_t previous = closed ? n - 1 : 0;
    outline.push_back(m_points[previous]);
    for (std::uint32_t i = closed ? 0 : 1; i < n; previous = i++) {
        AcGeCircArc3d arc;
        // A bulge belongs to the vertex its segment starts from, hence previous and not i.
        const double bulge = vertices ? vertices[previous].bulge : 0.0;
        // A bulge below the tolerance is taken as straight, and so is one for which no arc can be
        // built. Either way the segment adds just its end point.
        if (vertices && std::fabs(bulge) >= KtGeVertex::kBulgeTol
            && KtGe::bulgeToArc3d(m_points[previous], m_points[i], bulge, m_normal, arc)) {
            // Walked from the segment's start, whichever end the arc's
            // parameters start at.
            const double start = arc.startAng(), sweep = arc.endAng() - arc.startAng();
            // The end of the arc nearer to the segment's start point tells which way the
            // parameters run. Without this check a reversed arc would have its points added
            // backwards, and the outline would jump to the far end and back.
            const bool fromStart = KtGePoint3d(arc.evalPoint(start)).distanceTo(m_points[previous])
                <= KtGePoint3d(arc.evalPoint(start)).distanceTo(m_points[i]);
            // With a start of 0 and a sweep of 80 degrees, the first sample is at 10 when the arc
            // runs from the segment's start, and at 70 when it runs towards it.
            for (int k = 1; k <= kArcSamples; ++k) {
                const double t = fromStart ? start + sweep * k / kArcSamples
                                           : start + sweep * (kArcSamples - k) / kArcSamples;
                // The last sample is the stored vertex itself, so rounding in evalPoint leaves no
                // gap between this segment and the next.
                outline.push_back(k == kArcSamples ? m_points[i] : KtGePoint3d(arc.evalPoint(t)));
            }
        } else {
            outline.push_back(m_points[i]);
        }
    }
    return CAD_GeoRegionTestPoly(outline.data(), static_cast<int>(outline.size()), mode, box, poly, view);
}
int KtDbPoly::IsOnFence(KtTransform&, const KtGePoint3d* points, int count, KtView* view)
{
    // The fence test works in plan only, so a 3D program gets no hit from it. One point is
    // accepted: it has no legs to cross the outline, but it may still lie in a fill.
    if (KtGetEntityAidsHost().Is3D() || !points || count < 1)
        return 0;
    // One NaN or infinite coordinate rejects the whole fence, since the box and the intersections
    // below could not be relied on with it.
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return 0;
    KtGeExtent extent;
    if (!GetExtent(extent) || extent.IsEmpty())
        return 0;
    // A cheap rejection by boxes comes before the outline is built.
    double minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxX = std::max(maxX, points[i].x);
        maxY = std::max(maxY, points[i].y);
    }
    const KtGeBox2d fenceBox(minX, minY, maxX, maxY);
    const KtGeBox2d mine(extent.Min().x, extent.Min().y, extent.Max().x, extent.Max().y);
    // The poly is dropped only if each box finds the other outside, so a box that lies within the
    // other is not lost whichever way the test is asked.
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
        // The record was handed to GetFillPOLY, so it is started afresh before the poly's own
        // points are put in.
        outline = KtGePoly();
        GetPolyPtr(outline);
        outline.m_count = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
        outline.m_flags = (IsClosed() ? KtGePoly::kClosed : 0u) | (outline.m_vertices ? KtGePoly::kHasVertexData : 0u);
        outline.setBulgeNormal(m_normal);
    }
    // A record without points gives a count of 0, which skips both the loop walk and the fill
    // test.
    const std::uint32_t n = outline.m_points ? outline.m_count : 0;
    const bool closed = IsClosed();
    const KtGeVertex* v = outline.hasVertexData() ? outline.m_vertices : nullptr;
    // Seen from below, an arc turns the other way in the plan.
    const double turn = m_normal.z < 0 ? -1.0 : 1.0;
    // Tells whether the segment between two outline points meets any leg of the fence. The first
    // of the two supplies the bulge and the hidden flag.
    const auto meets = [&](std::uint32_t from, std::uint32_t to) {
        const KtGePoint3d& a = outline.m_points[from];
        const KtGePoint3d& b = outline.m_points[to];
        // A segment that is a point in plan, such as one running straight along z, has no
        // direction to intersect with and is passed over.
        if (std::fabs(a.x - b.x) < kGeoZero && std::fabs(a.y - b.y) < kGeoZero)
            return false;
        // Hidden segments cannot be picked by a fence.
        if (v && (v[from].flags & KtGeVertex::kHidden))
            return false;
        KtGeCircArc2d bulgeArc;
        // When no arc can be made from the bulge, curved stays false and the chord is tested in
        // its place.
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
    // j runs up to n itself so that the last loop is closed too, and j == n is tested first so
    // that v[n] is never read. With 7 points and a header at 4, a closed poly tests 0-1, 1-2, 2-3,
    // 3-0, then 4-5, 5-6, 6-4.
    for (std::uint32_t j = 1; j <= n; ++j) {
        const bool loopEnds = j == n || (v && v[j].isLoopHeader());
        if (!loopEnds) {
            if (meets(j - 1, j))
                return 1;
            continue;
        }
        // A loop of a single point has no side to close and is skipped.
        if (closed && j - 1 != loopStart && meets(j - 1, loopStart))
            return 1;
        loopStart = j;
    }

    // A fill the fence starts in.
    std::int32_t method = 0, index = 0;
    Pattern(method, index);
    // Reached only when no tested segment was met, so the fence's first point can speak for the
    // rest of it.
    if (closed && n >= 3 && method != 0 && !KtIni::GetBool(kFastPattern) && CAD_GeoIsPointInPoly(points[0], outline)) {
        // A hatch counts only where its lines reach the fence.
        if (method != kFillHatch)
            return 1;
        // The fence points are const but the record takes a pointer it could write through, so
        // they are copied. The copy has to live until HitsOwnHatch returns.
        std::vector<KtGePoint3d> legs(points, points + count);
        KtGePoly fence;
        fence.m_count = static_cast<std::uint32_t>(legs.size());
        fence.m_points = legs.data();
        _HatchLineTest lines;
        lines.kind = _HatchLineTest::kFence;
        lines.fence = &fence;
        if (HitsOwnHatch(view, lines))
            return 1;
    }
    return 0;
}
KtStatus KtDbPoly::RubberbandGripEdit(KtDC*, int) const { return KT_STATUS_OK; }
KtGeMatrix3d KtDbPoly::ECSMatrix() const
{
    // A regular poly turns about its centre towards its first corner (or
    // the middle of its closing side); an open or closed one starts at its
    // first vertex along its first side.
    const AcGeVector3d z = normal();
    // Curves, polys with too few points and frames that cannot be built all fall through to the
    // base matrix at the end.
    const int type = GetTYPE();
    const size_t n = std::min<size_t>(m_count, m_points.size());
    if (type == kTypeRegular && n > 0) {
        KtGePoint3d origin;
        GetAbout(origin);
        // For a circumscribed polygon, corners at (2,2) and (2,-2) as first and last point give
        // (2,0), the middle of the side between them.
        const KtGePoint3d toward = (m_flags & kCircumscribed) && n > 1
            ? KtGePoint3d((m_points[0].x + m_points[n - 1].x) / 2, (m_points[0].y + m_points[n - 1].y) / 2,
                  (m_points[0].z + m_points[n - 1].z) / 2)
            : m_points[0];
        const AcGeVector3d x = (toward - origin).normal();
        const AcGeVector3d y = z.crossProduct(x);
        // The cross product has no length when x runs along the normal or has no length itself, as
        // when the corner lies on the centre. No frame can be made from that.
        if (!y.isZeroLength())
            return ECSFrame(origin, x, y, z);
    } else if ((type == kTypeOpen || type == kTypeClosed) && n >= 2) {
        AcGeVector3d x = m_points[1] - m_points[0];
        // If the first two points coincide there is no first side to follow, so the world X axis
        // stands in for it.
        if (x.isZeroLength())
            x = AcGeVector3d::kXAxis;
        x = x.normal();
        const AcGeVector3d y = z.crossProduct(x);
        if (!y.isZeroLength())
            return ECSFrame(m_points[0], x, y, z);
    }
    return KtDbEntity::ECSMatrix();
}
int KtDbPoly::TrimChannelMath(const AcGeLineSeg3d& a, const AcGeLineSeg3d& b, const KtGePoint3d& point)
{
    // The cache is dropped before the trim service is given the poly, whatever that service then
    // answers.
    ClearCache();
    return KtGetCurveServices().TrimChannel(KtChannelTrim::Poly, GetDwg(), this, a, b, point);
}
// ---- Menus, bars, inquiry ------------------------------------------------------------

// A double click starts grip editing.
int KtDbPoly::DoubleClick() { return kCmdEditVertices; }

void KtDbPoly::AppendContextMenu_Edit(int, KtCmd* cmd)
{
    CAD_MnuAppend(cmd, kCmdEditVertices, 0);
    if (Type() != kTypeCurve)
        CAD_MnuAppend(cmd, kCmdTransformClean, 0);
    // The planner flips its paths by their own commands.
    const KtAppCommands* app = KtGetAppCommands();
    // Without an application record the program is taken not to be the planner, and the flip is
    // offered.
    if (Type() == kTypeOpen && !(app && (app->AppFlags2() & kAppFlags2Planner)))
        CAD_MnuAppend(cmd, kt_curves::kCmdTransformFlip, 0);
}

void KtDbPoly::AddControls(KtControlBarFace* bar, int how)
{
    if (!bar)
        return;
    const bool in3D = KtGetEntityAidsHost().Is3D();
    if (Type() == kTypeRegular) {
        if (in3D)
            bar->AddControl(kt_curves::kCtlExtrusionThickness, 0, false);
        bar->AddControl(kCtlPolyWidth, 0, false);
        bar->AddControl(kCtlPrgCenter, kStyleNoLabel, false);
        bar->AddControl(kCtlPrgRadius, 0, false);
        bar->AddControl(kCtlPrgCircInsc, kStyleNoLabel, false);
        bar->AddControl(kCtlPrgNSides, 0, false);
        bar->AddControl(kCtlPrgAngleZ, 0, false);
    } else {
        const KtPolyEditHooks& hooks = KtGetPolyEditHooks();
        // The hook is optional. While it is not set, no poly counts as a planner's and the
        // open/close control is shown.
        if (!(hooks.isPlannerPoly && hooks.isPlannerPoly(this)))
            bar->AddControl(kCtlPolyTypeOpenClose, 0, false);
        if (in3D)
            bar->AddControl(kt_curves::kCtlExtrusionThickness, 0, false);
        bar->AddControl(kCtlPolyWidth, 0, false);
    }
    bar->AddCommand(kCmdEditVertices, kStyleNoLabel, false);
    if (Type() == kTypeCurve)
        bar->AddCommand(kCmdCurveToPoly, 0, false);
    // The base adds its controls last, so the poly's own come before them on the bar.
    KtDbEntity::AddControls(bar, how);
}

std::uint32_t KtDbPoly::MPF()
{
    // Closing a poly adds the fill pattern to what can be matched, since only a closed outline can
    // be filled here.
    const std::uint32_t groups = IsConstantWC() ? kMatchConstantWidth : kMatchVaryingWidth;
    return IsClosed() ? groups | KtMatchProperty::kPattern : groups;
}

void KtDbPoly::Inquire(KtDlg_InquireProperties* dialog)
{
    if (!dialog)
        return;
    // Each call that adds a row takes the current row number and returns the next one. The result
    // must be carried on, or a later row would land on an earlier one.
    int row = 0;
    const KtPolyEditHooks& hooks = KtGetPolyEditHooks();
    // Rows supplied by the hook come first and push the others down. Without the hook, or outside
    // landscape, the list starts at row 0.
    if (hooks.inquireRows && KtGetCurveServices().InLandscape())
        row = hooks.inquireRows(this, dialog, row);
    if (Type() == kTypeCurve) {
        const bool spline = (m_flags & kSpline) != 0;
        const std::string type = IsClosed() ? (spline ? IdsText(kIdsClosedSpline, "Closed Spline")
                                                      : IdsText(kIdsClosedFitted, "Closed Fitted"))
                                            : (spline ? IdsText(kIdsOpenSpline, "Open Spline")
                                                      : IdsText(kIdsOpenFitted, "Open Fitted"));
        row = dialog->AddLabelRow(kIdsType8948, type, row);
    }
    const std::uint32_t n = std::min<std::uint32_t>(m_count, static_cast<std::uint32_t>(m_points.size()));
    row = dialog->AddIntegerRow(kIdsNumberOfPoints, static_cast<std::int32_t>(n), row);
    KtGePoly record;
    GetPOLY(record);
    // The count and the vertex pointer are brought in line with what the arrays hold before the
    // record is measured, so that CAD_CalcPoly reads nothing beyond them.
    record.m_count = n;
    if (!HasVertexData() || m_vertices.size() < n) {
        record.m_vertices = nullptr;
        record.m_flags &= ~KtGePoly::kHasVertexData;
    }
    KtGeArea area;
    double length = 0;
    CAD_CalcPoly(record, &area, &length, nullptr);
    if (IsClosed()) {
        // The sign of the computed area is dropped, so the row shows the same figure whichever way
        // round the outline is drawn.
        row = dialog->AddNumberRow(kIdsArea8863, std::fabs(double(area)), kt_curves::kFmtArea, row);
        row = dialog->AddNumberRow(kIdsPerimeter8925, length, kt_curves::kFmtLength, row);
    } else {
        row = dialog->AddNumberRow(kIdsLength8905, length, kt_curves::kFmtLength, row);
    }
    // 0xDF lacks the 0x20 bit, so a closed poly passes 0xFF and an open one 0xDF.
    dialog->AddPropertyRows(this, row, IsClosed() ? 0xDFu | 0x20u : 0xDFu);
}

// ---- The edit dialog -----------------------------------------------------------------

int KtDbPoly::EditDlgID() { return isPlanar() ? kEditDlgPlanar : kEditDlgNonPlanar; }

// All polys return the same rows, so the rows describe the selection as a whole and not this one
// entity.
EDITDLGDATA* KtDbPoly::EditDlgDataPtr() { return g_rows; }

// Called for each entity of the selection in turn. The first one fills the shared values, and the
// others only mark the rows where they disagree.
void KtDbPoly::EditDlgSetData()
{
    const bool curve = Type() == kTypeCurve;
    const std::size_t n = std::min<std::size_t>(m_count, m_points.size());
    // Without a full set of vertex records the poly counts as straight and of one width, so
    // m_width and a bulge of 0 stand in for them.
    const bool records = HasVertexData() && m_vertices.size() >= n && n > 0;
    if (!Loaded(kItemType)) {
        // The first entity loads the items.
        g_type = m_polyType;
        g_rows[kItemType].state |= kt_curves::kRowFilled;
        if (curve) {
            g_rows[kItemEnd].state |= kRowEndOfCurve;
            // The end value is set as well, but its row is left without the filled bit, so the
            // first later poly that is not a curve replaces it through CompareEnd.
            g_values[kItemStart] = g_values[kItemEnd] = m_width;
            g_values[kItemBulge] = 0;
        } else if (records) {
            const KtGeVertex& first = m_vertices[0];
            g_values[kItemStart] = first.startWidth;
            g_values[kItemEnd] = first.endWidth;
            g_values[kItemBulge] = first.bulge;
            for (std::size_t i = 1; i + 1 < n; ++i) {
                Compare(kItemStart, m_vertices[i].startWidth);
                Compare(kItemEnd, m_vertices[i].endWidth);
                if (n > 2)
                    Compare(kItemBulge, m_vertices[i].bulge);
            }
        } else {
            g_values[kItemStart] = g_values[kItemEnd] = m_width;
            g_values[kItemBulge] = 0;
        }
        g_rows[kItemStart].state |= kt_curves::kRowFilled;
        g_rows[kItemBulge].state |= kt_curves::kRowFilled;
        if (!curve)
            g_rows[kItemEnd].state |= kt_curves::kRowFilled;
        return;
    }
    // A later entity flags what differs from the loaded values.
    if (g_type != m_polyType)
        MarkDiffers(kItemType);
    // A later curve is compared by its one width only, and has no say in the end-width and bulge
    // rows.
    if (curve) {
        Compare(kItemStart, m_width);
        return;
    }
    if (records) {
        const std::size_t last = IsClosed() ? n - 1 : n;
        for (std::size_t i = 1; i < last; ++i) {
            Compare(kItemStart, m_vertices[i].startWidth);
            CompareEnd(m_vertices[i].endWidth);
            Compare(kItemBulge, m_vertices[i].bulge);
        }
        return;
    }
    Compare(kItemStart, m_width);
    // This goes through CompareEnd and not Compare, because the end row may still be waiting for
    // its first value after a curve.
    CompareEnd(m_width);
}

int KtDbPoly::EditDlgDataValidate(PfWindow* dialog, EDITDLGDATA* item)
{
    // Read before the base runs, so that the value afterwards can be compared with it to see
    // whether the user entered something else.
    const double loaded = g_values[kItemBulge];
    if (!KtDbEntity::EditDlgDataValidate(dialog, item))
        return 0;
    // The bulge alone has a range of its own. The other rows stand on the base's check.
    if (item != &g_rows[kItemBulge])
        return 1;
    const double limit = KtIni::GetNumber(kMaxBulge);
    const double bulge = g_values[kItemBulge];
    // The limits themselves are allowed: with a maximum of 5, both 5 and -5 pass and 5.1 does not.
    // Values that are not finite are refused.
    if (std::isfinite(bulge) && bulge <= limit && bulge >= -limit)
        return 1;
    // Polys whose bulges differ, with nothing typed, keep their own.
    if ((item->state & kt_curves::kRowDiffers) && bulge == loaded)
        return 1;
    char high[64] = "", low[64] = "";
    CAD_FmtNumber(static_cast<std::uint32_t>(kFmtPlain), 0, limit, high, sizeof high);
    CAD_FmtNumber(static_cast<std::uint32_t>(kFmtPlain), 0, -limit, low, sizeof low);
    // The message shows the upper limit first, then the lower one. Returning 0 rejects the entry.
    CAD_MsgDispatch(kMsgWarning | CADMSG_BOX, static_cast<int>(kIdsTheBulgeMustBeLessThanOr), high, low);
    return 0;
}

void KtDbPoly::EditDlgApply()
{
    // A value that is no number is never written into the poly.
    for (int item : {kItemStart, kItemEnd, kItemBulge})
        if (!std::isfinite(g_values[item]))
            g_rows[item].state &= ~kt_curves::kRowChanged;
    const auto changed = [](int item) { return kt_curves::RowChanged(g_rows, item); };
    // The type is set before the rest, so Type(), the point count and the vertex records below are
    // read as they stand after the change.
    if (changed(kItemType))
        CAD_EntSetPolyType(KtGetCmdHost().ActiveView(), g_type, this, 0);
    if (Type() == kTypeCurve && changed(kItemStart))
        m_width = g_values[kItemStart];
    const bool widths = changed(kItemStart) || changed(kItemEnd);
    // Typed widths and bulges are written through one SetPOLY call, so a change to several rows
    // reaches the poly as a single new record.
    if (widths || changed(kItemBulge)) {
        const std::size_t n = std::min<std::size_t>(m_count, m_points.size());
        KtGePoly record;
        GetPOLY(record);
        // The record is pointed at local copies, not at the poly's own arrays, which SetPOLY is
        // about to be asked to change.
        std::vector<KtGePoint3d> points(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(n));
        std::vector<KtGeVertex> vertices(n);
        const bool had = HasVertexData() && m_vertices.size() >= n;
        for (std::size_t i = 0; i < n; ++i) {
            KtGeVertex& v = vertices[i];
            if (had)
                v = m_vertices[i];
            else
                v.startWidth = v.endWidth = m_width;
            if (changed(kItemStart))
                v.startWidth = g_values[kItemStart];
            if (changed(kItemEnd))
                v.endWidth = g_values[kItemEnd];
            // A typed value goes to all vertices alike, and only the changed rows overwrite what
            // the vertices had.
            if (changed(kItemBulge))
                v.bulge = g_values[kItemBulge];
        }
        record.m_count = static_cast<std::uint32_t>(n);
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_flags |= KtGePoly::kHasVertexData;
        record.m_width = m_width;
        SetPOLY(record);
    }
    // Geometry cached from the old type, widths or bulges would no longer match the poly.
    if (changed(kItemType) || widths || changed(kItemBulge))
        ClearCache();
}

// ---- Before a transform -------------------------------------------------------------

KtSet* KtDbPoly::ConvertForTransform(int)
{
    const std::size_t n = std::min<std::size_t>(m_count, m_points.size());
    // Arcs exist only as bulges in the vertex records. Without a full set of these there is
    // nothing to convert.
    if (!HasVertexData() || m_vertices.size() < n)
        return nullptr;
    bool arcs = false;
    // A bulge counts only if a segment follows it. NextVertex gives a negative number where there
    // is none, so a leftover bulge there does not start a conversion.
    for (std::size_t i = 0; i < n && !arcs; ++i)
        arcs = m_vertices[i].hasBulge() && NextVertex(static_cast<int>(i)) >= 0;
    // A poly that is already straight is not written back, so it adds no change to the undo step.
    if (!arcs)
        return nullptr;
    const KtDbDrawing* drawing = GetDwg();
    const int resolution = drawing ? drawing->EllipseSegments() : 36;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    points.reserve(n * 2);
    vertices.reserve(n * 2);
    KtGePoint3dArray flat;
    for (std::size_t i = 0; i < n; ++i) {
        const KtGeVertex& v = m_vertices[i];
        const int next = NextVertex(static_cast<int>(i));
        // Straight segments and a vertex with no successor are copied as they are, flags and
        // widths included.
        if (!v.hasBulge() || next < 0) {
            points.push_back(m_points[i]);
            vertices.push_back(v);
            continue;
        }
        CAD_GeoFlattenArc(m_points[i], m_points[static_cast<std::size_t>(next)], v.bulge, resolution, flat);
        // The last flattened point is the next vertex's own.
        const int pieces = std::max(1, flat.GetSize() - 1);
        // The taper is spread evenly by piece. From 2 to 4 over 4 pieces the step is 0.5, giving 2
        // to 2.5, 2.5 to 3, 3 to 3.5 and 3.5 to 4.
        const double step = (v.endWidth - v.startWidth) / pieces;
        for (int k = 0; k < pieces; ++k) {
            KtGeVertex piece = v;
            piece.bulge = 0;
            // Only the first piece may open a loop. Copied to the others, the flag would break the
            // outline into a new loop at each piece.
            if (k > 0)
                piece.flags &= ~KtGeVertex::kLoopHeader;
            piece.startWidth = v.startWidth + k * step;
            // The last piece takes the stored end width itself, so added steps cannot leave a
            // rounding difference at the joint.
            piece.endWidth = k + 1 == pieces ? v.endWidth : v.startWidth + (k + 1) * step;
            // The first piece keeps the vertex's exact point. The others start at the flattened
            // points between the two ends.
            points.push_back(k == 0 ? m_points[i] : flat[k]);
            vertices.push_back(piece);
        }
    }
    // Starting from the poly's own record keeps its remaining fields. Only the points, vertices,
    // count, flag and width are replaced, and the two vectors must live until SetPOLY returns.
    KtGePoly record;
    GetPOLY(record);
    record.m_count = static_cast<std::uint32_t>(points.size());
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_flags |= KtGePoly::kHasVertexData;
    record.m_width = m_width;
    // Recorded as a change of the open undo step, so that undoing the
    // transform brings the arcs back.
    SetPOLY(record);
    // The poly is changed in place, so there is no set of replacement entities to hand back.
    return nullptr;
}

// ---- Services of the folders above -----------------------------------------------------

KtPolyEditHooks& KtGetPolyEditHooks()
{
    // One shared instance, made on the first call and returned by reference, so hooks set through
    // it are seen by all callers. Each hook must be tested before it is called.
    static KtPolyEditHooks hooks;
    return hooks;
}

bool CAD_EntSetPolyType(KtView* view, int type, KtDbEntity* entity, int)
{
    const KtPolyEditHooks& hooks = KtGetPolyEditHooks();
    // False means that nothing was done by a hook or that the hook refused: a null entity and an
    // unset hook both end here without a call.
    return entity && hooks.setPolyType && hooks.setPolyType(view, type, entity);
}

// ---- Hatch line pieces ----------------------------------------------------------------

bool KtDbPoly::_HatchLineTest::TestSegment(const KtGePoint3d& p, const KtGePoint3d& q) const
{
    // A piece shorter than the tolerance has no usable direction for an intersection, so it is
    // tested as a point.
    if (p.isEqualTo(q, KtGe::m_tol))
        return TestPoint(p);
    // Only the pointer that belongs to the kind is looked at. If it is null the piece counts as
    // missed.
    switch (kind) {
    case kHit:
        return hit && hit->isOn(p, q, 1) != 0;
    case kWindow:
        // Any answer other than 0 counts, so a piece need not lie wholly in the window.
        return window && window->IsInOut(AcGeLineSeg2d(AcGePoint2d(p.x, p.y), AcGePoint2d(q.x, q.y))) != 0;
    case kFence: {
        if (!fence || !fence->m_points)
            return false;
        const AcGeLineSeg2d piece(AcGePoint2d(p.x, p.y), AcGePoint2d(q.x, q.y));
        // Written as i + 1 < m_count because the count is unsigned: m_count - 1 would wrap round
        // for an empty fence. A fence of one point has no legs and meets nothing.
        for (std::uint32_t i = 0; i + 1 < fence->m_count; ++i) {
            const AcGeLineSeg2d leg(AcGePoint2d(fence->m_points[i].x, fence->m_points[i].y),
                AcGePoint2d(fence->m_points[i + 1].x, fence->m_points[i + 1].y));
            AcGePoint2d at;
            if (piece.intersectWith(leg, at))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool KtDbPoly::_HatchLineTest::TestPoint(const KtGePoint3d& p) const
{
    // Handles the pieces that TestSegment finds too short, with the same rule for null pointers.
    switch (kind) {
    case kHit:
        return hit && hit->isOn(p) != 0;
    case kWindow:
        return window && window->IsInside(AcGePoint2d(p.x, p.y));
    case kFence:
        if (!fence || !fence->m_points)
            return false;
        for (std::uint32_t i = 0; i + 1 < fence->m_count; ++i) {
            const AcGeLineSeg2d leg(AcGePoint2d(fence->m_points[i].x, fence->m_points[i].y),
                AcGePoint2d(fence->m_points[i + 1].x, fence->m_points[i + 1].y));
            // A point cannot cross a leg, so it has to lie on one.
            if (leg.isOn(AcGePoint2d(p.x, p.y)))
                return true;
        }
        return false;
    default:
        return false;
    }
}
