// The user-button bar: buttons appended with ids from 961, a 33rd refused,
// every button as wide as the widest label, the bar shown once 400 ms after
// the last of a burst, the descriptions its tips and the application's
// command texts show, the dock kept to the top or the bottom, and a button's
// release or command running its action.
#include "core/bars/KtBar_UserButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppBars.h"
#include "core/app/KtAppUserButtons.h"
#include "core/bars/KtBars.h"
#include "core/bars/tests/KtToolTestApp.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Records what the bar asks of its window and lets no time pass: a started timer fires only when a
// test calls OnTimer itself. Client and screen points are the same here.
class TimerHost : public KtToolPressHost {
public:
    void StartTimer(int id, int ms) override { started.push_back({ id, ms }); }
    void StopTimer(int id) override { stopped.push_back(id); }
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { ++releases; }
    PfPoint ClientToScreen(PfPoint client) override { return client; }
    PfRect ScreenArea(PfPoint) override { return { 0, 0, 1920, 1080 }; }
    void PlacePopAcross(const PfRect&) override {}
    void ShowPopAcross(bool) override {}
    void RepaintPopAcross() override {}
    std::vector<std::pair<int, int>> started;
    std::vector<int> stopped;
    int captures = 0, releases = 0;
};

// Six pixels a character and a 14-pixel font, so that widths are known.
class TestUserButtons : public KtBar_UserButton {
public:
    using KtBar_UserButton::SetDockBarId;
    std::vector<std::string> ran;

protected:
    int LabelWidth(const std::string& label) const override { return 6 * static_cast<int>(label.size()); }
    int FontHeight() const override { return 14; }
    // Replaces the real action with a note of label and action, so the tests can see which button
    // ran without anything being carried out.
    void RunAction(const KtUserButton& button) override { ran.push_back(button.label + "=" + button.action); }
};

class CollectionLayer : public KtAppBarLayer {
public:
    std::shared_ptr<KtBars> NewBars() override { return std::make_shared<KtBars>(); }
};

KtBarWindow* MakeWindow(KtBar&, wxWindow*, uint32_t, int)
{
    // The caller gets a bare pointer, so the windows are kept here until the program ends and
    // outlive every bar of these tests.
    static std::vector<std::unique_ptr<KtTestToolWindow>> owned;
    owned.push_back(std::make_unique<KtTestToolWindow>());
    return owned.back().get();
}

class KtBarUserButtonTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The layer and the window maker are exchanged before the application and the bar are
        // made, and the earlier ones are kept so that TearDown can put them back for other tests.
        m_layerBefore = KtSetAppBarLayer(&layer);
        m_makerBefore = KtSetBarWindowMaker(MakeWindow);
        app = std::make_unique<KtApp>();
        bar = std::make_unique<TestUserButtons>();
        bar->SetPressHost(&host);
        bar->Init("User Buttons");
    }
    void TearDown() override
    {
        // The calls go back first, so the application can no longer reach the bar through them
        // once it is gone. The bar then goes before the application, and the maker and layer
        // return in the reverse order of the set-up.
        KtAppSetUserButtonCalls(m_callsBefore);
        bar.reset();
        app.reset();
        KtSetBarWindowMaker(m_makerBefore);
        KtSetAppBarLayer(m_layerBefore);
        KtUtilTest::TearDown();
    }
    std::string Text(int id, int kind)
    {
        char text[256] = {};
        app->GetCommandString(id, kind, text, sizeof text, nullptr, 0);
        return text;
    }

    CollectionLayer layer;
    TimerHost host;
    std::unique_ptr<KtApp> app;
    std::unique_ptr<TestUserButtons> bar;
    // Read when the fixture is constructed, before any test sets its own calls, so putting them
    // back is right even for tests that change nothing.
    KtAppUserButtonCalls m_callsBefore = KtAppGetUserButtonCalls();

private:
    KtAppBarLayer* m_layerBefore = nullptr;
    KtBarWindowMaker m_makerBefore = nullptr;
};

TEST_F(KtBarUserButtonTest, ButtonsTakeTheIdsFrom961AndAThirtyThirdIsRefused)
{
    EXPECT_TRUE(bar->IsUserButton());
    EXPECT_FALSE(bar->AllowToolbarEdit());
    EXPECT_STREQ(bar->GetSection(), "UserButton_0");
    // Each button becomes a set of its own with one tool, its id being 961 plus its index, so the
    // last of the 32 has 992.
    for (int i = 0; i < kUserButtonMax; ++i)
        ASSERT_TRUE(bar->ButtonAdd(0, ("B" + std::to_string(i)).c_str(), "FileOpen")) << i;
    EXPECT_FALSE(bar->ButtonAdd(0, "One too many", "FileOpen"));
    ASSERT_EQ(bar->Buttons().size(), 32u);
    const std::vector<KtToolSet>& sets = bar->GetToolBarPtr()->sets;
    ASSERT_EQ(sets.size(), 32u);
    EXPECT_EQ(sets[0].tools[0].id, 961);
    EXPECT_EQ(sets[31].tools[0].id, 992);
    // Init empties the bar.
    bar->Init("Again");
    EXPECT_TRUE(bar->Buttons().empty());
    EXPECT_TRUE(bar->GetToolBarPtr()->sets.empty());
    EXPECT_EQ(bar->GetName(), "Again");
}

TEST_F(KtBarUserButtonTest, AWideLabelWidensEveryButtonAndANarrowOneLeavesTheWidth)
{
    // 22 at least, plus 2: the height; a button is at least as wide.
    EXPECT_EQ(bar->GetButtonHeightPx(), 24);
    bar->ButtonAdd(0, "Ab", "FileOpen");
    EXPECT_EQ(bar->GetButtonWidthPx(), 24) << "2 x 6 + 8 is narrower than the height";
    bar->ButtonAdd(0, "A long label", "FileOpen");
    // 12 characters of 6 pixels and 8 around them make 80. The width only grows: "Short" alone
    // would need 38, yet all buttons stay at 80.
    EXPECT_EQ(bar->GetButtonWidthPx(), 6 * 12 + 8);
    bar->ButtonAdd(0, "Short", "FileOpen");
    EXPECT_EQ(bar->GetButtonWidthPx(), 6 * 12 + 8);
}

TEST_F(KtBarUserButtonTest, ABurstOfThreeShowsTheBarOnce400msAfterTheLast)
{
    // Hidden first, so that the bar being visible at the end can come only from the timer.
    bar->ShowHide(false, 0);
    for (const char* label : { "One", "Two", "Three" })
        bar->ButtonAdd(1, label, "Beep()");
    // Each addition starts the timer again.
    ASSERT_EQ(host.started.size(), 3u);
    for (const auto& start : host.started)
        EXPECT_EQ(start, std::make_pair(kUserButtonShowTimer, kUserButtonShowDelay));
    EXPECT_FALSE(bar->IsVisible()) << "not before the timer";
    EXPECT_TRUE(bar->ShowPending());
    // Called by hand in place of the 400 ms. One call has to be enough for all three additions,
    // since they share one timer id.
    bar->OnTimer(kUserButtonShowTimer);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(bar->ShowPending());
    EXPECT_EQ(host.stopped.back(), kUserButtonShowTimer) << "the timer stops when it fires";
}

TEST_F(KtBarUserButtonTest, DescriptionsNameTheKindWithTheActionOnOneLine)
{
    bar->ButtonAdd(0, "Open", "FileOpen");
    bar->ButtonAdd(2, "Menu", "Open|FileOpen|");
    bar->ButtonAdd(1, "Two lines", "Beep()\nBeep()");
    // Kind 5 is none of the three with a name, so the text has no prefix. The tab in it turns into
    // a space, just as the line break in the macro does.
    bar->ButtonAdd(5, "Odd", "as\tit is");
    // The action as the one-line preview shows it, with its ellipsis.
    EXPECT_EQ(bar->ButtonLookup(961), "Command: FileOpen...");
    EXPECT_EQ(bar->ButtonLookup(962), "Popup menu: Open|FileOpen|...");
    EXPECT_EQ(bar->ButtonLookup(963), "Macro: Beep() Beep()...");
    EXPECT_EQ(bar->ButtonLookup(964), "as it is...");
    EXPECT_EQ(bar->ButtonLookup(965), "") << "no such button";
    EXPECT_EQ(bar->ButtonLookup(960), "");
    // A long action is shown shortened.
    bar->ButtonAdd(1, "Long", std::string(300, 'm').c_str());
    const std::string shown = bar->ButtonLookup(965);
    EXPECT_EQ(shown.rfind("Macro: mmm", 0), 0u);
    EXPECT_LT(shown.size(), 80u);
}

TEST_F(KtBarUserButtonTest, LabelsLoseControlCharactersAndLongTextsAreCut)
{
    // The literal is split so that the C is not read as a third hex digit of the escape before it.
    bar->ButtonAdd(0, "A\tB\x01" "C", "FileOpen");
    EXPECT_EQ(bar->Buttons()[0].label, "A B C");
    const std::string longLabel(400, 'x');
    std::string longAction;
    for (int i = 0; i < 200; ++i)
        longAction += "\xC3\xA9"; // two bytes a character
    bar->ButtonAdd(0, longLabel.c_str(), longAction.c_str());
    EXPECT_EQ(bar->Buttons()[1].label.size(), kUserButtonTextChars);
    // 200 characters are 400 bytes here. As nothing was cut, the limit counts characters and not
    // bytes.
    EXPECT_EQ(bar->Buttons()[1].action, longAction) << "200 characters are kept";
    longAction += longAction;
    bar->ButtonAdd(0, "L", longAction.c_str());
    // 400 characters are over the limit. The cut leaves whole characters of two bytes each, hence
    // twice the limit in bytes.
    EXPECT_EQ(bar->Buttons()[2].action.size(), 2 * kUserButtonTextChars) << "cut at a character boundary";
    bar->ButtonAdd(0, nullptr, nullptr);
    EXPECT_EQ(bar->Buttons()[3].label, "");
}

TEST_F(KtBarUserButtonTest, TheBarStartsHiddenAndDocksAtTheTopOrTheBottomOnly)
{
    EXPECT_FALSE(bar->ReadDisplay());
    EXPECT_FALSE(bar->IsVisible());
    bar->SetDockBarId(kBarDockLeft);
    bar->ReadPosition();
    EXPECT_EQ(bar->GetDockBarId(), kBarDockTop);
    // A floating dock is corrected to the top as well, not only a wrong side. The correction
    // happens in ReadPosition; SetDockBarId itself takes any value.
    bar->SetDockBarId(-kBarDockRight); // floating
    bar->ReadPosition();
    EXPECT_EQ(bar->GetDockBarId(), kBarDockTop);
    bar->SetDockBarId(kBarDockBottom);
    bar->ReadPosition();
    EXPECT_EQ(bar->GetDockBarId(), kBarDockBottom);
}

TEST_F(KtBarUserButtonTest, ACommandOfAButtonRunsItsActionAndOthersGoToTheToolBox)
{
    bar->ButtonAdd(0, "Open", "FileOpen");
    bar->ButtonAdd(1, "Beep", "Beep()");
    // 962 - 961 is 1, the second button. An id past the last button must run no action.
    EXPECT_TRUE(bar->OnCommand(962, 0));
    ASSERT_EQ(bar->ran.size(), 1u);
    EXPECT_EQ(bar->ran[0], "Beep=Beep()");
    bar->OnCommand(963, 0);
    EXPECT_EQ(bar->ran.size(), 1u) << "no third button";
}

TEST_F(KtBarUserButtonTest, ReleasedOverTheSameButtonItRunsAndElsewhereNot)
{
    bar->ButtonAdd(0, "Open", "FileOpen");
    bar->ButtonAdd(0, "Save", "FileSave");
    bar->SetClientSize(400, 30);
    PfRect first, second;
    ASSERT_TRUE(bar->GetButtonRect(0, first));
    ASSERT_TRUE(bar->GetButtonRect(1, second));
    const PfPoint overFirst{ first.x + 3, first.y + 3 };
    const PfPoint overSecond{ second.x + 3, second.y + 3 };
    EXPECT_TRUE(bar->OnButtonPressed(0, overFirst));
    EXPECT_EQ(host.captures, 1);
    bar->OnButtonReleased(0, overFirst);
    ASSERT_EQ(bar->ran.size(), 1u);
    EXPECT_EQ(bar->ran[0], "Open=FileOpen");
    bar->OnButtonPressed(0, overFirst);
    bar->OnButtonReleased(1, overSecond);
    EXPECT_EQ(bar->ran.size(), 1u) << "released over another button";
    // Two presses, two releases of the mouse: the capture is given up even when the pointer has
    // left the pressed button, or the bar would go on holding the mouse.
    EXPECT_EQ(host.releases, 2);
}

TEST_F(KtBarUserButtonTest, TheApplicationsTipOfAUserButtonIsItsDescription)
{
    // CAD_UserButtonString and CAD_UserButtonAdd are given no bar; they find it through this slot.
    // That is why they answer 0 and false once the bar is unregistered below.
    ASSERT_EQ(app->GetBars()->Register(bar.get(), kBarSlotUserButton), kBarSlotUserButton);
    bar->ButtonAdd(0, "Open", "FileOpen");
    bar->ButtonAdd(0, "Save", "FileSave");
    bar->ButtonAdd(1, "Two lines", "Beep()\nBeep()");
    KtAppSetUserButtonCalls({ &CAD_UserButtonString, nullptr });
    EXPECT_EQ(Text(963, 3), "Macro: Beep() Beep()...");
    EXPECT_EQ(Text(961, 3), "Command: FileOpen...");
    EXPECT_EQ(Text(964, 3), "");
    char text[16] = {};
    // The 16 bytes hold 15 characters and the closing zero, so the text becomes "Command: FileOp".
    // The result is the number of characters written, not the full length.
    EXPECT_EQ(CAD_UserButtonString(961, text, sizeof text), 15) << "cut to the buffer";
    EXPECT_TRUE(CAD_UserButtonAdd(0, "Four", "FileOpen"));
    EXPECT_EQ(bar->Buttons().size(), 4u);
    app->GetBars()->Unregister(kBarSlotUserButton, bar.get());
    EXPECT_EQ(CAD_UserButtonString(961, text, sizeof text), 0) << "no bar, no text";
    EXPECT_FALSE(CAD_UserButtonAdd(0, "Five", "FileOpen"));
}

} // namespace
