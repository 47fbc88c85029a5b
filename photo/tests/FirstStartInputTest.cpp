// The built image editor's first start as a person meets it: the climate-zone
// picker comes up over the main window, the pointer goes to its OK button
// (found on the screen, not from the program), the button lights up, a click
// closes the picker, and the main window is then uncovered and the one the
// keyboard types into.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "photo/tests/PictavoFreshHomeFixture.h"
#include "tests/support/halvern/StarterCatalogueChecks.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestProcessorTime.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kMainTitle = "Verdigo Image Editor";
const char* const kProgramName = "Pictavo";
// The caption of the picker over the settings of a first start, which hold
// every zone: its own words and the ten zone numbers of the status line.
const char* const kPickerTitle = "Select Landscape Zone(s) - Zone(s) selected: 1,2,3,4,5,6,7,8,9,10";

// The faces of the picker's two pushbuttons, at rest and under the mouse, and
// the sea of its map.
// Of the hundred clock ticks of a second: a program at rest uses none or one
// for its timers; one that paints at every frame uses tens, even when the
// machine is busy.
constexpr long kIdleTicks = 5;
constexpr PfRgba kButtonFace = PfRgba::Opaque(60, 100, 60);
constexpr PfRgba kButtonFaceOver = PfRgba::Opaque(90, 140, 90);
constexpr PfRgba kSea = PfRgba::Opaque(46, 84, 120);
// What a window's picture holds where another window covers it.
constexpr PfRgba kBlack = PfRgba::Opaque(0, 0, 0);
constexpr PfRgba kWhite = PfRgba::Opaque(255, 255, 255);

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

// The places of the areas of exactly the colour face whose size is a
// pushbutton's, in the picture: each flood-filled from its first pixel.
std::vector<Box> ButtonFaces(const PfImage& shot, PfRgba face)
{
    std::vector<Box> found;
    std::vector<char> seen(static_cast<size_t>(shot.Width()) * shot.Height(), 0);
    auto at = [&](int x, int y) -> char& { return seen[static_cast<size_t>(y) * shot.Width() + x]; };
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            if (at(x, y) || shot.Pixel(x, y) != face)
                continue;
            int x0 = x, y0 = y, x1 = x, y1 = y;
            std::vector<std::pair<int, int>> pending{{x, y}};
            at(x, y) = 1;
            while (!pending.empty()) {
                auto [px, py] = pending.back();
                pending.pop_back();
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
                const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& s : steps) {
                    const int nx = px + s[0], ny = py + s[1];
                    if (nx < 0 || ny < 0 || nx >= shot.Width() || ny >= shot.Height() || at(nx, ny) ||
                        shot.Pixel(nx, ny) != face)
                        continue;
                    at(nx, ny) = 1;
                    pending.emplace_back(nx, ny);
                }
            }
            const Box b{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
            if (b.width >= 30 && b.width <= 80 && b.height >= 16 && b.height <= 40)
                found.push_back(b);
        }
    return found;
}

// How many columns of the box hold a pixel that is not the face: the width
// of the word written on the button.
int InkColumns(const PfImage& shot, const Box& b, PfRgba face)
{
    int columns = 0;
    for (int x = b.x + 2; x < b.x + b.width - 2; ++x)
        for (int y = b.y + 2; y < b.y + b.height - 2; ++y)
            if (shot.Pixel(x, y) != face) {
                ++columns;
                break;
            }
    return columns;
}

int CountPixels(const PfImage& shot, PfRgba colour, const Box& area)
{
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            n += shot.Pixel(x, y) == colour ? 1 : 0;
    return n;
}

int CountPixels(const PfImage& shot, PfRgba colour)
{
    return CountPixels(shot, colour, Box{0, 0, shot.Width(), shot.Height()});
}

// How many colours the picture has, up to a few.
int Colours(const PfImage& shot)
{
    std::vector<PfRgba> seen;
    for (int y = 0; y < shot.Height() && seen.size() < 8; ++y)
        for (int x = 0; x < shot.Width() && seen.size() < 8; ++x)
            if (std::find(seen.begin(), seen.end(), shot.Pixel(x, y)) == seen.end())
                seen.push_back(shot.Pixel(x, y));
    return static_cast<int>(seen.size());
}

// The menu that hangs from the first title of main's menu bar: a top-level
// window, which the toolkit names after the program, whose upper left corner
// lies just below that title.
PfXWindow DroppedMenu(const PfXInput& input, PfXWindow main)
{
    const PfXRect frame = input.Geometry(main);
    for (PfXWindow w : input.FindWindows(kProgramName)) {
        if (input.TopLevel(w) != w || w == main)
            continue;
        const PfXRect r = input.Geometry(w);
        if (r.width > 40 && r.height > 40 && r.x >= frame.x - 8 && r.x < frame.x + 40 && r.y > frame.y + 10 &&
            r.y < frame.y + 60)
            return w;
    }
    return 0;
}

bool Yellowish(PfRgba c)
{
    return c.r > 200 && c.g > 200 && c.b < 100;
}

// The children of parent with their states ('Z': ended and not yet reaped,
// a zombie), read from the process table.
std::vector<std::pair<pid_t, char>> ChildrenOf(pid_t parent)
{
    std::vector<std::pair<pid_t, char>> children;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        if (!in || !std::getline(in, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        if (rest >> state >> ppid && ppid == parent)
            children.emplace_back(pid_t(std::stol(line)), state);
    }
    return children;
}

// The program's own settings, catalogue and socket, made new.
class PictavoFirstStart : public PictavoFreshHomeTest {
protected:
    PictavoFirstStart() : PictavoFreshHomeTest("pictavo-first-start") {}

    void Start(const std::string& program = VERDIGO_PICTAVO_PROGRAM)
    {
        const PfStartedProgram started = PfStartProgram({program});
        ASSERT_GT(started.pid, 0) << "cannot start " << program << ": " << started.error;
        pid = started.pid;
    }

    // Waits for the program to end by itself; its exit status, -1 when it
    // did not end in time or did not end normally.
    int WaitForEnd(int timeoutMs)
    {
        int status = 0;
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            // The pause between looks of a wait.
            ::usleep(50 * 1000);
        }
        return -1;
    }

    // A picture of the window, kept in VERDIGO_SHOT_DIR when that names a folder.
    void Keep(PfXWindow window, const std::string& name)
    {
        EXPECT_TRUE(input.KeepScreenshot(window, name)) << input.Error();
    }

    // Starts the program on its first start and waits for its main window
    // and, over it, the climate-zone picker.
    void StartToPicker(const std::string& program = VERDIGO_PICTAVO_PROGRAM)
    {
        ASSERT_NO_FATAL_FAILURE(Start(program));
        main = input.WaitForWindow(kMainTitle, 60000);
        ASSERT_NE(main, 0u) << input.Error();
        picker = input.WaitForWindow(kPickerTitle, 60000);
        ASSERT_NE(picker, 0u) << input.Error();
        ASSERT_TRUE(input.Sync(picker)) << input.Error();
    }

    // The picker's OK and Cancel buttons as the screen shows them once it
    // has painted: OK is the one with the shorter word.
    void FindButtons(PfImage& shot)
    {
        std::vector<Box> buttons;
        ASSERT_TRUE(input.WaitFor([&] {
            shot = input.Capture(picker);
            buttons = ButtonFaces(shot, kButtonFace);
            return buttons.size() == 2;
        })) << "the picker shows " << buttons.size() << " buttons";
        const int ink0 = InkColumns(shot, buttons[0], kButtonFace), ink1 = InkColumns(shot, buttons[1], kButtonFace);
        ASSERT_GT(ink0, 0);
        ASSERT_GT(ink1, 0);
        ASSERT_NE(ink0, ink1);
        ok = ink0 < ink1 ? buttons[0] : buttons[1];
        cancel = ink0 < ink1 ? buttons[1] : buttons[0];
    }

    // Where window lies on the picture of under, clipped to it.
    Box PlaceOn(PfXWindow window, PfXWindow under) const
    {
        const PfXRect w = input.Geometry(window), u = input.Geometry(under);
        const int x0 = std::max(w.x, u.x), y0 = std::max(w.y, u.y);
        const int x1 = std::min(w.x + w.width, u.x + u.width), y1 = std::min(w.y + w.height, u.y + u.height);
        if (x1 <= x0 || y1 <= y0)
            return {};
        return Box{x0 - u.x, y0 - u.y, x1 - x0, y1 - y0};
    }

    void ClickOkUntilThePickerCloses()
    {
        ASSERT_TRUE(input.Click(picker, ok.CentreX(), ok.CentreY())) << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone(kPickerTitle, 10000)) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
    }

    // From the picker to the main window: its buttons found, OK clicked.
    void PassThePicker()
    {
        PfImage shot;
        ASSERT_NO_FATAL_FAILURE(FindButtons(shot));
        ASSERT_NO_FATAL_FAILURE(ClickOkUntilThePickerCloses());
        ASSERT_NO_FATAL_FAILURE(WaitForTheNewProject());
    }

    // The start-up's new project after the picker: its window brings its
    // own menus, which would take a menu dropped before it away.
    void WaitForTheNewProject()
    {
        ASSERT_TRUE(input.WaitFor([&] { return CountPixels(input.Capture(main), kWhite) > 640 * 480 / 2; }, 10000))
            << "the new project's white page does not show";
    }

    // Alt+H drops the Help menu; its first item, the manual, is chosen.
    void ChooseTheManual()
    {
        ASSERT_TRUE(input.WaitFor([&] { return input.HasFocus(main); }, 5000));
        // The menu hangs under its title, right of the File menu's place. A
        // key that came while the new project's window was still putting its
        // menus in place dropped none: it is given again.
        PfXWindow menu = 0;
        const auto helpMenuShown = [&] {
            const PfXRect frame = input.Geometry(main);
            for (PfXWindow w : input.FindWindows(kProgramName)) {
                const PfXRect g = input.Geometry(w);
                if (g.x > frame.x + 100 && g.y > frame.y && g.y < frame.y + 60 && g.width >= 100 && g.width < 600) {
                    menu = w;
                    return true;
                }
            }
            return false;
        };
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            ASSERT_TRUE(input.Key("Alt+H")) << input.Error();
            ASSERT_TRUE(input.Sync(main)) << input.Error();
            shown = input.WaitFor(helpMenuShown, 2000);
        }
        ASSERT_TRUE(shown) << "Alt+H dropped no Help menu";
        // Painted: more than the one colour of an empty popup.
        ASSERT_TRUE(input.WaitFor([&] {
            const PfImage shot = input.Capture(menu);
            for (int y = 0; y < shot.Height(); ++y)
                for (int x = 0; x < shot.Width(); ++x)
                    if (shot.Pixel(x, y) != shot.Pixel(0, 0))
                        return true;
            return false;
        }, 20000)) << "the Help menu shows no rows";
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
    }

    PfXWindow main = 0, picker = 0;
    Box ok, cancel;
};

TEST_F(PictavoFirstStart, OkOnTheZonePickerClosesItAndLeavesTheMainWindowActive)
{
    ASSERT_NO_FATAL_FAILURE(StartToPicker());
    PfImage shot;
    ASSERT_NO_FATAL_FAILURE(FindButtons(shot));
    Keep(picker, "pictavo-zone-picker.png");
    // The map is painted, and the buttons stand side by side, OK first.
    EXPECT_GT(CountPixels(shot, kSea), 1000);
    EXPECT_LT(ok.x, cancel.x);
    EXPECT_EQ(ok.y, cancel.y);
    // The main window's picture is black where the picker covers it.
    const Box covered = PlaceOn(picker, main);
    ASSERT_GT(covered.width * covered.height, 0) << "the picker does not lie over the main window";
    EXPECT_GT(CountPixels(input.Capture(main), kBlack, covered), covered.width * covered.height * 9 / 10);

    // Under the pointer the button lights up, its word in yellow.
    ASSERT_TRUE(input.MoveTo(picker, ok.CentreX(), ok.CentreY())) << input.Error();
    ASSERT_TRUE(input.Sync(picker)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(picker);
        return shot.Pixel(ok.x + 1, ok.y + 1) == kButtonFaceOver;
    }, 5000)) << "the OK button did not light up under the pointer";
    Keep(picker, "pictavo-zone-picker-ok-lit.png");
    bool yellow = false;
    for (int y = ok.y; y < ok.y + ok.height && !yellow; ++y)
        for (int x = ok.x; x < ok.x + ok.width && !yellow; ++x)
            yellow = Yellowish(shot.Pixel(x, y));
    EXPECT_TRUE(yellow) << "the lit OK shows no yellow word";
    EXPECT_EQ(shot.Pixel(cancel.x + 1, cancel.y + 1), kButtonFace) << "Cancel lit up too";

    ASSERT_TRUE(input.Press(1));
    ASSERT_TRUE(input.Release(1));
    ASSERT_TRUE(input.WaitForWindowGone(kPickerTitle, 10000)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();

    ASSERT_NO_FATAL_FAILURE(WaitForTheNewProject());
    // The start installed the starter catalogue beside the program into the
    // empty home.
    if (!ExpectStarterCatalogueIn(VERDIGO_PICTAVO_PROGRAM, folder.Path() / "data"))
        std::cout << "The build installed no starter catalogue beside the image editor.\n";
    // Nothing covers the main window any more: it shows its own pixels
    // where the picker was. Of those only the new project's 1-pixel page
    // frame is black, a line around the page at most.
    PfImage after;
    const int frameLine = 2 * (covered.width + covered.height);
    EXPECT_TRUE(input.WaitFor([&] {
        after = input.Capture(main);
        return !after.IsEmpty() && CountPixels(after, kBlack, covered) <= frameLine;
    }, 5000)) << CountPixels(after, kBlack, covered) << " pixels stay covered where the picker was";
    Keep(main, "pictavo-main-after-picker.png");
    // With no window manager the keyboard follows the pointer, which is over
    // the main window now; keys typed reach it.
    EXPECT_TRUE(input.WaitFor([&] { return input.HasFocus(main); }, 5000))
        << "the focus is on window " << input.FocusWindow() << ", not the main window " << main;
    // Alt+F drops its File menu down under the menu
    // bar, Escape takes the menu away. A key that came while the new
    // project's window was still putting its menus in place dropped none: it
    // is given again.
    PfXWindow menu = 0;
    bool dropped = false;
    for (int attempt = 0; attempt < 3 && !dropped; ++attempt) {
        ASSERT_TRUE(input.Key("Alt+F")) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        dropped = input.WaitFor([&] {
            menu = DroppedMenu(input, main);
            return menu != 0 && Colours(input.Capture(menu)) > 3;
        }, 3000);
    }
    EXPECT_TRUE(dropped) << "Alt+F dropped no painted menu down";
    if (menu)
        Keep(menu, "pictavo-file-menu.png");
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return DroppedMenu(input, main) == 0; }, 5000)) << "Escape left the File menu open";

    // The close button ends the program.
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    EXPECT_EQ(WaitForEnd(30000), 0) << "the program did not end cleanly after its close button";
}

// The session's request to end, after the picker, ends the program by
// itself: no further input comes to wake it.
TEST_F(PictavoFirstStart, AnEndRequestAfterThePickerEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartToPicker());
    ASSERT_NO_FATAL_FAILURE(PassThePicker());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(15000), 0) << "the program did not end on its own after SIGTERM";
    EXPECT_TRUE(input.FindWindows(kMainTitle).empty());
}

// What a second start meets: the settings of the first, no picker. The
// session's request to end, sent while it waits with nothing to do, ends it.
TEST_F(PictavoFirstStart, ASecondStartEndsOnAnEndRequestWhileIdle)
{
    ASSERT_NO_FATAL_FAILURE(StartToPicker());
    ASSERT_NO_FATAL_FAILURE(PassThePicker());
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    ASSERT_EQ(WaitForEnd(30000), 0) << "the first start did not end after its close button";

    ASSERT_NO_FATAL_FAILURE(Start());
    main = input.WaitForWindow(kMainTitle, 60000);
    ASSERT_NE(main, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.FindWindows(kPickerTitle).empty()) << "the second start asked for the zone again";
    // Once the start-up's last work is done the program waits, its main
    // thread at rest: a second of it takes next to no processor time.
    long ticks = 0;
    ASSERT_TRUE(PfTestWaitForIdleMainThread(pid, 1000, kIdleTicks, 60000, ticks))
        << "the idle program's main thread kept running: " << ticks << " clock ticks in a second";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(5000), 0) << "the idle second start did not end on SIGTERM";
}

// With its manual beside it, the help command hands the manual to the
// desktop's opener; once the opener has ended it is reaped, so no zombie
// is left under the program for as long as it runs.
TEST_F(PictavoFirstStart, TheManualsOpenerIsReapedWhenItEnds)
{
    // A copy of the program with its manual in its folder, and an opener
    // that notes what it was given and ends at once.
    const std::filesystem::path bin = folder.Path() / "bin", tools = folder.Path() / "tools";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(tools);
    const std::filesystem::path program = bin / kProgramName, manual = bin / "Pictavo.pdf";
    std::filesystem::copy_file(VERDIGO_PICTAVO_PROGRAM, program);
    PfTestWriteFile(manual, "%PDF-1.4\n");
    const std::filesystem::path given = folder.Path() / "opened.txt";
    PfTestWriteFile(tools / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + given.string() + "'\n");
    std::filesystem::permissions(tools / "xdg-open", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (tools.string() + ":" + savedPath).c_str(), 1);
    StartToPicker(program.string());
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(PassThePicker());
    ASSERT_NO_FATAL_FAILURE(ChooseTheManual());
    std::error_code ec;
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::exists(given, ec); }, 10000))
        << "the help command started no opener";
    ASSERT_TRUE(input.WaitFor([&] { return PfTestReadFile(given) == manual.string(); }, 5000))
        << "the opener was given " << PfTestReadFile(given);
    // Once the opener has ended (no child runs any more), the program reaps it.
    ASSERT_TRUE(input.WaitFor([&] {
        for (const auto& child : ChildrenOf(pid))
            if (child.second != 'Z')
                return false;
        return true;
    }, 5000)) << "the opener did not end";
    EXPECT_TRUE(input.WaitFor([&] { return ChildrenOf(pid).empty(); }, 5000))
        << "the ended opener stays a zombie of the program";
    EXPECT_TRUE(input.FindWindows("Error").empty()) << "a box came up although the manual was opened";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(5000), 0);
}

// The help command without its manual shows one box, owned by the main
// window, titled as the system titles a box given no caption; the session's
// request to end, while the box waits for its OK, ends the program.
TEST_F(PictavoFirstStart, AnEndRequestWhileTheHelpBoxIsOpenEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartToPicker());
    ASSERT_NO_FATAL_FAILURE(PassThePicker());
    ASSERT_NO_FATAL_FAILURE(ChooseTheManual());
    const PfXWindow box = input.WaitForWindow("Error", 10000);
    ASSERT_NE(box, 0u) << "no box titled \"Error\" came up: " << input.Error();
    ASSERT_TRUE(input.Sync(box)) << input.Error();
    Keep(box, "pictavo-help-box.png");
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    EXPECT_EQ(WaitForEnd(5000), 0) << "the program did not end on SIGTERM while its box was open";
}

} // namespace

namespace {

// The luminance of a pixel.
int Luminance(PfRgba c)
{
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

// The rows of text of a menu's picture, top to bottom: bands of rows that
// hold a pixel apart from the menu's ground (its colour at the left edge's
// middle), each with its darkest pixel's luminance.
std::vector<std::pair<int, int>> TextBands(const PfImage& menu)
{
    const PfRgba ground = menu.Pixel(4, menu.Height() / 2);
    std::vector<std::pair<int, int>> bands; // first row, darkest luminance
    bool in = false;
    for (int y = 3; y < menu.Height() - 3; ++y) {
        int darkest = 256;
        for (int x = 4; x < menu.Width() - 4; ++x) {
            const PfRgba c = menu.Pixel(x, y);
            if (std::abs(Luminance(c) - Luminance(ground)) > 40)
                darkest = std::min(darkest, Luminance(c));
        }
        if (darkest < 256) {
            if (!in)
                bands.emplace_back(y, darkest);
            else
                bands.back().second = std::min(bands.back().second, darkest);
        }
        in = darkest < 256;
    }
    return bands;
}

// The first start's main window shows no tool bar, as the bars are not
// built yet; View > Toolbars lists the seven tool bars' rows greyed and the
// panes' rows after them in the ink of rows that can be chosen.
TEST_F(PictavoFirstStart, TheToolBarsStayHiddenAndTheToolbarsListGreysTheirRows)
{
    ASSERT_NO_FATAL_FAILURE(StartToPicker());
    ASSERT_NO_FATAL_FAILURE(PassThePicker());
    Keep(main, "pictavo-first-start-no-tool-bars.png");
    ASSERT_TRUE(input.WaitFor([&] { return input.HasFocus(main); }, 5000));
    const PfXRect frame = input.Geometry(main);
    PfXWindow view = 0;
    for (int attempt = 0; attempt < 3 && !view; ++attempt) {
        ASSERT_TRUE(input.Key("Alt+V")) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        // The View menu hangs under its title, right of the File menu's.
        input.WaitFor([&] {
            for (PfXWindow w : input.FindWindows(kProgramName)) {
                const PfXRect r = input.Geometry(w);
                if (input.TopLevel(w) == w && w != main && r.width > 40 && r.height > 40 && r.x > frame.x + 20
                    && r.x < frame.x + 200 && r.y > frame.y + 10 && r.y < frame.y + 60)
                    view = w;
            }
            return view != 0;
        }, 3000);
    }
    ASSERT_NE(view, 0u) << "Alt+V dropped no View menu";
    Keep(view, "pictavo-view-menu.png");
    // Its Toolbars row opens by its mnemonic, beside the View menu.
    const PfXRect viewAt = input.Geometry(view);
    PfXWindow list = 0;
    for (int attempt = 0; attempt < 3 && !list; ++attempt) {
        ASSERT_TRUE(input.Key("t")) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        input.WaitFor([&] {
            for (PfXWindow w : input.FindWindows(kProgramName)) {
                const PfXRect r = input.Geometry(w);
                if (input.TopLevel(w) == w && w != main && w != view && input.IsMapped(w)
                    && r.x >= viewAt.x + viewAt.width - 16 && r.height > 150 && r.y >= viewAt.y)
                    list = w;
            }
            return list != 0;
        }, 3000);
    }
    ASSERT_NE(list, 0u) << "the Toolbars list did not open";
    std::vector<std::pair<int, int>> bands;
    ASSERT_TRUE(input.WaitFor([&] {
        bands = TextBands(input.Capture(list));
        return bands.size() >= 11;
    }, 5000)) << "the Toolbars list shows " << bands.size() << " rows";
    Keep(list, "pictavo-toolbars-list.png");
    // Standard, Draw Tools, Text, Layout, Edit Tools and Plotwise Tools are
    // greyed; Content Explorer (lit: the list opens on it), Content
    // Explorer 2, the docking bar and Workspace can be chosen (Customize
    // Toolbars is greyed too).
    for (size_t i = 0; i < 6; ++i)
        EXPECT_GT(bands[i].second, 100) << "row " << i << " is not greyed";
    for (size_t i = 7; i < 10; ++i)
        EXPECT_LT(bands[i].second, 100) << "row " << i << " is greyed";
    ASSERT_TRUE(input.Key("Escape") && input.Key("Escape")) << input.Error();
}

} // namespace
