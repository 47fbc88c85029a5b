// The control base without a window: hit codes, notifications in a bar and
// in a dialog, keys, focus, sizes, tips and the painting of the drop-down
// arrow and the classic frame into an image, the icon in the paint mode of
// each look and the user rectangle offered after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/controls/KtCtlBody.h"
#include "core/render/KtBitmap.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestApp.h"

#include <filesystem>

namespace {

// The labels' strokes are counted in pixels: the generic faces are held to
// the DejaVu ones the counts were made with, as for the window tests, also
// where another font package (Noto, say) would take over "Sans". Before
// anything starts the font configuration; a configuration the caller names
// stays.
const bool g_pinnedFonts = [] {
    const std::filesystem::path conf
        = std::filesystem::absolute("../../../tests/support/fonts/window-tests.conf");
    return std::filesystem::is_regular_file(conf) && ::setenv("FONTCONFIG_FILE", conf.c_str(), 0) == 0;
}();

struct Sent {
    int id, code;
    long value;
    unsigned param;
    bool operator==(const Sent&) const = default;
};

class ControlsApp : public KtApp {
public:
    long CommandSend(int id, int code, long value, unsigned param) override
    {
        sent.push_back({id, code, value, param});
        return 1;
    }
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const auto it = tips.find(id);
        if (kind != 3 || it == tips.end() || size == 0)
            return 0;
        const std::string& text = it->second;
        const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
        text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    // Command 55 has a button image; no other command has one (command
    // 100's fallback neither).
    std::unique_ptr<std::vector<uint8_t>> GetButtonBitmap(int id, int) override
    {
        return id == 55 ? std::make_unique<std::vector<uint8_t>>(IconDib()) : nullptr;
    }
    // A 16 by 16 DIB of 8 bits, written byte by byte: three colours (light
    // grey, the key; red; black), the left half key, the right half red,
    // the top two rows black.
    static std::vector<uint8_t> IconDib()
    {
        std::vector<uint8_t> b(40 + 3 * 4 + 16 * 16, 0);
        b[0] = 40;             // header size
        b[4] = 16, b[8] = 16;  // width, height (bottom-up rows)
        b[12] = 1, b[14] = 8;  // planes, bits
        b[32] = 3;             // colours used
        const uint8_t table[3][4] = {{192, 192, 192, 0}, {0, 0, 200, 0}, {0, 0, 0, 0}}; // blue, green, red
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                b[40 + 4 * i + k] = table[i][k];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                b[52 + (15 - y) * 16 + x] = y < 2 ? 2 : x < 8 ? 0 : 1;
        return b;
    }
    std::vector<Sent> sent;
    std::map<int, std::string> tips;
};

// A control bar of the face the controls use, recording what they ask.
class TestBar : public KtControlBarFace {
public:
    bool IsControlBar() override { return true; }
    int FindControl(void*) const override { return index; }
    void SetCurrentControl(int i) override { current = i; }
    void SetCurrentControlID(int id) override { currentId = id; }
    int NextControl(bool backwards) override
    {
        moves.push_back(backwards);
        return 0;
    }
    bool AppendContextMenu(unsigned flags) override
    {
        menus.push_back(flags);
        return true;
    }
    int index = 2;
    int current = kCtlNoId, currentId = kCtlNoId;
    std::vector<bool> moves;
    std::vector<unsigned> menus;
};

class TestCtl : public KtCtl {
public:
    explicit TestCtl(int id = 700) : KtCtl(id) {}
    void Apply() override { ++applied; }
    int applied = 0;
};

class KtCtlBaseTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_app = std::make_unique<ControlsApp>();
        KtCtlInstallBodies();
        KtCtlAppBody::ForceLook(0, 0);
    }
    void TearDown() override
    {
        KtCtlAppBody::ForceLook(-1, -1);
        KtCtlRemoveBodies();
        m_app.reset();
        KtUtilTest::TearDown();
    }
    std::unique_ptr<ControlsApp> m_app;
};

TEST_F(KtCtlBaseTest, EveryControlGetsItsBodyFromTheInstalledFactory)
{
    TestCtl with;
    EXPECT_NE(dynamic_cast<KtCtlAppBody*>(with.Body()), nullptr);
    KtCtlRemoveBodies();
    TestCtl without;
    EXPECT_EQ(without.Body(), nullptr);
    // Without a body nothing is reported and nothing breaks.
    without.SendNotify(kCtlNotifyApplied);
    EXPECT_TRUE(m_app->sent.empty());
}

struct HitCase {
    std::uint32_t style;
    bool sideDock;
    int x;
    int code;
};

TEST_F(KtCtlBaseTest, HitCodesOfAHundredPixelControl)
{
    const std::uint32_t both = kCtlStyleDropDown | kCtlStyleDropper;
    const HitCase cases[] = {
        // Drop-down and dropper: 93..99 the dropper, 82..92 the drop-down.
        {both, false, 99, 3}, {both, false, 93, 3}, {both, false, 92, 2}, {both, false, 82, 2},
        {both, false, 81, 1}, {both, false, 0, 1}, {both, false, 100, 0}, {both, false, -1, 0},
        // The drop-down alone: 89..99.
        {kCtlStyleDropDown, false, 99, 2}, {kCtlStyleDropDown, false, 89, 2}, {kCtlStyleDropDown, false, 88, 1},
        // Docked at a side: the main part everywhere inside.
        {kCtlStyleDropDown, true, 99, 1}, {kCtlStyleDropDown, true, 89, 1}, {kCtlStyleDropDown, true, 0, 1},
        // Neither: the main part.
        {0, false, 99, 1}, {0, false, 50, 1},
    };
    for (const HitCase& c : cases) {
        TestCtl control;
        control.SetControlStyle(c.style);
        control.SetSideDock(c.sideDock);
        control.SetControlRect(CRect(10, 5, 110, 27), 0);
        EXPECT_EQ(control.HitTest(CPoint(c.x, 10)), c.code) << std::hex << c.style << std::dec << " x " << c.x
                                                              << (c.sideDock ? " docked" : "");
    }
    TestCtl control;
    control.SetControlRect(CRect(0, 0, 100, 22), 0);
    EXPECT_EQ(control.HitTest(CPoint(50, 22)), 0) << "below";
    EXPECT_EQ(control.HitTest(CPoint(50, -1)), 0) << "above";
}

TEST_F(KtCtlBaseTest, ABarControlReportsOnlyTheAppliedValueAsCommand41)
{
    TestBar bar;
    TestCtl control(705);
    control.AddFriend(&bar, nullptr, 705, 0);
    for (unsigned code : {kCtlNotifyClick, kCtlNotifyDblClk, kCtlNotifyReturn, kCtlNotifyRClick, kCtlNotifyRDblClk,
                          kCtlNotifySetFocus, kCtlNotifyKillFocus})
        control.SendNotify(code);
    control.OnLButtonDown(CPoint(3, 3));
    control.OnSetFocus();
    control.OnKillFocus();
    EXPECT_TRUE(m_app->sent.empty());
    control.SendNotify(kCtlNotifyApplied);
    EXPECT_EQ(m_app->sent, (std::vector<Sent>{{41, 3, 705, 0}}));
}

TEST_F(KtCtlBaseTest, TabMovesThroughTheBarAndReturnApplies)
{
    TestBar bar;
    TestCtl control;
    control.AddFriend(&bar, nullptr, 700, 0);
    EXPECT_EQ(control.OnGetDlgCode(), 0x86u);
    KtCtlInput shift;
    shift.shift = true;
    EXPECT_TRUE(control.OnChar('\t', {}));
    EXPECT_TRUE(control.OnChar('\t', shift));
    EXPECT_EQ(bar.moves, (std::vector<bool>{false, true}));
    EXPECT_TRUE(control.OnChar('\r', {}));
    EXPECT_EQ(control.applied, 1);
    EXPECT_FALSE(control.OnChar('a', {}));

    // In a dialog the default answer stands and Return is the dialog's.
    TestCtl inDialog;
    EXPECT_EQ(inDialog.OnGetDlgCode(), 0u);
    EXPECT_FALSE(inDialog.OnChar('\r', {}));
    EXPECT_EQ(inDialog.applied, 0);
}

TEST_F(KtCtlBaseTest, FocusMakesTheControlTheBarsCurrentOne)
{
    TestBar bar;
    TestCtl control(712);
    control.AddFriend(&bar, nullptr, 712, 0);
    control.OnSetFocus();
    EXPECT_TRUE(control.IsState(kCtlStateFocus));
    EXPECT_EQ(bar.current, 2);
    EXPECT_EQ(bar.currentId, 712);
    EXPECT_EQ(control.IsHovering(), 1) << "focus with a focus highlight counts as hovering";
    control.SetControlStyle(kCtlStyleNoFocusHighlight);
    EXPECT_EQ(control.IsHovering(), 0);
    control.OnKillFocus();
    EXPECT_FALSE(control.IsState(kCtlStateFocus));
    // A control whose bar does not know its window keeps the bar's index.
    TestBar other;
    other.index = kCtlNoId;
    TestCtl second(713);
    second.AddFriend(&other, nullptr, 713, 0);
    second.OnRButtonDown(CPoint(1, 1));
    EXPECT_EQ(other.current, kCtlNoId);
    EXPECT_EQ(other.currentId, 713);
}

TEST_F(KtCtlBaseTest, PressAndReleaseFollowTheCapture)
{
    TestCtl control;
    control.SetControlRect(CRect(0, 0, 100, 22), 0);
    control.PressBegin();
    EXPECT_EQ(control.GetControlState() & 0x84u, 0x84u);
    EXPECT_TRUE(control.PressEnd(CPoint(50, 10)));
    EXPECT_EQ(control.GetControlState() & 0x84u, 0u);
    EXPECT_FALSE(control.PressEnd(CPoint(50, 10))) << "a release without a press does nothing";
    control.PressBegin();
    EXPECT_FALSE(control.PressEnd(CPoint(150, 10))) << "released outside";
    control.PressBegin();
    control.OnCaptureChanged();
    EXPECT_EQ(control.GetControlState() & 0x84u, 0u);
}

struct SizeCase {
    std::uint32_t style;
    int width;
};

TEST_F(KtCtlBaseTest, CalculateSizeAddsEachPart)
{
    // The default metrics: extra width 6, extra height 6.
    const SizeCase cases[] = {
        {0, 6},
        {kCtlStyleIcon, 22},
        {kCtlStyleExtraWidth, 22},
        {kCtlStyleIcon | kCtlStyleExtraWidth, 38},
        {kCtlStyleDropDown, 17},
        {kCtlStyleDropper, 13},
        {kCtlStyleIcon | kCtlStyleDropDown | kCtlStyleDropper, 40},
        // A label style with no label adds nothing but the gap.
        {kCtlStyleIcon | kCtlStyleLabel, 25},
    };
    for (const SizeCase& c : cases) {
        TestCtl control;
        control.SetControlStyle(c.style);
        control.CalculateSize();
        EXPECT_EQ(control.GetControlRect().Width(), c.width) << std::hex << c.style;
        EXPECT_GE(control.GetControlRect().Height(), 22) << std::hex << c.style;
    }
    TestCtl labelled;
    labelled.SetControlLabel("Radius");
    labelled.SetControlStyle(kCtlStyleIcon | kCtlStyleLabel | kCtlStyleDropDown | kCtlStyleDropper);
    tagSIZE label;
    ASSERT_EQ(labelled.CalculateLabelSize(label), 1);
    EXPECT_GT(label.cx, 10);
    labelled.CalculateSize();
    EXPECT_EQ(labelled.GetControlRect().Width(), 6 + 16 + label.cx + 3 + 11 + 7);
}

TEST_F(KtCtlBaseTest, TipsFollowTheSettingAndFallBackToTheLabel)
{
    int dialogToken = 0;
    auto* dialog = reinterpret_cast<PfWindow*>(&dialogToken);
    TestCtl control(720);
    control.SetControlLabel("Width");
    EXPECT_EQ(control.GetControlTip(), "Width") << "no tip text: the label";
    m_app->tips[720] = "Line width of the entity";
    EXPECT_EQ(control.GetControlTip(), "Line width of the entity");

    KtCtl::ToolInfo info;
    EXPECT_EQ(control.OnToolHitTest(CPoint(1, 1), &info), -1) << "no companion";
    control.AddFriend(nullptr, dialog, 720, 0);
    KtIni::SetBool(kDisplayToolTips, true);
    ASSERT_EQ(control.OnToolHitTest(CPoint(1, 1), &info), 1);
    EXPECT_EQ(info.size, 48u);
    EXPECT_EQ(info.flags, 0x41000001u);
    EXPECT_EQ(info.owner, dialog);
    EXPECT_EQ(info.text, -1);
    KtIni::SetBool(kDisplayToolTips, false);
    EXPECT_EQ(control.OnToolHitTest(CPoint(1, 1), &info), -1) << "tips off";
    KtIni::SetBool(kDisplayToolTips, true);
    control.SetControlStyle(kCtlStyleNoTips);
    EXPECT_EQ(control.OnToolHitTest(CPoint(1, 1), &info), -1) << "the no-tooltips style";
}

TEST_F(KtCtlBaseTest, LabelsAndTipsAreCountedInCharacters)
{
    TestCtl control;
    std::string long40;
    for (int i = 0; i < 40; ++i)
        long40 += "\xC3\xA9"; // é
    control.SetControlLabel(long40);
    EXPECT_EQ(control.GetControlLabel(), long40) << "40 two-byte characters, whole";
    control.SetControlLabel("ab\xFF");
    EXPECT_EQ(control.GetControlLabel().substr(0, 2), "ab") << "invalid bytes do not end the label";
}

// The application's texts as the real one writes them: cut at a character
// boundary to the caller's buffer (CAD_StrCopy), 1 for a text.
class CuttingCommands : public KtAppCommands {
public:
    uint32_t GetCommandFlags(int) override { return 0; }
    uint32_t GetCommandStyle(int) override { return 0; }
    uint32_t GetMenuFlags(int) override { return 0; }
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        if (id != 720 || kind != 3 || !buffer || size == 0)
            return 0;
        CAD_StrCopy(buffer, text.c_str(), size);
        return 1;
    }
    int IsCommandDisabled(int, int) override { return 0; }
    const char* DisabledReason() const override { return ""; }
    uint32_t GetHelpContext(int) override { return 0; }
    uint32_t AppFlags() const override { return 0; }
    uint32_t AppFlags2() const override { return 0; }
    std::string text;
};

std::string Repeated(const char* unit, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

TEST_F(KtCtlBaseTest, ATipOf300TwoByteCharactersStaysWhole)
{
    const std::string tip = Repeated("\xC3\xA9", 300); // é, 600 bytes
    m_app->tips[720] = tip;
    TestCtl control(720);
    control.SetControlLabel("Width");
    EXPECT_EQ(control.GetControlTip(), tip);
    KtCtlAppBody body(control);
    EXPECT_EQ(body.CommandString(720, 3, kCtlWholeText), tip);
    EXPECT_EQ(body.CommandString(720, 3, 2), "\xC3\xA9\xC3\xA9") << "a count still cuts in characters";
    m_app->tips[720] = "ab\xFF" + tip;
    EXPECT_EQ(control.GetControlTip(), "ab\xEF\xBF\xBD" + tip) << "a byte that is no UTF-8 becomes U+FFFD";
}

TEST_F(KtCtlBaseTest, CommandTextsAreReadWholeWhereverTheyEnd)
{
    // Lengths about the first buffer of 256 bytes, where a character cut at
    // the end of the buffer leaves the text one to three bytes short of it.
    struct Case {
        const char* unit;
        int times;
    };
    const Case cases[] = {
        {"a", 1}, {"a", 251}, {"a", 252}, {"a", 255}, {"a", 256}, {"\xC3\xA9", 126}, {"\xC3\xA9", 127},
        {"\xC3\xA9", 128}, {"\xC3\xA9", 300}, {"\xE2\x82\xAC", 85}, {"\xE2\x82\xAC", 86},
        {"\xF0\x9F\x8C\xB3", 64}, {"\xF0\x9F\x8C\xB3", 1000}, {"\xC3\xA9", 40000},
    };
    CuttingCommands commands;
    for (const Case& c : cases) {
        commands.text = Repeated(c.unit, c.times);
        EXPECT_EQ(KtCtlCommandText(commands, 720, 3, 3), commands.text) << c.times << " of " << c.unit;
    }
    commands.text.clear();
    EXPECT_EQ(KtCtlCommandText(commands, 720, 3, 3), "");
    EXPECT_EQ(KtCtlCommandText(commands, 721, 3, 3), "") << "no text";
}

TEST_F(KtCtlBaseTest, AmpersandsUnderlineTheNextCharacter)
{
    struct Case {
        const char* label;
        const char* shown;
        int underlined;
    };
    const Case cases[] = {
        {"&Radius", "Radius", 0}, {"Ra&dius", "Radius", 2}, {"A && B", "A & B", -1},
        {"x&", "x", -1}, {"&&&a", "&a", 1}, {"<b>bold</b>", "<b>bold</b>", -1}, {"\xC3\xA9&t", "\xC3\xA9t", 1},
    };
    for (const Case& c : cases) {
        int underlined = -2;
        EXPECT_EQ(KtCtlLabelText(c.label, underlined), c.shown) << c.label;
        EXPECT_EQ(underlined, c.underlined) << c.label;
    }
}

TEST_F(KtCtlBaseTest, TheDropDownArrowIsThreeRowsAboveItsPoint)
{
    auto dc = PfDrawTarget::Image(11, 22);
    ASSERT_TRUE(dc);
    dc->FillRect({0, 0, 11, 22}, 0xFFFFFF);
    TestCtl control;
    control.DrawDropDown(*dc, CRect(0, 0, 11, 22), 0);
    // The arrow's rectangle is (1, 0, 11, 20): its point at 20 - (20 - 7) / 2 - 3 = 11, centred on x 6.
    const PfColorRef ink = KtGetSysColor(kSysColorMenuText);
    std::vector<std::string> rows;
    for (int y = 8; y <= 12; ++y) {
        std::string row;
        for (int x = 0; x < 11; ++x)
            row += dc->GetPixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "...........",
                        "....#####..",
                        ".....###...",
                        "......#....",
                        "...........",
                    }));
}

TEST_F(KtCtlBaseTest, TheClassicFrameIsRaisedOrSunken)
{
    const PfColorRef highlight = KtGetSysColor(kSysColorBtnHighlight), dark = KtGetSysColor(kSysColor3DDkShadow);
    for (const bool sunken : {false, true}) {
        auto dc = PfDrawTarget::Image(20, 20);
        ASSERT_TRUE(dc);
        TestCtl control;
        control.DrawBorder(*dc, CRect(0, 0, 20, 20), sunken ? 0x11 : 0x10);
        EXPECT_EQ(dc->GetPixel(5, 0), sunken ? dark : highlight) << sunken;
        EXPECT_EQ(dc->GetPixel(0, 5), sunken ? dark : highlight) << sunken;
        EXPECT_EQ(dc->GetPixel(5, 19), sunken ? highlight : dark) << sunken;
        EXPECT_EQ(dc->GetPixel(19, 5), sunken ? highlight : dark) << sunken;
        EXPECT_EQ(dc->GetPixel(10, 10), KtGetSysColor(kSysColorBtnFace)) << "filled with the face";
    }
    // Open on the left: the left edge is not drawn.
    auto dc = PfDrawTarget::Image(20, 20);
    TestCtl control;
    control.DrawBorder(*dc, CRect(0, 0, 20, 20), 0x30);
    EXPECT_EQ(dc->GetPixel(0, 5), KtGetSysColor(kSysColorBtnFace));
}

TEST_F(KtCtlBaseTest, TheCheckMarkFallsThenRises)
{
    // A 13-pixel box: the inner box (2, 2)-(11, 11) is 9 high, so each
    // stroke is 9 / 3 + 1 = 4 pixels; the first, at x 3, starts 4 below the
    // inner top (y 6 to 9).
    // Each next column starts one lower until
    // a stroke reaches the inner bottom (x 4), then one higher. By hand:
    const std::vector<std::string> expected = {
        "......", // y 2
        ".....#", // y 3
        "....##", // y 4
        "...###", // y 5
        "#.####", // y 6
        "#####.", // y 7
        "####..", // y 8
        "###...", // y 9
        ".#....", // y 10
    };
    auto dc = PfDrawTarget::Image(13, 13);
    ASSERT_TRUE(dc);
    CAD_DrawCheckBox(*dc, CRect(0, 0, 13, 13), kCheckBoxChecked, false);
    const PfColorRef ink = KtGetSysColor(kSysColorBtnText);
    std::vector<std::string> rows;
    for (int y = 2; y < 11; ++y) {
        std::string row;
        for (int x = 3; x < 9; ++x)
            row += dc->GetPixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    EXPECT_EQ(rows, expected);
    // Unchecked: no mark; the inside is the window colour.
    auto plain = PfDrawTarget::Image(13, 13);
    CAD_DrawCheckBox(*plain, CRect(0, 0, 13, 13), 0, false);
    EXPECT_EQ(plain->GetPixel(6, 8), KtGetSysColor(kSysColorWindow));
}

TEST_F(KtCtlBaseTest, ALabelIsPaintedInTheContent)
{
    auto dc = PfDrawTarget::Image(80, 22);
    ASSERT_TRUE(dc);
    TestCtl control;
    control.SetControlStyle(kCtlStyleLabel);
    control.SetControlLabel("WWWW");
    control.SetControlRect(CRect(0, 0, 80, 22), 0);
    control.OnPaint(*dc);
    const PfColorRef ink = KtGetSysColor(kSysColorBtnText);
    int inked = 0, outside = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 80; ++x) {
            const PfColorRef p = dc->GetPixel(x, y);
            const bool dark = PfRefRed(p) < 96 && PfRefGreen(p) < 96 && PfRefBlue(p) < 96 && p != KtGetSysColor(kSysColor3DDkShadow);
            if (!dark)
                continue;
            (x >= 3 && x < 78 && y >= 3 && y < 19) ? ++inked : ++outside;
        }
    (void)ink;
    EXPECT_GT(inked, 20) << "the label's ink lies in the content rectangle";
    EXPECT_EQ(outside, 0);
}

// A control that records the rectangles offered to it for its own painting.
class UserPaintCtl : public TestCtl {
public:
    int UserPaint(PfDrawTarget&, const CRect& rect) override
    {
        offered.push_back(rect);
        return 1;
    }
    std::vector<CRect> offered;
};

class KtCtlIconTest : public KtCtlBaseTest {
protected:
    void SetUp() override
    {
        KtCtlBaseTest::SetUp();
        m_before = KtBitmap::GetPaintColours();
        // Colours unlike each other, so that each pixel shows which rule
        // painted it.
        KtBitmap::PaintColours c;
        c.barFace = 0x102030, c.window = 0x405060, c.highlight = 0x708090, c.buttonText = 0x0A0B0C;
        c.buttonShadow = 0x112233, c.buttonHighlight = 0xEEDDCC, c.buttonFace = 0x102030;
        KtBitmap::SetPaintColours(c);
        m_colours = c;
    }
    void TearDown() override
    {
        KtBitmap::SetPaintColours(m_before);
        KtCtlBaseTest::TearDown();
    }
    KtBitmap::PaintColours m_before, m_colours;
};

constexpr PfColorRef kRed = 0x0000C8; // red in the low byte

TEST_F(KtCtlIconTest, TheIconTakesThePaintModeOfItsLook)
{
    // The icon cell starts at the content rectangle's corner (3, 3); the
    // key half is its columns 0-7, the red half 8-15, rows 0-1 are black.
    struct Case {
        const char* what;
        std::uint32_t style, state;
        PfColorRef key;   // what the key colour became
        PfColorRef black; // what black became
    };
    const Case cases[] = {
        {"classic: the key to the bar face", 0, 0, 0x102030, 0x0A0B0C},
        {"menu-item look: the key to the window colour", kCtlStyleMenuItem, 0, 0x405060, 0x0A0B0C},
        {"menu-item look, focused: the key to the selection colour", kCtlStyleMenuItem, kCtlStateFocus,
         KtAppBarMetrics().selectionColor, 0x0A0B0C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dc = PfDrawTarget::Image(40, 22);
        ASSERT_TRUE(dc);
        dc->FillRect({0, 0, 40, 22}, 0xFFFFFF);
        TestCtl control;
        control.SetControlStyle(kCtlStyleIcon | c.style);
        control.SetState(c.state);
        control.SetIcon(55);
        control.SetControlRect(CRect(0, 0, 40, 22), 0);
        control.OnPaint(*dc);
        EXPECT_EQ(dc->GetPixel(3 + 3, 3 + 8), c.key);
        EXPECT_EQ(dc->GetPixel(3 + 12, 3 + 8), kRed) << "other colours stay";
        EXPECT_EQ(dc->GetPixel(3 + 12, 3 + 0), c.black);
        EXPECT_EQ(dc->GetPixel(3 + 3, 3 + 15), c.key) << "the image fills its 16-pixel cell";
    }
}

TEST_F(KtCtlIconTest, ADisabledIconInTheClassicLookIsDrawnWithoutItsOwnColours)
{
    auto dc = PfDrawTarget::Image(40, 22);
    ASSERT_TRUE(dc);
    TestCtl control;
    control.SetControlStyle(kCtlStyleIcon);
    control.SetState(kCtlStateDisabled);
    control.SetIcon(55);
    control.SetControlRect(CRect(0, 0, 40, 22), 0);
    control.OnPaint(*dc);
    // The red half is an outline in the shadow colour; red is drawn nowhere.
    EXPECT_EQ(dc->GetPixel(3 + 12, 3 + 8), m_colours.buttonShadow);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_NE(dc->GetPixel(x, y), kRed) << x << "," << y;
}

TEST_F(KtCtlIconTest, TheUserRectangleIsOfferedUnlessTheIconHasNoImage)
{
    // The default user rectangle (0, 12, 16, 16) moved by the content
    // rectangle's corner (3, 3).
    struct Case {
        int icon;
        bool offered;
    };
    for (const Case c : {Case{55, true}, Case{56, false}, Case{0, true}}) {
        SCOPED_TRACE(c.icon);
        auto dc = PfDrawTarget::Image(40, 22);
        ASSERT_TRUE(dc);
        UserPaintCtl control;
        control.SetControlStyle(kCtlStyleIcon);
        control.SetIcon(c.icon);
        control.SetControlRect(CRect(0, 0, 40, 22), 0);
        control.OnPaint(*dc);
        if (!c.offered) {
            EXPECT_TRUE(control.offered.empty());
            continue;
        }
        ASSERT_EQ(control.offered.size(), 1u);
        EXPECT_EQ(control.offered[0], CRect(3, 15, 19, 19));
    }
}

TEST_F(KtCtlBaseTest, EmptyNegativeAndHugeRectanglesLayOutAndPaintSafely)
{
    const int big = 0x7FFFFFFF;
    const CRect rects[] = {CRect(0, 0, 0, 0), CRect(10, 10, 0, 0), CRect(0, 0, big, big), CRect(-5, -5, 3, 2),
                           CRect(big - 10, big - 10, big, big)};
    const std::uint32_t everything = kCtlStyleIcon | kCtlStyleLabel | kCtlStyleDropDown | kCtlStyleSplit
                                     | kCtlStyleDropper | kCtlStyleOpenLeft | kCtlStyleOpenRight;
    const std::uint32_t styles[] = {0, everything, everything | kCtlStyleToolBox, kCtlStylePlainFace};
    for (const CRect& r : rects)
        for (std::uint32_t style : styles)
            for (std::uint32_t state : {0u, kCtlStatePressed | kCtlStatePressedInside | kCtlStateFocus}) {
                SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                                << " style " << style << " state " << state);
                auto dc = PfDrawTarget::Image(40, 22);
                ASSERT_TRUE(dc);
                TestCtl control;
                control.SetControlStyle(style);
                control.SetState(state);
                control.SetControlLabel("&Width");
                control.SetIcon(55);
                control.SetControlRect(r, 0);
                control.OnPaint(*dc);
                for (const CPoint p : {CPoint(0, 0), CPoint(-1, -1), CPoint(big - 1, 5), CPoint(5, big - 1)})
                    EXPECT_GE(control.HitTest(p), kCtlHitNone);
                // Outside the test area nothing is hit.
                EXPECT_EQ(control.HitTest(CPoint(-1, 0)), kCtlHitNone);
            }
    for (const CRect& r : rects) {
        auto dc = PfDrawTarget::Image(13, 13);
        ASSERT_TRUE(dc);
        CAD_DrawCheckBox(*dc, r, kCheckBoxChecked, true);
    }
}

TEST_F(KtCtlBaseTest, APressedSplitDropDownSinksTheMainPartOnly)
{
    // Classic look, 60 by 22: the drop-down part is the 11 pixels at the
    // right; pressed, the sunken frame ends 10 pixels in from the right and
    // is open there.
    const PfColorRef paper = 0x123456, dark = KtGetSysColor(kSysColor3DDkShadow),
                     highlight = KtGetSysColor(kSysColorBtnHighlight);
    ASSERT_NE(dark, highlight);
    struct Case {
        const char* what;
        std::uint32_t state;
        PfColorRef topLeft, bottomRight; // outer edge pens
        PfColorRef overDropDown;         // the top row above the drop-down part
    };
    const Case cases[] = {
        {"pressed: sunken main part", kCtlStatePressed | kCtlStatePressedInside, dark, highlight, paper},
        {"not pressed: one raised frame", 0, highlight, dark, highlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dc = PfDrawTarget::Image(60, 22);
        ASSERT_TRUE(dc);
        dc->FillRect({0, 0, 60, 22}, paper);
        TestCtl control;
        control.SetControlStyle(kCtlStyleDropDown | kCtlStyleSplit);
        control.SetState(c.state);
        control.SetControlRect(CRect(0, 0, 60, 22), 0);
        control.OnPaint(*dc);
        EXPECT_EQ(dc->GetPixel(0, 10), c.topLeft);
        EXPECT_EQ(dc->GetPixel(20, 0), c.topLeft);
        EXPECT_EQ(dc->GetPixel(20, 21), c.bottomRight);
        EXPECT_EQ(dc->GetPixel(56, 0), c.overDropDown);
    }
}

// Distance of two colours, the largest channel difference.
int Distance(PfColorRef a, PfColorRef b)
{
    return std::max({std::abs(PfRefRed(a) - PfRefRed(b)), std::abs(PfRefGreen(a) - PfRefGreen(b)),
                     std::abs(PfRefBlue(a) - PfRefBlue(b))});
}

TEST_F(KtCtlBaseTest, ADisabledLabelIsEmbossed)
{
    // The label in the shadow colour over its copy in the highlight colour
    // one pixel down and right; nothing in the text colour. Counted against
    // the same label enabled, whose smoothed edges pass through greys too.
    ASSERT_TRUE(g_pinnedFonts) << "the window tests' font configuration is not found";
    const PfColorRef text = KtGetSysColor(kSysColorBtnText), shadow = KtGetSysColor(kSysColorBtnShadow),
                     highlight = KtGetSysColor(kSysColorBtnHighlight);
    ASSERT_GT(Distance(text, shadow), 40);
    struct Ink {
        int shadow = 0, highlight = 0, text = 0;
    };
    const auto paint = [&](bool disabled) {
        auto dc = PfDrawTarget::Image(80, 22);
        Ink ink;
        if (!dc)
            return ink;
        TestCtl control;
        control.SetControlStyle(kCtlStyleLabel);
        if (disabled)
            control.SetState(kCtlStateDisabled);
        control.SetControlLabel("WWWW");
        control.SetControlRect(CRect(0, 0, 80, 22), 0);
        control.OnPaint(*dc);
        for (int y = 3; y < 19; ++y)
            for (int x = 3; x < 78; ++x) {
                const PfColorRef p = dc->GetPixel(x, y);
                ink.shadow += Distance(p, shadow) < 8;
                ink.highlight += Distance(p, highlight) < 4;
                ink.text += Distance(p, text) < 8;
            }
        return ink;
    };
    const Ink on = paint(false), off = paint(true);
    EXPECT_GT(on.text, 20) << "the enabled label is in the text colour";
    EXPECT_EQ(off.text, 0) << "the disabled label has none of it";
    EXPECT_GT(off.shadow, 2 * std::max(on.shadow, 5)) << off.shadow << " " << on.shadow;
    EXPECT_GT(off.highlight, on.highlight + 8) << off.highlight << " " << on.highlight;
}

} // namespace
