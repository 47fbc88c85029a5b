// The legend on the planner's first start over its starter catalogue, by
// real input only: three trees of one starter plant placed side by side from
// the content bar (Draw > Plants > Trees) and two shrubs (Draw > Plants >
// Shrubs); Draw > Annotation > Legend opens "Format Legend", whose Copy puts
// the legend on the clipboard as plain text and as CSV, read back by xclip
// exactly as the starter tables make them; its OK draws the table. Saved by
// Ctrl+S, the native reader finds the table on layer "Legend" with the tree
// (Qty 3) and the shrub (Qty 2), and the keys on the five symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbText.h"
#include "core/tables/KtTblLayer.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestIdentify.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Plants > Trees and Shrubs; Draw > Annotation > Legend, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };
constexpr MenuRow kShrubsRow{ 1, 0 };
constexpr MenuRow kAnnotationRow{ 15, 5 };
constexpr MenuRow kLegendRow{ 1, 1 };
constexpr int kDeciduousTrees = 1;
constexpr int kShrubCategory = 2;

// The letters of the first two words of name.
std::string LeadingLetters(const std::string& name)
{
    const size_t first = name.find(' ');
    const size_t second = first == std::string::npos ? std::string::npos : name.find(' ', first + 1);
    return Letters(name.substr(0, second));
}

class VozuruzLegendMilestone : public VozuruzPlanner {
protected:
    VozuruzLegendMilestone() : VozuruzPlanner("vozuruz-legend") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        ::setenv("OMP_THREAD_LIMIT", "1", 0);
        const fs::path tables = StarterTablesFolder(VERDIGO_SOURCE_ROOT);
        objects = ReadStarterRows(tables, "objects-*");
        prices = ReadStarterRows(tables, "prices-*");
        subcategories = ReadStarterRows(tables, "subcategories.tsv");
        ASSERT_FALSE(objects.empty()) << "no objects in " << tables;
    }

    // The plants of the subcategories of a category, as the tables give them.
    std::vector<StarterTableRow> PlantsOf(int category) const
    {
        std::vector<StarterTableRow> out;
        for (const StarterTableRow& sub : StarterRowsWhere(subcategories, "CategoryID", std::to_string(category)))
            for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", sub["SubcategoryID"]))
                out.push_back(row);
        return out;
    }
    // The default size of an object in the price table.
    std::string DefaultSize(const std::string& objectId) const
    {
        for (const StarterTableRow& row : StarterRowsWhere(prices, "ObjectID", objectId))
            if (row["Default"] == "1")
                return row["SizeOrUnit"];
        return std::string();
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
    // The word on the bar that starts the name (its first word, in the row
    // whose letters hold the name's first two words); none when not read.
    std::optional<Word> LabelIn(const std::vector<Word>& words, const std::string& name)
    {
        const std::string first = Letters(name.substr(0, name.find(' ')));
        const std::string lead = LeadingLetters(name);
        for (const Word& w : words) {
            if (Letters(w.text) != first)
                continue;
            std::string row;
            std::vector<Word> on;
            for (const Word& o : words)
                if (std::abs((o.y + o.height / 2) - (w.y + w.height / 2)) <= std::max(o.height, w.height) / 2)
                    on.push_back(o);
            std::sort(on.begin(), on.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
            for (const Word& o : on)
                row += Letters(o.text);
            if (row.find(lead) != std::string::npos)
                return w;
        }
        return std::nullopt;
    }
    // Draw > Plants > row, then the bar until it reads one of the plants
    // (not the first of its list, which is drawn selected); that plant.
    std::optional<StarterTableRow> ShowPlants(MenuRow row, const std::vector<StarterTableRow>& plants, Word& label,
        const char* shot)
    {
        if (!PickFromMenu("Alt+D", { kPlantsRow, row }, shot))
            return std::nullopt;
        std::optional<StarterTableRow> found;
        input.WaitFor([&] {
            const std::vector<Word> words = BarWords();
            int count = 0;
            for (const StarterTableRow& plant : plants)
                if (const std::optional<Word> w = LabelIn(words, plant["CommonName"])) {
                    // The lowest row read: never the first, which is drawn selected.
                    if (!found || w->y > label.y) {
                        found = plant;
                        label = *w;
                    }
                    ++count;
                }
            return count >= 2;
        }, 60000);
        return found;
    }
    // A double click on the label, then a click at each point.
    void Place(const Word& label, const std::vector<Pixel>& at)
    {
        ASSERT_TRUE(FindStillSheet()) << "the drawing does not stand still beside the bar";
        ASSERT_TRUE(input.DoubleClick(main, label.x + label.width / 2, label.y + label.height / 2));
        ASSERT_TRUE(input.Sync(main, 30000));
        for (const Pixel& p : at) {
            const int before = ShapeInkNear(input.Capture(main), p.x, p.y, 6);
            ASSERT_TRUE(input.MoveTo(main, p.x + 10, p.y) && input.Sync(main, 30000));
            ASSERT_TRUE(input.Click(main, p.x, p.y) && input.Sync(main, 30000));
            EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), p.x, p.y, 6) > before; }, 30000))
                << "no symbol appeared at the click " << p.x << "," << p.y;
        }
        ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000));
    }
    // The words of a window's screenshot.
    std::vector<Word> WordsOf(PfXWindow window, const char* name)
    {
        const fs::path png = folder.Path() / name;
        if (!input.Screenshot(window, png.string()))
            return {};
        return ReadWords(png.string());
    }
    // A click on the button of the window labelled text, read until found.
    bool ClickButton(PfXWindow window, const char* text, const char* shot)
    {
        std::optional<Word> button;
        input.WaitFor([&] {
            const std::vector<Word> words = WordsOf(window, shot);
            if (const Word* w = FindWord(words, text))
                button = *w;
            return button.has_value();
        }, 30000);
        EXPECT_TRUE(button) << "no " << text << " on the window";
        return button && input.Click(window, button->x + button->width / 2, button->y + button->height / 2)
            && input.Sync(main, 30000);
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
            if (!ClickButton(check, "OK", "check.png") || !input.WaitForWindowGone("Greenhouse Save", 20000))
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
    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    // The text of the field named name on entity; empty when it has none.
    static std::string Field(KtDwg& dwg, KtDbEntity* entity, const char* name)
    {
        int handle = -1;
        KtTblSort* fields = dwg.GetFieldPtr();
        if (!fields || !fields->Search(0, name, &handle))
            return {};
        std::vector<KtDbFieldExchangeItem> items(entity->GetFieldCount() + 1);
        KtDbFieldsExchange exchange;
        exchange.values = items.data();
        exchange.count = entity->GetFieldCount();
        entity->GetFields(exchange);
        for (uint32_t i = 0; i < exchange.count; ++i)
            if (items[i].id == handle)
                return items[i].text;
        return {};
    }

    std::vector<StarterTableRow> objects, prices, subcategories;
};

TEST_F(VozuruzLegendMilestone, TheLegendCountsTheTreesAndShrubsCopiesBothFormsAndKeysTheSymbols)
{
    ASSERT_EQ(std::system("command -v xclip >/dev/null"), 0) << "xclip, the clipboard reader, is not installed";
    std::vector<StarterTableRow> trees;
    for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
        trees.push_back(row);
    const std::vector<StarterTableRow> shrubs = PlantsOf(kShrubCategory);
    ASSERT_GE(trees.size(), 2u);
    ASSERT_GE(shrubs.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());

    // Three trees of one plant side by side, close enough that their
    // symbols touch, and two shrubs below them.
    Word label;
    const std::optional<StarterTableRow> tree = ShowPlants(kTreesRow, trees, label, "vozuruz-legend-trees-menu.png");
    ASSERT_TRUE(tree) << "the bar shows none of the starter trees";
    ASSERT_TRUE(FindStillSheet());
    // The symbols are drawn at their plan width: side by side at that
    // distance, they touch.
    MapSheet(NewPlannerPaper());
    const double planWidth = std::atof((*tree)["PlanWidth"].c_str());
    ASSERT_GT(planWidth, 0) << "the tree has no plan width";
    // A new drawing's scale, 1/16" = 1' as the scale box shows it: 192
    // world inches to the paper's inch.
    constexpr double kWorldPerPaperInch = 192;
    const int across = int(std::lround(planWidth / (perPixelX * kWorldPerPaperInch)));
    const Box& in = sheet.inside;
    ASSERT_LT(3 * across, in.width) << "three trees do not fit across the sheet";
    const int y0 = in.y + across / 2 + 10;
    const int x0 = in.x + across / 2 + 10;
    ASSERT_NO_FATAL_FAILURE(Place(label, { { x0, y0 }, { x0 + across, y0 }, { x0 + 2 * across, y0 } }));
    const std::optional<StarterTableRow> shrub = ShowPlants(kShrubsRow, shrubs, label, "vozuruz-legend-shrubs-menu.png");
    ASSERT_TRUE(shrub) << "the bar shows none of the starter shrubs";
    ASSERT_NO_FATAL_FAILURE(Place(label, { { x0, y0 + across }, { x0 + across, y0 + across } }));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-legend-placed.png")) << input.Error();

    // Draw > Annotation > Legend: "Format Legend".
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kAnnotationRow, kLegendRow }, "vozuruz-legend-menu.png"));
    const PfXWindow dialog = input.WaitForWindow("Format Legend", 30000);
    ASSERT_NE(dialog, 0u) << "Legend opens no Format Legend: " << input.Error();
    const bool shown = input.Sync(dialog) && input.WaitUncovered(dialog, 20000) && StandsStill(dialog);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-legend-dialog-opened.png")) << input.Error();
    ASSERT_TRUE(shown) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(dialog, "vozuruz-legend-dialog.png")) << input.Error();

    // Its Copy: both forms, as the starter tables make them. The initial
    // columns: the key, the symbol (not copied), the common name, the size
    // and the quantity; the rows grouped by classification, Shrub before
    // Tree, the keys their ranks.
    const std::string shrubName = (*shrub)["CommonName"], treeName = (*tree)["CommonName"];
    const std::string shrubGroup = (*shrub)["Classification"], treeGroup = (*tree)["Classification"];
    ASSERT_LT(shrubGroup, treeGroup) << "the starter classifications sort otherwise";
    const auto blank = [](const std::string& s) { return s.empty() ? std::string(" ") : s; };
    const std::string shrubSize = blank(DefaultSize((*shrub)["ObjectID"]));
    const std::string treeSize = blank(DefaultSize((*tree)["ObjectID"]));
    const auto csv = [](const std::string& s) {
        std::string out = "\"";
        if (!s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@'))
            out += '\'';
        for (char c : s)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    const std::string wantText = shrubGroup + "\r\n1\t" + shrubName + "\t" + shrubSize + "\t2\r\n" + treeGroup
        + "\r\n2\t" + treeName + "\t" + treeSize + "\t3\r\n";
    const std::string wantCsv = csv(shrubGroup) + "\n" + csv("1") + "," + csv(shrubName) + "," + csv(shrubSize) + ","
        + csv("2") + "\n" + csv(treeGroup) + "\n" + csv("2") + "," + csv(treeName) + "," + csv(treeSize) + ","
        + csv("3") + "\n";
    ASSERT_TRUE(ClickButton(dialog, "Copy", "legend-dialog.png"));
    std::string text, table;
    EXPECT_TRUE(input.WaitFor([&] {
        table = PfTestCommandOutput("xclip -selection clipboard -t text/csv -o 2>/dev/null");
        return table == wantCsv;
    }, 20000)) << "the clipboard's CSV reads:\n" << table << "\nnot:\n" << wantCsv << "\nthe clipboard offers: "
                << PfTestCommandOutput("xclip -selection clipboard -t TARGETS -o 2>&1");
    text = PfTestCommandOutput("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null");
    EXPECT_EQ(text, wantText);

    // OK draws the table.
    ASSERT_TRUE(ClickButton(dialog, "OK", "legend-dialog-ok.png"));
    ASSERT_TRUE(input.WaitForWindowGone("Format Legend", 20000)) << "Format Legend stays after OK";
    ASSERT_TRUE(input.Sync(main, 30000));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-legend-table.png")) << input.Error();

    std::unique_ptr<KtDwg> dwg = SaveAndRead("legend");
    ASSERT_TRUE(dwg);
    KtDbGroup* legend = nullptr;
    std::vector<KtDbInsert*> plants;
    for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e)) {
        if (auto* group = dynamic_cast<KtDbGroup*>(e); group && LayerName(*dwg, group->Layer()) == "Legend")
            legend = group;
        if (auto* insert = dynamic_cast<KtDbInsert*>(e))
            plants.push_back(insert);
    }
    ASSERT_NE(legend, nullptr) << "no table on layer Legend";
    ASSERT_EQ(plants.size(), 5u);
    // Each plant's name and its quantity on one row of the table.
    const auto quantityOf = [&](const std::string& name) {
        std::vector<KtDbText*> texts;
        for (KtDbEntity* m : *legend->GetEntList())
            if (auto* t = dynamic_cast<KtDbText*>(m))
                texts.push_back(t);
        for (KtDbText* t : texts)
            if (t->textString() == name)
                for (KtDbText* q : texts)
                    if (q != t && std::abs(q->position().y - t->position().y) < 1e-6 && q->position().x > t->position().x
                        && !q->textString().empty() && std::isdigit(static_cast<unsigned char>(q->textString()[0]))
                        && q->textString().find_first_not_of("0123456789") == std::string::npos
                        && q->position().x > t->position().x)
                        return q->textString();
        return std::string();
    };
    EXPECT_EQ(quantityOf(treeName), "3");
    EXPECT_EQ(quantityOf(shrubName), "2");
    int trees3 = 0, shrubs2 = 0;
    for (KtDbInsert* insert : plants) {
        const std::string key = Field(*dwg, insert, "LegendString");
        trees3 += key == "2" ? 1 : 0;
        shrubs2 += key == "1" ? 1 : 0;
        EXPECT_NE(insert->GetDBFlag(), 0) << "a key is not shown on " << insert->Name();
    }
    EXPECT_EQ(trees3, 3) << "the trees' keys";
    EXPECT_EQ(shrubs2, 2) << "the shrubs' keys";
}

// The Legend's button on a tool box the settings give the planner (a user's
// own tool box, docked at the top): clicked with Ctrl held, it copies the
// legend in both forms and opens no dialog; clicked alone it opens "Format
// Legend". Its menu row chosen with Ctrl held copies as well.
TEST_F(VozuruzLegendMilestone, CtrlOnTheLegendsToolButtonCopiesTheLegendWithoutTheDialog)
{
    ASSERT_EQ(std::system("command -v xclip >/dev/null"), 0) << "xclip, the clipboard reader, is not installed";
    constexpr int kLegend = 1828;
    // A tool box file: the 32-byte name, version 100, then one shown tool a set.
    const fs::path box = folder.Path() / "legend.tbx";
    {
        std::string bytes = "Halvern Toolbar";
        bytes.resize(32, '\0');
        for (int word : { 100, 1, 1, kLegend })
            bytes += { char(word & 0xFF), char((word >> 8) & 0xFF) };
        bytes += { char(0), char(0), char(2), char(0) };
        std::ofstream(box, std::ios::binary) << bytes;
    }
    fs::create_directories(fs::path(config) / "Halvern");
    std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
        << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Bars\\Custom_3]\nFile=string:" << box.string()
        << "\nName=string:Legend Box\nEdge=string:4\nDockPosition=string:1000 1\n";
    std::vector<StarterTableRow> trees;
    for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
        trees.push_back(row);
    ASSERT_GE(trees.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());

    // One tree placed from the content bar.
    Word label;
    const std::optional<StarterTableRow> tree = ShowPlants(kTreesRow, trees, label, "vozuruz-legend-key-trees-menu.png");
    ASSERT_TRUE(tree) << "the bar shows none of the starter trees";
    ASSERT_TRUE(FindStillSheet());
    const Box& in = sheet.inside;
    ASSERT_NO_FATAL_FAILURE(Place(label, { { in.x + in.width / 3, in.y + in.height / 3 } }));

    // The tool box's one button.
    const PfImage picture = ButtonImage(kLegend);
    ASSERT_GT(picture.Width(), 0) << "no picture of the Legend's button";
    vozuruz_tests::Place button;
    ASSERT_TRUE(input.WaitFor([&] {
        button = FindImage(input.Capture(main), picture);
        return button.found;
    }, 30000)) << "the tool box's Legend button does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-legend-tool-box.png")) << input.Error();

    // What the copy puts on the clipboard: the tree's row under its group.
    const auto blank = [](const std::string& v) { return v.empty() ? std::string(" ") : v; };
    const std::string name = (*tree)["CommonName"], group = (*tree)["Classification"];
    const std::string size = blank(DefaultSize((*tree)["ObjectID"]));
    const auto csv = [](const std::string& v) {
        std::string out = "\"";
        if (!v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@'))
            out += '\'';
        for (char c : v)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    const std::string wantCsv = csv(group) + "\n" + csv("1") + "," + csv(name) + "," + csv(size) + "," + csv("1") + "\n";
    const std::string wantText = group + "\r\n1\t" + name + "\t" + size + "\t1\r\n";
    // Something else on the clipboard first, so that only the copy can
    // bring the legend there.
    ASSERT_EQ(std::system("printf before | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
    ASSERT_TRUE(input.WaitFor([] {
        return PfTestCommandOutput("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null") == "before";
    }, 20000));

    // Ctrl held over the button's click. The two clicks are on either side
    // of the button's middle, further apart than a double click's.
    const int bx = button.x + picture.Width() / 2, by = button.y + picture.Height() / 2;
    ASSERT_TRUE(input.MoveTo(main, bx - 4, by) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.KeyDown("Ctrl") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Click(main, bx - 4, by) && input.Sync(main, 30000)) << input.Error();
    ASSERT_TRUE(input.KeyUp("Ctrl") && input.Sync(main)) << input.Error();
    std::string table;
    EXPECT_TRUE(input.WaitFor([&] {
        table = PfTestCommandOutput("xclip -selection clipboard -t text/csv -o 2>/dev/null");
        return table == wantCsv;
    }, 30000)) << "the clipboard's CSV reads:\n" << table << "\nnot:\n" << wantCsv;
    EXPECT_EQ(PfTestCommandOutput("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null"), wantText);
    // The copy ran in place of the dialog: none opened meanwhile.
    EXPECT_TRUE(input.FindWindows("Format Legend").empty()) << "Ctrl + the button opened Format Legend";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-legend-tool-ctrl.png")) << input.Error();

    // Without Ctrl the button opens the dialog.
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, bx + 4, by) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Click(main, bx + 4, by) && input.Sync(main, 30000)) << input.Error();
    const PfXWindow dialog = input.WaitForWindow("Format Legend", 30000);
    ASSERT_NE(dialog, 0u) << "the Legend button opens no Format Legend";
    ASSERT_TRUE(input.Sync(dialog) && input.WaitUncovered(dialog, 20000) && StandsStill(dialog)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(dialog, "vozuruz-legend-tool-dialog.png")) << input.Error();
    ASSERT_TRUE(ClickButton(dialog, "Cancel", "legend-tool-dialog.png"));
    ASSERT_TRUE(input.WaitForWindowGone("Format Legend", 20000)) << "Cancel leaves Format Legend open";

    // Its menu row chosen with Ctrl held copies in the same way.
    ASSERT_EQ(std::system("printf before | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
    ASSERT_TRUE(input.WaitFor([] {
        return PfTestCommandOutput("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null") == "before";
    }, 20000));
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kAnnotationRow, kLegendRow }, "vozuruz-legend-ctrl-menu.png", "Ctrl"));
    EXPECT_TRUE(input.WaitFor([&] {
        table = PfTestCommandOutput("xclip -selection clipboard -t text/csv -o 2>/dev/null");
        return table == wantCsv;
    }, 30000)) << "after Ctrl + the menu row the clipboard's CSV reads:\n" << table;
    EXPECT_TRUE(input.FindWindows("Format Legend").empty()) << "Ctrl + the menu row opened Format Legend";
}

// Edit > Copy in the planner: the drawing in the planner's own clipboard
// format; chosen with Shift held, a picture of the drawing as PNG beside it,
// read back by xclip and ImageMagick's identify.
TEST_F(VozuruzLegendMilestone, ShiftOnEditCopyOffersAPictureOfTheDrawing)
{
    ASSERT_EQ(std::system("command -v xclip >/dev/null"), 0) << "xclip, the clipboard reader, is not installed";
    constexpr MenuRow kEditCopyRow{ 4, 1 };
    const std::string own = "Tessary.Landscape.1";
    std::vector<StarterTableRow> trees;
    for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
        trees.push_back(row);
    ASSERT_GE(trees.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    Word label;
    const std::optional<StarterTableRow> tree = ShowPlants(kTreesRow, trees, label, "vozuruz-copy-trees-menu.png");
    ASSERT_TRUE(tree) << "the bar shows none of the starter trees";
    ASSERT_TRUE(FindStillSheet());
    const Box& in = sheet.inside;
    ASSERT_NO_FATAL_FAILURE(Place(label, { { in.x + in.width / 3, in.y + in.height / 3 } }));
    ASSERT_TRUE(Away());

    const auto targets = [] { return PfTestCommandOutput("xclip -selection clipboard -t TARGETS -o 2>/dev/null"); };
    const auto offers = [](const std::string& list, const std::string& type) {
        return ("\n" + list + "\n").find("\n" + type + "\n") != std::string::npos;
    };
    const auto clear = [&] {
        return std::system("printf before | xclip -selection clipboard -i >/dev/null 2>&1") == 0
            && input.WaitFor([&] { return !offers(targets(), own); }, 20000);
    };

    // Without Shift: the own format and no picture.
    ASSERT_TRUE(clear()) << "the clipboard cannot be set to something else";
    ASSERT_TRUE(PickFromMenu("Alt+E", { kEditCopyRow }, "vozuruz-copy-menu.png"));
    std::string list;
    EXPECT_TRUE(input.WaitFor([&] { return offers(list = targets(), own); }, 30000))
        << "Edit > Copy offers: " << list;
    EXPECT_FALSE(offers(list, "image/png")) << "a copy without Shift offers a picture";

    // With Shift: the picture as well.
    ASSERT_TRUE(clear()) << "the clipboard cannot be set to something else";
    ASSERT_TRUE(PickFromMenu("Alt+E", { kEditCopyRow }, "vozuruz-copy-shift-menu.png", "Shift"));
    EXPECT_TRUE(input.WaitFor([&] { return offers(list = targets(), "image/png"); }, 30000))
        << "Shift + Edit > Copy offers: " << list;
    EXPECT_TRUE(offers(list, own)) << "Shift + Edit > Copy leaves out the drawing: " << list;
    const fs::path png = folder.Path() / "copied.png";
    ASSERT_EQ(std::system(("xclip -selection clipboard -t image/png -o > '" + png.string() + "' 2>/dev/null").c_str()), 0);
    const std::string shape = PfTestIdentify(png.string(), "%m %w %h");
    int width = 0, height = 0;
    char format[16] = {};
    ASSERT_EQ(std::sscanf(shape.c_str(), "%15s %d %d", format, &width, &height), 3) << "identify reads: " << shape;
    EXPECT_STREQ(format, "PNG");
    EXPECT_GT(width, 16);
    EXPECT_GT(height, 16);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-copy-shift.png")) << input.Error();
}

// Copy's key in the planner: Ctrl+C copies the drawing in the planner's own
// format; Shift held with it (Shift+Ctrl+C) adds a picture of the drawing as
// PNG, read back by xclip and ImageMagick's identify.
TEST_F(VozuruzLegendMilestone, ShiftWithCopysKeyOffersAPictureOfTheDrawing)
{
    ASSERT_EQ(std::system("command -v xclip >/dev/null"), 0) << "xclip, the clipboard reader, is not installed";
    const std::string own = "Tessary.Landscape.1";
    std::vector<StarterTableRow> trees;
    for (const StarterTableRow& row : StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees)))
        trees.push_back(row);
    ASSERT_GE(trees.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    Word label;
    const std::optional<StarterTableRow> tree = ShowPlants(kTreesRow, trees, label, "vozuruz-copykey-trees-menu.png");
    ASSERT_TRUE(tree) << "the bar shows none of the starter trees";
    ASSERT_TRUE(FindStillSheet());
    const Box& in = sheet.inside;
    ASSERT_NO_FATAL_FAILURE(Place(label, { { in.x + in.width / 3, in.y + in.height / 3 } }));
    ASSERT_TRUE(Away());

    const auto targets = [] { return PfTestCommandOutput("xclip -selection clipboard -t TARGETS -o 2>/dev/null"); };
    const auto offers = [](const std::string& list, const std::string& type) {
        return ("\n" + list + "\n").find("\n" + type + "\n") != std::string::npos;
    };
    const auto clear = [&] {
        return std::system("printf before | xclip -selection clipboard -i >/dev/null 2>&1") == 0
            && input.WaitFor([&] { return !offers(targets(), own); }, 20000);
    };
    const auto keyboard = [&] {
        return input.HasFocus(main) || (input.Focus(main) && input.WaitFor([&] { return input.HasFocus(main); }, 10000));
    };

    // Ctrl+C alone: the own format and no picture.
    ASSERT_TRUE(clear()) << "the clipboard cannot be set to something else";
    ASSERT_TRUE(keyboard()) << "the main window does not take the keyboard";
    ASSERT_TRUE(Keys({ "Ctrl+c" })) << input.Error();
    std::string list;
    EXPECT_TRUE(input.WaitFor([&] { return offers(list = targets(), own); }, 30000)) << "Ctrl+C offers: " << list;
    EXPECT_FALSE(offers(list, "image/png")) << "Ctrl+C without Shift offers a picture";

    // Shift+Ctrl+C: the picture as well.
    ASSERT_TRUE(clear()) << "the clipboard cannot be set to something else";
    ASSERT_TRUE(keyboard()) << "the main window does not take the keyboard";
    ASSERT_TRUE(Keys({ "Ctrl+Shift+c" })) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return offers(list = targets(), "image/png"); }, 30000))
        << "Shift+Ctrl+C offers: " << list;
    EXPECT_TRUE(offers(list, own)) << "Shift+Ctrl+C leaves out the drawing: " << list;
    const fs::path png = folder.Path() / "copied-by-key.png";
    ASSERT_EQ(std::system(("xclip -selection clipboard -t image/png -o > '" + png.string() + "' 2>/dev/null").c_str()), 0);
    const std::string shape = PfTestIdentify(png.string(), "%m %w %h");
    int width = 0, height = 0;
    char format[16] = {};
    ASSERT_EQ(std::sscanf(shape.c_str(), "%15s %d %d", format, &width, &height), 3) << "identify reads: " << shape;
    EXPECT_STREQ(format, "PNG");
    EXPECT_GT(width, 16);
    EXPECT_GT(height, 16);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-copy-shift-key.png")) << input.Error();
}

} // namespace
