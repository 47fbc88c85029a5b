// AutoCAD colour numbers: the palette-row and colour-index conversions, the
// two shade tables, the export's cache with its nearest colours, and the
// AutoCAD palette with its recognition. Expected values are typed from the
// published colour tables and worked out by hand from their rules.
#include "core/tables/KtAcadColor.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

struct Pair {
    int in;
    int out;
};

struct Shade {
    int aci;
    unsigned red, green, blue;
};

class KtAcadColorTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        KtTbl* colors = m_tables->GetTablePtr(kTblIdColor, nullptr);
        if (colors->GetCount() == 0) {
            const uint32_t none = kColorNone;
            colors->AddRow(new KtRow("By-Layer", "bylay*er", &none, 4));
            for (int k = 0; k < 16; ++k) {
                const PfColorRef rgb = KtTblFixedColors()[k].Ref();
                colors->AddRow(new KtRow(KtTblFixedColors()[k].name, KtTblFixedColors()[k].parse, &rgb, 4));
            }
            for (int k = 16; k < 256; ++k)
                colors->AddRow(new KtRow("PaletteEntry", "PaletteEntry", &none, 4));
        }
        ASSERT_EQ(Palette().LoadHalvern4Palette(), 1);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        CAD_InitAcadColorCache(0);
        KtUtilTest::TearDown();
    }
    KtTbl_PALETTE& Palette() { return *KtTblPaletteOf(m_drawing.get()); }
    void SetRow(int row, PfColorRef rgb) { ASSERT_TRUE(Palette().SetRowData(row, &rgb, sizeof rgb)); }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

TEST(KtAcadColor, PaletteRowToAci)
{
    const Pair cases[] = {
        {0, 7}, {1, 1}, {2, 5}, {3, 2}, {4, 3}, {5, 4}, {6, 6}, {7, 255},
        {8, 10}, {11, 13}, {12, 15}, {13, 16}, {50, 53}, {51, 55}, {89, 93}, {90, 95},
        {128, 133}, {129, 135}, {167, 173}, {168, 175}, {206, 213}, {207, 215}, {246, 254}, {247, 255},
        {248, 9}, {249, 14}, {250, 174}, {251, 54}, {252, 94}, {253, 134}, {254, 214}, {255, 8},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(CAD_AcadPaletteToIndex(c.in), c.out) << "palette row " << c.in;
}

TEST(KtAcadColor, AciToPaletteRowAndColourIndex)
{
    // {aci, palette row}; ACI 255 takes the white row 7, not row 247.
    const Pair rows[] = {
        {1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {6, 6}, {7, 0}, {8, 255}, {9, 248}, {10, 8},
        {13, 11}, {14, 249}, {15, 12}, {54, 251}, {55, 51}, {94, 252}, {134, 253}, {174, 250},
        {214, 254}, {215, 207}, {254, 246}, {255, 7},
    };
    for (const Pair& c : rows) {
        EXPECT_EQ(CAD_AcadIndexToPaletteRaw(c.in), c.out) << "ACI " << c.in;
        EXPECT_EQ(CAD_AcadIndexToPalette(nullptr, c.in), c.out) << "ACI " << c.in;
    }
    EXPECT_EQ(CAD_AcadIndexToPaletteRaw(0), 0);
    EXPECT_EQ(CAD_AcadIndexToPalette(nullptr, 0), 0);
    EXPECT_EQ(CAD_AcadIndexToPalette(nullptr, 256), 0);
    EXPECT_EQ(CAD_AcadIndexToPalette(nullptr, -3), 0);

    // {aci, colour index}: rows 0-7 keep their number, 248-255 are 8-15,
    // 8-247 are 16-255; 256 by layer, 0 by block.
    const Pair colors[] = {
        {1, 1}, {7, 0}, {8, 15}, {9, 8}, {10, 16}, {14, 9}, {15, 20}, {174, 10}, {254, 254},
        {255, 7}, {256, -1}, {0, -2}, {-1, -1}, {-100, -1}, {257, 0}, {1000, 0},
    };
    for (const Pair& c : colors)
        EXPECT_EQ(CAD_AcadIndexToColor(nullptr, c.in), c.out) << "ACI " << c.in;
    EXPECT_EQ(CAD_AcadIndexToColorRaw(10), 16);
    EXPECT_EQ(CAD_AcadIndexToColorRaw(8), 15);
}

TEST(KtAcadColor, ColourIndexToFixedAci)
{
    const Pair cases[] = {
        {0, 7}, {7, 255}, {1, 1}, {2, 5}, {8, 9}, {9, 14}, {14, 214}, {15, 8},
        {16, 10}, {20, 15}, {255, 255}, {-1, 0}, {-2, 0}, {256, 0}, {300, 0},
    };
    for (const Pair& c : cases)
        EXPECT_EQ(CAD_ColorToAcadIndex(c.in), c.out) << "colour " << c.in;
}

TEST(KtAcadColor, TableA)
{
    const Shade cases[] = {
        {1, 255, 0, 0}, {2, 255, 255, 0}, {3, 0, 255, 0}, {4, 0, 255, 255}, {5, 0, 0, 255},
        {6, 255, 0, 255}, {7, 0, 0, 0}, {8, 128, 128, 128}, {9, 192, 192, 192},
        {10, 255, 0, 0}, {11, 255, 127, 127}, {12, 204, 0, 0}, {13, 204, 102, 102}, {14, 153, 0, 0},
        {15, 153, 76, 76}, {16, 127, 0, 0}, {17, 127, 63, 63}, {18, 76, 0, 0}, {19, 76, 38, 38},
        {20, 255, 63, 0}, {21, 255, 159, 127}, {30, 255, 127, 0}, {50, 255, 255, 0},
        {55, 153, 153, 76}, {70, 127, 255, 0}, {90, 0, 255, 0}, {130, 0, 255, 255},
        {150, 0, 127, 255}, {170, 0, 0, 255}, {210, 255, 0, 255}, {240, 255, 0, 63},
        {249, 76, 38, 47}, {250, 51, 51, 51}, {251, 91, 91, 91}, {252, 132, 132, 132},
        {253, 173, 173, 173}, {254, 214, 214, 214}, {255, 255, 255, 255},
        {0, 0, 0, 0}, {-5, 0, 0, 0}, {256, 255, 255, 255}, {1000, 255, 255, 255},
    };
    for (const Shade& c : cases)
        EXPECT_EQ(CAD_AcadIndexToRGB(c.aci), PfRgb(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)))
            << "ACI " << c.aci;
}

TEST(KtAcadColor, TableB)
{
    // Three whole rows of the published table, single shades elsewhere.
    const uint32_t row60[10] = {0xBFFF00, 0xDEFF80, 0x7AA600, 0x8FA652, 0x5E8000,
                                0x708040, 0x384A00, 0x424A24, 0x1C2400, 0x212412};
    const uint32_t row140[10] = {0x00BFFF, 0x80DEFF, 0x007AA6, 0x528FA6, 0x005E80,
                                 0x406E80, 0x00384A, 0x24424A, 0x001C24, 0x122124};
    const uint32_t row240[10] = {0xFF0040, 0xFF809E, 0xA60029, 0xA65266, 0x80001F,
                                 0x80404F, 0x4A0012, 0x4A242E, 0x240008, 0x241217};
    auto hex = [](uint32_t v) { return PfRgb(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)); };
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(CAD_AcadIndexToRGB2(60 + k), hex(row60[k])) << "ACI " << 60 + k;
        EXPECT_EQ(CAD_AcadIndexToRGB2(140 + k), hex(row140[k])) << "ACI " << 140 + k;
        EXPECT_EQ(CAD_AcadIndexToRGB2(240 + k), hex(row240[k])) << "ACI " << 240 + k;
    }
    // The first and the last column of every row (ACI 10, 20, ... 240 and
    // 19, 29, ... 249): a row out of its place shows in one of them.
    const uint32_t full[24] = {0xFF0000, 0xFF4000, 0xFF8000, 0xFFBF00, 0xFFFF00, 0xBFFF00, 0x80FF00, 0x40FF00,
                               0x00FF00, 0x00FF40, 0x00FF80, 0x00FFBF, 0x00FFFF, 0x00BFFF, 0x0080FF, 0x0040FF,
                               0x0000FF, 0x4000FF, 0x8000FF, 0xBF00FF, 0xFF00FF, 0xFF00BF, 0xFF0080, 0xFF0040};
    const uint32_t darkPale[24] = {0x241212, 0x241712, 0x241C12, 0x242112, 0x242412, 0x212412, 0x1C2412, 0x172412,
                                   0x122412, 0x122417, 0x12241C, 0x122421, 0x122424, 0x122124, 0x121C24, 0x121724,
                                   0x121224, 0x171224, 0x1C1224, 0x211224, 0x241224, 0x241221, 0x24121C, 0x241217};
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(CAD_AcadIndexToRGB2(10 + 10 * h), hex(full[h])) << "ACI " << 10 + 10 * h;
        EXPECT_EQ(CAD_AcadIndexToRGB2(19 + 10 * h), hex(darkPale[h])) << "ACI " << 19 + 10 * h;
    }
    const Shade cases[] = {
        {1, 255, 0, 0}, {5, 0, 0, 255}, {7, 0, 0, 0}, {8, 128, 128, 128}, {9, 191, 191, 191},
        {10, 0xFF, 0, 0}, {12, 0xA6, 0, 0}, {19, 0x24, 0x12, 0x12}, {21, 0xFF, 0x9E, 0x80},
        {100, 0, 0xFF, 0x40}, {135, 0x40, 0x80, 0x80}, {199, 0x1C, 0x12, 0x24}, {215, 0x80, 0x40, 0x80},
        {250, 84, 84, 84}, {251, 117, 117, 117}, {252, 150, 150, 150}, {253, 186, 186, 186},
        {254, 219, 219, 219}, {255, 255, 255, 255}, {0, 0, 0, 0}, {256, 255, 255, 255},
    };
    for (const Shade& c : cases)
        EXPECT_EQ(CAD_AcadIndexToRGB2(c.aci), PfRgb(uint8_t(c.red), uint8_t(c.green), uint8_t(c.blue)))
            << "ACI " << c.aci;
}

TEST_F(KtAcadColorTest, CacheOfAnAutoCadPalette)
{
    // {colour index, ACI}: 1-15 fixed, 16 up the fixed mapping; colour 7 is
    // ACI 7 here although the fixed mapping gives 255.
    const Pair cases[] = {
        {0, 7}, {1, 1}, {2, 5}, {3, 2}, {4, 3}, {5, 4}, {6, 6}, {7, 7}, {8, 9}, {9, 14},
        {10, 174}, {11, 54}, {12, 94}, {13, 134}, {14, 214}, {15, 8}, {16, 10}, {20, 15}, {255, 255},
        {-1, 256}, {-2, 0}, {256, 0}, {300, 0}, {-7, 0},
    };
    KtIni::SetBoolean(kExportBlackAsAutoCADWhite, 1);
    CAD_InitAcadColorCache(1);
    for (const Pair& c : cases)
        EXPECT_EQ(CAD_DwgColorToAcadIndex(m_drawing.get(), c.in), c.out) << "colour " << c.in;
    EXPECT_EQ(CAD_DwgPaletteToAcadIndex(m_drawing.get(), 8), 10);
    EXPECT_EQ(CAD_DwgPaletteToAcadIndex(m_drawing.get(), 248), 9);
    EXPECT_EQ(CAD_DwgPaletteToAcadIndex(m_drawing.get(), 0), 7);

    // Black by the setting ExportBlackAsAutoCADWhite.
    KtIni::SetBoolean(kExportBlackAsAutoCADWhite, 0);
    CAD_InitAcadColorCache(1);
    EXPECT_EQ(CAD_DwgColorToAcadIndex(m_drawing.get(), 0), 250);
    EXPECT_EQ(CAD_DwgColorToAcadIndex(m_drawing.get(), 7), 7);
}

TEST_F(KtAcadColorTest, CacheOfAnotherPaletteTakesNearestColours)
{
    CAD_InitAcadColorCache(0);
    EXPECT_EQ(CAD_AcadColorCacheEntry(16), -1);
    EXPECT_EQ(CAD_AcadColorCacheEntry(3), 2);
    // {palette row, its colour, the nearest ACI of table A}.
    const struct {
        int row;
        PfColorRef rgb;
        int aci;
    } cases[] = {
        {8, PfRgb(255, 0, 0), 1},      // exact: the first of ACI 1 and 10
        {9, PfRgb(250, 5, 5), 1},      // as near to 1 as to 10: the first
        {10, PfRgb(200, 0, 0), 12},    // (204, 0, 0)
        {11, PfRgb(76, 38, 38), 19},   // exact
        {12, PfRgb(90, 90, 92), 251},  // the grey (91, 91, 91)
        {13, PfRgb(1, 1, 1), 7},       // black
        {14, PfRgb(128, 128, 128), 8}, // exact before 252's grey
    };
    for (const auto& c : cases)
        SetRow(c.row, c.rgb);
    for (const auto& c : cases) {
        const int color = KtTbl_PALETTE::PALtoCOLOR(c.row);
        EXPECT_EQ(CAD_NearestAcadIndex(m_drawing.get(), color), c.aci) << "row " << c.row;
        EXPECT_EQ(CAD_DwgColorToAcadIndex(m_drawing.get(), color), c.aci) << "row " << c.row;
        EXPECT_EQ(CAD_AcadColorCacheEntry(color), c.aci) << "row " << c.row;
    }
    // A found entry stays until the next preparation.
    SetRow(10, PfRgb(0, 0, 255));
    EXPECT_EQ(CAD_DwgColorToAcadIndex(m_drawing.get(), 18), 12);
    CAD_InitAcadColorCache(0);
    EXPECT_EQ(CAD_DwgColorToAcadIndex(m_drawing.get(), 18), 5);
    // Without a drawing the active one answers.
    CAD_InitAcadColorCache(0);
    EXPECT_EQ(CAD_DwgColorToAcadIndex(nullptr, 18), 5);
}

TEST_F(KtAcadColorTest, LoadedAutoCadPalette)
{
    ASSERT_EQ(Palette().LoadACADPalette(), 1);
    ASSERT_EQ(Palette().GetCount(), 256);
    // {row, red, green, blue}: rows 8-11 ACI 10-13; rows 12, 51, ... (the
    // rows of ACI 15, 55, ...) are given those shades by the palette's end.
    const Shade rows[] = {
        {0, 0, 0, 0}, {7, 255, 255, 255}, {8, 255, 0, 0}, {9, 255, 127, 127}, {10, 204, 0, 0},
        {11, 204, 102, 102}, {12, 153, 76, 76}, {13, 127, 0, 0}, {51, 153, 153, 76},
        {246, 214, 214, 214}, {248, 192, 192, 192}, {249, 153, 0, 0}, {255, 128, 128, 128},
    };
    for (const Shade& r : rows)
        EXPECT_EQ(Palette().GetRGB(r.aci), PfRgb(uint8_t(r.red), uint8_t(r.green), uint8_t(r.blue)))
            << "row " << r.aci;
    EXPECT_EQ(Palette().GetRGB(247), kColorNone);
    char name[64] = "";
    Palette().GetRowName(9, name, sizeof name);
    EXPECT_STREQ(name, "RGB(255,127,127)");
    EXPECT_EQ(Palette().IsACADPalette(), 2);

    // Its tips number the rows by their AutoCAD colour index.
    const struct {
        int row;
        const char* tip;
    } tips[] = {{0, "7: Black"}, {1, "1: Red"}, {7, "255: White"}, {8, "10: RGB(255,0,0)"}, {248, "9: Gray"}};
    for (const auto& t : tips) {
        char tip[64] = "";
        EXPECT_EQ(Palette().GetComboTip(t.row, tip, sizeof tip), 1);
        EXPECT_STREQ(tip, t.tip);
    }

    // A row the test looks at in a colour of neither kind.
    SetRow(100, PfRgb(1, 2, 3));
    EXPECT_EQ(Palette().IsACADPalette(), 0);
}

TEST_F(KtAcadColorTest, RecognisesBothKinds)
{
    // The classic palette is none.
    EXPECT_EQ(Palette().IsACADPalette(), 0);

    // Every ACI's row in its table-B shade: the first kind.
    ASSERT_EQ(Palette().LoadACADPalette(), 1);
    for (int aci = 1; aci <= 255; ++aci)
        SetRow(CAD_AcadIndexToPaletteRaw(aci), CAD_AcadIndexToRGB2(aci));
    EXPECT_EQ(Palette().IsACADPalette(), 1);
    // The first kind's own colours of ACI 9 and 15.
    SetRow(248, PfRgb(192, 192, 192));
    SetRow(12, PfRgb(128, 0, 0));
    EXPECT_EQ(Palette().IsACADPalette(), 1);
    // One ACI in its table-A shade: the second kind.
    SetRow(10, PfRgb(204, 0, 0));
    EXPECT_EQ(Palette().IsACADPalette(), 2);
    SetRow(10, PfRgb(0xA6, 0, 0));
    SetRow(207, PfRgb(153, 0, 153)); // ACI 215, the second kind's colour
    EXPECT_EQ(Palette().IsACADPalette(), 2);
    SetRow(207, PfRgb(154, 0, 153));
    EXPECT_EQ(Palette().IsACADPalette(), 0);
}

TEST_F(KtAcadColorTest, LoadedPaletteGivesEveryAcadIndexItsOwnShade)
{
    // The loading leaves the rows of ACI 15, 55, ... with the shades of ACI
    // 14, 54, ...; the palette's end then gives those rows, and the dark
    // rows that ACI 14, 54, ... map to, their own shades: every ACI's row
    // ends in its table-A colour.
    ASSERT_EQ(Palette().LoadACADPalette(), 1);
    for (int aci = 1; aci <= 255; ++aci)
        EXPECT_EQ(Palette().GetRGB(CAD_AcadIndexToPaletteRaw(aci)), CAD_AcadIndexToRGB(aci)) << "ACI " << aci;
}

} // namespace
