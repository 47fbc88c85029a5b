// The built image editor started on a catalogue the test made (300 objects
// with pictures of distinct colours in categories 1 to 8, objects 4,464 and
// 70,000 in one subcategory, favourites, two assemblies and a planner
// greenhouse), driven by real input: tab and title-menu clicks fill the
// pages with thumbnails of their objects' colours, Draw Object's chooser
// answers 70,000 for a click on it and OK, and the greenhouse page's Open, a
// click and OK list the greenhouse's objects. Once File > Close leaves no
// project, the tabs are greyed and take no click. An object whose picture
// file is missing shows the placeholder INA.BMP from the program's folder.
// "Set Thumbnail Size..." of the page's context menu with 80 makes the
// thumbnails again at 80 pixels.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/tests/PictavoCatalogueFixture.h"
#include "photo/view/CDocView.h"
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
constexpr int kObjects = 300;
constexpr int kPerSubcategory = 10;
// An object of Tall Trees whose picture file is never written.
constexpr int kObjectWithoutPicture = 90000;
// The tab pictures as the program has them: eleven, in tab order.
constexpr int kTabs = 11;
// The thumbnail size list's rows: 25 to 80 by fives.
constexpr int kThumbnailRows = 12;

// Object n (0 to 299): its id, name and colour. The first two are 4,464 and
// 70,000, whose low 16 bits are the same.
int ObjectId(int n)
{
    return n == 0 ? 4464 : n == 1 ? 70000 : n + 1;
}
std::string ObjectName(int n)
{
    return "Object " + std::to_string(1000 + n);
}
Rgb ObjectColour(int n)
{
    return Rgb{static_cast<std::uint8_t>(30 + (n * 37) % 170), static_cast<std::uint8_t>(30 + (n * 71) % 170),
               static_cast<std::uint8_t>(30 + (n * 113) % 170)};
}

// The subcategories in table order: category, name; subcategory s holds
// objects 10 s to 10 s + 9.
struct Sub {
    int category;
    const char* name;
};
constexpr Sub kSubcategories[] = {
    {1, "Tall Trees"},      {1, "Small Trees"},    {1, "Palms"},          {1, "Conifers"},
    {2, "Flowering Shrubs"}, {2, "Hedges"},        {2, "Roses"},          {2, "Evergreen Shrubs"},
    {3, "Annuals"},         {3, "Bulbs"},          {3, "Grasses"},        {3, "Ferns"},
    {4, "Turf"},            {4, "Linkable Lights Cover"}, {4, "Mulch"},   {4, "Stone Cover"},
    {5, "Paver Patterns"},  {5, "Wall Patterns"},  {5, "Edging Patterns"}, {5, "Deck Patterns"},
    {6, "Rocks"},           {6, "Water"},          {6, "Garden/Benches"}, {6, "Garden/Tables"},
    {7, "User"},            {7, "User/Mine"},
    {8, "Spot Lights"},     {8, "Path Lights"},    {8, "Deck Lights"},    {8, "Light Strings"},
};
constexpr const char* kCategories[] = {"Trees", "Shrubs", "Perennials", "Groundcovers", "Patterns", "Outdoor",
                                       "User", "Lighting"};

// The columns from the first to the last dark pixel in the area, 0 for none.
int InkColumns(const PfImage& shot, const PfXRect& area)
{
    int first = -1, last = -1;
    for (int y = std::max(0, area.y); y < std::min(shot.Height(), area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(shot.Width(), area.x + area.width); ++x) {
            const PfRgba p = shot.Pixel(x, y);
            if (std::max({p.r, p.g, p.b}) < 110) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    return first < 0 ? 0 : last - first + 1;
}

struct wxPointLike {
    int x, y;
};

class PictavoCatalogue : public PictavoCatalogueTest {
protected:
    PictavoCatalogue() : PictavoCatalogueTest("pictavo-catalogue") {}

    void SetUp() override
    {
        PictavoCatalogueTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(icons.Width(), kTabs * kIconSize);
        ASSERT_NO_FATAL_FAILURE(MakeCatalogue());
        ASSERT_NO_FATAL_FAILURE(WriteProject());
    }

    void MakeCatalogue()
    {
        const std::filesystem::path pictures = folder.Path() / "pictures";
        CSqlConnection object = MakeEmptyCatalogue();
        CSqlConnection greenhouse = Open(HvDbSchema::eDatabase::Greenhouse);
        CSqlCommand cmd(object);
        for (int c = 1; c <= 8; ++c)
            cmd.ExecuteNonQuery("insert into Categories (CategoryID, Category) values (" + std::to_string(c) + ", '" +
                                kCategories[c - 1] + "')");
        int s = 0;
        for (const Sub& sub : kSubcategories) {
            CSqlCommand add("insert into Subcategories (CategoryID, Subcategory, SubcategoryDiscount, ImagePath,"
                            " PlannerSLB) values (@Category, @Name, 0, @Folder, '')",
                            object);
            add.AddParameter("@Category", sub.category);
            add.AddParameter("@Name", std::string(sub.name));
            add.AddParameter("@Folder", pictures.string() + "/");
            add.ExecuteNonQuery();
            m_subcategoryIds.push_back(add.GetIdentity());
            ++s;
        }
        for (int n = 0; n < kObjects; ++n) {
            const int sub = m_subcategoryIds[static_cast<size_t>(n / kPerSubcategory)];
            CSqlCommand add("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (@ID,"
                            " @Sub, @Name, @Botanical)",
                            object);
            add.AddParameter("@ID", ObjectId(n));
            add.AddParameter("@Sub", sub);
            add.AddParameter("@Name", ObjectName(n));
            add.AddParameter("@Botanical", "Planta " + std::to_string(n));
            add.ExecuteNonQuery();
            const std::string file = "object" + std::to_string(n) + ".png";
            WritePicture(pictures / file, ObjectColour(n));
            CSqlCommand picture("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason)"
                                " values (@ID, @File, 1, 38)",
                                object);
            picture.AddParameter("@ID", ObjectId(n));
            picture.AddParameter("@File", file);
            picture.ExecuteNonQuery();
            m_pictureIds[n] = picture.GetIdentity();
        }
        {
            CSqlCommand add("insert into Objects (ObjectID, SubcategoryID, CommonName, BotanicalName) values (@ID,"
                            " @Sub, 'Object Missing', 'Planta nulla')",
                            object);
            add.AddParameter("@ID", kObjectWithoutPicture);
            add.AddParameter("@Sub", m_subcategoryIds[0]);
            add.ExecuteNonQuery();
            CSqlCommand picture("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason)"
                                " values (@ID, 'no such picture.png', 1, 38)",
                                object);
            picture.AddParameter("@ID", kObjectWithoutPicture);
            picture.ExecuteNonQuery();
        }
        // Favourites: the first folder holds objects 50 to 54.
        CSqlDataReader folders = CSqlCommand("select FolderID from Favorites", object).ExecuteQuery();
        ASSERT_TRUE(folders.Read()) << "no favourites folder";
        const int folderId = folders.GetInt32(0);
        for (int n = 50; n < 55; ++n)
            cmd.ExecuteNonQuery("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (" +
                                std::to_string(folderId) + ", " + std::to_string(ObjectId(n)) + ", " +
                                std::to_string(m_pictureIds[n]) + ")");
        // Two assemblies and a planner greenhouse.
        AddGreenhouse(greenhouse, "Patio Set", 3, {60, 61});
        AddGreenhouse(greenhouse, "Border", 3, {70, 71, 72});
        AddGreenhouse(greenhouse, "Front Yard", 0, {80, 81, 82, 83});
    }

    void AddGreenhouse(CSqlConnection& c, const std::string& name, int generatedBy, const std::vector<int>& objects)
    {
        CSqlCommand add("insert into Greenhouses ([Name], GeneratedBy, ProjectTime) values (@Name, @By, 0)", c);
        add.AddParameter("@Name", name);
        add.AddParameter("@By", generatedBy);
        add.ExecuteNonQuery();
        const int id = add.GetIdentity();
        for (int n : objects) {
            CSqlCommand item("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, [Size], PosX, PosY,"
                             " PictureID) values (@G, @O, 0, '', 10, 10, @P)",
                             c);
            item.AddParameter("@G", id);
            item.AddParameter("@O", ObjectId(n));
            item.AddParameter("@P", m_pictureIds[n]);
            item.ExecuteNonQuery();
        }
    }

    static void WritePicture(const std::filesystem::path& path, Rgb c)
    {
        PfImage picture(120, 90);
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                picture.SetPixel(x, y, PfRgba::Opaque(c.r, c.g, c.b));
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
        auto photo = PfBitmap::Create(800, 600, PfPixelFormat::Rgb24);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                photo->SetPixel(x, y, PfColor::Rgb(240, 240, static_cast<std::uint8_t>(200 + (x + y) % 40)));
        view.SetBackgroundPicture(photo.get());
        doc.UpdatePageSize();
        ASSERT_TRUE(doc.OnSaveDocument(project));
    }

    // Where tab picture `tab` shows in the window's picture: its top-left corner.
    std::optional<PfXRect> FindIcon(const PfImage& shot, int tab, int fromY = 0) const
    {
        return PictavoFindTabIcon(icons, shot, tab, fromY);
    }

    std::vector<int> m_subcategoryIds;
    std::map<int, int> m_pictureIds;
};

// The program's pieces found in its window by what they show.
class PictavoExplorer : public PictavoCatalogue {
protected:
    // The tab strip's pictures: where each shows, -1 for those scrolled away.
    bool FindTabs(const PfImage& shot)
    {
        tabs.assign(kTabs, PfXRect{-1, -1, 0, 0});
        int found = 0;
        for (int tab = 0; tab < kTabs; ++tab)
            if (const auto at = FindIcon(shot, tab, shot.Height() / 3)) {
                tabs[static_cast<size_t>(tab)] = *at;
                ++found;
            }
        return found >= 9 && tabs[0].x >= 0;
    }
    PfImage WaitForTabs()
    {
        PfImage shot;
        const bool shown = input.WaitFor([&] { return FindTabs(shot = input.Capture(main)); }, 30000);
        if (!shown)
            input.KeepScreenshot(input.Root(), "explorer-failed-tabs.png");
        EXPECT_TRUE(shown) << "the content explorer's tabs do not show";
        return shot;
    }
    // Where the placeholder picture shows stretched to a square thumbnail of
    // any size from 30 to 80 pixels: 56 of 64 points of an 8 x 8 grid over
    // the square within 40 levels of the file's pixel there.
    bool ShowsPicture(const PfImage& shot, const PfImage& picture, const PfXRect& area) const
    {
        constexpr int kGrid = 8;
        for (int edge = 30; edge <= 80; ++edge) {
            std::vector<std::pair<int, int>> at;
            std::vector<PfRgba> want;
            for (int j = 0; j < kGrid; ++j)
                for (int i = 0; i < kGrid; ++i) {
                    at.emplace_back((2 * i + 1) * edge / (2 * kGrid), (2 * j + 1) * edge / (2 * kGrid));
                    want.push_back(picture.Pixel((2 * i + 1) * picture.Width() / (2 * kGrid),
                                                 (2 * j + 1) * picture.Height() / (2 * kGrid)));
                }
            // The points least like a white page first: most places fail at once.
            std::vector<size_t> order(at.size());
            for (size_t k = 0; k < order.size(); ++k)
                order[k] = k;
            const auto pale = [&](size_t k) { return want[k].r + want[k].g + want[k].b; };
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pale(a) < pale(b); });
            for (int y = area.y; y + edge <= area.y + area.height; ++y)
                for (int x = area.x; x + edge <= area.x + area.width; ++x) {
                    int misses = 0;
                    for (size_t n = 0; n < order.size() && misses <= kGrid; ++n) {
                        const size_t k = order[n];
                        const PfRgba s = shot.Pixel(x + at[k].first, y + at[k].second);
                        if (std::abs(s.r - want[k].r) > 40 || std::abs(s.g - want[k].g) > 40 ||
                            std::abs(s.b - want[k].b) > 40)
                            ++misses;
                    }
                    if (misses <= kGrid)
                        return true;
                }
        }
        return false;
    }
    // The pane's page: below the tab strip to the status bar.
    PfXRect PageArea(const PfImage& shot) const
    {
        const int top = tabs[0].y + kIconSize + 12;
        return PfXRect{0, top, shot.Width(), shot.Height() - 24 - top};
    }
    // A click that opens a popup menu, then the keys given to the menu.
    void MenuKeys(int x, int y, const std::vector<std::string>& keys)
    {
        ASSERT_NO_FATAL_FAILURE(PictavoMenuKeys(input, main, x, y, keys));
    }
    void ClickTab(int tab)
    {
        ASSERT_NO_FATAL_FAILURE(PictavoClickTab(input, main, tabs[static_cast<size_t>(tab)]));
    }
    // Waits until every object of subcategory s shows its colour in the page.
    bool ShowsSubcategory(int s, const std::string& shotName)
    {
        PfImage shot;
        std::vector<int> missing;
        const bool shown = input.WaitFor([&] {
            shot = input.Capture(main);
            missing.clear();
            for (int n = s * kPerSubcategory; n < (s + 1) * kPerSubcategory; ++n)
                if (!FindPatch(shot, ObjectColour(n), PageArea(shot)))
                    missing.push_back(n);
            return missing.empty();
        }, 20000);
        input.KeepScreenshot(main, shotName);
        for (int n : missing)
            ADD_FAILURE() << "object " << ObjectId(n) << " of " << kSubcategories[s].name << " shows no thumbnail";
        return shown;
    }
    // The title names the page's category and subcategory: the width of its
    // ink, scaled by the favourites tab's name in the same face, is that of
    // "Category - Subcategory" as Pango measures it, and nearer to it than
    // to the title of another subcategory of the category of another width.
    void ExpectTitle(const PfImage& shot, int s) const
    {
        const PfXRect& star = tabs[0];
        const int label = InkColumns(shot, PfXRect{star.x + kIconSize + 1, star.y - 3,
                                                   tabs[1].x - star.x - kIconSize - 6, kIconSize + 6});
        ASSERT_GT(label, 20) << "the favourites tab shows no name";
        const double scale = label / InkWidth("Favorites");
        // The title's rows: from the first row with ink below the tabs to the next without.
        const int top = star.y + kIconSize + 6;
        int from = -1, to = -1;
        for (int y = top; y < top + 40 && to < 0; ++y) {
            const bool ink = InkColumns(shot, PfXRect{9, y, 400, 1}) > 0;
            if (ink && from < 0)
                from = y;
            else if (!ink && from >= 0)
                to = y;
        }
        ASSERT_GE(from, 0) << "no title shows";
        const int title = InkColumns(shot, PfXRect{9, from, 400, (to < 0 ? from + 20 : to) - from});
        const auto expected = [&](int sub) {
            return scale * InkWidth(std::string(kCategories[kSubcategories[sub].category - 1]) + " - " +
                                    kSubcategories[sub].name);
        };
        const double own = expected(s);
        const double tolerance = 3 + own * 0.03;
        EXPECT_NEAR(title, own, tolerance) << "the title of " << kSubcategories[s].name;
        // Names of about the same width are told apart by no width.
        for (int other = 0; other < static_cast<int>(std::size(kSubcategories)); ++other) {
            if (other != s && kSubcategories[other].category == kSubcategories[s].category &&
                std::abs(expected(other) - own) > 2 * tolerance) {
                EXPECT_LT(std::abs(title - own), std::abs(title - expected(other)))
                    << "the title is more like " << kSubcategories[other].name << "'s than "
                    << kSubcategories[s].name << "'s";
            }
        }
    }
    // The title button lies at the page's top-left corner.
    wxPointLike TitleButton() const { return {20, tabs[0].y + kIconSize + 17}; }
    // The pane's edge dragged up, so that a row of thumbnails has room; the
    // window once its tabs show again.
    void GrowThePane(PfImage& shot)
    {
        const int edge = tabs[0].y - 31;
        ASSERT_TRUE(input.Drag(main, 500, edge, 500, edge - 220, 1, 20)) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        // The tabs found where the grown pane puts them, at the same place
        // in two pictures one after the other: the layout has come to rest.
        int lastY = -1;
        EXPECT_TRUE(input.WaitFor([&] {
            const bool grown = FindTabs(shot = input.Capture(main)) && tabs[0].y < edge - 100 && tabs[0].y == lastY;
            lastY = tabs[0].y;
            return grown;
        }, 30000)) << "the content explorer's tabs do not come to rest where the grown pane puts them";
        ASSERT_LT(tabs[0].y, edge - 100) << "the pane did not grow";
    }

    // The selected tab's mark under its name, the theme's blue.
    bool Marked(const PfImage& picture, int tab) const
    {
        return PictavoTabMarked(picture, tabs[static_cast<size_t>(tab)]);
    }

    std::vector<PfXRect> tabs;
};

TEST_F(PictavoExplorer, TabsAndTitleMenusFillThePagesAndTheChooserAnswersTheWholeId)
{
    ASSERT_NO_FATAL_FAILURE(Start({project}));
    // The pointer away from the pane, where no tooltip comes up over it.
    ASSERT_TRUE(input.MoveTo(main, 500, 300)) << input.Error();
    PfImage shot = WaitForTabs();
    // The favourites of the first folder show from the start.
    EXPECT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        for (int n = 50; n < 55; ++n)
            if (!FindPatch(shot, ObjectColour(n), PageArea(shot)))
                return false;
        return true;
    }, 20000)) << "the favourites do not show";
    input.KeepScreenshot(main, "milestone-favorites.png");
    ASSERT_NO_FATAL_FAILURE(GrowThePane(shot));

    struct Page {
        int tab;
        std::vector<std::string> keys;
        int subcategory; // index in kSubcategories
    };
    const Page pages[] = {
        {1, {"Down", "Right", "Return"}, 0},          // Trees > Tall Trees
        {2, {"Down", "Down", "Down", "Return"}, 15},  // Stone Cover: the linkable one is left out
        {3, {"Down", "Down", "Return"}, 17},          // Wall Patterns
        {4, {"Down", "Return"}, 20},                  // Rocks
        {5, {"Down", "Down", "Down", "Return"}, 28},  // Deck Lights: Light Strings is left out
        {6, {"Down", "Down", "Return"}, 23},          // Garden/Tables as Tables
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(kSubcategories[page.subcategory].name);
        ASSERT_NO_FATAL_FAILURE(ClickTab(page.tab));
        ASSERT_TRUE(input.WaitFor([&] { return Marked(input.Capture(main), page.tab); }, 20000))
            << "a click on tab " << page.tab << " did not choose it";
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        input.KeepScreenshot(main, "milestone-tab" + std::to_string(page.tab) + "-chosen.png");
        const wxPointLike title = TitleButton();
        ASSERT_NO_FATAL_FAILURE(MenuKeys(title.x, title.y, page.keys));
        // The pointer off the pane, where no tooltip covers a thumbnail.
        ASSERT_TRUE(input.MoveTo(main, 500, 200)) << input.Error();
        EXPECT_TRUE(ShowsSubcategory(page.subcategory,
                                     "milestone-tab" + std::to_string(page.tab) + ".png"));
        EXPECT_NO_FATAL_FAILURE(ExpectTitle(input.Capture(main), page.subcategory));
        if (page.subcategory == 0) {
            // The placeholder as the build put it beside the program.
            const std::filesystem::path file =
                std::filesystem::path(VERDIGO_PICTAVO_PROGRAM).parent_path() / "INA.BMP";
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            PfImage placeholder;
            ASSERT_EQ(PfDecodeImage(bytes.data(), bytes.size(), placeholder), PfCodecStatus::Ok) << file;
            EXPECT_TRUE(input.WaitFor([&] { return ShowsPicture(input.Capture(main), placeholder, PageArea(shot)); },
                                      20000))
                << "object " << kObjectWithoutPicture << " shows no placeholder";
            input.KeepScreenshot(main, "milestone-placeholder.png");
        }
    }

    // Draw Object: the chooser floats; its Plants tab, the title menu, a
    // click on object 70,000 and OK put it on the page.
    ASSERT_TRUE(PictavoDropMenuByKey(input, main, "Alt+D"));
    ASSERT_TRUE(input.Key("o")) << input.Error();
    const PfXWindow chooser = input.WaitForWindow("Select Object", 10000);
    ASSERT_NE(chooser, 0u) << "no chooser";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PfImage inChooser;
    std::optional<PfXRect> plants;
    input.WaitFor([&] { return (plants = FindIcon(inChooser = input.Capture(chooser), 1)).has_value(); }, 20000);
    input.KeepScreenshot(chooser, "milestone-chooser.png");
    ASSERT_TRUE(plants) << "the chooser shows no Plants tab";
    // Apart from the last click, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Click(chooser, plants->x + 30, plants->y + 8)) << input.Error();
    ASSERT_TRUE(input.Sync(chooser)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(PictavoMenuKeys(input, chooser, 20, plants->y + kIconSize + 17, {"Down", "Right", "Return"}));
    std::optional<std::pair<int, int>> birch;
    ASSERT_TRUE(input.WaitFor([&] {
        inChooser = input.Capture(chooser);
        birch = FindPatch(inChooser, ObjectColour(1), PfXRect{0, 0, inChooser.Width(), inChooser.Height()});
        return birch.has_value();
    }, 20000)) << "object 70,000 does not show in the chooser";
    // Apart from the last click, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Click(chooser, birch->first, birch->second)) << input.Error();
    ASSERT_TRUE(input.Sync(chooser)) << input.Error();
    // The click on OK apart from the click on the object: no double click.
    ::usleep(kPastDoubleClickUs);
    input.KeepScreenshot(chooser, "milestone-chooser-chosen.png");
    const PfXRect c = input.Geometry(chooser);
    // OK stands 168 from the right edge, less the 6 kept free, below the views.
    const int okX = c.width - 6 - 168 + 40, okY = c.height - 36 + 4 + 11;
    // It takes a click once the chosen object has made it usable: its
    // word drawn dark, no longer greyed.
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage picture = input.Capture(chooser);
        int least = 255;
        for (int y = okY - 8; y <= okY + 8; ++y)
            for (int x = okX - 20; x <= okX + 20; ++x)
                if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height()) {
                    const PfRgba p = picture.Pixel(x, y);
                    least = std::min(least, (p.r + p.g + p.b) / 3);
                }
        return least < 100;
    }, 20000)) << "OK stays greyed with the object chosen";
    ASSERT_TRUE(input.Click(chooser, okX, okY)) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Select Object", 10000)) << "the chooser stayed";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const auto writtenAt = std::filesystem::last_write_time(project);
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(input.Click(main, 500, 200)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(project) != writtenAt; }, 10000))
        << "Ctrl+S wrote nothing";
    // The save has ended once the program's loop answers again.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    CLumoraEngineDoc saved;
    CDocView savedView(&saved);
    ASSERT_TRUE(input.WaitFor([&] { return saved.OnOpenDocument(project); }, 10000)) << "the saved project does not open";
    ASSERT_EQ(saved.GetComponents().size(), 1u);
    const CLumoraComponent* placed = saved.GetComponents()[0];
    EXPECT_EQ(placed->m_objectData.ObjectID, 70000);
    EXPECT_EQ(placed->m_objectData.CommonName, ObjectName(1));
    ASSERT_NE(placed->GetPicture(), nullptr);
    const PfColor p = placed->GetPicture()->GetPixel(5, 5);
    EXPECT_TRUE(Near(PfRgba::Opaque(p.R(), p.G(), p.B()), ObjectColour(1), 2));
    // Placing it was one step: Ctrl+Z takes it off the page again.
    {
        const auto savedAt = std::filesystem::last_write_time(project);
        ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(project) != savedAt; }, 10000))
            << "Ctrl+S after Ctrl+Z wrote nothing";
        // The save has ended once the program's loop answers again.
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        CLumoraEngineDoc undone;
        CDocView undoneView(&undone);
        ASSERT_TRUE(input.WaitFor([&] { return undone.OnOpenDocument(project); }, 10000));
        EXPECT_TRUE(undone.GetComponents().empty()) << "Ctrl+Z left the placed object on the page";
    }

    // The greenhouse page: Open, the greenhouse chosen with a click and OK.
    ASSERT_NO_FATAL_FAILURE(ClickTab(9));
    // The Open button's folder picture, once the greenhouse page shows it.
    std::optional<std::pair<int, int>> open;
    input.WaitFor([&] {
        shot = input.Capture(main);
        const PfXRect page = PageArea(shot);
        for (int y = page.y - 12; y < page.y + 30 && !open; ++y)
            for (int x = 0; x < 400 && !open; ++x)
                if (Near(shot.Pixel(x, y), Rgb{224, 176, 64}, 20) &&
                    Near(shot.Pixel(x + 6, y + 4), Rgb{224, 176, 64}, 20))
                    open = std::make_pair(x + 4, y + 3);
        return open.has_value();
    }, 20000);
    ASSERT_TRUE(open) << "no Open button";
    // Apart from the last click, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    ASSERT_TRUE(input.Click(main, open->first, open->second)) << input.Error();
    const PfXWindow dialog = input.WaitForWindow("Open a Vozuruz Greenhouse", 10000);
    ASSERT_NE(dialog, 0u) << "Open showed no greenhouses";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    input.KeepScreenshot(dialog, "milestone-greenhouse-dialog.png");
    // The chooser's list opens with no row chosen: a click on its first
    // row (the list fills the window's top), then Return for OK.
    ASSERT_TRUE(input.Click(dialog, 60, 22) && input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Open a Vozuruz Greenhouse", 10000));
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const bool listed = input.WaitFor([&] {
        shot = input.Capture(main);
        for (int n = 80; n < 84; ++n)
            if (!FindPatch(shot, ObjectColour(n), PageArea(shot)))
                return false;
        return true;
    }, 20000);
    input.KeepScreenshot(main, "milestone-greenhouse.png");
    EXPECT_TRUE(listed) << "the greenhouse's objects do not show";
}

// The favourites page's context menu by a right click: "Set Thumbnail
// Size...", 80 chosen in the size dialog by the keys and OK make the page's
// thumbnails again 80 pixels wide, and the size is stored.
TEST_F(PictavoExplorer, SetThumbnailSize80RebuildsTheThumbnails)
{
    ASSERT_NO_FATAL_FAILURE(Start({project}));
    ASSERT_TRUE(input.MoveTo(main, 500, 300)) << input.Error();
    PfImage shot = WaitForTabs();
    // Room for a row of 80-pixel thumbnails.
    ASSERT_NO_FATAL_FAILURE(GrowThePane(shot));
    // The width of the thumbnail of favourite n: the run of its colour through the patch found.
    const auto thumbnailWidth = [&](const PfImage& picture, int n) {
        const auto at = FindPatch(picture, ObjectColour(n), PageArea(picture));
        if (!at)
            return 0;
        int left = at->first, right = at->first;
        while (left > 0 && Near(picture.Pixel(left - 1, at->second), ObjectColour(n)))
            --left;
        while (right + 1 < picture.Width() && Near(picture.Pixel(right + 1, at->second), ObjectColour(n)))
            ++right;
        return right - left + 1;
    };
    // 120 x 90 pictures fill their thumbnails' width.
    EXPECT_TRUE(input.WaitFor([&] { return std::abs(thumbnailWidth(shot = input.Capture(main), 50) - 50) <= 2; }, 20000))
        << "favourite 50 does not show at the stored size 50";
    const auto patch = FindPatch(shot, ObjectColour(50), PageArea(shot));
    ASSERT_TRUE(patch) << "favourite 50 does not show";
    // A right click on its thumbnail, then the menu's first entry.
    // Apart from the last click, so that no double click is read.
    ::usleep(kPastDoubleClickUs);
    const std::vector<PfXWindow> before = PictavoMenus(input);
    ASSERT_TRUE(input.Click(main, patch->first, patch->second, 3)) << input.Error();
    ASSERT_TRUE(PictavoMenuReady(input, main, before));
    input.KeepScreenshot(input.Root(), "milestone-content-menu.png");
    ASSERT_TRUE(PictavoMenuKey(input, main, "Down"));
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    const PfXWindow dialog = input.WaitForWindow("Thumbnail Size", 10000);
    ASSERT_NE(dialog, 0u) << "Set Thumbnail Size... opened no dialog";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.WaitUncovered(dialog, 20000)) << input.Error();
    // The size list stands along the dialog's top: opened by a click, 80
    // its last row.
    const std::vector<PfXWindow> beforeList = PictavoMenus(input);
    // A click that came while the busy dialog was not yet taking clicks is
    // given again, as a person would.
    ASSERT_TRUE(input.ClickUntil(dialog, [](const PfXRect& at) { return PfXPoint{ at.width / 2, 22 }; },
        [&] { return input.WaitFor([&] { return PictavoMenuCameUp(input, beforeList); }, 10000); }))
        << "the size list did not open: " << input.Error();
    ASSERT_TRUE(PictavoMenuReady(input, dialog, beforeList)) << "the size list did not open";
    // The list opens with the row under the pointer lit, which is 50's when
    // the list stands over the field as usual (on a busy machine it may
    // stand elsewhere): the lit row is read from the list's picture, its
    // twelve rows 25 to 80 of one height, and Down goes from it to 80.
    int lit = -1;
    {
        const PfImage rows = input.Capture(PictavoMenus(input).back());
        ASSERT_GT(rows.Height(), 0) << "the size list shows nothing";
        long sum = 0, count = 0;
        for (int y = 0; y < rows.Height(); ++y) {
            const PfRgba c = rows.Pixel(4, y);
            if (c.b > 150 && c.b > c.r + 80)
                sum += y, ++count;
        }
        ASSERT_GT(count, 0) << "no row of the size list is lit";
        lit = static_cast<int>(sum / count * kThumbnailRows / rows.Height());
        ASSERT_TRUE(lit >= 0 && lit < kThumbnailRows) << lit;
    }
    for (int i = lit; i < kThumbnailRows - 1; ++i)
        ASSERT_TRUE(PictavoMenuKey(input, dialog, "Down")) << "row " << i + 1 << " down the size list";
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : PictavoMenus(input))
            if (std::find(beforeList.begin(), beforeList.end(), w) == beforeList.end())
                return false;
        return true;
    }, 20000)) << "Return left the size list open";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    input.KeepScreenshot(dialog, "milestone-thumbnail-size-80.png");
    // Tab from the list to OK, and OK pressed, with the dialog holding the keyboard.
    ASSERT_TRUE(input.Focus(dialog)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.HasFocus(dialog); }, 20000)) << "the dialog did not take the keyboard";
    ASSERT_TRUE(input.Key("Tab")) << input.Error();
    // The focus moves inside the dialog, which shows little of it.
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Thumbnail Size", 10000)) << "OK left the dialog open";
    ASSERT_TRUE(input.MoveTo(main, 500, 200)) << input.Error();
    const bool rebuilt = input.WaitFor([&] {
        shot = input.Capture(main);
        for (int n = 50; n < 55; ++n)
            if (std::abs(thumbnailWidth(shot, n) - 80) > 2)
                return false;
        return true;
    }, 20000);
    input.KeepScreenshot(main, "milestone-thumbnails-80.png");
    EXPECT_TRUE(rebuilt) << "the favourites are not shown 80 pixels wide";
    // The image editor's preferences, read apart from the program.
    PfSettings stored(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
    EXPECT_EQ(stored.GetString(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo Image Editor\\18.0\\Preferences",
                               "CEThumbSize")
                  .value_or(""),
              "80");
}

// Started without a project, the program opens an untitled one; with it the
// tabs answer clicks. Closed through File > Close, no project is left, and a
// click on a tab no longer changes the page.
TEST_F(PictavoExplorer, WithNoProjectTheTabsAreDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_TRUE(input.MoveTo(main, 500, 300)) << input.Error();
    PfImage shot = WaitForTabs();
    // The selected tab's mark under its name, the theme's blue.
    const auto marked = [&](const PfImage& picture, int tab) { return Marked(picture, tab); };
    // The darkest pixel of a tab's name.
    const auto darkest = [&](const PfImage& picture, int tab) {
        const PfXRect& at = tabs[static_cast<size_t>(tab)];
        int least = 255;
        for (int y = at.y; y < at.y + kIconSize; ++y)
            for (int x = at.x + kIconSize + 4; x < at.x + kIconSize + 44; ++x) {
                const PfRgba p = picture.Pixel(x, y);
                least = std::min(least, (p.r + p.g + p.b) / 3);
            }
        return least;
    };
    ASSERT_TRUE(marked(shot, 0)) << "the favourites tab is not marked at the start";
    ASSERT_FALSE(marked(shot, 1));
    // With the untitled project the plants tab takes a click.
    ASSERT_NO_FATAL_FAILURE(ClickTab(1));
    EXPECT_TRUE(input.WaitFor([&] { return marked(shot = input.Capture(main), 1); }, 10000))
        << "a click on the plants tab did not choose it while a project is open";
    ASSERT_NO_FATAL_FAILURE(ClickTab(0));
    ASSERT_TRUE(input.WaitFor([&] { return marked(shot = input.Capture(main), 0); }, 10000));
    input.KeepScreenshot(main, "milestone-untitled.png");
    const int ink = darkest(shot, 1);

    // File > Close through the menu's keys (the first C of the File menu is
    // Close); the untitled project's page in the middle of the window goes.
    const PfRgba page = shot.Pixel(500, 200);
    ASSERT_TRUE(PictavoDropMenuByKey(input, main, "Alt+F"));
    ASSERT_TRUE(PictavoMenuKey(input, main, "c"));
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const bool gone = input.WaitFor(
        [&] { return !Near(input.Capture(main).Pixel(500, 200), Rgb{page.r, page.g, page.b}, 8); }, 10000);
    input.KeepScreenshot(main, "milestone-closed.png");
    ASSERT_TRUE(gone) << "the untitled project did not close";
    ASSERT_TRUE(input.MoveTo(main, 500, 300)) << input.Error();
    // The tabs' names turn grey, as a disabled tab strip shows them.
    EXPECT_TRUE(input.WaitFor([&] { return darkest(shot = input.Capture(main), 1) > ink + 40; }, 10000))
        << "the plants tab's name stays as dark as while a project was open";
    // A click on the plants tab chooses nothing now.
    ASSERT_NO_FATAL_FAILURE(ClickTab(1));
    // The program has been through its loop past the click (ClickTab ends
    // on a round trip); another after the pointer moved away.
    ASSERT_TRUE(input.MoveTo(main, 500, 300)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    shot = input.Capture(main);
    input.KeepScreenshot(main, "milestone-no-project.png");
    EXPECT_FALSE(marked(shot, 1)) << "the plants tab took a click with no project open";
    EXPECT_TRUE(marked(shot, 0)) << "the favourites tab is no longer the chosen one";
}

} // namespace
