#pragma once
// What the window tests of the built image editor's catalogue share: the
// catalogue's databases in the case's folder and the settings pointing at
// them, the tab pictures of the program's resources to find the content
// explorer by (and its favourites tab), a click on a tab and on a title
// menu as a hand gives them, where a colour shows, and the colours and text
// widths they look for.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "photo/tests/PictavoProgramFixture.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfTextLayout.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

// The tab pictures lie side by side in one resource, each 16 x 16 on silver.
inline constexpr int kIconSize = 16;
// How far a colour on the screen may lie from the colour drawn.
inline constexpr int kTolerance = 14;

struct Rgb {
    std::uint8_t r, g, b;
};

inline bool Near(const PfRgba& p, Rgb c, int tolerance = kTolerance)
{
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// The width of the ink of text in the desktop's sans-serif face at 100
// pixels an em, measured by Pango apart from the program.
inline double InkWidth(const std::string& text)
{
    PfTextLayout layout(PfTextLayout::Use::Measure, "Sans", false, false, 100, text);
    if (!layout.IsValid())
        return 0;
    PangoRectangle ink;
    pango_layout_get_extents(layout.Layout(), &ink, nullptr);
    return ink.width / static_cast<double>(PANGO_SCALE);
}

// A photo of one colour, the background of a test project.
inline std::unique_ptr<PfBitmap> PlainPhoto(int width, int height, Rgb colour)
{
    auto photo = PfBitmap::Create(width, height, PfPixelFormat::Rgb24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            photo->SetPixel(x, y, PfColor::Rgb(colour.r, colour.g, colour.b));
    return photo;
}

// Where pixels of the colour lie in the area: their bounding box (width 0 when none).
inline PfXRect Extent(const PfImage& shot, Rgb colour, const PfXRect& area, int tolerance = kTolerance)
{
    int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
    for (int y = std::max(0, area.y); y < std::min(shot.Height(), area.y + area.height); ++y)
        for (int x = std::max(0, area.x); x < std::min(shot.Width(), area.x + area.width); ++x)
            if (Near(shot.Pixel(x, y), colour, tolerance)) {
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
    return r < 0 ? PfXRect{0, 0, 0, 0} : PfXRect{l, t, r - l + 1, b - t + 1};
}

// The tab pictures of the content explorer, from the program's resources,
// side by side; empty when they do not decode.
inline PfImage PictavoTabIcons()
{
    const char* root = std::getenv("VERDIGO_TEST_ROOT");
    const std::filesystem::path file =
        std::filesystem::path(root ? root : VERDIGO_SOURCE_ROOT) / "resources/pictavo/bitmap339.png";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage icons;
    if (PfDecodePng(bytes.data(), bytes.size(), icons) != PfCodecStatus::Ok)
        return PfImage();
    return icons;
}

// Where tab picture `tab` of the program's tab pictures (icons) shows in a
// window's picture, from row fromY down: its top-left corner.
inline std::optional<PfXRect> PictavoFindTabIcon(const PfImage& icons, const PfImage& shot, int tab, int fromY = 0)
{
    // The picture's own pixels, not the keyed-out silver ones.
    std::vector<std::pair<int, int>> own;
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const PfRgba p = icons.Pixel(tab * kIconSize + x, y);
            if (!(std::abs(p.r - 192) < 6 && std::abs(p.g - 192) < 6 && std::abs(p.b - 192) < 6))
                own.emplace_back(x, y);
        }
    if (own.empty())
        return std::nullopt;
    const auto [fx, fy] = own[own.size() / 2];
    const PfRgba first = icons.Pixel(tab * kIconSize + fx, fy);
    for (int y = fromY; y + kIconSize < shot.Height(); ++y)
        for (int x = 0; x + kIconSize < shot.Width(); ++x) {
            const PfRgba s = shot.Pixel(x + fx, y + fy);
            if (std::abs(s.r - first.r) > 8 || std::abs(s.g - first.g) > 8 || std::abs(s.b - first.b) > 8)
                continue;
            int match = 0;
            for (const auto& [ix, iy] : own) {
                const PfRgba a = icons.Pixel(tab * kIconSize + ix, iy), b = shot.Pixel(x + ix, y + iy);
                if (std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24)
                    ++match;
            }
            if (match * 10 >= static_cast<int>(own.size()) * 9)
                return PfXRect{x, y, kIconSize, kIconSize};
        }
    return std::nullopt;
}

// The centre of a patch of at least 12 x 12 pixels of the colour within area.
inline std::optional<std::pair<int, int>> PictavoFindPatch(const PfImage& shot, Rgb colour, const PfXRect& area,
                                                               int tolerance = kTolerance)
{
    for (int y = area.y; y + 12 < std::min(shot.Height(), area.y + area.height); y += 2)
        for (int x = area.x; x + 12 < std::min(shot.Width(), area.x + area.width); x += 2) {
            if (!Near(shot.Pixel(x, y), colour, tolerance))
                continue;
            bool all = true;
            for (int j = 0; j < 12 && all; j += 3)
                for (int i = 0; i < 12 && all; i += 3)
                    all = Near(shot.Pixel(x + i, y + j), colour, tolerance);
            if (all)
                return std::make_pair(x + 6, y + 6);
        }
    return std::nullopt;
}

// The time after a click that keeps the next one from making a double click.
inline constexpr useconds_t kPictavoPastDoubleClickUs = 800 * 1000;

// A click that opens a popup menu in window, then the keys given to the
// menu, each once the menu shows the answer to the one before.
inline void PictavoMenuKeys(PfXInput& input, PfXWindow window, int x, int y, const std::vector<std::string>& keys)
{
    // Apart from the last click, so that no double click is read.
    ::usleep(kPictavoPastDoubleClickUs);
    const std::vector<PfXWindow> before = PictavoMenus(input);
    ASSERT_TRUE(input.Click(window, x, y)) << input.Error();
    ASSERT_TRUE(PictavoMenuReady(input, window, before));
    for (const std::string& key : keys)
        ASSERT_TRUE(PictavoMenuKey(input, window, key));
    ASSERT_TRUE(input.Sync(window)) << input.Error();
}

// Whether the tab whose picture shows at `at` carries the chosen tab's mark
// under its name, the theme's blue.
inline bool PictavoTabMarked(const PfImage& picture, const PfXRect& at)
{
    for (int y = at.y + kIconSize; y < at.y + kIconSize + 14 && y < picture.Height(); ++y)
        if (y >= 0 && at.x + 30 < picture.Width() && Near(picture.Pixel(at.x + 30, y), Rgb{53, 132, 228}, 30))
            return true;
    return false;
}

// A click on the tab whose picture shows at `at` in main, as a hand gives it.
inline void PictavoClickTab(PfXInput& input, PfXWindow main, const PfXRect& at)
{
    // Apart from the last click, so that no double click is read.
    ::usleep(kPictavoPastDoubleClickUs);
    ASSERT_GE(at.x, 0) << "the tab does not show";
    ASSERT_TRUE(input.MoveTo(main, at.x + 30, at.y + 8)) << input.Error();
    // The strip has seen the pointer come over the tab before the press.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Press(1)) << input.Error();
    // The button held down for a moment, as a hand holds it.
    ::usleep(100 * 1000);
    ASSERT_TRUE(input.Release(1)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
}

// Clicks the tab at `at` until the strip shows it chosen, three clicks at
// most: on a busy machine the strip may still be taking the pane's new
// height when the first click comes.
inline bool PictavoChooseTab(PfXInput& input, PfXWindow main, const PfXRect& at)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        PictavoClickTab(input, main, at);
        if (testing::Test::HasFatalFailure())
            return false;
        if (input.WaitFor([&] { return PictavoTabMarked(input.Capture(main), at); }, 8000))
            return true;
    }
    input.KeepScreenshot(main, "pictavo-failed-tab.png");
    return false;
}

class PictavoCatalogueTest : public PictavoProgramTest {
protected:
    using PictavoProgramTest::PictavoProgramTest;

    // The settings point at the databases in the case's folder "db", which
    // the case then makes; the tab pictures are read.
    void SetUp() override
    {
        PictavoProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        CRegistry registry;
        registry.SetDatabasePath((folder.Path() / "db").string());
        registry.SetConnectionType(CSqlConnection::kFile);
        ASSERT_NO_FATAL_FAILURE(ReadIcons());
    }

    CSqlConnection Open(HvDbSchema::eDatabase db)
    {
        CSqlConnection c;
        c.SetDatabaseFile((folder.Path() / "db" / HvDbSchema::FileName(db)).string(), true);
        c.Open();
        return c;
    }

    // The three databases made in the case's folder "db", the object
    // database with no category and no subcategory, and the folder
    // "pictures" beside it; the object database's connection.
    CSqlConnection MakeEmptyCatalogue()
    {
        using D = HvDbSchema::eDatabase;
        std::filesystem::create_directories(folder.Path() / "db");
        std::filesystem::create_directories(folder.Path() / "pictures");
        CSqlConnection object = Open(D::Object);
        HvDbSchema::Create(object, D::Object);
        for (D other : {D::Greenhouse, D::Quote}) {
            CSqlConnection c = Open(other);
            HvDbSchema::Create(c, other);
        }
        CSqlCommand cmd(object);
        cmd.ExecuteNonQuery("delete from Subcategories");
        cmd.ExecuteNonQuery("delete from Categories");
        return object;
    }

    // The tab pictures from the program's resources.
    void ReadIcons()
    {
        icons = PictavoTabIcons();
        ASSERT_FALSE(icons.IsEmpty()) << "the program's tab pictures do not decode";
    }

    // The centre of a patch of at least 12 x 12 pixels of the colour within area.
    std::optional<std::pair<int, int>> FindPatch(const PfImage& shot, Rgb colour, const PfXRect& area) const
    {
        return PictavoFindPatch(shot, colour, area);
    }

    // The centres of patches of the colours within area once they stay
    // where they are: a list lays its rows out again after its pane grew,
    // later on a busy machine, and a click must land where they stay.
    bool SteadyPatches(const std::vector<Rgb>& colours, const PfXRect& area,
                       std::vector<std::optional<std::pair<int, int>>>* at, int timeoutMs)
    {
        const auto find = [&] {
            const PfImage shot = input.Capture(main);
            std::vector<std::optional<std::pair<int, int>>> found;
            for (const Rgb& c : colours)
                found.push_back(FindPatch(shot, c, area));
            return found;
        };
        return input.WaitFor([&] {
            *at = find();
            for (const auto& one : *at)
                if (!one)
                    return false;
            ::usleep(300 * 1000);
            return find() == *at;
        }, timeoutMs);
    }

    // The favourites tab's picture: where it shows (its top-left corner).
    std::optional<PfXRect> FindFavoritesTab(const PfImage& shot) const
    {
        std::vector<std::pair<int, int>> own;
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize; ++x) {
                const PfRgba p = icons.Pixel(x, y);
                if (!(std::abs(p.r - 192) < 6 && std::abs(p.g - 192) < 6 && std::abs(p.b - 192) < 6))
                    own.emplace_back(x, y);
            }
        for (int y = shot.Height() / 3; y + kIconSize < shot.Height(); ++y)
            for (int x = 0; x + kIconSize < shot.Width(); ++x) {
                int match = 0;
                for (const auto& [ix, iy] : own) {
                    const PfRgba a = icons.Pixel(ix, iy), b = shot.Pixel(x + ix, y + iy);
                    if (std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24)
                        ++match;
                    else if (match < static_cast<int>(own.size()) / 10)
                        break;
                }
                if (match * 10 >= static_cast<int>(own.size()) * 9)
                    return PfXRect{x, y, kIconSize, kIconSize};
            }
        return std::nullopt;
    }
    PfImage icons;
};
