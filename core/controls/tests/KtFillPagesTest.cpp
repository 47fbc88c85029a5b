// The solid and hatch pages without a display: the swatch list filled from
// the drawing's palette and laid out by the swatch rule, its hit test and
// drag, the commands and parameters a drop or the fill button starts, the
// buttons greyed while their command is, and the hatch list and its tips.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppCurrent.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtBarsInstall.h"
#include "core/controls/KtFillPageRules.h"
#include "core/controls/KtFillPages.h"
#include "core/controls/KtHatchPage.h"
#include "core/controls/KtList_Palette.h"
#include "core/controls/KtSolidPage.h"
#include "core/controls/tests/KtFillPagesFixture.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/render/KtHatchPattern.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtCmdFlags.h"
#include "platform/PfDrawTarget.h"

namespace {

class KtFillPagesTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_app = std::make_unique<KtFillPagesApp>();
        m_before = KtSetAppCommands(m_app.get());
        m_target.drawing = m_dwg.get();
        m_beforeTarget = KtAppSetCurrentTarget(&m_target);
    }
    void TearDown() override
    {
        if (m_bar)
            m_app->GetBars()->Unregister(kBarSlotContent, m_bar.get());
        m_bar.reset();
        KtAppSetCurrentTarget(m_beforeTarget);
        KtSetAppCommands(m_before);
        m_app.reset();
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    KtTbl_PALETTE& Palette() { return *dynamic_cast<KtTbl_PALETTE*>(m_dwg->GetPalettePtr()); }
    // The palette rows the list shows: the named ones.
    int NamedRows()
    {
        int first = 0;
        unsigned count = 0;
        Palette().GetRange(&first, &count);
        int named = 0;
        for (unsigned k = 0; k < count; ++k)
            if (Palette().IsComboRowVisible(first + int(k)) && !Palette().GetRowName(first + int(k)).empty())
                ++named;
        return named;
    }

    std::unique_ptr<KtDwg> m_dwg;
    std::unique_ptr<KtFillPagesApp> m_app;
    KtAppCommands* m_before = nullptr;
    KtFillPagesTarget m_target;
    KtAppCurrentTarget* m_beforeTarget = nullptr;
    std::unique_ptr<KtBar_Content> m_bar;

    // A content bar of the application holding page as its current page,
    // which the page's controls find through it.
    template <class Page>
    Page* OnBar(std::unique_ptr<Page> page)
    {
        KtBarsInstall();
        m_bar = std::make_unique<KtBar_Content>();
        m_app->GetBars()->Register(m_bar.get(), kBarSlotContent);
        Page* held = page.get();
        m_bar->AppendPage(std::move(page), nullptr, 0, false);
        m_bar->SetCurrentPage(0);
        return held;
    }
};

// A solid page made without windows, filled from the drawing and laid out
// in a bar w × h.
std::unique_ptr<KtSolidPage> SolidPage(KtDwg* drawing, int w, int h)
{
    auto page = std::make_unique<KtSolidPage>();
    EXPECT_EQ(page->Create(nullptr), 1);
    page->UpdateDrawing(drawing);
    page->SizeControls(w, h);
    return page;
}

TEST_F(KtFillPagesTest, TheSwatchListHoldsTheNamedPaletteRowsInThePalettesOrder)
{
    auto page = SolidPage(m_dwg.get(), 150, 300);
    KtList_Palette& list = page->Palette();
    ASSERT_GT(NamedRows(), 0);
    EXPECT_EQ(list.GetCount(), NamedRows());
    std::set<int> seen;
    for (int i = 0; i < list.GetCount(); ++i) {
        seen.insert(list.GetItemData(i));
        if (i > 0) {
            EXPECT_LE(Palette().CompareItem(list.GetItemData(i - 1), list.GetItemData(i)), 0) << i;
        }
    }
    EXPECT_EQ(int(seen.size()), list.GetCount());
}

TEST_F(KtFillPagesTest, TheListIsLaidOutByTheSwatchRule)
{
    // Bar 150 × 300: the list at (1, 34), 148 wide, down to 300 − 31 = 269.
    auto page = SolidPage(m_dwg.get(), 150, 300);
    KtList_Palette& list = page->Palette();
    EXPECT_EQ(list.WindowRect().left, 1);
    EXPECT_EQ(list.WindowRect().top, 34);
    EXPECT_EQ(list.WindowRect().right, 149);
    EXPECT_EQ(list.WindowRect().bottom, 269);
    const KtSwatchCell cell = KtSolidSwatchCell(list.GetCount(), list.ClientWidth(), list.ClientHeight());
    EXPECT_EQ(list.ColumnWidth(), cell.width);
    EXPECT_EQ(list.ItemHeight(), cell.height);
    // The buttons below it, 22 square, at x 1 and 26.
    EXPECT_EQ(page->FillButton().WindowRect().left, 1);
    EXPECT_EQ(page->FillButton().WindowRect().top, 273);
    EXPECT_EQ(page->OptionsButton().WindowRect().left, 26);
    // A bar so low that h − 31 is below 84 keeps the list's bottom at 84.
    page->SizeControls(150, 100);
    EXPECT_EQ(list.WindowRect().bottom, 84);
    EXPECT_EQ(list.WindowRect().Height(), 50);
}

// A list of 40 swatches of 12 × 12 in 5 rows: items run down the columns.
TEST(KtList_PaletteCells, ItemsRunDownEachColumn)
{
    KtList_Palette list;
    ASSERT_TRUE(list.Create(nullptr, CRect(0, 0, 106, 66), kSolidPaletteList, false)); // client 100 × 60
    list.SetRedraw(false);
    for (int i = 0; i < 40; ++i)
        list.SetItemData(list.AddItem("c"), 100 + i);
    list.SetRedraw(true);
    const KtSwatchCell cell = KtSolidSwatchCell(40, list.ClientWidth(), list.ClientHeight());
    list.SetColumnWidth(cell.width);
    list.SetItemHeight(cell.height);
    EXPECT_EQ(list.RowsPerColumn(), 5);
    struct Case {
        int x, y, item;
    };
    const Case cases[] = {{0, 0, 0}, {11, 11, 0}, {0, 12, 1}, {0, 59, 4}, {12, 0, 5}, {13, 25, 7},
                          {95, 59, 39}, {99, 59, -1}, {100, 0, -1}, {-1, 0, -1}, {0, 60, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(list.ItemFromPoint(c.x, c.y), c.item) << c.x << "," << c.y;
    const CRect r = list.ItemRect(7);
    EXPECT_EQ(r.left, 12);
    EXPECT_EQ(r.top, 24);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 36);
    list.SelectColor(107);
    EXPECT_EQ(list.GetCurSel(), 7);
    EXPECT_EQ(list.SelectedColor(), 107);
    list.SelectColor(5000); // no such colour: the selection stays
    EXPECT_EQ(list.GetCurSel(), 7);
    list.SetCurSel(-1);
    EXPECT_EQ(list.SelectedColor(), 0);
}

TEST(KtList_PaletteCells, AnEmptyListAndHostileIndexes)
{
    KtList_Palette list;
    ASSERT_TRUE(list.Create(nullptr, CRect(0, 0, 0, 0), kSolidPaletteList, true));
    EXPECT_EQ(list.ItemFromPoint(0, 0), -1);
    EXPECT_EQ(list.GetItemData(-1), -1);
    EXPECT_EQ(list.GetItemData(0), -1);
    list.SetCurSel(3);
    EXPECT_EQ(list.GetCurSel(), -1);
    list.SetTopIndex(-5);
    EXPECT_EQ(list.GetTopIndex(), 0);
    list.SetColumnWidth(0);
    list.SetItemHeight(-3);
    EXPECT_EQ(list.ColumnWidth(), 1);
    EXPECT_EQ(list.ItemHeight(), 1);
}

// The selected swatch: a black frame inside the cell less its last row and
// column, the colour within a white outline; a plain one fills inside its
// edge.
TEST(KtList_PaletteCells, SwatchesAreDrawnAsTheListShowsThem)
{
    auto dc = PfDrawTarget::Image(20, 20);
    KtList_Palette::DrawItem(*dc, CRect(0, 0, 12, 12), 0x0000FF, true);
    EXPECT_EQ(dc->GetPixel(0, 0), 0x000000u);
    EXPECT_EQ(dc->GetPixel(10, 10), 0x000000u);
    EXPECT_EQ(dc->GetPixel(11, 11), 0xFFFFFFu); // left out
    EXPECT_EQ(dc->GetPixel(1, 1), 0xFFFFFFu);   // the white outline
    EXPECT_EQ(dc->GetPixel(5, 5), 0x0000FFu);
    KtList_Palette::DrawItem(*dc, CRect(0, 0, 12, 12), 0x00FF00, false);
    EXPECT_EQ(dc->GetPixel(5, 5), 0x00FF00u);
    EXPECT_EQ(dc->GetPixel(1, 1), 0x00FF00u);
    EXPECT_NE(dc->GetPixel(0, 0), 0x00FF00u); // the sunken edge
}

TEST_F(KtFillPagesTest, APressMakesTheCurrentFillADropStartsTheFillCommand)
{
    KtSolidPage* page = OnBar(std::make_unique<KtSolidPage>());
    page->UpdateDrawing(m_dwg.get());
    page->SizeControls(150, 300);
    KtList_Palette& list = page->Palette();
    ASSERT_GT(list.GetCount(), 3);
    const CRect cell = list.ItemRect(3);
    const int index = list.GetItemData(3);
    list.OnLButtonDown(cell.left + 1, cell.top + 1);
    EXPECT_EQ(list.GetCurSel(), 3);
    // The press made the colour the current solid fill.
    EXPECT_EQ(m_dwg->FillColor(), index);
    EXPECT_EQ(m_dwg->PatternMethod(), 1);
    // Pressed and released without moving: no drag.
    list.OnMouseMove(cell.left + 1, cell.top + 1, true, false);
    EXPECT_FALSE(list.IsDragging());
    list.OnLButtonUp();
    EXPECT_TRUE(m_app->sent.empty());

    EXPECT_TRUE(page->StartDrawCommand());
    ASSERT_EQ(m_app->sent.size(), 1u);
    EXPECT_EQ(m_app->sent[0], (KtFillPageSent{705, 5, (long(index) + 1) | 0x30000000L}));
    // The drag: a move with the button held starts it, the pointer over a
    // drawing view drops the swatch at once.
    list.OnLButtonDown(cell.left + 1, cell.top + 1);
    list.OnMouseMove(cell.left + 3, cell.top + 1, true, false);
    EXPECT_TRUE(list.IsDragging());
    EXPECT_EQ(list.DragItem(), 3);
    list.OnMouseMove(cell.left + 30, cell.top + 1, true, false);
    EXPECT_EQ(m_app->sent.size(), 1u); // over the bar: nothing yet
    list.OnMouseMove(-200, 5, true, true);
    EXPECT_FALSE(list.IsDragging());
    ASSERT_EQ(m_app->sent.size(), 2u);
    EXPECT_EQ(m_app->sent[1], (KtFillPageSent{705, 5, (long(index) + 1) | 0x30000000L}));
    // Released over the bar while dragging: nothing is placed.
    list.OnLButtonDown(cell.left + 1, cell.top + 1);
    list.OnMouseMove(cell.left + 3, cell.top + 1, true, false);
    list.OnLButtonUp();
    EXPECT_FALSE(list.IsDragging());
    EXPECT_EQ(m_app->sent.size(), 2u);
    m_app->sent.erase(m_app->sent.begin() + 1);
    // Nothing selected: nothing starts.
    list.SetCurSel(-1);
    EXPECT_FALSE(page->StartDrawCommand());
    EXPECT_EQ(m_app->sent.size(), 1u);
}

TEST_F(KtFillPagesTest, TheFillButtonsAreGreyedWhileTheirCommandsAre)
{
    m_app->disabled = {705};
    auto page = SolidPage(m_dwg.get(), 150, 300);
    page->ShowPage(true);
    EXPECT_FALSE(page->FillButton().IsWindowEnabled());
    EXPECT_TRUE(page->OptionsButton().IsWindowEnabled());
    EXPECT_TRUE(page->Palette().IsWindowVisible());
    m_app->disabled.clear();
    page->UpdateControls(kPageStateChanged, kPageStateChanged);
    EXPECT_TRUE(page->FillButton().IsWindowEnabled());
    page->ShowPage(false);
    EXPECT_FALSE(page->Palette().IsWindowVisible());
    EXPECT_FALSE(page->FillButton().IsWindowVisible());
}

TEST_F(KtFillPagesTest, TheStateSelectsTheDrawingsFillColour)
{
    auto page = SolidPage(m_dwg.get(), 150, 300);
    KtList_Palette& list = page->Palette();
    ASSERT_GT(list.GetCount(), 5);
    m_dwg->SetFillColor(list.GetItemData(5));
    page->UpdateState(0);
    EXPECT_EQ(list.GetCurSel(), 5);
}

TEST_F(KtFillPagesTest, ADoubleClickDoesNothingIn2DAndNeedsASelectionIn3D)
{
    auto page = SolidPage(m_dwg.get(), 150, 300);
    page->Palette().SetCurSel(2);
    EXPECT_TRUE(page->Apply());
    m_app->Set3D(true);
    const int penBefore = m_dwg->PenColor();
    EXPECT_TRUE(page->Apply()); // nothing selected: nothing changes
    EXPECT_EQ(m_dwg->PenColor(), penBefore);
    EXPECT_TRUE(m_app->sent.empty());
}

TEST_F(KtFillPagesTest, WithoutADrawingTheListStaysEmpty)
{
    auto page = SolidPage(nullptr, 150, 300);
    EXPECT_EQ(page->Palette().GetCount(), 0);
    EXPECT_FALSE(page->StartDrawCommand());
}

TEST_F(KtFillPagesTest, TheMakerAnswersTheFillPagesAndTheirPictures)
{
    int picture = 0;
    std::unique_ptr<KtContentPage> solid(KtMakeFillPage(kContentPageSolid, &picture));
    ASSERT_NE(dynamic_cast<KtSolidPage*>(solid.get()), nullptr);
    EXPECT_EQ(solid->PageID(), 6);
    EXPECT_EQ(picture, 61);
    m_app->Set3D(true); // the flag 0x200
    std::unique_ptr<KtContentPage> again(KtMakeFillPage(kContentPageSolid, &picture));
    EXPECT_EQ(picture, 86);
    std::unique_ptr<KtContentPage> hatch(KtMakeFillPage(kContentPageHatch, &picture));
    ASSERT_NE(dynamic_cast<KtHatchPage*>(hatch.get()), nullptr);
    EXPECT_EQ(hatch->PageID(), 7);
    EXPECT_EQ(picture, 64);
    EXPECT_TRUE(hatch->IsHatchPage());
    for (int id : {-1, 0, 1, 5, 8, 9, 1 << 30})
        EXPECT_EQ(KtMakeFillPage(id, &picture), nullptr) << id;
    std::unique_ptr<KtHatchExPage> ex(KtMakeHatchExPage(8));
    EXPECT_EQ(ex->PageID(), 8);
    EXPECT_EQ(ex->BottomControlsKind(), 0);
}

// ---- The hatch page ------------------------------------------------------------------

std::unique_ptr<KtHatchPage> HatchPage(KtDwg* drawing)
{
    auto page = std::make_unique<KtHatchPage>();
    EXPECT_EQ(page->Create(nullptr), 1);
    page->UpdateDrawing(drawing);
    page->SizeControls(150, 300);
    return page;
}

TEST_F(KtFillPagesTest, TheHatchListHoldsEveryRowWithItsPreviewAndStartsTheHatchFill)
{
    auto* table = dynamic_cast<KtTbl_HATCH*>(m_dwg->GetHatchPtr());
    ASSERT_NE(table, nullptr);
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    auto page = HatchPage(m_dwg.get());
    KtList_Image& list = page->List();
    ASSERT_EQ(list.GetItemCount(), int(count));
    ASSERT_NE(list.LargeImages(), nullptr);
    EXPECT_EQ(list.LargeImages()->GetImageCount(), int(count));
    EXPECT_EQ(list.SmallImages()->GetImageCount(), int(count));
    std::set<int> rows;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        rows.insert(list.GetItemData(i));
        EXPECT_EQ(list.ItemImage(i), i);
    }
    EXPECT_EQ(int(rows.size()), int(count));
    EXPECT_EQ(*rows.begin(), first);
    // Each preview is framed in black; the line hatches leave ink inside
    // the frame, the small picture is the large one shrunk.
    int inked = 0;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        const PfImage* large = list.LargeImages()->Get(i);
        const PfImage* small = list.SmallImages()->Get(i);
        ASSERT_NE(large, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(large->Pixel(0, 0), PfRgba::Opaque(0, 0, 0)) << i;
        EXPECT_EQ(small->Pixel(0, 0), PfRgba::Opaque(0, 0, 0)) << i;
        int ink = 0;
        for (int y = 2; y < 33; ++y)
            for (int x = 2; x < 33; ++x)
                ink += large->Pixel(x, y) != PfRgba::Opaque(255, 255, 255) ? 1 : 0;
        inked += ink > 0 ? 1 : 0;
    }
    EXPECT_GT(inked, list.GetItemCount() / 2);

    // The list's layout: (1, 34) to the bar's width less 1, down to h − 31;
    // the buttons below it.
    EXPECT_EQ(list.WindowRect().top, 34);
    EXPECT_EQ(list.WindowRect().bottom, 269);
    EXPECT_EQ(page->FillButton().WindowRect().top, 273);
    page->SizeControls(150, 114); // lower than 115: bottom 84
    EXPECT_EQ(list.WindowRect().bottom, 84);

    // A click on an item makes its hatch the current one.
    EXPECT_TRUE(page->CurrentChanged(4));
    EXPECT_EQ(m_dwg->HatchStyle(), list.GetItemData(4));
    list.Select(2);
    const int hatch = list.GetItemData(2);
    EXPECT_TRUE(page->StartDrawCommand());
    ASSERT_EQ(m_app->sent.size(), 1u);
    EXPECT_EQ(m_app->sent[0], (KtFillPageSent{833, 5, (long(hatch) + 2) | 0x10000000L}));
    list.Deselect();
    EXPECT_FALSE(page->DrawHatch(833));
}

TEST_F(KtFillPagesTest, TheHatchPageSelectsTheCurrentHatchAndNamesItsItems)
{
    auto page = HatchPage(m_dwg.get());
    KtList_Image& list = page->List();
    ASSERT_GT(list.GetItemCount(), 3);
    m_dwg->SetHatchStyle(list.GetItemData(3));
    EXPECT_TRUE(page->UpdateListViewSelection());
    EXPECT_EQ(list.GetSelected(), 3);
    auto* table = dynamic_cast<KtTbl_HATCH*>(m_dwg->GetHatchPtr());
    const int row = list.GetItemData(3);
    const KtHatchPattern* pattern = table->Pattern(row);
    const std::string expected = pattern ? pattern->name() + " - " + pattern->description() : table->GetRowName(row);
    EXPECT_EQ(page->GetTooltip(3), expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(page->GetTooltip(-1), "");
    EXPECT_EQ(page->GetTooltip(list.GetItemCount()), "");
}

TEST_F(KtFillPagesTest, TheHatchPageShowsNeitherDropDownNorItsButtons)
{
    m_app->disabled = {833};
    auto page = HatchPage(m_dwg.get());
    page->ShowPage(true);
    EXPECT_TRUE(page->List().IsWindowVisible());
    EXPECT_FALSE(page->Group().IsWindowVisible());
    EXPECT_FALSE(page->BrowseButton().IsWindowVisible());
    EXPECT_FALSE(page->ExploreButton().IsWindowVisible());
    EXPECT_TRUE(page->FillButton().IsWindowVisible());
    EXPECT_FALSE(page->FillButton().IsWindowEnabled());
    EXPECT_TRUE(page->OptionsButton().IsWindowEnabled());
}

TEST_F(KtFillPagesTest, WithoutADrawingTheHatchListIsNotFilled)
{
    KtTblDrawing::SetActive(nullptr);
    auto page = HatchPage(nullptr);
    EXPECT_FALSE(page->UpdateList());
    EXPECT_EQ(page->List().GetItemCount(), 0);
    EXPECT_FALSE(page->UpdateListViewSelection());
}

} // namespace

namespace {

TEST_F(KtFillPagesTest, ARowOfThePaletteMeasuresASwatchAndNoneWithoutADrawing)
{
    const KtTblSize size = KtList_Palette::MeasureItem(0);
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    KtTblDrawing::SetActive(nullptr);
    const KtTblSize none = KtList_Palette::MeasureItem(0);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

} // namespace

namespace {

// With the program's own command table: the fill commands are not built, so
// the fill buttons are greyed and a dropped swatch or hatch answers that
// they cannot run, while a click still makes the current fill.
class KtFillPagesProgramTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_app = std::make_unique<KtApp>();
        m_before = KtSetAppCommands(m_app.get());
        KtIni::SetBoolean(kDisplayToolTips, 0, false);
    }
    void TearDown() override
    {
        KtSetAppCommands(m_before);
        m_app.reset();
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    std::string Said() const
    {
        std::string all;
        for (const PfMessageRequest& box : m_out.boxes)
            all += box.text + "\n";
        for (const std::string& status : m_out.status)
            all += status + "\n";
        return all;
    }

    std::unique_ptr<KtDwg> m_dwg;
    std::unique_ptr<KtApp> m_app;
    KtAppCommands* m_before = nullptr;
};

TEST_F(KtFillPagesProgramTest, TheFillCommandsAreGreyedAndADropSaysTheyCannotRun)
{
    EXPECT_NE(m_app->IsCommandDisabled(705, 5), 0);
    EXPECT_NE(m_app->IsCommandDisabled(833, 5), 0);
    auto solid = SolidPage(m_dwg.get(), 150, 300);
    solid->ShowPage(true);
    EXPECT_FALSE(solid->FillButton().IsWindowEnabled());
    solid->Palette().SetCurSel(1);
    EXPECT_TRUE(solid->StartDrawCommand());
    EXPECT_NE(Said().find("Can't execute the 'FillPoint' command because"), std::string::npos) << Said();

    m_out.Clear();
    auto hatch = std::make_unique<KtHatchPage>();
    ASSERT_EQ(hatch->Create(nullptr), 1);
    hatch->UpdateDrawing(m_dwg.get());
    hatch->ShowPage(true);
    EXPECT_FALSE(hatch->FillButton().IsWindowEnabled());
    hatch->List().Select(0);
    EXPECT_TRUE(hatch->StartDrawCommand());
    EXPECT_NE(Said().find("Can't execute the 'FillPoint2' command because"), std::string::npos) << Said();
}

// The previews of a drawing's line hatches are drawn in the previews' own
// black pen, which is no row of the drawing's pen table: filling the list
// tells the user nothing.
TEST_F(KtFillPagesProgramTest, TheHatchPreviewsOfADrawingTellNothing)
{
    ASSERT_GT(m_dwg->GetHatchPtr()->GetCount(), 0);
    auto hatch = std::make_unique<KtHatchPage>();
    ASSERT_EQ(hatch->Create(nullptr), 1);
    hatch->UpdateDrawing(m_dwg.get());
    EXPECT_TRUE(hatch->UpdateList());
    EXPECT_GT(hatch->List().GetItemCount(), 0);
    EXPECT_TRUE(m_out.boxes.empty()) << Said();
}

} // namespace

namespace {

// Tables without rows: the lists stay empty, the swatches take the 16-pixel
// fallback, nothing is started.
TEST_F(KtFillPagesTest, TablesWithoutRowsGiveEmptyLists)
{
    Palette().Clear();
    m_dwg->GetHatchPtr()->Clear();
    auto solid = SolidPage(m_dwg.get(), 150, 300);
    EXPECT_EQ(solid->Palette().GetCount(), 0);
    EXPECT_EQ(solid->Palette().ColumnWidth(), 16);
    EXPECT_EQ(solid->Palette().ItemHeight(), 16);
    EXPECT_FALSE(solid->StartDrawCommand());
    solid->UpdateState(0);
    EXPECT_EQ(solid->Palette().GetCurSel(), -1);

    auto hatch = HatchPage(m_dwg.get());
    EXPECT_TRUE(hatch->UpdateList());
    EXPECT_EQ(hatch->List().GetItemCount(), 0);
    EXPECT_FALSE(hatch->UpdateListViewSelection());
    EXPECT_FALSE(hatch->StartDrawCommand());
    EXPECT_TRUE(m_app->sent.empty());
}

} // namespace
