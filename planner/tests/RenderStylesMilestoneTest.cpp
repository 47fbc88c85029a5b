// The rendered symbol styles in the built planner over its starter
// catalogue, by real input only: two starter trees placed from the content
// bar, then Hand chosen from the View Render bar's set: the trees show their
// starter Hand pictures, each over the tree's extent as the picture file
// drawn at that size shows it, and the set's row shows Hand's cell pressed
// when it is offered again; Photo shows the Photo
// pictures; the vector button brings the symbols' own drawing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzBarPictures.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Plants > Trees, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };
constexpr int kDeciduousTrees = 1;
// The View Render bar's buttons.
constexpr int kVector = 1875, kHand = 1876, kPhoto = 1878;
constexpr int kStyleCommands[] = { 1875, 1876, 1877, 1880, 1878, 1893, 1894 };

struct ReadRow {
    std::string letters;
    Box box;
};

std::vector<ReadRow> Rows(const std::vector<Word>& words)
{
    std::vector<ReadRow> rows;
    std::vector<Word> sorted = words;
    std::sort(sorted.begin(), sorted.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
    for (const Word& w : sorted) {
        ReadRow* into = nullptr;
        for (ReadRow& r : rows)
            if (std::abs(r.box.CentreY() - (w.y + w.height / 2)) <= std::max(r.box.height, w.height) / 2)
                into = &r;
        if (!into) {
            rows.push_back({ Letters(w.text), { w.x, w.y, w.width, w.height } });
            continue;
        }
        into->letters += Letters(w.text);
        const int right = std::max(into->box.x + into->box.width, w.x + w.width);
        const int bottom = std::max(into->box.y + into->box.height, w.y + w.height);
        into->box.y = std::min(into->box.y, w.y);
        into->box.width = right - into->box.x;
        into->box.height = bottom - into->box.y;
    }
    return rows;
}

std::string LeadingLetters(const std::string& name)
{
    const size_t first = name.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : name.find(' ', first + 1);
    return Letters(name.substr(0, second));
}

// A tree on the screen: its rectangle (the symbol's extent) and the
// pictures its object has in the starter catalogue's Hand and Photo folders.
struct ShownTree {
    Box rect;
    PfImage hand, photo;
};

PfImage ReadPicture(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    PfImage image;
    PfDecodeImage(bytes.data(), bytes.size(), image);
    return image;
}

// The share of the picture's non-white pixels, drawn nearest-neighbour over
// rect, that the shot shows within 48 levels in each colour at that pixel or
// one beside it (thin pen lines land a pixel either way); -1 when the
// rectangle is too small to tell.
double Match(const PfImage& shot, const Box& rect, const PfImage& picture)
{
    if (picture.IsEmpty() || rect.width < 8 || rect.height < 8)
        return -1;
    const auto near = [](const PfRgba& a, const PfRgba& b) {
        return std::abs(a.r - b.r) <= 48 && std::abs(a.g - b.g) <= 48 && std::abs(a.b - b.b) <= 48;
    };
    int compared = 0, same = 0;
    for (int y = rect.y + 2; y < rect.y + rect.height - 2; y += 2)
        for (int x = rect.x + 2; x < rect.x + rect.width - 2; x += 2) {
            const int px = (x - rect.x) * picture.Width() / rect.width;
            const int py = (y - rect.y) * picture.Height() / rect.height;
            const PfRgba want = picture.Pixel(px, py);
            if (want.a < 128 || (want.r > 240 && want.g > 240 && want.b > 240))
                continue;
            ++compared;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = near(shot.Pixel(x + dx, y + dy), want);
            same += found;
        }
    return compared < 20 ? -1 : double(same) / compared;
}

class VozuruzRenderStylesMilestone : public VozuruzPlanner {
protected:
    VozuruzRenderStylesMilestone() : VozuruzPlanner("vozuruz-render") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
        objects = ReadStarterRows(StarterTablesFolder(VERDIGO_SOURCE_ROOT), "objects-*");
        ASSERT_FALSE(objects.empty());
    }

    std::vector<std::string> TreeNames() const
    {
        std::vector<std::string> names;
        for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
            names.push_back(row["CommonName"]);
        return names;
    }
    std::vector<Word> BarWords()
    {
        const fs::path png = folder.Path() / "content-bar.png";
        if (!input.Screenshot(main, png.string()))
            return {};
        std::vector<Word> words = ReadWords(png.string());
        const int right = input.Geometry(main).width * 3 / 4;
        words.erase(std::remove_if(words.begin(), words.end(), [&](const Word& w) { return w.x < right; }), words.end());
        return words;
    }
    // The installed render picture of an object in a style folder
    // ("HD0012.png" in "Hand"), found below the user's data folder.
    fs::path RenderPicture(const char* style, const char* prefix, int objectId) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "%s%04d.png", prefix, objectId);
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().filename() == name && it->path().parent_path().filename() == style)
                return it->path();
        return {};
    }
    std::unique_ptr<KtDwg> SaveAndRead(const std::string& name)
    {
        std::unique_ptr<KtDwg> none;
        EXPECT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
        const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
        EXPECT_NE(ask, 0u) << "Ctrl+S opens no save box: " << input.Error();
        if (!ask || !input.Sync(ask) || !NameFieldTakesTheTyping(ask) || !input.Type(name) || !input.Key("Return"))
            return none;
        if (const PfXWindow check = input.WaitForWindow("Greenhouse Save", 20000)) {
            if (!input.Sync(check) || !input.WaitUncovered(check) || !StandsStill(check))
                return none;
            const fs::path png = folder.Path() / "check.png";
            if (!input.Screenshot(check, png.string()))
                return none;
            const std::vector<Word> checkWords = ReadWords(png.string());
            const Word* ok = FindWord(checkWords, "OK");
            if (!ok || !input.Click(check, ok->x + ok->width / 2, ok->y + ok->height / 2)
                || !input.WaitForWindowGone("Greenhouse Save", 20000))
                return none;
        }
        const bool written = input.WaitFor([&] {
            return input.Title(main).find(name) != std::string::npos && !SavedDocument(name).empty();
        }, 20000);
        EXPECT_TRUE(written) << "the drawing was not saved: " << input.Title(main);
        if (!written)
            return none;
        return ReadDrawing(SavedDocument(name));
    }
    // The render set's button on the main window: the one place where one
    // of the style pictures shows (the set shows its chosen tool); found
    // false when none shows.
    Place StyleButton(int* showing = nullptr)
    {
        Place at;
        input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (int command : kStyleCommands) {
                at = FindImage(shot, Expected(command));
                if (at.found) {
                    if (showing)
                        *showing = command;
                    return true;
                }
            }
            return false;
        }, 20000);
        return at;
    }
    // The pixels of the frame a pressed cell shows in shot above its
    // picture: those darker than the row's face in the band two to five
    // pixels above the 16-pixel cell at at (a cell at rest shows the face
    // there; its neighbours' pictures lie beside it, not above).
    int FramePixels(const PfImage& shot, const Place& at)
    {
        const PfRgba face = shot.Pixel(at.x + 8, at.y - 8);
        int n = 0;
        for (int y = -5; y < -1; ++y)
            for (int x = -2; x < 18; ++x) {
                const PfRgba p = shot.Pixel(at.x + x, at.y + y);
                n += (face.r + face.g + face.b) - (p.r + p.g + p.b) > 3 * 24;
            }
        return n;
    }
    // Holds the render set's button down until its row of tools pops
    // across, then lets go over command's picture in the row; false when
    // the row or the picture does not show.
    bool ChooseStyle(int command)
    {
        // On the screen's pixels throughout: the row is a window of its own.
        int face = 0;
        if (!StyleButton(&face).found)
            return false;
        const Place button = FindImage(input.Capture(input.Root()), Expected(face));
        if (!button.found || !input.MoveTo(input.Root(), button.x + 8, button.y + 8) || !input.Sync(main, 30000)
            || !input.Press(1))
            return false;
        Place inRow;
        const bool shown = input.WaitFor([&] {
            const PfImage screen = input.Capture(input.Root());
            inRow = FindImage(screen, Expected(command));
            // The set's own button may show that picture: the row's lies
            // beside it.
            return inRow.found && (inRow.x != button.x || inRow.y != button.y);
        }, 20000);
        input.KeepScreenshot(input.Root(), "vozuruz-render-row-" + std::to_string(command) + ".png");
        if (!shown) {
            input.Release(1);
            return false;
        }
        for (int step = 1; step <= 8; ++step)
            if (!input.MoveTo(input.Root(), button.x + 8 + (inRow.x - button.x) * step / 8,
                    button.y + 8 + (inRow.y - button.y) * step / 8)
                || !input.Sync(main, 30000))
                return false;
        return input.Release(1) && input.Sync(main, 30000) && Away();
    }

    // Holds the render set's button down until its row pops across, reads
    // the frame pixels round Hand's cell and round Photo's in the row, then
    // lets go away from every bar, which picks nothing; false when the row
    // does not show. The row's cells stand in the set's order, one button
    // apart: found by the vector and Photo pictures, which show at rest.
    bool RowFrames(int* handFrame, int* photoFrame)
    {
        int face = 0;
        if (!StyleButton(&face).found)
            return false;
        const Place button = FindImage(input.Capture(input.Root()), Expected(face));
        if (!button.found || !input.MoveTo(input.Root(), button.x + 8, button.y + 8) || !input.Sync(main, 30000)
            || !input.Press(1))
            return false;
        const auto at = [](int command) {
            return int(std::find(std::begin(kStyleCommands), std::end(kStyleCommands), command) - std::begin(kStyleCommands));
        };
        Place vector, photo;
        PfImage screen;
        const bool shown = input.WaitFor([&] {
            screen = input.Capture(input.Root());
            photo = FindImage(screen, Expected(kPhoto));
            vector = photo.found ? FindImage(screen, Expected(kVector)) : Place{};
            // The set's own button shows the vector picture too: the row's
            // lies beside it.
            if (vector.found && vector.x == button.x && vector.y == button.y) {
                PfImage rest = screen;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        rest.SetPixel(button.x + x, button.y + y, PfRgba::Opaque(0, 0, 0));
                vector = FindImage(rest, Expected(kVector));
            }
            return photo.found && vector.found && photo.x > vector.x;
        }, 20000);
        input.KeepScreenshot(input.Root(), "vozuruz-render-row-pressed.png");
        if (shown) {
            const double cell = double(photo.x - vector.x) / (at(kPhoto) - at(kVector));
            Place hand = vector;
            hand.x = vector.x + int(std::lround(cell * (at(kHand) - at(kVector))));
            *handFrame = FramePixels(screen, hand);
            *photoFrame = FramePixels(screen, photo);
        }
        const Pixel away{ sheet.inside.x + sheet.inside.width / 2, sheet.inside.y + sheet.inside.height / 2 };
        const bool released = input.MoveTo(main, away.x, away.y) && input.Sync(main, 30000) && input.Release(1)
            && input.Sync(main, 30000) && Away();
        return shown && released;
    }

    // Waits until every tree shows the picture pick gives it (or, with
    // none, no longer shows its Photo picture), keeping the screenshot.
    bool TreesShow(const std::vector<ShownTree>& trees, PfImage ShownTree::*pick, const std::string& shot)
    {
        std::vector<double> last(trees.size(), 0.0);
        const bool ok = input.WaitFor([&] {
            const PfImage screen = input.Capture(main);
            bool all = true;
            for (size_t i = 0; i < trees.size(); ++i) {
                if (pick) {
                    last[i] = Match(screen, trees[i].rect, trees[i].*pick);
                    all = all && last[i] >= 0.8;
                } else {
                    last[i] = Match(screen, trees[i].rect, trees[i].photo);
                    all = all && last[i] >= 0 && last[i] < 0.5;
                }
            }
            return all;
        }, 60000);
        EXPECT_TRUE(input.KeepScreenshot(main, shot)) << input.Error();
        for (size_t i = 0; i < trees.size(); ++i)
            EXPECT_TRUE(ok) << "tree " << i << " matches its picture for " << int(last[i] * 100) << " %";
        return ok;
    }

    std::vector<StarterTableRow> objects;
};

TEST_F(VozuruzRenderStylesMilestone, HandShowsTheTreesStarterPicturesAndItsCellInTheSetsRowPressed)
{
    const std::vector<std::string> names = TreeNames();
    ASSERT_GE(names.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-render-menu.png"));

    // The second tree of the bar's list by name, placed by two clicks.
    const std::string tree = names[1];
    std::vector<Word> words;
    const ReadRow* row = nullptr;
    std::vector<ReadRow> rows;
    ASSERT_TRUE(input.WaitFor([&] {
        words = BarWords();
        rows = Rows(words);
        row = nullptr;
        for (const ReadRow& r : rows)
            if (r.letters.find(LeadingLetters(tree)) != std::string::npos)
                row = &r;
        return row != nullptr;
    }, 60000)) << tree << " is not listed: " << TextOf(words);
    ASSERT_TRUE(FindStillSheet());
    const Pixel first{ sheet.inside.x + sheet.inside.width / 3, sheet.inside.y + sheet.inside.height / 2 };
    const Pixel second{ sheet.inside.x + sheet.inside.width * 2 / 3, sheet.inside.y + sheet.inside.height / 2 };
    Pixel label{ row->box.x + 20, row->box.CentreY() };
    const std::string firstWord = Letters(tree.substr(0, tree.find(' ')));
    for (const Word& w : words)
        if (Letters(w.text) == firstWord && std::abs(w.y + w.height / 2 - row->box.CentreY()) <= row->box.height / 2)
            label = { w.x + w.width / 2, w.y + w.height / 2 };
    ASSERT_TRUE(input.DoubleClick(main, label.x, label.y) && input.Sync(main, 30000));
    for (const Pixel& p : { first, second }) {
        const int before = ShapeInkNear(input.Capture(main), p.x, p.y, 40);
        ASSERT_TRUE(input.MoveTo(main, p.x + 30, p.y) && input.Sync(main, 30000));
        ASSERT_TRUE(input.Click(main, p.x, p.y) && input.Sync(main, 30000));
        EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), p.x, p.y, 40) > before + 20; }, 30000))
            << "no tree appeared at the click";
    }
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000));
    ASSERT_TRUE(Away());

    // The trees as the saved drawing holds them: their extents on the
    // screen and their objects' starter pictures.
    std::unique_ptr<KtDwg> dwg = SaveAndRead("render");
    ASSERT_TRUE(dwg);
    ASSERT_TRUE(FindStillSheet());
    MapSheet(dwg->Variables().DrawingSheet);
    std::vector<ShownTree> trees;
    for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e)) {
        auto* insert = dynamic_cast<KtDbInsert*>(e);
        if (!insert)
            continue;
        KtGeExtent extent;
        ASSERT_TRUE(insert->GetExtent(extent));
        const Pixel a = Screen({ extent.Min().x, extent.Max().y });
        const Pixel b = Screen({ extent.Max().x, extent.Min().y });
        ShownTree shown;
        shown.rect = { a.x, a.y, b.x - a.x, b.y - a.y };
        const fs::path hand = RenderPicture("Hand", "HD", insert->ObjectID());
        const fs::path photo = RenderPicture("Photo", "PH", insert->ObjectID());
        ASSERT_FALSE(hand.empty()) << "no Hand picture installed for object " << insert->ObjectID();
        ASSERT_FALSE(photo.empty()) << "no Photo picture installed for object " << insert->ObjectID();
        shown.hand = ReadPicture(hand);
        shown.photo = ReadPicture(photo);
        ASSERT_FALSE(shown.hand.IsEmpty()) << hand;
        ASSERT_GT(shown.rect.width, 16) << "the tree is too small on the screen to compare";
        trees.push_back(std::move(shown));
    }
    ASSERT_EQ(trees.size(), 2u) << "the saved drawing does not hold the two trees";
    // The symbols' own drawing is no picture of the plant.
    for (const ShownTree& t : trees)
        EXPECT_LT(Match(input.Capture(main), t.rect, t.hand), 0.5);

    // Hand, chosen from the render set's row; the row offered again shows
    // Hand's cell pressed (its frame round the picture) and Photo's at rest.
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-render-trees.png")) << input.Error();
    ASSERT_TRUE(StyleButton().found) << "the View Render bar shows none of its style pictures";
    ASSERT_TRUE(ChooseStyle(kHand)) << "the render set's row does not offer Hand";
    TreesShow(trees, &ShownTree::hand, "vozuruz-render-hand.png");
    int handFrame = 0, photoFrame = 0;
    ASSERT_TRUE(RowFrames(&handFrame, &photoFrame)) << "the render set's row does not show again";
    EXPECT_GE(handFrame, 12) << "Hand's cell in the row does not show pressed";
    EXPECT_LE(photoFrame, 2) << "Photo's cell in the row shows pressed";
    // Letting go away from the bars chose nothing: the trees still show Hand.
    TreesShow(trees, &ShownTree::hand, "vozuruz-render-hand-kept.png");

    // Photo, then the vector symbols back.
    ASSERT_TRUE(ChooseStyle(kPhoto)) << "the render set's row does not offer Photo";
    TreesShow(trees, &ShownTree::photo, "vozuruz-render-photo.png");
    ASSERT_TRUE(ChooseStyle(kVector)) << "the render set's row does not offer the vector symbols";
    TreesShow(trees, nullptr, "vozuruz-render-vector.png");
}

} // namespace
