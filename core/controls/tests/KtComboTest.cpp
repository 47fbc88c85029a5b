// The drop-down list's behaviour without a screen: a toolkit that records
// what the list asks of its window, a control that records what it is
// handed, and the drawing's colour table (or a table of many long rows).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/controls/KtCombo.h"
#include "core/controls/KtComboPlacement.h"
#include "core/entities/KtCtlData.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblDefaultRows.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblText.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Every character 7 pixels wide, every text 13 high.
class FixedMeasure : public KtTblTextMeasure {
public:
    void Measure(const std::string& text, int* width, int* height) override
    {
        *width = 7 * static_cast<int>(text.size());
        *height = 13;
    }
};

struct WindowLog {
    bool shown = false;
    bool hidden = false;
    bool capture = false;
    int invalidated = 0;
    int timerDirection = 0;
    int timerInterval = -1;
    int windows = 0;  // alive
    bool buttonDown = false;
};

class FakeWindow : public KtComboWindow {
public:
    explicit FakeWindow(WindowLog& log) : m_log(log) { ++m_log.windows; }
    ~FakeWindow() override { --m_log.windows; }
    void Show() override { m_log.shown = true; }
    void Hide() override { m_log.hidden = true; }
    void Invalidate() override { ++m_log.invalidated; }
    void CaptureMouse(bool on) override { m_log.capture = on; }
    void StartScrollTimer(int direction, int intervalMs) override
    {
        m_log.timerDirection = direction;
        m_log.timerInterval = intervalMs;
    }
    void StopScrollTimers() override { m_log.timerDirection = 0; }
    bool PrimaryButtonDown() override { return m_log.buttonDown; }

private:
    WindowLog& m_log;
};

class FakeToolkit : public KtComboToolkit {
public:
    KtTblTextMeasure& BarFont(bool) override { return m_measure; }
    KtTblTextPainter* TextPainter() override { return nullptr; }
    bool WindowRect(void* window, tagRECT& rect) override
    {
        if (!window)
            return false;
        rect = owner;
        return true;
    }
    tagRECT MonitorRect(int, int) override { return monitor; }
    int ScrollBarWidth() override { return 16; }
    void UpdateMainWindow() override {}
    std::unique_ptr<KtComboWindow> CreateWindow(KtCombo&, const tagRECT& frame, const tagRECT&, bool) override
    {
        created = frame;
        if (refuse)
            return nullptr;
        return std::make_unique<FakeWindow>(log);
    }

    void ShowTip(const std::string& text, const tagRECT& rect) override
    {
        tip = text;
        tipRect = rect;
    }
    void HideTip() override { tip.clear(); }

    std::string tip;
    tagRECT tipRect{};
    tagRECT owner{100, 100, 260, 124};
    tagRECT monitor{0, 0, 1024, 768};
    tagRECT created{};
    bool refuse = false;
    WindowLog log;

private:
    FixedMeasure m_measure;
};

class TestCtl : public KtCtlTable {
public:
    TestCtl() { SetWindow(this); }
    bool Init() override { return CreateTable(0, kTblIdColor, 1); }
    void ApplyRow(int row) override
    {
        rows.push_back(row);
        texts.push_back(GetString());
    }
    void ApplyString(const char* text) override
    {
        rows.push_back(GetRow());
        texts.push_back(text);
    }
    void SetFocus() override { ++focused; }
    void Repaint() override { ++repainted; }
    std::vector<int> rows;
    std::vector<std::string> texts;
    int focused = 0;
    int repainted = 0;
};

// Rows 0 to count - 1 named by the test.
class ManyRows : public KtTbl {
public:
    void GetRange(int* first, unsigned* count) override
    {
        *first = 0;
        *count = rows;
    }
    int GetRowName(int row, char* buf, unsigned size) override
    {
        const std::string name = Name(row);
        KtTblCopyText(name, buf, size);
        return 1;
    }
    std::string GetRowName(int row) override { return Name(row); }
    std::string Name(int row) const { return std::string(nameLength, static_cast<char>('a' + row % 26)); }
    unsigned rows = 0;
    size_t nameLength = 4;
};

class KtComboTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::SetBool(kPenMode, false);
    }
    void Open(std::function<KtTbl*(int)> factory = nullptr)
    {
        m_tables = KtTablesInitTables(std::move(factory));
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        if (KtTbl* colors = m_tables->GetTablePtr(kTblIdColor, nullptr); colors && colors->GetCount() == 0)
            CAD_TblInitColors(colors);
        m_previous = KtComboSetToolkit(&m_kit);
        KtCtlSetDropDownOpen(&KtComboOpen);
        m_ctl.Init();
    }
    void TearDown() override
    {
        if (KtCombo* list = m_ctl.GetDropList())
            list->OnKeyUp(kComboKeyEscape);
        KtCtlSetDropDownOpen(nullptr);
        KtComboSetToolkit(m_previous);
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtCombo* List() { return m_ctl.GetDropList(); }
    // The centre of item index on the screen (it must be in view).
    PfPoint ItemPoint(int index)
    {
        KtCombo* list = List();
        const int x = list->FrameRect().left + list->ListRect().left + 20;
        const int y = list->FrameRect().top + list->ListRect().top + (index - list->TopIndex()) * list->RowHeight()
            + list->RowHeight() / 2;
        return {x, y};
    }
    int IndexOfRow(int row)
    {
        for (int i = 0; i < List()->ItemCount(); ++i)
            if (List()->ItemRow(i) == row)
                return i;
        return -1;
    }

    FakeToolkit m_kit;
    KtComboToolkit* m_previous = nullptr;
    TestCtl m_ctl;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

TEST_F(KtComboTest, OpensUnderItsControlWithTheColourRows)
{
    Open();
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(m_kit.log.shown);
    EXPECT_TRUE(m_kit.log.capture);
    EXPECT_EQ(m_ctl.GetState() & (kCtlStateOpen | kCtlStateDropped), kCtlStateOpen | kCtlStateDropped);
    // By-Layer, the sixteen fixed colours and "Other..." last.
    ASSERT_EQ(list->ItemCount(), 18);
    EXPECT_EQ(list->ItemRow(0), -1);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(list->ItemRow(k + 1), k);
        EXPECT_EQ(list->ItemText(k + 1), KtTblFixedColors()[k].name);
    }
    EXPECT_EQ(list->ItemRow(17), kComboRowOther);
    EXPECT_EQ(list->ItemText(17), "Other...");
    // The control's colour (row 1) is selected.
    EXPECT_EQ(list->GetSelection(), 2);
    // Under the control, at its left, never narrower than it, rows of the
    // icon's height and one pixel: 18 + 1.
    EXPECT_FALSE(list->IsDropUp());
    EXPECT_EQ(list->FrameRect().top, 124);
    EXPECT_EQ(list->FrameRect().left, 100);
    EXPECT_GE(list->FrameRect().right - list->FrameRect().left, 160 - 1);
    EXPECT_EQ(list->RowHeight(), 19);
    EXPECT_FALSE(list->HasScrollBar());
    // Every item is in view, "Other..." too.
    EXPECT_GE(list->ListRect().bottom - list->ListRect().top, 18 * 19);
    EXPECT_EQ(list->VisibleRows(), 18);
}

TEST_F(KtComboTest, PressOnTheControlDragOntoARowAndReleaseHandsThatRowBack)
{
    Open();
    m_kit.log.buttonDown = true;
    ASSERT_TRUE(m_ctl.OpenList());
    // The button is still down from the press on the control.
    const PfPoint over = ItemPoint(5);
    List()->OnMouseMove(over.x, over.y - 3, true);
    EXPECT_EQ(List()->GetSelection(), 5);
    List()->OnMouseMove(over.x, over.y, true);
    const int row = List()->ItemRow(5);
    m_kit.log.buttonDown = false;
    List()->OnButtonUp(over.x, over.y);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(m_kit.log.windows, 0);
    ASSERT_EQ(m_ctl.rows, std::vector<int>{row});
    EXPECT_EQ(m_ctl.GetRow(), 4);
    EXPECT_EQ(m_ctl.GetState() & (kCtlStateOpen | kCtlStateDropped), 0u);
    EXPECT_GE(m_ctl.repainted, 1);
}

TEST_F(KtComboTest, AReleaseOutsideKeepsTheListAClickOutsideClosesItWithoutAChoice)
{
    Open();
    ASSERT_TRUE(m_ctl.OpenList());
    // Released over the control, as after a plain click on it.
    List()->OnButtonUp(150, 110);
    ASSERT_NE(List(), nullptr);
    List()->OnButtonDown(700, 600);
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(m_kit.log.hidden);
    List()->OnButtonUp(700, 600);
    EXPECT_EQ(List(), nullptr);
    EXPECT_TRUE(m_ctl.rows.empty());
}

TEST_F(KtComboTest, AClickOnARowChoosesIt)
{
    Open();
    ASSERT_TRUE(m_ctl.OpenList());
    List()->OnButtonUp(150, 110);
    const PfPoint at = ItemPoint(3);
    List()->OnButtonDown(at.x, at.y);  // the button is up again at once
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(m_ctl.rows, std::vector<int>{2});
}

TEST_F(KtComboTest, TypedLettersCycleThroughTheRowsTheyBegin)
{
    Open();
    ASSERT_TRUE(m_ctl.OpenList());
    // The items beginning with B: By-Layer (item 0) and the fixed colours
    // whose names do (item k + 1 for colour k).
    std::vector<int> bs = {0};
    for (int k = 0; k < 16; ++k)
        if (KtTblFixedColors()[k].name[0] == 'B' || KtTblFixedColors()[k].name[0] == 'b')
            bs.push_back(k + 1);
    ASSERT_GE(bs.size(), 2u);
    // The next one after s, round again from the top.
    auto next = [&](int s) {
        for (int b : bs)
            if (b > s)
                return b;
        return bs.front();
    };
    int expected = List()->GetSelection();
    ASSERT_EQ(expected, 2);  // Red, the control's colour
    for (int press = 0; press < static_cast<int>(bs.size()) + 1; ++press) {
        expected = next(expected);
        List()->OnKeyDown(press % 2 ? 'B' : 'b');
        EXPECT_EQ(List()->GetSelection(), expected) << press;
    }
    // A key no item begins with leaves the selection.
    List()->OnKeyDown('Q');
    EXPECT_EQ(List()->GetSelection(), expected);
    EXPECT_TRUE(m_ctl.rows.empty());
    List()->OnKeyUp(kComboKeyReturn);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(m_ctl.rows, std::vector<int>{expected - 1});
}

TEST_F(KtComboTest, EscapeClosesWithoutAChoiceEnterAndSpaceChoose)
{
    Open();
    const struct {
        int key;
        bool chooses;
    } cases[] = {{kComboKeyEscape, false}, {kComboKeyReturn, true}, {kComboKeySpace, true}};
    for (const auto& c : cases) {
        m_ctl.rows.clear();
        m_ctl.SetRow(1);
        ASSERT_TRUE(m_ctl.OpenList());
        List()->OnKeyDown(kComboKeyDown);
        EXPECT_EQ(List()->GetSelection(), 3);
        // Enter's key press is swallowed: the list stays.
        List()->OnKeyDown(kComboKeyReturn);
        ASSERT_NE(List(), nullptr);
        List()->OnKeyUp(c.key);
        EXPECT_EQ(List(), nullptr) << c.key;
        EXPECT_EQ(m_ctl.rows, c.chooses ? std::vector<int>{2} : std::vector<int>{}) << c.key;
    }
}

TEST_F(KtComboTest, NearTheMonitorsBottomRightCornerTheListOpensAboveAndStaysOnIt)
{
    Open();
    m_kit.owner = {964, 744, 1024, 768};
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    EXPECT_TRUE(list->IsDropUp());
    EXPECT_EQ(list->FrameRect().bottom, 744 - 1);
    EXPECT_LE(list->FrameRect().right, 1024);
    EXPECT_GE(list->FrameRect().left, 0);
    EXPECT_GE(list->FrameRect().top, 0);
    // A row near the top of the list is still reached by the pointer.
    const PfPoint at = ItemPoint(0);
    list->OnMouseMove(at.x, at.y, true);
    EXPECT_EQ(list->GetSelection(), 0);
}

TEST_F(KtComboTest, ATallListScrollsByTheWheelAndByADragPastItsEdge)
{
    Open();
    // Room for a few rows only: the list gets the scroll bar.
    m_kit.monitor = {0, 0, 400, 200};
    m_kit.owner = {10, 80, 170, 100};
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    ASSERT_TRUE(list->HasScrollBar());
    const int whole = (list->ListRect().bottom - list->ListRect().top) / list->RowHeight();
    ASSERT_LT(whole, list->ItemCount());
    list->SetTopIndex(0);
    list->OnWheel(-1);
    EXPECT_EQ(list->TopIndex(), kComboWheelRows);
    list->OnWheel(10);
    EXPECT_EQ(list->TopIndex(), 0);
    list->OnWheel(-100);
    EXPECT_EQ(list->TopIndex(), list->ItemCount() - whole);
    list->SetTopIndex(0);
    // The mouse was inside; a drag 5 pixels below the list scrolls one row
    // and starts the timer at 250 - 10 x 5 ms.
    const PfPoint inside = ItemPoint(0);
    list->OnMouseMove(inside.x, inside.y, true);
    const int bottom = list->FrameRect().top + list->ListRect().bottom;
    list->OnMouseMove(inside.x, bottom + 4, true);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(m_kit.log.timerDirection, 1);
    EXPECT_EQ(m_kit.log.timerInterval, 200);
    list->OnTimer(1);
    EXPECT_EQ(list->TopIndex(), 2);
    // Back inside, the timer stops.
    list->OnMouseMove(inside.x, inside.y, true);
    EXPECT_EQ(m_kit.log.timerDirection, 0);
    // 30 pixels above: up at once.
    const int top = list->FrameRect().top + list->ListRect().top;
    list->OnMouseMove(inside.x, top - 30, true);
    EXPECT_EQ(list->TopIndex(), 1);
    EXPECT_EQ(m_kit.log.timerDirection, -1);
    EXPECT_EQ(m_kit.log.timerInterval, 0);
}

TEST_F(KtComboTest, ADragPastTheEdgeBeforeTheMouseWasInsideDoesNotScroll)
{
    Open();
    m_kit.monitor = {0, 0, 400, 200};
    m_kit.owner = {10, 80, 170, 100};
    ASSERT_TRUE(m_ctl.OpenList());
    List()->SetTopIndex(2);
    List()->OnMouseMove(50, 50, true);
    EXPECT_EQ(List()->TopIndex(), 2);
    EXPECT_EQ(m_kit.log.timerDirection, 0);
}

TEST_F(KtComboTest, WithoutATableOrAWindowNoListOpens)
{
    Open();
    KtCtlTable& ctl = m_ctl;
    // A table id the drawing has no table of.
    ctl.CreateTable(0, 100000, 0);
    EXPECT_FALSE(ctl.OpenList());
    EXPECT_EQ(List(), nullptr);
    ctl.CreateTable(0, kTblIdColor, 1);
    m_kit.refuse = true;
    EXPECT_FALSE(ctl.OpenList());
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(m_ctl.GetState() & kCtlStateDropped, 0u);
    // No drawing at all.
    m_kit.refuse = false;
    KtTblDrawing::SetActive(nullptr);
    EXPECT_FALSE(ctl.OpenList());
}

TEST_F(KtComboTest, AListWithoutItsControlDropsTheChoice)
{
    Open();
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    list->SetOwnerCtl(nullptr);
    m_ctl.SetDropList(nullptr);
    list->OnKeyUp(kComboKeyReturn);
    EXPECT_TRUE(m_ctl.rows.empty());
    EXPECT_EQ(m_kit.log.windows, 0);
}

TEST_F(KtComboTest, ATableOfNoRowsOpensTenRowsHighAndEmpty)
{
    auto* rows = new ManyRows;
    rows->rows = 0;
    Open([rows](int id) -> KtTbl* { return id == kTblIdColor ? rows : KtTablesGetTableObject(id); });
    rows->rows = 0;
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    EXPECT_EQ(list->ItemCount(), 0);
    // The sample text's 13 pixels + 1, ten whole rows.
    EXPECT_EQ(list->RowHeight(), 14);
    EXPECT_EQ((list->ListRect().bottom - list->ListRect().top) / 14, 10);
    list->OnKeyDown(kComboKeyDown);
    list->OnKeyDown('a');
    list->OnWheel(-1);
    EXPECT_EQ(list->GetSelection(), -1);
    const PfPoint at = ItemPoint(0);
    list->OnButtonDown(at.x, at.y);
    list->OnButtonUp(at.x, at.y);
    EXPECT_EQ(List(), nullptr);
    EXPECT_TRUE(m_ctl.rows.empty());
}

TEST_F(KtComboTest, AHundredThousandRowsOfLongNamesScrollAndSelect)
{
    auto* rows = new ManyRows;
    Open([rows](int id) -> KtTbl* { return id == kTblIdColor ? rows : KtTablesGetTableObject(id); });
    rows->rows = 100000;
    rows->nameLength = 10000;
    m_ctl.CreateTable(0, kTblIdColor, 99999);
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    ASSERT_EQ(list->ItemCount(), 100000);
    // Half the monitor high at most, cut to whole rows; as wide as 200
    // pixels of text, 6 more, the list's 2, the scroll bar and the frame.
    EXPECT_TRUE(list->HasScrollBar());
    EXPECT_LE(list->FrameRect().bottom - list->FrameRect().top, 768 / 2 + 2 * list->Border() + 2);
    EXPECT_EQ(list->FrameRect().right - list->FrameRect().left, 206 + 2 + 16 + 2 * list->Border());
    // The current row is the last: the list shows it on its last page.
    EXPECT_EQ(list->GetSelection(), 99999);
    const int whole = (list->ListRect().bottom - list->ListRect().top) / list->RowHeight();
    EXPECT_EQ(list->TopIndex(), 100000 - whole);
    list->OnKeyDown(kComboKeyHome);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(list->TopIndex(), 0);
    // 'c' selects the next row named with c: row 2.
    list->OnKeyDown('c');
    EXPECT_EQ(list->GetSelection(), 2);
    // The rows paint into a target without harm.
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(300, 400);
    list->Paint(*target);
    list->OnKeyUp(kComboKeyReturn);
    EXPECT_EQ(m_ctl.rows, std::vector<int>{2});
}

// A table control that holds a text: its list hands back the row's text.
class TextCtl : public TestCtl {
public:
    bool Init() override { return CreateTable(0, kCtlTableTextMode, kTblIdColor, 1, 0); }
};

TEST_F(KtComboTest, AControlHoldingATextGetsTheChosenRowsText)
{
    Open();
    TextCtl ctl;
    ctl.Init();
    ASSERT_TRUE(ctl.OpenList());
    KtCombo* list = ctl.GetDropList();
    ASSERT_NE(list, nullptr);
    int index = -1;
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->ItemRow(i) == 3)
            index = i;
    ASSERT_GE(index, 0);
    const int x = list->FrameRect().left + list->ListRect().left + 20;
    const int y = list->FrameRect().top + list->ListRect().top + index * list->RowHeight() + list->RowHeight() / 2;
    list->OnButtonDown(x, y);
    // The text of colour row 3, the row the control holds unchanged.
    ASSERT_EQ(ctl.texts.size(), 1u);
    EXPECT_EQ(ctl.texts[0], m_tables->GetTablePtr(kTblIdColor, nullptr)->GetComboRowText(3));
    EXPECT_EQ(ctl.rows[0], 1);
    EXPECT_EQ(ctl.GetRow(), 1);
    EXPECT_EQ(ctl.GetDropList(), nullptr);
}

// Rows with tips: "tip " and the row's number.
class TippedRows : public ManyRows {
public:
    int GetComboTip(int row, char* buf, unsigned size) override
    {
        return row == 4 ? 0 : KtTblCopyText("tip " + std::to_string(row), buf, size);
    }
};

TEST_F(KtComboTest, TheMouseOverARowShowsItsTipOverTheRow)
{
    auto* rows = new TippedRows;
    rows->rows = 8;
    Open([rows](int id) -> KtTbl* { return id == kTblIdColor ? rows : KtTablesGetTableObject(id); });
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    ASSERT_NE(list, nullptr);
    const PfPoint at = ItemPoint(2);
    list->OnMouseMove(at.x, at.y, false);
    EXPECT_EQ(m_kit.tip, "tip 2");
    const int left = list->FrameRect().left + list->ListRect().left;
    const int top = list->FrameRect().top + list->ListRect().top + 2 * list->RowHeight();
    EXPECT_EQ(m_kit.tipRect.left, left);
    EXPECT_EQ(m_kit.tipRect.top, top);
    EXPECT_EQ(m_kit.tipRect.bottom, top + list->RowHeight());
    // A row without a tip takes the last one away; closing hides it too.
    const PfPoint four = ItemPoint(4);
    list->OnMouseMove(four.x, four.y, false);
    EXPECT_EQ(m_kit.tip, "");
    const PfPoint three = ItemPoint(3);
    list->OnMouseMove(three.x, three.y, false);
    EXPECT_EQ(m_kit.tip, "tip 3");
    list->OnKeyUp(kComboKeyEscape);
    EXPECT_EQ(m_kit.tip, "");
}

// Twenty rows in eight columns of rows of one height.
class ColumnRows : public ManyRows {
public:
    unsigned GetComboStyle() override { return 0x210; }
    int GetNumColumns() override { return 8; }
};

TEST_F(KtComboTest, ARowsInColumnsListFillsColumnsFromTheTop)
{
    auto* rows = new ColumnRows;
    rows->rows = 20;
    Open([rows](int id) -> KtTbl* { return id == kTblIdColor ? rows : KtTablesGetTableObject(id); });
    ASSERT_TRUE(m_ctl.OpenList());
    KtCombo* list = List();
    ASSERT_NE(list, nullptr);
    // A row: 4 characters of 7 pixels + 6 wide, 13 + 1 high. Twenty rows in
    // eight columns are ceil(20 / 8) = 3 rows high, 3 x 14 = 42 inside the
    // frame, and 8 x 34 = 272 wide.
    EXPECT_EQ(list->ColumnWidth(), 34);
    EXPECT_EQ(list->RowHeight(), 14);
    EXPECT_EQ(list->ListRect().bottom - list->ListRect().top, 42);
    EXPECT_EQ(list->ListRect().right - list->ListRect().left, 272);
    // Item 7 is the second row of the third column.
    const tagRECT r = list->ItemRect(7);
    EXPECT_EQ(r.left, list->ListRect().left + 2 * 34);
    EXPECT_EQ(r.top, list->ListRect().top + 14);
    EXPECT_EQ(r.right - r.left, 34);
    const int x = list->FrameRect().left + r.left + 5;
    const int y = list->FrameRect().top + r.top + 5;
    list->OnButtonDown(x, y);
    ASSERT_EQ(m_ctl.rows.size(), 1u);
    EXPECT_EQ(m_ctl.rows[0], 7);
}

} // namespace
