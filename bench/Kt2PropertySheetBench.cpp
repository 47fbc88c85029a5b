// The entity properties sheet's OK over a selection of 100,000 entities (a
// third each of lines, closed polylines and texts): a new pen colour and the
// hatch fill mode with a hatch row, applied in one undo step with the
// selection erased and drawn again into an image surface. It is first
// checked that every entity takes the colour, that every entity enclosing
// an area (the polylines) takes the hatch while the others keep their fill,
// and that one undo gives every entity its old property back; then the
// sheet's apply is timed against a plain loop over the same selection with
// the same entity setters and their undo records, modified marks, erase and
// redraw. Target: at most 1.5 times the loop's time; the two take turns run
// by run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanEntities.h"
#include "bench/Kt2SelectionPlan.h"
#include "core/bars/KtEntityPropSheet.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgAidsHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/entities/KtSet.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kColumns = 400; // 400 x 250 cells over the 1000 x 640 plan
constexpr int kWidth = 1920, kHeight = 1080;

// The colour and the hatch chosen on the sheet's general page.
constexpr int kColour = 5, kHatch = 3;
constexpr int kMethodHatch = 2;
constexpr unsigned kRenderErase = 64;

KtDbEntity* MakeEntity(int i)
{
    const double x = (i % kColumns) * 2.5, y = (i / kColumns) * 2.5;
    switch (i % 3) {
    case 0: return bench::PlanLine(x, y, 1.5, 1);
    case 1: return bench::PlanRectangle(x, y, 1.2, 0.9, true);
    default: return bench::PlanText();
    }
}

void BuildPlan(KtDwg& dwg)
{
    bench::AddPlanEntities(dwg, kEntities, &MakeEntity);
}

bench::Kt2SelectionPlan& Plan()
{
    static bench::Kt2SelectionPlan plan("kt2-property-sheet-bench", kWidth, kHeight, &BuildPlan);
    return plan;
}

KtDwg& Dwg() { return Plan().Dwg(); }

KtSets& Sets() { return Plan().Sets(); }

const std::vector<KtDbEntity*>& All() { return Plan().All(); }

void SelectAll() { Plan().SelectAll(); }

// The sheet as the user leaves it: a new colour, the hatch mode and a hatch.
std::unique_ptr<KtEntityPropSheet> Opened()
{
    auto sheet = std::make_unique<KtEntityPropSheet>(Dwg());
    if (!sheet->ChooseRow(kPropRowPenColor, kColour) || !sheet->ChooseRow(kPropRowFillMethod, kMethodHatch)
        || !sheet->ChooseRow(kPropRowHatch, kHatch))
        std::abort();
    return sheet;
}

// The plain loop: the same step, erase, setters, modified marks and redraw.
void Loop()
{
    KtDbDrawing* host = Dwg().EntityHost();
    Dwg().UndoOpen(kCmdEntityProperties);
    KtSet* selection = Sets().GetSet(0);
    selection->Render(kRenderErase, host, nullptr);
    for (KtDbEntity* e : selection->Entities()) {
        e->SetPenColor(kColour);
        if (CAD_EntHasArea(e)) {
            KtProperty p = e->Property();
            p.SetPattern(kMethodHatch, kHatch);
            e->SetProperty(p);
        }
        host->SetDrawingModifiedFlag(true);
    }
    selection->Render(0, host, nullptr);
    Dwg().UndoOpen(kPropSheetNoValue);
}

// What the checks compare: each entity's pen and pattern.
struct Props {
    int pen, method, index;
    bool operator==(const Props&) const = default;
};

std::vector<Props> Snapshot()
{
    std::vector<Props> v;
    v.reserve(All().size());
    for (KtDbEntity* e : All())
        v.push_back({e->Pen(), e->Property().PatternMethod(), e->Property().PatternIndex()});
    return v;
}

bool Took(const std::vector<Props>& before)
{
    KtDbDrawing* host = Dwg().EntityHost();
    size_t i = 0;
    for (KtDbEntity* e : All()) {
        std::int32_t colour = 0;
        if (!host->GetActuals(e->Pen(), &colour, nullptr, nullptr) || colour != kColour)
            return false;
        const Props& old = before[i++];
        const int method = e->Property().PatternMethod(), index = e->Property().PatternIndex();
        if (CAD_EntHasArea(e) ? method != kMethodHatch || index != kHatch : method != old.method || index != old.index)
            return false;
    }
    return true;
}

bool EveryEntityTakesTheValuesAndOneUndoRestoresAll()
{
    SelectAll();
    const std::vector<Props> before = Snapshot();
    if (Opened()->Apply() != kEntities) {
        std::printf("the sheet did not reach every selected entity\n");
        return false;
    }
    if (!Took(before)) {
        std::printf("an entity did not take the colour or the hatch\n");
        return false;
    }
    Dwg().Undo(true);
    if (Snapshot() != before) {
        std::printf("one undo did not restore every entity\n");
        return false;
    }
    // The plain loop gives the same result.
    Loop();
    if (!Took(before))
        return false;
    Dwg().Undo(true);
    if (Snapshot() != before)
        return false;
    std::printf("%zu entities: every one took the colour, every closed polyline the hatch; one undo restored each\n",
        All().size());
    return true;
}

void Ratios()
{
    // The sheet is opened untimed: its OK is what is timed.
    std::unique_ptr<KtEntityPropSheet> sheet;
    double ours = 0, loop = 0;
    bench::turnsMs([&] { sheet = Opened(); }, [&] { sheet->Apply(); }, [] { Loop(); },
        [&] {
            sheet.reset();
            Dwg().Undo(true);
        },
        5, ours, loop);
    bench::reportRatio("sheet's colour and hatch to 100,000 entities", ours, "setters with undo records", loop, 1.5);
}

void BM_SheetApply(benchmark::State& state)
{
    SelectAll();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<KtEntityPropSheet> sheet = Opened();
        state.ResumeTiming();
        sheet->Apply();
        state.PauseTiming();
        sheet.reset();
        Dwg().Undo(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SheetApply)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&EveryEntityTakesTheValuesAndOneUndoRestoresAll, "the sheet and the plain loop disagree"}}, &Ratios);
}
