// The tool bar's buttons have pictures of what they do: every command of the
// bar's table finds one of its own in the drawn sheet, and the theme's
// standard pictures come only for the table's standard commands.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/PfIconTheme.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorMenus.h"


namespace {

TEST(SolidorToolPictures, EveryButtonOfTheBarHasADrawnPictureOfItsOwn)
{
    std::vector<int> bar;
    for (const solidor::ToolButton& button : solidor::ToolBarTable())
        bar.push_back(button.id);
    ASSERT_GT(bar.size(), 20u);
    PfExpectDrawnBarPictures(solidor::ToolBarSheet(), bar);
}

TEST(SolidorToolPictures, TheThemeNamesOnlyTheStandardCommands)
{
    const std::set<int> standard = { solidor::kIdFileOpen, solidor::kIdFileClose, solidor::kIdFileSave,
                                     solidor::kIdEditCopy, solidor::kIdFilePrint, solidor::kIdFilePrintPreview,
                                     solidor::kIdFilePrintSetup };
    for (const solidor::ToolButton& button : solidor::ToolBarTable()) {
        if (button.id == 0)
            continue;
        EXPECT_EQ(!PfButtonThemeName("solidor", button.id).empty(), standard.count(button.id) != 0) << button.id;
    }
    EXPECT_EQ(PfButtonThemeName("solidor", solidor::kIdFileOpen), "document-open");
}

} // namespace
