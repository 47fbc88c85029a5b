// The bar of property controls without a display: filling a set, the row's
// layout, the focus walk, the tips, the finders and the command stack's
// hand-over of an interrupted command's set.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Control.h"
#include "core/util/CAD_Str.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/entities/KtCtl.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/views/KtViewsState.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// A control of a given size whose Init answers as the test sets it; it
// records the focus and its own end.
class SizedCtl : public KtCtl {
public:
    // gone may be null, and then the control's end is simply not recorded. In this fixture it
    // points at the application's list, so each control has to be deleted while the application
    // still exists.
    SizedCtl(int id, int width, int height, int type, std::vector<int>* gone)
        : KtCtl(id, type), m_w(width), m_h(height), m_gone(gone)
    {
    }
    ~SizedCtl() override
    {
        if (m_gone)
            m_gone->push_back(GetControlID());
    }
    void CalculateSize() override { SetSize(m_w, m_h); }
    // Only the answer 1 marks the control as created, and the bar's typed finders look for that
    // mark. With initAnswer at 0 the bar takes the control for failed, while inits still counts
    // the call, so a test can tell a failed Init from one that was never reached.
    int Init(unsigned, long) override
    {
        ++inits;
        if (initAnswer == 1)
            SetState(kCtlStateCreated);
        return initAnswer;
    }
    void SetFocus() override { ++focused; }
    int initAnswer = 1;
    int inits = 0;
    int focused = 0;

private:
    int m_w, m_h;
    std::vector<int>* m_gone;
};

// What the application makes and tells the bar.
class BarApp : public KtApp {
public:
    // An id without an entry in sizes answers null, which is how a test stands for an id the
    // application has no control for. A made control passes to the bar: nothing here keeps the
    // pointer, and the gone list is the only trace of its deletion.
    KtCtl* GetControlObject(int id) override
    {
        auto it = sizes.find(id);
        if (it == sizes.end())
            return nullptr;
        // Size and type are fixed at this moment, so sizes, types and failInit must be filled
        // before the bar adds the id. An id without a type becomes a kCtlTypeData control.
        auto* c = new SizedCtl(id, it->second.first, it->second.second, types.count(id) ? types[id] : kCtlTypeData,
                               &gone);
        if (failInit.count(id))
            c->initAnswer = 0;
        return c;
    }
    // The answer is 1 for a shortened text as well as for a whole one. A caller therefore can't
    // learn from it that the buffer was too small and has to judge by what the buffer holds. With
    // no text or a size of 0 the buffer is left untouched.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        auto it = texts.find({id, kind});
        if (it == texts.end() || size == 0)
            return 0;
        // As the application writes its texts: cut at a character boundary.
        CAD_StrCopy(buffer, it->second.c_str(), size);
        return 1;
    }
    uint32_t AppFlags2() const override { return flags2; }

    std::map<int, std::pair<int, int>> sizes; // id -> width, height
    std::map<int, int> types;
    std::set<int> failInit;
    std::map<std::pair<int, int>, std::string> texts; // (id, kind) -> text
    std::vector<int> gone;                             // ids of the controls deleted
    uint32_t flags2 = 0;
};

// A control bar with its window's answers set by the test.
class TestBar : public KtBar_Control {
public:
    explicit TestBar(int capacity = kBarControlSlots) : KtBar_Control("TestControls", 21)
    {
        // The base class starts with room for no control at all, so without this call each
        // AddControl on the bar would be refused.
        SetCapacity(capacity);
    }
    using KtBar_Control::CommandText;

    // The default width of 600 is the base of the layout sums in the tests: the row begins at 3
    // and may reach 600 - 14 = 586.
    PfRect client{0, 0, 600, 24};
    int captionWidth = 53;
    std::vector<std::string> measured;
    bool tips = true;
    int tipsHidden = 0;
    std::vector<int> tipsShown;
    int frameWidth = 0;
    int sizingFrame = 4;
    bool windows = true;

protected:
    // Stands in for making a window: the control is joined to the bar with a null window, so no
    // display is needed. Answering false plays a window that could not be made, upon which the bar
    // deletes the control.
    bool CreateControlWindow(KtCtl& control, int id) override
    {
        if (!windows)
            return false;
        control.AddFriend(this, nullptr, id, 0);
        return true;
    }
    PfRect ClientRect() const override { return client; }
    int MeasureBarText(const std::string& text) const override
    {
        // The overridden method is const but the record has to grow. The cast is sound as long as
        // the bars are not declared const, which holds for the bars in these tests.
        const_cast<TestBar*>(this)->measured.push_back(text);
        return captionWidth;
    }
    int FrameWidth() const override { return frameWidth; }
    int SizingFrameWidth() const override { return sizingFrame; }
    void RepaintBar() override {}
    bool TipsOn() const override { return tips; }
    void HideTip() override { ++tipsHidden; }
    void ShowControlTip(KtCtl& control) override { tipsShown.push_back(control.GetControlID()); }
};

// The command host: the stack's active command is the application's.
class StackHost : public KtCmdHost {
public:
    // The bar learns through this host which command owns a new set. A test that works with a
    // stack of its own must point stack at it first, or the mark goes to a command of the other
    // stack.
    KtCmd* ActiveCommand() override { return stack ? stack->GetActiveCommand() : nullptr; }
    KtCmdStack* stack = nullptr;
};

// Gives each test a fresh application, a command stack with one base command at its bottom, and
// the process-wide pointers set to them. Bars are locals of the test bodies, so they and the
// controls they hold are gone before TearDown releases the application.
class KtBarControlTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        app = std::make_unique<BarApp>();
        app->m_bars = std::make_shared<KtBars>();
        host.stack = &stack;
        // The host is a process-wide setting; the one before is kept so that TearDown can put it
        // back.
        m_hostBefore = KtSetCmdHost(&host);
        KtViews().stack = &stack;
        // The stack takes the command over, so the fixture never deletes it. It is the active
        // command until a test creates another, and so the owner of the sets that tests begin
        // without one.
        base = new KtCmd;
        ASSERT_TRUE(stack.Create(8, 0, base, 1, 0, 0));
    }
    // The shared pointers are undone first because they refer to members of the fixture. No
    // command on the stack may still hold controls here: the stack outlives the application, and a
    // control deleted later would write its id to a list that is gone.
    void TearDown() override
    {
        KtViews().stack = nullptr;
        KtSetCmdHost(m_hostBefore);
        app->m_bars.reset();
        app.reset();
        KtUtilTest::TearDown();
    }
    // Fills bar with controls of the widths given, each with its style.
    void Fill(TestBar& bar, const std::vector<std::pair<int, unsigned>>& controls, int firstId = 2000)
    {
        // Ids count up from firstId in the order of the list, each control 20 high. The ASSERT
        // macros leave only this helper, so after a failure the test body still runs on, with an
        // incomplete set. EndControlSet is what initialises the controls and lays them out.
        ASSERT_TRUE(bar.BeginControlSet(77));
        int id = firstId;
        for (const auto& [width, style] : controls) {
            app->sizes[id] = {width, 20};
            ASSERT_TRUE(bar.AddControl(id, style, false));
            ++id;
        }
        ASSERT_TRUE(bar.EndControlSet());
    }
    std::vector<int> Lefts(const TestBar& bar) const
    {
        std::vector<int> out;
        // The slots are read without a null check, so Lefts and Widths fit only sets without an
        // empty slot, unlike the one a failed replacement leaves behind.
        for (int i = 0; i < bar.GetControlCount(); ++i)
            out.push_back(bar.GetControl(i)->GetControlRect().left);
        return out;
    }
    std::vector<int> Widths(const TestBar& bar) const
    {
        std::vector<int> out;
        for (int i = 0; i < bar.GetControlCount(); ++i)
            out.push_back(bar.GetControl(i)->GetControlRect().Width());
        return out;
    }
    int RowEnd(const TestBar& bar) const
    {
        // Needs at least one control, and gives the right edge of the last slot, not the greatest
        // one in the row.
        const KtCtl* last = bar.GetControl(bar.GetControlCount() - 1);
        return last->GetControlRect().right;
    }

    std::unique_ptr<BarApp> app;
    StackHost host;
    KtCmdStack stack;
    KtCmd* base = nullptr;

private:
    KtCmdHost* m_hostBefore = nullptr;
};

// ---- Capacity and adding -------------------------------------------------------------

TEST_F(KtBarControlTest, APlainControlBarHasNoRoomForAControl)
{
    // The application does know this id, so the refusals below come from the missing room and not
    // from a missing control.
    app->sizes[2000] = {40, 20};
    KtBar_Control plain("Plain", 21);
    EXPECT_EQ(plain.GetCapacity(), 0);
    EXPECT_TRUE(plain.BeginControlSet(5));
    EXPECT_FALSE(plain.AddControl(2000, 0, false));
    EXPECT_FALSE(plain.AddCommand(2000, 0, false));
    EXPECT_FALSE(plain.AddMessage(2000, 0, false));
    EXPECT_EQ(plain.GetControlCount(), 0);
    EXPECT_TRUE(app->gone.empty()) << "nothing was even made";
}

TEST_F(KtBarControlTest, TheThirtyThirdAndEveryLaterControlIsRefused)
{
    TestBar bar;
    ASSERT_TRUE(bar.BeginControlSet(5));
    for (int i = 0; i < 1000; ++i) {
        app->sizes[3000 + i] = {10, 20};
        EXPECT_EQ(bar.AddControl(3000 + i, 0, false), i < 32) << i;
    }
    EXPECT_EQ(bar.GetControlCount(), 32);
    EXPECT_EQ(bar.GetControl(31)->GetControlID(), 3031);
    EXPECT_EQ(bar.GetControl(32), nullptr);
    // Refused controls are never made: only the 32 of the set exist, and
    // they go with the bar's next set.
    EXPECT_TRUE(app->gone.empty());
    // The set was never closed with EndControlSet; starting the next one deletes its controls all
    // the same.
    ASSERT_TRUE(bar.BeginControlSet(6));
    EXPECT_EQ(app->gone.size(), 32u);
    EXPECT_EQ(bar.GetControlCount(), 0);
}

TEST_F(KtBarControlTest, AnIdWithoutAControlOrWindowAddsNothingAndIsNotReported)
{
    TestBar bar;
    ASSERT_TRUE(bar.BeginControlSet(5));
    // False is the answer of a full bar, while an id that yields no control still answers true.
    // Whether something was added shows only in the count.
    EXPECT_TRUE(bar.AddControl(4242, 0, false)); // the application has none
    EXPECT_EQ(bar.GetControlCount(), 0);
    app->sizes[2000] = {40, 20};
    bar.windows = false;
    EXPECT_TRUE(bar.AddControl(2000, 0, false));
    EXPECT_EQ(bar.GetControlCount(), 0);
    EXPECT_EQ(app->gone, std::vector<int>{2000}) << "the control without a window was deleted";
}

TEST_F(KtBarControlTest, AtTheFrontMovesTheOthersOnePlaceOn)
{
    TestBar bar;
    ASSERT_TRUE(bar.BeginControlSet(5));
    for (int id : {2000, 2001, 2002})
        app->sizes[id] = {10, 20};
    EXPECT_TRUE(bar.AddControl(2000, 0, true)); // the first goes to the end of an empty set
    EXPECT_TRUE(bar.AddControl(2001, 0, false));
    // The order grows as 2000, then 2000 2001, then 2002 2000 2001: the front insert shifts both
    // others and overwrites neither.
    EXPECT_TRUE(bar.AddControl(2002, 0x80, true));
    ASSERT_EQ(bar.GetControlCount(), 3);
    EXPECT_EQ(bar.GetControl(0)->GetControlID(), 2002);
    EXPECT_EQ(bar.GetControl(1)->GetControlID(), 2000);
    EXPECT_EQ(bar.GetControl(2)->GetControlID(), 2001);
    EXPECT_EQ(bar.GetControl(0)->GetControlStyle() & 0x80, 0x80u) << "the style is added";
    EXPECT_EQ(bar.GetControl(0)->GetOwnerBar(), static_cast<KtControlBarFace*>(&bar));
}

TEST_F(KtBarControlTest, ControlIdsAtTheEdgesOfTheRangeAreFound)
{
    TestBar bar;
    ASSERT_TRUE(bar.BeginControlSet(5));
    // 0 and -1 are ordinary ids here, so an id can't double as a mark for none. The finder answers
    // a slot index, and 0 is a hit in the first slot; a miss is kBarNoControl.
    for (int id : {0, -1, INT_MAX}) {
        app->sizes[id] = {10, 20};
        EXPECT_TRUE(bar.AddControl(id, 0, false)) << id;
    }
    ASSERT_TRUE(bar.EndControlSet());
    EXPECT_EQ(bar.FindControl(0), 0);
    EXPECT_EQ(bar.FindControl(-1), 1);
    EXPECT_EQ(bar.FindControl(INT_MAX), 2);
    EXPECT_EQ(bar.FindControl(INT_MIN), kBarNoControl);
    EXPECT_EQ(bar.FindData(INT_MAX), bar.GetControl(2));
    EXPECT_EQ(bar.FindData(INT_MIN), nullptr);
    // The cast selects the overload that searches by pointer instead of by id. A null pointer
    // matches no control.
    EXPECT_EQ(bar.FindControl(static_cast<void*>(nullptr)), kBarNoControl);
}

TEST_F(KtBarControlTest, TypedFindersTakeOnlyInitialisedControlsOfTheirKind)
{
    TestBar bar;
    // The types come before Fill because a control receives its type when it is made.
    app->types = {{2000, kCtlTypeColor}, {2001, kCtlTypeTable}, {2002, kCtlTypeCheckBox}};
    Fill(bar, {{10, 0}, {10, 0}, {10, 0}});
    EXPECT_EQ(bar.FindColor(2000), bar.GetControl(0));
    EXPECT_EQ(bar.FindTable(2001), bar.GetControl(1));
    EXPECT_EQ(bar.FindCheckBox(2002), bar.GetControl(2));
    EXPECT_EQ(bar.FindData(2000), nullptr) << "a colour is no typed value";
    EXPECT_EQ(bar.FindTable(2000), nullptr);
    // Kind and id still match after this. Only the created mark is missing, and that alone makes
    // the finder answer null.
    bar.GetControl(0)->ClearState(kCtlStateCreated);
    EXPECT_EQ(bar.FindColor(2000), nullptr) << "not initialised";
}

// ---- Starting a set --------------------------------------------------------------------

TEST_F(KtBarControlTest, BeginningASetMarksTheActiveCommandAsItsOwner)
{
    TestBar bar;
    ASSERT_EQ(base->GetCommandFlags() & kCmdFlagOwnsControlSet, 0u);
    app->sizes[2000] = {10, 20};
    EXPECT_TRUE(bar.BeginControlSet(101));
    EXPECT_EQ(base->GetCommandFlags() & kCmdFlagOwnsControlSet, kCmdFlagOwnsControlSet);
    EXPECT_EQ(bar.GetCommand(), 101);
    EXPECT_TRUE(bar.AddControl(2000, 0, false));
    ASSERT_TRUE(bar.EndControlSet());
    // The owner's next set replaces the first: its controls are deleted.
    EXPECT_TRUE(bar.BeginControlSet(102));
    EXPECT_EQ(bar.GetCommand(), 102);
    EXPECT_EQ(bar.GetControlCount(), 0);
    EXPECT_EQ(bar.GetCurrentControl(), kBarNoControl);
    EXPECT_EQ(app->gone, std::vector<int>{2000});
    EXPECT_EQ(base->GetCommandFlags() & kCmdFlagOwnsControlSet, kCmdFlagOwnsControlSet);
}

TEST_F(KtBarControlTest, ASetLeftOnTheBarByNoRunningCommandGoesWithTheNextOne)
{
    TestBar bar;
    app->sizes[2000] = {10, 20};
    ASSERT_TRUE(bar.BeginControlSet(101));
    ASSERT_TRUE(bar.AddControl(2000, 0, false));
    // A command that does not own a set yet starts one.
    auto* other = new KtCmd;
    // The new command becomes the active one. This bar was not set as the edit bar, so the push
    // doesn't hand its set to the interrupted command: the control stays on the bar until the next
    // BeginControlSet deletes it.
    ASSERT_TRUE(stack.Create(9, 0, other, 1, 0, 0));
    ASSERT_EQ(other->GetCommandFlags() & kCmdFlagOwnsControlSet, 0u);
    EXPECT_TRUE(bar.BeginControlSet(103));
    EXPECT_EQ(bar.GetControlCount(), 0);
    EXPECT_EQ(app->gone, std::vector<int>{2000});
    EXPECT_EQ(other->GetCommandFlags() & kCmdFlagOwnsControlSet, kCmdFlagOwnsControlSet);
}

TEST_F(KtBarControlTest, AControlWhoseInitFailsStopsTheSetUnlaidAndHidden)
{
    TestBar bar;
    app->sizes = {{2000, {10, 20}}, {2001, {10, 20}}, {2002, {10, 20}}};
    app->failInit = {2001};
    ASSERT_TRUE(bar.BeginControlSet(5));
    for (int id : {2000, 2001, 2002})
        ASSERT_TRUE(bar.AddControl(id, 0, false));
    // The controls are initialised in slot order: 2000 succeeds, 2001 answers 0 and 2002 is not
    // reached. Layout comes only after all have succeeded, so even the first control keeps a width
    // of 0.
    EXPECT_FALSE(bar.EndControlSet());
    EXPECT_EQ(bar.GetControlCount(), 3) << "the controls stay in the set";
    EXPECT_EQ(static_cast<SizedCtl*>(bar.GetControl(0))->inits, 1);
    EXPECT_EQ(static_cast<SizedCtl*>(bar.GetControl(2))->inits, 0) << "the loop stopped";
    EXPECT_EQ(bar.GetControl(0)->GetControlRect().Width(), 0) << "not laid out";
}

TEST_F(KtBarControlTest, LabelsAreTheMenuTextsAndTextsComeWhole)
{
    TestBar bar;
    // Kind 1 is the text that becomes the label. The text of 2001 is stored under kind 3 only, so
    // its label stays empty although the id does have a text.
    app->texts[{2000, 1}] = "Length";
    app->texts[{2001, 3}] = std::string(1000, 'x');
    Fill(bar, {{10, 0}, {10, 0}});
    EXPECT_EQ(bar.GetControl(0)->GetControlLabel(), "Length");
    EXPECT_EQ(bar.GetControl(1)->GetControlLabel(), "") << "no menu text: empty";
    EXPECT_EQ(bar.CommandText(2001, 3), std::string(1000, 'x'));
    EXPECT_EQ(bar.CommandText(2001, 1), "");
    // Two-byte characters that a cut at the end of a first buffer of 256
    // bytes would leave one byte short of it.
    for (const int chars : {127, 128, 300}) {
        // 127 characters are 254 bytes and fit 256 with the terminator. 128 are 256 bytes and are
        // cut to 254, since a character is never split. Both fill the buffer equally far, so a
        // check for a completely full buffer would take the second for whole. 300 characters, 600
        // bytes, need more than one doubling of the buffer.
        std::string text;
        for (int i = 0; i < chars; ++i)
            text += "\xC3\xA9";
        app->texts[{2002, 3}] = text;
        EXPECT_EQ(bar.CommandText(2002, 3), text) << chars;
    }
}

// ---- Replacing -------------------------------------------------------------------------

TEST_F(KtBarControlTest, ReplacingAnAbsentIdChangesNothing)
{
    TestBar bar;
    Fill(bar, {{10, 0}, {20, 0}});
    app->sizes[2500] = {30, 20};
    EXPECT_FALSE(bar.ReplaceControl(1999, 2500, 0));
    EXPECT_FALSE(bar.ReplaceControl(INT_MIN, 2500, 0));
    EXPECT_EQ(bar.GetControlCount(), 2);
    EXPECT_EQ(bar.GetControl(0)->GetControlID(), 2000);
    EXPECT_EQ(bar.GetControl(1)->GetControlID(), 2001);
    EXPECT_TRUE(app->gone.empty());
}

TEST_F(KtBarControlTest, ReplacingWithAnIdWithoutAControlChangesNothing)
{
    TestBar bar;
    Fill(bar, {{10, 0}, {20, 0}});
    // True although nothing was replaced: the old id was found, but the new one yields no control.
    // The old control must not be deleted before the new one exists, or the slot would be lost
    // here.
    EXPECT_TRUE(bar.ReplaceControl(2001, 4242, 0));
    EXPECT_EQ(bar.GetControl(1)->GetControlID(), 2001);
    EXPECT_TRUE(app->gone.empty());
}

TEST_F(KtBarControlTest, AReplacingControlTakesThePlaceAndALabelOf32Characters)
{
    TestBar bar;
    Fill(bar, {{10, 0}, {20, 0}, {30, 0}});
    app->sizes[2500] = {40, 20};
    // 40 two-byte characters: the label keeps 32 of them, whole.
    std::string umlauts;
    for (int i = 0; i < 40; ++i)
        umlauts += "\xC3\xA4";
    app->texts[{2500, 1}] = umlauts;
    EXPECT_TRUE(bar.ReplaceControl(2001, 2500, 0x80));
    EXPECT_EQ(app->gone, std::vector<int>{2001});
    ASSERT_EQ(bar.GetControlCount(), 3);
    KtCtl* made = bar.GetControl(1);
    EXPECT_EQ(made->GetControlID(), 2500);
    EXPECT_EQ(made->GetControlStyle() & 0x80, 0x80u);
    // 32 characters of two bytes are 64 bytes, so the limit counts characters; a limit of 32 bytes
    // would keep only 16 of them.
    EXPECT_EQ(made->GetControlLabel(), umlauts.substr(0, 64));
    // Laid out again: 3, then 13 + the gap of 6, then after the new 40.
    EXPECT_EQ(Lefts(bar), (std::vector<int>{3, 19, 59}));
}

TEST_F(KtBarControlTest, AReplacingControlWhoseInitFailsLeavesItsSlotEmpty)
{
    TestBar bar;
    Fill(bar, {{10, 0}, {20, 0}});
    app->sizes[2500] = {40, 20};
    app->failInit = {2500};
    // The order of the deletions shows the steps: the old control goes first, then the new one's
    // Init fails and it is deleted too. There is nothing left to put back, so the slot becomes
    // null while the count stays 2, and code that walks the set has to expect a null control.
    EXPECT_FALSE(bar.ReplaceControl(2000, 2500, 0));
    EXPECT_EQ(bar.GetControl(0), nullptr);
    EXPECT_EQ(app->gone, (std::vector<int>{2000, 2500}));
    // Every walk of the set passes the empty slot.
    EXPECT_EQ(bar.FindControl(2001), 1);
    EXPECT_TRUE(bar.SizeAllControls());
    EXPECT_EQ(bar.NextControl(false), 1);
    bar.NotifyOfChange();
    EXPECT_TRUE(bar.UpdateState(0));
}

// ---- Layout ----------------------------------------------------------------------------

TEST_F(KtBarControlTest, ThreeShrinkableControlsTenPixelsTooLongEachLoseThree)
{
    TestBar bar;
    // The available edge: 600 - 14 = 586; the row: 3 + 200 + 200 + 193 = 596.
    Fill(bar, {{200, kBarCtlShrink}, {200, kBarCtlShrink}, {193, kBarCtlShrink}});
    // The excess is shared by whole division: 10 / 3 = 3 for each control, remainder 1. The lefts
    // follow the reduced widths, 3 + 197 = 200 and 200 + 197 = 397, and the row ends at 397 + 190
    // = 587, one past the edge.
    EXPECT_EQ(Widths(bar), (std::vector<int>{197, 197, 190}));
    EXPECT_EQ(Lefts(bar), (std::vector<int>{3, 200, 397}));
    EXPECT_EQ(RowEnd(bar), 587) << "the remaining pixel is taken from no control";
}

TEST_F(KtBarControlTest, OnlyTheShrinkableControlsGiveUpWidth)
{
    TestBar bar;
    // 3 + 300 + 300 = 603, 17 too long, one shrinkable: it loses 17.
    Fill(bar, {{300, 0}, {300, kBarCtlShrink}});
    EXPECT_EQ(Widths(bar), (std::vector<int>{300, 283}));
    EXPECT_EQ(RowEnd(bar), 586);
}

TEST_F(KtBarControlTest, AControlWith0x40LetsTheNextStartAtTheSameX)
{
    TestBar bar;
    Fill(bar, {{50, kBarCtlSameX}, {70, 0}, {10, 0}});
    // The second control starts at 3 like the first. The third follows the second's right edge, 3
    // + 70 = 73, and not the first's at 53, so the controls sharing a start don't add up.
    EXPECT_EQ(Lefts(bar), (std::vector<int>{3, 3, 73}));
}

TEST_F(KtBarControlTest, AControlWith0x80HasAGapOfSixBeforeIt)
{
    TestBar bar;
    Fill(bar, {{50, 0}, {70, kBarCtlGap}, {10, kBarCtlGap}});
    // The gap belongs to the control that carries the style: 3 + 50 + 6 = 59, then 59 + 70 + 6 =
    // 135.
    EXPECT_EQ(Lefts(bar), (std::vector<int>{3, 59, 135}));
}

TEST_F(KtBarControlTest, StretchableControlsShareTheSpareWidth)
{
    TestBar bar;
    // Spare: 586 - (3 + 100 + 50 + 100) = 333; two stretchable: 166 each.
    Fill(bar, {{100, kBarCtlStretch}, {50, 0}, {100, kBarCtlStretch}});
    // 333 / 2 = 166, and the odd pixel is given to no control. The fixed one keeps its 50, and the
    // row ends at 319 + 266 = 585, one short of the edge.
    EXPECT_EQ(Widths(bar), (std::vector<int>{266, 50, 266}));
    EXPECT_EQ(Lefts(bar), (std::vector<int>{3, 269, 319}));
    EXPECT_EQ(RowEnd(bar), 585);
}

TEST_F(KtBarControlTest, TheMarginsAndTheClientsCornerPlaceTheRow)
{
    TestBar bar;
    bar.client = {10, 5, 300, 24};
    Fill(bar, {{50, 0}});
    const CRect r = bar.GetControl(0)->GetControlRect();
    // The margin of 3 counts from the client's corner in both directions: 10 + 3 = 13 and 5 + 3 =
    // 8. The height remains the control's own.
    EXPECT_EQ(r.left, 13);
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.Height(), 20);
}

TEST_F(KtBarControlTest, LandscapeProgramsKeepRoomForTheEditBarCaption)
{
    TestBar bar;
    // Two bits are set here, 0x2000000 and 0x400, and both are needed for the caption's room.
    app->flags2 = 0x2000400;
    bar.captionWidth = 53;
    // A bar 600 wide: the row may reach 600 - 14 - 53 - 12 = 521.
    Fill(bar, {{100, kBarCtlStretch}});
    ASSERT_FALSE(bar.measured.empty());
    EXPECT_EQ(bar.measured.back(), "Edit Bar");
    EXPECT_EQ(RowEnd(bar), 521);

    // One of the two bits is not a landscape program.
    TestBar other;
    app->flags2 = 0x400;
    // With one bit alone the caption isn't even measured, and the row gets the full 586 again. The
    // ids start at 2100 to keep them apart from those of the first bar, which still holds its set.
    Fill(other, {{100, kBarCtlStretch}}, 2100);
    EXPECT_EQ(RowEnd(other), 586);
    EXPECT_TRUE(other.measured.empty());
}

TEST_F(KtBarControlTest, TheBarSpansTheFrameLessTheSizingFrame)
{
    TestBar bar;
    bar.frameWidth = 800;
    bar.sizingFrame = 4;
    // The requested length of 123 has no effect on the horizontal size: the width is 800 - 4 =
    // 796, with the sizing frame taken off once. The result is also kept as the bar's last used
    // width.
    const KtBarSize size = bar.CalcDynamicLayout(123, kLmHorz);
    EXPECT_EQ(size.cx, 796);
    EXPECT_EQ(size.cy, app->m_bars->GetBarHeight());
    EXPECT_EQ(bar.GetMruWidth(), 796u);
}

// ---- Focus, enabling and broadcasts ------------------------------------------------------

TEST_F(KtBarControlTest, NextControlWalksTheEnabledVisibleControlsAround)
{
    TestBar bar;
    Fill(bar, {{10, 0}, {10, 0}, {10, 0}, {10, 0}});
    bar.GetControl(2)->Enable(false);
    bar.GetControl(3)->ShowHide(false);
    // No current control: forwards from before the first, backwards from
    // after the last.
    EXPECT_EQ(bar.NextControl(false), 0);
    EXPECT_EQ(static_cast<SizedCtl*>(bar.GetControl(0))->focused, 1);
    // The call before made slot 0 current, so the mark is cleared to test the backward walk from
    // no current control. It passes slot 3, hidden, and slot 2, disabled.
    bar.SetCurrentControl(kBarNoControl);
    EXPECT_EQ(bar.NextControl(true), 1);
    // From 0 backwards: past the hidden and the disabled to 1.
    bar.SetCurrentControl(0);
    EXPECT_EQ(bar.NextControl(true), 1);
    // From 1 forwards: around to 0.
    EXPECT_EQ(bar.NextControl(false), 0);
    EXPECT_EQ(bar.GetCurrentControlID(), 2000);
    // None enabled and visible: the focus stays.
    bar.GetControl(0)->Enable(false);
    bar.GetControl(1)->Enable(false);
    bar.SetCurrentControl(1);
    // Slot 1 has taken the focus in the walks above, so its count isn't 0 and is compared with its
    // value before. The walk has to end after one round when no control qualifies, and must not
    // focus the current one again.
    const int focusedBefore = static_cast<SizedCtl*>(bar.GetControl(1))->focused;
    EXPECT_EQ(bar.NextControl(false), 1);
    EXPECT_EQ(bar.NextControl(true), 1);
    EXPECT_EQ(static_cast<SizedCtl*>(bar.GetControl(1))->focused, focusedBefore) << "no control took the focus";
}

TEST_F(KtBarControlTest, NextControlOnAnEmptyBarAnswersTheCurrent)
{
    TestBar bar;
    // With no control to visit the walk has to return at once, or it would circle without end.
    EXPECT_EQ(bar.NextControl(false), kBarNoControl);
    EXPECT_EQ(bar.NextControl(true), kBarNoControl);
}

TEST_F(KtBarControlTest, EnablingAndFocusByIdAnswerFalseForAnIdNotInTheSet)
{
    TestBar bar;
    Fill(bar, {{10, 0}, {10, 0}});
    EXPECT_FALSE(bar.EnableControl(1999, false));
    EXPECT_FALSE(bar.SetFocusToControl(1999));
    EXPECT_TRUE(bar.EnableControl(2001, false));
    EXPECT_FALSE(bar.GetControl(1)->IsEnabled());
    EXPECT_TRUE(bar.GetControl(0)->IsEnabled());
    EXPECT_TRUE(bar.SetFocusToControl(2000));
    EXPECT_EQ(static_cast<SizedCtl*>(bar.GetControl(0))->focused, 1);
    EXPECT_TRUE(bar.EnableAllControls(false));
    EXPECT_FALSE(bar.GetControl(0)->IsEnabled());
}

TEST_F(KtBarControlTest, UpdateStateAnswersFalseForAnEmptySet)
{
    TestBar bar;
    // No set was ever started on this bar; that counts as an empty one.
    EXPECT_FALSE(bar.UpdateState(0));
    Fill(bar, {{10, 0}});
    EXPECT_TRUE(bar.UpdateState(0));
}

// ---- Tips ----------------------------------------------------------------------------------

TEST_F(KtBarControlTest, TheControlUnderThePointerShowsItsTipUnlessItsStyleHas0x4)
{
    TestBar bar;
    Fill(bar, {{50, 0}, {50, kBarCtlNoTip}});
    // The first control covers x from 3 to 53 and the second from 53 to 103, so 20 and 60 fall
    // into one each and 400 lies past the row. tipsShown only grows, so an unchanged list proves
    // that no further tip was asked for.
    bar.TipAt({20, 10}, 0);
    EXPECT_EQ(bar.tipsShown, std::vector<int>{2000});
    bar.TipAt({60, 10}, 0);
    EXPECT_EQ(bar.tipsShown, std::vector<int>{2000}) << "0x4: no tip";
    bar.TipAt({400, 10}, 0);
    EXPECT_EQ(bar.tipsShown, std::vector<int>{2000}) << "over no control";
    bar.tips = false;
    bar.TipAt({20, 10}, 0);
    EXPECT_EQ(bar.tipsShown, std::vector<int>{2000}) << "tips off";
    // Switching tips off merely stops new ones; hiding is reserved for a held button.
    EXPECT_EQ(bar.tipsHidden, 0);
    for (std::uint32_t button : {kBarMouseLeft, kBarMouseRight, kBarMouseMiddle}) {
        bar.tips = true;
        bar.TipAt({20, 10}, button);
    }
    EXPECT_EQ(bar.tipsHidden, 3);
    EXPECT_EQ(bar.tipsShown, std::vector<int>{2000}) << "a button held hides the tip";
}

// ---- Settings ------------------------------------------------------------------------------

TEST_F(KtBarControlTest, ColumnsIsWrittenAsTwoWhateverTheSettingsHeld)
{
    // A number at the lowest int, a text that is no number and one far too long for an int: the
    // column count is 2 after reading each of them, so the stored text can't bring in a bad value.
    for (const std::string& bad : {std::string("-2147483648"), std::string("abc"), std::string(10000, '9')}) {
        CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "TestControls", "Columns", bad.c_str());
        TestBar bar;
        bar.ReadSize();
        EXPECT_EQ(bar.GetColumns(), 2) << bad.size();
        bar.WriteSize();
        // Zero-filled, so a read that fails leaves an empty text and the comparison below fails
        // cleanly.
        char text[32] = {};
        EXPECT_TRUE(CAD_RegReadValue("", text, sizeof text, KT_INI_TEXT, 3, "Bars", "TestControls", "Columns"));
        EXPECT_STREQ(text, "2");
    }
}

// ---- The command stack's hand-over ---------------------------------------------------------

TEST_F(KtBarControlTest, PushAndPopHandTheInterruptedCommandsSetOverAndBack)
{
    TestBar bar;
    // Makes this bar the one the command stack takes sets from and gives them back to. The former
    // one is restored at the end, because bar is a local and the setting would outlast it.
    KtControlBarFace* before = KtSetEditBarFace(&bar);
    auto* drawing = new KtCmd;
    ASSERT_TRUE(stack.Create(2, 2, drawing, 0, 0, 0));
    Fill(bar, {{40, 0}, {50, 0}});
    KtCtl* const a = bar.GetControl(0);
    KtCtl* const b = bar.GetControl(1);
    // The slot index and the id of the current control are set separately, and both must survive
    // the interruption.
    bar.SetCurrentControl(1);
    bar.SetCurrentControlID(2001);

    auto* nested = new KtCmd;
    // Creating a second command interrupts the first, and this is where the set moves. The
    // pointers themselves change hands, so the same two objects are found in the command
    // afterwards and nothing is deleted or made anew.
    ASSERT_TRUE(stack.Create(3, 3, nested, 0, 0, 0));
    // The interrupted command holds its set; the bar is empty.
    EXPECT_EQ(bar.GetControlCount(), 0);
    EXPECT_EQ(bar.GetControl(0), nullptr);
    EXPECT_EQ(drawing->GetControl(0), a);
    EXPECT_EQ(drawing->GetControl(1), b);
    EXPECT_EQ(drawing->SavedEditBar().count, 2);
    EXPECT_EQ(drawing->SavedEditBar().currentControl, 1);
    // The nested command fills the bar with its own set.
    app->sizes[2600] = {30, 20};
    ASSERT_TRUE(bar.BeginControlSet(3));
    ASSERT_TRUE(bar.AddControl(2600, 0, false));
    ASSERT_TRUE(bar.EndControlSet());
    EXPECT_TRUE(app->gone.empty()) << "the interrupted set was not touched";

    // Ending the command removes its own set from the bar first, then the resumed command's
    // controls, current slot and current id return. The command then lets go of its pointers; if
    // both sides kept them, each control would be deleted twice.
    nested->End(0, 0);
    // Back: the same two controls, the nested one deleted once.
    ASSERT_EQ(bar.GetControlCount(), 2);
    EXPECT_EQ(bar.GetControl(0), a);
    EXPECT_EQ(bar.GetControl(1), b);
    EXPECT_EQ(bar.GetCurrentControl(), 1);
    EXPECT_EQ(bar.GetCurrentControlID(), 2001);
    EXPECT_EQ(app->gone, std::vector<int>{2600});
    EXPECT_EQ(drawing->GetControl(0), nullptr) << "the command holds nothing now";
    KtSetEditBarFace(before);
}

TEST_F(KtBarControlTest, ANestedCommandsSetLeavesTheBarWithItWhenTheResumedCommandShowedNone)
{
    TestBar bar;
    KtControlBarFace* before = KtSetEditBarFace(&bar);
    auto* drawing = new KtCmd;
    ASSERT_TRUE(stack.Create(2, 2, drawing, 0, 0, 0));
    auto* nested = new KtCmd;
    ASSERT_TRUE(stack.Create(3, 3, nested, 0, 0, 0));
    app->sizes[2600] = {30, 20};
    ASSERT_TRUE(bar.BeginControlSet(3));
    ASSERT_TRUE(bar.AddControl(2600, 0, false));
    ASSERT_TRUE(bar.EndControlSet());
    ASSERT_EQ(bar.GetControlCount(), 1);
    // The resumed command has nothing to give back, but the bar must still be cleared, or it would
    // go on showing a control of a command that has ended.
    nested->End(0, 0);
    // The ended command's control went with it, once; the bar is empty.
    EXPECT_EQ(bar.GetControlCount(), 0);
    EXPECT_EQ(bar.GetControl(0), nullptr);
    EXPECT_EQ(bar.GetCurrentControl(), kBarNoControl);
    EXPECT_EQ(app->gone, std::vector<int>{2600});
    KtSetEditBarFace(before);
}

TEST_F(KtBarControlTest, ACommandEndingWhileItHoldsItsSetDeletesEachControlOnce)
{
    TestBar bar;
    KtControlBarFace* before = KtSetEditBarFace(&bar);
    {
        KtCmdStack own;
        // The bar asks the host for the active command, so the host must follow the inner stack
        // for the set to belong to first. It is pointed back after the block, when the inner stack
        // no longer exists.
        host.stack = &own;
        auto* first = new KtCmd;
        ASSERT_TRUE(own.Create(8, 0, first, 1, 0, 0));
        Fill(bar, {{40, 0}, {50, 0}});
        auto* nested = new KtCmd;
        // The push moves the set from the bar into first. From here the command alone is
        // responsible for deleting it, and the bar, though it lives longer, has nothing left to
        // delete.
        ASSERT_TRUE(own.Create(3, 3, nested, 0, 0, 0));
        EXPECT_EQ(bar.GetControlCount(), 0);
        EXPECT_TRUE(app->gone.empty());
    } // the stack and its commands go, the first with the set it held
    host.stack = &stack;
    EXPECT_EQ(app->gone, (std::vector<int>{2000, 2001}));
    EXPECT_EQ(bar.GetControlCount(), 0);
    KtSetEditBarFace(before);
}

TEST_F(KtBarControlTest, TheBarDeletesItsSetWithItself)
{
    {
        TestBar bar;
        Fill(bar, {{40, 0}, {50, 0}});
    }
    // The bar's destructor deletes the controls in slot order, with no new set needed to trigger
    // it.
    EXPECT_EQ(app->gone, (std::vector<int>{2000, 2001}));
}

} // namespace
