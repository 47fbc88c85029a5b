// Selecting in a 100,000-entity plan of short lines: a crossing box with
// toggle (0x121) over the left half of the plan, with every third entity
// selected before, through the drawing's selection sets (KtSets::
// UserRegion2D: the walk, the entities' region tests, membership of the
// selection, highlight states, the new selection in entity-list order)
// against a plain loop over the main list with the same box test of every
// entity and a hash set of the selection. Both must give the same selection
// before anything is timed; the target is at most twice the loop's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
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
    const double oursMs = bench::medianMs(&Restore, [&] { sink = Ours(); });
    const double loopMs = bench::medianMs(&Restore, [&] { sink = Loop(); });
    bench::reportRatio("UserRegion2D crossing box with toggle", oursMs, "box tests and a hash set", loopMs, 2.0);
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

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "the selection sets and the plain loop select differently"}},
                             &Ratios);
}
