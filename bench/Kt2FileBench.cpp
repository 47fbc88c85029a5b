// The native drawing file of a 100,000-entity garden drawing (lines, arcs,
// circles, polylines, texts and inserts of three symbols, spread over 20
// layers and seven pens): opening it against reading its bytes into memory,
// and saving it against writing the same bytes through the atomic file.
// Before timing, save, open and save again must give identical bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/Kt2GardenSymbols.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/polys/KtDbPoly.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtAppContext.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Sets the size of the garden, the count CheckRoundTrip demands and the items each benchmark
// reports. The report labels in main spell out 100,000 as plain text and do not follow this
// constant.
constexpr int kEntities = 100000;
// Counts layer "1" as well as the names below, which is why kLayerNames has kLayers - 1 entries.
constexpr int kLayers = 20;
constexpr int kPens = 7;

// The drawing's own entity host answers layers (the layer table), pens (the
// pen table) and symbols (the symbol table); of what the entities here ask,
// only the line-style and hatch tables keep no rows yet, and the host
// answers "none" for them.
using Drawing = KtDwg;

// The garden's layers; "1", the layer of every new drawing, is the first.
const char* const kLayerNames[kLayers - 1] = {"Beds", "Paths", "Lawn", "Hedges", "Trees", "Shrubs", "Water",
    "Walls", "Fences", "Steps", "Seats", "Lights", "Irrigation", "Plants", "Labels", "Dimensions", "Site",
    "Existing", "Notes"};

// Takes both vectors by value because the header carries raw, non-const pointers into them; those
// pointers hold only until the function returns. The caller gets a poly that is in no drawing yet
// and must add it to a list.
KtDbPoly* MakePoly(std::vector<KtGePoint3d> points, std::vector<KtGeVertex> vertices, std::uint32_t flags)
{
    KtGePoly header;
    // The flag and the vertex pointer depend on the same test, so they always agree. The header
    // has a single count, so a non-empty vertices needs one entry for each point, as with the four
    // points and four bulges of the open polyline.
    header.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
    header.m_count = static_cast<std::uint32_t>(points.size());
    header.m_points = points.data();
    header.m_vertices = vertices.empty() ? nullptr : vertices.data();
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(header) != KT_STATUS_OK)
        std::abort();
    return poly;
}

KtGeVertex Bulge(double bulge)
{
    KtGeVertex v;
    v.bulge = bulge;
    return v;
}

// Appends the layer indices in a fixed order: "1" first, then the names as listed. BuildGarden
// takes its index modulo kLayers, so all 20 entries have to be there; a layer that can't be added
// or found ends the run.
void AddLayers(KtDwg& dwg, std::vector<std::int32_t>& layers)
{
    auto* table = static_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
    std::int32_t first = 0;
    if (!dwg.EntityHost()->FindLayer("1", first))
        std::abort();
    layers.push_back(first);
    // The fourth argument cycles through 1 to 15, so i = 14 gives 15 and i = 15 gives 1 again,
    // while the last one runs from 1 to 19.
    for (int i = 0; i < kLayers - 1; ++i)
        if (table->AddLAY(kLayerNames[i], nullptr, KtLayer::kEditable, 1 + i % 15, 0, 0, i + 1) == Hv::kidNotInTable)
            std::abort();
    // Found again by name, as a reader of the file finds them.
    for (int i = 0; i < kLayers - 1; ++i) {
        std::int32_t layer = 0;
        if (!dwg.EntityHost()->FindLayer(kLayerNames[i], layer))
            std::abort();
        layers.push_back(layer);
    }
}

// Cells of ten entities, 125 to a row, 8 units wide: three lines, an arc,
// a circle, an open polyline with an arc and a closed one, a label and two
// inserts. The layer follows the cell and the kind, the pen the entity.
void BuildGarden(KtDwg& dwg)
{
    // The symbols come before the inserts, which refer to them by name.
    DefineGardenSymbols(dwg, true);
    std::vector<std::int32_t> layers;
    AddLayers(dwg, layers);
    KtDbDrawing* host = dwg.EntityHost();
    std::int32_t pens[kPens];
    // The first argument gives seven different values, 1 to 7, and the second repeats 0, 1, 2.
    for (int i = 0; i < kPens; ++i)
        pens[i] = host->Merge(1 + i, i % 3, 0);
    KtDbList* main = dwg.GetListMain();
    for (int i = 0; i < kEntities; ++i) {
        const int cell = i / 10;
        // Both divisions by cell counts are integer ones. Entity 12345 is kind 5 of cell 1234,
        // which is column 109 of row 9, so x = 872 and y = 72. The 10,000 cells fill 80 rows.
        const double x = (cell % 125) * 8.0, y = (cell / 125) * 8.0;
        KtDbEntity* e = nullptr;
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            e = GardenLine(i % 10, cell, x, y);
            // Kinds 0 to 6 are created outside the drawing and join it through the main list. The
            // helpers for labels and inserts call AddToDwg themselves, so those cases have no Add
            // here.
            main->Add(e);
            break;
        case 3:
            e = GardenArc(cell, x, y);
            main->Add(e);
            break;
        case 4:
            e = GardenCircle(cell, x, y);
            main->Add(e);
            break;
        case 5:
            e = MakePoly({{x, y + 7, 0}, {x + 3, y + 7.5, 0}, {x + 5, y + 6, 0}, {x + 7.5, y + 7, 0}},
                {Bulge(0), Bulge(0.4), Bulge(0), Bulge(0)}, 0);
            main->Add(e);
            break;
        case 6:
            e = MakePoly({{x + 0.5, y + 0.5, 0}, {x + 3, y + 0.5, 0}, {x + 3.5, y + 2, 0}, {x + 2, y + 3, 0},
                             {x + 0.5, y + 2.5, 0}},
                {}, KtDbPoly::kClosed);
            main->Add(e);
            break;
        case 7:
            e = AddBedLabel(host, cell, KtGePoint3d(x + 1, y + 5, 0));
            break;
        // Kinds 8 and 9. The helper sets them at x + 2 and x + 5, and needs i as well as the cell
        // to choose the symbol.
        default:
            e = AddGardenInsert(host, i, cell, x, y);
            break;
        }
        // For entity 12345 the layer index is (1234 + 5) % 20 = 19, "Notes", and the pen index is
        // 12345 % 7 = 4. Neighbouring entities therefore differ in both layer and pen.
        e->SetLayer(layers[size_t((cell + i % 10) % kLayers)]);
        e->SetPen(pens[i % kPens], false);
    }
}

struct Fixture {
    // The process id in the folder name keeps two runs at the same time out of each other's files.
    // Members are initialized in the order of their declaration, so folder must stay above app,
    // whose initializer uses it.
    Fixture()
        : folder(std::filesystem::temp_directory_path() / ("kt2-file-bench-" + std::to_string(::getpid()))),
          app((folder / "settings").string())
    {
        std::filesystem::create_directories(folder);
        // The context is installed before the tables, and the tables before the drawing; the
        // destructor goes the other way.
        KtSetAppContext(&app);
        tables = KtTablesInitTables();
        path = (folder / "garden.vdn").string();
        copy = (folder / "copy.vdn").string();
        drawing = std::make_unique<Drawing>();
        drawing->Create();
        BuildGarden(*drawing);
    }
    ~Fixture()
    {
        // Reset by hand because members are otherwise destroyed after this body, when the context
        // would already be null and the folder gone.
        drawing.reset();
        tables.reset();
        KtSetAppContext(nullptr);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    KtTestApp app;
    std::unique_ptr<KtTables> tables;
    std::unique_ptr<Drawing> drawing;
    std::string path;
    std::string copy;
};

Fixture& TheFixture()
{
    // Built on the first call and shared by main and the benchmarks. A normal exit destroys it and
    // removes the folder; std::abort skips that, so a failed run leaves its files behind.
    static Fixture f;
    return f;
}

void SaveTo(KtDwg& dwg, const std::string& path)
{
    KtCFile file;
    if (!file.Open(path, PfFile::kModeWrite | PfFile::kModeCreate))
        std::abort();
    {
        // The block ends the save context, which was given a pointer to file, before the file is
        // closed.
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.Save_CAD3D(save);
        save.Flush();
    }
    file.Close();
}

// Each call builds a new drawing and hands it to the caller. The file and the load context end
// with the call, load first because it is declared last.
std::unique_ptr<Drawing> OpenFrom(const std::string& path)
{
    auto dwg = std::make_unique<Drawing>();
    dwg->Create();
    KtCFile file;
    if (!file.Open(path, PfFile::kModeRead))
        std::abort();
    KtLoad load(dwg->EntityHost(), &file, 0);
    if (!dwg->Load_CAD3D(load))
        std::abort();
    return dwg;
}

std::vector<char> ReadBytes(const std::string& path)
{
    // Opened at the end so that tellg gives the size; without the seek back, the read would start
    // at the end and get nothing.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

// Uses the same file class and open modes as SaveTo, so the difference between the two times is
// the work of producing the bytes.
void WriteBytes(const std::vector<char>& bytes, const std::string& path)
{
    KtCFile file;
    if (!file.Open(path, PfFile::kModeWrite | PfFile::kModeCreate))
        std::abort();
    file.Write(bytes.data(), bytes.size());
    file.Close();
}

// Save, open and save again give the same bytes.
void CheckRoundTrip(Fixture& f)
{
    // Also leaves the file that the open and read timings use, so it has to run before them.
    SaveTo(*f.drawing, f.path);
    auto reopened = OpenFrom(f.path);
    // Comparing bytes is not enough: entities lost in the first save would be missing from both
    // files, which could still match.
    if (reopened->GetListMain()->GetCount() != size_t(kEntities)) {
        std::fprintf(stderr, "the reopened drawing holds %zu entities, not %d\n", reopened->GetListMain()->GetCount(),
            kEntities);
        std::abort();
    }
    SaveTo(*reopened, f.copy);
    if (ReadBytes(f.path) != ReadBytes(f.copy)) {
        std::fprintf(stderr, "save, open and save again differ\n");
        std::abort();
    }
}

void BM_SaveDrawing(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // Writes to the copy, so f.path stays as CheckRoundTrip left it.
    for (auto _ : state)
        SaveTo(*f.drawing, f.copy);
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_WriteBytesAtomically(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // Read once before the loop, so only the writing is timed.
    const std::vector<char> bytes = ReadBytes(f.path);
    for (auto _ : state)
        WriteBytes(bytes, f.copy);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

void BM_OpenDrawing(benchmark::State& state)
{
    Fixture& f = TheFixture();
    // The returned drawing is a temporary, so each iteration also pays for destroying it.
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenFrom(f.path));
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_ReadBytes(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBytes(f.path));
}

void BM_Preview(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        // A new null file and context for each pass keep disk writes out of the time.
        KtNullFile null;
        KtSaveContext save(f.drawing->EntityHost(), &null, 0);
        f.drawing->SavePreviewBitmap(&save, nullptr, 256, 188, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytesAtomically)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Fixture& f = TheFixture();
    CheckRoundTrip(f);
    const std::vector<char> bytes = ReadBytes(f.path);
    std::printf("%d entities, %zu bytes\n", kEntities, bytes.size());
    // Writes the checked file to the path in this variable, outside the fixture's folder, so it
    // survives the cleanup.
    if (const char* keep = std::getenv("KT2_FILE_BENCH_KEEP"))
        WriteBytes(bytes, keep);
    // C++ leaves open which of the two timings runs first. That is harmless here, since both
    // overwrite the same copy and neither reads it.
    bench::reportRatio("save 100,000 entities", bench::medianMs([&] { SaveTo(*f.drawing, f.copy); }),
        "write the bytes atomically", bench::medianMs([&] { WriteBytes(bytes, f.copy); }), 3.0);
    // The preview's share of a save: the drawing rendered and converted.
    const double previewMs = bench::medianMs([&] {
        KtNullFile null;
        KtSaveContext save(f.drawing->EntityHost(), &null, 0);
        f.drawing->SavePreviewBitmap(&save, nullptr, 256, 188, nullptr);
    });
    std::printf("%-44s %9.3f ms\n", "of which the preview", previewMs);
    bench::reportRatio("open 100,000 entities", bench::medianMs([&] { OpenFrom(f.path); }),
        "read the bytes into memory", bench::medianMs([&] { ReadBytes(f.path); }), 3.0);
    // Comes after the ratio reports, so benchmark flags such as a filter affect only the
    // registered benchmarks below.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
