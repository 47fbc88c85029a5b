// Navigating a plan view with the middle button and the wheel inside any
// command: a click zooms about the point pressed, a drag pans keeping the
// grabbed point under the mouse, Ctrl drifts the view towards the cursor,
// the wheel zooms keeping the point under the mouse, and the command that
// was running resumes.
#include <cmath>
#include <limits>

#include "core/app/KtApp.h"
#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmd_MMBHandler.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/render/KtRenderFakes.h"
#include "core/commands/tests/KtCmdTestSupport.h"

namespace {

constexpr unsigned kCtrl = 0x8;

class NavHost : public KtCmdTestHost {
public:
    bool IsMouseCaptured() override { return outsideCapture; }
    void CaptureMouse(KtView*) override { ++captures; }
    void ReleaseMouse(KtView*) override { ++releases; }
    void StartViewTimer(KtView*, unsigned id, int ms) override
    {
        timers.push_back(id);
        period = ms;
    }
    void KillViewTimer(KtView*, unsigned id) override { killed.push_back(id); }
    bool outsideCapture = false;
    int captures = 0, releases = 0, period = 0;
    std::vector<unsigned> timers, killed;
};

// A command that only tells when it is covered and resumed.
class PlainCmd : public KtCmd {
public:
    int Push() override
    {
        log.push_back("Push");
        return 1;
    }
    int Pop(unsigned, long) override
    {
        log.push_back("Pop");
        return 1;
    }
    std::vector<std::string> log;
};

class KtMMBHandlerTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        m_before = KtSetCmdHost(&nav);
        KtIni::ResetToDefaults();
        window.client = CRect(0, 0, 200, 100);
        plan = std::make_unique<KtView>(&drawing, 0, nullptr, nullptr, &window);
        // 0..20 × 0..10 on 200 × 100 pixels: ten pixels a unit, y upwards.
        KtGeBox2d box(0, 0, 20, 10);
        plan->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        nav.activeView = plan.get();
        base = new PlainCmd;
        ASSERT_TRUE(stack.Create(1, 1, base, 1, 0, 0));
        base->SetView(plan.get());
    }
    void TearDown() override
    {
        KtSetCmdHost(m_before);
        KtCmdTest::TearDown();
    }
    KtEvent Mouse(int x, int y, unsigned keys = 0)
    {
        KtEvent e(plan.get(), 0);
        e.SetMouse(x, y, keys);
        return e;
    }
    KtGePoint3d Under(int x, int y)
    {
        CPoint d(x, y);
        KtGePoint3d w;
        CAD_SnapDCtoWC(plan.get(), d, w, 0, nullptr, nullptr);
        return w;
    }
    KtCmd* Top() { return stack.GetActiveCommand(); }
    void Press(int x, int y, unsigned keys = 0)
    {
        KtEvent e = Mouse(x, y, keys);
        Top()->SendMBDown(&e);
    }
    void Drag(int x, int y, unsigned keys = 0)
    {
        KtEvent e = Mouse(x, y, keys);
        Top()->SendMBDrag(&e);
    }
    void Release(int x, int y, unsigned keys = 0)
    {
        KtEvent e = Mouse(x, y, keys);
        Top()->SendMBUp(&e);
    }
    void Wheel(int x, int y, int16_t delta)
    {
        nav.cursorX = x;
        nav.cursorY = y;
        KtEvent e = Mouse(x, y);
        e.SetWheelDelta(delta);
        Top()->SendMBWheelRotate(&e);
    }
    void ExpectBox(double x0, double y0, double x1, double y1)
    {
        const KtGeBox2d& b = plan->Box2d();
        EXPECT_NEAR(b.Min().x, x0, 1e-9);
        EXPECT_NEAR(b.Min().y, y0, 1e-9);
        EXPECT_NEAR(b.Max().x, x1, 1e-9);
        EXPECT_NEAR(b.Max().y, y1, 1e-9);
    }

    NavHost nav;
    KtFakeDCDrawing drawing;
    FakeViewWindow window;
    std::unique_ptr<KtView> plan;
    KtCmdStack stack;
    PlainCmd* base = nullptr;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtMMBHandlerTest, AClickZoomsByTheZoomFactorAboutThePointPressed)
{
    Press(50, 50); // world (5, 5)
    ASSERT_EQ(stack.GetCount(), 2u);
    auto* handler = dynamic_cast<KtCmd_MMBHandler*>(Top());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetCommandID(), 326);
    EXPECT_TRUE(handler->IsPan());
    EXPECT_EQ(handler->CursorId(), 38);
    EXPECT_EQ(nav.captures, 1);
    Release(50, 50);
    EXPECT_EQ(stack.GetCount(), 1u);
    EXPECT_EQ(nav.releases, 1);
    // Half the size, centred on the point pressed.
    ExpectBox(0, 2.5, 10, 7.5);
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Pop"}));
    // Ctrl zooms out by the same factor.
    Press(100, 50, kCtrl);
    Release(100, 50, kCtrl);
    EXPECT_EQ(stack.GetCount(), 1u);
}

TEST_F(KtMMBHandlerTest, ZoomFactorsThatAreNoFactorLeaveTheView)
{
    for (double f : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        KtIni::SetNumber(kZoomFactor, 0, f);
        Press(50, 50);
        Release(50, 50);
        ExpectBox(0, 0, 20, 10);
        EXPECT_EQ(stack.GetCount(), 1u);
    }
    // A factor of 1 keeps the size and centres the point pressed.
    KtIni::SetNumber(kZoomFactor, 0, 1.0);
    Press(50, 50);
    Release(50, 50);
    ExpectBox(-5, 0, 15, 10);
}

TEST_F(KtMMBHandlerTest, ADragKeepsTheGrabbedPointUnderTheMouse)
{
    const KtGePoint3d grabbed = Under(50, 50);
    Press(50, 50);
    for (CPoint p : {CPoint(60, 45), CPoint(80, 30), CPoint(20, 90)}) {
        Drag(p.x, p.y);
        const KtGePoint3d now = Under(p.x, p.y);
        EXPECT_NEAR(now.x, grabbed.x, 1e-9) << p.x;
        EXPECT_NEAR(now.y, grabbed.y, 1e-9) << p.x;
    }
    Release(20, 90);
    EXPECT_EQ(stack.GetCount(), 1u);
    // Moved by 30 pixels left and 40 down: three units right, four up.
    ExpectBox(3, 4, 23, 14);
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Pop"}));
}

TEST_F(KtMMBHandlerTest, CtrlDriftsTowardsTheCursorATenthOfItsOffsetATick)
{
    nav.ctrl = true;
    Press(100, 50);
    auto* handler = dynamic_cast<KtCmd_MMBHandler*>(Top());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsAutoPan());
    EXPECT_EQ(nav.timers, (std::vector<unsigned>{9807}));
    EXPECT_EQ(nav.period, 50);
    EXPECT_TRUE(plan->Flags() & 0x8);
    KtEvent tick(plan.get(), 0);
    tick.SetTimer(9807);
    nav.cursorX = 100;
    nav.cursorY = 50;
    EXPECT_EQ(Top()->SendTimerEvent(&tick), 1);
    ExpectBox(0, 0, 20, 10);
    // 20 pixels right and 10 up of the press: 0.2 and 0.1 units a tick.
    nav.cursorX = 120;
    nav.cursorY = 40;
    EXPECT_EQ(Top()->SendTimerEvent(&tick), 1);
    ExpectBox(0.2, 0.1, 20.2, 10.1);
    KtEvent other(plan.get(), 0);
    other.SetTimer(336);
    EXPECT_EQ(Top()->SendTimerEvent(&other), 0);
    Drag(120, 40, kCtrl);
    EXPECT_EQ(handler->CursorId(), 46);
    Release(120, 40, kCtrl);
    // A drift is no click: the view stays where it drifted to.
    ExpectBox(0.2, 0.1, 20.2, 10.1);
    EXPECT_EQ(nav.killed, (std::vector<unsigned>{9807}));
    EXPECT_FALSE(plan->Flags() & 0x8);
    EXPECT_EQ(stack.GetCount(), 1u);
}

TEST_F(KtMMBHandlerTest, DriftCursorsBySector)
{
    const struct {
        int x, y, cursor;
    } rows[] = {{0, 0, 40}, {10, 0, 42}, {10, -10, 46}, {0, -10, 43}, {-10, -10, 45}, {-10, 0, 41},
        {-10, 10, 47}, {0, 10, 44}, {10, 10, 48}, {10, -3, 42}, {10, -5, 46}};
    for (const auto& r : rows)
        EXPECT_EQ(KtCmd_MMBHandler::AutoPanCursor(0, 0, r.x, r.y), r.cursor) << r.x << "," << r.y;
}

TEST_F(KtMMBHandlerTest, LosingTheCaptureEndsTheNavigation)
{
    Press(50, 50);
    ASSERT_EQ(stack.GetCount(), 2u);
    KtEvent e = Mouse(50, 50);
    Top()->SendCaptureChanged(&e, nullptr);
    EXPECT_EQ(stack.GetCount(), 1u);
    // Taken away from outside: the handler gives nothing back.
    EXPECT_EQ(nav.releases, 0);
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Pop"}));
    // Another window holding the capture: a press does nothing.
    nav.outsideCapture = true;
    Press(50, 50);
    EXPECT_EQ(stack.GetCount(), 1u);
}

TEST_F(KtMMBHandlerTest, TheWheelZoomsKeepingThePointUnderTheMouse)
{
    const KtGePoint3d before = Under(150, 20);
    Wheel(150, 20, 120);
    const KtGeBox2d& b = plan->Box2d();
    EXPECT_NEAR(b.Max().x - b.Min().x, 20 / 1.2, 1e-9);
    EXPECT_NEAR(b.Max().y - b.Min().y, 10 / 1.2, 1e-9);
    KtGePoint3d after = Under(150, 20);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    Wheel(150, 20, -120);
    EXPECT_NEAR(plan->Box2d().Max().x - plan->Box2d().Min().x, 20, 1e-9);
    after = Under(150, 20);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Pop", "Push", "Pop"}));
    // The mouse outside the window: about the middle of the view.
    Wheel(500, 20, 120);
    EXPECT_NEAR(plan->Box2d().Center().x, 10, 1e-9);
    EXPECT_NEAR(plan->Box2d().Center().y, 5, 1e-9);
}

TEST_F(KtMMBHandlerTest, AWindowOfNoSizeKeepsItsViewUnderTheWheel)
{
    for (CRect client : {CRect(0, 0, 0, 100), CRect(0, 0, 200, 0), CRect(0, 0, 0, 0)}) {
        window.client = client;
        Wheel(0, 0, 120);
        Wheel(0, 0, -120);
        ExpectBox(0, 0, 20, 10);
        // A middle click or drag there leaves no box that is not a number.
        Press(0, 0);
        Drag(5, 5);
        Release(5, 5);
        Press(0, 0);
        Release(0, 0);
        const KtGeBox2d& b = plan->Box2d();
        EXPECT_TRUE(std::isfinite(b.Min().x) && std::isfinite(b.Min().y) && std::isfinite(b.Max().x) &&
                    std::isfinite(b.Max().y));
        EXPECT_EQ(stack.GetCount(), 1u);
        KtGeBox2d box(0, 0, 20, 10);
        plan->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
    }
}

TEST_F(KtMMBHandlerTest, TheWheelStopsAtTheZoomLimitsWithTheirMessages)
{
    // Seven pixels over 5e9 units and more: no further out.
    KtGeBox2d huge(0, 0, 2e11, 1e11);
    plan->SetView2d(CRect(0, 0, 200, 100), huge, nullptr);
    Wheel(100, 50, -120);
    EXPECT_NEAR(plan->Box2d().Max().x, 2e11, 1);
    EXPECT_TRUE(std::find(Ui().status.begin(), Ui().status.end(), "Cannot Zoom Out any further") != Ui().status.end());
    // Seven pixels over 5e-8 units or less: no further in.
    KtGeBox2d tiny(0, 0, 2e-6, 1e-6);
    plan->SetView2d(CRect(0, 0, 2000, 1000), tiny, nullptr);
    ASSERT_LE(plan->GetPick(), 5e-8);
    Wheel(100, 50, 120);
    EXPECT_NEAR(plan->Box2d().Max().x, 2e-6, 1e-15);
    EXPECT_TRUE(std::find(Ui().status.begin(), Ui().status.end(), "Cannot Zoom In any further") != Ui().status.end());
    // Refused zooms do not tell the command to resume.
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Push"}));
}

TEST_F(KtMMBHandlerTest, ShiftPansAlongALineShownAsTheBandAndMovesOnlyOnRelease)
{
    nav.shift = true;
    Press(50, 50); // world (5, 5)
    auto* handler = dynamic_cast<KtCmd_MMBHandler*>(Top());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsLinePan());
    EXPECT_FALSE(handler->IsPan());
    EXPECT_EQ(handler->CursorId(), 9);
    Drag(80, 30); // world (8, 7)
    // While the button is held only the band follows.
    ExpectBox(0, 0, 20, 10);
    Release(80, 30);
    EXPECT_EQ(stack.GetCount(), 1u);
    // The view moves by the first point less the second.
    ExpectBox(-3, -2, 17, 8);
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Pop"}));
}

// A 3D view looking at the origin from 100 units along x.
class KtMMBHandler3DTest : public KtMMBHandlerTest {
protected:
    void SetUp() override
    {
        KtMMBHandlerTest::SetUp();
        view3d = std::make_unique<KtView>(&drawing, 0x817, nullptr, nullptr, &window);
        view3d->UpdateAspect();
        view3d->SetView(KtGePoint3d(100, 0, 0), KtGePoint3d(0, 0, 0));
        view3d->SetParallel();
        nav.activeView = view3d.get();
        base->SetView(view3d.get());
    }
    void TearDown() override
    {
        while (stack.GetCount() > 1)
            stack.Pop(0, 0);
        base->SetView(plan.get());
        KtMMBHandlerTest::TearDown();
    }
    void Send(int x, int y, int what)
    {
        KtEvent e(view3d.get(), 0);
        e.SetMouse(x, y, 0);
        if (what == 0)
            Top()->SendMBDown(&e);
        else if (what == 1)
            Top()->SendMBDrag(&e);
        else
            Top()->SendMBUp(&e);
    }
    std::unique_ptr<KtView> view3d;
};

TEST_F(KtMMBHandler3DTest, ShiftOrbitsHalfATurnForADragAcrossHalfTheScreen)
{
    nav.shift = true;
    // The screen is 1920 pixels wide: 960 pixels to the right turn the
    // camera half way round the target.
    Send(100, 50, 0);
    auto* handler = dynamic_cast<KtCmd_MMBHandler*>(Top());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsOrbit());
    EXPECT_EQ(handler->CursorId(), 31);
    Send(1060, 50, 1);
    EXPECT_NEAR(view3d->EyePoint().x, -100, 1e-6);
    EXPECT_NEAR(view3d->EyePoint().y, 0, 1e-6);
    EXPECT_NEAR(view3d->EyePoint().z, 0, 1e-6);
    EXPECT_NEAR(view3d->TargetPoint().distanceTo(KtGePoint3d(0, 0, 0)), 0, 1e-9);
    // A quarter of the width: a quarter turn, from the camera of the press.
    Send(580, 50, 1);
    EXPECT_NEAR(view3d->EyePoint().x, 0, 1e-6);
    EXPECT_NEAR(std::fabs(view3d->EyePoint().y), 100, 1e-6);
    Send(580, 50, 2);
    EXPECT_EQ(stack.GetCount(), 1u);
    EXPECT_EQ(nav.releases, 1);
}

TEST_F(KtMMBHandler3DTest, ALockedCameraRefusesOrbitAndLook)
{
    view3d->SetFlags(view3d->Flags() | 0x20000);
    for (bool shift : {true, false}) {
        nav.shift = shift;
        nav.ctrl = !shift;
        Send(100, 50, 0);
        EXPECT_EQ(stack.GetCount(), 1u) << shift;
        EXPECT_EQ(nav.captures, 0) << shift;
        EXPECT_NEAR(view3d->EyePoint().x, 100, 1e-9);
    }
}

TEST_F(KtMMBHandler3DTest, AnApplicationIn3DTurnsTheWheelIntoCameraZooms)
{
    KtApp app;
    KtAppCommands* const before = KtSetAppCommands(&app);
    struct Back {
        KtAppCommands* commands;
        ~Back() { KtSetAppCommands(commands); }
    } back{before};
    ASSERT_EQ(KtGetApp(), &app);
    app.m_appFlags |= CAF_3D;
    auto wheel = [&](int16_t delta) {
        KtEvent e(view3d.get(), 0);
        e.SetMouse(100, 50, 0);
        e.SetWheelDelta(delta);
        Top()->SendMBWheelRotate(&e);
    };
    // k = WheelZoomFactor / (ZoomFactor - 1) = 1.2 / (2 - 1): a parallel
    // view zooms by k for a notch away and by 1 / k for one towards.
    const double zoom = view3d->ZoomFactor();
    wheel(120);
    EXPECT_NEAR(view3d->ZoomFactor(), zoom * 1.2, 1e-12);
    wheel(-120);
    wheel(-120);
    EXPECT_NEAR(view3d->ZoomFactor(), zoom / 1.2, 1e-12);
    // A perspective camera moves towards its target to 1 / k of the distance.
    view3d->SetPerspective();
    wheel(120);
    EXPECT_NEAR(view3d->EyePoint().distanceTo(view3d->TargetPoint()), 100 / 1.2, 1e-9);
    wheel(-120);
    EXPECT_NEAR(view3d->EyePoint().distanceTo(view3d->TargetPoint()), 100, 1e-9);
    EXPECT_EQ(base->log, (std::vector<std::string>{"Push", "Pop", "Push", "Pop", "Push", "Pop", "Push", "Pop", "Push", "Pop"}));
}

} // namespace
