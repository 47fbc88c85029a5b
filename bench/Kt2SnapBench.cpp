// Hover snapping over a 100,000-entity plan (lines, arcs, circles, texts and
// inserts of three symbols) at 1920 x 1080 with five snap modes on
// (Endpoint, Nearest, Midpoint, Centerpoint, Quadrant): the snap engine's
// CAD_SnapFind, which asks only the entities whose extent meets the pick
// aperture, against a plain loop over every entity with the same pick rule
// (the current, ordinary and background layers in turn, masked ones never,
// newest first, the first entity its own hit test takes) and the same
// entity snaps. Over 1,000 pointer positions both
// must give the same point and kind before anything is timed; the target is
// a move at least 50 times faster than the plain loop's.
// Timed for the record: the first move after the plan changed, when the
// index is read afresh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenSymbols.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtPick.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/text/KtTextFragment.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/records/KtGeInsert.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPositions = 1000;
// Endpoint, Nearest, Midpoint, Centerpoint, Quadrant.
constexpr int kModes = 0x2 | 0x4 | 0x8 | 0x80 | 0x200;
// A hover snap's caller flags: quiet, hovering.
constexpr unsigned long kHover = 0x1000000 | 0x200000;
// Cells of ten entities, 125 to a row and 80 rows, 8 units square: four
// lines, an arc, a circle, two labels and two inserts.
void BuildPlan(KtDwg& dwg)
{
    DefineGardenSymbols(dwg, false);
    KtDbDrawing* host = dwg.EntityHost();
    KtDbList* main = dwg.GetListMain();
    for (int i = 0; i < kEntities; ++i) {
        const int cell = i / 10;
        const double x = (cell % 125) * 8.0, y = (cell / 125) * 8.0;
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            main->Add(GardenLine(i % 10, cell, x, y));
            break;
        case 4:
            main->Add(GardenArc(cell, x, y));
            break;
        case 5:
            main->Add(GardenCircle(cell, x, y));
            break;
        case 6:
        case 7:
            AddBedLabel(host, cell, KtGePoint3d(x + 1 + 3 * (i % 2), y + 5, 0));
            break;
        default:
            AddGardenInsert(host, i, cell, x, y);
            break;
        }
    }
}

// The plan with the five snap modes on.
void BuildSnapPlan(KtDwg& dwg)
{
    BuildPlan(dwg);
    dwg.Variables().SnapMode = kModes;
}

struct Fixture : bench::Kt2PlanSession {
    Fixture() : Kt2PlanSession("kt2-snap-bench", kWidth, kHeight, &BuildSnapPlan)
    {
        KtIni::SetBool(kMultiSnap, true);
        unsigned seed = 55;
        for (int i = 0; i < kPositions; ++i) {
            seed = seed * 1103515245u + 12345u;
            const int x = static_cast<int>((seed >> 8) % kWidth);
            seed = seed * 1103515245u + 12345u;
            const int y = static_cast<int>((seed >> 8) % kHeight);
            positions.push_back(CPoint(x, y));
        }
    }

    std::vector<CPoint> positions;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

struct Result {
    int found = 0;
    KtGePoint3d point;
    int kind = kSnapKindNone;
};

Result Ours(Fixture& f, const CPoint& p)
{
    KtSnap snap(p.x, p.y);
    Result r;
    r.found = CAD_SnapFind(f.view.get(), &snap, nullptr, kHover);
    r.point = snap.snapped;
    r.kind = snap.kind;
    return r;
}

// The pick as a plain loop over the main list: the current, ordinary and
// background layers in turn (masked ones never), each from the newest
// entity to the oldest, the first the entity's own hit test takes for the
// nearest snap's command; then that entity's snap, else the mouse point.
Result Plain(Fixture& f, const CPoint& p)
{
    constexpr int kNearestCommand = 419;
    constexpr unsigned kHitSnap = 0x2000, kHitCenter = 0x10000;
    constexpr std::uint32_t kCurrent = KtDbEntities::kLayerCurrent, kBackground = KtDbEntities::kLayerBackground,
                            kMasked = KtDbEntities::kLayerMasked;
    auto current = [](std::uint32_t s) { return (s & kCurrent) && !(s & (kBackground | kMasked)); };
    auto ordinary = [](std::uint32_t s) { return !(s & (kCurrent | kBackground | kMasked)); };
    auto background = [](std::uint32_t s) { return (s & kBackground) && !(s & (kCurrent | kMasked)); };
    KtView* view = f.view.get();
    KtDbDrawing* host = f.drawing->EntityHost();
    KtDbList* main = f.drawing->GetListMain();
    KtHit hit(view, p, kNearestCommand, kHitSnap | kHitCenter);
    hit.SetDrawing(host);
    KtDbEntity* target = nullptr;
    for (auto pass : {+current, +ordinary, +background}) {
        for (KtDbEntity* e = main->Tail(); e && !target; e = main->Prev(e)) {
            std::uint32_t state = 0;
            if (host->LayerState(e->Layer(), state) && pass(state) && e->IsSelectable(kNearestCommand, 0) &&
                e->isHit(hit))
                target = e;
        }
        if (target)
            break;
    }
    Result r;
    KtSnap snap(p.x, p.y);
    if (target && target->SnapPoint(view, snap, kModes, kHover)) {
        r.found = 1;
        r.point = snap.snapped;
        r.kind = snap.kind;
        return r;
    }
    r.found = KtSnapPlainMapping(view, p, r.point) ? 1 : 0;
    return r;
}

bool Agree()
{
    Fixture& f = TheFixture();
    int snapped = 0;
    for (const CPoint& p : f.positions) {
        const Result ours = Ours(f, p), plain = Plain(f, p);
        if (ours.found != plain.found || ours.kind != plain.kind || !(ours.point == plain.point)) {
            std::fprintf(stderr, "at (%d, %d): engine %d kind %d (%.9g, %.9g), plain loop %d kind %d (%.9g, %.9g)\n",
                         p.x, p.y, ours.found, ours.kind, ours.point.x, ours.point.y, plain.found, plain.kind,
                         plain.point.x, plain.point.y);
            return false;
        }
        snapped += ours.kind != kSnapKindNone;
    }
    std::printf("%d of %d pointer positions snapped to an entity; engine and plain loop agree on all\n", snapped,
                kPositions);
    // Agreement on the mouse point alone says nothing of the snaps.
    if (snapped < kPositions / 10) {
        std::fprintf(stderr, "too few positions snapped: are the entity snap finders installed?\n");
        return false;
    }
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    constexpr int kPlainMoves = 20;
    const double oursMs = bench::medianMs([&] {
        for (const CPoint& p : f.positions)
            benchmark::DoNotOptimize(Ours(f, p));
    }) / kPositions;
    const double plainMs = bench::medianMs([&] {
        for (int i = 0; i < kPlainMoves; ++i)
            benchmark::DoNotOptimize(Plain(f, f.positions[static_cast<std::size_t>(i)]));
    }, 3) / kPlainMoves;
    bench::reportRatio("CAD_SnapFind, one hover move", oursMs, "plain loop over all entities", plainMs, 1.0 / 50);
    std::printf("the engine's move is %.0f times as fast as the plain loop's (target: at least 50)\n", plainMs / oursMs);
}

void BM_SnapFind(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ours(f, f.positions[i]));
        i = (i + 1) % f.positions.size();
    }
}
BENCHMARK(BM_SnapFind);

void BM_PlainLoop(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Plain(f, f.positions[i]));
        i = (i + 1) % f.positions.size();
    }
}
BENCHMARK(BM_PlainLoop)->Iterations(20);

// The first move after the plan changed: the index of the main list is read
// afresh before the snap answers.
void BM_SnapFindAfterAChange(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        f.drawing->GetListMain()->NoteChange();
        benchmark::DoNotOptimize(Ours(f, f.positions[i]));
        i = (i + 1) % f.positions.size();
    }
}
BENCHMARK(BM_SnapFindAfterAChange)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
                             {{&Agree, "the snap engine and the plain loop disagree"}}, &Ratios);
}
