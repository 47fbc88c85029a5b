// The planner's drawing windows keep the drawing core's keys: on a later
// start (the climate zones were chosen before), a rectangle drawn through
// the Draw menu's keys and two clicks changes the new drawing, and Ctrl+S
// asks where to save it, as File > Save does for a drawing without a name;
// the typed name saves it. Closing the window after drawing asks whether
// to save the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

using vozuruz_tests::kMainTitle;
using vozuruz_tests::kStartAnswerMs;
using vozuruz_tests::VozuruzLaterStart;

class VozuruzSaveKey : public VozuruzLaterStart {
protected:
    VozuruzSaveKey() : VozuruzLaterStart("vozuruz-save-key") {}

    // The shown windows titled title other than the main window.
    std::vector<PfXWindow> Others(const std::string& title) const
    {
        std::vector<PfXWindow> found;
        for (PfXWindow w : input.FindWindows(title))
            if (input.TopLevel(w) == w && w != main && input.IsMapped(w))
                found.push_back(w);
        return found;
    }
    // Starts the planner and closes the Beginner-mode notice that comes over
    // its main window with Return.
    void StartAndCloseTheNotice()
    {
        PfXWindow notice = 0;
        ASSERT_NO_FATAL_FAILURE(StartToTheNotice(notice));
        ASSERT_TRUE(input.Focus(notice)) << input.Error();
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Others(kMainTitle).empty(); }, 10000)) << "the notice stays";
        ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(input.Focus(main)) << input.Error();
    }
    // The rectangle drawn between the two clicks about the window's middle
    // shows: ink of a colour, where the empty sheet has only white paper and
    // its grey grid.
    bool RectangleShows()
    {
        const PfXRect box = input.Geometry(main);
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            int coloured = 0;
            for (int y = box.height / 2 - 50; y < box.height / 2 + 50; ++y)
                for (int x = box.width / 2 - 90; x < box.width / 2 + 90; ++x) {
                    const PfRgba c = shot.Pixel(x, y);
                    coloured += c.r != c.g || c.g != c.b;
                }
            return coloured > 100;
        }, 10000);
    }
    // Draw > Drawing > Polygons > Polygon Rectangle by the menus' keys, then
    // the rectangle's two corners by clicks about the window's middle; a
    // picked names the screenshot kept once the command is picked.
    void DrawRectangle(const char* picked = nullptr)
    {
        ASSERT_TRUE(Keys({ "Alt+D", "d", "o", "p", "Return" })) << input.Error();
        if (picked) {
            EXPECT_TRUE(input.KeepScreenshot(main, picked)) << input.Error();
        }
        const PfXRect box = input.Geometry(main);
        // Each corner once the planner has taken the click before; the two lie
        // far apart, so no double click comes of them.
        ASSERT_TRUE(input.Click(main, box.width / 2 - 80, box.height / 2 - 40) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.Click(main, box.width / 2 + 80, box.height / 2 + 40) && input.Sync(main)) << input.Error();
    }
};

TEST_F(VozuruzSaveKey, CtrlSOnAChangedDrawingAsksWhereToSaveIt)
{
    ASSERT_NO_FATAL_FAILURE(StartAndCloseTheNotice());

    ASSERT_NO_FATAL_FAILURE(DrawRectangle("vozuruz-save-key-rectangle-picked.png"));
    EXPECT_TRUE(RectangleShows()) << "the drawn rectangle does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-save-key-changed.png")) << input.Error();
    const std::vector<PfXWindow> before = Shown();
    ASSERT_TRUE(input.Key("Ctrl+s")) << input.Error();
    // The file chooser comes up as a window of its own.
    PfXWindow dialog = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : Shown())
            if (std::find(before.begin(), before.end(), w) == before.end() && input.Geometry(w).width > 300)
                dialog = w;
        return dialog != 0;
    }, 20000)) << "Ctrl+S shows no file chooser";
    ASSERT_TRUE(input.Sync(dialog)) << input.Error();
    EXPECT_EQ(input.Title(dialog), "Save Drawing File");
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-save-key-dialog.png")) << input.Error();
    // A typed name saves the drawing under it, in the user's documents.
    ASSERT_TRUE(NameFieldTakesTheTyping(dialog)) << "the name field does not take the typing";
    ASSERT_TRUE(input.Type("plan") && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("plan") != std::string::npos; }, 20000))
        << "the drawing was not saved under its typed name: " << input.Title(main);
    std::error_code error;
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "home" / "Documents" / "plan.vdn", error), 0u)
        << error.message();
}

// A drawn rectangle is a change the planner keeps: closing the planner's
// window asks whether to save it, and Cancel keeps the planner and the
// drawing open.
TEST_F(VozuruzSaveKey, ClosingTheWindowAfterDrawingAsksWhetherToSave)
{
    ASSERT_NO_FATAL_FAILURE(StartAndCloseTheNotice());

    ASSERT_NO_FATAL_FAILURE(DrawRectangle());
    ASSERT_TRUE(RectangleShows()) << "the drawn rectangle does not show";

    // The window's close button: a question comes up over the planner.
    ASSERT_TRUE(input.RequestClose(main)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !Others(kMainTitle).empty() || !input.IsMapped(main); }, 20000))
        << "closing asks nothing and the planner stays";
    ASSERT_TRUE(input.IsMapped(main)) << "the planner closed without asking to save the drawn rectangle";
    const PfXWindow question = Others(kMainTitle).front();
    ASSERT_TRUE(input.Sync(question)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-close-asks-to-save.png")) << input.Error();
    // Cancel: the planner and its drawing stay.
    ASSERT_TRUE(input.Focus(question)) << input.Error();
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Others(kMainTitle).empty(); }, 10000)) << "the question stays";
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.IsMapped(main));
    EXPECT_TRUE(RectangleShows()) << "the drawing went with the question";
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended on Cancel";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-close-cancelled.png")) << input.Error();
}

TEST_F(VozuruzSaveKey, FileCloseClosesTheDrawingAndFileExitEndsThePlanner)
{
    ASSERT_NO_FATAL_FAILURE(StartAndCloseTheNotice());
    const std::string withDrawing = std::string(kMainTitle) + " - ";
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).rfind(withDrawing, 0) == 0; }, 20000))
        << "no drawing open: " << input.Title(main);

    // File > Close by its keys: the unchanged drawing's window goes, the
    // planner stays.
    ASSERT_TRUE(Keys({ "Alt+F", "c" })) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main) == kMainTitle; }, 20000))
        << "the drawing stays open: " << input.Title(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-file-closed.png")) << input.Error();
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended on Close";

    // File > Exit by its keys: the planner ends by itself.
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    ASSERT_TRUE(Keys({ "Alt+F" })) << input.Error();
    ASSERT_TRUE(input.Key("x")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 30000))
        << "the planner runs on after File > Exit";
    pid = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Ctrl+F4, the key File > Close shows, closes the unchanged drawing's
// window and leaves the planner running.
TEST_F(VozuruzSaveKey, CtrlF4ClosesTheDrawing)
{
    ASSERT_NO_FATAL_FAILURE(StartAndCloseTheNotice());
    const std::string withDrawing = std::string(kMainTitle) + " - ";
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).rfind(withDrawing, 0) == 0; }, 20000))
        << "no drawing open: " << input.Title(main);
    ASSERT_TRUE(input.Key("Ctrl+F4")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main) == kMainTitle; }, 20000))
        << "Ctrl+F4 leaves the drawing open: " << input.Title(main);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the planner ended on Ctrl+F4";
}

} // namespace
