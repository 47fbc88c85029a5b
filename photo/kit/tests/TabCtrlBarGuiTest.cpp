// The kit's tabbed pane shows the view of the tab a click chooses and hides
// the others, and its buttons send their command id to their parent when
// clicked; a menu button's reset leaves it as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/tooltip.h>

#include "photo/kit/CLumoraButton.h"
#include "photo/kit/CLumoraTabCtrlBar.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using pictavo::CLumoraButton;
using pictavo::CLumoraTabCtrlBar;

const char* const kTitle = "Pictavo Kit Window";

// A pane that records the tab changes it is told of.
class RecordingBar : public CLumoraTabCtrlBar {
public:
    std::vector<int> changes;

protected:
    void OnTabSelChange(int tab) override
    {
        changes.push_back(tab);
        CLumoraTabCtrlBar::OnTabSelChange(tab);
    }
};

class KitTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PfWxTestStart("pictavo_kit_gui_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        frame = new wxFrame(nullptr, wxID_ANY, kTitle, wxPoint(30, 30), wxSize(600, 400));
        bar = new RecordingBar();
        ASSERT_TRUE(bar->CreateBar(frame, "Kit Pane", wxID_ANY));
        const char* titles[] = {"First", "Second", "Third"};
        for (const char* title : titles) {
            auto* view = new wxPanel(bar, wxID_ANY);
            views.push_back(view);
            ASSERT_TRUE(bar->AddView(title, view));
        }
        frame->Show();
        top = input.WaitForWindow(kTitle);
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return bar->IsShownOnScreen() && input.Geometry(top).width > 0; }));
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        PfWxPump(5);
        // The next test finds its own window by the same title.
        EXPECT_TRUE(input.WaitForWindowGone(kTitle));
    }

    bool TabPoint(int tab, wxPoint& at) { return PfWxTabPoint(input, top, bar->GetTabControl(), bar->TabStripHeight(), tab, at); }

    wxPoint OnTop(const wxWindow* window, const wxPoint& client) { return PfWxPointOnTop(input, top, window, client); }

    PfXInput input;
    PfXWindow top = 0;
    wxFrame* frame = nullptr;
    RecordingBar* bar = nullptr;
    std::vector<wxWindow*> views;
};

TEST_F(KitTest, ClickOnTabShowsItsViewAlone)
{
    EXPECT_EQ(bar->GetActiveView(), views[0]);
    for (int tab : {2, 1, 0}) {
        wxPoint at;
        ASSERT_TRUE(TabPoint(tab, at)) << "tab " << tab;
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return bar->GetActiveView() == views[static_cast<size_t>(tab)]; }))
            << "tab " << tab;
        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i]->IsShown(), static_cast<int>(i) == tab) << "tab " << tab << " view " << i;
        // The view lies under the strip, not over it.
        EXPECT_GE(views[static_cast<size_t>(tab)]->GetPosition().y, bar->TabStripHeight());
    }
    EXPECT_EQ(bar->changes, (std::vector<int>{2, 1, 0}));
}

TEST_F(KitTest, ActivatingAViewInCodeSendsNoChangeNotice)
{
    bar->SetActiveView(views[2]);
    PfWxPump(5);
    EXPECT_EQ(bar->GetTabControl()->GetSelection(), 2);
    EXPECT_TRUE(views[2]->IsShown());
    EXPECT_FALSE(views[0]->IsShown());
    EXPECT_TRUE(bar->changes.empty());
}

TEST_F(KitTest, ButtonClickSendsItsCommandToItsParent)
{
    constexpr int kCommand = 342;
    CLumoraButton button;
    EXPECT_FALSE(button.Exists());
    ASSERT_TRUE(button.Create("Search", wxRect(0, 0, 47, 8), views[0], kCommand));
    EXPECT_FALSE(button.Create("Twice", wxRect(0, 0, 47, 8), views[0], kCommand));
    button.SetTooltip("Search Database");
    const wxSize fit = button.SizeToContent();
    button.MoveWindow(0, 0, fit.GetWidth() - 3, fit.GetHeight() - 6);
    EXPECT_EQ(button.GetTooltip(), "Search Database");
    EXPECT_EQ(button.GetText(), "Search");
    int heard = 0;
    views[0]->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { heard = e.GetId(); });
    // The pointer away from the tabs first: their tooltip would lie over the button.
    ASSERT_TRUE(input.MoveTo(top, 500, 300)) << input.Error();
    PfWxPump(5);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    const wxPoint at = OnTop(button.GetWindow(), wxPoint(fit.GetWidth() / 2 - 2, fit.GetHeight() / 2 - 3));
    // The pointer rests on the button before the press, as a hand's does:
    // the toolkit takes a press as a click only once the button knows the
    // pointer is in it. Tooltips stay off meanwhile: one shown in a display
    // without a window manager may take the press.
    wxToolTip::Enable(false);
    ASSERT_TRUE(input.MoveTo(top, at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        PfWxPump(2);
        return button.GetWindow()->GetScreenRect().Contains(wxGetMousePosition());
    }));
    PfWxPump(5);
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    // A press the display's toolkit lost while the small button was still
    // settling gets a second click, as a hand gives one.
    bool clicked = false;
    for (int attempt = 0; attempt < 2 && !clicked; ++attempt) {
        ASSERT_TRUE(input.Click(top, at.x, at.y)) << input.Error();
        clicked = input.WaitFor([&] { return heard != 0; }, 3000);
    }
    wxToolTip::Enable(true);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(heard, kCommand);
}

TEST_F(KitTest, ButtonWithoutWindowAnswersAsNone)
{
    pictavo::CLumoraMenuButton title;
    title.SetText("Plants");
    title.Enable(true);
    title.ResetButton();
    EXPECT_FALSE(title.Exists());
    EXPECT_EQ(title.GetText(), "");
    EXPECT_FALSE(title.IsEnabled());
    EXPECT_EQ(title.Resets(), 1);
    // A window its parent destroyed leaves the object standing for none.
    ASSERT_TRUE(title.Create("Plants", wxRect(0, 0, 47, 8), views[1], 340));
    title.GetWindow()->Destroy();
    PfWxPump(3);
    EXPECT_FALSE(title.Exists());
}

} // namespace
