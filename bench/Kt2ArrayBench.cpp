// A 100 x 100 staggered grid array of a symbol: the array command's layout
// (CalcArray) with the adding of its 9,950 inserts in one undo step against
// a plain loop of CAD_EntAddInsert at the same positions. Before anything is
// timed every position the command lays out is checked against the grid
// rule worked out here on its own (rows a spacing apart, odd rows one
// symbol shorter and shifted by half a spacing), and both variants must
// leave the same inserts. The target is at most 1.5 times the loop's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanSession.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/symbols/KtCmd_SymbolArray.h"
#include "core/tables/KtVar.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/records/KtGeInsert.h"

namespace {

constexpr int kSide = 100;
constexpr const char* kSymbol = "Shrub";

// A drawing holding the symbol: a unit square centred on its origin, so
// that its width and height equal the spacing of 1.
std::unique_ptr<KtDwg> NewDrawing()
{
    auto dwg = std::make_unique<KtDwg>();
    if (!dwg->Create())
        std::abort();
    KtDwgAddDrawing add(*dwg);
    KtGeSymbol record;
    record.m_name = kSymbol;
    KtDbSymbol* definition = nullptr;
    if (CAD_EntBeginSymbol(&add, &record, nullptr, &definition, 1, 0) != KT_STATUS_OK)
        std::abort();
    const KtGePoint3d c[4] = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
    for (int i = 0; i < 4; ++i) {
        AcGeLineSeg3d side(c[i], c[(i + 1) % 4]);
        KtDbEntity* made = nullptr;
        if (CAD_EntAddLine(&add, &side, nullptr, nullptr, &made) != KT_STATUS_OK)
            std::abort();
    }
    CAD_EntEndSymbol(&add);
    dwg->SetCurrentSymbolFromEntity(kSymbol, -1);
    KtVar& var = dwg->Variables();
    var.SymbolSpacingX = 1.0;
    var.SymbolSpacingY = 1.0;
    var.StaggerRows = 1;
    var.iGAP = kGapNone;
    var.iDRAWMETHOD = kArrayMethodGrid;
    dwg->UndoClear();
    return dwg;
}

// The grid rule on its own: row i at y = i + 1/2; even rows hold kSide
// symbols from x = 1/2, odd rows kSide - 1 from x = 1.
std::vector<KtGePoint3d> Expected()
{
    std::vector<KtGePoint3d> out;
    for (int i = 0; i < kSide; ++i) {
        const bool odd = i % 2 == 1;
        for (int k = 0; k < (odd ? kSide - 1 : kSide); ++k)
            out.emplace_back((odd ? 1.0 : 0.5) + k, 0.5 + i, 0.0);
    }
    return out;
}

struct Session : bench::Kt2PlanSession {
    Session() : Kt2PlanSession("kt2-array-bench", 1920, 1080, [](KtDwg&) {}) {}
};

Session& TheSession()
{
    static Session s;
    return s;
}

std::unique_ptr<KtDwg> g_drawing;

void Fresh()
{
    g_drawing = NewDrawing();
    TheSession().host.dwg = g_drawing.get();
}

// The command's layout and placement: one undo step.
std::size_t Ours()
{
    KtCmd_SymbolArray array;
    array.SetCommandID(kCmdIdSymbolArray);
    array.SetDwg(g_drawing.get());
    array.SetDrawMethod(kArrayMethodGrid);
    const KtGePoint3d corners[4] = {{0, 0, 0}, {kSide, 0, 0}, {kSide, kSide, 0}, {0, kSide, 0}};
    array.SetCorners(corners);
    array.SetGuide(corners[0], corners[2]);
    if (!array.CalcArray(g_drawing.get()))
        std::abort();
    array.AddEntity(nullptr, 1);
    return array.Instances().size();
}

// The plain loop at the same positions.
std::size_t Loop(const std::vector<KtGePoint3d>& at)
{
    KtDwgAddDrawing add(*g_drawing);
    KtGeInsert insert;
    insert.m_name = kSymbol;
    insert.SetScaleFactors(1, 1, 1);
    for (const KtGePoint3d& p : at) {
        insert.SetPosition(p);
        KtDbEntity* made = nullptr;
        if (CAD_EntAddInsert(&add, &insert, nullptr, nullptr, &made) != KT_STATUS_OK)
            std::abort();
    }
    return at.size();
}

std::vector<KtGePoint3d> Placed()
{
    std::vector<KtGePoint3d> out;
    KtDbList* main = g_drawing->GetListMain();
    for (KtDbEntity* e = main ? main->Head() : nullptr; e; e = main->Next(e))
        if (e->GetTYPE() == KtDbInsert::kType)
            out.push_back(static_cast<KtDbInsert*>(e)->position());
    return out;
}

bool Same(const std::vector<KtGePoint3d>& a, const std::vector<KtGePoint3d>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-9 || std::fabs(a[i].y - b[i].y) > 1e-9)
            return false;
    return true;
}

bool Agree()
{
    TheSession();
    const std::vector<KtGePoint3d> expected = Expected();
    Fresh();
    Ours();
    const std::vector<KtGePoint3d> ours = Placed();
    if (!Same(ours, expected)) {
        std::fprintf(stderr, "the array placed %zu inserts, the grid rule gives %zu (or elsewhere)\n", ours.size(),
            expected.size());
        return false;
    }
    // One undo takes the whole array away.
    if (g_drawing->Undo(true) != 1 || !Placed().empty()) {
        std::fprintf(stderr, "one undo does not take the array away\n");
        return false;
    }
    Fresh();
    Loop(expected);
    if (!Same(Placed(), expected)) {
        std::fprintf(stderr, "the loop placed other inserts\n");
        return false;
    }
    std::printf("a %d x %d staggered grid: %zu inserts where the grid rule puts them, as the loop's\n", kSide, kSide,
        expected.size());
    return true;
}

void Ratios()
{
    const std::vector<KtGePoint3d> at = Expected();
    const double oursMs = bench::medianMs(&Fresh, [] { benchmark::DoNotOptimize(Ours()); });
    const double loopMs = bench::medianMs(&Fresh, [&] { benchmark::DoNotOptimize(Loop(at)); });
    bench::reportRatio("CalcArray and its inserts, one undo step", oursMs, "CAD_EntAddInsert loop", loopMs, 1.5);
    g_drawing.reset();
}

void BM_Array(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Ours());
    }
}
BENCHMARK(BM_Array)->Unit(benchmark::kMillisecond);

void BM_Loop(benchmark::State& state)
{
    const std::vector<KtGePoint3d> at = Expected();
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Loop(at));
    }
}
BENCHMARK(BM_Loop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int rc = bench::checkedRun(argc, argv, {{&Agree, "the array and the grid rule disagree"}}, &Ratios);
    // The drawing goes while the session's services are still there.
    g_drawing.reset();
    return rc;
}
