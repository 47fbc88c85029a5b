// The face a new text takes on a machine that has none of the faces the
// planner names for it (HalvernScript, Tahoma, Arial), and the faces a
// drawing's texts name read back there, under a font configuration of the
// test's own: a formula face whose name sorts before every other family,
// the metric twins of Arial, Times New Roman and Courier New, and a sans
// serif face the configuration names as sans-serif.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/landscape/tests/LvDwgFixture.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTblFonts.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

constexpr int kFontTable = 12;
const std::string kFormula = "DejaVu Math TeX Gyre";
const std::string kMono = "Liberation Mono";
const std::string kSans = "Liberation Sans";
const std::string kNarrow = "Liberation Sans Narrow"; // the configuration's sans-serif
const std::string kSerif = "Liberation Serif";

class LvDefaultFontTest : public LvDwgTest {
protected:
    void SetUp() override
    {
        // Before anything starts the font configuration: the font table's
        // rows are read from it.
        const std::string conf = std::filesystem::absolute("data/default-font.conf").string();
        ASSERT_EQ(::setenv("FONTCONFIG_FILE", conf.c_str(), 1), 0);
        LvDwgTest::SetUp();
        fonts = dynamic_cast<KtTbl_FONT*>(dwg->GetTablePtr(kFontTable));
        ASSERT_NE(fonts, nullptr);
    }
    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        int first = 0;
        unsigned count = 0;
        fonts->GetRange(&first, &count);
        for (int r = first; r < first + int(count); ++r)
            names.push_back(fonts->GetRowName(r));
        return names;
    }
    // The font table emptied and given rows of these names, the first the
    // table's default.
    void Rows(const std::vector<std::string>& names)
    {
        fonts->Clear();
        for (const std::string& n : names)
            fonts->AddRow(new KtRow(n.c_str(), n.c_str()));
        fonts->SetDefaultFont(fonts->GetBase());
    }
    // The row a text's face reference written with this name reads back as.
    std::string ReadBack(const std::string& written)
    {
        KtMemFile file;
        {
            KtSaveContext save(nullptr, &file);
            save.WriteString(written);
        }
        file.Seek(0, PfSeekFrom::Begin);
        KtLoad load(nullptr, &file);
        int row = -99;
        fonts->LoadIndex(load, row);
        return fonts->GetRowName(row);
    }

    KtTbl_FONT* fonts = nullptr;
};

TEST_F(LvDefaultFontTest, ANewTextTakesArialsMetricTwinNotTheFirstFamilies)
{
    // The table holds the configuration's families in name order, the
    // formula face first.
    ASSERT_EQ(RowNames(), (std::vector<std::string>{kFormula, kMono, kSans, kNarrow, kSerif}));
    EXPECT_EQ(fonts->GetRowName(dwg->GetDefaultFont()), kSans);
}

TEST_F(LvDefaultFontTest, WithoutArialsTwinANewTextTakesTheDesktopsSansSerif)
{
    // Nothing stands for HalvernScript, Tahoma or Arial; the table's own
    // default is its first row, the formula face.
    Rows({kFormula, kMono, kNarrow, kSerif});
    EXPECT_EQ(fonts->GetRowName(dwg->GetDefaultFont()), kNarrow);
    Rows({kMono, kFormula, kSerif, kNarrow});
    EXPECT_EQ(fonts->GetRowName(dwg->GetDefaultFont()), kNarrow);
}

TEST_F(LvDefaultFontTest, ANamedFaceThatIsARowStaysFirst)
{
    // A machine that has Tahoma itself: the planner's own order holds, the
    // metric twin of the later Arial notwithstanding.
    Rows({kFormula, kSans, "Tahoma", kNarrow});
    EXPECT_EQ(fonts->GetRowName(dwg->GetDefaultFont()), "Tahoma");
}

TEST_F(LvDefaultFontTest, TheFacesOfADrawingsTextsReadBackAsTheirMetricTwins)
{
    ASSERT_EQ(RowNames(), (std::vector<std::string>{kFormula, kMono, kSans, kNarrow, kSerif}));
    struct Case {
        const char* written;
        std::string row;
    };
    const Case cases[] = {
        {"Arial", kSans},
        {"ARIAL", kSans},
        {"Times New Roman", kSerif},
        {"Courier New", kMono},
        {"Liberation Sans Narrow", kNarrow},
        {"DejaVu Math TeX Gyre", kFormula},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBack(c.written), c.row) << c.written;
}

} // namespace
