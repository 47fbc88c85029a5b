// The undo and redo drop-downs without a screen: their captions, where the
// list opens near the monitor's edges, the control's sizes at a side and
// along a bar, what the list shows of a drawing's journal, and how many
// steps a choice takes back or redoes, on which drawing.
#include "core/controls/KtComboUndo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/controls/KtCtl_Undo.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

// Every character 7 pixels wide, every text 13 high: dialog base units 7
// and 13.
class FixedMeasure : public KtTblTextMeasure {
public:
    void Measure(const std::string& text, int* width, int* height) override
    {
        *width = 7 * static_cast<int>(text.size());
        *height = 13;
    }
};

class NullWindow : public KtComboWindow {
public:
    explicit NullWindow(int& alive) : m_alive(alive) { ++m_alive; }
    ~NullWindow() override { --m_alive; }
    void Show() override {}
    void Hide() override {}
    void Invalidate() override {}
    void CaptureMouse(bool) override {}
    void StartScrollTimer(int, int) override {}
    void StopScrollTimers() override {}
    bool PrimaryButtonDown() override { return false; }

private:
    int& m_alive;
};

class Toolkit : public KtComboToolkit {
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
    std::unique_ptr<KtComboWindow> CreateWindow(KtCombo&, const tagRECT&, const tagRECT&, bool) override
    {
        ++made;
        return std::make_unique<NullWindow>(windows);
    }
    tagRECT owner{100, 100, 124, 124};
    tagRECT monitor{0, 0, 1024, 768};
    int made = 0;
    int windows = 0;

private:
    FixedMeasure m_measure;
};

// Counts the redraws a step that is not quiet asks of the views.
class CountingHost : public KtDwgHost {
public:
    void SendViewCommand(int) override { ++viewCommands; }
    int viewCommands = 0;
};

// A drawing whose undo fails at a given call.
class FailingDwg : public KtDwg {
public:
    int Undo(bool quiet) override
    {
        if (++calls == failAt)
            return 0;
        return KtDwg::Undo(quiet);
    }
    int calls = 0;
    int failAt = 0;
};

KtUndoTarget g_target;
KtUndoTarget Target() { return g_target; }

// An owner whose window the toolkit knows.
template <class Control>
class OwnerOf : public Control {
public:
    OwnerOf() { this->SetWindow(this); }
};

class KtComboUndoTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_previousNumbers = KtSetNumberSettingSource(&m_numbers);
        m_previousApp = KtSetAppCommands(&m_texts);
        m_previousHost = KtDwgSetHost(&m_host);
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<FailingDwg>();
        m_dwg->Create();
        m_previousKit = KtComboSetToolkit(&m_kit);
        m_previousSource = KtComboUndoSetSource(&Target);
        g_target = {m_dwg.get(), false};
    }
    void TearDown() override
    {
        for (KtCtl_Undo* o : {static_cast<KtCtl_Undo*>(&m_undo), static_cast<KtCtl_Undo*>(&m_redo)})
            if (KtCombo* list = o->GetDropList())
                list->OnKeyUp(kComboKeyEscape);
        KtComboUndoSetSource(m_previousSource);
        KtComboSetToolkit(m_previousKit);
        g_target = {};
        m_dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_previousHost);
        KtSetAppCommands(m_previousApp);
        KtSetNumberSettingSource(m_previousNumbers);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }

    // count steps of one line each, named name.
    void Steps(int count, const char* name)
    {
        for (int i = 0; i < count; ++i) {
            m_dwg->UndoOpen(name);
            (new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 1, 0)))->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
        }
    }
    size_t Lines()
    {
        size_t n = 0;
        for (KtDbEntity* e : m_dwg->GetListMain()->Entities())
            n += e != nullptr;
        return n;
    }
    KtComboUndo* List(KtCtl& o) { return static_cast<KtComboUndo*>(o.GetDropList()); }
    // The pointer on item index of owner's list, then a press there.
    void Choose(KtCtl& o, int index)
    {
        KtComboUndo* list = List(o);
        ASSERT_NE(list, nullptr);
        const int x = list->FrameRect().left + list->ListRect().left + 20;
        const int y = list->FrameRect().top + list->ListRect().top + index * list->RowHeight() + list->RowHeight() / 2;
        list->OnMouseMove(x, y, false);
        ASSERT_EQ(list->GetSelection(), index);
        m_caption = list->Caption();
        list->OnButtonDown(x, y);
    }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_previousNumbers = nullptr;
    KtTestAppFlags m_texts;
    KtAppCommands* m_previousApp = nullptr;
    CountingHost m_host;
    KtDwgHost* m_previousHost = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<FailingDwg> m_dwg;
    Toolkit m_kit;
    KtComboToolkit* m_previousKit = nullptr;
    KtUndoTargetSource m_previousSource = nullptr;
    OwnerOf<KtCtl_Undo> m_undo;
    OwnerOf<KtCtl_Redo> m_redo;
    std::string m_caption;
};

TEST_F(KtComboUndoTest, TheCaptionCountsTheSelectedSteps)
{
    const struct {
        bool undo;
        int last;
        const char* caption;
    } cases[] = {
        {true, 0, "Undo 1 action"},
        {true, 1, "Undo 2 actions"},
        {true, 2, "Undo 3 actions"},
        {true, 15, "Undo 16 actions"},
        {false, 0, "Redo 1 action"},
        {false, 1, "Redo 2 actions"},
        {false, 9, "Redo 10 actions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(KtComboUndoCaption(c.undo, c.last), c.caption);
    }
}

TEST_F(KtComboUndoTest, TheListOpensUnderTheOwnerAndStaysOnItsMonitor)
{
    // Base units 7 and 13: the list 122 x 97, the caption's strip 19, the
    // caption 16 high, a quarter unit 3.
    const struct {
        const char* name;
        tagRECT owner;
        tagRECT monitor;
        tagRECT frame;
    } cases[] = {
        // (100, 124) + (6, 6), grown by 5, the strip below, 2 off the bottom.
        {"below", {100, 100, 124, 124}, {0, 0, 1024, 768}, {99, 123, 233, 249}},
        // Its bottom would pass 768: the bottom one pixel below the owner's
        // top (701), less 2.
        {"above near the bottom", {100, 700, 124, 724}, {0, 0, 1024, 768}, {99, 573, 233, 699}},
        // Neither below nor above: down again onto the monitor's top.
        {"down onto the top", {100, 100, 124, 124}, {0, 0, 1024, 200}, {99, -2, 233, 124}},
        // Past the right edge: left by the excess, right edge 1024.
        {"left of the right edge", {1000, 100, 1024, 124}, {0, 0, 1024, 768}, {890, 123, 1024, 249}},
        // On a second monitor left of the first, past its left edge.
        {"right onto the left edge", {-2000, 100, -1990, 124}, {-1900, 0, 0, 768}, {-1902, 123, -1768, 249}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KtComboUndoLayout l = KtComboUndoPlace(c.owner, c.monitor, 7, 13);
        EXPECT_EQ(l.frame.left, c.frame.left);
        EXPECT_EQ(l.frame.top, c.frame.top);
        EXPECT_EQ(l.frame.right, c.frame.right);
        EXPECT_EQ(l.frame.bottom, c.frame.bottom);
        // Inside the frame: the content at (3, 3), the caption its bottom
        // 16 pixels shrunk by one, the list above it less 3.
        const int w = c.frame.right - c.frame.left, h = c.frame.bottom - c.frame.top;
        EXPECT_EQ(l.list.left, 3);
        EXPECT_EQ(l.list.top, 3);
        EXPECT_EQ(l.list.right, w - 3);
        EXPECT_EQ(l.list.bottom, h - 3 - 16 - 3);
        EXPECT_EQ(l.caption.left, 4);
        EXPECT_EQ(l.caption.top, h - 3 - 16 + 1);
        EXPECT_EQ(l.caption.right, w - 4);
        EXPECT_EQ(l.caption.bottom, h - 4);
    }
}

TEST_F(KtComboUndoTest, TheControlIsAButtonAtASideAndElevenPixelsWiderAlongABar)
{
    // The button margins are 6 across and 6 down.
    const struct {
        int setting;
        int button;
    } cases[] = {{0, 16}, {3, 32}, {5, 48}, {1, 24}, {2, 24}, {4, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_EQ(KtIni::SetIndex(kButtonSize, c.setting), KT_STATUS_OK);
        for (KtCtl_Undo* o : {static_cast<KtCtl_Undo*>(&m_undo), static_cast<KtCtl_Undo*>(&m_redo)}) {
            o->SetSideDock(1);
            EXPECT_TRUE(o->IsState(kCtlStateSideDock));
            EXPECT_EQ(o->DockSize().cx, c.button + 6);
            EXPECT_EQ(o->DockSize().cy, c.button + 6);
            EXPECT_EQ(o->GetControlWidth(), c.button + 6);
            o->SetSideDock(0);
            EXPECT_FALSE(o->IsState(kCtlStateSideDock));
            EXPECT_EQ(o->DockSize().cx, c.button + 6 + 11);
            EXPECT_EQ(o->DockSize().cy, c.button + 6);
        }
    }
}

TEST_F(KtComboUndoTest, TheControlsAreSplitDropDownsOfTheirCommandsPictures)
{
    ASSERT_TRUE(m_undo.Init());
    ASSERT_TRUE(m_redo.Init());
    EXPECT_EQ(m_undo.GetControlID(), 299);
    EXPECT_EQ(m_redo.GetControlID(), 298);
    EXPECT_EQ(m_undo.GetControlIcon(), 299);
    EXPECT_EQ(m_redo.GetControlIcon(), 298);
    for (KtCtl_Undo* o : {static_cast<KtCtl_Undo*>(&m_undo), static_cast<KtCtl_Undo*>(&m_redo)}) {
        EXPECT_EQ(o->GetControlStyle() & 0x1002D00u, 0x1002D00u);
        EXPECT_EQ(o->GetTable(), 0);
        EXPECT_EQ(o->GetControlKind(), 8);
    }
}

TEST_F(KtComboUndoTest, TheStepsAreListedNewestFirstWithThePendingRecordOnTop)
{
    Steps(3, "Line");
    // The open group holds a line too: it is listed as the first step.
    ASSERT_EQ(m_dwg->UndoIsValid(), 3);
    m_dwg->UndoOpen("Circle");
    (new KtDbLine(KtGePoint3d(9, 0, 0), KtGePoint3d(9, 1, 0)))->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
    ASSERT_EQ(m_dwg->UndoIsValid(), 4);
    m_undo.DropDown();
    KtComboUndo* list = List(m_undo);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ItemCount(), 4);
    const char* const expected[] = {"Circle", "Line", "Line", "Line"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->ItemText(i), expected[i]) << i;
    // Opening it counted the same steps.
    EXPECT_EQ(m_dwg->UndoIsValid(), 4);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(list->Caption(), "Undo 1 action");
    list->SetSelection(2);
    EXPECT_EQ(list->Caption(), "Undo 3 actions");
    list->SetSelection(99);
    EXPECT_EQ(list->GetSelection(), 3);
    EXPECT_EQ(list->Caption(), "Undo 4 actions");
}

TEST_F(KtComboUndoTest, NamesOfAnyLengthOrBytesAreListedAsTexts)
{
    const std::string longName(300, 'n');
    m_dwg->UndoOpen(longName.c_str());
    (new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0)))->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
    m_dwg->UndoOpen("Bad \xC3\x28 \xFF");
    (new KtDbLine(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0)))->AddToDwg(m_dwg->EntityHost(), nullptr, 0);
    m_undo.DropDown();
    KtComboUndo* list = List(m_undo);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ItemCount(), 2);
    EXPECT_EQ(list->ItemText(0), "Bad \xEF\xBF\xBD( \xEF\xBF\xBD");
    EXPECT_EQ(list->ItemText(1), longName);
}

TEST_F(KtComboUndoTest, AJournalOfTheWholeDepthIsListedAndScrolls)
{
    const int depth = KtIni::GetIndex(kUndoStackDepth);
    Steps(depth, "Line");
    m_undo.DropDown();
    KtComboUndo* list = List(m_undo);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), depth);
    EXPECT_TRUE(list->HasScrollBar());
}

TEST_F(KtComboUndoTest, NothingToUndoOrRedoOpensNoList)
{
    m_undo.DropDown();
    m_redo.DropDown();
    EXPECT_EQ(m_undo.GetDropList(), nullptr);
    EXPECT_EQ(m_redo.GetDropList(), nullptr);
    EXPECT_EQ(m_kit.made, 0);
    g_target = {};
    Steps(1, "Line");
    m_undo.DropDown();
    EXPECT_EQ(m_undo.GetDropList(), nullptr);
    EXPECT_EQ(m_kit.made, 0);
}

TEST_F(KtComboUndoTest, TheThirdRowUndoesThreeStepsAndTheRedoListGivesThemBack)
{
    Steps(4, "Line");
    m_dwg->UndoOpen("Next");
    ASSERT_EQ(Lines(), 4u);
    m_undo.DropDown();
    Choose(m_undo, 2);
    EXPECT_EQ(m_caption, "Undo 3 actions");
    EXPECT_EQ(m_undo.GetDropList(), nullptr);
    EXPECT_EQ(m_kit.windows, 0);
    EXPECT_EQ(Lines(), 1u);
    EXPECT_EQ(m_dwg->RedoIsValid(), 3);

    m_redo.DropDown();
    ASSERT_NE(List(m_redo), nullptr);
    EXPECT_EQ(List(m_redo)->ItemCount(), 3);
    Choose(m_redo, 1);
    EXPECT_EQ(m_caption, "Redo 2 actions");
    EXPECT_EQ(Lines(), 3u);
    EXPECT_EQ(m_dwg->RedoIsValid(), 1);
}

TEST_F(KtComboUndoTest, AListWhoseDrawingOrOwnerWentClosesWithoutAction)
{
    Steps(3, "Line");
    m_dwg->UndoOpen("Next");
    // The drawing closed (another one is active) while the list was open.
    m_undo.DropDown();
    FailingDwg other;
    other.Create();
    g_target = {&other, false};
    Choose(m_undo, 1);
    EXPECT_EQ(m_undo.GetDropList(), nullptr);
    EXPECT_EQ(Lines(), 3u);
    // No drawing at all.
    g_target = {m_dwg.get(), false};
    m_undo.DropDown();
    g_target = {};
    Choose(m_undo, 0);
    EXPECT_EQ(m_undo.GetDropList(), nullptr);
    EXPECT_EQ(Lines(), 3u);
    // The owner went.
    g_target = {m_dwg.get(), false};
    auto owner = std::make_unique<OwnerOf<KtCtl_Undo>>();
    owner->DropDown();
    KtComboUndo* list = List(*owner);
    ASSERT_NE(list, nullptr);
    const int x = list->FrameRect().left + list->ListRect().left + 20;
    const int y = list->FrameRect().top + list->ListRect().top + list->RowHeight() / 2;
    owner.reset();
    list->OnButtonDown(x, y);
    EXPECT_EQ(m_kit.windows, 0);
    EXPECT_EQ(Lines(), 3u);
}

TEST_F(KtComboUndoTest, AStepThatFailsEndsTheRun)
{
    Steps(4, "Line");
    m_dwg->UndoOpen("Next");
    m_dwg->failAt = 2;
    m_undo.DropDown();
    Choose(m_undo, 3);
    // The first undone, the second refused, the last two never tried.
    EXPECT_EQ(m_dwg->calls, 2);
    EXPECT_EQ(Lines(), 3u);
}

TEST_F(KtComboUndoTest, TheTextEditorsListActsQuietlyOnItsOwnDrawing)
{
    Steps(2, "Typing");
    m_dwg->UndoOpen("Next");
    // The drawing the editor shows is active meanwhile; the list is the
    // editor's.
    FailingDwg active;
    active.Create();
    g_target = {m_dwg.get(), true};
    const int redraws = m_host.viewCommands;
    m_undo.DropDown();
    Choose(m_undo, 1);
    EXPECT_EQ(Lines(), 0u);
    // Quiet: the steps ask the views for no redraw.
    EXPECT_EQ(m_host.viewCommands, redraws);
    // Outside the editor the same choice marks it.
    Steps(1, "Line");
    m_dwg->UndoOpen("Next");
    g_target = {m_dwg.get(), false};
    m_undo.DropDown();
    Choose(m_undo, 0);
    EXPECT_EQ(Lines(), 0u);
    EXPECT_GT(m_host.viewCommands, redraws);
}

} // namespace
