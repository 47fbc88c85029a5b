// The solid page on the display, as a person uses it: its swatches shown in
// a frame, a real click on one makes that colour the drawing's current solid
// fill, and the fill button stays greyed while its command is.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <memory>
#include <set>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/controls/KtList_Palette.h"
#include "core/controls/KtSolidPage.h"
#include "core/controls/tests/KtFillPagesFixture.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/tables/KtTblDrawing.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_controls_gui_tests"));

class SolidPageGui : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_app = std::make_unique<KtFillPagesApp>();
        m_app->disabled = {kCmdSolidFill};
        m_before = KtSetAppCommands(m_app.get());
        m_target.drawing = m_dwg.get();
        m_beforeTarget = KtAppSetCurrentTarget(&m_target);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Solid page harness", wxPoint(100, 80), wxSize(260, 420));
        m_page = std::make_unique<KtSolidPage>();
        ASSERT_EQ(m_page->Create(m_frame), 1);
        m_frame->Show();
        const wxSize client = m_frame->GetClientSize();
        m_page->UpdateDrawing(m_dwg.get());
        m_page->SizeControls(client.x, client.y);
        m_page->ShowPage(true);
        m_input.SetPump([] { wxTheApp->Yield(true); });
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        m_page.reset();
        KtAppSetCurrentTarget(m_beforeTarget);
        KtSetAppCommands(m_before);
        m_app.reset();
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }

    std::unique_ptr<KtDwg> m_dwg;
    std::unique_ptr<KtFillPagesApp> m_app;
    KtAppCommands* m_before = nullptr;
    KtFillPagesTarget m_target;
    KtAppCurrentTarget* m_beforeTarget = nullptr;
    wxFrame* m_frame = nullptr;
    std::unique_ptr<KtSolidPage> m_page;
    PfXInput m_input;
};

TEST_F(SolidPageGui, AClickOnASwatchMakesItTheFillColourAndTheFillButtonIsGreyed)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    const PfXWindow frame = m_input.WaitForWindow("Solid page harness");
    ASSERT_NE(frame, 0u) << m_input.Error();
    ASSERT_TRUE(m_input.WaitUncovered(frame)) << m_input.Error();
    KtList_Palette& list = m_page->Palette();
    ASSERT_NE(list.GetWxWindow(), nullptr);
    ASSERT_GT(list.GetCount(), 6);
    const int item = 6;
    const int colour = list.GetItemData(item);
    ASSERT_NE(m_dwg->FillColor(), colour);

    // The swatch's centre on the screen: the list's client lies inside its edge.
    const int edge = (list.WindowRect().Width() - list.ClientWidth()) / 2;
    const CRect cell = list.ItemRect(item);
    const wxPoint at = list.GetWxWindow()->ClientToScreen(
        wxPoint(edge + (cell.left + cell.right) / 2, edge + (cell.top + cell.bottom) / 2));
    const PfXRect fg = m_input.Geometry(frame);
    ASSERT_TRUE(m_input.Click(frame, at.x - fg.x, at.y - fg.y)) << m_input.Error();
    EXPECT_TRUE(m_input.WaitFor([&] { return m_dwg->FillColor() == colour; }, 10000))
        << "the drawing's fill colour is " << m_dwg->FillColor() << ", not " << colour;
    EXPECT_EQ(list.GetCurSel(), item);
    EXPECT_EQ(m_dwg->PatternMethod(), 1);

    // The fill command is not available: its button is greyed; the options
    // button is not.
    ASSERT_NE(m_page->FillButton().GetWxWindow(), nullptr);
    EXPECT_FALSE(m_page->FillButton().GetWxWindow()->IsEnabled());
    EXPECT_TRUE(m_page->FillButton().GetWxWindow()->IsShown());
    ASSERT_NE(m_page->OptionsButton().GetWxWindow(), nullptr);
    EXPECT_TRUE(m_page->OptionsButton().GetWxWindow()->IsEnabled());
    EXPECT_TRUE(m_app->sent.empty()); // a click starts no command
    // The picture shows the clicked swatch framed once the list repainted.
    list.GetWxWindow()->Update();
    EXPECT_TRUE(m_input.Sync(frame)) << m_input.Error();
    EXPECT_TRUE(m_input.KeepScreenshot(frame, "solid-page-swatch-clicked.png")) << m_input.Error();
}

} // namespace

namespace {

// The page may go before the frame that holds its windows: its list takes
// its window with it, and the frame closes cleanly afterwards.
TEST_F(SolidPageGui, ThePageGoesBeforeItsFrame)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    ASSERT_NE(m_input.WaitForWindow("Solid page harness"), 0u) << m_input.Error();
    wxWindow* list = m_page->Palette().GetWxWindow();
    ASSERT_NE(list, nullptr);
    const int id = list->GetId();
    m_page.reset();
    wxTheApp->Yield(true);
    EXPECT_EQ(m_frame->FindWindow(id), nullptr);
}

} // namespace

namespace {

// A page gone while its frame stays takes its buttons with it: a real click
// where the options button stood reaches no freed control and sends nothing
// (the button's click handler is bound to the page's control).
TEST_F(SolidPageGui, AClickWhereAGonePagesButtonStoodSendsNothing)
{
    ASSERT_TRUE(m_input.Ok()) << m_input.Error();
    const PfXWindow frame = m_input.WaitForWindow("Solid page harness");
    ASSERT_NE(frame, 0u) << m_input.Error();
    ASSERT_TRUE(m_input.WaitUncovered(frame)) << m_input.Error();
    wxWindow* button = m_page->OptionsButton().GetWxWindow();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsShown());
    ASSERT_TRUE(button->IsEnabled());
    const int id = button->GetId();
    const wxPoint at = button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));

    // The click reaches the button while its page lives.
    const PfXRect fg = m_input.Geometry(frame);
    ASSERT_TRUE(m_input.Click(frame, at.x - fg.x, at.y - fg.y)) << m_input.Error();
    ASSERT_TRUE(m_input.WaitFor([&] { return !m_app->sent.empty(); }, 10000)) << "the options button sent nothing";
    m_app->sent.clear();

    m_page.reset();
    wxTheApp->Yield(true);
    EXPECT_EQ(m_frame->FindWindow(id), nullptr);
    // Nothing stands at the point now: the frame itself takes the press.
    bool framePressed = false;
    m_frame->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        framePressed = true;
        event.Skip();
    });
    ASSERT_TRUE(m_input.Click(frame, at.x - fg.x, at.y - fg.y)) << m_input.Error();
    EXPECT_TRUE(m_input.WaitFor([&] { return framePressed; }, 10000)) << "the press did not reach the frame";
    wxTheApp->Yield(true);
    EXPECT_TRUE(m_app->sent.empty());
}

// The frame may go first: the page's controls forget the windows the
// toolkit destroyed with it and the page goes cleanly afterwards.
TEST_F(SolidPageGui, TheFrameGoesBeforeThePage)
{
    ASSERT_NE(m_input.WaitForWindow("Solid page harness"), 0u) << m_input.Error();
    ASSERT_NE(m_page->OptionsButton().GetWxWindow(), nullptr);
    ASSERT_NE(m_page->Palette().GetWxWindow(), nullptr);
    m_frame->Destroy();
    m_frame = nullptr;
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
    EXPECT_EQ(m_page->OptionsButton().GetWxWindow(), nullptr);
    EXPECT_EQ(m_page->FillButton().GetWxWindow(), nullptr);
    EXPECT_EQ(m_page->Palette().GetWxWindow(), nullptr);
    m_page.reset();
}

} // namespace
