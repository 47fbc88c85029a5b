// The view commands on one view: zoom steps halve and double the window
// about its centre and stop at the zoom limits, fitting the extent and the
// sheet adds the enlargement, the zoom and pan commands act on a click and
// on a drag, standard views place the eye, the render types store their
// setting, and bad zoom factors or a window without size leave the view as
// it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/CAD_Cmd.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/KtCmd_ZoomGetXYZ.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kTol = 1e-9;

// The view operations by their numbers in the command table.
enum : int {
    kCmdViewNext = 316,
    kCmdViewSelection = 318,
    kCmdZoomIn = 321,
    kCmdZoomOut = 322,
    kCmdViewPrevious = 323,
    kCmdZoomExtents = 324,
    kCmdZoomPage = 325,
    kCmdPan = 326,
    kCmdZoomInStep = 335,
    kCmdZoomOutStep = 336,
    kCmdZoomInSelection = 337,
    kCmdZoomOutSelection = 338,
    kCmdViewTop = 1700,
    kCmdViewRight = 1703,
    kCmdViewIsoSouthWest = 1706,
    kCmdViewIsoNorthEast = 1708,
    kCmdRenderType0 = 1714,
    kCmdRenderType6 = 1718,
};

// A drawing as the views see it: a 2D and a 3D extent of our choosing.
class ExtentDrawing : public KtEmptyViewDrawing {
public:
    bool GetExtent(KtGeExtent& extent, bool) override
    {
        extent = box3;
        return has;
    }
    bool GetExtent(KtGeBox2d& box, bool) override
    {
        box = KtGeBox2d(box3.Min().x, box3.Min().y, box3.Max().x, box3.Max().y);
        return has;
    }
    bool GetListExtent(KtGeExtent& extent) override { return GetExtent(extent, true); }
    KtGeBox2d SheetBox() const override { return sheet; }

    KtGeExtent box3{AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)};
    KtGeBox2d sheet{0, 0, 36, 24};
    bool has = true;
};

class Host : public KtCmdHost {
public:
    KtView* ActiveView() override { return active; }
    KtDwg* DrawingOf(KtView*) override { return drawing; }
    std::vector<KtView*> DocumentViews(KtView* view) override { return views.empty() ? std::vector<KtView*>{view} : views; }
    KtCmd* ActiveCommand() override { return stack ? stack->GetActiveCommand() : nullptr; }

    KtView* active = nullptr;
    KtDwg* drawing = nullptr;
    KtCmdStack* stack = nullptr;
    std::vector<KtView*> views;
};

class EditHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

class ViewApp : public KtViewApp {
public:
    void CommandSend(int command, int, KtView*, int) override { sent.push_back(command); }
    void PostCommand(int command) override { posted.push_back(command); }
    bool IsPaletteDisplay() override { return false; }
    std::vector<int> sent, posted;
};

// The document of a plan view, whose 3D view it brings forward.
class CommandsHost : public KtViewCommandsHost {
public:
    bool Activate3DView(KtView*) override
    {
        ++asked;
        if (!view3d)
            return false;
        host->active = view3d;
        return true;
    }
    KtView* view3d = nullptr;
    Host* host = nullptr;
    int asked = 0;
};

class ViewCommandsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        m_dwg->SetZoomFactor(2.0);
        m_stack.Create(101, 0, new KtCmd, 1, 0, 0);
        m_host.drawing = m_dwg.get();
        m_host.stack = &m_stack;
        m_edit.stack = &m_stack;
        m_hostBefore = KtSetCmdHost(&m_host);
        m_editBefore = KtSetEditHost(&m_edit);
        m_commandsBefore = KtSetViewCommandsHost(&m_commands);
        m_commands.host = &m_host;
        KtSetViewApp(&m_viewApp);
        // A plan view of (0, 0)-(40, 20) on a 400 × 200 window: 10 pixels
        // to the inch, world (x, y) on pixel (10 x, 200 - 10 y).
        m_window.client = CRect(0, 0, 400, 200);
        plan = std::make_unique<KtView>(&m_drawing, 0x12, nullptr, nullptr, &m_window);
        KtGeBox2d box(0, 0, 40, 20);
        plan->Set2d(&box, KtView::kCmdNone, true);
        m_host.active = plan.get();
    }
    void TearDown() override
    {
        // The commands go before the views they point to.
        while (m_stack.GetCount() > 1)
            m_stack.Pop(0, 0);
        KtSetViewApp(nullptr);
        KtSetViewCommandsHost(m_commandsBefore);
        KtSetEditHost(m_editBefore);
        KtSetCmdHost(m_hostBefore);
        plan.reset();
        view3d.reset();
        m_dwg.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    void Make3D()
    {
        view3d = std::make_unique<KtView>(&m_drawing, 0x817, nullptr, nullptr, &m_window);
        view3d->UpdateAspect();
        view3d->SetView(KtGePoint3d(1000, -1000, 2000), KtGePoint3d(0, 0, 0));
        view3d->SetParallel();
    }
    static void ExpectBox(const KtGeBox2d& box, double x0, double y0, double x1, double y1)
    {
        EXPECT_NEAR(box.Min().x, x0, kTol);
        EXPECT_NEAR(box.Min().y, y0, kTol);
        EXPECT_NEAR(box.Max().x, x1, kTol);
        EXPECT_NEAR(box.Max().y, y1, kTol);
    }
    bool Reported(const std::string& text) const
    {
        for (const std::string& s : m_out.status)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    }
    KtCmd* Active() { return m_stack.GetActiveCommand(); }
    KtEvent Mouse(int x, int y)
    {
        KtEvent event(plan.get(), 0);
        event.SetMouse(x, y, 0);
        return event;
    }
    // A press at a, moves to b, and the release at b, through the command's
    // send operations as the window hands them on.
    void Drag(CPoint a, CPoint b)
    {
        KtEvent down = Mouse(a.x, a.y);
        Active()->SendLBDown(&down);
        KtEvent moved = Mouse(b.x, b.y);
        if (KtCmd* command = Active(); command && command->IsLBDragEnabled())
            command->SendLBDrag(&moved);
        if (KtCmd* command = Active())
            command->SendMove(&moved);
        KtEvent up = Mouse(b.x, b.y);
        if (KtCmd* command = Active())
            command->SendLBUp(&up);
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> m_dwg;
    KtCmdStack m_stack;
    Host m_host;
    EditHost m_edit;
    CommandsHost m_commands;
    ViewApp m_viewApp;
    ExtentDrawing m_drawing;
    FakeViewWindow m_window;
    KtCmdHost* m_hostBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
    KtViewCommandsHost* m_commandsBefore = nullptr;
    std::unique_ptr<KtView> plan;
    std::unique_ptr<KtView> view3d;
};

struct StepCase {
    const char* name;
    int id;
    double zoomFactor;
    double x0, y0, x1, y1;
};

class ViewZoomStepTest : public ViewCommandsTest, public ::testing::WithParamInterface<StepCase> {};

// The window (0, 0)-(40, 20) has its centre at (20, 10): a step in divides
// its half sizes 20 and 10 by the factor, a step out multiplies them.
TEST_P(ViewZoomStepTest, StepsAboutTheWindowCentre)
{
    const StepCase& c = GetParam();
    m_dwg->SetZoomFactor(c.zoomFactor);
    EXPECT_EQ(CAD_ViewCommandExec(c.id, plan.get()), 1);
    ExpectBox(plan->Box2d(), c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(m_stack.GetCount(), 1u) << "the step's command ended";
}

INSTANTIATE_TEST_SUITE_P(Steps, ViewZoomStepTest,
    ::testing::Values(StepCase{"In2", kCmdZoomInStep, 2, 10, 5, 30, 15},
        StepCase{"Out2", kCmdZoomOutStep, 2, -20, -10, 60, 30},
        StepCase{"In4", kCmdZoomInStep, 4, 15, 7.5, 25, 12.5},
        StepCase{"Out4", kCmdZoomOutStep, 4, -60, -30, 100, 50},
        // Without a selection the steps about it go about the window centre.
        StepCase{"InAboutNoSelection", kCmdZoomInSelection, 2, 10, 5, 30, 15},
        StepCase{"OutAboutNoSelection", kCmdZoomOutSelection, 2, -20, -10, 60, 30},
        // A factor of one changes nothing; 0 and NaN are refused.
        StepCase{"FactorOne", kCmdZoomInStep, 1, 0, 0, 40, 20},
        StepCase{"FactorZero", kCmdZoomInStep, 0, 0, 0, 40, 20},
        StepCase{"FactorNaN", kCmdZoomOutStep, std::nan(""), 0, 0, 40, 20}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(ViewCommandsTest, GripEditingStepsOutByHalfAStep)
{
    // (2 - 1) × 0.5 + 1 = 1.5: half sizes 30 and 15.
    CAD_ViewZoomStep(plan.get(), kCmdZoomOutStep, true, 0.5);
    ExpectBox(plan->Box2d(), -10, -5, 50, 25);
}

TEST_F(ViewCommandsTest, AtTheZoomInLimitNothingZoomsAndNoCommandStarts)
{
    // One pixel is 2e-6 / 400 = 5e-9 inches: the pick radius of 7 pixels is
    // 3.5e-8, below the limit of 5e-8.
    KtGeBox2d tiny(0, 0, 2e-6, 1e-6);
    plan->Set2d(&tiny, KtView::kCmdNone, true);
    ASSERT_LE(plan->GetPick(), kViewZoomInLimit);
    CAD_ViewCommandExec(kCmdZoomInStep, plan.get());
    ExpectBox(plan->Box2d(), 0, 0, 2e-6, 1e-6);
    EXPECT_TRUE(Reported("Cannot Zoom In any further"));
    m_out.status.clear();
    CAD_ViewCommandExec(kCmdZoomIn, plan.get());
    EXPECT_TRUE(Reported("Cannot Zoom In any further"));
    EXPECT_EQ(m_stack.GetCount(), 1u);
    // Zooming out still goes.
    CAD_ViewCommandExec(kCmdZoomOutStep, plan.get());
    ExpectBox(plan->Box2d(), -1e-6, -0.5e-6, 3e-6, 1.5e-6);
}

// The road's host as a simple command's action reaches it.
class ActionsHost : public KtAppRoadHost {
public:
    bool SimpleAction(int id, unsigned, long) override
    {
        actions.push_back(id);
        return true;
    }
    std::vector<int> actions;
};

TEST_F(ViewCommandsTest, AtTheZoomInLimitZoomInRunsAsASimpleCommandOverTheRunningOne)
{
    KtApp app;
    ASSERT_EQ(KtGetApp(), &app);
    ActionsHost road;
    app.SetRoad(nullptr, &road);
    KtGeBox2d tiny(0, 0, 2e-6, 1e-6);
    plan->Set2d(&tiny, KtView::kCmdNone, true);
    KtCmd* base = Active();
    CAD_ViewCommandExec(kCmdZoomIn, plan.get());
    // The action of 321 ran once, its command ended, and the command that
    // was running is on top again.
    EXPECT_EQ(road.actions, std::vector<int>{kCmdZoomIn});
    EXPECT_EQ(m_stack.GetCount(), 1u);
    EXPECT_EQ(Active(), base);
    EXPECT_TRUE(Reported("Cannot Zoom In any further"));
    ExpectBox(plan->Box2d(), 0, 0, 2e-6, 1e-6);
    // Another id runs its own action the same way.
    EXPECT_EQ(CAD_CmdRunSimple(kCmdViewNext), 1);
    EXPECT_EQ(road.actions, (std::vector<int>{kCmdZoomIn, kCmdViewNext}));
    EXPECT_EQ(Active(), base);
    // With no command running there is no stack to run it on.
    m_host.stack = nullptr;
    EXPECT_EQ(CAD_CmdRunSimple(kCmdViewNext), 0);
    EXPECT_EQ(road.actions.size(), 2u);
    m_host.stack = &m_stack;
    app.SetRoad(nullptr, nullptr);
}

TEST_F(ViewCommandsTest, ZoomExtentsAddsThreePercentOnEachSide)
{
    // The drawing's extent is 100 × 50 from the origin: 106 × 53 shown.
    CAD_ViewCommandExec(kCmdZoomExtents, plan.get());
    ExpectBox(plan->SceneBox(), -3, -1.5, 103, 51.5);
    EXPECT_TRUE(Reported("Calculating drawing extent"));
}

TEST_F(ViewCommandsTest, ZoomSheetAndSelectionWithoutOneTakeTheSheet)
{
    // The sheet is 36 × 24: 38.16 × 25.44 about (18, 12).
    CAD_ViewCommandExec(kCmdZoomPage, plan.get());
    ExpectBox(plan->SceneBox(), -1.08, -0.72, 37.08, 24.72);
    KtGeBox2d box(0, 0, 40, 20);
    plan->Set2d(&box, KtView::kCmdNone, true);
    CAD_ViewCommandExec(kCmdViewSelection, plan.get());
    ExpectBox(plan->SceneBox(), -1.08, -0.72, 37.08, 24.72);
}

TEST_F(ViewCommandsTest, PreviousViewComesBackAfterAZoom)
{
    CAD_ViewCommandExec(kCmdZoomInStep, plan.get());
    ExpectBox(plan->Box2d(), 10, 5, 30, 15);
    CAD_ViewCommandExec(kCmdViewPrevious, plan.get());
    ExpectBox(plan->Box2d(), 0, 0, 40, 20);
    CAD_ViewCommandExec(kCmdViewNext, plan.get());
    ExpectBox(plan->Box2d(), 10, 5, 30, 15);
}

TEST_F(ViewCommandsTest, AZoomInClickZoomsByTheFactorAboutThePointClicked)
{
    CAD_ViewCommandExec(kCmdZoomIn, plan.get());
    ASSERT_NE(dynamic_cast<KtCmd_ZoomInGetXYZ*>(Active()), nullptr);
    // Pixel (100, 50) is world (10, 15); a move of 1 pixel is no drag.
    Drag(CPoint(100, 50), CPoint(101, 50));
    ExpectBox(plan->Box2d(), 0, 10, 20, 20);
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(ViewCommandsTest, AZoomInDragZoomsToTheRectangle)
{
    CAD_ViewCommandExec(kCmdZoomIn, plan.get());
    // Pixels (100, 50) and (300, 150) are world (10, 15) and (30, 5).
    Drag(CPoint(100, 50), CPoint(300, 150));
    ExpectBox(plan->Box2d(), 10, 5, 30, 15);
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(ViewCommandsTest, AZoomOutDragShowsTheWindowInTheRectangle)
{
    CAD_ViewCommandExec(kCmdZoomOut, plan.get());
    // A rectangle of half the window's size about (20, 10): the window
    // becomes twice as wide and high about the same centre.
    Drag(CPoint(100, 50), CPoint(300, 150));
    ExpectBox(plan->Box2d(), -20, -10, 60, 30);
}

TEST_F(ViewCommandsTest, APanDragMovesThePointPressedUnderTheRelease)
{
    CAD_ViewCommandExec(kCmdPan, plan.get());
    ASSERT_NE(dynamic_cast<KtCmd_PanGetXYZ*>(Active()), nullptr);
    Drag(CPoint(100, 50), CPoint(200, 100));
    // World (10, 15), pressed at (100, 50), now lies at pixel (200, 100).
    ExpectBox(plan->Box2d(), -10, 5, 30, 25);
    CPoint at;
    ASSERT_TRUE(plan->MapXYZ_WCtoDC(AcGePoint3d(10, 15, 0), at, 0));
    EXPECT_EQ(at.x, 200);
    EXPECT_EQ(at.y, 100);
}

// An edit bar of the lower folders' face, writing down the switching of its
// controls in order.
class SwitchedBar : public KtControlBarFace {
public:
    bool IsControlBar() override { return true; }
    void DisableBarControls() override { calls.push_back("disable"); }
    void RestoreBarControls() override { calls.push_back("restore"); }
    std::vector<std::string> calls;
};

TEST_F(ViewCommandsTest, APanSwitchesTheEditBarsControlsOffWhileItRunsAlsoInsideAnother)
{
    SwitchedBar bar;
    // Installed for this test only, also when an assertion ends it early.
    struct Installed {
        KtControlBarFace* before;
        ~Installed() { KtSetEditBarFace(before); }
    } installed{KtSetEditBarFace(&bar)};
    using Calls = std::vector<std::string>;
    CAD_ViewCommandExec(kCmdPan, plan.get());
    ASSERT_NE(dynamic_cast<KtCmd_PanGetXYZ*>(Active()), nullptr);
    EXPECT_EQ(bar.calls, Calls{"disable"}) << "off at its start";
    Drag(CPoint(100, 50), CPoint(200, 100));
    EXPECT_EQ(m_stack.GetCount(), 1u);
    EXPECT_EQ(bar.calls, (Calls{"disable", "restore"})) << "on again at its end";

    // A zoom started while a pan runs: each pair closes inside the other.
    bar.calls.clear();
    CAD_ViewCommandExec(kCmdPan, plan.get());
    CAD_ViewCommandExec(kCmdZoomIn, plan.get());
    ASSERT_EQ(m_stack.GetCount(), 3u);
    EXPECT_EQ(bar.calls, (Calls{"disable", "disable"}));
    Drag(CPoint(100, 50), CPoint(300, 150));
    ASSERT_EQ(m_stack.GetCount(), 2u);
    ASSERT_NE(dynamic_cast<KtCmd_PanGetXYZ*>(Active()), nullptr);
    EXPECT_EQ(bar.calls, (Calls{"disable", "disable", "restore"}));
    Drag(CPoint(100, 50), CPoint(200, 100));
    EXPECT_EQ(m_stack.GetCount(), 1u);
    EXPECT_EQ(bar.calls, (Calls{"disable", "disable", "restore", "restore"}));
}

TEST_F(ViewCommandsTest, APanClickCentresThePointClicked)
{
    CAD_ViewCommandExec(kCmdPan, plan.get());
    Drag(CPoint(100, 50), CPoint(100, 50));
    ExpectBox(plan->Box2d(), -10, 5, 30, 25);
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(ViewCommandsTest, APointCommandKeepsTheSnapAndLockOfTheDrawing)
{
    // The command below chose them; the drawing mirrors its choice.
    Active()->SetSnapFlags(5);
    Active()->SetLock(3, 0);
    ASSERT_EQ(m_dwg->Variables().SnapMode, 5);
    ASSERT_EQ(m_dwg->Variables().SnapLockMode, 3);
    CAD_ViewCommandExec(kCmdZoomIn, plan.get());
    EXPECT_EQ(m_dwg->Variables().SnapLockMode, 0) << "the lock is off while it runs";
    Drag(CPoint(100, 50), CPoint(300, 150));
    EXPECT_EQ(m_dwg->Variables().SnapMode, 5);
    EXPECT_EQ(m_dwg->Variables().SnapLockMode, 3);
}

TEST_F(ViewCommandsTest, AWindowWithoutSizeKeepsItsView)
{
    m_window.client = CRect(0, 0, 0, 0);
    CAD_ViewCommandExec(kCmdZoomInStep, plan.get());
    CAD_ViewCommandExec(kCmdZoomOutStep, plan.get());
    CAD_ViewCommandExec(kCmdZoomExtents, plan.get());
    EXPECT_TRUE(std::isfinite(plan->Box2d().Min().x));
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(ViewCommandsTest, StandardView1706PlacesTheEye410InchesAway)
{
    m_drawing.box3 = KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 40, 10));
    Make3D();
    // A 3D view answers with the standard view's status.
    EXPECT_EQ(CAD_ViewCommandExec(kCmdViewIsoSouthWest, view3d.get()), long(KT_STATUS_OK));
    // 4 × 100 + 10 from the centre (50, 20, 5), at azimuth 225° and
    // elevation 30°.
    const KtGePoint3d c(50, 20, 5);
    const double a = 225 * M_PI / 180, e = 30 * M_PI / 180;
    const KtGePoint3d eye = view3d->EyePoint();
    EXPECT_NEAR(eye.x, c.x + 410 * std::cos(e) * std::cos(a), 1e-6);
    EXPECT_NEAR(eye.y, c.y + 410 * std::cos(e) * std::sin(a), 1e-6);
    EXPECT_NEAR(eye.z, c.z + 410 * std::sin(e), 1e-6);
    EXPECT_NEAR(view3d->TargetPoint().x, 50, 1e-9);
    EXPECT_TRUE(view3d->IsParallel());
    // Then the view is fitted to the extent.
    EXPECT_EQ(m_viewApp.sent, std::vector<int>{kCmdZoomExtents});
    EXPECT_NE(std::find(m_window.calls.begin(), m_window.calls.end(), "standard 1706"), m_window.calls.end());
}

TEST_F(ViewCommandsTest, RightViewOnAPlanViewSetsUpTheDocuments3DView)
{
    m_drawing.box3 = KtGeExtent(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 40, 10));
    Make3D();
    m_commands.view3d = view3d.get();
    EXPECT_EQ(CAD_ViewCommandExec(kCmdViewRight, plan.get()), 1);
    EXPECT_EQ(m_commands.asked, 1);
    // Azimuth 0 and elevation 0: the eye on +X of the centre.
    const KtGePoint3d eye = view3d->EyePoint();
    EXPECT_NEAR(eye.x, 50 + 410, 1e-6);
    EXPECT_NEAR(eye.y, 20, 1e-6);
    EXPECT_NEAR(eye.z, 5, 1e-6);
    EXPECT_TRUE(view3d->IsParallel());
    ExpectBox(plan->Box2d(), 0, 0, 40, 20);
}

TEST_F(ViewCommandsTest, AStandardViewWithoutA3DViewChangesNothing)
{
    EXPECT_EQ(CAD_ViewCommandExec(kCmdViewTop, plan.get()), 1);
    EXPECT_EQ(m_commands.asked, 1);
    ExpectBox(plan->Box2d(), 0, 0, 40, 20);
    // Other standard views do nothing on a plan view.
    EXPECT_EQ(CAD_ViewCommandExec(kCmdViewIsoNorthEast, plan.get()), 1);
    EXPECT_EQ(m_commands.asked, 1);
}

TEST_F(ViewCommandsTest, RenderTypesStoreTheSettingAndTheShading)
{
    Make3D();
    const int scenes = view3d->SceneCount();
    CAD_ViewCommandExec(kCmdRenderType0, view3d.get());
    EXPECT_EQ(view3d->RenderType(), 0);
    EXPECT_EQ(KtIni::GetIndex(kRenderType), 0);
    EXPECT_EQ(view3d->RenderFlags() & 1u, 0u);
    CAD_ViewCommandExec(kCmdRenderType6, view3d.get());
    EXPECT_EQ(view3d->RenderType(), 6);
    EXPECT_EQ(KtIni::GetIndex(kRenderType), 6);
    EXPECT_EQ(view3d->RenderFlags() & 1u, 1u);
    EXPECT_EQ(view3d->SceneCount(), scenes);
}

TEST_F(ViewCommandsTest, StepsAboutTheSelectionInA3DViewZoomAsPlainSteps)
{
    Make3D();
    const double before = view3d->ZoomFactor();
    CAD_ViewCommandExec(kCmdZoomInSelection, view3d.get());
    EXPECT_NEAR(view3d->ZoomFactor(), before * 2, 1e-12);
    CAD_ViewCommandExec(kCmdZoomOutSelection, view3d.get());
    EXPECT_NEAR(view3d->ZoomFactor(), before, 1e-12);
}

TEST_F(ViewCommandsTest, APanClickInA3DViewPansFromTheClickToTheCentre)
{
    Make3D();
    m_host.active = view3d.get();
    const AcGeVector2d before = view3d->Offset();
    const double wx = view3d->ViewRight() - view3d->ViewLeft();
    const double wy = view3d->ViewTop() - view3d->ViewBottom();
    const double m = view3d->ZoomFactor();
    CAD_ViewCommandExec(kCmdPan, view3d.get());
    KtEvent down(view3d.get(), 0);
    down.SetMouse(100, 50, 0);
    Active()->SendLBDown(&down);
    KtEvent up = down;
    Active()->SendLBUp(&up);
    // From (100, 50) to the centre (200, 100) of 400 × 200: a quarter of
    // the width and of the height.
    EXPECT_NEAR(view3d->Offset().x - before.x, 0.25 * wx / m, 1e-9);
    EXPECT_NEAR(view3d->Offset().y - before.y, -0.25 * wy / m, 1e-9);
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(ViewCommandsTest, DeviceFractionsAreOfTheClientSize)
{
    AcGeVector3d f;
    CAD_ViewDeviceFraction(plan.get(), false, 100, 50, 300, 150, &f);
    EXPECT_DOUBLE_EQ(f.x, 0.5);
    EXPECT_DOUBLE_EQ(f.y, 0.5);
    CAD_ViewDeviceFraction(plan.get(), true, 0, 0, 300, 150, &f);
    EXPECT_DOUBLE_EQ(f.x, 0.25);
    EXPECT_DOUBLE_EQ(f.y, 0.25);
    m_window.client = CRect(0, 0, 0, 0);
    CAD_ViewDeviceFraction(plan.get(), false, 100, 50, 300, 150, &f);
    EXPECT_EQ(f.x, 0.0);
}

// Each view command the table holds carries a name and menu text of its
// own, not the "Command nnn" placeholder of an id without one.
TEST(ViewCommandNamesTest, EachViewCommandHasANameAndTextOfItsOwn)
{
    std::vector<std::string> names;
    for (const auto& [first, last] : {std::pair{316, 339}, std::pair{1657, 1719}})
        for (int id = first; id <= last; ++id) {
            const KtCommandRow* row = KtCommandTableRow(id);
            if (!row)
                continue;
            const std::string placeholder = "Command" + std::to_string(id);
            ASSERT_NE(row->texts[0], nullptr) << id;
            EXPECT_NE(std::string(row->texts[0]), placeholder) << id;
            EXPECT_NE(std::string(row->texts[1] ? row->texts[1] : ""), "Command " + std::to_string(id)) << id;
            for (const std::string& other : names)
                EXPECT_NE(other, row->texts[0]) << id;
            names.push_back(row->texts[0]);
        }
    // Those that had none hold theirs.
    for (int id : {331, 332, 333, 1659, 1661, 1666, 1677, 1682, 1692, 1713})
        EXPECT_NE(KtCommandTableRow(id), nullptr) << id;
}

} // namespace
