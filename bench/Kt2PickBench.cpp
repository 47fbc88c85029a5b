// Picking in a 100,000-entity plan (lines, arcs, circles, polys filled,
// wide and with arcs, texts and inserts of three symbols) on 20 layers (the
// current one, a background one, a masked one and ordinary ones) at
// 1920 x 1080: CAD_FindEntity, which walks only the entities near the
// pointer through the drawing's spatial index, against a plain scan of flat
// arrays of every entity and its layer state, with the same three passes
// (current, ordinary, background layers; masked never), newest first, and
// the same hit tests. Over 200 clicks, half of them on an entity, both must
// pick the same entity before anything is timed; the target is a pick in at
// most a tenth of the scan's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtHit.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kClicks = 200;
constexpr int kLayers = 20;
// The picks ask as the selection does, which every entity allows, with
// fills hit inside.
constexpr int kCommand = KtHit::kGripCommand;
constexpr unsigned kHitFlags = KtHit::kFills;
// A solid fill.
constexpr std::int32_t kSolid = 1;

// A poly of cell (x, y): a filled square, a wide open run or a closed
// outline with an arc side, one after the other.
KtDbPoly* CellPoly(int cell, double x, double y)
{
    const int kind = cell % 3;
    KtGePoint3d points[4] = {{x + 1, y + 6, 0}, {x + 3, y + 6, 0}, {x + 3, y + 7.5, 0}, {x + 1, y + 7.5, 0}};
    KtGeVertex vertices[4] = {KtGeVertex(kind == 2 ? 0.4 : 0.0, 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u),
                              KtGeVertex(0.0, 0u)};
    KtGePoly p;
    p.m_count = kind == 1 ? 3 : 4;
    p.m_points = points;
    p.m_flags = kind == 1 ? 0u : KtGePoly::kClosed;
    if (kind == 2) {
        p.m_flags |= KtGePoly::kHasVertexData;
        p.m_vertices = vertices;
    }
    auto* poly = new KtDbPoly;
    if (poly->SetPOLY(p) != KT_STATUS_OK)
        std::abort();
    if (kind == 1)
        poly->SetWidth(0.3);
    if (kind == 0) {
        KtProperty property = poly->Property();
        property.SetPattern(kSolid, 0);
        poly->SetProperty(property);
    }
    return poly;
}

void BuildPlan(KtDwg& dwg)
{
    BuildGardenPlan(dwg, kEntities, AddGardenPlanLayers(dwg, kLayers), &CellPoly);
}

struct Fixture : bench::Kt2PlanSession {
    Fixture() : Kt2PlanSession("kt2-pick-bench", kWidth, kHeight, &BuildPlan)
    {
        // The flat arrays of the scan, head to tail.
        KtDbDrawing* entityHost = drawing->EntityHost();
        KtDbList* main = drawing->GetListMain();
        for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
            std::uint32_t state = 0;
            entityHost->LayerState(e->Layer(), state);
            flat.push_back(e);
            states.push_back(state);
        }
        // Every second click on a line's start point, the others where the
        // search finds nothing (the plan is so dense that these lie mostly
        // beside it); the scan must agree on those too.
        unsigned seed = 56;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        constexpr int kTries = 100000;
        for (int i = 0, tries = 0; i < kClicks; ++i) {
            if (i % 2 == 0) {
                auto* line = dynamic_cast<KtDbLine*>(flat[(next() % (kEntities / 10)) * 10]);
                CPoint device;
                if (!line || !view->MapXYZ_WCtoDC(static_cast<const AcGePoint3d&>(line->startPoint()), device, 0))
                    std::abort();
                clicks.push_back(device);
                continue;
            }
            for (;; ++tries) {
                if (tries == kTries) {
                    std::fprintf(stderr, "no place without an entity found in %d tries\n", kTries);
                    std::abort();
                }
                const CPoint device(static_cast<int>(next() % kWidth), static_cast<int>(next() % kHeight));
                KtDbEntity* entity = nullptr;
                if (CAD_FindEntity(view.get(), &device, &entity, kCommand, kHitFlags, 0, nullptr, 0) == kFindNoEntity) {
                    clicks.push_back(device);
                    break;
                }
            }
        }
    }

    std::vector<KtDbEntity*> flat;
    std::vector<std::uint32_t> states;
    std::vector<CPoint> clicks;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

KtDbEntity* Ours(Fixture& f, const CPoint& p)
{
    KtDbEntity* entity = nullptr;
    CAD_FindEntity(f.view.get(), &p, &entity, kCommand, kHitFlags, 0, nullptr, 0);
    return entity;
}

// The passes over the flat arrays, each from the newest entity to the
// oldest: the first entity hit wins.
KtDbEntity* Scan(Fixture& f, const CPoint& p)
{
    constexpr std::uint32_t kCurrent = KtDbEntities::kLayerCurrent, kBackground = KtDbEntities::kLayerBackground,
                            kMasked = KtDbEntities::kLayerMasked;
    auto current = [](std::uint32_t s) { return (s & kCurrent) && !(s & (kBackground | kMasked)); };
    auto ordinary = [](std::uint32_t s) { return !(s & (kCurrent | kBackground | kMasked)); };
    auto background = [](std::uint32_t s) { return (s & kBackground) && !(s & (kCurrent | kMasked)); };
    KtHit hit(f.view.get(), p, kCommand, kHitFlags);
    hit.SetDrawing(f.drawing->EntityHost());
    for (auto pass : {+current, +ordinary, +background}) {
        for (std::size_t i = f.flat.size(); i-- > 0;) {
            if (!pass(f.states[i]))
                continue;
            KtDbEntity* e = f.flat[i];
            if (e->IsSelectable(kCommand, 0) && e->isHit(hit))
                return e;
        }
    }
    return nullptr;
}

bool Agree()
{
    Fixture& f = TheFixture();
    int picked = 0;
    for (const CPoint& p : f.clicks) {
        KtDbEntity* ours = Ours(f, p);
        KtDbEntity* scan = Scan(f, p);
        if (ours != scan) {
            std::fprintf(stderr, "at (%d, %d): CAD_FindEntity picked %p (type %d), the scan %p (type %d)\n", p.x, p.y,
                         static_cast<void*>(ours), ours ? ours->GetTYPE() : 0, static_cast<void*>(scan),
                         scan ? scan->GetTYPE() : 0);
            return false;
        }
        picked += ours != nullptr;
    }
    std::printf("%d of %d clicks picked an entity; CAD_FindEntity and the scan agree on all\n", picked, kClicks);
    // Agreement on "nothing" alone says nothing of the picks, nor on picks
    // alone of the passes that run when nothing is hit.
    if (picked < kClicks / 4 || picked > kClicks * 3 / 4) {
        std::fprintf(stderr, "not about half of the clicks picked an entity: do the entities test their hits?\n");
        return false;
    }
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    constexpr int kScans = 20;
    const double oursMs = bench::medianMs([&] {
        for (const CPoint& p : f.clicks)
            benchmark::DoNotOptimize(Ours(f, p));
    }) / kClicks;
    const double scanMs = bench::medianMs([&] {
        for (int i = 0; i < kScans; ++i)
            benchmark::DoNotOptimize(Scan(f, f.clicks[static_cast<std::size_t>(i)]));
    }, 3) / kScans;
    bench::reportRatio("CAD_FindEntity, one click", oursMs, "plain scan of every entity", scanMs, 0.1);
}

void BM_FindEntity(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ours(f, f.clicks[i]));
        i = (i + 1) % f.clicks.size();
    }
}
BENCHMARK(BM_FindEntity);

void BM_Scan(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Scan(f, f.clicks[i]));
        i = (i + 1) % f.clicks.size();
    }
}
BENCHMARK(BM_Scan)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "CAD_FindEntity and the plain scan disagree"}}, &Ratios);
}
