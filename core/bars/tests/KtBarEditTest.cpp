// The edit bar, the menu bar and the property bar over drawings of the
// core's services: the property bar's controls by the application flags,
// the fill controls of each fill method, a value chosen on the bar given to
// the selection in one undo step, refused layers, the edit bar's entity and
// its transparent-input pairs, and the "Edit Bar" caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/bars/CAD_PropBarApply.h"
#include "core/bars/CAD_PropBarCurrent.h"
#include "core/bars/KtBar_Edit.h"
#include "core/bars/KtBar_Menu.h"
#include "core/bars/KtBar_Property.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtCtl_EditClose.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtCtl.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtVar.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfTextCodec.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/entities/KtFakeControls.h"

namespace {

// The smallest 32-bit int, -2147483648, reached through an unsigned literal because 0x80000000
// does not fit in an int. The tests use it as a colour that has not been read yet, as the step id
// opened when no command runs, and as an index no table holds.
constexpr int kNoValue = int(0x80000000u);

// The application under which the bars run. It stays a KtApp in everything but two points: whether
// there is a landscape program is decided by lv, and posted commands are written down before they
// go on.
class BarsApp : public KtApp {
public:
    void SetAppFlags(uint32_t flags) { m_appFlags = flags; }
    // A landscape program while lv is set (only asked whether there is one).
    LvApp* GetLvApp() override { return lv; }
    // Records the id first and then lets the base class handle the command as usual, so a test can
    // check what was posted without changing what the post does.
    void PostCommand(int id, int code, int where) override
    {
        posted.push_back(id);
        KtApp::PostCommand(id, code, where);
    }
    // Null by default, so a test runs as a plain program unless it sets this. The landscape layer
    // test points it at a local char, which is enough for a null check and must not be
    // dereferenced.
    LvApp* lv = nullptr;
    std::vector<int> posted;
};

// The landscape program's answers: layer g_internalLayer is its own; the
// paint orders reset are counted.
int g_internalLayer = -1;
// The landscape hooks are plain function pointers with no context argument, so what they answer
// and count has to live in globals. These outlive a test, which is why the landscape test sets
// both before it installs the hooks.
int g_paintOrderResets = 0;
// The drawing is ignored and one index is compared, so exactly one layer at a time counts as the
// program's own.
bool IsInternalLayer(KtDwg*, int layer) { return layer == g_internalLayer; }
void ResetPaintOrder(KtDwg*) { ++g_paintOrderResets; }

// The window layer of a control: a window that is there (never used as
// one), shown and hidden as the bar says.
class FakeBody : public KtFakeCtlBody {
public:
    // The same 40 by 20 rectangle that the test controls give themselves in CalculateSize, so body
    // and control agree on their size.
    FakeBody() : KtFakeCtlBody(CRect(0, 0, 40, 20)) {}
    // Returns its own address because the callers need a window pointer that is not null. The cast
    // is there because the method is const while the result is a plain void pointer.
    void* Window() const override { return const_cast<FakeBody*>(this); }
};

// SetUp installs this as the body factory, so controls made afterwards carry a FakeBody. The
// static_cast from Body() to FakeBody in the fill tests and in ShownOn depends on that.
std::unique_ptr<KtCtlBody> MakeFakeBody(KtCtl&) { return std::make_unique<FakeBody>(); }

// A control of a kind, 40 pixels wide, made and initialised at once.
class TestCtl : public KtCtl {
public:
    // The created state is set by hand in the constructor because CreateControlWindow in the test
    // bars makes no window and just reports success.
    TestCtl(int id, int type) : KtCtl(id, type) { SetStateFlags(kCtlStateCreated, true); }
    bool Init() override { return true; }
    void CalculateSize() override { SetControlRect(CRect(0, 0, 40, 20), 0); }
};

// The table counterpart of TestCtl. It has to derive from KtCtlTable because the hidden layer test
// casts the layer control to that type and reads and sets its row.
class TestTable : public KtCtlTable {
public:
    explicit TestTable(int id) : KtCtlTable(id) { SetStateFlags(kCtlStateCreated, true); }
    bool Init() override { return true; }
    void CalculateSize() override { SetControlRect(CRect(0, 0, 40, 20), 0); }
};

// Two ids become command controls, the hatch scale becomes a data control, and any other id falls
// through to a table. The layer control 2676 therefore arrives as a KtCtlTable, which the hidden
// layer test needs for its cast.
KtCtl* MakeTestControl(int id)
{
    switch (id) {
    case kCtlPropLayerOptions:
    case kCtlPropNone: return new TestCtl(id, kCtlTypeCommand);
    case kCtlPropHatchScale: return new TestCtl(id, kCtlTypeData);
    default: return new TestTable(id);
    }
}

// The bar's window: there, docked at the top, never drawn.
class FakeWindow : public KtBarWindow {
public:
    // There is no toolkit window behind this bar window. HandledWindow further down overrides this
    // for the one test that goes through the control window maker.
    wxWindow* Handle() const override { return nullptr; }
    void SetText(const std::string&, bool) override {}
    bool IsShown() const override { return true; }
    bool HasDockBar() const override { return true; }
    bool IsFloating() const override { return false; }
    int DockBarId() const override { return kBarDockTop; }
    PfRect WindowRect() const override { return {0, 0, 600, 24}; }
    // Reports success with the origin at (0, 0), so no offset of a dock bar enters the positions.
    bool DockBarOrigin(int, PfPoint& origin) const override
    {
        origin = {};
        return true;
    }
    void ShowBar(bool, bool) override {}
    void FloatAt(PfPoint) override {}
    void DockAt(int, const PfRect&) override {}
    void SetCloseBox(bool) override {}
    void RaiseFloating() override {}
    void FrameChanged() override {}
    void Invalidate() override {}
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void ShowOutline(const PfRect&) override {}
    void HideOutline() override {}
    void DestroyBarWindow() override {}
};

// The windows made, which their parent would own; the fixture lets them go.
std::vector<std::unique_ptr<FakeWindow>> g_windows;

// The list keeps ownership and the bar gets a borrowed pointer. The bars must therefore be
// destroyed before g_windows is cleared, which is the order TearDown follows.
KtBarWindow* MakeFakeWindow(KtBar&, wxWindow*, uint32_t, int)
{
    g_windows.push_back(std::make_unique<FakeWindow>());
    return g_windows.back().get();
}

// The property bar with its surroundings replaced by plain members: a test sets flags and state,
// and reads in posted what would have gone to the main window.
class TestPropertyBar : public KtBar_Property {
public:
    uint32_t flags = 0;
    uint32_t state = 0;
    std::vector<int> posted;

protected:
    // Which controls the bar holds depends on these flags, so they have to be set between
    // construction and Create. MakePropertyBar does it in that order.
    uint32_t ApplicationFlags() const override { return flags; }
    uint32_t ApplicationState() const override { return state; }
    void PostToMainWindow(int command) override { posted.push_back(command); }
    KtCtl* MakeControl(int id) override { return MakeTestControl(id); }
    bool CreateControlWindow(KtCtl&, int) override { return true; }
    // Twelve controls of 40 pixels take 480, so the full set fits into the 900 pixels with room
    // for gaps.
    PfRect ClientRect() const override { return {0, 0, 900, 24}; }
    // A fixed 7 pixels per byte keeps the layout independent of installed fonts, so expected
    // positions can be worked out by hand.
    int MeasureBarText(const std::string& text) const override { return 7 * static_cast<int>(text.size()); }
};

class TestEditBar : public KtBar_Edit {
public:
    uint32_t programFlags = 0;
    // ClientRect reads this on each call, so a test can widen the bar after Create and the next
    // control set is laid out in the new width.
    int width = 300;
    std::vector<int> helped;
    bool help = false;
    uint32_t state = 0;

protected:
    KtCtl* MakeControl(int id) override { return new TestCtl(id, kCtlTypeData); }
    bool CreateControlWindow(KtCtl&, int) override { return true; }
    PfRect ClientRect() const override { return {0, 0, width, 24}; }
    int MeasureBarText(const std::string& text) const override { return 7 * static_cast<int>(text.size()); }
    uint32_t ProgramFlags() const override { return programFlags; }
    uint32_t AppState() const override { return state; }
    bool HelpMode() const override { return help; }
    // Help requests are collected by control id instead of opening anything, so a test can tell
    // which control a help click hit.
    void ShowHelp(int id) override { helped.push_back(id); }
};

class TestMenuBar : public KtBar_Menu {
public:
    std::vector<int> ran;
    // Puts the bar on the left before Create, so that finding it at the top afterwards shows that
    // Create moved it there.
    void ParkLeft() { SetDockBarId(kBarDockLeft); }

protected:
    int TextWidth(const std::string& text) const override { return 7 * static_cast<int>(text.size()); }
    void RunCommand(int command) override { ran.push_back(command); }
    // With SizingFrameWidth this gives the bar's length in the layout check: 600 less 4 is 596.
    int FrameWidth() const override { return 600; }
    int SizingFrameWidth() const override { return 4; }
};

// A drawing that records the undo steps opened by command id.
class StepDwg : public KtDwg {
public:
    using KtDwg::UndoOpen;
    // Notes the id and then opens the step for real, so undo still works in the tests that count
    // steps. The using declaration above is needed because this override would otherwise hide the
    // base class's other UndoOpen overloads.
    int UndoOpen(int commandId) override
    {
        steps.push_back(commandId);
        return KtDwg::UndoOpen(commandId);
    }
    std::vector<int> steps;
};

// A command that is nothing but an id and a count of End calls. The id matters because an apply
// operation opens a step for the running command again after its own.
class IdCommand : public KtCmd {
public:
    explicit IdCommand(int id) { SetCommandID(id); }
    // Counts and does nothing else, so a command living on a test's stack can be ended without
    // consequences.
    void End(unsigned, long) override { ++ended; }
    int ended = 0;
};

class ActiveCommandHost : public KtCmdHost {
public:
    KtCmd* ActiveCommand() override { return command; }
    // Null means that no command is running, which is the state each test starts in.
    KtCmd* command = nullptr;
};

// Builds a complete small program around the bars: application, services, one active drawing and a
// command host. Several of these are process-wide settings, so each setter's former value is kept
// in a member ending in Before and put back in TearDown.
class KtBarEditTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        // The former application is saved and cleared before BarsApp is constructed, and the new
        // one is installed once it exists.
        m_commandsBefore = KtSetAppCommands(nullptr);
        m_barsApp = std::make_unique<BarsApp>();
        KtSetAppCommands(m_barsApp.get());
        KtInstallServices();
        // The window maker and the body factory must be in place before a test creates its first
        // bar, since they are what supplies the bar's window and the bodies of its controls.
        m_makerBefore = KtSetBarWindowMaker(&MakeFakeWindow);
        m_bodyBefore = KtCtlSetBodyFactory(&MakeFakeBody);
        m_dwg = std::make_unique<StepDwg>();
        m_dwg->Create();
        // The bars look up the active drawing rather than being handed one, so the new drawing has
        // to be made active here.
        KtTblDrawing::SetActive(m_dwg.get());
        ASSERT_TRUE(m_barsApp->GetBars());
        m_hostBefore = KtSetCmdHost(&m_host);
    }
    // Takes things down from the top. Bars go before the windows they point to, the active drawing
    // is cleared before the drawing is destroyed, and services and application go last among the
    // objects. Changing the order would leave pointers to destroyed objects in use.
    void TearDown() override
    {
        m_property.reset();
        m_edit.reset();
        m_menu.reset();
        g_windows.clear();
        KtSetCmdHost(m_hostBefore);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtCtlSetBodyFactory(m_bodyBefore);
        KtSetBarWindowMaker(m_makerBefore);
        KtRemoveServices();
        m_barsApp.reset();
        KtSetAppCommands(m_commandsBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtUtilTest::TearDown();
    }
    // The new bar is constructed before the assignment destroys an old one, so for a moment both
    // would exist. A test that wants a second bar resets m_property first. EXPECT is used because
    // gtest's ASSERT macros need a function returning void.
    TestPropertyBar& MakePropertyBar(uint32_t flags)
    {
        m_property = std::make_unique<TestPropertyBar>();
        m_property->flags = flags;
        EXPECT_EQ(m_property->Create(nullptr, 0x34, 0xF000), 1);
        return *m_property;
    }
    TestEditBar& MakeEditBar()
    {
        m_edit = std::make_unique<TestEditBar>();
        EXPECT_EQ(m_edit->Create(nullptr, 0x34, 0xF000), 1);
        return *m_edit;
    }
    // Adds a horizontal line from x 0 to 10 at height y. By default the add leaves no undo record,
    // so a later Undo reaches the change under test and not the line itself. Passing 0 makes the
    // add undoable, for the tests in which the line has to disappear.
    KtDbEntity* AddLine(double y, uint32_t flags = KtDbEntity::kAddNoUndo)
    {
        auto* line = new KtDbLine(KtGePoint3d(0, y, 0), KtGePoint3d(10, y, 0));
        line->AddToDwg(m_dwg->EntityHost(), nullptr, flags);
        return line;
    }
    void Select(const std::vector<KtDbEntity*>& entities) { KtDwgGetSets(m_dwg.get())->MakeEntityListCurrent(entities); }
    // Reads the colour through the pen handle, as an entity stores a pen and not a colour. The
    // start value kNoValue keeps a failed lookup from looking like a real colour.
    int ColourOf(KtDbEntity* e)
    {
        int32_t colour = kNoValue;
        EXPECT_TRUE(m_dwg->EntityHost()->GetActuals(e->Pen(), &colour, nullptr, nullptr));
        return colour;
    }
    KtVar& Var() { return m_dwg->Variables(); }
    // The downcast holds because SetUp creates the drawing as a StepDwg, although the member is
    // declared as KtDwg.
    std::vector<int>& Steps() { return static_cast<StepDwg&>(*m_dwg).steps; }
    KtTbl_LAYER* Layers() { return dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr()); }

    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    std::unique_ptr<BarsApp> m_barsApp;
    KtBarWindowMaker m_makerBefore = nullptr;
    KtCtlBodyFactory m_bodyBefore = nullptr;
    std::unique_ptr<KtDwg> m_dwg;
    ActiveCommandHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
    std::unique_ptr<TestPropertyBar> m_property;
    std::unique_ptr<TestEditBar> m_edit;
    std::unique_ptr<TestMenuBar> m_menu;
};

// The ids of the bar's controls in bar order.
std::vector<int> IdsOn(const KtBar_Control& bar)
{
    std::vector<int> ids;
    // An empty slot is listed as 0 instead of being skipped, so positions in the result match
    // positions on the bar.
    for (int i = 0; i < bar.GetControlCount(); ++i)
        ids.push_back(bar.GetControl(i) ? bar.GetControl(i)->GetControlID() : 0);
    return ids;
}

// ---- The property bar's controls -------------------------------------------------------

TEST_F(KtBarEditTest, ThePropertyBarHoldsTheTwelveControlsInTableOrderWithTheirLayouts)
{
    // Flags of 0 leave no control out, so this is the full set that the next two tests reduce.
    TestPropertyBar& bar = MakePropertyBar(0);
    const std::vector<int> order = {2968, 2676, 2674, 2679, 2680, 2677, 3021, 2678, 2675, 3274, 2859, 2861};
    EXPECT_EQ(IdsOn(bar), order);
    // The layout bits the table gives each control.
    const std::vector<uint32_t> layouts = {0, 0, 0x80, 0x8000, 0x8000, 0x80, 0x40, 0x40, 0x40, 0, 0x40, 0};
    // The mask 0x80C0 is 0x8000, 0x80 and 0x40 together. Other style bits, which a control may
    // carry for its own reasons, do not disturb the comparison.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(bar.GetControl(static_cast<int>(i))->GetStyleWord() & 0x80C0, layouts[i]) << order[i];
    // Looks each control up by id instead of by position. Both ways must agree, since the fill and
    // layer code find their controls through the remembered index.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(bar.RememberedIndex(order[i]), static_cast<int>(i)) << order[i];
    EXPECT_EQ(KtBar_Property::Global(), &bar);
    EXPECT_EQ(bar.GetBarIndex(), 3);
    EXPECT_EQ(bar.GetDockStyle(), 0xA000u) << "the property bar docks only at the top or the bottom";
}

TEST_F(KtBarEditTest, WithoutPenControlsOnlyTheTwoLayerControlsAndWithoutLayersTooNone)
{
    // 0x400000 takes the ten controls after the layer pair away. With 0x200000 added below, the
    // layer pair goes too and the bar is empty.
    TestPropertyBar& bar = MakePropertyBar(0x400000);
    EXPECT_EQ(IdsOn(bar), (std::vector<int>{2968, 2676}));
    // Asking for a control that was left out is legal: the index lookup answers kBarNoControl and
    // the pointer lookup answers null, so callers have to check.
    EXPECT_EQ(bar.RememberedIndex(2674), kBarNoControl);
    EXPECT_EQ(bar.RememberedControl(2859), nullptr);
    // Destroying the bar must clear the global pointer. The reset also makes sure that the second
    // bar is not constructed while the first still exists.
    m_property.reset();
    EXPECT_EQ(KtBar_Property::Global(), nullptr);
    TestPropertyBar& empty = MakePropertyBar(0x400000 | 0x200000);
    EXPECT_EQ(empty.GetControlCount(), 0);
    EXPECT_EQ(empty.RememberedIndex(2968), kBarNoControl);
}

TEST_F(KtBarEditTest, WithoutTheLayerControlsTheColourControlHasNoGapAndFlag800StartsHidden)
{
    TestPropertyBar& bar = MakePropertyBar(0x200000 | 0x800);
    // Twelve less the two layer controls. The colour control 2674 is now first, and the 0x80 bit
    // it has at position 2 of the full bar is dropped because nothing stands before it.
    ASSERT_EQ(bar.GetControlCount(), 10);
    EXPECT_EQ(bar.GetControl(0)->GetControlID(), 2674);
    EXPECT_EQ(bar.GetControl(0)->GetStyleWord() & 0x80, 0u);
    EXPECT_FALSE(bar.IsVisible());
}

// ---- The fill controls ------------------------------------------------------------------

struct FillCase {
    // The method as sent to the bar, including values outside the valid range.
    int method;
    std::vector<int> shown;
    int applied; // the method the selected entity takes
};

// The cases run one after another on the same bar and line, so each one also checks that the
// controls of the case before it are hidden again. Method 3 after method 2, for example, must take
// both 2675 and 2859 away.
TEST_F(KtBarEditTest, EachFillMethodShowsItsControlsAndTheEntitiesTakeTheMethod)
{
    TestPropertyBar& bar = MakePropertyBar(0);
    const int six[] = {3021, 2678, 2675, 2859, 3274, 2861};
    // The drawing and the entity can end up with different methods. Method 4 is kept by the
    // drawing as 4 while the line takes 0. Methods 7 and -1 are out of range, count as none for
    // both, and show control 3021 like method 0.
    const FillCase cases[] = {
        {0, {3021}, 0},
        {1, {2678}, 1},
        {2, {2675, 2859}, 2},
        {3, {}, 3},
        {4, {}, 0},
        {5, {}, 5},
        {6, {3274, 2861}, 6},
        {7, {3021}, 0},
        {-1, {3021}, 0},
    };
    KtDbEntity* line = AddLine(1);
    Select({line});
    for (const FillCase& c : cases) {
        EXPECT_TRUE(bar.OnValueCommand(441, c.method)) << c.method;
        for (int id : six) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
            KtCtl* control = bar.RememberedControl(id);
            ASSERT_TRUE(control);
            // The control's own visible flag and the shown state of its body are checked
            // separately, because a control could be marked visible while its window stayed
            // hidden.
            EXPECT_EQ(control->IsVisible() != 0, expected) << "method " << c.method << " control " << id;
            EXPECT_EQ(static_cast<FakeBody*>(control->Body())->shown, expected) << c.method << " " << id;
        }
        EXPECT_EQ(line->Property().PatternMethod(), c.applied) << c.method;
        // Outside none to gradient the drawing keeps no method of its own.
        EXPECT_EQ(Var().PatternMethod, c.method >= 0 && c.method <= 6 ? c.method : 0) << c.method;
    }
}

// The controls of the bar whose windows are shown.
std::vector<int> ShownOn(const KtBar_Control& bar)
{
    std::vector<int> ids;
    // Reads the body's state and not the control's visible flag, so the result is what would be
    // seen on screen. The cast relies on the body factory from SetUp.
    for (int i = 0; i < bar.GetControlCount(); ++i)
        if (KtCtl* c = bar.GetControl(i); c && static_cast<FakeBody*>(c->Body())->shown)
            ids.push_back(c->GetControlID());
    return ids;
}

TEST_F(KtBarEditTest, ASizedPropertyBarShowsItsControlsWithTheDrawingsFillAndNoneWithoutADrawing)
{
    TestPropertyBar& bar = MakePropertyBar(0);
    // The method is written straight into the drawing's variables, without a command, so the bar
    // has to pick it up from there when it is sized.
    Var().PatternMethod = 2;
    // Starting from a bar with nothing shown means that any control seen later was shown by
    // OnSize.
    bar.ShowHideAllControls(false);
    ASSERT_TRUE(ShownOn(bar).empty());
    // While the user sizes the main frame nothing is shown yet.
    bar.state = kAppStateSizing;
    bar.OnSize(false);
    EXPECT_TRUE(ShownOn(bar).empty());
    // Sized: the layer and pen controls, the pattern and the hatch pair.
    bar.state = 0;
    // The argument says whether the bar is minimized. A minimized size shows nothing even though
    // the frame is no longer being sized.
    bar.OnSize(true);
    EXPECT_TRUE(ShownOn(bar).empty()) << "minimized";
    bar.OnSize(false);
    // Six controls that do not depend on the fill method, then 2675 and 2859, which are the pair
    // for method 2.
    EXPECT_EQ(ShownOn(bar), (std::vector<int>{2968, 2676, 2674, 2679, 2680, 2677, 2675, 2859}));
    // Without a drawing every control goes, whatever the state.
    KtTblDrawing::SetActive(nullptr);
    bar.state = kAppStateSizing;
    bar.OnSize(false);
    EXPECT_TRUE(ShownOn(bar).empty());
    bar.UpdateDrawing(nullptr);
    EXPECT_TRUE(ShownOn(bar).empty());
}

// ---- Commands of the bar ----------------------------------------------------------------

TEST_F(KtBarEditTest, ByLayerAndBySymbolReachThePenColourWithTheirSign)
{
    TestPropertyBar& bar = MakePropertyBar(0);
    KtDbEntity* line = AddLine(1);
    Select({line});
    // Negative values are legal colours here, so the value has to travel as a signed number all
    // the way to the drawing's variable.
    EXPECT_TRUE(bar.OnValueCommand(438, -2));
    EXPECT_EQ(Var().PenColor, -2);
    // The old form: the value in the high word, its sign kept.
    EXPECT_TRUE(bar.OnCommand(438u | (0xFFFFu << 16), 0));
    EXPECT_EQ(Var().PenColor, -1);
    EXPECT_TRUE(bar.OnValueCommand(438, 6));
    EXPECT_EQ(Var().PenColor, 6);
    EXPECT_EQ(ColourOf(line), 6);
}

TEST_F(KtBarEditTest, TheSheetCommandsGoToTheMainWindowAndForeignIdsToTheControlBar)
{
    TestPropertyBar& bar = MakePropertyBar(0);
    // These three ids are handled by passing them on, so the call returns true and the id appears
    // in posted in the order sent.
    EXPECT_TRUE(bar.OnValueCommand(215, 0));
    EXPECT_TRUE(bar.OnValueCommand(353, 0));
    EXPECT_TRUE(bar.OnValueCommand(355, 0));
    EXPECT_EQ(bar.posted, (std::vector<int>{215, 353, 355}));
    // 438 with bit 0x1000 added is 4534. It must not be taken for the pen colour command, so the
    // id is compared whole and not masked.
    EXPECT_FALSE(bar.OnValueCommand(438 | 0x1000, 5));
    EXPECT_FALSE(bar.OnValueCommand(999, 5));
    for (int id : {0, -1, 0x7FFFFFFF})
        EXPECT_FALSE(bar.OnValueCommand(id, 5)) << id;
    // The refused calls above all carried the value 5, so finding anything but 5 here shows that
    // none of them reached the pen colour.
    EXPECT_NE(Var().PenColor, 5);
    // Without a drawing nothing is the property bar's.
    KtTblDrawing::SetActive(nullptr);
    EXPECT_FALSE(bar.OnValueCommand(438, 5));
    EXPECT_EQ(bar.posted.size(), 3u);
}

TEST_F(KtBarEditTest, EnablingAllControlsLeavesTheNoneControlDisabled)
{
    // Everything is disabled first, so the second half shows which controls the enabling call
    // really turned on: each one except 3021, which stands for no fill and has nothing to operate.
    TestPropertyBar& bar = MakePropertyBar(0);
    bar.EnableAllControls(false);
    for (int i = 0; i < bar.GetControlCount(); ++i)
        EXPECT_FALSE(bar.GetControl(i)->IsEnabled());
    bar.EnableAllControls(true);
    for (int i = 0; i < bar.GetControlCount(); ++i)
        EXPECT_EQ(bar.GetControl(i)->IsEnabled(), bar.GetControl(i)->GetControlID() != 3021)
            << bar.GetControl(i)->GetControlID();
}

// ---- The apply operations -------------------------------------------------------------

TEST_F(KtBarEditTest, EachApplyIsOneUndoStep)
{
    MakePropertyBar(0);
    KtDbEntity* a = AddLine(1);
    KtDbEntity* b = AddLine(2);
    const int before = ColourOf(a);
    // If the line already had colour 6, the checks below would pass without the apply doing
    // anything.
    ASSERT_NE(before, 6);
    Select({a, b});
    CAD_PropBarApplyPenColor(m_dwg.get(), 6);
    EXPECT_EQ(ColourOf(a), 6);
    EXPECT_EQ(ColourOf(b), 6);
    // A single Undo has to restore both lines. Two steps, one for each entity, would leave one of
    // them in colour 6.
    m_dwg->Undo(true);
    EXPECT_EQ(ColourOf(a), before);
    EXPECT_EQ(ColourOf(b), before);

    // Choosing a hatch also switches the fill method: the entity and the drawing both go to method
    // 2 with index 4. The undo then has to take the method back along with the index.
    CAD_PropBarApplyHatch(m_dwg.get(), 4);
    EXPECT_EQ(a->Property().PatternMethod(), 2);
    EXPECT_EQ(a->Property().PatternIndex(), 4);
    EXPECT_EQ(Var().PatternMethod, 2);
    EXPECT_EQ(Var().HatchStyle, 4);
    m_dwg->Undo(true);
    EXPECT_EQ(a->Property().PatternMethod(), 0);
}

// One row per apply operation: its command, the value, the current value
// it sets and the fill method the drawing and the entity take (-1: the
// fill stays none).
struct ApplyRow {
    void (*apply)(KtDwg*, int);
    int command;
    int value;
    // A pointer to a member of KtVar, so one loop can check a different variable for each row
    // through Var().*row.current.
    int KtVar::*current;
    int method;
};

TEST_F(KtBarEditTest, EveryApplyRowSetsItsCurrentValueGivesTheSelectionTheValueInItsOwnStep)
{
    MakePropertyBar(0);
    KtDbEntity* line = AddLine(1);
    Select({line});
    // A running command is needed to see that the apply opens a step for it again. Its id 500
    // differs from the row commands, so the two steps cannot be confused.
    IdCommand running(500);
    m_host.command = &running;
    const ApplyRow rows[] = {
        {&CAD_PropBarApplyPenColor, 438, 6, &KtVar::PenColor, -1},
        {&CAD_PropBarApplyPenWidth, 439, 2, &KtVar::PenWidth, -1},
        {&CAD_PropBarApplyPenStyle, 440, 1, &KtVar::PenStyle, -1},
        {&CAD_PropBarApplyFillColor, 443, 3, &KtVar::FillColor, 1},
        {&CAD_PropBarApplyHatch, 442, 4, &KtVar::HatchStyle, 2},
        {&CAD_PropBarApplyGradient, 354, 5, &KtVar::FillGradient, 6},
        {&CAD_PropBarApplyBitmap, 452, 1, &KtVar::FillBitmap, 5},
    };
    for (const ApplyRow& row : rows) {
        // The pen values before the apply serve twice: as the expectation for the attributes the
        // row must not touch, and as the state the undo has to restore.
        int32_t colour = 0, width = 0, style = 0;
        ASSERT_TRUE(m_dwg->EntityHost()->GetActuals(line->Pen(), &colour, &width, &style));
        ASSERT_NE(Var().*row.current, row.value) << row.command;
        // Cleared just before the apply, so the list holds the steps of this row and not those of
        // the row before.
        Steps().clear();
        row.apply(m_dwg.get(), row.value);
        EXPECT_EQ(Var().*row.current, row.value) << row.command;
        // Its own step, then the running command's again.
        EXPECT_EQ(Steps(), (std::vector<int>{row.command, 500})) << row.command;
        int32_t c = 0, w = 0, st = 0;
        ASSERT_TRUE(m_dwg->EntityHost()->GetActuals(line->Pen(), &c, &w, &st));
        // One pen attribute at most may change. For command 439 with value 2 the width becomes 2
        // while colour and style keep their old values; for the fill commands all three stay.
        const int32_t expected[] = {row.command == 438 ? row.value : colour,
            row.command == 439 ? row.value : width, row.command == 440 ? row.value : style};
        EXPECT_EQ(c, expected[0]) << row.command;
        EXPECT_EQ(w, expected[1]) << row.command;
        EXPECT_EQ(st, expected[2]) << row.command;
        // Rows with method -1 are the pen rows. For the fill rows the value is also the entity's
        // pattern index, whether it names a colour, a hatch, a gradient or a bitmap.
        if (row.method >= 0) {
            EXPECT_EQ(Var().PatternMethod, row.method) << row.command;
            EXPECT_EQ(line->Property().PatternMethod(), row.method) << row.command;
            EXPECT_EQ(line->Property().PatternIndex(), row.value) << row.command;
        }
        // One undo takes the entity's change back.
        m_dwg->Undo(true);
        // Two steps were opened, but the one for command 500 is still empty, so a single Undo
        // already reaches the row's change. The line is then as it was before, which lets the next
        // row start from the same state.
        int32_t c2 = 0, w2 = 0, st2 = 0;
        ASSERT_TRUE(m_dwg->EntityHost()->GetActuals(line->Pen(), &c2, &w2, &st2));
        EXPECT_EQ(c2, colour) << row.command;
        EXPECT_EQ(w2, width) << row.command;
        EXPECT_EQ(st2, style) << row.command;
        EXPECT_EQ(line->Property().PatternMethod(), 0) << row.command;
    }
    // The fill method's step; without a running command the step after it
    // is "no command".
    m_host.command = nullptr;
    // Var().PatternMethod is not set back between rows, so this part looks at the steps and at the
    // line. With no command running, the second step is opened under kNoValue.
    Steps().clear();
    CAD_PropBarApplyFillMethod(m_dwg.get(), 1);
    EXPECT_EQ(Steps(), (std::vector<int>{441, kNoValue}));
    EXPECT_EQ(line->Property().PatternMethod(), 1);
}

TEST_F(KtBarEditTest, RowsOutsideTheTablesChangeNoEntity)
{
    MakePropertyBar(0);
    KtDbEntity* line = AddLine(1);
    const int colour = ColourOf(line);
    // The pen handle is compared as well as the colour, since a change of width or style would
    // give the line another pen while its colour stayed the same.
    const int32_t pen = line->Pen();
    Select({line});
    // Pen colours -1 and -2 are legal, so -3 is the first negative value outside the range. The
    // other two are the largest and the smallest int, where careless index arithmetic would
    // overflow.
    for (int bad : {-3, 0x7FFFFFFF, kNoValue}) {
        CAD_PropBarApplyPenColor(m_dwg.get(), bad);
        CAD_PropBarApplyPenWidth(m_dwg.get(), bad);
        CAD_PropBarApplyPenStyle(m_dwg.get(), bad);
        CAD_PropBarApplyHatch(m_dwg.get(), bad);
        CAD_PropBarApplyGradient(m_dwg.get(), bad);
        EXPECT_EQ(ColourOf(line), colour) << bad;
        EXPECT_EQ(line->Pen(), pen) << bad;
    }
}

TEST_F(KtBarEditTest, AHiddenLayerIsRefusedWithItsNameAndTheBarShowsTheCurrentLayer)
{
    TestPropertyBar& bar = MakePropertyBar(0);
    KtTbl_LAYER* layers = Layers();
    ASSERT_TRUE(layers);
    const int current = m_dwg->CurrentLayer();
    // AddLAY returns the index of the new layer. The layer control's rows hold handles instead,
    // which is why FindHandle is used wherever the control is set or compared.
    const int hidden = layers->AddLAY("Hidden Beds", "", KtLayer::kMasked, 0, 0, 0, 0);
    ASSERT_NE(hidden, current);
    KtDbEntity* line = AddLine(1);
    Select({line});
    auto* layerControl = dynamic_cast<KtCtlTable*>(bar.RememberedControl(2676));
    ASSERT_TRUE(layerControl);
    // Puts the control on the hidden layer, as if the user had just picked it. The last check can
    // then tell that the refusal moved it back to the current layer.
    layerControl->SetRow(layers->FindHandle(hidden));
    CAD_PropBarApplyLayer(m_dwg.get(), hidden);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't select 'Hidden Beds' because it is a hidden layer");
    // A refusal has to leave three things alone: the entity's layer, the drawing's current layer
    // and, after the correction, the row shown on the bar.
    EXPECT_EQ(line->Layer(), current);
    EXPECT_EQ(m_dwg->CurrentLayer(), current);
    EXPECT_EQ(layerControl->GetRow(), layers->FindHandle(current));
}

TEST_F(KtBarEditTest, ALockedLayerIsRefusedAndAPlainLayerBecomesExactlyCurrent)
{
    MakePropertyBar(0);
    KtTbl_LAYER* layers = Layers();
    const int locked = layers->AddLAY("Old Fence", "", KtLayer::kBackground, 0, 0, 0, 0);
    // The cast is needed because AddLAY takes an eLayerState, while the kFurther flag is given as
    // a plain value.
    const int plain = layers->AddLAY("Beds", "", static_cast<KtLayer::eLayerState>(KtLayer::kFurther), 0, 0, 0, 0);
    KtDbEntity* line = AddLine(1);
    Select({line});
    CAD_PropBarApplyLayer(m_dwg.get(), locked);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't select 'Old Fence' because it is a locked layer");
    CAD_PropBarApplyLayer(m_dwg.get(), plain);
    // The count is still 1, so the plain layer was taken without a second message.
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(line->Layer(), plain);
    EXPECT_EQ(m_dwg->CurrentLayer(), plain);
    KtLayer record;
    ASSERT_TRUE(layers->GetLayer(plain, record));
    // The comparison is for equality and not for a bit, so the state the layer was created with
    // must be gone and 0x80 alone remain.
    EXPECT_EQ(record.state, 0x80u);
    m_dwg->Undo(true);
    EXPECT_NE(line->Layer(), plain) << "one undo takes the layer change back";
}

TEST_F(KtBarEditTest, ALandscapeProgramsOwnLayerIsRefusedAndAHiddenLayerTakenWithoutProtectionResetsThePaintOrder)
{
    MakePropertyBar(0);
    KtTbl_LAYER* layers = Layers();
    const int current = m_dwg->CurrentLayer();
    const int own = layers->AddLAY("Plant Labels", "", static_cast<KtLayer::eLayerState>(KtLayer::kFurther), 0, 0, 0, 0);
    const int hidden = layers->AddLAY("Old Beds", "", KtLayer::kMasked, 0, 0, 0, 0);
    KtDbEntity* line = AddLine(1);
    const int layerBefore = line->Layer();
    Select({line});
    char landscape = 0;
    // The address of a char gives a pointer that is not null and makes the program count as a
    // landscape one. It points to no LvApp and serves for the null check alone.
    m_barsApp->lv = reinterpret_cast<LvApp*>(&landscape);
    g_internalLayer = own;
    g_paintOrderResets = 0;
    // The former hooks come back as the return value and are put back at the end, as they apply to
    // the whole process and not to this fixture.
    const KtPropBarLandscapeLayers before = KtPropBarSetLandscapeLayers({&IsInternalLayer, &ResetPaintOrder});
    // The program's own layer is refused with or without the protection,
    // with the locked layer's message.
    for (bool protect : {true, false}) {
        KtIni::SetBool(kProtectLayerChanges, protect);
        // Emptied on each pass, so that exactly one message is expected for each setting of the
        // protection.
        m_out.boxes.clear();
        CAD_PropBarApplyLayer(m_dwg.get(), own);
        ASSERT_EQ(m_out.boxes.size(), 1u) << protect;
        EXPECT_EQ(m_out.boxes[0].text, "Can't select 'Plant Labels' because it is a locked layer");
        EXPECT_EQ(line->Layer(), layerBefore);
        EXPECT_EQ(m_dwg->CurrentLayer(), current);
    }
    // Without the protection a hidden layer is taken: exactly current, the
    // paint order reset and the views redrawn by command 328.
    m_out.boxes.clear();
    // Commands posted earlier in the test are dropped, so the list below holds what this one apply
    // posted.
    m_barsApp->posted.clear();
    CAD_PropBarApplyLayer(m_dwg.get(), hidden);
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(line->Layer(), hidden);
    EXPECT_EQ(m_dwg->CurrentLayer(), hidden);
    KtLayer record;
    ASSERT_TRUE(layers->GetLayer(hidden, record));
    // The masked state is replaced and not added to: a layer that becomes current is exactly 0x80,
    // so it is no longer hidden.
    EXPECT_EQ(record.state, 0x80u);
    EXPECT_EQ(g_paintOrderResets, 1);
    EXPECT_EQ(m_barsApp->posted, (std::vector<int>{328}));
    // The setting was left false by the loop. It is switched on again so that later tests find
    // layer changes protected.
    KtIni::SetBool(kProtectLayerChanges, true);
    KtPropBarSetLandscapeLayers(before);
    m_barsApp->lv = nullptr;
}

TEST_F(KtBarEditTest, ALayerThatIsNoLayerChangesNothing)
{
    MakePropertyBar(0);
    KtDbEntity* line = AddLine(1);
    const int layer = line->Layer();
    const int current = m_dwg->CurrentLayer();
    Select({line});
    // One index beyond the table, one small negative and both ends of the int range. Unlike a
    // hidden or locked layer, an index without a layer is dropped silently, because there is no
    // name to put in a message.
    for (int bad : {12345, -3, kNoValue, 0x7FFFFFFF})
        CAD_PropBarApplyLayer(m_dwg.get(), bad);
    EXPECT_EQ(line->Layer(), layer);
    EXPECT_EQ(m_dwg->CurrentLayer(), current);
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtBarEditTest, LayerNamesInMessagesAreValidTextAndCut)
{
    EXPECT_EQ(KtPropBarShownLayerName("Beds"), "Beds");
    // The literal is split after \xfe because a hex escape takes in as many hex digits as follow,
    // and the d of "ds" is one. Each of the two invalid bytes becomes its own replacement
    // character, written as EF BF BD.
    const std::string broken = KtPropBarShownLayerName("Be\xff\xfe" "ds");
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(broken));
    EXPECT_EQ(broken, "Be\xEF\xBF\xBD\xEF\xBF\xBD" "ds");
    const std::string longName = KtPropBarShownLayerName(std::string(10000, 'x'));
    // Names are cut to 255 characters and three dots are added, so the shown text is at most 258
    // characters long.
    EXPECT_EQ(longName, std::string(255, 'x') + "...");
    // A cut never splits a character.
    std::string wide;
    // 300 characters of two bytes each make 600 bytes. The expected count of 258 is 255 characters
    // and three dots, so the limit counts characters; a limit of 255 bytes would stop in the
    // middle of one.
    for (int i = 0; i < 300; ++i)
        wide += "\xC3\xA4"; // a-umlaut
    const std::string cut = KtPropBarShownLayerName(wide);
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(cut));
    EXPECT_EQ(PfTextCodec::CodePointCount(cut), 258u);
}

TEST_F(KtBarEditTest, AHatchScaleWithoutSelectionInDirectSelectionChangesNothing)
{
    MakePropertyBar(0);
    MakeEditBar();
    KtDbEntity* line = AddLine(1);
    // A known scale set directly on the line, so that any change by the apply can be seen.
    line->SetHatchScale(3);
    IdCommand select(101);
    m_host.command = &select;
    CAD_PropBarApplyNumber(m_dwg.get(), 706, 8);
    EXPECT_DOUBLE_EQ(line->Property().HatchScale(), 3);
    // With the line selected it takes the scale; a number that is none,
    // and another command, change nothing.
    Select({line});
    CAD_PropBarApplyNumber(m_dwg.get(), 706, 8);
    EXPECT_DOUBLE_EQ(line->Property().HatchScale(), 8);
    // NaN is a double but no usable scale, and 707 is a command this function does not handle.
    // Either would change the 8 if it were let through.
    CAD_PropBarApplyNumber(m_dwg.get(), 706, std::nan(""));
    CAD_PropBarApplyNumber(m_dwg.get(), 707, 9);
    EXPECT_DOUBLE_EQ(line->Property().HatchScale(), 8);
    CAD_PropBarApplyNumber(m_dwg.get(), 939, 5);
    EXPECT_EQ(line->Property().GradientType(), 5);
    // 1e308 is finite but far outside the range of an int, and converting it in C++ is undefined.
    // The value has to be rejected before the conversion, so the gradient type stays 5.
    CAD_PropBarApplyNumber(m_dwg.get(), 939, 1e308);
    EXPECT_EQ(line->Property().GradientType(), 5);
}

// ---- The edit bar ---------------------------------------------------------------------

TEST_F(KtBarEditTest, TheApplicationsBarFactoryMakesThePropertyEditAndMenuBarsOfIdsThreeFourAndFive)
{
    // The factory returns a plain pointer and the caller takes the bar over, so each one goes into
    // a unique_ptr at once.
    std::unique_ptr<KtBar> property(m_barsApp->GetBarObject(3, nullptr));
    std::unique_ptr<KtBar> edit(m_barsApp->GetBarObject(4, nullptr));
    std::unique_ptr<KtBar> menu(m_barsApp->GetBarObject(5, nullptr));
    ASSERT_TRUE(dynamic_cast<KtBar_Property*>(property.get()));
    ASSERT_TRUE(dynamic_cast<KtBar_Edit*>(edit.get()));
    ASSERT_TRUE(dynamic_cast<KtBar_Menu*>(menu.get()));
    EXPECT_STREQ(property->GetSection(), "Property");
    EXPECT_STREQ(edit->GetSection(), "Edit");
    EXPECT_STREQ(menu->GetSection(), "Menu");
    EXPECT_EQ(property->GetBarIndex(), 3);
    EXPECT_EQ(edit->GetBarIndex(), 4);
    EXPECT_EQ(menu->GetBarIndex(), 5);
    EXPECT_EQ(property->GetName(), "Property") << "the core's string 9394";
    EXPECT_EQ(edit->GetName(), "Edit") << "string 9395";
    EXPECT_EQ(menu->GetName(), "User Menu (No IDS yet)");
}

TEST_F(KtBarEditTest, TheEditBarSitsInSlotFourDocksTopOrBottomAndIsTheProgramsEditBar)
{
    TestEditBar& bar = MakeEditBar();
    EXPECT_EQ(bar.GetBarIndex(), 4);
    EXPECT_EQ(bar.GetDockStyle(), 0xA000u);
    EXPECT_TRUE(bar.IsEditBar());
    // The bar makes itself known as the edit bar when it is created, and resetting it must
    // withdraw it again, so that KtEditBarFace answers null and not a destroyed bar.
    EXPECT_EQ(KtGetBars()->GetEditBar(), &bar);
    EXPECT_EQ(KtGetBars()->GetContentBar(), nullptr);
    EXPECT_EQ(KtEditBarFace(), &bar);
    m_edit.reset();
    EXPECT_EQ(KtEditBarFace(), nullptr);
}

TEST_F(KtBarEditTest, SetEntityEnablesTheEntityControlsOnly)
{
    TestEditBar& bar = MakeEditBar();
    ASSERT_TRUE(bar.BeginControlSet(500));
    // Flag 0x2 marks a control that works on the entity and is disabled while there is none.
    // Adding 0x40 exempts it, so control 2 starts enabled like control 3, which has neither flag.
    bar.AddControl(1, 0x2, false);
    bar.AddControl(2, 0x2 | 0x40, false);
    bar.AddControl(3, 0, false);
    bar.AddControl(4, 0x2, false);
    ASSERT_TRUE(bar.EndControlSet());
    ASSERT_EQ(bar.GetControlCount(), 4);
    EXPECT_FALSE(bar.GetControl(0)->IsEnabled());
    EXPECT_TRUE(bar.GetControl(1)->IsEnabled());
    EXPECT_TRUE(bar.GetControl(2)->IsEnabled());
    EXPECT_FALSE(bar.GetControl(3)->IsEnabled());
    KtDbEntity* line = AddLine(1);
    bar.SetEntity(line);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(bar.GetControl(i)->IsEnabled()) << i;
    EXPECT_EQ(bar.GetEntity(), line);
    bar.SetEntity(nullptr);
    EXPECT_FALSE(bar.GetControl(0)->IsEnabled());
    EXPECT_FALSE(bar.GetControl(3)->IsEnabled());
    // A new set starts without an entity.
    bar.SetEntity(line);
    // Starting a set drops the entity of the set before. A command that wants one has to call
    // SetEntity after BeginControlSet.
    ASSERT_TRUE(bar.BeginControlSet(501));
    EXPECT_EQ(bar.GetEntity(), nullptr);
}

TEST_F(KtBarEditTest, TheEditBarsEntityIsGoneAfterItsAddIsUndone)
{
    TestEditBar& bar = MakeEditBar();
    // Step 1 holds the add and step 2 is opened empty after it, so that one Undo removes the line.
    // The add uses flags 0 because the default would leave nothing to undo.
    m_dwg->UndoOpen(1);
    KtDbEntity* line = AddLine(4, 0);
    m_dwg->UndoOpen(2);
    bar.SetEntity(line);
    ASSERT_EQ(bar.GetEntity(), line);
    // The id is read while the line is still there. After the undo the pointer must not be
    // followed, so the lookup goes by this number.
    const uint32_t uid = line->GetUID();
    ASSERT_NE(uid, 0u);
    m_dwg->Undo(true);
    ASSERT_EQ(m_dwg->EntityHost()->FindEntityByUID(uid), nullptr) << "the undo took the line away";
    EXPECT_EQ(bar.GetEntity(), nullptr);
    // Another active drawing shows no entity of this one either.
    KtDbEntity* kept = AddLine(5);
    bar.SetEntity(kept);
    // The bar still remembers its entity while another drawing is active, but answers null. Making
    // the first drawing active again brings the same entity back without a new SetEntity.
    KtDwg other;
    other.Create();
    KtTblDrawing::SetActive(&other);
    EXPECT_EQ(bar.GetEntity(), nullptr);
    // Switching back also has to happen before the local drawing goes out of scope at the end of
    // the test, or the active drawing would be one that no longer exists.
    KtTblDrawing::SetActive(m_dwg.get());
    EXPECT_EQ(bar.GetEntity(), kept);
    // A line deleted for good while the bar shows it: the bar shows none
    // and never follows the old address.
    KtDbEntity* doomed = AddLine(6);
    bar.SetEntity(doomed);
    ASSERT_EQ(bar.GetEntity(), doomed);
    // The entity is removed here without an undo and without telling the bar. GetEntity must still
    // answer null, so it has to look the entity up again instead of returning a stored pointer.
    doomed->Delete(0);
    EXPECT_EQ(bar.GetEntity(), nullptr);
    bar.SetEntity(kept);
    // Closing the last drawing takes the set and the entity.
    bar.UpdateDrawing(nullptr);
    EXPECT_EQ(bar.GetEntity(), nullptr);
}

TEST_F(KtBarEditTest, AnInterruptedCommandsEntityUndoneMeanwhileComesBackAsNone)
{
    TestEditBar& bar = MakeEditBar();
    m_dwg->UndoOpen(1);
    KtDbEntity* line = AddLine(4, 0);
    m_dwg->UndoOpen(2);
    // Added without an undo record, so the Undo below takes the first line away and leaves this
    // one in place for the second half of the test.
    KtDbEntity* kept = AddLine(6);
    bar.SetEntity(line);
    // The command stack's push: the interrupted command takes the set with
    // the entity's handle.
    KtControlSet set = bar.TakeControls();
    bar.SetEntity(kept); // the nested command's own entity
    m_dwg->Undo(true);   // the line goes while the nested command runs
    // The pop: the handle finds nothing.
    bar.GiveControls(std::move(set), 0, kBarNoControl);
    // The answer must be null and not kept: giving the controls back also replaces the nested
    // command's entity, even when the returning one no longer exists.
    EXPECT_EQ(bar.GetEntity(), nullptr);
    // A hand-over whose entity stays comes back with it, after the nested
    // command showed none.
    bar.SetEntity(kept);
    KtControlSet second = bar.TakeControls();
    bar.SetEntity(nullptr);
    bar.GiveControls(std::move(second), 0, kBarNoControl);
    EXPECT_EQ(bar.GetEntity(), kept);
}

TEST_F(KtBarEditTest, AChangeInsideATransactionIsOneUndoStepAndTheControlsShowItAgain)
{
    TestEditBar& bar = MakeEditBar();
    KtDbEntity* line = AddLine(3);
    const int before = ColourOf(line);
    ASSERT_NE(before, 6);
    bar.SetEntity(line);
    // Begin and End bracket the change so that it lands in one undo step. The bar must go on
    // showing the same entity after EndTransaction and also after the undo.
    bar.BeginTransaction(line, nullptr);
    line->SetPenColor(6);
    bar.EndTransaction(line, nullptr);
    EXPECT_EQ(ColourOf(line), 6);
    m_dwg->Undo(true);
    EXPECT_EQ(ColourOf(line), before);
    EXPECT_EQ(bar.GetEntity(), line);
}

TEST_F(KtBarEditTest, NestedDisablePairsLeaveTheBarAsItWas)
{
    TestEditBar& bar = MakeEditBar();
    ASSERT_TRUE(bar.BeginControlSet(500));
    for (int id = 1; id <= 4; ++id)
        bar.AddControl(id, 0, false);
    ASSERT_TRUE(bar.EndControlSet());
    // One control is disabled and one is hidden beforehand, so the pairs have to remember each
    // control's former state and cannot simply enable everything at the end.
    bar.GetControl(1)->Enable(false);     // disabled before
    bar.GetControl(2)->ShowHide(false);   // hidden: left alone
    const std::vector<bool> before = {true, false, true, true};
    bar.DisableBarControls();
    bar.DisableBarControls(); // a transparent input inside another
    // Index 2 is the hidden control, which the disabling passes over, so it is the one that still
    // reports enabled.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetControl(i)->IsEnabled(), i == 2) << i;
    bar.RestoreBarControls();
    // The pairs are counted. The inner restore lowers the depth from 2 to 1 and the controls stay
    // disabled until the outer one brings it to 0.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetControl(i)->IsEnabled(), i == 2) << "the inner restore keeps them off: " << i;
    bar.RestoreBarControls();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetControl(i)->IsEnabled(), before[static_cast<size_t>(i)]) << i;
    // A restore without its disable changes nothing.
    bar.RestoreBarControls();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetControl(i)->IsEnabled(), before[static_cast<size_t>(i)]) << i;
    // The surplus restore must not push the depth below 0, or the next disable would no longer be
    // matched by its own restore.
    EXPECT_EQ(bar.DisableDepth(), 0);
}

TEST_F(KtBarEditTest, ClicksAreIgnoredUnderAMessageBoxAndShowHelpOnDisabledControls)
{
    TestEditBar& bar = MakeEditBar();
    ASSERT_TRUE(bar.BeginControlSet(500));
    bar.AddControl(7, 0x2, false); // disabled: no entity
    ASSERT_TRUE(bar.EndControlSet());
    // The click position is taken from the laid-out rectangle and moved 2 pixels inside, so the
    // test does not depend on where the bar places its first control.
    const CRect r = bar.GetControl(0)->GetControlRect();
    const PfPoint inside{r.left + 2, r.top + 2};
    // The same point is clicked in three states. Under a message box the click is refused;
    // otherwise it is accepted; in help mode on a disabled control it is refused again, but the
    // control's id is passed to ShowHelp.
    bar.state = kAppStateMessageBox;
    EXPECT_FALSE(bar.OnLButtonDown(inside));
    bar.state = 0;
    EXPECT_TRUE(bar.OnLButtonDown(inside));
    bar.help = true;
    EXPECT_FALSE(bar.OnLButtonDown(inside));
    EXPECT_EQ(bar.helped, (std::vector<int>{7}));
    // Help mode is still on, but the point lies 50 pixels to the right of the control, so there is
    // no control to explain and the click is treated as an ordinary one.
    EXPECT_TRUE(bar.OnLButtonDown(PfPoint{r.right + 50, r.top + 2}));
}

// The x range of the pixels of image that are not the face colour, and
// whether any of them is the caption's green.
struct Ink {
    // The start values make an empty range: any x is smaller than 1 << 30 and larger than -1. A
    // right of -1 therefore means that nothing was drawn.
    int left = 1 << 30, right = -1;
    bool green = false;
};
Ink InkOf(PfDrawTarget& image, uint32_t face)
{
    Ink ink;
    // The face colour is put together again as red, green and blue from the high byte down,
    // because that is how a pixel word of the image is read below.
    const uint32_t faceWord = (PfRefRed(face) << 16) | (PfRefGreen(face) << 8) | PfRefBlue(face);
    const uint8_t* data = image.Data();
    for (int y = 0; y < image.Height(); ++y) {
        // Rows are found by the stride in bytes and not by width times four, as an image row may
        // be padded at its end.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * image.Stride());
        for (int x = 0; x < image.Width(); ++x) {
            // The top byte is masked off so that alpha plays no part in the comparison.
            const uint32_t word = row[x] & 0xFFFFFF;
            if (word == faceWord)
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            const int r = int(word >> 16), g = int((word >> 8) & 0xFF), b = int(word & 0xFF);
            // A range instead of an exact colour, because smoothed letter edges mix with the
            // background. The pure caption colour (0, 128, 0) lies well inside it.
            if (g >= 100 && r <= 60 && b <= 60)
                ink.green = true;
        }
    }
    return ink;
}

TEST_F(KtBarEditTest, ALandscapeProgramPaintsEditBarInGreenTenPixelsFromTheRight)
{
    TestEditBar& bar = MakeEditBar();
    // Two bits, 0x2000000 and 0x400, and both are needed: the next test sets 0x400 alone and gets
    // no caption.
    bar.programFlags = 0x2000400;
    auto image = PfDrawTarget::Image(300, 24);
    ASSERT_TRUE(image);
    bar.Paint(*image, PfRect{0, 0, 300, 24});
    const Ink ink = InkOf(*image, KtAppBarMetrics().faceColor);
    ASSERT_TRUE(ink.green) << "the caption is drawn in RGB(0, 128, 0)";
    // The right edge of the text is at 300 less 10, so the last inked column is at most 289. The
    // lower limit of 280 leaves room for blank space at the side of the last letter.
    EXPECT_LT(ink.right, 290);
    EXPECT_GE(ink.right, 280) << "right-aligned at 10 pixels from the right edge";
    EXPECT_GT(ink.left, 150);
    EXPECT_EQ(KtApp::LoadStringA(10384, nullptr), "Edit Bar");
    // Saves the picture for viewing if an output folder is given in the environment. No check
    // depends on it.
    if (const char* out = std::getenv("VERDIGO_TEST_OUTPUT")) {
        image->WritePng(std::string(out) + "/edit-bar-caption.png");
    }
}

TEST_F(KtBarEditTest, AnotherProgramPaintsNoCaptionAndItsControlsReachWidthLess14)
{
    TestEditBar& bar = MakeEditBar();
    bar.programFlags = 0x400; // one landscape bit only
    auto image = PfDrawTarget::Image(300, 24);
    ASSERT_TRUE(image);
    bar.Paint(*image, PfRect{0, 0, 300, 24});
    const Ink ink = InkOf(*image, KtAppBarMetrics().faceColor);
    EXPECT_EQ(ink.right, -1) << "only the face colour";
    // A stretchable control takes the row to the client's width less 14.
    bar.width = 600;
    ASSERT_TRUE(bar.BeginControlSet(500));
    // Flag 0x10 makes the control stretch, so its right edge shows how much of the row the bar is
    // willing to give away.
    bar.AddControl(1, 0x10, false);
    ASSERT_TRUE(bar.EndControlSet());
    EXPECT_EQ(bar.GetControl(0)->GetControlRect().right, 600 - 14);
    // In the landscape programs the caption keeps its room.
    bar.programFlags = 0x2000400;
    ASSERT_TRUE(bar.BeginControlSet(501));
    bar.AddControl(1, 0x10, false);
    ASSERT_TRUE(bar.EndControlSet());
    // The caption's eight letters at 7 pixels take 56, and 12 more are kept beside it: 600 less
    // 14, 56 and 12 leaves 518, against 586 without the caption.
    EXPECT_EQ(bar.GetControl(0)->GetControlRect().right, 600 - 14 - 7 * 8 - 12);
}

// ---- A control without an id of its own ------------------------------------------------

// A bar window that has a toolkit window to make control windows in (never
// touched: the control windows' maker below only reads the control).
char g_toolkitWindow;
class HandledWindow : public FakeWindow {
public:
    // A pointer that is not null, so the bar goes on to have control windows made. It must not be
    // used as a wxWindow.
    wxWindow* Handle() const override { return reinterpret_cast<wxWindow*>(&g_toolkitWindow); }
};

KtBarWindow* MakeHandledWindow(KtBar&, wxWindow*, uint32_t, int)
{
    g_windows.push_back(std::make_unique<HandledWindow>());
    return g_windows.back().get();
}

// The ids the control windows were made under.
std::vector<int> g_windowIds;

// The id is noted at the moment the window is made. An id given to the control afterwards would be
// too late to show up here.
bool RecordWindowId(KtCtl& control, wxWindow*, KtControlBarFace*, unsigned)
{
    g_windowIds.push_back(control.GetControlID());
    return true;
}

// A bar of any kind whose controls come without ids (as the divider does).
class IdlessBar : public KtBar_Control {
public:
    IdlessBar() : KtBar_Control("Idless", 30) { SetCapacity(32); }

protected:
    // Ignores the requested id on purpose, so the bar has to give the control its id itself.
    // CreateControlWindow is not overridden in this class, so the real path to the control window
    // maker is used.
    KtCtl* MakeControl(int) override { return new TestCtl(kCtlNoId, kCtlTypeData); }
    PfRect ClientRect() const override { return {0, 0, 600, 24}; }
    int MeasureBarText(const std::string& text) const override { return 7 * static_cast<int>(text.size()); }
    int FrameWidth() const override { return 600; }
    int SizingFrameWidth() const override { return 4; }
    void RepaintBar() override {}
};

TEST_F(KtBarEditTest, AControlWithoutAnIdOfItsOwnHasItsWindowMadeUnderTheIdItIsAddedUnder)
{
    const KtBarWindowMaker windows = KtSetBarWindowMaker(&MakeHandledWindow);
    const KtBarCtlWindowMaker controls = KtSetBarCtlWindowMaker(&RecordWindowId);
    g_windowIds.clear();
    {
        // The inner scope destroys the bar while the test's two makers are still installed. They
        // are put back after it.
        IdlessBar bar;
        ASSERT_EQ(bar.Create(nullptr, 0x34, 0xF000), 1);
        ASSERT_TRUE(bar.BeginControlSet(500));
        EXPECT_TRUE(bar.AddControl(2373, 0, false));
        EXPECT_TRUE(bar.AddControl(2369, 0, false));
        // A window id of 0x80000000 is none the toolkit takes.
        EXPECT_EQ(g_windowIds, (std::vector<int>{2373, 2369}));
        ASSERT_EQ(bar.GetControlCount(), 2);
        EXPECT_EQ(bar.GetControl(0)->GetControlID(), 2373);
        EXPECT_EQ(bar.GetControl(1)->GetControlID(), 2369);
        // The replacing control too.
        EXPECT_TRUE(bar.ReplaceControl(2369, 2371, 0));
        EXPECT_EQ(g_windowIds.back(), 2371);
        bar.DestroyControls();
    }
    KtSetBarCtlWindowMaker(controls);
    KtSetBarWindowMaker(windows);
}

TEST_F(KtBarEditTest, TheCloseButtonEndsTheActiveCommand)
{
    // A control without a window.
    const KtCtlBodyFactory held = KtCtlSetBodyFactory(nullptr);
    // The body factory is null just while this control is constructed, so the control gets no
    // body, and the fixture's factory is back before anything else is made.
    KtCtl_EditClose close;
    KtCtlSetBodyFactory(held);
    EXPECT_EQ(close.GetControlID(), 2944);
    close.Apply(); // no command: nothing
    IdCommand running(500);
    m_host.command = &running;
    // The first Apply had no command to end and must be harmless. This one reaches the running
    // command, and the count of 1 shows that it is ended once.
    close.Apply();
    EXPECT_EQ(running.ended, 1);
    EXPECT_EQ(close.Init(0, 0), 1);
    EXPECT_EQ(close.GetCommand(), 98);
}

// ---- The menu bar ---------------------------------------------------------------------

TEST_F(KtBarEditTest, TheMenuBarsLineRunsItsSixCommandsAndDocksAtTheTop)
{
    m_menu = std::make_unique<TestMenuBar>();
    m_menu->ParkLeft();
    ASSERT_EQ(m_menu->Create(nullptr, 0, 0xF000), 1);
    EXPECT_EQ(m_menu->GetDockBarId(), kBarDockTop);
    EXPECT_EQ(m_menu->GetDockStyle(), 0xA000u);
    EXPECT_EQ(m_menu->GetBarIndex(), 5);
    // The menu entries are not controls. They live in the separate line read below, so the control
    // count stays 0 although six entries can be clicked.
    EXPECT_EQ(m_menu->GetControlCount(), 0);
    const auto& line = m_menu->MenuLine();
    ASSERT_EQ(line.size(), 6u);
    const int commands[] = {327, 326, 0, 1710, 1711, 1712};
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].command, commands[i]);
        EXPECT_EQ(line[i].rect.height, 24);
        if (i > 0) {
            // The entries join without a gap, each starting where the one before it ends, so no
            // click inside the line falls between two of them.
            EXPECT_EQ(line[i].rect.x, line[i - 1].rect.x + line[i - 1].rect.width);
        }
    }
    for (size_t i = 0; i < line.size(); ++i)
        m_menu->OnMenuClick(PfPoint{line[i].rect.x + line[i].rect.width / 2, 12});
    // Six entries are clicked in the middle but five commands run: the third entry has command 0,
    // and a click on it starts nothing.
    EXPECT_EQ(m_menu->ran, (std::vector<int>{327, 326, 1710, 1711, 1712}));
    EXPECT_FALSE(m_menu->OnMenuClick(PfPoint{line.back().rect.x + line.back().rect.width + 5, 12}));
    EXPECT_FALSE(m_menu->OnMenuClick(PfPoint{2, 30})) << "below the menu line";
    // The bar spans the frame less its sizing border; the menu line lies
    // above a client of the bars' height.
    const KtBarSize size = m_menu->CalcDynamicLayout(-1, kLmHorzDock | kLmHorz);
    // The frame's 600 pixels less the sizing border of 4. In height the 24 of the menu line come
    // on top of the common bar height.
    EXPECT_EQ(size.cx, 596);
    EXPECT_EQ(size.cy, KtGetBars()->GetBarHeight() + 24);
}

} // namespace
