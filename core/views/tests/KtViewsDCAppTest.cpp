// The drawing windows' answers to the drawing context: the settings by
// their value names from the program's settings, the cursor record, and the
// command stack's band and last point.
#include <gtest/gtest.h>

#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtViewsDCApp.h"
#include "core/views/KtViewsState.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtViewsDCAppTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtViews().cursor = KtCursor{};
        KtViews().cursorOwner = nullptr;
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
};

TEST_F(KtViewsDCAppTest, SettingsByTheirValueNamesAndInstalledForItsLifetime)
{
    KtDCApp* before = &KtGetDCApp();
    {
        KtViewsDCApp app;
        EXPECT_EQ(&KtGetDCApp(), &app);
        // The defaults of the settings table, not the caller's.
        EXPECT_EQ(KtGetDCApp().Setting("PaneBitmaps", 7), 1);
        EXPECT_EQ(KtGetDCApp().Setting("AutoSnap", 7), 1);
        EXPECT_EQ(KtGetDCApp().Setting("HandleSize", 7), 0);
        KtIni::SetIndex(kHandleSize, 2, false);
        EXPECT_EQ(KtGetDCApp().Setting("HandleSize", 7), 2);
        KtIni::SetIndex(kFullScreenCursor, 1, false);
        EXPECT_EQ(KtGetDCApp().Setting("FullScreenCursor", 0), 1);
        // No such setting: the caller's default.
        EXPECT_EQ(KtGetDCApp().Setting("NoSuchSetting", 7), 7);
        EXPECT_EQ(KtGetDCApp().Setting(nullptr, 5), 5);
    }
    EXPECT_EQ(&KtGetDCApp(), before);
}

TEST_F(KtViewsDCAppTest, TheCursorRecordAsTheRubberBandReadsIt)
{
    KtViewsDCApp app;
    KtCursor& c = KtViews().cursor;
    c.shown = 1;
    c.world = KtGePoint3d(1, 2, 0);
    c.hasSecond = 1;
    c.second = KtGePoint3d(3, 4, 0);
    c.snapKind = 1;
    KtDCCursor got = app.Cursor();
    EXPECT_TRUE(got.shown);
    EXPECT_EQ(got.window, nullptr);
    EXPECT_EQ(got.world, KtGePoint3d(1, 2, 0));
    EXPECT_TRUE(got.hasSnapped);
    EXPECT_EQ(got.snapped, KtGePoint3d(3, 4, 0));
    EXPECT_EQ(got.snapKind, 1);
    // Not snapped: no snap kind.
    c.snapKind = 10;
    EXPECT_EQ(app.Cursor().snapKind, int32_t(0x80000000u));
    EXPECT_FALSE(app.HasActiveCommand());
    KtGePoint3d last;
    EXPECT_FALSE(app.LastPoint(last));
}

} // namespace
