// The built proposal program, started as a new user, fills every slot it
// links with its own implementation once its main window stands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"

namespace {

TEST(ProposalServices, EverySlotHoldsTheProgramsImplementation)
{
    PfTestFolder folder("proposal-services");
    // The toolkit's allocations at the program's end are not the program's.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::vector<PfTestFilledSlot> filled = {
        {"window bridge", "proposal::WxProposalUi"},
        {"customer chooser and editor windows", "CHvCustomerDialogViews"},
        {"price grid and price details windows", "CHvPriceEditorViews"},
        {"catalogue search, favourites and chooser windows", "CHvSearchDialogViews"},
        {"greenhouse chooser window", "CHvGreenhouseChooserViews"},
        {"catalogue editor window", "COEMainWindowViews"},
        {"PDF booklet window", "CHvPdfBookletViews"},
    };
    const std::vector<std::string> problems =
        PfTestProgramServiceProblems({VERDIGO_PROPOSAL_PROGRAM}, folder.Path(), std::chrono::seconds(60), filled, {});
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
