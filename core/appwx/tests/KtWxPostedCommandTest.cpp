// A command the road posts to the frame keeps its code on the way through
// the toolkit's event queue (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdint>
#include <vector>

#include "core/appwx/KtAppWx.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_appwx_display_tests"));

struct Arrived {
    int id = 0;
    int code = -1;
};

class KtWxPostedCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(wxTheApp, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Posted commands", wxDefaultPosition, wxSize(200, 150));
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            m_arrived.push_back({ event.GetId(), KtWxPostedCode(event) });
        });
        m_host.SetFrame(m_frame);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->Yield();
    }
    void Deliver()
    {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield();
    }

    KtWxFrameHost m_host;
    wxFrame* m_frame = nullptr;
    std::vector<Arrived> m_arrived;
};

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
