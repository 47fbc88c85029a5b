// From Edges and the selection's context menu in the built planner, by real
// input only, over a new user's empty home and the starter catalogue: two
// polylines drawn the same way 60 in apart become one quadrilateral paver
// by Draw > Pavers > From Edges with "Delete Selected Entities" ticked, two
// picks and a right click; saved, the native reader finds the paver on the
// layer "Paver" and the lines gone. A starter tree placed from the content
// bar shows "Select Size" in its context menu with the starter object's
// sizes, its default checked; another size chosen is the tree's field 7
// ("PlantSize") in the saved drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblLayer.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/halvern/StarterTableRows.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// The Draw menu's paver popup and From Edges in it, and the polyline popup
// of the entity popup, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kFromEdges{ 4, 0 };
constexpr MenuRow kPolylinePopup{ 3, 1 };
constexpr MenuRow kPolylineSingle{ 0, 0 };
// The two edges: 240 in long, 60 in apart.
constexpr double kLength = 240, kApart = 60;

// Draw > Plants > Trees, as resources/vozuruz/menus.txt lists them; the
// deciduous trees' subcategory of the starter tables.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };
constexpr int kDeciduousTrees = 1;

// The words of one screen row (within half a word's height of y).
std::string RowLetters(const std::vector<Word>& words, int y)
{
    std::vector<Word> row;
    for (const Word& w : words)
        if (std::abs(w.y + w.height / 2 - y) <= std::max(6, w.height / 2))
            row.push_back(w);
    std::sort(row.begin(), row.end(), [](const Word& a, const Word& b) { return a.x < b.x; });
    std::string text;
    for (const Word& w : row)
        text += Letters(w.text);
    return text;
}

class VozuruzEdgesMenuMilestone : public VozuruzPlanner {
protected:
    VozuruzEdgesMenuMilestone() : VozuruzPlanner("vozuruz-edges-menu") {}

    static std::string LayerName(KtDwg& dwg, int handle)
    {
        char name[256] = {};
        KtTblSort* layers = dwg.GetLayerPtr();
        if (!layers || !layers->GetRowName(layers->FindHandle(handle), name, sizeof name))
            return {};
        return name;
    }
    // The words read in the main window's right quarter, where the content
    // bar docks; their boxes in the main window's pixels.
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
    // The words tesseract reads in popup, their boxes in its pixels.
    std::vector<Word> PopupWords(PfXWindow popup, const char* name)
    {
        const fs::path png = folder.Path() / name;
        return input.Screenshot(popup, png.string()) ? ReadWords(png.string()) : std::vector<Word>{};
    }
    // A polyline of two clicks from the Draw menu, ended by Escape.
    void DrawPolyline(const Point& from, const Point& to, const char* shot)
    {
        ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kPolylinePopup, kPolylineSingle }, shot) && MenusClosed())
            << input.Error();
        ASSERT_TRUE(Click(Screen(from)) && Click(Screen(to)) && Keys({ "Escape" }) && Away()) << input.Error();
        const Pixel a = Screen(from), b = Screen(to);
        EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), (a.x + b.x) / 2, a.y) > 0; }, 20000))
            << "the polyline does not show";
    }
};

TEST_F(VozuruzEdgesMenuMilestone, FromEdgesOnTwoLinesDrawnTheSameWayMakesOneQuadrilateralPaverAndTheLinesGo)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;

    // The empty drawing saved first: its sheet, as the native reader reads
    // it, maps the screen's.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Edges", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const double left = std::ceil((paper.Min().x + 2 * kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    const double bottom = std::ceil((paper.Min().y + 2 * kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    const Point a0{ left, bottom }, a1{ left + kLength, bottom };
    const Point b0{ left, bottom + kApart }, b1{ left + kLength, bottom + kApart };
    for (const Point& p : { a0, a1, b0, b1 }) {
        const Pixel s = Screen(p);
        ASSERT_TRUE(s.x > view.x && s.x < view.x + view.width && s.y > view.y && s.y < view.y + view.height)
            << "an end lies outside the view at " << s.x << ", " << s.y;
    }

    // Both drawn left to right.
    ASSERT_NO_FATAL_FAILURE(DrawPolyline(a0, a1, "vozuruz-edges-menu-polyline.png"));
    ASSERT_NO_FATAL_FAILURE(DrawPolyline(b0, b1, "vozuruz-edges-menu-polyline-2.png"));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-edges-two-lines.png")) << input.Error();
    // Saved, the two lines as the native reader reads them: the paver's
    // corners are their ends.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    std::vector<KtGePoint3d> ends;
    ASSERT_TRUE(input.WaitFor([&] {
        std::unique_ptr<KtDwg> lines = ReadDrawing(saved);
        ends.clear();
        if (!lines || Entities(*lines).size() != 2)
            return false;
        for (KtDbEntity* e : Entities(*lines)) {
            auto* poly = dynamic_cast<KtDbPoly*>(e);
            KtGePoly record;
            if (!poly || poly->GetTYPE() != 4 || !poly->GetPOLY(record) || record.m_count != 2)
                return false;
            ends.insert(ends.end(), record.m_points, record.m_points + 2);
        }
        return true;
    }, 30000)) << "the saved drawing does not hold the two open polylines";
    // Drawn the same way, 60 in apart as the grid puts the clicks.
    const double pixel = 2 * std::max(perPixelX, perPixelY);
    EXPECT_LT(ends[0].x, ends[1].x);
    EXPECT_LT(ends[2].x, ends[3].x);
    EXPECT_NEAR(ends[2].y - ends[0].y, kApart, pixel);
    EXPECT_NEAR(ends[1].x - ends[0].x, kLength, pixel);

    // Draw > Pavers > From Edges; its bar's two check boxes are "Add
    // Edging" and "Delete Selected Entities".
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kFromEdges }, "vozuruz-edges-menu-from-edges.png") && MenusClosed())
        << input.Error();
    Band bar;
    std::vector<Box> boxes;
    ASSERT_TRUE(SettledEditBar(view.y, bar, boxes, 2, 30000, CheckBoxes) && boxes.size() == 2) << "the From Edges bar shows "
                                                                          << boxes.size() << " check boxes";
    KeepPart(input.Capture(main), bar.box, "vozuruz-edges-bar.png");
    const Box deleteBox = boxes.back();
    const size_t unticked = boxes.size();
    ASSERT_TRUE(Click({ deleteBox.CentreX(), deleteBox.CentreY() }) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return CheckBoxes(input.Capture(main), bar.box).size() == unticked - 1; }, 20000))
        << "the click ticks no check box";
    KeepPart(input.Capture(main), bar.box, "vozuruz-edges-bar-delete-ticked.png");

    // The two lines picked at their middles, then the right button.
    const Pixel pickA = Screen({ left + kLength / 2, bottom }), pickB = Screen({ left + kLength / 2, bottom + kApart });
    // Each pick shows its line highlighted before the next input.
    const auto highlighted = [&](const Pixel& p) {
        const PfImage shot = input.Capture(main);
        int n = 0;
        for (int y = p.y - 3; y <= p.y + 3; ++y)
            for (int x = p.x - 20; x <= p.x + 20; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                n += c.r > 180 && c.b > 180 && c.g < 100 ? 1 : 0;
            }
        return n > 5;
    };
    ASSERT_TRUE(Click(pickA)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return highlighted(pickA); }, 30000)) << "the first pick highlights no line";
    ASSERT_TRUE(Click(pickB)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return highlighted(pickB); }, 30000)) << "the second pick highlights no line";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-edges-picked.png")) << input.Error();
    ASSERT_TRUE(Click(Screen({ left + kLength / 2, bottom + kApart / 2 }), 3) && Away()) << input.Error();

    // Saved, the drawing holds one closed paver of four corners on "Paver"
    // and no line.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && Entities(*dwg).size() == 1;
    }, 30000)) << "the saved drawing does not hold the paver alone";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-edges-paver.png")) << input.Error();
    auto* paver = dynamic_cast<KtDbPoly*>(Entities(*dwg).front());
    ASSERT_NE(paver, nullptr) << "the one entity is no poly";
    EXPECT_EQ(LayerName(*dwg, paver->Layer()), "Paver");
    KtGePoly record;
    ASSERT_TRUE(paver->GetPOLY(record));
    EXPECT_TRUE(record.isClosed());
    ASSERT_EQ(record.m_count, 4u);
    const KtGePoint3d corners[4] = { ends[0], ends[1], ends[3], ends[2] };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(record.m_points[i].x, corners[i].x, 1e-6) << i;
        EXPECT_NEAR(record.m_points[i].y, corners[i].y, 1e-6) << i;
    }
}

TEST_F(VozuruzEdgesMenuMilestone, ARightClickOnAStarterTreeOffersItsSizesAndTheChosenOneIsItsField7)
{
    // The second deciduous tree of the tables (the bar selects the first)
    // and its sizes, in price order, with the default one.
    const fs::path tables = StarterTablesFolder(VERDIGO_SOURCE_ROOT);
    const std::vector<StarterTableRow> objects = ReadStarterRows(tables, "objects-*");
    const std::vector<StarterTableRow> prices = ReadStarterRows(tables, "prices-*");
    std::vector<StarterTableRow> trees = StarterRowsWhere(objects, "SubcategoryID", std::to_string(kDeciduousTrees));
    ASSERT_GE(trees.size(), 2u) << "the tables hold too few deciduous trees";
    const auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return t;
    };
    std::stable_sort(trees.begin(), trees.end(),
        [&](const StarterTableRow& a, const StarterTableRow& b) { return lower(a["CommonName"]) < lower(b["CommonName"]); });
    const std::string name = trees[1]["CommonName"];
    std::vector<std::string> sizes;
    std::string defaultSize;
    for (const StarterTableRow& row : StarterRowsWhere(prices, "ObjectID", trees[1]["ObjectID"])) {
        sizes.push_back(row["SizeOrUnit"]);
        if (row["Default"] == "1")
            defaultSize = row["SizeOrUnit"];
    }
    ASSERT_GE(sizes.size(), 2u) << name << " has too few sizes";
    ASSERT_FALSE(defaultSize.empty()) << name << " has no default size";
    const std::string other = sizes[0] == defaultSize ? sizes[1] : sizes[0];

    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-edges-menu-trees.png"));
    // The tree's label in the bar, by the letters of its first two words.
    const std::string lead = Letters(name.substr(0, name.find(' ', name.find(' ') + 1)));
    const std::string first = Letters(name.substr(0, name.find(' ')));
    std::vector<Word> words;
    const Word* label = nullptr;
    ASSERT_TRUE(input.WaitFor([&] {
        words = BarWords();
        label = nullptr;
        for (const Word& w : words)
            if (Letters(w.text) == first && RowLetters(words, w.y + w.height / 2).find(lead) != std::string::npos)
                label = &w;
        return label != nullptr;
    }, 60000)) << "the bar does not list " << name << ": " << TextOf(words);
    const Pixel at{ sheet.inside.x + sheet.inside.width / 2, sheet.inside.y + sheet.inside.height / 2 };
    const int inkBefore = ShapeInkNear(input.Capture(main), at.x, at.y, 40);
    ASSERT_TRUE(input.DoubleClick(main, label->x + label->width / 2, label->y + label->height / 2));
    ASSERT_TRUE(input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(main, at.x + 30, at.y) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, at.x, at.y) && input.Sync(main, 30000));
    ASSERT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), at.x, at.y, 40) > inkBefore + 20; }, 30000))
        << "no tree appeared where the drawing was clicked";
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000) && Away());
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-edges-menu-tree-placed.png")) << input.Error();

    // A right click on the placed tree, which stays selected, away from its
    // grips at its reference point: its menu holds "Select Size".
    const std::vector<PfXWindow> before = PopupsOnTop();
    const Pixel on{ at.x + 25, at.y + 25 };
    ASSERT_TRUE(input.MoveTo(main, on.x, on.y) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, on.x, on.y, 3) && input.Sync(main, 30000)) << input.Error();
    PfXWindow menu = 0;
    input.WaitFor([&] {
        for (PfXWindow w : PopupsOnTop())
            if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w)
                && input.Geometry(w).height > 60)
                menu = w;
        return menu != 0;
    }, 20000);
    ASSERT_NE(menu, 0u) << "the right click opens no menu";
    const PfXRect menuBox = StillGeometry(menu);
    const Word* select = nullptr;
    std::vector<Word> menuWords;
    ASSERT_TRUE(input.WaitFor([&] {
        menuWords = PopupWords(menu, "tree-menu.png");
        select = nullptr;
        for (const Word& w : menuWords)
            if (Letters(w.text) == "select" && RowLetters(menuWords, w.y + w.height / 2) == "selectsize")
                select = &w;
        return select != nullptr;
    }, 30000)) << "the tree's menu reads no Select Size: " << TextOf(menuWords);
    EXPECT_TRUE(input.KeepScreenshot(menu, "vozuruz-edges-menu-tree-menu.png")) << input.Error();

    // Its submenu: the object's sizes in their order, the default checked.
    const int selectY = menuBox.y + select->y + select->height / 2;
    ASSERT_TRUE(input.MoveTo(input.Root(), menuBox.x + select->x + select->width / 2, selectY) && input.Sync(main, 30000));
    PfXWindow sub = 0;
    for (int nudge = 0; nudge < 8 && sub == 0; ++nudge) {
        if (nudge > 0) {
            ASSERT_TRUE(input.MoveTo(input.Root(), menuBox.x + select->x + select->width / 2 + nudge % 2 * 6, selectY)
                && input.Sync(main, 30000));
        }
        sub = PopupSince({}, menu, selectY, 4000);
    }
    ASSERT_NE(sub, 0u) << "Select Size opens no submenu";
    const PfXRect subBox = StillGeometry(sub);
    std::vector<Word> subWords;
    // Each size's row: the row read nearest its letters ("B&B" shows "&").
    std::vector<int> rowY(sizes.size(), -1);
    ASSERT_TRUE(input.WaitFor([&] {
        subWords = PopupWords(sub, "tree-sizes.png");
        bool all = true;
        for (size_t i = 0; i < sizes.size(); ++i) {
            rowY[i] = -1;
            size_t best = 1000;
            for (const Word& w : subWords) {
                const std::string row = RowLetters(subWords, w.y + w.height / 2);
                const size_t d = EditDistance(row, Letters(sizes[i]));
                if (ReadsAs(row, sizes[i]) && d < best) {
                    best = d;
                    rowY[i] = w.y + w.height / 2;
                }
            }
            all = all && rowY[i] >= 0;
        }
        return all;
    }, 30000)) << "the submenu does not read the sizes: " << TextOf(subWords);
    EXPECT_TRUE(input.KeepScreenshot(sub, "vozuruz-edges-menu-tree-sizes.png")) << input.Error();
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_GT(rowY[i], rowY[i - 1]) << sizes[i] << " is not below " << sizes[i - 1];
    {
        // The check mark: dark pixels left of the sizes' words in the
        // default's row alone (the mark itself may read as a word: the
        // words begin past the mark's column).
        const PfImage shot = input.Capture(sub);
        int textLeft = shot.Width();
        for (const Word& w : subWords)
            if (w.x >= 24)
                textLeft = std::min(textLeft, w.x);
        for (size_t i = 0; i < sizes.size(); ++i) {
            int dark = 0;
            for (int y = rowY[i] - 6; y <= rowY[i] + 6; ++y)
                for (int x = 2; x < textLeft - 2; ++x) {
                    const PfRgba p = shot.Pixel(x, y);
                    dark += p.r + p.g + p.b < 3 * 120 ? 1 : 0;
                }
            if (sizes[i] == defaultSize)
                EXPECT_GT(dark, 4) << "the default size " << sizes[i] << " is not checked";
            else
                EXPECT_LE(dark, 4) << sizes[i] << " is checked";
        }
    }
    // The other size chosen.
    const size_t otherIndex = size_t(std::find(sizes.begin(), sizes.end(), other) - sizes.begin());
    const int otherY = subBox.y + rowY[otherIndex];
    ASSERT_TRUE(input.MoveTo(input.Root(), subBox.x + 10, selectY) && input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(input.Root(), subBox.x + subBox.width / 2, otherY) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(input.Root(), subBox.x + subBox.width / 2, otherY) && input.Sync(main, 30000));
    ASSERT_TRUE(MenusClosed()) << "the menus stay open";

    // Saved, the tree's field 7 holds the chosen size.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Sizes", saved));
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
    KtDbInsert* tree = nullptr;
    for (KtDbEntity* e : Entities(*dwg))
        if (auto* insert = dynamic_cast<KtDbInsert*>(e))
            tree = insert;
    ASSERT_NE(tree, nullptr) << "the saved drawing holds no tree";
    EXPECT_EQ(tree->Name(), name);
    int handle = -1;
    KtTblSort* fields = dwg->GetFieldPtr();
    ASSERT_TRUE(fields && fields->Search(0, "PlantSize", &handle)) << "the drawing has no PlantSize field";
    std::string size;
    for (const KtDbFieldItem& item : tree->Fields().values)
        if (item.id == handle)
            size = item.text;
    EXPECT_EQ(size, other);
}

} // namespace
