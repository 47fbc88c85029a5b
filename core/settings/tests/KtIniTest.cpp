// The program settings keep their defaults, kinds and ranges, and survive a restart through the settings files, damaged or machine-wide ones included.
#include "core/settings/KtIni.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <variant>

#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/tests/KtIniExpectedRows.h"
#include "core/settings/KtRegistry.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfLocale.h"
#include "platform/PfTextCodec.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

namespace fs = std::filesystem;

namespace {

// The two keys differ in the case of their first word alone. The user's file can hold sections
// under either of them, and the tests use this to place user values for machine-wide settings.
const std::string kProgramKey = "Software\\Halvern\\VerdigoTest\\18.0";
const std::string kMachineKey = "SOFTWARE\\Halvern\\VerdigoTest\\18.0";

void writeBytes(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read as soon as the function returns. Existing content is replaced, and binary
    // mode keeps the bytes as given.
    std::ofstream(p, std::ios::binary) << text;
}

class KtIniTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_oldMeasure = PfLocale::User().GetMeasurementSystem();
        // The measurement system is fixed at 1 because some settings are computed from it.
        // Otherwise the results would depend on the locale of the machine that runs the test.
        PfLocale::User().SetMeasurementSystem(1);
        m_program = m_folder + "/program";
        KtRegistry::SetProgramFolder(m_program);
        setenv("XDG_DOCUMENTS_DIR", (m_folder + "/docs").c_str(), 1);
        // The program kind decides the computed snaps, so it is put back to the two-dimensional
        // program with its style bit before each test, and once more afterwards for the tests
        // outside this fixture.
        KtIni::SetProgramKind(false, 0x2000000);
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::SetProgramKind(false, 0x2000000);
        KtIni::ResetToDefaults();
        KtRegistry::SetProgramFolder({});
        unsetenv("XDG_DOCUMENTS_DIR");
        // The locale object is shared by the whole process, so the old measurement system must be
        // put back or the change would leak into other tests.
        PfLocale::User().SetMeasurementSystem(m_oldMeasure);
        KtUtilTest::TearDown();
    }

    PfSettings& settings() { return m_app->Settings(); }
    std::string key(const char* subkey) { return kProgramKey + "\\" + subkey; }
    fs::path userFile() { return fs::path(m_folder) / "Halvern" / "verdigotest.settings"; }
    fs::path machineFile() { return fs::path(m_folder) / "Halvern-machine" / "verdigotest.settings"; }

    // As after the program was closed and started again.
    void restart()
    {
        m_app->RestartSettings();
        // The values in memory have to go before Init runs. Otherwise a setting that never reached
        // the file could still look as if it had been read back. A failed assertion here ends this
        // helper, not the test that called it.
        KtIni::ResetToDefaults();
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    }

    std::string m_program;
    // This is a second name for the list of message boxes, not a copy, so it shows messages that
    // arrive later as well.
    std::vector<PfMessageRequest>& m_warnings = m_out.boxes;
    int m_oldMeasure = 1;
};

// ---- The table --------------------------------------------------------------

TEST(KtIniTable, RowsAreConsistent)
{
    std::set<std::string> names;
    for (int n = 1; n <= KtIni::kCount; ++n) {
        SCOPED_TRACE(n);
        const KtIniRow* row = KtIniRowOf(n);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->number, n);
        if (row->type == 0) {
            // Three numbers have no setting, and a type of 0 marks their rows. They stay in the
            // table so that the row numbers have no gaps.
            EXPECT_TRUE(n == 31 || n == 63 || n == 64);
            continue;
        }
        // Names and defaults stay below 32 bytes, which leaves room for a closing zero in a field
        // of 32.
        EXPECT_LT(std::strlen(row->name), 32u);
        EXPECT_LT(std::strlen(row->deflt), 32u);
        std::string folded = row->name;
        for (char& c : folded)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Names are compared in small letters because settings can be looked up by name without
        // regard to case. Two names that differ in case alone would hide one another.
        EXPECT_TRUE(names.insert(folded).second) << "value name used twice: " << row->name;
        // The low byte of the type gives the kind: 1 and 2 are whole numbers, 3 a floating-point
        // number, 4 a text and 7 a rectangle. The higher bits are flags.
        const uint32_t kind = row->type & 0xFF;
        if (kind == 4) {
            // For a text this field is the size in bytes with the closing zero, so it has to be
            // strictly greater than the length of the default.
            EXPECT_GT(row->checkOrSize, int32_t(std::strlen(row->deflt)));
        }
        // For whole numbers the same field says with 1 that the range is enforced. Only then must
        // the default lie within it, and an empty default has nothing to compare.
        if ((kind == 1 || kind == 2) && row->checkOrSize == 1 && row->deflt[0]) {
            const int32_t v = std::atoi(row->deflt);
            // DefaultSnaps and the computed settings have no range.
            EXPECT_GE(v, row->minimum) << row->name;
            EXPECT_LE(v, row->maximum) << row->name;
        }
    }
    // The numbers just outside the table must give null and not a neighbouring row, because
    // callers pass numbers in freely.
    EXPECT_EQ(KtIniRowOf(0), nullptr);
    EXPECT_EQ(KtIniRowOf(365), nullptr);
}

// The names of the setting numbers are those of their rows, the utility
// layer's names included; the numbers are written out by hand.
TEST(KtIniTable, SettingNamesAreTheirRows)
{
    const struct {
        int named;
        int number;
        const char* valueName;
    } cases[] = {
        {kDisplayGrid, 1, "DisplayGrid"},
        {kDBExportTypeData, 30, "DBExportTypeData"},
        {kPathDrawing, 32, "PathDrawing"},
        {kDefaultSnaps, 38, "DefaultSnaps"},
        {kMessageStack, 62, "MessageStack"},
        {kAppMaximized, 65, "AppMaximized"},
        {kMeasurementSystem, 67, "MeasurementSystem"},
        {kDecimalChar, 68, "DecimalChar"},
        {kSeparatorChar, 69, "SeparatorChar"},
        {kLeadingZero, 70, "LeadingZero"},
        {kMacroCaseSensitive, 78, "MacroCaseSensitive"},
        {kDataCaseSensitive, 81, "DataCaseSensitive"},
        {kEditBarPrecisionLoss, 92, "EditBarPrecisionLoss"},
        {kAutoSaveTime, 220, "AutoSaveTime"},
        {kRegistryVersion, 277, "RegistryVersion"},
        {kEMailWizardPathProcessing, 339, "eMail Wizard-Path Processing"},
        {kPenWidthDisplayUnit, 346, "PenWidthDisplayUnit"},
        {kShowRubberbandLength, 364, "ShowRubberbandLength"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueName);
        // Both checks are needed. The first catches a constant that has moved, and the second a
        // table row that has moved while the constant stayed.
        EXPECT_EQ(c.named, c.number);
        const KtIniRow* row = KtIniRowOf(c.named);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, c.valueName);
    }
}

// Every row of the store's table against the settings list written out apart
// from it: kind, subkey, root, value name, default, range and text size.
TEST(KtIniTable, RowsMatchTheSettingsList)
{
    // Letters that share a low byte differ in their flags: b and i are both kind 1, but 0x80101
    // and 0xC0101 as full types. The comparison below takes the full type, so a wrong flag fails
    // as well.
    const std::map<char, uint32_t> kindCodes = {
        {'b', 0x80101}, {'i', 0xC0101}, {'j', 0x102}, {'c', 0x10102}, {'d', 0x10103}, {'t', 0x204}, {'r', 0x7}};
    KtIni::ResetToDefaults();
    std::set<int> listed;
    for (const KtExpectedSettingRow& e : kExpectedSettingRows) {
        SCOPED_TRACE(std::to_string(e.number) + " " + e.name);
        listed.insert(e.number);
        KtMetaReg row;
        ASSERT_EQ(KtIni::GetMetaByIndex(e.number, &row), 1);
        EXPECT_EQ(row.number, uint32_t(e.number));
        // The lookup with at() throws on a letter missing from the map, so an unknown kind in the
        // list fails the test instead of being compared with 0.
        EXPECT_EQ(row.type, kindCodes.at(e.kind));
        EXPECT_EQ(row.subkey, e.subkey);
        EXPECT_EQ(row.root, e.machine ? kRegLocalMachine : kRegCurrentUser);
        EXPECT_STREQ(row.name, e.name);
        EXPECT_STREQ(row.deflt, e.deflt);
        EXPECT_EQ(row.minimum, e.minimum);
        EXPECT_EQ(row.maximum, e.maximum);
        if (e.kind == 't') {
            // The field has two meanings, so the check follows the kind: a byte size for texts,
            // and for whole numbers 1 or 0 for whether the range is enforced.
            EXPECT_EQ(row.checkOrSize, e.textSize);
        } else if (e.kind == 'b' || e.kind == 'i' || e.kind == 'j' || e.kind == 'c') {
            EXPECT_EQ(row.checkOrSize, e.clamped ? 1 : 0);
        }
        // The store starts from that default.
        if (e.kind == 't') {
            EXPECT_EQ(KtIni::GetString(e.number), e.deflt);
        } else if (e.kind == 'd') {
            double v = 0;
            const std::string_view text = e.deflt;
            // The default is read with from_chars, which ignores the locale. A decimal comma on
            // the test machine therefore cannot change the expected number, and the comparison can
            // be exact.
            ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), v).ec, std::errc());
            EXPECT_EQ(KtIni::GetNumber(e.number), v);
        } else if (e.kind != 'r' && e.deflt[0]) {
            // Rectangles and rows with an empty default are passed over. An empty default means
            // that the value is computed, so there is no text to compare it with.
            EXPECT_EQ(KtIni::GetIndex(e.number), std::atoi(e.deflt));
        }
    }
    // The numbers the list leaves out have no setting.
    for (int n = 1; n <= KtIni::kCount; ++n) {
        if (listed.count(n))
            continue;
        SCOPED_TRACE(n);
        // Together with the loop above this covers each number from 1 to kCount: it is either in
        // the list or marked as unused, so a row added to one side alone is noticed.
        EXPECT_EQ(KtIniRowOf(n)->type, 0u);
    }
}

TEST(KtIniNoApp, DefaultsWithoutAnApplication)
{
    // The test stands outside the fixture on purpose, since the fixture provides an application.
    // The defaults must be available without one, for code that asks for settings early.
    ASSERT_EQ(KtGetAppContext(), nullptr);
    KtIni::ResetToDefaults();
    EXPECT_EQ(KtIni::GetIndex(5), 50);
    EXPECT_EQ(KtIni::GetNumber(272), 1.2);
    const int32_t point = KtIni::GetIndex(68);
    // The decimal character comes from the locale even here, so either of the two common ones is
    // accepted.
    EXPECT_TRUE(point == '.' || point == ',');
}

TEST_F(KtIniTest, MetaRowsByNameAndNumber)
{
    KtMetaReg row;
    // The name is given in small letters and the row comes back with its own spelling. The result
    // is 1 for a setting that exists and 0 for one that does not.
    ASSERT_EQ(KtIni::GetMeta("autosavetime", &row), 1);
    EXPECT_EQ(row.number, 220u);
    EXPECT_STREQ(row.name, "AutoSaveTime");
    EXPECT_EQ(row.type, KT_INI_INDEX);
    EXPECT_EQ(row.minimum, -120);
    EXPECT_EQ(row.maximum, 120);
    EXPECT_EQ(row.checkOrSize, 1);
    EXPECT_STREQ(KtIni::SubkeyName(row.subkey), "Preferences");
    EXPECT_EQ(KtIni::GetMeta("NoSuchSetting", &row), 0);

    ASSERT_EQ(KtIni::GetMetaByIndex(32, &row), 1);
    EXPECT_STREQ(row.name, "PathDrawing");
    EXPECT_EQ(row.root, kRegLocalMachine);
    EXPECT_STREQ(KtIni::SubkeyName(row.subkey), "Environment");
    // The size 260 counts the closing zero, so a folder path can hold 259 bytes. Another test
    // below checks the cut at that length.
    EXPECT_EQ(row.checkOrSize, 260);
    EXPECT_EQ(KtIni::GetMetaByIndex(365, &row), 0);
}

// ---- Defaults and kinds -----------------------------------------------------------

using Expected = std::variant<int32_t, double, std::string>;
// The type held by the variant selects the getter in the loop below, so the expected values are
// written with explicit types. A plain 2 in place of 2.0 would be read with GetIndex.
struct DefaultCase {
    const char* name;
    int number;
    Expected value;
};

TEST_F(KtIniTest, DefaultsBeforeAndAfterInit)
{
    const DefaultCase cases[] = {
        {"bool on", 1, int32_t(1)},
        {"bool off", 3, int32_t(0)},
        {"index", 5, int32_t(50)},
        {"negative index", 38, int32_t(-1)},
        {"integer", 25, int32_t(60000)},
        {"colour", 195, int32_t(12566463)},
        {"number", 48, 2.0},
        {"number with leading point", 335, 0.8},
        {"number before the sentence end", 303, 0.33},
        {"small number", 329, 0.0052745},
        {"text", 135, std::string("Arial~0~0~9")},
        {"filter keyword", 113, std::string("cad")},
        {"wall id", 183, std::string("5.821")},
        {"empty text", 20, std::string()},
    };
    // The cases run twice, since the defaults must be there before Init and must still be there
    // after it when no file sets anything.
    for (bool afterInit : {false, true}) {
        if (afterInit) {
            ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
        }
        for (const DefaultCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (afterInit ? " after Init" : " before Init"));
            if (auto* i = std::get_if<int32_t>(&c.value)) {
                int32_t expected = *i;
                // The stored default -1 means "not chosen yet". Init replaces it by the snaps that
                // suit the program, so this is the one case whose value differs between the
                // passes.
                if (afterInit && c.number == 38)
                    expected = 1024; // the two-dimensional program's snaps
                EXPECT_EQ(KtIni::GetIndex(c.number), expected);
            } else if (auto* d = std::get_if<double>(&c.value)) {
                EXPECT_DOUBLE_EQ(KtIni::GetNumber(c.number), *d);
            } else {
                EXPECT_EQ(KtIni::GetString(c.number), std::get<std::string>(c.value));
            }
        }
    }
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtIniTest, SeparatorsFollowTheLocaleFromTheStart)
{
    const bool comma = PfLocale::User().GetDecimalSeparator() == ",";
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(KtIni::GetIndex(68), comma ? ',' : '.');
        // With a decimal comma the list separator has to be a semicolon. If both were commas,
        // "1,5,2" could not be split into numbers in one way.
        EXPECT_EQ(KtIni::GetIndex(69), comma ? ';' : ',');
        EXPECT_EQ(KtIni::GetIndex(70), 0);
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    }
}

TEST_F(KtIniTest, SizeMismatchAndUnusedNumbersAreReported)
{
    double eight = 0;
    // Setting 1 is a whole number of 4 bytes. Asking for 8 must be refused with a status and a
    // message instead of filling half of the caller's variable.
    EXPECT_EQ(KtIni::GetData(1, &eight, 8), 0x9860u);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_NE(m_out.boxes[0].text.find("Invalid reference to session data 1 (8 bytes)"), std::string::npos);

    int32_t four = 7;
    EXPECT_EQ(KtIni::GetData(31, &four, 4), 0x9860u); // a number no setting uses
    EXPECT_EQ(KtIni::StoreValue(31, 0, &four), KtStatusMake(9278, 0x1610));
    // A null value is refused for a number, because there is nothing to store. For a text it is
    // allowed and means the empty text, as shown further down.
    EXPECT_EQ(KtIni::StoreValue(5, 0, nullptr), KtStatusMake(9278, 0x1610));
    // Four calls failed, but only the two reads showed a message. The count stays at 2 because
    // StoreValue reports through its status alone.
    EXPECT_EQ(m_out.boxes.size(), 2u); // the store's refusal shows nothing

    // A null text is the empty text.
    EXPECT_EQ(KtIni::SetString(20, "x.mac"), KT_STATUS_OK);
    EXPECT_EQ(KtIni::StoreValue(20, 0, nullptr), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetString(20), "");
}

TEST_F(KtIniTest, TextsAreCutToTheirSizeAndTheBuffer)
{
    char small[4];
    // The buffer of 4 bytes takes three characters and the closing zero. The result is the length
    // written, 3, and not the length of the full text.
    EXPECT_EQ(KtIni::GetString(135, small, sizeof small), 3u);
    EXPECT_STREQ(small, "Ari");

    const std::string longText(300, 'x');
    KtIni::SetString(111, longText.c_str()); // NativeExtension: 4 bytes
    EXPECT_EQ(KtIni::GetString(111), "xxx");
    // The text has four bytes: v, two for the accented letter, and n. Three fit, and the cut falls
    // between characters, so the accented letter is kept whole.
    KtIni::SetString(111, "v\xc3\xa9n"); // cut before a whole character
    EXPECT_EQ(KtIni::GetString(111), "v\xc3\xa9");
    // Again four bytes, but the cut after three would fall inside the accented letter. The whole
    // letter is dropped and two bytes remain.
    KtIni::SetString(111, "ab\xc3\xa9");
    EXPECT_EQ(KtIni::GetString(111), "ab");

    // A folder setting keeps 259 bytes.
    const std::string path = "/" + std::string(258, 'p');
    KtIni::SetString(33, path.c_str());
    EXPECT_EQ(KtIni::GetString(33), path);
    // One byte more gives 260, which no longer leaves room for the closing zero, so the added
    // character is the one that goes.
    KtIni::SetString(33, (path + "q").c_str());
    EXPECT_EQ(KtIni::GetString(33), path);
}

// A text another tool wrote in its own code page is taken as Windows-1252,
// and a long one is cut before a whole character: what the program holds is
// always UTF-8.
TEST_F(KtIniTest, TextsFromTheFilesAreKeptAsWholeUtf8)
{
    KtMetaReg macro, recent;
    ASSERT_TRUE(KtIni::GetMetaByIndex(20, &macro));
    ASSERT_TRUE(KtIni::GetMetaByIndex(49, &recent));
    ASSERT_GT(recent.checkOrSize, 1100) << "a text setting longer than what is read of a file";
    // The single byte e9 is an accented e in Windows-1252 but no valid UTF-8 by itself. It has to
    // be converted to the two bytes c3 a9 when it is read.
    settings().SetString(key(KtIni::SubkeyName(macro.subkey)), macro.name, "start caf\xe9.mac");
    // The leading single byte shifts the two-byte letters to odd offsets. Without it, a cut at
    // 1024 bytes would fall between two letters and the test would prove nothing. With it, 1 + 511
    // * 2 = 1023 bytes is the longest whole text.
    std::string accents = "a";
    for (int i = 0; i < 600; ++i)
        accents += "\xc3\xa9";
    settings().SetString(key(KtIni::SubkeyName(recent.subkey)), recent.name, accents);
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetString(20), "start caf\xc3\xa9.mac");
    const std::string kept = KtIni::GetString(49);
    EXPECT_EQ(kept, accents.substr(0, 1023)) << "1,024 bytes would end inside a character";
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(kept));
}

TEST_F(KtIniTest, SpecialStringNumbersAreFolders)
{
    // Negative numbers are no settings but ask for folders: -1 for the program folder and -2 for
    // the current one. A negative number without a meaning, such as -4, gives an empty text and
    // not an error.
    EXPECT_EQ(KtIni::GetString(-1), m_program);
    EXPECT_EQ(KtIni::GetString(-2), fs::current_path().string());
    EXPECT_FALSE(KtIni::GetString(-3).empty());
    EXPECT_EQ(KtIni::GetString(-4), "");
}

TEST_F(KtIniTest, SettersKeepTheirKind)
{
    KtIni::SetBool(1, false);
    EXPECT_FALSE(KtIni::GetBool(1));
    // SetBoolean stores the number as it is, so 2 can be read back with GetBoolean, while GetBool
    // takes it as false.
    KtIni::SetBoolean(1, 2);
    EXPECT_FALSE(KtIni::GetBool(1)); // only exactly 1 is true
    EXPECT_EQ(KtIni::GetBoolean(1), 2);
    KtIni::SetColor(195, 0x123456);
    EXPECT_EQ(KtIni::GetColor(195), 0x123456);
    KtIni::SetNumber(48, 0, 3.25);
    EXPECT_EQ(KtIni::GetNumber(48), 3.25);
    const KtIniRect rect{10, 20, 300, 400};
    // The rectangle goes through the general call with its size, and the last argument false keeps
    // the change in memory.
    EXPECT_EQ(KtIni::SetData(66, &rect, sizeof rect, false), KT_STATUS_OK);
    KtIniRect back;
    EXPECT_EQ(KtIni::GetData(66, &back, sizeof back), KT_STATUS_OK);
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.bottom, 400);
    // Without write-through nothing reaches the file.
    EXPECT_FALSE(settings().GetString(PfSettingsRoot::CurrentUser, key("Preferences"), "DisplayGrid"));
}

// ---- Ranges on loading ---------------------------------------------------------------

struct LoadCase {
    const char* name;
    int number;
    const char* stored;
    int32_t loaded;
};

TEST_F(KtIniTest, IntegerRangesAreEnforcedWhenLoading)
{
    const LoadCase cases[] = {
        {"above the range", 220, "500", 120},
        {"negative within the range", 220, "-30", -30},
        {"below the range", 220, "-500", -120},
        {"below the minimum", 5, "3", 10},
        {"colour never clamped", 195, "12566463", 12566463},
        {"bool without a range", 1, "7", 7},
        {"integer without a range", 25, "123456", 123456},
        {"not a number gives the default", 62, "lots", 16},
        {"trailing text gives the default", 73, "12px", 7},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        KtMetaReg row;
        KtIni::GetMetaByIndex(c.number, &row);
        // The subkey comes from the table's own row, so the value lands where Init looks for it
        // without being spelled out in each case.
        settings().SetString(key(KtIni::SubkeyName(row.subkey)), row.name, c.stored);
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
        EXPECT_EQ(KtIni::GetIndex(c.number), c.loaded);
    }
}

TEST_F(KtIniTest, NumberRangesAreOnlyForCallers)
{
    // A floating-point setting above its range is loaded unchanged: 100 stays 100 although the
    // offered maximum is 72. Unlike whole numbers, these ranges are left to the caller to apply.
    const double v = 100.0; // FloorHeight offers 0 to 72
    settings().SetBinary(key("Rendering"), "FloorHeight", &v, 8);
    settings().SetString(key("Rendering"), "TableHeight", "12.5");
    settings().SetString(key("Rendering"), "OpeningHeight", "tall");
    const double nan = std::nan("");
    // The eight bytes have the right size, but their value is not a number. Size alone is
    // therefore no proof of a usable value, and the default has to take its place.
    settings().SetBinary(key("Rendering"), "CeilingHeight", &nan, 8);
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetNumber(185), 100.0);
    EXPECT_EQ(KtIni::GetNumber(186), 12.5); // a text is accepted too
    EXPECT_EQ(KtIni::GetNumber(187), 80.0); // unreadable: the default
    EXPECT_EQ(KtIni::GetNumber(189), 96.0); // not finite: the default
}

TEST_F(KtIniTest, DefaultSnapsDependOnTheProgram)
{
    struct Case {
        const char* name;
        bool threeD;
        uint32_t style;
        const char* stored;
        int32_t snaps;
    } cases[] = {
        {"two-dimensional", false, 0x2000000, "-1", 1024},
        {"without the style bit", false, 0, "-1", 171},
        {"three-dimensional", true, 0x2000000, "-1", 10},
        {"chosen by the user", false, 0x2000000, "77", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is stored anew in each round, so that nothing left by the Init of the round
        // before can decide the result.
        settings().SetString(key("Preferences"), "DefaultSnaps", c.stored);
        KtIni::SetProgramKind(c.threeD, c.style);
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
        EXPECT_EQ(KtIni::GetIndex(38), c.snaps);
    }
}

TEST_F(KtIniTest, PenWidthUnitFollowsTheMeasurementSystem)
{
    for (int system : {1, 0}) {
        SCOPED_TRACE(system);
        // Init writes the computed unit to the file at once. Without this deletion the second
        // round would read the stored 1 and never look at the changed measurement system.
        settings().DeleteValue(key("Preferences"), "PenWidthDisplayUnit");
        PfLocale::User().SetMeasurementSystem(system);
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
        EXPECT_EQ(KtIni::GetIndex(346), system);
        // Written through at once.
        EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, key("Preferences"), "PenWidthDisplayUnit"),
            std::to_string(system));
    }
}

TEST_F(KtIniTest, MeasurementSystemIsReadLive)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // The locale changes after Init and the setting follows without another one. The store must
    // not answer from a copy it took at the start.
    PfLocale::User().SetMeasurementSystem(0);
    EXPECT_EQ(KtIni::GetIndex(67), 0);
    PfLocale::User().SetMeasurementSystem(1);
    EXPECT_EQ(KtIni::GetIndex(67), 1);
    // Written through, the computed settings change the user's locale.
    KtIni::SetIndex(67, 0, true);
    EXPECT_EQ(PfLocale::User().GetMeasurementSystem(), 0);
    const bool leading = PfLocale::User().GetLeadingZero();
    KtIni::SetIndex(70, leading ? 0 : 1, true);
    EXPECT_EQ(PfLocale::User().GetLeadingZero(), !leading);
    // The fixture puts back the measurement system but not the leading zero, so the test has to
    // restore that itself.
    PfLocale::User().SetLeadingZero(leading);
}

// The number formatting and parsing read these settings from this store.
TEST_F(KtIniTest, NumberSettingsReachTheUtilityLayer)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // The changes stay in memory and are not written. The utility layer must still see them at
    // once, so it has to ask the store for each value and not the file.
    KtIni::SetIndex(68, ',');
    KtIni::SetIndex(69, ';');
    KtIni::SetBool(92, true);
    EXPECT_EQ(KtNumberSetting(68), ',');
    EXPECT_EQ(KtNumberSetting(69), ';');
    EXPECT_EQ(KtNumberSetting(92), 1);
    KtIni::SetIndex(68, '.');
    KtIni::SetBool(92, false);
    EXPECT_EQ(KtNumberSetting(68), '.');
    EXPECT_EQ(KtNumberSetting(92), 0);
    PfLocale::User().SetMeasurementSystem(0);
    // Setting 67 is read from the locale as it is now, and this must hold through the utility
    // layer as well.
    EXPECT_EQ(KtNumberSetting(67), 0);
    PfLocale::User().SetMeasurementSystem(1);
    EXPECT_EQ(KtNumberSetting(67), 1);
}

// MacroCaseSensitive and DataCaseSensitive, as the store holds them, decide
// the comparisons and keyword matches that defer to them; also when they
// come from the settings file at the next start.
TEST_F(KtIniTest, CaseSettingsDecideComparisonsAndKeywords)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // A new installation: macro names by case, data without.
    EXPECT_TRUE(CAD_StrMatchKeyword(kStrCmpDataCase, "FEET", "fe*et"));
    // The same pair of words is compared under the macro rule here and does not match, because the
    // two settings start with opposite values.
    EXPECT_FALSE(CAD_StrCompare("abc", kStrCmpEq | kStrCmpMacroCase, "ABC"));
    EXPECT_TRUE(KtGrammar("INCH", 0).IsKeyword("in*ch"));

    // The order of the rounds matters: the first one sets both values and writes them, and the
    // second depends on what the first left in the file.
    for (bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "as set");
        if (restarted) {
            // Back to the defaults in memory; the file still says otherwise.
            KtIni::ResetToDefaults();
            restart();
        } else {
            KtIni::SetBool(kDataCaseSensitive, true, true);
            KtIni::SetBool(kMacroCaseSensitive, false, true);
        }
        EXPECT_FALSE(CAD_StrMatchKeyword(kStrCmpDataCase, "FEET", "fe*et"));
        EXPECT_TRUE(CAD_StrMatchKeyword(kStrCmpDataCase, "feet", "fe*et"));
        EXPECT_TRUE(CAD_StrCompare("abc", kStrCmpEq | kStrCmpMacroCase, "ABC"));
        EXPECT_FALSE(CAD_StrCompare("abc", kStrCmpEq | kStrCmpDataCase, "ABC"));
        // KtGrammar follows the data setting for its keywords, so "INCH" matched before and no
        // longer does once data is compared by case.
        EXPECT_FALSE(KtGrammar("INCH", 0).IsKeyword("in*ch"));
    }
    // Only an exact 1 is on.
    KtIni::SetIndex(kDataCaseSensitive, 2);
    // The data setting is now 2, which counts as off, so the capitals match again as they did at
    // the start.
    EXPECT_TRUE(CAD_StrMatchKeyword(kStrCmpDataCase, "FEET", "fe*et"));
}

// ---- Files ---------------------------------------------------------------------------

TEST_F(KtIniTest, WrittenSettingsSurviveARestart)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    KtIni::SetBool(1, false, true);
    KtIni::SetIndex(220, -30, true);
    KtIni::SetColor(195, 0x00FF8040, true);
    // One third has no finite decimal form. The exact comparison after the restart holds because
    // all 8 bytes of the number are stored.
    KtIni::SetNumber(48, 0, 1.0 / 3.0, true);
    KtIni::SetString(20, "start \xc3\xa9.mac", true);
    const KtIniRect rect{-5, 10, 800, 600};
    KtIni::SetData(66, &rect, sizeof rect, true);
    KtIni::SetIndex(5, 99, false); // not written: back to the default

    // Numbers are 8 binary bytes, everything else text.
    auto bytes = settings().GetBinary(PfSettingsRoot::CurrentUser, key("Preferences"), "ZoomFactor");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 8u);
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, key("Preferences"), "AutoSaveTime"), "-30");
    // The rectangle is kept as text, with its four numbers in the order left, top, right, bottom
    // and a space between them. Negative values are allowed.
    EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, key("Windows"), "AppRectangle"), "-5 10 800 600");

    restart();
    EXPECT_FALSE(KtIni::GetBool(1));
    EXPECT_EQ(KtIni::GetIndex(220), -30);
    EXPECT_EQ(KtIni::GetColor(195), 0x00FF8040);
    EXPECT_EQ(KtIni::GetNumber(48), 1.0 / 3.0);
    EXPECT_EQ(KtIni::GetString(20), "start \xc3\xa9.mac");
    KtIniRect back;
    ASSERT_EQ(KtIni::GetData(66, &back, sizeof back), KT_STATUS_OK);
    EXPECT_EQ(back.left, -5);
    EXPECT_EQ(back.right, 800);
    // The 99 was set in memory alone, so the restart brings back the default of 50. This shows
    // that restart() really empties the store.
    EXPECT_EQ(KtIni::GetIndex(5), 50);
    EXPECT_EQ(KtIni::GetIndex(277), 2); // RegistryVersion
}

TEST_F(KtIniTest, UnchangedValuesAreNotWrittenUnlessForced)
{
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // The file has no entry yet, but the value equals the one in memory and so the write is left
    // out. A caller that needs the entry in the file has to add KT_INI_FORCE, as below.
    KtIni::SetNumber(48, 0, 2.0, true); // the value it already has
    EXPECT_FALSE(settings().GetBinary(PfSettingsRoot::CurrentUser, key("Preferences"), "ZoomFactor"));
    const double same = 2.0;
    KtIni::StoreValue(48, KT_INI_WRITE | KT_INI_FORCE, &same);
    EXPECT_TRUE(settings().GetBinary(PfSettingsRoot::CurrentUser, key("Preferences"), "ZoomFactor"));
}

TEST_F(KtIniTest, DamagedFileGivesDefaultsAndIsKeptAside)
{
    const std::string damaged =
        std::string("[").append(key("Preferences")).append("]\nAutoSaveTime=string:30\nthis line has no shape\n");
    writeBytes(userFile(), damaged);
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetIndex(220), 0);
    ASSERT_FALSE(m_warnings.empty());
    EXPECT_NE(m_warnings[0].text.find("damaged"), std::string::npos);
    // Init's own writes kept the damaged bytes beside the new file.
    EXPECT_EQ(PfTestReadFile(userFile().string() + ".damaged"), damaged);
    KtIni::SetIndex(220, 15, true);
    restart();
    EXPECT_EQ(KtIni::GetIndex(220), 15);
    // The later write and the restart must leave the kept copy untouched, since it is the last
    // trace of the user's earlier settings.
    EXPECT_EQ(PfTestReadFile(userFile().string() + ".damaged"), damaged);
}

TEST_F(KtIniTest, MachineWideSettingsComeFromTheSystemFile)
{
    writeBytes(machineFile(),
        "[" + kMachineKey + "\\Environment]\n"
        "PathSymbol=string:/opt/verdigo/Symbols\n"
        "FirmName=string:Green Acres\n"
        "PathMacro=string:/opt/verdigo/Macros\n" // a per-user setting: not read here
        "[" + kMachineKey + "\\Preferences]\n"
        "AutoSaveTime=string:60\n");
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetString(33), "/opt/verdigo/Symbols");
    EXPECT_EQ(KtIni::GetString(58), "Green Acres");
    // PathMacro belongs to the user, so the machine's entry is passed over and the folder is
    // computed from the program folder. AutoSaveTime is left at its default for the same reason.
    EXPECT_EQ(KtIni::GetString(34), m_program + "/Macros");
    EXPECT_EQ(KtIni::GetIndex(220), 0);

    // What the user changes is kept in the user's file and wins after a restart.
    KtIni::SetString(58, "Blue Hills", true);
    restart();
    EXPECT_EQ(KtIni::GetString(58), "Blue Hills");
    EXPECT_EQ(KtIni::GetString(33), "/opt/verdigo/Symbols");
    // The change to FirmName went to the user's file. The machine's file still holds the old name,
    // so other users keep it.
    EXPECT_NE(PfTestReadFile(machineFile()).find("Green Acres"), std::string::npos);
}

// A setting is taken in the order the files give it: the user's text, the
// machine's text for a machine-wide row, then the user's whole number; a
// number setting from its 8 bytes first. The bytes are 3.25 as a little-endian
// double, written out by hand.
TEST_F(KtIniTest, ValuesOfOtherTypesAndFilesAreTakenInOrder)
{
    writeBytes(userFile(),
        "[" + kProgramKey + "\\Preferences]\n"
        "AutoSaveTime=number:45\n"
        "ZoomFactor=binary:0000000000000a40\n"
        "[" + kMachineKey + "\\Environment]\n"
        "FirmName=number:7\n"
        "PathSymbol=number:8\n");
    writeBytes(machineFile(),
        "[" + kMachineKey + "\\Environment]\n"
        "FirmName=string:Green Acres\n");
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetIndex(220), 45);
    EXPECT_EQ(KtIni::GetNumber(48, 0), 3.25);
    // The user's file has a whole number and the machine's file a text for this name. The
    // machine's text wins, because whole numbers come last in the order.
    EXPECT_EQ(KtIni::GetString(58), "Green Acres");
    // No file has a text for PathSymbol, so the user's whole number 8 is taken and turned into the
    // text "8".
    EXPECT_EQ(KtIni::GetString(33), "8");

    // Bytes of another size are no number: the text is read instead, and
    // without one the default.
    writeBytes(userFile(),
        "[" + kProgramKey + "\\Preferences]\n"
        "ZoomFactor=binary:00000a40\n");
    restart();
    // Four bytes are not a double and there is no text to fall back on, so the default 2.0
    // applies. It is not a damaged file either, and no message appears.
    EXPECT_EQ(KtIni::GetNumber(48, 0), 2.0);
    writeBytes(userFile(),
        "[" + kProgramKey + "\\Preferences]\n"
        "ZoomFactor=string:1.5\n");
    restart();
    EXPECT_EQ(KtIni::GetNumber(48, 0), 1.5);
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(KtIniTest, EmptyFolderSettingsAreComputedAndWritten)
{
    const struct {
        int number;
        const char* name;
        std::string folder;
    } cases[] = {
        {33, "PathSymbol", m_program + "/Symbols"},
        {34, "PathMacro", m_program + "/Macros"},
        {121, "PathShape", m_program + "/Properties"},
        {141, "PathBitmap", m_program + "/Bitmaps"},
        {259, "PathProperty", m_program + "/Properties"},
        {266, "PathWizard", m_program + "/Symbols"},
        {268, "PathTemplate", m_program + "/Templates"},
        {285, "SpellCheckPath", m_program + "/Support"},
        {309, "Path3DBitmap", m_program + "/3DBitmaps"},
        {310, "PathTexture", m_program + "/Textures"},
        {311, "PathDecal", m_program + "/Decals"},
        {312, "PathHatch", m_program + "/Hatch"},
        {333, "PathSupport", m_program + "/Support"},
        {357, "PathRender", m_program + "/Render"},
        {358, "PathLog", m_program + "/Log"},
        {32, "PathDrawing", m_folder + "/docs"},
    };
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtIni::GetString(c.number), c.folder);
        // Machine-wide ones too: the user's file is the one that can be
        // written, and it is read first for the machine-wide keys.
        EXPECT_EQ(settings().GetString(PfSettingsRoot::CurrentUser, key("Environment"), c.name), c.folder);
    }
    // What was written is what the next start reads, without computing again.
    KtRegistry::SetProgramFolder(m_folder + "/moved");
    restart();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " after a restart");
        EXPECT_EQ(KtIni::GetString(c.number), c.folder);
    }
    EXPECT_TRUE(fs::is_directory(m_folder + "/docs"));
    // Other empty texts under "Environment" stay empty.
    EXPECT_EQ(KtIni::GetString(49), "");
}

TEST_F(KtIniTest, MigrateValuesAreTakenOver)
{
    const std::string migrate = "Software\\Halvern\\VerdigoTest\\Migrate";
    settings().SetString(migrate + "\\Preferences", "AutoSaveTime", "500");
    settings().SetString(migrate + "\\Rendering", "ColorBasePlane", "12566463");
    const double eye = 66.0;
    settings().SetBinary(migrate + "\\Rendering", "EyeHeight", &eye, 8);
    settings().SetString(migrate + "\\Environment", "RegistryVersion", "9");
    settings().SetString(key("Preferences"), "GridDotThreshold", "70"); // kept: Migrate has none
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    // A value taken over is clamped like one that is loaded, so the 500 becomes 120.
    EXPECT_EQ(KtIni::GetIndex(220), 120);
    EXPECT_EQ(KtIni::GetColor(195), 12566463);
    EXPECT_EQ(KtIni::GetNumber(199), 66.0);
    EXPECT_EQ(KtIni::GetIndex(5), 70);
    // The 9 among the old values is not taken over. The version must say what this program has
    // written, or a later start would judge the settings wrongly.
    EXPECT_EQ(KtIni::GetIndex(277), 2);
    // The old key is removed once its values are taken. The restart below then shows that they
    // were written under the program's own key.
    EXPECT_FALSE(settings().KeyExists(PfSettingsRoot::CurrentUser, migrate));
    restart();
    EXPECT_EQ(KtIni::GetIndex(220), 120);
    EXPECT_EQ(KtIni::GetNumber(199), 66.0);
}

TEST_F(KtIniTest, MigrateIsIgnoredOnceUpToDate)
{
    // A stored version of 2 is the current one, so the takeover is skipped. The old key is neither
    // read nor deleted.
    settings().SetString(key("Environment"), "RegistryVersion", "2");
    const std::string migrate = "Software\\Halvern\\VerdigoTest\\Migrate";
    settings().SetString(migrate + "\\Preferences", "AutoSaveTime", "10");
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
    EXPECT_EQ(KtIni::GetIndex(220), 0);
    EXPECT_TRUE(settings().KeyExists(PfSettingsRoot::CurrentUser, migrate));
}

TEST_F(KtIniTest, OldCustomListsAreRenumbered)
{
    const std::string scales = key("Scales\\Custom"), templates = key("Templates\\Custom"),
                      reports = key("Reports\\Custom");
    const double quarter = 48.0, half = 24.0;
    settings().SetBinary(scales + "\\Quarter", "Factor", &quarter, 8);
    settings().SetBinary(scales + "\\Half", "Factor", &half, 8);
    settings().SetString(templates + "\\Site plan", "File", "site.vdt");
    settings().SetString(reports + "\\Plants", "Title", "Plant list");
    settings().SetString(reports + "\\Plants", "Fields", "2");
    settings().SetString(reports + "\\Plants\\Field_0", "Type", "0");
    settings().SetString(reports + "\\Plants\\Field_0", "Title", "Name");
    settings().SetString(reports + "\\Plants\\Field_1", "Type", "5");
    settings().SetString(reports + "\\Plants\\Field_1", "Name", "Height");
    settings().SetString(reports + "\\Plants\\Field_1", "Width", "12");
    settings().SetString(reports + "\\Plants\\Field_1", "Edit", "1");
    // The old lists use names as subkeys and the new ones use numbers. This entry already has a
    // number as its name but lacks a title, so it stays as it is and keeps the number 0 occupied.
    settings().SetString(reports + "\\0", "Footer", "no title"); // not read completely: kept
    ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);

    auto text = [&](const std::string& k, const char* name) {
        // A missing value is turned into a visible marker, so the checks can tell it from a value
        // that is present but empty.
        return settings().GetString(PfSettingsRoot::CurrentUser, k, name).value_or("<none>");
    };
    EXPECT_EQ(settings().GetSubkeys(PfSettingsRoot::CurrentUser, scales), (std::vector<std::string>{"0", "1"}));
    // Quarter was stored first but gets number 1, because Half comes before it in the alphabet.
    // The old subkey name lives on as the value "Name".
    EXPECT_EQ(text(scales + "\\0", "Name"), "Half");
    EXPECT_EQ(KtRegReadDouble(kRegCurrentUser, scales + "\\0", "Factor"), 24.0);
    EXPECT_EQ(text(scales + "\\1", "Name"), "Quarter");

    EXPECT_EQ(text(templates + "\\0", "Name"), "Site plan");
    EXPECT_EQ(text(templates + "\\0", "File"), "site.vdt");
    EXPECT_EQ(text(templates + "\\0", "Type"), "2");

    EXPECT_EQ(settings().GetSubkeys(PfSettingsRoot::CurrentUser, reports), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(text(reports + "\\0", "Footer"), "no title");
    // Number 0 is taken by the incomplete entry, so Plants moves to the next free number and
    // nothing is overwritten.
    const std::string plants = reports + "\\1";
    EXPECT_EQ(text(plants, "Name"), "Plants");
    EXPECT_EQ(text(plants, "Title"), "Plant list");
    EXPECT_EQ(text(plants, "Selection"), "ALL");
    EXPECT_EQ(text(plants, "Fields"), "2");
    // The first field had no width and receives 10. The second field brought its own width of 12
    // and keeps it.
    EXPECT_EQ(text(plants + "\\Field_0", "Width"), "10");
    EXPECT_EQ(text(plants + "\\Field_0", "Title"), "Name");
    // The field type is raised from 5 to 6 on the way, so the stored types cannot be copied over
    // unchanged.
    EXPECT_EQ(text(plants + "\\Field_1", "Type"), "6");
    EXPECT_EQ(text(plants + "\\Field_1", "Name"), "Height");
    EXPECT_EQ(text(plants + "\\Field_1", "Width"), "12");
    EXPECT_EQ(text(plants + "\\Field_1", "Title"), "<none>");

    // Once renumbered, a later start leaves the lists alone.
    restart();
    EXPECT_EQ(text(scales + "\\0", "Name"), "Half");
    // If the lists were converted a second time, the numbers themselves would be taken for names.
    // The unchanged subkeys show that this does not happen.
    EXPECT_EQ(settings().GetSubkeys(PfSettingsRoot::CurrentUser, reports), (std::vector<std::string>{"0", "1"}));
}

} // namespace
