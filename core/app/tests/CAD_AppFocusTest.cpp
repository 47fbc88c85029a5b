// The keyboard focus given back to the active window.
#include <gtest/gtest.h>

#include "core/app/CAD_AppFocus.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

PfWindow* Window(int n)
{
    static char windows[5];
    return reinterpret_cast<PfWindow*>(&windows[n]);
}
PfWindow* const kMain = Window(0);
PfWindow* const kTool = Window(1);
PfWindow* const kView = Window(2);
PfWindow* const kInPlace = Window(3);
PfWindow* const kElse = Window(4);

struct FocusHost : KtAppRoadHost {
    bool HasActiveView() override { return view; }
    PfWindow* ActiveToolWindow() override { return tool; }
    PfWindow* ActiveViewWindow() override { return view ? kView : nullptr; }
    PfWindow* ActiveInPlaceWindow() override { return inPlace; }
    bool view = false;
    PfWindow* tool = nullptr;
    PfWindow* inPlace = nullptr;
};

struct FocusStack : KtCmdStackOps {
    bool IsBusy() override { return busy; }
    bool busy = false;
};

struct FocusCase {
    const char* name;
    bool host;
    PfWindow* tool;
    bool view;
    PfWindow* inPlace;
    bool busy;
    bool closing;
    PfWindow* focusedBefore;
    PfWindow* given; // null: nothing given the focus
};

class CadRestoreFocus : public ::testing::TestWithParam<FocusCase> {};

TEST_P(CadRestoreFocus, GoesToTheActiveWindow)
{
    const FocusCase& c = GetParam();
    PfTestUi ui;
    ui.focus = c.focusedBefore;
    KtApp app;
    ASSERT_EQ(KtGetApp(), &app);
    FocusHost host;
    FocusStack stack;
    host.tool = c.tool;
    host.view = c.view;
    host.inPlace = c.inPlace;
    stack.busy = c.busy;
    if (c.host)
        app.SetRoad(&stack, &host);
    app.m_pMainWnd = kMain;
    app.m_closingAll = c.closing;

    CAD_AppRestoreFocus();

    if (c.given) {
        ASSERT_EQ(ui.focusGiven.size(), 1u);
        EXPECT_EQ(ui.focusGiven[0], c.given);
        EXPECT_EQ(ui.focus, c.given);
    } else {
        EXPECT_TRUE(ui.focusGiven.empty());
        EXPECT_EQ(ui.focus, c.focusedBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CadRestoreFocus,
    ::testing::Values(
        FocusCase{ "ToolWindowFirst", true, kTool, true, kInPlace, true, false, kElse, kTool },
        FocusCase{ "InPlaceItemOfTheView", true, nullptr, true, kInPlace, true, false, kElse, kInPlace },
        FocusCase{ "BusyStackKeepsIt", true, nullptr, true, nullptr, true, false, kElse, nullptr },
        FocusCase{ "ViewWindow", true, nullptr, true, nullptr, false, false, kElse, kView },
        FocusCase{ "ViewHasItAlready", true, nullptr, true, nullptr, false, false, kView, nullptr },
        FocusCase{ "MainWindowWithoutView", true, nullptr, false, nullptr, true, false, kElse, kMain },
        FocusCase{ "MainHasItAlready", true, nullptr, false, nullptr, false, false, kMain, nullptr },
        FocusCase{ "ClosingEverything", true, nullptr, false, nullptr, false, true, kElse, nullptr },
        FocusCase{ "NoLayersAboveYet", false, kTool, true, kInPlace, false, false, nullptr, kMain }),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST(CadRestoreFocusAlone, DoesNothingWithoutAnApplication)
{
    PfTestUi ui;
    ASSERT_EQ(KtGetApp(), nullptr);
    CAD_AppRestoreFocus();
    EXPECT_TRUE(ui.focusGiven.empty());
}

} // namespace
