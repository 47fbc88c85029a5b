// The zoom level on the Standard bars: its control is not built yet, so the
// bar shows a button of its drawn zoom picture instead, greyed, whose tip
// says so; pressed, it posts nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/tests/KtToolTestApp.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kZoomLevel = 3538;
constexpr int kUndo = 299;
constexpr int kUserCommandFace = 100;

// The application as the programs have it, apart from where its posts go.
class PostsApp : public KtApp {
public:
    void PostCommand(int id, int, int) override { posted.push_back(id); }
    std::vector<int> posted;
};

KtBarWindow* MakeWindow(KtBar&, wxWindow*, uint32_t, int)
{
    static std::vector<std::unique_ptr<KtTestToolWindow>> owned;
    owned.push_back(std::make_unique<KtTestToolWindow>());
    return owned.back().get();
}

class KtBarZoomLevelTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        app = std::make_unique<PostsApp>();
        m_oldMaker = KtSetBarWindowMaker(MakeWindow);
    }
    void TearDown() override
    {
        KtSetBarWindowMaker(m_oldMaker);
        app.reset();
        KtUtilTest::TearDown();
    }
    std::string Text(int id, int kind)
    {
        char text[256] = {};
        app->GetCommandString(id, kind, text, sizeof text, nullptr, 0);
        return text;
    }

    std::unique_ptr<PostsApp> app;

private:
    KtBarWindowMaker m_oldMaker = nullptr;
};

TEST_F(KtBarZoomLevelTest, ResolvesToAGreyedButtonOfItsZoomPictureWhoseTipSaysItIsNotBuiltYet)
{
    // No folder makes its class, and it is no command.
    EXPECT_EQ(app->GetControlObject(kZoomLevel), nullptr);
    EXPECT_TRUE(KtApp::IsControlNotBuilt(kZoomLevel));
    // The undo command beside it, the divider, and a control whose class
    // no folder of this test makes either: only the zoom level waits.
    EXPECT_FALSE(KtApp::IsControlNotBuilt(kUndo));
    EXPECT_FALSE(KtApp::IsControlNotBuilt(2345));
    EXPECT_FALSE(KtApp::IsControlNotBuilt(2332));
    EXPECT_EQ(Text(2332, 3), "Arc Angle");

    KtBar_Tool bar("Standard", 21, nullptr);
    const KtToolBarDef def[] = { { kUndo, 0, 0, 0 }, { kZoomLevel, 1, 0, kToolControl }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    const std::vector<KtToolSet>& sets = bar.GetToolBarPtr()->sets;
    // Greyed as soon as the bar is filled, before any update of its state.
    ASSERT_EQ(sets.size(), 2u);
    ASSERT_EQ(sets[1].tools.size(), 1u);
    EXPECT_TRUE(sets[1].tools[0].flags & kToolDisabled) << "greyed from the start";
    bar.UpdateState(0);
    ASSERT_EQ(sets.size(), 2u);
    const KtToolSet& zoom = sets[1];
    EXPECT_FALSE(zoom.IsControl()) << "a plain button";
    ASSERT_EQ(zoom.tools.size(), 1u);
    const KtTool& button = zoom.tools[0];
    EXPECT_EQ(button.id, kZoomLevel);
    EXPECT_TRUE(button.flags & kToolDisabled) << "greyed";
    // Its own drawn picture at one of the bar's sizes, not the user
    // commands' plain face.
    ASSERT_NE(button.image, nullptr);
    bool own = false, plain = false;
    for (int code : { 0, 2, 3, 5 }) {
        const auto picture = app->GetButtonBitmap(kZoomLevel, code);
        const auto face = app->GetButtonBitmap(kUserCommandFace, code);
        own = own || (picture && *picture == *button.image);
        plain = plain || (face && *face == *button.image);
    }
    EXPECT_TRUE(own);
    EXPECT_FALSE(plain);

    // The tip the bar shows for the button, and the reason it is greyed.
    EXPECT_EQ(Text(kZoomLevel, 3), "Zoom Level (not built yet)");
    EXPECT_EQ(app->IsCommandDisabled(kZoomLevel, 5), 1);
    EXPECT_STREQ(app->DisabledReason(), "it is not built yet");
    // The undo button is no control and keeps its own tip.
    EXPECT_EQ(Text(kUndo, 3), "Undo");

    // Pressed and released over it: nothing is posted.
    bar.SetClientSize(200, 40);
    PfRect rect;
    ASSERT_TRUE(bar.GetButtonRect(1, rect));
    const PfPoint over{ rect.x + 5, rect.y + 5 };
    bar.OnLButtonDown(over);
    bar.OnMouseMove(over);
    bar.OnLButtonUp(over);
    EXPECT_TRUE(app->posted.empty());
}

} // namespace
