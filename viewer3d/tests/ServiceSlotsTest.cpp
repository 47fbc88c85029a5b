// The built 3D editor, started as a new user, fills every slot it links with
// its own implementation once its main window stands; the slots whose
// implementation comes later are listed by what they wait for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"

namespace {

TEST(SolidorServices, EverySlotHoldsTheProgramsImplementation)
{
    PfTestFolder folder("solidor-services");
    // The 3D engine's shader cache and the X11 window it renders into.
    const std::filesystem::path mesa = folder.Path() / "mesa";
    std::filesystem::create_directories(mesa);
    ::setenv("MESA_SHADER_CACHE_DIR", mesa.c_str(), 1);
    ::setenv("GDK_BACKEND", "x11", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0", 1);
    const std::vector<PfTestFilledSlot> filled = {
        {"window bridge", "solidor::WxSolidorUi"},
        {"3D editor side panes", "solidor::CSolidorPanels"},
    };
    const std::vector<PfTestWaitingSlot> waiting = {
        {"customer chooser and editor windows", "a command that opens the customer chooser; the 3D editor has none"},
        {"PDF booklet window", "the proposal program's booklet command; the 3D editor has none"},
    };
    const std::vector<std::string> problems =
        PfTestProgramServiceProblems({VERDIGO_SOLIDOR_PROGRAM}, folder.Path(), std::chrono::seconds(90), filled, waiting);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
