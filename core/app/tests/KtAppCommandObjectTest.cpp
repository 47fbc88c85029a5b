// The command object factory: a new object of the table's class for each
// call, through the classes the command folders registered; null otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "core/app/KtCmdRegistry.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

template <const char* Name>
class KtTestCmd : public KtCmd {
public:
    const char* ClassName() const override { return Name; }
};
constexpr char kTrimBool[] = "KtCmd_TrimBool";
constexpr char kSet3DView[] = "KtCmd_Set3DView";
constexpr char kPanZoom[] = "KtCmd_ViewDynamicPanZoom";
constexpr char kSegmentMove[] = "KtCmd_SegmentMove";

class KtAppObjectTest : public KtAppCommandTest {
protected:
    void SetUp() override
    {
        KtAppCommandTest::SetUp();
        KtRegisterCommandClass(kTrimBool, [] { return static_cast<KtCmd*>(new KtTestCmd<kTrimBool>); });
        KtRegisterCommandClass(kSet3DView, [] { return static_cast<KtCmd*>(new KtTestCmd<kSet3DView>); });
        KtRegisterCommandClass(kPanZoom, [] { return static_cast<KtCmd*>(new KtTestCmd<kPanZoom>); });
        KtRegisterCommandClass(kSegmentMove, [] { return static_cast<KtCmd*>(new KtTestCmd<kSegmentMove>); });
    }
    void TearDown() override
    {
        for (const char* name : {kTrimBool, kSet3DView, kPanZoom, kSegmentMove, "KtCmd_LineSingle"})
            KtRegisterCommandClass(name, nullptr);
        KtAppCommandTest::TearDown();
    }
    std::unique_ptr<KtCmd> create(int id) { return std::unique_ptr<KtCmd>(app.GetCommandObject(id)); }
};

TEST_F(KtAppObjectTest, IdsSharingAClassGetNewObjectsOfIt)
{
    struct Case {
        int ids[3];
        const char* className;
    } cases[] = {{{185, 186, 187}, kTrimBool}, {{1662, 1663, 1664}, kSet3DView}, {{698, 699, 698}, kPanZoom}};
    for (const Case& c : cases) {
        std::unique_ptr<KtCmd> made[3];
        for (int i = 0; i < 3; ++i) {
            made[i] = create(c.ids[i]);
            ASSERT_NE(made[i], nullptr) << c.ids[i];
            EXPECT_STREQ(made[i]->ClassName(), c.className);
        }
        EXPECT_NE(made[0].get(), made[1].get());
        EXPECT_NE(made[1].get(), made[2].get());
        EXPECT_NE(made[0].get(), made[2].get());
    }
}

TEST_F(KtAppObjectTest, TheSegmentMoveIsMadeForItsDirectCallers)
{
    const std::unique_ptr<KtCmd> cmd = create(kCmdSegmentMove);
    ASSERT_NE(cmd, nullptr);
    EXPECT_STREQ(cmd->ClassName(), kSegmentMove);
    EXPECT_FALSE(app.GetCommandFlags(kCmdSegmentMove) & CMF_EVTPROC);
}

TEST_F(KtAppObjectTest, NoObjectWithoutClassOrRegistration)
{
    for (int id : {100, 398, 1889, kCmdLineSingle, 25, 0, -1, 70000, INT32_MIN})
        EXPECT_EQ(create(id), nullptr) << id;
    KtRegisterCommandClass("KtCmd_LineSingle", [] { return static_cast<KtCmd*>(new KtTestCmd<kTrimBool>); });
    EXPECT_NE(create(kCmdLineSingle), nullptr);
}

TEST_F(KtAppObjectTest, OutOfMemoryGivesNoObject)
{
    KtRegisterCommandClass("KtCmd_LineSingle", []() -> KtCmd* { throw std::bad_alloc(); });
    EXPECT_EQ(create(kCmdLineSingle), nullptr);
}

} // namespace
