#include "core/geomops/CAD_CleanPoly.h"

#include <cmath>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Point equality and the collinearity distance of the clean-up.
constexpr double kCleanTol = 1e-6;
// The type class of the polylines in the entity-type table.
constexpr std::int32_t kPolyTypeClass = 3;

bool Same(const KtGePoint3d& a, const KtGePoint3d& b)
{
    return std::fabs(a.x - b.x) < kCleanTol && std::fabs(a.y - b.y) < kCleanTol && std::fabs(a.z - b.z) < kCleanTol;
}

// p lies on the segment from a to b in x and y: its projection falls inside
// the segment and it is closer than the tolerance to the segment's line. A
// segment shorter than the tolerance has no line. Not-finite points never
// pass (every comparison with NaN is false).
bool OnSegment(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 >= kCleanTol * kCleanTol))
        return false;
    const double px = p.x - a.x;
    const double py = p.y - a.y;
    const double along = px * dx + py * dy;
    if (!(along >= 0.0 && along <= length2))
        return false;
    const double cross = px * dy - py * dx;
    return std::fabs(cross) < kCleanTol * std::sqrt(length2);
}

bool Differ(double a, double b) { return !(std::fabs(a - b) < kCleanTol); }

// The vertex data that keeps a point on a straight run: a change of the
// hidden flag, an arc on either side, a tapering or a change of width.
bool Distinguished(const KtGeVertex& previous, const KtGeVertex& vertex)
{
    return previous.isHidden() != vertex.isHidden() || previous.hasBulge() || vertex.hasBulge()
        || Differ(previous.startWidth, previous.endWidth) || Differ(vertex.startWidth, vertex.endWidth)
        || Differ(previous.startWidth, vertex.startWidth);
}

double Settled(double value) { return std::fabs(value) < kCleanTol ? 0.0 : value; }

class Output {
public:
    Output(KtCleanedPoly& out, bool data) : m_out(out), m_data(data) {}

    std::size_t Size() const { return m_out.points.size(); }
    bool HeaderAt(std::size_t fromEnd) const
    {
        return m_data && Size() >= fromEnd && m_out.vertices[Size() - fromEnd].isLoopHeader();
    }
    bool BulgeAt(std::size_t fromEnd) const { return m_data && m_out.vertices[Size() - fromEnd].hasBulge(); }
    void Pop(std::size_t count)
    {
        m_out.points.resize(Size() - count);
        if (m_data)
            m_out.vertices.resize(m_out.points.size());
        m_out.changed = true;
    }
    // An empty loop, or a loop of two straight vertices, before a new loop
    // or at the end.
    void DropEmptyLoops()
    {
        if (HeaderAt(1))
            Pop(1);
        if (HeaderAt(2) && !BulgeAt(1) && !BulgeAt(2))
            Pop(2);
    }
    void Push(const KtGePoint3d& point, const KtGeVertex* vertex, bool startsLoop)
    {
        m_out.points.push_back(point);
        if (!m_data)
            return;
        KtGeVertex v = *vertex;
        v.flags = startsLoop ? (v.flags | KtGeVertex::kLoopHeader) : (v.flags & ~KtGeVertex::kLoopHeader);
        v.startWidth = Settled(v.startWidth);
        v.endWidth = Settled(v.endWidth);
        v.bulge = Settled(v.bulge);
        m_out.vertices.push_back(v);
    }

private:
    KtCleanedPoly& m_out;
    bool m_data;
};

bool IsPolyline(const KtDbEntity* entity)
{
    const std::int32_t cls = CAD_EntGetTypeClass(nullptr, CAD_EntGetType(entity));
    // Without the application's entity-type table the class is the entity's own.
    if (cls == kEntNoType)
        return dynamic_cast<const KtDbPoly*>(entity) != nullptr;
    return cls == kPolyTypeClass;
}

} // namespace

KtCleanedPoly CAD_CleanPolyGeometry(const KtGePoly& poly, unsigned flags)
{
    KtCleanedPoly out;
    out.flags = poly.m_flags;
    const int n = poly.m_points ? static_cast<int>(poly.m_count) : 0;
    if (n < 2) {
        out.changed = true;
        out.remains = false;
        out.flags &= ~KtGePoly::kHasVertexData;
        out.points.assign(1, KtGePoint3d(0.0, 0.0, 0.0));
        return out;
    }
    const bool data = poly.hasVertexData();
    if (!data)
        out.flags &= ~KtGePoly::kHasVertexData;
    const bool closed = poly.isClosed();
    const KtGePoint3d* p = poly.m_points;
    const KtGeVertex* v = data ? poly.m_vertices : nullptr;
    // An open polyline has no loops: its marks go, and its walk is plain.
    auto next = [&](int i) { return closed ? poly.findNextVertex(i) : (i + 1 < n ? i + 1 : -1); };
    auto last = [&](int i) { return closed ? poly.findLastVertex(i) : (i > 0 ? i - 1 : -1); };

    out.points.reserve(static_cast<std::size_t>(n));
    if (data)
        out.vertices.reserve(static_cast<std::size_t>(n));
    Output output(out, data);
    const bool keepCollinear = (flags & kCleanPolyKeepCollinear) != 0;
    int c = -1; // input index of the last kept vertex
    int d = -1; // output index of the last kept vertex
    bool pending = false;
    for (int i = 0; i < n; ++i) {
        bool header = data && v[i].isLoopHeader();
        if (header && !closed) {
            header = false;
            out.changed = true;
        }
        if (i == 0 || header) {
            c = last(i);
            d = -1;
        } else if (c == -1 && d != -1) {
            c = last(i);
        }
        const int f = next(i);
        bool drop = f >= 0 && Same(p[i], p[f]);
        if (!drop && c >= 0 && f >= 0 && !keepCollinear) {
            const KtGePoint3d& from = d >= 0 ? out.points[static_cast<std::size_t>(d)] : p[c];
            if (!Same(p[i], p[c]) && OnSegment(from, p[f], p[i]))
                drop = !data || !Distinguished(v[c], v[i]);
        }
        if (drop) {
            pending = pending || header;
            out.changed = true;
            continue;
        }
        const bool startsLoop = header || pending;
        if (startsLoop)
            output.DropEmptyLoops();
        output.Push(p[i], data ? &v[i] : nullptr, startsLoop);
        pending = false;
        c = i;
        d = static_cast<int>(output.Size()) - 1;
    }
    output.DropEmptyLoops();

    bool isClosed = closed;
    if (!(flags & kCleanPolyKeepOpen) && !isClosed && output.Size() > 2 && Same(out.points.front(), out.points.back())
        && (!data || KtGe::IsEqualTo(out.vertices.front().startWidth, out.vertices.back().endWidth))) {
        isClosed = true;
        output.Pop(1);
    }
    if (data && !out.vertices.empty() && out.vertices.front().isLoopHeader()) {
        out.vertices.front().flags &= ~KtGeVertex::kLoopHeader;
        out.changed = true;
    }
    if (isClosed && output.Size() < 3) {
        const bool arc = output.Size() == 2 && data && (out.vertices[0].hasBulge() || out.vertices[1].hasBulge());
        if (!arc) {
            isClosed = false;
            out.changed = true;
        }
    }
    out.flags = isClosed ? (out.flags | KtGePoly::kClosed) : (out.flags & ~KtGePoly::kClosed);
    out.remains = output.Size() >= 2;
    if (!out.remains)
        out.changed = true;
    return out;
}

int CAD_CleanPoly(KtDwg* drawing, KtDbEntity* entity, int redraw, unsigned flags)
{
    if (!entity || !IsPolyline(entity))
        return 1;
    KtGePoly record;
    if (CAD_EntGetPoly(nullptr, entity, &record) != KT_STATUS_OK)
        return 1;
    KtCleanedPoly cleaned = CAD_CleanPolyGeometry(record, flags);
    if (!cleaned.changed)
        return 1;
    KtDbEntities* entities = redraw && drawing ? drawing->Entities() : nullptr;
    if (entities)
        entities->Erase(entity);
    if (!cleaned.remains) {
        entity->Delete(0);
        return 0;
    }
    KtGePoly result = record;
    result.m_flags = cleaned.flags;
    result.m_count = static_cast<std::uint32_t>(cleaned.points.size());
    result.m_points = cleaned.points.data();
    result.m_vertices = cleaned.vertices.empty() ? nullptr : cleaned.vertices.data();
    const int stored = CAD_EntSetPoly(nullptr, entity, &result) == KT_STATUS_OK ? 1 : 0;
    // A refused store leaves the entity as it was; it is shown again either way.
    if (entities)
        entities->Render(entity);
    return stored;
}
