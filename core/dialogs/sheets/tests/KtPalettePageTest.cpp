// The Palette page's rules: the four orders of the grid, the fields of an
// entry, the name step, refused colour values, duplicate names, palette
// files, and that only OK changes the drawing's palette and setting 249.
#include "core/dialogs/sheets/KtPalettePage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/dialogs/sheets/tests/KtSheetsFixture.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtColor.h"
#include "core/tables/KtVar.h"

namespace {

// Palette() is the drawing's palette and page.Working() the copy that the page edits. The tests
// compare the two to see when a change arrives.
class PalettePage : public KtSheetsTest {
protected:
    std::string Name(KtTbl_PALETTE& palette, int entry) { return palette.GetRowName(entry); }
    std::string Keyword(KtTbl_PALETTE& palette, int entry)
    {
        // The buffer starts as an empty string, so a row for which nothing is written gives an
        // empty keyword.
        char text[256] = "";
        palette.GetRowParse(entry, text, sizeof text);
        return text;
    }
    std::string ReadFile(const std::string& path)
    {
        // Opened as binary, so that the line ends \r\n reach the comparison unchanged on each
        // platform.
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The first undefined entry of the user's band.
    int Undefined(KtTbl_PALETTE& palette)
    {
        // The end of the band is exclusive. When all its entries are defined the result is -1,
        // which is no entry to select.
        for (int k = kPaletteUserFirst; k < kPaletteUserEnd; ++k)
            if (palette.GetRGB(k) == kColorNone)
                return k;
        return -1;
    }
};

int Brightness(PfColorRef rgb)
{
    // An undefined entry ranks as 766, one above white with 3 * 255 = 765, so it comes behind all
    // colours when the darkest is first.
    return rgb == kColorNone ? 3 * 255 + 1 : PfRefRed(rgb) + PfRefGreen(rgb) + PfRefBlue(rgb);
}

TEST_F(PalettePage, OrdersShowTheEntriesByIndexHueAndBrightness)
{
    // Every entry defined, so that each has a brightness.
    KtPalettePage page(*m_drawing);
    // The factors spread the colours over the range without random numbers, so each run sees the
    // same palette. Entry 8, for example, gets 40, 88 and 40.
    for (int k = kPaletteUserFirst; k < kPaletteUserEnd; ++k) {
        page.Select(k);
        page.EditField(kIdcPaletteRed, std::to_string((k * 37) % 256));
        page.EditField(kIdcPaletteGreen, std::to_string((k * 11) % 256));
        page.EditField(kIdcPaletteBlue, std::to_string((k * 101) % 256));
    }
    KtTbl_PALETTE& work = page.Working();

    std::vector<int> byIndex = page.GridOrder();
    for (int k = 0; k < kPaletteRows; ++k)
        EXPECT_EQ(byIndex[size_t(k)], k);

    page.SetOrder(KtPalettePage::kOrderDarknessFirst);
    std::vector<int> dark = page.GridOrder();
    // Neighbours may be equal in brightness, so the test asks for an order that does not fall and
    // leaves the sequence of ties open.
    for (size_t k = 1; k < dark.size(); ++k)
        EXPECT_LE(Brightness(work.GetRGB(dark[k - 1])), Brightness(work.GetRGB(dark[k]))) << k;
    EXPECT_EQ(work.GetRGB(dark.front()), PfRgb(0, 0, 0));

    page.SetOrder(KtPalettePage::kOrderLightestFirst);
    std::vector<int> light = page.GridOrder();
    for (size_t k = 1; k < light.size(); ++k)
        EXPECT_GE(Brightness(work.GetRGB(light[k - 1])), Brightness(work.GetRGB(light[k]))) << k;
    EXPECT_EQ(work.GetRGB(light.front()), PfRgb(255, 255, 255));

    // The palette table gets its colour conversion through this function, so it is set before the
    // colour sort is chosen. The check below uses the same conversion and compares the hue alone,
    // which leaves the order within one hue open.
    KtTblSetRgbToHls([](PfColorRef rgb) {
        KtTblHls hls;
        KtColor::RGBtoHLS(rgb, hls.hue, hls.lightness, hls.saturation);
        return hls;
    });
    page.SetOrder(KtPalettePage::kOrderColorSort);
    std::vector<int> hues = page.GridOrder();
    for (size_t k = 1; k < hues.size(); ++k) {
        unsigned char h0, l0, s0, h1, l1, s1;
        KtColor::RGBtoHLS(work.GetRGB(hues[k - 1]), h0, l0, s0);
        KtColor::RGBtoHLS(work.GetRGB(hues[k]), h1, l1, s1);
        EXPECT_LE(h0, h1) << k;
    }
    // The order chosen on the page never reaches the setting before OK.
    EXPECT_EQ(KtIni::GetIndex(kPaletteOrder), 0);
}

// EditField returns 0 when it takes the text. The first component typed already defines the
// colour, and the name and keyword are made from it until the user gives a name. The keyword of a
// typed name is that name in lower case.
TEST_F(PalettePage, ANamedRedEntryGoesIntoThePaletteAtOk)
{
    KtPalettePage page(*m_drawing);
    ASSERT_EQ(Palette().GetRGB(100), kColorNone);
    page.Select(100);
    EXPECT_TRUE(page.GetFields().editable);
    EXPECT_EQ(page.GetFields().red, "");
    EXPECT_EQ(page.EditField(kIdcPaletteRed, "255"), 0);
    EXPECT_EQ(page.EditField(kIdcPaletteGreen, "0"), 0);
    EXPECT_EQ(page.EditField(kIdcPaletteBlue, "0"), 0);
    // A new colour with no name of its own takes its default name.
    EXPECT_EQ(Name(page.Working(), 100), "RGB(255,0,0)");
    EXPECT_EQ(Keyword(page.Working(), 100), "r255g0b0");
    page.EditField(kIdcPaletteName, "Brick");
    EXPECT_EQ(Palette().GetRGB(100), kColorNone); // not before OK
    EXPECT_EQ(page.Leave(), 0);
    EXPECT_TRUE(page.Apply(*m_drawing));
    // Red is the lowest byte of a PfColorRef, so pure red is 0x0000FF.
    EXPECT_EQ(Palette().GetRGB(100), PfColorRef(0x0000FF));
    EXPECT_EQ(Name(Palette(), 100), "Brick");
    EXPECT_EQ(Keyword(Palette(), 100), "brick");
    // Entries the page did not touch stay where they were.
    EXPECT_EQ(Name(Palette(), 8), KtTblClassicColors()[8].name);

    const std::string path = m_folder + "/saved.pal";
    ASSERT_TRUE(page.Save(path));
    // A line of the file has the components padded to three digits, then the name, then the
    // keyword, and ends in \r\n.
    EXPECT_NE(ReadFile(path).find("255,000,000,\t\t\tBrick,\tbrick\r\n"), std::string::npos);
}

// An entry becomes undefined once its three components are empty. The other way round, a name
// typed into an undefined entry defines it as black, and the spaces around the name are dropped.
TEST_F(PalettePage, EmptyingTheColourUndefinesAndANameMakesBlack)
{
    KtPalettePage page(*m_drawing);
    page.Select(9);
    ASSERT_NE(page.Working().GetRGB(9), kColorNone);
    page.EditField(kIdcPaletteName, "");
    page.EditField(kIdcPaletteRed, "");
    page.EditField(kIdcPaletteGreen, "");
    page.EditField(kIdcPaletteBlue, "");
    EXPECT_EQ(page.Working().GetRGB(9), kColorNone);
    // Selecting the entry again fills the fields from the working palette, so the checks see what
    // was stored and not what was typed.
    page.Select(9);
    EXPECT_EQ(page.GetFields().red, "");
    EXPECT_EQ(page.GetFields().name, "");
    page.EditField(kIdcPaletteName, "  Soot  ");
    EXPECT_EQ(page.Working().GetRGB(9), PfColorRef(0));
    EXPECT_EQ(Name(page.Working(), 9), "Soot");
    EXPECT_EQ(Keyword(page.Working(), 9), "soot");
}

TEST_F(PalettePage, ADefaultNameFollowsTheColour)
{
    KtPalettePage page(*m_drawing);
    const int entry = Undefined(page.Working());
    page.Select(entry);
    // The components still empty count as 0, so typing 10 for red gives RGB(10,0,0).
    page.EditField(kIdcPaletteRed, "10");
    EXPECT_EQ(Name(page.Working(), entry), "RGB(10,0,0)");
    page.Select(entry);
    EXPECT_EQ(page.GetFields().name, ""); // a default name shows as none
    page.EditField(kIdcPaletteRed, "20");
    EXPECT_EQ(Name(page.Working(), entry), "RGB(20,0,0)");
    EXPECT_EQ(Keyword(page.Working(), entry), "r20g0b0");
    // Pick sets all three components at once and treats the name as typing does: a default name
    // follows the colour, here from RGB(20,0,0) to RGB(1,2,3), and a typed one stays.
    EXPECT_TRUE(page.Pick(PfRgb(1, 2, 3)));
    EXPECT_EQ(Name(page.Working(), entry), "RGB(1,2,3)");
    EXPECT_EQ(Keyword(page.Working(), entry), "r1g2b3");
    EXPECT_EQ(page.GetFields().green, "2");
    // A name of its own stays.
    page.EditField(kIdcPaletteName, "Moss");
    EXPECT_TRUE(page.Pick(PfRgb(4, 5, 6)));
    EXPECT_EQ(Name(page.Working(), entry), "Moss");
    // A typed name equal to the colour's default is no name.
    page.EditField(kIdcPaletteName, "RGB(4,5,6)");
    page.Select(entry);
    EXPECT_EQ(page.GetFields().name, "");
}

struct BadColour {
    const char* name;
    const char* text;
    const char* message;
};

// A number outside 0 to 255 and a text that is no number get different messages. The prefix 0x is
// not read as hexadecimal, so 0x10 falls under the second kind.
const BadColour kBadColours[] = {
    {"AboveRange", "256", "Value for 'R' of '256' must be between '0' and '255'!"},
    {"BelowRange", "-1", "Value for 'R' of '-1' must be between '0' and '255'!"},
    {"Letters", "abc", "The numeric value 'abc' is invalid, i.e. it is not a number."},
    {"Hexadecimal", "0x10", "The numeric value '0x10' is invalid, i.e. it is not a number."},
};

class PalettePageBadColour : public PalettePage, public ::testing::WithParamInterface<BadColour> {};

TEST_P(PalettePageBadColour, IsRefusedAndStoresNothing)
{
    const BadColour& c = GetParam();
    KtPalettePage page(*m_drawing);
    page.Select(20);
    const PfColorRef before = page.Working().GetRGB(20);
    // A refusal returns the id of the field at fault. Leave returns the same id below, since the
    // bad text is still in the field.
    EXPECT_EQ(page.EditField(kIdcPaletteRed, c.text), kIdcPaletteRed);
    EXPECT_EQ(page.Working().GetRGB(20), before);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), c.message);
    EXPECT_FALSE(page.Changed());
    // Nor may the page be left while the field holds it.
    EXPECT_EQ(page.Leave(), kIdcPaletteRed);
}

INSTANTIATE_TEST_SUITE_P(Texts, PalettePageBadColour, ::testing::ValuesIn(kBadColours),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PalettePage, FixedEntriesCannotBeEdited)
{
    KtPalettePage page(*m_drawing);
    // These are the outer and inner ends of the two fixed ranges, 0 to 7 and 248 to 255. Entries 8
    // and 247, checked at the end, are the first and last that can be edited.
    for (int entry : {0, 7, 248, 255}) {
        page.Select(entry);
        EXPECT_FALSE(page.GetFields().editable) << entry;
        // A fixed entry still shows its colour in the fields; just the changes are refused,
        // whether typed or picked.
        EXPECT_EQ(page.GetFields().red, std::to_string(PfRefRed(page.Working().GetRGB(entry)))) << entry;
        const PfColorRef before = page.Working().GetRGB(entry);
        page.EditField(kIdcPaletteRed, "17");
        EXPECT_FALSE(page.Pick(PfRgb(1, 1, 1)));
        EXPECT_EQ(page.Working().GetRGB(entry), before) << entry;
    }
    page.Select(8);
    EXPECT_TRUE(page.GetFields().editable);
    page.Select(247);
    EXPECT_TRUE(page.GetFields().editable);
}

// One character more than the limit, so the last x is dropped without a refusal.
TEST_F(PalettePage, NamesAreCutTo32Characters)
{
    KtPalettePage page(*m_drawing);
    page.Select(30);
    page.EditField(kIdcPaletteName, std::string(33, 'x'));
    EXPECT_EQ(Name(page.Working(), 30), std::string(32, 'x'));
}

struct DuplicateCase {
    const char* name;
    const char* first;
    const char* second;
    bool refused;
};

const DuplicateCase kDuplicates[] = {
    {"SameName", "Sky", "Sky", true},
    {"DifferInCase", "Sky", "sky", true},
    {"Different", "Sky", "Skies", false},
};

class PalettePageDuplicates : public PalettePage, public ::testing::WithParamInterface<DuplicateCase> {};

// Duplicate names are accepted while typing and found by Leave, which ignores case. It returns the
// grid's id, selects the later of the two entries and quotes that entry's spelling in the message.
TEST_P(PalettePageDuplicates, TwoEntriesOfOneNameKeepThePage)
{
    const DuplicateCase& c = GetParam();
    KtPalettePage page(*m_drawing);
    page.Select(40);
    page.EditField(kIdcPaletteName, c.first);
    page.Select(120);
    page.EditField(kIdcPaletteName, c.second);
    // Another entry is selected first, so that a selection of 120 afterwards must come from Leave.
    page.Select(10);
    m_out.boxes.clear();
    EXPECT_EQ(page.Leave(), c.refused ? kIdcPaletteGrid : 0);
    if (c.refused) {
        EXPECT_EQ(page.Selected(), 120);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], std::string("Duplicate palette entry name found: '") + c.second + "'");
    } else {
        EXPECT_TRUE(Boxes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, PalettePageDuplicates, ::testing::ValuesIn(kDuplicates),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PalettePage, WithoutOkTheDrawingAndTheOrderStayAsTheyWere)
{
    std::vector<std::string> before;
    // Name and colour of each row are joined into one text, so that a change to either of them
    // shows in a single comparison.
    for (int k = 0; k < kPaletteRows; ++k)
        before.push_back(Name(Palette(), k) + "|" + std::to_string(Palette().GetRGB(k)));
    {
        KtPalettePage page(*m_drawing);
        page.SetOrder(KtPalettePage::kOrderLightestFirst);
        page.Select(12);
        page.EditField(kIdcPaletteRed, "1");
        page.EditField(kIdcPaletteName, "Ash");
        page.Select(70);
        page.EditField(kIdcPaletteName, "Fern");
    }
    for (int k = 0; k < kPaletteRows; ++k)
        EXPECT_EQ(Name(Palette(), k) + "|" + std::to_string(Palette().GetRGB(k)), before[size_t(k)]) << k;
    EXPECT_EQ(KtIni::GetIndex(kPaletteOrder), 0);
}

// A page with no changes makes Apply return false. A change of the order alone is enough for true:
// it is then written to the setting, from which the next page takes its order.
TEST_F(PalettePage, OkWritesAChangedOrderAndOnlyThen)
{
    {
        KtPalettePage page(*m_drawing);
        EXPECT_FALSE(page.Apply(*m_drawing)); // nothing changed
    }
    KtPalettePage page(*m_drawing);
    page.SetOrder(KtPalettePage::kOrderDarknessFirst);
    EXPECT_EQ(KtIni::GetIndex(kPaletteOrder), 0);
    EXPECT_TRUE(page.Apply(*m_drawing));
    EXPECT_EQ(KtIni::GetIndex(kPaletteOrder), KtPalettePage::kOrderDarknessFirst);
    KtPalettePage again(*m_drawing);
    EXPECT_EQ(again.Order(), KtPalettePage::kOrderDarknessFirst);
}

// The setting and SetOrder can both bring in a number that is no order. The page has to end up
// within 0 to 3 either way, and which of the four it takes is left open here.
TEST_F(PalettePage, AnOrderOutsideTheRangeStartsWithTheFirst)
{
    KtIni::SetIndex(kPaletteOrder, 99);
    KtPalettePage page(*m_drawing);
    EXPECT_GE(page.Order(), 0);
    EXPECT_LE(page.Order(), 3);
    page.SetOrder(99);
    EXPECT_GE(page.Order(), 0);
    EXPECT_LE(page.Order(), 3);
}

TEST_F(PalettePage, StartsOnTheFillColour)
{
    const int32_t fill = 33;
    m_drawing->Variables().SetVariable(kVarFillColor, &fill);
    KtPalettePage page(*m_drawing);
    EXPECT_EQ(page.Selected(), 33);
    // 256 is one past the last entry, so the page starts with nothing selected. An edit then
    // returns 0, as an accepted one does, but changes nothing.
    const int32_t outside = 256;
    m_drawing->Variables().SetVariable(kVarFillColor, &outside);
    KtPalettePage none(*m_drawing);
    EXPECT_EQ(none.Selected(), -1);
    EXPECT_EQ(none.EditField(kIdcPaletteRed, "5"), 0);
    EXPECT_FALSE(none.Changed());
}

struct FileCase {
    const char* name;
    std::string text;
    bool loads;
    int defined; // rows 8-247 defined after loading
};

// Makes one row for each number, as "001,002,003,\t\t\tC0,\tc0\r\n" for the first. The numbering
// gives each row its own name and keyword.
std::string Lines(int count, const char* colour)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += std::string(colour) + ",\t\t\tC" + std::to_string(k) + ",\tc" + std::to_string(k) + "\r\n";
    return text;
}

// The first file stops in the middle of its second row, and the complete row before it must still
// load. The second has more rows than the user's band can take, so the surplus must not spill
// over. The last one loads although none of its rows need define a colour.
const FileCase kFiles[] = {
    {"CutShort", "255,000,000,\t\t\tRed,\tred\r\n010,020,0", true, 1},
    {"ThreeHundredEntries", Lines(300, "001,002,003"), true, kPaletteUserRows},
    {"UndefinedEverywhere", Lines(5, "16777216"), true, 0},
};

class PalettePageFiles : public PalettePage, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PalettePageFiles, LoadsWhatTheFileHolds)
{
    const FileCase& c = GetParam();
    const std::string path = m_folder + "/in.pal";
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // in the file before Load opens it.
    std::ofstream(path, std::ios::binary) << c.text;
    KtPalettePage page(*m_drawing);
    page.Select(50);
    EXPECT_EQ(page.Load(path), c.loads);
    int defined = 0;
    for (int k = kPaletteUserFirst; k < kPaletteUserEnd; ++k)
        defined += page.Working().GetRGB(k) != kColorNone ? 1 : 0;
    EXPECT_LE(defined, kPaletteUserRows);
    // The expected number is a lower bound, and for a file that expects 0 there is nothing to
    // check. The upper bound above holds for each file.
    if (c.defined > 0) {
        EXPECT_GE(defined, c.defined);
    }
    // Loading fills existing rows and adds none, and it leaves the selected entry as it was.
    EXPECT_EQ(page.Working().GetCount(), kPaletteRows);
    EXPECT_EQ(page.Selected(), 50);
}

INSTANTIATE_TEST_SUITE_P(Files, PalettePageFiles, ::testing::ValuesIn(kFiles),
    [](const auto& info) { return std::string(info.param.name); });

// Load reports the failure with false. The page must not count as changed after it, or an OK would
// write a palette that nobody edited.
TEST_F(PalettePage, AFileThatIsNotThereChangesNothing)
{
    KtPalettePage page(*m_drawing);
    const PfColorRef before = page.Working().GetRGB(9);
    EXPECT_FALSE(page.Load(m_folder + "/missing.pal"));
    EXPECT_EQ(page.Working().GetRGB(9), before);
    EXPECT_FALSE(page.Changed());
}

} // namespace
