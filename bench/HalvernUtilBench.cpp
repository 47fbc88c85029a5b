// The catalogue facade over a generated catalogue of 20,000 objects on SQLite:
// lookups by id and searches by name, each timed as the median of repeated
// runs, to hold against the target of 20 ms per search.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/PfSettings.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/db/CRegistry.h"
#include "util/db/HvDbObject.h"
#include "util/db/HvDbSchema.h"

namespace {

constexpr int kObjects = 20000;

class BenchFacade : public HvDbObject {
public:
    explicit BenchFacade(const std::string& file) : HvDbObject(file) {}
    std::string CommonName(int id) override { return Name(id, Hv::kCommonName); }
    PfWindow* GetFrame() override { return nullptr; }
};

struct Catalogue {
    std::string folder;
    std::unique_ptr<PfSettings> settings;
    std::unique_ptr<BenchFacade> db;
    FixtureCatalogue fixture;

    Catalogue()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hvbench.XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        folder = tmpl;
        settings = std::make_unique<PfSettings>(folder + "/config", folder + "/machine");
        CRegistry::UseStore(settings.get());
        CRegistry().SetDatabasePath(folder);
        std::string error;
        if (!HvDbSchema::CreateMissingFiles(folder, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        db = std::make_unique<BenchFacade>(folder + "/Verdigo-Object.mdb");
        fixture = BuildFixtureCatalogue(db->Connection(), kObjects);
    }
    ~Catalogue()
    {
        db.reset();
        CRegistry::UseStore(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    int Id(int i) const { return fixture.firstObjectID + i; }
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

// The answers are checked before anything is timed.
bool answersAgree()
{
    Catalogue& c = catalogue();
    const int i = kObjects / 2 + 7;
    std::string other;
    PfArray<std::string> sizes;
    std::string def;
    PfArray<unsigned int> flags;
    return c.db->Name(c.Id(i), Hv::kCommonName) == FixtureCommonName(i) &&
           c.db->ObjectID(FixtureCommonName(i), Hv::kCommonName) == c.Id(i) &&
           c.db->ObjectID(FixtureBotanicalName(i), Hv::kBotanicalName) == c.Id(i) &&
           c.db->convertPlantName(FixtureCommonName(i), &other, true) == c.Id(i) && other == FixtureBotanicalName(i) &&
           c.db->PlantSizes(c.Id(i), &sizes, &def) == 1 + i % 3 && def == "1 Gal." &&
           c.db->ClimateZones(c.Id(kObjects), flags) == c.Id(kObjects) && flags[c.Id(1)] == ((1u << 3) | (1u << 5));
}

int pick(benchmark::State& state)
{
    return static_cast<int>((state.iterations() * 7919) % kObjects);
}

void BM_NameById(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->Name(c.Id(pick(state)), Hv::kCommonName));
}

void BM_ObjectIdByCommonName(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->ObjectID(FixtureCommonName(pick(state)), Hv::kCommonName));
}

void BM_ObjectIdByBotanicalName(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->ObjectID(FixtureBotanicalName(pick(state)), Hv::kBotanicalName));
}

void BM_ConvertPlantName(benchmark::State& state)
{
    Catalogue& c = catalogue();
    std::string other;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->convertPlantName(FixtureCommonName(pick(state)), &other, true));
}

void BM_PlantSizes(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<std::string> sizes;
    std::string def;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->PlantSizes(c.Id(pick(state)), &sizes, &def));
}

void BM_Price(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->Price(c.Id(pick(state)), false));
}

void BM_SubCategoryData(benchmark::State& state)
{
    Catalogue& c = catalogue();
    CSubCategoryData data;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->SubCategoryData(c.Id(pick(state)), &data));
}

void BM_ImageFilename(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->ImageFilename(c.Id(pick(state))));
}

// Whole-catalogue reads: what the object index and the zone filter take at start-up.
void BM_ClimateZonesOfAll(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<unsigned int> flags;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->ClimateZones(c.Id(kObjects), flags));
}

void BM_ObjectNamesAndIDs(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<std::string> names;
    PfArray<int> ids;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->ObjectNamesAndIDs(names, ids, Hv::kCommonName));
}

void BM_PolyNamesAndPriceIDs(benchmark::State& state)
{
    Catalogue& c = catalogue();
    PfArray<std::string> names;
    PfArray<int> prices;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db->PolyNamesAndPriceIDs("Grass", names, prices));
}

void median(benchmark::internal::Benchmark* b)
{
    b->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_NameById)->Apply(median);
BENCHMARK(BM_ObjectIdByCommonName)->Apply(median);
BENCHMARK(BM_ObjectIdByBotanicalName)->Apply(median);
BENCHMARK(BM_ConvertPlantName)->Apply(median);
BENCHMARK(BM_PlantSizes)->Apply(median);
BENCHMARK(BM_Price)->Apply(median);
BENCHMARK(BM_SubCategoryData)->Apply(median);
BENCHMARK(BM_ImageFilename)->Apply(median);
BENCHMARK(BM_ClimateZonesOfAll)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjectNamesAndIDs)->Apply(median)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolyNamesAndPriceIDs)->Apply(median)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!answersAgree()) {
        std::fprintf(stderr, "the catalogue facade gives wrong answers; nothing timed\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
