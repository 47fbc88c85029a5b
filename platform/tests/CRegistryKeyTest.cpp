// The registry key wrapper: accepted roots, 4-byte values stored as binary and read from any type, the text length limits, and defaults for what is missing.
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kKey = "Software\\Halvern\\Verdigo 3D Editor\\18.0\\Preferences";

class RegistryKeyTest : public ::testing::Test {
protected:
    PfTestFolder folder;
    PfSettings store{(folder.Path() / "user").string(), (folder.Path() / "machine").string()};
};

TEST_F(RegistryKeyTest, OnlyTheFourRootsAreAccepted)
{
    CRegistryKey key(store);
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
        EXPECT_TRUE(key.SetRootKey(root)) << root;
    EXPECT_FALSE(key.SetRootKey(0x80000004u));
    EXPECT_FALSE(key.SetRootKey(0));
    // The refused value changed nothing: the machine root stays, read-only.
    ASSERT_TRUE(key.Open(kKey, false));
    EXPECT_FALSE(key.WriteDword("ShowGrid", 1));
}

TEST_F(RegistryKeyTest, DwordsAreFourBinaryBytesAndReadFromAnyType)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, true));
    EXPECT_EQ(key.ReadDword("ShowGrid", 7), 7);
    ASSERT_TRUE(key.WriteDword("ShowGrid", -2));
    EXPECT_EQ(key.ReadDword("ShowGrid", 7), -2);
    const auto bytes = store.GetBinary(PfSettingsRoot::CurrentUser, kKey, "ShowGrid");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));

    ASSERT_TRUE(store.SetString(kKey, "Text", "AB"));
    EXPECT_EQ(key.ReadDword("Text", 0), 0x4241); // "A", "B", terminator
    ASSERT_TRUE(store.SetNumber(kKey, "Number", 300));
    EXPECT_EQ(key.ReadDword("Number", 0), 300);
}

TEST_F(RegistryKeyTest, TextsKeepTheirLimitsAndTypes)
{
    CRegistryKey key(store);
    EXPECT_EQ(key.ReadString("Name", "none"), "none"); // no key selected
    ASSERT_TRUE(key.Open("Software\\Halvern", false));
    ASSERT_TRUE(key.Open("Verdigo 3D Editor\\18.0\\Preferences", false)); // after the selected key
    EXPECT_EQ(key.ReadString("Name", "none"), "none");
    EXPECT_TRUE(key.WriteString("Name", std::string(254, 'n')));
    EXPECT_EQ(key.ReadString("Name", "none"), std::string(254, 'n'));
    EXPECT_FALSE(key.WriteString("Name", std::string(255, 'n')));
    EXPECT_TRUE(key.WriteDword("Binary", 5));
    EXPECT_EQ(key.ReadString("Binary", "default"), "default");
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, kKey, "Name"), std::string(254, 'n'));
    EXPECT_TRUE(key.Open("", false));
    EXPECT_EQ(key.ReadString("Name", "none"), "none");
}

} // namespace
