#include "util/dialogs/tests/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

namespace {

class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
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
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

// The toolkit's own libraries keep caches (fonts, types, the session bus)
// until the process ends; those are not leaks of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libatk-1.0.so\n"
           "leak:libatk-bridge-2.0.so\n"
           "leak:libatspi.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libX11.so\n";
}
