// The built image editor's application commands driven by real input: with
// no project open, File > New by clicks gives one blank project window and
// Ctrl+N a second one, fitted to its window; File > Open shows "Open Verdigo
// Project" in the stored project folder and opens the project typed there;
// the project's backup opened from the recent-file list leaves the list
// again; a file that is no project adds nothing to it; a brightness of 40
// applied to the photo in Modify Background is saved with Ctrl+S; a project
// whose photo is too large to show says so once, and Ctrl+S after a drag of
// one of its pictures writes the photo back byte for byte; a click
// on the workspace pane's object row selects its picture, the row's
// Properties... shows the Object and Database pages, Transparency dragged to
// 50 and OK leave the picture half transparent, and Ctrl+Z takes it back;
// Compact Databases on a catalogue that no longer opens tells both failures
// and closes the program, with no database changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/effects/ColorMatrix.h"
#include "photo/shell/CLumoraEngineApp.h"
#include "photo/shell/PreferencesRecord.h"
#include "photo/shell/RecentFiles.h"
#include "photo/tests/PictavoProgramFixture.h"
#include "photo/tests/PictavoTestProject.h"
#include "photo/view/CDocView.h"
#include "platform/CRegistryKey.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"
#include "tests/support/platform/PfTestFlatPng.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

constexpr const char* kProgramName = "Pictavo";
constexpr int kTolerance = 8;
const PfRgba kWhite = PfRgba::Opaque(255, 255, 255);

// A photo of one colour far from white, grey and black.
PfColor PhotoColour()
{
    return PfColor::Rgb(40, 150, 90);
}

bool Near(PfRgba p, PfColor c)
{
    return std::abs(p.r - c.R()) <= kTolerance && std::abs(p.g - c.G()) <= kTolerance &&
           std::abs(p.b - c.B()) <= kTolerance;
}

// The white area around the middle of the project windows' place: the
// bounds of the white pixels joined to the one nearest (x, y).
struct Area {
    int left = 0, top = 0, width = 0, height = 0;
};
Area WhiteAreaAt(const PfImage& shot, int x, int y)
{
    int seedX = -1, seedY = -1;
    for (int r = 0; r < 200 && seedX < 0; ++r)
        for (int dy = -r; dy <= r && seedX < 0; ++dy)
            for (int dx = -r; dx <= r && seedX < 0; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < shot.Width() && py < shot.Height() && shot.Pixel(px, py) == kWhite)
                    seedX = px, seedY = py;
            }
    if (seedX < 0)
        return Area{};
    std::vector<char> seen(static_cast<size_t>(shot.Width()) * shot.Height(), 0);
    std::vector<std::pair<int, int>> pending{{seedX, seedY}};
    int left = seedX, top = seedY, right = seedX, bottom = seedY;
    while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        if (px < 0 || py < 0 || px >= shot.Width() || py >= shot.Height())
            continue;
        char& mark = seen[static_cast<size_t>(py) * shot.Width() + px];
        if (mark || shot.Pixel(px, py) != kWhite)
            continue;
        mark = 1;
        left = std::min(left, px), top = std::min(top, py), right = std::max(right, px), bottom = std::max(bottom, py);
        pending.insert(pending.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
    }
    return Area{left, top, right - left + 1, bottom - top + 1};
}

class PictavoShellCommands : public PictavoProgramTest {
protected:
    PictavoShellCommands() : PictavoProgramTest("pictavo-shell") {}

    void SetUp() override
    {
        PictavoProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        projects = folder.Path() / "projects";
        std::filesystem::create_directory(projects);
        vdp = (projects / "garden.vdp").string();
        vdb = (projects / "garden.vdb").string();
        ASSERT_NO_FATAL_FAILURE(WritePictavoThreePictureProject(vdp, PhotoColour()));
        ASSERT_NO_FATAL_FAILURE(WritePictavoThreePictureProject(vdb, PhotoColour()));
        pictavo::CPreferences(store.get()).WriteProjectFolder(projects.string());
        WriteRecent({vdp, vdb});
    }

    void WriteRecent(const std::vector<std::string>& paths)
    {
        CRegistryKey key(*store);
        key.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(key.Open(std::string(pictavo::kRecentFilesProgramKey) + "\\Recent File List", true));
        for (size_t i = 0; i < paths.size(); ++i)
            key.WriteString("File" + std::to_string(i + 1), paths[i]);
    }

    // The list as the program left it at its end.
    std::vector<std::string> ReadRecent()
    {
        PfSettings fresh(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
        CRegistryKey key(fresh);
        key.SetRootKey(HKEY_CURRENT_USER);
        std::vector<std::string> paths;
        if (!key.Open(std::string(pictavo::kRecentFilesProgramKey) + "\\Recent File List", false))
            return paths;
        for (int i = 1; i <= 8; ++i) {
            const std::string path = key.ReadString("File" + std::to_string(i), std::string());
            if (!path.empty())
                paths.push_back(path);
        }
        return paths;
    }

    // The File menu dropped below the menu bar: a window the toolkit names
    // after the program.
    PfXWindow FileMenu()
    {
        const PfXRect frame = input.Geometry(main);
        for (PfXWindow w : input.FindWindows(kProgramName)) {
            const PfXRect r = input.Geometry(w);
            if (w != main && input.TopLevel(w) == w && input.IsMapped(w) && r.width > 40 && r.height > 100 &&
                r.x < frame.x + 60 &&
                r.y > frame.y + 10 && r.y < frame.y + 80)
                return w;
        }
        return 0;
    }

    // File > Open by clicks (the menu's second item), the dialog's first
    // file (the list's second row, below the folder above) and Open; shot
    // names the dialog's screenshot with the file chosen.
    void OpenFirstFileByClicks(const char* shot)
    {
        PfXWindow menu = 0;
        ASSERT_TRUE(DropFileMenu(menu, [&] { return FileMenu(); })) << "a click on File dropped no menu";
        ASSERT_TRUE(input.Click(menu, 40, 38)) << input.Error();
        const PfXWindow dialog = input.WaitForWindow("Open Verdigo Project", 15000);
        ASSERT_NE(dialog, 0u) << "no open dialog: " << input.Error();
        ASSERT_TRUE(input.Sync(dialog)) << input.Error();
        const PfXRect box = input.Geometry(dialog);
        ASSERT_TRUE(input.Click(dialog, 70, 75)) << input.Error();
        ASSERT_TRUE(input.Sync(dialog)) << input.Error();
        input.KeepScreenshot(dialog, shot);
        ASSERT_TRUE(input.Click(dialog, box.width - 145, box.height - 26)) << input.Error();
        EXPECT_TRUE(input.WaitForWindowGone("Open Verdigo Project", 10000));
    }

    // A message standing over the main window: a mapped top-level window
    // other than the main window and the open dialog; 0 when none shows.
    PfXWindow ShownMessage()
    {
        for (PfXWindow w : input.TopLevels())
            if (w != main && input.IsMapped(w) && input.Title(w) != "Open Verdigo Project" &&
                input.Geometry(w).width > 100)
                return w;
        return 0;
    }

    // Ends the program the ordinary way, so it stores its recent-file list.
    void CloseProgram()
    {
        ASSERT_TRUE(input.RequestClose(main)) << input.Error();
        ASSERT_TRUE(WaitForEnd(20000)) << "the program did not end";
    }

    std::filesystem::path projects;
    std::string vdp, vdb;
};

} // namespace

TEST_F(PictavoShellCommands, NewByClicksCtrlNOpenInTheProjectFolderAndTheBackupLeavesTheRecentList)
{
    // "/dde": the program waits with no project open.
    ASSERT_NO_FATAL_FAILURE(Start({"/dde"}));
    input.KeepScreenshot(main, "pictavo-shell-start.png");

    // File > New by clicks: the menu bar's first title, then its first item.
    PfXWindow menu = 0;
    ASSERT_TRUE(DropFileMenu(menu, [&] { return FileMenu(); })) << "a click on File dropped no menu";
    input.KeepScreenshot(menu, "pictavo-shell-file-menu.png");
    ASSERT_TRUE(input.Click(menu, 40, 14)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // One blank 640 x 480 page, fitted to the view the window manager's
    // frame leaves, so that the whole page shows.
    Area first;
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        first = WhiteAreaAt(shot, shot.Width() * 2 / 5, shot.Height() / 2);
        return first.width >= 40 && std::abs(first.width * 3 - first.height * 4) <= 12 &&
               PageFittedToView(shot, first.left, first.top, first.width, first.height);
    }, 15000)) << "the new project shows a white area of " << first.width << " x " << first.height;
    input.KeepScreenshot(main, "pictavo-shell-new.png");

    // Ctrl+N: a second project window, fitted too.
    ASSERT_TRUE(input.Key("Ctrl+N")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    Area second;
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        second = WhiteAreaAt(shot, shot.Width() * 2 / 5, shot.Height() / 2);
        return second.width >= 40 && std::abs(second.width * 3 - second.height * 4) <= 12 &&
               PageFittedToView(shot, second.left, second.top, second.width, second.height);
    }, 15000)) << "the second project shows a white area of " << second.width << " x " << second.height;
    input.KeepScreenshot(main, "pictavo-shell-second.png");

    // File > Open: the dialog's title, in the stored project folder, whose
    // one project a click selects and previews; Open opens it.
    ASSERT_TRUE(input.Key("Ctrl+O")) << input.Error();
    const PfXWindow dialog = input.WaitForWindow("Open Verdigo Project", 15000);
    ASSERT_NE(dialog, 0u) << "no open dialog: " << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    input.KeepScreenshot(dialog, "pictavo-shell-open-dialog.png");
    const PfXRect box = input.Geometry(dialog);
    // The preview stands right of the list, empty before a file is chosen.
    const auto previewShows = [&](PfColor colour) {
        const PfImage shot = input.Capture(dialog);
        int n = 0;
        for (int y = 0; y < std::min(shot.Height(), 200); ++y)
            for (int x = shot.Width() * 2 / 3; x < shot.Width(); ++x)
                n += Near(shot.Pixel(x, y), colour) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(previewShows(PhotoColour()), 0);
    // The list's second row: the folder above, then "garden.vdp".
    ASSERT_TRUE(input.Click(dialog, 70, 75)) << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    int green = 0;
    EXPECT_TRUE(input.WaitFor([&] { return (green = previewShows(PhotoColour())) > 5000; }, 10000))
        << "the preview shows the project's photo at " << green << " places";
    // The stored thumbnail is the page as drawn, its pictures over the photo:
    // the first one's red, about 120 x 100 of 800 x 600 at about a quarter.
    const int red = previewShows(PfColor::Rgb(200, 30, 30));
    EXPECT_GT(red, 300) << "the preview shows the first picture at " << red << " places";
    EXPECT_LT(red, 2000) << "the preview shows the first picture at " << red << " places";
    input.KeepScreenshot(dialog, "pictavo-shell-open-preview.png");
    // Open, at the dialog's lower right.
    ASSERT_TRUE(input.Click(dialog, box.width - 145, box.height - 26)) << input.Error();
    EXPECT_TRUE(input.WaitForWindowGone("Open Verdigo Project", 10000));
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    int photo = 0;
    EXPECT_TRUE(input.WaitFor([&] { return (photo = PictavoCountNear(input.Capture(main), PhotoColour())) > 20000; }, 20000))
        << "the opened project's photo shows at " << photo << " places";
    input.KeepScreenshot(main, "pictavo-shell-opened.png");

    // The backup from the File menu's recent list: the project is its
    // first entry now, the backup the second, the row above the separator
    // over "Exit". Its window adds a tab to the strip over the windows.
    const auto tabStrip = [&] {
        const PfImage shot = input.Capture(main);
        std::vector<std::uint32_t> strip;
        for (int y = 32; y < 56; y += 2)
            for (int x = 0; x < shot.Width() * 4 / 5; x += 2) {
                const PfRgba p = shot.Pixel(x, y);
                strip.push_back((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
            }
        return strip;
    };
    const std::vector<std::uint32_t> threeTabs = tabStrip();
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        ASSERT_TRUE(DropFileMenu(menu, [&] { return FileMenu(); })) << "a click on File dropped no menu";
        ASSERT_TRUE(input.Sync(menu)) << input.Error();
        // A menu that went again before it came to rest is dropped again.
        if (const ::testing::AssertionResult settled = PictavoMenuSettled(input, menu); !settled) {
            std::fprintf(stderr, "%s\n", settled.message());
            continue;
        }
        input.KeepScreenshot(input.Root(), "pictavo-shell-recent-list.png");
        const PfXRect listed = input.Geometry(menu);
        ASSERT_TRUE(input.Click(menu, 100, listed.height - 38)) << input.Error();
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        opened = input.WaitFor([&] { return tabStrip() != threeTabs; }, 5000);
        if (!opened && FileMenu() != 0)
            input.Key("Escape");
    }
    EXPECT_TRUE(opened) << "the recent list's backup opened no window";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    input.KeepScreenshot(main, "pictavo-shell-backup-opened.png");
    // The backup's window shows the photo too.
    EXPECT_GT(PictavoCountNear(input.Capture(main), PhotoColour()), 20000);

    ASSERT_NO_FATAL_FAILURE(CloseProgram());
    const std::vector<std::string> recent = ReadRecent();
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent[0], vdp);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), vdb), 0) << "the backup stayed in the recent list";
    // The folder the project came from is the stored one still.
    PfSettings fresh(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
    EXPECT_EQ(pictavo::CPreferences(&fresh).ReadProjectFolder(), projects.string());
}

TEST_F(PictavoShellCommands, AFileThatIsNoProjectOpensNoWindowAndStaysOffTheRecentList)
{
    // Listed before the project: the dialog's first file.
    const std::string broken = (projects / "broken.vdp").string();
    PfTestWriteFile(broken, "not a project at all\n");
    ASSERT_NO_FATAL_FAILURE(Start({"/dde"}));
    PfImage empty;
    ASSERT_TRUE(PictavoStill(input, main, empty));
    input.KeepScreenshot(main, "pictavo-shell-no-project.png");
    ASSERT_NO_FATAL_FAILURE(OpenFirstFileByClicks("pictavo-shell-open-broken.png"));
    // The project reader's message, answered with its one button.
    PfXWindow message = 0;
    ASSERT_TRUE(input.WaitFor([&] { return (message = ShownMessage()) != 0; }, 10000)) << "no message about the file";
    ASSERT_TRUE(input.Sync(message)) << input.Error();
    input.KeepScreenshot(message, "pictavo-shell-broken-message.png");
    ASSERT_TRUE(input.Focus(message)) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(message); }, 10000));
    PfImage answered;
    ASSERT_TRUE(PictavoStill(input, main, answered));
    // No project window: the client area holds no tab, page or photo, only
    // its one background colour, as before the open.
    const PfRgba background = empty.Pixel(empty.Width() * 2 / 5, empty.Height() / 2);
    const auto marks = [&](const PfImage& shot) {
        int n = 0;
        for (int y = 90; y < shot.Height() * 4 / 5 - 10; y += 2)
            for (int x = 10; x < shot.Width() * 4 / 5; x += 2)
                n += shot.Pixel(x, y) == background ? 0 : 1;
        return n;
    };
    ASSERT_EQ(marks(empty), 0);
    PfImage after;
    int differ = 0;
    // On a busy machine the place the dialog and the message lay on is
    // painted again seconds after the window first stood still.
    EXPECT_TRUE(input.WaitFor([&] { return (differ = marks(after = input.Capture(main))) == 0; }, 30000))
        << "the client area shows something at " << differ << " places";
    input.KeepScreenshot(main, "pictavo-shell-broken-refused.png");
    ASSERT_NO_FATAL_FAILURE(CloseProgram());
    const std::vector<std::string> recent = ReadRecent();
    EXPECT_EQ(std::count(recent.begin(), recent.end(), broken), 0) << "the refused file entered the recent list";
    EXPECT_EQ(recent, (std::vector<std::string>{vdp, vdb}));
}

TEST_F(PictavoShellCommands, ABrightnessAppliedToTheBackgroundIsSavedWithTheProject)
{
    // The photo as the brightness filter of 40 leaves it.
    const std::unique_ptr<PfBitmap> expected = PictavoFilledBitmap(kPictavoPhotoWidth, kPictavoPhotoHeight, PhotoColour());
    ApplyImageFilter(expected.get(), kImageFilterBrightness, 40);
    const PfColor brighter = expected->GetPixel(10, 10);
    ASSERT_FALSE(Near(PfRgba::Opaque(brighter.R(), brighter.G(), brighter.B()), PhotoColour()));

    ASSERT_NO_FATAL_FAILURE(Start({vdp}));
    int photo = 0;
    ASSERT_TRUE(input.WaitFor([&] { return (photo = PictavoCountNear(input.Capture(main), PhotoColour())) > 20000; }, 20000))
        << "the project's photo shows at " << photo << " places";
    // File > Modify Background by clicks: File, then the item, the menu's
    // fifteenth row (24 pixels a row, the separators a few more), once the
    // menu has settled on the screen.
    PfXWindow dialog = 0;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        PfXWindow menu = 0;
        ASSERT_TRUE(DropFileMenu(menu, [&] { return FileMenu(); })) << "a click on File dropped no menu";
        ASSERT_TRUE(input.Sync(menu)) << input.Error();
        // A menu that went again before it came to rest is dropped again.
        if (const ::testing::AssertionResult settled = PictavoMenuSettled(input, menu); !settled) {
            std::fprintf(stderr, "%s\n", settled.message());
            continue;
        }
        input.KeepScreenshot(input.Root(), "pictavo-shell-background-menu.png");
        const PfXRect listed = input.Geometry(menu);
        // The row lies 389 pixels below the main window's top, wherever the
        // window manager put the window.
        ASSERT_TRUE(input.Click(menu, 90, 389 - (listed.y - input.Geometry(main).y))) << input.Error();
        dialog = input.WaitForWindow("Background Image Processing", 5000);
        if (!dialog && FileMenu() != 0)
            input.Key("Escape");
    }
    ASSERT_NE(dialog, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Focus(dialog)) << input.Error();
    // The brightness number, right of its slider on the first row.
    ASSERT_TRUE(input.Click(dialog, 375, 74)) << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+A")) << input.Error();
    ASSERT_TRUE(input.Type("40")) << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    int shown = 0;
    EXPECT_TRUE(input.WaitFor([&] { return (shown = PictavoCountNear(input.Capture(main), brighter)) > 20000; }, 10000))
        << "the brighter photo shows at " << shown << " places";
    input.KeepScreenshot(dialog, "pictavo-shell-background-dialog.png");
    input.KeepScreenshot(main, "pictavo-shell-background-preview.png");
    // Apply, and Yes to the question whether the change is for good.
    ASSERT_TRUE(input.Key("Alt+A")) << input.Error();
    PfXWindow question = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (w != main && w != dialog && input.IsMapped(w) && input.Geometry(w).width > 100)
                question = w;
        return question != 0;
    }, 10000)) << "Apply asked nothing";
    ASSERT_TRUE(input.Sync(question)) << input.Error();
    input.KeepScreenshot(question, "pictavo-shell-background-question.png");
    ASSERT_TRUE(input.Focus(question)) << input.Error();
    ASSERT_TRUE(input.Key("Alt+Y")) << input.Error();
    EXPECT_TRUE(input.WaitForWindowGone("Background Image Processing", 10000));
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return (shown = PictavoCountNear(input.Capture(main), brighter)) > 20000; }, 10000))
        << "after Apply the brighter photo shows at " << shown << " places";
    input.KeepScreenshot(main, "pictavo-shell-background-applied.png");
    // Ctrl+S keeps it: the project read back holds the brighter photo.
    const auto writtenAt = std::filesystem::last_write_time(vdp);
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(vdp) != writtenAt; }, 10000))
        << "Ctrl+S wrote nothing";
    // The save has ended once the program's loop answers again.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    ASSERT_TRUE(doc.OnOpenDocument(vdp));
    const PfBitmap* saved = view.GetBackground();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPixel(10, 10), brighter);
    EXPECT_EQ(saved->GetPixel(kPictavoPhotoWidth - 10, kPictavoPhotoHeight - 10), brighter);
}

namespace {

// The bounds of the pixels within the tolerance of colour in the left four
// fifths of a shot of the main window, below its bars; empty without any.
Area ColourBounds(const PfImage& shot, PfColor colour)
{
    int left = shot.Width(), top = shot.Height(), right = -1, bottom = -1;
    for (int y = 90; y < shot.Height() * 4 / 5; ++y)
        for (int x = 0; x < shot.Width() * 4 / 5; ++x)
            if (Near(shot.Pixel(x, y), colour)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    return right < 0 ? Area{} : Area{left, top, right - left + 1, bottom - top + 1};
}

} // namespace

TEST_F(PictavoShellCommands, APhotoTooLargeToShowIsToldOnceAndSavedAsItWas)
{
    // The three-picture project with a 9000 x 8000 photo, beyond the
    // decoder's pixel limit, in a folder of its own that Open starts in.
    const std::filesystem::path large = folder.Path() / "large";
    std::filesystem::create_directory(large);
    const std::string path = (large / "estate.vdp").string();
    ASSERT_NO_FATAL_FAILURE(WritePictavoThreePictureProject(path, PhotoColour()));
    const std::vector<std::uint8_t> photo = PfTestFlatPng(9000, 8000, 0x6A);
    ASSERT_FALSE(photo.empty());
    const auto longAt = [](const std::vector<std::uint8_t>& b, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(b[at + static_cast<std::size_t>(i)]) << (8 * i);
        return v;
    };
    const auto putLong = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The view body follows the version and the thumbnail: the photo's
    // length and bytes, then the page's width and height.
    const auto photoAt = [&](const std::vector<std::uint8_t>& b) { return std::size_t(8) + longAt(b, 4); };
    const auto photoOf = [&](const std::vector<std::uint8_t>& b) {
        const std::size_t at = photoAt(b);
        if (at + 4 > b.size() || at + 4 + longAt(b, at) > b.size())
            return std::vector<std::uint8_t>();
        return std::vector<std::uint8_t>(b.begin() + static_cast<long>(at + 4),
                                         b.begin() + static_cast<long>(at + 4 + longAt(b, at)));
    };
    {
        const std::string text = PfTestReadFile(path);
        const std::vector<std::uint8_t> written(text.begin(), text.end());
        const std::size_t at = photoAt(written);
        ASSERT_LE(at + 4, written.size());
        const std::size_t rest = at + 4 + longAt(written, at);
        ASSERT_LE(rest + 8, written.size());
        std::vector<std::uint8_t> project(written.begin(), written.begin() + static_cast<long>(at + 4));
        putLong(project, at, static_cast<std::uint32_t>(photo.size()));
        project.insert(project.end(), photo.begin(), photo.end());
        const std::size_t fields = project.size();
        project.insert(project.end(), written.begin() + static_cast<long>(rest), written.end());
        putLong(project, fields, 9000);
        putLong(project, fields + 4, 8000);
        PfTestWriteFile(path, std::string(project.begin(), project.end()));
    }
    pictavo::CPreferences(store.get()).WriteProjectFolder(large.string());

    ASSERT_NO_FATAL_FAILURE(Start({"/dde"}));
    ASSERT_NO_FATAL_FAILURE(OpenFirstFileByClicks("pictavo-shell-open-large.png"));

    // One message, answered with its button; the project window behind it.
    PfXWindow message = 0;
    ASSERT_TRUE(input.WaitFor([&] { return (message = ShownMessage()) != 0; }, 20000)) << "no word on the photo";
    ASSERT_TRUE(input.Sync(message)) << input.Error();
    input.KeepScreenshot(message, "pictavo-shell-large-message.png");
    ASSERT_TRUE(input.Focus(message)) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(message); }, 10000));
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();

    // The first picture on the page, dragged a little: the project changed.
    const PfColor red = PfColor::Rgb(200, 30, 30);
    Area first;
    ASSERT_TRUE(input.WaitFor([&] { return (first = ColourBounds(input.Capture(main), red)).width > 4; }, 20000))
        << "the project's first picture does not show";
    input.KeepScreenshot(main, "pictavo-shell-large-opened.png");
    const int midX = first.left + first.width / 2, midY = first.top + first.height / 2;
    ASSERT_TRUE(input.Click(main, midX, midY)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // A second press sooner than the double-click time would copy it.
    ::usleep(800 * 1000);
    ASSERT_TRUE(input.Drag(main, midX, midY, midX + 40, midY + 30)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    Area moved;
    ASSERT_TRUE(input.WaitFor([&] {
        moved = ColourBounds(input.Capture(main), red);
        return moved.width > 4 && moved.left > first.left + 10 && moved.top > first.top + 5;
    }, 10000)) << "the picture did not move: " << moved.left << ", " << moved.top;

    // Ctrl+S writes the project with the photo's bytes as they were, and
    // says nothing more.
    const auto writtenAt = std::filesystem::last_write_time(path);
    ASSERT_TRUE(input.Key("Ctrl+S")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return std::filesystem::last_write_time(path) != writtenAt; }, 15000))
        << "Ctrl+S wrote nothing";
    EXPECT_FALSE(input.WaitFor([&] { return ShownMessage() != 0; }, 2000)) << "a second message came";
    ASSERT_NO_FATAL_FAILURE(CloseProgram());

    const std::string text = PfTestReadFile(path);
    const std::vector<std::uint8_t> saved(text.begin(), text.end());
    ASSERT_GE(saved.size(), 8u);
    EXPECT_TRUE(photoOf(saved) == photo) << "the photo's bytes changed";
    const std::string savedPhoto = (folder.Path() / "saved-photo.png").string();
    const std::vector<std::uint8_t> savedBytes = photoOf(saved);
    PfTestWriteFile(savedPhoto, std::string(savedBytes.begin(), savedBytes.end()));
    std::string size;
    const std::optional<int> status = PfRunProgram({"identify", "-ping", "-format", "%w %h", savedPhoto}, &size);
    ASSERT_TRUE(status && *status == 0);
    EXPECT_EQ(size, "9000 8000");
    // Read back: the page of the photo's size and every picture, the first
    // where the drag left it.
    PfTestUi ui;
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.m_sizePage.cx, 9000);
    EXPECT_EQ(doc.m_sizePage.cy, 8000);
    ASSERT_EQ(doc.GetComponents().size(), 4u);
    EXPECT_GT(doc.GetComponents()[0]->m_rect.left, 100);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(PictavoShellCommands, AnObjectRowSelectsItsPictureAndItsMenuOpensTheProperties)
{
    ASSERT_NO_FATAL_FAILURE(Start({vdp}));
    int photo = 0;
    ASSERT_TRUE(input.WaitFor([&] { return (photo = PictavoCountNear(input.Capture(main), PhotoColour())) > 20000; }, 20000))
        << "the project's photo shows at " << photo << " places";
    const PfXRect frame = input.Geometry(main);
    // The workspace pane's tab strip: a click on its page's tab gives the
    // pane the keys, Ctrl+Page Down steps to the object list.
    const int tabX = frame.width - 72, stripY = 61;
    ASSERT_TRUE(input.Click(main, tabX, stripY)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Page_Down")) << input.Error();
    PfImage before;
    ASSERT_TRUE(PictavoStill(input, main, before));
    input.KeepScreenshot(main, "pictavo-shell-object-list.png");
    // The list's first row: the first picture.
    ASSERT_TRUE(input.Click(main, frame.width - 150, 94)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // Its handles show on the page: the shot changes round the picture.
    int changed = 0;
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage now = input.Capture(main);
        changed = 0;
        for (int y = 0; y < std::min(now.Height(), frame.height * 4 / 5); ++y)
            for (int x = 0; x < frame.width * 4 / 5; ++x) {
                const PfRgba a = before.Pixel(x, y), b = now.Pixel(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120 ? 1 : 0;
            }
        return changed > 20;
    }, 10000)) << changed << " places of the page changed";
    input.KeepScreenshot(main, "pictavo-shell-row-selected.png");
    // The row's menu, its last item "Properties...".
    ASSERT_TRUE(input.MoveTo(main, frame.width - 150, 94)) << input.Error();
    const std::vector<PfXWindow> menusBefore = PictavoMenus(input);
    ASSERT_TRUE(input.Press(3)) << input.Error();
    // The button held down for a moment, as a hand holds it.
    ::usleep(400 * 1000);
    ASSERT_TRUE(input.Release(3)) << input.Error();
    ASSERT_TRUE(PictavoMenuReady(input, main, menusBefore)) << "the row's menu";
    input.KeepScreenshot(input.Root(), "pictavo-shell-row-menu.png");
    ASSERT_TRUE(input.Key("Up")) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    const PfXWindow dialog = input.WaitForWindow("Properties", 10000);
    ASSERT_NE(dialog, 0u) << "the row's Properties... showed no dialog";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    input.KeepScreenshot(dialog, "pictavo-shell-properties.png");
    // Transparency's slider, its thumb at 100 on the right end of its row
    // near the foot of the Object page, dragged to its middle.
    const PfXRect box = input.Geometry(dialog);
    const int rowY = box.height - 103;
    ASSERT_TRUE(input.Drag(dialog, 250, rowY, 176, rowY)) << input.Error();
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    input.KeepScreenshot(dialog, "pictavo-shell-properties-50.png");
    // The picture's middle on the page: red over the green photo.
    const PfColor red = PfColor::Rgb(200, 30, 30), green = PhotoColour();
    // The page stands at 100 % from the view's corner (99, 63), no tool bar
    // above it.
    const int midX = 99 + 160, midY = 63 + 150;
    const auto blended = [&](PfRgba p, double lo, double hi) {
        const auto within = [&](int shown, int over, int under) {
            const double a = under + (over - under) * lo, b = under + (over - under) * hi;
            return shown >= std::min(a, b) - 2 && shown <= std::max(a, b) + 2;
        };
        return within(p.r, red.R(), green.R()) && within(p.g, red.G(), green.G()) && within(p.b, red.B(), green.B());
    };
    ASSERT_TRUE(input.Click(dialog, box.width - 50, box.height - 22)) << input.Error();
    EXPECT_TRUE(input.WaitForWindowGone("Properties", 10000));
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    PfRgba shown{};
    EXPECT_TRUE(input.WaitFor([&] { return blended(shown = input.Capture(main).Pixel(midX, midY), 0.45, 0.55); }, 10000))
        << "the picture shows " << int(shown.r) << ", " << int(shown.g) << ", " << int(shown.b);
    input.KeepScreenshot(main, "pictavo-shell-half-transparent.png");
    // Ctrl+Z: one step takes the picture back to opaque.
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(input.Click(main, 700, 500)) << input.Error();
    // The window manager holds a click on a window until it has dealt with
    // it, keys meanwhile go on: the program reads the click first.
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Z")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return Near(shown = input.Capture(main).Pixel(midX, midY), red); }, 10000))
        << "after Ctrl+Z the picture shows " << int(shown.r) << ", " << int(shown.g) << ", " << int(shown.b);
    input.KeepScreenshot(main, "pictavo-shell-transparency-undone.png");
}

namespace {

// The program on a catalogue of its own, in the case's folder "db".
class PictavoCompaction : public PictavoProgramTest {
protected:
    PictavoCompaction() : PictavoProgramTest("pictavo-compact") {}

    void SetUp() override
    {
        PictavoProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        db = folder.Path() / "db";
        std::filesystem::create_directory(db);
        CRegistry registry;
        registry.SetDatabasePath(db.string());
        registry.SetConnectionType(CSqlConnection::kFile);
        for (HvDbSchema::eDatabase which :
             {HvDbSchema::eDatabase::Object, HvDbSchema::eDatabase::Quote, HvDbSchema::eDatabase::Greenhouse}) {
            CSqlConnection c;
            c.SetDatabaseFile((db / HvDbSchema::FileName(which)).string(), true);
            c.Open();
            HvDbSchema::Create(c, which);
            ASSERT_TRUE(std::filesystem::exists(db / HvDbSchema::FileName(which))) << HvDbSchema::FileName(which);
        }
    }

    // The next box over the main window (not the progress window, nor the
    // menu the command came from while it is still going), kept as shot and
    // answered with Return; false when none came within timeoutMs.
    bool AnswerTheNextBox(const char* shot, int timeoutMs = 20000)
    {
        // A window that shows for a moment and goes before it answers (the
        // progress window before its title, on a loaded machine) is no box:
        // the wait goes on for the next.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        PfXWindow box = 0;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            box = 0;
            if (left.count() <= 0 || !input.WaitFor([&] {
                    for (PfXWindow w : input.TopLevels())
                        if (w != main && input.IsMapped(w) && !input.IsPopup(w) && input.Geometry(w).width > 100 &&
                            input.Title(w) != "Compacting the Databases...")
                            box = w;
                    return box != 0;
                }, static_cast<int>(left.count())))
                return false;
            if (input.Sync(box) && input.IsMapped(box))
                break;
            EXPECT_FALSE(input.IsMapped(box)) << "a box on the screen did not answer: " << input.Error();
            if (input.IsMapped(box))
                return false;
        }
        input.KeepScreenshot(box, shot);
        EXPECT_TRUE(input.Focus(box)) << input.Error();
        EXPECT_TRUE(input.Key("Return")) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(box); }, 10000)) << shot << " stayed";
        return true;
    }

    // File > Compact Databases... by clicks.
    void ChooseCompactDatabases()
    {
        PfXWindow menu = 0;
        ASSERT_TRUE(DropFileMenu(menu, [&] {
            PfXWindow dropped = 0;
            for (PfXWindow w : input.FindWindows(kProgramName))
                if (w != main && input.TopLevel(w) == w && input.IsMapped(w) && input.Geometry(w).height > 100)
                    dropped = w;
            return dropped;
        })) << "a click on File dropped no menu";
        ASSERT_TRUE(input.Sync(menu)) << input.Error();
        ASSERT_TRUE(PictavoMenuSettled(input, menu));
        input.KeepScreenshot(input.Root(), "pictavo-shell-compact-menu.png");
        // The fourth row: New, Open, Print Setup, then Compact Databases...
        ASSERT_TRUE(input.Click(menu, 90, 89)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(menu); }, 5000)) << "the menu took no click";
    }

    std::filesystem::path db;
};

} // namespace

// A compaction that fails on a catalogue that then does not open again:
// the failure and the catalogue's file are told, and the program closes the
// ordinary way (it would ask to save a changed project) instead of going on
// without its catalogue; no database changed and no part copy stays.
TEST_F(PictavoCompaction, ACatalogueThatDoesNotOpenAgainClosesTheProgramTheOrdinaryWay)
{
    ASSERT_NO_FATAL_FAILURE(Start({"/dde"}));
    // The object database turns into something else while the program
    // holds the one it opened.
    const std::filesystem::path object = db / "Verdigo-Object.mdb";
    const std::string garbage(8192, 'x');
    PfTestWriteFile(db / "replacement", garbage);
    std::filesystem::rename(db / "replacement", object);
    const std::string quote = PfTestReadFile(db / "Verdigo-Quote.mdb");
    // A planner or proposal program running anywhere on the machine (another
    // test's, say) makes the command refuse with one box and nothing after
    // it: then it is chosen again once they have ended.
    using pictavo::CLumoraEngineApp;
    const auto othersClosed = [] { return CLumoraEngineApp::IsPlannerClosed() && CLumoraEngineApp::IsProposalClosed(); };
    bool asked = false;
    for (int attempt = 0; attempt < 5 && !asked; ++attempt) {
        if (!input.WaitFor(othersClosed, 60000))
            GTEST_SKIP() << "a planner or proposal program keeps running on this machine";
        ASSERT_NO_FATAL_FAILURE(ChooseCompactDatabases());
        ASSERT_TRUE(AnswerTheNextBox("pictavo-shell-compact-question.png")) << "Compact Databases asked nothing";
        // The backup's failure comes after the backup has read the files,
        // which a busy machine takes its time over; a refusal shows nothing
        // after its box, and then the wait runs out.
        asked = AnswerTheNextBox("pictavo-shell-compact-failed.png", 120000);
    }
    ASSERT_TRUE(asked) << "the compaction was refused each time";
    EXPECT_TRUE(AnswerTheNextBox("pictavo-shell-compact-not-reopened.png")) << "the catalogue's failure was not told";
    int status = -1;
    EXPECT_TRUE(WaitForEnd(20000, &status)) << "the program went on without its catalogue";
    if (pid == 0) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(PfTestReadFile(object), garbage);
    EXPECT_EQ(PfTestReadFile(db / "Verdigo-Quote.mdb"), quote);
    for (const char* name : {"Verdigo-Object.mdb", "Verdigo-Quote.mdb", "Verdigo-Greenhouse.mdb"}) {
        EXPECT_FALSE(std::filesystem::exists(db / (std::string("Before Compact of ") + name))) << name;
        EXPECT_FALSE(std::filesystem::exists(db / (std::string(name) + "B"))) << name;
        EXPECT_FALSE(std::filesystem::exists(db / (std::string(name) + "C"))) << name;
    }
}
