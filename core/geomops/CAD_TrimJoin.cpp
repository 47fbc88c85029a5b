// The join engine: two entities that meet end to end become one polyline,
// and a chain of them becomes one polyline pass by pass.
#include "core/geomops/CAD_TrimJoin.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtPolyEntities.h"
#include "core/entities/KtSet.h"
#include "core/geomops/CAD_CleanPoly.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_Poly.h"
#include "core/geomops/CAD_TrimEngine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/util/CAD_Mth.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtGet.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr std::int32_t kTypeLine = 1;
constexpr std::int32_t kTypeArc = 2;
constexpr std::int32_t kTypePolyline = 4;
constexpr std::int32_t kTypeEllipse = 18;
// The join command: what the chain asks an entity before it joins it.
constexpr std::int32_t kCmdJoin = 195;
// Walks of the chain leave out the entities on masked layers.
constexpr unsigned kChainWalk = KtDbEntities::kSkipMaskedLayers;
// The conversion of an elliptical arc into a polyline with arc segments.
constexpr int kEllipseToPoly = kConvertCurveToPoly;
constexpr unsigned kMsgPointsFlags = 0x1610;

// A polyline's geometry in arrays of its own.
struct PolyBuf {
    std::uint32_t flags = 0;
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices; // empty: no vertex records

    bool HasRecords() const { return !vertices.empty(); }
    int Count() const { return static_cast<int>(points.size()); }
    void GiveRecords()
    {
        if (!HasRecords())
            vertices.assign(points.size(), KtGeVertex());
    }
    KtGePoly Record()
    {
        KtGePoly p;
        p.m_count = static_cast<std::uint32_t>(points.size());
        p.m_points = points.data();
        if (HasRecords()) {
            p.m_flags = flags | KtGePoly::kHasVertexData;
            p.m_vertices = vertices.data();
        } else {
            p.m_flags = flags & ~KtGePoly::kHasVertexData;
        }
        return p;
    }
};

bool ReadPoly(const KtDbEntity* entity, PolyBuf& out)
{
    KtGePoly record;
    if (CAD_EntGetPoly(nullptr, entity, &record) != KT_STATUS_OK || !record.m_points)
        return false;
    out.flags = record.m_flags;
    out.points.assign(record.m_points, record.m_points + record.m_count);
    out.vertices.clear();
    if (record.hasVertexData())
        out.vertices.assign(record.m_vertices, record.m_vertices + record.m_count);
    return true;
}

// One side of a pair, read before anything changes: a line, an arc or an
// open polyline (an elliptical arc comes as its polyline form).
struct Piece {
    int kind = 0; // kTypeLine, kTypeArc, kTypePolyline; 0: not joinable
    KtDbEntity* entity = nullptr;
    bool is3D = false;
    AcGeLineSeg3d line;
    KtGeCircArc2d arc;
    PolyBuf poly;
};

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The polyline form of an elliptical arc, as a free entity that is read and
// thrown away: it never enters the drawing.
bool EllipsePoly(KtDwg* dwg, KtDbEntity* entity, PolyBuf& out)
{
    KtDwgAddDrawing adder(*dwg);
    KtGeEllipArc3d arc;
    if (CAD_EntGetEllipse(&adder, entity, &arc) != KT_STATUS_OK)
        return false;
    const double included = arc.includedAngle();
    if (!std::isfinite(included) || std::fabs(included - KtGeAngle::kTwoPi) < 1e-9)
        return false; // a full ellipse has no ends
    std::unique_ptr<KtSet> set(entity->Convert(kEllipseToPoly, 0));
    if (!set)
        return false;
    // Free entities of the conversion: read, then thrown away.
    const std::vector<KtDbEntity*> made = set->Entities();
    bool ok = made.size() == 1 && ReadPoly(made[0], out);
    for (KtDbEntity* e : made)
        delete e;
    if (ok && (out.Count() < 2 || (out.flags & KtGePoly::kClosed)))
        ok = false;
    return ok;
}

bool ReadPiece(KtDwg* dwg, KtDbEntity* entity, Piece& piece)
{
    piece.entity = entity;
    piece.is3D = entity->Is3D();
    KtDwgAddDrawing adder(*dwg);
    switch (CAD_EntGetType(entity)) {
    case kTypeLine:
        if (CAD_EntGetLine(&adder, entity, &piece.line) != KT_STATUS_OK)
            return false;
        piece.kind = kTypeLine;
        return true;
    case kTypeArc:
        if (CAD_EntGetArc(&adder, entity, &piece.arc) != KT_STATUS_OK)
            return false;
        piece.kind = kTypeArc;
        return true;
    case kTypePolyline:
        if (!ReadPoly(entity, piece.poly) || piece.poly.Count() < 2)
            return false;
        if (piece.poly.flags & (KtGePoly::kClosed | KtGePoly::kSpline | KtGePoly::kFittedCurve))
            return false;
        piece.kind = kTypePolyline;
        return true;
    case kTypeEllipse:
        if (!EllipsePoly(dwg, entity, piece.poly))
            return false;
        piece.kind = kTypePolyline;
        return true;
    default:
        return false;
    }
}

// The two equality tests of the pairs.
bool SameGe(const KtGePoint3d& a, const KtGePoint3d& b) { return a.isEqualTo(b); }
bool SameXyz(const KtGePoint3d& a, const KtGePoint3d& b) { return a == b; }

void Points3(PolyBuf& out, const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& c)
{
    out.flags = 0;
    out.points = {a, b, c};
    out.vertices.clear();
}

// a, b (its segment bulged by bulge), c.
void Arc3(PolyBuf& out, const KtGePoint3d& a, const KtGePoint3d& b, double bulgeB, const KtGePoint3d& c,
    double bulgeA = 0.0)
{
    Points3(out, a, b, c);
    out.vertices.assign(3, KtGeVertex());
    out.vertices[0].bulge = bulgeA;
    out.vertices[1].bulge = bulgeB;
}

bool JoinLines(const AcGeLineSeg3d& l, const AcGeLineSeg3d& m, PolyBuf& out)
{
    const KtGePoint3d ls = l.startPoint(), le = l.endPoint(), ms = m.startPoint(), me = m.endPoint();
    if (SameGe(ls, ms))
        Points3(out, le, ls, me);
    else if (SameGe(ls, me))
        Points3(out, le, ls, ms);
    else if (SameGe(le, ms))
        Points3(out, ls, le, me);
    else if (SameGe(le, me))
        Points3(out, ls, le, ms);
    else
        return false;
    return true;
}

// The arc's ends as CAD_GeoArcToBulge gives them, with its positive bulge.
bool ArcEnds(const KtGeCircArc2d& arc, KtGePoint3d& a, KtGePoint3d& b, double& bulge)
{
    if (!CAD_GeoArcToBulge(arc, &a, &b, &bulge))
        return false;
    return Finite(a) && Finite(b) && std::isfinite(bulge);
}

bool JoinLineArc(const AcGeLineSeg3d& l, const KtGeCircArc2d& arc, PolyBuf& out)
{
    KtGePoint3d a, b;
    double bulge = 0;
    if (!ArcEnds(arc, a, b, bulge))
        return false;
    const KtGePoint3d ls = l.startPoint(), le = l.endPoint();
    if (SameGe(ls, a))
        Arc3(out, le, a, bulge, b);
    else if (SameGe(ls, b))
        Arc3(out, le, b, -bulge, a);
    else if (SameGe(le, a))
        Arc3(out, ls, a, bulge, b);
    else if (SameGe(le, b))
        Arc3(out, ls, b, -bulge, a);
    else
        return false;
    out.flags = 0;
    return true;
}

bool JoinArcs(const KtGeCircArc2d& arc1, const KtGeCircArc2d& arc2, PolyBuf& out)
{
    KtGePoint3d a1, b1, a2, b2;
    double k1 = 0, k2 = 0;
    if (!ArcEnds(arc1, a1, b1, k1) || !ArcEnds(arc2, a2, b2, k2))
        return false;
    if (SameXyz(a1, a2))
        Arc3(out, b1, a1, k2, b2, -k1);
    else if (SameXyz(a1, b2))
        Arc3(out, b1, b2, -k2, a2, -k1);
    else if (SameXyz(b1, a2))
        Arc3(out, a1, a2, k2, b2, k1);
    else if (SameXyz(b1, b2))
        Arc3(out, a1, b2, -k2, a2, k1);
    else
        return false;
    return true;
}

// n must stay below the vertex limit for one more vertex; else 8661.
bool RoomForOneMore(int n)
{
    if (n < CAD_TrimMaxVertices())
        return true;
    CAD_MsgDispatch(kMsgPointsFlags, kIdsMaximumNumberOfPointsAlreadyExist);
    return false;
}

// p with q put before its first vertex (the new first segment given v).
void Prepend(PolyBuf& p, const KtGePoint3d& q, const KtGeVertex* v)
{
    p.points.insert(p.points.begin(), q);
    if (p.HasRecords() || v)
        p.GiveRecords(), p.vertices.insert(p.vertices.begin(), v ? *v : KtGeVertex());
    if (p.vertices.size() > p.points.size())
        p.vertices.resize(p.points.size());
}

// p with q after its last vertex; the segment from the old last vertex
// takes v (zero when none).
void Append(PolyBuf& p, const KtGePoint3d& q, const KtGeVertex* v)
{
    p.points.push_back(q);
    if (p.HasRecords() || v) {
        if (!p.HasRecords())
            p.vertices.assign(p.points.size() - 1, KtGeVertex());
        p.vertices.back() = v ? *v : KtGeVertex();
        p.vertices.push_back(KtGeVertex());
    }
}

bool JoinLinePoly(const AcGeLineSeg3d& l, PolyBuf p, PolyBuf& out)
{
    if (!RoomForOneMore(p.Count()))
        return false;
    const KtGePoint3d ls = l.startPoint(), le = l.endPoint();
    const KtGePoint3d p0 = p.points.front(), pn = p.points.back();
    if (SameGe(ls, p0))
        Prepend(p, le, nullptr);
    else if (SameGe(ls, pn))
        Append(p, le, nullptr);
    else if (SameGe(le, p0))
        Prepend(p, ls, nullptr);
    else if (SameGe(le, pn))
        Append(p, ls, nullptr);
    else
        return false;
    out = std::move(p);
    return true;
}

bool JoinArcPoly(const KtGeCircArc2d& arc, PolyBuf p, PolyBuf& out)
{
    KtGePoint3d a, b;
    double bulge = 0;
    if (!ArcEnds(arc, a, b, bulge))
        return false;
    if (!RoomForOneMore(p.Count()))
        return false;
    p.GiveRecords();
    const KtGePoint3d p0 = p.points.front(), pn = p.points.back();
    const KtGeVertex forward(0.0, 0.0, bulge, 0), backward(0.0, 0.0, -bulge, 0);
    if (SameXyz(a, p0))
        Prepend(p, b, &backward);
    else if (SameXyz(a, pn))
        Append(p, b, &forward);
    else if (SameXyz(b, p0))
        Prepend(p, a, &forward);
    else if (SameXyz(b, pn))
        Append(p, a, &backward);
    else
        return false;
    out = std::move(p);
    return true;
}

bool JoinPolys(PolyBuf& p, PolyBuf& q, PolyBuf& out)
{
    const std::int64_t n = p.Count(), m = q.Count();
    if (n + m >= CAD_TrimMaxVertices()) {
        CAD_MsgDispatch(kMsgPointsFlags, kIdsMaximumNumberOfPointsAlreadyExist);
        return false;
    }
    const std::uint32_t capacity = static_cast<std::uint32_t>(n + m);
    out.points.assign(capacity, KtGePoint3d());
    out.vertices.assign(capacity, KtGeVertex());
    KtGePoly a = p.Record(), b = q.Record(), c;
    c.m_points = out.points.data();
    c.m_vertices = out.vertices.data();
    if (!CAD_PolyJoinEnds(a, b, &c, capacity))
        return false;
    out.points.resize(c.m_count);
    if (c.m_flags & KtGePoly::kHasVertexData)
        out.vertices.resize(c.m_count);
    else
        out.vertices.clear();
    out.flags = 0;
    return true;
}

// The closing test: a result of more than 3 vertices whose ends meet loses
// its last vertex and is closed.
void CloseWhenEndsMeet(PolyBuf& p)
{
    if (p.Count() > 3 && SameXyz(p.points.front(), p.points.back())) {
        p.points.pop_back();
        if (p.HasRecords())
            p.vertices.pop_back();
        p.flags |= KtGePoly::kClosed;
    }
}

bool BuildPair(Piece& one, Piece& two, PolyBuf& out)
{
    Piece* first = &one;
    Piece* second = &two;
    // The rules name the kinds in one order; the property stays entity 1's.
    if (first->kind > second->kind)
        std::swap(first, second);
    const bool either3D = one.is3D || two.is3D;
    auto refuse3D = [&] {
        if (!either3D)
            return false;
        CAD_GeoNot3D();
        return true;
    };
    if (first->kind == kTypeLine && second->kind == kTypeLine)
        return JoinLines(one.line, two.line, out);
    if (first->kind == kTypeLine && second->kind == kTypeArc)
        return !refuse3D() && JoinLineArc(first->line, second->arc, out);
    if (first->kind == kTypeArc && second->kind == kTypeArc)
        return !refuse3D() && JoinArcs(one.arc, two.arc, out);
    if (first->kind == kTypeLine && second->kind == kTypePolyline) {
        if (!JoinLinePoly(first->line, second->poly, out))
            return false;
        CloseWhenEndsMeet(out);
        return true;
    }
    if (first->kind == kTypeArc && second->kind == kTypePolyline) {
        if (refuse3D() || !JoinArcPoly(first->arc, second->poly, out))
            return false;
        CloseWhenEndsMeet(out);
        return true;
    }
    if (first->kind == kTypePolyline && second->kind == kTypePolyline) {
        if (!JoinPolys(one.poly, two.poly, out))
            return false;
        CloseWhenEndsMeet(out);
        return true;
    }
    return false;
}

bool AllFinite(const PolyBuf& p)
{
    for (const KtGePoint3d& q : p.points)
        if (!Finite(q))
            return false;
    for (const KtGeVertex& v : p.vertices)
        if (!std::isfinite(v.bulge) || !std::isfinite(v.startWidth) || !std::isfinite(v.endWidth))
            return false;
    return true;
}

bool Equal(const KtGePoint3d& a, const KtGePoint3d& b) { return a == b; }

} // namespace

int CAD_TrimJoinBuild(KtDwg* dwg, KtDbEntity* entity1, KtDbEntity* entity2, KtDbEntity** out, int clean)
{
    if (out)
        *out = nullptr;
    if (!dwg || !entity1 || !entity2 || entity1 == entity2)
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    Piece one, two;
    if (!ReadPiece(dwg, entity1, one) || !ReadPiece(dwg, entity2, two))
        return pass.Fail();
    PolyBuf result;
    if (!BuildPair(one, two, result) || result.Count() < 2 || !AllFinite(result))
        return pass.Fail();
    KtGePoly record = result.Record();
    const KtProperty property = CAD_TrimSourceProperty(entity1);
    KtDwgAddDrawing adder(*dwg);
    KtDbEntity* made = nullptr;
    if (CAD_EntAddPoly(&adder, &record, nullptr, &property, &made) != KT_STATUS_OK || !made)
        return pass.Fail();
    if (clean && !CAD_CleanPoly(dwg, made, 1, 0))
        made = nullptr;
    if (out)
        *out = made;
    return pass.Commit();
}

int CAD_TrimJoin(KtDwg* dwg, KtDbEntity* entity1, KtDbEntity* entity2, KtDbEntity** out, int clean)
{
    if (out)
        *out = nullptr;
    if (!dwg || !entity1 || !entity2 || entity1 == entity2)
        return 0;
    KtTrimPass pass(dwg);
    if (!pass.CanRollBack())
        return 0;
    KtDbEntity* made = nullptr;
    if (!CAD_TrimJoinBuild(dwg, entity1, entity2, &made, clean))
        return pass.Fail();
    CAD_TrimErase(dwg, entity1);
    CAD_TrimErase(dwg, entity2);
    CAD_TrimRender(dwg, made);
    entity1->Delete(0);
    entity2->Delete(0);
    if (out)
        *out = made;
    return pass.Commit();
}

int CAD_TrimJoinTouches(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& point)
{
    if (!dwg || !entity)
        return 0;
    KtDwgAddDrawing adder(*dwg);
    switch (CAD_EntGetType(entity)) {
    case kTypeLine: {
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&adder, entity, &line) != KT_STATUS_OK)
            return 0;
        return Equal(point, line.startPoint()) || Equal(point, line.endPoint()) ? 1 : 0;
    }
    case kTypeArc: {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&adder, entity, &arc) != KT_STATUS_OK)
            return 0;
        const double start = double(arc.StartAng());
        const double end = start + double(arc.IncludedAng());
        double c0 = 0, s0 = 0, c1 = 0, s1 = 0;
        CAD_MthCos(start, &c0);
        CAD_MthSin(start, &s0);
        CAD_MthCos(end, &c1);
        CAD_MthSin(end, &s1);
        const double r = arc.Radius();
        const KtGePoint3d a(arc.Center().x + r * c0, arc.Center().y + r * s0, 0.0);
        const KtGePoint3d b(arc.Center().x + r * c1, arc.Center().y + r * s1, 0.0);
        return Equal(point, a) || Equal(point, b) ? 1 : 0;
    }
    case kTypePolyline: {
        KtGePoly poly;
        if (CAD_EntGetPoly(nullptr, entity, &poly) != KT_STATUS_OK || !poly.m_points || poly.m_count < 1)
            return 0;
        return Equal(point, poly.m_points[0]) || Equal(point, poly.m_points[poly.m_count - 1]) ? 1 : 0;
    }
    case kTypeEllipse: {
        KtGeEllipArc3d arc;
        if (CAD_EntGetEllipse(&adder, entity, &arc) != KT_STATUS_OK)
            return 0;
        if (std::fabs(arc.includedAngle() - KtGeAngle::kTwoPi) < 1e-9)
            return 0;
        return Equal(point, KtGePoint3d(arc.startPoint())) || Equal(point, KtGePoint3d(arc.endPoint())) ? 1 : 0;
    }
    default:
        return 0;
    }
}

bool CAD_TrimJoinEnds(KtDwg* dwg, KtDbEntity* entity, KtGePoint3d* end0, KtGePoint3d* end1)
{
    if (!dwg || !entity || !end0 || !end1)
        return false;
    KtDwgAddDrawing adder(*dwg);
    KtGePoint3d a, b;
    switch (CAD_EntGetType(entity)) {
    case kTypeLine: {
        AcGeLineSeg3d line;
        if (CAD_EntGetLine(&adder, entity, &line) != KT_STATUS_OK)
            return false;
        a = line.startPoint();
        b = line.endPoint();
        break;
    }
    case kTypeArc: {
        KtGeCircArc2d arc;
        if (CAD_EntGetArc(&adder, entity, &arc) != KT_STATUS_OK)
            return false;
        a = KtGePoint3d(arc.StartPoint().x, arc.StartPoint().y, 0.0);
        b = KtGePoint3d(arc.EndPoint().x, arc.EndPoint().y, 0.0);
        break;
    }
    case kTypePolyline: {
        KtGePoly poly;
        if (CAD_EntGetPoly(nullptr, entity, &poly) != KT_STATUS_OK || !poly.m_points || poly.m_count < 1)
            return false;
        a = poly.m_points[0];
        b = poly.m_points[poly.m_count - 1];
        break;
    }
    case kTypeEllipse: {
        KtGeEllipArc3d arc;
        if (CAD_EntGetEllipse(&adder, entity, &arc) != KT_STATUS_OK)
            return false;
        a = arc.startPoint();
        b = arc.endPoint();
        break;
    }
    default:
        return false;
    }
    if (!Finite(a) || !Finite(b))
        return false;
    *end0 = a;
    *end1 = b;
    return true;
}

namespace {

// The ends of the entities a chain may take, found once by a walk of the
// drawing (masked layers left out, only what the join command may select)
// and kept up to date as the chain grows: a lookup asks the few entities
// with an end in the cells around a point. The drawing's spatial index
// follows the joins too, but it boxes every polyline a join makes, and the
// box of a polyline is read from its outline with every arc laid out: a
// chain of n pieces would pay for n outlines of up to n vertices, where the
// chain needs only the two ends of each. The end test itself is
// CAD_TrimJoinTouches, as on a walk.
class ChainEnds {
public:
    explicit ChainEnds(KtDwg* dwg) : m_dwg(dwg)
    {
        KtDbEntities* entities = dwg->Entities();
        KtGet walker;
        if (!entities || !entities->GetReset(kChainWalk, walker))
            return;
        if (KtDbList* list = dwg->GetListMain())
            m_cells.reserve(2 * list->GetCount());
        for (KtDbEntity* e = entities->GetNext(walker); e; e = entities->GetNext(walker))
            if (e->IsSelectable(kCmdJoin, 0))
                Insert(e);
    }

    void Insert(KtDbEntity* e)
    {
        KtGePoint3d a, b;
        if (!CAD_TrimJoinEnds(m_dwg, e, &a, &b))
            return;
        for (const KtGePoint3d& p : {a, b}) {
            long long key = 0;
            if (Key(p, key))
                m_cells.emplace(key, e);
            else
                m_far.push_back(e);
        }
    }

    // e goes, its ends a and b as they were (read before it was deleted;
    // the entity itself is never followed here).
    void Remove(const KtDbEntity* e, const KtGePoint3d& a, const KtGePoint3d& b)
    {
        for (const KtGePoint3d& p : {a, b}) {
            long long key = 0;
            if (!Key(p, key))
                continue;
            auto range = m_cells.equal_range(key);
            for (auto it = range.first; it != range.second;)
                it = it->second == e ? m_cells.erase(it) : std::next(it);
        }
        m_far.erase(std::remove(m_far.begin(), m_far.end(), e), m_far.end());
    }

    // The one entity other than head with an end at point; null when none,
    // or when two have (a branch: branch set).
    KtDbEntity* Only(KtDbEntity* head, const KtGePoint3d& point, bool& branch) const
    {
        branch = false;
        KtDbEntity* found = nullptr;
        auto consider = [&](KtDbEntity* e) {
            if (e == head || e == found || !CAD_TrimJoinTouches(m_dwg, e, point))
                return false;
            if (found) {
                branch = true;
                return true;
            }
            found = e;
            return false;
        };
        long long key = 0;
        if (Key(point, key)) {
            const long long x = Cell(point.x), y = Cell(point.y);
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy) {
                    auto range = m_cells.equal_range(Pack(x + dx, y + dy));
                    for (auto it = range.first; it != range.second; ++it)
                        if (consider(it->second))
                            return nullptr;
                }
        }
        for (KtDbEntity* e : m_far)
            if (consider(e))
                return nullptr;
        return found;
    }

private:
    // Cells of 1e-4, wider than the end test's 1e-6; coordinates too large
    // for a cell number are kept apart and asked one by one.
    static constexpr double kCellsPerUnit = 1e4;
    static constexpr double kLargest = 1e13;
    static long long Cell(double v) { return static_cast<long long>(std::floor(v * kCellsPerUnit)); }
    static long long Pack(long long x, long long y) { return x * 1000003LL ^ (y + 0x9e3779b97f4a7c15LL); }
    static bool Key(const KtGePoint3d& p, long long& key)
    {
        if (!(std::fabs(p.x) < kLargest) || !(std::fabs(p.y) < kLargest))
            return false;
        key = Pack(Cell(p.x), Cell(p.y));
        return true;
    }

    KtDwg* m_dwg;
    std::unordered_multimap<long long, KtDbEntity*> m_cells;
    std::vector<KtDbEntity*> m_far;
};

} // namespace

bool CAD_TrimJoinChain(KtDwg* dwg, KtDbEntity* picked)
{
    if (!dwg || !picked)
        return false;
    PfWaitCursor wait;
    ChainEnds ends(dwg);
    bool joined = false;
    KtDbEntity* head = picked;
    bool again = true;
    KtGePoint3d headEnds[2];
    while (again && head && CAD_TrimJoinEnds(dwg, head, &headEnds[0], &headEnds[1])) {
        again = false;
        for (const KtGePoint3d& end : headEnds) {
            bool branch = false;
            KtDbEntity* next = ends.Only(head, end, branch);
            if (branch) {
                again = false;
                continue;
            }
            if (!next)
                continue;
            // The two leave the ends only when the join was made.
            KtGePoint3d nowEnds[2], nextEnds[2];
            if (!CAD_TrimJoinEnds(dwg, head, &nowEnds[0], &nowEnds[1]) ||
                !CAD_TrimJoinEnds(dwg, next, &nextEnds[0], &nextEnds[1]))
                break;
            KtDbEntity* made = nullptr;
            const KtDbEntity* const joinedHead = head;
            const KtDbEntity* const joinedNext = next;
            if (!CAD_TrimJoin(dwg, head, next, &made, 0) || !made)
                break;
            ends.Remove(joinedHead, nowEnds[0], nowEnds[1]);
            ends.Remove(joinedNext, nextEnds[0], nextEnds[1]);
            ends.Insert(made);
            head = made;
            joined = true;
            again = true;
        }
    }
    if (joined && head)
        CAD_CleanPoly(dwg, head, 1, 0);
    return joined;
}
