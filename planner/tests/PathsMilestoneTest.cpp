// A paved path with edging and a fillable retaining wall drawn in the
// planner as a new user draws them, through real input only, over the
// starter catalogue a first start on an empty home installs. Draw > Pavers
// > Path with 48 in typed for the path's width, "Add Edging" ticked with 4
// in, "Add On Inside" ticked and "Both Sides" picked; two clicks on grid
// points 240 in apart and a right click; File > Save: the native reader
// finds one closed paver 40 in wide and 240 in long on the layer "Paver"
// and a 4 in band outside each long side on "Edging". Then Draw > Retaining
// Wall with 12 in typed for its width, "Fill" ticked and the soldier
// course's 8 in: a 100 in path becomes a band 12 in wide in the poly group
// "Paver" on "RetainingWall", its User4 100 in, with 12 lines across it,
// and the drawn path is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/util/CAD_Par.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblSort.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzBars.h"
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

namespace fs = std::filesystem;

using namespace vozuruz_tests;

// The Draw menu's paver popup and its first row, Path, and the Draw
// menu's Retaining Wall, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverPath{ 0, 0 };
constexpr MenuRow kRetainingWall{ 10, 3 };
// The planner's one-foot grid.
constexpr double kGrid = 12;
// The fields of the bar (white runs 20 pixels wide or more) between two x.
std::vector<Box> FieldsBetween(const PfImage& shot, const Box& band, int from, int to)
{
    std::vector<Box> out;
    for (const Box& r : WhiteRuns(shot, band))
        if (r.width >= 20 && r.x >= from && r.x + r.width <= to)
            out.push_back(r);
    return out;
}

// The Classification column of a starter object, read from the starter
// table of materials; empty for an object the table does not hold.
std::string StarterClassification(int object)
{
    std::ifstream table(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "catalogue" / "objects-materials.tsv");
    std::string line;
    std::getline(table, line);
    std::vector<std::string> header;
    for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
        tab = line.find('\t', at);
        if (tab == std::string::npos)
            tab = line.size();
        header.push_back(line.substr(at, tab - at));
    }
    const size_t column = std::find(header.begin(), header.end(), "Classification") - header.begin();
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
            tab = line.find('\t', at);
            if (tab == std::string::npos)
                tab = line.size();
            cells.push_back(line.substr(at, tab - at));
        }
        if (!cells.empty() && cells[0] == std::to_string(object) && column < cells.size())
            return cells[column];
    }
    return {};
}

struct Point2 {
    double x, y;
};

class VozuruzPathsMilestone : public VozuruzPlanner {
protected:
    VozuruzPathsMilestone() : VozuruzPlanner("vozuruz-paths-milestone") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }
    void TypeInto(const Box& field, const std::string& text)
    {
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The list of a drop-down by a click on it and a click on row of its
    // rows; shot keeps the open list.
    void PickRow(const Box& drop, int row, int rows, const char* shot)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click({ drop.CentreX(), drop.CentreY() })) << input.Error();
        PfXWindow list = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.TopLevels())
                if (w != main && std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w))
                    list = w;
            return list != 0;
        }, 20000)) << "the drop-down opened no list";
        ASSERT_TRUE(input.Sync(list)) << input.Error();
        ASSERT_TRUE(StillGeometry(list).width > 0 && StandsStill(list)) << "the drop-down's list does not settle";
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), shot)) << input.Error();
        const PfXRect box = input.Geometry(list);
        ASSERT_TRUE(input.Click(list, box.width / 2, box.height * (2 * row + 1) / (2 * rows)) && input.Sync(main)
            && Away()) << input.Error();
    }
    static std::string LayerName(KtDwg& dwg, const KtDbEntity& e)
    {
        KtTblSort* layers = dwg.GetLayerPtr();
        char name[256] = {};
        if (!layers || !layers->GetRowName(layers->FindHandle(e.Layer()), name, sizeof name))
            return {};
        return name;
    }
    // The text of the planner field name on entity as the read drawing's
    // field table names it; empty when it has none.
    static std::string FieldText(KtDwg& dwg, const KtDbEntity& entity, const char* name)
    {
        KtTblSort* table = dwg.GetFieldPtr();
        int handle = -1;
        if (!table || !table->Search(0, name, &handle))
            return {};
        for (const KtDbFieldItem& item : entity.Fields().values)
            if (item.id == handle)
                return item.text;
        return {};
    }
    static std::vector<Point2> Points(KtDbPoly& poly)
    {
        KtGePoly shape;
        EXPECT_TRUE(poly.GetPOLY(shape));
        std::vector<Point2> out;
        for (uint32_t i = 0; i < shape.m_count; ++i)
            out.push_back({ shape.m_points[i].x, shape.m_points[i].y });
        return out;
    }
    static double Area(const std::vector<Point2>& p)
    {
        double twice = 0;
        for (size_t i = 0; i < p.size(); ++i)
            twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        return std::fabs(twice) / 2;
    }
    struct Extent {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    };
    static Extent ExtentOf(const std::vector<Point2>& points)
    {
        Extent e;
        for (const Point2& p : points) {
            e.x0 = std::min(e.x0, p.x);
            e.y0 = std::min(e.y0, p.y);
            e.x1 = std::max(e.x1, p.x);
            e.y1 = std::max(e.y1, p.y);
        }
        return e;
    }
    // The empty drawing saved as name: the sheet, as the native reader
    // reads it, maps the screen's; the first grid point a foot or more
    // inside the sheet's corner.
    void SaveEmpty(const std::string& name, std::filesystem::path& saved)
    {
        ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
        ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName(name, saved));
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + 2 * kGrid) / kGrid) * kGrid;
        bottom = std::ceil((paper.Min().y + 4 * kGrid) / kGrid) * kGrid;
        ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    }
    // Clicks at a and b and a right click at b; the path shows between.
    void DrawTwoPointPath(Pixel a, Pixel b, const char* shot)
    {
        ASSERT_TRUE(Click(a) && Click(b) && Click(b, 3) && Away()) << input.Error();
        const bool drawn = input.WaitFor([&] {
            const PfImage now = input.Capture(main);
            return ShapeInkNear(now, (a.x + b.x) / 2, a.y, 6) > 0;
        }, 20000);
        EXPECT_TRUE(input.KeepScreenshot(main, shot)) << input.Error();
        ASSERT_TRUE(drawn) << "the path does not show";
    }

    double left = 0, bottom = 0;
};

TEST_F(VozuruzPathsMilestone, APavedPathWithInsideEdgingOnBothSidesIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveEmpty("Path", saved));

    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverPath }, "vozuruz-paths-menu-paver-path.png")
        && MenusClosed());
    Band bar;
    std::vector<Box> boxes;
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        bar = EditBar(shot, view.y);
        boxes = bar.found ? CheckBoxes(shot, bar.box) : std::vector<Box>{};
        return boxes.size() == 2;
    }, 20000)) << "the paver path's bar shows " << boxes.size() << " check boxes";
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_TRUE(SettledEditBar(view.y, bar, boxes, 2, 20000, CheckBoxes) && boxes.size() == 2)
        << "the paver path's bar shows " << boxes.size() << " check boxes after the zoom";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-paths-paver-path-bar.png")) << input.Error();
    // The path's width: the field left of "Add Edging".
    shot = input.Capture(main);
    std::vector<Box> before = FieldsBetween(shot, bar.box, bar.box.x, boxes[0].x);
    ASSERT_FALSE(before.empty()) << "no path width field";
    ASSERT_NO_FATAL_FAILURE(TypeInto(before.back(), "48\""));
    // "Add Edging" ticked: the edging's width field between the boxes.
    ASSERT_TRUE(Click({ boxes[0].CentreX(), boxes[0].CentreY() }) && Away()) << input.Error();
    Box width{};
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        // The edging's type list and its width field, both enabled: the
        // list may light before the field.
        const std::vector<Box> between = FieldsBetween(shot, bar.box, boxes[0].x + boxes[0].width, boxes[1].x);
        width = between.size() < 2 ? Box{} : between.back();
        return width.width > 0 && CheckBoxes(shot, bar.box).size() == 1;
    }, 20000)) << "ticking Add Edging enables no width field";
    ASSERT_NO_FATAL_FAILURE(TypeInto(width, "4\""));
    // "Add On Inside" ticked: the sides' drop-down right of it, its second
    // row "Both Sides".
    ASSERT_TRUE(Click({ boxes[1].CentreX(), boxes[1].CentreY() }) && Away()) << input.Error();
    Box sides{};
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        const std::vector<Box> after = FieldsBetween(shot, bar.box, boxes[1].x + boxes[1].width, bar.box.x + bar.box.width);
        sides = after.empty() ? Box{} : after.front();
        return sides.width > 0 && CheckBoxes(shot, bar.box).empty();
    }, 20000)) << "ticking Add On Inside enables no sides' list";
    ASSERT_NO_FATAL_FAILURE(PickRow(sides, 1, 4, "vozuruz-paths-sides-list.png"));
    KeepPart(input.Capture(main), bar.box, "vozuruz-paths-paver-path-bar-set.png");

    // The centre line: two grid points 240 in apart, and a right click.
    const Point2 start{ left, bottom + 4 * kGrid }, end{ left + 240, bottom + 4 * kGrid };
    const Pixel a = Screen({ start.x, start.y }), b = Screen({ end.x, end.y });
    ASSERT_NO_FATAL_FAILURE(DrawTwoPointPath(a, b, "vozuruz-paths-paver-path-drawn.png"));
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && Entities(*dwg).size() >= 3;
    }, 20000)) << "Ctrl+S saved no paver path";

    KtDbPoly* paver = nullptr;
    std::vector<KtDbPoly*> bands;
    size_t courses = 0;
    for (KtDbEntity* e : Entities(*dwg)) {
        // The soldier courses along the sides at the bar's distance.
        if (dynamic_cast<KtDbGroup*>(e)) {
            ++courses;
            continue;
        }
        auto* poly = dynamic_cast<KtDbPoly*>(e);
        ASSERT_NE(poly, nullptr) << "an entity the path does not make";
        const std::string layer = LayerName(*dwg, *e);
        if (layer == "Paver") {
            EXPECT_EQ(paver, nullptr) << "two pavers";
            paver = poly;
        } else if (layer == "Edging") {
            bands.push_back(poly);
        } else {
            ADD_FAILURE() << "a poly on layer " << layer;
        }
    }
    ASSERT_NE(paver, nullptr) << "no paver on the layer Paver";
    EXPECT_EQ(courses, 2u);
    EXPECT_TRUE(paver->IsClosed());
    const std::vector<Point2> outline = Points(*paver);
    const Extent e = ExtentOf(outline);
    EXPECT_NEAR(e.x0, start.x, 1e-9);
    EXPECT_NEAR(e.x1, end.x, 1e-9);
    EXPECT_NEAR(e.y0, start.y - 20, 1e-9);
    EXPECT_NEAR(e.y1, start.y + 20, 1e-9);
    // 240 x 40 in: 9,600 sq in.
    EXPECT_NEAR(Area(outline), 9600, 1e-6);
    EXPECT_EQ(FieldText(*dwg, *paver, "Landscape Poly Type"), "Paver");
    // A 4 in band outside each long side: 240 x 4 in, 960 sq in each.
    ASSERT_EQ(bands.size(), 2u);
    std::vector<std::pair<double, double>> across;
    for (KtDbPoly* band : bands) {
        const std::vector<Point2> points = Points(*band);
        const Extent b = ExtentOf(points);
        EXPECT_NEAR(b.x0, start.x, 1e-9);
        EXPECT_NEAR(b.x1, end.x, 1e-9);
        EXPECT_NEAR(Area(points), 960, 1e-6);
        across.emplace_back(b.y0 - start.y, b.y1 - start.y);
    }
    std::sort(across.begin(), across.end());
    EXPECT_NEAR(across[0].first, -24, 1e-9);
    EXPECT_NEAR(across[0].second, -20, 1e-9);
    EXPECT_NEAR(across[1].first, 20, 1e-9);
    EXPECT_NEAR(across[1].second, 24, 1e-9);

    // The greenhouse the save wrote beside the file (its rows follow the
    // file by a moment): the paver, linked to a starter paver type, 240 x 40
    // in (9,600 sq in, 560 in round), and the two bands linked to a starter
    // edging type, 240 x 4 in (960 sq in, 488 in round).
    CSqlConnection greenhouse;
    greenhouse.SetDatabaseFile(
        (fs::path(data) / "Halvern" / "Verdigo" / "Database" / HvDbSchema::FileName(HvDbSchema::eDatabase::Greenhouse)).string(),
        false);
    greenhouse.Open();
    struct Item {
        int object = 0;
        double perimeter = 0, area = 0;
        std::string layer;
    };
    const auto items = [&] {
        CSqlCommand cmd("select i.ObjectID, i.Perimeter, i.Area, i.Layer from GreenhouseItems i join Greenhouses g"
                        " on g.GreenhouseID = i.GreenhouseID where g.SourcePath = @P order by i.GreenhouseItemID",
            greenhouse);
        cmd.AddParameter("@P", saved.string());
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Item> out;
        while (r.Read())
            out.push_back({ r.IsDBNull(0) ? 0 : r.GetInt32(0), r.IsDBNull(1) ? 0.0 : r.GetDouble(1),
                r.IsDBNull(2) ? 0.0 : r.GetDouble(2), r.IsDBNull(3) ? std::string() : r.GetString(3) });
        return out;
    };
    std::vector<Item> stored;
    input.WaitFor([&] { return (stored = items()).size() >= 3; }, 20000);
    ASSERT_EQ(stored.size(), 3u) << "the greenhouse of " << saved << " holds other items than the paver and its bands";
    const auto classOf = [](int object) { return StarterClassification(object); };
    int pavers = 0, edgings = 0;
    for (const Item& item : stored) {
        SCOPED_TRACE(item.layer + " " + std::to_string(item.object));
        if (item.layer == "Paver") {
            ++pavers;
            EXPECT_EQ(classOf(item.object), "Paver");
            EXPECT_NEAR(item.area, 9600, 1e-6);
            EXPECT_NEAR(item.perimeter, 560, 1e-6);
        } else {
            ++edgings;
            EXPECT_EQ(item.layer, "Edging");
            EXPECT_EQ(classOf(item.object), "Edging");
            EXPECT_NEAR(item.area, 960, 1e-6);
            EXPECT_NEAR(item.perimeter, 488, 1e-6);
        }
    }
    EXPECT_EQ(pavers, 1);
    EXPECT_EQ(edgings, 2);

    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(VozuruzPathsMilestone, AFillableRetainingWallBecomesABandWithItsSoldierCourse)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveEmpty("Wall", saved));

    ASSERT_TRUE(PickFromMenu("Alt+D", { kRetainingWall }, "vozuruz-paths-menu-retaining-wall.png") && MenusClosed());
    Band bar;
    std::vector<Box> boxes;
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(main);
        bar = EditBar(shot, view.y);
        boxes = bar.found ? CheckBoxes(shot, bar.box) : std::vector<Box>{};
        return boxes.size() == 1;
    }, 20000)) << "the wall's bar shows " << boxes.size() << " check boxes";
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_TRUE(SettledEditBar(view.y, bar, boxes, 1, 20000, CheckBoxes) && boxes.size() == 1)
        << "the wall's bar shows " << boxes.size() << " check boxes after the zoom";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-paths-wall-bar.png")) << input.Error();

    // The width, start and end heights lie left of the Fill box: the width
    // is the third from it.
    shot = input.Capture(main);
    const std::vector<Box> before = FieldsBetween(shot, bar.box, bar.box.x, boxes[0].x);
    ASSERT_GE(before.size(), 3u) << "the wall's bar shows no width and heights";
    ASSERT_NO_FATAL_FAILURE(TypeInto(before[before.size() - 3], "12\""));
    ASSERT_TRUE(Click({ boxes[0].CentreX(), boxes[0].CentreY() }) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return CheckBoxes(input.Capture(main), bar.box).empty(); }, 20000))
        << "the Fill box does not tick";
    // The soldier course's distance right of it.
    shot = input.Capture(main);
    const std::vector<Box> after = FieldsBetween(shot, bar.box, boxes[0].x + boxes[0].width, bar.box.x + bar.box.width);
    ASSERT_FALSE(after.empty()) << "no soldier distance field";
    ASSERT_NO_FATAL_FAILURE(TypeInto(after.front(), "8\""));
    KeepPart(input.Capture(main), bar.box, "vozuruz-paths-wall-bar-set.png");

    const Point2 start{ left, bottom + 2 * kGrid }, end{ left + 100, bottom + 2 * kGrid };
    // 100 in is no whole number of feet: the end is typed off the grid's
    // snap, which is turned off for it.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "g" })) << input.Error();
    const Pixel a = Screen({ start.x, start.y }), b = Screen({ end.x, end.y });
    ASSERT_NO_FATAL_FAILURE(DrawTwoPointPath(a, b, "vozuruz-paths-wall-drawn.png"));
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && Entities(*dwg).size() >= 2;
    }, 20000)) << "Ctrl+S saved no wall";

    KtDbPoly* band = nullptr;
    KtDbGroup* course = nullptr;
    for (KtDbEntity* e : Entities(*dwg)) {
        if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
            EXPECT_EQ(band, nullptr) << "the drawn path is still there beside the band";
            band = poly;
        } else if (auto* g = dynamic_cast<KtDbGroup*>(e)) {
            course = g;
        }
    }
    ASSERT_NE(band, nullptr) << "no band";
    EXPECT_TRUE(band->IsClosed());
    EXPECT_EQ(LayerName(*dwg, *band), "RetainingWall");
    EXPECT_EQ(FieldText(*dwg, *band, "Landscape Poly Type"), "Paver");
    // The path's ends as clicked, within the grid-free click's reach.
    const std::vector<Point2> outline = Points(*band);
    const Extent e = ExtentOf(outline);
    const double length = e.x1 - e.x0;
    EXPECT_NEAR(e.y1 - e.y0, 12, 1e-6);
    double user4 = 0;
    const std::string user4Text = FieldText(*dwg, *band, "User4");
    EXPECT_TRUE(CAD_ParNumber(kCtlClassDistance, 0, 0, user4Text.c_str(), &user4)) << user4Text;
    EXPECT_NEAR(user4, length, 0.01);
    EXPECT_NEAR(length, 100, std::max(perPixelX, perPixelY) * 2);
    ASSERT_NE(course, nullptr) << "no soldier course";
    std::vector<double> at;
    for (KtDbEntity* member : course->GetEntList()->Entities()) {
        auto* line = dynamic_cast<KtDbLine*>(member);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(std::fabs(line->startPoint().y - line->endPoint().y), 12, 1e-6);
        at.push_back(line->startPoint().x - e.x0);
    }
    std::sort(at.begin(), at.end());
    // Every 8 in along the path: floor(length / 8) lines, 12 on 100 in.
    EXPECT_EQ(at.size(), size_t(std::floor(length / 8 + 1e-9)));
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i], 8.0 * double(i + 1), 1e-6);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
