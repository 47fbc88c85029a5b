// The main frame's docking areas on the X server: with no bar at the top the
// top area is its two lines under the menu; a bar dragged by its caption
// with the real pointer from the left area into the top area docks there
// and is there again when the program is started anew; a real right click
// on the top area beside the bar shows the areas' menu with "Customize". A
// bar the settings keep floating starts in a frame of its own at its place;
// a click on it leaves the focus with the main window and the bar in front,
// a right click on its frame's caption asks the bar for its menu. The
// bottom area ends in its shadow and highlight rows.
#include <gtest/gtest.h>

#include <wx/settings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using namespace std::chrono_literals;

// Where the harness's test bar is, as its last "bar edge" line says.
struct BarLine {
    int edge = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int caption = 0;
    int clientX = 0, clientY = 0;
};

bool LastBarLine(const std::string& log, BarLine& bar)
{
    const size_t at = log.rfind("bar edge ");
    if (at == std::string::npos)
        return false;
    return std::sscanf(log.c_str() + at, "bar edge %d at %d %d %d %d caption %d client %d %d", &bar.edge, &bar.x,
               &bar.y, &bar.width, &bar.height, &bar.caption, &bar.clientX, &bar.clientY)
        == 8;
}

bool Same(const PfRgba& pixel, const wxColour& colour)
{
    return pixel.r == colour.Red() && pixel.g == colour.Green() && pixel.b == colour.Blue();
}

class KtDockAreasGuiTest : public KtHarnessProgramFixture {
protected:
    KtDockAreasGuiTest() : KtHarnessProgramFixture("dock-areas") {}
    // Starts the harness with its test bar and waits for the bar's place.
    void StartWithBar(const std::string& path, int edge, BarLine& bar)
    {
        std::filesystem::remove(m_files->String() + "/home/log.txt");
        Start(path, { "--test-bar" });
        ASSERT_TRUE(WaitForLine(m_log, "opened Dock.vdn\n", 30s)) << ReadAll(m_log);
        const std::string wanted = "bar edge " + std::to_string(edge) + " ";
        ASSERT_TRUE(WaitForLine(m_log, wanted, 10s)) << ReadAll(m_log);
        m_window = x.WaitForWindow("Drawing harness - Dock.vdn", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        Settle();
        ASSERT_TRUE(LastBarLine(ReadAll(m_log), bar)) << ReadAll(m_log);
        ASSERT_EQ(bar.edge, edge) << ReadAll(m_log);
    }
    // The drawing the tests open, written as Dock.vdn; its path.
    std::string DockDrawing()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, 16, 10);
        return WriteDrawing(*dwg, "Dock.vdn");
    }
    // The harness's stored settings of its test bar: these values under the bar's key.
    void WriteBarSettings(const std::string& values)
    {
        const std::string folder = m_files->String() + "/home/config/Halvern";
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/ktdocharness.settings") << "# Verdigo settings\n"
                                                         << "[Software\\Halvern\\KtDocHarness\\1.0\\Bars\\TestBar]\n"
                                                         << values;
    }
};

TEST_F(KtDockAreasGuiTest, ABarDraggedIntoTheTopAreaIsThereAfterARestart)
{
    const std::string path = DockDrawing();

    // First start: the bar stands in the left area, the top area is empty.
    BarLine bar;
    StartWithBar(path, 1, bar);
    if (HasFatalFailure())
        return;
    PfXRect g = x.Geometry(m_window);
    PfImage shot = Shot("dock-empty-top-area.png");
    // The empty top area: its shadow line and its highlight, 2 pixels, then
    // the client (white) in the middle of the frame.
    const int top = bar.clientY - g.y;
    const int middle = bar.clientX - g.x + 500;
    ASSERT_GT(shot.Height(), top + 3);
    EXPECT_TRUE(Same(shot.Pixel(middle, top), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    EXPECT_TRUE(Same(shot.Pixel(middle, top + 1), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    EXPECT_FALSE(Same(shot.Pixel(middle, top + 2), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)))
        << "the area is 2 pixels high";

    // The bar's caption, dragged to just under the menu in the middle of the
    // frame; the last steps are small, as a hand slows down to drop it.
    const int fromX = bar.x - g.x + 20, fromY = bar.y - g.y - bar.caption / 2;
    const int toX = middle - 100, toY = top + 1;
    ASSERT_TRUE(x.MoveTo(m_window, fromX, fromY)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    Settle();
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i) {
        ASSERT_TRUE(x.MoveTo(m_window, fromX + (toX - 10 - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps))
            << x.Error();
        std::this_thread::sleep_for(30ms); // the pace of a hand's drag
    }
    for (int i = 4; i >= 0; --i) {
        ASSERT_TRUE(x.MoveTo(m_window, toX - 2 * i, toY)) << x.Error();
        Settle();
    }
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(WaitForLine(m_log, "bar edge 4 ", 10s)) << ReadAll(m_log);
    Shot("dock-bar-dropped-top.png");

    // The close box ends the program, which keeps where the bar is.
    ASSERT_TRUE(x.RequestClose(m_window)) << x.Error();
    int status = -1;
    ASSERT_TRUE(WaitForEnd(status)) << ReadAll(m_log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Started anew, the bar is in the top area, under the area's line.
    StartWithBar(path, 4, bar);
    if (HasFatalFailure())
        return;
    g = x.Geometry(m_window);
    shot = Shot("dock-bar-top-after-restart.png");
    // The harness's bar is 160 x 60 pixels; it keeps that size.
    EXPECT_EQ(bar.width, 160) << ReadAll(m_log);
    EXPECT_EQ(bar.height, 60) << ReadAll(m_log);
    const int captionTop = bar.y - bar.caption - bar.clientY;
    EXPECT_GE(captionTop, 1) << "below the area's line";
    EXPECT_LE(captionTop, 3);
    EXPECT_TRUE(Same(shot.Pixel(bar.clientX - g.x + 5, bar.clientY - g.y),
        wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)))
        << "the line under the menu";
    // Beside the bar, the area's highlight under its line.
    EXPECT_TRUE(Same(shot.Pixel(bar.clientX - g.x + 620, bar.clientY - g.y + 1),
        wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));

    // A right click on the area beside the bar: the areas' menu.
    const int besideX = bar.clientX - g.x + 620, besideY = bar.y - g.y + bar.height / 2;
    ASSERT_GE(besideX, bar.x + bar.width - g.x + 20) << "clear of the bar";
    const std::vector<PfXWindow> before = x.TopLevels();
    ASSERT_TRUE(x.Click(m_window, besideX, besideY, 3)) << x.Error();
    // The harness's listed bars: the status bar ("Status"), the property bar
    // ("Property"), the edit bar ("Edit") and the hidden content bar
    // ("Content Librarian") that every drawing frame makes, the jump
    // settings tool box, then Customize.
    ASSERT_TRUE(WaitForLine(m_log, "popup Status|Property|Edit|Content Librarian|Jump Settings|Customize\n", 10s))
        << ReadAll(m_log);
    // The menu is a pop-up window of its own beside the click.
    PfXWindow menu = 0;
    EXPECT_TRUE(x.WaitFor([&] {
        for (PfXWindow w : x.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && x.Geometry(w).width > 20)
                menu = w;
        return menu != 0;
    })) << "no menu window";
    if (menu) {
        const PfXRect r = x.Geometry(menu);
        EXPECT_NEAR(r.x, g.x + besideX, 40);
        EXPECT_NEAR(r.y, g.y + besideY, 40);
        EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the menu was not drawn: " << x.Error();
        EXPECT_TRUE(x.KeepScreenshot(x.Root(), "dock-area-context-menu.png")) << x.Error();
    }
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    EXPECT_TRUE(WaitForLine(m_log, "popup closed\n", 10s)) << ReadAll(m_log);
}

TEST_F(KtDockAreasGuiTest, ABarStoredFloatingStartsInItsOwnFrameWhereItWas)
{
    const std::string path = DockDrawing();
    // The settings as a bar floating at (420, 260), to return to the right
    // area, leaves them.
    WriteBarSettings("Edge=string:-2\nPosition=string:420 260\n");
    BarLine bar;
    StartWithBar(path, -2, bar);
    if (HasFatalFailure())
        return;
    // Its own frame, titled with the bar's caption, at the stored place.
    const PfXWindow floating = x.WaitForWindow("Test bar", 10000);
    ASSERT_NE(floating, 0u) << x.Error();
    const PfXRect r = x.Geometry(x.TopLevel(floating));
    EXPECT_EQ(r.x, 420);
    EXPECT_EQ(r.y, 260);
    EXPECT_GE(bar.x, 420);
    EXPECT_GT(bar.y, 260);

    // Closed and started again, it floats there still.
    ASSERT_TRUE(x.RequestClose(m_window)) << x.Error();
    int status = -1;
    ASSERT_TRUE(WaitForEnd(status)) << ReadAll(m_log);
    StartWithBar(path, -2, bar);
    if (HasFatalFailure())
        return;
    const PfXWindow again = x.WaitForWindow("Test bar", 10000);
    ASSERT_NE(again, 0u) << x.Error();
    const PfXRect r2 = x.Geometry(x.TopLevel(again));
    EXPECT_EQ(r2.x, 420);
    EXPECT_EQ(r2.y, 260);
}

TEST_F(KtDockAreasGuiTest, TheBottomAreaEndsInAShadowAndAHighlightBesideItsBar)
{
    const std::string path = DockDrawing();
    WriteBarSettings("Edge=string:8\n");
    BarLine bar;
    StartWithBar(path, 8, bar);
    if (HasFatalFailure())
        return;
    const PfXRect g = x.Geometry(m_window);
    const PfImage shot = Shot("dock-bottom-area.png");
    // Down the column beside the bar, from its middle to below its lower
    // edge: the face, then one shadow row and the highlight row under it.
    const int column = bar.clientX - g.x + 620;
    ASSERT_GE(column, bar.x + bar.width - g.x + 20) << "clear of the bar";
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    int row = bar.y - g.y + bar.height / 2;
    EXPECT_TRUE(Same(shot.Pixel(column, row), face));
    const int end = bar.y - g.y + bar.height + 8;
    ASSERT_LT(end, shot.Height());
    while (row < end && Same(shot.Pixel(column, row), face))
        ++row;
    EXPECT_TRUE(Same(shot.Pixel(column, row), shadow)) << "row " << row;
    EXPECT_TRUE(Same(shot.Pixel(column, row + 1), highlight)) << "row " << row + 1;
}

// The test bar floating right of the main window, clear of it, the main
// window with the focus.
class KtFloatingBarGuiTest : public KtDockAreasGuiTest {
protected:
    void StartFloating(BarLine& bar)
    {
        const std::string path = DockDrawing();
        WriteBarSettings("Edge=string:-1\nPosition=string:900 300\n");
        StartWithBar(path, -1, bar);
        if (HasFatalFailure())
            return;
        m_floating = x.TopLevel(x.WaitForWindow("Test bar", 10000));
        ASSERT_NE(m_floating, 0u) << x.Error();
        const PfXRect main = x.Geometry(m_window);
        ASSERT_GE(x.Geometry(m_floating).x, main.x + main.width) << "clear of the main window";
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        ASSERT_TRUE(x.WaitFor([&] { return x.HasFocus(m_window); })) << "the main window has the focus first";
        Settle();
    }
    PfXWindow m_floating = 0;
};

TEST_F(KtFloatingBarGuiTest, AClickOnAFloatingBarBringsItForwardAndGivesTheFocusBack)
{
    BarLine bar;
    StartFloating(bar);
    if (HasFatalFailure())
        return;
    // The user clicks the floating bar; the desktop raises it and gives it
    // the focus, as a window manager does. The program keeps the bar in
    // front and takes the focus back to its own window.
    const PfXRect r = x.Geometry(m_floating);
    ASSERT_TRUE(x.Click(x.Root(), r.x + 20, r.y + r.height / 2)) << x.Error();
    ASSERT_TRUE(x.Focus(m_floating)) << x.Error();
    EXPECT_TRUE(x.WaitFor([&] { return x.HasFocus(m_window); }, 5000)) << "the focus stays on the floating bar";
    // The desktop's order, bottom first.
    const auto inFront = [&] {
        const std::vector<PfXWindow> order = x.TopLevels();
        const auto above = std::find(order.begin(), order.end(), m_floating);
        const auto main = std::find(order.begin(), order.end(), x.TopLevel(m_window));
        return above != order.end() && main != order.end() && above > main;
    };
    EXPECT_TRUE(x.WaitFor(inFront, 5000)) << "the floating bar stays in front";
    EXPECT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(inFront()) << "and stays there";
    EXPECT_TRUE(x.HasFocus(m_window)) << "the focus stays with the main window";
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "dock-floating-bar-clicked.png")) << x.Error();
}

TEST_F(KtFloatingBarGuiTest, ARightClickOnTheFloatingFramesCaptionGoesToItsBar)
{
    BarLine bar;
    StartFloating(bar);
    if (HasFatalFailure())
        return;
    // The frame's caption lies between its top and the bar: a right click
    // there asks the bar for its context menu at the clicked point (a
    // right click on the bar itself is the bar's own).
    const PfXRect r = x.Geometry(m_floating);
    const int captionX = bar.x + 20, captionY = r.y + (bar.y - r.y) / 2;
    ASSERT_GT(bar.y - r.y, 8) << "a caption above the bar";
    ASSERT_TRUE(x.Click(x.Root(), captionX, captionY, 3)) << x.Error();
    const std::string wanted = "bar context menu at " + std::to_string(captionX) + " " + std::to_string(captionY) + "\n";
    EXPECT_TRUE(WaitForLine(m_log, wanted, 10s)) << ReadAll(m_log);
    // The right button moved nothing.
    Settle();
    const PfXRect after = x.Geometry(m_floating);
    EXPECT_EQ(after.x, r.x);
    EXPECT_EQ(after.y, r.y);
}

} // namespace
