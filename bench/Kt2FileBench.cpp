// The native drawing file of a 100,000-entity drawing (lines, arcs, circles,
// ellipses and groups of two lines, the entity kinds the core has now):
// opening it against reading its bytes into memory, and saving it against
// writing the same bytes through the atomic file. Before timing, save, open
// and save again must give identical bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblEntList.h"
#include "core/util/KtAppContext.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kEntities = 100000;

// Every layer name is found and every pen merges, as the layer and pen
// tables will answer once they keep rows.
class Host : public KtDwgEntityHost {
public:
    using KtDwgEntityHost::KtDwgEntityHost;
    bool FindLayer(const std::string&, std::int32_t& layer) const override
    {
        layer = 0;
        return true;
    }
    std::int32_t Merge(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
};

class Drawing : public KtDwg {
public:
    ~Drawing() override
    {
        if (KtTbl_ENTLIST* lists = GetEntListPtr())
            for (int row = 0; row < lists->GetCount(); ++row)
                if (KtDbList* list = lists->GetList(row))
                    list->Clear();
    }
    KtDbDrawing* EntityHost() override
    {
        if (!m_host)
            m_host = std::make_unique<Host>(*this);
        return m_host.get();
    }

private:
    std::unique_ptr<Host> m_host;
};

struct Fixture {
    Fixture()
        : folder(std::filesystem::temp_directory_path() / ("kt2-file-bench-" + std::to_string(::getpid()))),
          app((folder / "settings").string())
    {
        std::filesystem::create_directories(folder);
        KtSetAppContext(&app);
        tables = KtTablesInitTables();
        path = (folder / "garden.vdn").string();
        copy = (folder / "copy.vdn").string();
        drawing = std::make_unique<Drawing>();
        drawing->Create();
        KtDbList* main = drawing->GetListMain();
        for (int i = 0; i < kEntities; ++i) {
            const double x = (i % 400) * 2.5, y = (i / 400) * 2.5;
            switch (i % 5) {
            case 0:
                main->Add(new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 2, y + 1, 0)));
                break;
            case 1:
                main->Add(new KtDbArc(KtGePoint3d(x, y, 0), 1.0, KtGeAngle(0.3), KtGeAngle(2.1)));
                break;
            case 2:
                main->Add(new KtDbCircle(KtGePoint3d(x, y, 0), 0.8));
                break;
            case 3:
                main->Add(new KtDbEllipse(KtGePoint3d(x, y, 0), 0.5, AcGeVector3d(1, 0, 0), AcGeVector3d::kZAxis,
                    KtGeAngle(0), KtGeAngle(6.283185307179586), 0));
                break;
            default: {
                auto* group = new KtDbGroup;
                main->Add(group);
                group->GetEntList()->Add(new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 1, y, 0)));
                group->GetEntList()->Add(new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x, y + 1, 0)));
                break;
            }
            }
        }
    }
    ~Fixture()
    {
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
    static Fixture f;
    return f;
}

void SaveTo(KtDwg& dwg, const std::string& path)
{
    KtCFile file;
    if (!file.Open(path, PfFile::kModeWrite | PfFile::kModeCreate))
        std::abort();
    {
        KtSaveContext save(dwg.EntityHost(), &file, 0);
        dwg.Save_CAD3D(save);
        save.Flush();
    }
    file.Close();
}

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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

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
    SaveTo(*f.drawing, f.path);
    auto reopened = OpenFrom(f.path);
    if (reopened->GetListMain()->GetCount() != size_t(kEntities))
        std::abort();
    SaveTo(*reopened, f.copy);
    if (ReadBytes(f.path) != ReadBytes(f.copy)) {
        std::fprintf(stderr, "save, open and save again differ\n");
        std::abort();
    }
}

void BM_SaveDrawing(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        SaveTo(*f.drawing, f.copy);
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_WriteBytesAtomically(benchmark::State& state)
{
    Fixture& f = TheFixture();
    const std::vector<char> bytes = ReadBytes(f.path);
    for (auto _ : state)
        WriteBytes(bytes, f.copy);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

void BM_OpenDrawing(benchmark::State& state)
{
    Fixture& f = TheFixture();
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
