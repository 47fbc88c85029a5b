// The paved path's geometry: edges by offset of the centre line, the
// semicircle's concentric edges, and the paver band with its flares and
// edging.
#include "planner/commands/LvPaverPath.h"

#include <cmath>
#include <memory>

#include "base/hv/Hv.h"
#include "core/app/KtApp.h"
#include "core/commands/KtGrips.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtProperty.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "core/geomops/CAD_PolyMeasure.h"
#include "core/landscape/LvApp.h"
#include "core/landscape/LvLayers.h"
#include "core/polys/CAD_OffsetCurve.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "planner/drawing/LvPlannerDwg.h"

namespace {

// Tolerance in drawing units, for offset distances as well as for the gap between two points.
constexpr double kZero = 1e-6;
// A plain OK box.
constexpr unsigned kBoxOk = 0;

bool IsZero(double v) { return std::fabs(v) < kZero; }

// One NaN or infinite coordinate is enough to fail. The offset code tests its results with this,
// so that no such point goes on into an edge.
bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The most points an edge may have: setting MaxVertices.
uint32_t MaxVertices()
{
    // A setting of zero or less falls back to 4096, so the limit is at least 1.
    const int32_t setting = KtIni::GetIndex(kMaxVertices);
    return setting > 0 ? uint32_t(setting) : 4096u;
}

// The room an offset of a poly of count points needs: a mitred offset has
// no more corners than its source.
uint32_t OffsetRoom(uint32_t count) { return 2 * count + 2; }

// CAD_OffsetPoly writes straight into out's own arrays. They are first sized to the largest result
// that is accepted and afterwards cut to the count it reports. On failure out is left empty, so a
// caller finds no half-made edge.
bool OffsetInto(const KtGePoly& centre, double d, LvPathEdge& out)
{
    out.Clear();
    if (!std::isfinite(d) || !centre.m_points || centre.m_count < 2 || centre.m_count > MaxVertices())
        return false;
    // Three centre points give room for 2 * 3 + 2 = 8.
    const uint32_t room = OffsetRoom(centre.m_count);
    out.points.assign(room, KtGePoint3d());
    out.vertices.assign(room, KtGeVertex());
    KtGePoly result;
    // The record points into the two vectors, so they must not be resized until the offset is
    // done.
    result.m_points = out.points.data();
    result.m_vertices = out.vertices.data();
    result.m_count = room;
    // A count above the room is refused before the resize below, which would otherwise add blank
    // points to the edge. Fewer than two points make no edge.
    if (!CAD_OffsetPoly(centre, d, 1.0, &result, room) || result.m_count < 2 || result.m_count > room) {
        out.Clear();
        return false;
    }
    out.points.resize(result.m_count);
    out.vertices.resize(result.m_count);
    out.flags = result.m_flags;
    // Without the flag the vertex array holds nothing but its blank fill. Emptying it makes Record
    // hand out a null vertex pointer.
    if (!(out.flags & KtGePoly::kHasVertexData))
        out.vertices.clear();
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p)) {
            out.Clear();
            return false;
        }
    return true;
}

// Gives 0 when the edge cannot be measured. In BuildPaverBand that lowers the mean length, which
// can leave the band without flares.
double Length(const LvPathEdge& edge)
{
    double perimeter = 0;
    const KtGePoly record = edge.Record();
    if (!CAD_CalcPoly(record, nullptr, &perimeter, nullptr))
        return 0;
    return perimeter;
}

struct Vec {
    double x, y;
};

// Written as !(n > 0) so that NaN is caught too. Two coinciding points give the zero vector
// instead of a division by zero.
Vec Unit(double x, double y)
{
    const double n = std::hypot(x, y);
    if (!(n > 0))
        return {0, 0};
    return {x / n, y / n};
}

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
Vec Left(Vec v) { return {-v.y, v.x}; }

// How many points of pts, walked from index `from` by step, lie within w
// of the walk's start (the start itself counts).
uint32_t CutCount(const std::vector<KtGePoint3d>& pts, uint32_t from, uint32_t to, int step, double w)
{
    // Distances add up along the points, not straight from the start. With points at 0, 10, 20 and
    // 30 and w = 15 the runs are 0, 10 and 20, so the walk stops with a count of 2. A walk that
    // reaches `to` within w counts that point as well.
    uint32_t count = 0;
    double run = 0;
    // Signed, because step is -1 when an edge is walked from its end.
    long i = long(from);
    const long last = long(to);
    for (;;) {
        if (i != long(from))
            run += std::hypot(pts[size_t(i)].x - pts[size_t(i - step)].x, pts[size_t(i)].y - pts[size_t(i - step)].y);
        if (run > w)
            break;
        ++count;
        // The test comes before the step, so a backward walk ends at index 0 and does not go below
        // it.
        if (i == last)
            break;
        i += step;
    }
    return count;
}

// The quarter ellipse of a flare: centre c, semi-axis f along a and v along
// b, from the point c - a f (the mouth on the end line) to c + b v (on the
// edge), or the other way with reversed.
std::vector<KtGePoint3d> Quarter(const KtGePoint3d& c, Vec a, Vec b, double f, double v, bool reversed)
{
    // At least two steps, so that even a coarse ellipse setting gives a flare a point between its
    // two ends.
    const int steps = KtGeEllipArc3d::numFullEllipsePoints / 4 > 2 ? KtGeEllipArc3d::numFullEllipsePoints / 4 : 2;
    std::vector<KtGePoint3d> points;
    points.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const int k = reversed ? steps - i : i;
        // The angle falls from pi to pi / 2. At k = 0 the cosine is -1 and the sine 0, which gives
        // c - a f; at k = steps they are 0 and 1, which gives c + b v. Reversed visits the same
        // points from the other end.
        const double t = M_PI - (M_PI / 2) * double(k) / double(steps);
        const double ca = std::cos(t) * f;
        const double sb = std::sin(t) * v;
        points.emplace_back(c.x + a.x * ca + b.x * sb, c.y + a.y * ca + b.y * sb, c.z);
    }
    return points;
}

void AddPoints(std::vector<KtGePoint3d>& to, const std::vector<KtGePoint3d>& from)
{
    // A point within the tolerance of the one before it is dropped, also where two pieces meet.
    // Joining a flare to its edge therefore leaves no segment of zero length.
    for (const KtGePoint3d& p : from)
        if (to.empty() || std::hypot(to.back().x - p.x, to.back().y - p.y) > kZero)
            to.push_back(p);
}

// A poly entity of points (owned by the caller), or null.
std::unique_ptr<KtDbPoly> MakePoly(const std::vector<KtGePoint3d>& points, bool closed, const KtProperty& property)
{
    if (points.size() < 2)
        return nullptr;
    KtGePoly record;
    record.m_flags = closed ? KtGePoly::kClosed : 0;
    record.m_count = uint32_t(points.size());
    record.m_points = const_cast<KtGePoint3d*>(points.data());
    auto poly = std::make_unique<KtDbPoly>();
    poly->SetProperty(property);
    // When the geometry is refused, the unique_ptr destroys the poly on return.
    if (poly->SetPOLY(record) != KT_STATUS_OK)
        return nullptr;
    return poly;
}

} // namespace

// ---- LvPathEdge ------------------------------------------------------------------------------

KtGePoly LvPathEdge::Record() const
{
    KtGePoly poly;
    poly.m_flags = flags;
    poly.m_count = uint32_t(points.size());
    poly.m_points = const_cast<KtGePoint3d*>(points.data());
    // Vertex data is handed out only when there is one vertex per point; otherwise a reader would
    // run past the shorter array.
    poly.m_vertices = vertices.size() == points.size() && !vertices.empty() ? const_cast<KtGeVertex*>(vertices.data())
                                                                           : nullptr;
    // The flag goes with the pointer, so the record does not announce data that it lacks.
    if (!poly.m_vertices)
        poly.m_flags &= ~KtGePoly::kHasVertexData;
    return poly;
}

bool LvPathEdge::Assign(const KtGePoly& poly)
{
    Clear();
    if (!poly.m_points || poly.m_count == 0)
        return false;
    points.assign(poly.m_points, poly.m_points + poly.m_count);
    if (poly.hasVertexData())
        vertices.assign(poly.m_vertices, poly.m_vertices + poly.m_count);
    flags = poly.m_flags;
    // One bad point empties the whole edge, so a caller that overlooks the result still holds no
    // unusable geometry.
    for (const KtGePoint3d& p : points)
        if (!Finite(p)) {
            Clear();
            return false;
        }
    return true;
}

void LvPathEdge::Clear()
{
    points.clear();
    vertices.clear();
    flags = 0;
}

// ---- Edges -----------------------------------------------------------------------------------

bool LvPathOffsets(const LvPlannerDwg& drawing, double& first, double& second)
{
    // With both half widths 24, method 0 gives d = 24 and the offsets 48 and 0, so the drawn line
    // is the left edge. Method 2 gives 0 and -48, and centred gives 24 and -24. Whatever d is, the
    // two offsets stay r + l apart.
    const double r = drawing.RightHalfWidth();
    const double l = drawing.LeftHalfWidth();
    double d = 0;
    switch (drawing.WallOffsetMethod()) {
    case 0: d = l; break;
    case 2: d = -r; break;
    case 3: d = drawing.WallOffsetDistance(); break;
    default: d = 0; break;
    }
    first = d + r;
    second = d - l;
    return std::isfinite(first) && std::isfinite(second);
}

// Both edges are emptied first, then offset from the same centre line by the two distances of
// LvPathOffsets. A spline or fitted line goes through OffsetCurvePoly, any other through
// OffsetInto. If either offset fails the result is kLvPathEdgesFailed, and the other edge may then
// still hold points.
int PathEdges(LvPlannerDwg* drawing, const KtGePoly& centre, LvPathEdge& first, LvPathEdge& second, bool curve)
{
    first.Clear();
    second.Clear();
    double e1 = 0, e2 = 0;
    if (!drawing || !LvPathOffsets(*drawing, e1, e2))
        return kLvPathEdgesFailed;
    if (curve) {
        // OffsetCurvePoly needs a poly entity to get curve points from. This one lives on the
        // stack and is not added to the drawing.
        KtDbPoly temporary;
        temporary.SetProperty(KtProperty(drawing));
        if (temporary.SetPOLY(centre) != KT_STATUS_OK)
            return kLvPathEdgesFailed;
        if (!OffsetCurvePoly(&temporary, e1, 1, first) || !OffsetCurvePoly(&temporary, e2, 1, second))
            return kLvPathEdgesFailed;
    } else {
        // A point entered twice (a double click) is one corner: the offset
        // refuses edges of no length.
        LvPathEdge plain;
        if (!plain.Assign(centre))
            return kLvPathEdgesFailed;
        // Walking from the back means that an erase moves only points already checked. The first
        // point stays, and three equal points in a row shrink to one.
        for (size_t i = plain.points.size(); i-- > 1;) {
            const KtGePoint3d& p = plain.points[i];
            const KtGePoint3d& q = plain.points[i - 1];
            if (std::hypot(p.x - q.x, p.y - q.y) <= kZero) {
                plain.points.erase(plain.points.begin() + long(i));
                // The vertices shrink in step with the points, because Record drops the vertex
                // data when the two counts differ.
                if (!plain.vertices.empty())
                    plain.vertices.erase(plain.vertices.begin() + long(i));
            }
        }
        const KtGePoly record = plain.Record();
        if (!OffsetInto(record, e1, first) || !OffsetInto(record, e2, second))
            return kLvPathEdgesFailed;
    }
    // With method 0 or 2 one offset is 0, so that edge coincides with the drawn line and the
    // caller is told so.
    return IsZero(e1) || IsZero(e2) ? kLvPathEdgesOnCentre : kLvPathEdgesApart;
}

// Both edges are arcs about the middle of the diameter, so they stay concentric. Only the first
// two points of centre are used.
int SemicirclePathEdges(LvPlannerDwg* drawing, const KtGePoly& centre, LvPathEdge& first, LvPathEdge& second)
{
    first.Clear();
    second.Clear();
    double r1 = 0, r2 = 0;
    if (!drawing || !centre.m_points || centre.m_count < 2 || !LvPathOffsets(*drawing, r1, r2))
        return kLvPathEdgesFailed;
    const KtGePoint3d& p0 = centre.m_points[0];
    const KtGePoint3d& p1 = centre.m_points[1];
    if (!Finite(p0) || !Finite(p1))
        return kLvPathEdgesFailed;
    const double length = std::hypot(p1.x - p0.x, p1.y - p0.y);
    // A semicircle on no diameter has no direction to offset along.
    if (!(length > kZero) || !std::isfinite(length) || std::fabs(r1) > length || std::fabs(r2) > length)
        return kLvPathEdgesFailed;
    const Vec u = Unit(p1.x - p0.x, p1.y - p0.y);
    const KtGePoint3d m((p0.x + p1.x) / 2, (p0.y + p1.y) / 2, p0.z);
    // The radius is measured from the middle to the first point moved back along the diameter by
    // the offset. For a diameter of 200 and offsets of 24 and -24 the radii are 100 + 24 = 124 and
    // 100 - 24 = 76.
    const double R1 = std::hypot(m.x - (p0.x - u.x * r1), m.y - (p0.y - u.y * r1));
    const double R2 = std::hypot(m.x - (p0.x - u.x * r2), m.y - (p0.y - u.y * r2));
    // Starts in the direction of the first point and turns counter-clockwise, so the arc ends on
    // the second point's side.
    double angle = std::atan2(p0.y - m.y, p0.x - m.x);
    const double step = M_PI / 32;
    // 32 steps of pi / 32 make the half turn; counting both ends gives 33 points.
    for (int i = 0; i <= 32; ++i) {
        first.points.emplace_back(m.x + R1 * std::cos(angle), m.y + R1 * std::sin(angle), m.z);
        second.points.emplace_back(m.x + R2 * std::cos(angle), m.y + R2 * std::sin(angle), m.z);
        angle += step;
    }
    return IsZero(r1) || IsZero(r2) ? kLvPathEdgesOnCentre : kLvPathEdgesApart;
}

bool OffsetCurvePoly(KtDbPoly* poly, double distance, double factor, LvPathEdge& out)
{
    out.Clear();
    if (!poly || !std::isfinite(distance) || !std::isfinite(factor))
        return false;
    uint32_t count = 0;
    // Null or fewer than two curve points means that poly is not a spline or fitted curve.
    const KtGePoint3d* curve = poly->GetCurvePts(0.0, count);
    if (!curve || count < 2) {
        // A poly that is no curve is offset by its own points.
        const uint32_t n = poly->VertexCount();
        if (n < 2 || n > MaxVertices())
            return false;
        // The record lends GetPOLY these arrays, sized by the poly's own vertex count, so they
        // must outlive the call to OffsetInto below.
        std::vector<KtGePoint3d> points(n);
        std::vector<KtGeVertex> vertices(n);
        KtGePoly record;
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_count = n;
        if (!poly->GetPOLY(record))
            return false;
        return OffsetInto(record, distance, out);
    }
    // The limit applies to the curve's points, which can be far more numerous than the vertices
    // the user entered.
    if (count > MaxVertices())
        return false;
    const uint32_t room = OffsetRoom(count);
    out.points.assign(room, KtGePoint3d());
    out.vertices.assign(room, KtGeVertex());
    KtGePoly result;
    result.m_points = out.points.data();
    result.m_vertices = out.vertices.data();
    result.m_count = room;
    if (!CAD_OffsetCurve(poly, distance, factor, &result, room) || result.m_count < 2 || result.m_count > room) {
        out.Clear();
        return false;
    }
    out.points.resize(result.m_count);
    // The vertex array was needed only as room for the offset.
    out.vertices.clear();
    // The edge is the curve's points: a plain poly, open or closed as the
    // curve is.
    out.flags = poly->IsClosed() ? KtGePoly::kClosed : 0;
    for (const KtGePoint3d& p : out.points)
        if (!Finite(p)) {
            out.Clear();
            return false;
        }
    return true;
}

// ---- The paver band ----------------------------------------------------------------------------

KtDbPoly* BuildPaverBand(LvPlannerDwg* drawing, const KtProperty& property, const LvPathEdge& first,
    const LvPathEdge& second)
{
    // Works in three stages: the plain outline is built from the two edges, it is replaced by a
    // flared one if the flares fit, and the paver is added before its edging. The index m travels
    // with the outline and marks where the first side ends, which is how the edging later finds
    // its two sides.
    if (!drawing)
        return nullptr;
    const double ew = drawing->PlannerValue(LvPlannerDwg::kPathEdgingWidth);
    const double T = drawing->LeftHalfWidth() + drawing->RightHalfWidth();
    // The negated test sends NaN to the message as well; an infinite width passes here and is
    // stopped by the next check.
    if (!(T >= Hv::kEpsilonFloat)) {
        KtApp::MessageBoxA(unsigned(kLvMsgPathEdgingTooWide), kBoxOk, 0);
        return nullptr;
    }
    if (!std::isfinite(T) || first.Count() < 2 || second.Count() < 2)
        return nullptr;
    // A copy, so the caller's property keeps its own layer.
    KtProperty p = property;
    if (LvLayers* layers = drawing->Layers())
        p.SetLayer(layers->Handle(LvLayers::kPaver));

    const double L1 = Length(first);
    const double L2 = Length(second);
    // On a bend the outer edge is longer than the inner one, so the flares are measured against
    // the mean of the two.
    const double Lm = (L1 + L2) / 2;
    const double F = drawing->FlareStart();
    const double V = drawing->FlareWidth();
    // Flares of no positive finite size are none.
    const bool flares = std::isfinite(F) && std::isfinite(V) && F > Hv::kEpsilonFloat && V > Hv::kEpsilonFloat &&
        2 * F + Hv::kEpsilonFloat <= Lm;

    // The unflared band: the first edge forward, the second backward.
    const std::vector<KtGePoint3d>& E1 = first.points;
    const std::vector<KtGePoint3d>& E2 = second.points;
    std::vector<KtGePoint3d> band;
    // For a straight path with E1 from (0, -24) to (240, -24) and E2 from (0, 24) to (240, 24),
    // the band becomes (0, -24), (240, -24), (240, 24), (0, 24) and m is 1. Running the second
    // edge backwards keeps the outline from crossing itself.
    AddPoints(band, E1);
    size_t m = band.size() - 1;
    for (size_t i = E2.size(); i-- > 0;) {
        const KtGePoint3d& q = E2[i];
        if (std::hypot(band.back().x - q.x, band.back().y - q.y) > kZero)
            band.push_back(q);
    }

    if (flares) {
        const uint32_t n1 = first.Count();
        const uint32_t n2 = second.Count();
        const double half = T / 2;
        // At the start: along the path a, towards the second edge b.
        const KtGePoint3d S((E1[0].x + E2[0].x) / 2, (E1[0].y + E2[0].y) / 2, E1[0].z);
        // In the straight example E1 - E2 points to (0, -1). Its left is a = (1, 0), into the
        // path, and the left of that is b = (0, 1), towards the second edge.
        const Vec a = Left(Unit(E1[0].x - E2[0].x, E1[0].y - E2[0].y));
        const Vec b = Left(a);
        // At the end: back into the path a2, towards the first edge b2.
        const KtGePoint3d& e1 = E1[n1 - 1];
        const KtGePoint3d& e2 = E2[n2 - 1];
        const KtGePoint3d S2((e1.x + e2.x) / 2, (e1.y + e2.y) / 2, e1.z);
        // The difference is taken the other way round here, so a2 = (-1, 0) points back into the
        // path and b2 = (0, -1) towards the first edge.
        const Vec a2 = Left(Unit(e2.x - e1.x, e2.y - e1.y));
        const Vec b2 = Left(a2);
        // With T = 48, F = 60 and V = 12 the side is 36. The first centre is then (60, -36) and
        // its quarter runs from (0, -36) to (60, -24), so the mouth is 72 wide and narrows to 48.
        const double side = half + V;
        // Centres F into the path and half + V out from each side.
        const KtGePoint3d c1s(S.x + a.x * F - b.x * side, S.y + a.y * F - b.y * side, S.z);
        const KtGePoint3d c2s(S.x + a.x * F + b.x * side, S.y + a.y * F + b.y * side, S.z);
        const KtGePoint3d c1e(S2.x + a2.x * F + b2.x * side, S2.y + a2.y * F + b2.y * side, S2.z);
        const KtGePoint3d c2e(S2.x + a2.x * F - b2.x * side, S2.y + a2.y * F - b2.y * side, S2.z);
        // Each quarter runs from the mouth on the end line to the edge.
        const std::vector<KtGePoint3d> startFirst = Quarter(c1s, a, b, F, V, false);
        // Reversed, from the edge out to the mouth, as the outline leaves the first side here. The
        // same holds for startSecond, where the outline leaves the second side.
        const std::vector<KtGePoint3d> endFirst = Quarter(c1e, a2, {-b2.x, -b2.y}, F, V, true);
        const std::vector<KtGePoint3d> endSecond = Quarter(c2e, a2, b2, F, V, false);
        const std::vector<KtGePoint3d> startSecond = Quarter(c2s, a, {-b.x, -b.y}, F, V, true);

        // Edge points inside the flare are replaced by the quarter's. With edging on, those within
        // one more edging width go too.
        const double W = F + (drawing->PaverEdge() ? ew : 0);
        const uint32_t c1 = CutCount(E1, 0, n1 - 1, 1, W);
        const uint32_t c2 = CutCount(E1, n1 - 1, 0, -1, W);
        const uint32_t c3 = CutCount(E2, 0, n2 - 1, 1, W);
        const uint32_t c4 = CutCount(E2, n2 - 1, 0, -1, W);
        std::vector<KtGePoint3d> outline;
        AddPoints(outline, startFirst);
        // The first side's points past the flares (c1 .. last - c2).
        if (c1 + c2 <= n1 - 1)
            AddPoints(outline, std::vector<KtGePoint3d>(E1.begin() + c1, E1.begin() + (n1 - c2)));
        AddPoints(outline, endFirst);
        // The last point of the first side is the mouth's corner at the path's end, and the second
        // side begins at the next index. A point added between these two lines would shift the
        // split.
        const size_t firstSideEnd = outline.size() - 1;
        AddPoints(outline, endSecond);
        // At least one point must be left between the two cuts. A straight edge of two points has
        // c3 = c4 = 1, and 2 <= 1 fails, so the flares are joined directly.
        if (c3 + c4 <= n2 - 1) {
            std::vector<KtGePoint3d> middle(E2.begin() + c3, E2.begin() + (n2 - c4));
            AddPoints(outline, std::vector<KtGePoint3d>(middle.rbegin(), middle.rend()));
        }
        AddPoints(outline, startSecond);
        // The poly is closed by its flag, so a last point that repeats the first would add a side
        // of no length.
        if (outline.size() > 1 && std::hypot(outline.back().x - outline[0].x, outline.back().y - outline[0].y) <= kZero)
            outline.pop_back();
        bool sound = outline.size() >= 4 && firstSideEnd + 1 < outline.size();
        for (const KtGePoint3d& q : outline)
            sound = sound && Finite(q);
        // An outline that cannot be closed leaves the band unflared.
        if (sound) {
            // Band and m change together; the old m would split the new outline in the wrong
            // place.
            band = outline;
            m = firstSideEnd;
        }
    }

    std::unique_ptr<KtDbPoly> paver = MakePoly(band, true, p);
    // The host is checked before the pointer is released, so on failure the unique_ptr still
    // destroys the paver.
    KtDbDrawing* host = drawing->EntityHost();
    if (!paver || !host)
        return nullptr;
    KtDbPoly* added = paver.release();
    added->AddToDwg(host, nullptr, 0);
    drawing->SetPolyGroup(added);
    KtGripsClear(drawing);
    // Cleared before the append, so that the paver is the only entity selected.
    if (KtDbEntities* entities = drawing->Entities()) {
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject()) {
            autoSelect->Clear();
            autoSelect->Append(added);
        }
        entities->Paint(added, nullptr, 1);
    }

    if (drawing->PaverEdge()) {
        // The first side (right of the path) is the band's points 0 .. m,
        // the second the rest, each walked so that outward is its right.
        const std::vector<KtGePoint3d> right(band.begin(), band.begin() + long(m) + 1);
        // In the straight example m = 1, so the right side is points 0 and 1 and the left side
        // points 2 and 3.
        const std::vector<KtGePoint3d> left(band.begin() + long(m) + 1, band.end());
        const int sides = drawing->SoldierSides();
        // Soldier sides: 1 is both sides, 2 the second side alone, 3 the first side alone. Other
        // values add no edging.
        if (sides == 1 || sides == 3) {
            // A side with fewer than two points makes no poly and is skipped. The open poly serves
            // as the line to lay the edging along and is destroyed at the end of this block.
            if (std::unique_ptr<KtDbPoly> edge = MakePoly(right, false, p)) {
                LvPathEdge geometry;
                KtGePoly record;
                record.m_count = uint32_t(right.size());
                record.m_points = const_cast<KtGePoint3d*>(right.data());
                drawing->AddEdgingAlong(edge.get(), record, ew);
            }
        }
        if (sides == 1 || sides == 2) {
            if (std::unique_ptr<KtDbPoly> edge = MakePoly(left, false, p)) {
                KtGePoly record;
                record.m_count = uint32_t(left.size());
                record.m_points = const_cast<KtGePoint3d*>(left.data());
                drawing->AddEdgingAlong(edge.get(), record, ew);
            }
        }
    }
    return added;
}
