// The zoom level on the Standard bars: a class makes its field, which is no
// greyed stand-in and carries the command's own tip; without a view the
// field is greyed and empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/tests/KtToolTestApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/entities/KtCtlData.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr int kZoomLevel = 3538;
constexpr int kUndo = 299;

// The application as the programs have it, apart from where its posts go.
class PostsApp : public KtApp {
public:
    void PostCommand(int id, int, int) override { posted.push_back(id); }
    std::vector<int> posted;
};

// No view is active.
class NoViewHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return nullptr; }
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
        m_oldHost = KtSetCmdHost(&host);
    }
    void TearDown() override
    {
        KtSetCmdHost(m_oldHost);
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
    NoViewHost host;

private:
    KtBarWindowMaker m_oldMaker = nullptr;
    KtCmdHost* m_oldHost = nullptr;
};

TEST_F(KtBarZoomLevelTest, TheStandardBarHostsTheZoomFieldWithItsOwnTip)
{
    // A class makes it now: it no longer waits as a greyed button.
    const std::unique_ptr<KtCtl> made(app->GetControlObject(kZoomLevel));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetControlId(), kZoomLevel);
    EXPECT_FALSE(KtApp::IsControlNotBuilt(kZoomLevel));
    EXPECT_FALSE(KtApp::IsControlNotBuilt(kUndo));

    KtBar_Tool bar("Standard", 21, nullptr);
    const KtToolBarDef def[] = { { kUndo, 0, 0, 0 }, { kZoomLevel, 1, 0, kToolControl }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    const std::vector<KtToolSet>& sets = bar.GetToolBarPtr()->sets;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_FALSE(sets[0].IsControl()) << "the undo button stays a button";
    // This bar has no window for the field to live in, so its set keeps the
    // field's picture; it is no longer greyed as a control still to come.
    ASSERT_EQ(sets[1].tools.size(), 1u);
    EXPECT_EQ(sets[1].tools[0].id, kZoomLevel);
    EXPECT_FALSE(sets[1].tools[0].flags & kToolDisabled) << "not greyed";

    // The tips are the commands' own: nothing says "not built yet".
    EXPECT_EQ(Text(kZoomLevel, 3), "Zoom Level");
    EXPECT_EQ(Text(kUndo, 3), "Undo");
    EXPECT_EQ(app->IsCommandDisabled(kZoomLevel, 5), 0);
}

TEST_F(KtBarZoomLevelTest, WithoutAViewTheFieldIsGreyedAndEmpty)
{
    std::unique_ptr<KtCtl> made(app->GetControlObject(kZoomLevel));
    auto* field = dynamic_cast<KtCtlData*>(made.get());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->Init());
    field->UpdateState();
    EXPECT_EQ(field->GetString(), "");
    EXPECT_FALSE(field->IsEnabled());
}

} // namespace
