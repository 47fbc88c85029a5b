// The editing and inquiry commands' benchmarks, one section each.
//
// Rectangular array: 100 x 100 offsets of a 10-line selection (99,990 copies,
// 100,000 entities, one undo step) through CAD_ArrayRectangular, against a
// plain loop of KtDbEntities::Transform copies with their journal records at
// the same offsets. Before anything is timed both must leave the same lines,
// each where its offset puts it (worked out here on its own), and one undo
// must take the array away. The target is at most 1.3 times the loop's time.
//
// The drawing summary (348) of a 100,000-entity plan: its counts by kind
// against a plain count by run-time class in a hash map, summed by the same
// kinds. Both must give the same counts before anything is timed; the
// target is at most one and a half times the hash map's time.
//
// The text editor's reading: a line of 32,767 characters in 2,000 runs of
// alternating formats, read back into text runs (CAD_RichEditToFragments'
// walk over the buffer) against a direct walk over the same buffer that
// merges its runs by their attributes. Both must find the same runs before
// anything is timed; the target is at most 1.5 times the walk's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "bench/Kt2GardenPlan.h"
#include "bench/Kt2PlanSession.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Array.h"
#include "core/edit/KtDrawingSummary.h"
#include "core/editwx/KtRichEditMap.h"
#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/text/KtTextFragmentArray.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// ---- Rectangular array ----------------------------------------------------------------------

constexpr int kArraySide = 100;
constexpr int kArraySelected = 10;
constexpr double kArraySpacing = 20.0;
// The copies' flags of the array: a copy with its undo record, highlight only.
constexpr unsigned kArrayCopyFlags = KtDbEntities::kTransformCopy | KtDbEntities::kTransformHighlight
    | KtDbEntities::kTransformRender;

struct ArraySession : bench::Kt2PlanSession {
    ArraySession() : Kt2PlanSession("kt2-edit-array-bench", 1920, 1080, [](KtDwg&) {}) {}
};

ArraySession& TheArraySession()
{
    static ArraySession s;
    return s;
}

std::unique_ptr<KtDwg> g_arrayDrawing;

// Line k of the selection runs from (k, 0) to (k, 5).
void FreshArray()
{
    g_arrayDrawing = std::make_unique<KtDwg>();
    if (!g_arrayDrawing->Create())
        std::abort();
    TheArraySession().host.dwg = g_arrayDrawing.get();
    KtSets* sets = KtDwgGetSets(g_arrayDrawing.get());
    if (!sets)
        std::abort();
    for (int k = 0; k < kArraySelected; ++k) {
        auto* line = new KtDbLine(KtGePoint3d(k, 0, 0), KtGePoint3d(k, 5, 0));
        line->AddToDwg(g_arrayDrawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        if (!sets->UserAdd(line, false))
            std::abort();
    }
    g_arrayDrawing->UndoClear();
    KtArraySettings& s = CAD_ArraySettings();
    s = KtArraySettings();
    for (int i = 0; i < kArraySide; ++i) {
        s.first.push_back(i * kArraySpacing);
        s.second.push_back(i * kArraySpacing);
    }
}

int ArrayOurs()
{
    return CAD_ArrayRectangular(g_arrayDrawing.get());
}

// The plain loop: the same copies, one undo step.
int ArrayLoop()
{
    KtDwg& dwg = *g_arrayDrawing;
    dwg.UndoOpen(kCmdCommand168);
    KtDbEntities& ents = *dwg.Entities();
    const std::vector<KtDbEntity*> selected = KtDwgGetSets(&dwg)->GetSet(0)->Entities();
    int made = 0;
    for (int i = 0; i < kArraySide; ++i)
        for (int j = 0; j < kArraySide; ++j) {
            if (i == 0 && j == 0)
                continue;
            const KtGeMatrix3d m(AcGeMatrix3d::translation(AcGeVector3d(i * kArraySpacing, j * kArraySpacing, 0)));
            for (KtDbEntity* e : selected)
                made += ents.Transform(e, m, kArrayCopyFlags) != nullptr;
        }
    return made;
}

struct Ends {
    double x0, y0, x1, y1;
};

std::vector<Ends> ArrayLines()
{
    std::vector<Ends> out;
    KtDbList* main = g_arrayDrawing->GetListMain();
    for (KtDbEntity* e = main ? main->Head() : nullptr; e; e = main->Next(e))
        if (auto* l = dynamic_cast<KtDbLine*>(e))
            out.push_back({l->startPoint().x, l->startPoint().y, l->endPoint().x, l->endPoint().y});
    return out;
}

// The lines an array of the selection must leave: the selection, then the
// copies offset by offset (across outer, up inner), each offset's ten lines in
// the selection's order.
std::vector<Ends> ArrayExpected()
{
    std::vector<Ends> out;
    for (int i = 0; i < kArraySide; ++i)
        for (int j = 0; j < kArraySide; ++j)
            for (int k = 0; k < kArraySelected; ++k)
                out.push_back({k + i * kArraySpacing, j * kArraySpacing, k + i * kArraySpacing, 5 + j * kArraySpacing});
    return out;
}

bool SameEnds(const std::vector<Ends>& a, const std::vector<Ends>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x0 - b[i].x0) > 1e-9 || std::fabs(a[i].y0 - b[i].y0) > 1e-9
            || std::fabs(a[i].x1 - b[i].x1) > 1e-9 || std::fabs(a[i].y1 - b[i].y1) > 1e-9)
            return false;
    return true;
}

bool ArrayAgrees()
{
    TheArraySession();
    const std::vector<Ends> expected = ArrayExpected();
    FreshArray();
    if (ArrayOurs() != 1 || !SameEnds(ArrayLines(), expected)) {
        std::fprintf(stderr, "the array left %zu lines, %zu expected (or elsewhere)\n", ArrayLines().size(),
            expected.size());
        return false;
    }
    if (g_arrayDrawing->Undo(true) != 1 || ArrayLines().size() != std::size_t(kArraySelected)) {
        std::fprintf(stderr, "one undo does not take the array away\n");
        return false;
    }
    FreshArray();
    ArrayLoop();
    if (!SameEnds(ArrayLines(), expected)) {
        std::fprintf(stderr, "the loop left other lines\n");
        return false;
    }
    if (g_arrayDrawing->Undo(true) != 1 || ArrayLines().size() != std::size_t(kArraySelected)) {
        std::fprintf(stderr, "one undo does not take the loop's copies away\n");
        return false;
    }
    std::printf("a %d x %d array of %d lines: %zu lines where the offsets put them, as the loop's\n", kArraySide,
        kArraySide, kArraySelected, expected.size());
    return true;
}

void ArrayRatio()
{
    const double oursMs = bench::medianMs(&FreshArray, [] { benchmark::DoNotOptimize(ArrayOurs()); });
    const double loopMs = bench::medianMs(&FreshArray, [] { benchmark::DoNotOptimize(ArrayLoop()); });
    bench::reportRatio("CAD_ArrayRectangular 100 x 100 x 10", oursMs, "Transform copy loop", loopMs, 1.3);
    g_arrayDrawing.reset();
}

void BM_ArrayRectangular(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshArray();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ArrayOurs());
    }
    g_arrayDrawing.reset();
}
BENCHMARK(BM_ArrayRectangular)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ArrayLoop(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshArray();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ArrayLoop());
    }
    g_arrayDrawing.reset();
}
BENCHMARK(BM_ArrayLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- The drawing summary ----

constexpr int kSummaryEntities = 100000;
constexpr int kSummaryLayers = 20;

void BuildSummaryPlan(KtDwg& dwg)
{
    BuildGardenPlan(dwg, kSummaryEntities, AddGardenPlanLayers(dwg, kSummaryLayers), &GardenPlanRectPoly);
}

bench::Kt2PlanSession& SummarySession()
{
    static bench::Kt2PlanSession session("kt2-summary-bench", 1920, 1080, &BuildSummaryPlan);
    return session;
}

// The peer: entities counted by their class in a hash map.
std::unordered_map<const KtDbClass*, int64_t> CountByClass(KtDwg& dwg)
{
    std::unordered_map<const KtDbClass*, int64_t> counts;
    KtDbList* main = dwg.GetListMain();
    for (KtDbEntity* e = main->Head(); e; e = main->Next(e))
        ++counts[&e->GetRuntimeClass()];
    return counts;
}

bool SummaryAgrees()
{
    KtDwg& dwg = *SummarySession().drawing;
    const KtDrawingSummary summary = KtSummarizeDrawing(&dwg);
    // The classes' counts summed by the kind of their class.
    const KtEntityKindCounter kinds;
    std::unordered_map<int32_t, int64_t> byKind;
    int64_t counted = 0;
    for (const auto& [cls, count] : CountByClass(dwg)) {
        int32_t kind = 0;
        if (kinds.KindOf(cls, kind)) {
            byKind[kind] += count;
            counted += count;
        }
    }
    bool same = summary.total == counted && summary.kinds.size() == byKind.size() && counted > 0;
    for (const KtEntityKindCount& row : summary.kinds)
        same = same && byKind[row.kind] == row.count;
    if (!same) {
        std::fprintf(stderr, "the summary counted %lld entities in %zu kinds, the hash map %lld in %zu\n",
            static_cast<long long>(summary.total), summary.kinds.size(), static_cast<long long>(counted),
            byKind.size());
        return false;
    }
    std::printf("the drawing summary counts %lld of %d entities in %zu kinds, as the hash map does\n",
        static_cast<long long>(summary.total), kSummaryEntities, summary.kinds.size());
    return true;
}

void SummaryRatio()
{
    KtDwg& dwg = *SummarySession().drawing;
    double oursMs = 0, peerMs = 0;
    bench::alternateMs([&] { benchmark::DoNotOptimize(KtSummarizeDrawing(&dwg)); },
        [&] { benchmark::DoNotOptimize(CountByClass(dwg)); }, oursMs, peerMs);
    bench::reportRatio("drawing summary (348)", oursMs, "hash-map count by class", peerMs, 1.5);
}

void BM_DrawingSummary(benchmark::State& state)
{
    KtDwg& dwg = *SummarySession().drawing;
    for (auto _ : state)
        benchmark::DoNotOptimize(KtSummarizeDrawing(&dwg));
}
BENCHMARK(BM_DrawingSummary);

void BM_CountByClass(benchmark::State& state)
{
    KtDwg& dwg = *SummarySession().drawing;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountByClass(dwg));
}
BENCHMARK(BM_CountByClass);

// ---- The text editor's reading ---------------------------------------------------------

constexpr int kRichRuns = 2000;
constexpr int kRichLine = 32767;
constexpr double kRichFactor = 240.0;

struct RichLine {
    RichLine()
    {
        KtTextFragmentArray runs;
        int left = kRichLine;
        for (int i = 0; i < kRichRuns; ++i) {
            const int length = i + 1 < kRichRuns ? kRichLine / kRichRuns : left;
            left -= length;
            KtTextFragment run;
            run.SetText(std::string(std::size_t(length), char('a' + i % 26)).c_str());
            run.SetHeight(1.0 + (i % 3) * 0.25);
            run.SetFlags(i % 2 ? KtTextFragment::kBold : 0);
            runs.Add(run);
        }
        KtRichEditFill(buffer, nullptr, 0, runs, kRichFactor);
    }
    wxInitializer toolkit;
    wxRichTextBuffer buffer;
};

RichLine& TheRichLine()
{
    static RichLine line;
    return line;
}

KtTextFragmentArray RichOurs()
{
    KtTextFragmentArray runs;
    KtRichEditRead(nullptr, TheRichLine().buffer, runs, kRichFactor);
    return runs;
}

// The direct walk: each paragraph's text runs, neighbours of equal
// attributes merged.
std::vector<std::pair<wxString, wxRichTextAttr>> RichWalk()
{
    std::vector<std::pair<wxString, wxRichTextAttr>> out;
    const wxRichTextBuffer& buffer = TheRichLine().buffer;
    for (auto p = buffer.GetChildren().GetFirst(); p; p = p->GetNext()) {
        const auto* paragraph = wxDynamicCast(p->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        bool first = true;
        for (auto c = paragraph->GetChildren().GetFirst(); c; c = c->GetNext()) {
            const auto* plain = wxDynamicCast(c->GetData(), wxRichTextPlainText);
            if (!plain)
                continue;
            const wxRichTextAttr attr = paragraph->GetCombinedAttributes(plain->GetAttributes());
            if (!first && out.back().second == attr)
                out.back().first += plain->GetText();
            else
                out.emplace_back(plain->GetText(), attr);
            first = false;
        }
    }
    return out;
}

bool RichAgree()
{
    const KtTextFragmentArray ours = RichOurs();
    const auto walk = RichWalk();
    bool same = ours.GetSize() == int(walk.size()) && ours.GetSize() == kRichRuns;
    for (int i = 0; same && i < ours.GetSize(); ++i)
        same = ours[i].TextString() == std::string(walk[std::size_t(i)].first.utf8_str());
    if (!same) {
        std::fprintf(stderr, "the reader found %d runs, the walk %zu (or other texts)\n", ours.GetSize(), walk.size());
        return false;
    }
    std::printf("a line of %d characters reads as %d runs, as the walk finds them\n", kRichLine, ours.GetSize());
    return true;
}

void RichRatio()
{
    double oursMs = 0, walkMs = 0;
    bench::alternateMs([] { benchmark::DoNotOptimize(RichOurs()); }, [] { benchmark::DoNotOptimize(RichWalk()); },
                       oursMs, walkMs);
    bench::reportRatio("CAD_RichEditToFragments, 2,000 runs", oursMs, "direct walk of the buffer", walkMs, 1.5);
}

void BM_RichEditToFragments(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RichOurs());
}
BENCHMARK(BM_RichEditToFragments);

void BM_RichEditBufferWalk(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RichWalk());
}
BENCHMARK(BM_RichEditBufferWalk);

// ---- Every section's ratios ----

void Ratios()
{
    ArrayRatio();
    SummaryRatio();
    RichRatio();
}

} // namespace

int main(int argc, char** argv)
{
    const int rc = bench::checkedRun(argc, argv,
        {{&ArrayAgrees, "the array and the plain loop disagree"},
            {&SummaryAgrees, "the drawing summary and the hash map disagree"},
            {&RichAgree, "the editor's reader and the walk disagree"}},
        &Ratios);
    // The array's drawing goes while the session's services are still there.
    g_arrayDrawing.reset();
    return rc;
}
