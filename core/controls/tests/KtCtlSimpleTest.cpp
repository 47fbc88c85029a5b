// The simple controls (picture, message, command button, colour, menu
// button, check box, date-time field): their types and the styles their
// constructors set, what their create operations store, the command button's
// posted command, the check box's states and notices, the colour control's
// palette step and its painting into an image, and the property bar's
// interim controls the factory makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/controls/KtCtlBody.h"
#include "core/entities/KtCtlColor.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtCtlTable.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/entities/KtFakeControls.h"

namespace {

// One recorded CommandSend call. The defaulted comparison lets a test compare whole lists, and so
// the number and order of calls as well.
struct Sent {
    int id, code;
    long value;
    bool operator==(const Sent&) const = default;
};

// One command posted through the look; toMain is false for a control in a bar and true for one in
// a dialog.
struct Posted {
    int control, command;
    long value;
    bool toMain;
    bool operator==(const Posted&) const = default;
};

class SimpleApp : public KtApp {
public:
    // The call is recorded and answered with 1 without going to the base class, so no command
    // runs. The fourth argument is dropped.
    long CommandSend(int id, int code, long value, unsigned) override
    {
        sent.push_back({id, code, value});
        return 1;
    }
    // Command 55's button image: a 16 by 16 DIB of 8 bits, written byte by
    // byte, its left half the key colour (light grey), its right half red,
    // its top two rows black.
    std::unique_ptr<std::vector<uint8_t>> GetButtonBitmap(int id, int) override
    {
        if (id != 55)
            return nullptr;
        // The 308 bytes are a 40-byte header, 3 colours of 4 bytes and 256 pixels. They start as
        // zero, so only the header bytes that are not zero need writing; each value fits the low
        // byte of its little-endian field.
        auto b = std::make_unique<std::vector<uint8_t>>(40 + 3 * 4 + 16 * 16, 0);
        std::vector<uint8_t>& d = *b;
        d[0] = 40, d[4] = 16, d[8] = 16, d[12] = 1, d[14] = 8, d[32] = 3;
        // The bytes are in the order blue, green, red, so the second entry with 200 in its third
        // byte is read back from an image as 0x0000C8.
        const uint8_t table[3][4] = {{192, 192, 192, 0}, {0, 0, 200, 0}, {0, 0, 0, 0}}; // blue, green, red
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                d[40 + 4 * i + k] = table[i][k];
        // A DIB of positive height stores its bottom row first: row 0 of the picture begins at 52
        // + 15 * 16 = 292, row 15 at 52. Rows of 16 bytes are a multiple of four already and need
        // no padding.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                d[52 + (15 - y) * 16 + x] = y < 2 ? 2 : x < 8 ? 0 : 1;
        return b;
    }
    std::vector<Sent> sent;
};

// What the look was asked, by every control of a test.
struct LookLog {
    std::vector<Posted> posted;
    std::map<int, bool> disabled; // commands the application refuses
    // With the defaults a colour pick counts as cancelled; a test sets pickAnswer and pickColour
    // for a successful one.
    int picks = 0;
    bool pickAnswer = false;
    PfColorRef pickColour = 0;
    std::map<unsigned, std::string> messages;
    std::vector<CPoint> menus; // where each menu opened
    int menuAnswer = 0;
};
// The look's functions below capture nothing, so they reach the running test's log through this
// pointer. It is set in SetUp and cleared in TearDown.
LookLog* g_log = nullptr;

// The controls run here without windows: the bodies are installed as the program does it, then a
// copy of their look is put in place with six functions replaced. Posting, enabling, colour
// picking, message loading and menus thus end in m_log or are answered from it.
class KtCtlSimpleTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_app = std::make_unique<SimpleApp>();
        KtCtlInstallBodies();
        // The pixel and size tests below measure against the look forced here; TearDown calls it
        // again with -1, -1.
        KtCtlAppBody::ForceLook(1, 0);
        ASSERT_NE(KtCtlSimpleGetLook(), nullptr) << "the bodies bring the simple controls' look";
        m_installed = KtCtlSimpleGetLook();
        // The copy keeps the functions that are not replaced below, while m_installed keeps the
        // address of the original for putting back and for calling its own functions.
        m_look = *m_installed;
        g_log = &m_log;
        m_look.postCommand = [](KtCtl& c, int command, long value, bool toMain) {
            g_log->posted.push_back({c.GetControlID(), command, value, toMain});
        };
        // The map's operator[] adds an unknown command as false, so a command counts as enabled
        // until a test refuses it.
        m_look.commandDisabled = [](int command, int) { return g_log->disabled[command]; };
        // No window exists to send the notice of a changed state, so the control is told directly;
        // IsEnabled follows from this.
        m_look.enableWindow = [](KtCtl& c, bool on) { c.OnEnable(on); };
        // The colour is written even when the answer is false, so a control must go by the answer
        // and not by the colour to recognise a cancelled pick.
        m_look.pickColor = [](KtCtlColor&, const CRect&, PfColorRef, PfColorRef& chosen) {
            ++g_log->picks;
            chosen = g_log->pickColour;
            return g_log->pickAnswer;
        };
        // An id without an entry gives an empty text, as the window layer's own loader does for id
        // 7 below.
        m_look.loadMessage = [](unsigned id) {
            auto it = g_log->messages.find(id);
            return it == g_log->messages.end() ? std::string() : it->second;
        };
        m_look.trackMenu = [](KtCtl&, const KtCtlPopupMenu& menu, PfWindow*, const CPoint& at) {
            g_log->menus.push_back(at);
            return menu.empty() ? 0 : g_log->menuAnswer;
        };
        // The look is installed by address, so m_look must stay alive until TearDown puts the
        // other one back.
        KtCtlSimpleSetLook(&m_look);
    }
    void TearDown() override
    {
        // The installed look returns before g_log is cleared, so none of the functions that use
        // g_log can be called with it null. The bodies go last but for the app, and their removal
        // must leave no look behind.
        KtCtlSimpleSetLook(m_installed);
        g_log = nullptr;
        KtCtlAppBody::ForceLook(-1, -1);
        KtCtlRemoveBodies();
        EXPECT_EQ(KtCtlSimpleGetLook(), nullptr) << "and take it along";
        m_app.reset();
        KtUtilTest::TearDown();
    }
    // Joining the fake bar makes the control one of a bar; without this call it counts as being in
    // a dialog. The tests' mouse positions refer to this rectangle of 100 by 22.
    void InBar(KtCtl& c, int id, std::uint32_t style = 0)
    {
        c.AddFriend(&m_bar, nullptr, id, style);
        c.SetControlRect(CRect(0, 0, 100, 22), 0);
    }
    // A press and a release at x, as the window turns them in.
    static void Click(KtCtl& c, int x = 50)
    {
        c.OnLButtonDown(CPoint(x, 10));
        c.OnLButtonUp(CPoint(x, 10));
    }
    // Picks the notices of one control: those with id 41 that carry the control's id as their
    // value. Other sends are passed over, so they cannot upset the counts.
    std::vector<Sent> Applied(int id) const
    {
        std::vector<Sent> out;
        for (const Sent& s : m_app->sent)
            if (s.id == 41 && s.value == id)
                out.push_back(s);
        return out;
    }

    std::unique_ptr<SimpleApp> m_app;
    KtFakeControlBar m_bar;
    LookLog m_log;
    KtCtlSimpleLook m_look;
    const KtCtlSimpleLook* m_installed = nullptr;
};

// Records each state the control reports in place of acting on it, so a test sees both how often
// and with what it was called.
class Box : public KtCtlCheckBox {
public:
    explicit Box(int id = 3035) : KtCtlCheckBox(id) {}
    void ApplyState(int state) override { states.push_back(state); }
    std::vector<int> states;
};

class Colour : public KtCtlColor {
public:
    Colour() : KtCtlColor(3009) {}
    void Apply() override { ++applied; }
    void ApplyState(int state) override { states.push_back(state); }
    // Unlike Apply, this counts and then runs the real operation, so the pick goes on to the
    // look's pickColor.
    void DropDown() override
    {
        ++dropped;
        KtCtlColor::DropDown();
    }
    int applied = 0, dropped = 0;
    std::vector<int> states;
};

} // namespace

TEST_F(KtCtlSimpleTest, EachMemberHasItsTypeAndTheStyleOfItsConstructor)
{
    struct Case {
        std::unique_ptr<KtCtl> control;
        int type;
        std::uint32_t style;
    };
    // The id 0x80000000, the smallest int, is what a control has when it is constructed without
    // one. The created state is still missing here, as only the create operations set it.
    Case cases[] = {
        {std::make_unique<KtCtlPicture>(), 1, 0},
        {std::make_unique<KtCtlMessage>(), 2, 0x20100},
        {std::make_unique<KtCtlCommand>(), 3, 0},
        {std::make_unique<KtCtlColor>(), 4, 0},
        {std::make_unique<KtCtlMenu>(), 5, 0x400},
        {std::make_unique<KtCtlCheckBox>(), 6, 0},
        {std::make_unique<KtCtlDateTime>(), 9, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->GetControlType(), c.type);
        EXPECT_EQ(c.control->GetControlStyle(), c.style) << c.type;
        EXPECT_EQ(c.control->GetControlID(), static_cast<int>(0x80000000u)) << c.type;
        EXPECT_FALSE(c.control->IsState(kCtlStateCreated)) << c.type;
    }
    KtCtlColor colour;
    EXPECT_EQ(colour.GetColor(), 0u);
    EXPECT_EQ(colour.GetCheckState(), 1) << "the colour's check box starts checked";
    EXPECT_EQ(colour.IconColoring(), 0);
    KtCtlCheckBox box;
    EXPECT_EQ(box.GetCheckState(), 0);
    EXPECT_EQ(KtCtlCommand().GetCommand(), 0);
}

TEST_F(KtCtlSimpleTest, CreateOperationsJoinTheStyleAndStoreTheirValues)
{
    KtCtlMessage message(3099);
    // The given style is joined to the constructor's: 0x20100 with 0x1000 gives 0x21100.
    EXPECT_TRUE(message.CreateMessage(0x1000, 12));
    EXPECT_EQ(message.GetControlStyle(), 0x21100u);
    EXPECT_TRUE(message.IsState(kCtlStateCreated));
    EXPECT_EQ(message.GetControlIcon(), 12);

    KtCtlCommand own(2943), other(2943);
    EXPECT_TRUE(own.CreateCommand(0x2000, 310, 0));
    EXPECT_EQ(own.GetControlIcon(), 310) << "icon 0: the command's own image";
    EXPECT_EQ(own.GetCommand(), 310);
    EXPECT_TRUE(own.IsState(kCtlStateCreated));
    EXPECT_TRUE(other.CreateCommand(0x2000, 310, 98));
    EXPECT_EQ(other.GetControlIcon(), 98);
    // Icon 0 means the command's image here too: the icon 98 given at creation is not kept but
    // replaced by 355.
    other.SetCommand(355, 0);
    EXPECT_EQ(other.GetCommand(), 355);
    EXPECT_EQ(other.GetControlIcon(), 355);

    Box box(2990);
    EXPECT_TRUE(box.CreateCheckBox(0x2000, 1, 0));
    EXPECT_EQ(box.GetControlIcon(), 2990) << "icon 0: the control id";
    EXPECT_EQ(box.GetCheckState(), 1);
    Box iconed(2991);
    EXPECT_TRUE(iconed.CreateCheckBox(0x2000, 0, 438));
    EXPECT_EQ(iconed.GetControlIcon(), 438);

    KtCtlColor colour(3009);
    int palette = 0;
    // The palette is borrowed, so the control stores the address and the int has to outlive its
    // use. The last argument 0 replaces the check state 1 that the constructor sets.
    EXPECT_TRUE(colour.CreateColor(0x200000, &palette, 0x408000, 3009, 0));
    EXPECT_EQ(colour.GetColor(), 0x408000u);
    EXPECT_EQ(colour.GetPalette(), &palette);
    EXPECT_EQ(colour.GetCheckState(), 0);
    colour.SetColor(nullptr, 0x123456);
    EXPECT_EQ(colour.GetPalette(), &palette) << "no palette given keeps the one borrowed";
    EXPECT_EQ(colour.GetColor(), 0x123456u);

    KtCtlMenu menu(2382);
    EXPECT_TRUE(menu.CreateMenu(0x1000, 459, "Verbs"));
    EXPECT_EQ(menu.GetControlStyle(), 0x1400u);
    EXPECT_EQ(menu.GetControlLabel(), "Verbs");
    // The cast gives the null pointer the type of a text, so the call is the same operation as the
    // one with "Verbs".
    EXPECT_TRUE(menu.CreateMenu(0, 459, static_cast<const char*>(nullptr)));
    EXPECT_EQ(menu.GetControlLabel(), "Verbs") << "no label keeps the label";

    KtCtlDateTime date;
    EXPECT_EQ(date.CreateDate(0x2000, 0, 5), 1);
    // The date-time field takes either operation, and the later one's icon replaces the earlier
    // one's.
    EXPECT_EQ(date.CreateTime(0x2000, 0, 6), 1);
    EXPECT_EQ(date.GetControlIcon(), 6);
}

TEST_F(KtCtlSimpleTest, AMessageTakesItsTextOrBecomesEmpty)
{
    m_log.messages[8642] = "Drawing scale 1:100";
    KtCtlMessage message(3099);
    // The unsigned argument selects the message id; a string argument further down is taken as the
    // text itself.
    message.SetMessage(8642u);
    EXPECT_EQ(message.GetControlLabel(), "Drawing scale 1:100");
    // An unknown id clears the text and does not keep the previous one, unlike a menu created
    // without a label.
    message.SetMessage(99999u);
    EXPECT_EQ(message.GetControlLabel(), "") << "an id without text";
    message.SetMessage("Scale");
    EXPECT_EQ(message.GetControlLabel(), "Scale");
    // The window layer's texts are the string library's.
    ASSERT_NE(m_installed->loadMessage, nullptr);
    EXPECT_EQ(m_installed->loadMessage(9096), "Invalid target string in string copy.");
    EXPECT_EQ(m_installed->loadMessage(7), "");
}

TEST_F(KtCtlSimpleTest, AMessageKeepsItsWholeTextBeyondTheLengthOfALabel)
{
    // The string library's text 9096: 37 characters.
    const std::string copyFailed = "Invalid target string in string copy.";
    KtCtlMessage message(3099);
    // For this one call the window layer's look is back in place, so the text comes from the real
    // string library and not from m_log.
    KtCtlSimpleSetLook(m_installed);
    message.SetMessage(9096u);
    KtCtlSimpleSetLook(&m_look);
    EXPECT_EQ(message.GetControlLabel(), copyFailed);
    // A text of 300 characters of two bytes each, set as it is: whole.
    std::string umlauts;
    // Each round adds one character in two bytes of UTF-8, 600 bytes in the end; a limit counted
    // in bytes or in characters would show up, as would a cut within a character.
    for (int i = 0; i < 300; ++i)
        umlauts += "\xC3\xBC";
    message.SetMessage(umlauts);
    EXPECT_EQ(message.GetControlLabel(), umlauts);
    // Of an id, the control keeps what the loader gives; the loader cuts.
    m_log.messages[8642] = umlauts;
    // The test's loader does not shorten the text, so any loss here would be the control's own.
    message.SetMessage(8642u);
    EXPECT_EQ(message.GetControlLabel(), umlauts);
}

TEST_F(KtCtlSimpleTest, ACommandButtonPostsItsCommandToTheBarOrInADialogToTheMainWindow)
{
    KtCtlCommand bar(2968);
    InBar(bar, 2968);
    bar.CreateCommand(0x2000, 355, 0);
    Click(bar);
    EXPECT_EQ(m_log.posted, (std::vector<Posted>{{2968, 355, 3, false}}));
    EXPECT_FALSE(bar.IsState(kCtlStatePressed));

    m_log.posted.clear();
    KtCtlCommand dialog(2968);
    // InBar is not called for this one, which is what makes InDialog true and turns the command
    // towards the main window.
    dialog.SetControlRect(CRect(0, 0, 100, 22), 0);
    dialog.CreateCommand(0x2000, 355, 0);
    ASSERT_TRUE(dialog.InDialog());
    dialog.Apply();
    EXPECT_EQ(m_log.posted, (std::vector<Posted>{{2968, 355, 3, true}}));

    // A release outside the control, or of a button without a command,
    // posts nothing.
    m_log.posted.clear();
    bar.OnLButtonDown(CPoint(50, 10));
    // x = 150 lies beyond the right edge at 100, so the press is given up without a command.
    bar.OnLButtonUp(CPoint(150, 10));
    KtCtlCommand none(2997);
    InBar(none, 2997);
    none.CreateCommand(0x2000, 0, 0);
    Click(none);
    EXPECT_TRUE(m_log.posted.empty());
}

TEST_F(KtCtlSimpleTest, ADisabledCommandIgnoresPressesAndTheButtonFollowsItsState)
{
    // The refusal is set before the button is created, because creation already asks for the
    // command's state.
    m_log.disabled[355] = true;
    KtCtlCommand button(2968);
    InBar(button, 2968);
    button.CreateCommand(0x2000, 355, 0);
    EXPECT_FALSE(button.IsEnabled()) << "UpdateState: the application refuses 355";
    button.OnLButtonDown(CPoint(50, 10));
    EXPECT_FALSE(button.IsState(kCtlStatePressed));
    button.OnLButtonUp(CPoint(50, 10));
    EXPECT_TRUE(m_log.posted.empty());
    m_log.disabled[355] = false;
    // Allowing the command again does not reach the button by itself; it asks the application only
    // when its state is updated.
    button.UpdateState();
    EXPECT_TRUE(button.IsEnabled());
    Click(button);
    EXPECT_EQ(m_log.posted.size(), 1u);
}

TEST_F(KtCtlSimpleTest, ATwoStateCheckBoxInABarAppliesOnceAClick)
{
    Box box;
    InBar(box, 3035);
    box.CreateCheckBox(0x2000, 0, 0);
    Click(box);
    EXPECT_EQ(box.GetCheckState(), 1);
    // The whole click gives one ApplyState with the new state and one notice with code 3 and the
    // control's id.
    EXPECT_EQ(Applied(3035), (std::vector<Sent>{{41, 3, 3035}}));
    Click(box);
    EXPECT_EQ(box.GetCheckState(), 0);
    EXPECT_EQ(box.states, (std::vector<int>{1, 0}));
    EXPECT_EQ(Applied(3035).size(), 2u);
    // A release outside: no change, no notice.
    box.OnLButtonDown(CPoint(50, 10));
    // y = 40 is below the control, which ends at 22.
    box.OnLButtonUp(CPoint(50, 40));
    EXPECT_EQ(box.GetCheckState(), 0);
    EXPECT_EQ(Applied(3035).size(), 2u);
}

TEST_F(KtCtlSimpleTest, AThreeStateCheckBoxCyclesBackToZeroInThreeClicks)
{
    Box box;
    InBar(box, 3035);
    // Without the three-state style a second click would return to 0; with it the state goes 0, 1,
    // 2 and back to 0.
    box.CreateCheckBox(0x2000 | kCtlCheckThreeState, 0, 0);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Click(box);
        seen.push_back(box.GetCheckState());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(box.states, (std::vector<int>{1, 2, 0}));
    // The box painter's flags by state, and grey when disabled.
    box.SetCheckState(1);
    EXPECT_EQ(box.BoxFlags(), 0x4008u);
    box.SetCheckState(2);
    EXPECT_EQ(box.BoxFlags(), 0x208u);
    box.SetCheckState(0);
    EXPECT_EQ(box.BoxFlags(), 0x8u);
    box.OnEnable(false);
    EXPECT_EQ(box.BoxFlags(), 0x108u);
}

TEST_F(KtCtlSimpleTest, TheCheckBoxSizeAndContentMakeRoomForTheBox)
{
    Box left, right;
    InBar(left, 3035);
    InBar(right, 3035);
    left.CreateCheckBox(0x2000, 0, 0);
    right.CreateCheckBox(0x2000 | kCtlCheckBoxRight, 0, 0);
    // A plain control with the same id and style is the yardstick, so the 16 pixels measured are
    // the check box's share alone.
    KtCtl plain(3035);
    plain.SetControlStyle(0x2000);
    plain.CalculateSize();
    left.CalculateSize();
    EXPECT_EQ(left.GetControlRect().Width(), plain.GetControlRect().Width() + 16);
    // CalculateSize has changed the rectangle, so both are set to 100 by 22 before the content is
    // measured.
    left.SetControlRect(CRect(0, 0, 100, 22), 0);
    right.SetControlRect(CRect(0, 0, 100, 22), 0);
    left.NCSize();
    right.NCSize();
    const int ix = left.Body()->ImageInsetX(), iy = left.Body()->ImageInsetY();
    const CRect l = left.GetContentRect(), r = right.GetContentRect();
    // The 16-pixel column comes off the side where the box stands: the left one's content starts
    // at 16 + ix, the right one's ends at 100 - 16 - ix = 84 - ix.
    EXPECT_EQ(std::vector<int>({l.left, l.top, l.right, l.bottom}), (std::vector<int>{16 + ix, iy, 100 - ix, 22 - iy}));
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}), (std::vector<int>{ix, iy, 84 - ix, 22 - iy}));
    // The box takes 13 of the 16 pixels and the full height. On either side this leaves 3 pixels
    // between box and content, for example from ix + 13 to ix + 16 at the left.
    const CRect lb = left.BoxRect(), rb = right.BoxRect();
    EXPECT_EQ(std::vector<int>({lb.left, lb.right, lb.top, lb.bottom}), (std::vector<int>{ix, ix + 13, 0, 22}));
    EXPECT_EQ(std::vector<int>({rb.left, rb.right}), (std::vector<int>{100 - ix - 13, 100 - ix}));
    // The state icon style shows the checked or unchecked icon.
    Box icons;
    InBar(icons, 3058);
    icons.CreateCheckBox(0x2000 | kCtlStyleStateIcons, 1, 0);
    icons.SetCheckIcons(3233, 3234);
    auto dc = PfDrawTarget::Image(100, 22);
    // The icon is chosen during painting, so the control has to be painted after each change of
    // state before its icon is read.
    icons.OnPaint(*dc);
    EXPECT_EQ(icons.GetControlIcon(), 3233);
    icons.SetCheckState(0);
    icons.OnPaint(*dc);
    EXPECT_EQ(icons.GetControlIcon(), 3234);
}

TEST_F(KtCtlSimpleTest, AColourWithoutTheSplitStyleOpensThePaletteOnThePress)
{
    Colour colour;
    InBar(colour, 3009);
    // The style 0x2000 has no split part, so the whole control acts as the arrow.
    colour.CreateColor(0x2000, nullptr, 0x408000, 0, 1);
    colour.OnLButtonDown(CPoint(50, 10));
    EXPECT_EQ(colour.dropped, 1) << "at once, without a release";
    EXPECT_EQ(m_log.picks, 1);
    EXPECT_FALSE(colour.IsState(kCtlStatePressed));
    EXPECT_EQ(colour.applied, 0) << "the picker was cancelled";
    EXPECT_TRUE(Applied(3009).empty());
    // The press was used up by the picker and left no pressed state, so the release that follows
    // must not count as a click.
    colour.OnLButtonUp(CPoint(50, 10));
    EXPECT_EQ(colour.applied, 0);

    // Another row: the colour, Apply and one notice.
    m_log.pickAnswer = true, m_log.pickColour = 0x0000FF;
    colour.OnLButtonDown(CPoint(50, 10));
    EXPECT_EQ(colour.GetColor(), 0x0000FFu);
    EXPECT_EQ(colour.applied, 1);
    EXPECT_EQ(Applied(3009).size(), 1u);
}

TEST_F(KtCtlSimpleTest, ASplitColourAppliesItsMainPartAndDropsDownItsArrow)
{
    Colour colour;
    InBar(colour, 3009);
    // From left to right the control has a check box, a main part and an arrow over x 89 to 99.
    // The three clicks at 50, 95 and 5 each hit one of them.
    colour.CreateColor(kCtlStyleSplit | kCtlStyleDropDown | kCtlStyleCheckBox, nullptr, 0x408000, 0, 1);
    Click(colour, 50);
    EXPECT_EQ(colour.dropped, 0);
    EXPECT_EQ(colour.applied, 1);
    // The arrow (the right 11 pixels): a press drops down at once.
    colour.OnLButtonDown(CPoint(95, 10));
    EXPECT_EQ(colour.dropped, 1);
    // The check box at the left: toggled, ApplyState with the new state.
    Click(colour, 5);
    EXPECT_EQ(colour.GetCheckState(), 0);
    EXPECT_EQ(colour.states, (std::vector<int>{0}));
    EXPECT_EQ(colour.applied, 1);
}

TEST_F(KtCtlSimpleTest, TheColourSwatchFillsTheUserRectangleOnePixelLarger)
{
    // Flat look, 100 x 22: the content rectangle starts at the image inset,
    // 16 further right with the check box; the user rectangle (0, 12)-(16,
    // 16) is moved by that corner and filled one pixel larger.
    for (bool box : {false, true}) {
        Colour colour;
        InBar(colour, 3009);
        colour.CreateColor(box ? kCtlStyleCheckBox : 0u, nullptr, 0x3366CC, 0, 1);
        colour.NCSize();
        const int ix = colour.Body()->ImageInsetX(), iy = colour.Body()->ImageInsetY();
        const int left = ix + (box ? 16 : 0), top = iy + 12;
        auto dc = PfDrawTarget::Image(100, 22);
        colour.OnPaint(*dc);
        // Both loops include their end: 16 by 4 made one larger gives 17 by 5 = 85 pixels. The
        // four checks that follow take one pixel just outside each side.
        for (int x = left; x <= left + 16; ++x)
            for (int y = top; y <= top + 4; ++y)
                ASSERT_EQ(dc->GetPixel(x, y), 0x3366CCu) << box << " " << x << "," << y;
        EXPECT_NE(dc->GetPixel(left + 17, top), 0x3366CCu) << box;
        EXPECT_NE(dc->GetPixel(left - 1, top), 0x3366CCu) << box;
        EXPECT_NE(dc->GetPixel(left, top - 1), 0x3366CCu) << box;
        EXPECT_NE(dc->GetPixel(left, top + 5), 0x3366CCu) << box;
    }
    // Icon colouring leaves the swatch out.
    Colour iconed;
    InBar(iconed, 3009);
    iconed.CreateColor(0, nullptr, 0x3366CC, 0, 1);
    iconed.EnableIconColoring(1);
    iconed.NCSize();
    auto dc = PfDrawTarget::Image(100, 22);
    iconed.OnPaint(*dc);
    // The swatch's place is not assumed here: no pixel of the whole image may have the colour.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 22; ++y)
            ASSERT_NE(dc->GetPixel(x, y), 0x3366CCu) << x << "," << y;
}

TEST_F(KtCtlSimpleTest, TheCheckBoxIsDrawnCheckedOnlyInItsColumn)
{
    // Checked and unchecked differ only by the check mark, drawn in the
    // button text colour inside the 13-pixel column at the image inset (at
    // the right edge with the box-at-right style).
    const PfColorRef mark = KtGetSysColor(kSysColorBtnText);
    for (std::uint32_t style : {0u, kCtlCheckBoxRight}) {
        // Paints one box into an image of its own and hands back the box's column through the
        // parameter. Both calls use the same style and rectangle, so the column is the same for
        // either state.
        auto paint = [&](int state, CRect& column) {
            Box box;
            InBar(box, 3035);
            box.CreateCheckBox(style, state, 0);
            box.NCSize();
            auto dc = PfDrawTarget::Image(100, 22);
            // A known ground makes pixels the control leaves alone equal in both images, so they
            // never count as a difference.
            dc->FillRect({0, 0, 100, 22}, 0xFEFEFE);
            box.OnPaint(*dc);
            column = box.BoxRect();
            return dc;
        };
        CRect column;
        const auto checked = paint(1, column), unchecked = paint(0, column);
        int differing = 0;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 22; ++y) {
                if (checked->GetPixel(x, y) == unchecked->GetPixel(x, y))
                    continue;
                ++differing;
                EXPECT_TRUE(x >= column.left && x < column.right) << style << ": " << x << "," << y;
                EXPECT_EQ(checked->GetPixel(x, y), mark) << style << ": " << x << "," << y;
            }
        // Without a minimum, two identical images would pass the loop above unnoticed.
        EXPECT_GT(differing, 8) << style;
    }
}

TEST_F(KtCtlSimpleTest, TheFactoryMakesEachFamilysControlOfItsType)
{
    struct Case {
        int id, type;
    };
    // A sample id per family whose class this program holds.
    const Case cases[] = {
        {2345, static_cast<int>(0x80000000u)}, // the divider
        {2859, 7},                             // typed value (the property bar's hatch scale)
        {3036, 8},                             // table (grid type)
        {2674, 8},                             // table (the property bar's colour)
        {3035, 6},                             // check box (show grid)
        {2968, 3},                             // command (layer options)
        {3009, 4},                             // colour (ground)
        {2382, 5},                             // menu (an embedded object's verbs)
        {2409, 8},                             // a text's alignment
    };
    for (const Case& c : cases) {
        // GetControlObject makes a new control for each call and the caller owns it.
        std::unique_ptr<KtCtl> made(m_app->GetControlObject(c.id));
        ASSERT_NE(made, nullptr) << c.id;
        EXPECT_EQ(made->GetControlType(), c.type) << c.id;
        // The divider's own class carries its id.
        EXPECT_EQ(made->GetControlID(), c.id);
    }
    // Ids without a class give null and not a default control, and so do 0, a negative id and the
    // largest int.
    for (int id : {2338, 3642, 3686, 0, -1, 2147483647})
        EXPECT_EQ(m_app->GetControlObject(id), nullptr) << id;
}

TEST_F(KtCtlSimpleTest, ThePropertyBarsControlsAreMadeOnTheirTablesAndGiveTheirValuesToNoWindow)
{
    struct Case {
        int id, table;
    };
    // Colour 7, style 9, width 21, pattern 36, palette 30 (solid and
    // gradient), hatch 10.
    const Case cases[] = {{2674, 7}, {2679, 9}, {2680, 21}, {2677, 36}, {2678, 30}, {3274, 30}, {2675, 10}};
    for (const Case& c : cases) {
        std::unique_ptr<KtCtl> made(m_app->GetControlObject(c.id));
        auto* table = dynamic_cast<KtCtlTable*>(made.get());
        ASSERT_NE(table, nullptr) << c.id;
        // No bar is given, only the id, and this comes before Init.
        table->AddFriend(nullptr, nullptr, c.id, 0);
        ASSERT_TRUE(table->Init()) << c.id;
        EXPECT_EQ(table->GetTable(), c.table) << c.id;
        m_log.posted.clear();
        // The value goes to the property bar's apply operations (without a
        // drawing they change nothing), never through a window's command.
        for (int row : {-1, -2, 70000})
            table->ApplyRow(row);
        EXPECT_TRUE(m_log.posted.empty()) << c.id;
    }
    // The layer without a drawing: no layer, nothing reported.
    std::unique_ptr<KtCtl> layer(m_app->GetControlObject(2676));
    auto* layers = dynamic_cast<KtCtlTable*>(layer.get());
    ASSERT_NE(layers, nullptr);
    layers->Init();
    EXPECT_EQ(layers->GetTable(), 2);
    m_log.posted.clear();
    layers->ApplyRow(3);
    EXPECT_TRUE(m_log.posted.empty());
    // The layer options post 355; the placeholder of "None" is greyed and
    // does nothing.
    std::unique_ptr<KtCtl> options(m_app->GetControlObject(2968)), none(m_app->GetControlObject(3021));
    ASSERT_NE(options, nullptr);
    ASSERT_NE(none, nullptr);
    options->Init();
    none->Init();
    options->Apply();
    none->Apply();
    // One entry for two Apply calls: the options button posted to the main window, as it is in no
    // bar, and the greyed placeholder added nothing.
    EXPECT_EQ(m_log.posted, (std::vector<Posted>{{2968, 355, 3, true}}));
    EXPECT_FALSE(none->IsEnabled());
    none->UpdateState();
    EXPECT_FALSE(none->IsEnabled()) << "whatever its command's state";
    // The comparison with the full mask demands both bits; a mere test for not zero would pass
    // with one of them.
    EXPECT_EQ(none->GetControlStyle() & 0x2400u, 0x2400u);
    // The hatch scale: a number field of class 0x10103 without style 0x20.
    std::unique_ptr<KtCtl> scale(m_app->GetControlObject(2859));
    auto* number = dynamic_cast<KtCtlData*>(scale.get());
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->Init());
    EXPECT_EQ(number->GetDataClass(), 0x10103u);
    EXPECT_EQ(number->GetControlStyle() & 0x20u, 0u);
}

namespace {

// DropDown offers its menu, or null when give is false, and keeps what ShowMenu returns. The start
// value -1 tells a DropDown that never ran from an answer of 0.
class VerbMenu : public KtCtlMenu {
public:
    VerbMenu() : KtCtlMenu(2382) {}
    void DropDown() override
    {
        ++dropped;
        chosen = ShowMenu(give ? &menu : nullptr, nullptr);
    }
    Menu menu{{459, "Open", true}, {0, "", true}, {460, "Edit", false}};
    bool give = true;
    int dropped = 0, chosen = -1;
};

} // namespace

TEST_F(KtCtlSimpleTest, AMenuButtonOpensItsMenuUnderItselfOnThePress)
{
    VerbMenu menu;
    InBar(menu, 2382);
    menu.CreateMenu(0x1000, 459, "Verbs");
    m_log.menuAnswer = 459;
    menu.OnLButtonDown(CPoint(20, 10));
    EXPECT_EQ(menu.dropped, 1) << "on the press, without a release";
    EXPECT_EQ(menu.chosen, 459);
    // Under the control: one pixel left of its left edge, on its last row.
    const CRect screen = menu.Body()->ScreenRect();
    ASSERT_EQ(m_log.menus.size(), 1u);
    EXPECT_EQ(m_log.menus[0].x, screen.left - 1);
    EXPECT_EQ(m_log.menus[0].y, screen.bottom - 1);
    EXPECT_EQ(menu.ShownMenu().size(), 3u);
    // Without a menu nothing opens.
    menu.give = false;
    menu.OnLButtonDown(CPoint(20, 10));
    EXPECT_EQ(menu.dropped, 2);
    EXPECT_EQ(menu.chosen, 0);
    EXPECT_EQ(m_log.menus.size(), 1u);
}

namespace {

// Names one drawing as the drawing of whatever view it is asked for, so the controls find it
// without any view.
class DrawingHost : public KtCmdHost {
public:
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    KtDwg* drawing = nullptr;
};

} // namespace

TEST_F(KtCtlSimpleTest, ThePropertyBarsInterimControlsShowTheActiveDrawingsValues)
{
    auto drawing = std::make_unique<KtDwg>();
    drawing->Create();
    DrawingHost host;
    host.drawing = drawing.get();
    // The host that was set before is kept and put back at the end, since this host and its
    // drawing are locals of the test.
    KtCmdHost* before = KtSetCmdHost(&host);
    // The five row values 5, -1, -2, 3 and 2 all differ, so a control that read a neighbour's
    // setting would fail. The negative ones must come through unchanged.
    drawing->SetPenColor(5);
    drawing->SetPenStyle(-1);
    drawing->SetPenWidth(-2);
    drawing->SetHatchStyle(3);
    drawing->SetGradientType(2);
    drawing->SetHatchEntityScale(2.5);
    const std::vector<std::pair<int, int>> shown = {{2674, 5}, {2679, -1}, {2680, -2}, {2675, 3}, {2861, 2}};
    for (const auto& [id, row] : shown) {
        std::unique_ptr<KtCtl> made(m_app->GetControlObject(id));
        auto* table = dynamic_cast<KtCtlTable*>(made.get());
        ASSERT_NE(table, nullptr) << id;
        // Init alone has to load the row from the drawing; the test makes no UpdateState call
        // before reading it.
        ASSERT_TRUE(table->Init()) << id;
        EXPECT_EQ(table->GetRow(), row) << id;
    }
    std::unique_ptr<KtCtl> scale(m_app->GetControlObject(2859));
    auto* number = dynamic_cast<KtCtlData*>(scale.get());
    ASSERT_NE(number, nullptr);
    ASSERT_TRUE(number->Init());
    double value = 0;
    // Null is accepted for the numbers that are not wanted.
    number->GetNumber(&value, nullptr, nullptr);
    EXPECT_EQ(value, 2.5);

    KtSetCmdHost(before);
}

TEST_F(KtCtlSimpleTest, IconColouringPaintsTheIconsKeyPixelsInTheControlsColour)
{
    // The icon cell at the content rectangle's corner: its key half takes
    // the colour, red and black stay; no swatch is drawn besides.
    Colour colour;
    InBar(colour, 3009);
    // Icon 55 is the one for which SimpleApp supplies an image; the swatch's usual place lies over
    // the same part of the control.
    colour.CreateColor(kCtlStyleIcon, nullptr, 0x3366CC, 55, 1);
    colour.EnableIconColoring(1);
    colour.NCSize();
    auto dc = PfDrawTarget::Image(100, 22);
    // White ground keeps unpainted pixels out of the count of coloured ones.
    dc->FillRect({0, 0, 100, 22}, 0xFFFFFF);
    colour.OnPaint(*dc);
    const CRect content = colour.GetContentRect();
    const int x0 = content.left, y0 = content.top;
    EXPECT_EQ(dc->GetPixel(x0 + 3, y0 + 8), 0x3366CCu);
    EXPECT_EQ(dc->GetPixel(x0 + 3, y0 + 15), 0x3366CCu);
    EXPECT_EQ(dc->GetPixel(x0 + 12, y0 + 8), 0x0000C8u) << "red stays";
    EXPECT_EQ(dc->GetPixel(x0 + 12, y0 + 0), 0x000000u) << "black stays";
    int coloured = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 100; ++x)
            if (dc->GetPixel(x, y) == 0x3366CCu)
                ++coloured;
    // The key colour fills the left 8 columns, but the top 2 of the 16 rows are black across the
    // full width, which leaves 8 * 14 = 112 pixels.
    EXPECT_EQ(coloured, 8 * 14) << "the key half of the icon, nothing more";
    // Without icon colouring the key keeps the face and the swatch shows.
    Colour plain;
    InBar(plain, 3009);
    plain.CreateColor(kCtlStyleIcon, nullptr, 0x3366CC, 55, 1);
    plain.NCSize();
    auto other = PfDrawTarget::Image(100, 22);
    plain.OnPaint(*other);
    // The control has the same style and rectangle, so the corner x0, y0 still holds. Row y0 + 8
    // lies above the swatch, which starts 12 rows down, so a match could only come from the icon.
    EXPECT_NE(other->GetPixel(x0 + 3, y0 + 8), 0x3366CCu);
}

TEST_F(KtCtlSimpleTest, TheControlWindowsCountAsInstalledOnlyWithTheWindowLayersLook)
{
    // The fixture's own look stands in for the window layer's here.
    EXPECT_FALSE(KtCtlBodiesInstalled());
    KtCtlSimpleSetLook(m_installed);
    EXPECT_TRUE(KtCtlBodiesInstalled());
    KtCtlSimpleSetLook(nullptr);
    EXPECT_FALSE(KtCtlBodiesInstalled()) << "bodies without the simple controls' look";
    // Installing again while the bodies are there is allowed and sets the missing look, the same
    // object as before.
    KtCtlInstallBodies();
    EXPECT_TRUE(KtCtlBodiesInstalled()) << "the start-up brings both";
    EXPECT_EQ(KtCtlSimpleGetLook(), m_installed);
    KtCtlSimpleSetLook(&m_look);
}
