// The sheet colour: a standard colour, or the desktop's window colour.
#include "core/app/CAD_Get.h"

#include <gtest/gtest.h>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfUi.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// A desktop whose window colour is a dark grey-blue, red in the low byte.
class DarkDesktop : public PfUi {
public:
    uint32_t DesktopWindowColor() override { return 0x402010; }
};

class CAD_GetTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        // PfSetUi hands back the bridge it replaces. It is kept so that TearDown can put it back
        // before m_desktop is destroyed with the fixture.
        m_before = PfSetUi(&m_desktop);
    }
    void TearDown() override
    {
        PfSetUi(m_before);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    DarkDesktop m_desktop;
    PfUi* m_before = nullptr;
};

TEST_F(CAD_GetTest, TheDefaultSheetIsTheDesktopsWindowColour)
{
    EXPECT_EQ(KtIni::GetIndex(kSheetColor), -1);
    EXPECT_EQ(CAD_GetSheetColor(), 0x402010u);
    // The default -1 is not the one index that leads to the window colour: -2 does so too.
    KtIni::SetIndex(kSheetColor, -2);
    EXPECT_EQ(CAD_GetSheetColor(), 0x402010u);
}

TEST_F(CAD_GetTest, AStandardColourIndexGivesThatColour)
{
    KtIni::SetIndex(kSheetColor, 0);
    EXPECT_EQ(CAD_GetSheetColor(), 0x000000u);
    KtIni::SetIndex(kSheetColor, 1);
    EXPECT_EQ(CAD_GetSheetColor(), 0x0000FFu); // red
    KtIni::SetIndex(kSheetColor, 7);
    EXPECT_EQ(CAD_GetSheetColor(), 0xFFFFFFu);
}

TEST_F(CAD_GetTest, WithoutAWindowBridgeTheSheetIsWhite)
{
    // The index is still the default -1, so the white below comes from the missing bridge and not
    // from a standard colour. TearDown puts the earlier bridge back.
    PfSetUi(nullptr);
    EXPECT_EQ(CAD_GetSheetColor(), 0xFFFFFFu);
}

} // namespace
