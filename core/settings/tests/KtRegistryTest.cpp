// The program key is composed from the program's texts, registry routines read and write along key paths below it, path kinds resolve to folders, and the template and shell registration data are right.
#include "core/settings/KtRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/hv/HvFile.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtDocTemplateRecord.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/util/CAD_Str.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/kt2/KtTestApp.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgramKey = "Software\\Halvern\\VerdigoTest\\18.0";

// An application whose own texts name another product and version.
class KtRenamedApp : public KtTestApp {
public:
    using KtTestApp::KtTestApp;
    int LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module) override
    {
        auto it = texts.find(id);
        if (it == texts.end())
            return KtTestApp::LoadStringA(id, buffer, size, module);
        CAD_StrCopy(buffer, it->second.c_str(), size);
        return int(std::strlen(buffer));
    }
    // As a program's application object composes it: from its texts.
    std::string ProgramKey() override { return KtComposeProgramKey(false); }
    std::map<unsigned, std::string> texts;
};

class KtRegistryTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_program = m_folder + "/program";
        KtRegistry::SetProgramFolder(m_program + "/");
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtRegistry::SetProgramFolder({});
        KtUtilTest::TearDown();
    }
    PfSettings& settings() { return m_app->Settings(); }

    std::string m_program;
};

// ---- The program key ----------------------------------------------------------------

TEST_F(KtRegistryTest, ProgramKeyComesFromTheProgramsTexts)
{
    struct Case {
        const char* name;
        std::map<unsigned, std::string> texts;
        const char* user;
        const char* machine;
    } cases[] = {
        {"own product and version", {{kIdsProduct, "Planner"}, {kIdsKeyVersion, "19.5"}}, "Software\\Halvern\\Planner\\19.5",
            "SOFTWARE\\Halvern\\Planner\\19.5"},
        {"no product: the fallback text", {{kIdsProduct, ""}, {kIdsProductFallback, "Drafter"}}, "Software\\Halvern\\Drafter\\18.0",
            "SOFTWARE\\Halvern\\Drafter\\18.0"},
        {"the string library's texts", {}, "Software\\Halvern\\Verdigo\\18.0", "SOFTWARE\\Halvern\\Verdigo\\18.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtRenamedApp app(m_folder + "/renamed");
        app.texts = c.texts;
        KtSetAppContext(&app);
        char buffer[kRegPathSize];
        EXPECT_EQ(CAD_RegGetAppRegistryPath(buffer, 0), 1);
        EXPECT_STREQ(buffer, c.user);
        EXPECT_EQ(CAD_RegGetAppRegistryPath(buffer, 1), 1);
        EXPECT_STREQ(buffer, c.machine);
        KtSetAppContext(m_app.get());
    }
}

// The path given to plug-ins is the key the store reads and writes, also
// when the application's key is not the one its texts would compose.
TEST_F(KtRegistryTest, ProgramKeyHasOneSource)
{
    ASSERT_NE(KtComposeProgramKey(false), kProgramKey);
    char buffer[kRegPathSize];
    ASSERT_EQ(CAD_RegGetAppRegistryPath(buffer, 0), 1);
    EXPECT_EQ(buffer, kProgramKey);
    EXPECT_EQ(buffer, KtRegProgramKey(kRegCurrentUser));
    ASSERT_EQ(CAD_RegGetAppRegistryPath(buffer, 1), 1);
    EXPECT_EQ(buffer, KtRegProgramKey(kRegLocalMachine));
    EXPECT_STREQ(buffer, "SOFTWARE\\Halvern\\VerdigoTest\\18.0");

    // A plug-in reads under that path what the core wrote.
    ASSERT_EQ(CAD_RegWriteValue(0x204, 3, "Probe", "Name", "written by the core"), 1);
    ASSERT_EQ(CAD_RegGetAppRegistryPath(buffer, 0), 1);
    EXPECT_EQ(m_app->Settings().GetString(PfSettingsRoot::CurrentUser, std::string(buffer) + "\\Probe", "Name"),
              "written by the core");
}

TEST(KtRegistryNoApp, ProgramKeyWithoutAnApplication)
{
    ASSERT_EQ(KtGetAppContext(), nullptr);
    char buffer[kRegPathSize];
    CAD_RegGetAppRegistryPath(buffer, 0);
    EXPECT_STREQ(buffer, "Software\\Halvern\\Verdigo\\18.0");
    EXPECT_EQ(KtRegProgramKey(kRegCurrentUser), "Software\\Halvern\\Verdigo\\18.0");
    EXPECT_EQ(KtRegProgramKey(kRegLocalMachine), "SOFTWARE\\Halvern\\Verdigo\\18.0");
}

TEST_F(KtRegistryTest, RoutinesWorkBelowTheApplicationsKey)
{
    EXPECT_EQ(KtRegProgramKey(kRegCurrentUser), kProgramKey);
    EXPECT_EQ(KtRegProgramKey(kRegLocalMachine), "SOFTWARE\\Halvern\\VerdigoTest\\18.0");
    EXPECT_EQ(KtRegKeyPath(kRegCurrentUser, {"Bars", "Tool"}), kProgramKey + "\\Bars\\Tool");
}

// ---- Path kinds ---------------------------------------------------------------------

TEST_F(KtRegistryTest, PathKindsResolveToFolders)
{
    KtRegistry reg;
    EXPECT_EQ(reg.Reserved(), 0);
    for (int kind = 4; kind <= 15; ++kind) {
        SCOPED_TRACE(kind);
        const int setting = KtRegistry::SettingOfKind(kind);
        ASSERT_NE(setting, 0);
        KtIni::SetString(setting, ("/data/kind" + std::to_string(kind) + "/").c_str());
        EXPECT_EQ(reg.FolderOf(HvPathKind::ePath(kind)), "/data/kind" + std::to_string(kind));
    }
    const struct {
        int kind;
        std::string folder;
    } fixed[] = {
        {0, ""}, // the core's programs have no catalogue database
        {1, KtRegistry::TemporaryFolder()},
        {2, fs::current_path().string()},
        {3, m_program},
        {16, ""},
        {-1, ""},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(reg.FolderOf(HvPathKind::ePath(c.kind)), c.folder);
    }
    EXPECT_FALSE(KtRegistry::TemporaryFolder().empty());
    EXPECT_NE(KtRegistry::TemporaryFolder().back(), '/');
}

TEST_F(KtRegistryTest, KindsAreTheFolderSettings)
{
    const int expected[] = {32, 33, 34, 121, 141, 259, 266, 268, 312, 333, 357, 358};
    const char* names[] = {"PathDrawing", "PathSymbol", "PathMacro", "PathShape", "PathBitmap", "PathProperty",
        "PathWizard", "PathTemplate", "PathHatch", "PathSupport", "PathRender", "PathLog"};
    for (int kind = 4; kind <= 15; ++kind) {
        KtMetaReg row;
        ASSERT_EQ(KtIni::GetMetaByIndex(KtRegistry::SettingOfKind(kind), &row), 1);
        EXPECT_EQ(int(row.number), expected[kind - 4]);
        EXPECT_STREQ(row.name, names[kind - 4]);
    }
    EXPECT_EQ(KtRegistry::SettingOfKind(3), 0);
    EXPECT_EQ(KtRegistry::SettingOfKind(16), 0);
}

class KtLandscapeRegistry : public KtRegistry {
protected:
    std::string DatabaseFolder() override { return "/srv/catalogue/"; }
};

TEST_F(KtRegistryTest, FilesAreMadeInTheFolderOfAKind)
{
    KtLandscapeRegistry reg;
    EXPECT_EQ(reg.FolderOf(HvPathKind::ePath(0)), "/srv/catalogue");
    KtIni::SetString(33, "/opt/verdigo/Symbols");
    HvFile file("trees.slb", Hv::ePath(5), &reg);
    EXPECT_EQ(file.Text(), "/opt/verdigo/Symbols\\trees.slb");
    EXPECT_EQ(HvFile::ToSystemPath(file.Text()), "/opt/verdigo/Symbols/trees.slb");
}

// ---- Values along key paths -----------------------------------------------------------

TEST_F(KtRegistryTest, ValuesRoundTripByKind)
{
    const double number = 2.5;
    const int32_t integer = -42;
    const int32_t rect[4] = {1, -2, 300, 400};
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Dialogs", "Print", "Title", "Plan \xc3\xa9"), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_NUMBER, 3, "Dialogs", "Scale", &number), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_INDEX, 3, "Dialogs", "Count", &integer), 1);
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_RECT, 3, "Dialogs", "Place", rect), 1);

    char text[64] = {};
    EXPECT_EQ(CAD_RegReadValue(nullptr, text, sizeof text, KT_INI_TEXT, 3, "Dialogs", "Print", "Title"), 1);
    EXPECT_STREQ(text, "Plan \xc3\xa9");
    double n = 0;
    EXPECT_EQ(CAD_RegReadValue(nullptr, &n, 8, KT_INI_NUMBER, 2, "Dialogs", "Scale"), 1);
    EXPECT_EQ(n, 2.5);
    int32_t i = 0;
    EXPECT_EQ(CAD_RegReadValue(nullptr, &i, 4, KT_INI_INDEX, 2, "Dialogs", "Count"), 1);
    EXPECT_EQ(i, -42);
    int32_t r[4] = {};
    EXPECT_EQ(CAD_RegReadValue(nullptr, r, sizeof r, KT_INI_RECT, 2, "Dialogs", "Place"), 1);
    EXPECT_EQ(r[2], 300);

    // Numbers are 8 binary bytes, the rest text.
    const std::string dialogs = kProgramKey + "\\Dialogs";
    EXPECT_EQ(settings().GetType(PfSettingsRoot::CurrentUser, dialogs, "Scale"), PfSettingType::Binary);
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, dialogs, "Count"), "-42");
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, dialogs, "Place"), "1 -2 300 400");

    // A text longer than the buffer is cut.
    char small[5];
    EXPECT_EQ(CAD_RegReadValue(nullptr, small, sizeof small, KT_INI_TEXT, 3, "Dialogs", "Print", "Title"), 1);
    EXPECT_STREQ(small, "Plan");

    // Unsigned integers (colours) are written without a sign.
    const uint32_t colour = 0xFFFFFFD6;
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_COLOR, 3, "Dialogs", "Colour", &colour), 1);
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, dialogs, "Colour"), "4294967254");

    // A null value deletes.
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_INDEX, 3, "Dialogs", "Count", nullptr), 1);
    EXPECT_FALSE(settings().GetString(PfSettingsRoot::CurrentUser, dialogs, "Count"));
}

TEST_F(KtRegistryTest, MissingValuesGiveTheDefault)
{
    struct Case {
        const char* name;
        const char* deflt;
        uint32_t type;
        std::string expected;
    } cases[] = {
        {"text default", "ALL", KT_INI_TEXT, "ALL"},
        {"parsed default", "17", KT_INI_INT, "17"},
        {"no default leaves the buffer", nullptr, KT_INI_INT, "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == KT_INI_TEXT) {
            char text[16] = "old";
            EXPECT_EQ(CAD_RegReadValue(c.deflt, text, sizeof text, c.type, 3, "Reports", "Missing", "Selection"), 0);
            EXPECT_EQ(std::string(text), c.expected);
        } else {
            int32_t v = 99;
            EXPECT_EQ(CAD_RegReadValue(c.deflt, &v, 4, c.type, 3, "Reports", "Missing", "Fields"), 0);
            EXPECT_EQ(std::to_string(v), c.expected);
        }
    }
    // A text that is not of the kind counts as missing.
    CAD_RegWriteValue(KT_INI_TEXT, 3, "Reports", "Fields", "many");
    int32_t v = 0;
    EXPECT_EQ(CAD_RegReadValue("3", &v, 4, KT_INI_INT, 2, "Reports", "Fields"), 0);
    EXPECT_EQ(v, 3);
}

TEST_F(KtRegistryTest, NullValueNameListsTheValues)
{
    CAD_RegWriteValue(KT_INI_TEXT, 3, "Commands", "Zoom", "Ctrl+Z");
    CAD_RegWriteValue(KT_INI_TEXT, 3, "Commands", "Pan", "Ctrl+P");
    char names[64];
    std::memset(names, 'x', sizeof names);
    EXPECT_EQ(CAD_RegReadValue(nullptr, names, sizeof names, KT_INI_TEXT, 2, "Commands", nullptr), 1);
    EXPECT_EQ(std::string(names, 9), std::string("Zoom\0Pan\0", 9));
    // Only whole names that fit.
    char tight[7];
    EXPECT_EQ(CAD_RegReadValue(nullptr, tight, sizeof tight, KT_INI_TEXT, 2, "Commands", nullptr), 1);
    EXPECT_EQ(std::string(tight, 6), std::string("Zoom\0\0", 6));
    EXPECT_EQ(CAD_RegReadValue(nullptr, names, sizeof names, KT_INI_TEXT, 2, "NoSuchKey", nullptr), 0);
}

TEST_F(KtRegistryTest, PlainDeleteLeavesKeysWithSubkeys)
{
    CAD_RegWriteValue(KT_INI_TEXT, 5, "Bars", "Tool", "Sub", "Name", "x");
    const std::string tool = kProgramKey + "\\Bars\\Tool";
    EXPECT_EQ(CAD_RegDeleteKey(2, "Bars", "Tool"), 1);
    EXPECT_TRUE(settings().KeyExists(PfSettingsRoot::CurrentUser, tool));
    EXPECT_EQ(CAD_RegDeleteKey(3, "Bars", "Tool", "Sub"), 1);
    EXPECT_FALSE(settings().KeyExists(PfSettingsRoot::CurrentUser, tool + "\\Sub"));
    EXPECT_EQ(CAD_RegDeleteKey(3, "Nothing", "Here", "Sub"), 0);

    CAD_RegWriteValue(KT_INI_TEXT, 5, "Bars", "Tool", "Sub", "Name", "x");
    EXPECT_EQ(CAD_RegDeleteKeyPath(2, "Bars", "Tool"), 1);
    EXPECT_FALSE(settings().KeyExists(PfSettingsRoot::CurrentUser, tool));
    EXPECT_EQ(CAD_RegDeleteKeyPath(2, "Bars", "Tool"), 0);
}

TEST_F(KtRegistryTest, NamesExistUnderCompareFlags)
{
    CAD_RegWriteValue(KT_INI_TEXT, 3, "Commands", "MyMacro", "Macro");
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "Popups", "Name", "x");
    struct Case {
        const char* name;
        const char* text;
        unsigned flags;
        unsigned what;
        bool exists;
    } cases[] = {
        {"value, any case", "mymacro", kStrCmpEq, kRegValueName, true},
        {"value, case-sensitive", "mymacro", kStrCmpEq | kStrCmpCase, kRegValueName, false},
        {"subkey asked as value", "Popups", kStrCmpEq, kRegValueName, false},
        {"subkey", "POPUPS", kStrCmpEq, kRegSubkeyName, true},
        {"either", "MyMacro", kStrCmpEq, kRegValueName | kRegSubkeyName, true},
        {"absent", "Other", kStrCmpEq, kRegValueName | kRegSubkeyName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAD_RegNameExists(c.flags, c.text, c.what, 1, "Commands"), c.exists);
    }
}

TEST_F(KtRegistryTest, BinaryValuesByRoot)
{
    const std::string key = kProgramKey + "\\Bars";
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(CAD_RegWriteBinary(kRegCurrentUser, key.c_str(), "State", 5, data), 1);
    EXPECT_EQ(CAD_RegValueSize(kRegCurrentUser, key.c_str(), "State"), 5u);
    uint8_t back[8] = {};
    EXPECT_EQ(CAD_RegReadBinary(kRegCurrentUser, key.c_str(), "State", 3, back), 3u);
    EXPECT_EQ(back[2], 3);
    EXPECT_EQ(back[3], 0);

    settings().SetString(key, "Label", "abc");
    EXPECT_EQ(CAD_RegValueSize(kRegCurrentUser, key.c_str(), "Label"), 4u);
    EXPECT_EQ(CAD_RegReadBinary(kRegCurrentUser, key.c_str(), "Label", 8, back), 0u);
    EXPECT_EQ(CAD_RegValueSize(kRegCurrentUser, key.c_str(), "Missing"), 0u);

    ASSERT_EQ(CAD_RegWriteBinary(kRegCurrentUser, key.c_str(), "State", 0, nullptr), 1);
    EXPECT_EQ(CAD_RegValueSize(kRegCurrentUser, key.c_str(), "State"), 0u);

    // The machine-wide file is read for the machine root.
    const fs::path machine = fs::path(m_folder) / "Halvern-machine" / "verdigotest.settings";
    fs::create_directories(machine.parent_path());
    std::ofstream(machine) << "[SOFTWARE\\Halvern\\VerdigoTest\\18.0\\Licence]\nSeat=binary:0A0B\n";
    const std::string lm = "SOFTWARE\\Halvern\\VerdigoTest\\18.0\\Licence";
    EXPECT_EQ(CAD_RegReadBinary(kRegLocalMachine, lm.c_str(), "Seat", 8, back), 2u);
    EXPECT_EQ(back[1], 0x0B);
    EXPECT_EQ(CAD_RegReadBinary(kRegCurrentUser, lm.c_str(), "Seat", 8, back), 0u);
}

// A value the settings store refuses (it would make the file bigger than the
// reader accepts) is reported as not written, and what was saved stays.
TEST_F(KtRegistryTest, RefusedWritesAnswerZero)
{
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 3, "Probe", "Small", "kept"), 1);
    const std::string big(65u << 20, 'x');
    EXPECT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 3, "Probe", "Big", big.c_str()), 0);
    const std::vector<uint8_t> bytes(33u << 20, 0xAB); // twice as many hexadecimal digits
    const std::string key = kProgramKey + "\\Probe";
    EXPECT_EQ(CAD_RegWriteBinary(kRegCurrentUser, key.c_str(), "Blob", uint32_t(bytes.size()), bytes.data()), 0);

    m_app->RestartSettings();
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, key, "Small"), "kept");
    EXPECT_FALSE(settings().GetString(PfSettingsRoot::CurrentUser, key, "Big"));
    EXPECT_EQ(CAD_RegValueSize(kRegCurrentUser, key.c_str(), "Blob"), 0u);
}

// ---- Numbered key lists ---------------------------------------------------------------

class KtRecordingList : public KtRegListSink {
public:
    void ResetContent() override { items.clear(), ++resets; }
    void SetRedraw(bool on) override { redraw.push_back(on); }
    void AddString(const std::string& text, intptr_t data) override { items.emplace_back(text, data); }
    std::vector<std::pair<std::string, intptr_t>> items;
    std::vector<bool> redraw;
    int resets = 0;
};

TEST_F(KtRegistryTest, KeyArrayNumbersEntries)
{
    const std::string list = kProgramKey + "\\Scales\\Custom";
    for (const char* n : {"0", "1", "3"})
        settings().SetString(list + "\\" + n, "Name", std::string("Scale ") + n);
    settings().SetString(list + "\\abc", "Name", "Odd one");

    KtRegKeyArray scales("Scales\\Custom", 5);
    EXPECT_TRUE(scales.IsOpen());
    EXPECT_EQ(scales.GetCount(), 4);
    EXPECT_EQ(scales.Add("Half"), 2);
    EXPECT_EQ(scales.GetCount(), 5);
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, list + "\\2", "Name"), "Half");
    EXPECT_EQ(scales.Add("Third"), 4);
    EXPECT_EQ(scales.Add("Full"), KtRegKeyArray::kNone); // capacity reached

    EXPECT_EQ(scales.Find("half", kStrCmpEq), 2);
    EXPECT_EQ(scales.Find("half", kStrCmpEq | kStrCmpCase), KtRegKeyArray::kNone);
    EXPECT_EQ(scales.Find("Odd one", kStrCmpEq), KtRegKeyArray::kNone); // "abc" is not a number
    EXPECT_EQ(scales.FindIndex("Odd one", kStrCmpEq), 5);

    char name[16];
    ASSERT_TRUE(scales.GetIndexName(0, name, sizeof name));
    EXPECT_STREQ(name, "Scale 0");
    EXPECT_FALSE(scales.GetIndexName(6, name, sizeof name));

    EXPECT_FALSE(scales.Delete("half")); // exact names only
    EXPECT_TRUE(scales.Delete("Half"));
    EXPECT_FALSE(settings().KeyExists(PfSettingsRoot::CurrentUser, list + "\\2"));
    EXPECT_EQ(scales.Add("Again"), 2);

    KtRecordingList box;
    box.items.emplace_back("stale", 0);
    EXPECT_EQ(scales.FillList(box, 0, 100), 6);
    ASSERT_EQ(box.items.size(), 6u);
    EXPECT_EQ(box.items[0], std::make_pair(std::string("Scale 0"), intptr_t(100)));
    EXPECT_EQ(box.items[2], std::make_pair(std::string("Again"), intptr_t(102)));
    EXPECT_EQ(box.redraw, (std::vector<bool>{false, true}));
    EXPECT_EQ(scales.FillList(box, KtRegKeyArray::kFillKeep, 0), 6);
    EXPECT_EQ(box.items.size(), 12u);
}

TEST_F(KtRegistryTest, KeyArrayWithoutItsKey)
{
    KtRegKeyArray reports("Reports\\Custom", 8);
    EXPECT_FALSE(reports.IsOpen());
    EXPECT_EQ(reports.GetCount(), 0);
    EXPECT_EQ(reports.Find("x", kStrCmpEq), KtRegKeyArray::kNone);
    EXPECT_FALSE(reports.Delete("x"));
    KtRecordingList box;
    EXPECT_EQ(reports.FillList(box, 0, 0), 0);
    EXPECT_EQ(box.resets, 0);
    EXPECT_EQ(reports.Add("First"), 0); // creates the key
    EXPECT_TRUE(reports.IsOpen());
    KtRegKeyArray copy = reports;
    EXPECT_EQ(copy.Add("Second"), 1);
    // The first list sees the number its copy took.
    EXPECT_EQ(reports.Add("Third"), 2);
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, kProgramKey + "\\Reports\\Custom\\1", "Name"), "Second");
}

// ---- Templates and shell registration -------------------------------------------------

TEST(KtDocTemplates, MenuStatesOfTheDrawingTemplate)
{
    Kt2DDocTemplateRecord tmpl(129, "KtDoc", "KtChildFrame", "CMfcView");
    auto enabled = [](const std::vector<KtDocTemplateRecord::MenuItemState>& states, int id) {
        for (const auto& s : states)
            if (s.id == id)
                return s.enabled;
        ADD_FAILURE() << "no state for " << id;
        return false;
    };
    const auto none = [](int) { return false; };
    EXPECT_TRUE(tmpl.OnInitMenuPopup({false, 1, 1}, none, false).empty());

    auto one = tmpl.OnInitMenuPopup({false, 1, 1}, none, true);
    EXPECT_EQ(one.size(), 6u);
    EXPECT_TRUE(enabled(one, 328));
    EXPECT_TRUE(enabled(one, 339));
    EXPECT_FALSE(enabled(one, 317)); // fewer than two panes
    auto four = tmpl.OnInitMenuPopup({false, 2, 2}, none, true);
    EXPECT_FALSE(enabled(four, 339)); // more than two panes
    EXPECT_TRUE(enabled(four, 317));
    auto minimised = tmpl.OnInitMenuPopup({true, 1, 2}, none, true);
    for (const auto& s : minimised)
        EXPECT_FALSE(s.enabled) << s.id;
    auto disabled = tmpl.OnInitMenuPopup({false, 1, 2}, [](int id) { return id == 319; }, true);
    EXPECT_FALSE(enabled(disabled, 319));
    EXPECT_TRUE(enabled(disabled, 334));

    Kt3DDocTemplateRecord solid(129, "KtDoc", "KtChildFrame", "CMfcView");
    EXPECT_TRUE(solid.OnInitMenuPopup({false, 1, 1}, none, true).empty());
}

TEST(KtDocTemplates, InitTemplatesByStyle)
{
    const std::string clsid = "{12345678-1234-1234-1234-123456789ABC}";
    auto server = KtInitTemplates(0, clsid);
    ASSERT_EQ(server.templates.size(), 1u);
    const KtDocTemplateRecord& t = *server.templates[0];
    EXPECT_EQ(t.ResourceId(), 129u);
    EXPECT_EQ(t.DocumentClass(), "KtDoc");
    EXPECT_EQ(t.ViewClass(), "CMfcView");
    EXPECT_EQ(t.MenuResourceId(), kNoResource);
    EXPECT_TRUE(t.HasServerInfo());
    EXPECT_EQ(t.InPlaceFrameClass(), "KtInPlaceFrame");
    EXPECT_TRUE(server.connectServer);
    EXPECT_EQ(server.serverClassId, clsid);

    auto plain = KtInitTemplates(0x20, clsid);
    EXPECT_FALSE(plain.templates[0]->HasServerInfo());
    EXPECT_FALSE(plain.connectServer);
    auto nullId = KtInitTemplates(0, "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(nullId.templates[0]->HasServerInfo());
    EXPECT_FALSE(nullId.connectServer);
}

TEST_F(KtRegistryTest, ShellRegistrationData)
{
    auto values = KtGetRegistryValues("{C1}", "/usr/bin/verdigo", "Halvern.Drawing.18", "Verdigo Drawing");
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[2], m_program + "/libKt2.so");
    EXPECT_EQ(values[4], "Halvern.Drawing");
    EXPECT_EQ(KtGetRegistryValues("{C1}", "p", "Plain", "n")[4], "Plain");

    auto entries = KtRegistryEntries(values);
    const std::pair<std::string, std::string> expected[] = {
        {"CLSID\\{C1}\\VersionIndependentProgID", "Halvern.Drawing"},
        {"Halvern.Drawing\\CurVer", "Halvern.Drawing.18"},
        {"Vozuruz.Macro.6\\DefaultIcon", m_program + "/libKt2.so,8"},
        {".SLB", "Vozuruz.Symbol.6"},
    };
    for (const auto& e : expected)
        EXPECT_NE(std::find(entries.begin(), entries.end(), e), entries.end()) << e.first;

    ASSERT_TRUE(KtUpdateRegistry(values));
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, "Software\\Classes\\Halvern.Drawing", ""),
        "Verdigo Drawing");
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, "Software\\Classes\\.D", ""), "Vozuruz.Macro.6");
}

} // namespace
