// The built planner's first start as a person meets it: on private folders
// the climate-zone picker comes up over the main window, a click on its OK
// button (found on the screen) closes it, a click on its OK button closes
// the Beginner-mode notice, the main window shows an empty drawing, the
// catalogue's databases are made, and the
// desktop then knows the planner, its drawings and its icon. A second start with "/walls" hands its switch over and ends
// while the first goes on with a second drawing, and no start has written the backup setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kMainTitle = "Verdigo Vozuruz";
// The caption of the picker over the settings of a first start, which hold
// every zone.
const char* const kPickerTitle = "Select Landscape Zone(s) - Zone(s) selected: 1,2,3,4,5,6,7,8,9,10";
// The face of the picker's two pushbuttons at rest.
constexpr PfRgba kButtonFace = PfRgba::Opaque(60, 100, 60);

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};

// The areas of exactly the colour face whose size is a pushbutton's.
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
            std::vector<std::pair<int, int>> pending{ { x, y } };
            at(x, y) = 1;
            while (!pending.empty()) {
                auto [px, py] = pending.back();
                pending.pop_back();
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
                const int steps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
                for (const auto& s : steps) {
                    const int nx = px + s[0], ny = py + s[1];
                    if (nx < 0 || ny < 0 || nx >= shot.Width() || ny >= shot.Height() || at(nx, ny)
                        || shot.Pixel(nx, ny) != face)
                        continue;
                    at(nx, ny) = 1;
                    pending.emplace_back(nx, ny);
                }
            }
            const Box b{ x0, y0, x1 - x0 + 1, y1 - y0 + 1 };
            if (b.width >= 30 && b.width <= 80 && b.height >= 16 && b.height <= 40)
                found.push_back(b);
        }
    return found;
}

// How many columns of the box hold a pixel that is not the face: the width
// of the word on the button.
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

// The drawing's sheet on the screen: a black edge along its top, at least
// half the window wide, with its bottom edge the next black row below.
struct Sheet {
    Box inside;
    bool found = false;
};

Sheet FindSheet(const PfImage& shot)
{
    const PfRgba black = PfRgba::Opaque(0, 0, 0);
    for (int y = 0; y < shot.Height(); ++y) {
        int run = 0, bestRun = 0, bestEnd = 0;
        for (int x = 0; x < shot.Width(); ++x) {
            run = shot.Pixel(x, y) == black ? run + 1 : 0;
            if (run > bestRun)
                bestRun = run, bestEnd = x;
        }
        if (bestRun < shot.Width() / 2)
            continue;
        const int left = bestEnd - bestRun + 1, middle = left + bestRun / 2;
        int bottom = y + 1;
        while (bottom < shot.Height() && shot.Pixel(middle, bottom) != black)
            ++bottom;
        if (bottom >= shot.Height() || bottom - y < 20)
            return {};
        return { { left + 1, y + 1, bestRun - 2, bottom - y - 1 }, true };
    }
    return {};
}

// The dark pixels inside the sheet (ink) and its pure white ones (paper).
void SheetContent(const PfImage& shot, const Sheet& sheet, int& ink, int& paper)
{
    ink = paper = 0;
    const Box& in = sheet.inside;
    for (int y = in.y; y < in.y + in.height; ++y)
        for (int x = in.x; x < in.x + in.width; ++x) {
            const PfRgba c = shot.Pixel(x, y);
            ink += int(c.r) + c.g + c.b < 3 * 128;
            paper += c == PfRgba::Opaque(255, 255, 255);
        }
}

// The dark pixels of the rows above the sheet: the menu bar's and the
// drawing tabs' words.
int InkAboveSheet(const PfImage& shot, const Sheet& sheet)
{
    int ink = 0;
    for (int y = 0; y < sheet.inside.y - 1; ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const PfRgba c = shot.Pixel(x, y);
            ink += int(c.r) + c.g + c.b < 3 * 128;
        }
    return ink;
}

class VozuruzFirstStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        PfTestUsePrivateUserFolders(folder.Path());
        data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        // The toolkit's allocations at its end are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    }
    void TearDown() override
    {
        for (pid_t* p : { &second, &pid })
            if (*p > 0) {
                ::kill(*p, SIGKILL);
                ::waitpid(*p, nullptr, 0);
            }
    }
    // The exit status of child once it has ended by itself; -1 when it did
    // not end in time or not normally.
    static int WaitForEnd(pid_t& child, int timeoutMs)
    {
        int status = 0;
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                child = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(50 * 1000);
        }
        return -1;
    }
    // The windows titled like the main window other than main: the boxes
    // the program shows with its caption.
    std::vector<PfXWindow> Boxes() const
    {
        std::vector<PfXWindow> boxes;
        for (PfXWindow w : input.FindWindows(kMainTitle))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w))
                boxes.push_back(w);
        return boxes;
    }

    PfTestFolder folder{ "vozuruz-first-start" };
    PfXInput input;
    std::string data, config;
    pid_t pid = 0, second = 0;
    PfXWindow main = 0;
};

TEST_F(VozuruzFirstStart, ThePickerAndTheNoticeCloseByInputAndASecondStartHandsOver)
{
    const PfStartedProgram started = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
    ASSERT_GT(started.pid, 0) << started.error;
    pid = started.pid;
    main = input.WaitForWindow(kMainTitle, 60000);
    ASSERT_NE(main, 0u) << input.Error();
    const PfXWindow picker = input.WaitForWindow(kPickerTitle, 60000);
    ASSERT_NE(picker, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(picker)) << input.Error();

    // OK is the button with the shorter word.
    std::vector<Box> buttons;
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(picker);
        buttons = ButtonFaces(shot, kButtonFace);
        return buttons.size() == 2;
    })) << "the picker shows " << buttons.size() << " buttons";
    const Box ok = InkColumns(shot, buttons[0], kButtonFace) < InkColumns(shot, buttons[1], kButtonFace) ? buttons[0]
                                                                                                         : buttons[1];
    EXPECT_TRUE(input.KeepScreenshot(picker, "vozuruz-zone-picker.png")) << input.Error();
    ASSERT_TRUE(input.Click(picker, ok.CentreX(), ok.CentreY())) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kPickerTitle, 10000)) << input.Error();

    // The Beginner-mode notice follows over the shown main window.
    ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 20000)) << "no Beginner-mode notice";
    const PfXWindow notice = Boxes().front();
    ASSERT_TRUE(input.Sync(notice)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(notice, "vozuruz-beginner-notice.png")) << input.Error();
    // Its OK button spans the box's foot.
    const PfXRect box = input.Geometry(notice);
    ASSERT_TRUE(input.Click(notice, box.width / 2, box.height - 16)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "the notice stays";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // The pointer leaves the drawing for the status bar, so that the view's
    // cross-hair cursor is not on the sheet.
    ASSERT_TRUE(input.MoveTo(main, 8, input.Geometry(main).height - 6)) << input.Error();

    // The start opened an empty drawing: its sheet lies on the grey desk of
    // the main window and holds no ink, only the paper and its faint grid
    // (waiting, since the view's first paints may not be its last).
    Sheet sheet;
    PfImage window;
    int ink = -1, paper = 0;
    const bool shown = input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        if (!sheet.found)
            return false;
        SheetContent(window, sheet, ink, paper);
        // The origin's small axis mark is the only dark thing on an empty sheet.
        return ink < 64;
    }, 20000);
    EXPECT_TRUE(shown) << (sheet.found ? "the new drawing is not empty: " + std::to_string(ink) + " dark pixels"
                                       : std::string("the main window shows no drawing"));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-main-window.png")) << input.Error();
    const int oneDrawingInk = sheet.found ? InkAboveSheet(window, sheet) : 0;
    if (shown) {
        const Box& in = sheet.inside;
        EXPECT_GT(in.width, window.Width() / 2);
        EXPECT_GT(in.height, window.Height() / 3);
        const PfRgba desk = window.Pixel(in.x + in.width / 2, in.y - 4);
        EXPECT_LT(int(desk.r) + desk.g + desk.b, 3 * 230) << "no desk above the sheet";
        EXPECT_GT(paper, in.width * in.height / 2) << "the sheet is not paper";
    }

    // The first start made the catalogue's three databases.
    namespace fs = std::filesystem;
    for (const char* file : { "Verdigo-Object.mdb", "Verdigo-Quote.mdb", "Verdigo-Greenhouse.mdb" })
        EXPECT_GT(fs::file_size(fs::path(data) / "Halvern" / "Verdigo" / "Database" / file), 0u) << file;

    // The desktop knows the planner, its drawings and its icon.
    const std::string entry = PfTestReadFile(fs::path(data) / "applications" / "halvern-vozuruz.desktop");
    EXPECT_NE(entry.find("\nIcon=halvern-vozuruz\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-tessary-landscape;"), std::string::npos) << entry;
    const std::string package = PfTestReadFile(fs::path(data) / "mime" / "packages" / "halvern-x-tessary-landscape.xml");
    EXPECT_NE(package.find("<glob pattern=\"*.vdn\""), std::string::npos) << package;
    EXPECT_EQ(PfTestReadFile(fs::path(data) / "icons" / "hicolor" / "256x256" / "apps" / "halvern-vozuruz.png"),
        PfTestReadFile(fs::path(VERDIGO_SOURCE_ROOT) / "resources" / "vozuruz" / "Vozuruz.png"));

    // A second start with a switch hands it over and ends; the first runs on.
    const PfStartedProgram again = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM, "/walls" });
    ASSERT_GT(again.pid, 0) << again.error;
    second = again.pid;
    EXPECT_NE(WaitForEnd(second, 30000), -1) << "the second start did not end";
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the first start ended";
    // The handed-over start made a second drawing from the default template:
    // a second tab's title joins the first's over an empty sheet.
    EXPECT_TRUE(input.WaitFor([&] {
        window = input.Capture(main);
        sheet = FindSheet(window);
        if (!sheet.found)
            return false;
        SheetContent(window, sheet, ink, paper);
        return ink < 64 && InkAboveSheet(window, sheet) > oneDrawingInk + 40;
    }, 20000)) << "the hand-over made no second, empty drawing";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-after-hand-over.png")) << input.Error();

    // Neither start wrote the user's backup setting.
    std::string settings;
    for (const auto& file : fs::recursive_directory_iterator(config))
        if (file.is_regular_file())
            settings += PfTestReadFile(file.path());
    EXPECT_NE(settings.find("Vozuruz"), std::string::npos) << "the planner's settings were not found";
    EXPECT_EQ(settings.find("AlwaysBackup"), std::string::npos);
}

} // namespace
