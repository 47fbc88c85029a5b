// The editing and inquiry commands' benchmarks, one section each.
//
// The drawing summary (348) of a 100,000-entity plan: its counts by kind
// against a plain count by run-time class in a hash map, summed by the same
// kinds. Both must give the same counts before anything is timed; the
// target is at most one and a half times the hash map's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtDrawingSummary.h"
#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// ---- The drawing summary ----

constexpr int kSummaryEntities = 100000;
constexpr int kSummaryLayers = 20;

void BuildSummaryPlan(KtDwg& dwg)
{
    BuildGardenPlan(dwg, kSummaryEntities, AddGardenPlanLayers(dwg, kSummaryLayers), &GardenPlanRectPoly);
}

bench::Kt2PlanSession& SummarySession()
{
    static bench::Kt2PlanSession session("kt2-summary-bench", 1920, 1080, &BuildSummaryPlan);
    return session;
}

// The peer: entities counted by their class in a hash map.
std::unordered_map<const KtDbClass*, int64_t> CountByClass(KtDwg& dwg)
{
    std::unordered_map<const KtDbClass*, int64_t> counts;
    KtDbList* main = dwg.GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e))
        ++counts[&e->GetRuntimeClass()];
    return counts;
}

bool SummaryAgrees()
{
    KtDwg& dwg = *SummarySession().drawing;
    const KtDrawingSummary summary = KtSummarizeDrawing(&dwg);
    // The classes' counts summed by the kind of their class.
    const KtEntityKindCounter kinds;
    std::unordered_map<int32_t, int64_t> byKind;
    int64_t counted = 0;
    for (const auto& [cls, count] : CountByClass(dwg)) {
        int32_t kind = 0;
        if (kinds.KindOf(cls, kind)) {
            byKind[kind] += count;
            counted += count;
        }
    }
    bool same = summary.total == counted && summary.kinds.size() == byKind.size() && counted > 0;
    for (const KtEntityKindCount& row : summary.kinds)
        same = same && byKind[row.kind] == row.count;
    if (!same) {
        std::fprintf(stderr, "the summary counted %lld entities in %zu kinds, the hash map %lld in %zu\n",
            static_cast<long long>(summary.total), summary.kinds.size(), static_cast<long long>(counted),
            byKind.size());
        return false;
    }
    std::printf("the drawing summary counts %lld of %d entities in %zu kinds, as the hash map does\n",
        static_cast<long long>(summary.total), kSummaryEntities, summary.kinds.size());
    return true;
}

void SummaryRatio()
{
    KtDwg& dwg = *SummarySession().drawing;
    double oursMs = 0, peerMs = 0;
    bench::alternateMs([&] { benchmark::DoNotOptimize(KtSummarizeDrawing(&dwg)); },
        [&] { benchmark::DoNotOptimize(CountByClass(dwg)); }, oursMs, peerMs);
    bench::reportRatio("drawing summary (348)", oursMs, "hash-map count by class", peerMs, 1.5);
}

void BM_DrawingSummary(benchmark::State& state)
{
    KtDwg& dwg = *SummarySession().drawing;
    for (auto _ : state)
        benchmark::DoNotOptimize(KtSummarizeDrawing(&dwg));
}
BENCHMARK(BM_DrawingSummary);

void BM_CountByClass(benchmark::State& state)
{
    KtDwg& dwg = *SummarySession().drawing;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountByClass(dwg));
}
BENCHMARK(BM_CountByClass);

// ---- Every section's ratios ----

void Ratios() { SummaryRatio(); }

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&SummaryAgrees, "the drawing summary and the hash map disagree"}},
        &Ratios);
}
