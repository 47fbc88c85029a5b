// Message boxes go to the installed sink, which may replace itself while it runs.
#include "platform/PfMessage.h"

#include <gtest/gtest.h>

#include <string>

TEST(PfMessage, SinkReplacingItselfWhileItRuns)
{
    std::string seen;
    const std::string prefix(64, 'p'); // large enough that the sink's state lives on the heap
    PfSetMessageSink([&seen, prefix](const PfMessageRequest& r) {
        PfSetMessageSink({}); // as a window layer shutting down from inside a dialog
        seen = prefix + r.text;
        return PfMessageAnswer::Yes;
    });
    EXPECT_EQ(PfMessageBox("first", PfMessageKind::Question), PfMessageAnswer::Yes);
    EXPECT_EQ(seen, prefix + "first");

    PfMessageRequest r;
    r.text = "second";
    r.yesNo = true;
    EXPECT_EQ(PfMessageBox(r), PfMessageAnswer::No); // standard error again: No to a question
    EXPECT_EQ(seen, prefix + "first");
}
