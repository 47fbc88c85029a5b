// The content bar's symbol page refilling its list from a 2,000-symbol
// library written through the library writer with both preview sizes, to
// its first screen (the list shown with its first 40 pictures) and whole,
// against a plain loop that opens the file with libgsf and decodes every
// symbol's two previews with the BMP reader. Before timing it checks the
// page's names in order, each item's data and that every item's pictures
// are its previews decoded independently (light grey made clear, as the
// page's image lists show them).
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
#include "core/content/KtSymbolPage.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "platform/PfImage.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kSymbols = bench::kPreviewSymbols;
using Fixture = bench::PreviewLibrary;
using bench::CaseLess;
using bench::GsfPreviews;

std::string SymbolName(int i) { return bench::PlantName(i); }

Fixture& TheFixture()
{
    static Fixture fixture("kt2-content-bench-");
    return fixture;
}

// A preview as the page's list shows it: its background (the colour of its
// bottom-left pixel) in the list's colour.
PfImage Shown(PfImage image, PfRgba window)
{
    const PfRgba key = image.Pixel(0, image.Height() - 1);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (const PfRgba p = image.Pixel(x, y); p.r == key.r && p.g == key.g && p.b == key.b)
                image.SetPixel(x, y, window);
    return image;
}

// Refills the page's list to its first screen: every item and the first
// pictures.
void Refill(KtSymbolPage& page, const Fixture& f)
{
    page.SetFile(f.path);
    if (!page.UpdateContentPage(kPageUpdateList, nullptr))
        std::abort();
}

bool Check(Fixture& f)
{
    KtSymbolPage page;
    page.Create(nullptr);
    Refill(page, f);
    page.LoadRestOfPictures();
    const KtList_Image& list = page.List();
    if (list.GetItemCount() != kSymbols) {
        std::printf("the list holds %d items\n", list.GetItemCount());
        return false;
    }
    std::vector<std::string> names;
    for (int i = 0; i < kSymbols; ++i)
        names.push_back(SymbolName(i));
    std::sort(names.begin(), names.end(), CaseLess);
    const auto previews = GsfPreviews(f);
    for (int i = 0; i < kSymbols; ++i) {
        const int data = list.GetItemData(i);
        if (list.GetItemText(i) != names[static_cast<size_t>(i)] || data < 0 || data >= kSymbols
            || SymbolName(data) != list.GetItemText(i)) {
            std::printf("item %d is %s (%d), not %s\n", i, list.GetItemText(i).c_str(), data,
                names[static_cast<size_t>(i)].c_str());
            return false;
        }
        const auto& own = previews[static_cast<size_t>(data)];
        const PfImage* small = list.SmallImages()->Get(list.ItemImage(i));
        const PfImage* large = list.LargeImages()->Get(list.ItemImage(i));
        if (!small || !large || small->Pixels() != Shown(own.first, page.PictureBackground()).Pixels()
            || large->Pixels() != Shown(own.second, page.PictureBackground()).Pixels()) {
            std::printf("the images of item %d (%s) are not its previews\n", i, list.GetItemText(i).c_str());
            return false;
        }
    }
    return true;
}

// The refill shows the list with the first screen's pictures; the rest come
// when the program is idle.
void FillFirstScreen(Fixture& f)
{
    KtSymbolPage page;
    page.Create(nullptr);
    Refill(page, f);
    benchmark::DoNotOptimize(page.List().GetItemCount());
}

void FillWhole(Fixture& f)
{
    KtSymbolPage page;
    page.Create(nullptr);
    Refill(page, f);
    page.LoadRestOfPictures();
    benchmark::DoNotOptimize(page.List().LargeImages()->GetImageCount());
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
        std::printf("the page of %d symbols is wrong\n", kSymbols);
        return 1;
    }
    const double peerMs = bench::medianMs([&] { benchmark::DoNotOptimize(GsfPreviews(f).size()); });
    const double firstMs = bench::medianMs([&] { FillFirstScreen(f); });
    const double wholeMs = bench::medianMs([&] { FillWhole(f); });
    bench::reportRatio("symbol page of 2,000 symbols, first screen", firstMs, "libgsf and BMP decoding", peerMs, 1.2);
    bench::reportRatio("symbol page of 2,000 symbols, whole", wholeMs, "libgsf and BMP decoding", peerMs, 2.0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
