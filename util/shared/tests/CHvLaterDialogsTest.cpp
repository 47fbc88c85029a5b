// The shared dialogs of later work refuse with the not-built message and
// answer Cancel.
#include <gtest/gtest.h>

#include "tests/support/platform/PfTestUi.h"
#include "util/shared/CHvLaterDialogs.h"
#include "util/shared/CHvUtilFormat.h"

namespace {

TEST(LaterDialogs, RefuseByNameAndAnswerCancel)
{
    PfTestUi ui;
    PfWindow* parent = reinterpret_cast<PfWindow*>(&ui);
    CCommonTools tools("Verdigo Tools", parent, 0);
    EXPECT_EQ(tools.DoModal(), CHvNotBuiltDialog::IDCANCEL);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Can't execute the 'Common Tools' command because it is not built yet");
    EXPECT_EQ(ui.boxes[0].parent, parent);
}

TEST(LaterDialogs, TheRefusalIsTheSharedTablesMessage9229)
{
    // The programs' refusals of unanswered commands are all this message.
    constexpr unsigned kCannotExecuteMessage = 9229;
    EXPECT_EQ(CHvUtilVString(kCannotExecuteMessage, nullptr, std::string("Common Tools"), std::string("it is not built yet")),
              "Can't execute the 'Common Tools' command because it is not built yet");
}

} // namespace
