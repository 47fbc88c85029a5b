// The preferences: each value's default on a fresh profile, the write rules
// of the record, the single readers and writers, the machine-wide names.
#include <gtest/gtest.h>

#include "photo/shell/PreferencesRecord.h"
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"

using namespace pictavo;

namespace {

// gtest builds a new fixture for each test, so each one starts from its own folder and an empty
// store, and nothing written by one test reaches another.
class Preferences : public testing::Test {
protected:
    // The order of these three members matters: members are built in the order they are declared,
    // so the folder must be there before the store takes its paths, and the store before prefs
    // takes its pointer. They are destroyed in reverse.
    PfTestFolder folder;
    PfSettings store{(folder.Path() / "user").string(), (folder.Path() / "machine").string()};
    CPreferences prefs{&store};

    // Goes round CPreferences to the raw bytes, so a test can tell a missing value (nullopt) from
    // one that merely reads as its default, and can check the stored size.
    std::optional<std::vector<uint8_t>> Stored(const char* name)
    {
        return store.GetBinary(PfSettingsRoot::CurrentUser, kPreferencesKey, name);
    }
};

// The record's 22 values in order with their defaults and write rules, as
// listed for the options dialog ("AutoSave" with its one default, 1).
TEST_F(Preferences, TheRecordsRowsInOrder)
{
    struct Row {
        const char* name;
        int defaultValue;
        const char* rule;
    };
    // Compared with PreferenceTable() by index, so the order here must be the table's own. The
    // loop runs to kPreferenceCount, so a value added to the table needs its row here at the same
    // place.
    const Row rows[] = {
        {"BrushSize", 40, "not 0"}, {"LandscapeMode", 1, "not negative"}, {"AutoScale", 1, "not negative"},
        {"HQBackground", 0, "not negative"}, {"HQObject", 0, "not negative"}, {"OrderGroundcover", 1, "not negative"},
        {"ApplicationLog", 0, "not negative"}, {"AutoSave", 1, "not negative"}, {"AutoSaveInterval", 10, "not 0"},
        {"XPStyleUI", 1, "not negative"}, {"DraftMode", 0, "not negative"}, {"PrintMethod", 0, "in 0..2"},
        {"SizeObject", 0, "not negative"}, {"SizeImport", 1, "not negative"}, {"ShowOrnament", 1, "not negative"},
        {"AliasObject", 0, "not negative"}, {"DepthShadow", 0, "not negative"}, {"EffectMethod", 0, "in 0..9"},
        {"ImageArray", 1, "not negative"}, {"ShowWizardDialog", 1, "not negative"}, {"ShowEditDialog", 1, "not negative"},
        {"DisableOutline", 0, "not negative"},
    };
    // Built without a store: its values must equal the table's defaults before anything is read.
    const PreferencesRecord record;
    for (int i = 0; i < kPreferenceCount; ++i) {
        const PreferenceRow& row = PreferenceTable()[static_cast<size_t>(i)];
        EXPECT_STREQ(row.name, rows[i].name);
        EXPECT_TRUE(row.inRecord) << row.name;
        EXPECT_EQ(row.defaultValue, rows[i].defaultValue) << row.name;
        EXPECT_EQ(record.m_values[static_cast<size_t>(i)], rows[i].defaultValue) << row.name;
        // A std::string, so that the comparisons below compare text and not pointers.
        const std::string rule = rows[i].rule;
        // Each rule against the values on its edges.
        const bool zero = MeetsWriteRule(row.write, 0), minus = MeetsWriteRule(row.write, -1);
        const bool three = MeetsWriteRule(row.write, 3), ten = MeetsWriteRule(row.write, 10);
        // The four probes tell the rules apart: -1 passes only "not 0", 3 fails only "in 0..2",
        // and 10 passes both open-ended rules but fails both ranges. The upper ends, 2 and 9, are
        // probed in their own branches. Any other rule text falls to the last branch and is tested
        // as "in 0..9".
        if (rule == "not 0")
            EXPECT_TRUE(!zero && minus && three && ten) << row.name;
        else if (rule == "not negative")
            EXPECT_TRUE(zero && !minus && three && ten) << row.name;
        else if (rule == "in 0..2")
            EXPECT_TRUE(zero && !minus && !three && MeetsWriteRule(row.write, 2)) << row.name;
        else
            EXPECT_TRUE(zero && !minus && three && !ten && MeetsWriteRule(row.write, 9)) << row.name;
    }
}

// A fresh profile: every reader gives its default and the first access makes the key.
TEST_F(Preferences, AFreshProfileGivesEveryDefault)
{
    // Has to come before the first read, which makes the key. It also shows that constructing
    // prefs alone does not make it.
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, kPreferencesKey));
    // Holds only readers that take no argument and return int; those with another signature are
    // called one by one below.
    struct Reader {
        const char* name;
        int (CPreferences::*read)() const;
        int expected;
    };
    const Reader readers[] = {
        {"BrushSize", &CPreferences::ReadBrushSize, 40}, {"LandscapeMode", &CPreferences::ReadLandscapeMode, 1},
        {"AutoScale", &CPreferences::ReadAutoScale, 1}, {"HQBackground", &CPreferences::ReadHQBackground, 0},
        {"HQObject", &CPreferences::ReadHQObject, 0}, {"OrderGroundcover", &CPreferences::ReadOrderGroundcover, 1},
        {"ApplicationLog", &CPreferences::ReadApplicationLog, 0}, {"AutoSave", &CPreferences::ReadAutoSave, 1},
        {"AutoSaveInterval", &CPreferences::ReadAutoSaveInterval, 10}, {"DraftMode", &CPreferences::ReadDraftMode, 0},
        {"ShowOrnament", &CPreferences::ReadShowOrnament, 1}, {"ShowWizardDialog", &CPreferences::ReadShowWizardDialog, 1},
        {"ShowEditDialog", &CPreferences::ReadShowEditDialog, 1},
        {"DefaultProjectDimension", &CPreferences::ReadDefaultProjectDimension, 25},
        {"DisableCE", &CPreferences::ReadDisableCE, 0},
    };
    for (const Reader& r : readers)
        EXPECT_EQ((prefs.*r.read)(), r.expected) << r.name;
    EXPECT_TRUE(store.KeyExists(PfSettingsRoot::CurrentUser, kPreferencesKey));
    // Indexed by the numeric value of eWizardTool, 0 to 4.
    const int tools[] = {0, 2, 1, 0, 2};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(prefs.ReadDefaultWizardTool(static_cast<eWizardTool>(t)), tools[t]) << t;
    EXPECT_EQ(prefs.ReadFontColor(), 0u);
    EXPECT_EQ(prefs.ReadBrushColor(), 0u);
    EXPECT_EQ(prefs.ReadFillColor(), 0u);
    EXPECT_EQ(prefs.ReadCEThumbSize(), "50");
    EXPECT_EQ(prefs.ReadProjectFolder(), "");
    // Filled beforehand so that a failed read that still touched x would show.
    tagPOINT point{-32767, -32767};
    EXPECT_FALSE(prefs.ReadShadowPoint(&point));
    EXPECT_EQ(point.x, -32767);
    PreferencesRecord record;
    // A value other than the default, so the 40 below proves that ReadPreferences overwrites a
    // field even when nothing is stored for it.
    record[ePreference::BrushSize] = 99;
    prefs.ReadPreferences(&record);
    EXPECT_EQ(record[ePreference::BrushSize], 40);
    EXPECT_EQ(record[ePreference::AutoSave], 1);
    // The key exists by now but holds no values: reading a default does not store it.
    EXPECT_EQ(store.GetValueNames(PfSettingsRoot::CurrentUser, kPreferencesKey).size(), 0u);
}

// Values that break their rule are not written; the others are, in 4 bytes.
TEST_F(Preferences, WritePreferencesSkipsValuesOutsideTheirRules)
{
    CRegistryKey key(store);
    ASSERT_TRUE(key.Open(kPreferencesKey, true));
    // Each seeded value differs from both the default and the value refused below (BrushSize: 33
    // against 40 and 0), so reading it back proves that the old value was left alone.
    ASSERT_TRUE(key.WriteInt("BrushSize", 33));
    ASSERT_TRUE(key.WriteInt("AutoSaveInterval", 7));
    ASSERT_TRUE(key.WriteInt("PrintMethod", 1));
    ASSERT_TRUE(key.WriteInt("EffectMethod", 4));
    PreferencesRecord record;
    // Five fields break their rules, the two ranges by one step (3 and 10). The other 17 are
    // written and join the four seeded names, which makes the 21 counted below. ShowOrnament was
    // not seeded, so its refusal leaves no value at all.
    record[ePreference::BrushSize] = 0;
    record[ePreference::AutoSaveInterval] = 0;
    record[ePreference::PrintMethod] = 3;
    record[ePreference::EffectMethod] = 10;
    record[ePreference::DraftMode] = 1;
    record[ePreference::ShowOrnament] = -1;
    prefs.WritePreferences(&record);
    EXPECT_EQ(prefs.ReadBrushSize(), 33);
    EXPECT_EQ(prefs.ReadAutoSaveInterval(), 7);
    // The fallback -9 is neither seeded nor in the record, so a missing value could not pass for a
    // kept one.
    EXPECT_EQ(key.ReadInt("PrintMethod", -9), 1);
    EXPECT_EQ(key.ReadInt("EffectMethod", -9), 4);
    EXPECT_EQ(prefs.ReadDraftMode(), 1);
    EXPECT_FALSE(key.ValueExists("ShowOrnament"));
    // The int 1 with its lowest byte first.
    EXPECT_EQ(Stored("DraftMode"), (std::vector<uint8_t>{1, 0, 0, 0}));
    // The test never set AutoSave: the whole record is written, fields still at their defaults
    // included.
    EXPECT_EQ(Stored("AutoSave"), (std::vector<uint8_t>{1, 0, 0, 0}));
    // 22 values less the five refused.
    EXPECT_EQ(store.GetValueNames(PfSettingsRoot::CurrentUser, kPreferencesKey).size(), 4u + 22u - 5u);
    // A refused field comes back as what the store holds, 33, or as its default, 1, when the store
    // holds nothing.
    PreferencesRecord back;
    prefs.ReadPreferences(&back);
    EXPECT_EQ(back[ePreference::BrushSize], 33);
    EXPECT_EQ(back[ePreference::ShowOrnament], 1);
}

// The single writers: a negative value writes nothing and answers 0; colours always.
TEST_F(Preferences, SingleWritersAndTheirLimits)
{
    // The refused write comes first, while no value exists, so the check after it shows that none
    // was made. Zero is not negative and is accepted.
    EXPECT_EQ(prefs.WriteShowOrnament(-1), 0);
    EXPECT_EQ(Stored("ShowOrnament"), std::nullopt);
    EXPECT_EQ(prefs.WriteShowOrnament(0), 1);
    EXPECT_EQ(prefs.ReadShowOrnament(), 0);
    EXPECT_EQ(prefs.WriteShowWizardDialog(0), 1);
    EXPECT_EQ(prefs.ReadShowWizardDialog(), 0);
    EXPECT_EQ(prefs.WriteShowEditDialog(0), 1);
    EXPECT_EQ(prefs.ReadShowEditDialog(), 0);
    EXPECT_EQ(prefs.WriteDefaultProjectDimension(60), 1);
    EXPECT_EQ(prefs.ReadDefaultProjectDimension(), 60);
    EXPECT_EQ(prefs.WriteDefaultWizardTool(eWizardTool::Wall, 3), 1);
    EXPECT_EQ(prefs.ReadDefaultWizardTool(eWizardTool::Wall), 3);
    EXPECT_EQ(prefs.WriteDefaultWizardTool(eWizardTool::Wall, -3), 0);
    // As a signed int this would be -1, which the int writers refuse; a colour keeps all 32 bits.
    prefs.WriteFontColor(0xFFFFFFFFu);
    EXPECT_EQ(prefs.ReadFontColor(), 0xFFFFFFFFu);
    EXPECT_EQ(Stored("FontColor"), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    prefs.WriteFillColor(0x123456u);
    EXPECT_EQ(prefs.ReadFillColor(), 0x123456u);
    prefs.WriteBrushColor(7u);
    EXPECT_EQ(prefs.ReadBrushColor(), 7u);
    // A negative coordinate is valid here, unlike a negative int preference.
    const tagPOINT shadow{-3, 12};
    EXPECT_TRUE(prefs.WriteShadowPoint(&shadow));
    tagPOINT back;
    ASSERT_TRUE(prefs.ReadShadowPoint(&back));
    EXPECT_EQ(back.x, -3);
    EXPECT_EQ(back.y, 12);
    // Two coordinates of 4 bytes each in one value.
    EXPECT_EQ(Stored("ShadowPoint")->size(), 8u);
}

// A stored value of another size or type: the default (3 bytes fit in an int).
TEST_F(Preferences, DamagedValuesGiveTheirDefaults)
{
    ASSERT_TRUE(store.SetString(kPreferencesKey, "BrushSize", std::string(300, 'x')));
    EXPECT_EQ(prefs.ReadBrushSize(), 40);
    // Too long for an int. Taking just the first four bytes would give 67305985 (0x04030201), so
    // the 10 shows that the value is refused whole.
    const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(store.SetBinary(kPreferencesKey, "AutoSaveInterval", eight, sizeof eight));
    EXPECT_EQ(prefs.ReadAutoSaveInterval(), 10);
    // Shorter than an int is accepted: the bytes fill the low end and the missing high byte counts
    // as 0, giving 5.
    const uint8_t three[3] = {5, 0, 0};
    ASSERT_TRUE(store.SetBinary(kPreferencesKey, "AutoSaveInterval", three, sizeof three));
    EXPECT_EQ(prefs.ReadAutoSaveInterval(), 5);
    // A point has no such leniency: three bytes fail the read and leave the caller's x as it was.
    ASSERT_TRUE(store.SetBinary(kPreferencesKey, "ShadowPoint", three, sizeof three));
    tagPOINT point{1, 1};
    EXPECT_FALSE(prefs.ReadShadowPoint(&point));
    EXPECT_EQ(point.x, 1);
}

// The machine's owner names and tutorial folder are read, never made.
TEST_F(Preferences, MachineWideNamesAreReadOnly)
{
    // With nothing stored, the names are empty and the tutorial path is the caller's argument.
    EXPECT_EQ(prefs.ReadUserName(), "");
    EXPECT_EQ(prefs.ReadFirmName(), "");
    EXPECT_EQ(prefs.ReadTutorialPath("/t"), "/t");
    // A second store whose user folder is the first one's machine folder: what it writes as its
    // own user values, the first store reads as machine-wide ones.
    PfSettings machine{(folder.Path() / "machine").string(), (folder.Path() / "none").string()};
    ASSERT_TRUE(machine.SetString(kEnvironmentKey, "UserName", "Ann"));
    ASSERT_TRUE(machine.SetString(kEnvironmentKey, "FirmName", "Gardens Ltd"));
    ASSERT_TRUE(machine.SetString(std::string(kHalvernUtilKey) + kSettingsSubkey, "TutorialPath", "/srv/tut"));
    // The values were written through another object, so the store must load them again before the
    // reads below.
    store.Reload();
    EXPECT_EQ(prefs.ReadUserName(), "Ann");
    EXPECT_EQ(prefs.ReadFirmName(), "Gardens Ltd");
    EXPECT_EQ(prefs.ReadTutorialPath("/t"), "/srv/tut");
    // Unlike the preferences key, this one is not made under the current user by reading it.
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, kEnvironmentKey));
}

} // namespace
