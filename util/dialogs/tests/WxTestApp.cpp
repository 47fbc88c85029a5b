/*
 * Starts wxWidgets before the first test and ends it after the last, through a global environment
 * registered before main, and runs queued events for tests that need them handled.
 */
#include "util/dialogs/tests/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Static, because wxWidgets may keep using argc and argv after SetUp returns.
        static int argc = 1;
        static char name[] = "halvern_dialogs_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(wxTheApp->CallOnInit());
    }
    void TearDown() override
    {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace

void WxTestYield()
{
    // Several rounds, since handling one event can queue another.
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

