// A drawing program's start-up on the display, as the planner and the symbol
// editor will make it: the drawing core's services and the drawing windows'
// front with its main frame fill the slots that belong to them, and the menus
// those slots build open under a person's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/kt2/KtTestDrawingSlots.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestServiceReport.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_services_gui_tests"));

class KtDrawingFrontServices : public KtDrawingWindowsFixture {
protected:
    void TearDown() override
    {
        EndTheFront();
        KtRemoveServices();
        GiveBackTheProgram();
    }
};

// Every slot is accounted for: the drawing core's services and the drawing
// windows' front fill theirs with the implementation a drawing program
// installs, the program's own identity, settings and window bridge hold what
// this test gives in the program's place, and the rest are listed by what
// they wait for.
TEST_F(KtDrawingFrontServices, TheServicesAndTheDrawingWindowsFrontFillTheirSlots)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    input.SetPump([] { PfWxPump(1); });
    KtInstallServices();
    front = std::make_unique<KtViewsFront>(app, "kt2_services_gui_tests");
    front->SetFrameLayout("Verdigo", {});
    ASSERT_NE(front->CreateMainFrame(), nullptr);
    KtMDIFrame* frame = KtViews().mainFrame;
    ASSERT_NE(frame, nullptr);
    frame->SetSize(40, 30, 640, 480);
    frame->Show();
    const PfXWindow top = input.WaitForWindow(std::string(frame->GetTitle().utf8_str()));
    ASSERT_NE(top, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(top)) << input.Error();

    // The menu builder and the main frame's menus are live: Alt+F opens the
    // File menu the base definition gives, a window of its own on the screen.
    const std::vector<PfXWindow> before = input.TopLevels();
    ASSERT_TRUE(input.Key("alt+f")) << input.Error();
    PfXWindow menu = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (w != top && input.IsMapped(w) && std::find(before.begin(), before.end(), w) == before.end()) {
                menu = w;
                return true;
            }
        return false;
    })) << "Alt+F opened no menu";
    EXPECT_GT(input.Geometry(menu).height, 100) << "the File menu holds its eleven items and separators";
    input.KeepScreenshot(menu, "drawing-front-file-menu.png");
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    const std::vector<PfTestFilledSlot> filled = KtTestDrawingProgramSlots({
        {"application front", "KtViewsFront"},
        // The program's own, given here by the test in the program's place.
        {"application commands", "KtMenuTestApp"},
        {"application context", "KtTestApp"},
        {"number settings", "KtTestNumberSettings"},
        {"window bridge", "PfTestUi"},
    });
    const std::vector<PfTestWaitingSlot> waiting = KtTestDrawingProgramWaiting({
        {"drawing host", "the drawing windows' views, rulers and current pen"},
        {"macro host", "the program's start, which this test does not run"},
        {"planner layer of the symbol libraries", "the planner's landscape application, which only the planner has"},
        {"catalogue layers of placed symbols", "the planner's landscape application, which only the planner has"},
        {"pages of the content bar", "the content pages, which the programs with a content bar install"},
        {"library and menu calls of the content bar's symbol pages",
            "the content pages, which the programs with a content bar install"},
        {"printer record of the main frame", "the drawing programs' print set-up, which this test does not run"},
        {"printer values of the drawings", "the drawing programs' print set-up, which this test does not run"},
        {"scale names of the command texts", "the drawing programs' print set-up, which this test does not run"},
        {"sheet of a new drawing from the printer's page", "the drawing programs' print set-up, which this test does not run"},
    });
    for (const std::string& problem : PfTestCheckServiceReport(PfTestServiceSlotsNow(), filled, waiting))
        ADD_FAILURE() << problem;
}

} // namespace
