// The built image editor on a catalogue holding one light with its picture
// and a project with a photo, driven by real input only: Draw > Polygon and
// five clicks fill a polygon; Draw > Text, a click, typed "Rose bed" and OK
// show a text in its fitted box; a double click on the light's thumbnail
// places the light with its pool; drags of its handles 13 and 10 aim it; a
// click and a Ctrl+click select polygon and text, Edit > Group groups them
// and a drag moves both; Ctrl+Z undoes each step in turn, Edit > Redo does
// each again, Ctrl+S saves; the project reopened and saved again keeps its
// bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraGroup.h"
#include "photo/document/CLumoraPoly.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/tests/PictavoCatalogueFixture.h"
#include "photo/tests/PictavoTestProject.h"
#include "photo/view/CDocView.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfTextLayout.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CSql.h"

namespace {

// The time after a click that keeps the next one from making a double click.
constexpr useconds_t kPastDoubleClickUs = 800 * 1000;
constexpr int kPageWidth = 800, kPageHeight = 600;
const Rgb kPhoto{110, 150, 90};
// The light's picture: one colour, no margin to crop.
constexpr int kLightId = 601;
constexpr int kLightWidth = 60, kLightHeight = 80;
const Rgb kLightColour{240, 190, 30};
// A new polygon is filled with the fill colour of a program without
// preferences: black.
const Rgb kPolygonFill{0, 0, 0};
// A new text is drawn near-white.
const Rgb kTextColour{255, 247, 255};
constexpr int kLightingCategory = 8;

struct PagePoint {
    double x, y;
};

// The polygon's corners and the text's point, in page units, away from the
// light at the page's top-left corner and from its pool.
constexpr PagePoint kCorners[] = {{320, 60}, {520, 80}, {500, 230}, {340, 200}};
constexpr PagePoint kTextAt{560, 60};
// A point of the photo no component covers, before or after the moves.
constexpr PagePoint kEmpty{760, 270};

// Twice the signed area of a closed figure (the shoelace formula).
double Shoelace(const std::vector<PagePoint>& p)
{
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const PagePoint& a = p[i];
        const PagePoint& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class PictavoComponents : public PictavoCatalogueTest {
protected:
    PictavoComponents() : PictavoCatalogueTest("pictavo-components") {}

    void SetUp() override
    {
        PictavoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        // The platform tests' pinned fonts, Liberation Sans as Arial, for the
        // program started here and for the measures taken here.
        const char* root = std::getenv("VERDIGO_TEST_ROOT");
        const std::filesystem::path conf =
            std::filesystem::path(root ? root : VERDIGO_SOURCE_ROOT) / "platform/tests/data/fonts.conf";
        ASSERT_TRUE(std::filesystem::exists(conf)) << conf;
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(MakeCatalogue());
        ASSERT_NO_FATAL_FAILURE(WriteProject());
    }
    // One light in the lighting category, in the favourites folder.
    void MakeCatalogue()
    {
        const std::filesystem::path pictures = folder.Path() / "pictures";
        CSqlConnection object = MakeEmptyCatalogue();
        CSqlCommand cmd(object);
        cmd.ExecuteNonQuery("insert into Categories (CategoryID, Category) values (" +
                            std::to_string(kLightingCategory) + ", 'Lighting')");
        CSqlCommand sub("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath,"
                        " PlannerSLB) values (@Category, 'Path Lights', 0, @Folder, '')",
                        object);
        sub.AddParameter("@Category", kLightingCategory);
        sub.AddParameter("@Folder", pictures.string() + "/");
        sub.ExecuteNonQuery();
        const int subcategory = sub.GetIdentity();
        CSqlDataReader folders = CSqlCommand("select FolderID from Favorites", object).ExecuteQuery();
        ASSERT_TRUE(folders.Read()) << "no favourites folder";
        const int folderId = folders.GetInt32(0);
        CSqlCommand add("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (@ID, @Sub,"
                        " 'Path Light', '')",
                        object);
        add.AddParameter("@ID", kLightId);
        add.AddParameter("@Sub", subcategory);
        add.ExecuteNonQuery();
        const std::string file = "light" + std::to_string(kLightId) + ".png";
        PfImage picture(kLightWidth, kLightHeight);
        for (int y = 0; y < kLightHeight; ++y)
            for (int x = 0; x < kLightWidth; ++x)
                picture.SetPixel(x, y, PfRgba::Opaque(kLightColour.r, kLightColour.g, kLightColour.b));
        std::vector<uint8_t> png;
        ASSERT_TRUE(PfEncodePng(picture, png));
        std::ofstream(pictures / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        CSqlCommand pic("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason) values (@ID,"
                        " @File, 1, 38)",
                        object);
        pic.AddParameter("@ID", kLightId);
        pic.AddParameter("@File", file);
        pic.ExecuteNonQuery();
        const int pictureId = pic.GetIdentity();
        cmd.ExecuteNonQuery("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (" +
                            std::to_string(folderId) + ", " + std::to_string(kLightId) + ", " +
                            std::to_string(pictureId) + ")");
    }
    void WriteProject()
    {
        ASSERT_TRUE(WritePictavoPhotoProject(project, *PlainPhoto(kPageWidth, kPageHeight, kPhoto)));
    }

    // Where a page point shows on the screen, and back.
    int ScreenX(double x) const { return page.x + static_cast<int>(std::lround(x * zoom)); }
    int ScreenY(double y) const { return page.y + static_cast<int>(std::lround(y * zoom)); }
    double PageX(int x) const { return (x - page.x) / zoom; }
    double PageY(int y) const { return (y - page.y) / zoom; }

    // The page's pixels on the screen now.
    PfImage PageShot()
    {
        const PfImage shot = input.Capture(main);
        PfImage out(page.width, page.height);
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x)
                out.SetPixel(x, y, shot.Pixel(page.x + x, page.y + y));
        return out;
    }
    // How many pixels of the page differ between two pictures of it.
    static int Differing(const PfImage& a, const PfImage& b)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return a.Width() * a.Height() + 1;
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const PfRgba p = a.Pixel(x, y), q = b.Pixel(x, y);
                n += p.r != q.r || p.g != q.g || p.b != q.b;
            }
        return n;
    }
    // Waits until the page shows what it showed in want (no pixel apart).
    bool PageShows(const PfImage& want, int* differing)
    {
        return input.WaitFor([&] { return (*differing = Differing(PageShot(), want)) == 0; }, 10000);
    }
    // Waits until the page no longer shows what it showed in was, then
    // until it stays the same; the picture it settled on.
    PfImage PageChangedFrom(const PfImage& was)
    {
        input.WaitFor([&] { return Differing(PageShot(), was) != 0; }, 10000);
        return Settled();
    }
    // Waits until the page stays the same; the picture it settled on.
    PfImage Settled()
    {
        PfImage settled = PageShot(), now;
        input.WaitFor([&] {
            // The page stands still when it shows the same after this long.
            ::usleep(300 * 1000);
            now = PageShot();
            const bool same = Differing(now, settled) == 0;
            settled = now;
            return same;
        }, 10000);
        return settled;
    }
    // A click on the photo away from every component empties the selection:
    // the page as it shows without handles. Undo and redo do not restore a
    // selection, so the page is compared without one.
    PfImage Unselected()
    {
        // Apart from the last click, so that no double click is read.
        ::usleep(kPastDoubleClickUs);
        EXPECT_TRUE(input.Click(main, ScreenX(kEmpty.x), ScreenY(kEmpty.y))) << input.Error();
        EXPECT_TRUE(input.Sync(main)) << input.Error();
        EXPECT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
        return Settled();
    }
    // Drops a menu by its Alt key and chooses an item by its letter.
    void Choose(const char* menuKey, const char* itemKey)
    {
        ASSERT_TRUE(PictavoDropMenuByKey(input, main, menuKey));
        // The item's letter chooses it: the menu closes and the program
        // has done the item's command.
        ASSERT_TRUE(PictavoMenuKey(input, main, itemKey));
    }
    // A click with the pointer still first, so that no double click is seen.
    void ClickAt(int x, int y)
    {
        ::usleep(kPastDoubleClickUs);
        ASSERT_TRUE(input.Click(main, x, y)) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
    }
    // The page's colour count within a rectangle of the page on the screen.
    int CountIn(const PfImage& pageShot, Rgb colour, int tolerance = 8) const
    {
        int n = 0;
        for (int y = 0; y < pageShot.Height(); ++y)
            for (int x = 0; x < pageShot.Width(); ++x)
                n += Near(pageShot.Pixel(x, y), colour, tolerance);
        return n;
    }

    PfXRect page{0, 0, 0, 0};
    double zoom = 1;
};

} // namespace

TEST_F(PictavoComponents, PolygonTextAndLightAreDrawnAimedGroupedUndoneRedoneAndSaved)
{
    ASSERT_NO_FATAL_FAILURE(Start({project}));
    ASSERT_TRUE(input.MoveTo(main, 500, 150)) << input.Error();
    PfImage shot;
    std::optional<PfXRect> star;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        star = FindFavoritesTab(shot);
        page = Extent(shot, kPhoto, PfXRect{0, 0, shot.Width(), star ? star->y : shot.Height() / 2}, 4);
        return star && page.width > 100;
    }, 30000)) << "the photo or the content explorer does not show";
    // The pane's edge dragged up, so that a row of thumbnails has room.
    const int edge = star->y - 31;
    ASSERT_TRUE(input.Drag(main, 500, edge, 500, edge - 200, 1, 20)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        star = FindFavoritesTab(shot);
        page = Extent(shot, kPhoto, PfXRect{0, 0, shot.Width(), star ? star->y : shot.Height() / 2}, 4);
        return star && star->y < edge - 100 && page.width > 100;
    }, 10000)) << "the pane did not grow";
    input.KeepScreenshot(main, "components-started.png");
    zoom = page.width / static_cast<double>(kPageWidth);
    const PfXRect pane{0, star->y + kIconSize + 12, shot.Width(), shot.Height() - 24 - star->y - kIconSize - 12};
    std::vector<std::optional<std::pair<int, int>>> found;
    ASSERT_TRUE(SteadyPatches({kLightColour}, pane, &found, 20000))
        << "the favourites show no thumbnail of the light where it stays";
    const std::optional<std::pair<int, int>> thumb = found[0];
    input.KeepScreenshot(main, "components-opened.png");
    // The pictures of the page before each step, to compare its undoing with.
    std::vector<PfImage> before;
    before.push_back(PageShot());

    // Draw > Polygon, four clicks and a click on the first: a black figure
    // of the shoelace area at the zoom, within a pixel band along its edges.
    ASSERT_NO_FATAL_FAILURE(Choose("Alt+D", "y"));
    std::vector<PagePoint> clicked;
    for (const PagePoint& c : kCorners) {
        const int x = ScreenX(c.x), y = ScreenY(c.y);
        ASSERT_NO_FATAL_FAILURE(ClickAt(x, y));
        clicked.push_back(PagePoint{PageX(x), PageY(y)});
    }
    ASSERT_NO_FATAL_FAILURE(ClickAt(ScreenX(kCorners[0].x), ScreenY(kCorners[0].y)));
    PfImage polygon = PageChangedFrom(before.back());
    input.KeepScreenshot(main, "components-polygon.png");
    {
        double perimeter = 0;
        for (size_t i = 0; i < clicked.size(); ++i) {
            const PagePoint& a = clicked[i];
            const PagePoint& b = clicked[(i + 1) % clicked.size()];
            perimeter += std::hypot(b.x - a.x, b.y - a.y) * zoom;
        }
        const double area = Shoelace(clicked) * zoom * zoom;
        const int filled = CountIn(polygon, kPolygonFill, 40);
        EXPECT_NEAR(filled, area, perimeter + 8 * 49) << "the filled pixels are not the polygon's area";
    }

    // Draw > Text, a click, "Rose bed" typed and OK: near-white ink at the
    // point, as wide as the text laid out at 12 points (16 pixels an em).
    before.push_back(Unselected());
    ASSERT_NO_FATAL_FAILURE(Choose("Alt+D", "t"));
    ASSERT_NO_FATAL_FAILURE(ClickAt(ScreenX(kTextAt.x), ScreenY(kTextAt.y)));
    const PfXWindow dialog = input.WaitForWindow("Text", 10000);
    ASSERT_NE(dialog, 0u) << "the click showed no text dialog";
    ASSERT_TRUE(input.WaitFor([&] { return input.HasFocus(dialog); }, 20000)) << "the text dialog has no keyboard";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Type("Rose bed")) << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    input.KeepScreenshot(dialog, "components-text-dialog.png");
    ASSERT_TRUE(input.Key("Alt+O")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Text", 10000)) << "OK did not close the dialog";
    const PfImage text = PageChangedFrom(before.back());
    input.KeepScreenshot(main, "components-text.png");
    const PfXRect textInk = Extent(text, kTextColour, PfXRect{0, 0, text.Width(), text.Height()}, 30);
    ASSERT_GT(textInk.width, 0) << "the text does not show";
    EXPECT_NEAR(textInk.x, (kTextAt.x) * zoom, 6.0) << "the text is not at the click";
    EXPECT_NEAR(textInk.y, (kTextAt.y) * zoom, 12.0 * std::max(1.0, zoom)) << "the text is not at the click";
    {
        // Texts are drawn bold.
        PfTextLayout layout(PfTextLayout::Use::Measure, "Arial", true, false,
                            static_cast<int>(std::lround(16 * zoom)), "Rose bed");
        ASSERT_TRUE(layout.IsValid());
        PangoRectangle ink;
        pango_layout_get_extents(layout.Layout(), &ink, nullptr);
        EXPECT_NEAR(textInk.width, ink.width / double(PANGO_SCALE), 3.0) << "the text is not \"Rose bed\" at 12 points";
    }

    // A double click on the light's thumbnail: the light at the page's
    // top-left corner at its picture's size, selected with its pool's handles.
    before.push_back(Unselected());
    ASSERT_TRUE(input.MoveTo(main, thumb->first, thumb->second)) << input.Error();
    // Apart from the last click, so that it makes no triple click.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.DoubleClick(main, thumb->first, thumb->second)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
    const PfImage light = PageChangedFrom(before.back());
    input.KeepScreenshot(main, "components-light.png");
    const PfXRect lamp = Extent(light, kLightColour, PfXRect{0, 0, light.Width(), light.Height()});
    EXPECT_NEAR(lamp.x, 0, 1.5);
    EXPECT_NEAR(lamp.y, 0, 1.5);
    EXPECT_NEAR(lamp.width, kLightWidth * zoom, 2.0);
    EXPECT_NEAR(lamp.height, kLightHeight * zoom, 2.0);
    // The pool of a w x h light at the corner: its corners one width beyond
    // each side from 80 % of the height to half a height below the foot,
    // the bright spot halfway between them.
    const PagePoint pool[4] = {{-kLightWidth, 0.8 * kLightHeight},
                               {2.0 * kLightWidth, 0.8 * kLightHeight},
                               {2.0 * kLightWidth, 1.5 * kLightHeight},
                               {-kLightWidth, 1.5 * kLightHeight}};
    const PagePoint spot{(pool[0].x + pool[1].x) / 2, (pool[0].y + pool[2].y) / 2};

    // Handle 13 dragged: the bright spot aimed; then handle 10 (the pool's
    // second point).
    struct Aim {
        PagePoint from;
        int dx, dy;
        const char* shotName;
    };
    const Aim aims[] = {{spot, 50, 40, "components-aimed-spot.png"}, {pool[1], 60, -30, "components-aimed-pool.png"}};
    PagePoint aimed[2];
    for (int i = 0; i < 2; ++i) {
        const Aim& a = aims[i];
        before.push_back(Unselected());
        // A click on the light selects it, showing its handles.
        ASSERT_NO_FATAL_FAILURE(ClickAt(ScreenX(kLightWidth / 2.0), ScreenY(kLightHeight / 2.0)));
        ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
        Settled();
        const int x = ScreenX(a.from.x), y = ScreenY(a.from.y);
        // Apart from the last click, so that the drag's press makes no double click.
        ::usleep(kPastDoubleClickUs);
        ASSERT_TRUE(input.Drag(main, x, y, x + a.dx, y + a.dy, 1, 20)) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
        PageChangedFrom(before.back());
        input.KeepScreenshot(main, a.shotName);
        aimed[i] = PagePoint{a.from.x + a.dx / zoom, a.from.y + a.dy / zoom};
    }

    // A click on the polygon, a Ctrl+click on the text (Ctrl adds to the
    // selection; Shift only keeps it for a net), Edit > Group, and a
    // drag from the polygon moves both.
    const PagePoint inside{(kCorners[0].x + kCorners[2].x) / 2, (kCorners[0].y + kCorners[2].y) / 2};
    before.push_back(Unselected());
    ASSERT_NO_FATAL_FAILURE(ClickAt(ScreenX(inside.x), ScreenY(inside.y)));
    const PfImage oneSelected = PageChangedFrom(before.back());
    // Apart from the last click, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    const int textX = page.x + textInk.x + textInk.width / 2, textY = page.y + textInk.y + textInk.height / 2;
    ASSERT_TRUE(input.KeyDown("Ctrl")) << input.Error();
    ASSERT_TRUE(input.Click(main, textX, textY)) << input.Error();
    ASSERT_TRUE(input.KeyUp("Ctrl")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
    const PfImage twoSelected = PageChangedFrom(oneSelected);
    input.KeepScreenshot(main, "components-two-selected.png");
    ASSERT_NO_FATAL_FAILURE(Choose("Alt+E", "o"));
    PageChangedFrom(twoSelected);
    input.KeepScreenshot(main, "components-grouped.png");
    constexpr int kMoveX = -120, kMoveY = 40;
    before.push_back(Unselected());
    // Apart from the last click, so that the drag's press makes no double click.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, ScreenX(inside.x), ScreenY(inside.y), ScreenX(inside.x) + kMoveX,
                           ScreenY(inside.y) + kMoveY, 1, 20))
        << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
    const PfImage moved = PageChangedFrom(before.back());
    input.KeepScreenshot(main, "components-moved.png");
    const PfXRect movedInk = Extent(moved, kTextColour, PfXRect{0, 0, moved.Width(), moved.Height()}, 30);
    EXPECT_NEAR(movedInk.x - textInk.x, kMoveX, 2.0) << "the text did not move with the polygon";
    EXPECT_NEAR(movedInk.y - textInk.y, kMoveY, 2.0) << "the text did not move with the polygon";
    const PfImage done = Unselected();

    // Ctrl+Z undoes each step in turn: each time the page shows what it
    // showed before that step.
    const char* steps[] = {"the polygon", "the text", "the light", "the bright spot's aim", "the pool's aim",
                           "the group", "the move"};
    ASSERT_EQ(before.size(), std::size(steps));
    for (size_t i = before.size(); i-- > 0;) {
        ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        Unselected();
        int differing = 0;
        EXPECT_TRUE(PageShows(before[i], &differing))
            << "Ctrl+Z did not undo " << steps[i] << ": " << differing << " pixels differ";
        input.KeepScreenshot(main, "components-undone-" + std::to_string(i) + ".png");
    }
    // Edit > Redo does each again.
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(Choose("Alt+E", "r"));
        Unselected();
        const PfImage want = i + 1 < before.size() ? before[i + 1] : done;
        int differing = 0;
        EXPECT_TRUE(PageShows(want, &differing))
            << "Edit > Redo did not do " << steps[i] << " again: " << differing << " pixels differ";
    }
    input.KeepScreenshot(main, "components-redone.png");

    // Ctrl+S saves.
    const auto writtenAt = std::filesystem::last_write_time(project);
    // A second on, so that the file's time tells the save apart from the
    // last write on a file system that keeps whole seconds.
    ::sleep(1);
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(project) != writtenAt; }, 10000))
        << "Ctrl+S wrote nothing";
    // The save has ended once the program's loop answers again.
    ASSERT_TRUE(input.Sync(main)) << input.Error();

    // The project read back: a polygon of the clicked corners moved by the
    // drag, a text "Rose bed" moved with it, both in one group, and the light
    // with its pool aimed by the drags.
    {
        CLumoraEngineDoc saved;
        CDocView savedView(&saved);
        ASSERT_TRUE(saved.OnOpenDocument(project)) << "the saved project does not open";
        const CLumoraPoly* poly = nullptr;
        const CLumoraText* label = nullptr;
        const CLumoraLight* lamp = nullptr;
        const CLumoraGroup* group = nullptr;
        for (const CLumoraComponent* c : saved.GetComponents()) {
            if (auto* p = dynamic_cast<const CLumoraPoly*>(c))
                poly = p;
            else if (auto* t = dynamic_cast<const CLumoraText*>(c))
                label = t;
            else if (auto* l = dynamic_cast<const CLumoraLight*>(c))
                lamp = l;
            else if (auto* g = dynamic_cast<const CLumoraGroup*>(c))
                group = g;
        }
        ASSERT_NE(poly, nullptr) << "no polygon saved";
        ASSERT_NE(label, nullptr) << "no text saved";
        ASSERT_NE(lamp, nullptr) << "no light saved";
        ASSERT_NE(group, nullptr) << "no group saved";
        EXPECT_EQ(saved.GetComponents().size(), 4u);
        const double onePixel = 1.5 / std::min(1.0, zoom) + 1;
        ASSERT_EQ(poly->m_points.size(), clicked.size());
        for (size_t i = 0; i < clicked.size(); ++i) {
            EXPECT_NEAR(poly->m_points[i].x, clicked[i].x + kMoveX / zoom, onePixel) << "corner " << i;
            EXPECT_NEAR(poly->m_points[i].y, clicked[i].y + kMoveY / zoom, onePixel) << "corner " << i;
        }
        EXPECT_EQ(label->m_strText, "Rose bed");
        ASSERT_EQ(group->GetMembers().size(), 2u);
        EXPECT_NE(std::find(group->GetMembers().begin(), group->GetMembers().end(), poly), group->GetMembers().end());
        EXPECT_NE(std::find(group->GetMembers().begin(), group->GetMembers().end(), label), group->GetMembers().end());
        // The text's box on the screen holds its ink where it was moved to.
        const tagRECT& box = label->m_rect;
        EXPECT_LE(box.left * zoom, movedInk.x + 1);
        EXPECT_LE(box.top * zoom, movedInk.y + 1);
        EXPECT_GE(box.right * zoom, movedInk.x + movedInk.width - 1);
        EXPECT_GE(box.bottom * zoom, movedInk.y + movedInk.height - 1);
        EXPECT_EQ(lamp->m_objectData.ObjectID, kLightId);
        EXPECT_EQ(lamp->m_rect.left, 0);
        EXPECT_EQ(lamp->m_rect.top, 0);
        EXPECT_EQ(lamp->m_rect.right, kLightWidth);
        EXPECT_EQ(lamp->m_rect.bottom, kLightHeight);
        ASSERT_EQ(lamp->m_points.size(), 4u);
        const PagePoint want[4] = {pool[0], aimed[1], pool[2], pool[3]};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(lamp->m_points[static_cast<size_t>(i)].x, want[i].x, i == 1 ? onePixel : 0.5) << "pool point " << i + 1;
            EXPECT_NEAR(lamp->m_points[static_cast<size_t>(i)].y, want[i].y, i == 1 ? onePixel : 0.5) << "pool point " << i + 1;
        }
        EXPECT_NEAR(lamp->m_ptBrightSpot.x, aimed[0].x, onePixel);
        EXPECT_NEAR(lamp->m_ptBrightSpot.y, aimed[0].y, onePixel);
    }

    // Reopened, a second save gives the same bytes. A project that has not
    // changed since it was opened is not written again, so the selection is
    // nudged and the nudge undone first.
    const std::vector<uint8_t> first = Bytes(project);
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    ASSERT_TRUE(WaitForEnd(20000)) << "the program did not end";
    ASSERT_NO_FATAL_FAILURE(Start({project}));
    ASSERT_TRUE(input.WaitFor([&] { return Extent(input.Capture(main), kLightColour, PfXRect{0, 0, 2000, 2000}).width > 0; },
                              20000))
        << "the reopened project does not show the light";
    input.KeepScreenshot(main, "components-reopened.png");
    // The group dragged away and back by the same distance.
    const int groupX = ScreenX(inside.x + kMoveX / zoom), groupY = ScreenY(inside.y + kMoveY / zoom);
    const PfImage reopened = Settled();
    // Apart from the last click, so that the drag's press makes no double click.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, groupX, groupY, groupX + 40, groupY, 1, 10)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PageChangedFrom(reopened);
    // Apart from the last drag, so that the next press makes no double click.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Drag(main, groupX + 40, groupY, groupX, groupY, 1, 10)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 700, 5)) << input.Error();
    Settled();
    input.KeepScreenshot(main, "components-reopened-moved-back.png");
    const auto savedAt = std::filesystem::last_write_time(project);
    // A second on, so that the file's time tells the save apart from the
    // last write on a file system that keeps whole seconds.
    ::sleep(1);
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(project) != savedAt; }, 10000))
        << "Ctrl+S on the reopened project wrote nothing";
    // The save has ended once the program's loop answers again.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(Bytes(project) == first) << "the second save differs from the first";
}
