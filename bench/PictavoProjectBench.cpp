// Saving and opening an image project of 500 components with pictures,
// against their lower bound: PNG-encoding and decoding the same pictures
// alone. Before timing, the project opened must hold the pictures saved.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/BenchRatio.h"
#include "bench/PictavoPngPeer.h"
#include "photo/view/CDocView.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfUi.h"

namespace {

namespace fs = std::filesystem;

// The grid in Fill puts 25 pictures in a row, so 500 make 20 rows. The label main reports spells
// the 500 out and has to change with this number.
constexpr int kComponents = 500;
constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 72;

class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest&) override { return PfMessageAnswer::Ok; }
};

// A plant-like picture on white: a disc of varying colour.
std::unique_ptr<PfBitmap> Picture(int seed)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(kPictureWidth, kPictureHeight, PfPixelFormat::Rgb24);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            // The disc is centred on (48, 36) and reaches 33 pixels up and down, so it stays
            // inside the 72 rows with white left all round. The modulos keep its channels at or
            // below 129, 219 and 89, so no disc pixel is white; at the centre with seed 0 they
            // give (94, 160, 78).
            const int dx = x - kPictureWidth / 2, dy = y - kPictureHeight / 2;
            const bool inside = dx * dx + dy * dy < 34 * 34;
            b->SetPixel(x, y,
                        inside ? PfColor::Rgb(std::uint8_t(40 + (x * 3 + seed) % 90), std::uint8_t(100 + (y * 5 + seed) % 120),
                                              std::uint8_t(30 + (x * y + seed) % 60))
                               : PfColor::Rgb(255, 255, 255));
        }
    return b;
}

// Keeps each picture twice, as the bitmap a project stores and as the image the codec takes, so
// that the peer's timing holds no conversion between the two.
struct Fixture {
    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "verdigo-bench-vdp-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        // mkdtemp writes the final name over the six X characters in place, so the folder is read
        // from pattern only after the call.
        folder = pattern;
        path = folder + "/Bench.vdp";
        for (int i = 0; i < kComponents; ++i) {
            pictures.push_back(Picture(i));
            images.push_back(pictures.back()->ToImage());
        }
    }
    ~Fixture() { fs::remove_all(folder); }

    // A project of the components, each with its own picture.
    void Fill(CLumoraEngineDoc& doc) const
    {
        for (int i = 0; i < kComponents; ++i) {
            // Cells of 100 x 80 around pictures of 96 x 72 leave gaps of 4 and 8 pixels, so none
            // overlap: component 26 lies at (100, 80).
            const int x = (i % 25) * 100, y = (i / 25) * 80;
            auto* image = new CLumoraImage(tagRECT{x, y, x + kPictureWidth, y + kPictureHeight});
            // A clone goes into the document because the fixture's own picture is needed again for
            // the next save and for the comparison.
            image->SetPicture(pictures[static_cast<std::size_t>(i)]->Clone());
            doc.AddComponent(image);
        }
    }

    std::string folder;
    std::string path;
    std::vector<std::unique_ptr<PfBitmap>> pictures;
    std::vector<PfImage> images;
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void SaveProject(const Fixture& f)
{
    // Building and filling the document is part of the measured save. The document is declared
    // before the view, so the view, which was given its address, is destroyed first.
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    f.Fill(doc);
    if (!doc.OnSaveDocument(f.path))
        std::abort();
}

std::size_t OpenProject(const Fixture& f)
{
    // Needs the file that SaveProject writes.
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    if (!doc.OnOpenDocument(f.path))
        std::abort();
    return doc.GetComponents().size();
}

// The variants agree: the project read back holds every picture as saved,
// and the codec alone gives the same pixels back.
void CheckVariants()
{
    Fixture& f = TheFixture();
    SaveProject(f);
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    if (!doc.OnOpenDocument(f.path) || doc.GetComponents().size() != std::size_t(kComponents)) {
        std::cerr << "the project does not read back\n";
        std::abort();
    }
    for (int i = 0; i < kComponents; ++i) {
        const PfBitmap* got = doc.GetComponents()[static_cast<std::size_t>(i)]->GetPicture();
        const PfBitmap& want = *f.pictures[static_cast<std::size_t>(i)];
        PfImage decoded;
        if (!got || bench::PngRoundTrip(want.ToImage(), decoded) == 0) {
            std::cerr << "picture " << i << " is missing\n";
            std::abort();
        }
        // Samples 11 rows of 20 columns, 220 pixels a picture, which keeps the check short over
        // 500 pictures.
        for (int y = 0; y < kPictureHeight; y += 7)
            for (int x = 0; x < kPictureWidth; x += 5) {
                const PfRgba p = decoded.Pixel(x, y);
                if (got->GetPixel(x, y) != want.GetPixel(x, y) || PfColor(p.a, p.r, p.g, p.b) != want.GetPixel(x, y)) {
                    std::cerr << "picture " << i << " differs at " << x << ", " << y << "\n";
                    std::abort();
                }
            }
    }
}

void BM_SaveAndOpenProject(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state) {
        SaveProject(f);
        benchmark::DoNotOptimize(OpenProject(f));
    }
}

void BM_EncodeAndDecodePictures(benchmark::State& state)
{
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::PngEncodeAndDecode(f.images));
}

BENCHMARK(BM_SaveAndOpenProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAndDecodePictures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QuietUi ui;
    PfUi* previous = PfSetUi(&ui);
    // Runs after the quiet interface is in place, because it saves and opens too, and before any
    // timing, since it aborts on a mismatch.
    CheckVariants();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture& f = TheFixture();
    const double ours = bench::medianMs([&] {
        SaveProject(f);
        benchmark::DoNotOptimize(OpenProject(f));
    });
    const double peer = bench::medianMs([&] { benchmark::DoNotOptimize(bench::PngEncodeAndDecode(f.images)); });
    const bool ok = bench::reportRatio("save and open, 500 components", ours, "PNG encode + decode alone", peer, 1.5);
    // ui lives on this stack frame, so the earlier interface goes back before it ends.
    PfSetUi(previous);
    return ok ? 0 : 1;
}
