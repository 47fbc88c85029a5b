// The planner's first start on an empty home, as a new user meets it: the
// built program on fresh user folders with no catalogue of the test's, so
// that it designs with the starter catalogue it installs itself, driven by
// real input only. The Symbol Explorer opens by itself on the installed
// "Tree - Deciduous" library: its list shows, down its columns, a picture in colour over each label, the labels the first trees
// by name as the tables name them. The first is made current and placed by
// a click; a Paver Rectangle of the starter "Concrete Paver", read and
// clicked in the paver bar's type list, is drawn by two clicks on grid
// points 120 x 96 in apart; File > Save. The saved drawing links the tree
// and the area to their objects. The company is set up in the quote
// database, which the proposal program does not do by itself yet; Instant
// Proposal, a customer added in the chooser and chosen open the proposal,
// whose rows, as its database holds them and its Pricing tab shows them,
// are the tree at its default size and the area's 80 sq ft at the prices
// the tables give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbInsert.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The Draw menu's paver popup and its rectangle, and the Options menu's
// Instant Proposal, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };
constexpr MenuRow kInstantProposal{ 9, 1 };
// The subcategory of the deciduous trees and its library's file.
constexpr int kDeciduousTrees = 1;
const char* const kTreeLibrary = "Tree - Deciduous";
const char* const kPaverName = "Concrete Paver";
// The paver area: 120 x 96 in on the drawing's grid of a foot.
constexpr double kWidth = 120, kDepth = 96;
// The customer the chooser adds.
const char* const kFirstName = "Ada";
const char* const kLastName = "Lovelace";
// How many of the first trees by name the explorer's labels are read for.
constexpr size_t kNamesRead = 3;

// What a catalogue object is in the tables: its names and its default size.
struct Expected {
    int id = -1;
    std::string name, unit;
    double listPrice = 0;
};

// The object's default price row as the tables give it.
Expected FromTables(const std::vector<StarterTableRow>& prices, const StarterTableRow& object)
{
    Expected e;
    e.id = object.Int("ObjectID");
    e.name = object["CommonName"];
    for (const StarterTableRow& p : StarterRowsWhere(prices, "ObjectID", object["ObjectID"]))
        if (p["Default"] == "1") {
            e.unit = p["SizeOrUnit"];
            e.listPrice = p.Number("ListPrice");
        }
    return e;
}

// A text of words tesseract read: the words of about one height joined, in
// the order they were read.
struct Line {
    std::string text;
    Box box;
};

// The words joined into texts: a word belongs to a text beside it on its
// line, at most gap pixels to its right; a larger gap starts another text
// (the labels of the explorer's columns), gap 0 joins a whole line.
std::vector<Line> Lines(const std::vector<Word>& words, int gap = 0)
{
    std::vector<Line> lines;
    for (const Word& w : words) {
        Line* into = nullptr;
        for (Line& l : lines)
            if (std::abs((l.box.y + l.box.height / 2) - (w.y + w.height / 2)) <= std::max(l.box.height, w.height) / 2
                && (gap == 0 || (w.x >= l.box.x + l.box.width - 2 && w.x - (l.box.x + l.box.width) <= gap)))
                into = &l;
        if (!into) {
            lines.push_back({ w.text, { w.x, w.y, w.width, w.height } });
            continue;
        }
        into->text += " " + w.text;
        const int right = std::max(into->box.x + into->box.width, w.x + w.width);
        const int bottom = std::max(into->box.y + into->box.height, w.y + w.height);
        into->box.x = std::min(into->box.x, w.x);
        into->box.y = std::min(into->box.y, w.y);
        into->box.width = right - into->box.x;
        into->box.height = bottom - into->box.y;
    }
    return lines;
}

// The words of text without a word of one or two characters at either end:
// the edge of a neighbour's label a crop caught.
std::string WithoutStrayEnds(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.size() > 1 && words.back().size() <= 2)
        words.pop_back();
    if (words.size() > 1 && words.front().size() <= 2)
        words.erase(words.begin());
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

class VozuruzStarterCatalogue : public VozuruzPlanner {
protected:
    VozuruzStarterCatalogue() : VozuruzPlanner("vozuruzstarter") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
        const fs::path tables = StarterTablesFolder(VERDIGO_SOURCE_ROOT);
        objects = ReadStarterRows(tables, "objects-*");
        prices = ReadStarterRows(tables, "prices-*");
        ASSERT_FALSE(objects.empty()) << "no objects in " << tables;
        ASSERT_FALSE(prices.empty()) << "no prices in " << tables;
    }

    fs::path Installed() const { return fs::path(data) / "Halvern" / "Verdigo"; }
    CSqlConnection Open(HvDbSchema::eDatabase db) const
    {
        CSqlConnection c;
        c.SetDatabaseFile((Installed() / "Database" / HvDbSchema::FileName(db)).string(), false);
        c.Open();
        return c;
    }

    // The words tesseract reads in the window, and in lines.
    std::vector<Word> WordsOf(PfXWindow window, const std::string& name)
    {
        const fs::path png = folder.Path() / (name + ".png");
        if (!input.Screenshot(window, png.string()))
            return {};
        return ReadWords(png.string());
    }

    // The words tesseract reads in the part area of the window, in the
    // window's pixels: a small picture reads more surely than a whole one.
    std::vector<Word> WordsIn(PfXWindow window, const std::string& name, const Box& area, bool sparse = false)
    {
        const fs::path png = folder.Path() / (name + ".png"), part = folder.Path() / (name + "-part.png");
        if (!input.Screenshot(window, png.string()))
            return {};
        PfTestCommandOutput("convert '" + png.string() + "' -crop " + std::to_string(area.width) + "x"
            + std::to_string(area.height) + "+" + std::to_string(area.x) + "+" + std::to_string(area.y) + " +repage '"
            + part.string() + "'");
        std::vector<Word> words = sparse ? ReadSparseWords(part.string()) : ReadWords(part.string());
        for (Word& w : words) {
            w.x += area.x;
            w.y += area.y;
        }
        return words;
    }

    // The deciduous trees of the tables, by name as the explorer sorts its
    // list (without regard to case).
    std::vector<StarterTableRow> TreesByName() const
    {
        std::vector<StarterTableRow> trees = StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees));
        const auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            return s;
        };
        std::stable_sort(trees.begin(), trees.end(), [&](const StarterTableRow& a, const StarterTableRow& b) {
            return lower(a["CommonName"]) < lower(b["CommonName"]);
        });
        return trees;
    }

    std::vector<StarterTableRow> objects, prices;
};

TEST_F(VozuruzStarterCatalogue, AStarterTreeAndAConcretePaverAreaAreDrawnSavedAndQuotedAtTheCataloguesPrices)
{
    const std::vector<StarterTableRow> trees = TreesByName();
    ASSERT_GE(trees.size(), kNamesRead) << "the tables hold too few deciduous trees";
    const Expected tree = FromTables(prices, trees.front());
    const std::vector<StarterTableRow> pavers = StarterRowsWhere(objects, "CommonName", kPaverName);
    ASSERT_EQ(pavers.size(), 1u) << "the tables hold no single \"" << kPaverName << "\"";
    const Expected paver = FromTables(prices, pavers.front());
    ASSERT_GT(tree.listPrice, 0);
    ASSERT_GT(paver.listPrice, 0);

    // The first start: no catalogue of the test's anywhere.
    ASSERT_FALSE(fs::exists(Installed() / "Database")) << "the empty home holds a catalogue before the start";
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-planner-started.png")) << input.Error();

    // The explorer by its menu entry: a first start opens it on the first
    // standard library, the deciduous trees, with nothing set by hand.
    const PfXWindow explorer = OpenSymbolExplorer("starter-planner-menu-explorer.png");
    ASSERT_NE(explorer, 0u) << "Options > Symbols > Symbol Explorer opens no \"Symbol Explorer\"";
    EXPECT_TRUE(input.KeepScreenshot(explorer, "starter-planner-explorer-opened.png")) << input.Error();
    const fs::path library = Installed() / "Symbols" / (std::string(kTreeLibrary) + ".slb");
    ASSERT_TRUE(fs::is_regular_file(library)) << "the first start installed no " << library;

    // The list shows the library's symbols in name order down its columns,
    // each a picture in colour over its label: the pictures found as
    // patches of colour of a preview's size right of the tree, and the
    // label under each read by itself. The columns shown whole hold the
    // first trees by name as the tables name them.
    struct Cell {
        Box picture;
        std::string label;
    };
    std::vector<Cell> cells;
    std::string read;
    const PfXRect box = input.Geometry(explorer);
    const int listRight = box.width - 140;
    const auto showsTrees = [&] {
        const PfImage listed = input.Capture(explorer);
        const fs::path png = folder.Path() / "explorer-list.png";
        if (!input.Screenshot(explorer, png.string()))
            return false;
        cells.clear();
        read.clear();
        for (const Box& b : ColourPatches(listed, { box.width / 4, 40, listRight - box.width / 4, box.height - 70 }))
            if (b.width >= 20 && b.height >= 20 && b.width <= 60 && b.height <= 60 && std::abs(b.width - b.height) <= 8)
                cells.push_back({ b, {} });
        // Down the columns: a column the pictures whose middles lie near
        // each other across.
        std::sort(cells.begin(), cells.end(),
            [](const Cell& x, const Cell& y) { return x.picture.CentreX() < y.picture.CentreX(); });
        std::vector<int> column(cells.size(), 0);
        for (size_t i = 1; i < cells.size(); ++i)
            column[i] = column[i - 1] + (cells[i].picture.CentreX() - cells[i - 1].picture.CentreX() > 40 ? 1 : 0);
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i].picture.x += column[i] * 100000;
        std::sort(cells.begin(), cells.end(), [](const Cell& x, const Cell& y) {
            return x.picture.x / 100000 < y.picture.x / 100000
                || (x.picture.x / 100000 == y.picture.x / 100000 && x.picture.y < y.picture.y);
        });
        for (Cell& c : cells)
            c.picture.x %= 100000;
        // The columns shown whole: the first labels must read as the first
        // names, and most of the others as theirs (a small font's letters
        // are now and then misread).
        size_t whole = 0, matched = 0;
        bool first = true;
        for (Cell& c : cells) {
            // A column's width: a label may reach as far as the next
            // column's, whose edges the crop may catch.
            const int left = c.picture.CentreX() - 75;
            if (left + 150 > listRight)
                break;
            c.label = WithoutStrayEnds(ReadLine(png.string(), left, c.picture.y + c.picture.height + 2, 150, 28));
            read += c.label + " | ";
            const bool as = whole < trees.size() && ReadsAs(c.label, trees[whole]["CommonName"]);
            matched += as ? 1 : 0;
            first = first && (whole >= kNamesRead || as);
            ++whole;
        }
        return first && whole >= kNamesRead && whole <= trees.size() && matched * 4 >= whole * 3;
    };
    const bool shown = input.WaitFor(showsTrees, 30000);
    EXPECT_TRUE(input.KeepScreenshot(explorer, "starter-planner-explorer-trees.png")) << input.Error();
    ASSERT_TRUE(shown) << "the list's pictures do not stand over the first trees by name; " << cells.size()
                       << " pictures, over the labels: " << read;

    // The first tree clicked, Set Current, Close.
    const Box& first = cells.front().picture;
    ASSERT_TRUE(input.Click(explorer, first.CentreX(), first.CentreY()) && input.Sync(explorer)) << input.Error();
    {
        // The buttons' column right of the list.
        std::vector<Word> words;
        const ExplorerButtons buttons = WaitForExplorerButtons(input, explorer, folder.Path() / "explorer-buttons", words);
        ASSERT_TRUE(buttons.setCurrent && buttons.close) << "no Set Current or Close reads: " << TextOf(words);
        ASSERT_TRUE(input.Click(explorer, buttons.setCurrent->x + buttons.setCurrent->width / 2,
            buttons.setCurrent->y + buttons.setCurrent->height / 2) && input.Sync(explorer)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(explorer, "starter-planner-explorer-set-current.png")) << input.Error();
        ASSERT_TRUE(input.Click(explorer, buttons.close->x + buttons.close->width / 2,
            buttons.close->y + buttons.close->height / 2)) << input.Error();
    }
    ASSERT_TRUE(input.WaitForWindowGone(kExplorerTitle, 20000)) << "Close does not close the explorer";
    ASSERT_TRUE(input.Sync(main)) << input.Error();

    // The tree placed by a click in the drawing's upper left part.
    const Pixel treeAt = At(0.25, 0.30);
    ASSERT_TRUE(Click(treeAt) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), treeAt.x, treeAt.y, 12) > 20; }, 60000))
        << "the click placed no tree";
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-planner-tree-placed.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // Saved first by File > Save as Starter: its sheet maps the screen.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Starter", saved));
    double left = 0, bottom = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + paper.Max().x) / 2 / kPlannerGrid) * kPlannerGrid;
        bottom = std::ceil((paper.Min().y + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // Paver Rectangle from the Draw menu; the type list at the bar's left,
    // opened by a click; "Concrete Paver" read among its rows and clicked.
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "starter-planner-menu-paver-rectangle.png")
        && MenusClosed());
    Band bar;
    std::vector<Box> fields;
    ASSERT_TRUE(SettledEditBar(view.y, bar, fields)) << "the paver bar shows no type list";
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-planner-paver-bar.png")) << input.Error();
    // The grid's snap and a view of the area's size, while the view has the
    // keys; the bar found again where it has settled since.
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_TRUE(SettledEditBar(view.y, bar, fields)) << "the paver bar shows no type list after the zoom";
    {
        const Box& type = fields.front();
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click({ type.CentreX(), type.CentreY() })) << input.Error();
        PfXWindow list = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    list = w;
            return list != 0;
        }, 60000)) << "the type list does not open";
        ASSERT_TRUE(input.Sync(list)) << input.Error();
        const Line* row = nullptr;
        std::vector<Line> rows;
        std::string all;
        ASSERT_TRUE(input.WaitFor([&] {
            rows = Lines(WordsOf(list, "paver-types"));
            all.clear();
            row = nullptr;
            for (const Line& l : rows) {
                all += l.text + " | ";
                if (Letters(l.text) == Letters(kPaverName) || (ReadsAs(l.text, kPaverName) && Letters(l.text).size() <= Letters(kPaverName).size() + 1))
                    row = &l;
            }
            return row != nullptr;
        }, 60000)) << "the type list reads no \"" << kPaverName << "\": " << all;
        EXPECT_TRUE(input.KeepScreenshot(list, "starter-planner-paver-types.png")) << input.Error();
        ASSERT_TRUE(input.Click(list, row->box.CentreX(), row->box.CentreY()) && input.Sync(main) && Away())
            << input.Error();
    }
    KeepPart(input.Capture(main), bar.box, "starter-planner-paver-chosen.png");

    // Two clicks on grid points 120 x 96 in apart, right of the tree.
    const Pixel a = Screen({ left, bottom }), b = Screen({ left + kWidth, bottom + kDepth });
    for (const Pixel& p : { a, b })
        ASSERT_TRUE(p.x > view.x && p.x < view.x + view.width && p.y > view.y && p.y < view.y + view.height)
            << "a corner lies outside the view at " << p.x << ", " << p.y;
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 60000)) << "the paver area does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-planner-paver-drawn.png")) << input.Error();

    // Escape ends the command; File > Save saves under the drawing's name.
    ASSERT_TRUE(Keys({ "Escape", "Alt+F", "s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && Entities(*dwg).size() >= 2;
    }, 60000)) << "File > Save saved no tree and paver area";
    EXPECT_TRUE(input.KeepScreenshot(main, "starter-planner-saved.png")) << input.Error();
    {
        const KtDbInsert* insert = nullptr;
        const KtDbPoly* area = nullptr;
        for (KtDbEntity* e : Entities(*dwg)) {
            if (auto* i = dynamic_cast<KtDbInsert*>(e))
                insert = i;
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                area = p;
        }
        ASSERT_NE(insert, nullptr) << "the saved drawing holds no tree";
        ASSERT_NE(area, nullptr) << "the saved drawing holds no paver area";
        EXPECT_EQ(insert->ObjectID(), tree.id) << "the placed symbol is not " << tree.name;
        EXPECT_EQ(area->ObjectID(), paver.id) << "the paver area is not " << kPaverName;
        // The area's corners where the clicks put them, snapped to the grid.
        KtGePoly shape;
        ASSERT_TRUE(const_cast<KtDbPoly*>(area)->GetPOLY(shape));
        const Point outline[4] = { { left, bottom }, { left + kWidth, bottom }, { left + kWidth, bottom + kDepth },
            { left, bottom + kDepth } };
        ASSERT_EQ(shape.m_count, 4u) << "the paver area is no rectangle";
        for (uint32_t i = 0; i < shape.m_count; ++i) {
            EXPECT_NEAR(shape.m_points[i].x, outline[i].x, 1e-9) << "corner " << i;
            EXPECT_NEAR(shape.m_points[i].y, outline[i].y, 1e-9) << "corner " << i;
        }
    }

    // The company set up, which the proposal program asks for otherwise.
    {
        CSqlConnection quote = Open(HvDbSchema::eDatabase::Quote);
        CSqlCommand(quote).ExecuteNonQuery("update Company set CompanyName = 'Lee Landscapes'");
    }

    // Instant Proposal: the chooser; its Add button, the editor's names
    // and OK; the new customer's row and OK.
    ASSERT_TRUE(PickFromMenu("Alt+O", { kInstantProposal }, "starter-planner-menu-instant-proposal.png"));
    // The chooser by its caption: the menu's popup may still be going.
    const PfXWindow chooser = input.WaitForWindow("Choose Customer", 60000);
    ASSERT_NE(chooser, 0u) << "Instant Proposal shows no customer chooser";
    ASSERT_TRUE(input.Sync(chooser, kStartAnswerMs)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(chooser, "starter-planner-chooser.png")) << input.Error();
    {
        // The buttons right of the list, in the chooser's right quarter:
        // Add the topmost, its new page's blue plus the first of the
        // theme's blue from the top.
        Pixel add{ -1, -1 };
        ASSERT_TRUE(input.WaitFor([&] {
            const PfImage shot = input.Capture(chooser);
            for (int y = 0; y < shot.Height() && add.x < 0; ++y)
                for (int x = shot.Width() * 3 / 4; x < shot.Width() && add.x < 0; ++x) {
                    const PfRgba p = shot.Pixel(x, y);
                    if (std::abs(p.r - 52) < 12 && std::abs(p.g - 101) < 12 && std::abs(p.b - 164) < 12)
                        add = { x, y + 2 };
                }
            return add.x >= 0;
        }, 60000)) << "no Add button right of the chooser's list";
        const std::vector<PfXWindow> open = input.TopLevels();
        ASSERT_TRUE(input.Click(chooser, add.x, add.y) && input.Sync(chooser)) << input.Error();
        PfXWindow editor = 0;
        const bool edited = input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (std::find(open.begin(), open.end(), w) == open.end() && input.IsMapped(w)
                    && input.Geometry(w).height > 100)
                    editor = w;
            return editor != 0;
        }, 60000);
        if (!edited) {
            EXPECT_TRUE(input.KeepScreenshot(input.Root(), "starter-planner-no-customer-editor.png")) << input.Error();
        }
        ASSERT_TRUE(edited) << "Add opens no customer editor";
        ASSERT_TRUE(input.Sync(editor, kStartAnswerMs)) << input.Error();
        // The number is proposed; the names typed into their fields, each
        // clicked right of its label.
        ASSERT_TRUE(input.Focus(editor) && input.Sync(editor)) << input.Error();
        std::vector<Word> words;
        const Word *firstLabel = nullptr, *lastLabel = nullptr, *ok = nullptr;
        ASSERT_TRUE(input.WaitFor([&] {
            words = WordsOf(editor, "editor");
            firstLabel = FindWord(words, "First");
            lastLabel = FindWord(words, "Last");
            return firstLabel && lastLabel;
        }, 60000)) << "the editor reads no First Name or Last Name: " << TextOf(words);
        // A field has the keyboard once its frame shows the theme's focus
        // blue above and below the click: under a window manager a click on
        // a box that has only just come may reach it before the box has the
        // keyboard, and the typing then goes to the field focused before.
        const auto focused = [&](int x, int y) {
            const PfImage shot = input.Capture(editor);
            int blue = 0;
            for (int dy = -15; dy <= 15; ++dy)
                if (y + dy >= 0 && y + dy < shot.Height() && x < shot.Width()
                    && shot.Pixel(x, y + dy) == PfRgba::Opaque(53, 132, 228))
                    ++blue;
            return blue >= 2;
        };
        for (const auto& [label, name] : { std::pair{ firstLabel, kFirstName }, std::pair{ lastLabel, kLastName } }) {
            const int x = label->x + 220, y = label->y + label->height / 2;
            bool taken = false;
            for (int click = 0; click < 3 && !taken; ++click) {
                ASSERT_TRUE(input.Click(editor, x, y) && input.Sync(editor)) << input.Error();
                taken = input.WaitFor([&] { return focused(x, y); }, 10000);
            }
            ASSERT_TRUE(taken) << "the field right of \"" << label->text << "\" does not take the keyboard";
            ASSERT_TRUE(input.Type(name) && input.Sync(editor)) << input.Error();
        }
        EXPECT_TRUE(input.KeepScreenshot(editor, "starter-planner-new-customer.png")) << input.Error();
        // OK among the buttons along the foot, read by themselves.
        const PfXRect frame = input.Geometry(editor);
        std::vector<Word> foot;
        input.WaitFor([&] {
            foot = WordsIn(editor, "editor-foot", { frame.width / 2, frame.height - 60, frame.width / 2, 60 }, true);
            ok = FindWord(foot, "OK");
            return ok != nullptr;
        }, 60000);
        ASSERT_NE(ok, nullptr) << "the editor shows no OK: " << TextOf(foot);
        ASSERT_TRUE(input.Click(editor, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(editor) || input.Geometry(editor).width == 0; }, 60000))
            << "OK leaves the customer editor open";
    }
    Pixel row{ -1, -1 };
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage list = input.Capture(chooser);
        for (int y = 0; y < list.Height() && row.x < 0; ++y)
            for (int x = 0; x < list.Width() && row.x < 0; ++x)
                if (list.Pixel(x, y) == PfRgba::Opaque(251, 245, 238))
                    row = { x + 40, y + 4 };
        return row.x >= 0;
    }, 60000)) << "the chooser lists no new customer";
    const PfXRect choice = input.Geometry(chooser);
    {
        // The new customer's row reads its names before it is chosen.
        std::string names;
        EXPECT_TRUE(input.WaitFor([&] {
            names = Letters(TextOf(WordsIn(chooser, "chooser-row", { 0, row.y - 6, choice.width * 3 / 4, 28 })));
            return names.find(Letters(kFirstName)) != std::string::npos && names.find(Letters(kLastName)) != std::string::npos;
        }, 60000)) << "the chooser's row reads: " << names;
    }
    ASSERT_TRUE(input.Click(chooser, row.x, row.y) && input.Sync(chooser)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(chooser, "starter-planner-customer-chosen.png")) << input.Error();
    {
        // OK stands along the foot.
        std::vector<Word> foot;
        const Word* ok = nullptr;
        input.WaitFor([&] {
            foot = WordsIn(chooser, "chooser-foot", { choice.width / 2, choice.height - 60, choice.width / 2, 60 }, true);
            ok = FindWord(foot, "OK");
            return ok != nullptr;
        }, 60000);
        ASSERT_NE(ok, nullptr) << "the chooser shows no OK: " << TextOf(foot);
        ASSERT_TRUE(input.Click(chooser, ok->x + ok->width / 2, ok->y + ok->height / 2)) << input.Error();
    }
    PfXWindow proposal = 0;
    const bool opened = input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.Title(w).find("Proposal - Starter") != std::string::npos)
                proposal = w;
        return proposal != 0;
    }, 120000);
    if (!opened) {
        for (PfXWindow w : input.TopLevels())
            ADD_FAILURE() << "a window '" << input.Title(w) << "' shows";
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "starter-planner-no-proposal.png")) << input.Error();
    }
    ASSERT_TRUE(opened) << "no window Proposal - Starter opened";
    ASSERT_TRUE(input.Sync(proposal, kStartAnswerMs)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(proposal, "starter-planner-proposal.png")) << input.Error();

    // The proposal's rows as its database holds them: the tree at its
    // default size, one; the paver area's 11,520 sq in in square feet.
    struct Row {
        std::string description, unit;
        double quantity, price;
    };
    // An area is quoted in the proposal's own unit of square feet at the
    // catalogue's price of one.
    std::vector<Row> expected{ { tree.name, tree.unit, 1, tree.listPrice },
        { paver.name, "Sq Ft", kWidth * kDepth / 144, paver.listPrice } };
    std::sort(expected.begin(), expected.end(), [](const Row& x, const Row& y) { return x.description < y.description; });
    std::vector<Row> stored;
    ASSERT_TRUE(input.WaitFor([&] {
        stored.clear();
        CSqlConnection c = Open(HvDbSchema::eDatabase::Quote);
        CSqlCommand cmd("select Description, SizeOrUnit, Quantity, ListPrice from QuoteDetail order by Description", c);
        CSqlDataReader r = cmd.ExecuteQuery();
        while (r.Read())
            stored.push_back({ r.GetString(0), r.GetString(1), r.GetDouble(2), r.GetDouble(3) });
        return stored.size() >= expected.size();
    }, 60000)) << "the proposal holds " << stored.size() << " rows";
    ASSERT_EQ(stored.size(), expected.size()) << "the proposal holds other rows than the tree's and the paver area's";
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].description);
        EXPECT_EQ(stored[i].description, expected[i].description);
        EXPECT_EQ(stored[i].unit, expected[i].unit);
        EXPECT_NEAR(stored[i].quantity, expected[i].quantity, 1e-9);
        EXPECT_NEAR(stored[i].price, expected[i].price, 1e-9);
    }

    // The Pricing tab shows them: names and prices as tesseract reads them.
    {
        // The tabs along the top, read by themselves.
        const PfXRect top = input.Geometry(proposal);
        std::vector<Word> words;
        const Word* pricing = nullptr;
        input.WaitFor([&] {
            words = WordsIn(proposal, "proposal-tabs", { 0, 0, top.width / 2, 120 }, true);
            pricing = FindWord(words, "Pricing");
            return pricing != nullptr;
        }, 60000);
        ASSERT_NE(pricing, nullptr) << "the proposal shows no Pricing tab: " << TextOf(words);
        ASSERT_TRUE(input.Click(proposal, pricing->x + pricing->width / 2, pricing->y + pricing->height / 2)
            && input.Sync(proposal)) << input.Error();
    }
    std::string grid;
    const auto price = [](double value) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
        return std::string(text, end);
    };
    // The grid's rows under the tabs and the tool bar, read by themselves:
    // each row's description, its quantity and its list price. Its cells are
    // read one by one: across a window as wide as the screen, which the window
    // manager gives the proposal program, the rows' colours make one block of
    // them that a page's reading finds no words in.
    const PfXRect frame = input.Geometry(proposal);
    const bool priced = input.WaitFor([&] {
        grid = Letters(TextOf(WordsIn(proposal, "pricing", { 0, 120, frame.width, frame.height / 3 }, true)));
        for (const Row& r : expected)
            if (grid.find(Letters(r.description).substr(0, 10)) == std::string::npos
                || grid.find(Letters(price(r.quantity))) == std::string::npos
                || grid.find(Letters(price(r.price))) == std::string::npos)
                return false;
        return true;
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(proposal, "starter-planner-proposal-pricing.png")) << input.Error();
    EXPECT_TRUE(priced) << "the pricing grid reads: " << grid;

    // File > Exit closes the proposal program, and then the planner.
    {
        const size_t shown = input.TopLevels().size();
        ASSERT_TRUE(input.Key("Alt+F") && input.Sync(proposal)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.TopLevels().size() > shown; }, 60000)) << "no File menu drops";
        ASSERT_TRUE(input.Key("x")) << input.Error();
    }
    EXPECT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (input.Title(w).find("Verdigo Proposal") != std::string::npos && input.IsMapped(w))
                return false;
        return true;
    }, 60000)) << "the proposal program runs on after File > Exit";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
