// The end-session query asks a window's children in turn and stops at the
// first that refuses; rectangles convert between a window's client
// coordinates and the screen (the toolkit on a display, no person's input).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "core/views/CAD_Window.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

// The frame has three child panels and an owned dialog. Each handler writes its number to m_asked
// before it decides to refuse, so the vector gives the order of asking and includes the window
// that refused.
class CAD_WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(wxTheApp, nullptr);
        m_frame = new wxFrame(nullptr, wxID_ANY, "End session", wxPoint(40, 40), wxSize(300, 200));
        for (int n = 0; n < 3; ++n) {
            m_panels[n] = new wxPanel(m_frame, wxID_ANY, wxPoint(10 + 90 * n, 20), wxSize(80, 60));
            // n is captured by value because the handler runs long after the loop has ended; by
            // reference, the panels would lose their own numbers.
            m_panels[n]->Bind(KT_EVT_QUERY_END_SESSION, [this, n](KtQueryEndSessionEvent& event) {
                m_asked.push_back(n);
                if (m_refusing == n)
                    event.Refuse();
            });
        }
        // A dialog the frame owns: a top-level window, never asked.
        m_owned = new wxDialog(m_frame, wxID_ANY, "Owned");
        m_owned->Bind(KT_EVT_QUERY_END_SESSION, [this](KtQueryEndSessionEvent& event) {
            // 9 lies outside the panel numbers 0 to 2, so a query that reached the dialog would
            // show in m_asked, and its refusal would also turn the answer to 0.
            m_asked.push_back(9);
            event.Refuse();
        });
        m_frame->Show();
        PfWxPump(50);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PfWxPump(20);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panels[3] = {};
    wxDialog* m_owned = nullptr;
    std::vector<int> m_asked;
    // -1 matches no panel, so all three consent until a test picks one.
    int m_refusing = -1;
};

TEST_F(CAD_WindowTest, EveryChildConsentsAndTheOwnedDialogIsNotAsked)
{
    EXPECT_EQ(CAD_QueryEndSessionChildren(m_frame, nullptr), 1);
    EXPECT_EQ(m_asked, (std::vector<int>{ 0, 1, 2 }));
}

TEST_F(CAD_WindowTest, TheFirstRefusalStopsTheQuery)
{
    m_refusing = 1;
    EXPECT_EQ(CAD_QueryEndSessionChildren(m_frame, nullptr), 0);
    EXPECT_EQ(m_asked, (std::vector<int>{ 0, 1 }));
}

TEST_F(CAD_WindowTest, TheSkippedWindowIsNotAsked)
{
    m_refusing = 1;
    // Panel 1 is set to refuse, so the answer 1 proves it was passed over, and the 2 in m_asked
    // proves the walk went on behind it.
    EXPECT_EQ(CAD_QueryEndSessionChildren(m_frame, m_panels[1]), 1);
    EXPECT_EQ(m_asked, (std::vector<int>{ 0, 2 }));
}

TEST_F(CAD_WindowTest, NoParentMayClose)
{
    EXPECT_EQ(CAD_QueryEndSessionChildren(nullptr, nullptr), 1);
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(CAD_WindowTest, RectanglesMoveByTheClientAreasScreenOrigin)
{
    wxPanel* panel = m_panels[2];
    // The origin is read from the window, not worked out from (40, 40), because borders and the
    // window manager shift the client area.
    const wxPoint origin = panel->ClientToScreen(wxPoint(0, 0));
    PfRect rect{ 5, 7, 30, 20 };
    CAD_ClientToScreenRect(panel, rect);
    EXPECT_EQ(rect, (PfRect{ origin.x + 5, origin.y + 7, 30, 20 }));
    CAD_ScreenToClientRect(panel, rect);
    EXPECT_EQ(rect, (PfRect{ 5, 7, 30, 20 }));
    PfRect none{ 1, 2, 3, 4 };
    CAD_ClientToScreenRect(nullptr, none);
    EXPECT_EQ(none, (PfRect{ 1, 2, 3, 4 }));
    // A rectangle at the end of the range keeps to it.
    PfRect far{ 0x7FFFFFF0, 0, 0x7FFFFFF0, 10 };
    CAD_ScreenToClientRect(panel, far);
    // Left edge plus width would be 0xFFFFFFE0, beyond a signed 32-bit int; the test asks only
    // that the width does not turn negative.
    EXPECT_GE(far.width, 0);
}

TEST_F(CAD_WindowTest, TheClassCursorIsTheWindowsOwn)
{
    const wxCursor hand(wxCURSOR_HAND);
    m_panels[0]->SetCursor(hand);
    EXPECT_TRUE(CAD_GetClassCursor(m_panels[0]).IsSameAs(hand));
    EXPECT_FALSE(CAD_GetClassCursor(nullptr).IsOk());
}

} // namespace
