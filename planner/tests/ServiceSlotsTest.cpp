// The built planner, started as a new user, fills every slot it links with
// the implementation a drawing program installs once its main window stands;
// the slots whose implementation comes later are listed by what they wait
// for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/kt2/KtTestDrawingSlots.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"

namespace {

TEST(VozuruzServices, EverySlotHoldsTheProgramsImplementation)
{
    PfTestFolder folder("vozuruz-services");
    // The toolkit's allocations at the program's end are not the program's.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::vector<PfTestFilledSlot> filled = KtTestDrawingProgramSlots({
        // The planner's own.
        {"application commands", "LvPlannerApp"},
        {"application context", "VozuruzContext"},
        {"application front", "VozuruzFront"},
        {"drawing host", "LvPlannerDwgHost"},
        {"window bridge", "KtWxUi"},
        {"keyboard-entry window of the command stack", "KtInputXYZMaker"},
        {"catalogue search, favourites and chooser windows", "CHvSearchDialogViews"},
        {"greenhouse chooser window", "CHvGreenhouseChooserViews"},
        {"macro host", "KtMacros"},
        {"number settings", "IniNumberSettings"},
        {"planner layer of the symbol libraries", "LvApp::SymbolLibraryLink"},
        {"catalogue layers of placed symbols", "LvApp::SymbolPlacementLink"},
        // The content bar's pages and the landscape kinds' interim pages.
        {"pages of the content bar", "call"},
        {"library and menu calls of the content bar's symbol pages", "call"},
        {"symbol pages of the landscape kinds", "call"},
        {"extended hatch page of the landscape", "call"},
        {"library of the content bar's symbols page", "call"},
        // The printing layer: the printer values, the sheet of a new drawing,
        // the main frame's printer record and the scale names of the command
        // texts.
        {"printer values of the drawings", "call"},
        {"sheet of a new drawing from the printer's page", "call"},
        {"printer record of the main frame", "call"},
        {"scale names of the command texts", "call"},
    });
    const std::vector<PfTestWaitingSlot> waiting = KtTestDrawingProgramWaiting({
        {"customer chooser and editor windows", "a command that opens the customer chooser; the planner has none yet"},
        {"catalogue object of a new symbol", "the symbol editor's save; the planner saves no symbols"},
        {"price grid and price details windows", "a command that opens a price grid; the planner has none yet"},
        {"PDF booklet window", "the proposal program's booklet command; the planner has none"},
    });
    const std::vector<std::string> problems =
        PfTestProgramServiceProblems({VERDIGO_VOZURUZ_PROGRAM}, folder.Path(), std::chrono::seconds(90), filled, waiting);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
