// Call-outs and garden kits on the planner's first start over its starter
// catalogue, by real input only: three trees of one starter plant placed
// from the content bar (Draw > Plants > Trees) side by side, their symbols
// touching; Draw > Annotation > Annotate All Plants and OK write "3 - " and
// the tree's name at the lower right of the three, which the saved drawing
// holds as the native reader reads it. Then Draw > Annotation > Garden
// Rectangle dragged over the trees, "Kit (10x5)" and OK lay the kit grid on
// layer "Plotkeeper" and write each tree's cell and kit into its fields 20
// and 22, read back from the saved drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGeExtent.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Plants > Trees and Draw > Annotation with its Garden Rectangle and
// Annotate All Plants, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };
constexpr MenuRow kAnnotationRow{ 15, 5 };
constexpr MenuRow kGardenRectangleRow{ 2, 1 };
constexpr MenuRow kAnnotateAllPlantsRow{ 5, 2 };
constexpr int kDeciduousTrees = 1;
// The planner fields of a kit: the cell and the kit's number.
const char* const kFieldGardenCell = "Garden Cell";
const char* const kFieldGardenKitNumber = "Garden Kit Number";

class VozuruzKitsCalloutsMilestone : public VozuruzPlanner {
protected:
    VozuruzKitsCalloutsMilestone() : VozuruzPlanner("vozuruz-kits") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
        const fs::path tables = StarterTablesFolder(VERDIGO_SOURCE_ROOT);
        objects = ReadStarterRows(tables, "objects-*");
        ASSERT_FALSE(objects.empty()) << "no objects in " << tables;
    }
    std::vector<std::string> Trees() const
    {
        std::vector<std::string> names;
        for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
            names.push_back(row["CommonName"]);
        const auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return s;
        };
        std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        return names;
    }
    // The words read in the main window's right quarter, where the bar docks.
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
    // The middle of the first word of name as the bar reads it.
    static const Word* FirstWordOf(const std::vector<Word>& words, const std::string& name)
    {
        const std::string first = Letters(name.substr(0, name.find(' ')));
        for (const Word& w : words)
            if (Letters(w.text) == first)
                return &w;
        return nullptr;
    }
    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    template <class T>
    static std::vector<T*> All(KtDwg& dwg)
    {
        std::vector<T*> out;
        for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
            if (auto* t = dynamic_cast<T*>(e))
                out.push_back(t);
        return out;
    }
    static std::string FieldText(KtDwg& dwg, KtDbEntity* entity, const char* field)
    {
        const int handle = dwg.FieldHandle(field);
        for (const KtDbFieldItem& item : entity->Fields().values)
            if (item.id == handle)
                return item.text;
        return "(none)";
    }
    // Ctrl+S (the name typed the first time), the save check answered OK;
    // the drawing as the native reader reads the file back.
    std::unique_ptr<KtDwg> SaveAndRead(const std::string& name, bool first)
    {
        std::unique_ptr<KtDwg> none;
        const fs::file_time_type before = SavedDocument(name).empty() ? fs::file_time_type::min()
                                                                     : fs::last_write_time(SavedDocument(name));
        EXPECT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
        if (first) {
            const PfXWindow ask = input.WaitForWindow("Save Drawing File", 20000);
            EXPECT_NE(ask, 0u) << "Ctrl+S opens no save box: " << input.Error();
            if (!ask || !input.Sync(ask) || !NameFieldTakesTheTyping(ask) || !input.Type(name) || !input.Key("Return"))
                return none;
        }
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
            return input.Title(main).find(name) != std::string::npos && !SavedDocument(name).empty()
                && (first || fs::last_write_time(SavedDocument(name)) != before);
        }, 20000);
        EXPECT_TRUE(written) << "the drawing was not saved: " << input.Title(main);
        if (!written)
            return none;
        std::unique_ptr<KtDwg> dwg = ReadDrawing(SavedDocument(name));
        EXPECT_TRUE(dwg) << "the native reader refuses the saved drawing";
        return dwg;
    }
    // The box of the pixels around p that changed between two pictures: a
    // placed symbol. Drawn selected, in the selection's magenta with its
    // grips around it, the magenta pixels alone.
    static Box Changed(const PfImage& before, const PfImage& after, Pixel p, int reach)
    {
        struct Bounds {
            int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
            void Add(int x, int y)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                ++count;
            }
            Box AsBox() const { return right < 0 ? Box{} : Box{ left, top, right - left + 1, bottom - top + 1 }; }
        } all, magenta;
        for (int y = std::max(0, p.y - reach); y < std::min(after.Height(), p.y + reach); ++y)
            for (int x = std::max(0, p.x - reach); x < std::min(after.Width(), p.x + reach); ++x) {
                const PfRgba a = before.Pixel(x, y), c = after.Pixel(x, y);
                if (std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) <= 60)
                    continue;
                all.Add(x, y);
                if (c.r > 170 && c.b > 170 && c.g < 110)
                    magenta.Add(x, y);
            }
        return magenta.count > 50 ? magenta.AsBox() : all.AsBox();
    }
    // Enter on the dialog named title once it stands still: its OK button
    // is the default one.
    bool Accept(const char* title, const char* shot)
    {
        const PfXWindow dialog = input.WaitForWindow(title, 30000);
        EXPECT_NE(dialog, 0u) << "no " << title << " dialog: " << input.Error();
        if (!dialog || !input.Sync(dialog) || !input.WaitUncovered(dialog) || !StandsStill(dialog))
            return false;
        EXPECT_TRUE(input.KeepScreenshot(dialog, shot)) << input.Error();
        return input.Key("Return") && input.WaitForWindowGone(title, 30000) && input.Sync(main, 30000);
    }

    std::vector<StarterTableRow> objects;
};

TEST_F(VozuruzKitsCalloutsMilestone, ThreeTreesGetOneCalloutAndAKitGridWritesTheirCells)
{
    const std::vector<std::string> trees = Trees();
    ASSERT_GE(trees.size(), 2u) << "the tables hold too few deciduous trees";
    const std::string& tree = trees[1];
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-kits-plants-menu.png"));
    std::vector<Word> words;
    const Word* label = nullptr;
    ASSERT_TRUE(input.WaitFor([&] {
        words = BarWords();
        label = FirstWordOf(words, tree);
        return label != nullptr;
    }, 60000)) << "the bar does not list " << tree << ": " << TextOf(words);
    const Pixel at{ label->x + label->width / 2, label->y + label->height / 2 };
    ASSERT_TRUE(FindStillSheet()) << "the drawing does not stand still beside the bar";
    ASSERT_TRUE(input.DoubleClick(main, at.x, at.y) && input.Sync(main, 30000));

    // The first tree, and how wide its symbol shows; the next two a little
    // less than that to the right of each other, so that they touch.
    const Pixel first{ sheet.inside.x + sheet.inside.width / 3, sheet.inside.y + sheet.inside.height / 3 };
    ASSERT_TRUE(input.MoveTo(main, first.x + 30, first.y + 30) && input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(main, 8, input.Geometry(main).height / 2) && input.Sync(main, 30000));
    const PfImage before = input.Capture(main);
    ASSERT_TRUE(input.MoveTo(main, first.x, first.y) && input.Click(main, first.x, first.y) && input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(main, 8, input.Geometry(main).height / 2) && input.Sync(main, 30000));
    // Its box once two pictures in turn show the same.
    Box symbol, last;
    ASSERT_TRUE(input.WaitFor([&] {
        last = symbol;
        symbol = Changed(before, input.Capture(main), first, 150);
        return symbol.width > 6 && symbol == last;
    }, 30000)) << "no tree appeared where the drawing was clicked";
    const int step = std::max(4, symbol.width - 3);
    for (int k = 1; k <= 2; ++k)
        ASSERT_TRUE(input.MoveTo(main, first.x + k * step, first.y) && input.Click(main, first.x + k * step, first.y)
            && input.Sync(main, 30000));
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-kits-three-trees.png")) << input.Error();

    // Annotate All Plants, OK: one call-out.
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kAnnotationRow, kAnnotateAllPlantsRow }, "vozuruz-kits-annotate-menu.png"));
    ASSERT_TRUE(Accept("Annotate All Plants", "vozuruz-kits-annotate-dialog.png"));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-kits-callout.png")) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg = SaveAndRead("kits", true);
        ASSERT_TRUE(dwg);
        const std::vector<KtDbInsert*> inserts = All<KtDbInsert>(*dwg);
        ASSERT_EQ(inserts.size(), 3u) << "the saved drawing does not hold the three trees";
        double maxX = -1e300, minY = 1e300;
        std::vector<KtGeExtent> extents;
        for (KtDbInsert* insert : inserts) {
            EXPECT_EQ(insert->Name(), tree);
            KtGeExtent e;
            ASSERT_TRUE(insert->GetExtent(e));
            extents.push_back(e);
            maxX = std::max(maxX, e.Max().x);
            minY = std::min(minY, e.Min().y);
        }
        // Side by side, each touching the next.
        std::sort(extents.begin(), extents.end(), [](const KtGeExtent& a, const KtGeExtent& b) { return a.Min().x < b.Min().x; });
        for (size_t k = 1; k < extents.size(); ++k)
            EXPECT_LE(extents[k].Min().x, extents[k - 1].Max().x) << "tree " << k << " does not touch the one before";
        const std::vector<KtDbText*> texts = All<KtDbText>(*dwg);
        ASSERT_EQ(texts.size(), 1u) << "not one call-out for the three trees";
        EXPECT_EQ(texts[0]->textString(), "3 - " + tree);
        EXPECT_NEAR(texts[0]->position().x, maxX, 1e-6);
        EXPECT_NEAR(texts[0]->position().y, minY, 1e-6);
        EXPECT_EQ(texts[0]->alignment(), 0) << "the call-out is not aligned left bottom";
    }

    // A garden rectangle from above left of the trees to below right of
    // them, "Kit (10x5)" (the first row) and OK.
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kAnnotationRow, kGardenRectangleRow }, "vozuruz-kits-garden-menu.png"));
    // The box needs to hold the insertion points, the symbols' centres.
    const Pixel corner1{ first.x - symbol.width / 2, first.y - symbol.height / 2 };
    const Pixel corner2{ first.x + 2 * step + symbol.width / 2, first.y + symbol.height / 2 };
    ASSERT_TRUE(input.MoveTo(main, corner1.x, corner1.y) && input.Click(main, corner1.x, corner1.y) && input.Sync(main, 30000));
    for (int s = 1; s <= 10; ++s)
        ASSERT_TRUE(input.MoveTo(main, corner1.x + (corner2.x - corner1.x) * s / 10, corner1.y + (corner2.y - corner1.y) * s / 10)
            && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, corner2.x, corner2.y) && input.Sync(main, 30000));
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-kits-garden-rectangle.png")) << input.Error();
    ASSERT_TRUE(Accept("Plotkeeper", "vozuruz-kits-plotkeeper-dialog.png"));
    ASSERT_TRUE(Away());
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-kits-grid.png")) << input.Error();

    std::unique_ptr<KtDwg> dwg = SaveAndRead("kits", false);
    ASSERT_TRUE(dwg);
    // The grid and the "Garden Kits" table: two groups on layer "Plotkeeper".
    std::vector<KtDbGroup*> onKitLayer;
    KtDbGroup* table = nullptr;
    for (KtDbGroup* group : All<KtDbGroup>(*dwg)) {
        if (LayerName(*dwg, group->Layer()) != "Plotkeeper")
            continue;
        onKitLayer.push_back(group);
        for (KtDbEntity* member : *group->GetEntList())
            if (auto* text = dynamic_cast<KtDbText*>(member); text && text->textString() == "Garden Kits")
                table = group;
    }
    EXPECT_EQ(onKitLayer.size(), 2u) << "not the kit grid and its table on layer Plotkeeper";
    ASSERT_NE(table, nullptr) << "no Garden Kits table on layer Plotkeeper";
    // Each tree's cell: 6 in cells from half a cell left of and above the
    // leftmost and topmost insertion points, in kits of 20 by 10 cells side
    // by side; within its kit the cell's column lettered and its row
    // numbered from 1, the kits numbered across from 1.
    const std::vector<KtDbInsert*> inserts = All<KtDbInsert>(*dwg);
    ASSERT_EQ(inserts.size(), 3u);
    std::vector<std::string> cells;
    double left = 1e300, top = -1e300;
    for (KtDbInsert* insert : inserts) {
        left = std::min(left, insert->position().x - 3);
        top = std::max(top, insert->position().y + 3);
    }
    for (KtDbInsert* insert : inserts) {
        const int s = int(std::floor((insert->position().x - left) / 6));
        const int r = int(std::floor((top - insert->position().y) / 6));
        ASSERT_LT(r, 10) << "the trees stand in more than one row of kits";
        const std::string cell = std::string(1, char('A' + s % 20)) + std::to_string(r % 10 + 1);
        EXPECT_EQ(FieldText(*dwg, insert, kFieldGardenCell), cell) << insert->position().x;
        EXPECT_EQ(FieldText(*dwg, insert, kFieldGardenKitNumber), std::to_string(s / 20 + 1)) << insert->position().x;
        cells.push_back(cell);
    }
    // The table: a row of each tree, its cell on the left, the tree's name
    // and a quantity of one further right on the same line.
    std::vector<KtDbText*> names, texts;
    for (KtDbEntity* member : *table->GetEntList())
        if (auto* text = dynamic_cast<KtDbText*>(member)) {
            texts.push_back(text);
            if (text->textString() == tree)
                names.push_back(text);
        }
    ASSERT_EQ(names.size(), 3u) << "the kit table has not one row of each tree";
    for (const std::string& cell : cells) {
        KtDbText* key = nullptr;
        for (KtDbText* text : texts)
            if (text->textString() == cell)
                key = text;
        ASSERT_NE(key, nullptr) << "no row of cell " << cell;
        bool name = false, quantity = false;
        for (KtDbText* text : texts) {
            if (std::fabs(text->position().y - key->position().y) > 1e-6 || text->position().x <= key->position().x)
                continue;
            name = name || text->textString() == tree;
            quantity = quantity || text->textString() == "1";
        }
        EXPECT_TRUE(name) << "the row of cell " << cell << " does not name the tree";
        EXPECT_TRUE(quantity) << "the row of cell " << cell << " has no quantity of one";
    }
}

} // namespace
