// A command the road posts to the frame keeps its code on the way through
// the toolkit's event queue (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdint>
#include <vector>

#include "core/app/KtApp.h"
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

TEST_F(KtWxPostedCommandTest, APostedCommandArrivesWithTheKeysItWasAskedForWith)
{
    const uint32_t ctrl = KtApp::kCommandKeyCtrl, shift = KtApp::kCommandKeyShift;
    struct Row {
        uint32_t id, code, keys;
    };
    for (const Row& row : { Row{ 1828, 3, ctrl }, Row{ 145, 0, shift }, Row{ 1828, 0xFFFF, ctrl | shift },
             Row{ 245, 0, 0 } }) {
        SCOPED_TRACE(row.id);
        m_arrived.clear();
        m_host.PostFrameMessageWithKeys(row.id | (row.code << 16), row.keys);
        Deliver();
        ASSERT_EQ(m_arrived.size(), 1u);
        EXPECT_EQ(m_arrived[0].id, int(row.id));
        EXPECT_EQ(m_arrived[0].code, int(row.code));
        EXPECT_EQ(m_arrived[0].keys, row.keys);
    }
    // The plain post carries none.
    m_arrived.clear();
    m_host.PostFrameMessage(1828 | (3u << 16));
    Deliver();
    ASSERT_EQ(m_arrived.size(), 1u);
    EXPECT_EQ(m_arrived[0].keys, 0u);
}

} // namespace
