// A drawing program's start-up on the display, as the planner and the symbol
// editor will make it: the drawing core's services and the drawing windows'
// front with its main frame fill the slots that belong to them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestServiceReport.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_services_gui_tests"));

class KtDrawingFrontServices : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_commandsBefore = KtSetAppCommands(&app);
        KtIni::ResetToDefaults();
        app.m_appName = "Verdigo";
    }
    void TearDown() override
    {
        if (KtMDIFrame* frame = KtViews().mainFrame)
            frame->Destroy();
        PfWxPump(10, 10);
        front.reset();
        KtRemoveServices();
        KtSetAppCommands(m_commandsBefore);
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }

    KtMenuTestApp app;
    std::unique_ptr<KtViewsFront> front;
    KtAppCommands* m_commandsBefore = nullptr;
};

TEST_F(KtDrawingFrontServices, TheServicesAndTheDrawingWindowsFrontFillTheirSlots)
{
    KtInstallServices();
    front = std::make_unique<KtViewsFront>(app, "kt2_services_gui_tests");
    front->SetFrameLayout("Verdigo", {});
    ASSERT_NE(front->CreateMainFrame(), nullptr);
    const std::map<std::string, std::string> slots = PfTestServiceSlotsNow();
    const struct {
        const char* slot;
        const char* implementation;
    } rows[] = {
        {"application front", "KtViewsFront"},
        {"command host", "KtViewsCmdHost"},
        {"command names", "call"},
        {"command road", "KtViewsRoadHost"},
        {"main frame menus", "call"},
        {"text services", "KtDwgTextServices"},
        {"entity aids and marker table", "KtDwgAidsHost"},
        {"text entity host", "KtDwgTextHost"},
        {"file services", "KtFilterServices"},
        {"document host", "KtFilterCatalogue"},
        {"file filters", "call"},
        {"native file filter", "call"},
        {"font character sets", "call"},
    };
    for (const auto& row : rows) {
        const auto it = slots.find(row.slot);
        ASSERT_NE(it, slots.end()) << row.slot;
        EXPECT_EQ(it->second, row.implementation) << row.slot;
    }
}

} // namespace
