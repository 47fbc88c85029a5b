// Saving and loading 100,000 entities through the native stream over the safe
// disk file, against one buffered fwrite and fread of the same bytes. Before
// timing, write, read and write again must give the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbList.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kLayers = 40;

// The fake drawing with indexed lookups, so that the timing is the stream's
// and not the tables'.
class BenchDrawing : public KtFakeDrawing {
public:
    BenchDrawing()
    {
        // Cleared first, so that row i holds "Layer i" and the map built below agrees with the
        // list position: "Layer 7" is 7.
        layers.clear();
        for (int i = 0; i < kLayers; ++i)
            layers.push_back("Layer " + std::to_string(i));
        // The maps copy the tables as they stand here, so a row added to layers or palette later
        // would not be found by the lookups. Of two palette rows with one name, the last wins.
        for (std::size_t i = 0; i < layers.size(); ++i)
            m_layers[layers[i]] = static_cast<std::int32_t>(i);
        for (std::size_t i = 0; i < palette.size(); ++i)
            m_palette[palette[i].first] = static_cast<std::int32_t>(i);
        fields.push_back({"Height", KtField{{1, 0, 0}, 0}});
        fields.push_back({"Price", KtField{{2, 0, 0}, 0}});
    }
    bool FindLayer(const std::string& name, std::int32_t& layer) const override
    {
        auto it = m_layers.find(name);
        // The comma operator stores the row and yields true. On a miss the && stops first, so
        // layer keeps the caller's value.
        return it != m_layers.end() && (layer = it->second, true);
    }
    bool FindPaletteRow(const std::string& name, std::int32_t& row) const override
    {
        auto it = m_palette.find(name);
        return it != m_palette.end() && (row = it->second, true);
    }
    // Asked once per entity; the fake's list of every percentage would grow
    // by the whole drawing on each load.
    bool ProgressCancelled(double percent) override { return percent >= cancelAtPercent; }
    // Remembers each row the base gives, so a repeated pen costs one hash lookup. The fixture's
    // 100,000 calls use 200 distinct pens, since i % 200 also settles i % 4, and they reach the
    // base only 200 times.
    std::int32_t Merge(std::int32_t c, std::int32_t w, std::int32_t s) override
    {
        const PenKey key{c, w, s};
        auto it = m_pens.find(key);
        if (it != m_pens.end())
            return it->second;
        std::int32_t row = KtFakeDrawing::Merge(c, w, s);
        m_pens[key] = row;
        return row;
    }

private:
    std::unordered_map<std::string, std::int32_t> m_layers;
    std::unordered_map<std::string, std::int32_t> m_palette;
    struct PenKey {
        std::int32_t c, w, s;
        bool operator==(const PenKey&) const = default;
    };
    struct PenHash {
        std::size_t operator()(const PenKey& k) const
        {
            // Casting to 32 bits first stops a negative value from spreading its sign over the
            // upper half. For c 16, w 1 and s 0 the key is 16 * 2^32 + 65536. A w of 65536 or more
            // runs into the bits of c, which only costs collisions, as operator== still tells the
            // pens apart.
            return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.c)) << 32) ^
                                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.w)) << 16) ^
                                              static_cast<std::uint32_t>(k.s));
        }
    };
    std::unordered_map<PenKey, std::int32_t, PenHash> m_pens;
};

// Holds the drawing, a temporary folder and the bytes of the first save. The bytes are empty and
// neither file exists until CheckRoundTrip has run, so it must come before a load or a plain read
// or write.
struct Fixture {
    BenchDrawing dwg;
    std::string folder;
    std::string streamPath;
    std::string plainPath;
    std::vector<std::uint8_t> bytes;

    Fixture()
    {
        char pattern[] = "/tmp/verdigo-stream-bench-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        streamPath = folder + "/Garden.VDN";
        plainPath = folder + "/Plain.bin";
        // Entity 301, for example, gets layer 21, colour 117, w 1, the number 150.5 and the text
        // "1 cm".
        for (int i = 0; i < kEntities; ++i) {
            auto* e = new KtDbEntity;
            e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
            KtProperty p;
            p.SetLayer(i % kLayers);
            p.SetPen(dwg.Merge(16 + i % 200, i % 4, 0)); // palette colours from 16 up
            e->SetProperty(p);
            // x.values points at this local array, so items must stay alive until SetFields
            // returns.
            KtDbFieldExchangeItem items[2];
            items[0].id = 0;
            items[0].number = i * 0.5;
            std::snprintf(items[0].text, sizeof items[0].text, "%d cm", i % 300);
            items[1].id = 1;
            items[1].number = 9.95;
            KtDbFieldsExchange x;
            x.values = items;
            x.count = 2;
            x.uid = e->GetUID();
            x.hyperlink = "https://plants.example/item/" + std::to_string(i);
            x.objectID = i;
            e->SetFields(x);
        }
        dwg.journal.clear();
    }
    ~Fixture()
    {
        // The error_code form reports a failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Save(KtDbList& list)
    {
        KtCFile file;
        if (!file.Open(streamPath, PfFile::kModeCreate | PfFile::kModeWrite))
            std::abort();
        {
            // The context points at file, so this block flushes and destroys it while the file is
            // still open; Close comes after.
            KtSaveContext ctx(&dwg, &file);
            list.Save_CAD3D(ctx);
            ctx.Flush();
        }
        file.Close();
    }

    // Reads the file that Save wrote last into a fresh list on the same drawing. The caller owns
    // the list, and freeing it falls into whatever time the caller measures.
    std::unique_ptr<KtDbList> Load()
    {
        auto list = std::make_unique<KtDbList>(&dwg, 7);
        KtCFile file;
        if (!file.Open(streamPath, PfFile::kModeRead))
            std::abort();
        KtLoad load(&dwg, &file);
        if (!list->Load_CAD3D(load))
            std::abort();
        return list;
    }

    static std::vector<std::uint8_t> ReadAll(const std::string& path)
    {
        std::vector<std::uint8_t> out(std::filesystem::file_size(path));
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f || std::fread(out.data(), 1, out.size(), f) != out.size())
            std::abort();
        std::fclose(f);
        return out;
    }

    void PlainWrite()
    {
        FILE* f = std::fopen(plainPath.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
            std::abort();
        // fsync only covers what the kernel already has, so the stdio buffer must be emptied
        // first.
        std::fflush(f);
        ::fsync(fileno(f)); // the safe save flushes to disk too
        std::fclose(f);
    }

    void PlainRead()
    {
        // Allocated in each call, so the timed read includes getting its memory, as a load does
        // for its entities.
        std::vector<std::uint8_t> out(bytes.size());
        FILE* f = std::fopen(plainPath.c_str(), "rb");
        if (!f || std::fread(out.data(), 1, out.size(), f) != out.size())
            std::abort();
        std::fclose(f);
        benchmark::DoNotOptimize(out.data());
    }
};

Fixture& TheFixture()
{
    // Built on the first call, which CheckRoundTrip makes, so the setup falls outside the timings.
    // It is destroyed at exit, which removes the folder.
    static Fixture f;
    return f;
}

void CheckRoundTrip()
{
    Fixture& f = TheFixture();
    f.Save(f.dwg.main);
    f.bytes = Fixture::ReadAll(f.streamPath);
    std::unique_ptr<KtDbList> back = f.Load();
    if (back->GetCount() != static_cast<std::size_t>(kEntities))
        std::abort();
    // This overwrites the first file, so the comparison goes against the copy kept in f.bytes.
    // That copy is also what PlainWrite writes.
    f.Save(*back);
    if (Fixture::ReadAll(f.streamPath) != f.bytes) {
        std::fprintf(stderr, "write, read, write gave different bytes\n");
        std::abort();
    }
    f.PlainWrite();
    std::printf("%d entities, %zu bytes; write, read and write agree\n", kEntities, f.bytes.size());
}

void BM_SaveStream(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        f.Save(f.dwg.main);
}

void BM_SavePlainFwrite(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        f.PlainWrite();
}

void BM_LoadStream(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // The list dies at the end of each pass, so this time includes freeing 100,000 entities.
        std::unique_ptr<KtDbList> list = f.Load();
        benchmark::DoNotOptimize(list.get());
    }
}

// The load alone: freeing the entities again is left out of the time, as the
// plain read keeps nothing to free.
void BM_LoadStreamWithoutFreeing(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        std::unique_ptr<KtDbList> list = f.Load();
        benchmark::DoNotOptimize(list.get());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

void BM_LoadPlainFread(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        f.PlainRead();
}

BENCHMARK(BM_SaveStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlainFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStreamWithoutFreeing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlainFread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    CheckRoundTrip();
    Fixture& f = TheFixture();
    bench::reportRatio("save 100,000 entities", bench::medianMs([&] { f.Save(f.dwg.main); }), "fwrite the bytes",
        bench::medianMs([&] { f.PlainWrite(); }), 3.0);
    // The list that Load returns is dropped inside the lambda, so freeing it is part of the load
    // here too.
    bench::reportRatio("load 100,000 entities", bench::medianMs([&] { f.Load(); }), "fread the bytes",
        bench::medianMs([&] { f.PlainRead(); }), 3.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
