// Selecting in a 100,000-entity plan of short lines: a crossing box with
// toggle (0x121) over the left half of the plan, with every third entity
// selected before, through the drawing's selection sets (KtSets::
// UserRegion2D: the walk, the entities' region tests, membership of the
// selection, highlight states, the new selection in entity-list order)
// against a plain loop over the main list with the same box test of every
// entity and a hash set of the selection. Both must give the same selection
// before anything is timed; the target is at most twice the loop's time.
// The selection's closing rebuild of the grips (their box over the 50,000
// selected lines) is part of what a box selection costs the user, so the
// target is timed with it; the time without it is shown for the record.
// Then the selection of all 100,000 lines moved in one undo step
// (CAD_TranSelectionSet) against a plain loop of the entities' own
// transforms with their journal records (at most 3 times), and the mitred
// offset of a closed 100,000-vertex polygon against Clipper 6.4's
// ClipperOffset with mitre joins (at most 1.5 times). Clipper's offset
// always ends in a union that takes out the outline's self-intersections;
// CAD_OffsetPoly makes the raw mitred outline only. Ours is therefore timed
// as CAD_OffsetPoly followed by the geometry library's search for
// self-intersections (KtGePolygon::IsSelfIntersecting), which finds none on
// this convex polygon, so that the raw outline is the offset as it stands;
// the raw outline alone is shown for the record. Before anything is timed
// both must give the same area, ours that of the closed form, and on a wavy
// polygon whose mitred outline loops at every trough the search must find
// the loops that Clipper's union takes out (its area below the raw one's).
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Tran.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/geomops/CAD_OffsetPoly.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kColumns = 400; // 400 x 250 cells over the 1000 x 640 plan
constexpr int kMode = 0x121;
const KtGeBox2d kBox(0, 0, 500, 640);

void BuildPlan(KtDwg& dwg)
{
    for (int i = 0; i < kEntities; ++i) {
        const double x = (i % kColumns) * 2.5, y = (i / kColumns) * 2.5;
        // Every seventh line leans over its cell's right edge, so the box's
        // edge crosses some.
        const double length = (i % 7 == 0) ? 3.0 : 1.5;
        auto* line = new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + length, y + 1, 0));
        line->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    }
}

bench::Kt2PlanSession& Session()
{
    static bench::Kt2PlanSession session("kt2-selection-bench", 1920, 1080, &BuildPlan);
    return session;
}

KtSets& Sets()
{
    KtSets* sets = KtDwgGetSets(Session().drawing.get());
    if (!sets)
        std::abort();
    return *sets;
}

// The selection both variants start from: every third entity.
const std::vector<KtDbEntity*>& Before()
{
    static const std::vector<KtDbEntity*> before = [] {
        std::vector<KtDbEntity*> v;
        int i = 0;
        KtDbList* main = Session().drawing->GetListMain();
        for (KtDbEntity* e = main->Head(); e; e = main->Next(e), ++i)
            if (i % 3 == 0)
                v.push_back(e);
        return v;
    }();
    return before;
}

void Restore()
{
    KtDbList* main = Session().drawing->GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e))
        e->SetHighlight(0);
    for (KtDbEntity* e : Before())
        e->SetHighlight(1);
    Sets().MakeEntityListCurrent(Before());
}

std::vector<KtDbEntity*> Ours()
{
    if (!Sets().UserRegion2D(&kBox, kMode, nullptr))
        std::abort();
    return Sets().GetSet(0)->Entities();
}

// The plain loop: the entity's box test under the mode, membership by a
// hash set, toggling what the box holds; kept entities first, then added.
std::vector<KtDbEntity*> Loop()
{
    static const KtGePoly noPolygon;
    const std::unordered_set<const KtDbEntity*> selected(Before().begin(), Before().end());
    std::vector<KtDbEntity*> kept, added;
    KtDbList* main = Session().drawing->GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
        const bool hit = CAD_RegionModeAccepts(e->RegionTest2D(1, kBox, noPolygon, nullptr), kMode) != 0;
        const bool held = selected.count(e) != 0;
        if (hit && !held) {
            added.push_back(e);
            e->SetHighlight(1);
        } else if (hit) {
            e->SetHighlight(0);
        } else if (held) {
            kept.push_back(e);
        }
    }
    kept.insert(kept.end(), added.begin(), added.end());
    return kept;
}

bool Agree()
{
    Restore();
    const std::vector<KtDbEntity*> ours = Ours();
    Restore();
    const std::vector<KtDbEntity*> loop = Loop();
    std::printf("crossing box with toggle: %zu selected of %d, %zu before\n", ours.size(), kEntities, Before().size());
    return !ours.empty() && ours == loop;
}

void Ratios()
{
    std::vector<KtDbEntity*> sink;
    const double withGripsMs = bench::medianMs(&Restore, [&] { sink = Ours(); });
    const KtSetsGripCalls grips = KtSetsSetGripCalls(KtSetsGripCalls());
    const double oursMs = bench::medianMs(&Restore, [&] { sink = Ours(); });
    KtSetsSetGripCalls(grips);
    const double loopMs = bench::medianMs(&Restore, [&] { sink = Loop(); });
    bench::reportRatio("UserRegion2D crossing box with toggle", withGripsMs, "box tests and a hash set", loopMs, 2.0);
    bench::reportRatioForTheRecord("the same without the grips' rebuild", oursMs, "box tests and a hash set", loopMs);
}

void BM_UserRegion2D(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Ours());
    }
}
BENCHMARK(BM_UserRegion2D)->Iterations(10);

void BM_PlainLoop(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Loop());
}
BENCHMARK(BM_PlainLoop)->Iterations(10);

// ---- The transform of the selection and the polyline offset -------------------------

// Every entity of the plan, selected.
void SelectAll()
{
    static const std::vector<KtDbEntity*> all = [] {
        std::vector<KtDbEntity*> v;
        KtDbList* main = Session().drawing->GetListMain();
        for (KtDbEntity* e = main->Head(); e; e = main->Next(e))
            v.push_back(e);
        return v;
    }();
    Sets().MakeEntityListCurrent(all);
}

const KtGeMatrix3d kShift(1, 0, 0, 0.25, 0, 1, 0, -0.5, 0, 0, 1, 0, 0, 0, 0, 1);

// The selection moved as one undo step, drawn once at the end.
void OursMove() { CAD_TranSelectionSet(Session().drawing.get(), kShift, kTranMove | kTranUndoStep | kTranNoDraw, kTranKindMove, 0); }

// The plain loop: one undo step and each entity's own transform, which
// records the entity's old state in the journal.
void LoopMove()
{
    KtDwg& dwg = *Session().drawing;
    dwg.UndoOpen("move");
    for (KtDbEntity* e : Sets().GetSet(0)->Entities())
        e->TransformBy(kShift);
}

std::vector<double> Coordinates()
{
    std::vector<double> v;
    KtDbList* main = Session().drawing->GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
        auto* line = static_cast<KtDbLine*>(e);
        v.push_back(line->startPoint().x);
        v.push_back(line->startPoint().y);
        v.push_back(line->endPoint().x);
    }
    return v;
}

bool MoveAgrees()
{
    KtDwg& dwg = *Session().drawing;
    SelectAll();
    const std::vector<double> before = Coordinates();
    OursMove();
    const std::vector<double> ours = Coordinates();
    const bool oneStep = dwg.Undo() == 1 && Coordinates() == before;
    SelectAll();
    LoopMove();
    const bool same = Coordinates() == ours;
    dwg.Undo();
    std::printf("move of the selection: %zu entities, one undo step %s\n", Sets().GetSet(0)->Entities().size(),
        oneStep ? "restores them" : "DOES NOT restore them");
    return oneStep && same && ours != before;
}

// A closed regular polygon of 100,000 vertices, counter-clockwise, and its
// offset outwards with mitred corners.
constexpr uint32_t kPolyVertices = 100000;
constexpr double kOffset = 5.0;
constexpr double kClipperScale = 1e4; // Clipper works on integers

// The regular polygon, or with waves a polygon of 200 waves of amplitude 30
// round the same circle, whose troughs bend tighter than the offset.
std::vector<KtGePoint3d> MakePolyPoints(bool waves)
{
    std::vector<KtGePoint3d> p;
    const double step = 2.0 * std::acos(-1.0) / kPolyVertices;
    for (uint32_t i = 0; i < kPolyVertices; ++i) {
        const double r = 1000.0 + (waves ? 30.0 * std::sin(200.0 * i * step) : 0.0);
        p.emplace_back(r * std::cos(i * step), r * std::sin(i * step), 0.0);
    }
    return p;
}

std::vector<KtGePoint3d>& PolyPoints()
{
    static std::vector<KtGePoint3d> points = MakePolyPoints(false);
    return points;
}

std::vector<KtGePoint3d> g_offsetPoints(kPolyVertices);

uint32_t RawOffset(const std::vector<KtGePoint3d>& points)
{
    KtGePoly in;
    in.m_flags = KtGePoly::kClosed;
    in.m_count = static_cast<uint32_t>(points.size());
    in.m_points = const_cast<KtGePoint3d*>(points.data());
    KtGePoly out;
    out.m_points = g_offsetPoints.data();
    if (!CAD_OffsetPoly(in, kOffset, 1.0, &out, kPolyVertices))
        std::abort();
    return out.m_count;
}

// Whether the raw outline of the last offset crosses itself.
bool OffsetCrossesItself(uint32_t n)
{
    KtGePoly record;
    record.m_flags = KtGePoly::kClosed;
    record.m_count = n;
    record.m_points = g_offsetPoints.data();
    const KtGePolygon outline(record);
    return outline.IsSelfIntersecting() != 0;
}

// The offset as Clipper's is made: the raw outline, then the search for
// self-intersections, which on the timed polygon finds none.
uint32_t OursOffset()
{
    const uint32_t n = RawOffset(PolyPoints());
    if (OffsetCrossesItself(n))
        std::abort();
    return n;
}

ClipperLib::Paths ClipperOffset(const std::vector<KtGePoint3d>& points)
{
    ClipperLib::Path path;
    path.reserve(points.size());
    for (const KtGePoint3d& p : points)
        path.emplace_back(std::llround(p.x * kClipperScale), std::llround(p.y * kClipperScale));
    ClipperLib::ClipperOffset co(1e9); // mitre every corner, as ours does
    co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    co.Execute(solution, kOffset * kClipperScale);
    return solution;
}

ClipperLib::Paths ClipperOffset() { return ClipperOffset(PolyPoints()); }

double ShoelaceArea(const std::vector<KtGePoint3d>& p, uint32_t n)
{
    double a = 0.0;
    for (uint32_t i = 0; i < n; ++i) {
        const KtGePoint3d& q = p[i];
        const KtGePoint3d& r = p[(i + 1) % n];
        a += q.x * r.y - r.x * q.y;
    }
    return a / 2.0;
}

double ClipperArea(const ClipperLib::Paths& paths)
{
    double a = 0.0;
    for (const ClipperLib::Path& p : paths)
        a += ClipperLib::Area(p);
    return a / (kClipperScale * kClipperScale);
}

bool OffsetAgrees()
{
    // The search is not blind: the wavy polygon's raw outline loops at its
    // troughs, and Clipper's union leaves less area than the raw outline's.
    const std::vector<KtGePoint3d> wavy = MakePolyPoints(true);
    const uint32_t wavyCount = RawOffset(wavy);
    const bool loopsFound = OffsetCrossesItself(wavyCount);
    const double wavyRaw = ShoelaceArea(g_offsetPoints, wavyCount);
    const double wavyClipper = ClipperArea(ClipperOffset(wavy));
    std::printf("wavy polygon: the raw outline %s itself, area %.3f; Clipper's offset %.3f\n",
        loopsFound ? "crosses" : "DOES NOT cross", wavyRaw, wavyClipper);
    if (!loopsFound || !(wavyClipper < wavyRaw - 1.0))
        return false;

    const uint32_t n = RawOffset(PolyPoints());
    const bool crosses = OffsetCrossesItself(n);
    const ClipperLib::Paths theirs = ClipperOffset();
    if (theirs.size() != 1 || crosses)
        return false;
    const double ours = ShoelaceArea(g_offsetPoints, n);
    const double peer = ClipperArea(theirs);
    std::printf("offset of a %u-vertex polygon: %u points (Clipper %zu), no self-intersection, area %.6f (Clipper "
                "%.6f)\n",
        kPolyVertices, n, theirs[0].size(), ours, peer);
    // A regular polygon offset by d keeps its corners on the rays: its
    // apothem grows by d. Clipper drops points its integer grid makes
    // collinear, so it is compared by area.
    const double half = std::acos(-1.0) / kPolyVertices;
    const double apothem = 1000.0 * std::cos(half) + kOffset;
    const double exact = kPolyVertices * apothem * apothem * std::tan(half);
    return n == kPolyVertices && std::fabs(ours - exact) <= 1e-9 * exact && std::fabs(ours - peer) <= 1e-6 * peer;
}

void BM_TranSelectionSet(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SelectAll();
        state.ResumeTiming();
        OursMove();
    }
}
BENCHMARK(BM_TranSelectionSet)->Iterations(5);

void BM_OffsetPoly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OursOffset());
}
BENCHMARK(BM_OffsetPoly)->Iterations(10);

void BM_ClipperOffset(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipperOffset());
}
BENCHMARK(BM_ClipperOffset)->Iterations(10);

void XfRatios()
{
    const double oursMove = bench::medianMs(&SelectAll, &OursMove);
    const double loopMove = bench::medianMs(&SelectAll, &LoopMove);
    bench::reportRatio("CAD_TranSelectionSet move in one undo step", oursMove, "TransformBy loop with journal records",
        loopMove, 3.0);
    uint32_t sink = 0;
    const double oursOffset = bench::medianMs([&] { sink += OursOffset(); });
    const double rawOffset = bench::medianMs([&] { sink += RawOffset(PolyPoints()); });
    const double clipper = bench::medianMs([&] { sink += static_cast<uint32_t>(ClipperOffset().size()); });
    bench::reportRatio("CAD_OffsetPoly and the self-intersection search, 100,000 vertices", oursOffset,
        "Clipper 6.4 ClipperOffset (mitre)", clipper, 1.5);
    bench::reportRatioForTheRecord("CAD_OffsetPoly's raw outline alone", rawOffset, "Clipper 6.4 ClipperOffset (mitre)",
        clipper);
    benchmark::DoNotOptimize(sink);
}

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&Agree, "the selection sets and the plain loop select differently"},
            {&MoveAgrees, "the move of the selection and the plain transform loop disagree"},
            {&OffsetAgrees, "the polyline offset and Clipper's offset disagree"}},
        [] {
            Ratios();
            XfRatios();
        });
}
