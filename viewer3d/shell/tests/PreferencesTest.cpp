// The 3D editor's preferences in the user's store: the defaults of a fresh
// profile, values of another type, size or sign, refused negative values,
// the thumbnail size shared with the image editor, and the usable grid size.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/shell/CSolidorPreferences.h"

using namespace solidor;

namespace {

// Each test gets its own folder with separate user and machine halves, so a value written by one
// test cannot reach another. The members are built in declaration order: the store takes its paths
// from the folder and prefs works on that store, so the three must stay in this order; they are
// also destroyed in reverse, which keeps the folder until the store is gone.
class Preferences : public testing::Test {
protected:
    PfTestFolder folder{"solidor-prefs"};
    PfSettings store{(folder.Path() / "user").string(), (folder.Path() / "machine").string()};
    CSolidorPreferences prefs{store};

    // The key is built on the fixture's own store, so what a test writes through it is what prefs
    // reads next.
    CRegistryKey Key(const char* path)
    {
        CRegistryKey key(store);
        key.SetRootKey(HKEY_CURRENT_USER);
        key.Open(path, true);
        return key;
    }
};

TEST_F(Preferences, FreshProfileReadsTheDefaultsAndMakesTheKey)
{
    // Must run before the first getter: constructing prefs leaves the key absent, and the reads
    // below are enough to make it, as the last check shows.
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, kPreferencesKey));
    EXPECT_EQ(prefs.GetWhiteBackground(), 0);
    EXPECT_EQ(prefs.GetTerrainGridSize(), 30);
    EXPECT_EQ(prefs.GetUseOpenGL(), 0);
    EXPECT_EQ(prefs.GetTransparentGroundBitmap(), 0);
    EXPECT_EQ(prefs.GetObjectBrightness(), 0);
    EXPECT_EQ(prefs.GetShowShadows(), 1);
    EXPECT_TRUE(store.KeyExists(PfSettingsRoot::CurrentUser, kPreferencesKey));
}

TEST_F(Preferences, ValuesAreFourByteLittleEndianBinaries)
{
    ASSERT_TRUE(prefs.SetShowShadows(0));
    prefs.SetTerrainGridSize(50);
    const auto bytes = store.GetBinary(PfSettingsRoot::CurrentUser, kPreferencesKey, "TerrainGridSize");
    ASSERT_TRUE(bytes.has_value());
    // 50 fits in the lowest byte, which comes first; the other order would give 0, 0, 0, 50.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{50, 0, 0, 0}));
    EXPECT_EQ(store.GetType(PfSettingsRoot::CurrentUser, kPreferencesKey, "ShowShadows"), PfSettingType::Binary);
    EXPECT_EQ(prefs.GetShowShadows(), 0);
    EXPECT_EQ(prefs.GetTerrainGridSize(), 50);
}

TEST_F(Preferences, NegativeValuesLeaveTheStoreUnchanged)
{
    // A 1 goes in first, because the default is 0: if the refused -1 had cleared or replaced the
    // value, the read below would no longer give 1.
    ASSERT_TRUE(prefs.SetWhiteBackground(1));
    EXPECT_FALSE(prefs.SetWhiteBackground(-1));
    EXPECT_FALSE(prefs.SetUseOpenGL(-5));
    prefs.SetObjectBrightness(-3);
    prefs.SetTerrainGridSize(-30);
    EXPECT_EQ(prefs.GetWhiteBackground(), 1);
    // Asked of the store itself, since the getter answers 0 both for a missing value and for a
    // stored 0.
    EXPECT_FALSE(store.GetBinary(PfSettingsRoot::CurrentUser, kPreferencesKey, "UseOpenGL").has_value());
    EXPECT_EQ(prefs.GetObjectBrightness(), 0);
    EXPECT_EQ(prefs.GetTerrainGridSize(), 30);
}

TEST_F(Preferences, ValuesOfAnotherTypeOrSizeAreReadBySize)
{
    // A number stored as a double word reads as the same number; a text or
    // a binary larger than four bytes gives the default.
    ASSERT_TRUE(store.SetNumber(kPreferencesKey, "ObjectBrightness", 7));
    EXPECT_EQ(prefs.GetObjectBrightness(), 7);
    // The first four bytes alone would read as 40. The expected 30 shows that a value of eight
    // bytes is dropped whole and not cut to its first half.
    const std::uint8_t eight[8] = {40, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(store.SetBinary(kPreferencesKey, "TerrainGridSize", eight, sizeof eight));
    EXPECT_EQ(prefs.GetTerrainGridSize(), 30);
    // A binary shorter than four bytes is still read, with the absent high bytes as zero: 0x14,
    // 0x00 gives 20.
    const std::uint8_t two[2] = {0x14, 0x00};
    ASSERT_TRUE(store.SetBinary(kPreferencesKey, "TerrainGridSize", two, sizeof two));
    EXPECT_EQ(prefs.GetTerrainGridSize(), 20);
    // Written straight to the store because the setter refuses negatives. Four 0xFF bytes are -1,
    // which the getter hands on as it is; only UsableTerrainGridSize turns it into 30, so code
    // that needs a grid size has to pass the value through that function.
    const std::uint8_t negative[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(store.SetBinary(kPreferencesKey, "TerrainGridSize", negative, sizeof negative));
    EXPECT_EQ(prefs.GetTerrainGridSize(), -1);
    EXPECT_EQ(UsableTerrainGridSize(prefs.GetTerrainGridSize()), 30);
}

// The name becomes the end of the test's name, so it must be unique and hold only characters that
// GoogleTest accepts there.
struct ThumbCase {
    const char* name;
    const char* stored; // null: no value
    int expected;
};

class ThumbSize : public Preferences, public testing::WithParamInterface<ThumbCase> {};

TEST_P(ThumbSize, ReadsTheLeadingNumberWithinItsRange)
{
    // With a null text nothing is written, so the getter meets a store without the value.
    if (GetParam().stored) {
        ASSERT_TRUE(Key(kImageEditorPreferencesKey).WriteString("CEThumbSize", GetParam().stored));
    }
    EXPECT_EQ(prefs.GetThumbSize(), GetParam().expected);
}

// 25 and 80 are the inclusive ends of the range; 24 and 100 fall outside and give 50 rather than
// the nearest end. Reading stops at the first character that is no digit, so "64px" gives 64,
// while "x" has no leading number and gives 50.
INSTANTIATE_TEST_SUITE_P(Texts, ThumbSize,
    testing::Values(ThumbCase{"missing", nullptr, 50}, ThumbCase{"hundred", "100", 50}, ThumbCase{"letter", "x", 50},
        ThumbCase{"lowest", "25", 25}, ThumbCase{"highest", "80", 80}, ThumbCase{"below", "24", 50},
        ThumbCase{"digitsThenText", "64px", 64}),
    [](const testing::TestParamInfo<ThumbCase>& info) { return info.param.name; });

TEST_F(Preferences, ThumbSizeOfAnotherTypeReadsFifty)
{
    // 30 lies within the range, so the 50 below can only come from the value's type.
    ASSERT_TRUE(Key(kImageEditorPreferencesKey).WriteInt("CEThumbSize", 30));
    EXPECT_EQ(prefs.GetThumbSize(), 50);
}

TEST_F(Preferences, ThumbSizeOutsideItsRangeIsStoredAsFifty)
{
    ASSERT_TRUE(prefs.SetThumbSize(70));
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, kImageEditorPreferencesKey, "CEThumbSize"), "70");
    // A size out of range is not an error here: the setter still returns true and writes "50" over
    // the "70", unlike the setters that refuse negative values.
    ASSERT_TRUE(prefs.SetThumbSize(81));
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, kImageEditorPreferencesKey, "CEThumbSize"), "50");
}

TEST(TerrainGrid, SizesTheGridsCannotHoldGiveThirty)
{
    // Both ends, 2 and 60, are kept; one step beyond either, 1 and 61, gives 30.
    const std::pair<int, int> cases[] = {{2, 2}, {25, 25}, {60, 60}, {1, 30}, {0, 30}, {61, 30}, {-10, 30}};
    for (const auto& [stored, usable] : cases)
        EXPECT_EQ(UsableTerrainGridSize(stored), usable) << stored;
}

} // namespace
