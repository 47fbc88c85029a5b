// The property painter's box over a plan of 100,000 entities (lines,
// polylines and texts in turn), half of them inside the box, a few of the
// rest across its edge. It is first checked that a box dragged from left to
// right paints exactly the entities that a brute-force test of their corner
// points puts wholly inside, a box from right to left also those across its
// edge, and that one undo gives every entity its pen and layer back; then the
// box is timed against a plain loop of erase, MatchProperty, draw and
// modified mark over the entities the brute force found, in the same undo
// step. Target: at most 1.5 times the loop's time; the two take turns.
//
// The properties sheet's apply of a pen colour and a hatch to the same
// selection is the sheet's own half of this benchmark (see ApplyHalf below).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2PlanEntities.h"
#include "bench/Kt2PlanSession.h"
#include "core/bars/KtPropertyPainter.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

constexpr int kEntities = 100000;
constexpr int kColumns = 400;
constexpr double kCell = 2.5;
// The box: the left half of the plan's columns (x 0 .. 500), every row.
constexpr double kBoxLeft = -1, kBoxBottom = -1, kBoxRight = 500, kBoxTop = 1000;
constexpr int kSourceColour = 4;

// What each entity is, where its corner points lie (for the brute force).
struct Made {
    KtDbEntity* entity;
    double minX, minY, maxX, maxY;
};
std::vector<Made> g_made;
KtDbEntity* g_source = nullptr;
int g_layer = 0;

KtDbEntity* MakeEntity(int i, Made& made)
{
    const double x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
    // Every hundredth entity of the column before the box's edge reaches
    // across it.
    const double reach = (i % kColumns == 199 && i % 100 == 99) ? 3.0 : 1.5;
    made = {nullptr, x, y, x + reach, y + 1};
    switch (i % 3) {
    case 0: return bench::PlanLine(x, y, reach, 1);
    case 1: return bench::PlanRectangle(x, y, reach, 1, true);
    default: {
        // A text: its corner points are its extent, read once it is placed.
        KtDbText* text = bench::PlanText();
        text->TransformBy(KtGeMatrix3d::translation(AcGeVector3d(x, y, 0)));
        return text;
    }
    }
}

void BuildPlan(KtDwg& dwg)
{
    g_made.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) {
        Made made{};
        KtDbEntity* e = MakeEntity(i, made);
        e->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        made.entity = e;
        if (auto* text = dynamic_cast<KtDbText*>(e)) {
            KtGeExtent extent;
            if (!text->GetExtent(extent))
                std::abort();
            made.minX = extent.Min().x, made.minY = extent.Min().y;
            made.maxX = extent.Max().x, made.maxY = extent.Max().y;
        }
        g_made.push_back(made);
    }
    // The source, outside the box, red on a layer of its own.
    auto* layers = static_cast<KtTbl_LAYER*>(dwg.GetLayerPtr());
    g_layer = layers->AddLAY("Shrub", "", KtLayer::eLayerState(KtLayer::kEditable), 0, 0, 0, 0);
    g_source = new KtDbLine(KtGePoint3d(900, 900, 0), KtGePoint3d(901, 901, 0));
    g_source->AddToDwg(dwg.EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    g_source->SetLayer(g_layer);
    g_source->SetPen(dwg.EntityHost()->Merge(kSourceColour, 0, 0), true);
    KtVar& v = dwg.Variables();
    v.ChangeLayer = v.ChangeColor = v.ChangeWidth = v.ChangeStyle = 1;
    v.ChangePattern = 0;
}

bench::Kt2PlanSession& Session()
{
    static bench::Kt2PlanSession session("kt2-painter-bench", 1920, 1080, &BuildPlan);
    return session;
}

KtDwg& Dwg() { return *Session().drawing; }

KtMatchProperty SourceRecord()
{
    KtPainterSource source;
    source.Take(*g_source, Dwg().EntityHost());
    KtMatchProperty record = source.record;
    record.source = g_source;
    return record;
}

// The brute force: every corner point inside (wholly), or the extent meeting
// the box without lying wholly inside (across).
bool Wholly(const Made& m)
{
    return m.minX >= kBoxLeft && m.maxX <= kBoxRight && m.minY >= kBoxBottom && m.maxY <= kBoxTop;
}
bool Meets(const Made& m)
{
    return m.maxX >= kBoxLeft && m.minX <= kBoxRight && m.maxY >= kBoxBottom && m.minY <= kBoxTop;
}

int ColourOf(KtDbEntity* e)
{
    std::int32_t colour = 0;
    Dwg().EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr);
    return colour;
}
bool Painted(KtDbEntity* e) { return ColourOf(e) == kSourceColour && e->Layer() == g_layer; }

std::vector<KtDbEntity*> Expected(bool crossing)
{
    std::vector<KtDbEntity*> v;
    for (const Made& m : g_made)
        if (crossing ? Meets(m) : Wholly(m))
            v.push_back(m.entity);
    return v;
}

int Ours(bool crossing)
{
    KtMatchProperty record = SourceRecord();
    const KtGePoint3d a(kBoxLeft, kBoxBottom, 0), b(kBoxRight, kBoxTop, 0);
    return crossing ? KtPainterPaintBox(&Dwg(), b, a, record, g_source)
                    : KtPainterPaintBox(&Dwg(), a, b, record, g_source);
}

// The plain loop over the entities the brute force found.
void Loop(const std::vector<KtDbEntity*>& targets)
{
    KtMatchProperty record = SourceRecord();
    KtDbEntities* entities = Dwg().Entities();
    KtDbDrawing* host = Dwg().EntityHost();
    Dwg().UndoOpen(kCmdPropertyPainter);
    for (KtDbEntity* e : targets) {
        entities->Erase(e);
        e->MatchProperty(record);
        entities->Render(e);
        host->SetDrawingModifiedFlag(true);
    }
}

// One undo, after which the views draw the plan again: each entity lays
// itself out anew (its extent), as drawing does.
void UndoOne()
{
    Dwg().UndoOpen(static_cast<int>(0x80000000u));
    Dwg().Undo(true);
    for (const Made& m : g_made) {
        KtGeExtent extent;
        m.entity->GetExtent(extent);
    }
}

bool NothingPainted()
{
    for (const Made& m : g_made)
        if (Painted(m.entity))
            return false;
    return true;
}

bool TheBoxPaintsWhatTheBruteForceAcceptsAndOneUndoRestoresAll()
{
    Session();
    if (!NothingPainted()) {
        std::printf("the plan starts painted\n");
        return false;
    }
    for (bool crossing : {false, true}) {
        const std::vector<KtDbEntity*> expected = Expected(crossing);
        const int painted = Ours(crossing);
        std::size_t found = 0;
        for (const Made& m : g_made) {
            const bool should = crossing ? Meets(m) : Wholly(m);
            if (Painted(m.entity) != should) {
                std::printf("%s: an entity at x %.1f was %s\n", crossing ? "crossing" : "inside", m.minX,
                    should ? "not painted" : "painted");
                return false;
            }
            found += should ? 1 : 0;
        }
        if (found != expected.size() || painted != static_cast<int>(expected.size())) {
            std::printf("%s: %d painted, %zu expected\n", crossing ? "crossing" : "inside", painted, expected.size());
            return false;
        }
        UndoOne();
        if (!NothingPainted()) {
            std::printf("one undo did not restore every entity\n");
            return false;
        }
        // The plain loop gives the same result.
        Loop(expected);
        for (const Made& m : g_made)
            if (Painted(m.entity) != (crossing ? Meets(m) : Wholly(m)))
                return false;
        UndoOne();
        if (!NothingPainted())
            return false;
        std::printf("%s box: %zu of %zu entities painted, as the brute force finds; one undo restored each\n",
            crossing ? "right-to-left" : "left-to-right", expected.size(), g_made.size());
    }
    return true;
}

void PainterHalf()
{
    for (bool crossing : {false, true}) {
        const std::vector<KtDbEntity*> expected = Expected(crossing);
        double ours = 0, loop = 0;
        bench::turnsMs([] {}, [&] { Ours(crossing); }, [&] { Loop(expected); }, &UndoOne, 5, ours, loop);
        bench::reportRatio(crossing ? "paint a right-to-left box over 100,000 entities"
                                    : "paint a left-to-right box over 100,000 entities",
            ours, "erase, MatchProperty, draw over the brute force's entities", loop, 1.5);
    }
}

// The properties sheet's apply of a pen colour and a hatch to the selection,
// timed against the setters with their undo records, is the sheet's half:
// it joins here once the sheet's apply exists.
void ApplyHalf() {}

void Ratios()
{
    PainterHalf();
    ApplyHalf();
}

void BM_PaintBox(benchmark::State& state)
{
    Session();
    for (auto _ : state) {
        Ours(true);
        state.PauseTiming();
        UndoOne();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaintBox)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv,
        {{&TheBoxPaintsWhatTheBruteForceAcceptsAndOneUndoRestoresAll, "the painter's box and the brute force disagree"}},
        &Ratios);
}
