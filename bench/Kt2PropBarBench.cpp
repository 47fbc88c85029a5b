// A property chosen on the property bar given to a selection of 100,000
// entities (25,000 each of lines, arcs, polylines and texts):
// CAD_PropBarApplyToSelection of a pen colour, a layer and a hatch, each
// inside one undo step, with the selection erased and drawn again into an
// image surface. It is first checked that every entity takes the value and
// that one undo gives every entity its old property back; then each apply
// is timed against a plain loop over the same selection with the same
// entity setters, modified marks, erase and redraw. Target: at most 1.5
// times the loop's time; the two take turns run by run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanEntities.h"
#include "bench/Kt2SelectionPlan.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgAidsHost.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtTblLayer.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kColumns = 400; // 400 x 250 cells over the 1000 x 640 plan
constexpr int kWidth = 1920, kHeight = 1080;

// The property commands' undo steps.
constexpr int kCmdPenColor = 438, kCmdLayer = 437, kCmdHatch = 442;
// The properties given: a pen colour, a layer made for the purpose, a hatch.
constexpr int kTblLayer = 2, kTblColor = 7, kTblHatch = 10;
constexpr int kColour = 5, kHatch = 3;
constexpr int kMethodHatch = 2;
constexpr unsigned kRenderErase = 64;

KtDbEntity* MakeEntity(int i)
{
    const double x = (i % kColumns) * 2.5, y = (i / kColumns) * 2.5;
    switch (i % 4) {
    case 0: return bench::PlanLine(x, y, 1.5, 1);
    case 1: return new KtDbArc(KtGePoint3d(x + 1, y + 1, 0), 0.8, KtGeAngle(0.3), KtGeAngle(2.1));
    case 2: return bench::PlanRectangle(x, y, 1.2, 0.9, false);
    default: return bench::PlanText();
    }
}

void BuildPlan(KtDwg& dwg)
{
    bench::AddPlanEntities(dwg, kEntities, &MakeEntity);
}

bench::Kt2SelectionPlan& Plan()
{
    static bench::Kt2SelectionPlan plan("kt2-propbar-bench", kWidth, kHeight, &BuildPlan);
    return plan;
}

KtDwg& Dwg() { return Plan().Dwg(); }

KtSets& Sets() { return Plan().Sets(); }

const std::vector<KtDbEntity*>& All() { return Plan().All(); }

// A layer of its own for the plan's entities to move to.
int Layer()
{
    static const int layer = [] {
        auto* table = static_cast<KtTbl_LAYER*>(Dwg().GetLayerPtr());
        if (!table)
            std::abort();
        return table->AddLAY("Beds", "", KtLayer::eLayerState(KtLayer::kEditable), 1, 0, 0, 0);
    }();
    return layer;
}

void SelectAll() { Plan().SelectAll(); }

struct Change {
    int command, table, value;
};

const Change kChanges[] = {{kCmdPenColor, kTblColor, kColour}, {kCmdLayer, kTblLayer, 0}, {kCmdHatch, kTblHatch, kHatch}};

int ValueOf(const Change& c) { return c.table == kTblLayer ? Layer() : c.value; }

void Ours(const Change& c)
{
    Dwg().UndoOpen(c.command);
    CAD_PropBarApplyToSelection(&Dwg(), c.table, ValueOf(c));
}

// The plain loop: the same step, erase, setters, modified marks and redraw.
void Loop(const Change& c)
{
    KtDbDrawing* host = Dwg().EntityHost();
    const int value = ValueOf(c);
    Dwg().UndoOpen(c.command);
    KtSet* selection = Sets().GetSet(0);
    if (c.table != kTblColor)
        selection->Render(kRenderErase, host, nullptr);
    for (KtDbEntity* e : selection->Entities()) {
        switch (c.table) {
        case kTblColor: e->SetPenColor(value); break;
        case kTblLayer: e->SetLayer(value); break;
        default: e->SetPattern(kMethodHatch, value); break;
        }
        host->SetDrawingModifiedFlag(true);
    }
    selection->Render(0, host, nullptr);
}

// What the checks compare: each entity's pen, layer and pattern.
struct Props {
    int pen, layer, method, index;
    bool operator==(const Props&) const = default;
};

std::vector<Props> Snapshot()
{
    std::vector<Props> v;
    v.reserve(All().size());
    for (KtDbEntity* e : All())
        v.push_back({e->Pen(), e->Layer(), e->Property().PatternMethod(), e->Property().PatternIndex()});
    return v;
}

bool Took(const Change& c)
{
    KtDbDrawing* host = Dwg().EntityHost();
    for (KtDbEntity* e : All()) {
        std::int32_t colour = 0;
        switch (c.table) {
        case kTblColor:
            if (!host->GetActuals(e->Pen(), &colour, nullptr, nullptr) || colour != kColour)
                return false;
            break;
        case kTblLayer:
            if (e->Layer() != Layer())
                return false;
            break;
        default:
            if (e->Property().PatternMethod() != kMethodHatch || e->Property().PatternIndex() != kHatch)
                return false;
        }
    }
    return true;
}

bool EveryEntityTakesTheValueAndOneUndoRestoresAll()
{
    SelectAll();
    for (const Change& c : kChanges) {
        const std::vector<Props> before = Snapshot();
        Ours(c);
        if (!Took(c)) {
            std::printf("table %d: an entity did not take the value\n", c.table);
            return false;
        }
        Dwg().Undo(true);
        if (Snapshot() != before) {
            std::printf("table %d: one undo did not restore every entity\n", c.table);
            return false;
        }
        // The plain loop gives the same result.
        Loop(c);
        if (!Took(c))
            return false;
        Dwg().Undo(true);
        if (Snapshot() != before)
            return false;
    }
    std::printf("%zu entities: every one took the colour, the layer and the hatch; one undo restored each\n",
        All().size());
    return true;
}

void Ratios()
{
    static const char* const names[] = {"apply a pen colour to 100,000 entities", "apply a layer to 100,000 entities",
        "apply a hatch to 100,000 entities"};
    int i = 0;
    for (const Change& c : kChanges) {
        // The two take turns, each run from the plan as built (the step
        // before undone, untimed), so that a machine busy with other work
        // weighs on both alike.
        double ours = 0, loop = 0;
        bench::turnsMs([] {}, [&] { Ours(c); }, [&] { Loop(c); }, [] { Dwg().Undo(true); }, 5, ours, loop);
        bench::reportRatio(names[i++], ours, "setters, marks, erase, redraw", loop, 1.5);
    }
}

void BM_ApplyPenColor(benchmark::State& state)
{
    SelectAll();
    for (auto _ : state) {
        Ours(kChanges[0]);
        state.PauseTiming();
        Dwg().Undo(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyPenColor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&EveryEntityTakesTheValueAndOneUndoRestoresAll, "the apply and the plain loop disagree"}}, &Ratios);
}
