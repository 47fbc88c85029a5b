// The UCS bar in the built planner, through real input only: a key of the
// settings opens it, 30 typed into Rotate Z turns the grid, and a line
// clicked with grid snap has ends that, taken back through the inverse of
// the turned UCS, are multiples of the grid snap; the table's row "World"
// turns the grid back, the line staying where it was drawn. The saved
// drawing, read by the native reader after every step, and again after a
// second start has opened it, shows each state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the fonts of the tests' drawings fill is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

constexpr double kTurn = 30 * std::numbers::pi / 180;

// The drawing's lines.
std::vector<KtDbLine*> Lines(KtDwg& dwg)
{
    std::vector<KtDbLine*> lines;
    for (KtDbEntity* e = dwg.GetListMain()->Head(); e; e = dwg.GetListMain()->Next(e))
        if (auto* line = dynamic_cast<KtDbLine*>(e))
            lines.push_back(line);
    return lines;
}


class VozuruzUcsBar : public VozuruzPlanner {
protected:
    VozuruzUcsBar() : VozuruzPlanner("vozuruz-ucs-bar") {}

    // Ctrl+Shift+U opens the UCS bar, Ctrl+Shift+L draws a single line.
    void WriteSettings()
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\n"
            << "U=string:UcsEdit\nL=string:LineSingle\n";
    }
    // The UCS bar by its key, once its fields stand still: the origin's
    // and the three rotations' (X and Y greyed in the plan).
    void OpenUcsBar(const Box& view, Band& bar, std::vector<Box>& runs)
    {
        ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Ctrl+Shift+u" })) << input.Error();
        ASSERT_TRUE(SettledEditBar(view.y, bar, runs, 2, 30000, WideWhiteRuns))
            << "the UCS bar shows " << runs.size() << " fields";
    }
    // The white runs of the bar's middle row at least 20 pixels wide, left to
    // right: the table's drop-down and the editable fields.
    static std::vector<Box> WideWhiteRuns(const PfImage& shot, const Box& band)
    {
        std::vector<Box> runs;
        const int row = band.y + band.height / 2;
        for (int x = band.x; x < band.x + band.width;) {
            int end = x;
            while (end < band.x + band.width && IsWhite(shot.Pixel(end, row)))
                ++end;
            if (end - x >= 20)
                runs.push_back({ x, row - 4, end - x, 9 });
            x = std::max(end, x + 1);
        }
        return runs;
    }
    void TypeInto(const Box& field, const std::string& text)
    {
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The drop-down's list by a click on its arrow and a click on its first row.
    void PickFirstRow(const Pixel& arrow, const char* shot)
    {
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(Click(arrow)) << input.Error();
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
        // The eight presets' rows, World first.
        ASSERT_TRUE(input.Click(list, box.width / 2, std::max(4, box.height / 16)) && input.Sync(main) && Away())
            << input.Error();
    }
    // The saved drawing once test answers true of it; the last one read on
    // timeout.
    std::unique_ptr<KtDwg> SavedWhen(const std::filesystem::path& path, const std::function<bool(KtDwg&)>& test)
    {
        std::unique_ptr<KtDwg> dwg;
        input.WaitFor([&] {
            dwg = ReadDrawing(path);
            return dwg && test(*dwg);
        }, 30000);
        return dwg;
    }
    // The line's ends taken into the UCS turned by kTurn about the grid's
    // origin lie on multiples of the grid snap.
    static void ExpectOnTurnedGrid(const KtDbLine& line, const KtGePoint2d& origin, const KtGePoint2d& snap)
    {
        const double c = std::cos(kTurn), s = std::sin(kTurn);
        for (const KtGePoint3d& p : { line.startPoint(), line.endPoint() }) {
            const double dx = p.x - origin.x, dy = p.y - origin.y;
            const double u = c * dx + s * dy, v = -s * dx + c * dy;
            EXPECT_LT(OffGrid(u, snap.x), 1e-6) << "x in the UCS " << u << " of (" << p.x << ", " << p.y << ")";
            EXPECT_LT(OffGrid(v, snap.y), 1e-6) << "y in the UCS " << v << " of (" << p.x << ", " << p.y << ")";
        }
    }
};

TEST_F(VozuruzUcsBar, RotateZTurnsTheGridTheLineSnapsOnItAndWorldTurnsItBack)
{
    WriteSettings();
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;

    // The empty drawing saved first: its sheet maps the screen's.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("TurnedGrid", saved));
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        EXPECT_EQ(double(dwg->Variables().GridAngle), 0);
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();

    // The UCS bar: the table, the origin and the rotations.
    Band bar;
    std::vector<Box> runs;
    ASSERT_NO_FATAL_FAILURE(OpenUcsBar(view, bar, runs));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ucs-bar.png")) << input.Error();
    KeepPart(input.Capture(main), bar.box, "vozuruz-ucs-bar-fields.png");
    const PfImage plain = input.Capture(main);

    // 30 into Rotate Z, the last field: the grid turns.
    ASSERT_NO_FATAL_FAILURE(TypeInto(runs.back(), "30"));
    ASSERT_TRUE(Away()) << input.Error();
    bool turned = input.WaitFor([&] {
        const PfImage now = input.Capture(main);
        int differ = 0;
        for (int y = view.y; y < view.y + view.height; y += 2)
            for (int x = view.x; x < view.x + view.width; x += 2)
                differ += !(now.Pixel(x, y) == plain.Pixel(x, y));
        return differ > 200;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ucs-turned-grid.png")) << input.Error();
    EXPECT_TRUE(turned) << "the view did not change after Rotate Z";

    // A line by two clicks with grid snap, which G turns on for it.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+Shift+l" })) << input.Error();
    ASSERT_TRUE(CommandPrompts()) << "Ctrl+Shift+L starts no command";
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const Pixel a = At(0.35, 0.40), b = At(0.60, 0.55);
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), (a.x + b.x) / 2, (a.y + b.y) / 2) > 0; },
        20000)) << "the line does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ucs-line-on-turned-grid.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    KtGePoint3d start, end;
    {
        std::unique_ptr<KtDwg> dwg = SavedWhen(saved, [](KtDwg& d) { return Lines(d).size() == 1; });
        ASSERT_TRUE(dwg && Lines(*dwg).size() == 1) << "Ctrl+S saved no line";
        const KtVar& var = dwg->Variables();
        EXPECT_NEAR(double(var.GridAngle), kTurn, 1e-9) << "the grid did not turn by 30 degrees";
        const KtDbLine& line = *Lines(*dwg).front();
        start = line.startPoint();
        end = line.endPoint();
        EXPECT_GT(start.distanceTo(end), 3 * var.GridSnap.x);
        ASSERT_NO_FATAL_FAILURE(ExpectOnTurnedGrid(line, var.GridOrigin, var.GridSnap));
        // Not merely on the plan's own grid.
        EXPECT_TRUE(OffGrid(start.x, var.GridSnap.x) > 1e-3 || OffGrid(start.y, var.GridSnap.y) > 1e-3
            || OffGrid(end.x, var.GridSnap.x) > 1e-3 || OffGrid(end.y, var.GridSnap.y) > 1e-3)
            << "the ends lie on the world's grid";
    }

    // The table's first row, World: the grid turns back, the line stays.
    ASSERT_NO_FATAL_FAILURE(OpenUcsBar(view, bar, runs));
    // The table is the bar's first drop-down, left of the origin field.
    const std::vector<Pixel> arrows = DropArrows(input.Capture(main), bar.box);
    ASSERT_FALSE(arrows.empty()) << "the UCS bar shows no drop-down";
    ASSERT_LT(arrows.front().x, runs.front().x) << "the first drop-down is not left of the origin";
    // Each button and field of the bar shows its own picture: the three
    // catalogue buttons, the table's current row (World), the origin, the
    // three ways to place the UCS, Rotate X, the plan view and the close
    // button.
    const PfImage shown = input.Capture(main);
    std::vector<Pixel> buttons;
    for (int picture : { 1604, 1618, 1619, 3370, 634, 1608, 1609, 1611, 3212, 1690, 98 }) {
        const Place at = FindImageIn(shown, ButtonImage(picture), bar.box);
        EXPECT_TRUE(at.found) << "the UCS bar does not show picture " << picture;
        if (at.found && buttons.size() < 3)
            buttons.push_back({ at.x + 8, at.y + 8 });
    }
    // The three buttons before the table, UCS Save and the two catalogue
    // commands, say in a box that they are not built yet; OK closes it.
    ASSERT_EQ(buttons.size(), 3u) << "the UCS bar's three buttons before its table do not show";
    EXPECT_LT(buttons.back().x, arrows.front().x) << "the three buttons are not left of the table";
    const char* const shots[] = { "vozuruz-ucs-save-not-built.png", "vozuruz-ucs-1618-not-built.png",
        "vozuruz-ucs-1619-not-built.png" };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(shots[i]);
        ASSERT_TRUE(Click(buttons[i]) && Away()) << input.Error();
        const bool said = input.WaitFor([&] { return !Boxes().empty(); }, 20000);
        if (!said) {
            EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-ucs-button-silent.png")) << input.Error();
        }
        ASSERT_TRUE(said) << "the button says nothing";
        const PfXWindow box = Boxes().front();
        ASSERT_TRUE(input.Sync(box) && input.WaitUncovered(box, 20000)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(box, shots[i])) << input.Error();
        const PfXRect at = input.Geometry(box);
        ASSERT_TRUE(input.Click(box, at.width / 2, at.height - 16)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 20000)) << "the box stays";
        ASSERT_TRUE(MainHasTheKeys() && input.Sync(main)) << input.Error();
    }
    ASSERT_NO_FATAL_FAILURE(PickFirstRow(arrows.front(), "vozuruz-ucs-table-list.png"));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ucs-world.png")) << input.Error();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg =
            SavedWhen(saved, [](KtDwg& d) { return std::fabs(double(d.Variables().GridAngle)) < 1e-12; });
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        EXPECT_EQ(double(dwg->Variables().GridAngle), 0) << "World did not turn the grid back";
        ASSERT_EQ(Lines(*dwg).size(), 1u);
        EXPECT_TRUE(Lines(*dwg).front()->startPoint().isEqualTo(start));
        EXPECT_TRUE(Lines(*dwg).front()->endPoint().isEqualTo(end));
    }

    // A second start opens it by File > Open: the line stands on the turned
    // grid as drawn, and a save keeps it there.
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open box";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("TurnedGrid") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ucs-reopened.png")) << input.Error();
    const auto before = std::filesystem::last_write_time(saved);
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    input.WaitFor([&] { return std::filesystem::last_write_time(saved) != before; }, 20000);
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        ASSERT_EQ(Lines(*dwg).size(), 1u);
        const KtDbLine& line = *Lines(*dwg).front();
        EXPECT_TRUE(line.startPoint().isEqualTo(start));
        EXPECT_TRUE(line.endPoint().isEqualTo(end));
        ASSERT_NO_FATAL_FAILURE(ExpectOnTurnedGrid(line, dwg->Variables().GridOrigin, dwg->Variables().GridSnap));
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
