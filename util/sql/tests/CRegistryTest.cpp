// The shared settings the catalogue editor, the price windows and the search
// keep: defaults, a round trip through a second store over the same files,
// negative rectangle corners, and stored rectangles fitted on the screen.
#include <gtest/gtest.h>

#include <climits>

#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/sql/CRegistry.h"
#include "util/sql/FitWindowRect.h"

namespace {

// Runs CRegistry over a settings store that lives in a test folder. The fixture hands its store to
// CRegistry through the static UseStore before each test, so the CRegistry objects made in the
// test bodies need no argument to reach it. The round trip later swaps in a second store over the
// same paths, and reads everything back through that one. The FitWindowRect cases touch no
// settings and so run without the fixture.
class Registry : public testing::Test {
protected:
    void SetUp() override { CRegistry::UseStore(&store); }
    // Runs after the test body but before the fixture's members are destroyed, so CRegistry is
    // switched away while store still exists.
    void TearDown() override { CRegistry::UseStore(nullptr); }
    // Declared before store, whose initializer reads folder.Path(); in reverse order of
    // destruction the store also goes before the folder.
    PfTestFolder folder{"registry"};
    PfSettings store{folder.Path().string() + "/user", folder.Path().string() + "/machine"};
};

TEST_F(Registry, DefaultsOfTheEditorPriceWindowsAndSearch)
{
    CRegistry r;
    EXPECT_EQ(r.GetLocale(), 1033);
    EXPECT_FALSE(r.GetRegenerate());
    EXPECT_EQ(r.GetThumbsize(), 100);
    for (PfRect rect : {r.GetPriceAllRect(), r.GetPriceProjectRect(), r.GetPriceCategoryRect(), r.GetObjectRect(),
                        r.GetAssemblyRect()})
        EXPECT_EQ(rect, PfRect{});
    // Only the top bit is set. The next test stores 0xFFFFFFFF, so this default and "every bit
    // set" stay two different values.
    EXPECT_EQ(r.GetCategoriesSelection(), 0x80000000u);
    EXPECT_EQ(r.GetSunSelection(), 0x80000000u);
    EXPECT_EQ(r.GetFlowerColorSelection(), 0x80000000u);
    EXPECT_EQ(r.GetFlowerSeasonSelection(), 0x80000000u);
    EXPECT_EQ(r.GetClimateZoneSelection(), 0x80000000u);
    EXPECT_EQ(r.GetNameComparisonType(), 0);
    EXPECT_EQ(r.GetAllSizesSelection(), 1);
    EXPECT_EQ(r.GetHeightFromSelection(), 0);
    // The round trip stores -1 and 14, one step outside these defaults of 0 and 13, and expects
    // both back unclamped.
    EXPECT_EQ(r.GetHeightToSelection(), 13);
    EXPECT_EQ(r.GetNameSelection(), "");
}

TEST_F(Registry, ValuesComeBackFromTheFilesAndEachRectangleIsItsOwn)
{
    {
        // The block ends this CRegistry before the second store is made, but the fixture's store
        // stays alive: the values have to be in the files without its destructor running.
        CRegistry r;
        EXPECT_TRUE(r.SetLocale(3082));
        EXPECT_TRUE(r.SetRegenerate(true));
        EXPECT_TRUE(r.SetThumbnailSize(75));
        EXPECT_TRUE(r.SetPriceAllRect({-1280, -4, 640, 480}));
        // The numbers 1 to 16 are each used once over four rectangles, so a shared key or two
        // swapped fields would show up on reading.
        EXPECT_TRUE(r.SetPriceProjectRect({1, 2, 3, 4}));
        EXPECT_TRUE(r.SetPriceCategoryRect({5, 6, 7, 8}));
        EXPECT_TRUE(r.SetObjectRect({9, 10, 11, 12}));
        EXPECT_TRUE(r.SetAssemblyRect({13, 14, 15, 16}));
        EXPECT_TRUE(r.SetCategoriesSelection(0xFFFFFFFFu));
        EXPECT_TRUE(r.SetSunSelection(0x5u));
        EXPECT_TRUE(r.SetFlowerColorSelection(0x1FFu));
        EXPECT_TRUE(r.SetFlowerSeasonSelection(0x100u));
        EXPECT_TRUE(r.SetClimateZoneSelection(0x40000201u));
        EXPECT_TRUE(r.SetNameComparisonType(99));
        EXPECT_TRUE(r.SetAllSizesSelection(0));
        EXPECT_TRUE(r.SetHeightFromSelection(-1));
        EXPECT_TRUE(r.SetHeightToSelection(14));
        EXPECT_TRUE(r.SetNameSelection("rosa 'x' %_!"));
    }
    // Made after the writes, so that reading through it tests the files and not what the first
    // store holds in memory.
    PfSettings again(folder.Path().string() + "/user", folder.Path().string() + "/machine");
    CRegistry::UseStore(&again);
    CRegistry r;
    EXPECT_EQ(r.GetLocale(), 3082);
    EXPECT_TRUE(r.GetRegenerate());
    EXPECT_EQ(r.GetThumbsize(), 75);
    EXPECT_EQ(r.GetPriceAllRect(), (PfRect{-1280, -4, 640, 480}));
    EXPECT_EQ(r.GetPriceProjectRect(), (PfRect{1, 2, 3, 4}));
    EXPECT_EQ(r.GetPriceCategoryRect(), (PfRect{5, 6, 7, 8}));
    EXPECT_EQ(r.GetObjectRect(), (PfRect{9, 10, 11, 12}));
    EXPECT_EQ(r.GetAssemblyRect(), (PfRect{13, 14, 15, 16}));
    EXPECT_EQ(r.GetCategoriesSelection(), 0xFFFFFFFFu);
    EXPECT_EQ(r.GetSunSelection(), 0x5u);
    EXPECT_EQ(r.GetFlowerColorSelection(), 0x1FFu);
    EXPECT_EQ(r.GetFlowerSeasonSelection(), 0x100u);
    EXPECT_EQ(r.GetClimateZoneSelection(), 0x40000201u);
    EXPECT_EQ(r.GetNameComparisonType(), 99);
    EXPECT_EQ(r.GetAllSizesSelection(), 0);
    EXPECT_EQ(r.GetHeightFromSelection(), -1);
    EXPECT_EQ(r.GetHeightToSelection(), 14);
    EXPECT_EQ(r.GetNameSelection(), "rosa 'x' %_!");
}

TEST_F(Registry, ARectangleWithoutSizeReadsAsNone)
{
    CRegistry r;
    // The setter still reports success; the rectangle turns into none on reading. One side without
    // size is enough, the height of 300 does not save it.
    EXPECT_TRUE(r.SetObjectRect({100, 100, 0, 300}));
    EXPECT_EQ(r.GetObjectRect(), PfRect{});
    EXPECT_TRUE(r.SetObjectRect({100, 100, -5, 300}));
    EXPECT_EQ(r.GetObjectRect(), PfRect{});
}

TEST(FitWindowRectCases, StoredRectanglesOnAScreen)
{
    const PfRect screen{0, 0, 1920, 1080};
    struct Case {
        PfRect stored, fitted;
    } cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}},          // on the screen: kept
        {{-5000, -5000, 800, 600}, {0, 0, 800, 600}},        // off to the top left
        {{5000, 3000, 800, 600}, {1120, 480, 800, 600}},     // off to the bottom right: its far corner at the screen's
        {{1800, 1000, 800, 600}, {1120, 480, 800, 600}},     // partly off
        {{10, 10, 4000, 3000}, {0, 0, 1920, 1080}},          // larger than the screen
        {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 1920, 1080}},
        {{INT_MIN, 0, 800, 600}, {0, 0, 800, 600}},
        {{10, 10, 0, 600}, {}},                              // nothing stored
        {{10, 10, 800, -1}, {}},
    };
    // A corner too far right or down moves to the screen's size less the window's: 1920 - 800 =
    // 1120 and 1080 - 600 = 480. The INT_MAX row would overflow an int if corner and size were
    // simply added.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.x << "," << c.stored.y << " " << c.stored.width << "x" << c.stored.height);
        EXPECT_EQ(FitWindowRect(c.stored, screen), c.fitted);
    }
    // A second screen to the left of the first one: its negative corner is a place on it.
    const PfRect left{-1280, 0, 1280, 1024};
    // The right edge is at -1000 + 640 = -360, still left of this screen's edge at -1280 + 1280 =
    // 0, so nothing moves.
    EXPECT_EQ(FitWindowRect({-1000, 20, 640, 480}, left), (PfRect{-1000, 20, 640, 480}));
    // 300 lies past the edge at 0, so the window is moved to 0 - 640 = -640.
    EXPECT_EQ(FitWindowRect({300, 20, 640, 480}, left), (PfRect{-640, 20, 640, 480}));
    // A screen without size gives no rectangle, even for a stored one that is valid.
    EXPECT_EQ(FitWindowRect({0, 0, 640, 480}, PfRect{}), PfRect{});
}

} // namespace
