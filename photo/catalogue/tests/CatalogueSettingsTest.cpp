// The log lines, the content explorer's settings and the catalogue tools'
// close-and-reopen rule.
#include <filesystem>
#include <stdexcept>

#include "photo/catalogue/CatalogueSettings.h"
#include "photo/catalogue/tests/CatalogueFixture.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"

using namespace pictavo;

namespace {

TEST(LogLines, TextOfEachCodeWithItsDetail)
{
    EXPECT_EQ(LogErrorText(15, "Garden.vdp"), "Document saved successfully!: Garden.vdp");
    // Codes without a text of their own, here 0, 16 and -7, share one fallback, and a null detail
    // reads as an empty one.
    EXPECT_EQ(LogErrorText(0, nullptr), "Unknown exception!: ");
    EXPECT_EQ(LogErrorText(16, nullptr), "Unknown exception!: ");
    // This code's text does not end in ": ", so the detail follows the exclamation mark directly.
    EXPECT_EQ(LogErrorText(5, "row 3"), "Error adding objects to the Content Explorer!row 3");
    EXPECT_EQ(LogErrorText(4, ""), "Error construction the greenhouse!: ");
    EXPECT_EQ(LogErrorText(13, "x"), "Error accessing invalid database!: x");
    EXPECT_EQ(LogErrorText(-7, "y"), "Unknown exception!: y");
}

TEST(LogLines, ALongDetailIsCutTo259)
{
    const std::string detail(300, 'd');
    const std::string line = LogErrorText(14, detail.c_str());
    EXPECT_EQ(line.size(), 259u);
    // The code's text takes 24 characters, which leaves 235 of the 300 for the detail.
    EXPECT_EQ(line, "Error saving document!: " + std::string(259 - 24, 'd'));
    // A cut never leaves half a character: "é" is two bytes.
    std::string accents;
    // 150 characters of two bytes make 300 bytes, enough to force a cut.
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9";
    const std::string cut = LogErrorText(15, accents.c_str());
    EXPECT_LE(cut.size(), 259u);
    // The text before the detail is 30 bytes, leaving 229. That is odd and would split a
    // character, so what remains of the detail must have an even length.
    EXPECT_EQ((cut.size() - 30) % 2, 0u);
}

// Keeps the settings in a test folder, with separate places for user and machine. The folder is
// declared first because the store's paths are built from it.
class Settings : public testing::Test {
protected:
    PfTestFolder folder{"catsettings"};
    PfSettings store{folder.String() + "/user", folder.String() + "/machine"};
};

TEST_F(Settings, ThumbnailSizeOutsideTheRangeReadsAndWritesAs50)
{
    EXPECT_EQ(ReadThumbnailSize(&store), 50) << "missing";
    // Writing needs the preferences key to be there already and reports false when it is not.
    EXPECT_FALSE(WriteThumbnailSize(40, &store)) << "the key is not made";
    EXPECT_FALSE(store.KeyExists(PfSettingsRoot::CurrentUser, kImageEditorPreferencesKey));
    struct Case {
        const char* stored;
        int read;
    };
    // 25 and 80 are the ends that still count. Anything outside gives 50 and is not moved to the
    // nearer end: 81 reads as 50. Leading digits suffice, so " 60px" reads as 60.
    for (const Case& k : {Case{"24", 50}, Case{"25", 25}, Case{"80", 80}, Case{"81", 50}, Case{"abc", 50},
                          Case{"99999999999", 50}, Case{" 60px", 60}, Case{"-30", 50}, Case{"", 50}}) {
        SCOPED_TRACE(k.stored);
        ASSERT_TRUE(store.SetString(kImageEditorPreferencesKey, "CEThumbSize", k.stored));
        EXPECT_EQ(ReadThumbnailSize(&store), k.read);
    }
    // The key now exists, made by SetString in the loop, so the write succeeds. 100 is out of
    // range and 50 is stored in its place.
    EXPECT_TRUE(WriteThumbnailSize(100, &store));
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, kImageEditorPreferencesKey, "CEThumbSize"), "50");
    EXPECT_TRUE(WriteThumbnailSize(72, &store));
    EXPECT_EQ(store.GetString(PfSettingsRoot::CurrentUser, kImageEditorPreferencesKey, "CEThumbSize"), "72");
}

TEST_F(Settings, NamingSettingsAndTheirDefaults)
{
    // Unlike the thumbnail read, this one makes its key when it is missing, so even a plain read
    // changes the store.
    EXPECT_EQ(ReadShowCommonNames(&store), 1);
    EXPECT_TRUE(store.KeyExists(PfSettingsRoot::CurrentUser, kContentExplorerKey)) << "made when missing";
    EXPECT_EQ(ReadShowSpanishNames(&store), 0);
    EXPECT_EQ(ReadShowSymbolNameAs(&store), 0) << "missing: common names";
    store.SetNumber(kContentExplorerKey, "Common", 0);
    store.SetNumber(kContentExplorerKey, "Spanish", 1);
    store.SetString(kPlannerPreferencesKey, "ShowSymbolNameAs", "2");
    EXPECT_EQ(ReadShowCommonNames(&store), 0);
    EXPECT_EQ(ReadShowSpanishNames(&store), 1);
    EXPECT_EQ(ReadShowSymbolNameAs(&store), 2);
    store.SetString(kPlannerPreferencesKey, "ShowSymbolNameAs", "botanical");
    // Text that does not start with a number gives 0, the same as a missing value.
    EXPECT_EQ(ReadShowSymbolNameAs(&store), 0);
}

TEST(LeadingNumbers, AsTheStandardConversionReadsThem)
{
    struct Case {
        const char* text;
        long long value;
    };
    for (const Case& k : {Case{"42", 42}, Case{"  7x", 7}, Case{"+3", 3}, Case{"-12", -12}, Case{"x1", 0},
                          Case{"", 0}, Case{"99999999999", 99999999999LL}}) {
        SCOPED_TRACE(k.text);
        // The result is wider than an int, so 99999999999 survives here; CatalogueInt below holds
        // the same kind of value to the int range.
        EXPECT_EQ(LeadingNumber(k.text), k.value);
    }
    EXPECT_EQ(CatalogueInt("abc"), 0);
    EXPECT_EQ(CatalogueInt("-1"), -1);
    EXPECT_EQ(CatalogueInt("2147483647"), 2147483647);
    EXPECT_EQ(CatalogueInt("2147483648"), 2147483647) << "held to the int range";
    EXPECT_EQ(CatalogueInt("-99999999999"), INT32_MIN);
    EXPECT_EQ(CatalogueInt(" 12 "), 12);
}

class Tools : public CatalogueTest {};

TEST_P(Tools, ToolThatThrowsStillReopensTheCatalogue)
{
    bool closedWhileRunning = false;
    // True tells that the catalogue is open again, not that the tool succeeded: the exception is
    // swallowed and the caller hears nothing of it.
    EXPECT_TRUE(RunWithCatalogueClosed(db.get(), [&] {
        closedWhileRunning = !db->IsDBOpen();
        throw std::runtime_error("the sheet failed");
    }));
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_TRUE(db->IsDBOpen());
    EXPECT_EQ(reads->CategoryName(1), "Plants") << "reads answer again";
    // An exception that is no std::exception must be caught too, or the catalogue would stay
    // closed.
    EXPECT_TRUE(RunWithCatalogueClosed(db.get(), [] { throw 5; }));
    EXPECT_TRUE(db->IsDBOpen());
    // With no catalogue there is nothing to reopen, and that counts as success.
    EXPECT_TRUE(RunWithCatalogueClosed(nullptr, [] {}));
}

TEST_P(Tools, AFailedReopenIsReported)
{
    if (IsServer())
        GTEST_SKIP() << "a server's catalogue cannot be taken away by a file operation";
    const std::string moved = ObjectFile() + ".away";
    // The tool moves the file away while the catalogue is closed, so the reopen finds nothing and
    // the result is false.
    EXPECT_FALSE(RunWithCatalogueClosed(db.get(), [&] { std::filesystem::rename(ObjectFile(), moved); }));
    EXPECT_FALSE(db->IsDBOpen());
    EXPECT_EQ(reads->CategoryName(1), "");
    // The file has to be back before OpenDB. The same facade and reads then work again without
    // being rebuilt.
    std::filesystem::rename(moved, ObjectFile());
    EXPECT_TRUE(db->OpenDB());
    EXPECT_EQ(reads->CategoryName(1), "Plants");
}

DB_TEST_ENGINES(Tools);

} // namespace
