// The Symbol Explorer's list of a 2,000-symbol library written through the
// library writer with both preview sizes: FillListFromLibrary to the first
// screen (all items, the images of the first 40) and to the whole list,
// against a plain loop that opens the file with libgsf and decodes every
// symbol's two previews with the BMP reader. Before timing it checks the
// name order and that every item's images equal its previews decoded
// independently.
#include <benchmark/benchmark.h>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchRatio.h"
#include "bench/BenchPreviewLibrary.h"
#include "bench/BenchSymbolLibrary.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSymList.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "platform/PfImage.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kSymbols = bench::kPreviewSymbols;
constexpr int kFirstScreen = 40;
using Fixture = bench::PreviewLibrary;
using bench::CaseLess;
using bench::GsfPreviews;

std::string SymbolName(int i) { return bench::PlantName(i); }

Fixture& TheFixture()
{
    static Fixture fixture("kt2-explorer-bench-");
    return fixture;
}

// A preview as the list shows it: the background colour (the bottom-left
// pixel of the first listed symbol's preview) in the window colour.
PfImage Shown(PfImage image, PfRgba key, PfRgba window)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba p = image.Pixel(x, y);
            if (p.r == key.r && p.g == key.g && p.b == key.b)
                image.SetPixel(x, y, window);
        }
    return image;
}

bool Check(Fixture& f)
{
    KtSymListModel list;
    KtSlb library;
    if (!FillListFromLibrary(list, f.path, library) || list.GetItemCount() != kSymbols) {
        std::printf("the list holds %d items\n", list.GetItemCount());
        return false;
    }
    std::vector<std::string> names;
    for (int i = 0; i < kSymbols; ++i)
        names.push_back(SymbolName(i));
    std::sort(names.begin(), names.end(), CaseLess);
    const auto previews = GsfPreviews(f);
    const int first = list.Item(0)->data;
    const PfRgba smallKey = previews[static_cast<size_t>(first)].first.Pixel(0, 22);
    const PfRgba largeKey = previews[static_cast<size_t>(first)].second.Pixel(0, 34);
    for (int i = 0; i < kSymbols; ++i) {
        const KtSymListItem* item = list.Item(i);
        if (item->name != names[static_cast<size_t>(i)]) {
            std::printf("item %d is %s, not %s\n", i, item->name.c_str(), names[static_cast<size_t>(i)].c_str());
            return false;
        }
        const auto& own = previews[static_cast<size_t>(item->data)];
        const PfImage* small = list.SmallImages().Get(item->image);
        const PfImage* large = list.LargeImages().Get(item->image);
        if (!small || !large || *small != Shown(own.first, smallKey, list.WindowColour()) ||
            *large != Shown(own.second, largeKey, list.WindowColour())) {
            std::printf("the images of item %d (%s) are not its previews\n", i, item->name.c_str());
            return false;
        }
    }
    // The first screen: every item, the images of the first 40 at once.
    KtSymListModel quick;
    if (!FillListFromLibrary(quick, f.path, library, kFirstScreen) || quick.GetItemCount() != kSymbols ||
        quick.Item(kFirstScreen - 1)->image != kFirstScreen - 1 || quick.Item(kFirstScreen)->image != 0) {
        std::printf("the first screen is not as expected\n");
        return false;
    }
    return true;
}

void FillFirstScreen(Fixture& f)
{
    KtSymListModel list;
    KtSlb library;
    if (!FillListFromLibrary(list, f.path, library, kFirstScreen))
        std::abort();
    benchmark::DoNotOptimize(list.GetItemCount());
}

void FillWhole(Fixture& f)
{
    KtSymListModel list;
    KtSlb library;
    if (!FillListFromLibrary(list, f.path, library, kFirstScreen))
        std::abort();
    list.LoadPendingImages(-1);
    benchmark::DoNotOptimize(list.GetItemCount());
}

void BM_FirstScreen(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        FillFirstScreen(f);
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeList(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        FillWhole(f);
}
BENCHMARK(BM_WholeList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GsfPreviews(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(GsfPreviews(f).size());
}
BENCHMARK(BM_GsfPreviews)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    gsf_init();
    Fixture& f = TheFixture();
    if (!Check(f)) {
        std::printf("the list of %d symbols is wrong\n", kSymbols);
        return 1;
    }
    const double peerMs = bench::medianMs([&] { benchmark::DoNotOptimize(GsfPreviews(f).size()); });
    const double firstMs = bench::medianMs([&] { FillFirstScreen(f); });
    const double wholeMs = bench::medianMs([&] { FillWhole(f); });
    bench::reportRatio("list of 2,000 symbols, first screen", firstMs, "libgsf and BMP decoding", peerMs, 1.2);
    bench::reportRatio("list of 2,000 symbols, whole", wholeMs, "libgsf and BMP decoding", peerMs, 2.0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
