// The registry key wrapper: accepted roots, values of each kind with their sizes, the text length limits, the read-only machine root, and defaults for what is missing.
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_USERS, HKEY_LOCAL_MACHINE})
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
    ASSERT_TRUE(key.Open(kKey, false));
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

// A second open of one wrapper names a key of the root, as the first did:
// the path is never put below the key selected before.
TEST_F(RegistryKeyTest, ASecondOpenNamesAKeyOfTheRootNotOfTheFirstKey)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open("Software\\Halvern", true));
    ASSERT_TRUE(key.Open(kKey, true));
    ASSERT_TRUE(key.WriteString("Name", "kept"));
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, kKey, "Name"), "kept");
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, std::string("Software\\Halvern\\") + kKey));
    // The same without the create flag, reading what is there.
    CRegistryKey reader(store);
    ASSERT_TRUE(reader.Open("Software\\Halvern", false));
    ASSERT_TRUE(reader.Open(kKey, false));
    EXPECT_EQ(reader.ReadString("Name", "none"), "kept");
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, std::string("Software\\Halvern\\") + kKey));
}

} // namespace

namespace {

// Each kind: the writer, its stored size and bytes, and the reader giving the
// value back. Sizes and layouts as the registry values of the programs hold them.
TEST_F(RegistryKeyTest, EachKindIsStoredWithItsSizeLittleEndian)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, true));
    const tagPOINT point{-1, 2};
    const tagSIZE size{3, 4};
    const tagRECT rect{1, 2, 3, -4};
    ASSERT_TRUE(key.WriteBool("Flag", true));
    ASSERT_TRUE(key.WriteInt("Int", -5));
    ASSERT_TRUE(key.WriteDword("UInt", 0xFFFFFFFFu));
    ASSERT_TRUE(key.WriteColor("Color", 0x00332211u));
    ASSERT_TRUE(key.WriteDouble("Double", 1.5));
    ASSERT_TRUE(key.WritePoint("Point", &point));
    ASSERT_TRUE(key.WriteSize("Size", &size));
    ASSERT_TRUE(key.WriteTriple("Triple", RegTriple{7, 8, 9}));
    ASSERT_TRUE(key.WriteRect("Rect", &rect));

    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Row rows[] = {
        {"Flag", {1, 0, 0, 0}},
        {"Int", {0xFB, 0xFF, 0xFF, 0xFF}},
        {"UInt", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Color", {0x11, 0x22, 0x33, 0}},
        {"Double", {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}}, // 1.5 as an IEEE double
        {"Point", {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
        {"Size", {3, 0, 0, 0, 4, 0, 0, 0}},
        {"Triple", {7, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0}},
        {"Rect", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(store.GetBinary(PfSettingsRoot::CurrentUser, kKey, row.name), row.bytes) << row.name;
        EXPECT_EQ(key.GetValueType(row.name), REG_BINARY) << row.name;
        EXPECT_EQ(key.GetValueSize(row.name), static_cast<int>(row.bytes.size())) << row.name;
    }

    EXPECT_EQ(key.ReadDword("Flag", 0), 1);
    EXPECT_EQ(key.ReadInt("Int", 0), -5);
    EXPECT_EQ(key.ReadUInt("UInt", 0), 0xFFFFFFFFu);
    EXPECT_EQ(key.ReadColor("Color", 0), 0x00332211u);
    EXPECT_EQ(key.ReadDouble("Double", 0.0), 1.5);
    tagPOINT p;
    ASSERT_TRUE(key.ReadPoint("Point", &p));
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
    tagSIZE s;
    ASSERT_TRUE(key.ReadSize("Size", &s));
    EXPECT_EQ(s.cx, 3);
    EXPECT_EQ(s.cy, 4);
    EXPECT_EQ(key.ReadTriple("Triple", RegTriple{}), (RegTriple{7, 8, 9}));
    tagRECT r;
    ASSERT_TRUE(key.ReadRect("Rect", &r));
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, -4);
}

// A value of another size is no value of the reader's kind: the default, or
// false with the caller's record unchanged. A number of 3 bytes fits in 4.
TEST_F(RegistryKeyTest, ValuesOfAnotherSizeGiveTheDefault)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, true));
    const std::uint8_t three[3] = {1, 2, 3};
    const std::uint8_t five[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(store.SetBinary(kKey, "Three", three, sizeof three));
    ASSERT_TRUE(store.SetBinary(kKey, "Five", five, sizeof five));
    EXPECT_EQ(key.ReadInt("Three", -1), 0x030201);
    EXPECT_EQ(key.ReadInt("Five", -1), -1);
    EXPECT_EQ(key.ReadDouble("Five", 2.5), 2.5);
    EXPECT_EQ(key.ReadDouble("Three", 2.5), 2.5);
    tagPOINT p{9, 9};
    EXPECT_FALSE(key.ReadPoint("Five", &p));
    EXPECT_FALSE(key.ReadPoint("Missing", &p));
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(p.y, 9);
    tagRECT r{5, 6, 7, 8};
    EXPECT_FALSE(key.ReadRect("Five", &r));
    EXPECT_EQ(r.left, 5);
    LOGFONT font;
    font.lfHeight = 12;
    EXPECT_FALSE(key.ReadFont("Five", &font));
    EXPECT_EQ(font.lfHeight, 12);
    // A REG_DWORD another program wrote reads like the program's own.
    ASSERT_TRUE(store.SetNumber(kKey, "Dword", 42));
    EXPECT_EQ(key.GetValueType("Dword"), REG_DWORD);
    EXPECT_EQ(key.ReadInt("Dword", 0), 42);
    EXPECT_EQ(key.GetValueType("Missing"), REG_NONE);
    EXPECT_EQ(key.GetValueSize("Missing"), -1);
}

// The 60-byte LOGFONT: five 32-bit numbers, eight bytes of flags, a 32-byte
// face in Windows-1252 with its terminator.
TEST_F(RegistryKeyTest, FontsAreTheSixtyByteLogFontRecord)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, true));
    LOGFONT font;
    font.lfHeight = -13;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 0;
    font.lfPitchAndFamily = 34;
    font.lfFaceName = "Caf\xC3\xA9 Sans"; // "Café Sans"
    ASSERT_TRUE(key.WriteFont("Font", font));
    const auto bytes = store.GetBinary(PfSettingsRoot::CurrentUser, kKey, "Font");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 60u);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + 4)), (std::vector<std::uint8_t>{0xF3, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ((*bytes)[16], 0xBC); // 700 = 0x02BC
    EXPECT_EQ((*bytes)[17], 0x02);
    EXPECT_EQ((*bytes)[20], 1);
    EXPECT_EQ((*bytes)[27], 34);
    EXPECT_EQ((*bytes)[28], 'C');
    EXPECT_EQ((*bytes)[31], 0xE9); // é in Windows-1252
    EXPECT_EQ((*bytes)[37], 0);
    LOGFONT back;
    ASSERT_TRUE(key.ReadFont("Font", &back));
    EXPECT_EQ(back, font);

    // A face longer than 31 characters is cut, keeping the terminator.
    font.lfFaceName = std::string(40, 'F');
    ASSERT_TRUE(key.WriteFont("Long", font));
    ASSERT_TRUE(key.ReadFont("Long", &back));
    EXPECT_EQ(back.lfFaceName, std::string(31, 'F'));
}

// 254 characters are written and read; 255 are refused by the writer, and a
// longer text stored by another program reads as the default. Characters, not bytes.
TEST_F(RegistryKeyTest, TextsOf254CharactersAndNoMore)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, true));
    std::string umlauts;
    for (int i = 0; i < 254; ++i)
        umlauts += "\xC3\xBC";
    EXPECT_TRUE(key.WriteString("Wide", umlauts));
    EXPECT_EQ(key.ReadString("Wide", "d"), umlauts);
    EXPECT_FALSE(key.WriteString("Wide", umlauts + "x"));
    EXPECT_EQ(key.ReadString("Wide", "d"), umlauts);
    ASSERT_TRUE(store.SetString(kKey, "Long", std::string(255, 'x')));
    EXPECT_EQ(key.ReadString("Long", "d"), "d");
    EXPECT_EQ(key.GetValueType("Long"), REG_SZ);
    EXPECT_EQ(key.GetValueSize("Long"), 256);
}

// The machine's root is read only: values there are read, nothing is written,
// deleted or made, and refused access is the last error.
TEST_F(RegistryKeyTest, TheMachineRootIsReadOnly)
{
    PfSettings machine{(folder.Path() / "machine").string(), (folder.Path() / "none").string()};
    ASSERT_TRUE(machine.SetString("Software\\Halvern\\HalvernUtil\\18.0\\Settings", "DatabasePath", "/srv/db"));
    CRegistryKey key(store);
    ASSERT_TRUE(key.SetRootKey(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(key.Open("Software\\Halvern\\HalvernUtil\\18.0\\Settings", true));
    EXPECT_EQ(key.LastError(), kRegErrorAccessDenied);
    ASSERT_TRUE(key.Open("Software\\Halvern\\HalvernUtil\\18.0\\Settings", false));
    EXPECT_EQ(key.ReadString("DatabasePath", "default"), "/srv/db");
    EXPECT_FALSE(key.WriteString("DatabasePath", "/tmp"));
    EXPECT_EQ(key.LastError(), kRegErrorAccessDenied);
    EXPECT_FALSE(key.DeleteValue("DatabasePath"));
    EXPECT_FALSE(key.CreateKey("Software\\Other"));
    EXPECT_EQ(key.ReadString("DatabasePath", "default"), "/srv/db");

    // Reading a missing machine key gives the default and makes nothing.
    CRegistryKey missing(store);
    ASSERT_TRUE(missing.SetRootKey(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(missing.Open("Software\\Halvern\\Verdigo\\18.0\\Environment", false));
    EXPECT_EQ(missing.ReadString("UserName", ""), "");
    EXPECT_EQ(missing.ReadInt("Count", 3), 3);
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::LocalMachine, "Software\\Halvern\\Verdigo\\18.0\\Environment"));
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0\\Environment"));
}

// A read of a missing key of the user's makes the key; the files are the user's alone.
TEST_F(RegistryKeyTest, ReadingMakesTheUsersKeyInPrivateFiles)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, false));
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, kKey));
    EXPECT_EQ(key.ReadInt("BrushSize", 40), 40);
    EXPECT_TRUE(store.KeyExists(PfSettingsRoot::CurrentUser, kKey));
    EXPECT_EQ(key.GetValueCount(), 0);
    EXPECT_EQ(key.GetSubKeyCount(), 0);
    ASSERT_TRUE(key.WriteInt("BrushSize", 12));
    EXPECT_EQ(key.GetValueCount(), 1);
    EXPECT_TRUE(key.ValueExists("BrushSize"));
    EXPECT_TRUE(key.DeleteValue("BrushSize"));
    EXPECT_FALSE(key.ValueExists("BrushSize"));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path() / "user")) {
        const auto perms = entry.status().permissions();
        const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
        EXPECT_EQ(perms & others, std::filesystem::perms::none) << entry.path();
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_GT(files, 0);
}

// The two other roots are kept apart from the user's own keys.
TEST_F(RegistryKeyTest, TheOtherRootsStayApart)
{
    CRegistryKey users(store);
    ASSERT_TRUE(users.SetRootKey(HKEY_USERS));
    ASSERT_TRUE(users.Open(kKey, true));
    ASSERT_TRUE(users.WriteInt("Value", 1));
    CRegistryKey classes(store);
    ASSERT_TRUE(classes.SetRootKey(HKEY_CLASSES_ROOT));
    ASSERT_TRUE(classes.Open(kKey, true));
    ASSERT_TRUE(classes.WriteInt("Value", 2));
    CRegistryKey user(store);
    ASSERT_TRUE(user.Open(kKey, true));
    EXPECT_EQ(user.ReadInt("Value", 0), 0);
    EXPECT_EQ(users.ReadInt("Value", 0), 1);
    EXPECT_EQ(classes.ReadInt("Value", 0), 2);
    EXPECT_TRUE(user.KeyExists(kKey));
    EXPECT_TRUE(user.KeyExists(kKey, HKEY_USERS));
    EXPECT_FALSE(user.KeyExists(kKey, HKEY_LOCAL_MACHINE));
}

// A failed Open keeps the key selected before; Reset goes back to the user's root.
TEST_F(RegistryKeyTest, AFailedOpenKeepsTheOldKey)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kKey, true));
    ASSERT_TRUE(key.WriteInt("Kept", 4));
    ASSERT_TRUE(key.SetRootKey(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(key.Open("Software\\Elsewhere", true));
    ASSERT_TRUE(key.SetRootKey(HKEY_CURRENT_USER));
    EXPECT_EQ(key.ReadInt("Kept", 0), 4);
    EXPECT_TRUE(key.Reset());
    EXPECT_EQ(key.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(key.ReadInt("Kept", 0), 0);
    EXPECT_TRUE(key.DeleteSubKey(kKey));
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, kKey));
}

} // namespace
