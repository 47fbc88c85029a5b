// Removing 100,000 entities during a walk of a drawing's walker, against
// erasing them from a std::list by iterator during a loop over it: once
// without looking at the entities, and once reading each entity's layer as
// the walker's layer filters must (the entities then pass through the cache
// in both). Before timing, walks forward and backward that remove entities
// as they go must return every entity exactly once. The removal during a
// walk is to take at most twice the plain erase.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/util/CAD_Mem.h"
#include "core/util/KtGet.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

constexpr int kEntities = 100000;

// The test drawing with its eight walkers and the entity operations object.
class BenchDrawing : public KtFakeDrawing, public KtWalkDrawing {
public:
    ~BenchDrawing() override
    {
        main.Clear();
        CAD_MemBlockFreeAll(&heap);
    }
    KtWalkDrawing* Walks() override { return this; }
    KtDbEntities* GetEntitiesObject() override { return &entities; }
    KtMemHeap* SmallBlockHeap() override { return &heap; }
    KtDbList* GetListMain() override { return &main; }
    std::int32_t SymbolFirstRow() const override { return 0; }
    std::int32_t SymbolRowCount() const override { return 0; }
    bool SymbolRow(std::int32_t, KtDbEntity*&) override { return false; }
    KtDbEntity* FindSymbol(const std::string&) override { return nullptr; }
    std::int32_t ListFirstRow() const override { return 0; }
    std::int32_t ListRowCount() const override { return 1; }
    bool ListRow(std::int32_t row, KtDbList*& list) override
    {
        list = row == 0 ? &main : nullptr;
        return row == 0;
    }
    void UndoClear() override { journal.clear(); }
    void SetDrawingModifiedFlag(bool m) override { KtFakeDrawing::SetDrawingModifiedFlag(m); }
    void CurrentPenValues(std::int32_t& c, std::int32_t& w, std::int32_t& s) const override { c = w = s = 0; }
    std::int32_t Merge(std::int32_t c, std::int32_t w, std::int32_t s) override { return KtFakeDrawing::Merge(c, w, s); }
    std::int32_t KeyboardInput() const override { return 0; }
    double CurrentStyleScale() const override { return 1.0; }

    KtMemHeap heap = nullptr;
    KtDbEntities entities{static_cast<KtDbDrawing*>(this)};
};

void Fill(BenchDrawing& d, std::vector<std::unique_ptr<KtDbEntity>>& pool)
{
    for (auto& e : pool)
        d.main.Add(e.get());
}

// Walks with walker 0, removing every returned entity and, every third
// step, the one the walker would return next; answers the entities returned.
std::vector<KtDbEntity*> WalkRemoving(BenchDrawing& d, unsigned flags)
{
    std::vector<KtDbEntity*> returned;
    d.GetReset(flags, 0);
    while (KtDbEntity* e = d.GetNext(0)) {
        returned.push_back(e);
        KtDbEntity* next = (flags & KtGet::kBackwards) ? d.main.Prev(e) : d.main.Next(e);
        d.main.Remove(e);
        if (next && returned.size() % 3 == 0)
            d.main.Remove(next);
    }
    return returned;
}

void CheckWalks(BenchDrawing& d, std::vector<std::unique_ptr<KtDbEntity>>& pool)
{
    for (unsigned flags : {0u, unsigned(KtGet::kBackwards)}) {
        Fill(d, pool);
        std::vector<KtDbEntity*> returned = WalkRemoving(d, flags);
        // The expected walk, worked out on a plain vector.
        std::vector<KtDbEntity*> order;
        for (auto& e : pool)
            order.push_back(e.get());
        if (flags)
            std::reverse(order.begin(), order.end());
        std::vector<KtDbEntity*> expected;
        for (std::size_t i = 0; i < order.size(); ++i) {
            expected.push_back(order[i]);
            if (expected.size() % 3 == 0)
                ++i; // its successor was removed unseen
        }
        std::vector<KtDbEntity*> sorted = returned;
        std::sort(sorted.begin(), sorted.end());
        if (returned != expected || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ||
            !d.main.IsEmpty()) {
            std::fprintf(stderr, "a walk with removals skipped or repeated an entity\n");
            std::abort();
        }
    }
    std::printf("%d entities: walks with removals return each entity once, forward and backward\n", kEntities);
}

struct Fixture {
    BenchDrawing d;
    std::vector<std::unique_ptr<KtDbEntity>> pool;

    Fixture()
    {
        for (int i = 0; i < kEntities; ++i)
            pool.push_back(std::make_unique<KtDbEntity>());
        for (auto& e : pool)
            d.main.Add(e.get()); // numbered once
        while (KtDbEntity* e = d.main.Head())
            d.main.Remove(e);
    }
    ~Fixture()
    {
        while (KtDbEntity* e = d.main.Head())
            d.main.Remove(e); // the pool owns them
    }
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

// Walker 0 over the whole drawing, removing each entity it returns.
void RemoveDuringWalk(BenchDrawing& d)
{
    d.GetReset(0, 0);
    while (KtDbEntity* e = d.GetNext(0))
        d.main.Remove(e);
    benchmark::DoNotOptimize(d.main.Head());
}

void FillStdList(std::list<KtDbEntity*>& list, std::vector<std::unique_ptr<KtDbEntity>>& pool)
{
    for (auto& e : pool)
        list.push_back(e.get());
}

// Erases every entity from the list by iterator; look is what the loop does
// with each entity before erasing it.
template <typename Look>
void EraseAll(std::list<KtDbEntity*>& list, Look look)
{
    for (auto it = list.begin(); it != list.end();) {
        look(*it);
        it = list.erase(it);
    }
    benchmark::DoNotOptimize(list.empty());
}

// What the erase loop does with each entity: only keep the pointer, or read
// its layer. Lambdas, so that the loop inlines them.
constexpr auto kLookAtPointer = [](KtDbEntity* e) { benchmark::DoNotOptimize(e); };
constexpr auto kReadLayer = [](KtDbEntity* e) { benchmark::DoNotOptimize(e->Layer()); };

void BM_RemoveDuringWalk(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(f.d, f.pool);
        state.ResumeTiming();
        RemoveDuringWalk(f.d);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

template <typename Look>
void EraseFromStdList(benchmark::State& state, Look look)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::list<KtDbEntity*> list;
        FillStdList(list, f.pool);
        state.ResumeTiming();
        EraseAll(list, look);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_StdListEraseByIterator(benchmark::State& state)
{
    EraseFromStdList(state, kLookAtPointer);
}

void BM_StdListEraseReadingLayers(benchmark::State& state)
{
    EraseFromStdList(state, kReadLayer);
}

// The medians side by side, each variant refilled untimed before each run.
void ReportRatios()
{
    Fixture& f = TheFixture();
    constexpr int kRuns = 9;
    std::list<KtDbEntity*> list;
    const double oursMs = bench::medianMs([&] { Fill(f.d, f.pool); }, [&] { RemoveDuringWalk(f.d); }, kRuns);
    const double eraseMs =
        bench::medianMs([&] { FillStdList(list, f.pool); }, [&] { EraseAll(list, kLookAtPointer); }, kRuns);
    const double layersMs =
        bench::medianMs([&] { FillStdList(list, f.pool); }, [&] { EraseAll(list, kReadLayer); }, kRuns);
    bench::reportRatio("remove 100,000 entities during a walk", oursMs, "std::list erase by iterator", eraseMs, 2.0);
    // For the record: the erase that reads each entity's layer too.
    bench::reportRatioForTheRecord("remove 100,000 entities during a walk", oursMs, "std::list erase, reading layers",
        layersMs);
}

BENCHMARK(BM_RemoveDuringWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdListEraseByIterator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdListEraseReadingLayers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CheckWalks(TheFixture().d, TheFixture().pool);
    ReportRatios();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
