// The font table: its rows from the pinned fonts with their records, the
// default-font rule, references read back through the font configuration's
// substitutes, the former vector fonts of old drawings, and the font file map.
#include "core/tables/KtTblFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblFontSource.h"
#include "geometry/records/KtGeFontRecord.h"
#include "platform/PfArchive.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"


namespace {

// Every test of this program reads the pinned fonts, whichever starts the
// font configuration first.
const bool kPinnedFonts = [] {
    const std::string conf = std::filesystem::absolute("data/fonts.conf").string();
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    return true;
}();

const std::string kLiberation = "Liberation Sans";
// Liberation Sans as its head and OS/2 tables give it (read byte by byte
// from the file, not through the font engine): em square 2048, Windows
// ascent 1854 and descent 434, typographic ascent 1491, PANOSE 2 11 ...
constexpr int kEm = 2048;
constexpr int kWinAscent = 1854;
constexpr int kWinDescent = 434;
constexpr int kTypoAscent = 1491;

std::string LiberationFile()
{
    return std::filesystem::absolute("../../text/tests/data/fonts/LiberationSans-Regular.ttf").string();
}

// A family described as the enumeration would, measured from the pinned face.
KtFontFamily Family(const std::string& face, uint8_t charSet, uint8_t family, bool italic = false)
{
    KtFontFamily f;
    f.faceName = face;
    f.fullName = face + " Regular";
    f.fontType = kFontTypeTrueType;
    f.charSet = charSet;
    f.pitchAndFamily = uint8_t(kFontPitchVariable | family);
    f.italic = italic;
    f.file = LiberationFile();
    return f;
}

class KtTblFontsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kPinnedFonts);
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_fonts = dynamic_cast<KtTbl_FONT*>(m_tables->GetTablePtr(kTblIdFont, nullptr));
        ASSERT_NE(m_fonts, nullptr);
    }
    void TearDown() override
    {
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    // The font table emptied and given rows of these names.
    void Rows(const std::vector<std::string>& names, int defaultRow = 0)
    {
        m_fonts->Clear();
        for (const std::string& n : names)
            m_fonts->AddRow(new KtRow(n.c_str(), n.c_str()));
        m_fonts->SetDefaultFont(defaultRow);
    }
    int Load(const std::string& written)
    {
        KtMemFile file;
        {
            KtSaveContext save(nullptr, &file);
            save.WriteString(written);
        }
        file.Seek(0, PfSeekFrom::Begin);
        KtLoad load(nullptr, &file);
        int row = 99;
        m_fonts->LoadIndex(load, row);
        return row;
    }

    std::unique_ptr<KtTables> m_tables;
    KtTbl_FONT* m_fonts = nullptr;
};

TEST_F(KtTblFontsTest, StartUpGivesOneRowPerOutlineFamily)
{
    // The pinned fonts hold Liberation Sans and a bitmap-only family: only
    // the outline family becomes a row, and as Arial's stand-in it is the
    // default font.
    ASSERT_EQ(m_fonts->GetCount(), 1);
    EXPECT_EQ(m_fonts->GetRowName(0), kLiberation);
    char key[64] = "";
    EXPECT_EQ(m_fonts->GetRowKey(0, key, sizeof key), 1);
    EXPECT_EQ(std::string(key), kLiberation);
    EXPECT_EQ(m_fonts->GetDefaultFont(), 0);
    EXPECT_EQ(m_fonts->GetDefault(), 0);

    KtGeFontRecord r;
    ASSERT_TRUE(m_fonts->GetFontRecord(0, r));
    // Cell height em + internal leading = ascent + descent = 2288, over the
    // typographic ascent.
    EXPECT_DOUBLE_EQ(r.heightRatio, double(kWinAscent + kWinDescent) / kTypoAscent);
    EXPECT_EQ(r.secondRatio, 0.0);
    EXPECT_EQ(r.widthFactor, 0.6);
    EXPECT_EQ(r.fontType, 4);
    EXPECT_EQ(r.emSquare, kEm);
    EXPECT_EQ(r.charSet, 0);
    EXPECT_STREQ(r.faceName, "Liberation Sans");
    EXPECT_STREQ(r.fullName, "Liberation Sans");
    EXPECT_EQ(m_out.boxes.size(), 0u);
}

TEST_F(KtTblFontsTest, TheEnumerationDescribesEachFamily)
{
    const std::vector<KtFontFamily> families = KtFontEnumFamilies(1252);
    ASSERT_EQ(families.size(), 2u);
    // In face-name order.
    const KtFontFamily& sans = families[0];
    EXPECT_EQ(sans.faceName, kLiberation);
    EXPECT_EQ(sans.fontType, kFontTypeTrueType);
    EXPECT_EQ(sans.charSet, kCharSetAnsi);
    // PANOSE serif style 11 (normal sans): Swiss, and proportional.
    EXPECT_EQ(sans.pitchAndFamily, kFontFamilySwiss | kFontPitchVariable);
    EXPECT_FALSE(sans.italic);
    EXPECT_EQ(std::filesystem::path(sans.file).filename(), "LiberationSans-Regular.ttf");

    const KtFontFamily& pixel = families[1];
    EXPECT_EQ(pixel.faceName, "Pixel Grid");
    EXPECT_EQ(pixel.fontType, kFontTypeRaster);
    EXPECT_EQ(pixel.pitchAndFamily, kFontFamilyModern | kFontPitchFixed);

    KtFontMetrics m;
    ASSERT_TRUE(KtFontReadMetrics(sans, m));
    EXPECT_EQ(m.emSquare, kEm);
    EXPECT_EQ(m.ascent, kWinAscent);
    EXPECT_EQ(m.descent, kWinDescent);
    EXPECT_EQ(m.internalLeading, kWinAscent + kWinDescent - kEm);
    EXPECT_EQ(m.outlineAscent, kTypoAscent);
    EXPECT_FALSE(KtFontReadMetrics(pixel, m)); // no outlines to measure
    KtFontFamily missing = sans;
    missing.file = "no such font.ttf";
    EXPECT_FALSE(KtFontReadMetrics(missing, m));
}

TEST_F(KtTblFontsTest, TheConfigurationsSubstitutes)
{
    EXPECT_EQ(KtFontSubstitutes("Arial"), std::vector<std::string>{kLiberation});
    EXPECT_EQ(KtFontSubstitutes("arial"), std::vector<std::string>{kLiberation});
    // The general fall-backs every name gets are no substitutes.
    EXPECT_TRUE(KtFontSubstitutes("Nothing Like It").empty());
    EXPECT_TRUE(KtFontSubstitutes(kLiberation.c_str()).empty());
    EXPECT_TRUE(KtFontSubstitutes("").empty());
    EXPECT_TRUE(KtFontSubstitutes(nullptr).empty());
    // Names are families, not patterns: a colon or a dash is part of the name.
    EXPECT_TRUE(KtFontSubstitutes("Arial:bold").empty());
    EXPECT_EQ(KtFontMatchFamily("Arial", 1252), kLiberation);
    EXPECT_EQ(KtFontMatchFamily("", 1252), "");
}

TEST_F(KtTblFontsTest, DefaultFontOnAWesternSystem)
{
    // A plain Swiss family of the system's character set is the default until
    // Arial's family comes, which takes its place at once.
    m_fonts->Clear();
    m_fonts->SetDefaultFont(-1);
    KtFontScan scan;
    scan.table = m_fonts;
    scan.systemCharSet = kCharSetAnsi;
    scan.arialFace = kLiberation;
    EXPECT_EQ(CAD_TblAddFontProc(Family("Alpha Roman", kCharSetAnsi, kFontFamilyRoman), scan), 1);
    EXPECT_EQ(m_fonts->GetDefaultFont(), -1);
    EXPECT_EQ(CAD_TblAddFontProc(Family("Alpha Sans", kCharSetAnsi, kFontFamilySwiss), scan), 1);
    EXPECT_EQ(m_fonts->GetDefaultFont(), 1);
    EXPECT_EQ(CAD_TblAddFontProc(Family("Beta Mono", kCharSetAnsi, kFontFamilyModern), scan), 1);
    EXPECT_EQ(m_fonts->GetDefaultFont(), 1); // only while there is none
    EXPECT_EQ(CAD_TblAddFontProc(Family("LIBERATION SANS", kCharSetAnsi, kFontFamilySwiss), scan), 1);
    EXPECT_EQ(m_fonts->GetDefaultFont(), 3);
    EXPECT_EQ(scan.arialRow, Hv::kidNotInTable);
    EXPECT_EQ(m_fonts->GetCount(), 4);
}

TEST_F(KtTblFontsTest, DefaultFontOnAJapaneseSystem)
{
    const std::string mincho = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D"; // ＭＳ 明朝
    const struct {
        const char* name;
        std::vector<KtFontFamily> families;
        int expected; // after the scan and the builder's last choice
        int rows;
    } cases[] = {
        {"Mincho wins over everything",
            {Family(kLiberation, kCharSetAnsi, kFontFamilySwiss),
                Family("Gothic Sans", kCharSetShiftJis, kFontFamilySwiss), Family(mincho, kCharSetShiftJis, kFontFamilyRoman),
                Family("Zeta Sans", kCharSetShiftJis, kFontFamilySwiss)},
            2, 4},
        {"else the first plain Swiss or Modern family of the Japanese set",
            {Family(kLiberation, kCharSetAnsi, kFontFamilySwiss),
                Family("Italic Sans", kCharSetShiftJis, kFontFamilySwiss, true),
                Family("Latin Sans", kCharSetAnsi, kFontFamilySwiss),
                Family("Roman Mincho", kCharSetShiftJis, kFontFamilyRoman),
                Family("Plain Mono", kCharSetShiftJis, kFontFamilyModern),
                Family("Plain Sans", kCharSetShiftJis, kFontFamilySwiss)},
            4, 6},
        {"else Arial's family",
            {Family("Roman Mincho", kCharSetShiftJis, kFontFamilyRoman),
                Family("Roman Two", kCharSetShiftJis, kFontFamilyRoman),
                Family(kLiberation, kCharSetAnsi, kFontFamilySwiss)},
            2, 3},
        {"else row 1",
            {Family("Roman Mincho", kCharSetShiftJis, kFontFamilyRoman),
                Family("Latin Sans", kCharSetAnsi, kFontFamilySwiss),
                Family("Roman Two", kCharSetShiftJis, kFontFamilyRoman)},
            1, 3},
        {"a bitmap family gets no row",
            {[] {
                 KtFontFamily f = Family("Pixel", kCharSetShiftJis, kFontFamilySwiss);
                 f.fontType = kFontTypeRaster;
                 return f;
             }(),
                Family("Roman Mincho", kCharSetShiftJis, kFontFamilyRoman),
                Family("Roman Two", kCharSetShiftJis, kFontFamilyRoman),
                Family(kLiberation, kCharSetAnsi, kFontFamilySwiss)},
            2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_fonts->Clear();
        EXPECT_EQ(KtTblInitFontRows(m_fonts, c.families, kCharSetShiftJis, kLiberation), 1);
        EXPECT_EQ(m_fonts->GetDefaultFont(), c.expected);
        EXPECT_EQ(m_fonts->GetCount(), c.rows);
    }
    // The whole builder on a Japanese system: the pinned Latin face is not
    // the default at once, but stays the choice in the end.
    m_fonts->Clear();
    EXPECT_EQ(CAD_TblInitFonts(m_fonts, 932), 1);
    ASSERT_EQ(m_fonts->GetCount(), 1);
    EXPECT_EQ(m_fonts->GetDefaultFont(), 0);
}

TEST_F(KtTblFontsTest, ScanStopsAtARefusedRowAndStillChoosesADefault)
{
    struct Refusing : KtTbl_FONT {
        int AddRow(KtRow* row) override { return GetCount() < 1 ? KtTbl_FONT::AddRow(row) : Hv::kidNotInTable; }
    };
    Refusing refusing;
    FontFileFaceMap().clear();
    const std::vector<KtFontFamily> families = {Family("Roman", kCharSetAnsi, kFontFamilyRoman),
        Family(kLiberation, kCharSetAnsi, kFontFamilySwiss)};
    EXPECT_EQ(KtTblInitFontRows(&refusing, families, kCharSetAnsi, kLiberation), 1);
    EXPECT_EQ(refusing.GetCount(), 1);
    // No Arial was added, and there is no row 1: the only row.
    EXPECT_EQ(refusing.GetDefaultFont(), 0);
    EXPECT_EQ(FontFileFaceMap().size(), 94u);
    EXPECT_EQ(KtTblInitFontRows(nullptr, families, kCharSetAnsi, kLiberation), 0);
}

TEST_F(KtTblFontsTest, FaceNamesAreCutAtCharacters)
{
    // 40 characters of two bytes each: the row keeps 31 characters, the
    // record's 32-byte field 15 and a terminator.
    std::string face;
    for (int i = 0; i < 40; ++i)
        face += "\xC3\xA9";
    m_fonts->Clear();
    KtFontScan scan;
    scan.table = m_fonts;
    ASSERT_EQ(CAD_TblAddFontProc(Family(face, kCharSetAnsi, kFontFamilyRoman), scan), 1);
    EXPECT_EQ(m_fonts->GetRowName(0), face.substr(0, 62));
    KtGeFontRecord r;
    ASSERT_TRUE(m_fonts->GetFontRecord(0, r));
    EXPECT_EQ(std::string(r.faceName), face.substr(0, 30));
    EXPECT_EQ(std::string(r.fullName), face.substr(0, 62));
}

TEST_F(KtTblFontsTest, WidthFactorsOfKnownFaces)
{
    const struct {
        const char* face;
        double factor;
    } cases[] = {
        {"BIGFONT", 1.0}, {"gdt", 1.74}, {"Simplex", 0.81}, {"TXT", 0.93}, {"courier new", 0.57},
        {"Courier", 0.6}, {"", 0.6}, {nullptr, 0.6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtFontWidthFactorOf(c.face), c.factor) << (c.face ? c.face : "(none)");
    // The factor goes into the row's record.
    m_fonts->Clear();
    KtFontScan scan;
    scan.table = m_fonts;
    ASSERT_EQ(CAD_TblAddFontProc(Family("RomanS", kCharSetAnsi, kFontFamilyRoman), scan), 1);
    KtGeFontRecord r;
    ASSERT_TRUE(m_fonts->GetFontRecord(0, r));
    EXPECT_EQ(r.widthFactor, 0.85);
}

TEST_F(KtTblFontsTest, ReferencesReadBackByNameSubstituteOrDefault)
{
    Rows({"Courier", kLiberation, "Simplex"}, 2);
    EXPECT_EQ(Load("Courier"), 0);
    EXPECT_EQ(Load("LIBERATION SANS"), 1);
    // Not installed, but the configuration substitutes an installed face.
    EXPECT_EQ(Load("Arial"), 1);
    EXPECT_EQ(Load("Nothing Like It"), 2);
    EXPECT_EQ(Load(""), 2);
    // What SaveIndex writes reads back as the same row.
    KtMemFile file;
    {
        KtSaveContext save(nullptr, &file);
        m_fonts->SaveIndex(save, 1);
    }
    file.Seek(0, PfSeekFrom::Begin);
    KtLoad load(nullptr, &file);
    int row = -5;
    m_fonts->LoadIndex(load, row);
    EXPECT_EQ(row, 1);
    EXPECT_THROW(m_fonts->LoadIndex(load, row), PfArchiveError); // cut off by the stream's end
    EXPECT_EQ(m_out.boxes.size(), 0u);
}

TEST_F(KtTblFontsTest, VectorFontsByName)
{
    Rows({"RomanS", "Simplex", "ItalicT", kLiberation, "CAD Simplex"}, 3);
    const struct {
        const char* name;
        int row;
        int flags;        // after starting from 4
        double factor;    // after starting from 2
    } cases[] = {
        // A bold Santura is Simplex, bold, and narrower by the map's factor.
        {"CAD Santura Bold", 1, 4 | 1, 2 * 0.612302},
        {"cad slant", 1, 4 | 2, 2 * 0.676155},
        {"CAD Block", 0, 4, 2 * 0.912224},
        {"CAD Century Bold Italic", 2, 4, 2 * 0.72389},
        // A name that is itself a row stays, although it is a vector font.
        {"CAD Simplex", 4, 4, 2},
        {"Simplex", 1, 4, 2},
        // A substitute that is a row.
        {"Arial", 3, 4, 2},
        // The replacing face is no row: the default, nothing changed.
        {"CAD Cursive", 3, 4, 2},
        {"CAD Times Roman", 3, 4, 2},
        // No row, no substitute, no vector font.
        {"Nothing Like It", 3, 4, 2},
        {"", 3, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int flags = 4;
        double factor = 2;
        EXPECT_EQ(m_fonts->MapVectorFonts(c.name, nullptr, flags, factor), c.row);
        EXPECT_EQ(flags, c.flags);
        EXPECT_DOUBLE_EQ(factor, c.factor);
        // With a text, or an empty one, the ratio is the map's fixed factor.
        for (const char* text : {"Garden", ""}) {
            int f = 4;
            double w = 2;
            EXPECT_EQ(m_fonts->MapVectorFonts(c.name, text, f, w), c.row);
            EXPECT_EQ(f, c.flags);
            EXPECT_DOUBLE_EQ(w, c.factor);
        }
    }
    int flags = 0;
    double factor = 1;
    EXPECT_EQ(m_fonts->MapVectorFonts(static_cast<const char*>(nullptr), nullptr, flags, factor), 3);
}

TEST_F(KtTblFontsTest, VectorFontsByNumber)
{
    Rows({"RomanS", "Simplex", "Txt"}, 2);
    const struct {
        int number;
        int row;
        int flags;
        double factor;
    } cases[] = {
        {19, 0, 0, 1}, {25, 6, 0, 1}, {1000, 981, 0, 1}, // current rows by number
        {0, 0, 0, 0.912224}, {13, 1, 1, 0.612302}, {15, 1, 2, 0.676155}, {17, 2, 0, 0.891925},
        {14, 1, 0, 1.0}, {18, 2, 0, 1}, // "Arial" is no row here: the default
        {-1, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        int flags = 0;
        double factor = 1;
        EXPECT_EQ(m_fonts->MapVectorFonts(c.number, "abc", flags, factor), c.row);
        EXPECT_EQ(flags, c.flags);
        EXPECT_DOUBLE_EQ(factor, c.factor);
    }
}

TEST_F(KtTblFontsTest, TableAnswers)
{
    EXPECT_EQ(m_fonts->GetComboStyle(), 18u);
    EXPECT_EQ(m_fonts->SetDefaultFont(7), 7);
    EXPECT_EQ(m_fonts->GetDefaultFont(), 7);
    EXPECT_EQ(m_tables->GetMetaPtr(kTblIdFont)->defaultRow, 7);
    Rows({"Plain"});
    KtGeFontRecord r;
    r.emSquare = 5;
    EXPECT_FALSE(m_fonts->GetFontRecord(0, r)); // a row without data
    EXPECT_EQ(r.emSquare, 0);
    // The vector-font map as the drawings of old versions name them.
    const KtVectorFont* map = KtVectorFontMap();
    EXPECT_STREQ(map[0].name, "CAD Block");
    EXPECT_STREQ(map[10].face, "Swis721 BdCnOul BT");
    EXPECT_STREQ(map[10].fontFileFace, ".Helvetic");
    EXPECT_STREQ(map[18].name, "CAD Times Roman");
}

TEST_F(KtTblFontsTest, FontFileFaceMap)
{
    // Filled at start-up.
    const std::map<std::string, std::string>& map = FontFileFaceMap();
    EXPECT_EQ(map.size(), 94u);
    const struct {
        const char* file;
        const char* face; // none: not a key
    } cases[] = {
        {"SWISS", "Swis721 BT"}, {"SWISSI", "Swis721 BT"}, {"SWISSB", "Swis721 BT"}, {"SWISSBI", "Swis721 BT"},
        {"SWISSCBO", "Swis721 BdCnOul BT"}, {"UMATH", "UniversalMath1 BT"}, {"eurro", "EuroRoman"},
        {"eurr", "EuroRoman\t"}, {"mtproxy1", "Proxy 1"}, {"mtproxy9", "Proxy 9"}, {"romab", "Romantic"},
        {"techb", "Technic"}, {"techl", "TechnicBold"}, {"technic", "TechnicLite"}, {"txt", "Txt"},
        // Keys match only with their exact case.
        {"swiss", nullptr}, {"TXT", nullptr}, {"Arial", nullptr}, {"mtproxy0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto it = map.find(c.file);
        if (!c.face) {
            EXPECT_EQ(it, map.end());
            continue;
        }
        ASSERT_NE(it, map.end());
        EXPECT_EQ(it->second, c.face);
    }
}

TEST(KtTblFontCharSets, CodePagesAndTheSystemsLanguage)
{
    const struct {
        int codePage;
        int charSet;
    } pages[] = {
        {932, 128}, {936, 134}, {949, 129}, {950, 136}, {1250, 238}, {1251, 204}, {1253, 161}, {1254, 162},
        {1255, 177}, {1256, 178}, {1257, 186}, {1252, 0}, {874, 0}, {65001, 0}, {0, 0},
    };
    for (const auto& p : pages)
        EXPECT_EQ(CAD_CharSetForCodePage(p.codePage), p.charSet) << p.codePage;

    const struct {
        const char* lcAll;
        const char* lang;
        int codePage;
    } locales[] = {
        {"ja_JP.UTF-8", "", 932}, {"", "ja_JP.UTF-8", 932}, {"zh_TW.UTF-8", "", 950}, {"zh_CN.UTF-8", "", 936},
        {"ko_KR.UTF-8", "", 949}, {"ru_RU.UTF-8", "", 1251}, {"pl_PL", "", 1250}, {"de_DE.UTF-8@euro", "", 1252},
        {"C", "ja_JP", 1252}, {"", "", 1252},
    };
    for (const auto& l : locales) {
        SCOPED_TRACE(std::string(l.lcAll) + "/" + l.lang);
        ::setenv("LC_ALL", l.lcAll, 1);
        ::unsetenv("LC_CTYPE");
        ::setenv("LANG", l.lang, 1);
        EXPECT_EQ(KtFontSystemCodePage(), l.codePage);
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

} // namespace
