// Box selection in a 100,000-entity plan (lines, arcs, circles, polys,
// texts and symbol inserts) on 20 layers (the current one, a background one,
// a masked one and ordinary ones) seen on a 1920 x 1080 screen: 200 boxes of
// about 1 % of the plan each, half dragged left to right (entities totally
// inside) and half right to left (crossing ones too), through
// CAD_SelectWorldBox, whose walk asks only the entities the drawing's
// spatial index finds in the box, against a brute-force scan: a plain loop
// over flat arrays of every entity's extent and layer state, then the same
// region test of those whose extent meets the box. Both must select the same
// entities in the same order for every box before anything is timed;
// nothing is drawn. The target is one box in at most a tenth of the scan's
// time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Select.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtSet.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfGdiTypes.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kBoxes = 200;
constexpr int kLayers = 20;
// The plan: 125 x 80 cells of 8 units.
constexpr double kPlanWidth = 1000.0, kPlanHeight = 640.0;
// A box of about 1 % of the plan: a tenth of each side.
constexpr double kBoxWidth = kPlanWidth / 10, kBoxHeight = kPlanHeight / 10;

void BuildPlan(KtDwg& dwg)
{
    BuildGardenPlan(dwg, kEntities, AddGardenPlanLayers(dwg, kLayers), &GardenPlanRectPoly);
}

struct Box {
    KtGePoint3d press, release;
};

struct Fixture : bench::Kt2PlanSession {
    Fixture() : Kt2PlanSession("kt2-box-select-bench", kWidth, kHeight, &BuildPlan)
    {
        KtDbDrawing* entityHost = drawing->EntityHost();
        KtDbList* main = drawing->GetListMain();
        for (KtDbEntity* e = main->Head(); e; e = main->Next(e)) {
            std::uint32_t state = 0;
            const bool known = entityHost->LayerState(e->Layer(), state);
            KtGeExtent extent;
            const bool has = e->GetExtent(extent);
            flat.push_back(e);
            states.push_back(known ? state : ~0u);
            extents.push_back(extent);
            hasExtent.push_back(has);
        }
        unsigned seed = 66;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) / double(1u << 24);
        };
        for (int i = 0; i < kBoxes; ++i) {
            const double x = next() * (kPlanWidth - kBoxWidth), y = next() * (kPlanHeight - kBoxHeight);
            const KtGePoint3d a(x, y, 0), b(x + kBoxWidth, y + kBoxHeight, 0);
            boxes.push_back(i % 2 == 0 ? Box{a, b} : Box{b, a});
        }
    }

    std::vector<KtDbEntity*> flat;
    std::vector<std::uint32_t> states;
    std::vector<KtGeExtent> extents;
    std::vector<bool> hasExtent;
    std::vector<Box> boxes;
};

Fixture& TheFixture()
{
    static Fixture f;
    return f;
}

KtSets& Sets()
{
    KtSets* sets = KtDwgGetSets(TheFixture().drawing.get());
    if (!sets)
        std::abort();
    return *sets;
}

std::vector<KtDbEntity*> Ours(Fixture& f, const Box& box)
{
    CAD_SelectWorldBox(f.drawing.get(), f.view.get(), box.press, box.release, false);
    return Sets().GetSet(KtSets::kUserSlot)->Entities();
}

// The walk's layers: every one but the background and the masked ones.
bool Walked(std::uint32_t state)
{
    return state != ~0u && !(state & (KtDbEntities::kLayerBackground | KtDbEntities::kLayerMasked));
}

int Mode(Fixture& f, const Box& box)
{
    CPoint a, b;
    f.view->MapXYZ_WCtoDC(box.press, a, 0);
    f.view->MapXYZ_WCtoDC(box.release, b, 0);
    return CAD_SelectBoxMode(a, b, false);
}

KtGeBox2d Region(const Box& box)
{
    KtGeBox2d region(box.press.x, box.press.y, box.release.x, box.release.y);
    region.Normalize(1e-6);
    return region;
}

// Whether entity i's extent meets the region (an entity without one is
// always tested).
bool Meets(Fixture& f, std::size_t i, const KtGeBox2d& region)
{
    if (!f.hasExtent[i])
        return true;
    const KtGeExtent& e = f.extents[i];
    return !(e.Max().x < region.Min().x || e.Min().x > region.Max().x || e.Max().y < region.Min().y ||
        e.Min().y > region.Max().y);
}

std::vector<KtDbEntity*> Scan(Fixture& f, const Box& box)
{
    const int mode = Mode(f, box);
    const KtGeBox2d region = Region(box);
    static const KtGePoly kNoPoly;
    std::vector<KtDbEntity*> out;
    for (std::size_t i = 0; i < f.flat.size(); ++i) {
        if (!Walked(f.states[i]) || !Meets(f, i, region))
            continue;
        if (CAD_EntityInRegion2D(f.flat[i], 1, region, kNoPoly, mode, f.view.get()))
            out.push_back(f.flat[i]);
    }
    return out;
}

void ClearSelection() { Sets().UserClear(true, false); }

bool Agree()
{
    Fixture& f = TheFixture();
    std::size_t selected[2] = {0, 0};
    for (std::size_t i = 0; i < f.boxes.size(); ++i) {
        ClearSelection();
        const std::vector<KtDbEntity*> ours = Ours(f, f.boxes[i]);
        const std::vector<KtDbEntity*> scan = Scan(f, f.boxes[i]);
        if (ours != scan) {
            std::fprintf(stderr, "box %zu: CAD_SelectWorldBox selected %zu entities, the scan %zu (or another order)\n",
                i, ours.size(), scan.size());
            return false;
        }
        selected[i % 2] += ours.size();
    }
    ClearSelection();
    std::printf("left to right boxes selected %zu entities, crossing boxes %zu; CAD_SelectWorldBox and the scan "
                "agree on every box\n",
        selected[0], selected[1]);
    // Crossing boxes take what the inside ones take and more; agreement on
    // empty selections would say nothing.
    if (selected[0] == 0 || selected[1] <= selected[0]) {
        std::fprintf(stderr, "the boxes do not select as inside and crossing boxes do\n");
        return false;
    }
    return true;
}

void Ratios()
{
    Fixture& f = TheFixture();
    const double oursMs = bench::medianMs([&] {
        for (const Box& box : f.boxes) {
            ClearSelection();
            benchmark::DoNotOptimize(CAD_SelectWorldBox(f.drawing.get(), f.view.get(), box.press, box.release, false));
        }
    }) / kBoxes;
    constexpr int kScans = 20;
    const double scanMs = bench::medianMs([&] {
        for (int i = 0; i < kScans; ++i)
            benchmark::DoNotOptimize(Scan(f, f.boxes[static_cast<std::size_t>(i)]));
    }, 3) / kScans;
    // For scale: the region tests alone of the entities whose extent meets
    // each box, which every variant has to run.
    std::vector<std::vector<std::size_t>> met(f.boxes.size());
    for (std::size_t b = 0; b < f.boxes.size(); ++b) {
        const Box& box = f.boxes[b];
        const KtGeBox2d region = Region(box);
        for (std::size_t i = 0; i < f.flat.size(); ++i)
            if (Walked(f.states[i]) && Meets(f, i, region))
                met[b].push_back(i);
    }
    const double testsMs = bench::medianMs([&] {
        for (std::size_t b = 0; b < f.boxes.size(); ++b) {
            const KtGeBox2d region = Region(f.boxes[b]);
            const int mode = Mode(f, f.boxes[b]);
            static const KtGePoly kNoPoly;
            for (std::size_t i : met[b])
                benchmark::DoNotOptimize(CAD_EntityInRegion2D(f.flat[i], 1, region, kNoPoly, mode, f.view.get()));
        }
    }) / kBoxes;
    ClearSelection();
    bench::reportRatioForTheRecord("region tests of the entities met, one box", testsMs,
        "brute-force scan of every extent", scanMs);
    // Ours counts the clearing of the last box's selection too.
    bench::reportRatio("CAD_SelectWorldBox, one box", oursMs, "brute-force scan of every extent", scanMs, 0.1);
}

void BM_SelectWorldBox(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        ClearSelection();
        const Box& box = f.boxes[i];
        benchmark::DoNotOptimize(CAD_SelectWorldBox(f.drawing.get(), f.view.get(), box.press, box.release, false));
        i = (i + 1) % f.boxes.size();
    }
    ClearSelection();
}
BENCHMARK(BM_SelectWorldBox);

void BM_Scan(benchmark::State& state)
{
    Fixture& f = TheFixture();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Scan(f, f.boxes[i]));
        i = (i + 1) % f.boxes.size();
    }
}
BENCHMARK(BM_Scan)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&Agree, "CAD_SelectWorldBox and the brute-force scan disagree"}}, &Ratios);
}
