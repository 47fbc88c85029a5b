// The planner's roof as a designer meets it, through real input only. A
// rectangle drawn by two clicks from the Draw menu; the roof command by a
// shortcut key of the test's settings; a click on empty space tells that a
// closed polygon is needed, and Enter closes the message with the command
// still waiting; a click on the rectangle's edge lays the roof over the
// rectangle grown by the overhang typed into the roof's edit bar (4 ft) and
// half the rectangle's 4-inch outline. The saved drawing holds one group of four
// flat filled faces on the hip lines worked out by hand, and Ctrl+Z takes
// the roof away again. A drawing with a white roof written by the test
// itself opens by File > Open and shows its four faces in four greys, the
// darkest turned towards the light.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/edit/CAD_AddRoof2D.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The entity popup's polygon popup and the rectangle in it, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPolygonPopup{ 4, 1 };
constexpr MenuRow kRectangle{ 0, 0 };
// The overhang typed into the roof command's field, as a designer writes
// it, and the inches it is.
const char* const kTypedOverhang = "4'";
constexpr double kOverhang = 48.0;
// A planner drawing's segments are 4 inches wide; the roof starts outside
// the wide outline, half of it beyond the rectangle's middle line: the roof
// stands out 48 + 2 inches.
constexpr double kOutlineWidth = 4.0;
constexpr double kRoofOut = kOverhang + kOutlineWidth / 2;
// World inches per paper inch of a planner drawing in U.S. customary units.
constexpr double kPlannerScale = 192.0;
// The overhang of the test-written white roof.
constexpr double kWhiteOverhang = 1.0;
const char* const kMessage10592 = "Can't create a roof unless you select a closed polygon.";

bool Paper(PfRgba c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }

// The white number fields of the edit bar, left to right: the bar is the
// band of its green caption above the sheet and the drawing window's
// rulers; a field is a run of at least 20 white pixels left of the caption
// along the band's whitest row (one the fields' texts leave white).
std::vector<Box> EditBarFields(const PfImage& shot, int aboveY)
{
    // The edit bar ends at its green caption; the tool bars above it hold
    // drop-downs as white as its fields and pictures as green as the
    // caption, so the fields are looked for in the edit bar's band only.
    const Band band = EditBar(shot, aboveY);
    std::vector<Box> fields;
    if (!band.found)
        return fields;
    for (const Box& white : WhiteFields(shot, band.box))
        fields.push_back({ white.x, white.y + white.height / 2, white.width, 1 });
    return fields;
}

// Whether the field's text shows marked: the selection's blue behind it,
// in the rows around the field's whitest row. The focused field's frame is
// of the same blue but a single row: a column counts where the blue stands
// at least 6 rows high.
bool ShowsMarked(const PfImage& shot, const Box& field)
{
    int columns = 0;
    for (int x = field.x; x < std::min(shot.Width(), field.x + field.width); ++x) {
        int blue = 0;
        for (int y = std::max(0, field.y - 8); y <= std::min(shot.Height() - 1, field.y + 8); ++y) {
            const PfRgba c = shot.Pixel(x, y);
            blue += c.b >= 180 && c.r <= 110 && c.g >= 90 && c.g <= 170;
        }
        columns += blue >= 6;
    }
    return columns >= 10;
}

// How many columns of the field show its text's dark ink, in the rows
// around the field's whitest row (the focus frame's blue is not ink).
int TextColumns(const PfImage& shot, const Box& field)
{
    int columns = 0;
    for (int x = field.x; x < std::min(shot.Width(), field.x + field.width); ++x) {
        bool ink = false;
        for (int y = std::max(0, field.y - 8); y <= std::min(shot.Height() - 1, field.y + 8) && !ink; ++y) {
            const PfRgba c = shot.Pixel(x, y);
            ink = std::max({ c.r, c.g, c.b }) < 110;
        }
        columns += ink;
    }
    return columns;
}

// The rectangle's corners, lowest x and y first.
struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rect Grown(double by) const { return { x0 - by, y0 - by, x1 + by, y1 + by }; }
};

class VozuruzRoofMilestone : public VozuruzPlanner {
protected:
    VozuruzRoofMilestone() : VozuruzPlanner("vozuruz-roof-milestone") {}

    // The settings of the test: Ctrl+Shift+R runs the roof command.
    void WriteSettings()
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\nR=string:AecRoof\n";
    }
    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    // The text of the box, as tesseract reads it at twice its size; empty
    // when it cannot be read.
    std::string MessageText(PfXWindow box)
    {
        const std::filesystem::path shot = folder.Path() / "message.png";
        if (!input.Screenshot(box, shot.string()))
            return {};
        return PfTestCommandOutput("convert '" + shot.string() + "' -resize 200% '" + shot.string()
            + ".big.png' && tesseract '" + shot.string() + ".big.png' stdout 2>/dev/null");
    }

    bool Draw(const std::vector<MenuRow>& rows, const char* shot)
    {
        std::vector<MenuRow> path{ kEntityPopup };
        path.insert(path.end(), rows.begin(), rows.end());
        return NoCommandPrompts() && PickFromMenu("Alt+D", path, shot) && MenusClosed() && CommandPrompts();
    }

    static std::vector<KtGePoint3d> Points(KtDbPoly& poly)
    {
        KtGePoly shape;
        EXPECT_TRUE(poly.GetPOLY(shape));
        return std::vector<KtGePoint3d>(shape.m_points, shape.m_points + shape.m_count);
    }
    // The closed four-cornered poly outside any group: the drawn rectangle.
    static bool FindRectangle(KtDwg& dwg, Rect& rect)
    {
        int found = 0;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
                const std::vector<KtGePoint3d> p = Points(*poly);
                if (p.size() != 4 || !poly->IsClosed())
                    continue;
                ++found;
                rect = { 1e300, 1e300, -1e300, -1e300 };
                for (const KtGePoint3d& q : p) {
                    rect.x0 = std::min(rect.x0, q.x);
                    rect.y0 = std::min(rect.y0, q.y);
                    rect.x1 = std::max(rect.x1, q.x);
                    rect.y1 = std::max(rect.y1, q.y);
                }
                // Axis-parallel: every corner on two of the box's sides.
                for (const KtGePoint3d& q : p)
                    if ((std::fabs(q.x - rect.x0) > 1e-9 && std::fabs(q.x - rect.x1) > 1e-9)
                        || (std::fabs(q.y - rect.y0) > 1e-9 && std::fabs(q.y - rect.y1) > 1e-9))
                        return false;
            }
        return found == 1;
    }
    // The closed four-cornered poly outside any group.
    static KtDbPoly* RectanglePoly(KtDwg& dwg)
    {
        for (KtDbEntity* e : Entities(dwg))
            if (auto* poly = dynamic_cast<KtDbPoly*>(e))
                if (poly->IsClosed() && Points(*poly).size() == 4)
                    return poly;
        return nullptr;
    }
    static std::vector<KtDbGroup*> Groups(KtDwg& dwg)
    {
        std::vector<KtDbGroup*> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* g = dynamic_cast<KtDbGroup*>(e))
                out.push_back(g);
        return out;
    }
    static std::vector<KtDbPoly*> Members(KtDbGroup& group)
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : group.GetEntList()->Entities())
            if (auto* poly = dynamic_cast<KtDbPoly*>(e))
                out.push_back(poly);
        return out;
    }
    // The hip roof over the grown rectangle g at 45 degrees, worked out by
    // hand: its four eave corners and the ridge's two ends, each inset half
    // the grown width from the grown short sides, on the long middle line.
    static std::vector<Point> HipPoints(const Rect& g)
    {
        const double w = g.x1 - g.x0, h = g.y1 - g.y0;
        std::vector<Point> points{ { g.x0, g.y0 }, { g.x1, g.y0 }, { g.x1, g.y1 }, { g.x0, g.y1 } };
        if (w >= h) {
            const double ym = (g.y0 + g.y1) / 2;
            points.push_back({ g.x0 + h / 2, ym });
            points.push_back({ g.x1 - h / 2, ym });
        } else {
            const double xm = (g.x0 + g.x1) / 2;
            points.push_back({ xm, g.y0 + w / 2 });
            points.push_back({ xm, g.y1 - w / 2 });
        }
        return points;
    }
    // Checks the roof's faces: four closed flat filled polys, each of whose
    // corners is one of the hand-worked points, two triangles over the
    // short sides and two trapezoids over the long ones, together using
    // every point.
    static void ExpectHipRoof(const std::vector<KtDbPoly*>& faces, const Rect& grown, double tolerance)
    {
        ASSERT_EQ(faces.size(), 4u);
        const std::vector<Point> hip = HipPoints(grown);
        std::vector<int> used(hip.size(), 0);
        std::vector<size_t> corners;
        for (KtDbPoly* face : faces) {
            EXPECT_TRUE(face->IsClosed());
            EXPECT_EQ(face->Property().PatternMethod(), 1) << "a face is not filled with a solid colour";
            std::vector<size_t> at;
            for (const KtGePoint3d& q : Points(*face)) {
                EXPECT_EQ(q.z, 0.0) << "a face is not flat";
                size_t nearest = hip.size();
                for (size_t k = 0; k < hip.size(); ++k)
                    if (std::hypot(q.x - hip[k].x, q.y - hip[k].y) <= tolerance)
                        nearest = k;
                EXPECT_LT(nearest, hip.size()) << "face point (" << q.x << ", " << q.y << ") is off the hip lines";
                if (nearest < hip.size() && std::find(at.begin(), at.end(), nearest) == at.end())
                    at.push_back(nearest);
            }
            corners.push_back(at.size());
            for (size_t k : at)
                ++used[k];
            // Two eave corners each, on one side of the grown rectangle.
            int eaves = 0;
            for (size_t k : at)
                eaves += k < 4;
            EXPECT_EQ(eaves, 2);
        }
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, (std::vector<size_t>{ 3, 3, 4, 4 }));
        // Each eave corner ends two faces; each ridge end three.
        for (size_t k = 0; k < hip.size(); ++k)
            EXPECT_EQ(used[k], k < 4 ? 2 : 3) << "hip point " << k;
    }

};

TEST_F(VozuruzRoofMilestone, ARoofOverADrawnRectangleByTheShortcutIsSavedUndoneAndAWhiteRoofOpensInFourShades)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    {
        // The planner's new drawing has the default printer's page, turned
        // to landscape, at its U.S. scale of 1/192: the sheet reaches 192
        // times as far.
        const KtGeBox3d paperBox = NewPlannerPaper();
        MapSheet(KtGeBox3d(paperBox.Min().x * kPlannerScale, paperBox.Min().y * kPlannerScale, 0,
            paperBox.Max().x * kPlannerScale, paperBox.Max().y * kPlannerScale, 0));
    }

    // The rectangle from two corners, far enough inside the sheet for the
    // grown roof.
    const Pixel a = At(0.30, 0.30), b = At(0.60, 0.55);
    ASSERT_TRUE(Draw({ kPolygonPopup, kRectangle }, "vozuruz-roof-menu-rectangle.png"));
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 20000)) << "the rectangle does not show";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();

    // The roof command by the settings' shortcut, then a click on empty
    // paper: the message that a closed polygon is needed.
    ASSERT_TRUE(Keys({ "Ctrl+Shift+r" })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the roof's key: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-command.png")) << input.Error();
    {
        // Its edit bar: the overhang field, then the angle's. A click in
        // the overhang, its text marked by Home and Shift+End, 4 ft typed
        // over it and Enter.
        std::vector<Box> fields;
        ASSERT_TRUE(input.WaitFor([&] {
            fields = EditBarFields(input.Capture(main), sheet.inside.y);
            return fields.size() >= 2;
        }, 20000)) << "the roof's edit bar shows " << fields.size() << " fields";
        const Box& overhang = fields[fields.size() - 2];
        // Click and Keys answer once the planner has taken each. On a busy
        // machine the field may not yet hold the caret the click gave it
        // when the keys come, or the view may take the keys back from it
        // after the marking and hand the typing on to the field's end: the
        // text is then left unmarked, or the typing stands after the old
        // text. The click, the marking and the typing go again until the
        // field shows the typed text alone, narrower than the old.
        const int before = TextColumns(input.Capture(main), overhang);
        ASSERT_GT(before, 0) << "the overhang field shows no text";
        bool typed = false;
        for (int attempt = 0; attempt < 6 && !typed; ++attempt) {
            ASSERT_TRUE(ClickIntoField(overhang)) << "the overhang field does not take the keyboard";
            ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
            if (!input.WaitFor([&] { return ShowsMarked(input.Capture(main), overhang); }, 5000)
                || !StandsStill(main) || !ShowsMarked(input.Capture(main), overhang)) {
                std::cerr << "try " << attempt << ": the overhang's text does not show marked\n";
                input.KeepScreenshot(main, "vozuruz-roof-overhang-unmarked-" + std::to_string(attempt) + ".png");
                continue;
            }
            ASSERT_TRUE(input.Type(kTypedOverhang) && input.Sync(main)) << input.Error();
            ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the typing: " << input.Error();
            const int after = TextColumns(input.Capture(main), overhang);
            typed = after > 0 && 10 * after < 7 * before;
            if (!typed) {
                std::cerr << "try " << attempt << ": the overhang's text is " << after << " columns wide after the typing, "
                          << before << " before\n";
                input.KeepScreenshot(main, "vozuruz-roof-overhang-mistyped-" + std::to_string(attempt) + ".png");
            }
        }
        ASSERT_TRUE(typed) << "the overhang field does not show the typed text alone";
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-overhang-typed.png")) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-overhang-4ft.png")) << input.Error();
    }
    const Pixel empty = At(0.85, 0.15);
    ASSERT_TRUE(Click(empty)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 20000)) << "a click on empty paper shows no message";
    const PfXWindow message = Boxes().front();
    ASSERT_TRUE(input.Sync(message)) << input.Error();
    // It is read once it has settled in its place, uncovered.
    ASSERT_TRUE(input.WaitUncovered(message) && StillGeometry(message).width > 0 && StandsStill(message))
        << "the message does not settle: " << input.Error();
    EXPECT_EQ(input.Title(message), kMainTitle);
    EXPECT_TRUE(input.KeepScreenshot(message, "vozuruz-roof-message-10592.png")) << input.Error();
    {
        const std::string read = MessageText(message);
        EXPECT_NE(Letters(read).find(Letters(kMessage10592)), std::string::npos) << "the message reads: " << read;
    }
    // Enter closes it; the command waits on for a polygon.
    const PfXRect box = input.Geometry(message);
    ASSERT_TRUE(input.MoveTo(message, box.width / 2, box.height / 3) && input.Sync(message)) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "Enter does not close the message";
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the message: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-message-closed.png")) << input.Error();

    // A click on the rectangle's lower edge: the roof.
    const Pixel edge{ (a.x + b.x) / 2, b.y };
    const Pixel inside{ (a.x + b.x) / 2, (a.y + b.y) / 2 };
    ASSERT_TRUE(Click(edge) && Away()) << input.Error();
    PfImage roofed;
    const bool filled = input.WaitFor([&] {
        roofed = input.Capture(main);
        return ShapeInkNear(roofed, inside.x, inside.y, 0) > 0;
    }, 20000);
    if (!filled) {
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-not-added.png")) << input.Error();
    }
    ASSERT_TRUE(filled) << "no roof fills the rectangle";
    if (!Boxes().empty()) {
        const PfXWindow shown = Boxes().front();
        const bool settled = input.Sync(shown) && input.WaitUncovered(shown) && StandsStill(shown);
        input.KeepScreenshot(shown, "vozuruz-roof-unexpected-message.png");
        ADD_FAILURE() << "the roof showed a message" << (settled ? "" : " (not settled)") << ": " << MessageText(shown);
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-added.png")) << input.Error();

    // Saved by File > Save and a typed name.
    ASSERT_TRUE(Keys({ "Escape", "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("roof", saved));
    Rect rect;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
        ASSERT_TRUE(FindRectangle(*dwg, rect)) << "the saved drawing holds no single axis-parallel rectangle";
        // The rectangle at the clicks.
        const double pixel = std::max(perPixelX, perPixelY);
        const Point wa = World(a), wb = World(b);
        EXPECT_NEAR(rect.x0, std::min(wa.x, wb.x), 1.5 * pixel);
        EXPECT_NEAR(rect.x1, std::max(wa.x, wb.x), 1.5 * pixel);
        EXPECT_NEAR(rect.y0, std::min(wa.y, wb.y), 1.5 * pixel);
        EXPECT_NEAR(rect.y1, std::max(wa.y, wb.y), 1.5 * pixel);
        const std::vector<KtDbGroup*> groups = Groups(*dwg);
        ASSERT_EQ(groups.size(), 1u) << "the roof is not one group";
        // The drawn rectangle's outline has the planner's segment width.
        const KtDbPoly* outline = RectanglePoly(*dwg);
        ASSERT_NE(outline, nullptr);
        ASSERT_NE(outline->Vertices(), nullptr) << "the rectangle carries no segment widths";
        EXPECT_EQ(outline->Vertices()[0].startWidth, kOutlineWidth);
        // The roof starts a hair outside the outline's outer side.
        ExpectHipRoof(Members(*groups[0]), rect.Grown(kRoofOut), 1e-5);
    }

    // The screenshot of the roof: filled over the grown rectangle, in the
    // band between the rectangle and the grown one too; paper just outside.
    {
        const Rect g = rect.Grown(kRoofOut);
        const double band = kRoofOut / 2;
        const double beyond = 3 * std::max(perPixelX, perPixelY);
        ASSERT_GE(kRoofOut / std::max(perPixelX, perPixelY), 6) << "the overhang is too few pixels to see";
        const double xm = (rect.x0 + rect.x1) / 2, ym = (rect.y0 + rect.y1) / 2;
        const std::vector<Point> inBand{ { xm, rect.y0 - band }, { xm, rect.y1 + band }, { rect.x0 - band, ym },
            { rect.x1 + band, ym }, { rect.x0 - band, rect.y0 - band }, { rect.x1 + band, rect.y1 + band } };
        const std::vector<Point> outside{ { xm, g.y0 - beyond }, { xm, g.y1 + beyond }, { g.x0 - beyond, ym },
            { g.x1 + beyond, ym }, { g.x0 - beyond, g.y0 - beyond }, { g.x1 + beyond, g.y1 + beyond } };
        for (const Point& w : inBand) {
            const Pixel p = Screen(w);
            EXPECT_FALSE(Paper(roofed.Pixel(p.x, p.y))) << "the roof does not fill (" << w.x << ", " << w.y << ")";
        }
        for (const Point& w : outside) {
            const Pixel p = Screen(w);
            EXPECT_TRUE(Paper(roofed.Pixel(p.x, p.y))) << "the roof reaches beyond the overhang at (" << w.x << ", "
                                                       << w.y << ")";
        }
    }

    // Ctrl+Z takes the roof away; the rectangle stays. Saved again by
    // File > Save under its name.
    const auto written = std::filesystem::last_write_time(saved);
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    {
        const Point band{ (rect.x0 + rect.x1) / 2, rect.y0 - kRoofOut / 2 };
        const Pixel p = Screen(band);
        EXPECT_TRUE(input.WaitFor([&] { return Paper(input.Capture(main).Pixel(p.x, p.y)); }, 20000))
            << "the roof still shows after Ctrl+Z";
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-undone.png")) << input.Error();
    // The save comes a second past the last one, so that its file's time
    // tells it even where the file system keeps whole seconds.
    std::this_thread::sleep_for(1100ms);
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(saved) != written; }, 20000))
        << "File > Save did not write the drawing again";
    ASSERT_TRUE(FileWritten(input, main, saved)) << "the drawing saved again is not written whole";
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses the drawing saved after the undo";
        Rect again;
        ASSERT_TRUE(FindRectangle(*dwg, again)) << "the rectangle did not stay";
        EXPECT_EQ(again.x0, rect.x0);
        EXPECT_EQ(again.y1, rect.y1);
        EXPECT_TRUE(Groups(*dwg).empty()) << "the roof stayed after Ctrl+Z";
        EXPECT_EQ(Entities(*dwg).size(), 1u);
    }
    ASSERT_NO_FATAL_FAILURE(Exit());

    // A drawing with a white roof (row 7) over a rectangle, written here.
    Rect white{ 0, 0, 0, 0 };
    std::vector<std::vector<Point>> faces;
    std::vector<PfColorRef> paletteRgb;
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        const KtGeBox3d sheetBox = dwg->Variables().DrawingSheet;
        const double w = sheetBox.Max().x - sheetBox.Min().x, h = sheetBox.Max().y - sheetBox.Min().y;
        white = { sheetBox.Min().x + 0.3 * w, sheetBox.Min().y + 0.35 * h, sheetBox.Min().x + 0.7 * w,
            sheetBox.Min().y + 0.6 * h };
        KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(palette->GetRGB(7), PfRgb(255, 255, 255)) << "row 7 is not white";
        std::vector<KtGePoint3d> corners{ { white.x0, white.y0, 0 }, { white.x1, white.y0, 0 },
            { white.x1, white.y1, 0 }, { white.x0, white.y1, 0 } };
        KtGePoly record;
        record.m_count = 4;
        record.m_points = corners.data();
        record.m_flags = KtGePoly::kClosed;
        auto* footprint = new KtDbPoly;
        ASSERT_EQ(footprint->SetPOLY(record), KT_STATUS_OK);
        footprint->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        KtProperty property(dwg.get());
        property.SetPattern(1, 7);
        const double overhang = kWhiteOverhang;
        ASSERT_EQ(CAD_AddRoof2D(dwg.get(), footprint, &property, &overhang, KtGeAngle(std::numbers::pi / 4), false),
            kRoofAdded);
        std::filesystem::create_directories(Documents());
        const Bytes bytes = Save(*dwg);
        std::ofstream(Documents() / "white.vdn", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // What the planner will read: the file as the native reader takes it.
        std::unique_ptr<KtDwg> back = NewDrawing();
        ASSERT_TRUE(Load(*back, bytes));
        const std::vector<KtDbGroup*> groups = Groups(*back);
        ASSERT_EQ(groups.size(), 1u);
        ExpectHipRoof(Members(*groups[0]), white.Grown(kWhiteOverhang), 1e-6);
        for (KtDbPoly* face : Members(*groups[0])) {
            std::vector<Point> points;
            for (const KtGePoint3d& q : Points(*face))
                points.push_back({ q.x, q.y });
            faces.push_back(points);
        }
        KtTbl_PALETTE* readPalette = KtTblPaletteOf(back.get());
        ASSERT_NE(readPalette, nullptr);
        for (int row = 0; row < kPaletteRows; ++row)
            paletteRgb.push_back(readPalette->GetRGB(row));
    }

    // The planner opens it by File > Open and a typed name.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Away() && Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open box";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type("white.vdn") && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("white") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    // The opened drawing shows at the view of a new one: its sheet where the
    // first start showed it. The roof's black outline across the sheet
    // looks like the sheet's lower edge to the finder, so the sheet's height
    // is the first start's.
    const Sheet first = sheet;
    ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
    EXPECT_EQ(sheet.inside.x, first.inside.x);
    EXPECT_EQ(sheet.inside.y, first.inside.y);
    EXPECT_EQ(sheet.inside.width, first.inside.width);
    sheet = first;
    MapSheet(NewPlannerPaper());

    // Each face's shade worked out by hand: its upward normal at 45 degrees
    // is (dx, dy, 1) / sqrt(2) for the side (dx, dy) it turns to, the factor
    // (pi/2 - (nx - 0.6 ny)) / pi times 255 truncated, shown as the
    // palette's nearest colour.
    const Rect g = white.Grown(kWhiteOverhang);
    const double xm = (g.x0 + g.x1) / 2, ym = (g.y0 + g.y1) / 2;
    struct Side {
        const char* name;
        double dx, dy;
    };
    const Side sides[] = { { "east", 1, 0 }, { "south", 0, -1 }, { "north", 0, 1 }, { "west", -1, 0 } };
    auto nearestInPalette = [&](int grey) {
        PfColorRef best = 0;
        long bestDistance = -1;
        for (PfColorRef c : paletteRgb) {
            if (c == kColorNone)
                continue;
            const long dr = long(PfRefRed(c)) - grey, dg = long(PfRefGreen(c)) - grey, db = long(PfRefBlue(c)) - grey;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    };
    PfImage shot;
    std::vector<PfRgba> seen(4);
    std::vector<PfColorRef> expected(4);
    std::vector<Pixel> centres(4);
    for (size_t i = 0; i < 4; ++i) {
        const Side& s = sides[i];
        // The face over side s: the one whose points' middle lies that way.
        Point centre;
        bool found = false;
        for (const std::vector<Point>& face : faces) {
            Point c;
            for (const Point& p : face) {
                c.x += p.x / double(face.size());
                c.y += p.y / double(face.size());
            }
            if ((c.x - xm) * s.dx + (c.y - ym) * s.dy > 0
                && std::fabs((c.x - xm) * s.dy - (c.y - ym) * s.dx)
                    < std::fabs((c.x - xm) * s.dx + (c.y - ym) * s.dy)) {
                centre = c;
                found = true;
            }
        }
        ASSERT_TRUE(found) << "no face turns " << s.name;
        centres[i] = Screen(centre);
        const double nx = s.dx / std::sqrt(2.0), ny = s.dy / std::sqrt(2.0);
        const double f = (std::numbers::pi / 2 - (nx - 0.6 * ny)) / std::numbers::pi;
        expected[i] = nearestInPalette(int(255 * f));
    }
    auto matches = [](PfRgba c, PfColorRef e) {
        return std::abs(int(c.r) - PfRefRed(e)) <= 2 && std::abs(int(c.g) - PfRefGreen(e)) <= 2
            && std::abs(int(c.b) - PfRefBlue(e)) <= 2;
    };
    const bool shaded = input.WaitFor([&] {
        shot = input.Capture(main);
        bool all = true;
        for (size_t i = 0; i < 4; ++i) {
            seen[i] = shot.Pixel(centres[i].x, centres[i].y);
            all = all && matches(seen[i], expected[i]);
        }
        return all;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-white-opened.png")) << input.Error();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(matches(seen[i], expected[i]))
            << sides[i].name << " face shows " << int(seen[i].r) << "," << int(seen[i].g) << "," << int(seen[i].b)
            << " for " << int(PfRefRed(expected[i])) << "," << int(PfRefGreen(expected[i])) << ","
            << int(PfRefBlue(expected[i])) << " at pixel " << centres[i].x << ", " << centres[i].y;
    EXPECT_TRUE(shaded);
    // Four distinct shades, the darkest the east face, turned to (1, -0.6).
    auto lightness = [](PfRgba c) { return int(c.r) + c.g + c.b; };
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j)
            EXPECT_NE(lightness(seen[i]), lightness(seen[j]))
                << sides[i].name << " and " << sides[j].name << " share a shade";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_LT(lightness(seen[0]), lightness(seen[i])) << "the east face is not the darkest";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The black square of the roof's colour control at the left of its edit
// bar: the run of black pixels in the fields' row left of the first field,
// and the rows above and below that stay black across it. A zero width when
// none shows.
Box BlackSwatch(const PfImage& shot, const Box& firstField)
{
    auto black = [&](int x, int y) {
        const PfRgba c = shot.Pixel(x, y);
        return std::max({ c.r, c.g, c.b }) < 40;
    };
    const int y = firstField.y;
    int x0 = -1, x1 = -1;
    for (int x = 0; x < firstField.x && x1 < 0; ++x)
        if (black(x, y) && x0 < 0)
            x0 = x;
        else if (!black(x, y) && x0 >= 0)
            x1 = x;
    if (x0 < 0 || x1 - x0 < 8)
        return {};
    const int xm = (x0 + x1) / 2;
    int y0 = y, y1 = y;
    while (y0 > 0 && black(xm, y0 - 1))
        --y0;
    while (y1 + 1 < shot.Height() && black(xm, y1 + 1))
        ++y1;
    return { x0, y0, x1 - x0, y1 - y0 + 1 };
}

// A click on the roof's colour swatch opens the palette's list, which shows
// the palette's colours (an empty strip would show a colour or two); a
// click on its pure red swatch closes it, the control shows red, and the
// roof over the rectangle is red in shades of the faces' directions: no
// face black, faces that meet at a hip or the ridge of different shades,
// the east face (turned to the light at (1, -0.6)) the darkest and the west
// face the lightest.
TEST_F(VozuruzRoofMilestone, TheBaseColourIsPickedFromThePalettesListAndShadesTheRoof)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    {
        const KtGeBox3d paperBox = NewPlannerPaper();
        MapSheet(KtGeBox3d(paperBox.Min().x * kPlannerScale, paperBox.Min().y * kPlannerScale, 0,
            paperBox.Max().x * kPlannerScale, paperBox.Max().y * kPlannerScale, 0));
    }
    const Pixel a = At(0.30, 0.30), b = At(0.60, 0.55);
    ASSERT_TRUE(Draw({ kPolygonPopup, kRectangle }, "vozuruz-roof-colour-menu-rectangle.png"));
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 20000)) << "the rectangle does not show";
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+Shift+r" })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the roof's key: " << input.Error();

    // The colour control: the black swatch of row 0 left of the fields.
    std::vector<Box> fields;
    Box swatch;
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        fields = EditBarFields(shot, sheet.inside.y);
        if (fields.size() < 2)
            return false;
        swatch = BlackSwatch(shot, fields.front());
        return swatch.width > 0;
    }, 20000)) << "the roof's edit bar shows " << fields.size() << " fields and no black swatch";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-colour-command.png")) << input.Error();

    // Its list, opened by a click on the swatch.
    PfXWindow list = 0;
    for (int attempt = 0; attempt < 3 && !list; ++attempt) {
        const std::vector<PfXWindow> before = PopupsOnTop();
        ASSERT_TRUE(Click({ swatch.CentreX(), swatch.CentreY() })) << input.Error();
        list = PopupSince(before, 0, -1, 10000);
    }
    ASSERT_NE(list, 0u) << "a click on the colour swatch opens no list";
    const PfXRect placed = StillGeometry(list);
    ASSERT_TRUE(StandsStill(list)) << "the colour list does not settle: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(list, "vozuruz-roof-colour-list.png")) << input.Error();
    const PfImage shown = input.Capture(list);
    ASSERT_FALSE(shown.IsEmpty()) << input.Error();
    EXPECT_GE(placed.height, 100) << "the colour list is a strip " << placed.width << " x " << placed.height;
    std::vector<uint32_t> colours;
    int redX = -1, redY = -1;
    for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
            const PfRgba c = shown.Pixel(x, y);
            colours.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            // The middle of the pure red swatch: red 4 pixels every way.
            auto red = [&](int px, int py) {
                const PfRgba q = shown.Pixel(px, py);
                return q.r == 255 && q.g == 0 && q.b == 0;
            };
            if (redX < 0 && x >= 4 && y >= 4 && x + 4 < shown.Width() && y + 4 < shown.Height() && red(x, y)
                && red(x - 4, y) && red(x + 4, y) && red(x, y - 4) && red(x, y + 4))
                redX = x, redY = y;
        }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GE(colours.size(), 64u) << "the colour list shows " << colours.size() << " colours";
    ASSERT_GE(redX, 0) << "the colour list shows no pure red swatch";
    ASSERT_TRUE(input.Click(list, redX, redY) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return PopupsOnTop().empty(); }, 10000)) << "the colour list stays open";
    ASSERT_TRUE(Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfRgba c = input.Capture(main).Pixel(swatch.CentreX(), swatch.CentreY());
        return c.r == 255 && c.g == 0 && c.b == 0;
    }, 10000)) << "the colour control does not show the red picked";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-colour-red.png")) << input.Error();

    // The roof, by a click on the rectangle's lower edge.
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const int xm = (left + right) / 2, ym = (top + bottom) / 2, inset = (bottom - top) * 15 / 100;
    ASSERT_TRUE(Click({ xm, bottom }) && Away()) << input.Error();
    // A point inside each face, 15 % of the rectangle's height in from its
    // side at the side's middle, away from the hips.
    struct Face {
        const char* name;
        Pixel at;
    };
    const Face faces[] = { { "east", { right - inset, ym } }, { "south", { xm, bottom - inset } },
        { "north", { xm, top + inset } }, { "west", { left + inset, ym } } };
    PfImage roofed;
    std::vector<PfRgba> seen(4);
    const bool red = input.WaitFor([&] {
        roofed = input.Capture(main);
        bool all = true;
        for (size_t i = 0; i < 4; ++i) {
            seen[i] = roofed.Pixel(faces[i].at.x, faces[i].at.y);
            all = all && seen[i].r > 40 && seen[i].r > 2 * std::max(seen[i].g, seen[i].b);
        }
        return all;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-roof-colour-added.png")) << input.Error();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(seen[i].r > 40 && seen[i].r > 2 * std::max(seen[i].g, seen[i].b))
            << faces[i].name << " face shows " << int(seen[i].r) << "," << int(seen[i].g) << "," << int(seen[i].b);
    ASSERT_TRUE(red) << "the roof is not red";
    // The shade factors (pi/2 - (nx - 0.6 ny)) / pi of the east, south,
    // north and west faces are 0.275, 0.365, 0.635 and 0.725: the north face
    // shows another shade than each face it meets at the ridge or a hip
    // (east and south, a tenth apart, may come to one palette red), and the
    // reds do not fall from east to west.
    auto same = [](PfRgba p, PfRgba q) { return p.r == q.r && p.g == q.g && p.b == q.b; };
    for (size_t i : { 0u, 1u, 3u })
        EXPECT_FALSE(same(seen[2], seen[i])) << "the north and " << faces[i].name << " faces share a shade";
    EXPECT_FALSE(same(seen[3], seen[1])) << "the west and south faces share a shade";
    for (size_t i = 0; i + 1 < 4; ++i)
        EXPECT_LE(int(seen[i].r), int(seen[i + 1].r)) << "the " << faces[i].name << " face is lighter than the "
                                                      << faces[i + 1].name << " face";
    EXPECT_LT(int(seen[0].r), int(seen[3].r)) << "the east face is not darker than the west face";

    // Saved, the roof's four faces are filled with reds of the palette.
    ASSERT_TRUE(Keys({ "Escape", "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("redroof", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
        const std::vector<KtDbGroup*> groups = Groups(*dwg);
        ASSERT_EQ(groups.size(), 1u) << "the roof is not one group";
        const std::vector<KtDbPoly*> members = Members(*groups[0]);
        EXPECT_EQ(members.size(), 4u);
        KtTbl_PALETTE* palette = KtTblPaletteOf(dwg.get());
        ASSERT_NE(palette, nullptr);
        for (KtDbPoly* face : members) {
            const PfColorRef rgb = palette->GetRGB(face->Property().PatternIndex());
            EXPECT_TRUE(PfRefRed(rgb) > 40 && PfRefRed(rgb) > 2 * std::max(PfRefGreen(rgb), PfRefBlue(rgb)))
                << "a face is filled with " << int(PfRefRed(rgb)) << "," << int(PfRefGreen(rgb)) << ","
                << int(PfRefBlue(rgb));
        }
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
