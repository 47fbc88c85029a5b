// The control bars on the X server, in the bars harness with its two tool
// boxes, through the real pointer: a right click on a tool box shows the
// hide command, the bar list with check marks and the customise command; a
// click on the hide command hides the box; a drag by its gripper floats the
// other box and, going on, docks it at the right;
// after closing, the settings keep the hidden box's "Display" 0 and the
// other's "Edge" 2, and the next start shows that layout. A tool set held
// down pops its other tools across after half the desktop's double-click
// time; released over the row's third tool, that command is posted with
// code 3 and the set shows its picture.
#include <cstdio>
#include <cstdlib>

#include "core/bars/tests/KtBarsHarnessPlaces.h"

namespace {

TEST_F(KtBarsHarnessGuiTest, TheContextMenuHidesABarAndTheLayoutIsKeptOverARestart)
{
    StartHarness();
    if (HasFatalFailure())
        return;
    BarPlace tools, shapes;
    ASSERT_TRUE(WaitForPlace("TestTools", 1, 3, tools)) << ReadAll(m_log);
    ASSERT_TRUE(WaitForPlace("TestShapes", 1, 3, shapes)) << ReadAll(m_log);
    EXPECT_GT(tools.height, 10);
    // Docked, a tool box is as long as its sets: the margins (2 and 2), the
    // frame's insets (6 at the gripper, 1 at the far end), the flat border
    // (5), the layout's 2 pixels and one button per set. The shapes box
    // holds one set more than the tools box.
    const int button = shapes.width - tools.width;
    EXPECT_GE(button, 16) << "a button is at least its image";
    EXPECT_EQ(tools.width, 2 + 2 + 6 + 1 + 5 + 2 + 2 * button);
    EXPECT_EQ(shapes.height, tools.height) << "one row";
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-two-tool-boxes-at-the-top.png")) << x.Error();

    // A right click on the first tool box: hide, the bar list with both
    // boxes checked, and the customise command.
    const std::vector<PfXWindow> before = x.TopLevels();
    const PfXRect frame = x.Geometry(m_window);
    const PfImage withTools = x.Capture(m_window);
    ASSERT_TRUE(x.Click(x.Root(), tools.x + tools.width / 2, tools.y + tools.height / 2, 3)) << x.Error();
    ASSERT_TRUE(WaitForLine(m_log, "popup ", 10s)) << ReadAll(m_log);
    std::string log = ReadAll(m_log);
    const size_t at = log.rfind("popup ");
    const std::string items = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(items.find("|[x] Test tools"), std::string::npos) << items;
    EXPECT_NE(items.find("|[x] Test shapes"), std::string::npos) << items;
    // The hide command first, the customise command last.
    const size_t first = items.find('|');
    const size_t last = items.rfind('|');
    ASSERT_NE(first, std::string::npos) << items;
    const std::string hide = items.substr(6, first - 6);
    const std::string customize = items.substr(last + 1);
    EXPECT_FALSE(hide.empty());
    EXPECT_EQ(hide.find("[x]"), std::string::npos) << items;
    EXPECT_FALSE(customize.empty());
    EXPECT_EQ(customize.find("[x]"), std::string::npos) << items;
    EXPECT_NE(hide, customize);
    // The menu is a pop-up window of its own beside the click.
    PfXWindow menu = 0;
    ASSERT_TRUE(x.WaitFor([&] {
        for (PfXWindow w : x.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && x.Geometry(w).width > 20)
                menu = w;
        return menu != 0;
    })) << "no menu window";
    EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the menu was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "bars-tool-box-context-menu.png")) << x.Error();

    // A click on the first item hides the box.
    const PfXRect r = x.Geometry(menu);
    ASSERT_TRUE(x.Click(x.Root(), r.x + 30, r.y + 14)) << x.Error();
    ASSERT_TRUE(WaitForPlace("TestTools", 0, tools.dock, tools) || WaitForPlace("TestTools", 0, 0, tools))
        << ReadAll(m_log);
    Settle();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-tool-box-hidden.png")) << x.Error();
    // Where its buttons were, the screen shows them no more: every pixel
    // of its place is the same colour now.
    const PfImage withoutTools = x.Capture(m_window);
    ASSERT_GT(withTools.Width(), 0);
    ASSERT_GT(withoutTools.Width(), 0);
    const int left = tools.x - frame.x, top = tools.y - frame.y;
    const PfRgba ground = withoutTools.Pixel(left + tools.width / 2, top + tools.height / 2);
    int inked = 0, inkedBefore = 0;
    for (int py = top + 2; py < top + tools.height - 2; ++py)
        for (int px = left + 8; px < left + tools.width - 2; ++px) {
            inked += withoutTools.Pixel(px, py) != ground;
            inkedBefore += withTools.Pixel(px, py) != ground;
        }
    EXPECT_GT(inkedBefore, 0) << "the buttons showed before";
    EXPECT_EQ(inked, 0) << "the hidden box still shows";

    // The other box, dragged by its gripper (its first pixels at the left)
    // into the middle of the frame: it floats there, under the pointer; the
    // same drag on over the frame's right edge docks it at the right.
    ASSERT_TRUE(WaitForPlace("TestShapes", 1, 3, shapes)) << ReadAll(m_log);
    const PfXWindow root = x.Root();
    ASSERT_TRUE(x.MoveTo(root, shapes.x + 3, shapes.y + shapes.height / 2)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    Settle();
    MoveInSteps(shapes.x + 3, shapes.y + shapes.height / 2, frame.x + 350, frame.y + 300);
    ASSERT_TRUE(WaitForPlace("TestShapes", 1, 0, shapes)) << ReadAll(m_log);
    EXPECT_TRUE(x.KeepScreenshot(root, "bars-tool-box-floating.png")) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    Settle();
    // Its floating frame, dragged by its caption over the frame's right
    // edge: docked at the right.
    const PfXWindow floating = x.WaitForWindow("Test shapes", 10000);
    ASSERT_NE(floating, 0u) << x.Error();
    const PfXRect own = x.Geometry(x.TopLevel(floating));
    // Its floating frame fits its three buttons in one row (four buttons'
    // width when it has not floated before) under a caption.
    EXPECT_LE(own.width, 4 * button + 2 + 2 + 2 * kFrameBorder) << own.width;
    EXPECT_LE(own.height, tools.height + kCaption + 2 * kFrameBorder) << own.height;
    LastPlace(ReadAll(m_log), "TestShapes", shapes);
    const int captionX = own.x + 10, captionY = own.y + std::max(3, (shapes.y - own.y) / 2);
    ASSERT_TRUE(x.MoveTo(root, captionX, captionY)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    Settle();
    MoveInSteps(captionX, captionY, frame.x + frame.width + 10, frame.y + frame.height / 2);
    ASSERT_TRUE(x.Release(1)) << x.Error();
    Settle();
    ASSERT_TRUE(WaitForPlace("TestShapes", 1, 2, shapes)) << "not docked at the right after the drop\n"
                                                          << ReadAll(m_log);
    ASSERT_TRUE(x.MoveTo(root, frame.x + 400, frame.y + 400)) << x.Error();
    Settle();
    ASSERT_TRUE(WaitForPlace("TestShapes", 1, 2, shapes)) << ReadAll(m_log);
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-tool-box-docked-right.png")) << x.Error();

    // Closed: the settings keep the layout.
    CloseThroughTheFileMenu();
    if (HasFatalFailure())
        return;
    int status = -1;
    ASSERT_TRUE(WaitForEnd(status)) << ReadAll(m_log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string toolsValues = SettingsSection(SettingsFile(), "TestTools");
    const std::string shapesValues = SettingsSection(SettingsFile(), "TestShapes");
    EXPECT_NE(toolsValues.find("Display=string:0\n"), std::string::npos) << ReadAll(SettingsFile());
    EXPECT_NE(shapesValues.find("Edge=string:2\n"), std::string::npos) << ReadAll(SettingsFile());
    EXPECT_NE(shapesValues.find("Display=string:1\n"), std::string::npos) << ReadAll(SettingsFile());
    EXPECT_EQ(ReadAll(SettingsFile()).find("Perspective"), std::string::npos) << "no docking layout strings";
    // The jump settings box starts hidden and floating and was never shown:
    // its floating frame laying it out does not make it shown.
    const std::string jumpValues = SettingsSection(SettingsFile(), "JumpSnap");
    EXPECT_NE(jumpValues.find("Display=string:0\n"), std::string::npos) << ReadAll(SettingsFile());

    // Started anew: the hidden box stays hidden, the other is at the right.
    StartHarness();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitForPlace("TestShapes", 1, 2, shapes)) << ReadAll(m_log);
    log = ReadAll(m_log);
    EXPECT_TRUE(LastPlace(log, "TestTools", tools)) << log;
    EXPECT_EQ(tools.shown, 0) << log;
    EXPECT_EQ(tools.screen, 0) << log;
    const PfXRect again = x.Geometry(m_window);
    EXPECT_GT(shapes.x, again.x + again.width / 2) << "at the right edge";
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-layout-after-restart.png")) << x.Error();
}

TEST_F(KtBarsHarnessGuiTest, ABarMadeForTheSidesDocksOnlyAtTheSides)
{
    StartHarness();
    if (HasFatalFailure())
        return;
    BarPlace sized;
    ASSERT_TRUE(WaitForPlace("TestSized", 1, 1, sized)) << ReadAll(m_log);
    const PfXRect frame = x.Geometry(m_window);
    const PfXWindow root = x.Root();
    // Dragged by its gripper (across its top, docked at a side) into the
    // middle of the frame: it floats.
    const int gripX = sized.x + 20, gripY = sized.y + 3;
    ASSERT_TRUE(x.MoveTo(root, gripX, gripY)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    Settle();
    MoveInSteps(gripX, gripY, frame.x + 350, frame.y + 300);
    ASSERT_TRUE(x.Release(1)) << x.Error();
    Settle();
    ASSERT_TRUE(WaitForPlace("TestSized", 1, 0, sized)) << ReadAll(m_log);
    const PfXWindow floating = x.WaitForWindow("Test sized", 10000);
    ASSERT_NE(floating, 0u) << x.Error();
    // Its frame dropped at the top edge of the main frame: it stays floating.
    // dock is where the drop puts it.
    auto dragCaptionTo = [&](int toX, int toY, int dock) {
        const PfXRect own = x.Geometry(x.TopLevel(floating));
        LastPlace(ReadAll(m_log), "TestSized", sized);
        const int captionX = own.x + 10, captionY = own.y + std::max(3, (sized.y - own.y) / 2);
        ASSERT_TRUE(x.MoveTo(root, captionX, captionY)) << x.Error();
        ASSERT_TRUE(x.Press(1)) << x.Error();
        Settle();
        MoveInSteps(captionX, captionY, toX, toY);
        ASSERT_TRUE(x.Release(1)) << x.Error();
        Settle();
        if (dock != 0) {
            ASSERT_TRUE(WaitForPlace("TestSized", 1, dock, sized)) << "not docked at " << dock << " after the drop\n"
                                                                  << ReadAll(m_log);
        } else {
            // A drop that leaves it floating changes nothing to wait for; the
            // harness writes its bars' places on a 100 ms timer, so ten of
            // its ticks for a wrong docking to reach the log.
            std::this_thread::sleep_for(1s);
        }
        ASSERT_TRUE(x.MoveTo(root, frame.x + 400, frame.y + 400)) << x.Error();
        Settle();
    };
    dragCaptionTo(frame.x + frame.width / 2, frame.y + 30, 0);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(LastPlace(ReadAll(m_log), "TestSized", sized));
    EXPECT_EQ(sized.dock, 0) << "docked at the top: " << ReadAll(m_log);
    EXPECT_TRUE(x.KeepScreenshot(root, "bars-sized-bar-not-docked-at-the-top.png")) << x.Error();
    // Dropped at the right edge: docked there.
    dragCaptionTo(frame.x + frame.width + 10, frame.y + frame.height / 2, 2);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitForPlace("TestSized", 1, 2, sized)) << ReadAll(m_log);
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-sized-bar-docked-right.png")) << x.Error();
}

TEST_F(KtBarsHarnessGuiTest, ADragOnTheSizingStripWidensTheBarAndTheWidthIsKept)
{
    StartHarness();
    if (HasFatalFailure())
        return;
    BarPlace sized;
    ASSERT_TRUE(WaitForPlace("TestSized", 1, 1, sized)) << ReadAll(m_log);
    const BarPlace before = sized;
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-sized-bar-at-the-left.png")) << x.Error();

    // Pressed on the strip at its right edge (the 6 pixels before the last
    // two) and dragged 40 pixels right: an outline of the new width follows
    // the pointer while the bar keeps its width.
    const PfXWindow root = x.Root();
    const int fromX = sized.x + sized.width - 5, fromY = sized.y + sized.height / 2;
    const std::vector<PfXWindow> earlier = x.TopLevels();
    ASSERT_TRUE(x.MoveTo(root, fromX, fromY)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    Settle();
    MoveInSteps(fromX, fromY, fromX + 40, fromY);
    PfXWindow outline = 0;
    for (PfXWindow w : x.TopLevels())
        if (std::find(earlier.begin(), earlier.end(), w) == earlier.end() && x.Geometry(w).width > 0
            && x.IsMapped(w))
            outline = w;
    ASSERT_NE(outline, 0u) << "no outline while sizing";
    const PfXRect drawn = x.Geometry(outline);
    EXPECT_EQ(drawn.x, before.x);
    EXPECT_EQ(drawn.y, before.y);
    EXPECT_EQ(drawn.width, before.width + 40);
    EXPECT_EQ(drawn.height, before.height);
    LastPlace(ReadAll(m_log), "TestSized", sized);
    EXPECT_EQ(sized.width, before.width) << "the bar keeps its width until the release";
    EXPECT_TRUE(x.KeepScreenshot(root, "bars-sized-bar-outline.png")) << x.Error();

    // Released: the bar is 40 pixels wider, at the same place, the outline gone.
    ASSERT_TRUE(x.Release(1)) << x.Error();
    Settle();
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end
        && !(LastPlace(ReadAll(m_log), "TestSized", sized) && sized.width == before.width + 40))
        std::this_thread::sleep_for(50ms); // the pause of a poll
    EXPECT_EQ(sized.width, before.width + 40) << ReadAll(m_log);
    EXPECT_EQ(sized.x, before.x);
    EXPECT_EQ(sized.y, before.y) << "sized in its place";
    EXPECT_EQ(sized.dock, 1);
    EXPECT_FALSE(x.IsMapped(outline)) << "the outline stays after the release";
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-sized-bar-wider.png")) << x.Error();

    // Closed and started again: the bar keeps its new width.
    CloseThroughTheFileMenu();
    if (HasFatalFailure())
        return;
    int status = -1;
    ASSERT_TRUE(WaitForEnd(status)) << ReadAll(m_log);
    const std::string values = SettingsSection(SettingsFile(), "TestSized");
    EXPECT_NE(values.find("DockSize=string:" + std::to_string(before.width + 40) + " "), std::string::npos)
        << ReadAll(SettingsFile());
    EXPECT_NE(values.find("Edge=string:1\n"), std::string::npos) << ReadAll(SettingsFile());
    StartHarness();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitForPlace("TestSized", 1, 1, sized)) << ReadAll(m_log);
    EXPECT_EQ(sized.width, before.width + 40);
    EXPECT_EQ(sized.x, before.x);
    EXPECT_EQ(sized.y, before.y) << "started again in its place";
}

// ---- A tool set held down ----------------------------------------------------------
// The set tool box's button of set, as the harness's log last says.
bool ButtonPlace(const std::string& log, int set, PfXRect& rect)
{
    const std::string head = "button TestSet " + std::to_string(set) + " at ";
    const size_t at = log.rfind(head);
    return at != std::string::npos
        && std::sscanf(log.c_str() + at + head.size(), "%d %d %d %d", &rect.x, &rect.y, &rect.width, &rect.height)
        == 4;
}

// The pixels of rect (screen) in a picture of the frame at frame.
std::vector<PfRgba> PixelsOf(const PfImage& image, const PfXRect& frame, const PfXRect& rect)
{
    std::vector<PfRgba> pixels;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            pixels.push_back(image.Pixel(x - frame.x, y - frame.y));
    return pixels;
}

// Where a picture of size pixels at (x, y) of image differs from the
// button face beside it at (faceX, faceY): the picture's drawing, whatever
// the face behind it. The lower right corner, where a set's mark goes, is
// left out.
std::vector<bool> Ink(const PfImage& image, int x, int y, int size, int faceX, int faceY)
{
    const PfRgba face = image.Pixel(faceX, faceY);
    std::vector<bool> ink;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i)
            ink.push_back(!(i >= size - 6 && j >= size - 6) && image.Pixel(x + i, y + j) != face);
    return ink;
}

TEST_F(KtBarsHarnessGuiTest, HoldingASetPopsItsToolsAcrossAndTheThirdPickedIsPostedAndShown)
{
    // The harness with its set tool box.
    ::setenv("KT_BARS_HARNESS_SET", "1", 1);
    StartHarness();
    ::unsetenv("KT_BARS_HARNESS_SET");
    if (HasFatalFailure())
        return;
    BarPlace set;
    ASSERT_TRUE(WaitForPlace("TestSet", 1, 4, set)) << ReadAll(m_log);
    PfXRect button{};
    ASSERT_TRUE(x.WaitFor([&] { return ButtonPlace(ReadAll(m_log), 0, button); })) << ReadAll(m_log);
    int doubleClick = 0;
    {
        const std::string log = ReadAll(m_log);
        const size_t at = log.find("double-click ");
        ASSERT_NE(at, std::string::npos) << log;
        doubleClick = std::atoi(log.c_str() + at + 13);
    }
    ASSERT_GT(doubleClick, 0);
    Settle();
    const PfXRect frame = x.Geometry(m_window);
    const std::vector<PfRgba> before = PixelsOf(x.Capture(m_window), frame, button);
    // The image of a button: 3 pixels in, and a pixel further right and
    // down in the flat look.
    const int image = button.width - 6;
    auto buttonInk = [&](const PfImage& shot) {
        return Ink(shot, button.x - frame.x + 4, button.y - frame.y + 4, image, button.x - frame.x + 2,
            button.y - frame.y + button.height / 2);
    };
    const std::vector<bool> inkBefore = buttonInk(x.Capture(m_window));

    // Held down over the set's button: no row until half the double-click
    // time has passed.
    const int cx = button.x + button.width / 2, cy = button.y + button.height / 2;
    ASSERT_TRUE(x.MoveTo(x.Root(), cx, cy)) << x.Error();
    Settle();
    const std::vector<PfXWindow> windows = x.TopLevels();
    PfXWindow row = 0;
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] {
        for (PfXWindow w : x.TopLevels())
            if (std::find(windows.begin(), windows.end(), w) == windows.end() && x.IsMapped(w)
                && x.Geometry(w).width > 3 * button.width)
                row = w;
        return row != 0;
    })) << "no row of tools";
    const auto shown = std::chrono::steady_clock::now();
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(shown - pressed).count(), doubleClick / 2)
        << "the row came before half the double-click time";
    Settle();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "bars-tool-set-popped-across.png")) << x.Error();
    // Four buttons in a row beside the held one, a one-pixel border round
    // them; docked at the bottom, it stands half a button higher.
    const PfXRect r = x.Geometry(row);
    EXPECT_EQ(r.width, 4 * button.width + 2);
    EXPECT_EQ(r.height, button.height + 2);
    EXPECT_EQ(r.x, button.x + button.width);
    EXPECT_EQ(r.y, button.y - button.height / 2 - 2);

    // The pointer goes along the row to its third tool, the button held.
    const int tx = r.x + 1 + 2 * button.width + button.width / 2, ty = r.y + r.height / 2;
    constexpr int kSteps = 15;
    for (int i = 1; i <= kSteps; ++i) {
        ASSERT_TRUE(x.MoveTo(x.Root(), cx + (tx - cx) * i / kSteps, cy + (ty - cy) * i / kSteps)) << x.Error();
        std::this_thread::sleep_for(20ms); // the pace of a hand
    }
    Settle();
    // The third cell's picture, as the row shows it.
    const PfImage rowShot = x.Capture(row);
    const int cell = 1 + 2 * button.width;
    const std::vector<bool> inkThird = Ink(rowShot, cell + 3, 1 + 3, image, cell + 2, 1 + button.height / 2);
    EXPECT_NE(inkThird, inkBefore) << "the third tool's picture is another";
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "bars-tool-set-third-tool-under-the-pointer.png")) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(WaitForLine(m_log, "command 386 code 3\n", 10s)) << ReadAll(m_log);
    EXPECT_TRUE(x.WaitFor([&] { return !x.IsMapped(row); })) << "the row stays";
    EXPECT_EQ(ReadAll(m_log).find("command 381"), std::string::npos) << "the held set's own tool went too";
    // The set shows the third tool's picture now.
    ASSERT_TRUE(x.MoveTo(x.Root(), frame.x + 400, frame.y + 300)) << x.Error();
    EXPECT_TRUE(x.WaitFor([&] {
        Settle();
        return buttonInk(x.Capture(m_window)) == inkThird;
    })) << "the set does not show the third tool's picture";
    EXPECT_NE(PixelsOf(x.Capture(m_window), frame, button), before);
    EXPECT_TRUE(x.KeepScreenshot(m_window, "bars-tool-set-shows-the-third-tool.png")) << x.Error();
}

} // namespace
