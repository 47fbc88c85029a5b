// A drawing's drop-down rows as the tables paint and handle them: line style
// samples and marker shapes drawn through the drawing's own tables into a
// picture, a click on a layer's state icons marking the document changed,
// and the colour list's "Other..." opening the palette dialog at the
// drawing's pen colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblDrawItem.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

// The document of each drawing whose modified mark is set, in order.
class ModifiedHost : public KtDwgHost {
public:
    void SetModified(KtDwg& drawing, bool modified) override { marks.push_back({&drawing, modified}); }
    struct Mark {
        KtDwg* drawing;
        bool modified;
    };
    std::vector<Mark> marks;
};

// Colours far apart, so a pixel tells which one painted it.
constexpr PfColorRef kWindow = PfRgb(255, 255, 255);
constexpr PfColorRef kMenu = PfRgb(192, 192, 192);
constexpr PfColorRef kMenuText = PfRgb(0, 0, 0);
constexpr PfColorRef kHighlight = PfRgb(0, 0, 255);
constexpr PfColorRef kHighlightText = PfRgb(255, 255, 0);

class KtDwgComboIconTest : public KtDwgTestSettings<ModifiedHost> {
protected:
    void SetUp() override
    {
        KtDwgTestSettings<ModifiedHost>::SetUp();
        // The marker rows own their shapes as the drawing core's services
        // make them.
        m_makers = KtTblSetRowObjects(KtTblRowObjects());
        KtTblRowObjects makers = m_makers;
        makers.markerGeometry = &KtMkrGeometryMake;
        KtTblSetRowObjects(makers);
        // The application's tables again, their marker rows with shapes.
        m_tables.reset();
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        KtTblDrawing::SetActive(dwg.get());
        KtSetSysColor(kSysColorWindow, kWindow);
        KtSetSysColor(kSysColorMenu, kMenu);
        KtSetSysColor(kSysColorMenuText, kMenuText);
        KtSetSysColor(kSysColorHighlight, kHighlight);
        KtSetSysColor(kSysColorHighlightText, kHighlightText);
        styles = dynamic_cast<KtTbl_STYLE*>(dwg->GetTablePtr(kTblIdStyle));
        markers = dynamic_cast<KtTbl_MKR*>(dwg->GetTablePtr(kTblIdMarkerTypes));
        layers = dynamic_cast<KtTbl_LAYER*>(dwg->GetLayerPtr());
        ASSERT_NE(styles, nullptr);
        ASSERT_NE(markers, nullptr);
        ASSERT_NE(layers, nullptr);
    }
    void TearDown() override
    {
        KtResetSysColors();
        KtTblDrawing::SetActive(nullptr);
        dwg.reset();
        KtTblSetRowObjects(m_makers);
        KtDwgTestSettings<ModifiedHost>::TearDown();
    }
    int UserStyle(const char* name, std::vector<double> segments)
    {
        auto* style = new KtTblLineStyle;
        for (size_t i = 0; i < segments.size(); ++i)
            style->setSegment(int(i), segments[i]);
        return styles->AddUserRow(name, style);
    }
    // Paints row's icon of table into a picture of the cell's size filled
    // with a colour no step paints.
    std::unique_ptr<PfDrawTarget> Paint(KtTbl& table, int row, tagRECT cell, unsigned mode, bool selected,
        int* answer = nullptr)
    {
        auto target = PfDrawTarget::Image(cell.right + 2, cell.bottom + 2);
        EXPECT_NE(target, nullptr);
        target->FillRect(PfRect{0, 0, cell.right + 2, cell.bottom + 2}, kUntouched);
        KtTblDrawItem item;
        item.state = selected ? kDrawItemSelected : 0;
        const int a = table.DrawComboIcon(*target, row, cell, &item, mode);
        if (answer)
            *answer = a;
        return target;
    }
    // A pixel nearer the text colour than the background.
    static bool Ink(const PfDrawTarget& t, int x, int y, PfColorRef text, PfColorRef back)
    {
        const PfColorRef c = t.GetPixel(x, y);
        auto d = [](PfColorRef a, PfColorRef b) {
            int s = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int u = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
                s += u * u;
            }
            return s;
        };
        return d(c, text) < d(c, back);
    }
    // The rows and columns that hold ink inside a box.
    struct Inked {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        int count = 0;
    };
    static Inked InkBox(const PfDrawTarget& t, tagRECT inside, PfColorRef text, PfColorRef back)
    {
        Inked box;
        for (int y = inside.top; y < inside.bottom; ++y)
            for (int x = inside.left; x < inside.right; ++x)
                if (Ink(t, x, y, text, back)) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    }

    static constexpr PfColorRef kUntouched = PfRgb(10, 200, 30);
    KtTblRowObjects m_makers;
    std::unique_ptr<KtDwg> dwg;
    KtTbl_STYLE* styles = nullptr;
    KtTbl_MKR* markers = nullptr;
    KtTbl_LAYER* layers = nullptr;
};

// A cell whose sample spans 48 pixels (left to right - 1) and whose middle
// is row 9 (top to bottom - 1 is 0 to 18).
constexpr tagRECT kStyleCell{0, 0, 49, 19};

TEST_F(KtDwgComboIconTest, ASolidStyleDrawsOneRunAcrossTheCellsMiddle)
{
    int answer = 0;
    auto t = Paint(*styles, 0, kStyleCell, 1, false, &answer);
    EXPECT_EQ(answer, 1);
    // Ink along the middle from one end of the sample to the other, and
    // only there: above and below is the window colour.
    const Inked box = InkBox(*t, {2, 2, 47, 17}, kMenuText, kWindow);
    ASSERT_GT(box.count, 0);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 46);
    EXPECT_GE(box.top, 8);
    EXPECT_LE(box.bottom, 10);
    for (int x = 2; x < 47; ++x)
        EXPECT_TRUE(Ink(*t, x, 9, kMenuText, kWindow) || Ink(*t, x, 8, kMenuText, kWindow)) << x;
    EXPECT_EQ(t->GetPixel(10, 4), kWindow);
    EXPECT_EQ(t->GetPixel(10, 14), kWindow);
    // Outside the cell nothing is painted.
    EXPECT_EQ(t->GetPixel(49, 9), kUntouched);
    EXPECT_EQ(t->GetPixel(10, 19), kUntouched);
}

TEST_F(KtDwgComboIconTest, AUserStyleShowsTwoRepeatsWithItsGapsScaledToTheCell)
{
    const struct {
        std::vector<double> segments;
        double pixelsPerUnit; // 48 pixels over two repeats
    } rows[] = {
        {{1, -1}, 12.0},    // repeat 2: dashes 0-12, 24-36
        {{2, -1}, 8.0},     // repeat 3: dashes 0-16, 24-40
        {{1, -3}, 6.0},     // repeat 4: dashes 0-6, 24-30
    };
    int k = 0;
    for (const auto& r : rows) {
        const int row = UserStyle(("Dash " + std::to_string(k++)).c_str(), r.segments);
        ASSERT_GE(row, kFirstUserStyleRow);
        auto t = Paint(*styles, row, kStyleCell, 1, false);
        const double dash = r.segments[0] * r.pixelsPerUnit, loop = (r.segments[0] - r.segments[1]) * r.pixelsPerUnit;
        // Each column more than a pixel away from a dash's end is inked in a
        // dash and clear in a gap.
        for (int x = 2; x < 47; ++x) {
            const double at = x + 0.5;
            const double in = std::fmod(at, loop);
            if (std::fabs(in - dash) < 1.5 || in < 1.5 || loop - in < 1.5)
                continue;
            const bool inked = Ink(*t, x, 9, kMenuText, kWindow) || Ink(*t, x, 8, kMenuText, kWindow);
            EXPECT_EQ(inked, in < dash) << "segments " << r.segments[0] << "," << r.segments[1] << " x " << x;
        }
    }
}

TEST_F(KtDwgComboIconTest, TheByLayerRowShowsTheCurrentLayersStyle)
{
    const int dashed = UserStyle("Layer dashes", {1, -1});
    const int handle = layers->AddLAY("Dashed", "", KtLayer::kEditable, 1, 0, dashed, 0);
    ASSERT_NE(handle, Hv::kidNotInTable);
    dwg->SetCurrentLayer(handle);
    auto byLayer = Paint(*styles, kComboRowByLayer, kStyleCell, 1, false);
    auto own = Paint(*styles, dashed, kStyleCell, 1, false);
    for (int x = 0; x < 49; ++x)
        for (int y = 0; y < 19; ++y)
            ASSERT_EQ(byLayer->GetPixel(x, y), own->GetPixel(x, y)) << x << "," << y;
    // A gap column of the dashed style is clear.
    EXPECT_FALSE(Ink(*byLayer, 18, 9, kMenuText, kWindow));
    EXPECT_TRUE(Ink(*byLayer, 6, 9, kMenuText, kWindow));
}

TEST_F(KtDwgComboIconTest, ASelectedStyleRowDrawsInTheHighlightTextOverTheRowsOwnBackground)
{
    auto t = Paint(*styles, 0, kStyleCell, 1, true);
    // No window fill: the background the list painted stays.
    EXPECT_EQ(t->GetPixel(10, 4), kUntouched);
    EXPECT_TRUE(Ink(*t, 20, 9, kHighlightText, kUntouched) || Ink(*t, 20, 8, kHighlightText, kUntouched));
    // A dialog row: a black frame and no sunken edge.
    auto d = Paint(*styles, 0, kStyleCell, 4, false);
    EXPECT_EQ(d->GetPixel(0, 0), PfRgb(0, 0, 0));
    EXPECT_EQ(d->GetPixel(48, 18), PfRgb(0, 0, 0));
    EXPECT_EQ(d->GetPixel(10, 4), kUntouched);
}

TEST_F(KtDwgComboIconTest, AMarkersShapeIsCentredInItsCellAtTwoThirdsOfTheRoom)
{
    // The Hexagon: corners at x = +-0.5, y = +-0.433; the window is its
    // extent grown by half, 1.5 x 1.299, fitted into the cell's 18 rows.
    const tagRECT cell{0, 0, 32, 18};
    auto t = Paint(*markers, 20, cell, 1, false);
    const Inked box = InkBox(*t, {1, 1, 31, 17}, kMenuText, kMenu);
    ASSERT_GT(box.count, 0);
    const double scale = 18.0 / (1.5 * 0.8660254);
    EXPECT_NEAR((box.left + box.right + 1) / 2.0, 16.0, 1.0);
    EXPECT_NEAR((box.top + box.bottom + 1) / 2.0, 9.0, 1.0);
    EXPECT_NEAR(box.right + 1 - box.left, 1.0 * scale, 2.0);
    EXPECT_NEAR(box.bottom + 1 - box.top, 0.8660254 * scale, 2.0);
    // A list row is filled with the menu colour inside its edge.
    EXPECT_EQ(t->GetPixel(2, 2), kMenu);
}

TEST_F(KtDwgComboIconTest, ASelectedDialogMarkerRowIsDrawnOnTheHighlightLessTwoPixels)
{
    // The Hexagon again: the room is the cell less two pixels at the right
    // and bottom, 30 x 16 about (15, 8).
    const tagRECT cell{0, 0, 32, 18};
    auto t = Paint(*markers, 20, cell, 4, true);
    EXPECT_EQ(t->GetPixel(2, 2), kHighlight);
    const Inked box = InkBox(*t, {1, 1, 31, 17}, kHighlightText, kHighlight);
    ASSERT_GT(box.count, 0);
    const double scale = 16.0 / (1.5 * 0.8660254);
    EXPECT_NEAR((box.left + box.right + 1) / 2.0, 15.0, 1.0);
    EXPECT_NEAR((box.top + box.bottom + 1) / 2.0, 8.0, 1.0);
    EXPECT_NEAR(box.bottom + 1 - box.top, 0.8660254 * scale, 2.0);
    // A row outside the table shows its background only.
    auto none = Paint(*markers, 500, cell, 1, false);
    EXPECT_EQ(InkBox(*none, {1, 1, 31, 17}, kMenuText, kMenu).count, 0);
}

TEST_F(KtDwgComboIconTest, AClickOnALayersStateIconMarksTheDocumentModified)
{
    const int handle = layers->AddLAY("Trees", "", KtLayer::kEditable, 1, 0, 0, 0);
    ASSERT_NE(handle, Hv::kidNotInTable);
    int row = -1;
    for (int position = 0; position < layers->GetCount(); ++position)
        if (layers->RowToLayer(position) == handle)
            row = position;
    ASSERT_GE(row, 0);
    const struct {
        int x;
        int answer;
        size_t marks;
    } clicks[] = {
        {4, 0, 1},   // the masked icon
        {20, 0, 2},  // the background icon
        {40, 1, 2},  // the name: the selection goes on, nothing changes
    };
    for (const auto& c : clicks) {
        int r = row;
        EXPECT_EQ(layers->OnComboRowClicked(r, PfPoint{c.x, 3}), c.answer) << c.x;
        ASSERT_EQ(m_host.marks.size(), c.marks) << c.x;
        EXPECT_EQ(m_host.marks.back().drawing, dwg.get());
        EXPECT_TRUE(m_host.marks.back().modified);
    }
    // The current layer never changes: nothing to mark.
    int current = -1;
    for (int position = 0; position < layers->GetCount(); ++position) {
        KtLayer layer;
        if (layers->GetLayer(layers->RowToLayer(position), layer) && (layer.state & KtLayer::kCurrent))
            current = position;
    }
    ASSERT_GE(current, 0);
    int r = current;
    EXPECT_EQ(layers->OnComboRowClicked(r, PfPoint{4, 3}), 0);
    EXPECT_EQ(m_host.marks.size(), 2u);
}

class StartPicker : public KtPaletteColorPicker {
public:
    bool Pick(void*, int start, bool byLayer, bool, bool, std::uint32_t, int* chosen) override
    {
        starts.push_back(start);
        offeredByLayer = byLayer;
        *chosen = 42;
        return true;
    }
    int PaletteToColor(int row) override { return row; }
    int ColorToPalette(int color) override { return color; }
    std::vector<int> starts;
    bool offeredByLayer = false;
};

class ColourControl : public KtCtlTable {
public:
    bool Init() override { return true; }
};

TEST_F(KtDwgComboIconTest, OtherOpensThePaletteDialogAtTheDrawingsPenColour)
{
    StartPicker picker;
    KtPaletteColorPicker* before = KtSetPaletteColorPicker(&picker);
    auto* colours = dynamic_cast<KtTbl_COLOR*>(dwg->GetColorPtr());
    ASSERT_NE(colours, nullptr);
    // The control shows red; the drawing draws in colour 5.
    ColourControl control;
    control.CreateTable(0, kTblIdColor, 1);
    for (int pen : {5, 12}) {
        dwg->Variables().PenColor = pen;
        int row = kComboRowOther;
        EXPECT_EQ(colours->OnComboRowSelect(row, &control), 1);
        EXPECT_EQ(row, 42);
        ASSERT_FALSE(picker.starts.empty());
        EXPECT_EQ(picker.starts.back(), pen);
        EXPECT_TRUE(picker.offeredByLayer);
    }
    // Without a drawing it starts at black.
    KtTblDrawing::SetActive(nullptr);
    int row = kComboRowOther;
    EXPECT_EQ(colours->OnComboRowSelect(row, &control), 1);
    EXPECT_EQ(picker.starts.back(), 0);
    KtSetPaletteColorPicker(before);
}

} // namespace
