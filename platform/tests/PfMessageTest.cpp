// Message boxes go to the installed bridge, which may take itself out while it runs.
#include "platform/PfMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/PfUi.h"

namespace {

// As a window layer shutting down from inside a dialog.
class LeavingUi : public PfUi {
public:
    std::string prefix = std::string(64, 'p');
    std::string seen;
    PfMessageAnswer MessageBox(const PfMessageRequest& r) override
    {
        PfSetUi(nullptr);
        seen = prefix + r.text;
        return PfMessageAnswer::Yes;
    }
};

} // namespace

TEST(PfMessage, SinkReplacingItselfWhileItRuns)
{
    LeavingUi ui;
    const std::string& seen = ui.seen;
    const std::string& prefix = ui.prefix;
    PfUi* const before = PfSetUi(&ui);
    EXPECT_EQ(PfMessageBox("first", PfMessageKind::Question), PfMessageAnswer::Yes);
    EXPECT_EQ(seen, prefix + "first");

    PfMessageRequest r;
    r.text = "second";
    r.buttons = PfMessageButtons::YesNo;
    EXPECT_EQ(PfMessageBox(r), PfMessageAnswer::No); // standard error again: No to a question
    EXPECT_EQ(seen, prefix + "first");
    PfSetUi(before);
}
