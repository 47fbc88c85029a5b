// The trim engines at plan size.
//
// Chain join: a chain of 2,000 lines and arcs (every second piece an arc of
// bulge 0.3) among 98,000 entities of a garden plan, picked at its first
// piece. The joined polyline is first checked against a walk built here from
// the chain's own points and bulges; then CAD_TrimJoinChain (which reads the
// ends of the drawing's entities once and keeps them as the chain grows) is
// timed against a plain loop making the same pass-by-pass joins with the
// pieces at an end found in a hash of every entity's end points, built
// beforehand outside the time: target at most 3 times its time (the loop
// with its hash built inside the time is shown for the record).
//
// Boolean trim: CAD_TrimBoolMath of two 10,000-vertex regions (union,
// intersection, difference), whose boundaries cross some thousand times and
// whose points lie on a grid of 2^-20 so that Clipper 6.4's integers are
// exact; the areas are checked to agree with Clipper's Execute on the same
// rings, then each operation is timed against Execute: target at most 1.5
// times its time.
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/BenchClipper.h"
#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/CAD_Geo.h"
#include "core/geomops/CAD_TrimBool.h"
#include "core/geomops/CAD_TrimJoin.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kEntities = 100000;
constexpr int kChain = 2000;
constexpr double kChainBulge = 0.3;
constexpr int kRingPoints = 10000;
constexpr double kScale = 1048576.0; // 2^20
constexpr int kRuns = 3;

// ---- Chain join -------------------------------------------------------------------------------

// Point k of the chain: a zigzag above the plan's middle, off every grid
// the plan's entities use.
KtGePoint3d ChainPoint(int k) { return KtGePoint3d(3.0137 + 0.25 * k, 300.0123 + 0.1 * (k % 2), 0.0); }

KtDbPoly* PlanPoly(int cell, double x, double y)
{
    KtGePoint3d points[4] = {{x + 1, y + 6, 0}, {x + 3, y + 6, 0}, {x + 3, y + 7.5, 0}, {x + 1, y + 7.5, 0}};
    KtGePoly p;
    p.m_count = cell % 2 ? 3 : 4;
    p.m_points = points;
    p.m_flags = cell % 2 ? 0u : KtGePoly::kClosed;
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(p) != KT_STATUS_OK)
        std::abort();
    return poly;
}

std::uint32_t g_firstUid = 0;

void BuildChainPlan(KtDwg& dwg)
{
    BuildGardenPlan(dwg, kEntities - kChain, AddGardenPlanLayers(dwg, 20), &PlanPoly);
    KtDbDrawing* host = dwg.EntityHost();
    for (int k = 0; k < kChain; ++k) {
        const KtGePoint3d a = ChainPoint(k), b = ChainPoint(k + 1);
        KtDbEntity* e = nullptr;
        if (k % 2) {
            KtGeCircArc2d arc;
            if (CAD_GeoBulgeToArc(a, b, kChainBulge, &arc) != KT_STATUS_OK)
                std::abort();
            e = new KtDbArc(KtGePoint3d(arc.Center().x, arc.Center().y, 0), arc.Radius(), arc.StartAng(),
                arc.EndAng());
        } else {
            e = new KtDbLine(a, b);
        }
        e->AddToDwg(host, nullptr, KtDbEntity::kAddNoUndo);
        if (k == 0)
            g_firstUid = e->GetUID();
    }
}

// The end points of every entity, in cells of 1e-4 (a lookup reads the
// nine cells around a point).
class EndHash {
public:
    void Build(KtDwg& dwg)
    {
        m_cells.clear();
        for (KtDbEntity* e : *dwg.GetListMain())
            Insert(dwg, e);
    }
    void Insert(KtDwg& dwg, KtDbEntity* e)
    {
        KtGePoint3d a, b;
        if (!CAD_TrimJoinEnds(&dwg, e, &a, &b))
            return;
        m_cells.emplace(Key(a), e);
        m_cells.emplace(Key(b), e);
    }
    void Remove(KtDwg& dwg, KtDbEntity* e)
    {
        KtGePoint3d a, b;
        if (!CAD_TrimJoinEnds(&dwg, e, &a, &b))
            return;
        for (const KtGePoint3d& p : {a, b}) {
            auto range = m_cells.equal_range(Key(p));
            for (auto it = range.first; it != range.second;)
                it = it->second == e ? m_cells.erase(it) : std::next(it);
        }
    }
    // The entities other than head with an end at p; stops at two.
    std::vector<KtDbEntity*> At(KtDwg& dwg, KtDbEntity* head, const KtGePoint3d& p) const
    {
        std::vector<KtDbEntity*> out;
        const long long x = Cell(p.x), y = Cell(p.y);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto range = m_cells.equal_range(Pack(x + dx, y + dy));
                for (auto it = range.first; it != range.second; ++it) {
                    KtDbEntity* e = it->second;
                    if (e == head || !e->IsSelectable(195, 0) || !CAD_TrimJoinTouches(&dwg, e, p))
                        continue;
                    bool seen = false;
                    for (KtDbEntity* q : out)
                        seen = seen || q == e;
                    if (!seen)
                        out.push_back(e);
                    if (out.size() == 2)
                        return out;
                }
            }
        return out;
    }

private:
    static long long Cell(double v) { return static_cast<long long>(std::floor(v * 1e4)); }
    static long long Pack(long long x, long long y) { return x * 1000003LL + y; }
    static long long Key(const KtGePoint3d& p) { return Pack(Cell(p.x), Cell(p.y)); }
    std::unordered_multimap<long long, KtDbEntity*> m_cells;
};

// The chain join pass by pass as CAD_TrimJoinChain does it, its neighbours
// from the hash.
bool ChainByHash(KtDwg& dwg, KtDbEntity* picked, EndHash& hash)
{
    bool joined = false, again = true;
    KtDbEntity* head = picked;
    KtGePoint3d ends[2];
    while (again && CAD_TrimJoinEnds(&dwg, head, &ends[0], &ends[1])) {
        again = false;
        for (const KtGePoint3d& end : ends) {
            const std::vector<KtDbEntity*> found = hash.At(dwg, head, end);
            if (found.size() == 2) {
                again = false;
                continue;
            }
            if (found.empty())
                continue;
            hash.Remove(dwg, head);
            hash.Remove(dwg, found[0]);
            KtDbEntity* made = nullptr;
            if (!CAD_TrimJoin(&dwg, head, found[0], &made, 0) || !made)
                return joined;
            hash.Insert(dwg, made);
            head = made;
            joined = again = true;
        }
    }
    return joined;
}

struct ChainSession : bench::Kt2PlanSession {
    ChainSession() : Kt2PlanSession("kt2-trim-bench", 1920, 1080, &BuildChainPlan)
    {
        drawing->UndoClear();
        drawing->UndoOpen("chain");
    }
    KtDbEntity* First() { return drawing->EntityHost()->FindEntityByUID(g_firstUid); }
    // Back to the plan as it was built.
    void Restore()
    {
        drawing->UndoOpen("restore");
        while (drawing->Undo(true)) {
        }
        drawing->RedoClear();
        drawing->UndoOpen("chain");
    }
};

// One plan session at a time: each installs the application's services.
std::unique_ptr<ChainSession> g_chainSession;
struct BoolSession;
void DropBool();

ChainSession& Chain()
{
    DropBool();
    if (!g_chainSession)
        g_chainSession = std::make_unique<ChainSession>();
    return *g_chainSession;
}

// The joined polyline against the chain's own points and bulges.
bool MatchesWalk(KtDbEntity* poly)
{
    KtGePoly p;
    if (!poly || CAD_EntGetPoly(nullptr, poly, &p) != KT_STATUS_OK || p.m_count != kChain + 1 || !p.hasVertexData())
        return false;
    for (int k = 0; k <= kChain; ++k) {
        const KtGePoint3d want = ChainPoint(k);
        const double bulge = k < kChain && k % 2 ? kChainBulge : 0.0;
        if (std::fabs(p.m_points[k].x - want.x) > 1e-9 || std::fabs(p.m_points[k].y - want.y) > 1e-9 ||
            std::fabs(p.m_vertices[k].bulge - bulge) > 1e-9) {
            std::printf("chain vertex %d: (%.12f, %.12f) bulge %.12f, walk (%.12f, %.12f) bulge %.12f\n", k,
                p.m_points[k].x, p.m_points[k].y, p.m_vertices[k].bulge, want.x, want.y, bulge);
            return false;
        }
    }
    return true;
}

KtDbEntity* LastAddedPoly(KtDwg& dwg)
{
    KtDbEntity* last = nullptr;
    for (KtDbEntity* e : *dwg.GetListMain())
        if (CAD_EntGetType(e) == 4)
            last = e;
    return last;
}

bool ChainAgrees()
{
    ChainSession& s = Chain();
    const std::size_t before = s.drawing->GetListMain()->GetCount();
    if (!CAD_TrimJoinChain(s.drawing.get(), s.First()))
        return false;
    KtDbEntity* ours = LastAddedPoly(*s.drawing);
    const bool oursOk = MatchesWalk(ours) && s.drawing->GetListMain()->GetCount() == before - kChain + 1;
    s.Restore();
    EndHash hash;
    hash.Build(*s.drawing);
    if (!ChainByHash(*s.drawing, s.First(), hash))
        return false;
    const bool theirsOk = MatchesWalk(LastAddedPoly(*s.drawing));
    s.Restore();
    std::printf("chain join of %d lines and arcs among %d entities: the engine %s, the hash loop %s the walk\n", kChain,
        kEntities, oursOk ? "matches" : "DIFFERS FROM", theirsOk ? "matches" : "DIFFERS FROM");
    return oursOk && theirsOk && s.drawing->GetListMain()->GetCount() == before;
}

// ---- Boolean trim ------------------------------------------------------------------------------

double Snap(double v) { return std::round(v * kScale) / kScale; }

std::vector<KtGePoint3d> Ring(int n, double r, double amp, int waves, double phase, double cx)
{
    std::vector<KtGePoint3d> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        const double rr = r + amp * std::sin(waves * t + phase);
        pts.emplace_back(Snap(cx + rr * std::cos(t)), Snap(320 + rr * std::sin(t)), 0.0);
    }
    return pts;
}

ClipperLib::Path ToPath(const std::vector<KtGePoint3d>& pts)
{
    ClipperLib::Path p;
    p.reserve(pts.size());
    for (const KtGePoint3d& q : pts)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(q.x * kScale)),
            static_cast<ClipperLib::cInt>(std::llround(q.y * kScale)));
    return p;
}

std::uint32_t g_firstRegion = 0, g_secondRegion = 0;
std::vector<KtGePoint3d> g_first, g_second;

KtDbPoly* Region(const std::vector<KtGePoint3d>& pts)
{
    KtGePoly p;
    p.m_flags = KtGePoly::kClosed;
    p.m_count = static_cast<std::uint32_t>(pts.size());
    p.m_points = const_cast<KtGePoint3d*>(pts.data());
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(p) != KT_STATUS_OK)
        std::abort();
    return poly;
}

void BuildRegions(KtDwg& dwg)
{
    g_first = Ring(kRingPoints, 250, 8, 613, 0.0, 500);
    g_second = Ring(kRingPoints, 252, 8, 701, 0.4, 503);
    KtDbEntity* a = Region(g_first);
    KtDbEntity* b = Region(g_second);
    a->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    b->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    g_firstRegion = a->GetUID();
    g_secondRegion = b->GetUID();
}

struct BoolSession : bench::Kt2PlanSession {
    BoolSession() : Kt2PlanSession("kt2-trimbool-bench", 1920, 1080, &BuildRegions)
    {
        KtIni::SetIndex(kMaxVertices, 32000);
        drawing->UndoClear();
        drawing->UndoOpen("boolean");
        firstPaths.push_back(ToPath(g_first));
        secondPaths.push_back(ToPath(g_second));
    }
    KtDbPoly* Get(std::uint32_t uid) { return dynamic_cast<KtDbPoly*>(drawing->EntityHost()->FindEntityByUID(uid)); }
    void Restore()
    {
        drawing->UndoOpen("restore");
        while (drawing->Undo(true)) {
        }
        drawing->RedoClear();
        drawing->UndoOpen("boolean");
    }
    ClipperLib::Paths firstPaths, secondPaths;
};

std::unique_ptr<BoolSession> g_boolSession;

void DropBool() { g_boolSession.reset(); }

BoolSession& Bool()
{
    g_chainSession.reset();
    if (!g_boolSession)
        g_boolSession = std::make_unique<BoolSession>();
    return *g_boolSession;
}

struct Op {
    const char* name;
    int command;
    ClipperLib::ClipType clip;
};
const Op kOps[] = {
    {"CAD_TrimBoolMath union", kCmdTrimUnion, ClipperLib::ctUnion},
    {"CAD_TrimBoolMath intersection", kCmdTrimIntersect, ClipperLib::ctIntersection},
    {"CAD_TrimBoolMath difference", kCmdTrimDifference, ClipperLib::ctDifference},
};

ClipperLib::Paths Theirs(const BoolSession& s, ClipperLib::ClipType type)
{
    return bench::ClipperBoolean(s.firstPaths, s.secondPaths, type);
}

double OursArea(KtDbEntity* e)
{
    KtGePoly p;
    if (!e || CAD_EntGetPoly(nullptr, e, &p) != KT_STATUS_OK)
        return 0.0;
    KtGePolygon polygon(p);
    KtGePolygonList list;
    KtGePolygon::MakePolygonsFromPoly(polygon, list);
    double a = 0;
    for (const KtGePolygon* q : list)
        a += q->Area2D();
    list.Purge();
    return std::fabs(a);
}

bool BoolAgrees()
{
    BoolSession& s = Bool();
    bool ok = true;
    for (const Op& op : kOps) {
        KtDbEntity* made = nullptr;
        const int r = CAD_TrimBoolMath(s.drawing.get(), s.Get(g_firstRegion), s.Get(g_secondRegion), op.command, &made);
        const double ours = r ? OursArea(made) : 0.0;
        s.Restore();
        const double theirs = std::fabs(bench::ClipperArea(Theirs(s, op.clip), kScale));
        const double rel = std::fabs(ours - theirs) / theirs;
        std::printf("%-32s area %.9f  Clipper %.9f  relative difference %.2e %s\n", op.name, ours, theirs, rel,
            rel <= 1e-9 ? "agree" : "DISAGREE");
        ok = ok && rel <= 1e-9;
    }
    return ok;
}

void Ratios()
{
    {
        ChainSession& s = Chain();
        EndHash hash;
        const double oursMs = bench::medianMs([&] { s.Restore(); },
            [&] {
                if (!CAD_TrimJoinChain(s.drawing.get(), s.First()))
                    std::abort();
            },
            kRuns);
        // The hash loop as it would start from the drawing: every entity's
        // ends read into its hash, then the joins (for the record).
        const double hashMs = bench::medianMs([&] { s.Restore(); },
            [&] {
                hash.Build(*s.drawing);
                if (!ChainByHash(*s.drawing, s.First(), hash))
                    std::abort();
            },
            kRuns);
        // The same loop given its hash ready-made, outside the time: the target.
        const double prebuiltMs = bench::medianMs(
            [&] {
                s.Restore();
                hash.Build(*s.drawing);
            },
            [&] {
                if (!ChainByHash(*s.drawing, s.First(), hash))
                    std::abort();
            },
            kRuns);
        s.Restore();
        bench::reportRatio("CAD_TrimJoinChain, 2,000 pieces", oursMs, "hash loop, hash ready-made", prebuiltMs, 3.0);
        bench::reportRatioForTheRecord("CAD_TrimJoinChain, 2,000 pieces", oursMs, "hash loop, hash built", hashMs);
    }
    BoolSession& s = Bool();
    for (const Op& op : kOps) {
        const double oursMs = bench::medianMs([&] { s.Restore(); },
            [&] {
                if (!CAD_TrimBoolMath(s.drawing.get(), s.Get(g_firstRegion), s.Get(g_secondRegion), op.command,
                        nullptr))
                    std::abort();
            },
            kRuns);
        const double clipperMs = bench::medianMs([&] { Theirs(s, op.clip); }, kRuns);
        s.Restore();
        bench::reportRatio(op.name, oursMs, "Clipper 6.4 Execute", clipperMs, 1.5);
    }
    DropBool();
}

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&ChainAgrees, "the chain join differs from the walk"}, {&BoolAgrees, "the boolean areas disagree with Clipper"}},
        &Ratios);
}
