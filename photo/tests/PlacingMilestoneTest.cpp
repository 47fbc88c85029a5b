// The built image editor on a catalogue of two plants of the user's
// catalogue, each with its picture and a plant size, and a project with a
// photo, driven by real input: a click on the first plant's thumbnail shows
// its information tip; a double click on the second places it at the page's
// top-left corner, Ctrl+Z typed with the focus still in the content explorer
// takes it away and a second double click places it again; a drag from the first drops it on the photo under the
// pointer, cropped and at the real size its plant size gives; a drag moves
// it; Ctrl+Z twice undoes the move and its placing; it is dropped again and
// Ctrl+S saves; the project read back holds both with their object ids,
// picture indexes and bounds, their pictures kept once in the view's
// picture cache.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/tests/PictavoCatalogueFixture.h"
#include "photo/view/CDocView.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfTextLayout.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

// The time after a click that keeps the next one from making a double click.
constexpr useconds_t kPastDoubleClickUs = 800 * 1000;

// The two plants: id, names, plant size and colour. Their pictures are
// 120 x 90 with a white margin of 10, so that 100 x 70 remain when cropped.
struct Plant {
    int id;
    const char* common;
    const char* botanical;
    const char* size;
    Rgb colour;
};
constexpr Plant kPlants[] = {
    {501, "Red Maple", "Acer rubrum", "10", {200, 40, 40}},
    {502, "Blue Spruce", "Picea pungens", "6", {40, 60, 200}},
};
constexpr int kPictureWidth = 120, kPictureHeight = 90, kMargin = 10;
constexpr int kPageWidth = 800, kPageHeight = 600;
const Rgb kPhoto{180, 210, 170};
// The object whose picture the project's cache holds from the start.
constexpr int kUnplacedObject = 999;
// The project dimension of a view made without the preference (feet).
constexpr int kProjectDimension = 25;

// The size the real-size rule gives a cropped picture of w x h with the
// plant size s (feet) on this page: f = ((page height / 1.25) s / dimension)
// 100 / h / 100 in single precision, at most 3; the sides scaled and cut;
// doubled while either is below 30.
std::pair<int, int> RealSize(int w, int h, float s)
{
    float f = ((static_cast<float>(kPageHeight) / 1.25f) * s / static_cast<float>(kProjectDimension)) * 100.0f /
              static_cast<float>(h) / 100.0f;
    f = std::min(f, 3.0f);
    int rw = static_cast<int>(static_cast<float>(w) * f), rh = static_cast<int>(static_cast<float>(h) * f);
    while (rw < 30 || rh < 30) {
        rw *= 2;
        rh *= 2;
    }
    return {rw, rh};
}

// Ink of a picture as rows of set pixels, cropped to the ink.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> set;
    bool At(int x, int y) const { return x < width && y < height && set[static_cast<size_t>(y * width + x)]; }
};

Ink Cropped(int w, int h, const std::function<bool(int, int)>& ink)
{
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y))
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    Ink out;
    if (r < 0)
        return out;
    out.width = r - l + 1;
    out.height = b - t + 1;
    out.set.resize(static_cast<size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.set[static_cast<size_t>(y * out.width + x)] = ink(l + x, t + y);
    return out;
}

// The ink of text drawn by Cairo and Pango in the desktop's sans-serif face
// at px pixels an em, the half-covered pixels counted as ink.
Ink DrawnInk(const std::string& text, double px, int hinting)
{
    constexpr int kW = 1000, kH = 120;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kW, kH);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, static_cast<cairo_hint_style_t>(hinting));
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* face = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(face, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, face);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_move_to(cr, 10, 10);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Ink ink = Cropped(kW, kH, [&](int x, int y) { return data[y * stride + x] >= 128; });
    pango_font_description_free(face);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ink;
}

// How unlike two inks are, letter by letter: each is cut into its runs of
// columns holding ink (a letter, or letters that touch), and each run is
// laid on the other's at its left edge and the line's top, so that the
// rounding of letter advances does not add up along the line. The pixels
// set in one of a pair only, per pixel set in either, of the run least
// alike; 1 when the runs differ in number.
double Unlike(const Ink& a, const Ink& b)
{
    const auto runs = [](const Ink& ink) {
        std::vector<std::pair<int, int>> out; // [from, to) columns
        int from = -1;
        for (int x = 0; x <= ink.width; ++x) {
            bool any = false;
            for (int y = 0; x < ink.width && y < ink.height && !any; ++y)
                any = ink.At(x, y);
            if (any && from < 0)
                from = x;
            else if (!any && from >= 0) {
                out.emplace_back(from, x);
                from = -1;
            }
        }
        return out;
    };
    const std::vector<std::pair<int, int>> ra = runs(a), rb = runs(b);
    if (ra.empty() || ra.size() != rb.size())
        return 1.0;
    double worst = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        int differ = 0, either = 0;
        const int w = std::max(ra[i].second - ra[i].first, rb[i].second - rb[i].first);
        for (int y = 0; y < std::max(a.height, b.height); ++y)
            for (int x = 0; x < w; ++x) {
                const bool p = ra[i].first + x < ra[i].second && a.At(ra[i].first + x, y);
                const bool q = rb[i].first + x < rb[i].second && b.At(rb[i].first + x, y);
                differ += p != q;
                either += p || q;
            }
        worst = std::max(worst, either ? differ / static_cast<double>(either) : 1.0);
    }
    return worst;
}

class PictavoPlacing : public PictavoCatalogueTest {
protected:
    PictavoPlacing() : PictavoCatalogueTest("pictavo-placing") {}

    void SetUp() override
    {
        PictavoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(MakeCatalogue());
        ASSERT_NO_FATAL_FAILURE(WriteProject());
    }
    void MakeCatalogue()
    {
        const std::filesystem::path pictures = folder.Path() / "pictures";
        CSqlConnection object = MakeEmptyCatalogue();
        CSqlCommand cmd(object);
        cmd.ExecuteNonQuery("insert into Categories (CategoryID, Category) values (7, 'User')");
        CSqlCommand sub("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath,"
                        " PlannerSLB) values (7, 'User', 0, @Folder, '')",
                        object);
        sub.AddParameter("@Folder", pictures.string() + "/");
        sub.ExecuteNonQuery();
        const int subcategory = sub.GetIdentity();
        CSqlDataReader folders = CSqlCommand("select FolderID from Favorites", object).ExecuteQuery();
        ASSERT_TRUE(folders.Read()) << "no favourites folder";
        const int folderId = folders.GetInt32(0);
        for (const Plant& p : kPlants) {
            CSqlCommand add("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (@ID,"
                            " @Sub, @Name, @Botanical)",
                            object);
            add.AddParameter("@ID", p.id);
            add.AddParameter("@Sub", subcategory);
            add.AddParameter("@Name", std::string(p.common));
            add.AddParameter("@Botanical", std::string(p.botanical));
            add.ExecuteNonQuery();
            const std::string file = "plant" + std::to_string(p.id) + ".png";
            WritePicture(pictures / file, p.colour);
            CSqlCommand picture("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason)"
                                " values (@ID, @File, 1, 38)",
                                object);
            picture.AddParameter("@ID", p.id);
            picture.AddParameter("@File", file);
            picture.ExecuteNonQuery();
            const int pictureId = picture.GetIdentity();
            CSqlCommand price("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (@ID,"
                              " @Size, 1, 25)",
                              object);
            price.AddParameter("@ID", p.id);
            price.AddParameter("@Size", std::string(p.size));
            price.ExecuteNonQuery();
            cmd.ExecuteNonQuery("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (" +
                                std::to_string(folderId) + ", " + std::to_string(p.id) + ", " +
                                std::to_string(pictureId) + ")");
        }
    }
    static void WritePicture(const std::filesystem::path& path, Rgb c)
    {
        PfImage picture(kPictureWidth, kPictureHeight);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) {
                const bool inside = x >= kMargin && x < kPictureWidth - kMargin && y >= kMargin &&
                                    y < kPictureHeight - kMargin;
                picture.SetPixel(x, y, inside ? PfRgba::Opaque(c.r, c.g, c.b) : PfRgba::Opaque(255, 255, 255));
            }
        std::vector<uint8_t> png;
        ASSERT_TRUE(PfEncodePng(picture, png));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                     static_cast<std::streamsize>(png.size()));
    }
    void WriteProject()
    {
        CLumoraEngineDoc doc;
        CDocView view(&doc);
        doc.OnNewDocument();
        auto photo = PlainPhoto(kPageWidth, kPageHeight, kPhoto);
        view.SetBackgroundPicture(photo.get());
        doc.UpdatePageSize();
        ASSERT_EQ(view.m_projectDimension, kProjectDimension);
        // Saved by a program keeping one picture per catalogue picture: its
        // cache holds a picture already (of an object not on the page), so
        // the project opens with the cache in use.
        auto other = PfBitmap::Create(20, 20, PfPixelFormat::Rgb24);
        view.m_singleImage = 1;
        ASSERT_EQ(view.m_imageCache.AddImage(kUnplacedObject, other.get(), 1), 0);
        ASSERT_TRUE(doc.OnSaveDocument(project));
    }
    // The rows of text in a picture: runs of rows holding pixels far from
    // its background (its corner's colour); each with its ink's width.
    struct TextRow {
        int from, to, width;
    };
    static std::vector<TextRow> TextRows(const PfImage& shot)
    {
        std::vector<TextRow> rows;
        if (shot.Width() < 8 || shot.Height() < 8)
            return rows;
        const PfRgba bg = shot.Pixel(3, 3);
        const auto ink = [&](int x, int y) {
            const PfRgba p = shot.Pixel(x, y);
            return std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 200;
        };
        int from = -1, left = INT32_MAX, right = -1;
        for (int y = 2; y <= shot.Height() - 2; ++y) {
            bool any = false;
            for (int x = 2; y < shot.Height() - 2 && x < shot.Width() - 2; ++x)
                if (ink(x, y)) {
                    any = true;
                    left = std::min(left, x), right = std::max(right, x);
                }
            if (any && from < 0)
                from = y;
            else if (!any && from >= 0) {
                rows.push_back(TextRow{from, y, right - left + 1});
                from = -1, left = INT32_MAX, right = -1;
            }
        }
        return rows;
    }
};

} // namespace

TEST_F(PictavoPlacing, APlantIsPlacedDraggedUndoneAndSavedWithItsCataloguePicture)
{
    ASSERT_NO_FATAL_FAILURE(Start({project}));
    ASSERT_TRUE(input.MoveTo(main, 500, 150)) << input.Error();
    // The page: where the photo shows and its scale.
    PfImage shot;
    PfXRect page{0, 0, 0, 0};
    std::optional<PfXRect> star;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        star = FindFavoritesTab(shot);
        page = Extent(shot, kPhoto, PfXRect{0, 0, shot.Width(), star ? star->y : shot.Height() / 2}, 4);
        return star && page.width > 100;
    }, 30000)) << "the photo or the content explorer does not show";
    input.KeepScreenshot(main, "placing-started.png");
    // The pane's edge dragged up, so that a row of thumbnails has room.
    const int edge = star->y - 31;
    ASSERT_TRUE(input.Drag(main, 500, edge, 500, edge - 200, 1, 20)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 500, 100)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        star = FindFavoritesTab(shot);
        page = Extent(shot, kPhoto, PfXRect{0, 0, shot.Width(), star ? star->y : shot.Height() / 2}, 4);
        return star && star->y < edge - 100 && page.width > 100;
    }, 10000)) << "the pane did not grow";
    const double zoom = page.width / static_cast<double>(kPageWidth);
    const PfXRect pane{0, star->y + kIconSize + 12, shot.Width(), shot.Height() - 24 - star->y - kIconSize - 12};
    std::vector<std::optional<std::pair<int, int>>> thumb;
    ASSERT_TRUE(SteadyPatches({kPlants[0].colour, kPlants[1].colour}, pane, &thumb, 20000))
        << "the favourites show no thumbnails of the two plants where they stay";
    input.KeepScreenshot(main, "placing-opened.png");

    // A click on the first thumbnail: its tip, eight lines from "Common: Red
    // Maple" to "PictureIndex: 1", whose first and seventh lines are as wide
    // as the common name's and the object id's lines in proportion.
    PfXWindow tip = 0;
    {
        // Apart from the last click, so that no double click is read.
        ::usleep(kPastDoubleClickUs);
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(input.Click(main, thumb[0]->first, thumb[0]->second)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w) &&
                    input.Geometry(w).height > 40)
                    tip = w;
            return tip != 0;
        }, 10000)) << "a click on the thumbnail shows no tip";
        // The tip drawn whole: its lines, the same in two pictures one
        // after the other.
        PfImage inTip, lastTip;
        std::vector<TextRow> rows;
        input.WaitFor([&] {
            inTip = input.Capture(tip);
            rows = TextRows(inTip);
            const bool drawn = !inTip.IsEmpty() && inTip == lastTip && rows.size() == 8;
            lastTip = inTip;
            return drawn;
        }, 20000);
        input.KeepScreenshot(tip, "placing-tip.png");
        ASSERT_EQ(rows.size(), 8u) << "the tip's lines";
        // The common name's line and the object id's line, told by their
        // widths against each other as Pango lays them out apart from the program.
        const double want = InkWidth("Common: Red Maple") / InkWidth("Object ID: 501");
        EXPECT_NEAR(rows[0].width / static_cast<double>(rows[6].width), want, want * 0.08)
            << "the first line is not \"Common: Red Maple\" beside a seventh \"Object ID: 501\"";
        const double index = InkWidth("PictureIndex: 1") / InkWidth("Object ID: 501");
        EXPECT_NEAR(rows[7].width / static_cast<double>(rows[6].width), index, index * 0.08);
        // The lines read: each line's ink laid on the ink Pango draws of its
        // text, at the size that draws the last line most alike. The first
        // and seventh lines match their own text closer than any near miss
        // (another plant's name, a letter or a digit changed).
        const PfRgba background = inTip.Pixel(3, 3);
        const auto lineInk = [&](const TextRow& row) {
            return Cropped(inTip.Width(), row.to - row.from, [&](int x, int y) {
                const PfRgba p = inTip.Pixel(x, row.from + y);
                return x >= 2 && x < inTip.Width() - 2 &&
                       std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) >
                           3 * 128;
            });
        };
        double em = 0, best = 2;
        int hinting = 0;
        const Ink last = lineInk(rows[7]);
        for (int style = CAIRO_HINT_STYLE_NONE; style <= CAIRO_HINT_STYLE_FULL; ++style)
            for (double px = 8; px <= 24; px += 0.125)
                if (const double u = Unlike(last, DrawnInk("PictureIndex: 1", px, style)); u < best)
                    best = u, em = px, hinting = style;
        ASSERT_LT(best, 0.15) << "the last line does not read \"PictureIndex: 1\" at any size";
        struct Reading {
            int row;
            const char* text;
            std::vector<const char*> misses;
        };
        const Reading readings[] = {
            {0, "Common: Red Maple", {"Common: Blue Spruce", "Common: Red Mople", "Common: Red Maples", "Common: Rod Maple"}},
            {6, "Object ID: 501", {"Object ID: 502", "Object ID: 507", "Object ID: 581", "Object ID: 5010"}},
        };
        for (const Reading& reading : readings) {
            const Ink line = lineInk(rows[static_cast<size_t>(reading.row)]);
            const double own = Unlike(line, DrawnInk(reading.text, em, hinting));
            EXPECT_LT(own, 0.15) << "line " << reading.row << " does not read \"" << reading.text << "\"";
            for (const char* miss : reading.misses)
                EXPECT_LT(own, Unlike(line, DrawnInk(miss, em, hinting)))
                    << "line " << reading.row << " reads \"" << miss << "\" as well as \"" << reading.text << "\"";
        }
        input.KeepScreenshot(main, "placing-tip-over-window.png");
    }
    // The pointer leaving the list closes the tip, as a person's hand does
    // on its way to the next thumbnail.
    ASSERT_TRUE(input.MoveTo(main, page.x + page.width / 2, page.y + page.height / 2)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(tip); }, 10000)) << "the tip stays when the pointer leaves";

    const std::pair<int, int> sizeA = RealSize(kPictureWidth - 2 * kMargin, kPictureHeight - 2 * kMargin, 10.0f);
    const std::pair<int, int> sizeB = RealSize(kPictureWidth - 2 * kMargin, kPictureHeight - 2 * kMargin, 6.0f);
    // A double click on the second thumbnail: at the page's top-left corner.
    // Apart from the last click or drag, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.DoubleClick(main, thumb[1]->first, thumb[1]->second)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PfXRect second{0, 0, 0, 0};
    EXPECT_TRUE(input.WaitFor([&] {
        second = Extent(input.Capture(main), kPlants[1].colour, page);
        return second.width >= sizeB.first * zoom - 2;
    }, 10000)) << "the double click placed nothing";
    input.KeepScreenshot(main, "placing-double-clicked.png");
    EXPECT_NEAR(second.x, page.x, 1.5);
    EXPECT_NEAR(second.y, page.y, 1.5);
    EXPECT_NEAR(second.width, sizeB.first * zoom, 2.0);

    // The keys are the project window's while the focus stays in the
    // content explorer: Ctrl+Z takes the placed plant away at once, and a
    // second double click places it again.
    ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return Extent(input.Capture(main), kPlants[1].colour, page).width == 0; },
                              10000))
        << "Ctrl+Z typed in the content explorer did not undo the placing";
    input.KeepScreenshot(main, "placing-double-click-undone.png");
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.DoubleClick(main, thumb[1]->first, thumb[1]->second)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] {
        second = Extent(input.Capture(main), kPlants[1].colour, page);
        return second.width >= sizeB.first * zoom - 2;
    }, 10000)) << "the second double click placed nothing";

    // A drag from the first thumbnail to the photo: cropped, at its real
    // size, its bottom centre on the drop point.
    const int dropX = page.x + page.width / 2, dropY = page.y + page.height * 3 / 4;
    // Apart from the last click or drag, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, thumb[0]->first, thumb[0]->second, dropX, dropY, 1, 25)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PfXRect placed{0, 0, 0, 0};
    EXPECT_TRUE(input.WaitFor([&] {
        // Once the dragged picture has gone and the placed one shows.
        placed = Extent(input.Capture(main), kPlants[0].colour, page);
        return placed.width >= sizeA.first * zoom - 2;
    }, 10000)) << "the drop placed nothing on the photo";
    input.KeepScreenshot(main, "placing-dropped.png");
    EXPECT_NEAR(placed.width, sizeA.first * zoom, 2.0);
    EXPECT_NEAR(placed.height, sizeA.second * zoom, 2.0);
    EXPECT_NEAR(placed.x + placed.width / 2.0, dropX, 1.0);
    EXPECT_NEAR(placed.y + placed.height, dropY, 1.0);

    // A drag moves the first; Ctrl+Z undoes the move, Ctrl+Z again its
    // placing.
    constexpr int kDx = -150, kDy = -60;
    const int midX = placed.x + placed.width / 2, midY = placed.y + placed.height / 2;
    // Apart from the last click or drag, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, midX, midY, midX + kDx, midY + kDy, 1, 20)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PfXRect moved{0, 0, 0, 0};
    EXPECT_TRUE(input.WaitFor([&] {
        moved = Extent(input.Capture(main), kPlants[0].colour, page);
        return std::abs(moved.x - (placed.x + kDx)) <= 2;
    }, 10000)) << "the drag did not move the plant";
    input.KeepScreenshot(main, "placing-moved.png");
    ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] {
        const PfXRect back = Extent(input.Capture(main), kPlants[0].colour, page);
        return std::abs(back.x - placed.x) <= 1 && std::abs(back.y - placed.y) <= 1;
    }, 10000)) << "Ctrl+Z did not undo the move";
    ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return Extent(input.Capture(main), kPlants[0].colour, page).width == 0; },
                              10000))
        << "the second Ctrl+Z did not take the dropped plant away";
    EXPECT_GT(Extent(input.Capture(main), kPlants[1].colour, page).width, 20) << "the second plant went too";
    input.KeepScreenshot(main, "placing-undone.png");

    // Dropped again at the same point, then saved.
    // Apart from the last click or drag, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, thumb[0]->first, thumb[0]->second, dropX, dropY, 1, 25)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] {
        const PfXRect again = Extent(input.Capture(main), kPlants[0].colour, page);
        return again.width >= sizeA.first * zoom - 2 && std::abs(again.x - placed.x) <= 1;
    }, 10000)) << "the plant was not placed again where it was dropped";
    const auto writtenAt = std::filesystem::last_write_time(project);
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(project) != writtenAt; }, 10000))
        << "Ctrl+S wrote nothing";
    // The save has ended once the program's loop answers again.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    input.KeepScreenshot(main, "placing-saved.png");

    // Read back: both, with their ids, picture index and bounds, drawn from
    // the view's picture cache.
    CLumoraEngineDoc saved;
    CDocView savedView(&saved);
    ASSERT_TRUE(saved.OnOpenDocument(project)) << "the saved project does not open";
    ASSERT_EQ(saved.GetComponents().size(), 2u);
    // The second plant was placed first and stayed; the first was dropped again.
    const CLumoraComponent* b = saved.GetComponents()[0];
    const CLumoraComponent* a = saved.GetComponents()[1];
    EXPECT_EQ(a->m_objectData.ObjectID, kPlants[0].id);
    EXPECT_EQ(a->m_objectData.CommonName, kPlants[0].common);
    EXPECT_EQ(a->m_nPictureIndex, 1);
    EXPECT_EQ(a->m_rect.right - a->m_rect.left, sizeA.first);
    EXPECT_EQ(a->m_rect.bottom - a->m_rect.top, sizeA.second);
    const double pageDropX = (dropX - page.x) / zoom, pageDropY = (dropY - page.y) / zoom;
    // Within a pixel of the screen, in page units.
    const double onePixel = std::max(1.0, 1.0 / zoom);
    EXPECT_NEAR((a->m_rect.left + a->m_rect.right) / 2.0, pageDropX, onePixel);
    EXPECT_NEAR(a->m_rect.bottom, pageDropY, onePixel);
    EXPECT_EQ(b->m_objectData.ObjectID, kPlants[1].id);
    EXPECT_EQ(b->m_nPictureIndex, 1);
    EXPECT_EQ(b->m_rect.left, 0);
    EXPECT_EQ(b->m_rect.top, 0);
    EXPECT_EQ(b->m_rect.right, sizeB.first);
    EXPECT_EQ(b->m_rect.bottom, sizeB.second);
    EXPECT_EQ(savedView.m_singleImage, 1);
    EXPECT_EQ(savedView.m_imageCache.GetSize(), 3);
    for (const Plant& p : kPlants) {
        const PfBitmap* cached = savedView.m_imageCache.FindImage(p.id, 1);
        ASSERT_NE(cached, nullptr) << p.common << " is not in the saved picture cache";
        EXPECT_EQ(cached->Width(), kPictureWidth - 2 * kMargin) << "the cached picture is cropped";
        const PfColor c = cached->GetPixel(5, 5);
        EXPECT_TRUE(Near(PfRgba::Opaque(c.R(), c.G(), c.B()), p.colour, 2));
    }
    EXPECT_EQ(a->GetPicture(), nullptr);
    EXPECT_EQ(b->GetPicture(), nullptr);
    // Drawn from the cache: the page of the project read back shows each
    // plant's colour amid its bounds and the photo beside them.
    const std::unique_ptr<PfBitmap> drawn = savedView.RenderPage(
        0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{kLumoraUnset, kLumoraUnset}, false, false);
    ASSERT_NE(drawn, nullptr) << "the project read back does not draw";
    const auto colourAt = [&](int x, int y) {
        const PfColor c = drawn->GetPixel(x, y);
        return PfRgba::Opaque(c.R(), c.G(), c.B());
    };
    for (const auto& [component, plant] : {std::pair{a, kPlants[0]}, std::pair{b, kPlants[1]}}) {
        const tagRECT& r = component->m_rect;
        EXPECT_TRUE(Near(colourAt((r.left + r.right) / 2, (r.top + r.bottom) / 2), plant.colour, 2))
            << plant.common << " is not drawn where it lies";
    }
    EXPECT_TRUE(Near(colourAt(kPageWidth - 5, kPageHeight - 5), kPhoto, 2)) << "the photo is not drawn";
}
