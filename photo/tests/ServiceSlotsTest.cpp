// The built image editor, started as a new user, fills every slot it links
// with its own implementation once its main window stands; the slots whose
// implementation comes later are listed by what they wait for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"

namespace {

TEST(PictavoServices, EverySlotHoldsTheProgramsImplementation)
{
    PfTestFolder folder("pictavo-services");
    // The toolkit's allocations at the program's end are not the program's.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::vector<PfTestFilledSlot> filled = {
        {"window bridge", "pictavo::WxPictavoUi"},
        {"image editor application for its views", "pictavo::CViewServices"},
        {"image editor application for its content explorer", "pictavo::CContentServices"},
        {"image editor application for its workspace pane", "pictavo::CWorkspaceServices"},
        {"image component drawing", "call"},
        {"image component properties dialog", "pictavo::CPropertiesHost"},
        {"catalogue search, favourites and chooser windows", "CHvSearchDialogViews"},
        {"greenhouse chooser window", "CHvGreenhouseChooserViews"},
        {"price grid and price details windows", "CHvPriceEditorViews"},
        {"catalogue editor window", "COEMainWindowViews"},
    };
    const std::vector<PfTestWaitingSlot> waiting = {
        {"one-page PDF writer", "the PDF export library"},
        {"enhanced picture print", "the picture printing library"},
        {"customer chooser and editor windows", "a command that opens the customer chooser; the image editor has none"},
        {"PDF booklet window", "the image editor's booklet command, which comes with its printing and export"},
    };
    const std::vector<std::string> problems =
        PfTestProgramServiceProblems({VERDIGO_PICTAVO_PROGRAM}, folder.Path(), std::chrono::seconds(60), filled, waiting);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
