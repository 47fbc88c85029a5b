// The built image editor's workspace pane driven by real input: with a
// project of three pictures, two of them grouped, its object tab lists one
// row per component, a row's menu reaches the editing view (which says
// what it does not have yet); closing the project window by the File menu's
// Close leaves the list empty and the pane's tabs greyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "photo/shell/PreferencesRecord.h"
#include "photo/tests/PictavoProgramFixture.h"
#include "photo/tests/PictavoTestProject.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

// The pane docked on the right of the main window, as the program lays
// it out on the test display (no tool bar above it, as the tool bars are
// not built yet): its tab strip's middle stands this far from the window's
// top, its list's rows below it.
constexpr int kPaneWidth = 185;
constexpr int kTabStripY = 61;
constexpr int kListTop = 82, kListBottom = 368;
// The tab shown first carries its label about here, left of the strip's end.
constexpr int kLabelLeft = 100, kLabelRight = 40, kLabelHalfHeight = 8;

const PfColor kPhoto = PfColor::Rgb(40, 150, 90);

int Luminance(PfRgba p) { return (299 * p.r + 587 * p.g + 114 * p.b) / 1000; }

// The lines of text in a column of the picture: runs of pixel rows that
// hold ink (a pixel darker than the grid lines and the greyed texts),
// apart by more than two rows.
int TextLines(const PfImage& shot, int left, int right, int top, int bottom)
{
    int lines = 0, gap = 3;
    for (int y = top; y < std::min(bottom, shot.Height()); ++y) {
        bool ink = false;
        for (int x = std::max(0, left); x < std::min(right, shot.Width()) && !ink; ++x)
            ink = Luminance(shot.Pixel(x, y)) < 90;
        if (ink && gap > 2)
            ++lines;
        gap = ink ? 0 : gap + 1;
    }
    return lines;
}

int Darkest(const PfImage& shot, int left, int right, int top, int bottom)
{
    int darkest = 255;
    for (int y = std::max(0, top); y < std::min(bottom, shot.Height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, shot.Width()); ++x)
            darkest = std::min(darkest, Luminance(shot.Pixel(x, y)));
    return darkest;
}

class PictavoWorkspacePane : public PictavoProgramTest {
protected:
    PictavoWorkspacePane() : PictavoProgramTest("pictavo-workspace") {}

    void SetUp() override
    {
        PictavoProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // A photo, three pictures, the last two grouped: four rows.
        ASSERT_NO_FATAL_FAILURE(WritePictavoThreePictureProject(project, kPhoto));
    }

    int ListLines(const PfImage& shot) const
    {
        const int width = input.Geometry(main).width;
        return TextLines(shot, width - kPaneWidth, width - 10, kListTop, kListBottom);
    }

    int LabelInk(const PfImage& shot) const
    {
        const int width = input.Geometry(main).width;
        return Darkest(shot, width - kLabelLeft, width - kLabelRight, kTabStripY - kLabelHalfHeight,
                       kTabStripY + kLabelHalfHeight);
    }
};

TEST_F(PictavoWorkspacePane, TheObjectTabListsTheProjectAndClosingItEmptiesAndGreysThePane)
{
    ASSERT_NO_FATAL_FAILURE(Start({project}));
    int photo = 0;
    ASSERT_TRUE(input.WaitFor([&] { return (photo = PictavoCountNear(input.Capture(main), kPhoto)) > 20000; }, 20000))
        << "the project's photo shows at " << photo << " places";
    const PfXRect frame = input.Geometry(main);
    // A click on the shown tab gives the strip the keys; Ctrl+Page Down
    // steps to the object list.
    ASSERT_TRUE(input.Click(main, frame.width - 72, kTabStripY)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Page_Down")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    int lines = 0;
    EXPECT_TRUE(input.WaitFor([&] { return (lines = ListLines(input.Capture(main))) == 4; }, 10000))
        << "the object list shows " << lines << " lines";
    const PfImage open = input.Capture(main);
    input.KeepScreenshot(main, "pictavo-workspace-object-rows.png");
    const int labelOpen = LabelInk(open);
    EXPECT_LT(labelOpen, 90) << "the tab's label is not drawn as a usable one";

    // The first row's menu: its first item, Move to Front, is a command the
    // editing view does not have yet, and the program says so.
    ASSERT_TRUE(input.MoveTo(main, frame.width - 150, kListTop + 11)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    const std::vector<PfXWindow> menusBefore = PictavoMenus(input);
    ASSERT_TRUE(input.Press(3)) << input.Error();
    // The button held down for a moment, as a hand holds it.
    ::usleep(400 * 1000);
    ASSERT_TRUE(input.Release(3)) << input.Error();
    ASSERT_TRUE(PictavoMenuReady(input, main, menusBefore)) << "the row's menu";
    input.KeepScreenshot(input.Root(), "pictavo-workspace-row-menu.png");
    ASSERT_TRUE(input.Key("Down")) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    PfXWindow box = 0;
    EXPECT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.FindWindows(kMainTitle))
            if (w != main && input.TopLevel(w) == w && input.IsMapped(w))
                box = w;
        return box != 0;
    }, 10000)) << "Move to Front said nothing";
    if (box) {
        ASSERT_TRUE(input.Sync(box)) << input.Error();
        input.KeepScreenshot(box, "pictavo-workspace-not-built.png");
        ASSERT_TRUE(input.Key("Return")) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return !input.IsMapped(box); }, 10000)) << "the message stays";
    }

    // File > Close, its third item, chosen by the keys in the menu a click
    // on File dropped: the project was not changed, nothing asks.
    ASSERT_TRUE(input.Focus(main)) << input.Error();
    const std::vector<PfXWindow> beforeFile = PictavoMenus(input);
    ASSERT_TRUE(input.Click(main, 18, 12)) << input.Error();
    ASSERT_TRUE(PictavoMenuReady(input, main, beforeFile)) << "the File menu";
    input.KeepScreenshot(input.Root(), "pictavo-workspace-file-menu.png");
    for (const char* key : {"Down", "Down", "Down"})
        ASSERT_TRUE(PictavoMenuKey(input, main, key));
    input.KeepScreenshot(input.Root(), "pictavo-workspace-file-menu-close.png");
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return PictavoCountNear(input.Capture(main), kPhoto) < 100; }, 10000))
        << "the project window is still open";
    int label = 0;
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        lines = ListLines(shot);
        label = LabelInk(shot);
        return lines == 0 && label > labelOpen + 40;
    }, 10000)) << "after Close the list shows " << lines << " lines, the tab's label ink " << label << " (was "
               << labelOpen << ")";
    input.KeepScreenshot(main, "pictavo-workspace-closed.png");
}

} // namespace
