// The planner's rendered symbols: 2,000 plant inserts of 40 plants in the
// hand-drawn style, each drawn by the planner's symbol hook as its picture
// over its extent into a 1920 × 1080 view, against Cairo painting the same
// pictures (their white left out) through the same rectangles and opacity.
// Both frames must agree within one level in every pixel before anything is
// timed; the target is at most 1.5 times the Cairo loop's time.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchRatio.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/KtDoc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwg.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "platform/PfBitmap.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfGraphics.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

namespace fs = std::filesystem;

// Draws the same inserts through the planner's symbol hook and through plain Cairo, compares the
// two frames, then times both. The Bench constructor writes a PNG per plant for the planner, keeps
// a colour-keyed bitmap of the same picture for Cairo, and places the inserts. Its inserts, rects
// and plantOf run in parallel: one index gives an insert, its device rectangle and its plant.
// TheBench builds this state once for Agree and main, and Ours needs a KtDC with a frame already
// started.
constexpr int kInserts = 2000;
constexpr int kPlants = 40;
constexpr int kWidth = 1920, kHeight = 1080;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(1);
}

// The pictures of the bench's folder: "<folder>/<id>.png".
class BenchPlanner : public LvPlannerApp {
public:
    LvDwg* GetDwg() const override { return drawing; }
    void PostCommand(int, int, int) override {}
    // The names match the files the constructor writes: plant k has object id k + 1, so plant 0 is
    // read from "1.png". The style makes no difference here.
    std::string StylePictureFile(int objectId, int /*style*/) override
    {
        return folder + "/" + std::to_string(objectId) + ".png";
    }
    // Null until the constructor has a document, so GetDwg returns null while the document is
    // being made.
    LvDwg* drawing = nullptr;
    std::string folder;
};

// Plant k's picture: a disc of its own colour on white, some 48 to 87
// pixels a side.
PfImage PlantPicture(int k)
{
    // 13 and 40 share no factor, so the 40 plants get 40 different sides: k = 3 gives 48 + 39 =
    // 87, k = 4 gives 48 + 12 = 60.
    const int side = 48 + (k * 13) % 40;
    PfImage image(side, side, PfRgba::Opaque(255, 255, 255));
    const double r = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distances are taken from pixel centres. At side 48, r is 24: pixel (0, 24) has
            // 552.25 + 0.25, below 576, and is coloured; corner (0, 0) has 1104.5 and stays white.
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy < r * r)
                image.SetPixel(x, y, PfRgba::Opaque(uint8_t(20 + k * 5), uint8_t(200 - k * 3), uint8_t(40 + k)));
        }
    return image;
}

struct Bench {
    BenchCatalogueFolder folder{"vozuruzrenderbench"};
    KtTestApp context{folder.folder + "/Halvern"};
    std::unique_ptr<KtTables> tables;
    BenchPlanner planner;
    LvPlannerDwgHost host{planner};
    std::unique_ptr<KtDoc> doc;
    LvPlannerDwg* drawing = nullptr;
    std::vector<KtDbInsert*> inserts;
    std::vector<CRect> rects;
    std::vector<int> plantOf;
    std::vector<std::unique_ptr<PfBitmap>> keyed; // the Cairo loop's pictures
    KtView view{nullptr, 0, nullptr, nullptr, nullptr};

    Bench()
    {
        KtSetAppContext(&context);
        tables = KtTablesInitTables();
        KtDwgSetHost(&host);
        KtDwgSetSelectionFactory(&KtSetsMake);
        planner.folder = folder.folder + "/Render";
        fs::create_directories(planner.folder);
        doc = std::make_unique<KtDoc>(nullptr);
        if (!doc->OnNewDocument())
            die("no drawing");
        // The cast confirms that the new document holds the planner's drawing type, which the
        // calls below and the hook are given.
        drawing = dynamic_cast<LvPlannerDwg*>(doc->GetDwg());
        if (!drawing)
            die("no planner drawing");
        planner.drawing = drawing;
        planner.RenderCache().SetSize(kPlants + 200);
        drawing->SetUserInteger4(1);
        std::vector<KtDbSymbol*> symbols;
        PfImageAttributes key;
        // Low and high are the same white, so just exact white turns transparent. The discs have
        // hard edges without mixed colours, so this clears the whole background.
        key.SetColorKey(PfColor::Rgb(255, 255, 255), PfColor::Rgb(255, 255, 255));
        for (int k = 0; k < kPlants; ++k) {
            const PfImage picture = PlantPicture(k);
            std::vector<uint8_t> png;
            if (!PfEncodePng(picture, png))
                die("no picture");
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before the planner can open it.
            std::ofstream(planner.folder + "/" + std::to_string(k + 1) + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), long(png.size()));
            auto bitmap = PfBitmap::FromImage(picture, PfPixelFormat::Argb32);
            // Indexed by k from 0, unlike the files and object ids, which start at 1.
            keyed.push_back(key.ApplyTo(*bitmap, PfRect{0, 0, bitmap->Width(), bitmap->Height()}));
            auto* symbol = new KtDbSymbol;
            symbol->SetName(("Plant " + std::to_string(k + 1)).c_str());
            symbol->SetObjectID(k + 1);
            // The diagonal line gives the symbol a square extent of 24 to 72 units. Pictures are
            // thus both reduced and enlarged: plant 1 goes from 61 pixels to about 36, plant 4
            // from 60 to about 72.
            const double spread = 24 + (k % 5) * 12;
            symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(spread, spread, 0)));
            if (drawing->EntityHost()->AddSymbolRow(symbol) < 0)
                die("no symbol row");
            symbols.push_back(symbol);
        }
        // The plan: world inches shown one to one in the view, the inserts
        // on a staggered grid that overlaps as a planting does.
        KtGeBox2d box(0, 0, kWidth, kHeight);
        view.SetView2d(CRect(0, 0, kWidth, kHeight), box, nullptr);
        for (int i = 0; i < kInserts; ++i) {
            // 7 and 40 share no factor, so the plants take turns and each gets 50 inserts.
            const int k = (i * 7) % kPlants;
            auto* insert = new KtDbInsert;
            if (!insert->SetDefinition(symbols[size_t(k)]))
                die("no insert");
            // Fifty columns 37 apart, odd rows shifted by 18, rows 26 apart: insert 51 stands at
            // (55, 26). The steps are smaller than the larger symbols, so pictures overlap and the
            // drawing order shows in the frame.
            const double x = (i % 50) * 37.0 + (i / 50 % 2) * 18.0;
            const double y = (i / 50) * 26.0;
            insert->setPosition(KtGePoint3d(x, y, 0));
            insert->AddToDwg(drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
            // The extent depends on definition and position, so it is computed after both are set;
            // the loop below reads it.
            insert->RecalcExtent();
            inserts.push_back(insert);
            plantOf.push_back(k);
        }
        KtDC dc;
        // Nothing is drawn in this frame; it gives dc the view that the mapping from world to
        // device needs.
        dc.BitmapStart(&view, 0xFFFFFF);
        for (KtDbInsert* insert : inserts) {
            KtGeExtent extent;
            if (!insert->GetExtent(extent))
                die("an insert without extent");
            CPoint a, b;
            dc.MapXYZ_WCtoDC(extent.Min(), a);
            dc.MapXYZ_WCtoDC(extent.Max(), b);
            // World y runs up and device y down, so the extent's maximum supplies the top edge and
            // its minimum the bottom.
            rects.emplace_back(a.x, b.y, b.x, a.y);
        }
        dc.BitmapEnd();
    }
};

Bench& TheBench()
{
    static Bench b;
    return b;
}

// The planner's hook over every insert, into dc.
void Ours(Bench& b, KtDC& dc)
{
    for (KtDbInsert* insert : b.inserts)
        if (!b.planner.RenderSymbol(&dc, b.drawing, insert))
            die("an insert was not drawn as its picture");
}

// Cairo painting each picture through its rectangle.
void Peer(Bench& b, PfDrawTarget& target)
{
    cairo_t* cr = target.Cairo();
    for (size_t i = 0; i < b.inserts.size(); ++i) {
        const CRect& r = b.rects[i];
        const PfBitmap& picture = *b.keyed[size_t(b.plantOf[i])];
        // Clips and transforms accumulate in Cairo; without save and restore each picture would be
        // confined to the overlap of all earlier rectangles.
        cairo_save(cr);
        cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
        // The paint fills the whole clip and the padded pattern has no end, so the clip alone
        // bounds the picture.
        cairo_clip(cr);
        cairo_translate(cr, r.left, r.top);
        // The scale follows the translation, so the corner stays in device pixels: a 60 pixel
        // picture in a 72 pixel rectangle is scaled by 1.2.
        cairo_scale(cr, double(r.Width()) / picture.Width(), double(r.Height()) / picture.Height());
        cairo_set_source_surface(cr, picture.Surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, 1.0);
        cairo_restore(cr);
    }
    target.Touched();
}

uint32_t DibPixel(const std::vector<uint8_t>& dib, int x, int y)
{
    // The height is a little-endian field at byte 8 of the 40-byte header. Positive means the
    // bottom row comes first, so y = 0 of 1080 is row 1079; negative means top down.
    const int32_t h = int32_t(uint32_t(dib[8]) | uint32_t(dib[9]) << 8 | uint32_t(dib[10]) << 16 | uint32_t(dib[11]) << 24);
    // Rows are padded to a multiple of four bytes; 1920 pixels take 5760 and need no padding.
    const size_t stride = (size_t(kWidth) * 3 + 3) / 4 * 4;
    const int row = h > 0 ? h - 1 - y : y;
    const size_t at = 40 + stride * size_t(row) + size_t(x) * 3;
    // The bytes lie as blue, green, red; the result has red lowest, the order the comparison with
    // GetPixel relies on.
    return uint32_t(dib[at + 2]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at]) << 16;
}

bool Agree()
{
    Bench& b = TheBench();
    KtDC dc;
    if (dc.BitmapStart(&b.view, 0xFFFFFF) != 1)
        die("no frame");
    Ours(b, dc);
    const std::vector<uint8_t> ours = dc.BitmapEnd();
    auto peer = PfDrawTarget::Image(kWidth, kHeight);
    Peer(b, *peer);
    // DibPixel checks no bounds, so a short frame must be turned away first: 40 + 6,220,800 bytes
    // are needed.
    if (ours.size() < 40 + size_t(kWidth) * 3 * kHeight) {
        std::fprintf(stderr, "the planner's frame is %zu bytes\n", ours.size());
        return false;
    }
    long painted = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t a = DibPixel(ours, x, y), p = peer->GetPixel(x, y) & 0xFFFFFF;
            for (int shift : {0, 8, 16}) {
                // Channels are compared separately, as signed values, so a difference in one
                // cannot carry into the next.
                const int d = int((a >> shift) & 0xFF) - int((p >> shift) & 0xFF);
                if (d > 1 || d < -1) {
                    std::fprintf(stderr, "pixel (%d, %d): the planner's %06X, Cairo's %06X\n", x, y, a, p);
                    return false;
                }
            }
            painted += a != 0xFFFFFF;
        }
    // Two blank frames would agree as well, so at least a quarter of the view, 518,400 pixels,
    // must be painted.
    if (painted < long(kWidth) * kHeight / 4) {
        std::fprintf(stderr, "only %ld pixels painted\n", painted);
        return false;
    }
    std::printf("%d inserts of %d plants drawn as their pictures: %ld pixels painted, as Cairo paints them\n",
        kInserts, kPlants, painted);
    return true;
}

} // namespace

int main()
{
    if (!Agree()) {
        std::printf("the planner's pictures and Cairo's disagree\n");
        return 1;
    }
    Bench& b = TheBench();
    KtDC dc;
    // One frame stays open for all timed runs, which keeps starting and ending it out of the
    // measurement; later runs paint over earlier ones.
    dc.BitmapStart(&b.view, 0xFFFFFF);
    auto peer = PfDrawTarget::Image(kWidth, kHeight);
    double oursMs = 0, peerMs = 0;
    bench::alternateMs([&] { Ours(b, dc); }, [&] { Peer(b, *peer); }, oursMs, peerMs);
    dc.BitmapEnd();
    return bench::reportRatio("2,000 symbols drawn as pictures (style 1)", oursMs, "Cairo painting them", peerMs, 1.5)
               ? 0
               : 1;
}
