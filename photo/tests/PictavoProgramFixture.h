#pragma once
// What the window tests on the built image editor share: the case's own
// settings and user folders, made so that the program's start is not a first
// start (no climate-zone picker comes up); the program started on the case's
// arguments and its main window found; the program ended with the case.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "photo/tests/PictavoFreshHomeFixture.h"
#include "photo/tests/PictavoMenuWaits.h"
#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"

class PictavoProgramTest : public PictavoFreshHomeTest {
protected:
    static constexpr const char* kMainTitle = "Verdigo Image Editor";

    explicit PictavoProgramTest(const char* folderPrefix) : PictavoFreshHomeTest(folderPrefix) {}

    // A case's own SetUp goes on after this one only without a fatal failure.
    void SetUp() override
    {
        PictavoFreshHomeTest::SetUp();
        if (HasFatalFailure())
            return;
        // Written into this case's own folders: the process-wide store stays
        // in the first case's, which the program started here does not read.
        store = std::make_unique<PfSettings>(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
        CRegistry::UseStore(store.get());
        CRegistry().SetIsVirgin(false);
        project = (folder.Path() / "garden.vdp").string();
    }

    void TearDown() override
    {
        PictavoFreshHomeTest::TearDown();
        CRegistry::UseStore(nullptr);
    }

    // Waits until the started program has ended; its wait status in status.
    bool WaitForEnd(int timeoutMs, int* status = nullptr)
    {
        return input.WaitFor([&] {
            int ended = 0;
            if (::waitpid(pid, &ended, WNOHANG) != pid)
                return false;
            pid = 0;
            if (status)
                *status = ended;
            return true;
        }, timeoutMs);
    }

    // Clicks File on the menu bar until the menu find() sees has dropped;
    // false when none dropped within ten seconds.
    bool DropFileMenu(PfXWindow& menu, const std::function<PfXWindow()>& find)
    {
        const bool dropped = input.WaitFor([&] {
            if (!input.Click(main, 18, 12) || !input.Sync(main))
                return false;
            // A busy machine may take seconds to drop the menu: a second
            // click before it came would close it again.
            return input.WaitFor([&] { return (menu = find()) != 0; }, 8000);
        }, 30000);
        if (!dropped)
            input.KeepScreenshot(input.Root(), "pictavo-file-menu-not-dropped.png");
        return dropped;
    }

    // Whether the main window is given the keyboard once it shows.
    enum class eFocus { Leave, Take };

    void Start(const std::vector<std::string>& arguments, eFocus focus = eFocus::Take)
    {
        std::vector<std::string> command{VERDIGO_PICTAVO_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const PfStartedProgram started = PfStartProgram(command);
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        // A message the start shows carries the program's title too, and
        // under a window manager it may come on the screen together with the
        // main window: the main window is the one that is no box of another.
        ASSERT_TRUE(input.WaitFor([&] {
            for (PfXWindow w : input.FindWindows(kMainTitle))
                if (input.TransientFor(w) == 0) {
                    main = w;
                    return true;
                }
            return false;
        }, 60000)) << "no main window \"" << kMainTitle << "\" appeared";
        if (focus == eFocus::Take) {
            ASSERT_TRUE(input.Focus(main)) << input.Error();
        }
        // A start that reads a large file takes its time on a busy machine.
        ASSERT_TRUE(input.Sync(main, 60000)) << input.Error();
    }

    // Whether the 640 x 480 page at left, top, width x height in shot is
    // shown whole at the largest zoom its view allows, with a thirty-third
    // of it left as margin, as a new project's page is fitted to its view.
    // The view is measured on the screen, by its own grey around the page:
    // its size is what the main window leaves it, and under a window
    // manager the frame's decorations take their part of the main window's
    // size.
    static bool PageFittedToView(const PfImage& shot, int left, int top, int width, int height)
    {
        const PfRgba grey = PfRgba::Opaque(171, 171, 171);
        // Left of the page and right of its shadow.
        const int x = left - 10, y = top + height / 2;
        int viewLeft = x, viewRight = left + width + 12, viewTop = y, viewBottom = y;
        if (x < 0 || viewRight >= shot.Width() || y >= shot.Height() || shot.Pixel(x, y) != grey ||
            shot.Pixel(viewRight, y) != grey)
            return false;
        while (viewLeft > 0 && shot.Pixel(viewLeft - 1, y) == grey)
            --viewLeft;
        while (viewRight + 1 < shot.Width() && shot.Pixel(viewRight + 1, y) == grey)
            ++viewRight;
        while (viewTop > 0 && shot.Pixel(x, viewTop - 1) == grey)
            --viewTop;
        while (viewBottom + 1 < shot.Height() && shot.Pixel(x, viewBottom + 1) == grey)
            ++viewBottom;
        const double zoom = std::min((viewRight - viewLeft + 1) / 640.0, (viewBottom - viewTop + 1) / 480.0) / 1.03;
        return std::abs(width - 640 * zoom) <= 3 && std::abs(height - 480 * zoom) <= 3;
    }

    std::unique_ptr<PfSettings> store;
    // Where the case's project lies: "garden.vdp" in its folder.
    std::string project;
    PfXWindow main = 0;
};
