// The editing windows' benchmarks. The text editor's reading: a line of
// 32,767 characters in 2,000 runs of alternating formats, read back into text
// runs (CAD_RichEditToFragments' walk over the buffer) against a direct walk
// over the same buffer that merges its runs by their attributes. Both must
// find the same runs before anything is timed; the target is at most 1.5
// times the walk's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

#include "bench/BenchMain.h"
#include "bench/BenchRatio.h"
#include "core/editwx/KtRichEditMap.h"
#include "core/text/KtTextFragmentArray.h"

namespace {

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

void Ratios()
{
    RichRatio();
}

} // namespace

int main(int argc, char** argv)
{
    return bench::checkedRun(argc, argv, {{&RichAgree, "the editor's reader and the walk disagree"}}, &Ratios);
}
