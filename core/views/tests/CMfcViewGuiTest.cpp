// A drawing pane on the display: mouse events given to it reach the active
// command as KtEvents of kind 4 with their message and point, its picture
// shows the drawing's lines, and the views of a real drawing see its sheet
// and extents.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/views/CAD_Print.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDwgViewDrawing.h"
#include "core/views/KtViewsCmdHost.h"
#include "core/views/KtCmds.h"
#include "core/settings/CAD_Reg.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/tests/CMfcViewTestApp.h"
#include "core/tables/KtTblPen.h"
#include "core/views/KtViewsState.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfDrawTarget.h"

namespace {

// A command that keeps every event it receives.
class RecordingCmd : public KtCmd {
public:
    // One recorded mouse call. The handler's name is kept beside the message because the message
    // alone does not tell the calls apart: LBDown and LBDoubleClick both arrive with 0x201.
    struct Seen {
        std::string handler;
        unsigned message;
        int kind;
        int x, y;
    };
    void Move(KtEvent* e) override { Keep("Move", e); }
    void LBDown(KtEvent* e) override { Keep("LBDown", e); }
    void LBUp(KtEvent* e) override { Keep("LBUp", e); }
    void LBDoubleClick(KtEvent* e) override { Keep("LBDoubleClick", e); }
    void RBDown(KtEvent* e) override { Keep("RBDown", e); }
    void RBUp(KtEvent* e) override { Keep("RBUp", e); }
    void MBDown(KtEvent* e) override { Keep("MBDown", e); }
    void MBDoubleClick(KtEvent* e) override { Keep("MBDoubleClick", e); }
    void MBWheelRotate(KtEvent* e) override
    {
        Keep("MBWheelRotate", e);
        // The rotation is kept outside Seen, so only the last wheel event's value survives; a turn
        // of -120 is read back from here.
        wheel = e->GetWheelDelta();
    }
    int TimerEvent(KtEvent* e) override
    {
        ticks.push_back(e->GetTimerId());
        // The test chooses the answer: nonzero means the command took the tick and the timer goes
        // on, 0 leaves the tick untaken and the pane ends its auto-scroll timer.
        return takesTicks;
    }
    int wheel = 0;
    std::vector<unsigned> ticks;
    int takesTicks = 0;
    int KeyDown(KtEvent* e) override
    {
        keys.push_back("down " + std::to_string(e->GetKey()));
        return 1;
    }
    int KeyUp(KtEvent* e) override
    {
        keys.push_back("up " + std::to_string(e->GetKey()));
        // The key mark travels in the repeat slot of the event.
        keyMarks.push_back(e->GetRepeat());
        // The view shows which pane a key was meant for, which can differ from the pane that
        // received the message.
        keyViews.push_back(e->GetView());
        return 1;
    }
    std::vector<KtView*> keyViews;
    std::vector<int> keyMarks;
    std::vector<std::string> keys;
    void Keep(const char* handler, KtEvent* e)
    {
        seen.push_back({handler, e->GetWM(), e->GetWMArgument(), e->GetMouseX(), e->GetMouseY()});
    }
    // With every mask bit set, no kind of event is held back from the command. The wheel test
    // leaves this call out to show that the wheel does not depend on it.
    void EnableAll() { m_eventMask = 0xFFFFFFFF; }
    void SetFlags(uint32_t flags) { m_commandFlags = flags; }
    std::vector<Seen> seen;
};

// A splitter as the panes see it: it keeps what they ask of it and holds a
// pair of scroll bars per pane (2 × 2).
class FakeSplitter : public wxWindow, public KtViewSplitter {
public:
    explicit FakeSplitter(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 200))
    {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                // The bars are children of this window, so wxWidgets deletes them together with it
                // and the class needs no destructor of its own.
                vertical[r][c] = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
                horizontal[r][c] =
                    new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
            }
    }
    void SetRulerPoint(KtView* view, CPoint point) override
    {
        calls.push_back("ruler point " + std::to_string(point.x) + "," + std::to_string(point.y));
        views.push_back(view);
    }
    void InvalidateRuler(KtView* view) override
    {
        calls.push_back("invalidate ruler");
        views.push_back(view);
    }
    // No view is recorded here, nor in OnScrollKey, so calls and views do not line up index by
    // index: a test that makes four calls may find only three views.
    void ClearRuler() override { calls.push_back("clear ruler"); }
    void OnScrollKey(wxWindow* pane, unsigned vk) override
    {
        calls.push_back("scroll key " + std::to_string(vk));
        scrolled.push_back(pane);
    }
    void UpdateScrollBars(KtView* view, int reason) override
    {
        calls.push_back("update scroll bars " + std::to_string(reason));
        views.push_back(view);
    }
    wxWindow* GetActivePane() override { return active; }
    void ActivatePane(wxWindow* pane) override { activated.push_back(pane); }
    wxScrollBar* GetPaneScrollBar(int row, int column, bool v) override
    {
        // A pane whose id gives no place in the 2 × 2 grid gets null here instead of an index
        // outside the arrays.
        if (row < 0 || row >= 2 || column < 0 || column >= 2)
            return nullptr;
        return v ? vertical[row][column] : horizontal[row][column];
    }

    wxScrollBar* vertical[2][2] = {};
    wxScrollBar* horizontal[2][2] = {};
    wxWindow* active = nullptr;
    std::vector<wxWindow*> activated;
    std::vector<std::string> calls;
    std::vector<KtView*> views;
    std::vector<wxWindow*> scrolled;
};

// Each test starts with a new document that holds three crossing lines, an empty frame for the
// panes and a command host. Settings, host and KtViews() are shared by the whole process, so
// TearDown has to put back what SetUp changed.
class CMfcViewGuiTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the settings and the document below build on it;
        // TearDown calls its counterpart last.
        KtDwgFileFixture::SetUp();
        // The picture of the plan on a plain sheet, without the sheet's edge
        // and the grid.
        KtIni::SetBool(kDisplaySheet, false);
        KtIni::SetBool(kDisplayGrid, false);
        doc = std::make_unique<KtDoc>(nullptr);
        ASSERT_TRUE(doc->OnNewDocument());
        KtDbList* main = doc->GetDwg()->GetListMain();
        ASSERT_NE(main, nullptr);
        // Black, red and blue lines (colour values 0x00BBGGRR).
        auto* pens = dynamic_cast<KtTbl_PEN*>(doc->GetDwg()->GetPenPtr());
        ASSERT_NE(pens, nullptr);
        const PfColorRef colours[] = {0x000000u, 0x0000FFu, 0xFF0000u};
        const KtGePoint3d ends[][2] = {{{0, 0, 0}, {10, 10, 0}}, {{0, 10, 0}, {10, 0, 0}}, {{1, 5, 0}, {9, 5, 0}}};
        for (int i = 0; i < 3; ++i) {
            auto* line = new KtDbLine(ends[i][0], ends[i][1]);
            line->SetPen(pens->Merge(colours[i], 0, 0), false);
            main->Add(line);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "pane", wxDefaultPosition, wxSize(320, 240));
        // Marks the program as active for the pane code, which reads this shared state and not the
        // real focus of the test's window. TearDown clears it again.
        KtViews().appActive = true;
        m_hostBefore = KtSetCmdHost(&host);
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        // host is a member of the fixture and dies with it, so the earlier host must be back in
        // place before then.
        KtSetCmdHost(m_hostBefore);
        KtViews().stack = nullptr;
        KtViews().appActive = false;
        // The panes go before their document.
        delete frame;
        frame = nullptr;
        doc.reset();
        KtDwgFileFixture::TearDown();
    }
    // The pane is made with new and never deleted here: the frame is its parent and deletes it in
    // TearDown, before the document goes. A test that gives a pane a local document has to delete
    // that pane itself.
    CMfcView* MakePane()
    {
        CCreateContext context;
        context.m_pCurrentDoc = doc.get();
        auto* pane = new CMfcView();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // work only in void functions. After a failure the caller still receives the pane.
        EXPECT_TRUE(pane->Create(frame, 0xE900, wxRect(0, 0, 300, 200), &context));
        return pane;
    }
    // The id sets the pane's place in the splitter: above 0xE900 the higher hex digit is the row
    // and the lower one the column, so 0xE910 is row 1, column 0 and 0xE901 is row 0, column 1.
    CMfcView* MakeSplitPane(wxWindow* splitter, int id, uint32_t style = 0)
    {
        CCreateContext context;
        context.m_pCurrentDoc = doc.get();
        auto* pane = new CMfcView();
        EXPECT_TRUE(pane->Create(nullptr, "pane", style, wxRect(0, 0, 150, 100), splitter, id, &context));
        return pane;
    }

    std::unique_ptr<KtDoc> doc;
    wxFrame* frame = nullptr;
    KtViewsCmdHost host;
    KtCmdHost* m_hostBefore = nullptr;
};

TEST_F(CMfcViewGuiTest, MouseEventsReachTheActiveCommandAsKtEvents)
{
    CMfcView* pane = MakePane();
    frame->Show();
    KtCmdStack stack;
    auto* command = new RecordingCmd();
    command->EnableAll();
    ASSERT_TRUE(stack.Create(900, 0, command, 1, 0, 0));
    KtViews().stack = &stack;
    ASSERT_EQ(KtViewsActiveCommand(), command);
    // Anything the command heard while it was being started is dropped, so that the cases below
    // see only their own events.
    command->seen.clear();

    const struct {
        wxEventType type;
        const char* handler;
        unsigned message;
    } cases[] = {
        {wxEVT_LEFT_DOWN, "LBDown", 0x201},
        {wxEVT_LEFT_UP, "LBUp", 0x202},
        {wxEVT_LEFT_DCLICK, "LBDoubleClick", 0x201},
        {wxEVT_RIGHT_DOWN, "RBDown", 0x204},
        {wxEVT_RIGHT_UP, "RBUp", 0x205},
        {wxEVT_MIDDLE_DOWN, "MBDown", 0x207},
        {wxEVT_MIDDLE_DCLICK, "MBDoubleClick", 0x207},
        {wxEVT_MOTION, "Move", 0x200},
    };
    // Each case gets its own point, so a value left from the case before would not match. x runs
    // from 20 to 139 and y is half of it rounded down, which makes the second point (37, 18); all
    // lie inside the 300 × 200 pane.
    int x = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        command->seen.clear();
        wxMouseEvent event(c.type);
        event.SetEventObject(pane);
        event.m_x = x;
        event.m_y = x / 2;
        // The event goes straight to the pane's handler, so the result does not depend on where
        // the real pointer is or which window has the focus.
        pane->GetEventHandler()->ProcessEvent(event);
        ASSERT_FALSE(command->seen.empty());
        // One event may bring the command more than one call; the last one is compared and earlier
        // ones are allowed.
        const RecordingCmd::Seen& seen = command->seen.back();
        EXPECT_EQ(seen.handler, c.handler);
        EXPECT_EQ(seen.message, c.message);
        EXPECT_EQ(seen.kind, 4);
        EXPECT_EQ(seen.x, x);
        EXPECT_EQ(seen.y, x / 2);
        x += 17;
    }
    // The stack is a local of this test, so the shared pointer to it is cleared before it goes out
    // of scope.
    KtViews().stack = nullptr;
}

TEST_F(CMfcViewGuiTest, TheWheelReachesACommandThatEnabledNothing)
{
    CMfcView* pane = MakePane();
    frame->Show();
    KtCmdStack stack;
    auto* command = new RecordingCmd();
    ASSERT_TRUE(stack.Create(900, 0, command, 1, 0, 0));
    KtViews().stack = &stack;
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.SetEventObject(pane);
    event.m_wheelRotation = -120;
    event.m_wheelDelta = 120;
    pane->GetEventHandler()->ProcessEvent(event);
    // Exactly one call is expected, although EnableAll was never called and the command's event
    // mask is as its constructor left it.
    ASSERT_EQ(command->seen.size(), 1u);
    EXPECT_EQ(command->seen[0].handler, "MBWheelRotate");
    // The wheel arrives with the message of a plain move, 0x200, so a command can tell it only by
    // the handler that is called.
    EXPECT_EQ(command->seen[0].message, 0x200u);
    EXPECT_EQ(command->seen[0].kind, 4);
    EXPECT_EQ(command->wheel, -120);
    KtViews().stack = nullptr;
}

TEST_F(CMfcViewGuiTest, ATimerTheCommandDoesNotTakeIsKilled)
{
    CMfcView* pane = MakePane();
    frame->Show();
    KtCmdStack stack;
    auto* command = new RecordingCmd();
    command->EnableAll();
    ASSERT_TRUE(stack.Create(900, 0, command, 1, 0, 0));
    KtViews().stack = &stack;
    // The auto-scroll state is shared by all panes, so it is emptied here and once more at the
    // end; a leftover timer id would change what the next test's pane does.
    KtViewAutoScroll() = KtAutoScrollState{};
    // An auto-scroll timer that a command's drag started.
    pane->PaneStartTimer(326, 100000);
    // The state is filled in by hand as a running drag would leave it. The pane treats tick 326 as
    // auto-scroll only while pane and timerId name it.
    KtViewAutoScroll().pane = pane;
    KtViewAutoScroll().timerId = 326;
    KtViewAutoScroll().armed = false;
    KtViewInput tick;
    // 0x113 is the Windows timer message. The tick is handed to the pane directly, so the test
    // does not wait for the real timer.
    tick.message = 0x113;
    tick.timerId = 326;
    command->takesTicks = 1;
    pane->HandleInput(tick);
    EXPECT_EQ(command->ticks, std::vector<unsigned>{326});
    EXPECT_EQ(KtViewAutoScroll().timerId, 326u) << "the command took it";
    command->takesTicks = 0;
    pane->HandleInput(tick);
    // The same tick, now answered with 0, ends auto-scroll: the id goes from 326 to 0 and armed is
    // set, so a later drag can start the timer again.
    EXPECT_EQ(KtViewAutoScroll().timerId, 0u);
    EXPECT_TRUE(KtViewAutoScroll().armed);
    // A left release while auto-scroll runs sends the last tick first.
    KtViewAutoScroll().pane = pane;
    KtViewAutoScroll().timerId = 326;
    KtViewInput up;
    up.message = 0x202;
    pane->HandleInput(up);
    // Two ticks were sent by hand, one taken and one not. The third comes from the button release,
    // which found timerId 326 set again and sent a last tick before ending.
    EXPECT_EQ(command->ticks, (std::vector<unsigned>{326, 326, 326}));
    KtViewAutoScroll() = KtAutoScrollState{};
    KtViews().stack = nullptr;
}

TEST_F(CMfcViewGuiTest, ThePictureShowsTheDrawing)
{
    CMfcView* pane = MakePane();
    frame->Show();
    // The view shows the lines' box.
    KtGeBox2d box(-1, -1, 11, 11);
    // The box reaches one unit past the lines on each side and has its centre at (5, 5), where all
    // three lines cross. That is why the middle of the picture must show ink.
    ASSERT_EQ(pane->GetKtView()->SetView2d(CRect(0, 0, 300, 200), box, nullptr), 1);
    const wxImage image = pane->RenderImage(300, 200);
    ASSERT_TRUE(image.IsOk());
    std::set<unsigned long> colours;
    const unsigned char* p = image.GetData();
    // wxImage keeps three bytes per pixel with no padding between rows, so one pointer can step
    // through the whole picture; each pixel is packed into one number for the set.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        colours.insert((unsigned long)p[0] << 16 | (unsigned long)p[1] << 8 | p[2]);
    // More than two colours means at least two besides the sheet's, so a picture that showed lines
    // of a single flat colour would fail.
    EXPECT_GT(colours.size(), 2u);
    // The crossing lines pass the centre of the picture; the sheet colour
    // fills a corner.
    const int cx = 150, cy = 100;
    // A patch of 5 × 5 pixels is searched, since rounding may put a thin line a pixel or two
    // beside the exact centre.
    bool inkNearCentre = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            inkNearCentre |= image.GetRed(cx + dx, cy + dy) != 255 || image.GetGreen(cx + dx, cy + dy) != 255
                || image.GetBlue(cx + dx, cy + dy) != 255;
    EXPECT_TRUE(inkNearCentre);
    // The lines stop short of the edge of the shown box, so this corner holds nothing but the
    // white sheet.
    EXPECT_EQ(image.GetRed(2, 2), 255);
    EXPECT_EQ(image.GetGreen(2, 2), 255);
    EXPECT_EQ(image.GetBlue(2, 2), 255);
}

// A command that snaps automatically: the pane shows the full-screen cursor
// for it.
class AutoSnapCmd : public KtCmd {
public:
    int IsAutoSnap() override { return 1; }
};

// The drawing's irregular marquee is its own part of the pane's picture:
// the full-screen cursor going (as when a command ends) takes only itself
// away, and a repaint from the drawing draws the marquee again.
TEST_F(CMfcViewGuiTest, TheDrawingsIrregularMarqueeStaysWhenTheCursorGoesAndAfterARepaint)
{
    CMfcView* pane = MakePane();
    frame->Show();
    KtView* view = pane->GetKtView();
    KtGeBox2d shown(-1, -1, 11, 11);
    ASSERT_EQ(view->SetView2d(CRect(0, 0, 300, 200), shown, nullptr), 1);
    KtDC* dc = pane->GetKtDC();
    ASSERT_NE(dc, nullptr);
    // The triangle (1, 1), (9, 1), (5, 9): its bottom side runs along y = 1.
    const std::vector<AcGePoint3d> triangle = {{1, 1, 0}, {9, 1, 0}, {5, 9, 0}};
    // Only the part from x = 3 to x = 7 is examined. The two diagonal lines of the drawing cross y
    // = 1 at x = 1 and x = 9, the ends of the triangle's side, so nothing but the marquee's bottom
    // side should change these pixels.
    CPoint left, right;
    view->MapXYZ_WCtoDC(KtGePoint3d(3, 1, 0), left, 0);
    view->MapXYZ_WCtoDC(KtGePoint3d(7, 1, 0), right, 0);
    ASSERT_EQ(left.y, right.y);
    // The scan below reads a single pixel row, left.y, and needs enough pixels in it for the dots
    // to be counted with a clear margin.
    ASSERT_GT(right.x - left.x, 40);
    dc->Rubberband(0x01);
    // 0x1F includes both the cursor's bit 0x01 and the marquee's bit 0x10, so the pixels read next
    // are the drawing alone.
    dc->Unrubberband(0x1F);
    ASSERT_NE(pane->FrontImage(), nullptr);
    std::vector<PfColorRef> clean;
    for (int x = left.x; x <= right.x; ++x)
        clean.push_back(pane->FrontImage()->GetPixel(x, left.y));
    // The pixels along the bottom side that the marquee's dots changed.
    const auto dotted = [&] {
        // The count is taken from the live front image on each call and compared with the pixels
        // stored in clean, so the same lambda serves for drawn, repainted and removed states.
        int n = 0;
        for (int x = left.x; x <= right.x; ++x)
            n += pane->FrontImage()->GetPixel(x, left.y) != clean[size_t(x - left.x)];
        return n;
    };
    ASSERT_EQ(dotted(), 0);
    ASSERT_TRUE(doc->GetDwg()->SetMarquee(triangle, {}, KtGeBox2d(), KtGeBox3d(), nullptr));
    dc->Rubberband(0x10);
    EXPECT_EQ(dc->RBandShown() & 0x10u, 0x10u);
    const int drawn = dotted();
    EXPECT_GT(drawn, 10);

    // The cursor shown for an auto-snapping command, then gone.
    KtIni::SetBool(kAutoSnap, true);
    KtCmdStack stack;
    ASSERT_TRUE(stack.Create(900, 0, new AutoSnapCmd, 1, 0, 0));
    KtViews().stack = &stack;
    // The screen point and the world point name the same place, the middle of the pane, so the
    // cursor appears between the ends of the examined side.
    const CPoint at(150, 100);
    const KtGePoint3d world(5, 5, 0);
    ASSERT_TRUE(pane->SetFullScreenCursor(&at, &world, nullptr, 0));
    EXPECT_EQ(KtViews().cursor.shown, 1);
    ASSERT_TRUE(pane->SetFullScreenCursor(nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(KtViews().cursor.shown, 0);
    // Of the two bits only the marquee's may be left: 0x01 went with the cursor and 0x10 stayed.
    // The pixel count then confirms that the picture agrees with the bits.
    EXPECT_EQ(dc->RBandShown() & 0x11u, 0x10u);
    EXPECT_EQ(dotted(), drawn);
    KtViews().stack = nullptr;
    // The fixture's TearDown does not clear cursorOwner, so a test that showed the cursor has to
    // do it.
    KtViews().cursorOwner = nullptr;

    // Painted anew from the drawing: the marquee is drawn again over it.
    pane->InvalidateBitmap();
    // OnDraw is called directly, so the rebuilt picture can be read on the next lines without
    // waiting for a paint event.
    pane->OnDraw();
    EXPECT_EQ(dc->RBandShown() & 0x10u, 0x10u);
    EXPECT_EQ(dotted(), drawn);
    // Taken away, the side is as before.
    dc->Unrubberband(0x10);
    // The marquee is taken off the picture while the drawing still holds its triangle; only then
    // is the shape itself dropped.
    doc->GetDwg()->ClearMarquee();
    EXPECT_EQ(dotted(), 0);
}

TEST_F(CMfcViewGuiTest, CreateMakesTheActive2DViewAndFailsWithoutAParent)
{
    CMfcView* pane = MakePane();
    // MakePane does nothing to activate the pane, so both the active view and the active drawing
    // were set by Create.
    EXPECT_EQ(KtViews().activeView, pane);
    EXPECT_EQ(KtViews().activeDrawing, doc->GetDwg());
    EXPECT_TRUE(pane->m_viewFlags & kViewFlag2DSetUp);
    EXPECT_TRUE(pane->GetKtView()->Flags() & 0x10);
    EXPECT_EQ(pane->GetTitleComment(), "");
    EXPECT_EQ(doc->GetViews(), std::vector<CMfcView*>{pane});

    // This pane may live on the stack because its Create fails: it never gets a parent window that
    // would delete it.
    CMfcView orphan;
    CCreateContext context;
    context.m_pCurrentDoc = doc.get();
    // Earlier status lines are removed, so the message found below must come from the failing
    // Create.
    m_out.status.clear();
    EXPECT_FALSE(orphan.Create(nullptr, 0xE900, wxRect(0, 0, 10, 10), &context));
    EXPECT_EQ(orphan.GetKtView(), nullptr);
    // The whole list is searched, since other status lines may come before or after the expected
    // one.
    bool said = false;
    for (const std::string& s : m_out.status)
        said |= s == "Can't create windows!";
    EXPECT_TRUE(said) << ::testing::PrintToString(m_out.status);
    // A destroyed pane stops being the active view and leaves the document.
    pane->Destroy();
    // The pane is gone from here on, so only the shared state and the document are read, never the
    // pointer.
    EXPECT_EQ(KtViews().activeView, nullptr);
    EXPECT_TRUE(doc->GetViews().empty());
}

namespace {
// The print hook is a plain function pointer and carries no fixture with it, so the modes are kept
// at namespace scope. They outlive a test and must be cleared before each use.
std::vector<int> g_printModes;
int RecordPrintMode(int mode)
{
    g_printModes.push_back(mode);
    return 1;
}
} // namespace

TEST_F(CMfcViewGuiTest, PrintReachesThePrintingLayerAndPreviewIsNotBuiltYet)
{
    CMfcView* pane = MakePane();
    m_out.boxes.clear();
    // Without a printing layer the command says it cannot print.
    const KtViewsPrintCalls before = KtViewsSetPrintCalls(KtViewsPrintCalls());
    pane->OnFilePrint();
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text,
        "Can't execute the 'Print' command because no printing is installed in this program");
    // Installed, Print asks for the dialog (mode 0), print direct for none (3).
    KtViewsPrintCalls calls;
    calls.printCommand = &RecordPrintMode;
    KtViewsSetPrintCalls(calls);
    g_printModes.clear();
    pane->OnFilePrint();
    pane->OnFilePrintDirect();
    EXPECT_EQ(g_printModes, (std::vector<int>{0, 3}));
    // The printing calls are shared by the process, so the set saved in before goes back as soon
    // as the recorded modes are checked.
    KtViewsSetPrintCalls(before);
    m_out.boxes.clear();
    pane->OnFilePrintPreview();
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't execute the 'Print Preview' command because it is not built yet");
}

class CMfcViewAppTest : public CMfcViewGuiTest {
protected:
    void SetUp() override
    {
        CMfcViewGuiTest::SetUp();
        app = std::make_unique<CMfcViewTestApp>();
        m_commandsBefore = KtSetAppCommands(app.get());
        // Command 111 is known by the name FileNew; a shortcut setting uses that name, and the app
        // then records 111 as sent. Name and flags are entered before KtMakeTheCmds runs.
        app->texts[{111, 0}] = "FileNew";
        app->commandFlags[111] = CMF_EXIST;
        KtMakeTheCmds();
        KtViewsLastInput() = KtViewsInputRecord{};
    }
    void TearDown() override
    {
        KtViewsLastInput() = KtViewsInputRecord{};
        KtDestroyTheCmds();
        KtViews().stack = nullptr;
        KtSetAppCommands(m_commandsBefore);
        CMfcViewGuiTest::TearDown();
        // The app goes last. It is first replaced as the command receiver, and the base TearDown
        // then destroys panes and document while the object still exists.
        app.reset();
    }
    // Starts a recording command on the caller's stack and makes that stack the shared one. The
    // flags are set after Create, so they replace whatever the command held until then. The stack
    // must live for as long as the test sends input.
    RecordingCmd* Run(KtCmdStack& stack, uint32_t flags)
    {
        auto* command = new RecordingCmd();
        command->EnableAll();
        EXPECT_TRUE(stack.Create(900, 0, command, 1, 0, 0));
        command->SetFlags(flags);
        KtViews().stack = &stack;
        return command;
    }
    // Builds a bare key input. Ctrl and Shift are not part of it: the tests set them in
    // KtViewsLastInput(), and that is where the pane looks them up.
    static KtViewInput Key(unsigned message, unsigned key)
    {
        KtViewInput in;
        in.message = message;
        in.key = key;
        return in;
    }
    std::unique_ptr<CMfcViewTestApp> app;
    KtAppCommands* m_commandsBefore = nullptr;
};

TEST_F(CMfcViewAppTest, ABoundKeyRunsOnItsReleaseAndNeverReachesTheCommandOnItsWayDown)
{
    ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "ShortCut", "F10", "FileNew"), 1);
    CMfcView* pane = MakePane();
    KtCmdStack stack;
    RecordingCmd* command = Run(stack, 0);
    // The binding names only F10, yet it works with Ctrl and Shift both held. With Shift released
    // further down, the same key is passed on as a normal one.
    KtViewsLastInput().ctrl = KtViewsLastInput().shift = true;
    EXPECT_FALSE(pane->HandleInput(Key(0x100, 0x79)));
    EXPECT_TRUE(command->keys.empty());
    EXPECT_FALSE(pane->HandleInput(Key(0x101, 0x79)));
    EXPECT_TRUE(command->keys.empty()) << "the shortcut ran: nothing more";
    EXPECT_EQ(app->sent, std::vector<std::string>{"111/1"});
    // An unbound key goes to the command both ways, with Ctrl and Shift.
    pane->HandleInput(Key(0x100, 0x78));
    pane->HandleInput(Key(0x101, 0x78));
    // Without Shift, Ctrl+F10 is a normal key.
    KtViewsLastInput().shift = false;
    pane->HandleInput(Key(0x100, 0x79));
    pane->HandleInput(Key(0x101, 0x79));
    // The keys are recorded in decimal: 0x78 is 120 (F9) and 0x79 is 121 (F10). The first press
    // and release of F10 are missing because the shortcut used them up.
    EXPECT_EQ(command->keys, (std::vector<std::string>{"down 120", "up 120", "down 121", "up 121"}));
    EXPECT_EQ(app->sent.size(), 1u);
}

TEST_F(CMfcViewAppTest, ActivatingAPaneOfAnotherDrawingEndsTheCommandUnlessItTakesAnyDrawing)
{
    CMfcView* first = MakePane();
    // This document is a local, so the pane that shows it must be gone before the test returns;
    // the delete at the end sees to that, as the frame's own clean-up in TearDown would come too
    // late.
    KtDoc other(nullptr);
    ASSERT_TRUE(other.OnNewDocument());
    CCreateContext context;
    context.m_pCurrentDoc = &other;
    auto* second = new CMfcView();
    ASSERT_TRUE(second->Create(frame, 0xE901, wxRect(0, 0, 50, 50), &context));
    KtCmdStack stack;
    RecordingCmd* command = Run(stack, 0);
    // Ending a command shows in app->sent as the stack's base command sent with 5, so the tests
    // count these entries to see how often a command was ended.
    const std::string base = std::to_string(stack.GetBaseCommand()) + "/5";
    // The last pane made is the active view.
    ASSERT_EQ(KtViews().activeView, second);
    first->OnActivateView(true, first, second);
    EXPECT_EQ(app->sent, std::vector<std::string>{base});
    EXPECT_EQ(KtViews().activeView, first);
    EXPECT_EQ(KtViews().activeDrawing, doc->GetDwg());
    first->OnActivateView(true, first, nullptr);
    EXPECT_EQ(app->sent.size(), 1u) << "the drawing did not change";
    second->OnActivateView(true, second, first);
    EXPECT_EQ(app->sent, (std::vector<std::string>{base, base}));
    EXPECT_EQ(KtViews().activeDrawing, other.GetDwg());
    // SetFlags replaces the flags as a whole. This change to the other drawing therefore adds no
    // entry, where the two before it, made with flags 0, added one each.
    command->SetFlags(CMF_ANYDRAWING);
    first->OnActivateView(true, first, second);
    EXPECT_EQ(app->sent.size(), 2u) << "the command takes any drawing";
    // A command of 3D windows ends when a set-up 2D window comes forward.
    command->SetFlags(CMF_ANYDRAWING | CMF_3DONLY);
    first->OnActivateView(true, first, nullptr);
    // The active drawing is the same before and after this call, so the third entry can only come
    // from CMF_3DONLY meeting a 2D pane; CMF_ANYDRAWING does not prevent it.
    EXPECT_EQ(app->sent.size(), 3u);
    // Deactivation changes nothing.
    second->OnActivateView(false, first, second);
    EXPECT_EQ(KtViews().activeView, first);
    delete second;
}

TEST_F(CMfcViewGuiTest, A3DPaneTakesItsKindsFlagsAndNamesItInItsTitle)
{
    // The template is declared before the document that points to it, so it is destroyed after it.
    KtMultiViewTemplate kinds(100, &CMfcView::classCMfcView, 0, 0, 0x2 | 0x80 | 0x100, 0, nullptr, kNoBar, "3D View", 0);
    KtDoc doc3d(&kinds);
    ASSERT_TRUE(doc3d.OnNewDocument());
    CCreateContext context;
    context.m_pCurrentDoc = &doc3d;
    context.m_pNewDocTemplate = &kinds;
    auto* pane = new CMfcView();
    ASSERT_TRUE(pane->Create(frame, 0xE900, wxRect(0, 0, 120, 90), &context));
    // 0x2, 0x80 and 0x100 together make 0x182. The exact comparison also shows that Create added
    // no flag of its own, unlike for a plain pane, which gets kViewFlag2DSetUp.
    EXPECT_EQ(pane->m_viewFlags, 0x182u) << "no 2D set-up";
    EXPECT_EQ(pane->m_viewTemplateIndex, 0);
    // 0x10, 0x100 for view flag 0x80, 0x807 for a 3D window.
    EXPECT_EQ(pane->GetKtView()->Flags() & 0xFFFF, 0x917u);
    EXPECT_EQ(pane->GetTitleComment(), " (3D View*)");
    EXPECT_EQ(pane->GetViewTemplate(), kinds.Kinds()[0].get());
    // The document and its template are locals here, so the pane is deleted now and not left to
    // the frame.
    delete pane;
}

// ---- A real drawing as its views see it ------------------------------------------

TEST_F(CMfcViewGuiTest, TheDrawingGivesItsSheetLimitsAndExtents)
{
    KtDwg& dwg = *doc->GetDwg();
    dwg.SetDrawingSheet(KtGeBox3d(0, 0, 0, 17, 11, 0));
    dwg.SetGridLimits(KtGeBox3d(-2, -3, 0, 20, 30, 5));
    // The adapter is built on the drawing itself, after the sheet and the limits were set, and
    // gives both as flat boxes: the z range 0 to 5 of the limits has no place in the result.
    KtDwgViewDrawing drawing(dwg);
    const KtGeBox2d sheet = drawing.SheetBox();
    EXPECT_DOUBLE_EQ(sheet.Max().x, 17);
    EXPECT_DOUBLE_EQ(sheet.Max().y, 11);
    const KtGeBox2d limits = drawing.LimitsBox();
    EXPECT_DOUBLE_EQ(limits.Min().x, -2);
    EXPECT_DOUBLE_EQ(limits.Max().y, 30);
    // The three lines span (0, 0) to (10, 10).
    KtGeBox2d box;
    ASSERT_TRUE(drawing.GetExtent(box, false));
    // The two diagonals set these bounds; the third line, from (1, 5) to (9, 5), lies inside them.
    EXPECT_DOUBLE_EQ(box.Min().x, 0);
    EXPECT_DOUBLE_EQ(box.Max().x, 10);
    EXPECT_DOUBLE_EQ(box.Max().y, 10);
    int count = 0;
    // The callback runs once per entity, so the count equals the number of lines that SetUp added.
    drawing.ForEachEntityExtent(false, [&count](const KtGeExtent&) { ++count; });
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(drawing.HasSelection());
    EXPECT_EQ(drawing.RenderTables(), &drawing);
    EXPECT_EQ(drawing.EllipseSegments(), int32_t(dwg.EllipseSegments()));
    // Pen 0 of a new drawing resolves.
    KtPen pen;
    EXPECT_TRUE(drawing.GetPen(dwg.DefaultPen(), 0, nullptr, pen));
}

TEST_F(CMfcViewGuiTest, APaneFindsItsScrollBarsInItsSplitterByItsId)
{
    auto* splitter = new FakeSplitter(frame);
    // Row 1, column 0; row 0, column 1.
    CMfcView* lower = MakeSplitPane(splitter, 0xE910);
    CMfcView* right = MakeSplitPane(splitter, 0xE901);
    EXPECT_EQ(lower->GetName(), "pane");
    EXPECT_EQ(lower->GetParentSplitter(), splitter);
    // The argument follows the Windows numbering, 1 for the vertical bar and 0 for the horizontal
    // one. Row and column come from the pane's id, here 1 and 0.
    EXPECT_EQ(lower->GetScrollBarCtrl(1), splitter->vertical[1][0]);
    EXPECT_EQ(lower->GetScrollBarCtrl(0), splitter->horizontal[1][0]);
    EXPECT_EQ(right->GetScrollBarCtrl(1), splitter->vertical[0][1]);
    EXPECT_EQ(right->GetScrollBarCtrl(0), splitter->horizontal[0][1]);
    // Both bars run from 0 to 0x7000.
    EXPECT_EQ(splitter->vertical[1][0]->GetRange(), 0x7000);
    EXPECT_EQ(splitter->horizontal[0][1]->GetRange(), 0x7000);
    // A vertical bar of its own (WS_VSCROLL) keeps the splitter's vertical one away.
    CMfcView* own = MakeSplitPane(splitter, 0xE911, 0x200000);
    // The style bit 0x200000 affects only the vertical direction: the pane at row 1, column 1
    // still uses the splitter's horizontal bar.
    EXPECT_EQ(own->GetScrollBarCtrl(1), nullptr);
    EXPECT_EQ(own->GetScrollBarCtrl(0), splitter->horizontal[1][1]);
    // No pane id, no splitter, or view flag 0x800: no bars.
    CMfcView* stray = MakeSplitPane(splitter, 100);
    EXPECT_EQ(stray->GetScrollBarCtrl(1), nullptr);
    CMfcView* alone = MakePane();
    EXPECT_EQ(alone->GetParentSplitter(), nullptr);
    EXPECT_EQ(alone->GetScrollBarCtrl(1), nullptr);
    // The flag is set on a pane that found its bars a moment ago, so it takes effect on the next
    // lookup and not just when the pane is created.
    lower->m_viewFlags |= kViewFlagNoScroll;
    EXPECT_EQ(lower->GetScrollBarCtrl(1), nullptr);
}

TEST_F(CMfcViewGuiTest, RulersAndScrollUpdatesGoToTheSplitter)
{
    auto* splitter = new FakeSplitter(frame);
    CMfcView* pane = MakeSplitPane(splitter, 0xE900);
    // Creating the pane may already have reached the splitter, so both records are emptied to
    // leave only the four calls that follow.
    splitter->calls.clear();
    splitter->views.clear();
    pane->SetRulerPoint(CPoint(12, 34));
    pane->InvalidateRuler();
    pane->ResetScrollPos(326);
    pane->ClearRuler();
    EXPECT_EQ(splitter->calls, (std::vector<std::string>{"ruler point 12,34", "invalidate ruler",
                                   "update scroll bars 326", "clear ruler"}));
    // Four calls but three views: clearing the ruler passes no view.
    EXPECT_EQ(splitter->views, (std::vector<KtView*>(3, pane->GetKtView())));
    // Without scroll bars the view's changes are not the splitter's business.
    pane->m_viewFlags |= kViewFlagNoScroll;
    splitter->calls.clear();
    pane->ResetScrollPos(321);
    EXPECT_TRUE(splitter->calls.empty());
    // A pane alone has nothing to tell.
    CMfcView* alone = MakePane();
    alone->SetRulerPoint(CPoint(1, 1));
    alone->ResetScrollPos(326);
    EXPECT_TRUE(splitter->calls.empty());
}

TEST_F(CMfcViewGuiTest, NavigationKeysScrollThePaneOrReachTheCommandWithShift)
{
    auto* splitter = new FakeSplitter(frame);
    CMfcView* pane = MakeSplitPane(splitter, 0xE900);
    CMfcView* other = MakeSplitPane(splitter, 0xE901);
    // The active pane is deliberately not the one that receives the keys, so the record shows
    // whether a key acted on its receiver or on the splitter's choice.
    splitter->active = other;
    KtCmdStack stack;
    auto* command = new RecordingCmd();
    command->EnableAll();
    ASSERT_TRUE(stack.Create(900, 0, command, 1, 0, 0));
    KtViews().stack = &stack;
    KtViewsLastInput() = KtViewsInputRecord{};

    // Auto-scroll's keys (lParam 0x2000000, key flag 0x200) scroll this pane.
    pane->PaneSendKey(0x25, 0x2000000);
    // A plain key-up scrolls the splitter's active pane.
    EXPECT_EQ(pane->SendMessage(0x101, 0x22, 1), 1);
    // The auto-scroll key moved the pane that sent it, while the plain key-up sent to the same
    // pane moved the active one.
    ASSERT_EQ(splitter->scrolled, (std::vector<wxWindow*>{pane, other}));
    // 37 and 34 are 0x25 and 0x22 in decimal, the Left and Page Down keys. The calls are counted,
    // not compared as a list, because the splitter may record others in between.
    EXPECT_EQ(std::count(splitter->calls.begin(), splitter->calls.end(), "scroll key 37"), 1);
    EXPECT_EQ(std::count(splitter->calls.begin(), splitter->calls.end(), "scroll key 34"), 1);
    // The key-downs reached the command; no key-up did.
    EXPECT_EQ(command->keys, (std::vector<std::string>{"down 37"}));
    // With Shift the key-up goes to the target pane's view with mark 1.
    KtViewsLastInput().shift = true;
    command->keys.clear();
    pane->SendMessage(0x101, 0x26, 1);
    EXPECT_EQ(command->keys, (std::vector<std::string>{"up 38"}));
    EXPECT_EQ(command->keyMarks, std::vector<int>{1});
    // The message was sent to pane, yet the event carries the view of the active pane, just as
    // scrolling goes to that pane.
    EXPECT_EQ(command->keyViews, (std::vector<KtView*>{other->GetKtView()}));
    // A command that takes the navigation keys itself (style 0x40) gets the
    // normal key-up, mark 0.
    KtViewsLastInput().shift = false;
    command->SetCommandStyle(0x40);
    command->keys.clear();
    command->keyMarks.clear();
    pane->SendMessage(0x101, 0x28, 1);
    EXPECT_EQ(command->keys, (std::vector<std::string>{"up 40"}));
    EXPECT_EQ(command->keyMarks, std::vector<int>{0});
    // Still the two scrolls from the start: neither the key with Shift nor the one for the style
    // 0x40 command moved a pane.
    EXPECT_EQ(splitter->scrolled.size(), 2u);
    // Messages the pane does not take answer 0.
    EXPECT_EQ(pane->SendMessage(0x0F, 0, 0), 0);
    // The last input is shared by the process, so a Shift left on here would alter key handling in
    // later tests.
    KtViewsLastInput() = KtViewsInputRecord{};
    KtViews().stack = nullptr;
}

TEST_F(CMfcViewGuiTest, NothingCanBeDroppedAndNothingIsSelectedYet)
{
    CMfcView* pane = MakePane();
    EXPECT_EQ(pane->OnCreate(), 0);
    // 0 is the Windows drop effect for "none", so a source that drags over the pane is told that
    // nothing can be dropped there.
    EXPECT_EQ(pane->OnDragEnter(2, CPoint(5, 5)), 0u);
    EXPECT_EQ(pane->PasteFormat(), 0);
    EXPECT_EQ(pane->OnDragOver(0, CPoint(6, 6)), 0u);
    EXPECT_EQ(pane->OnDropEx(1, 1, CPoint(6, 6)), 0u);
    pane->OnDragLeave();
    EXPECT_FALSE(pane->IsSelected(nullptr));
    KtCntrItem item;
    // Neither null nor an existing item counts as selected, and the null call also shows that the
    // question may be asked without an item.
    EXPECT_FALSE(pane->IsSelected(&item));
    // A click never activates the pane by itself.
    EXPECT_EQ(pane->OnMouseActivate(1), 3);
    EXPECT_EQ(pane->OnMouseActivate(4), 4);
}

} // namespace
