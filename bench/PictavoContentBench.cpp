// The content view's list over one subcategory of 20,000 objects whose
// pictures are 400 x 300 JPEG files, in a 900 x 600 view with thumbnails of
// 50: the fill until the first screen shows its pictures, against one
// indexed SQLite select plus decoding the visible pictures with the
// platform's codec; and scrolling screen by screen to the end, against
// decoding those pictures and painting them with Cairo. Both cold (no
// thumbnail kept in the catalogue) and warm. First the entries must equal
// the raw select's rows (names, whole ids, order) and the visible thumbnails
// the codec's picture fitted by Cairo (99 % of pixels within 8 levels); each
// timing may take 1.5 times its peer.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchCatalogueFolder.h"
#include "bench/BenchRatio.h"
#include "photo/catalogue/CDbLandscape_ex.h"
#include "photo/cataloguewx/CContentCore.h"
#include "photo/cataloguewx/CThumbnailListCtrl.h"
#include "platform/PfImageCodec.h"
#include "util/sql/CSql.h"

namespace {

constexpr int kObjects = 20000;
// Object i shows file i % 200, so one file serves 100 objects. Decoding without a cache therefore
// reads the same file again and again over a whole scroll.
constexpr int kFiles = 200; // distinct picture files the objects share
constexpr int kPictureWidth = 400, kPictureHeight = 300;
constexpr int kViewWidth = 900, kViewHeight = 600;
constexpr int kEdge = 50;
constexpr int kLineHeight = 17;
constexpr int kCategory = 1;

// The number wraps at kFiles: object 450 would get 450 % 200 = 50 and so p50.jpg. The constructor
// writes the files under these names, and the peers and Agree find them again through the same
// function.
std::string FileName(int i)
{
    std::string name = std::to_string(i % kFiles);
    name.insert(name.begin(), 'p');
    name += ".jpg";
    return name;
}

std::string ObjectName(int i)
{
    // Five digits with leading zeros make the order by text equal to the order by number, as in
    // "Object 00009" before "Object 00010". ScrollPeer depends on this when it takes list position
    // i for object i.
    char text[32];
    std::snprintf(text, sizeof text, "Object %05d", i);
    return text;
}

// Stands in for the window around the core: the notifications do nothing and the questions get
// fixed answers. ThumbnailsWaiting is empty, so nobody collects finished thumbnails on that
// signal, and WaitFor has to ask for them itself. The thumbnail size must stay kEdge, because
// Agree rejects a picture of another size.
class BenchHost : public pictavo::CContentHost {
public:
    void ShowList(bool) override {}
    bool OpenProgress(const std::string&) override { return false; }
    void SetProgress(const std::string&, int) override {}
    void CloseProgress() override {}
    void CaptureMouse(bool) override {}
    void PumpPaint() override {}
    bool HasTitleButton() const override { return false; }
    void SetTitle(const std::string&) override {}
    void RedrawItems() override {}
    void ShowMessage(const std::string&) override {}
    void ThumbnailsWaiting() override {}
    void WaitCursor(bool) override {}
    int ReadThumbnailSize() override { return kEdge; }
    int ClimateZoneMask() override { return 0x7FE; }
    bool HasCategoryDisplayNames() override { return false; }
    void LogError(int, const char*) override {}
    std::string PlaceholderPath() override { return {}; }
    bool IsQuickDesign() const override { return false; }
};

// The test data and the core that shows it. The base class comes first, so its folder exists
// before the pictures are written. Members are destroyed in reverse order: core goes before host
// and db, to which it was given plain pointers, so the order of these declarations matters.
struct Catalogue : BenchCatalogueFolder {
    std::string pictures;
    int subcategory = 0;
    std::unique_ptr<pictavo::CDbLandscape_ex> db;
    BenchHost host;
    std::unique_ptr<pictavo::CContentCore> core;

    Catalogue() : BenchCatalogueFolder("pictavocontent")
    {
        // The closing slash is needed because file names are appended to this string directly. The
        // same string is stored as the ImagePath of the subcategory.
        pictures = folder + "/pictures/";
        std::filesystem::create_directories(pictures);
        for (int f = 0; f < kFiles; ++f) {
            PfImage image(kPictureWidth, kPictureHeight);
            // Red grows to the right and green downwards, while blue is constant within a file.
            // The largest values are 30 + 49 + 149 = 228 for red and 30 + 69 + 149 = 248 for
            // green, so the casts to a byte lose nothing. Blue steps by 53 modulo 256 (0, 53, 106,
            // 159, 212, 9), which gives all 200 files different blues. Neighbouring files lie at
            // least 53 levels apart, so a thumbnail of the neighbour's picture would fail the
            // tolerance in Agree.
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x)
                    image.SetPixel(x, y,
                                   PfRgba::Opaque(static_cast<uint8_t>(30 + f % 50 + x * 150 / kPictureWidth),
                                                  static_cast<uint8_t>(30 + f % 70 + y * 150 / kPictureHeight),
                                                  static_cast<uint8_t>((f * 53) % 256)));
            std::vector<uint8_t> jpeg;
            if (!PfEncodeJpeg(image, jpeg))
                std::abort();
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before anything reads it.
            std::ofstream(pictures + FileName(f), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        }
        const std::string file = folder + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Object);
        CSqlConnection c;
        c.SetDatabaseFile(file);
        c.Open();
        {
            // The inner braces end this command before the transaction starts. The identity has to
            // be read while the command exists, and it becomes the SubcategoryID of all objects
            // below and the argument of FillSubcategory.
            CSqlCommand sub("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath,"
                            " PlannerSLB) values (@c, 'Bench', 0, @p, '')",
                            c);
            sub.AddParameter("@c", kCategory);
            sub.AddParameter("@p", pictures);
            sub.ExecuteNonQuery();
            subcategory = sub.GetIdentity();
        }
        // One transaction spans the 40,000 inserts. Without it SQLite would commit them one by
        // one, and building the catalogue would take far longer.
        CSqlTransaction t(c);
        // The object ids run past 65,535.
        for (int i = 0; i < kObjects; ++i) {
            CSqlCommand o("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (@i, @s, @n, '')",
                          c);
            // Object i gets id 60000 + i, up to 79,999. Object 5,536 has id 65,536, which an id
            // cut to 16 bits would turn into 0, and Agree would notice. Agree and FillPeer
            // subtract the same 60000 to get back to the picture file, so the three places must
            // change together.
            o.AddParameter("@i", 60000 + i);
            o.AddParameter("@s", subcategory);
            o.AddParameter("@n", ObjectName(i));
            o.ExecuteNonQuery();
            // One picture row per object makes the join in RawSelect return one row per object,
            // and Agree expects picture number 1 in the entries.
            CSqlCommand p("insert into Pictures (ObjectID, PictureFileName, PictureIndex) values (@i, @f, 1)", c);
            p.AddParameter("@i", 60000 + i);
            p.AddParameter("@f", FileName(i));
            p.ExecuteNonQuery();
        }
        // The rows must be committed and this connection closed before CDbLandscape_ex opens the
        // file, since another connection doesn't see uncommitted rows.
        t.Commit();
        c.Close();
        db = std::make_unique<pictavo::CDbLandscape_ex>(file);
        if (!db->IsDBOpen())
            std::abort();
        core = std::make_unique<pictavo::CContentCore>(pictavo::CContentCore::kPlants, db.get(), &host);
    }
    std::string File() const { return folder + "/" + HvDbSchema::FileName(HvDbSchema::eDatabase::Object); }
};

// Built on the first call and kept until the program ends. Agree makes that first call, so the
// cost of creating pictures and rows falls outside the timings. All functions share this one core,
// including the list and the thumbnails that earlier calls left in it.
Catalogue& TheCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

// Both sides take their page size from here, so they handle the same number of pictures per
// screen.
int Visible() { return pictavo::CThumbnailListCtrl::VisibleEntries(kEdge, kLineHeight, kViewWidth, kViewHeight); }

// Takes the workers' thumbnails until the entries [first, last] have theirs.
void WaitFor(pictavo::CContentCore& core, int first, int last)
{
    // The range is announced before the polling starts, and both ends are inclusive. When a
    // delivery brings nothing, the thread gives up its time slice so that the workers can run.
    core.SetVisibleRange(first, last);
    while (core.ThumbnailsPending(first, last)) {
        if (core.DeliverThumbnails() == 0)
            std::this_thread::yield();
    }
}

// Copies the image into a new Cairo surface, which the caller owns and must destroy. The alpha
// value is dropped, because RGB24 has none.
cairo_surface_t* Surface(const PfImage& image)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width(), image.Height());
    // Cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards.
    // Without the second call it could go on using what it cached earlier.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.Height(); ++y) {
        // The stride is in bytes and may exceed four times the width, so the row address is worked
        // out on the byte pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba c = image.Pixel(x, y);
            // An RGB24 pixel is a 32-bit word in the machine's byte order, with red in bits 16 to
            // 23, green in 8 to 15 and blue in the lowest eight.
            row[x] = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// The picture fitted into the thumbnail square by Cairo: on white, to the
// width (the picture is wider than high) and a whole number of rows high,
// centred, standing on the bottom.
void PaintFitted(cairo_t* cr, const PfImage& picture, double x, double y)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kEdge, kEdge);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // For 400 x 300 this gives 300 * 50 / 400 = 37 rows, cut down from 37.5. The picture then
    // starts 50 - 37 = 13 rows below the top of the square, and those rows stay white.
    const int height = picture.Height() * kEdge / picture.Width();
    cairo_translate(cr, x, y + kEdge - height);
    // The two factors differ slightly, 50 / 400 = 0.125 and 37 / 300 = 0.1233, so that the picture
    // ends exactly on a pixel row. Scaling comes after the translation, which would otherwise be
    // shrunk too. The source is set after both, because Cairo ties it to the transformation in
    // force at that moment.
    cairo_scale(cr, double(kEdge) / picture.Width(), double(height) / picture.Height());
    cairo_surface_t* s = Surface(picture);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_rectangle(cr, 0, 0, picture.Width(), picture.Height());
    cairo_fill(cr);
    cairo_surface_destroy(s);
    cairo_restore(cr);
}

// Paints made thumbnails at their places in the view.
void PaintThumbnails(cairo_t* cr, const std::vector<const PfImage*>& thumbnails)
{
    // Cells are 76 wide and 96 high, so 900 / 76 gives 11 columns. Thumbnail 12 falls into column
    // 1 of row 1, at x = 76 + 13 = 89 and y = 96 + 6 = 102. A missing thumbnail is passed over,
    // but the index still counts its cell and the others keep their places.
    const int columns = kViewWidth / 76;
    for (size_t i = 0; i < thumbnails.size(); ++i) {
        if (!thumbnails[i])
            continue;
        cairo_surface_t* s = Surface(*thumbnails[i]);
        cairo_set_source_surface(cr, s, double(i % columns) * 76 + 13, double(i / columns) * 96 + 6);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    }
}

PfImage Decode(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage image;
    PfDecodeJpeg(bytes.data(), bytes.size(), image);
    return image;
}

struct RawRow {
    std::string name;
    int id;
};

// The peer's select: the fill's statement on SQLite, prepared and read whole.
std::vector<RawRow> RawSelect(sqlite3* db, int subcategory)
{
    sqlite3_stmt* st = nullptr;
    // There is no ORDER BY, so SQLite may return the rows in whatever order suits its plan. The
    // callers sort by name themselves, as the list's order requires.
    sqlite3_prepare_v2(db,
                       "select Objects.CommonName, Objects.BotanicalName, Objects.ObjectID, Objects.ClimateZones,"
                       " Objects.SpanishName, Pictures.PictureFileName from Objects, Pictures where SubcategoryID = ?"
                       " and Pictures.ObjectID = Objects.ObjectID and Pictures.PictureFileName <> ''",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, subcategory);
    std::vector<RawRow> rows;
    // Columns count from 0, so 0 is the name and 2 the id. The text is copied into a string at
    // once, since SQLite's pointer is valid only until the next step.
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 2)});
    sqlite3_finalize(st);
    return rows;
}

// Compares list and thumbnails with the independent results and returns false at the first wrong
// entry. It leaves the subcategory filled and its first screen made, which is the state the
// registered benchmark starts from.
bool Agree()
{
    Catalogue& c = TheCatalogue();
    c.core->FillSubcategory(c.subcategory);
    const int visible = Visible();
    WaitFor(*c.core, 0, visible - 1);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(c.File().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::vector<RawRow> rows = RawSelect(raw, c.subcategory);
    sqlite3_close(raw);
    // The names are compared byte by byte. They are all different here, so the order is fully
    // determined, whatever order the select delivered.
    std::stable_sort(rows.begin(), rows.end(), [](const RawRow& a, const RawRow& b) { return a.name < b.name; });
    if (static_cast<int>(rows.size()) != c.core->GetItemCount()) {
        std::fprintf(stderr, "%d entries for %zu rows\n", c.core->GetItemCount(), rows.size());
        return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const pictavo::CContentEntry* e = c.core->Entry(static_cast<int>(i));
        if (e->m_strText != rows[i].name || e->m_data.m_nID != rows[i].id || e->m_data.m_nPicture != 1) {
            std::fprintf(stderr, "entry %zu: %s %d, the select's row: %s %d\n", i, e->m_strText.c_str(),
                         e->m_data.m_nID, rows[i].name.c_str(), rows[i].id);
            return false;
        }
    }
    long within = 0, pixels = 0;
    // One surface serves all comparisons. PaintFitted whitens the whole square first, so nothing
    // of the previous picture shows through.
    cairo_surface_t* reference = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kEdge, kEdge);
    for (int i = 0; i < visible; ++i) {
        const pictavo::CContentEntry* e = c.core->Entry(i);
        const PfImage* ours = c.core->Thumbnail(e->m_nImage);
        // The size is checked before the pixel loop, which reads all 50 x 50 positions of the
        // thumbnail.
        if (!ours || ours->Width() != kEdge || ours->Height() != kEdge) {
            std::fprintf(stderr, "entry %d has no thumbnail of %d x %d\n", i, kEdge, kEdge);
            return false;
        }
        cairo_t* cr = cairo_create(reference);
        PaintFitted(cr, Decode(c.pictures + FileName(e->m_data.m_nID - 60000)), 0, 0);
        cairo_destroy(cr);
        cairo_surface_flush(reference);
        const unsigned char* data = cairo_image_surface_get_data(reference);
        const int stride = cairo_image_surface_get_stride(reference);
        for (int y = 0; y < kEdge; ++y)
            for (int x = 0; x < kEdge; ++x) {
                const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
                const PfRgba o = ours->Pixel(x, y);
                // All three channels must be close: a red of 100 against 108 still counts, 100
                // against 109 does not, however well green and blue match.
                const bool near = std::abs(int((p >> 16) & 0xFF) - o.r) <= 8 && std::abs(int((p >> 8) & 0xFF) - o.g) <= 8
                    && std::abs(int(p & 0xFF) - o.b) <= 8;
                within += near ? 1 : 0;
                ++pixels;
            }
    }
    cairo_surface_destroy(reference);
    // The share is taken over all visible thumbnails together. With 50 of them there would be
    // 125,000 pixels, of which 1,250 could miss, half the area of one thumbnail.
    const double share = double(within) / double(pixels);
    std::printf("visible thumbnails within 8 levels of the codec's picture fitted by cairo: %.2f %%\n", share * 100);
    return share >= 0.99;
}

// Also used as preparation for the scrolls, since it leaves a filled list with its first screen
// ready.
void FillOurs()
{
    Catalogue& c = TheCatalogue();
    c.core->FillSubcategory(c.subcategory);
    WaitFor(*c.core, 0, Visible() - 1);
}

// Opens its own connection on each run, so opening the file and preparing the statement are part
// of its work. It decodes the first screen but neither scales nor paints.
void FillPeer()
{
    Catalogue& c = TheCatalogue();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(c.File().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::vector<RawRow> rows = RawSelect(raw, c.subcategory);
    sqlite3_close(raw);
    std::stable_sort(rows.begin(), rows.end(), [](const RawRow& a, const RawRow& b) { return a.name < b.name; });
    for (int i = 0; i < Visible() && i < static_cast<int>(rows.size()); ++i)
        benchmark::DoNotOptimize(Decode(c.pictures + FileName(rows[static_cast<size_t>(i)].id - 60000)));
}

void ScrollOurs()
{
    Catalogue& c = TheCatalogue();
    cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
    const int visible = Visible();
    for (int first = 0; first < c.core->GetItemCount(); first += visible) {
        // The last page may be short. With 60 entries per screen it would start at 19,980 and end
        // at 19,999, although a full page would reach 20,039.
        const int last = std::min(first + visible, c.core->GetItemCount()) - 1;
        WaitFor(*c.core, first, last);
        // The pointers belong to the core. They are fetched after the wait and painted before the
        // next pass moves the visible range.
        std::vector<const PfImage*> page;
        for (int i = first; i <= last; ++i)
            page.push_back(c.core->Thumbnail(c.core->Entry(i)->m_nImage));
        cairo_t* cr = cairo_create(view);
        PaintThumbnails(cr, page);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(view);
}

void ScrollPeer()
{
    Catalogue& c = TheCatalogue();
    cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kViewWidth, kViewHeight);
    const int visible = Visible();
    const int columns = kViewWidth / 76;
    for (int first = 0; first < kObjects; first += visible) {
        cairo_t* cr = cairo_create(view);
        // Position i stands for object i without a select, because the names sort in the order of
        // the objects. The cell arithmetic repeats that of PaintThumbnails, so both sides paint to
        // the same places.
        for (int i = first; i < std::min(first + visible, kObjects); ++i)
            PaintFitted(cr, Decode(c.pictures + FileName(i)), double((i - first) % columns) * 76 + 13,
                        double((i - first) / columns) * 96 + 6);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(view);
}

void BM_ContentFillWarm(benchmark::State& state)
{
    for (auto _ : state)
        FillOurs();
}
// The fixed count keeps the library from choosing its own number of fills. Nothing is cleared
// between them.
BENCHMARK(BM_ContentFillWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Runs before everything else, because a timing against a peer with other results would mean
    // nothing. It also creates the catalogue.
    if (!Agree()) {
        std::fprintf(stderr, "the list disagrees with the raw select or the codec: nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Catalogue& c = TheCatalogue();
    bool ok = true;
    const double fillPeer = bench::medianMs(FillPeer);
    // Clearing the stored thumbnails is what makes the fill cold. The warm fill below follows
    // without clearing and finds what the earlier fills left behind.
    const double coldFill = bench::medianMs([&] { c.core->ClearStoredThumbnails(); }, FillOurs);
    // The call stands to the left of the && so that it runs even after an earlier ratio has
    // failed. All four ratios are reported, and a single failure is enough for exit code 1.
    ok = bench::reportRatio("fill to the first screen, cold", coldFill, "indexed select + codec", fillPeer, 1.5) && ok;
    const double warmFill = bench::medianMs(FillOurs);
    ok = bench::reportRatio("fill to the first screen, warm", warmFill, "indexed select + codec", fillPeer, 1.5) && ok;
    const double scrollPeer = bench::medianMs(ScrollPeer, 1);
    // The preparation clears the thumbnails and then fills again, since ScrollOurs walks through a
    // list that must already hold its entries. The first screen is therefore made before the
    // scroll, the others during it.
    const double coldScroll = bench::medianMs(
        [&] {
            c.core->ClearStoredThumbnails();
            FillOurs();
        },
        ScrollOurs, 1);
    ok = bench::reportRatio("scroll to the end, cold", coldScroll, "codec + cairo paints", scrollPeer, 1.5) && ok;
    // Comes after the cold scroll, which has gone through all screens once, and clears nothing in
    // between.
    const double warmScroll = bench::medianMs(FillOurs, ScrollOurs, 1);
    ok = bench::reportRatio("scroll to the end, warm", warmScroll, "codec + cairo paints", scrollPeer, 1.5) && ok;
    return ok ? 0 : 1;
}
