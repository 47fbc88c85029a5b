// A compiled selection statement over a 100,000-entity plan on 20 layers:
// layer = 'Layer 5' AND NOT color = Red, walked through its statement set (the
// drawing's walk, the postfix code and the test records) against a
// hand-written loop over the drawing's entities with the same predicate (the
// layer and the colour the pen resolves to). Both must give the same
// entities before anything is timed. The target is at most twice the loop's
// time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/CAD_CompileSelectionSet.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/util/CAD_Buf.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kLayers = 20;
constexpr const char* kStatement = "layer = 'Layer 5' AND NOT color = Red";

// The build callback gets only the drawing, so the layer rows go through this global: BuildPlan
// fills it, and the Fixture constructor's body reads it once the base session has been
// constructed.
std::vector<int> g_layers;

void BuildPlan(KtDwg& dwg)
{
    g_layers = AddGardenPlanLayers(dwg, kLayers);
    BuildGardenPlan(dwg, kEntities, g_layers, &GardenPlanRectPoly);
}

struct Fixture : bench::Kt2PlanSession {
    Fixture() : Kt2PlanSession("kt2-statement-bench", 1920, 1080, &BuildPlan)
    {
        sets = KtDwgGetSets(drawing.get());
        if (CAD_BufInit() != KT_STATUS_OK)
            std::abort();
        // The null test on sets comes first, so nothing is compiled without them. The compiled
        // statement's slot is what Ours walks later.
        if (!sets || !CAD_CompileSelectionSet(0x8000, kStatement, drawing.get(), 2, nullptr, &slot)) {
            std::fprintf(stderr, "%s does not compile\n", kStatement);
            std::abort();
        }
        // Entry 5 has to be the row that the statement names as 'Layer 5', so kLayers must stay
        // above 5.
        layer = g_layers[5];
        pens = dynamic_cast<KtTbl_PEN*>(drawing->GetTablePtr(11));
        if (!pens)
            std::abort();
        KtTbl* colours = drawing->GetTablePtr(7);
        // The colour's name is turned into its row once, here, so the loop compares integers only.
        if (!colours || !colours->ParseRow(0, nullptr, "Red", &colour))
            std::abort();
    }
    KtSets* sets = nullptr;
    int slot = 0;
    int layer = 0;
    int colour = 0;
    KtTbl_PEN* pens = nullptr;
};

Fixture& TheFixture()
{
    // Built on the first call and then shared, so the check, the ratio and both benchmarks use one
    // plan and one compiled slot.
    static Fixture f;
    return f;
}

std::vector<KtDbEntity*> Ours(Fixture& f)
{
    std::vector<KtDbEntity*> out;
    // The walk keeps its place in the slot, so each call resets it first. If the reset fails, the
    // result is empty, which Agree rejects.
    if (f.sets->GetReset(f.slot))
        while (KtDbEntity* e = f.sets->GetNext(f.slot))
            out.push_back(e);
    return out;
}

std::vector<KtDbEntity*> Loop(Fixture& f)
{
    std::vector<KtDbEntity*> out;
    const bool byLayer = KtIni::GetBool(kSelectByLayer);
    KtDbList* main = f.drawing->GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
        // The layer test goes first, so pens are resolved only for entities on the wanted layer.
        if (e->Layer() != f.layer)
            continue;
        // GetActuals resolves from the pen alone, GetRows from the pen and the entity's layer.
        // Width and style are filled too, but only the colour decides.
        int colour = 0, width = 0, style = 0;
        if (byLayer)
            f.pens->GetActuals(e->Pen(), &colour, &width, &style);
        else
            f.pens->GetRows(e->Pen(), e->Layer(), nullptr, &colour, &width, &style);
        if (colour != f.colour)
            out.push_back(e);
    }
    return out;
}

bool Agree()
{
    Fixture& f = TheFixture();
    std::vector<KtDbEntity*> ours = Ours(f), loop = Loop(f);
    // Sorting by address makes the comparison independent of walk order, while an entity returned
    // twice still shows as a difference.
    std::sort(ours.begin(), ours.end());
    std::sort(loop.begin(), loop.end());
    // Two empty results would match without proving anything, so they fail as well.
    if (ours != loop || ours.empty()) {
        std::fprintf(stderr, "the statement selected %zu entities, the loop %zu (or others)\n", ours.size(),
                     loop.size());
        return false;
    }
    std::printf("%s selects %zu of %d entities, as the loop does\n", kStatement, ours.size(), kEntities);
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    double oursMs = 0, loopMs = 0;
    // Both sides build a vector of the matches, so that cost is in both times.
    bench::alternateMs([&] { benchmark::DoNotOptimize(Ours(f)); }, [&] { benchmark::DoNotOptimize(Loop(f)); },
                       oursMs, loopMs);
    // With a loop of 3 ms, for example, the limit of 2.0 allows the statement 6 ms.
    bench::reportRatio("compiled statement, one walk", oursMs, "hand-written predicate loop", loopMs, 2.0);
}

void BM_Statement(benchmark::State& state)
{
    // Fetched ahead of the timed loop, so building the plan is never measured.
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(f));
}
BENCHMARK(BM_Statement);

void BM_Loop(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Loop(f));
}
BENCHMARK(BM_Loop);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "the statement and the loop disagree"}}, &Ratios);
}
