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

constexpr int kSymbols = 2000;

// Names in an order of their own (a multiplicative walk), so that the list
// has to sort them.
std::string SymbolName(int i)
{
    return "Plant " + std::to_string((i * 7919) % kSymbols + 10000);
}

KtDbSymbol* Define(KtDwg& dwg, const std::string& name, double size)
{
    auto* s = new KtDbSymbol;
    s->SetName(name.c_str());
    s->SetType("Tree");
    if (s->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
        std::abort();
    KtDbList* list = s->GetEntList(kSymList2D);
    list->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), size), true);
    list->Add(new KtDbLine(KtGePoint3d(-size, 0, 0), KtGePoint3d(size, size / 2, 0)), true);
    return s;
}

struct Fixture : BenchSymbolLibrary {
    Fixture()
        : BenchSymbolLibrary("kt2-content-bench-", kSymbols,
                             [](KtDwg& dwg, int i) { return Define(dwg, SymbolName(i), 1 + i % 9); })
    {
        KtSlbRO reader(path);
        for (int i = 0; i < reader.GetCount(); ++i)
            storages.push_back(reader.Storage(i));
    }

    std::vector<std::string> storages; // directory order
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// ---- the libgsf peer ----------------------------------------------------------------------------

GsfInput* Child(GsfInput* parent, const char* name)
{
    return GSF_IS_INFILE(parent) ? gsf_infile_child_by_name(GSF_INFILE(parent), name) : nullptr;
}

bool ReadStream(GsfInput* parent, const char* name, std::vector<uint8_t>& out)
{
    GsfInput* stream = Child(parent, name);
    if (!stream)
        return false;
    const gsf_off_t size = gsf_input_size(stream);
    out.assign(static_cast<size_t>(size), 0);
    const bool ok = size == 0 || gsf_input_read(stream, static_cast<size_t>(size), out.data()) != nullptr;
    g_object_unref(stream);
    return ok;
}

// Opens the file and decodes both previews of every symbol, in directory
// order; images[i] = {small, colour}.
std::vector<std::pair<PfImage, PfImage>> GsfPreviews(const Fixture& f)
{
    std::vector<std::pair<PfImage, PfImage>> images(f.storages.size());
    GsfInput* input = gsf_input_stdio_new(f.path.c_str(), nullptr);
    GsfInfile* root = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    if (!root)
        std::abort();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < f.storages.size(); ++i) {
        GsfInput* symbol = Child(GSF_INPUT(root), f.storages[i].c_str());
        GsfInput* bitmaps = symbol ? Child(symbol, "Bitmaps") : nullptr;
        if (!bitmaps || !ReadStream(bitmaps, "Small", bytes) || images[i].first.LoadBmp(bytes) != PfBmpStatus::Ok ||
            !ReadStream(bitmaps, "Color", bytes) || images[i].second.LoadBmp(bytes) != PfBmpStatus::Ok)
            std::abort();
        g_object_unref(bitmaps);
        g_object_unref(symbol);
    }
    g_object_unref(root);
    g_object_unref(input);
    return images;
}

// ---- the check ----------------------------------------------------------------------------------

bool CaseLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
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
