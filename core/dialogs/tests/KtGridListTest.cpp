// The grid's behaviour over a list without a window: clicks, keys, Tab,
// commits and the current cell, through the C-callable kit over a fake view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridList.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/tests/KtUnitsFixture.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Every pixel in these tests follows from these two sizes and the fake's zero scroll offset and
// zero first row. Cell (row, column) starts at x = column * 100, y = row * 20, so a click on row
// 2, column 1 lands at (110, 45).
constexpr int kRowHeight = 20;
constexpr int kColumnWidth = 100;

// Stands in for the window side of the grid. It records what the list asks for in public fields
// and answers with fixed measures, so a test can play the user by changing a field and then
// calling into the list.
class FakeView : public KtGridView {
public:
    // Opening overwrites the previous editor's state and clears the modified mark, so the grid
    // sees untouched text until Type is called. selectedAll is left as it was, which is why tests
    // that look for a new selection set it to false first.
    void OpenEditor(const tagRECT& cell, bool check, const std::string& text, bool ticked) override
    {
        open = true;
        isCheck = check;
        rect = cell;
        this->text = text;
        this->ticked = ticked;
        modified = false;
        ++opened;
    }
    // Only the flag changes. The text, rectangle and tick of the last editor stay readable after
    // it has closed.
    void CloseEditor() override { open = false; }
    std::string EditorText() override { return text; }
    bool EditorModified() override { return modified; }
    bool EditorTicked() override { return ticked; }
    // Clearing the modified mark is what lets a second Escape cancel: the first finds changed text
    // and resets it, the second finds none.
    void ResetEditorText(const std::string& t) override
    {
        text = t;
        modified = false;
        selectedAll = true;
    }
    void SelectEditorText() override { selectedAll = true; }
    void FocusEditor() override { focus = "editor"; }
    void FocusList() override { focus = "list"; }
    void FocusNextControl(bool forward) override { focus = forward ? "next" : "previous"; }
    void SendCancel() override { ++cancels; }
    void Repaint(int) override {}
    void ScrollIntoView(int, int) override {}
    // A page of three rows gives the page key cases their numbers: from row 0 to row 3, and from
    // row 4 to 7, which stops at the last row, 5.
    int PageRows() override { return 3; }
    int RowHeight() override { return kRowHeight; }
    int ScrollX() override { return 0; }
    int FirstVisibleRow() override { return 0; }
    void Warn(int id, const std::string& typed) override { warnings.push_back({id, typed}); }
    // The fake's own address serves as the window handle. No callback here looks behind it; it has
    // to be unique to each view, so that a test with two views registers two different handles.
    PfWindow* Window() override { return reinterpret_cast<PfWindow*>(this); }
    bool FocusInGrid() override { return true; }
    // Seven pixels a byte keeps expected widths simple sums: 18 characters measure 126.
    int TextWidth(const std::string& t) override { return int(t.size()) * 7; }
    // Exactly the five columns of 100 pixels, so no room is left over for the last column to grow
    // into.
    int ClientWidth() override { return 500; }

    // The user types into the open editor.
    void Type(const std::string& t)
    {
        text = t;
        // Set even when the typed text equals the old one, as the mark tells that typing took
        // place and not that the text differs.
        modified = true;
    }

    bool open = false;
    bool isCheck = false;
    tagRECT rect{};
    std::string text;
    bool ticked = false;
    bool modified = false;
    bool selectedAll = false;
    std::string focus;
    int cancels = 0;
    int opened = 0;
    std::vector<std::pair<int, std::string>> warnings;
};

struct Calls {
    std::vector<std::string> log;
    // The answer OnChange gives the grid: 1 accepts the new text, 0 refuses it.
    int acceptChange = 1;
};
// The callbacks are plain functions with no argument for a test's own data, so they find the
// running test's log through this pointer. They use it unchecked; it is valid from SetUp to
// TearDown.
Calls* g_calls = nullptr;

void OnActivate(PfWindow*, int row, int column)
{
    g_calls->log.push_back("activate " + std::to_string(row) + "," + std::to_string(column));
}

int OnChange(PfWindow*, int row, int column, const char* text)
{
    // Logged before the answer is returned, so a refused change shows up in the log as well.
    g_calls->log.push_back("change " + std::to_string(row) + "," + std::to_string(column) + " " + text);
    return g_calls->acceptChange;
}

void OnDoubleClick(PfWindow*, int row, int column)
{
    g_calls->log.push_back("double " + std::to_string(row) + "," + std::to_string(column));
}

void OnDelete(PfWindow*)
{
    g_calls->log.push_back("delete");
}

// Columns: 0 Name (text), 1 Length, 2 Show (check box), 3 Id (read-only),
// 4 Count (integer, not a tab stop). Rows 0..5.
class KtGridListTest : public KtUnitsTest {
protected:
    // Each test starts from a registered grid of five columns and six rows. Tests then drive it in
    // two ways, through the list's own Click, ListKey and EditorKey or through the CAD_ calls on
    // the handle, and check the result in m_view, m_calls and the cell texts.
    void SetUp() override
    {
        KtUnitsTest::SetUp();
        g_calls = &m_calls;
        Build(0, kListShowSelAlways);
    }
    void TearDown() override
    {
        // The registration was made with a bare pointer to the list, and m_list is destroyed with
        // the fixture after this, so the entry has to go first.
        KtGridUnregister(Window());
        g_calls = nullptr;
        KtUnitsTest::TearDown();
    }
    // Tests call this again halfway to get a grid with other flags or styles. The list and its
    // rows start afresh, but m_view does not: its warnings, counters and focus carry over from the
    // first half.
    void Build(uint32_t flags, uint32_t styles)
    {
        // The assignment below destroys the old list, so its registration is taken out while it
        // still exists. On the call from SetUp there is none yet.
        if (m_list)
            KtGridUnregister(Window());
        m_list = std::make_unique<KtGridList>(m_view, styles);
        KtGridRegister(Window(), m_list.get());
        ASSERT_TRUE(CAD_GridAttach(Window(), flags));
        const struct {
            const char* title;
            uint32_t flags;
            uint32_t kind;
        } cols[] = {{"Name", 0, kGridKindText},
            {"Length", 0, kTypeLength},
            {"Show", 0, kGridKindCheck},
            {"Id", kGridColReadOnly, 0},
            {"Count", kGridColNoTabStop, 0x00010101}};
        int i = 0;
        for (const auto& c : cols) {
            KtGridColumnDesc d{0, kColumnWidth, c.title};
            // The call answers the index it inserted at, so this also proves that the columns are
            // numbered 0 to 4 in the order of the table.
            ASSERT_EQ(CAD_GridInsertColumn(Window(), i, &d, c.flags, c.kind), i);
            ++i;
        }
        for (int r = 0; r < 6; ++r) {
            // The item's text becomes column 0. Column 4 gets no text and stays empty until a test
            // fills it.
            ASSERT_TRUE(CAD_GridInsertItem(Window(), r, ("row" + std::to_string(r)).c_str()));
            CAD_GridSetCellText(Window(), r, 1, "1");
            // Odd rows start ticked: rows 1, 3 and 5 hold "1", rows 0, 2 and 4 hold "0". The check
            // box tests choose their rows by this.
            CAD_GridSetCellText(Window(), r, 2, r % 2 ? "1" : "0");
            // Ids run from 100 to 105 with the rows, so a sort on this column shows at once
            // whether the order was turned round.
            CAD_GridSetCellText(Window(), r, 3, std::to_string(100 + r).c_str());
        }
        // Set after the rows are filled and followed by an emptied log, so that a test sees just
        // the calls its own actions cause.
        CAD_GridSetActivateCallback(Window(), OnActivate);
        CAD_GridSetChangeCallback(Window(), OnChange);
        m_calls.log.clear();
    }
    PfWindow* Window() { return m_view.Window(); }
    // A point inside a cell.
    void ClickCell(int row, int column, bool ctrl = false, bool shift = false)
    {
        // The offsets of 10 and 5 lie well inside a cell of 100 by 20. The last argument marks a
        // double click, which tests pass to Click themselves.
        m_list->Click(column * kColumnWidth + 10, row * kRowHeight + 5, ctrl, shift, false);
    }
    std::string Text(int row, int column)
    {
        // Zeroed first, so a call that writes nothing reads as an empty text.
        char buffer[300] = {};
        CAD_ListViewGetCellText(Window(), row, column, buffer, sizeof buffer);
        return buffer;
    }
    // (-1, -1) stands for no current cell.
    std::pair<int, int> Current() { return {CAD_GridGetCurrentRow(Window()), CAD_GridGetCurrentColumn(Window())}; }

    FakeView m_view;
    std::unique_ptr<KtGridList> m_list;
    Calls m_calls;
};

using Cell = std::pair<int, int>;

// The first click gives the grid a current cell to lose. A click at x = 530, past the last
// column's end at 500, clears it and reports -1,-1; the one at y = 125, below the last row's end
// at 120, then causes no call and opens no editor.
TEST_F(KtGridListTest, ClicksMissingEveryCellDoNothing)
{
    ClickCell(1, 0);
    m_calls.log.clear();
    const int opened = m_view.opened;
    m_list->Click(5 * kColumnWidth + 30, 5, false, false, false); // right of the last column: no cell
    EXPECT_EQ(Current(), Cell(-1, -1));
    EXPECT_EQ(m_calls.log, std::vector<std::string>{"activate -1,-1"});
    m_calls.log.clear();
    m_list->Click(10, 6 * kRowHeight + 5, false, false, false); // below the last row
    EXPECT_TRUE(m_calls.log.empty());
    EXPECT_EQ(m_view.opened, opened);
}

// The read-only cell does not merely refuse the editor: the current cell set by the first click is
// lost and the owner is told so.
TEST_F(KtGridListTest, AClickOnAReadOnlyCellClearsTheCurrentCell)
{
    ClickCell(2, 0);
    EXPECT_EQ(Current(), Cell(2, 0));
    ClickCell(2, 3);
    EXPECT_EQ(Current(), Cell(-1, -1));
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(m_calls.log.back(), "activate -1,-1");
}

// One plain click does it all: it selects the row, makes the cell current, reports it once and
// moves the focus into the editor.
TEST_F(KtGridListTest, AClickOpensAnEditFieldOverTheCell)
{
    ClickCell(2, 1);
    EXPECT_TRUE(m_view.open);
    EXPECT_FALSE(m_view.isCheck);
    EXPECT_EQ(m_view.text, "1");
    EXPECT_EQ(m_view.rect.left, kColumnWidth);
    EXPECT_EQ(m_view.rect.right, 2 * kColumnWidth - 1); // one pixel less on the right
    EXPECT_EQ(m_view.rect.top, 2 * kRowHeight);
    EXPECT_EQ(m_view.rect.bottom, 3 * kRowHeight - 1);
    EXPECT_EQ(m_view.focus, "editor");
    EXPECT_EQ(Current(), Cell(2, 1));
    EXPECT_EQ(m_calls.log, std::vector<std::string>{"activate 2,1"});
    EXPECT_TRUE(CAD_ListViewIsSelected(Window(), 2));
}

// With this flag the first click on a text cell only makes it current, and the next one opens the
// editor, provided that the row is the single selected one.
TEST_F(KtGridListTest, SecondClickEditingOpensOnlyOnTheCurrentOnlySelectedRow)
{
    Build(kGridSecondClickEdit, kListShowSelAlways);
    ClickCell(3, 0);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(Current(), Cell(3, 0));
    ClickCell(3, 0);
    EXPECT_TRUE(m_view.open);
    // Another row: current only.
    ClickCell(4, 0);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(Current(), Cell(4, 0));
    // Not the only selected row: held back.
    m_list->Click(10, 4 * kRowHeight + 5, false, true, false); // Shift: rows 4..4
    m_list->Click(10, 5 * kRowHeight + 5, true, false, false); // Ctrl: row 5 too
    // Row 5 is current by now, but row 4 is still selected beside it, so this click counts as one
    // among several selected rows and opens nothing.
    ClickCell(5, 0);
    EXPECT_FALSE(m_view.open);
    // A length column is not held back.
    ClickCell(1, 1);
    EXPECT_TRUE(m_view.open);
}

// The editor opens with the tick already flipped, so a single click followed by any commit changes
// the cell. Escape drops the flip: row 3 was shown unticked but keeps its "1".
TEST_F(KtGridListTest, ACheckBoxCellTicksInOneClickAndEscapeLeavesItUnchanged)
{
    ClickCell(0, 2); // "0"
    ASSERT_TRUE(m_view.open);
    EXPECT_TRUE(m_view.isCheck);
    EXPECT_TRUE(m_view.ticked); // already set to the flipped state
    ClickCell(1, 0); // the click elsewhere commits it
    EXPECT_EQ(Text(0, 2), "1");
    ClickCell(3, 2); // "1"
    EXPECT_FALSE(m_view.ticked);
    m_list->EditorKey(KtGridKey::Escape, false, false);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(Text(3, 2), "1");
}

// With images set, a click changes the cells directly and no check box editor opens.
TEST_F(KtGridListTest, ACheckImageClickOnSeveralSelectedRowsSetsThemAll)
{
    static const int ticked = 1, empty = 0;
    ASSERT_TRUE(CAD_GridSetCheckImages(Window(), 2, &ticked, &empty));
    // Both images are needed, and the column has to exist; the grid has none numbered 9.
    EXPECT_FALSE(CAD_GridSetCheckImages(Window(), 2, &ticked, nullptr));
    EXPECT_FALSE(CAD_GridSetCheckImages(Window(), 9, &ticked, &empty));
    ClickCell(0, 0);
    m_list->Click(10, 2 * kRowHeight + 5, false, true, false); // rows 0..2
    EXPECT_EQ(Current(), Cell(2, 0));
    m_calls.log.clear();
    // The clicked row decides for all: its "1" flips to "0", and that value goes to each selected
    // row instead of flipping them one by one. Rows 0 and 2 held "0" already and are still
    // reported to the change callback.
    ClickCell(1, 2); // row 1 is "1": every selected row gets "0"
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(Text(0, 2), "0");
    EXPECT_EQ(Text(1, 2), "0");
    EXPECT_EQ(Text(2, 2), "0");
    EXPECT_EQ(Text(3, 2), "1");
    EXPECT_EQ(Current(), Cell(2, 0)); // the current cell stays; no activate
    EXPECT_EQ(m_calls.log, (std::vector<std::string>{"change 0,2 0", "change 1,2 0", "change 2,2 0"}));
    // One row: only that row, and the current cell moves there.
    ClickCell(4, 0);
    // Row 4 goes from "0" to "1". Row 5 shows "1" because it was filled that way, not because of
    // this click.
    ClickCell(4, 2);
    EXPECT_EQ(Text(4, 2), "1");
    EXPECT_EQ(Text(5, 2), "1");
    EXPECT_EQ(Current(), Cell(4, 2));
}

// A click elsewhere commits first, and a failed commit stops the move: the editor, the current
// cell and the stored text all stay on row 1.
TEST_F(KtGridListTest, AnInvalidLengthKeepsTheEditorOpenWithItsMessage)
{
    ClickCell(1, 1);
    m_view.Type("abc");
    // Cleared so that a true value afterwards can come only from the refused commit.
    m_view.selectedAll = false;
    ClickCell(2, 1);
    EXPECT_TRUE(m_view.open);
    EXPECT_EQ(m_list->EditorRow(), 1);
    EXPECT_TRUE(m_view.selectedAll);
    ASSERT_EQ(m_view.warnings.size(), 1u);
    EXPECT_EQ(m_view.warnings[0], std::make_pair(int(kIdsTheLengthIsInvalid), std::string("abc")));
    EXPECT_EQ(Text(1, 1), "1");
    EXPECT_EQ(Current(), Cell(1, 1));
    // Moving the focus elsewhere brings it back.
    m_view.focus = "elsewhere";
    // Losing the focus tries the commit again, fails on the same text and adds a second warning.
    m_list->EditorFocusLost();
    EXPECT_EQ(m_view.focus, "editor");
    EXPECT_TRUE(m_view.open);
    // While the dialog closes nothing is checked.
    m_list->SetClosing(true);
    m_list->EditorFocusLost();
    EXPECT_FALSE(m_view.open);
    // One warning from the click and one from the first loss of focus. The count still being 2
    // shows that closing added none.
    EXPECT_EQ(m_view.warnings.size(), 2u);
}

// Each case opens the editor on row 2, types, commits and compares. A refused text leaves the
// editor open and the cell as it was.
TEST_F(KtGridListTest, TypedNumbersAreStoredInTheirFormattedForm)
{
    struct Case {
        const char* name;
        int column;
        std::string typed;
        bool kept; // the editor closes and the cell takes the result
        std::string cell;
    };
    char formatted[64] = {};
    // The expected length is made by the formatter and not written out, as its form depends on the
    // units in force. "-0" has to come out like a plain zero, without its sign.
    CAD_FmtNumber(kTypeLength, kFmtFixed, 0.0, formatted, sizeof formatted);
    // The refused numbers lie just outside what fits: 2147483648 is one past the largest int, and
    // 1e309 is beyond the range of a double. In names a line feed becomes a space, and a byte that
    // is not UTF-8 becomes the three bytes of U+FFFD.
    const Case cases[] = {
        {"lengthMinusZero", 1, "-0", true, formatted},
        {"lengthNan", 1, "nan", false, "1"},
        {"length1e309", 1, "1e309", false, "1"},
        {"integerPast2To31", 4, "2147483648", false, ""},
        {"integerNegativeScalar", 4, "-3", false, ""},
        {"integer", 4, "42", true, "42"},
        {"nameWithLineFeeds", 0, "a\nb", true, "a b"},
        {"nameNotUtf8", 0, "\xFF", true, "\xEF\xBF\xBD"},
        {"nameEmpty", 0, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAD_GridEditCell(Window(), 2, c.column);
        ASSERT_TRUE(m_view.open);
        // Read anew for each case, because the cases share row 2 and the accepted ones change it.
        const std::string before = Text(2, c.column);
        m_view.Type(c.typed);
        const bool committed = m_list->Commit(true);
        EXPECT_EQ(committed, c.kept);
        EXPECT_EQ(Text(2, c.column), c.kept ? c.cell : before);
        // A refused case needs both Escapes, the first to reset the typed text and the second to
        // close. After an accepted case the editor is already closed and they change nothing that
        // is checked.
        m_list->EditorKey(KtGridKey::Escape, false, false);
        m_list->EditorKey(KtGridKey::Escape, false, false);
        EXPECT_FALSE(m_view.open);
    }
}

// The callback sees the new text before it is stored, so its 0 leaves "row2" in place.
TEST_F(KtGridListTest, AChangeCallbackThatSaysNoKeepsTheOldText)
{
    m_calls.acceptChange = 0;
    ClickCell(2, 0);
    m_view.Type("Hedges");
    m_list->EditorKey(KtGridKey::Enter, false, false);
    EXPECT_EQ(Text(2, 0), "row2");
    // Entry 0 is the activate call from the click, so the change is entry 1.
    EXPECT_EQ(m_calls.log[1], "change 2,0 Hedges");
}

// The editor travels with the current cell and stays in its column. Steps past an end are cut to
// the end: PageUp from row 2 would give -1 and stops at 0.
TEST_F(KtGridListTest, EditorRowKeysStopAtTheEnds)
{
    struct Case {
        const char* name;
        int startRow;
        KtGridKey key;
        bool ctrl;
        int row;
    };
    const Case cases[] = {
        {"pageDownStopsAtLastRow", 4, KtGridKey::PageDown, false, 5},
        {"pageDownOnePage", 0, KtGridKey::PageDown, false, 3},
        {"pageUpStopsAtRow0", 2, KtGridKey::PageUp, false, 0},
        {"upOnRow0", 0, KtGridKey::Up, false, 0},
        {"downOnLastRow", 5, KtGridKey::Down, false, 5},
        {"down", 2, KtGridKey::Down, false, 3},
        {"ctrlHome", 4, KtGridKey::Home, true, 0},
        {"ctrlEnd", 1, KtGridKey::End, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAD_GridEditCell(Window(), c.startRow, 0);
        EXPECT_TRUE(m_list->EditorKey(c.key, c.ctrl, false));
        EXPECT_EQ(m_list->EditorRow(), c.row);
        EXPECT_EQ(Current(), Cell(c.row, 0));
    }
    // Home and End without Ctrl are the field's own.
    EXPECT_FALSE(m_list->EditorKey(KtGridKey::Home, false, false));
}

// From (0,0) Tab goes through columns 1 and 2 and wraps to column 0 of the next row. Past the last
// such cell, row 5 column 2, it closes the editor and hands the focus to the next control.
TEST_F(KtGridListTest, TabWalksEditableTabStopsAndLeavesAfterTheLast)
{
    CAD_GridEditCell(Window(), 0, 0);
    std::vector<Cell> visited;
    for (int i = 0; i < 4; ++i) {
        m_list->EditorKey(KtGridKey::Tab, false, false);
        visited.push_back({m_list->EditorRow(), m_list->EditorColumn()});
    }
    // Column 3 is read-only and column 4 no tab stop.
    EXPECT_EQ(visited, (std::vector<Cell>{{0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    m_list->EditorKey(KtGridKey::Tab, true, true); // Shift+Tab
    EXPECT_EQ(Cell(m_list->EditorRow(), m_list->EditorColumn()), Cell(1, 0));
    CAD_GridEditCell(Window(), 5, 2);
    m_list->EditorKey(KtGridKey::Tab, false, false);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(m_view.focus, "next");
}

// With this flag the focus still goes to the next control after the last cell, but the editor is
// left open behind it.
TEST_F(KtGridListTest, AGridThatKeepsItsEditorKeepsItOpenPastTheLastCell)
{
    Build(kGridKeepEditor, kListShowSelAlways);
    CAD_GridEditCell(Window(), 5, 2);
    m_list->EditorKey(KtGridKey::Tab, false, false);
    EXPECT_TRUE(m_view.open);
    EXPECT_EQ(m_view.focus, "next");
    // Losing the focus leaves it open with its text selected.
    CAD_GridEditCell(Window(), 1, 0);
    m_view.Type("kept");
    m_view.selectedAll = false;
    m_list->EditorFocusLost();
    EXPECT_TRUE(m_view.open);
    EXPECT_TRUE(m_view.selectedAll);
    // The loss of focus stores the text even though the editor stays, so the cell and the open
    // field agree.
    EXPECT_EQ(Text(1, 0), "kept");
}

// Enter commits in both grids. By default it goes on to the next cell, as Tab does; with
// kGridEnterCloses the editor closes and the focus returns to the list.
TEST_F(KtGridListTest, EnterMovesOnOrCloses)
{
    CAD_GridEditCell(Window(), 1, 0);
    m_view.Type("a");
    m_list->EditorKey(KtGridKey::Enter, false, false);
    EXPECT_EQ(Text(1, 0), "a");
    EXPECT_EQ(Cell(m_list->EditorRow(), m_list->EditorColumn()), Cell(1, 1));
    Build(kGridEnterCloses, kListShowSelAlways);
    CAD_GridEditCell(Window(), 1, 0);
    m_view.Type("b");
    m_list->EditorKey(KtGridKey::Enter, false, false);
    EXPECT_EQ(Text(1, 0), "b");
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(m_view.focus, "list");
}

// Escape works in two steps. On changed text it puts the cell's text back and keeps the editor; on
// unchanged text it closes the editor and passes a cancel on through the view.
TEST_F(KtGridListTest, EscapeResetsAChangedTextAndCancelsAnUnchangedEditor)
{
    CAD_GridEditCell(Window(), 1, 0);
    m_view.Type("typed");
    m_list->EditorKey(KtGridKey::Escape, false, false);
    EXPECT_TRUE(m_view.open);
    EXPECT_EQ(m_view.text, "row1");
    EXPECT_EQ(m_view.cancels, 0);
    m_list->EditorKey(KtGridKey::Escape, false, false);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(m_view.cancels, 1);
    EXPECT_EQ(Text(1, 0), "row1");
}

// Unlike Tab in the editor, these keys stop at every column, including the read-only one and the
// one that is no tab stop: End goes to column 4. With no current cell, the arrow keys tried here
// start at (0,0).
TEST_F(KtGridListTest, ListKeysMoveTheCurrentCell)
{
    struct Case {
        const char* name;
        Cell start;
        KtGridKey key;
        bool ctrl;
        Cell end;
    };
    const Case cases[] = {
        {"home", {3, 2}, KtGridKey::Home, false, {3, 0}},
        {"ctrlHome", {3, 2}, KtGridKey::Home, true, {0, 0}},
        {"end", {3, 2}, KtGridKey::End, false, {3, 4}},
        {"ctrlEnd", {3, 2}, KtGridKey::End, true, {5, 4}},
        {"leftAtEdge", {3, 0}, KtGridKey::Left, false, {3, 0}},
        {"rightAtEdge", {3, 4}, KtGridKey::Right, false, {3, 4}},
        {"upAtTop", {0, 1}, KtGridKey::Up, false, {0, 1}},
        {"downAtBottom", {5, 1}, KtGridKey::Down, false, {5, 1}},
        {"leftWithoutColumn", {-1, -1}, KtGridKey::Left, false, {0, 0}},
        {"upWithoutRow", {-1, -1}, KtGridKey::Up, false, {0, 0}},
        {"pageDown", {1, 1}, KtGridKey::PageDown, false, {4, 1}},
        {"pageDownClamped", {4, 1}, KtGridKey::PageDown, false, {5, 1}},
        {"ctrlPageDown", {1, 1}, KtGridKey::PageDown, true, {5, 1}},
        {"pageUpClamped", {1, 1}, KtGridKey::PageUp, false, {0, 1}},
        {"right", {2, 1}, KtGridKey::Right, false, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAD_GridSetCurrentCell(Window(), c.start.first, c.start.second, true);
        // True is expected even where the cell cannot move, as with Left in column 0: the key
        // still counts as used by the list.
        EXPECT_TRUE(m_list->ListKey(c.key, c.ctrl, false));
        EXPECT_EQ(Current(), c.end);
    }
}

// The selection grows from the row where the Shift keys began: two steps down from row 1 select
// rows 1 to 3, with row 3 current.
TEST_F(KtGridListTest, ShiftKeysExtendTheSelectionAndDeleteGoesToItsCallback)
{
    CAD_GridSetCurrentCell(Window(), 1, 0, true);
    m_list->ListKey(KtGridKey::Down, false, true);
    m_list->ListKey(KtGridKey::Down, false, true);
    EXPECT_FALSE(CAD_ListViewIsSelected(Window(), 0));
    EXPECT_TRUE(CAD_ListViewIsSelected(Window(), 1));
    EXPECT_TRUE(CAD_ListViewIsSelected(Window(), 3));
    EXPECT_EQ(Current(), Cell(3, 0));
    // Without a delete callback the key is reported as unused; with one, the same key is used and
    // the callback runs.
    EXPECT_FALSE(m_list->ListKey(KtGridKey::Delete, false, false));
    CAD_GridSetDeleteCallback(Window(), OnDelete);
    EXPECT_TRUE(m_list->ListKey(KtGridKey::Delete, false, false));
    EXPECT_EQ(m_calls.log.back(), "delete");
    // A single-selection list moves instead.
    Build(0, kListSingleSelect);
    CAD_GridSetCurrentCell(Window(), 1, 0, true);
    m_list->ListKey(KtGridKey::Down, false, true);
    EXPECT_FALSE(CAD_ListViewIsSelected(Window(), 1));
    EXPECT_TRUE(CAD_ListViewIsSelected(Window(), 2));
}

// Row 2 holds "0", so the box opens already ticked, just as a click would show it.
TEST_F(KtGridListTest, SpaceActsAsAClickOnTheCurrentCell)
{
    CAD_GridSetCurrentCell(Window(), 2, 2, true); // "0"
    m_list->ListKey(KtGridKey::Space, false, false);
    ASSERT_TRUE(m_view.open);
    EXPECT_TRUE(m_view.ticked);
}

// The double click has to be the first entry, ahead of any activate call. The editor opens after
// it all the same.
TEST_F(KtGridListTest, ADoubleClickReachesItsCallbackBeforeEditing)
{
    CAD_GridSetDoubleClickCallback(Window(), OnDoubleClick);
    m_list->Click(10, 2 * kRowHeight + 5, false, false, true);
    EXPECT_EQ(m_calls.log.front(), "double 2,0");
    EXPECT_TRUE(m_view.open);
}

// This list is registered but not attached as a grid, so its handle is found and the grid calls
// still fail. Null handles and a null sort record give the same answers: -1 for a row and false
// for the rest.
TEST_F(KtGridListTest, CallsOnAListThatIsNoGridAnswerTheirFailure)
{
    FakeView other;
    KtGridList plain(other);
    PfWindow* w = other.Window();
    KtGridRegister(w, &plain);
    EXPECT_EQ(CAD_GridGetCurrentRow(w), -1);
    EXPECT_FALSE(CAD_GridSetCurrentCell(w, 0, 0, true));
    EXPECT_FALSE(CAD_GridSetChangeCallback(w, OnChange));
    EXPECT_EQ(CAD_GridGetCurrentRow(nullptr), -1);
    EXPECT_FALSE(CAD_GridSort(w, nullptr));
    EXPECT_FALSE(CAD_GridSortRecord(nullptr));
    // The registration holds the address of a local list, so it is removed before that list goes
    // out of scope.
    KtGridUnregister(w);
}

// The first false in the record asks for descending order, so Ids 100 to 105 come out as 105 to
// 100. Each row's data has to equal its new position and not travel along with the row.
TEST_F(KtGridListTest, SortingRenumbersTheRows)
{
    KtGridSort sort{Window(), 3, false, kGridSortNumeric, -1, true, 0};
    ASSERT_TRUE(CAD_GridSortRecord(&sort));
    EXPECT_EQ(Text(0, 3), "105");
    EXPECT_EQ(Text(5, 3), "100");
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(m_list->Row(r).data, r);
}

TEST_F(KtGridListTest, ColumnTextWidthsAndLengthsCoverTitlesAndCells)
{
    CAD_GridSetCellText(Window(), 4, 0, "a much longer name");
    // The longest text counts, be it title or cell. In column 0 that is the new name with 18
    // characters; in column 3 the Ids with 3 beat the title "Id" with 2.
    EXPECT_EQ(CAD_ListViewColumnTextLength(Window(), 0), 18);
    EXPECT_EQ(CAD_ListViewColumnTextWidth(Window(), 0), 18 * 7 + 10);
    EXPECT_EQ(CAD_ListViewColumnTextLength(Window(), 3), 3);
    EXPECT_EQ(CAD_ListViewColumnTextLength(Window(), 7), -1);
    // Filled beforehand to show that a failed call empties the buffer and does not leave old text
    // in it.
    char title[8] = "x";
    EXPECT_FALSE(CAD_ListViewGetColumnTitle(Window(), 7, title, sizeof title));
    EXPECT_STREQ(title, "");
    EXPECT_TRUE(CAD_GridFitLastColumn(Window()) == false); // 500 pixels of columns fill the client area
}

// The fourth argument picks the type written through the pointer: 1 writes an int and 3 a double,
// while 2 leaves the target untouched. The variable passed has to match it.
TEST_F(KtGridListTest, ColumnSumsAddTheCellsThatParse)
{
    const char* counts[] = {"7", "", "x", "2147483647", "1", "-3"};
    for (int r = 0; r < 6; ++r)
        CAD_GridSetCellText(Window(), r, 4, counts[r]);
    int whole = -1;
    CAD_GridColumnSum(Window(), 4, 0, 1, &whole);
    // 7 + 2147483647 + 1 - 3 does not fit: the total stops at the largest.
    EXPECT_EQ(whole, 2147483647);
    CAD_GridSetCellText(Window(), 3, 4, "10");
    CAD_GridColumnSum(Window(), 4, 0, 1, &whole);
    // 7 + 10 + 1 - 3 = 15; the empty cell and "x" are passed over.
    EXPECT_EQ(whole, 15);
    double total = -1;
    const char* numbers[] = {"1.5", "", "abc", "2.25", "nan", "1e309"};
    for (int r = 0; r < 6; ++r)
        CAD_GridSetCellText(Window(), r, 1, numbers[r]);
    CAD_GridColumnSum(Window(), 1, kTypeNumber, 3, &total);
    // 1.5 + 2.25. "nan" and "1e309" are passed over like "abc", so one odd cell does not spoil the
    // sum.
    EXPECT_DOUBLE_EQ(total, 3.75);
    double untouched = 42;
    CAD_GridColumnSum(Window(), 1, kTypeNumber, 2, &untouched);
    EXPECT_EQ(untouched, 42);
}

// The size makes slow sorting or a cut-off copy show. The largest product, 99999 * 7919 =
// 791892081, still fits an int.
TEST_F(KtGridListTest, AHundredThousandRowsSortAndCopyWhole)
{
    m_list->DeleteAllRows();
    constexpr int kRows = 100000;
    for (int r = 0; r < kRows; ++r) {
        // Column 0 keeps the number a row was inserted with, which is the way to recognise it once
        // the sort has moved it.
        CAD_GridInsertItem(Window(), r, std::to_string(r).c_str());
        CAD_GridSetCellText(Window(), r, 3, std::to_string((r * 7919) % 1000).c_str());
    }
    // Ids take just 1000 values, so 100 rows share each one. The second key, column 0 compared as
    // numbers, fixes their order; as text "1000" would come before "919".
    KtGridSort sort{Window(), 3, true, kGridSortNumeric, 0, true, kGridSortNumeric};
    ASSERT_TRUE(CAD_GridSort(Window(), &sort));
    // Key k holds the rows r with r * 7919 = k (mod 1000), by row.
    int previousKey = -1, previousRow = -1;
    for (int r = 0; r < kRows; ++r) {
        const int key = std::stoi(Text(r, 3));
        const int row = std::stoi(Text(r, 0));
        EXPECT_EQ((row * 7919) % 1000, key);
        // ASSERT and not EXPECT, so a wrong order stops at its first row instead of printing a
        // failure for up to 100000 of them.
        ASSERT_TRUE(key > previousKey || (key == previousKey && row > previousRow)) << r;
        previousKey = key;
        previousRow = row;
    }
    KtGridExportOptions text;
    text.format = kGridExportText;
    const std::string copied = KtGridExportText(*m_list, text);
    // One line feed for each row, and no extra line for titles with the options left at their
    // defaults.
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), kRows);
}

// What a row drawing did, one line a call.
class RecordingPainter : public KtGridPainter {
public:
    static std::string R(const tagRECT& r)
    {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    void FillRect(const tagRECT& r, PfColorRef c) override { calls.push_back("fill " + R(r) + " " + Name(c)); }
    void Line(int x1, int y1, int x2, int y2, PfColorRef c) override
    {
        // The two end points pass through a tagRECT merely to share R's format: x1, y1, x2, y2.
        calls.push_back("line " + R({x1, y1, x2, y2}) + " " + Name(c));
    }
    void Text(const tagRECT& r, const char* text, PfColorRef c, int) override
    {
        calls.push_back("text " + R(r) + " " + text + " " + Name(c));
    }
    void CheckBox(const tagRECT& r, bool ticked, bool inactive) override
    {
        calls.push_back("box " + R(r) + (ticked ? " ticked" : " empty") + (inactive ? " inactive" : ""));
    }
    void Image(const tagRECT& r, const void* image, PfColorRef back) override
    {
        // The image pointer is printed as a C string, so a test that draws with images has to set
        // strings as its images.
        calls.push_back(std::string("image ") + R(r) + " " + static_cast<const char*>(image) + " " + Name(back));
    }
    void FocusRect(const tagRECT& r) override { calls.push_back("focus " + R(r)); }
    // The numbers match those Draw gives the list's colour fields, and the two have to change
    // together. A colour outside them is printed as its number, so it stands out in a failed
    // comparison.
    static std::string Name(PfColorRef c)
    {
        switch (c) {
        case 1: return "window";
        case 2: return "readOnly";
        case 3: return "selection";
        case 4: return "line";
        case 5: return "highlight";
        case 6: return "highlightText";
        case 7: return "text";
        default: return std::to_string(c);
        }
    }
    std::vector<std::string> calls;
};

// -1 matches no row, so without a test setting it the callback makes just column 3 read-only.
int g_readOnlyRow = -1;
int ReadOnlyName(PfWindow*, int row, int column)
{
    return column == 3 || (column == 0 && row == g_readOnlyRow);
}

class KtGridDrawTest : public KtGridListTest {
protected:
    std::vector<std::string> Draw(int row, bool focus)
    {
        // Set on each call, because Build may have replaced the list since the last one.
        m_list->windowColour = 1;
        m_list->readOnlyColour = 2;
        m_list->selectionColour = 3;
        m_list->lineColour = 4;
        m_list->highlightColour = 5;
        m_list->highlightTextColour = 6;
        m_list->textColour = 7;
        RecordingPainter painter;
        KtGridDrawItem item;
        item.listView = Window();
        item.painter = &painter;
        item.item = row;
        // The rectangle is the same whichever row is drawn, so expected heights run from 40 to 59
        // for every row. The last pixel line is left to the grid line at y = 59.
        item.rect = {0, 40, 500, 60};
        m_list->DrawRow(item, focus);
        return painter.calls;
    }
};

TEST_F(KtGridDrawTest, AnUnselectedRowDrawsItsTextsAndBoxes)
{
    // Row 1: "row1", "1", "1" (ticked), "101", "". Columns of 100 from x =
    // -2: texts from x + 6 to x + 99; the box a square of 19 (the row's 20
    // less one) centred on 248.
    EXPECT_EQ(Draw(1, false), (std::vector<std::string>{
                                  "line 0,59,500,59 line",
                                  "text 4,40,97,59 row1 text",
                                  "text 104,40,197,59 1 text",
                                  "box 239,40,258,59 ticked",
                                  "text 304,40,397,59 101 text",
                                  "text 404,40,497,59  text",
                              }));
}

TEST_F(KtGridDrawTest, SelectedRowsAreFilledOnlyWithMultiSelectHighlight)
{
    // This also selects row 2, which the fills further down depend on.
    CAD_GridSetCurrentCell(Window(), 2, 1, true);
    // Without the flag: the row's selection is not drawn; the focus
    // rectangle marks the current cell.
    std::vector<std::string> plain = Draw(2, true);
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& c) { return c.rfind("fill", 0) == 0; }), 0);
    EXPECT_NE(std::find(plain.begin(), plain.end(), "focus 99,40,199,59"), plain.end());
    Build(kGridMultiSelectHighlight | kGridNoVertLines, kListShowSelAlways);
    CAD_GridSetCurrentCell(Window(), 2, 1, true);
    const std::vector<std::string> calls = Draw(2, true);
    // Each cell is filled before its text or box goes on top. The read-only Id column gets the
    // selection colour even with the focus, while the other cells get the highlight colour, and
    // the focus rectangle lies on the current cell alone.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "line 0,59,500,59 line",
                         "fill -1,40,100,59 highlight",
                         "text 4,40,97,59 row2 highlightText",
                         "fill 99,40,200,59 highlight",
                         "text 104,40,197,59 1 highlightText",
                         "focus 99,40,199,59",
                         "fill 199,40,300,59 highlight",
                         "box 239,40,258,59 empty",
                         "fill 299,40,400,59 selection",
                         "text 304,40,397,59 102 highlightText",
                         "fill 399,40,500,59 highlight",
                         "text 404,40,497,59  highlightText",
                     }));
    // Without the focus the selection colour, and no focus rectangle.
    const std::vector<std::string> away = Draw(2, false);
    // Entry 0 is the grid line, so the first cell's fill is entry 1.
    EXPECT_EQ(away[1], "fill -1,40,100,59 selection");
    EXPECT_EQ(std::find(away.begin(), away.end(), "focus 99,40,199,59"), away.end());
}

// The shading comes from the callback's answer for one cell: row 4's name is filled and row 3's is
// not. The column flag by itself does not shade, as the Id cell of an unselected row is drawn
// without a fill.
TEST_F(KtGridDrawTest, ACellTheOwnerMakesReadOnlyIsShaded)
{
    g_readOnlyRow = 4;
    CAD_GridSetEditCallback(Window(), ReadOnlyName);
    const std::vector<std::string> calls = Draw(4, false);
    EXPECT_EQ(calls[1], "fill -1,40,99,59 readOnly");
    EXPECT_EQ(Draw(3, false)[1], "text 4,40,97,59 row3 text");
    // The variable outlives the test, so it is put back for whichever test runs next.
    g_readOnlyRow = -1;
}

TEST_F(KtGridDrawTest, CheckImagesArePaintedOverTheCellBackground)
{
    static const char ticked[] = "ticked", empty[] = "empty";
    ASSERT_TRUE(CAD_GridSetCheckImages(Window(), 2, ticked, empty));
    const std::vector<std::string> calls = Draw(1, false);
    // Entry 3 follows the grid line and two texts. The image takes the same square of 19 pixels as
    // the drawn box and is given the background colour to paint over.
    EXPECT_EQ(calls[3], "image 239,40,258,59 ticked window");
    EXPECT_EQ(Draw(0, false)[3], "image 239,40,258,59 empty window");
}


// What the validate callback saw of the editor's record while it ran.
struct EditorSeen {
    bool had = false;
    bool suspended = false;
    int row = -1, column = -1;
};
// The validate callback has no argument for a test's data either, so the test lends it these two
// pointers. Both have to be set before the callback can run, since it uses them unchecked.
EditorSeen* g_seen = nullptr;
KtGridList* g_seenList = nullptr;

// Just records; the checks come in the test after the commit. It leaves the text alone and returns
// 1 to accept it.
int RecordEditorInValidate(PfWindow*, int, int, char*, int)
{
    if (const KtGridEditor* editor = g_seenList->Editor()) {
        g_seen->had = true;
        g_seen->suspended = editor->suspended;
        g_seen->row = editor->row;
        g_seen->column = editor->column;
    }
    return 1;
}

// The record exists exactly as long as an editor is open, and is null before and after. The test
// asks for it again after each step, because a commit or an Escape may have ended the one it held.
TEST_F(KtGridListTest, TheEditorsRecordLivesFromOpeningToClosing)
{
    EXPECT_EQ(m_list->Editor(), nullptr);
    // An edit field over a length cell.
    ClickCell(2, 1);
    const KtGridEditor* editor = m_list->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->row, 2);
    EXPECT_EQ(editor->column, 1);
    EXPECT_EQ(editor->kind, kTypeLength);
    EXPECT_FALSE(editor->check);
    EXPECT_FALSE(editor->suspended);
    EXPECT_FALSE(editor->finished);
    // A commit that keeps it open marks it finished; closing ends it.
    m_view.Type("2");
    // Commit(false) stores the text and leaves the editor open, Commit(true) closes it as well.
    ASSERT_TRUE(m_list->Commit(false));
    ASSERT_NE(m_list->Editor(), nullptr);
    EXPECT_TRUE(m_list->Editor()->finished);
    ASSERT_TRUE(m_list->Commit(true));
    EXPECT_EQ(m_list->Editor(), nullptr);
    EXPECT_FALSE(m_view.open);

    // A check box without images, then Escape: gone with its window.
    ClickCell(3, 2);
    ASSERT_NE(m_list->Editor(), nullptr);
    EXPECT_TRUE(m_list->Editor()->check);
    EXPECT_EQ(m_list->Editor()->kind, kGridKindCheck);
    EXPECT_EQ(m_list->Editor()->row, 3);
    EXPECT_TRUE(m_list->EditorKey(KtGridKey::Escape, false, false));
    EXPECT_EQ(m_list->Editor(), nullptr);
    EXPECT_FALSE(m_view.open);
}

// While suspended, the editor keeps its record but does not react to losing the focus. This guards
// the moments when the grid is itself busy with it, during validation or a header drag.
TEST_F(KtGridListTest, TheEditorIsSuspendedWhileItsTextIsCheckedAndWhileAColumnIsDragged)
{
    EditorSeen seen;
    g_seen = &seen;
    g_seenList = m_list.get();
    CAD_GridSetValidateCallback(Window(), RecordEditorInValidate);
    ClickCell(1, 0);
    m_view.Type("renamed");
    ASSERT_TRUE(m_list->Commit(true));
    EXPECT_TRUE(seen.had);
    EXPECT_TRUE(seen.suspended);
    EXPECT_EQ(seen.row, 1);
    EXPECT_EQ(seen.column, 0);
    EXPECT_EQ(m_list->Editor(), nullptr);

    // A header drag: losing the focus meanwhile does not commit.
    ClickCell(2, 0);
    m_view.Type("dragged");
    m_list->HeaderDrag(true);
    ASSERT_NE(m_list->Editor(), nullptr);
    EXPECT_TRUE(m_list->Editor()->suspended);
    m_list->EditorFocusLost();
    ASSERT_NE(m_list->Editor(), nullptr);
    // The typed "dragged" is still waiting in the editor, and the cell holds its old text. Ending
    // the drag lifts the suspension without a commit.
    EXPECT_EQ(Text(2, 0), "row2");
    m_list->HeaderDrag(false);
    ASSERT_NE(m_list->Editor(), nullptr);
    EXPECT_FALSE(m_list->Editor()->suspended);
    // seen is a local variable and the list goes with the fixture, so neither pointer may outlast
    // the test.
    g_seen = nullptr;
    g_seenList = nullptr;
}

} // namespace
