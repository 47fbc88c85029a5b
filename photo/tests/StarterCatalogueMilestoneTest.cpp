// The image editor's first start on an empty home, as a new user meets it:
// the built program on fresh user folders with no catalogue of the test's,
// so that it works with the starter catalogue it installs itself, started
// on a project holding only the user's photo, driven by real input only.
// Past the zone picker, the content explorer's Plants tab and its title
// menu's Trees > Deciduous Trees show one thumbnail for every deciduous tree
// of the tables, in name order, each in its tree's foliage colour. The
// first dragged onto the photo shows its picture there: its handles' box
// at the size the placing rule gives the picture as ImageMagick crops it
// and the tree's default size, bottom centre on the drop point, filled with
// the picture's pixels in the foliage colour, the photo showing through
// its transparent parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "photo/document/CLumoraShapes.h"
#include "photo/tests/PictavoCatalogueFixture.h"
#include "photo/tests/PictavoTestProject.h"
#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXZonePicker.h"

namespace {

const char* const kMainTitle = "Verdigo Image Editor";
// The tab pictures as the program has them: eleven, in tab order; the
// plants' tab the second.
constexpr int kTabs = 11;
constexpr int kPlantsTab = 1;
// The subcategory the title menu's first entries choose.
constexpr int kDeciduousTrees = 1;
// The user's photo: its size and colour, unlike any foliage.
constexpr int kPageWidth = 800, kPageHeight = 600;
const Rgb kPhoto{190, 214, 240};
// The project dimension of a view made without the preference (feet).
constexpr int kProjectDimension = 25;

Rgb HexColour(const std::string& hex)
{
    const unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// How many pixels of area lie within tolerance of colour.
int Count(const PfImage& shot, Rgb colour, const PfXRect& area, int tolerance)
{
    int n = 0;
    for (int y = std::max(0, area.y); y < std::min(shot.Height(), area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(shot.Width(), area.x + area.width); ++x)
            n += Near(shot.Pixel(x, y), colour, tolerance);
    return n;
}

// Whether a pixel is a colour rather than the page's white, a grey or a
// label's ink.
bool IsColour(const PfRgba& p)
{
    const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
    return high - low >= 40;
}

// The boxes of the patches of pixels within area that are of a kind:
// pixels joined when they lie within 3 pixels of each other.
std::vector<PfXRect> Patches(const PfImage& shot, const PfXRect& area, const std::function<bool(const PfRgba&)>& of)
{
    std::vector<PfXRect> patches;
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(shot.Width(), area.x + area.width), y1 = std::min(shot.Height(), area.y + area.height);
    if (x1 <= x0 || y1 <= y0)
        return patches;
    std::vector<char> seen(static_cast<size_t>(x1 - x0) * (y1 - y0), 0);
    auto at = [&](int x, int y) -> char& { return seen[static_cast<size_t>(y - y0) * (x1 - x0) + (x - x0)]; };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (at(x, y) || !of(shot.Pixel(x, y)))
                continue;
            int l = x, t = y, r = x, b = y;
            std::vector<std::pair<int, int>> pending{{x, y}};
            at(x, y) = 1;
            while (!pending.empty()) {
                const auto [px, py] = pending.back();
                pending.pop_back();
                l = std::min(l, px), r = std::max(r, px), t = std::min(t, py), b = std::max(b, py);
                for (int dy = -3; dy <= 3; ++dy)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (nx >= x0 && ny >= y0 && nx < x1 && ny < y1 && !at(nx, ny) && of(shot.Pixel(nx, ny))) {
                            at(nx, ny) = 1;
                            pending.emplace_back(nx, ny);
                        }
                    }
            }
            patches.push_back(PfXRect{l, t, r - l + 1, b - t + 1});
        }
    return patches;
}

// The green of a chosen component's handles, and whether a pixel lies
// within a handle's reach of one.
const Rgb kHandle{0, 255, 0};
bool NearHandle(const PfImage& shot, int x, int y)
{
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            if (Near(shot.Pixel(x + dx, y + dy), kHandle, 2))
                return true;
    return false;
}

// The box of the pixels of area that are not the photo's colour, those of
// the handles left out when asked.
PfXRect NotPhoto(const PfImage& shot, const PfXRect& area, bool withoutHandles)
{
    int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
    for (int y = std::max(0, area.y); y < std::min(shot.Height(), area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(shot.Width(), area.x + area.width); ++x)
            if (!Near(shot.Pixel(x, y), kPhoto, 6) && !(withoutHandles && NearHandle(shot, x, y)))
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    return r < 0 ? PfXRect{0, 0, 0, 0} : PfXRect{l, t, r - l + 1, b - t + 1};
}

// The box through the centres of the handles' green within area.
PfXRect HandleBox(const PfImage& shot, const PfXRect& area)
{
    std::vector<int> xs, ys;
    for (const PfXRect& h : Patches(shot, area, [](const PfRgba& p) { return Near(p, kHandle, 2); }))
        if (h.width >= 3 && h.width <= 12 && h.height >= 3 && h.height <= 12) {
            xs.push_back(h.x + h.width / 2);
            ys.push_back(h.y + h.height / 2);
        }
    if (xs.size() < 4)
        return PfXRect{0, 0, 0, 0};
    const auto [x0, x1] = std::minmax_element(xs.begin(), xs.end());
    const auto [y0, y1] = std::minmax_element(ys.begin(), ys.end());
    return PfXRect{*x0, *y0, *x1 - *x0, *y1 - *y0};
}

// The size of what a picture file draws, as ImageMagick reads it apart from
// the program: laid on white, cut to what is not white.
std::pair<int, int> DrawnSize(const std::filesystem::path& file)
{
    std::istringstream size(PfTestCommandOutput("convert '" + file.string()
                                                + "' -background white -alpha remove -alpha off -trim -format '%w %h' info:"));
    int w = 0, h = 0;
    size >> w >> h;
    return {w, h};
}

// A plant size in feet as the placing rule reads a size text: its leading
// number, inches when the text holds an inch mark, and no less than four.
float PlantSizeFeet(const std::string& text)
{
    float size = 0;
    std::from_chars(text.data(), text.data() + text.size(), size);
    if (text.find('"') != std::string::npos)
        size /= 12.0f;
    return size >= 4.0f ? size : 4.0f;
}

// The size the real-size rule gives a cropped picture of w x h with the
// plant size s (feet) on this page: f = ((page height / 1.25) s / dimension)
// 100 / h / 100 in single precision, at most 3; the sides scaled and cut;
// doubled while either is below 30.
std::pair<int, int> RealSize(int w, int h, float s)
{
    float f = ((static_cast<float>(kPageHeight) / 1.25f) * s / static_cast<float>(kProjectDimension)) * 100.0f /
              static_cast<float>(h) / 100.0f;
    f = std::min(f, 3.0f);
    int rw = static_cast<int>(static_cast<double>(w) * f), rh = static_cast<int>(static_cast<double>(h) * f);
    while (rw < 30 || rh < 30) {
        rw *= 2;
        rh *= 2;
    }
    return {rw, rh};
}

class PictavoStarterCatalogue : public PictavoFreshHomeTest {
protected:
    PictavoStarterCatalogue() : PictavoFreshHomeTest("pictavo-starter") {}

    void SetUp() override
    {
        PictavoFreshHomeTest::SetUp();
        if (HasFatalFailure())
            return;
        icons = PictavoTabIcons();
        ASSERT_EQ(icons.Width(), kTabs * kIconSize) << "the program's tab pictures";
        const std::filesystem::path tables = StarterTablesFolder(VERDIGO_SOURCE_ROOT);
        objects = ReadStarterRows(tables, "objects-*");
        prices = ReadStarterRows(tables, "prices-*");
        subcategories = ReadStarterRows(tables, "subcategories.tsv");
        ASSERT_FALSE(objects.empty()) << "no objects in " << tables;
    }

    // The user's photo as a project of its own, outside the user folders.
    void WriteProject()
    {
        std::filesystem::create_directories(folder.Path() / "photos");
        project = (folder.Path() / "photos" / "garden.vdp").string();
        int dimension = 0;
        ASSERT_TRUE(WritePictavoPhotoProject(project, *PlainPhoto(kPageWidth, kPageHeight, kPhoto), &dimension));
        ASSERT_EQ(dimension, kProjectDimension);
    }

    // The deciduous trees of the tables by name, as the page orders them
    // (without regard to case).
    std::vector<StarterTableRow> TreesByName() const
    {
        std::vector<StarterTableRow> trees = StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees));
        const auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return text;
        };
        std::stable_sort(trees.begin(), trees.end(), [&](const StarterTableRow& a, const StarterTableRow& b) {
            return lower(a["CommonName"]) < lower(b["CommonName"]);
        });
        return trees;
    }
    // The object's default size as the price table gives it.
    std::string DefaultSize(const StarterTableRow& object) const
    {
        for (const StarterTableRow& p : StarterRowsWhere(prices, "ObjectID", object["ObjectID"]))
            if (p["Default"] == "1")
                return p["SizeOrUnit"];
        return {};
    }
    // The folder of a subcategory's pictures as the tables name it.
    std::string SubcategoryFolder(int subcategory) const
    {
        for (const StarterTableRow& r : subcategories)
            if (r.Int("SubcategoryID") == subcategory)
                return r["ImageFolder"];
        return {};
    }
    // The default picture's file of an object, as the installed catalogue
    // names it.
    std::string PictureFile(int objectId) const
    {
        const std::string text = PfTestCommandOutput("sqlite3 '" + (Installed() / "Database" / "Verdigo-Object.mdb").string()
                                                     + "' 'select PictureFileName from Pictures where ObjectID = "
                                                     + std::to_string(objectId) + " and PictureIndex = 1'");
        return text.substr(0, text.find_first_of("\r\n"));
    }

    std::filesystem::path Installed() const
    {
        return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "Halvern" / "Verdigo";
    }

    PfImage icons;
    std::vector<StarterTableRow> objects, prices, subcategories;
    std::string project;
    PfXWindow main = 0;
};

TEST_F(PictavoStarterCatalogue, ThePlantsTabShowsTheStarterTreesAndOneIsPlacedOnThePhotoAtItsSize)
{
    ASSERT_NO_FATAL_FAILURE(WriteProject());
    ASSERT_FALSE(std::filesystem::exists(Installed() / "Database")) << "the empty home holds a catalogue";
    const PfStartedProgram started = PfStartProgram({VERDIGO_PICTAVO_PROGRAM, project});
    ASSERT_GT(started.pid, 0) << started.error;
    pid = started.pid;
    main = input.WaitForWindow(kMainTitle, 60000);
    ASSERT_NE(main, 0u) << input.Error();

    // The zone picker of a first start, passed by its OK.
    {
        std::string error;
        ASSERT_TRUE(PfXPassZonePicker(input, 60000, "starter-pictavo-zone-picker.png", error)) << error;
    }
    ASSERT_TRUE(input.Focus(main) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 500, 150)) << input.Error();
    PfImage shot;
    std::vector<PfXRect> tabs;
    PfXRect page{0, 0, 0, 0};
    const auto findTabs = [&] {
        shot = input.Capture(main);
        tabs.assign(kTabs, PfXRect{-1, -1, 0, 0});
        int found = 0;
        for (int tab = 0; tab < kTabs; ++tab)
            if (const auto at = PictavoFindTabIcon(icons, shot, tab, shot.Height() / 3)) {
                tabs[static_cast<size_t>(tab)] = *at;
                ++found;
            }
        page = Extent(shot, kPhoto, PfXRect{0, 0, shot.Width(), tabs[0].y >= 0 ? tabs[0].y : shot.Height() / 2}, 4);
        return found >= 9 && tabs[0].x >= 0 && tabs[kPlantsTab].x >= 0 && page.width > 100;
    };
    ASSERT_TRUE(input.WaitFor(findTabs, 60000)) << "the photo or the content explorer's tabs do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-pictavo-started.png")) << input.Error();

    // The pane's edge dragged up, so that a row of thumbnails has room.
    const int edge = tabs[0].y - 31;
    ASSERT_TRUE(input.Drag(main, 500, edge, 500, edge - 200, 1, 20) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 500, 100)) << input.Error();
    // The tabs are taken once they stand still: while the pane takes its
    // new height the strip may be drawn a row lower for a moment.
    PfXRect last{-1, -1, 0, 0};
    ASSERT_TRUE(input.WaitFor([&] {
        const bool grown = findTabs() && tabs[0].y < edge - 100;
        const PfXRect& plants = tabs[kPlantsTab];
        const bool still = grown && plants.x == last.x && plants.y == last.y;
        last = plants;
        return still;
    }, 20000)) << "the pane did not grow";

    // The Plants tab; its title menu's first category and subcategory.
    ASSERT_TRUE(PictavoChooseTab(input, main, tabs[kPlantsTab])) << "clicks on the Plants tab did not choose it";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(PictavoMenuKeys(input, main, 20, tabs[0].y + kIconSize + 17, {"Down", "Right", "Return"}));
    ASSERT_TRUE(input.MoveTo(main, 500, 100)) << input.Error();

    // One thumbnail for every deciduous tree of the tables, in name order
    // along the page as the labels under them stand: each a patch of the
    // picture's colours, most of all its tree's foliage.
    const std::vector<StarterTableRow> trees = TreesByName();
    ASSERT_FALSE(trees.empty());
    const PfXRect pane{0, tabs[0].y + kIconSize + 12, shot.Width(), shot.Height() - 24 - tabs[0].y - kIconSize - 12};
    std::vector<PfXRect> thumbnails;
    std::string unlike;
    const bool listed = input.WaitFor([&] {
        shot = input.Capture(main);
        thumbnails.clear();
        for (const PfXRect& r : Patches(shot, pane, IsColour))
            if (r.width >= 12 && r.height >= 20)
                thumbnails.push_back(r);
        std::sort(thumbnails.begin(), thumbnails.end(), [](const PfXRect& a, const PfXRect& b) {
            return a.y / 40 < b.y / 40 || (a.y / 40 == b.y / 40 && a.x < b.x);
        });
        if (thumbnails.size() != trees.size())
            return false;
        unlike.clear();
        for (size_t i = 0; i < trees.size(); ++i)
            if (Count(shot, HexColour(trees[i]["FoliageRGB"]), thumbnails[i], 40) < 10)
                unlike += trees[i]["CommonName"] + "; ";
        return unlike.empty();
    }, 30000);
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-pictavo-plants.png")) << input.Error();
    ASSERT_EQ(thumbnails.size(), trees.size()) << "the page shows " << thumbnails.size() << " thumbnails in colour for the "
                                               << trees.size() << " deciduous trees of the tables";
    ASSERT_TRUE(listed) << "thumbnails not in their tree's foliage colour: " << unlike;

    // The first tree dragged onto the photo: its picture there, cropped to
    // what it draws, bottom centre on the drop point, at the size the
    // placing rule gives its default size on this page.
    const StarterTableRow& tree = trees.front();
    const std::filesystem::path picture = Installed() / "Database" / "Images" / SubcategoryFolder(kDeciduousTrees)
                                          / PictureFile(tree.Int("ObjectID"));
    ASSERT_TRUE(std::filesystem::is_regular_file(picture)) << "no picture " << picture << " was installed";
    const std::pair<int, int> drawn = DrawnSize(picture);
    ASSERT_GT(drawn.first, 0) << "ImageMagick reads no size of " << picture;
    const std::pair<int, int> expected = RealSize(drawn.first, drawn.second, PlantSizeFeet(DefaultSize(tree)));
    const double zoom = page.width / static_cast<double>(kPageWidth);
    const int dropX = page.x + page.width / 2, dropY = page.y + std::min(page.height - 4, expected.second * 3 / 2);
    ASSERT_GT(dropY - expected.second * zoom, page.y) << "the photo shows too little of itself for the picture";
    // Apart from the last click, so that the drag's press makes no double click.
    ::usleep(kPictavoPastDoubleClickUs);
    const PfXRect& from = thumbnails.front();
    ASSERT_TRUE(input.Drag(main, from.x + from.width / 2, from.y + from.height / 2, dropX, dropY, 1, 25)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // The chosen picture's handles stand at its corners and the middles of
    // its sides: their centres give its box. What is not the photo lies
    // within that box, and reaches the box's sides but where a handle hides
    // them.
    PfXRect placed{0, 0, 0, 0}, ink{0, 0, 0, 0};
    const bool dropped = input.WaitFor([&] {
        shot = input.Capture(main);
        placed = HandleBox(shot, page);
        // What is not the photo around the box, a handle's reach out.
        ink = NotPhoto(shot, PfXRect{placed.x - 8, placed.y - 8, placed.width + 16, placed.height + 16}, true);
        return placed.width >= expected.first * zoom - 2 && placed.height >= expected.second * zoom - 2;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-pictavo-placed.png")) << input.Error();
    ASSERT_TRUE(dropped) << "the drop shows no picture of " << expected.first << " x " << expected.second
                         << " on the photo; its handles span " << placed.width << " x " << placed.height;
    EXPECT_NEAR(placed.width, expected.first * zoom, 2.0);
    EXPECT_NEAR(placed.height, expected.second * zoom, 2.0);
    EXPECT_NEAR(placed.x + placed.width / 2.0, dropX, 1.5);
    EXPECT_NEAR(placed.y + placed.height, dropY, 1.5);
    EXPECT_GE(ink.x, placed.x - 1);
    EXPECT_GE(ink.y, placed.y - 1);
    EXPECT_LE(ink.x + ink.width, placed.x + placed.width + 1);
    EXPECT_LE(ink.y + ink.height, placed.y + placed.height + 1);
    EXPECT_GE(ink.width, placed.width - 12) << "the picture does not fill its box across";
    EXPECT_GE(ink.height, placed.height - 12) << "the picture does not fill its box up and down";
    // Its colours: the foliage's, and the picture's ink rather than a box.
    const int foliage = Count(shot, HexColour(tree["FoliageRGB"]), ink, 40);
    EXPECT_GT(foliage, ink.width * ink.height / 20) << "the placed picture shows little of "
                                                          << tree["CommonName"] << "'s foliage colour";
    const int photoInside = Count(shot, kPhoto, ink, 4);
    EXPECT_GT(photoInside, 0) << "the picture's transparent parts cover the photo";
}

// The Favorites tab's Organize button opens Organize Favorites once, over
// the catalogue the first start installed: its root, and nothing more.
TEST_F(PictavoStarterCatalogue, TheFavoritesTabsOrganizeButtonOpensOrganizeFavoritesOnce)
{
    for (const char* tool : {"tesseract", "convert"})
        if (PfFindProgram(tool).empty())
            GTEST_SKIP() << tool << " reads the button";
    ASSERT_NO_FATAL_FAILURE(WriteProject());
    const PfStartedProgram started = PfStartProgram({VERDIGO_PICTAVO_PROGRAM, project});
    ASSERT_GT(started.pid, 0) << started.error;
    pid = started.pid;
    main = input.WaitForWindow(kMainTitle, 60000);
    ASSERT_NE(main, 0u) << input.Error();
    {
        std::string error;
        ASSERT_TRUE(PfXPassZonePicker(input, 60000, "organize-pictavo-zone-picker.png", error)) << error;
    }
    ASSERT_TRUE(input.Focus(main) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, 500, 150)) << input.Error();
    PfXRect favorites{-1, -1, 0, 0};
    ASSERT_TRUE(input.WaitFor([&] {
        if (const auto at = PictavoFindTabIcon(icons, input.Capture(main), 0, input.Capture(main).Height() / 3))
            favorites = *at;
        return favorites.x >= 0;
    }, 60000)) << "the content explorer's Favorites tab does not show";
    ASSERT_TRUE(PictavoChooseTab(input, main, favorites)) << "clicks on the Favorites tab did not choose it";
    ASSERT_TRUE(input.MoveTo(main, 500, 100) && input.Sync(main)) << input.Error();

    // The button's caption, read by tesseract below the tabs' strip.
    const std::string png = (folder.Path() / "main.png").string(), big = png + ".big.png";
    constexpr int kScale = 3;
    auto organizeButton = [&]() -> std::optional<PfXPoint> {
        if (!input.Screenshot(main, png))
            return std::nullopt;
        const int top = favorites.y + kIconSize;
        PfTestCommandOutput("convert '" + png + "' -crop +0+" + std::to_string(top) + " +repage -colorspace Gray -resize " +
                            std::to_string(kScale * 100) + "% -threshold 70% '" + big + "'");
        std::istringstream tsv(PfTestCommandOutput("tesseract '" + big + "' stdout tsv 2>/dev/null"));
        std::string line;
        while (std::getline(tsv, line)) {
            std::vector<std::string> cells;
            std::istringstream row(line);
            for (std::string cell; std::getline(row, cell, '\t');)
                cells.push_back(cell);
            if (cells.size() >= 12 && cells[11] == "Organize")
                return PfXPoint{(std::atoi(cells[6].c_str()) + std::atoi(cells[8].c_str()) / 2) / kScale,
                                top + (std::atoi(cells[7].c_str()) + std::atoi(cells[9].c_str()) / 2) / kScale};
        }
        return std::nullopt;
    };
    std::optional<PfXPoint> button;
    ASSERT_TRUE(input.WaitFor([&] { return (button = organizeButton()).has_value(); }, 30000))
        << "the Favorites tab shows no Organize button";
    EXPECT_TRUE(input.KeepScreenshot(main, "organize-pictavo-favorites-tab.png")) << input.Error();
    auto shown = [&] {
        int n = 0;
        for (PfXWindow w : input.FindWindows("Organize Favorites"))
            n += input.TopLevel(w) == w && input.IsMapped(w);
        return n;
    };
    ASSERT_EQ(shown(), 0);
    ASSERT_TRUE(input.Click(main, button->x, button->y)) << input.Error();
    const PfXWindow organize = input.WaitForWindow("Organize Favorites", 30000);
    ASSERT_NE(organize, 0u) << "the Organize button opened no Organize Favorites";
    ASSERT_TRUE(input.Focus(organize) && input.Sync(organize)) << input.Error();
    // The root of the installed catalogue's favourites shows, open.
    const Rgb openFolder{240, 208, 112};
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(organize);
        return Extent(shot, openFolder, PfXRect{0, 0, shot.Width(), shot.Height()}, 2).width > 0;
    }, 20000)) << "Organize Favorites shows no root folder";
    EXPECT_EQ(shown(), 1) << "one click opened more than one Organize Favorites";
    EXPECT_TRUE(input.KeepScreenshot(organize, "organize-pictavo-dialog.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Organize Favorites", 20000)) << "Escape did not close Organize Favorites";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_EQ(shown(), 0) << "Organize Favorites came again";
}

} // namespace
