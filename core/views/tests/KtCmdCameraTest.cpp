// The 3D camera commands on a plan view and a 3D view of one document: a
// drag in the plan places the eye-level camera, the bird's eye and the
// region's view of the 3D view by their settings; a press in the 3D view,
// points within a pixel and an eye on its target only warn; the camera bar
// fills the edit bar and redraws every view as it starts and ends; the eye
// and target commands move one point of the view clicked in and keep the
// other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/KtCmd_Set3DView.h"
#include "core/views/KtCmd_ViewSetCamera.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// Runs the camera commands without real windows: a fixture installs fake hosts and builds a plan
// view and a 3D view over fake windows. A test puts a command on the shared stack, sends it mouse
// events or typed world points, and then reads the 3D view's eye, target and lens, the recorded
// bar calls, the sounds and the stack. The command to send to is looked up through the stack,
// because an event may end the running one. A base command stays at the bottom throughout, so a
// count of 1 means the command under test has ended and 2 that it still runs.
constexpr double kDeg = std::numbers::pi / 180;

// Answers the commands from plain pointers, so a test chooses the active view by assigning active.
// Posted commands are recorded and never run.
class Host : public KtCmdHost {
public:
    KtView* ActiveView() override { return active; }
    KtDwg* DrawingOf(KtView* view) override { return view ? drawing : nullptr; }
    KtCmd* ActiveCommand() override { return stack ? stack->GetActiveCommand() : nullptr; }
    void PostCommand(int id, int) override { posted.push_back(id); }

    KtView* active = nullptr;
    KtDwg* drawing = nullptr;
    KtCmdStack* stack = nullptr;
    KtTestEditBarSlot bar; // installs the bar a test gives it
    std::vector<int> posted;
};

// Gives the editing side the same stack as Host, so both agree on which command is active.
class EditHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

// The document: its plan view and its 3D view, each brought forward on
// request.
class Document : public KtViewCommandsHost {
public:
    bool Activate3DView(KtView*) override
    {
        // Counted before the null check, so a request that fails counts as well.
        ++asked3D;
        if (!view3d)
            return false;
        // Bringing a view forward amounts to this assignment: from here on ActiveView returns the
        // 3D view.
        host->active = view3d;
        return true;
    }
    bool ActivatePlanView(KtView*) override
    {
        ++askedPlan;
        // Assigned even when plan is null, so a failed request leaves no active view, unlike
        // Activate3DView, which keeps the old one.
        host->active = plan;
        return plan != nullptr;
    }
    KtView* view3d = nullptr;
    KtView* plan = nullptr;
    Host* host = nullptr;
    int asked3D = 0;
    int askedPlan = 0;
};

// A bar that records how a command fills it, buttons too.
class Bar : public KtRecordingEditBar<> {
public:
    bool AddCommand(int id, unsigned flags, bool) override
    {
        // Gives entries such as "command 1656 0", the id and then the flags; the bool is not
        // recorded. Entries without the word "command" come from the base class.
        calls.push_back("command " + std::to_string(id) + " " + std::to_string(flags));
        return true;
    }
    void NotifyOfChange() override { ++notified; }
    int notified = 0;
};

class KtCmdCameraTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The settings are shared by the whole process and some tests change them, so they are
        // reset here and again in TearDown.
        KtIni::ResetToDefaults();
        // The tables are made before the drawing and released after it; TearDown keeps to that
        // reverse order.
        m_tables = KtTablesInitTables();
        m_dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(m_dwg->Create());
        // The base command, which TearDown leaves on the stack and which the tests' counts
        // include.
        m_stack.Create(101, 0, new KtCmd, 1, 0, 0);
        m_host.drawing = m_dwg.get();
        m_host.stack = &m_stack;
        m_host.bar = &bar;
        m_edit.stack = &m_stack;
        // Each setter returns the host it replaces. TearDown puts that one back, since these hosts
        // are members of the fixture and a pointer to them would dangle once the test is gone.
        m_hostBefore = KtSetCmdHost(&m_host);
        m_editBefore = KtSetEditHost(&m_edit);
        m_documentBefore = KtSetViewCommandsHost(&document);
        // A plan view of (0, 0)-(40, 20) on a 400 x 200 window: 10 pixels
        // to the inch, world (x, y) on pixel (10 x, 200 - 10 y).
        m_planWindow.client = CRect(0, 0, 400, 200);
        plan = std::make_unique<KtView>(&m_drawing, 0x12, nullptr, nullptr, &m_planWindow);
        // The box and the window are both twice as wide as high, so one scale of 10 pixels to the
        // inch fits both directions exactly.
        KtGeBox2d box(0, 0, 40, 20);
        plan->Set2d(&box, KtView::kCmdNone, true);
        // The 3D view: 300 x 200 pixels, an aspect of 1.5, through a 35
        // degree lens.
        m_window3d.client = CRect(0, 0, 300, 200);
        view3d = std::make_unique<KtView>(&m_drawing, 0x817, nullptr, nullptr, &m_window3d);
        // Needs the window's size, set just above: 300 / 200 gives the 1.5 that the region's
        // distance is worked out from.
        view3d->UpdateAspect();
        // No test expects a camera placed here, so a placement that changes nothing fails its
        // checks of the eye.
        view3d->SetView(KtGePoint3d(1000, -1000, 2000), KtGePoint3d(0, 0, 0));
        view3d->SetViewAngle(KtGeAngle(35 * kDeg));
        document.host = &m_host;
        document.plan = plan.get();
        document.view3d = view3d.get();
        m_host.active = plan.get();
    }
    void TearDown() override
    {
        // Some tests end with their command still running, such as those whose point is refused.
        // These are popped while the hosts and views they use still exist.
        while (m_stack.GetCount() > 1)
            m_stack.Pop(0, 0);
        KtSetViewCommandsHost(m_documentBefore);
        KtSetEditHost(m_editBefore);
        KtSetCmdHost(m_hostBefore);
        // Released by hand so that the views, the drawing and the tables go in this order and
        // before the base class's TearDown; members left to their destructors would go after it.
        plan.reset();
        view3d.reset();
        m_dwg.reset();
        m_tables.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtCmd* Active() { return m_stack.GetActiveCommand(); }
    // Starts a command of id on the stack, as the command table makes it.
    void Run(int id, KtCmd* command)
    {
        // The placements start from the plan here; tests that need the 3D view active call Create
        // themselves.
        m_host.active = plan.get();
        ASSERT_TRUE(m_stack.Create(id, 0, command, 0, 0, 0));
    }
    KtEvent Mouse(KtView* view, int x, int y, unsigned keys = 0)
    {
        // Carries a pixel of the view and no world point, so the command has to map it through the
        // view: (100, 50) in the plan becomes world (10, 15).
        KtEvent event(view, 0);
        event.SetMouse(x, y, keys);
        return event;
    }
    KtEvent Typed(KtView* view, const KtGePoint3d& p, unsigned keys = 0)
    {
        // The event brings its world point along, so the pixel (0, 0) does not count. That allows
        // points no pixel of the plan window can give, such as (-100, 0).
        KtEvent event(view, kEvtWorldPoint);
        event.SetMouse(0, 0, keys);
        event.SetWorldPoint(p);
        return event;
    }
    // A press at a, a move to b and the release at b in the plan, as the
    // window hands them on.
    void Drag(CPoint a, CPoint b, unsigned keys = 0)
    {
        // The same keys go into all three events, so a Ctrl passed here is down from the press to
        // the release.
        KtEvent down = Mouse(plan.get(), a.x, a.y, keys);
        Active()->SendLBDown(&down);
        KtEvent moved = Mouse(plan.get(), b.x, b.y, keys);
        // The active command is looked up anew before each event, as the one before may have ended
        // it. The drag event is sent just when the press has switched dragging on.
        if (KtCmd* command = Active(); command && command->IsLBDragEnabled())
            command->SendLBDrag(&moved);
        if (KtCmd* command = Active())
            command->SendMove(&moved);
        KtEvent up = Mouse(plan.get(), b.x, b.y, keys);
        if (KtCmd* command = Active())
            command->SendLBUp(&up);
    }
    size_t Beeps() const
    {
        size_t n = 0;
        // Adds 1 for each warning and passes over other sounds. The count runs on through a test,
        // so a second warning makes it 2.
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
    static void ExpectPoint(const KtGePoint3d& p, double x, double y, double z, const char* what)
    {
        // Plan coordinates must agree to a millionth of an inch, heights to a thousandth.
        EXPECT_NEAR(p.x, x, 1e-6) << what;
        EXPECT_NEAR(p.y, y, 1e-6) << what;
        EXPECT_NEAR(p.z, z, 1e-3) << what;
    }

    Bar bar;
    Document document;
    std::unique_ptr<KtView> plan;
    std::unique_ptr<KtView> view3d;
    KtCmdStack m_stack;
    std::unique_ptr<KtDwg> m_dwg;
    Host m_host;
    FakeViewWindow m_window3d;

private:
    std::unique_ptr<KtTables> m_tables;
    EditHost m_edit;
    KtEmptyViewDrawing m_drawing;
    FakeViewWindow m_planWindow;
    KtCmdHost* m_hostBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
    KtViewCommandsHost* m_documentBefore = nullptr;
};

TEST_F(KtCmdCameraTest, EachPlacementFillsTheBarWithItsFieldsAndAsksForItsPoints)
{
    // One class serves all three placements and the id given to Create tells them apart: 1662 is
    // the bird's eye, 1663 the eye-level camera and 1664 the region. They share fields 2427 and
    // 2428; 2426 is missing for the region, and 2425 is there for the bird's eye alone.
    const struct {
        int id;
        std::vector<std::string> calls;
        unsigned prompt;
        int band;
    } cases[] = {
        {1662, {"begin 0", "2427 0", "2428 0", "2425 0", "2426 0", "end"}, 50145, kRbPoly},
        {1663, {"begin 0", "2427 0", "2428 0", "2426 0", "end"}, 50145, kRbPoly},
        {1664, {"begin 0", "2427 0", "2428 0", "end"}, 50149, kRbBox},
    };
    for (const auto& c : cases) {
        bar.calls.clear();
        document.plan = plan.get();
        // Starting from the 3D view shows that the command itself asks for the plan.
        m_host.active = view3d.get();
        document.askedPlan = 0;
        ASSERT_TRUE(m_stack.Create(c.id, 0, new KtCmd_Set3DView, 0, 0, 0));
        EXPECT_EQ(bar.calls, c.calls) << c.id;
        EXPECT_EQ(document.askedPlan, 1) << "the plan view comes forward";
        KtCmd* command = Active();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetPrompt(), c.prompt) << c.id;
        EXPECT_EQ(command->GetRubberbandKind(), c.band) << c.id;
        EXPECT_EQ(command->GetRubberbandFlags(), 0x100000u) << c.id;
        EXPECT_EQ(command->GetCursorId(), 29) << c.id;
        EXPECT_EQ(command->GetMaxSave(), 2u) << c.id;
        const uint32_t mask = command->GetEventMask();
        // Tests the three bits one by one, so the mask may hold others too.
        EXPECT_TRUE((mask & kCmdEvtMove) && (mask & kCmdEvtLBUp) && (mask & kCmdEvtLBDown)) << c.id;
        // Ends the command before it has a point, so the next row starts again from the base
        // command.
        m_stack.Pop(0, 0);
    }
}

TEST_F(KtCmdCameraTest, ADragInThePlanPlacesTheEyeLevelCameraByItsSettings)
{
    Run(1663, new KtCmd_Set3DView);
    // Pixel (100, 50) is world (10, 15); pixel (300, 150) world (30, 5).
    Drag(CPoint(100, 50), CPoint(300, 150));
    EXPECT_EQ(m_stack.GetCount(), 1u) << "the command ends itself";
    // The 3D view is asked for once, though the drag sent three or four events.
    EXPECT_EQ(document.asked3D, 1);
    ExpectPoint(view3d->EyePoint(), 10, 15, 60, "the eye stands 60 inches above the press");
    ExpectPoint(view3d->TargetPoint(), 30, 5, 48, "the target 48 inches above the release");
    EXPECT_NEAR(double(view3d->ViewAngle()), 50 * kDeg, 1e-6);
    EXPECT_EQ(Beeps(), 0u);
}

TEST_F(KtCmdCameraTest, CtrlHeldAtTheReleaseMakesTheFirstPointTheTarget)
{
    Run(1663, new KtCmd_Set3DView);
    Drag(CPoint(100, 50), CPoint(300, 150), kEvtKeyCtrl);
    // The heights go with the role and not with the order of the points: the release at (30, 5)
    // gets the eye's 60 inches and the press at (10, 15) the target's 48.
    ExpectPoint(view3d->EyePoint(), 30, 5, 60, "eye");
    ExpectPoint(view3d->TargetPoint(), 10, 15, 48, "target");
}

TEST_F(KtCmdCameraTest, TheBirdsEyeStandsByItsAngleOrByTheBirdHeight)
{
    // Two points 100 inches apart: 100 tan 50 degrees = 119.175 inches
    // while BirdUseAzimuth is on, the bird height of 400 when it is off.
    const struct {
        int useAzimuth;
        // Measured from the ground and not from the target, so the target's 48 inches are not
        // added, unlike in the region's view.
        double height;
    } cases[] = {{1, 100 * std::tan(50 * kDeg)}, {0, 400}};
    for (const auto& c : cases) {
        KtIni::SetBoolean(kBirdUseAzimuth, c.useAzimuth, false);
        Run(1662, new KtCmd_Set3DView);
        KtEvent first = Typed(plan.get(), KtGePoint3d(0, 0, 0));
        // A release without a press enters a point too, so two clicks place the camera as well as
        // a drag does.
        Active()->SendLBUp(&first);
        EXPECT_EQ(Active()->GetPrompt(), 50048u) << "Enter endpoint";
        // The distance is the root of 60 * 60 + 80 * 80, which is the 100 inches used in the
        // expected heights.
        KtEvent second = Typed(plan.get(), KtGePoint3d(60, 80, 0));
        Active()->SendLBUp(&second);
        ASSERT_EQ(m_stack.GetCount(), 1u);
        ExpectPoint(view3d->EyePoint(), 0, 0, c.height, "eye");
        ExpectPoint(view3d->TargetPoint(), 60, 80, 48, "target");
        EXPECT_NEAR(double(view3d->ViewAngle()), 35 * kDeg, 1e-6) << "the fly lens";
    }
    EXPECT_NEAR(100 * std::tan(50 * kDeg), 119.175, 1e-3);
}

TEST_F(KtCmdCameraTest, ARegionIsSeenFromStraightAboveFarEnoughForTheLensAndAspect)
{
    // 200 x 100 inches through a 35 degree lens in a view of aspect 1.5:
    // B = 1.5 * 200 / 2 = 150, D = 150 / tan(17.5 degrees).
    const double d = 150 / std::tan(17.5 * kDeg);
    EXPECT_NEAR(d, 475.739, 1e-3);
    Run(1664, new KtCmd_Set3DView);
    KtEvent first = Typed(plan.get(), KtGePoint3d(-100, 0, 0));
    Active()->SendLBUp(&first);
    KtEvent second = Typed(plan.get(), KtGePoint3d(100, 100, 0));
    Active()->SendLBUp(&second);
    ExpectPoint(view3d->TargetPoint(), 0, 50, 48, "target");
    // The distance counts from the target's height, so the eye stands at 48 + 475.739 = 523.739
    // inches. Both points share the region's centre, (0, 50), which makes the view look straight
    // down.
    ExpectPoint(view3d->EyePoint(), 0, 50, 48 + d, "eye");
}

TEST_F(KtCmdCameraTest, ARegionInAWindowWithoutAspectWarnsAndLeavesTheView)
{
    // A 3D window of no size has no aspect: nothing to divide by.
    m_window3d.client = CRect(0, 0, 0, 0);
    // Copied before the command runs and compared exactly below, as a refused region must not
    // write to the view at all.
    const KtGePoint3d eye = view3d->EyePoint(), target = view3d->TargetPoint();
    const double lens = double(view3d->ViewAngle());
    Run(1664, new KtCmd_Set3DView);
    KtEvent first = Typed(plan.get(), KtGePoint3d(-100, 0, 0));
    Active()->SendLBUp(&first);
    KtEvent second = Typed(plan.get(), KtGePoint3d(100, 100, 0));
    Active()->SendLBUp(&second);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(view3d->EyePoint(), eye);
    EXPECT_EQ(view3d->TargetPoint(), target);
    EXPECT_EQ(double(view3d->ViewAngle()), lens);
    // Both points were accepted, so this warning ends the command, whereas a refused second point
    // leaves it running.
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(KtCmdCameraTest, NoNumbersInTheSettingsLeaveTheView)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        // Read anew in each pass, so a value is judged against the view just before it was used.
        const KtGePoint3d eye = view3d->EyePoint();
        KtIni::SetNumber(kEyeHeight, 0x4020103, value, false);
        Run(1663, new KtCmd_Set3DView);
        KtEvent first = Typed(plan.get(), KtGePoint3d(0, 0, 0));
        Active()->SendLBUp(&first);
        KtEvent second = Typed(plan.get(), KtGePoint3d(10, 0, 0));
        Active()->SendLBUp(&second);
        EXPECT_EQ(view3d->EyePoint(), eye) << value;
        // Looks at the height directly, so the result does not rest on how comparing points treats
        // a NaN.
        EXPECT_TRUE(std::isfinite(view3d->EyePoint().z)) << value;
    }
    // A height of 1e300 is a number: the eye stands that high and the
    // drawing still maps to the window, at its centre.
    {
        // Clears the negative infinity that the last pass of the loop left in the settings.
        KtIni::ResetToDefaults();
        KtIni::SetNumber(kEyeHeight, 0x4020103, 1e300, false);
        Run(1663, new KtCmd_Set3DView);
        KtEvent first = Typed(plan.get(), KtGePoint3d(0, 0, 0));
        Active()->SendLBUp(&first);
        KtEvent second = Typed(plan.get(), KtGePoint3d(10, 0, 0));
        Active()->SendLBUp(&second);
        EXPECT_EQ(m_stack.GetCount(), 1u);
        EXPECT_EQ(view3d->EyePoint().z, 1e300);
        KtGePoint3d normalised;
        // Squaring 1e300 overflows a double, whose limit is about 1.8e308, so a length worked out
        // the plain way would be infinite. The mapping must give finite numbers all the same.
        view3d->MapXYZ_WCtoNC(KtGePoint3d(5, 0, 0), normalised);
        EXPECT_TRUE(std::isfinite(normalised.x) && std::isfinite(normalised.y) && std::isfinite(normalised.z));
        CPoint device;
        ASSERT_TRUE(view3d->MapXYZ_WCtoDC(AcGePoint3d(5, 0, 0), device, 0));
        // Seen from so far away the few inches of the drawing shrink to one spot, at 300 / 2 and
        // 200 / 2.
        EXPECT_EQ(device, CPoint(150, 100)) << "the centre of the 300 x 200 window";
    }
    // BirdAzimuth at 90 degrees would raise the eye to no number.
    KtIni::ResetToDefaults();
    KtIni::SetNumber(kBirdAzimuth, 0x30103, 90 * kDeg, false);
    const KtGePoint3d before = view3d->EyePoint();
    Run(1662, new KtCmd_Set3DView);
    KtEvent first = Typed(plan.get(), KtGePoint3d(0, 0, 0));
    Active()->SendLBUp(&first);
    KtEvent second = Typed(plan.get(), KtGePoint3d(10, 0, 0));
    Active()->SendLBUp(&second);
    // tan 90 degrees is huge but a number: the eye stands that high, above
    // the first point.
    EXPECT_TRUE(std::isfinite(view3d->EyePoint().z));
    // As a double, 90 degrees falls just short of the true right angle, so its tangent is about
    // 1.6e16 and the 10 inches between the points raise the eye to about 1.6e17.
    EXPECT_GT(view3d->EyePoint().z, 1e15);
    // The eye stood at 1e300 from the block above, which also passes the check against 1e15; this
    // comparison shows that the placement really moved it.
    EXPECT_NE(view3d->EyePoint(), before);
    EXPECT_EQ(view3d->EyePoint().x, 0);
}

TEST_F(KtCmdCameraTest, APressInThe3DViewOnlyWarns)
{
    Run(1663, new KtCmd_Set3DView);
    KtEvent press = Mouse(view3d.get(), 100, 100);
    Active()->SendLBDown(&press);
    EXPECT_EQ(Beeps(), 1u);
    // With dragging off, Drag's rule would send this command no drag event.
    EXPECT_FALSE(Active()->IsLBDragEnabled());
    KtEvent release = Mouse(view3d.get(), 100, 100);
    Active()->SendLBUp(&release);
    // In the plan a release alone enters a point; after a press in the 3D view it must not.
    EXPECT_EQ(Active()->NumPointsEntered(), 0u);
}

TEST_F(KtCmdCameraTest, PointsWithinAPixelOrAnEyeOnItsTargetAreTakenBackWithAWarning)
{
    Run(1663, new KtCmd_Set3DView);
    KtEvent a = Mouse(plan.get(), 100, 50);
    Active()->SendLBUp(&a);
    KtEvent b = Mouse(plan.get(), 100, 50);
    Active()->SendLBUp(&b);
    EXPECT_EQ(Beeps(), 1u);
    ASSERT_EQ(m_stack.GetCount(), 2u) << "the command still runs";
    // The second point is taken back and the first stays, so the user can go on from there.
    EXPECT_EQ(Active()->NumPointsEntered(), 1u);
    // A typed point on the first is refused too; the 3D view never changes.
    KtEvent typed = Typed(plan.get(), Active()->GetSave(0).world);
    Active()->SendLBUp(&typed);
    EXPECT_EQ(Beeps(), 2u);
    EXPECT_EQ(Active()->NumPointsEntered(), 1u);
    // The 3D view is not even brought forward until both points have been accepted.
    EXPECT_EQ(document.asked3D, 0);
}

TEST_F(KtCmdCameraTest, TheFieldOfViewFollowsThePointerAfterTheFirstPoint)
{
    Run(1663, new KtCmd_Set3DView);
    KtEvent first = Typed(plan.get(), KtGePoint3d(10, 10, 0));
    Active()->SendLBUp(&first);
    // The pointer 10 inches east: the fan's edges 10 / cos 25 degrees away
    // at 25 degrees either side of east.
    KtEvent moved = Mouse(plan.get(), 200, 100);
    Active()->SendMove(&moved);
    // The prompt follows the role of the pointer: 50148 while it is the target, and with Ctrl
    // 50147, the same prompt the eye command shows.
    EXPECT_EQ(Active()->GetPrompt(), 50148u);
    const std::vector<KtGePoint3d> fan = Active()->PolyPoints();
    // The first and last points are the same, which closes the triangle.
    ASSERT_EQ(fan.size(), 4u);
    // Dividing by the cosine puts the far side level with the pointer: both edges end at x = 20,
    // at y = 10 - 4.663 and 10 + 4.663, as 10 tan 25 degrees is 4.663.
    const double r = 10 / std::cos(25 * kDeg);
    // The walk lens is 50 degrees to six places.
    auto near = [](const KtGePoint3d& p, double x, double y, const char* what) {
        EXPECT_NEAR(p.x, x, 1e-4) << what;
        EXPECT_NEAR(p.y, y, 1e-4) << what;
    };
    near(fan[0], 10, 10, "eye");
    near(fan[1], 10 + r * std::cos(-25 * kDeg), 10 + r * std::sin(-25 * kDeg), "right edge");
    near(fan[2], 10 + r * std::cos(25 * kDeg), 10 + r * std::sin(25 * kDeg), "left edge");
    near(fan[3], 10, 10, "eye again");
    // With Ctrl the pointer is the eye.
    KtEvent ctrl = Mouse(plan.get(), 250, 100, kEvtKeyCtrl);
    Active()->SendMove(&ctrl);
    EXPECT_EQ(Active()->GetPrompt(), 50147u);
    const std::vector<KtGePoint3d> turned = Active()->PolyPoints();
    ASSERT_EQ(turned.size(), 4u);
    // Pixel 250 is world x = 25. The polygon starts at the eye, so its first point has moved from
    // the clicked point to the pointer.
    near(turned[0], 25, 10, "the eye at the pointer");
}

TEST_F(KtCmdCameraTest, ARegionIsShownAsTheBoxBetweenTheFirstPointAndThePointer)
{
    Run(1664, new KtCmd_Set3DView);
    KtEvent first = Typed(plan.get(), KtGePoint3d(2, 3, 0));
    Active()->SendLBUp(&first);
    EXPECT_EQ(Active()->GetPrompt(), 50149u) << "the region keeps its prompt";
    // Pixel (200, 100) is world (20, 10).
    KtEvent moved = Mouse(plan.get(), 200, 100);
    Active()->SendMove(&moved);
    const KtGeBox3d& box = Active()->RubberbandGeometry().box;
    // The pointer lies above and to the right of the first point, so the first point is the Min
    // corner and the pointer the Max.
    ExpectPoint(box.Min(), 2, 3, 0, "one corner");
    ExpectPoint(box.Max(), 20, 10, 0, "the pointer's corner");
}

TEST_F(KtCmdCameraTest, TheTargetIsPickedWithTheSnapsOfTheCommandItInterrupted)
{
    m_host.active = view3d.get();
    ASSERT_TRUE(m_stack.Create(1653, 0, new KtCmd_ViewSetCamera, 0, 0, 0));
    KtCmd* cameraBar = Active();
    // A value unlike the target command's own 0x4006, so the check at the end can tell whose snaps
    // are in use.
    cameraBar->SetSnapFlags(0x5);
    ASSERT_TRUE(m_stack.Create(1655, 0, new KtCmd_ViewSetTarget, 0, 0, 0));
    KtCmd* target = Active();
    ASSERT_NE(target, cameraBar);
    ASSERT_EQ(target->GetPreviousCommand(), cameraBar);
    // Starting the command does not take the snaps over; that happens when a point arrives.
    EXPECT_EQ(target->GetSnapFlags(), 0x4006u);
    // A point that is no point is refused, after the snaps were taken over.
    KtEvent pick = Typed(view3d.get(), KtGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
    target->SendLBUp(&pick);
    ASSERT_EQ(Active(), target);
    EXPECT_EQ(target->GetSnapFlags(), 0x5u);
}

TEST_F(KtCmdCameraTest, TheCameraBarFillsTheEditBarAndRedrawsEveryViewAtStartAndEnd)
{
    m_host.active = view3d.get();
    ASSERT_TRUE(m_stack.Create(1653, 0, new KtCmd_ViewSetCamera, 0, 0, 0));
    KtCmd* command = Active();
    // Compares the whole list, so the order of the controls counts as well as their ids and flags.
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 1653", "command 1656 0", "command 331 0", "2345 0",
                             "command 1710 128", "command 1711 0", "command 1712 0", "2345 0", "2427 128", "3007 0",
                             "3006 0", "2944 128", "end"}));
    // Restarted, it runs Start again; its end leaves the bar's controls.
    EXPECT_EQ(command->GetCommandStyle() & 0x14, 0x4u);
    EXPECT_EQ(command->GetCursorId(), 32);
    EXPECT_EQ(command->GetPrompt(), 50141u);
    EXPECT_TRUE(command->GetEventMask() & kCmdEvtLBDown);
    // A reference, so the check after End sees what has been posted since.
    auto& posted = m_host.posted;
    EXPECT_EQ(posted, std::vector<int>{328});
    // This is the command's own Pop, not the stack's: the command is still used by the End below.
    // After both calls 328 has been posted a second time and the base command is left alone.
    command->Pop(0, 0);
    EXPECT_EQ(bar.notified, 1);
    command->End(0, 0);
    EXPECT_EQ(posted, (std::vector<int>{328, 328}));
    EXPECT_EQ(m_stack.GetCount(), 1u);
}

TEST_F(KtCmdCameraTest, TheEyeAndTargetCommandsMoveOnePointAndKeepTheOther)
{
    // The rows run in order on this one view, so the second row expects the eye where the first
    // has put it, at (50, -50, 70).
    view3d->SetView(KtGePoint3d(0, -100, 60), KtGePoint3d(0, 0, 48));
    const struct {
        bool eye;
        unsigned prompt;
        KtGePoint3d eyeAfter, targetAfter;
    } cases[] = {
        {true, 50147, KtGePoint3d(50, -50, 70), KtGePoint3d(0, 0, 48)},
        {false, 50146, KtGePoint3d(50, -50, 70), KtGePoint3d(20, 20, 30)},
    };
    for (const auto& c : cases) {
        m_host.active = view3d.get();
        ASSERT_TRUE(m_stack.Create(c.eye ? 1654 : 1655, 0,
            c.eye ? static_cast<KtCmd*>(new KtCmd_ViewSetEye) : static_cast<KtCmd*>(new KtCmd_ViewSetTarget), 0, 0, 0));
        EXPECT_EQ(Active()->GetPrompt(), c.prompt);
        EXPECT_EQ(Active()->GetCursorId(), 5);
        KtEvent pick = Typed(view3d.get(), c.eye ? KtGePoint3d(50, -50, 70) : KtGePoint3d(20, 20, 30));
        // Drops the calls made by SetView and by starting the command, so the count below covers
        // the pick alone.
        m_window3d.calls.clear();
        Active()->SendLBUp(&pick);
        EXPECT_EQ(m_stack.GetCount(), 1u) << "one point ends it";
        EXPECT_EQ(std::count(m_window3d.calls.begin(), m_window3d.calls.end(), "invalidate"), 1)
            << "the view is redrawn once";
        ExpectPoint(view3d->EyePoint(), c.eyeAfter.x, c.eyeAfter.y, c.eyeAfter.z, "eye");
        ExpectPoint(view3d->TargetPoint(), c.targetAfter.x, c.targetAfter.y, c.targetAfter.z, "target");
    }
}

TEST_F(KtCmdCameraTest, AnEyePickedOnTheTargetIsRefused)
{
    view3d->SetView(KtGePoint3d(0, -100, 60), KtGePoint3d(0, 0, 48));
    m_host.active = view3d.get();
    ASSERT_TRUE(m_stack.Create(1654, 0, new KtCmd_ViewSetEye, 0, 0, 0));
    // The target's own position, from which the view would have no direction.
    KtEvent pick = Typed(view3d.get(), KtGePoint3d(0, 0, 48));
    Active()->SendLBUp(&pick);
    EXPECT_EQ(Beeps(), 1u);
    // The refused pick leaves the command waiting for another; TearDown pops it.
    EXPECT_EQ(m_stack.GetCount(), 2u);
    ExpectPoint(view3d->EyePoint(), 0, -100, 60, "eye kept");
}

} // namespace
