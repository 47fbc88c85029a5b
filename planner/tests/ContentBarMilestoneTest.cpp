// The content bar on the planner's first start over its starter catalogue,
// by real input only: Draw > Plants > Trees brings the bar forward at the
// right on its symbols tab with the "Tree - Deciduous" library, whose list
// names the starter trees as the starter tables name them, in name order,
// each beside its picture; a double click on one and a click in the drawing
// place it, and another dragged from the list into the drawing and a click
// there place that one. Saved by Ctrl+S, the native reader finds both at
// their clicks on the catalogue's layer "Tree". The page's library menu
// leads to Shrub > Deciduous, which the bar then shows. On the solid tab a
// click on a swatch makes its colour the drawing's fill, which the property
// bar's fill control shows and the saved drawing holds, and the page's fill
// button is greyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Plants > Trees, as resources/vozuruz/menus.txt lists them: Plants
// is the ninth row under two separators; Trees the first of its popup.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };
// The subcategories of the deciduous trees and shrubs in the starter
// tables.
constexpr int kDeciduousTrees = 1;
constexpr int kDeciduousShrubs = 4;

// A row of words read on one line: their letters joined, and its box.
struct ReadRow {
    std::string letters;
    Box box;
};

// The words joined into rows: a word belongs to the row whose middle lies
// within half a height of its own; rows from the top down.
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
    std::sort(rows.begin(), rows.end(), [](const ReadRow& a, const ReadRow& b) { return a.box.y < b.box.y; });
    return rows;
}

// The letters of the first two words of name: what reads of a label
// whose end the bar's edge may cut.
std::string LeadingLetters(const std::string& name)
{
    const size_t first = name.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : name.find(' ', first + 1);
    return Letters(name.substr(0, second));
}

class VozuruzContentBarMilestone : public VozuruzPlanner {
protected:
    VozuruzContentBarMilestone() : VozuruzPlanner("vozuruz-content") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        // Text is read by tesseract on one thread, as busy machines need.
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
        const fs::path tables = StarterTablesFolder(VERDIGO_SOURCE_ROOT);
        objects = ReadStarterRows(tables, "objects-*");
        ASSERT_FALSE(objects.empty()) << "no objects in " << tables;
    }

    // The names of a subcategory's plants as the tables give them, in name
    // order without regard to case, as the library lists its symbols.
    std::vector<std::string> NamesOf(int subcategory) const
    {
        std::vector<std::string> names;
        for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(subcategory)))
            names.push_back(row["CommonName"]);
        const auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return s;
        };
        std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        return names;
    }
    // The row read for name: the first whose letters hold those of its
    // first two words (the picture left of a label may read as letters
    // too); null when none does.
    static const ReadRow* RowOf(const std::vector<ReadRow>& rows, const std::string& name)
    {
        const std::string lead = LeadingLetters(name);
        for (const ReadRow& r : rows)
            if (r.letters.find(lead) != std::string::npos)
                return &r;
        return nullptr;
    }
    // The middle of the label's first word among the words read on row; the
    // row's left part when it does not read by itself.
    static Pixel LabelOf(const std::vector<Word>& words, const ReadRow& row, const std::string& name)
    {
        const std::string first = Letters(name.substr(0, name.find(' ')));
        for (const Word& w : words)
            if (Letters(w.text) == first && std::abs(w.y + w.height / 2 - row.box.CentreY()) <= row.box.height / 2)
                return { w.x + w.width / 2, w.y + w.height / 2 };
        return { row.box.x + 20, row.box.CentreY() };
    }
    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    static std::vector<KtDbInsert*> Inserts(KtDwg& dwg)
    {
        std::vector<KtDbInsert*> out;
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
            if (auto* insert = dynamic_cast<KtDbInsert*>(e))
                out.push_back(insert);
        return out;
    }
    // Ctrl+S, the name typed the first time, the save check answered OK;
    // the drawing as the native reader reads the file back.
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
            EXPECT_NE(ok, nullptr) << "no OK on the save check: " << TextOf(checkWords);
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
        std::unique_ptr<KtDwg> dwg = ReadDrawing(SavedDocument(name));
        EXPECT_TRUE(dwg) << "the native reader refuses the saved drawing";
        return dwg;
    }
    // Draw > Plants > Trees, and the bar at the right read until it shows
    // its caption and the library's name; false when it does not.
    bool ShowTrees(std::vector<Word>& words)
    {
        if (!PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-content-menu.png"))
            return false;
        return input.WaitFor([&] {
            words = BarWords();
            return Find(words, "Librarian") && Letters(TextOf(words)).find("treedeciduous") != std::string::npos;
        }, 60000);
    }

    // The words read in the main window's right quarter, where the bar
    // docks; their boxes in the main window's pixels.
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
    static const Word* Find(const std::vector<Word>& words, const std::string& text)
    {
        for (const Word& w : words)
            if (Letters(w.text) == Letters(text))
                return &w;
        return nullptr;
    }

    std::vector<StarterTableRow> objects;
};

TEST_F(VozuruzContentBarMilestone, DrawPlantsTreesShowsTheStarterTreesWhichClicksAndADragPlace)
{
    const std::vector<std::string> trees = NamesOf(kDeciduousTrees);
    const std::vector<std::string> shrubs = NamesOf(kDeciduousShrubs);
    ASSERT_GE(shrubs.size(), 3u) << "the tables hold too few deciduous shrubs";
    ASSERT_GE(trees.size(), 3u) << "the tables hold too few deciduous trees";
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-content-menu.png"));

    // The bar at the right names its library and the starter trees in the
    // tables' name order, each beside its picture (the first, selected, in
    // the highlight colour, is not read).
    std::vector<Word> words;
    std::vector<ReadRow> rows;
    std::string missing;
    const bool shown = input.WaitFor([&] {
        words = BarWords();
        rows = Rows(words);
        missing.clear();
        int lastY = -1;
        for (size_t i = 1; i < trees.size(); ++i) {
            const ReadRow* row = RowOf(rows, trees[i]);
            if (!row || row->box.y <= lastY)
                missing += trees[i] + (row ? " (out of order); " : "; ");
            else
                lastY = row->box.y;
        }
        // The drop-down's library name reads as one word or two.
        return Find(words, "Librarian") && Letters(TextOf(words)).find("treedeciduous") != std::string::npos
            && missing.empty();
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-bar-trees.png")) << input.Error();
    ASSERT_TRUE(shown) << "not listed in order: " << missing << "the bar reads: " << TextOf(words);
    const Word* caption = Find(words, "Librarian");
    EXPECT_GT(caption->x, input.Geometry(main).width * 3 / 4) << "the bar is not docked at the right";
    {
        // Left of each label its picture: drawn ink in the list's white.
        const PfImage shot = input.Capture(main);
        for (size_t i = 1; i < trees.size(); ++i) {
            const ReadRow* row = RowOf(rows, trees[i]);
            int ink = 0;
            for (int y = row->box.CentreY() - 10; y <= row->box.CentreY() + 10; ++y)
                for (int x = row->box.x - 26; x < row->box.x - 3; ++x) {
                    const PfRgba p = shot.Pixel(x, y);
                    ink += p.r + p.g + p.b < 3 * 160 ? 1 : 0;
                }
            EXPECT_GT(ink, 20) << trees[i] << " has no picture beside its label";
        }
    }

    // A double click on the second tree by name, then a click in the
    // drawing.
    ASSERT_TRUE(FindStillSheet()) << "the drawing does not stand still beside the bar";
    const ReadRow* firstRow = RowOf(rows, trees[1]);
    const Pixel first{ sheet.inside.x + sheet.inside.width / 3, sheet.inside.y + sheet.inside.height / 3 };
    const int inkBefore = ShapeInkNear(input.Capture(main), first.x, first.y, 40);
    const Pixel firstLabel = LabelOf(words, *firstRow, trees[1]);
    ASSERT_TRUE(input.DoubleClick(main, firstLabel.x, firstLabel.y));
    ASSERT_TRUE(input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(main, first.x + 30, first.y) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, first.x, first.y) && input.Sync(main, 30000));
    EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), first.x, first.y, 40) > inkBefore + 20; }, 30000))
        << "no tree appeared where the drawing was clicked";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-placed-by-double-click.png")) << input.Error();

    // The last but one dragged from the list into the drawing, then a
    // click.
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000));
    const std::string& draggedName = trees[trees.size() - 2];
    const ReadRow* dragged = RowOf(rows, draggedName);
    const Pixel second{ sheet.inside.x + sheet.inside.width * 2 / 3, sheet.inside.y + sheet.inside.height * 2 / 3 };
    const int secondBefore = ShapeInkNear(input.Capture(main), second.x, second.y, 40);
    // Pressed on its name, the pointer goes left in steps the list takes
    // one by one, so that it sees the drag begin; the drop is as soon as
    // the pointer enters the drawing.
    const Pixel draggedLabel = LabelOf(words, *dragged, draggedName);
    const int x0 = draggedLabel.x, y0 = draggedLabel.y;
    ASSERT_TRUE(input.MoveTo(main, x0, y0) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Press(1) && input.Sync(main, 30000));
    // A few short moves inside the list first: it takes a drag from the
    // third move with the button held.
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(input.MoveTo(main, x0 - 4 * step, y0) && input.Sync(main, 30000));
    const int x1 = x0 - 20;
    for (int step = 1; step <= 20; ++step)
        ASSERT_TRUE(input.MoveTo(main, x1 + (second.x - x1) * step / 20, y0 + (second.y - y0) * step / 20)
            && input.Sync(main, 30000));
    ASSERT_TRUE(input.Release(1) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, second.x, second.y) && input.Sync(main, 30000));
    EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), second.x, second.y, 40) > secondBefore + 20; }, 30000))
        << "no tree appeared where the dragged one was dropped and clicked";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-placed-by-drag.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000));

    // Saved, the drawing holds the two trees at the clicks, each on the
    // catalogue's layer "Tree".
    std::unique_ptr<KtDwg> dwg = SaveAndRead("trees");
    ASSERT_TRUE(dwg);
    MapSheet(dwg->Variables().DrawingSheet);
    const double reach = 2.5 * std::max(perPixelX, perPixelY);
    const std::vector<KtDbInsert*> inserts = Inserts(*dwg);
    ASSERT_EQ(inserts.size(), 2u) << "the saved drawing does not hold the two trees";
    const struct {
        const std::string& name;
        Pixel at;
    } placed[2] = { { trees[1], first }, { draggedName, second } };
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(inserts[k]->Name(), placed[k].name) << k;
        const Point w = World(placed[k].at);
        EXPECT_NEAR(inserts[k]->position().x, w.x, reach) << placed[k].name;
        EXPECT_NEAR(inserts[k]->position().y, w.y, reach) << placed[k].name;
        EXPECT_EQ(LayerName(*dwg, inserts[k]->Layer()), "Tree") << placed[k].name;
    }

    // The library menu: its button below the drop-down at the bar's right
    // edge, drawn as a dark arrow; Shrub, then Deciduous in its submenu.
    ASSERT_TRUE(Away());
    words = BarWords();
    const Word* deciduous = Find(words, "Deciduous");
    ASSERT_NE(deciduous, nullptr) << "the drop-down reads no library: " << TextOf(words);
    Box arrow{ 1 << 20, 1 << 20, 0, 0 };
    {
        const PfImage shot = input.Capture(main);
        int right = 0, bottom = 0;
        const int top = deciduous->y + deciduous->height + 8;
        for (int y = top; y < top + 18; ++y)
            for (int x = shot.Width() - 34; x < shot.Width() - 2; ++x) {
                const PfRgba p = shot.Pixel(x, y);
                if (p.r + p.g + p.b < 3 * 90) {
                    arrow.x = std::min(arrow.x, x);
                    arrow.y = std::min(arrow.y, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        arrow.width = right - arrow.x + 1;
        arrow.height = bottom - arrow.y + 1;
    }
    ASSERT_GT(arrow.width, 2) << "no library menu button below the drop-down";
    const std::vector<PfXWindow> before = PopupsOnTop();
    ASSERT_TRUE(input.Click(main, arrow.CentreX(), arrow.CentreY()) && input.Sync(main, 30000)) << input.Error();
    // The menu is the new popup larger than the button's tip.
    PfXWindow menu = 0;
    input.WaitFor([&] {
        for (PfXWindow w : PopupsOnTop())
            if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w)
                && input.Geometry(w).height > 40)
                menu = w;
        return menu != 0;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-content-library-button.png")) << input.Error();
    ASSERT_NE(menu, 0u) << "the library menu button opens no menu";
    const PfXRect menuBox = StillGeometry(menu);
    const auto rowIn = [&](PfXWindow popup, const char* text, const char* name) {
        const Word* found = nullptr;
        std::vector<Word> read;
        input.WaitFor([&] {
            const fs::path png = folder.Path() / name;
            read = input.Screenshot(popup, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
            found = Find(read, text);
            return found != nullptr;
        }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(popup, name)) << input.Error();
        EXPECT_NE(found, nullptr) << "the menu reads no " << text << ": " << TextOf(read);
        return found ? std::optional<Word>(*found) : std::nullopt;
    };
    const std::optional<Word> shrub = rowIn(menu, "Shrub", "vozuruz-content-library-menu.png");
    ASSERT_TRUE(shrub);
    const int shrubY = menuBox.y + shrub->y + shrub->height / 2;
    ASSERT_TRUE(input.MoveTo(input.Root(), menuBox.x + shrub->x + shrub->width / 2, shrubY) && input.Sync(main, 30000));
    PfXWindow sub = 0;
    for (int nudge = 0; nudge < 8 && sub == 0; ++nudge) {
        if (nudge > 0) {
            ASSERT_TRUE(input.MoveTo(input.Root(), menuBox.x + shrub->x + shrub->width / 2 + nudge % 2 * 6, shrubY)
                && input.Sync(main, 30000));
        }
        sub = PopupSince({}, menu, shrubY, 4000);
    }
    ASSERT_NE(sub, 0u) << "Shrub opens no submenu";
    const PfXRect subBox = StillGeometry(sub);
    const std::optional<Word> kind = rowIn(sub, "Deciduous", "vozuruz-content-library-shrubs.png");
    ASSERT_TRUE(kind);
    const int kindY = subBox.y + kind->y + kind->height / 2;
    ASSERT_TRUE(input.MoveTo(input.Root(), subBox.x + 10, shrubY) && input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(input.Root(), subBox.x + kind->x + kind->width / 2, kindY) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(input.Root(), subBox.x + kind->x + kind->width / 2, kindY) && input.Sync(main, 30000));
    // The drop-down names the library as far as its width shows it; the
    // list holds the deciduous shrubs of the tables in their name order.
    const bool switched = input.WaitFor([&] {
        words = BarWords();
        rows = Rows(words);
        missing.clear();
        int lastY = -1;
        for (size_t i = 1; i < shrubs.size(); ++i) {
            const ReadRow* row = RowOf(rows, shrubs[i]);
            if (!row || row->box.y <= lastY)
                missing += shrubs[i] + (row ? " (out of order); " : "; ");
            else
                lastY = row->box.y;
        }
        return Letters(TextOf(words)).find("shrubdecid") != std::string::npos && missing.empty();
    }, 60000);
    EXPECT_TRUE(switched) << "the bar does not show the deciduous shrubs: " << missing << "the bar reads: " << TextOf(words);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-bar-shrubs.png")) << input.Error();
}


// The solid tab, the bar's fourth, shows the drawing's palette as swatches:
// a click on one makes its colour the fill, which the property bar's fill
// control then shows and the saved drawing holds as a solid fill; the
// page's fill button, whose command is not built yet, is greyed.
TEST_F(VozuruzContentBarMilestone, ASwatchOfTheSolidTabBecomesTheFillAndItsFillButtonIsGreyed)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    std::vector<Word> words;
    ASSERT_TRUE(ShowTrees(words)) << "the bar does not show the trees: " << TextOf(words);
    const Word* caption = Find(words, "Librarian");
    ASSERT_NE(caption, nullptr);
    const PfXRect window = input.Geometry(main);
    const int barLeft = window.width * 3 / 4;

    // The solid tab's picture: the red square in the tab strip under the
    // caption.
    Box red{ 1 << 20, 1 << 20, 0, 0 };
    {
        const PfImage shot = input.Capture(main);
        int right = 0, bottom = 0;
        for (int y = caption->y + caption->height; y < caption->y + caption->height + 40; ++y)
            for (int x = barLeft; x < shot.Width(); ++x) {
                const PfRgba p = shot.Pixel(x, y);
                if (p.r > 150 && p.g < 90 && p.b < 90) {
                    red.x = std::min(red.x, x);
                    red.y = std::min(red.y, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        red.width = right - red.x + 1;
        red.height = bottom - red.y + 1;
    }
    ASSERT_GT(red.width, 4) << "no solid tab under the bar's caption";
    ASSERT_TRUE(input.Click(main, red.CentreX(), red.CentreY()) && input.Sync(main, 30000) && Away()) << input.Error();

    // The swatches below the tabs: blocks of one strong colour, 7 pixels
    // across at least.
    const Box swatchArea{ barLeft, red.y + red.height + 4, window.width - barLeft - 2, window.height - 60 - red.y };
    const auto strong = [](const PfRgba& c) { return std::max({ c.r, c.g, c.b }) - std::min({ c.r, c.g, c.b }) > 100; };
    const auto same = [](const PfRgba& a, const PfRgba& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12;
    };
    struct Swatch {
        Pixel at;
        PfRgba colour;
    };
    std::vector<Swatch> swatches;
    const bool shown = input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        swatches.clear();
        for (int y = swatchArea.y + 3; y < swatchArea.y + swatchArea.height - 3; y += 4)
            for (int x = swatchArea.x + 3; x < swatchArea.x + swatchArea.width - 3; x += 4) {
                const PfRgba c = shot.Pixel(x, y);
                bool block = strong(c);
                for (int j = -3; j <= 3 && block; ++j)
                    for (int i = -3; i <= 3 && block; ++i)
                        block = same(shot.Pixel(x + i, y + j), c);
                if (block)
                    swatches.push_back({ { x, y }, c });
            }
        return swatches.size() >= 8;
    }, 30000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-solid-tab.png")) << input.Error();
    ASSERT_TRUE(shown) << "the solid tab shows no swatches";

    // A swatch whose colour the property bar does not show yet: the bar's
    // row under the tool bar, left of the bar.
    const Box propertyBar{ 0, 50, barLeft, 40 };
    const auto countOf = [&](const PfImage& shot, const Box& area, const PfRgba& colour) {
        int n = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                n += same(shot.Pixel(x, y), colour) ? 1 : 0;
        return n;
    };
    const PfImage before = input.Capture(main);
    const Swatch* chosen = nullptr;
    for (const Swatch& sw : swatches)
        if (countOf(before, propertyBar, sw.colour) == 0) {
            chosen = &sw;
            break;
        }
    ASSERT_NE(chosen, nullptr) << "every swatch's colour shows in the property bar already";
    const PfRgba colour = chosen->colour;
    ASSERT_TRUE(input.Click(main, chosen->at.x, chosen->at.y) && input.Sync(main, 30000) && Away()) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return countOf(input.Capture(main), propertyBar, colour) >= 20; }, 30000))
        << "the property bar's fill does not show the swatch's colour " << int(colour.r) << "," << int(colour.g) << ","
        << int(colour.b);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-solid-chosen.png")) << input.Error();

    // The fill button below the swatches at the page's left: its picture
    // drawn faded, nowhere in its own colours.
    {
        const PfImage picture = ButtonImage(705);
        ASSERT_GT(picture.Width(), 0) << "no picture of the solid fill command";
        const PfImage shot = input.Capture(main);
        const Box below{ barLeft, window.height - 80, 70, 78 };
        EXPECT_FALSE(FindImageIn(shot, picture, below).found) << "the fill button is not greyed";
        bool faded = false;
        for (int y = below.y; y + 16 <= below.y + below.height && !faded; ++y)
            for (int x = below.x; x + 16 <= below.x + below.width && !faded; ++x) {
                int opaque = 0, lighter = 0;
                for (int j = 0; j < 16; ++j)
                    for (int i = 0; i < 16; ++i) {
                        const PfRgba c = picture.Pixel(i, j);
                        if (c.a < 200 || c.r + c.g + c.b > 3 * 200)
                            continue;
                        ++opaque;
                        const PfRgba p = shot.Pixel(x + i, y + j);
                        const int lift = (p.r + p.g + p.b) - (c.r + c.g + c.b);
                        lighter += lift > 30 && p.r + p.g + p.b < 3 * 238 ? 1 : 0;
                    }
                faded = opaque > 10 && lighter * 10 >= opaque * 8;
            }
        EXPECT_TRUE(faded) << "no faded picture of the fill button below the swatches";
        KeepPart(shot, below, "vozuruz-content-solid-buttons.png");
    }

    // Saved, the drawing's fill is solid in the swatch's colour.
    std::unique_ptr<KtDwg> dwg = SaveAndRead("fill");
    ASSERT_TRUE(dwg);
    EXPECT_EQ(dwg->Variables().PatternMethod, 1) << "the fill is not solid";
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(dwg->GetPalettePtr());
    ASSERT_NE(palette, nullptr);
    const PfColorRef rgb = palette->GetRGB(dwg->Variables().FillColor);
    EXPECT_NEAR(int(rgb & 0xFF), colour.r, 6) << "fill row " << dwg->Variables().FillColor;
    EXPECT_NEAR(int((rgb >> 8) & 0xFF), colour.g, 6) << "fill row " << dwg->Variables().FillColor;
    EXPECT_NEAR(int((rgb >> 16) & 0xFF), colour.b, 6) << "fill row " << dwg->Variables().FillColor;
}

} // namespace
