// Work is not lost to a kill or a crash of the built planner, by real input:
// a line drawn in a new drawing is copied to the recovery folder within the
// frame timer's ticks, a kill -9 leaves the copy, and the next start offers
// it in the Crash Recovery box, whose Recover opens it as a "Recovery File"
// drawing with the line; after a normal end nothing is offered. A SIGSEGV
// ends the planner with status 1 and a report naming the signal and the last
// command, which the next start tells of.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "core/entities/KtDbList.h"
#include "core/settings/KtRecoveryList.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

const char* const kRecoveryTitle = "Crash Recovery";

class VozuruzRecovery : public VozuruzPlanner {
protected:
    VozuruzRecovery() : VozuruzPlanner("vozuruz-recovery") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        // The state folder of a new user, below the test's home.
        ::setenv("XDG_STATE_HOME", (folder.Path() / "state").c_str(), 1);
    }
    fs::path StateFolder() const { return folder.Path() / "state" / "Halvern" / "Verdigo" / "Vozuruz"; }
    KtRecoveryStore Store() const { return KtRecoveryStore((StateFolder() / "Recovery").string()); }

    bool Click(Pixel p) { return input.Click(main, p.x, p.y) && input.Sync(main); }
    // A single line across the sheet from the Draw menu.
    void DrawALine()
    {
        ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
        ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "recovery-menu-line.png")
            && MenusClosed()) << input.Error();
        ASSERT_TRUE(Click(At(0.25, 0.40)) && Click(At(0.60, 0.40))) << input.Error();
        ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(main, "recovery-line-drawn.png")) << input.Error();
    }
    // Starts the planner again and waits for the window titled title,
    // passing the first boxes of a start on the way (a killed start may not
    // have kept what they chose); 0 when it did not come.
    PfXWindow StartAgainUntil(const char* title)
    {
        const PfStartedProgram again = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
        if (again.pid <= 0)
            return 0;
        pid = again.pid;
        main = WaitForMainWindow(60000);
        PfXWindow found = 0;
        input.WaitFor([&] {
            for (PfXWindow w : input.FindWindows(title))
                if (input.TopLevel(w) == w && input.IsMapped(w))
                    found = w;
            if (found)
                return true;
            if (!input.FindWindows(kPickerTitle).empty()) {
                std::string error;
                PfXPassZonePicker(input, kStartAnswerMs, "recovery-zone-picker-again.png", error);
            }
            return false;
        }, 120000);
        return found;
    }
    void Kill(int signal)
    {
        ASSERT_GT(pid, 0);
        ::kill(pid, signal);
    }
};

TEST_F(VozuruzRecovery, AKilledPlannersChangedDrawingIsOfferedAtTheNextStartAndRecovered)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(DrawALine());

    // The frame's timer copies the changed drawing within its ticks.
    KtRecoveryList list;
    ASSERT_TRUE(input.WaitFor([&] {
        list = Store().Load();
        return list.entries.size() == 1 && fs::exists(list.entries[0].file) && fs::file_size(list.entries[0].file) > 0;
    }, 90000)) << "RECOVER.INI lists no copy";
    const std::string copy = list.entries[0].file;
    EXPECT_EQ(list.entries[0].document, ""); // never saved
    {
        const std::unique_ptr<KtDwg> read = ReadDrawing(copy);
        ASSERT_NE(read, nullptr) << "the native reader refuses the copy " << copy;
        EXPECT_EQ(read->GetListMain()->GetCount(), 1u) << "the copy does not hold the line";
    }

    // A kill leaves the copy and its entry.
    ASSERT_NO_FATAL_FAILURE(Kill(SIGKILL));
    ::waitpid(pid, nullptr, 0);
    pid = 0;
    ASSERT_TRUE(fs::exists(copy));
    ASSERT_EQ(Store().Load().entries.size(), 1u);

    // The next start offers it; Recover (the default button) reloads it.
    const PfXWindow offer = StartAgainUntil(kRecoveryTitle);
    ASSERT_NE(offer, 0u) << "the next start offers nothing: " << input.Error();
    ASSERT_TRUE(input.Sync(offer, kStartAnswerMs) && input.WaitUncovered(offer, kStartAnswerMs)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(offer, "recovery-offer.png")) << input.Error();
    ASSERT_TRUE(input.Focus(offer) && input.WaitFor([&] { return input.HasFocus(offer); }, 10000)) << input.Error();
    ASSERT_TRUE(input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(offer) || input.FindWindows(kRecoveryTitle).empty(); }, 30000))
        << "the Crash Recovery box stays";
    main = WaitForMainWindow(60000);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Recovery File: ") != std::string::npos; }, 60000))
        << "no Recovery File drawing opened: " << input.Title(main);
    EXPECT_TRUE(FindStillSheet()) << "the reloaded drawing shows no sheet";
    EXPECT_TRUE(input.KeepScreenshot(main, "recovery-reloaded.png")) << input.Error();

    // A normal end (the reloaded drawing discarded) takes the copies away:
    // the next start offers nothing.
    if (input.WaitFor([&] { return !Boxes().empty(); }, 3000)) {
        const PfXWindow notice = Boxes().front();
        const PfXRect box = input.Geometry(notice);
        ASSERT_TRUE(input.Click(notice, box.width / 2, box.height - 16)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "the notice stays";
    }
    ASSERT_TRUE(input.Focus(main) && input.Key("Alt+F") && input.Sync(main) && input.Key("x")) << input.Error();
    // The question whether to save the changed drawing: No.
    ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 30000)) << "no question about the changed drawing";
    const PfXWindow ask = Boxes().front();
    ASSERT_TRUE(input.Sync(ask) && input.Focus(ask)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(ask, "recovery-save-question.png")) << input.Error();
    // Its No button is the first of the three along its foot.
    const PfXRect askBox = input.Geometry(ask);
    ASSERT_TRUE(input.Click(ask, askBox.width / 6, askBox.height - 16)) << input.Error();
    EXPECT_EQ(WaitForEnd(pid, 60000), 0) << "the planner does not end by itself";
    EXPECT_TRUE(Store().Load().entries.empty()) << "entries stay after a normal end";
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(VozuruzRecovery, ASegmentationFaultEndsWithStatusOneAndAReportTheNextStartTellsOf)
{
    // The sanitizer's own SEGV handling off, as a user's build has none.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:handle_segv=0", 1);
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(DrawALine());
    ASSERT_NO_FATAL_FAILURE(Kill(SIGSEGV));
    EXPECT_EQ(WaitForEnd(pid, 60000), 1);
    const fs::path report = StateFolder() / "pnminidump.dmp";
    const std::string text = PfTestReadFile(report);
    EXPECT_EQ(text.rfind("Verdigo crash report\nProgram: Vozuruz\n", 0), 0u) << text.substr(0, 400);
    EXPECT_NE(text.find("Signal: SIGSEGV (11)\n"), std::string::npos) << text.substr(0, 400);
    // The last command started: the line's (the selection may follow it).
    EXPECT_NE(text.find("Last command: "), std::string::npos);
    EXPECT_EQ(text.find("Last command: \n"), std::string::npos) << "the report names no command";
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);

    // The next start tells where the report is.
    const PfStartedProgram again = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
    ASSERT_GT(again.pid, 0) << again.error;
    pid = again.pid;
    main = WaitForMainWindow(60000);
    ASSERT_NE(main, 0u);
    PfXWindow told = 0;
    std::string seen;
    ASSERT_TRUE(input.WaitFor([&] {
        seen.clear();
        for (PfXWindow w : input.TopLevels()) {
            if (w == main || !input.IsMapped(w))
                continue;
            const std::string title = input.Title(w);
            seen += " \"" + title + "\"";
            if (title.rfind("About ", 0) != 0 && title != kRecoveryTitle && input.Sync(w))
                told = w;
        }
        return told != 0;
    }, 60000)) << "the next start tells nothing; windows:" << seen;    EXPECT_TRUE(input.KeepScreenshot(told, "recovery-report-told.png")) << input.Error();
    EXPECT_TRUE(fs::exists(report.string() + ".old"));
    EXPECT_FALSE(fs::exists(report));
}

} // namespace
