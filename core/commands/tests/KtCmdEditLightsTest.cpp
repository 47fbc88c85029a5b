// The light command: what it puts on the edit bar, and that it does not
// start without a bar or when the bar refuses its controls.
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmd_EditLights.h"
#include "core/commands/tests/KtCmdTestSupport.h"

namespace {

using LightBar = KtRecordingEditBar<>;

using KtCmdEditLightsTest = KtCmdTest;
using Calls = std::vector<std::string>;

TEST_F(KtCmdEditLightsTest, TheFactoryMakesItByItsClassName)
{
    const KtCmdCreator create = KtFindCommandClass("KtCmd_EditLights");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    EXPECT_NE(dynamic_cast<KtCmd_EditLights*>(made.get()), nullptr);
}

TEST_F(KtCmdEditLightsTest, ItFillsTheBarWithTheLightControlsInOrder)
{
    LightBar bar;
    host.editBar = &bar;
    KtCmd_EditLights cmd;
    EXPECT_EQ(cmd.Init(0, 0), 1);
    EXPECT_EQ(cmd.GetCursorId(), 32);
    EXPECT_EQ(bar.calls, (Calls{"begin 1728", "3340 0", "2345 0", "3344 128", "3342 0", "3341 0", "3345 0", "end"}));
    cmd.End(0, 0);
}

TEST_F(KtCmdEditLightsTest, ARefusedSetOrNoBarKeepsTheCommandFromStarting)
{
    {
        LightBar bar;
        bar.open = false;
        host.editBar = &bar;
        KtCmd_EditLights cmd;
        EXPECT_EQ(cmd.Init(0, 0), 0);
        EXPECT_EQ(bar.calls, (Calls{"begin 1728"}));
        // The cursor is set before the bar is asked.
        EXPECT_EQ(cmd.GetCursorId(), 32);
    }
    {
        LightBar bar;
        bar.ends = false;
        host.editBar = &bar;
        KtCmd_EditLights cmd;
        EXPECT_EQ(cmd.Init(0, 0), 0);
        EXPECT_EQ(bar.calls.back(), "end");
    }
    host.editBar = nullptr;
    KtCmd_EditLights cmd;
    EXPECT_EQ(cmd.Init(0, 0), 0);
}

} // namespace
