// Timings of the sorted drawing table: 100,000 rows added in random order,
// then a million case-sensitive searches by name, side by side with std::map
// ordered by the same comparator. Both are first checked to agree on the
// order of the rows and on every search's answer. Then the line style, hatch
// and symbol records (Kt2TablesRecordsBench.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/Kt2TablesRecordsBench.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Str.h"

namespace {

constexpr int kRows = 100000;
constexpr int kSearches = 1000000;

struct TableOrder {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return KtTblCompare(a.c_str(), b.c_str(), true) < 0;
    }
};
using PeerMap = std::map<std::string, int, TableOrder>;

// Distinct row names of mixed case and length, as layer names are, in a
// random order; and the names searched: mostly rows, one in ten missing.
struct Inputs {
    std::vector<std::string> rows;
    std::vector<std::string> searches;
};

Inputs makeInputs()
{
    static const char* const kStems[] = {"Walls", "roof", "Trees-", "Shrubs ", "PATH", "Lawn_", "Paving", "water"};
    Inputs in;
    std::mt19937 random(22);
    for (int i = 0; i < kRows; ++i)
        in.rows.push_back(std::string(kStems[i % 8]) + std::to_string(i * 7919 % 1000003));
    std::shuffle(in.rows.begin(), in.rows.end(), random);
    in.searches.reserve(kSearches);
    for (int i = 0; i < kSearches; ++i) {
        const std::string& row = in.rows[random() % kRows];
        in.searches.push_back(i % 10 == 9 ? row + "x" : row);
    }
    return in;
}

const Inputs& inputs()
{
    static const Inputs in = makeInputs();
    return in;
}

std::unique_ptr<KtTblSort> fillTable()
{
    auto table = std::make_unique<KtTblSort>();
    for (const std::string& name : inputs().rows)
        table->AddRow(name.c_str(), nullptr, 0);
    return table;
}

PeerMap fillMap()
{
    PeerMap map;
    int handle = 0;
    for (const std::string& name : inputs().rows)
        map.emplace(name, handle++);
    return map;
}

// The rows in the same order with the same handles, and every search the
// same answer.
bool variantsAgree()
{
    const std::unique_ptr<KtTblSort> table = fillTable();
    const PeerMap map = fillMap();
    if (table->GetCount() != int(map.size())) {
        std::fprintf(stderr, "tables: %d rows against %zu\n", table->GetCount(), map.size());
        return false;
    }
    int position = 0;
    for (const auto& [name, handle] : map) {
        if (table->GetRowName(position) != name || table->GetHandle(position) != handle) {
            std::fprintf(stderr, "tables: row %d is '%s' (%d), std::map has '%s' (%d)\n", position,
                         table->GetRowName(position).c_str(), table->GetHandle(position), name.c_str(), handle);
            return false;
        }
        ++position;
    }
    for (const std::string& name : inputs().searches) {
        int handle = -1;
        const bool found = table->Search(kStrCmpCase, name.c_str(), &handle) != 0;
        const auto it = map.find(name);
        if (found != (it != map.end()) || (found && handle != it->second)) {
            std::fprintf(stderr, "tables: search '%s' answers %d (%d)\n", name.c_str(), int(found), handle);
            return false;
        }
    }
    return true;
}

bool tableRatios()
{
    long sink = 0;
    // The rows' order is settled by the first look at it, which is timed.
    const double oursAdd = bench::medianMs([&] { sink += fillTable()->GetHandle(0); });
    const double peerAdd = bench::medianMs([&] { sink += long(fillMap().size()); });
    const std::unique_ptr<KtTblSort> table = fillTable();
    table->GetHandle(0);
    const PeerMap map = fillMap();
    const double oursFind = bench::medianMs([&] {
        for (const std::string& name : inputs().searches) {
            int handle = -1;
            sink += table->Search(kStrCmpCase, name.c_str(), &handle) ? handle : 0;
        }
    });
    const double peerFind = bench::medianMs([&] {
        for (const std::string& name : inputs().searches) {
            const auto it = map.find(name);
            sink += it != map.end() ? it->second : 0;
        }
    });
    benchmark::DoNotOptimize(sink);
    bench::reportRatioForTheRecord("add 100k sorted rows in random order", oursAdd, "std::map, same comparator",
        peerAdd);
    bench::reportRatioForTheRecord("1M case-sensitive searches", oursFind, "std::map::find", peerFind);
    return bench::reportRatio("100k rows added, then 1M searches", oursAdd + oursFind, "std::map, same comparator",
                              peerAdd + peerFind, 2.0);
}

void BM_AddRows(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fillTable()->GetHandle(0));
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Search(benchmark::State& state)
{
    const std::unique_ptr<KtTblSort> table = fillTable();
    for (auto _ : state) {
        for (const std::string& name : inputs().searches) {
            int handle = -1;
            benchmark::DoNotOptimize(table->Search(kStrCmpCase, name.c_str(), &handle));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSearches);
}

BENCHMARK(BM_AddRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (!variantsAgree() || !tableRecordsAgree())
        return 1;
    tableRatios();
    tableRecordRatios();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
