// A person's mouse in a drawing window of the main frame: the pointer,
// buttons and wheel of the X server, given where the pane lies on the
// screen, reach the active command as the pane's KtEvents with their
// message number, button and the point in the pane's client coordinates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtDCHosts.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTblPen.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtDrawingWindowsFixture.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

const char* const kProgram = "Pane Input";

// The X buttons of a mouse.
constexpr int kButtonLeft = 1;
constexpr int kButtonMiddle = 2;
constexpr int kButtonRight = 3;
// One notch of the wheel, as the window messages count it.
constexpr int kWheelNotch = 120;

// A command that keeps every mouse event it receives.
class PaneLog : public KtCmd {
public:
    struct Seen {
        std::string handler;
        unsigned message = 0;
        int kind = 0;
        int x = 0, y = 0;
        unsigned keys = 0;
        int wheel = 0;
        uint32_t flags = 0;
        KtView* view = nullptr;
    };
    PaneLog() { m_eventMask = 0xFFFFFFFF; }
    void Move(KtEvent* e) override { Keep("Move", e); }
    void LBDown(KtEvent* e) override { Keep("LBDown", e); }
    void LBUp(KtEvent* e) override { Keep("LBUp", e); }
    void LBDoubleClick(KtEvent* e) override { Keep("LBDoubleClick", e); }
    void LBDrag(KtEvent* e) override { Keep("LBDrag", e); }
    void RBDown(KtEvent* e) override { Keep("RBDown", e); }
    // The base class ends the command on a right release.
    void RBUp(KtEvent* e) override { Keep("RBUp", e); }
    void RBDrag(KtEvent* e) override { Keep("RBDrag", e); }
    void MBDown(KtEvent* e) override { Keep("MBDown", e); }
    void MBUp(KtEvent* e) override { Keep("MBUp", e); }
    void MBDoubleClick(KtEvent* e) override { Keep("MBDoubleClick", e); }
    void MBDrag(KtEvent* e) override { Keep("MBDrag", e); }
    void MBWheelRotate(KtEvent* e) override { Keep("MBWheelRotate", e); }

    // What arrived apart from plain moves.
    std::vector<Seen> Buttons() const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.handler != "Move")
                out.push_back(s);
        return out;
    }
    std::vector<Seen> seen;

private:
    void Keep(const char* handler, KtEvent* e)
    {
        seen.push_back({handler, e->GetWM(), e->GetWMArgument(), e->GetMouseX(), e->GetMouseY(),
            e->GetMouseFlags(), e->GetWheelDelta(), e->GetFlags(), e->GetView()});
    }
};

std::string SeenNames(const std::vector<PaneLog::Seen>& seen)
{
    std::string out;
    for (const PaneLog::Seen& s : seen)
        out += (out.empty() ? "" : " ") + s.handler;
    return out;
}

// The pixel at (x, y) as 0xRRGGBB.
unsigned long PixelAt(const PfImage& image, int x, int y)
{
    const PfRgba p = image.Pixel(x, y);
    return (unsigned long)p.r << 16 | (unsigned long)p.g << 8 | p.b;
}

// A colour value (0x00BBGGRR) as 0xRRGGBB.
unsigned long Rgb(uint32_t colour)
{
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

class KtDrawingPaneInputGuiTest : public KtDrawingPaneFixture {
protected:
    void SetUp() override
    {
        KtDrawingPaneFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowPane(kProgram, [&](KtDoc& doc) { DrawDiagonal(doc); }));

        log = new PaneLog();
        ASSERT_TRUE(front->Stack().Create(900, 0, log, 1, 0, 0));
        ASSERT_EQ(KtViewsActiveCommand(), log);
        log->seen.clear();
    }

    // A red line (colour row 1) across the middle of the pane's view.
    void DrawDiagonal(KtDoc& doc)
    {
        auto* pens = dynamic_cast<KtTbl_PEN*>(doc.GetDwg()->GetPenPtr());
        ASSERT_NE(pens, nullptr);
        const KtGeBox2d box = pane->GetKtView()->Box2d();
        const KtGePoint3d from(box.Min().x + 0.2 * (box.Max().x - box.Min().x),
            box.Min().y + 0.2 * (box.Max().y - box.Min().y), 0);
        const KtGePoint3d to(box.Min().x + 0.8 * (box.Max().x - box.Min().x),
            box.Min().y + 0.8 * (box.Max().y - box.Min().y), 0);
        auto* line = new KtDbLine(from, to);
        line->SetPen(pens->Merge(1, 0, 0), false);
        doc.GetDwg()->GetListMain()->Add(line);
        // The pane keeps its last picture in its back buffer: a drawing
        // changed behind its back is marked for drawing again, as the
        // commands that add entities do.
        pane->GetKtView()->InvalidateView(nullptr, false, false);
        lineFrom = from;
        lineTo = to;
    }

    bool MoveTo(int x, int y)
    {
        const wxPoint at = InTop(x, y);
        return input.MoveTo(top, at.x, at.y);
    }
    // Presses and releases button over the pane's client point (x, y).
    bool Click(int x, int y, int button, bool twice = false)
    {
        const wxPoint at = InTop(x, y);
        return twice ? input.DoubleClick(top, at.x, at.y, button) : input.Click(top, at.x, at.y, button);
    }

    PaneLog* log = nullptr;
    KtGePoint3d lineFrom, lineTo;
};

TEST_F(KtDrawingPaneInputGuiTest, ThePointerReachesTheCommandAsMovesAtItsClientPoint)
{
    // The pointer comes into the pane from outside the window first, as a
    // hand brings it: the toolkit gives the window the crossing, but no
    // motion for the move that crosses into it; the moves within it come.
    ASSERT_TRUE(MoveTo(201, 150) && input.Sync(top)) << input.Error();
    ASSERT_TRUE(MoveTo(200, 150) && input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !log->seen.empty(); }, 5000)) << "no move within the pane reaches the command";
    const wxPoint points[] = {{23, 17}, {150, 90}, {291, 188}, {1, 1}};
    for (const wxPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        log->seen.clear();
        ASSERT_TRUE(MoveTo(p.x, p.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        // The toolkit hands a motion on at its next frame, not when the
        // server has answered: the first one, into a window at rest, may
        // come after the round trip.
        input.WaitFor([&] { return !log->seen.empty() && log->seen.back().x == p.x && log->seen.back().y == p.y; }, 5000);
        ASSERT_FALSE(log->seen.empty());
        const PaneLog::Seen& last = log->seen.back();
        EXPECT_EQ(SeenNames(log->seen), "Move");
        EXPECT_EQ(last.message, 0x200u);
        EXPECT_EQ(last.kind, 4);
        EXPECT_EQ(last.x, p.x);
        EXPECT_EQ(last.y, p.y);
        EXPECT_EQ(last.keys, 0u);
        EXPECT_EQ(last.view, pane->GetKtView());
    }
}

// One button pressed and released once, or twice in quick succession, at a
// point of the pane.
struct ClickCase {
    const char* name;
    int button;
    bool twice;
    wxPoint at;
    // The handlers in order, with the message number and the key state
    // (kEvtKeyLeft 1, kEvtKeyRight 2, kEvtKeyMiddle 0x10) of each.
    std::vector<std::string> handlers;
    std::vector<unsigned> messages;
    std::vector<unsigned> keys;
};

TEST_F(KtDrawingPaneInputGuiTest, EachButtonReachesTheCommandAsItsEventAtTheClickedPoint)
{
    // A double click carries the button-down message; a right double click
    // has no event of its own, so its second press is not seen. The cases
    // lie far apart: two clicks only make a double click at one place.
    const ClickCase cases[] = {
        {"left click", kButtonLeft, false, {61, 43}, {"LBDown", "LBUp"}, {0x201, 0x202}, {1, 0}},
        {"right click", kButtonRight, false, {230, 70}, {"RBDown", "RBUp"}, {0x204, 0x205}, {2, 0}},
        {"middle click", kButtonMiddle, false, {120, 160}, {"MBDown", "MBUp"}, {0x207, 0x208}, {0x10, 0}},
        {"left double click", kButtonLeft, true, {280, 150}, {"LBDown", "LBUp", "LBDoubleClick", "LBUp"},
            {0x201, 0x202, 0x201, 0x202}, {1, 0, 1, 0}},
        {"middle double click", kButtonMiddle, true, {33, 190}, {"MBDown", "MBUp", "MBDoubleClick", "MBUp"},
            {0x207, 0x208, 0x207, 0x208}, {0x10, 0, 0x10, 0}},
        {"right double click", kButtonRight, true, {170, 25}, {"RBDown", "RBUp", "RBUp"}, {0x204, 0x205, 0x205},
            {2, 0, 0}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MoveTo(c.at.x, c.at.y)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        log->seen.clear();
        ASSERT_TRUE(Click(c.at.x, c.at.y, c.button, c.twice)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        const std::vector<PaneLog::Seen> seen = log->Buttons();
        ASSERT_EQ(seen.size(), c.handlers.size()) << SeenNames(log->seen);
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].handler, c.handlers[i]);
            EXPECT_EQ(seen[i].message, c.messages[i]);
            EXPECT_EQ(seen[i].kind, 4);
            EXPECT_EQ(seen[i].x, c.at.x);
            EXPECT_EQ(seen[i].y, c.at.y);
            EXPECT_EQ(seen[i].keys, c.keys[i]);
            EXPECT_EQ(seen[i].view, pane->GetKtView());
        }
    }
}

TEST_F(KtDrawingPaneInputGuiTest, EachNotchOfTheWheelReachesTheCommandWithItsSignedDelta)
{
    const struct {
        const char* name;
        int notches;
        wxPoint at;
    } cases[] = {
        {"one notch away", 1, {77, 66}},
        {"one notch towards", -1, {201, 133}},
        {"three notches away", 3, {12, 180}},
        {"two notches towards", -2, {300, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->seen.clear();
        const wxPoint at = InTop(c.at.x, c.at.y);
        ASSERT_TRUE(input.Wheel(top, at.x, at.y, c.notches)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        const std::vector<PaneLog::Seen> seen = log->Buttons();
        ASSERT_EQ(seen.size(), size_t(std::abs(c.notches))) << SeenNames(log->seen);
        for (const PaneLog::Seen& s : seen) {
            EXPECT_EQ(s.handler, "MBWheelRotate");
            // The wheel's event says where the pointer is with the mouse
            // move's message, and passes every event mask.
            EXPECT_EQ(s.message, 0x200u);
            EXPECT_EQ(s.kind, 4);
            EXPECT_EQ(s.wheel, c.notches > 0 ? kWheelNotch : -kWheelNotch);
            EXPECT_EQ(s.x, c.at.x);
            EXPECT_EQ(s.y, c.at.y);
            EXPECT_EQ(s.keys, 0u);
            EXPECT_EQ(s.flags & kEvtForced, kEvtForced);
            EXPECT_EQ(s.view, pane->GetKtView());
        }
    }
}

TEST_F(KtDrawingPaneInputGuiTest, TheScreenShowsThePaneWhereTheInputWasGiven)
{
    ASSERT_TRUE(input.Sync(top)) << input.Error();
    // The window paints at its toolkit's next frame: wait for the line's
    // middle to show, then look at the whole picture.
    CPoint middle;
    ASSERT_TRUE(pane->GetKtView()->MapXYZ_WCtoDC(lineFrom + (lineTo - lineFrom) * 0.5, middle, 0));
    const wxPoint middleInTop = InTop(middle.x, middle.y);
    PfImage shot;
    input.WaitFor([&] {
        shot = input.Capture(top);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (PixelAt(shot, middleInTop.x + dx, middleInTop.y + dy) == 0xFF0000ul)
                    return true;
        return false;
    }, 5000);
    ASSERT_FALSE(shot.IsEmpty());
    if (const char* folder = std::getenv("VERDIGO_TEST_OUTPUT")) {
        EXPECT_TRUE(input.Screenshot(top, std::string(folder) + "/drawing-pane-input.png")) << input.Error();
    }
    // Colour row 1 of the standard colours is red.
    const unsigned long red = Rgb(KtApp::GetColor(1));
    ASSERT_EQ(red, 0xFF0000ul);
    // The red line runs where the view maps it, counted from the pane's
    // place in the top-level window.
    int redAlongTheLine = 0;
    for (double t : {0.2, 0.35, 0.5, 0.65, 0.8}) {
        CPoint at;
        const KtGePoint3d p = lineFrom + (lineTo - lineFrom) * t;
        ASSERT_TRUE(pane->GetKtView()->MapXYZ_WCtoDC(p, at, 0));
        const wxPoint inTop = InTop(at.x, at.y);
        bool found = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                found |= PixelAt(shot, inTop.x + dx, inTop.y + dy) == red;
        redAlongTheLine += found;
    }
    EXPECT_EQ(redAlongTheLine, 5);
    // Away from the line the pane shows the sheet.
    const wxPoint corner = InTop(4, pane->GetClientSize().y - 4);
    EXPECT_EQ(PixelAt(shot, corner.x, corner.y), Rgb(KtGetDCApp().SheetColor()));
}

} // namespace
