// How a table paints its drop-down rows into a target: the pixels at the
// edges of the background, the swatch's edge and fill, the separator's
// lines and the focus frame, from the rectangles' closed forms and the
// system colours; texts go to the painter the item carries.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblComboRow.h"
#include "core/tables/KtTblCommandIcons.h"
#include "core/tables/KtTblDefaultRows.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblIconOptions.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblOptions.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtTblWidth.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblText.h"
#include "core/util/KtSysColors.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtLight.h"
#include "geometry/records/KtGeFontRecord.h"
#include "platform/PfDib.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

constexpr PfColorRef kPaper = PfRgb(1, 2, 3);

struct TextCall {
    tagRECT rect;
    std::string text;
    bool bold;
    PfColorRef colour;
};

class RecordingText : public KtTblTextPainter {
public:
    void DrawRowText(PfDrawTarget&, const tagRECT& rect, const std::string& text, bool bold, PfColorRef colour, bool,
        PfColorRef) override
    {
        calls.push_back({rect, text, bold, colour});
    }
    std::vector<TextCall> calls;
};

// Rows 0 to 3; row 2 is a separator.
class FourRows : public KtTbl {
public:
    void GetRange(int* first, unsigned* count) override
    {
        *first = 0;
        *count = 4;
    }
    std::string GetRowName(int row) override { return row == 2 ? kComboSeparatorText : "Row " + std::to_string(row); }
    int GetRowName(int row, char* buf, unsigned size) override { return KtTblCopyText(GetRowName(row), buf, size); }
};

PfColorRef Sys(int index)
{
    return KtGetSysColor(index) & 0xFFFFFF;
}

class KtTblComboPaintTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtResetSysColors();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        if (Colors().GetCount() == 0)
            CAD_TblInitColors(&Colors());
        m_target = PfDrawTarget::Image(64, 48);
        m_target->FillRect({0, 0, 64, 48}, kPaper);
    }
    void TearDown() override
    {
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtTbl_COLOR& Colors() { return *dynamic_cast<KtTbl_COLOR*>(m_tables->GetTablePtr(kTblIdColor, nullptr)); }
    PfColorRef At(int x, int y) const { return m_target->GetPixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
    std::unique_ptr<PfDrawTarget> m_target;
};

TEST_F(KtTblComboPaintTest, AListSwatchSitsInASunkenEdge)
{
    tagRECT cell{10, 20, 28, 38};
    ASSERT_EQ(Colors().DrawComboIcon(*m_target, 1, cell, nullptr, 1), 1);
    const PfColorRef red = Colors().GetRGB(1) & 0xFFFFFF;
    ASSERT_NE(red, Sys(kSysColorBtnShadow));
    const struct {
        int x, y;
        PfColorRef colour;
    } cases[] = {
        // Outer ring: shadow above and left, highlight below and right.
        {10, 20, Sys(kSysColorBtnShadow)}, {26, 20, Sys(kSysColorBtnShadow)}, {10, 36, Sys(kSysColorBtnShadow)},
        {27, 20, Sys(kSysColorBtnHighlight)}, {27, 37, Sys(kSysColorBtnHighlight)}, {10, 37, Sys(kSysColorBtnHighlight)},
        // The swatch is the cell inset by one pixel: it covers the edge's
        // inner ring, corner to corner.
        {11, 21, red}, {25, 21, red}, {26, 36, red}, {11, 36, red}, {12, 22, red}, {25, 35, red},
        // Nothing outside the cell.
        {9, 20, kPaper}, {10, 19, kPaper}, {28, 37, kPaper}, {27, 38, kPaper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(KtTblComboPaintTest, ADialogSwatchHasABlackFrame)
{
    tagRECT cell{10, 20, 26, 35};
    ASSERT_EQ(Colors().DrawComboIcon(*m_target, 4, cell, nullptr, 4), 1);
    const PfColorRef blue = Colors().GetRGB(4) & 0xFFFFFF;
    const struct {
        int x, y;
        PfColorRef colour;
    } cases[] = {
        {10, 20, 0}, {25, 20, 0}, {10, 34, 0}, {25, 34, 0},
        {11, 21, blue}, {24, 33, blue},
        {9, 20, kPaper}, {26, 34, kPaper}, {25, 35, kPaper},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(KtTblComboPaintTest, OtherHasNoSwatchAndBadCellsPaintNothing)
{
    tagRECT cell{10, 20, 28, 38};
    EXPECT_EQ(Colors().DrawComboIcon(*m_target, kComboRowOther, cell, nullptr, 1), 1);
    for (tagRECT bad : {tagRECT{10, 20, 10, 20}, tagRECT{30, 30, 10, 10}, tagRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
             tagRECT{0, 0, INT32_MAX, 5}})
        EXPECT_EQ(Colors().DrawComboIcon(*m_target, 1, bad, nullptr, 1), 1);
    uint64_t painted = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            painted += At(x, y) != kPaper;
    EXPECT_EQ(painted, 0u);
}

TEST_F(KtTblComboPaintTest, ASelectedColourRowIsHighlightedEdgeToEdgeWithItsSwatchAndText)
{
    RecordingText text;
    KtTblDrawItem item;
    item.target = m_target.get();
    item.rect = {0, 5, 60, 24};  // 19 high
    item.item = 2;
    item.data = 1;
    item.state = kDrawItemSelected;
    item.text = &text;
    Colors().DrawComboRow(item, kComboKindList, kComboRowBoldCurrent, 1);
    const PfColorRef highlight = Sys(kSysColorHighlight);
    EXPECT_EQ(At(0, 5), highlight);
    EXPECT_EQ(At(59, 23), highlight);
    EXPECT_EQ(At(59, 5), highlight);
    EXPECT_EQ(At(0, 4), kPaper);
    EXPECT_EQ(At(60, 23), kPaper);
    EXPECT_EQ(At(0, 24), kPaper);
    // The 18 x 18 cell from left + 1, top' = top + 1 + (19 - 1 - 18) / 2.
    EXPECT_EQ(At(1, 6), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(18, 23), Sys(kSysColorBtnHighlight));
    EXPECT_EQ(At(3, 8), Colors().GetRGB(1) & 0xFFFFFF);
    // The text after the cell and 5 pixels, bold as the current row.
    ASSERT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(text.calls[0].text, Colors().GetComboRowText(1));
    EXPECT_EQ(text.calls[0].rect.left, 0 + 18 + 5);
    EXPECT_EQ(text.calls[0].rect.right, 60);
    EXPECT_TRUE(text.calls[0].bold);
    EXPECT_EQ(text.calls[0].colour & 0xFFFFFF, Sys(kSysColorHighlightText));
}

TEST_F(KtTblComboPaintTest, RowBackgroundsByKindAndState)
{
    const struct {
        unsigned kind;
        unsigned state;
        unsigned flags;
        PfColorRef background;
        bool focus;
    } cases[] = {
        {kComboKindList, 0, 0, Sys(kSysColorMenu), false},
        {kComboKindFace, 0, 0, Sys(kSysColorMenu), false},
        {kComboKindDialog, 0, 0, Sys(kSysColorWindow), false},
        {kComboKindDialog, kDrawItemSelected, 0, Sys(kSysColorHighlight), true},
        {kComboKindList, kDrawItemSelected, kComboRowNone, Sys(kSysColorHighlight), false},
    };
    for (const auto& c : cases) {
        m_target->FillRect({0, 0, 64, 48}, kPaper);
        RecordingText text;
        KtTblDrawItem item;
        item.target = m_target.get();
        item.rect = {4, 4, 44, 20};
        item.item = 3;
        item.data = 2;
        item.state = c.state;
        item.text = &text;
        Colors().DrawComboRow(item, c.kind, c.flags, kComboNoRow);
        // The focus frame is dotted: its corner pixel in the text colour,
        // every other one of its right edge of the background.
        EXPECT_EQ(At(4, 4), c.focus ? Sys(kSysColorWindowText) : c.background) << c.kind << " " << c.state;
        EXPECT_EQ(At(43, 5), c.background) << c.kind << " " << c.state;
        EXPECT_EQ(At(43, 19) == c.background || c.focus, true) << c.kind << " " << c.state;
        EXPECT_EQ(At(44, 19), kPaper);
        EXPECT_EQ(text.calls.empty(), (c.flags & kComboRowNone) != 0) << c.kind << " " << c.state;
    }
}

TEST_F(KtTblComboPaintTest, ASeparatorIsAnEtchedLineAndNeverHighlighted)
{
    FourRows rows;
    RecordingText text;
    KtTblDrawItem item;
    item.target = m_target.get();
    item.rect = {0, 10, 50, 26};
    item.item = 2;
    item.data = 2;
    item.state = kDrawItemSelected;
    item.text = &text;
    rows.DrawComboRow(item, kComboKindList, 0, kComboNoRow);
    const int middle = (10 + 26) / 2;
    EXPECT_EQ(At(3, middle), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(47, middle), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(3, middle + 1), Sys(kSysColorBtnHighlight));
    EXPECT_EQ(At(48, middle), Sys(kSysColorMenu));
    EXPECT_EQ(At(2, middle), Sys(kSysColorMenu));
    EXPECT_EQ(At(0, 10), Sys(kSysColorMenu));
    EXPECT_TRUE(text.calls.empty());
    // The row beside it is text.
    item.data = 1;
    rows.DrawComboRow(item, kComboKindList, 0, kComboNoRow);
    ASSERT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(text.calls[0].text, "Row 1");
    EXPECT_EQ(text.calls[0].rect.left, 5);
}

TEST_F(KtTblComboPaintTest, TheBaseListIsFilledWithTheNamedRowsTheCurrentOneOnTop)
{
    FourRows rows;
    struct List : KtTblListSink {
        void ResetContent() override { texts.clear(); }
        int AddItem(const std::string& text) override
        {
            texts.push_back(text);
            return int(texts.size()) - 1;
        }
        void SetItemData(int, intptr_t value) override { data.push_back(value); }
        void SetCurSel(int index) override { selected = index; }
        void SetRedraw(bool) override {}
        void Invalidate() override {}
        void ClearSelections() override {}
        void SetSel(int) override {}
        void SetTopIndex(int index) override { top = index; }
        std::vector<std::string> texts;
        std::vector<intptr_t> data;
        int selected = -1, top = -1;
    } list;
    ASSERT_TRUE(rows.FillCombo(&list, 3));
    EXPECT_EQ(list.texts, (std::vector<std::string>{"Row 0", "Row 1", kComboSeparatorText, "Row 3"}));
    EXPECT_EQ(list.data, (std::vector<intptr_t>{0, 1, 2, 3}));
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.top, 3);
    // By-Layer as the current row is row 0.
    list.data.clear();
    ASSERT_TRUE(rows.FillCombo(&list, -1));
    EXPECT_EQ(list.selected, 0);
}

TEST_F(KtTblComboPaintTest, ASolidFillSwatchFillsItsFaceOrSitsInASunkenEdge)
{
    auto* solids = dynamic_cast<KtTbl_SOLIDCOLOR*>(m_tables->GetTablePtr(kTblIdSolidColor, nullptr));
    ASSERT_NE(solids, nullptr);
    if (solids->GetCount() == 0)
        CAD_TblInitSolidColors(solids);
    const PfColorRef fill = solids->GetRGB(1) & 0xFFFFFF;
    ASSERT_NE(fill, kPaper);
    // A control's face: the rectangle and one more column and row.
    tagRECT rect{10, 10, 20, 18};
    EXPECT_EQ(solids->DrawComboIcon(*m_target, 1, rect, nullptr), 1);
    EXPECT_EQ(At(10, 10), fill);
    EXPECT_EQ(At(20, 18), fill);
    EXPECT_EQ(At(21, 18), kPaper);
    EXPECT_EQ(At(20, 19), kPaper);
    // A list row: the edge over 10 to 18 across (the last column left out),
    // the fill inside it.
    for (unsigned state : {0u, unsigned(kDrawItemDisabled)}) {
        m_target->FillRect({0, 0, 64, 48}, kPaper);
        KtTblDrawItem item;
        item.state = state;
        tagRECT cell{10, 10, 20, 18};
        EXPECT_EQ(solids->DrawComboIcon(*m_target, 1, cell, &item, 1), 1);
        EXPECT_EQ(At(10, 10), Sys(kSysColorBtnShadow));
        EXPECT_EQ(At(18, 17), Sys(kSysColorBtnHighlight));
        EXPECT_EQ(At(19, 17), kPaper);
        EXPECT_EQ(At(12, 12), state ? Sys(kSysColorBtnShadow) : fill);
        EXPECT_EQ(At(16, 15), state ? Sys(kSysColorBtnShadow) : fill);
        // The fill is the edge's rectangle inset by one pixel: 11 to 17
        // across, 11 to 16 down.
        EXPECT_EQ(At(11, 11), state ? Sys(kSysColorBtnShadow) : fill);
        EXPECT_EQ(At(17, 16), state ? Sys(kSysColorBtnShadow) : fill);
    }
}

// ---- Command icons -----------------------------------------------------------

// The colour a test image of command paints its opaque pixels in: the
// command's number in red and green, so a pixel tells whose image it is.
PfColorRef CommandColour(int command)
{
    return PfRgb(uint8_t(command & 0xFF), uint8_t((command >> 8) & 0xFF), 7);
}

std::vector<int> g_asked;

// A 16 x 16 image of 8 bits a pixel written from the bitmap layout: colour 0
// the light grey key, colour 1 the command's colour; the left 8 columns
// are the key, the right 8 the colour.
std::unique_ptr<std::vector<uint8_t>> PalettedImage(int command, int size)
{
    g_asked.push_back(command * 100 + size);
    auto block = std::make_unique<std::vector<uint8_t>>(40 + 2 * 4 + 16 * 16, 0);
    uint8_t* b = block->data();
    auto le32 = [](uint8_t* at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            at[i] = uint8_t(v >> (8 * i));
    };
    le32(b, 40);
    le32(b + 4, 16);
    le32(b + 8, 16);
    b[12] = 1;   // planes
    b[14] = 8;   // bits a pixel
    le32(b + 32, 2);  // colours used
    b[40] = 0xC0, b[41] = 0xC0, b[42] = 0xC0;  // blue, green, red
    const PfColorRef c = CommandColour(command);
    b[44] = uint8_t(c >> 16), b[45] = uint8_t(c >> 8), b[46] = uint8_t(c);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            b[48 + y * 16 + x] = 1;
    return block;
}

// The same picture at 32 bits a pixel: the left half clear (all zero).
std::unique_ptr<std::vector<uint8_t>> ClearImage(int command, int /*size*/)
{
    auto block = std::make_unique<std::vector<uint8_t>>(40 + 16 * 16 * 4, 0);
    uint8_t* b = block->data();
    b[0] = 40, b[4] = 16, b[8] = 16, b[12] = 1, b[14] = 32;
    const PfColorRef c = CommandColour(command);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) {
            uint8_t* px = b + 40 + (y * 16 + x) * 4;
            px[0] = uint8_t(c >> 16), px[1] = uint8_t(c >> 8), px[2] = uint8_t(c), px[3] = 0xFF;
        }
    return block;
}

class KtTblCommandIconTest : public KtTblComboPaintTest {
protected:
    void SetUp() override
    {
        KtTblComboPaintTest::SetUp();
        g_asked.clear();
        m_before = KtTblSetCommandImages(&PalettedImage);
    }
    void TearDown() override
    {
        KtTblSetCommandImages(m_before);
        KtTblComboPaintTest::TearDown();
    }
    KtTbl& Table(int id) { return *m_tables->GetTablePtr(id, m_drawing.get()); }
    KtTblCommandImages m_before = nullptr;
};

TEST_F(KtTblCommandIconTest, AnOptionRowShowsItsCommandsImageOnTheListsColour)
{
    // Polygon row 1 is command 3312's image at 16 pixels, the built-in one.
    KtTbl& polygons = Table(kTblIdPolygonTypes);
    KtTblDrawItem item;
    item.rect = {0, 0, 40, 20};
    tagRECT cell{1, 1, 19, 19};
    ASSERT_EQ(polygons.DrawComboIcon(*m_target, 1, cell, &item, 1), 1);
    EXPECT_EQ(g_asked, std::vector<int>{3312 * 100 + 16});
    // The key half takes the menu colour, the other half is the image's.
    EXPECT_EQ(At(1, 1), Sys(kSysColorMenu));
    EXPECT_EQ(At(8, 16), Sys(kSysColorMenu));
    EXPECT_EQ(At(9, 1), CommandColour(3312));
    EXPECT_EQ(At(16, 16), CommandColour(3312));
    // Nothing beyond the 16 x 16 image.
    EXPECT_EQ(At(17, 17), kPaper);
    EXPECT_EQ(At(0, 0), kPaper);
    // Selected, the key is the selection colour.
    item.state = kDrawItemSelected;
    cell = {1, 1, 19, 19};
    ASSERT_EQ(polygons.DrawComboIcon(*m_target, 1, cell, &item, 1), 1);
    EXPECT_EQ(At(1, 1), Sys(kSysColorHighlight));
    EXPECT_EQ(At(9, 1), CommandColour(3312));
}

TEST_F(KtTblCommandIconTest, InADialogRowTheImageIsCentredOnTheItemOnTheWindowColour)
{
    KtTbl& align = Table(kTblIdJustification);
    KtTblDrawItem item;
    item.rect = {0, 10, 40, 34};  // 24 high: the image starts (24 - 16) / 2 = 4 lower
    tagRECT cell{1, 11, 17, 27};
    ASSERT_EQ(align.DrawComboIcon(*m_target, 2, cell, &item, 4), 1);
    EXPECT_EQ(cell.top, 14);
    EXPECT_EQ(cell.bottom, 30);
    EXPECT_EQ(At(1, 13), kPaper);
    EXPECT_EQ(At(1, 14), Sys(kSysColorWindow));
    EXPECT_EQ(At(9, 29), CommandColour(3326));
    EXPECT_EQ(At(9, 30), kPaper);
}

TEST_F(KtTblCommandIconTest, RowsWithoutACommandOrWithoutImagesShowNothing)
{
    // Projection rows 0, 7 and 14 have no command.
    KtTbl& projections = Table(kTblIdProjectionTypes);
    for (int row : {0, 7, 14}) {
        tagRECT cell{1, 1, 19, 19};
        EXPECT_EQ(projections.DrawComboIcon(*m_target, row, cell, nullptr, 1), 0) << row;
    }
    tagRECT cell{1, 1, 19, 19};
    EXPECT_EQ(projections.DrawComboIcon(*m_target, 1, cell, nullptr, 1), 1);
    EXPECT_EQ(g_asked, std::vector<int>{1694 * 100 + 16});
    // Without a source no table paints a command image.
    KtTblSetCommandImages(nullptr);
    m_target->FillRect({0, 0, 64, 48}, kPaper);
    EXPECT_EQ(projections.DrawComboIcon(*m_target, 1, cell, nullptr, 1), 0);
    EXPECT_EQ(At(9, 1), kPaper);
}

TEST_F(KtTblCommandIconTest, ClearPixelsOfA32BitImageTakeTheListsColour)
{
    KtTblSetCommandImages(&ClearImage);
    tagRECT cell{1, 1, 19, 19};
    ASSERT_EQ(Table(kTblIdPolygonTypes).DrawComboIcon(*m_target, 0, cell, nullptr, 2), 1);
    EXPECT_EQ(At(1, 1), Sys(kSysColorMenu));
    EXPECT_EQ(At(9, 1), CommandColour(216));
    EXPECT_EQ(At(16, 16), CommandColour(216));
}

TEST_F(KtTblCommandIconTest, ALightShowsWhetherItIsOnAtTheLeftAndItsKindAtTheRight)
{
    auto& lights = dynamic_cast<KtTbl_LIGHT&>(Table(kTblIdLightSources));
    auto point = std::make_unique<KtLight_Point>(AcGePoint3d(0, 0, 0), 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f, 0.0f,
        0.0f, 0u);
    const int row = lights.AddLight("Lamp", std::move(point));
    ASSERT_GE(row, 0);
    EXPECT_EQ(lights.GetComboIconSize(kComboKindList).cx, 35);
    EXPECT_EQ(lights.GetComboIconSize(kComboKindList).cy, 16);
    // A point light is kind 3 of the light types: command 3333 + 3.
    EXPECT_EQ(lights.MapRowToID(row), 3336);
    tagRECT cell{0, 0, 35, 16};
    ASSERT_EQ(lights.DrawComboIcon(*m_target, row, cell, nullptr, 1), 1);
    EXPECT_EQ(At(8, 0), CommandColour(3222));
    EXPECT_EQ(At(0, 0), Sys(kSysColorMenu));
    // The kind's image ends at the cell's right edge: x 19 to 34.
    EXPECT_EQ(At(19, 0), Sys(kSysColorMenu));
    EXPECT_EQ(At(27, 15), CommandColour(3336));
    EXPECT_EQ(At(34, 15), CommandColour(3336));
    EXPECT_EQ(At(35, 0), kPaper);
    lights.GetLight(row)->m_state = 0;
    ASSERT_EQ(lights.DrawComboIcon(*m_target, row, cell, nullptr, 1), 1);
    EXPECT_EQ(At(8, 0), CommandColour(3223));
    // A row without a light has no icons.
    EXPECT_EQ(lights.MapRowToID(row + 1000), 0);
    EXPECT_EQ(lights.DrawComboIcon(*m_target, row + 1000, cell, nullptr, 1), 0);
}

// ---- Layer state icons -------------------------------------------------------

TEST_F(KtTblComboPaintTest, ALayersStateIconsAreItsMaskedAndBackgroundPictures)
{
    auto& layers = *dynamic_cast<KtTbl_LAYER*>(m_tables->GetTablePtr(kTblIdLayer, m_drawing.get()));
    const int shownHandle = layers.AddLAY("Shown", nullptr, KtLayer::kEditable, 0, 0, 0, 0);
    const int hiddenHandle =
        layers.AddLAY("Hidden", nullptr, KtLayer::eLayerState(KtLayer::kMasked | KtLayer::kBackground), 0, 0, 0, 0);
    // Rows are in name order: positions once both are in.
    const int shown = layers.FindHandle(shownHandle);
    const int hidden = layers.FindHandle(hiddenHandle);
    ASSERT_GE(shown, 0);
    ASSERT_GE(hidden, 0);
    const PfColorRef window = Sys(kSysColorWindow);
    KtTblDrawItem item;
    item.state = kDrawItemSelected;
    // The pictures of resources/kt2/ComboIcons.inc: 18 (an open eye) has
    // black at (7, 7), 19 (a page) black at (2, 1); 17 (the crossed eye)
    // red at (15, 1), 20 (the page before a grey one) grey at (6, 1) and
    // clear at (2, 1).
    tagRECT cell{4, 2, 36, 18};
    ASSERT_EQ(layers.DrawComboIcon(*m_target, shown, cell, &item, 1), 1);
    EXPECT_EQ(At(4, 2), window);
    EXPECT_EQ(At(4 + 7, 2 + 7), PfRgb(0, 0, 0));
    EXPECT_EQ(At(4 + 16 + 2, 2 + 1), PfRgb(0, 0, 0));
    EXPECT_EQ(At(35, 17), window);
    EXPECT_EQ(At(36, 17), kPaper);
    ASSERT_EQ(layers.DrawComboIcon(*m_target, hidden, cell, &item, 1), 1);
    EXPECT_EQ(At(4 + 15, 2 + 1), PfRgb(255, 0, 0));
    EXPECT_EQ(At(4 + 16 + 6, 2 + 1), PfRgb(128, 128, 128));
    EXPECT_EQ(At(4 + 16 + 2, 2 + 1), window);
    // No icons for a row outside the table.
    m_target->FillRect({0, 0, 64, 48}, kPaper);
    EXPECT_EQ(layers.DrawComboIcon(*m_target, layers.GetCount() + 5, cell, &item, 1), 0);
    EXPECT_EQ(At(4, 2), kPaper);
}

// ---- Row sizes and tips --------------------------------------------------------

// Every character 7 pixels wide, every text 13 high.
class SevenWide : public KtTblTextMeasure {
public:
    void Measure(const std::string& text, int* width, int* height) override
    {
        *width = 7 * int(text.size());
        *height = 13;
    }
};

TEST_F(KtTblComboPaintTest, ARowAsksForTheLargestRowWhenRowsAreOfOneHeight)
{
    FourRows rows;
    SevenWide measure;
    // The longest name of the four, times 7, plus 6; 13 + 1 high.
    const KtTblSize largest = KtTblComboMaxRowSize(rows, KtTblComboLook(), measure, measure, kComboNoRow, nullptr);
    const KtTblSize size = rows.GetComboRowSize(2, kComboKindList, measure, measure);
    EXPECT_EQ(size.cx, largest.cx);
    EXPECT_EQ(size.cy, 14);
    // The solid fills are swatches in eight columns, text only in dialogs.
    auto& solid = *dynamic_cast<KtTbl_SOLIDCOLOR*>(m_tables->GetTablePtr(kTblIdSolidColor, m_drawing.get()));
    EXPECT_EQ(solid.GetComboStyle(), 0x210u);
    EXPECT_EQ(solid.GetNumColumns(), 8);
    EXPECT_EQ(solid.GetComboIconSize(kComboKindList).cx, 18);
    EXPECT_EQ(solid.GetComboIconSize(kComboKindDialog).cx, 48);
    EXPECT_EQ(solid.GetComboIconSize(kComboKindDialog).cy, 16);
    // Icons only, 18 high: 19 with the pixel below.
    EXPECT_EQ(solid.GetComboRowSize(3, kComboKindList, measure, measure).cy, 19);
    EXPECT_EQ(solid.GetComboRowSize(3, kComboKindList, measure, measure).cx, 18);
    // The base has no tips.
    char tip[8] = "x";
    EXPECT_EQ(rows.GetComboTip(1, tip, sizeof tip), 0);
}

// The palette's list shows its colours: a row is the swatch's 18 pixels
// and one more high (a row of no height would leave an empty strip), and
// a row drawn in the list is its colour inside a sunken edge, as the
// swatch's rectangles work out (cell left + 1 ... left + 18, the edge one
// pixel narrower on the right, the fill one pixel inside it).
TEST_F(KtTblComboPaintTest, APaletteRowIsItsColoursSwatch)
{
    auto& palette = *dynamic_cast<KtTbl_PALETTE*>(m_tables->GetTablePtr(kTblIdPalette, m_drawing.get()));
    ASSERT_EQ(palette.LoadHalvern4Palette(), 1);
    SevenWide measure;
    const KtTblSize row = palette.GetComboRowSize(kComboNoRow, kComboKindList, measure, measure);
    EXPECT_EQ(row.cy, 19);
    EXPECT_EQ(row.cx, 18);
    const int orange = palette.Merge(PfRgb(250, 140, 20), nullptr, nullptr);
    ASSERT_GE(orange, 0);
    KtTblDrawItem item;
    item.target = m_target.get();
    item.rect = {0, 5, 18, 24};  // one row, 19 high
    item.data = orange;
    palette.DrawComboRow(item, kComboKindList, kComboRowBoldCurrent, kComboNoRow);
    const PfColorRef rgb = palette.GetRGB(orange) & 0xFFFFFF;
    // The icon cell: x 1 ... 18, y 5 + 1 + (19 - 1 - 18) / 2 = 6 ... 23.
    const struct {
        int x, y;
        PfColorRef colour;
    } cases[] = {
        {1, 6, Sys(kSysColorBtnShadow)}, {17, 22, Sys(kSysColorBtnHighlight)},
        {2, 7, rgb}, {9, 14, rgb}, {16, 22, rgb},
        {0, 14, Sys(kSysColorMenu)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
    // On a control's face the swatch fills the cell grown by one pixel.
    tagRECT face{30, 10, 45, 25};
    EXPECT_EQ(palette.DrawComboIcon(*m_target, orange, face, nullptr, 2), 1);
    EXPECT_EQ(At(30, 10), rgb);
    EXPECT_EQ(At(45, 25), rgb);
    EXPECT_EQ(At(46, 25), kPaper);
}

// ---- Font rows -------------------------------------------------------------------

TEST_F(KtTblComboPaintTest, ATrueTypeRowShowsTheTrueTypePictureOnTheRowsColour)
{
    auto& fonts = *dynamic_cast<KtTbl_FONT*>(m_tables->GetTablePtr(kTblIdFont, m_drawing.get()));
    KtGeFontRecord trueType;
    trueType.fontType = 4;
    KtGeFontRecord raster;
    raster.fontType = 1;
    const int tt = fonts.AddRow(new KtRow("Test TrueType", "Test TrueType", &trueType, sizeof trueType));
    const int other = fonts.AddRow(new KtRow("Test Raster", "Test Raster", &raster, sizeof raster));
    ASSERT_GE(tt, 0);
    ASSERT_GE(other, 0);
    // The picture of resources/kt2/ComboIcons.inc: grey at (0, 1), black
    // at (4, 5), clear at (15, 0); its clear pixels take the row's colour.
    tagRECT cell{2, 2, 20, 20};
    KtTblDrawItem item;
    ASSERT_EQ(fonts.DrawComboIcon(*m_target, tt, cell, &item, 1), 1);
    EXPECT_EQ(At(2 + 0, 2 + 1), PfRgb(128, 128, 128));
    EXPECT_EQ(At(2 + 4, 2 + 5), PfRgb(0, 0, 0));
    EXPECT_EQ(At(2 + 15, 2 + 0), Sys(kSysColorMenu));
    EXPECT_EQ(At(2 + 16, 2 + 0), kPaper);
    ASSERT_EQ(fonts.DrawComboIcon(*m_target, tt, cell, &item, 4), 1);
    EXPECT_EQ(At(2 + 15, 2 + 0), Sys(kSysColorWindow));
    item.state = kDrawItemSelected;
    ASSERT_EQ(fonts.DrawComboIcon(*m_target, tt, cell, &item, 4), 1);
    EXPECT_EQ(At(2 + 15, 2 + 0), Sys(kSysColorHighlight));
    // Other faces show nothing.
    m_target->FillRect({0, 0, 64, 48}, kPaper);
    EXPECT_EQ(fonts.DrawComboIcon(*m_target, other, cell, &item, 1), 0);
    EXPECT_EQ(At(2 + 4, 2 + 5), kPaper);
}

// ---- Hatch rows -------------------------------------------------------------------

TEST_F(KtTblComboPaintTest, AHatchRowReadsNameAndDescriptionAndAPictureFillsItsSample)
{
    auto& hatches = *dynamic_cast<KtTbl_HATCH*>(m_tables->GetTablePtr(kTblIdHatchStyle, m_drawing.get()));
    int first = 0;
    unsigned count = 0;
    hatches.GetRange(&first, &count);
    int row = -1;
    for (unsigned k = 0; k < count && row < 0; ++k)
        if (hatches.Pattern(first + int(k)))
            row = first + int(k);
    ASSERT_GE(row, 0) << "a new drawing's hatches have patterns";
    KtHatchPattern& pattern = *hatches.Pattern(row);
    pattern.setName("Brick");
    pattern.setDescription("Running bond");
    EXPECT_EQ(hatches.GetComboRowText(row), "Brick - Running bond");
    EXPECT_EQ(hatches.ComboHasIcons(), 1);
    EXPECT_EQ(hatches.GetComboIconSize(kComboKindList).cx, 32);
    EXPECT_EQ(hatches.GetComboIconSize(kComboKindList).cy, 18);
    EXPECT_EQ(hatches.GetComboIconSize(kComboKindDialog).cx, 48);
    EXPECT_EQ(hatches.GetComboIconSize(kComboKindDialog).cy, 16);
    // Built-in rows keep their numbers' order.
    EXPECT_LT(hatches.CompareItem(3, 5), 0);
    EXPECT_GT(hatches.CompareItem(5, 3), 0);

    // A 2 x 1 picture written from the bitmap file layout: red, then blue.
    PfTestFolder folder("kt2-hatch-sample");
    const std::string path = folder.String() + "/two.bmp";
    {
        const uint8_t file[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
            40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 255, 255, 0, 0, 0, 0};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
    }
    pattern.setBitmap(path);
    ASSERT_EQ(pattern.isBitmap(), 1);
    // A list row 32 x 18: the picture goes into 31 x 17; it is wider than
    // that (2 x 17 > 1 x 31), so 1 x 31 / 17 = 1 column from its middle,
    // (2 - 1) / 2 = 0, the red one, fills the cell; then the sunken edge.
    tagRECT cell{0, 0, 32, 18};
    KtTblDrawItem item;
    ASSERT_EQ(hatches.DrawComboIcon(*m_target, row, cell, &item, 1), 1);
    EXPECT_EQ(At(10, 8), PfRgb(255, 0, 0));
    EXPECT_EQ(At(29, 15), PfRgb(255, 0, 0));
    EXPECT_EQ(At(0, 0), Sys(kSysColorBtnShadow));
    EXPECT_EQ(At(31, 17), Sys(kSysColorBtnHighlight));
    EXPECT_EQ(At(32, 8), kPaper);
    // In a dialog row a frame in the button text colour.
    ASSERT_EQ(hatches.DrawComboIcon(*m_target, row, cell, &item, 4), 1);
    EXPECT_EQ(At(0, 0), Sys(kSysColorBtnText));
    EXPECT_EQ(At(31, 17), Sys(kSysColorBtnText));
}

// A program that offers no By-Layer choice.
class NoByLayerApp : public KtApp {
public:
    int AllowByLayer() override { return 0; }
};

TEST_F(KtTblComboPaintTest, LineStyleAndWidthListsOfferByLayerOnlyWhereTheProgramAllowsIt)
{
    auto& styles = *dynamic_cast<KtTbl_STYLE*>(m_tables->GetTablePtr(kTblIdStyle, m_drawing.get()));
    auto& widths = *dynamic_cast<KtTbl_WIDTH*>(m_tables->GetTablePtr(kTblIdWidth, m_drawing.get()));
    EXPECT_EQ(styles.IsComboRowVisible(-1), 1);
    EXPECT_EQ(styles.IsComboRowVisible(3), 1);
    {
        KtAppCommands* before = KtSetAppCommands(nullptr);
        NoByLayerApp app;
        EXPECT_EQ(styles.IsComboRowVisible(-1), 0);
        EXPECT_EQ(widths.IsComboRowVisible(-1), 0);
        EXPECT_EQ(styles.IsComboRowVisible(0), 1);
        EXPECT_EQ(styles.IsComboRowVisible(12), 1);
        KtSetAppCommands(before);
    }
}

} // namespace
