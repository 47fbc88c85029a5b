// The settings store keeps typed values under key paths across restarts, in files that survive damage and failed writes.
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* const kPrefs = "Software\\Halvern\\Verdigo\\18.0\\Preferences";

void writeBytes(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class PfSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_user = m_root / "config" / "Halvern";
        m_machine = m_root / "etc" / "Halvern";
    }
    std::unique_ptr<PfSettings> open()
    {
        return std::make_unique<PfSettings>(m_user.string(), m_machine.string());
    }
    std::vector<std::string> filesIn(const fs::path& dir)
    {
        return PfTestFolderNames(dir);
    }

    PfTestFolder m_folder{"pfsettings"};
    fs::path m_root = m_folder.Path();
    fs::path m_user, m_machine;
    PfTestUi m_ui;
    std::vector<PfMessageRequest>& m_warnings = m_ui.boxes;
};

TEST_F(PfSettingsTest, TypedValuesSurviveARestart)
{
    const std::string awkward = "50% off\n[x]=y\t\xC3\xA9t\xC3\xA9 \\ ;#";
    const std::vector<uint8_t> bytes{0x28, 0x23, 0x00, 0x00, 0xFF};
    {
        auto s = open();
        EXPECT_TRUE(s->SetString(kPrefs, "Caption", awkward));
        EXPECT_TRUE(s->SetString(kPrefs, "we=ird[#name", "v"));
        EXPECT_TRUE(s->SetString(kPrefs, "", "default value"));
        EXPECT_TRUE(s->SetNumber(kPrefs, "Units", 0xFFFFFFFFu));
        EXPECT_TRUE(s->SetBinary(kPrefs, "MaskedMessages", bytes.data(), bytes.size()));
        EXPECT_TRUE(s->SetBinary(kPrefs, "Empty", nullptr, 0));
    }
    auto s = open();
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, kPrefs, "Caption"), awkward);
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, kPrefs, "we=ird[#name"), "v");
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, kPrefs, ""), "default value");
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "Units"), 0xFFFFFFFFu);
    EXPECT_EQ(s->GetBinary(PfSettingsRoot::CurrentUser, kPrefs, "MaskedMessages"), bytes);
    EXPECT_EQ(s->GetBinary(PfSettingsRoot::CurrentUser, kPrefs, "Empty"), std::vector<uint8_t>{});
    // Key paths and names ignore ASCII case and stray separators, like the registry.
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, "\\software\\HALVERN\\verdigo\\18.0\\\\preferences\\", "UNITS"),
        0xFFFFFFFFu);
    // Whatever its type, in one lookup.
    const PfSettingValue caption = s->GetValue(PfSettingsRoot::CurrentUser, kPrefs, "caption");
    EXPECT_EQ(caption.type, PfSettingType::String);
    EXPECT_EQ(caption.text, awkward);
    const PfSettingValue units = s->GetValue(PfSettingsRoot::CurrentUser, kPrefs, "Units");
    EXPECT_EQ(units.type, PfSettingType::Number);
    EXPECT_EQ(units.number, 0xFFFFFFFFu);
    const PfSettingValue masked = s->GetValue(PfSettingsRoot::CurrentUser, kPrefs, "MaskedMessages");
    EXPECT_EQ(masked.type, PfSettingType::Binary);
    EXPECT_EQ(masked.data, bytes);
    EXPECT_EQ(s->GetValue(PfSettingsRoot::CurrentUser, kPrefs, "Missing").type, PfSettingType::None);
    EXPECT_EQ(s->GetValue(PfSettingsRoot::LocalMachine, kPrefs, "Units").type, PfSettingType::None);
    // A value of another type is not answered as this type.
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, kPrefs, "Units"), std::nullopt);
    EXPECT_EQ(s->GetType(PfSettingsRoot::CurrentUser, kPrefs, "Units"), PfSettingType::Number);
    EXPECT_EQ(s->GetType(PfSettingsRoot::CurrentUser, kPrefs, "Missing"), PfSettingType::None);
    EXPECT_TRUE(m_warnings.empty());

    // One file per product, private to the user, with no temporary file left.
    EXPECT_EQ(filesIn(m_user), (std::vector<std::string>{".lock", "verdigo.settings"}));
    EXPECT_EQ(fs::status(m_user / "verdigo.settings").permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(m_user).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(PfSettingsTest, EnumeratesAndDeletesKeys)
{
    auto s = open();
    ASSERT_TRUE(s->SetNumber("Software\\Halvern\\Verdigo\\18.0\\Preferences", "A", 1));
    ASSERT_TRUE(s->SetNumber("Software\\Halvern\\Verdigo\\18.0\\Bars\\Edit", "B", 2));
    ASSERT_TRUE(s->CreateKey("Software\\Halvern\\Verdigo\\18.0\\Commands"));
    ASSERT_TRUE(s->SetString("Software\\Halvern\\Pictavo\\3.0", "C", "c"));
    ASSERT_TRUE(s->SetString("Software\\Other", "D", "d"));
    ASSERT_TRUE(s->CreateKey("Software\\Halvern\\Verdigo\\18.0\\Bars Old")); // sorts between Bars and its subkeys

    EXPECT_EQ(s->GetSubkeys(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0"),
        (std::vector<std::string>{"Bars", "Bars Old", "Commands", "Preferences"}));
    EXPECT_TRUE(s->KeyExists(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0\\Commands"));
    EXPECT_TRUE(s->KeyExists(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0\\Bars"));
    EXPECT_FALSE(s->KeyExists(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0\\Bar"));

    // Above the product level the keys of every product file are seen.
    auto fresh = open();
    auto products = fresh->GetSubkeys(PfSettingsRoot::CurrentUser, "Software\\Halvern");
    std::sort(products.begin(), products.end());
    EXPECT_EQ(products, (std::vector<std::string>{"Pictavo", "Verdigo"}));
    auto top = fresh->GetSubkeys(PfSettingsRoot::CurrentUser, "Software");
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"Halvern", "Other"}));

    ASSERT_TRUE(s->SetNumber(kPrefs, "Z", 3));
    EXPECT_EQ(s->GetValueNames(PfSettingsRoot::CurrentUser, kPrefs), (std::vector<std::string>{"A", "Z"}));
    EXPECT_TRUE(s->DeleteValue(kPrefs, "a"));
    EXPECT_TRUE(s->DeleteValue(kPrefs, "not there"));
    EXPECT_EQ(s->GetValueNames(PfSettingsRoot::CurrentUser, kPrefs), (std::vector<std::string>{"Z"}));

    EXPECT_TRUE(s->DeleteKey("Software\\Halvern\\Verdigo\\18.0\\Bars"));
    EXPECT_FALSE(s->KeyExists(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0\\Bars\\Edit"));
    EXPECT_TRUE(s->DeleteKey("Software\\Halvern"));
    auto after = open();
    EXPECT_FALSE(after->KeyExists(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Pictavo"));
    EXPECT_FALSE(after->KeyExists(PfSettingsRoot::CurrentUser, kPrefs));
    EXPECT_EQ(after->GetString(PfSettingsRoot::CurrentUser, "Software\\Other", "D"), "d");
}

TEST_F(PfSettingsTest, DamagedFileReadsEmptyAndIsKeptAside)
{
    const std::string garbage = "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nUnits=number:99999999999\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"number out of range", garbage},
        {"bad escape", "[K]\nA=string:%zz\n"},
        {"value before any key", "A=number:1\n"},
        {"odd hex digits", "[K]\nA=binary:abc\n"},
        {"unknown type", "[K]\nA=float:1.5\n"},
        {"unclosed section", "[K\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_user);
        m_warnings.clear();
        writeBytes(m_user / "Other.settings", c.text);
        auto s = open();
        EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, "K", "A"), std::nullopt);
        EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, "K", "A"), std::nullopt);
        EXPECT_EQ(m_warnings.size(), 1u);
        // The next save keeps the damaged bytes beside the new file.
        ASSERT_TRUE(s->SetNumber("K", "A", 7));
        EXPECT_EQ(PfTestReadFile(m_user / "Other.settings.damaged"), c.text);
        EXPECT_EQ(open()->GetNumber(PfSettingsRoot::CurrentUser, "K", "A"), 7u);
        EXPECT_EQ(m_warnings.size(), 1u);
    }
}

TEST_F(PfSettingsTest, EveryDamagedCopyIsKept)
{
    writeBytes(m_user / "Other.settings", "first damage");
    ASSERT_TRUE(open()->SetNumber("K", "A", 1));
    writeBytes(m_user / "Other.settings", "second damage");
    m_warnings.clear();
    ASSERT_TRUE(open()->SetNumber("K", "A", 2));
    // The warning names the copy that is made, not the one already there.
    ASSERT_EQ(m_warnings.size(), 1u);
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    EXPECT_NE(m_warnings[0].text.find("\"" + (m_user / "Other.settings.damaged.1").string() + "\""), std::string::npos)
        << m_warnings[0].text;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(PfTestReadFile(m_user / "Other.settings.damaged"), "first damage");
    EXPECT_EQ(PfTestReadFile(m_user / "Other.settings.damaged.1"), "second damage");
    EXPECT_EQ(open()->GetNumber(PfSettingsRoot::CurrentUser, "K", "A"), 2u);

    // With no free name left, the damaged file is not written over.
    for (int n = 2; n <= 100; ++n)
        writeBytes(m_user / ("Other.settings.damaged." + std::to_string(n)), "old");
    writeBytes(m_user / "Other.settings", "third damage");
    m_warnings.clear();
    EXPECT_FALSE(open()->SetNumber("K", "A", 3));
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0].text.find(".damaged"), std::string::npos) << m_warnings[0].text;
    EXPECT_EQ(PfTestReadFile(m_user / "Other.settings"), "third damage");
}

TEST_F(PfSettingsTest, MachineFileIsReadOnly)
{
    writeBytes(m_machine / "verdigo.settings",
        "# installed\n[Software\\Halvern\\Verdigo\\18.0]\nInstallDir=string:/opt/verdigo\n");
    auto s = open();
    const char* key = "Software\\Halvern\\Verdigo\\18.0";
    EXPECT_EQ(s->GetString(PfSettingsRoot::LocalMachine, key, "InstallDir"), "/opt/verdigo");
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, key, "InstallDir"), std::nullopt);
    ASSERT_TRUE(s->SetString(key, "InstallDir", "/home/me"));
    EXPECT_EQ(s->GetString(PfSettingsRoot::LocalMachine, key, "InstallDir"), "/opt/verdigo");
    EXPECT_EQ(filesIn(m_machine), (std::vector<std::string>{"verdigo.settings"}));
}

TEST_F(PfSettingsTest, ChangesOfAnotherProgramAreKept)
{
    auto a = open();
    auto b = open();
    ASSERT_TRUE(a->SetNumber(kPrefs, "FromA", 1));
    ASSERT_TRUE(b->SetNumber(kPrefs, "FromB", 2));
    EXPECT_EQ(a->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "FromB"), 2u);
    auto c = open();
    EXPECT_EQ(c->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "FromA"), 1u);
    EXPECT_EQ(c->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "FromB"), 2u);
}

// Another program's change shows a moment after it was written: waits for
// the stamp to move on from old, at most a few seconds.
bool stampMovesOn(PfSettings& s, std::uint64_t old)
{
    for (int i = 0; i < 5000; ++i) {
        if (s.ChangeStamp() != old)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(PfSettingsTest, TheChangeStampMovesWhenAValueMayHaveChanged)
{
    auto s = open();
    // Neither folder is there yet: they are watched from above.
    const std::uint64_t first = s->ChangeStamp();
    EXPECT_EQ(s->ChangeStamp(), first);
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "Size"), std::nullopt);
    EXPECT_EQ(s->ChangeStamp(), first) << "reading changes nothing";

    // Another program makes the folder and writes a file in it, then changes
    // the file again once the folder itself is watched.
    writeBytes(m_user / "verdigo.settings", "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nSize=number:7\n");
    EXPECT_TRUE(stampMovesOn(*s, first));
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "Size"), 7u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the rest of that write's events
    const std::uint64_t afterFile = s->ChangeStamp();
    writeBytes(m_user / "verdigo.settings", "");
    EXPECT_TRUE(stampMovesOn(*s, afterFile));

    // A change through this store or another one of this program shows at once.
    std::uint64_t before = s->ChangeStamp();
    ASSERT_TRUE(s->SetNumber(kPrefs, "Size", 1));
    EXPECT_NE(s->ChangeStamp(), before);
    before = s->ChangeStamp();
    auto other = open();
    ASSERT_TRUE(other->SetNumber(kPrefs, "Size", 2));
    EXPECT_NE(s->ChangeStamp(), before);

    // The machine's folder appearing later is seen as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    before = s->ChangeStamp();
    writeBytes(m_machine / "verdigo.settings", "");
    EXPECT_TRUE(stampMovesOn(*s, before));
}

// Each key path is read from the file its product names, however it is
// spelled: the file names here are worked out by hand from the header's rule.
TEST_F(PfSettingsTest, EachKeyIsReadFromItsProductsFile)
{
    const struct {
        const char* key;
        const char* file;
    } cases[] = {
        {"Software\\Halvern\\My Agent/1\\x", "my agent%2f1.settings"},
        {"Software\\Halvern\\.Hidden.Tool", "%2ehidden.tool.settings"},
        {"Software\\Halvern\\\xC3\x85ker", "%c3%85ker.settings"},
        {"Software\\Halvern", "Other.settings"},
        {"Software\\HalvernX\\Verdigo", "Other.settings"},
        {"Elsewhere\\Halvern\\Verdigo", "Other.settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        fs::remove_all(m_user);
        writeBytes(m_user / c.file, std::string("[") + c.key + "]\nValue=number:5\n");
        auto s = open();
        EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, c.key, "Value"), 5u);
        // Asked again, and in another spelling of the same path.
        EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, c.key, "VALUE"), 5u);
        std::string other = std::string("\\\\") + c.key + "\\";
        for (char& ch : other)
            ch = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
        EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, other, "value"), 5u);
        EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, c.key, "Missing"), std::nullopt);
    }
    EXPECT_EQ(open()->GetNumber(PfSettingsRoot::CurrentUser, "\\\\", "Value"), std::nullopt);
    EXPECT_TRUE(m_warnings.empty());
}

// Saving what the file holds already writes nothing (a program saves many
// settings it did not change); a real change is written as before.
TEST_F(PfSettingsTest, UnchangedSettingsAreNotWrittenAgain)
{
    const fs::path file = m_user / "verdigo.settings";
    // A second name for the file as it is now: a file written anew (beside
    // it, then renamed over it) is another file than this one.
    const fs::path seen = m_root / "seen";
    const auto remember = [&] {
        fs::remove(seen);
        fs::create_hard_link(file, seen);
    };
    const auto same = [&] { return fs::equivalent(file, seen); };
    const uint8_t bytes[] = {1, 2, 3};
    {
        auto s = open();
        ASSERT_TRUE(s->SetString(kPrefs, "Name", "kept"));
        ASSERT_TRUE(s->SetNumber(kPrefs, "Count", 7));
        ASSERT_TRUE(s->SetBinary(kPrefs, "Bytes", bytes, sizeof bytes));
    }
    const std::string before = PfTestReadFile(file);
    remember();

    const struct {
        const char* name;
        std::function<bool(PfSettings&)> change;
    } unchanged[] = {
        {"the same text", [](PfSettings& s) { return s.SetString(kPrefs, "NAME", "kept"); }},
        {"the same number", [](PfSettings& s) { return s.SetNumber(kPrefs, "Count", 7); }},
        {"the same bytes", [&](PfSettings& s) { return s.SetBinary(kPrefs, "Bytes", bytes, sizeof bytes); }},
        {"a key that exists", [](PfSettings& s) { return s.CreateKey("software\\halvern\\verdigo\\18.0\\PREFERENCES"); }},
        {"a value that is not there", [](PfSettings& s) { return s.DeleteValue(kPrefs, "Missing"); }},
        {"a key that is not there", [](PfSettings& s) { return s.DeleteKey(std::string(kPrefs) + "\\Missing"); }},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.name);
        auto s = open();
        EXPECT_TRUE(c.change(*s));
        EXPECT_TRUE(same());
        EXPECT_EQ(PfTestReadFile(file), before);
    }

    const struct {
        const char* name;
        std::function<bool(PfSettings&)> change;
        std::function<bool(PfSettings&)> check;
    } changed[] = {
        {"another text", [](PfSettings& s) { return s.SetString(kPrefs, "Name", "new"); },
            [](PfSettings& s) { return s.GetString(PfSettingsRoot::CurrentUser, kPrefs, "Name") == "new"; }},
        {"the number as text", [](PfSettings& s) { return s.SetString(kPrefs, "Count", "7"); },
            [](PfSettings& s) { return s.GetString(PfSettingsRoot::CurrentUser, kPrefs, "Count") == "7"; }},
        {"fewer bytes", [&](PfSettings& s) { return s.SetBinary(kPrefs, "Bytes", bytes, 2); },
            [](PfSettings& s) {
                return s.GetBinary(PfSettingsRoot::CurrentUser, kPrefs, "Bytes") == std::vector<uint8_t>{1, 2};
            }},
        {"a value removed", [](PfSettings& s) { return s.DeleteValue(kPrefs, "count"); },
            [](PfSettings& s) { return !s.GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "Count"); }},
    };
    for (const auto& c : changed) {
        SCOPED_TRACE(c.name);
        writeBytes(file, before);
        remember();
        EXPECT_TRUE(c.change(*open()));
        EXPECT_FALSE(same());
        EXPECT_TRUE(c.check(*open()));
    }

    // A damaged file is still set aside at the first save, changed or not.
    writeBytes(file, "damage");
    EXPECT_TRUE(open()->DeleteValue(kPrefs, "Missing"));
    EXPECT_EQ(PfTestReadFile(m_user / "verdigo.settings.damaged"), "damage");
    EXPECT_EQ(m_warnings.size(), 1u);
}

TEST_F(PfSettingsTest, BatchWritesAtItsEnd)
{
    auto s = open();
    {
        PfSettings::Batch batch(*s);
        ASSERT_TRUE(s->SetNumber(kPrefs, "One", 1));
        ASSERT_TRUE(s->SetNumber(kPrefs, "Two", 2));
        EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "Two"), 2u);
        EXPECT_FALSE(fs::exists(m_user / "verdigo.settings"));
        EXPECT_TRUE(batch.Commit());
    }
    auto fresh = open();
    EXPECT_EQ(fresh->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "One"), 1u);
    EXPECT_EQ(fresh->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "Two"), 2u);
}

// Many values under one key (a list the user grew over years, or a file
// another program wrote) are read and changed in time proportional to their
// number: each value is found by its name, not by a walk over all the others.
TEST_F(PfSettingsTest, ManyValuesUnderOneKeyStayQuick)
{
    constexpr int kCount = 80000;
    const auto name = [](int i) { return "Entry" + std::to_string(i); };
    std::string text = "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\n";
    for (int i = 0; i < kCount; ++i)
        text += name(i) + "=number:" + std::to_string(i * 7) + "\n";
    writeBytes(m_user / "verdigo.settings", text);

    // The processor time of this thread, which other programs on a busy
    // machine do not stretch the way they stretch the clock on the wall.
    const auto cpuSeconds = [] {
        timespec ts {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    };
    const double started = cpuSeconds();
    auto s = open();
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, name(kCount - 1)), uint32_t(kCount - 1) * 7u);
    // Each write reads the file again under the lock before it writes it.
    // A second spelling of a name replaces the value and keeps the first one.
    ASSERT_TRUE(s->SetString(kPrefs, "ENTRY40000", "changed"));
    ASSERT_TRUE(s->DeleteValue(kPrefs, "entry1"));
    ASSERT_TRUE(s->SetNumber(kPrefs, "Added", 5));
    s->Reload();
    const std::vector<std::string> names = s->GetValueNames(PfSettingsRoot::CurrentUser, kPrefs);
    const double seconds = cpuSeconds() - started;
    // Generous for sanitizer builds (under 3 s here); a walk over every value
    // for each one read takes minutes.
    EXPECT_LT(seconds, 10.0);

    ASSERT_EQ(names.size(), size_t(kCount));
    EXPECT_EQ(names[0], "Entry0");
    EXPECT_EQ(names[1], "Entry2");
    EXPECT_EQ(names[39999], "Entry40000");
    EXPECT_EQ(names.back(), "Added");
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, kPrefs, "entry40000"), "changed");
    EXPECT_EQ(s->GetType(PfSettingsRoot::CurrentUser, kPrefs, "Entry1"), PfSettingType::None);
    for (int i = 0; i < kCount; i += 97) {
        if (i != 1 && i != 40000) {
            ASSERT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, name(i)), uint32_t(i) * 7u) << i;
        }
    }
}

TEST_F(PfSettingsTest, FailedWriteLeavesTheOldFile)
{
    auto s = open();
    ASSERT_TRUE(s->SetString(kPrefs, "Name", "old"));
    const fs::path file = m_user / "verdigo.settings";
    const std::string before = PfTestReadFile(file);

    // The new file cannot grow beyond the old one's size.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = before.size();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = s->SetString(kPrefs, "Name", std::string(1000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(PfTestReadFile(file), before);
    EXPECT_EQ(filesIn(m_user), (std::vector<std::string>{".lock", "verdigo.settings"}));
    EXPECT_EQ(s->GetString(PfSettingsRoot::CurrentUser, kPrefs, "Name"), "old");

    // A folder that cannot be made fails too.
    writeBytes(m_root / "blocker", "x");
    PfSettings blocked((m_root / "blocker" / "Halvern").string(), m_machine.string());
    EXPECT_FALSE(blocked.SetNumber(kPrefs, "A", 1));
}

// Writes that would cost the settings already saved are refused instead.
TEST_F(PfSettingsTest, RefusedWritesKeepEverySetting)
{
    const struct {
        const char* name;
        std::function<bool(PfSettings&)> write;
    } cases[] = {
        {"bigger than the reader accepts", [](PfSettings& s) {
             const std::vector<uint8_t> big(33u << 20, 0xAB); // twice that in hexadecimal
             return s.SetBinary(kPrefs, "Big", big.data(), big.size());
         }},
        {"no file descriptor free to read the file", [](PfSettings& s) {
             // One descriptor left: enough for the lock, not for reading.
             struct rlimit old {};
             ::getrlimit(RLIMIT_NOFILE, &old);
             struct rlimit few = old;
             few.rlim_cur = std::min<rlim_t>(old.rlim_cur, 512);
             ::setrlimit(RLIMIT_NOFILE, &few);
             std::vector<int> fds;
             for (int fd; (fd = ::dup(0)) >= 0;)
                 fds.push_back(fd);
             if (!fds.empty()) {
                 ::close(fds.back());
                 fds.pop_back();
             }
             const bool written = s.SetNumber(kPrefs, "Other", 1);
             for (int fd : fds)
                 ::close(fd);
             ::setrlimit(RLIMIT_NOFILE, &old);
             return written;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_user);
        ASSERT_TRUE(open()->SetString(kPrefs, "Keep", "yes"));
        const std::string before = PfTestReadFile(m_user / "verdigo.settings");
        auto s = open();
        EXPECT_FALSE(c.write(*s));
        EXPECT_EQ(PfTestReadFile(m_user / "verdigo.settings"), before);
        EXPECT_EQ(filesIn(m_user), (std::vector<std::string>{".lock", "verdigo.settings"}));
        EXPECT_EQ(open()->GetString(PfSettingsRoot::CurrentUser, kPrefs, "Keep"), "yes");
    }
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(PfSettingsTest, LinkedFileIsWrittenWhereItPoints)
{
    const fs::path kept = m_root / "dotfiles" / "verdigo.settings";
    writeBytes(kept, "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nA=number:1\n");
    fs::create_directories(m_user);
    fs::create_symlink(kept, m_user / "verdigo.settings");
    ASSERT_TRUE(open()->SetNumber(kPrefs, "B", 2));
    EXPECT_TRUE(fs::is_symlink(m_user / "verdigo.settings"));
    auto s = open();
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "A"), 1u);
    EXPECT_EQ(s->GetNumber(PfSettingsRoot::CurrentUser, kPrefs, "B"), 2u);
    EXPECT_NE(PfTestReadFile(kept).find("B=number:2"), std::string::npos);
}

TEST(PfSettingsFolders, FollowTheEnvironment)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(PfSettings::DefaultUserFolder(), "/tmp/xdg-test/Halvern");
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1); // ignored, as the XDG rules say
    EXPECT_EQ(PfSettings::DefaultUserFolder().substr(PfSettings::DefaultUserFolder().size() - 16),
        "/.config/Halvern");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("VERDIGO_SYSTEM_SETTINGS_DIR", "/tmp/machine", 1);
    EXPECT_EQ(PfSettings::DefaultMachineFolder(), "/tmp/machine");
    ::unsetenv("VERDIGO_SYSTEM_SETTINGS_DIR");
    EXPECT_EQ(PfSettings::DefaultMachineFolder(), "/etc/xdg/Halvern");
}

} // namespace
