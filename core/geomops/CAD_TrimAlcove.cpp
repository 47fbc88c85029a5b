// The alcove engine and the back line of an alcove.
#include "core/geomops/CAD_TrimAlcove.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntity.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kTiny = 1e-6;
constexpr std::uint32_t kRegularFlags = 0x300;

// One vertex of the new outline: the point and its record.
struct Corner {
    KtGePoint3d point;
    KtGeVertex record;
};

// The inserted corners copy the record of an existing vertex; a copied loop header flag would
// start a new loop in the middle of the outline.
KtGeVertex WithoutLoopStart(KtGeVertex v)
{
    v.flags &= ~KtGeVertex::kLoopHeader;
    return v;
}

int AlcoveLine(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
    const KtGePoint3d& p4)
{
    KtDwgAddDrawing add(*dwg);
    AcGeLineSeg3d line;
    if (CAD_EntGetLine(&add, entity, &line) != KT_STATUS_OK)
        return 0;
    const KtGePoint3d s(line.startPoint());
    const KtGePoint3d e(line.endPoint());
    if (!CAD_TrimIsFinite(s) || !CAD_TrimIsFinite(e))
        return 0;
    // A is the end on the side of p1.
    const bool forward = s.distanceTo(p4) > s.distanceTo(p1);
    // Line (0,0) to (10,0) with p1 (2,0), p2 (6,0), p3 (2,3), p4 (6,3): the start is 2 from p1 and
    // about 6.7 from p4, so a is the start. Drawn the other way, the start is 8 from p1 and 5 from
    // p4, and the ends are exchanged.
    const KtGePoint3d a = forward ? s : e;
    const KtGePoint3d b = forward ? e : s;
    std::vector<KtGePoint3d> points{a};
    // A mouth that begins at the line's own end would otherwise give two equal points in a row;
    // the same holds for p2 and b below.
    if (!(p1 == a))
        points.push_back(p1);
    points.push_back(p3);
    points.push_back(p4);
    if (!(p2 == b))
        points.push_back(p2);
    points.push_back(b);
    // Tested before the pass is opened, so a refusal has nothing to undo.
    if (CAD_TrimWouldExceed(static_cast<std::int64_t>(points.size())))
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    const KtProperty property = CAD_TrimSourceProperty(entity);
    KtGePoly poly;
    poly.m_flags = 0;
    poly.m_count = static_cast<std::uint32_t>(points.size());
    // The record only borrows the vector's storage, so points must not grow or go before the add
    // is done.
    poly.m_points = points.data();
    KtDbEntity* made = nullptr;
    // The line is still in place here; it is erased and deleted only once its replacement exists.
    if (CAD_EntAddPoly(&add, &poly, nullptr, &property, &made) != KT_STATUS_OK || !made)
        return pass.Fail();
    CAD_TrimErase(dwg, entity);
    entity->Delete(0);
    CAD_TrimRender(dwg, made);
    return pass.Commit();
}

// The four points come by value because they may be exchanged below.
int AlcovePoly(KtDwg* dwg, KtDbEntity* entity, std::int32_t type, int a, KtGePoint3d p1, KtGePoint3d p2,
    KtGePoint3d p3, KtGePoint3d p4)
{
    auto* poly = dynamic_cast<KtDbPoly*>(entity);
    KtGePoly record;
    if (!poly || a < 0 || CAD_EntGetPoly(nullptr, entity, &record) != KT_STATUS_OK || !record.m_points ||
        record.m_count < 2)
        return 0;
    const int n = static_cast<int>(record.m_count);
    const bool closed = record.isClosed();
    const bool records = record.hasVertexData();
    // Segment n - 1 is the closing edge, which an open polyline does not have.
    if (a >= n || (a == n - 1 && !closed))
        return 0;
    AcGeLineSeg3d seg;
    double bulge = 0.0;
    // Written as a negated comparison so that a NaN bulge is refused too.
    if (!poly->GetSegment(a, seg, bulge) || !(std::fabs(bulge) < kTiny))
        return 0; // alcoves go into straight segments only
    std::vector<Corner> v(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        v[static_cast<std::size_t>(k)].point = record.m_points[k];
        if (records)
            v[static_cast<std::size_t>(k)].record = record.m_vertices[k];
    }
    // Indices wrap in both directions: at(-1) is the last vertex and at(n) the first, which the
    // neighbour tests below rely on.
    auto at = [&](int k) -> const Corner& { return v[static_cast<std::size_t>((k % n + n) % n)]; };
    const int dIndex = (a + 1) % n;
    const KtGePoint3d c = at(a).point;
    const KtGePoint3d d = at(dIndex).point;
    // p1 on the side of C.
    if (p2.distanceTo(c) < p1.distanceTo(c)) {
        // The back corners are exchanged together with the mouth, so p3 still stands behind p1 and
        // p4 behind p2.
        std::swap(p1, p2);
        std::swap(p3, p4);
    }
    const KtGeVertex r = WithoutLoopStart(at(a).record);

    // Far end: P4 may take D's place where the wall runs on along the next
    // edge.
    bool farMerge = false;
    // Only a mouth that reaches D can merge there. Closed square (0,0), (10,0), (10,10), (0,10),
    // segment 0, mouth (6,0) to (10,0), back (6,3) to (10,3): p4 lies on the edge from D to
    // (10,10), so the outline becomes (0,0), (6,0), (6,3), (10,3), (10,10), (0,10).
    if (p2 == d) {
        const bool hasNext = closed || a != n - 2;
        const int nextIndex = dIndex + 1;
        const bool nextBulged = records && std::fabs(at(dIndex).record.bulge) >= kTiny;
        if (hasNext && !nextBulged && n > 2)
            farMerge = CAD_GeoDistToLine(p4, d, at(nextIndex).point) < kTiny;
    }
    // Near end: C goes where the previous edge runs on to P3.
    bool nearMerge = false;
    if (p1 == c) {
        // The first segment of an open polyline has no edge before it to merge with.
        const bool hasPrevious = closed || a != 0;
        const bool previousBulged = records && std::fabs(at(a - 1).record.bulge) >= kTiny;
        if (hasPrevious && !previousBulged && n > 2)
            nearMerge = CAD_GeoDistToLine(p3, at(a - 1).point, c) < kTiny;
    }

    // What follows C: P1, P3, P4, P2 (each unless merged or equal to its end).
    std::vector<Corner> inserted;
    if (!(p1 == c))
        inserted.push_back({p1, r});
    inserted.push_back({p3, r});
    if (farMerge) {
        // A merged P4 starts what is left of the next edge, so it carries D's record and not that
        // of the cut segment.
        inserted.push_back({p4, WithoutLoopStart(at(dIndex).record)});
    } else {
        inserted.push_back({p4, r});
        if (!(p2 == d))
            inserted.push_back({p2, r});
    }

    std::vector<Corner> out;
    out.reserve(static_cast<std::size_t>(n) + inserted.size());
    // The new corners follow C's place even when C itself is left out. For the closing edge D is
    // vertex 0, so a far merge drops the first entry and P4 goes in at the end; the loop stays the
    // same but starts one vertex later.
    for (int k = 0; k < n; ++k) {
        if (k == a && nearMerge)
            ; // C is left out
        else if (k == dIndex && farMerge)
            ; // D's place is P4's
        else
            out.push_back(at(k));
        if (k == a)
            out.insert(out.end(), inserted.begin(), inserted.end());
    }
    if (out.size() < 2 || CAD_TrimWouldExceed(static_cast<std::int64_t>(out.size())))
        return 0;
    for (const Corner& corner : out)
        if (!CAD_TrimIsFinite(corner.point))
            return 0;

    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    bool anyRecord = false;
    for (const Corner& corner : out) {
        points.push_back(corner.point);
        vertices.push_back(corner.record);
        const KtGeVertex& z = corner.record;
        anyRecord = anyRecord || z.startWidth != 0.0 || z.endWidth != 0.0 || z.bulge != 0.0 || z.flags != 0;
    }
    // Starts as a copy, so whatever is not replaced below carries over from the old record.
    KtGePoly result = record;
    result.m_count = static_cast<std::uint32_t>(points.size());
    result.m_points = points.data();
    const bool keepRecords = records || anyRecord;
    result.m_vertices = keepRecords ? vertices.data() : nullptr;
    // The flag and the vertex array are switched together; one without the other would make the
    // record contradict itself.
    result.m_flags = keepRecords ? (record.m_flags | KtGePoly::kHasVertexData) : (record.m_flags & ~KtGePoly::kHasVertexData);
    // With the added corners the outline no longer has the regular shape, so these bits go.
    if (type == kTrimTypePolyRegular)
        result.m_flags &= ~kRegularFlags;

    // Opened after the last refusal that needs no undoing; from here a failure must leave through
    // pass.Fail().
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    // Erased while the entity still has its old outline, and rendered once the new one is set.
    CAD_TrimErase(dwg, entity);
    KtDwgAddDrawing add(*dwg);
    if (CAD_EntSetPoly(&add, entity, &result) != KT_STATUS_OK)
        return pass.Fail();
    CAD_TrimRender(dwg, entity);
    return pass.Commit();
}

} // namespace

int CAD_TrimAlcove(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& p1, const KtGePoint3d& p2,
    const KtGePoint3d& p3, const KtGePoint3d& p4)
{
    if (!dwg || !entity)
        return 0;
    CAD_TrimUnhighlight(dwg, entity);
    if (!CAD_TrimIsFinite(p1) || !CAD_TrimIsFinite(p2) || !CAD_TrimIsFinite(p3) || !CAD_TrimIsFinite(p4))
        return 0;
    // A mouth or a side wall of no length cuts nothing.
    if (p1 == p2 || p1 == p3 || p2 == p4)
        return 0;
    const std::int32_t type = CAD_EntGetType(entity);
    // A line has only one segment, so the index is passed on for polylines alone.
    switch (type) {
    case kTrimTypeLine: return AlcoveLine(dwg, entity, p1, p2, p3, p4);
    case kTrimTypePolyline:
    case kTrimTypePolyRegular:
    case kTrimTypePolyIrregular: return AlcovePoly(dwg, entity, type, segment, p1, p2, p3, p4);
    default: return 0;
    }
}

void CAD_GeoAlcoveBack(const AcGeLineSeg3d* opening, const KtGePoint3d* to, const KtGePoint3d* depth,
    const KtGeAngle& wallAngle, AcGeLineSeg3d* back)
{
    if (!opening || !to || !depth || !back)
        return;
    const KtGePoint3d f(opening->startPoint());
    const KtGePoint3d t(opening->endPoint());
    const double dx = t.x - f.x, dy = t.y - f.y;
    const double length = std::hypot(dx, dy);
    const double angle = double(wallAngle);
    // The negated comparison also refuses a NaN length, before anything is divided by it.
    if (!(length >= kTiny) || !std::isfinite(length) || !std::isfinite(angle) || !CAD_TrimIsFinite(*to) ||
        !CAD_TrimIsFinite(*depth))
        return;
    double ux = dx / length, uy = dy / length;
    double nx = -uy, ny = ux;
    const double d = std::hypot(depth->x - to->x, depth->y - to->y);
    // Offset of each back corner along the opening. F (0,0), T (10,0), depth 3 and a wall angle of
    // 45 degrees give o = 3 and a back from (3,3) to (7,3); at 90 degrees o is 0 and the back is
    // as long as the opening.
    double o = d * std::tan(KtGeAngle::kDirectionHalfPi - angle);
    // A depth point right of F->T puts the alcove on the right.
    if ((depth->x - f.x) * nx + (depth->y - f.y) * ny < 0.0) {
        // u and o change sign together, so their product stays as it was and the walls lean as
        // before; only the offset along n moves to the other side.
        ux = -ux;
        uy = -uy;
        nx = -nx;
        ny = -ny;
        o = -o;
    }
    const AcGePoint3d l(f.x + o * ux + d * nx, f.y + o * uy + d * ny, f.z);
    const AcGePoint3d r(t.x - o * ux + d * nx, t.y - o * uy + d * ny, t.z);
    // Finite input can still overflow in the sums, so the back is set only when both ends came out
    // finite.
    if (!CAD_TrimIsFinite(KtGePoint3d(l)) || !CAD_TrimIsFinite(KtGePoint3d(r)))
        return;
    back->set(l, r);
}
