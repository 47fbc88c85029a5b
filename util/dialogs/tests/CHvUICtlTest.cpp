// The owner-drawn control base: binding by id, the kinds of controls,
// events passed on or kept, mouse-over tracking, the click sound, the
// themes' fallbacks and the draw-item dump.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "platform/PfUi.h"
#include "util/dialogs/CHvUICtl.h"
#include "util/dialogs/CHvUISounds.h"
#include "util/dialogs/tests/WxTestApp.h"
#include "util/shared/CHvUtilString.h"

namespace {

// Counts up from 100, so kIdButton is 100 and kIdList is 107. The recorded text "command 0 100"
// depends on that start, and 999 stays free as an id that no control has.
enum : int { kIdButton = 100, kIdCheck, kIdEdit, kIdCombo, kIdChoice, kIdStatic, kIdTree, kIdList };

// A wrapper that records what reached it and keeps left clicks to itself
// when told to.
class Recorder : public CHvUICtl {
public:
    // Opens Init to the tests, as the using line below does for move. Init takes the parent and an
    // id, so the control must already exist as a child window.
    bool init(wxWindow* parent, int id) { return Init(parent, id); }
    using CHvUICtl::move;
    bool keepClicks = false;
    std::vector<std::string> seen;

protected:
    // Writes the click down before deciding about it, so a kept click still shows in seen. Only
    // the call to the base lets the click go on to the control.
    void onLButtonUp(int keys, wxPoint& p) override
    {
        seen.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
        if (!keepClicks)
            CHvUICtl::onLButtonUp(keys, p);
    }
    void onMouseEnter(wxPoint& p) override
    {
        seen.push_back("enter");
        CHvUICtl::onMouseEnter(p);
    }
    // Hands back the base's answer unchanged, so recording a command does not alter how it is
    // handled.
    int onWMCommand(int code, int id, wxWindow* sender) override
    {
        seen.push_back("command " + std::to_string(code) + " " + std::to_string(id));
        return CHvUICtl::onWMCommand(code, id, sender);
    }
};

// Builds a fresh dialog for each test. Wrappers are locals of the test bodies, so they are
// destroyed, and off the button's handler chain, before TearDown takes the dialog away.
class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog is not shown. It owns the controls made below as its children, which is why
        // none of them is deleted in TearDown.
        dialog = new wxDialog(nullptr, wxID_ANY, "Controls");
        new wxButton(dialog, kIdButton, "Plant", wxPoint(10, 10));
        new wxCheckBox(dialog, kIdCheck, "Shade", wxPoint(10, 40));
        new wxTextCtrl(dialog, kIdEdit, "", wxPoint(10, 70));
        new wxComboBox(dialog, kIdCombo, "", wxPoint(10, 100));
        new wxChoice(dialog, kIdChoice, wxPoint(10, 130));
        new wxStaticText(dialog, kIdStatic, "Zone", wxPoint(10, 160));
        new wxTreeCtrl(dialog, kIdTree, wxPoint(200, 10), wxSize(80, 80));
        new wxListCtrl(dialog, kIdList, wxPoint(200, 100), wxSize(80, 80), wxLC_REPORT);
        button = dialog->FindWindow(kIdButton);
    }
    void TearDown() override
    {
        // Destroy on a top-level window puts the deletion off until the event loop gets to it,
        // hence the yield that follows.
        dialog->Destroy();
        WxTestYield();
    }
    // Goes in at GetEventHandler(), the top of the handler chain, so a bound wrapper meets the
    // event before the button does. ProcessEvent runs at once, and the results can be checked as
    // soon as Send returns.
    void Send(wxEventType type, wxPoint p = wxPoint(3, 4))
    {
        wxMouseEvent e(type);
        e.SetEventObject(button);
        e.SetPosition(p);
        button->GetEventHandler()->ProcessEvent(e);
    }
    wxDialog* dialog = nullptr;
    wxWindow* button = nullptr;
};

TEST_F(Controls, KindsByClass)
{
    const struct {
        int id;
        CHvUICtl::kType type;
    } rows[] = {
        {kIdButton, CHvUICtl::kButton}, {kIdCheck, CHvUICtl::kCheckBox}, {kIdEdit, CHvUICtl::kEdit},
        {kIdCombo, CHvUICtl::kComboBox}, {kIdChoice, CHvUICtl::kComboBox}, {kIdStatic, CHvUICtl::kStatic},
        {kIdTree, CHvUICtl::kTree},     {kIdList, CHvUICtl::kListView},
    };
    // Each round binds a new Recorder, which lets go of its control when the round ends. Combo box
    // and choice are two toolkit classes but share kComboBox.
    for (const auto& row : rows) {
        Recorder r;
        ASSERT_TRUE(r.init(dialog, row.id)) << row.id;
        EXPECT_EQ(r.Type(), row.type) << row.id;
    }
    EXPECT_EQ(CHvUICtl::Type(nullptr), CHvUICtl::kOther);
    // A real window that is none of the listed kinds gets the same answer as a null one.
    EXPECT_EQ(CHvUICtl::Type(dialog), CHvUICtl::kOther);
    // A failed init leaves the wrapper without a window, and its getters still answer.
    Recorder none;
    EXPECT_FALSE(none.init(dialog, 999));
    EXPECT_EQ(none.Window(), nullptr);
    EXPECT_EQ(none.Type(), CHvUICtl::kOther);
}

TEST_F(Controls, EventsArePassedOnUnlessKept)
{
    // Counts the clicks that get as far as the button itself, past the wrapper.
    int reached = 0;
    button->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& e) {
        ++reached;
        e.Skip();
    });
    {
        // The inner block ends the wrapper's life while the button lives on, so that the handler
        // chain can be looked at afterwards.
        Recorder r;
        ASSERT_TRUE(r.init(dialog, kIdButton));
        EXPECT_EQ(button->GetEventHandler(), &r);
        Send(wxEVT_LEFT_UP, wxPoint(5, 6));
        EXPECT_EQ(reached, 1);
        r.keepClicks = true;
        Send(wxEVT_LEFT_UP);
        EXPECT_EQ(reached, 1);
        // Two clicks were recorded but reached stayed at 1: the second was seen by the wrapper and
        // went no further.
        EXPECT_EQ(r.seen, (std::vector<std::string>{"up 5,6", "up 3,4"}));
        // The event carries no value of its own, so the code recorded is 0; the id is kIdButton,
        // 100.
        wxCommandEvent click(wxEVT_BUTTON, kIdButton);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(r.seen.back(), "command 0 100");
    }
    // The wrapper has gone: popped first, the control handles its events alone.
    EXPECT_EQ(button->GetEventHandler(), button);
    // keepClicks was still true when the wrapper went, yet this click arrives and takes reached
    // from 1 to 2.
    Send(wxEVT_LEFT_UP);
    EXPECT_EQ(reached, 2);
}

TEST_F(Controls, MouseOverAndCodeRaisedLeaves)
{
    Recorder r;
    ASSERT_TRUE(r.init(dialog, kIdButton));
    // The first motion starts the stay and calls onMouseEnter; the second finds Hovering() already
    // true and adds nothing to seen.
    Send(wxEVT_MOTION);
    Send(wxEVT_MOTION);
    EXPECT_TRUE(r.Hovering());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"enter"})); // once per stay
    Send(wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(r.Hovering());
    // Both calls come while the mouse is not over the control. They still switch suppression on,
    // so the next motion starts no stay.
    r.raiseMouseLeave(1, 0);
    r.raiseMouseLeave(0, 7);
    Send(wxEVT_MOTION);
    EXPECT_FALSE(r.Hovering()); // suppressed until the system's own leave
    EXPECT_TRUE(r.SuppressingEnter());
    // A real leave event lifts the suppression though no stay was under way, and the motion after
    // it counts as an enter again.
    Send(wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(r.SuppressingEnter());
    Send(wxEVT_MOTION);
    EXPECT_TRUE(r.Hovering());
}

TEST_F(Controls, TextSizeMoveAndEnable)
{
    Recorder r;
    ASSERT_TRUE(r.init(dialog, kIdButton));
    EXPECT_STREQ(r.WindowText(), "Plant");
    r.setWindowText("Seed");
    EXPECT_STREQ(r.WindowText(), "Seed");
    EXPECT_EQ(r.Width(), button->GetSize().GetWidth());
    EXPECT_EQ(r.Height(), button->GetSize().GetHeight());
    // Without this, the two comparisons above would also pass for a button of size 0 by 0.
    EXPECT_GT(r.Width(), 0);
    // The point is relative to the parent, as GetPosition reports it, not to the screen.
    r.move(wxPoint(33, 44));
    EXPECT_EQ(button->GetPosition(), wxPoint(33, 44));
    r.enableWindow(false);
    EXPECT_FALSE(button->IsEnabled());
    r.enableWindow(true);
    EXPECT_TRUE(button->IsEnabled());
}

TEST_F(Controls, ControlDestroyedBeforeItsWrapper)
{
    Recorder r;
    ASSERT_TRUE(r.init(dialog, kIdButton));
    // Deleting a child window also takes it off its parent's list, so the dialog does not delete
    // it a second time in TearDown.
    delete button; // a control taken away while the wrapper lives on
    button = nullptr;
    EXPECT_EQ(r.Window(), nullptr);
    EXPECT_EQ(r.Type(), CHvUICtl::kOther);
    // The text must be an empty string and not null: EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(r.WindowText(), "");
}

TEST(CHvUICtlSound, ClickOfTheLibrary)
{
    EXPECT_EQ(CHvUICtl::SoundName(nullptr, nullptr), "CLICK");
    // A module without a name plays the library's own click, not the module's.
    static const PfModule other("Other", nullptr, 0);
    EXPECT_EQ(CHvUICtl::SoundName(&other, nullptr), "CLICK");
    // A name that was asked for but is not found gives an empty string; the fallback to CLICK is
    // for a missing name only.
    EXPECT_EQ(CHvUICtl::SoundName(&other, "DING"), "");
    EXPECT_EQ(CHvUICtl::SoundName(HalvernUtil_Module(), "CLICK"), "CLICK");
    const std::vector<uint8_t>& wave = HvUIClickWave();
    // A plain WAV header takes 44 bytes, so a longer wave holds samples too. The assertion stops
    // the test before the fixed offsets below are read from a short buffer.
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 12), "WAVE");
    // RIFF stores its size low byte first: bytes 24 08 00 00 in hex give 0x0824, or 2084. The top
    // byte is cast first because a shift by 24 as a signed int could run into the sign bit. The
    // size leaves out the first 8 bytes, the tag and the size field.
    const uint32_t riffSize = wave[4] | (wave[5] << 8) | (wave[6] << 16) | (static_cast<uint32_t>(wave[7]) << 24);
    EXPECT_EQ(riffSize, wave.size() - 8);
    CHvUICtl quiet; // sound never enabled: silent, and nothing to wait for
    EXPECT_FALSE(quiet.SoundEnabled());
    quiet.playSound(nullptr, nullptr);
}

TEST(CHvUITheme, NoVisualStylesHere)
{
    EXPECT_FALSE(CHvUITheme::IsXPStyleActive());
    EXPECT_EQ(CHvUITheme::OpenThemeData(nullptr, L"TAB"), nullptr);
    // A marker value: a failed colour query must leave the caller's variable as it was.
    uint32_t colour = 0x123456;
    EXPECT_EQ(CHvUITheme::GetThemeColor(nullptr, 10, 0, 3821, &colour), CHvUITheme::kEFail);
    EXPECT_EQ(colour, 0x123456u);
    EXPECT_EQ(CHvUITheme::CloseThemeData(nullptr), CHvUITheme::kEFail);
    EXPECT_EQ(CHvUITheme::IsThemeActive(), 0);
    EXPECT_EQ(CHvUITheme::IsAppThemed(), 0);
    EXPECT_EQ(CHvUITheme::EnableThemeDialogTexture(nullptr, 6), CHvUITheme::kEFail);
}

TEST(CHvUICtlDump, DrawItemText)
{
    // Type 4 is printed as ODT_BUTTON, action 2 as ODA_SELECT and state 16 as ODS_FOCUS; 1001 and
    // 3 are printed as numbers.
    const CHvUIDrawItem item{4, 1001, 3, 2, 16};
    EXPECT_EQ(CHvUICtl::DrawItemText(&item, "Button"),
              "Button\nCtlType- ODT_BUTTON\nCtlID- 1001\nItemID- 3\nItemAction- ODA_SELECT \nItemState- ODS_FOCUS\n\n\n");
    // State 24 contains the bit 16 and action 3 the bit 2, yet both lines stay blank: a name is
    // printed for an exact value, not for each bit set. The null title drops its whole line.
    const CHvUIDrawItem odd{9, 1, 2, 3, 24};
    EXPECT_EQ(CHvUICtl::DrawItemText(&odd, nullptr),
              "CtlType- \nCtlID- 1\nItemID- 2\nItemAction- \nItemState- \n\n\n");
}

TEST(CHvUICtlKeys, NothingIsPressedInATestRun)
{
    EXPECT_FALSE(CHvUICtl::isKeyPressed(0x01));
    EXPECT_FALSE(CHvUICtl::isKeyPressed(0x1B));
    // 300 lies beyond the virtual key codes, which fit in one byte. -1 is no key either but asks
    // whether any key is held.
    EXPECT_FALSE(CHvUICtl::isKeyPressed(300));
    EXPECT_FALSE(CHvUICtl::isKeyPressed(-1));
}

// A bridge that answers the keys it was given as down; the lock keys among
// them stand for their lock being on, as the display server tells it.
class HeldKeys : public PfUi {
public:
    explicit HeldKeys(std::set<int> down) : m_down(std::move(down)) {}
    bool IsKeyDown(int virtualKey) override { return m_down.count(virtualKey) != 0; }

private:
    std::set<int> m_down;
};

TEST(CHvUICtlKeys, ALockThatIsOnIsNoKeyHeld)
{
    // With 0x90 and 0x41 down, the lock is passed over and the A key makes the answer true; with
    // only locks down nothing is left to count.
    const struct {
        std::set<int> down;
        bool any;
    } cases[] = {
        {{}, false},
        {{0x14}, false},             // Caps Lock on
        {{0x90}, false},             // Num Lock on
        {{0x14, 0x90, 0x91}, false}, // every lock on
        {{0x90, 0x41}, true},        // Num Lock on and A held
        {{0x10}, true},              // Shift held
    };
    for (const auto& c : cases) {
        HeldKeys keys(c.down);
        // PfSetUi hands back the bridge it replaces. It is put back in each round because keys is
        // a local and must not stay installed after it is gone. EXPECT, unlike ASSERT, carries on
        // after a failure and so reaches that line.
        PfUi* before = PfSetUi(&keys);
        EXPECT_EQ(CHvUICtl::isKeyPressed(-1), c.any) << c.down.size() << " keys";
        PfSetUi(before);
    }
    HeldKeys numLock({0x90});
    PfUi* before = PfSetUi(&numLock);
    // The lock keys are left out only of the question about any key, -1.
    EXPECT_TRUE(CHvUICtl::isKeyPressed(0x90)) << "asked for by itself, the lock key answers its lock";
    PfSetUi(before);
}

} // namespace
