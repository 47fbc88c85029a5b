// The built planner, started as a new user, fills every slot it links with
// the implementation a drawing program installs once its main window stands;
// the slots whose implementation comes later are listed by what they wait
// for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"

namespace {

TEST(VozuruzServices, EverySlotHoldsTheProgramsImplementation)
{
    PfTestFolder folder("vozuruz-services");
    // The toolkit's allocations at the program's end are not the program's.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    const std::vector<PfTestFilledSlot> filled = {
        // The planner's own.
        {"application commands", "LvPlannerApp"},
        {"application context", "VozuruzContext"},
        {"application front", "VozuruzFront"},
        {"drawing host", "LvPlannerDwgHost"},
        {"window bridge", "KtWxUi"},
        // The drawing windows' front.
        {"command host", "KtViewsCmdHost"},
        {"active view of input events", "call"},
        {"active view of the view UCS", "call"},
        {"background painter", "call"},
        {"command names", "call"},
        {"command road", "KtViewsRoadHost"},
        {"drawing context application", "KtViewsDCApp"},
        {"idle painting of views", "KtViewsPaintViews"},
        {"command sources", "KtViewsDrawingSource"},
        {"menu builder", "KtMenuAppBuilder"},
        {"main frame menus", "call"},
        {"dialog host", "KtAppDlgHost"},
        {"macro host", "KtMacros"},
        // The drawing core's services.
        {"application tables", "KtTables"},
        {"text services", "KtDwgTextServices"},
        {"entity aids and marker table", "KtViewsAidsHost"},
        {"marker shapes of the marker table", "call"},
        {"current properties", "KtTblCurrentTarget"},
        {"text entity host", "KtDwgTextHost"},
        {"entity type table", "EntityTypeRows"},
        {"curve services", "KtPolyServices"},
        {"polyline entity maker", "KtPolyMaker"},
        {"file services", "KtFilterServices"},
        {"document host", "KtFilterCatalogue"},
        {"file filters", "call"},
        {"native file filter", "call"},
        {"native drawing file", "call"},
        {"font character sets", "call"},
        {"macro host factory", "call"},
        {"drawing selection sets", "call"},
        {"number settings", "IniNumberSettings"},
        {"snap engine", "KtSnapFindEngine"},
        {"snap finders", "KtEditSnapFinders"},
    };
    const std::vector<PfTestWaitingSlot> waiting = {
        {"bar factory", "the tool bars and edit bars"},
        {"customer chooser and editor windows", "a command that opens the customer chooser; the planner has none yet"},
        {"document templates", "the drawing programs' document templates"},
        {"edit host", "the point and entity input of the drawing windows"},
        {"entity operations host", "the selection, bars and grips of the drawing windows"},
        {"frame bars", "the docking bars of the main frame"},
        {"new-drawing wizard rows", "the new-drawing wizards"},
        {"palette colour mixing", "the colour-value class of the palette dialogs"},
        {"polyline emitter", "the polyline builder's drawing, which adds the polylines it builds"},
        {"texture rows", "the textures of 3D materials"},
        {"view application", "the drawing windows' views"},
    };
    const std::vector<std::string> problems =
        PfTestProgramServiceProblems({VERDIGO_VOZURUZ_PROGRAM}, folder.Path(), std::chrono::seconds(90), filled, waiting);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace
