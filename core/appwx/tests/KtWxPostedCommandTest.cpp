// A command the road posts to the frame keeps its code on the way through
// the toolkit's event queue (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdint>
#include <vector>

#include "core/appwx/KtAppWx.h"
#include "core/appwx/tests/KtWxPostedCommandFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_appwx_display_tests"));

using KtWxPostedCommandTest = KtWxPostedCommandFixture;

TEST_F(KtWxPostedCommandTest, APostedCommandArrivesWithItsCode)
{
    struct Row {
        uint32_t id, code;
    };
    // The new drawing of a start, one chosen from a user's pop-up menu, one
    // of the program itself, and a plain menu command.
    for (const Row& row : { Row{ 111, 3 }, Row{ 111, 4 }, Row{ 1200, 5 }, Row{ 245, 0 } }) {
        SCOPED_TRACE(row.id);
        m_arrived.clear();
        m_host.PostFrameMessage(row.id | (row.code << 16));
        Deliver();
        ASSERT_EQ(m_arrived.size(), 1u);
        EXPECT_EQ(m_arrived[0].id, int(row.id));
        EXPECT_EQ(m_arrived[0].code, int(row.code));
    }
}

} // namespace
