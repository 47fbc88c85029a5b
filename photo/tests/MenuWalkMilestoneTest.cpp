// The image editor under a window manager on a first start on an empty
// home, over the starter catalogue it installs itself, with a project
// holding a photo open, driven by real input: every enabled row of every
// menu shows a window, a message or a change of the main window, none does
// nothing; and Fit Page shows the whole photo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "photo/tests/PictavoCatalogueFixture.h"
#include "photo/tests/PictavoTestProject.h"
#include "tests/support/xinput/PfXMenuWalk.h"
#include "tests/support/xinput/PfXZonePicker.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

const char* const kMainTitle = "Verdigo Image Editor";
// The user's photo: larger than the view, so that the photo opened at its
// own size fills it and Fit Page shows it smaller.
constexpr int kPhotoWidth = 1600, kPhotoHeight = 1200;
const Rgb kPhoto{190, 214, 240};
constexpr int kStartAnswerMs = 60000;

class PictavoMenuWalk : public PictavoFreshHomeTest {
protected:
    PictavoMenuWalk() : PictavoFreshHomeTest("pictavo-menu-walk") {}

    // Starts the program on the project past the first start's zone picker;
    // its photo shows.
    void StartOnTheProject()
    {
        ASSERT_NO_FATAL_FAILURE(WriteProject());
        const PfStartedProgram started = PfStartProgram({ VERDIGO_PICTAVO_PROGRAM, project });
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        main = input.WaitForWindow(kMainTitle, kStartAnswerMs);
        ASSERT_NE(main, 0u) << input.Error();
        std::string error;
        ASSERT_TRUE(PfXPassZonePicker(input, kStartAnswerMs, "pictavo-menu-walk-zone-picker.png", error)) << error;
        ASSERT_TRUE(input.Focus(main) && input.Sync(main, kStartAnswerMs)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Photo().width > 100; }, kStartAnswerMs)) << "the project's photo does not show";
    }
    // Where the photo shows in the main window.
    PfXRect Photo()
    {
        const PfImage shot = input.Capture(main);
        return Extent(shot, kPhoto, PfXRect{ 0, 0, shot.Width(), shot.Height() }, 4);
    }
    // Drops a menu by its key and picks a row by the keys of the way to it
    // (mnemonics, arrows, Return); true once the menus have closed.
    bool PickByKeys(const char* menuKey, const std::vector<std::string>& keys)
    {
        if (!input.Key(menuKey) || !input.Sync(main) || !input.WaitFor([&] { return Popups() > 0; }, 20000))
            return false;
        for (const std::string& key : keys)
            if (!input.Key(key) || !input.Sync(main))
                return false;
        return input.WaitFor([&] { return Popups() == 0; }, 20000) && input.Sync(main, kStartAnswerMs);
    }
    size_t Popups()
    {
        size_t n = 0;
        for (PfXWindow w : input.TopLevels())
            n += input.IsPopup(w);
        return n;
    }

    // The user's photo as a project of its own, outside the user folders.
    void WriteProject()
    {
        std::filesystem::create_directories(folder.Path() / "photos");
        project = (folder.Path() / "photos" / "garden.vdp").string();
        ASSERT_TRUE(WritePictavoPhotoProject(project, *PlainPhoto(kPhotoWidth, kPhotoHeight, kPhoto)));
    }

    std::string project;
    PfXWindow main = 0;
};

} // namespace

TEST_F(PictavoMenuWalk, EveryEnabledRowOfEveryMenuShowsWhatItDid)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheProject());
    std::filesystem::create_directories(folder.Path() / "ocr");
    PfXMenuWalkOptions options;
    options.scratch = (folder.Path() / "ocr").string();
    // File > Exit ends the program; the recent-file row opens the project
    // the walk has open already.
    options.skip = [](const std::string& words) {
        return words.rfind("exit", 0) == 0 || words.find("gardenvdp") != std::string::npos;
    };
    // The blank project Import Verdigo Companion Design File makes is
    // closed again, so that the photo, shown at its own size, is in front
    // for Fit Page; the status bar a row hid is shown again for the tools'
    // rows, which name the tool chosen there.
    // The walk, once made: its last row tells the tidy step what was chosen.
    const PfXMenuWalk* walked = nullptr;
    options.tidy = [&] {
        if (!walked || walked->Rows().empty())
            return;
        const std::string& path = walked->Rows().back().path;
        const std::string words = PfXMenuWalk::Words(path.substr(path.rfind('>') + 1));
        // File's "c" reaches Close first and Verdigo Companion Tools next.
        if (words.find("importverdigocompaniondesignfile") != std::string::npos) {
            EXPECT_TRUE(PickByKeys("Alt+F", { "c", "Return" })) << "File > Close after " << words << ": " << input.Error();
        } else if (words.find("statusbar") != std::string::npos) {
            EXPECT_TRUE(PickByKeys("Alt+V", { "s" })) << "View > Status Bar after " << words << ": " << input.Error();
        }
    };
    PfXMenuWalk walk(input, main, options);
    walked = &walk;
    // The project window's menus take the bar a moment after its photo
    // shows: the walk starts on them, not on the bare window's.
    ASSERT_TRUE(input.WaitFor([&] {
        walk.Titles(true);
        for (const std::string& title : walk.TitleNames())
            if (PfXMenuWalk::Words(title) == "draw")
                return true;
        return false;
    }, kStartAnswerMs)) << "the project window's menus do not show";
    ASSERT_TRUE(walk.Run()) << walk.Error();
    EXPECT_EQ(walk.Silent(), "") << "rows that did nothing:\n" << walk.Silent();
    // The six tool bars' rows of View > Toolbars are greyed (the bars are not
    // built yet): the walk chooses the others.
    EXPECT_GT(walk.Rows().size(), 14u) << walk.Report();
}

// View > Zoom > Fit Page on a photo opened larger than its view shows the
// whole photo: inside the view, in its own proportions.
TEST_F(PictavoMenuWalk, FitPageShowsTheWholePhoto)
{
    ASSERT_NO_FATAL_FAILURE(StartOnTheProject());
    PfXRect view{ 0, 0, 0, 0 };
    ASSERT_TRUE(input.WaitFor([&] {
        const PfXRect now = Photo();
        const bool still = now.width == view.width && now.height == view.height;
        view = now;
        return still;
    }, kStartAnswerMs));
    // At its own size the photo fills the view, which is wider than it.
    ASSERT_GT(view.width * kPhotoHeight, view.height * kPhotoWidth * 11 / 10)
        << "the photo opens showing whole already: " << view.width << " x " << view.height;

    // By its keys: View, Zoom, Fit Page.
    ASSERT_TRUE(PickByKeys("Alt+V", { "z", "i" })) << "View > Zoom > Fit Page by its keys: " << input.Error();

    PfXRect fitted{ 0, 0, 0, 0 };
    const bool whole = input.WaitFor([&] {
        fitted = Photo();
        return fitted.width > 100 && fitted.height < view.height && fitted.x > view.x
            && fitted.x + fitted.width < view.x + view.width
            && std::abs(fitted.width * kPhotoHeight - fitted.height * kPhotoWidth) <= 2 * kPhotoWidth;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "pictavo-fit-page.png")) << input.Error();
    EXPECT_TRUE(whole) << "the view of " << view.width << " x " << view.height << " shows the photo at "
                       << fitted.width << " x " << fitted.height << " from " << fitted.x << ", " << fitted.y;
}
