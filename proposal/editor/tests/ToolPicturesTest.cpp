// The item bar's buttons have pictures of what they do: every command of
// both bars (with and without the accounting link) finds one of its own in
// the drawn sheet; none falls back to a stock question mark.
#include <gtest/gtest.h>

#include <vector>

#include "platform/PfIconTheme.h"
#include "proposal/editor/CChildFrame.h"
#include "proposal/editor/EditorIds.h"
#include "tests/support/platform/PfTestButtonPictures.h"


namespace {

TEST(ProposalToolPictures, EveryButtonOfBothBarsHasADrawnPictureOfItsOwn)
{
    const PfButtonSheet& sheet = proposal::ToolBarSheet();
    for (int resource : { proposal::kResToolBarPlain, proposal::kResToolBarAccounting }) {
        SCOPED_TRACE(resource);
        const std::vector<int>& bar = proposal::ToolBarButtons(resource);
        ASSERT_GT(bar.size(), 10u);
        PfExpectDrawnBarPictures(sheet, bar);
    }
    // The delete and the add buttons take the theme's pictures where the
    // desktop has them.
    EXPECT_EQ(PfButtonThemeName("proposal", proposal::kCmdAddItems), "list-add");
    EXPECT_EQ(PfButtonThemeName("proposal", proposal::kCmdDeleteItem), "edit-delete");
    EXPECT_EQ(PfButtonThemeName("proposal", proposal::kCmdProposalSummary), "");
}

} // namespace
