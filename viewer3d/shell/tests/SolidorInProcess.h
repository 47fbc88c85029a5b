#pragma once
// Solidor's own start-up in a test program's process, as main gives it: a
// private home, data, configuration, runtime and shader cache folder, a
// project on the command line and the application object's start, once for
// every test of the program. After the last test the program's documents
// are left unmodified, its main window goes, its end runs and the toolkit
// cleans up.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>

#include "tests/support/platform/PfEngineLeaks.h"
#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"

namespace solidor_tests {

// How the program starts: the test folder's name, the program name of its
// command line, the project the test writes into the folder (its path), and
// what the program installs before its application object starts (the view
// class, the panes) and takes back after it ended.
struct InProcessStart {
    const char* folder = "solidor-in-process";
    const char* program = "solidor_tests";
    std::function<std::string(const std::filesystem::path& folder)> project;
    std::function<void()> installs;
    std::function<void()> uninstalls;
};

// The toolkit's events, then the idle handlers, as the main loop runs them.
inline void Pump()
{
    wxTheApp->ProcessPendingEvents();
    wxTheApp->Yield(true);
}

namespace detail {

struct Started {
    PfTestFolder* folder = nullptr;
    // The graphics driver's allocations kept from the leak check while the
    // program runs (held as void: its type is the test support's own).
    std::shared_ptr<void> driver;
    std::function<void()> uninstalls;
    bool ok = false;
    std::string why;
};

inline Started& State()
{
    static Started started;
    return started;
}

class EndAfterTheLastTest : public testing::Environment {
public:
    void TearDown() override
    {
        Started& s = State();
        if (!s.driver)
            return;
        if (solidor::CLumoraSolidorApp* app = solidor::SolidorApp()) {
            if (wxDocManager* manager = app->GetDocManager())
                for (wxObject* document : manager->GetDocuments())
                    static_cast<wxDocument*>(document)->Modify(false);
            if (wxWindow* frame = app->GetTopWindow())
                frame->Destroy();
            app->OnExit();
        }
        wxEntryCleanup();
        if (s.uninstalls)
            s.uninstalls();
        s.driver.reset();
        delete s.folder;
        s.folder = nullptr;
    }
};

inline bool StartOnce(const InProcessStart& how, std::string& why)
{
    namespace fs = std::filesystem;
    Started& s = State();
    s.folder = new PfTestFolder(how.folder);
    const fs::path root = s.folder->Path();
    for (const char* sub : {"home", "data", "config", "run", "mesa"})
        fs::create_directories(root / sub);
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    ::setenv("MESA_SHADER_CACHE_DIR", (root / "mesa").c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    static std::string project;
    static std::string name;
    project = how.project ? how.project(root) : std::string();
    name = how.program;
    static char* argv[3] = {nullptr, nullptr, nullptr};
    argv[0] = name.data();
    argv[1] = project.empty() ? nullptr : project.data();
    static int argc = 0;
    argc = project.empty() ? 1 : 2;
    s.driver = std::make_shared<DriverAllocations>();
    s.uninstalls = how.uninstalls;
    if (how.installs)
        how.installs();
    wxApp::SetInstance(new solidor::CLumoraSolidorApp);
    if (!wxEntryStart(argc, argv)) {
        why = "no display: run under xvfb-run -a";
        return false;
    }
    if (!wxTheApp->CallOnInit()) {
        why = "the start-up failed: " + solidor::SolidorApp()->m_lastStartMessage;
        return false;
    }
    return true;
}

// Registered as the program starts, so that it ends after the last test.
inline const testing::Environment* const kEndAfterTheLastTest =
    testing::AddGlobalTestEnvironment(new EndAfterTheLastTest);

} // namespace detail

// The test folder of the started program.
inline std::filesystem::path Folder()
{
    return detail::State().folder ? detail::State().folder->Path() : std::filesystem::path();
}

// Starts the program once, for every test of the program; false with the
// reason when it could not start (the same answer for every later call).
inline bool StartInProcess(const InProcessStart& how, std::string& why)
{
    detail::Started& s = detail::State();
    if (!s.driver)
        s.ok = detail::StartOnce(how, s.why);
    why = s.why;
    return s.ok;
}

} // namespace solidor_tests
