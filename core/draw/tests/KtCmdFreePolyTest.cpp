// The free polygon, the cloud, the single polyline and the freehand
// polyline: what each adds and with which flags and widths, the cloud's
// bulge sign and distance mode, SegmentBulge given back however the cloud
// stops, the cloud bulge control, the freehand's pixel steps, its fit and
// its drags that reach MaxVertices, and the undo steps of all of them.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/draw/KtCmd_CloudIrregular.h"
#include "core/draw/KtCmd_PolygonIrregular.h"
#include "core/draw/KtCmd_PolylineSingle.h"
#include "core/draw/KtCmd_PolylineSketch.h"
#include "core/draw/KtCtl_CloudBulge.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/KtDbPoly.h"
#include "core/commands/KtRubberband.h"
#include "core/render/KtDC.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Stands in for the application where the commands and the bulge control ask it things: which
// command is running, and whether a drawing still has a window.
class KtFreeTestHost : public KtCmdTestHost {
public:
    KtCmd* ActiveCommand() override { return active; }
    // The drawing has its window until the test closes it.
    std::vector<KtView*> DrawingViews(KtDwg* of) override
    {
        // An empty list means that the drawing has no window. A null drawing or one other than the
        // test's gets the same answer.
        return of && of == drawing && open ? std::vector<KtView*>{activeView} : std::vector<KtView*>{};
    }
    // A plain pointer that owns nothing. A test that sets it has to clear it before the command
    // goes.
    KtCmd* active = nullptr;
    bool open = true;
};

// Clicks in world units serve the polygon, the cloud and the single polyline. The freehand tests
// use Press, DragTo and Release, which take pixels, because its steps are measured in pixels.
class KtCmdFreePolyTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        // The base makes the drawing and the view, so it comes before the host that points at
        // them.
        KtDrawTest::SetUp();
        freeHost.activeView = view.get();
        freeHost.drawing = dwg.get();
        m_before = KtSetCmdHost(&freeHost);
        // One world unit a pixel.
        KtGeBox2d box(0, 0, 400, 400);
        view->SetView2d(CRect(0, 0, 400, 400), box, nullptr);
        // The tests read pixel distances as world distances, which holds only at exactly one unit
        // a pixel.
        ASSERT_DOUBLE_EQ(view->onePixel(), 1.0);
        // Settings are written anew before each test, because some tests leave a value here that
        // is no number. The expected 0.8, the limit 100 and the 5 pixel step in the tests come
        // from these three lines.
        KtIni::SetNumber(kMaxBulge, 0, 100.0);
        dwg->SetCloudBulge(0.8);
        dwg->SetSketchUnit(5);
    }
    void TearDown() override
    {
        // The host is a member of this fixture, so the one from before must be back before the
        // fixture is gone.
        KtSetCmdHost(m_before);
        KtDrawTest::TearDown();
    }
    // Null if there is no such entity or it is no poly.
    KtDbPoly* PolyAt(size_t index)
    {
        const std::vector<KtDbEntity*> all = Entities();
        return index < all.size() ? dynamic_cast<KtDbPoly*>(all[index]) : nullptr;
    }
    void RightClick(KtCmd& cmd)
    {
        KtEvent right = Click(0, 0);
        cmd.RBUp(&right);
    }
    // Sets the event's place in device pixels; the world point given to the constructor isn't used
    // for it.
    KtEvent Pixel(int x, int y)
    {
        KtEvent event(view.get(), 0);
        event.SetMouse(x, y, 0);
        return event;
    }
    // Uses the view's own mapping, so recorded vertices can be compared with it exactly, without a
    // tolerance.
    KtGePoint3d WorldOf(int x, int y)
    {
        KtGePoint3d world;
        view->MapXYZ_DCtoWC(CPoint(x, y), world, 0);
        return world;
    }
    void Press(KtCmd& cmd, int x, int y)
    {
        KtEvent e = Pixel(x, y);
        cmd.SendLBDown(&e);
    }
    void DragTo(KtCmd& cmd, int x, int y)
    {
        KtEvent e = Pixel(x, y);
        cmd.SendLBDrag(&e);
    }
    void Release(KtCmd& cmd, int x, int y)
    {
        KtEvent e = Pixel(x, y);
        cmd.SendLBUp(&e);
    }

    KtFreeTestHost freeHost;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCmdFreePolyTest, CommandsAndTheControlAreFoundByClassNameAndId)
{
    for (const char* name :
        {"KtCmd_PolygonIrregular", "KtCmd_CloudIrregular", "KtCmd_PolylineSingle", "KtCmd_PolylineSketch"}) {
        // The creator is looked up by the class name as text, so renaming a class without its
        // registration would fail here.
        KtCmdCreator create = KtFindCommandClass(name);
        ASSERT_NE(create, nullptr) << name;
        std::unique_ptr<KtCmd> cmd(create());
        EXPECT_NE(cmd, nullptr) << name;
    }
    KtCtlCreator create = KtFindControlClass(3003);
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCtl> control(create(3003));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetControlId(), 3003);
}

// Rows with vertex data have 0x20 on top of 0x401. A bulge or width that is no number counts as
// not set, so the fourth row equals the plain one. In the last row the good bulge still counts,
// while the bad widths must not reach the stored vertices.
TEST_F(KtCmdFreePolyTest, TheFreePolygonIsClosedAndMarksVertexDataOnlyWhenThereIsSome)
{
    struct Case {
        const char* name;
        double bulge, width;
        uint32_t flags;
    } cases[] = {
        {"plain", 0, 0, 0x401},
        {"a bulge", 0.5, 0, 0x421},
        {"a width", 0, 0.25, 0x421},
        {"bulge and width no numbers", kNan, kNan, 0x401},
        {"a bulge, widths no numbers", 0.5, kNan, 0x421},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetSegmentBulge(c.bulge);
        dwg->SetSegmentStartWidth(c.width);
        dwg->SetSegmentEndWidth(c.width);
        auto cmd = Begin<KtCmd_PolygonIrregular>(kCmdPolygonIrregular);
        LeftClick(*cmd, 0, 0);
        LeftClick(*cmd, 40, 0);
        LeftClick(*cmd, 40, 30);
        RightClick(*cmd);
        KtDbPoly* poly = PolyAt(0);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->PolyFlags(), c.flags);
        const KtPolyRecordRead record = ReadPolyRecord(*poly);
        ASSERT_TRUE(record.read);
        for (const KtGeVertex& v : record.vertices)
            EXPECT_TRUE(std::isfinite(v.bulge) && std::isfinite(v.startWidth) && std::isfinite(v.endWidth));
        EXPECT_EQ(dwg->UndoIsValid(), 1);
    }
}

TEST_F(KtCmdFreePolyTest, TheSinglePolylineSpreadsTheStartWidthOverEveryVertex)
{
    dwg->SetSegmentStartWidth(0.75);
    dwg->SetSegmentEndWidth(0.75);
    auto cmd = Begin<KtCmd_PolylineSingle>(kCmdPolylineSingle);
    // The widths the clicks gave are taken back, so the polyline has no
    // vertex data when it is added: the start width goes on every vertex.
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 20, 0);
    LeftClick(*cmd, 20, 20);
    // A writable reference to the path still being drawn. Clearing the flag and the vertices
    // between the last click and the right click leads to the case where the start width is spread
    // over the vertices.
    KtGePoly& poly = cmd->RubberbandGeometry().poly;
    poly.m_flags &= ~KtGePoly::kHasVertexData;
    for (uint32_t i = 0; i < poly.m_count; ++i)
        poly.m_vertices[i] = KtGeVertex();
    RightClick(*cmd);
    KtDbPoly* added = PolyAt(0);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->PolyFlags() & KtGePoly::kClosed);
    const KtPolyRecordRead record = ReadPolyRecord(*added);
    ASSERT_TRUE(record.read);
    ASSERT_TRUE(record.flags & KtGePoly::kHasVertexData);
    for (const KtGeVertex& v : record.vertices) {
        EXPECT_DOUBLE_EQ(v.startWidth, 0.75);
        EXPECT_DOUBLE_EQ(v.endWidth, 0.75);
    }
}

TEST_F(KtCmdFreePolyTest, TheCloudsArcsBulgeAwayFromItsInside)
{
    // A value unlike the cloud's 0.8, so the test can see it replaced at Begin and given back at
    // End.
    dwg->SetSegmentBulge(0.25);
    auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), 0.8);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 10, 0);
    // A reference to the live path, so each read below sees what the last move did.
    const KtGePoly& poly = cmd->GetPoly();
    // The side is the sign of the cross product of the first segment (10,0) with the pointer:
    // (5,5) gives 50, left, and (5,-5) gives -50, right. (15,0) gives 0 and keeps the positive
    // bulge.
    struct Step {
        double x, y, bulge;
    } steps[] = {
        {5, 5, 0.8},   // left of the first segment: counter-clockwise arcs
        {5, -5, -0.8}, // right: clockwise
        {5, 6, 0.8},   // back to the left
        {15, 0, 0.8},  // on its line
        {4, -1, -0.8},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
        MoveTo(*cmd, s.x, s.y);
        // Moving the pointer turns the arcs already laid as well as the variable that the next
        // vertex takes its bulge from.
        EXPECT_DOUBLE_EQ(poly.m_vertices[0].bulge, s.bulge);
        EXPECT_DOUBLE_EQ(poly.m_vertices[1].bulge, s.bulge);
        EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), s.bulge);
    }
    // Third vertex below: a clockwise cloud whose arcs all turn clockwise.
    MoveAndClick(*cmd, 5, -8);
    RightClick(*cmd);
    KtDbPoly* cloud = PolyAt(0);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->PolyFlags() & KtGePoly::kClosed);
    const KtPolyRecordRead record = ReadPolyRecord(*cloud);
    ASSERT_TRUE(record.read);
    ASSERT_EQ(record.count, 3u);
    ASSERT_TRUE(record.flags & KtGePoly::kHasVertexData);
    // The points go clockwise ((0,0), (10,0), (5,-8): negative area), so
    // outward arcs bulge clockwise, with negative bulges.
    const double area = (10 - 0) * (-8 - 0) - (5 - 0) * (0 - 0);
    ASSERT_LT(area, 0);
    for (const KtGeVertex& v : record.vertices)
        EXPECT_DOUBLE_EQ(v.bulge, -0.8);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The cloud went in at the right click, but the command kept running with its own bulge. End
    // is what restores 0.25.
    cmd->End(0, 0);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), 0.25);
}

TEST_F(KtCmdFreePolyTest, WithShiftAtTheSecondClickTheCloudLaysVerticesEverySpacing)
{
    auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    EXPECT_EQ(cmd->GetPrompt(), 50062u);
    LeftClick(*cmd, 0, 0);
    MoveTo(*cmd, 3, 4);
    EXPECT_EQ(cmd->GetPrompt(), 50189u); // "Enter vertex (SHIFT: Specify distance)"
    // SHIFT has to be in the event itself, so the click is made by hand. The distance between the
    // first two points, 10, becomes the spacing.
    KtEvent second = Click(10, 0);
    second.SetMouse(10, 10, kEvtKeyShift);
    cmd->LBUp(&second);
    ASSERT_TRUE(cmd->DistanceMode());
    EXPECT_DOUBLE_EQ(cmd->Spacing(), 10);
    MoveTo(*cmd, 10, 5); // 5 from the last vertex: nothing yet
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
    EXPECT_EQ(cmd->GetPrompt(), 50130u);
    MoveTo(*cmd, 10, 10); // 10 from the last: a vertex
    EXPECT_EQ(cmd->GetPoly().m_count, 3u);
    EXPECT_TRUE(Entities().empty());
    // (0,10) is 10 from the last vertex, so it becomes the fourth vertex, and 10 from the start,
    // so the cloud closes there and is added without a click.
    MoveTo(*cmd, 0, 10); // within 10 of the start: the cloud closes
    ASSERT_EQ(Entities().size(), 1u);
    const KtPolyRecordRead record = ReadPolyRecord(*PolyAt(0));
    ASSERT_TRUE(record.read);
    ASSERT_EQ(record.count, 4u);
    const KtGePoint3d expected[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(record.points[i], expected[i]) << i;
    // Started again without distance mode.
    EXPECT_FALSE(cmd->DistanceMode());
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdFreePolyTest, WithTwoVerticesADistanceCloudDoesNotCloseAtOnce)
{
    auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    LeftClick(*cmd, 0, 0);
    KtEvent second = Click(10, 0);
    second.SetMouse(10, 10, kEvtKeyShift);
    cmd->LBUp(&second);
    // 9.5 from the start, 0.5 from the last vertex.
    MoveTo(*cmd, 9.5, 0.1);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
}

// While a cloud runs, the drawing's SegmentBulge holds the cloud's value. Each way of stopping
// must put back what was there, except where the drawing may no longer exist.
TEST_F(KtCmdFreePolyTest, SegmentBulgeIsGivenBackHoweverTheCloudStops)
{
    enum How { kEnd, kPush, kDestroyed, kDestroy, kDestroyedAfterItsDrawingClosed };
    for (How how : {kEnd, kPush, kDestroyed, kDestroy, kDestroyedAfterItsDrawingClosed}) {
        SCOPED_TRACE(how);
        freeHost.open = true;
        dwg->SetSegmentBulge(-0.3);
        auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
        LeftClick(*cmd, 0, 0);
        EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), 0.8);
        double expected = -0.3;
        switch (how) {
        case kEnd:
            cmd->End(0, 0);
            break;
        case kPush:
            // Push gives the old value back, so that a nested command sees the user's own bulge.
            // Pop saves what it finds then, 0.1, and sets 0.8 again. End therefore restores 0.1
            // and not the first -0.3.
            EXPECT_EQ(cmd->Push(), 1);
            EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), -0.3);
            dwg->SetSegmentBulge(0.1); // the nested command changes it
            EXPECT_EQ(cmd->Pop(0, 0), 1);
            EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), 0.8);
            EXPECT_DOUBLE_EQ(cmd->oldBulge(), 0.1);
            cmd->End(0, 0);
            expected = 0.1;
            break;
        case kDestroyed:
            cmd.reset(); // its drawing closes: no End
            break;
        case kDestroy:
            cmd->Destroy(0, 0);
            break;
        case kDestroyedAfterItsDrawingClosed:
            // Its drawing's last window went first: the command must not
            // write into a drawing that may be gone.
            freeHost.open = false;
            cmd.reset();
            expected = 0.8;
            break;
        }
        EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), expected);
    }
}

// The upper limit belongs to the range, so 100 is taken and 100.5 isn't. At the lower end 0 is
// refused, and so is 1e-13, which is too near to it to bend an arc.
TEST_F(KtCmdFreePolyTest, TheCloudBulgeControlRefusesWhatIsNoBulge)
{
    struct Case {
        double value;
        bool taken;
    } cases[] = {{0.5, true}, {100, true}, {100.5, false}, {0, false}, {1e-13, false}, {-1, false},
        {kNan, false}, {1e300, false}, {-kNan, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Both are reset for each row: a refused value must leave 0.8 in place and show exactly
        // one message.
        dwg->SetCloudBulge(0.8);
        m_out.boxes.clear();
        KtCtl_CloudBulge control;
        ASSERT_TRUE(control.Init());
        control.ApplyNumber(0, c.value);
        if (c.taken) {
            EXPECT_DOUBLE_EQ(dwg->CloudBulge(), c.value);
            EXPECT_TRUE(m_out.boxes.empty());
        } else {
            EXPECT_DOUBLE_EQ(dwg->CloudBulge(), 0.8);
            ASSERT_EQ(m_out.boxes.size(), 1u);
            EXPECT_EQ(m_out.boxes[0].text, "The bulge must be less than or equal to 100 and greater than or equal to 0");
        }
    }
}

// A comparison with a value that is no number is false, so a plain "greater than the limit" test
// would let 1e300 through. The control has to fall back to 100, as the message shows.
TEST_F(KtCmdFreePolyTest, AMaxBulgeThatIsNoNumberLimitsAsItsDefault)
{
    KtIni::SetNumber(kMaxBulge, 0, kNan);
    ASSERT_TRUE(std::isnan(KtIni::GetNumber(kMaxBulge))) << "the setting refused it: the case is not made";
    KtCtl_CloudBulge control;
    ASSERT_TRUE(control.Init());
    control.ApplyNumber(0, 1e300);
    EXPECT_DOUBLE_EQ(dwg->CloudBulge(), 0.8);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "The bulge must be less than or equal to 100 and greater than or equal to 0");
    // A good value must still pass, or a control that refuses everything would pass this test.
    control.ApplyNumber(0, 2);
    EXPECT_DOUBLE_EQ(dwg->CloudBulge(), 2);
}

TEST_F(KtCmdFreePolyTest, TheCloudBulgeControlTurnsTheRunningCloudsArcs)
{
    auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    // The control finds the running cloud through the host. Without this it could change the
    // drawing's variable but not the arcs already laid.
    freeHost.active = cmd.get();
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 10, 0);
    MoveTo(*cmd, 5, -5); // clockwise
    LeftClick(*cmd, 5, -5);
    KtCtl_CloudBulge control;
    ASSERT_TRUE(control.Init());
    // The control takes a size without a sign. This cloud is clockwise, so CloudBulge becomes 0.4,
    // while SegmentBulge and the laid vertices become -0.4.
    control.ApplyNumber(0, 0.4);
    EXPECT_DOUBLE_EQ(dwg->CloudBulge(), 0.4);
    EXPECT_DOUBLE_EQ(dwg->SegmentBulge(), -0.4);
    for (uint32_t i = 0; i < cmd->GetPoly().m_count; ++i)
        EXPECT_DOUBLE_EQ(cmd->GetPoly().m_vertices[i].bulge, -0.4) << i;
    // Cleared so that the host doesn't point at a command that has ended.
    freeHost.active = nullptr;
    // With three vertices laid, End adds the cloud.
    cmd->End(0, 0);
    ASSERT_EQ(Entities().size(), 1u);
}

// The command checks the bulge when it uses it and doesn't repair the drawing's variable, so
// drawing a cloud doesn't alter what was loaded. 1e300 is refused for being above the limit of
// 100.
TEST_F(KtCmdFreePolyTest, ACloudBulgeFromAFileThatIsNoBulgeDrawsWithTheDefault)
{
    for (double bad : {0.0, -1.0, kNan, 1e300}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetCloudBulge(bad);
        auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
        LeftClick(*cmd, 0, 0);
        LeftClick(*cmd, 10, 0);
        MoveAndClick(*cmd, 5, 8);
        RightClick(*cmd);
        const KtPolyRecordRead record = ReadPolyRecord(*PolyAt(0));
        ASSERT_TRUE(record.read);
        for (const KtGeVertex& v : record.vertices)
            EXPECT_DOUBLE_EQ(v.bulge, 0.8);
        cmd->End(0, 0);
        // The variable stays as the file gave it.
        if (std::isnan(bad)) {
            EXPECT_TRUE(std::isnan(dwg->CloudBulge()));
        } else {
            EXPECT_EQ(dwg->CloudBulge(), bad);
        }
    }
}

TEST_F(KtCmdFreePolyTest, EachCloudIsOneUndoStepAndAnEscapeAddingNothingLeavesNone)
{
    auto cmd = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 10, 0);
    MoveAndClick(*cmd, 5, 8);
    RightClick(*cmd);
    LeftClick(*cmd, 20, 0);
    LeftClick(*cmd, 30, 0);
    // Two vertices are enough for End to add the cloud, with its own undo step. One vertex,
    // further down, adds neither a cloud nor a step.
    cmd->End(0, 0); // Escape adds the second
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    auto again = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    LeftClick(*again, 50, 0);
    again->End(0, 0); // one vertex: nothing
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), 1u);
}

// Distance is taken in pixels from the last recorded place, and a vertex is added once it reaches
// SketchUnit, here 5.
TEST_F(KtCmdFreePolyTest, FreehandStepsBelowSketchUnitAddNoVertex)
{
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    EXPECT_EQ(cmd->GetPrompt(), 50042u);
    Press(*cmd, 100, 100);
    ASSERT_EQ(cmd->GetPoly().m_count, 1u);
    EXPECT_EQ(cmd->GetPoly().m_points[0], WorldOf(100, 100));
    DragTo(*cmd, 104, 100); // 4 pixels
    // This is 5.66 pixels from the event before but 4 from the press. Measuring from event to
    // event would add a vertex here.
    DragTo(*cmd, 100, 104);
    DragTo(*cmd, 103, 103); // 4.24 pixels, truncated to 4
    EXPECT_EQ(cmd->GetPoly().m_count, 1u);
    DragTo(*cmd, 105, 100); // 5 pixels
    ASSERT_EQ(cmd->GetPoly().m_count, 2u);
    EXPECT_EQ(cmd->GetPoly().m_points[1], WorldOf(105, 100));
    // The base has moved on to 105. Measured from the press, 8 pixels would be enough.
    DragTo(*cmd, 108, 100); // 3 from the last recorded position
    EXPECT_EQ(cmd->GetPoly().m_count, 2u);
    DragTo(*cmd, 110, 100);
    EXPECT_EQ(cmd->GetPoly().m_count, 3u);
}

// Recorded places are rounded to whole pixels and so lie slightly off the circle. The fit has to
// smooth them without leaving the circle by more than 2 units.
TEST_F(KtCmdFreePolyTest, AFreehandDragAlongAQuarterCircleIsAddedSmoothOnTheCircle)
{
    dwg->SetSketchUnit(3);
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    const int cx = 100, cy = 300, r = 150;
    Press(*cmd, cx + r, cy);
    for (int i = 1; i <= 90; ++i) {
        const double a = i * 3.14159265358979323846 / 180;
        // Pixel y grows downward, so the sine is subtracted to go upward. A degree on this radius
        // is about 2.6 pixels.
        DragTo(*cmd, cx + static_cast<int>(std::lround(r * std::cos(a))), cy - static_cast<int>(std::lround(r * std::sin(a))));
    }
    const unsigned recorded = cmd->GetPoly().m_count;
    // Makes sure that the fit has a real trace to work on.
    ASSERT_GT(recorded, 40u);
    Release(*cmd, cx, cy - r);
    ASSERT_EQ(Entities().size(), 1u);
    const KtPolyRecordRead record = ReadPolyRecord(*PolyAt(0));
    ASSERT_TRUE(record.read);
    EXPECT_FALSE(record.flags & KtGePoly::kClosed);
    // A fitted curve: eight points a segment, the first shared.
    EXPECT_EQ((record.count - 1) % 7, 0u);
    const KtGePoint3d centre = WorldOf(cx, cy);
    for (const KtGePoint3d& p : record.points)
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), r, 2.0) << p.x << "," << p.y;
    EXPECT_EQ(record.points.front(), WorldOf(cx + r, cy));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The path is emptied on release, but the command stays active.
    EXPECT_EQ(cmd->GetPoly().m_count, 0u);
    // The next press begins the next stroke.
    Press(*cmd, 10, 10);
    EXPECT_EQ(cmd->GetPoly().m_count, 1u);
}

// The drag of 2 pixels is below the step of 5, so there is a single vertex, which makes no
// polyline and leaves no undo step.
TEST_F(KtCmdFreePolyTest, AFreehandPressWithoutADragAddsNothing)
{
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    Press(*cmd, 50, 50);
    DragTo(*cmd, 52, 50);
    Release(*cmd, 52, 50);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    // Escape in the middle of a drag adds nothing either.
    Press(*cmd, 50, 50);
    DragTo(*cmd, 70, 50);
    DragTo(*cmd, 90, 50);
    // Unlike the cloud, End throws the unfinished stroke away, even with three vertices recorded.
    cmd->End(0, 0);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    // Begins anew, because the command before has ended.
    cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    // The right button with nothing drawn ends the command.
    KtEvent right = Pixel(0, 0);
    cmd->RBUp(&right);
    EXPECT_TRUE(Entities().empty());
}

// The right button takes the recorded vertices as they are, without the fit that a release makes.
// Three points show it, since a fitted curve has at least eight.
TEST_F(KtCmdFreePolyTest, TheRightButtonAddsTheRawTrace)
{
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    Press(*cmd, 50, 50);
    DragTo(*cmd, 60, 50);
    DragTo(*cmd, 60, 60);
    KtEvent right = Pixel(60, 60);
    cmd->RBUp(&right);
    ASSERT_EQ(Entities().size(), 1u);
    const KtPolyRecordRead record = ReadPolyRecord(*PolyAt(0));
    ASSERT_EQ(record.count, 3u);
    EXPECT_EQ(record.points[0], WorldOf(50, 50));
    EXPECT_EQ(record.points[1], WorldOf(60, 50));
    EXPECT_EQ(record.points[2], WorldOf(60, 60));
}

// The parts of one polyline that is split: each begins where the one before
// ends, none holds more than max points, and all points are numbers.
void ExpectJoinedParts(const std::vector<KtPolyRecordRead>& parts, unsigned max)
{
    // An ASSERT in here leaves only this function, and the calling test goes on. An empty list
    // passes, so callers check the number of parts first.
    for (size_t k = 0; k < parts.size(); ++k) {
        ASSERT_TRUE(parts[k].read);
        EXPECT_LE(parts[k].count, max) << k;
        EXPECT_GE(parts[k].count, 2u) << k;
        for (const KtGePoint3d& p : parts[k].points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << k;
        if (k) {
            // Exact equality: a part must start with a copy of the last point before it, or the
            // split would show as a gap.
            EXPECT_EQ(parts[k].points.front(), parts[k - 1].points.back()) << k;
        }
    }
}

TEST_F(KtCmdFreePolyTest, ADragReachingMaxVerticesIsOneUndoStepAndGoesOn)
{
    SetMaxVertices(20);
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    Press(*cmd, 20, 200);
    // Each step is at least 6 pixels, above the 5 of SketchUnit, so all 50 events record a vertex.
    // With the press that makes 51, well past the limit of 20.
    for (int i = 1; i <= 50; ++i)
        DragTo(*cmd, 20 + 6 * i, 200 + ((i / 5) % 2 ? 6 : -6) * (i % 5));
    // The first 20 vertices went in while the drag went on.
    EXPECT_FALSE(Entities().empty());
    // The path goes on after a full part was added, and it holds more than the point where the
    // parts join.
    EXPECT_GT(cmd->GetPoly().m_count, 1u);
    Release(*cmd, 320, 200);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_GE(all.size(), 2u);
    std::vector<KtPolyRecordRead> parts;
    for (KtDbEntity* e : all)
        parts.push_back(ReadPolyRecord(*dynamic_cast<KtDbPoly*>(e)));
    ExpectJoinedParts(parts, 20);
    EXPECT_EQ(parts.front().points.front(), WorldOf(20, 200));
    // Parts added during the drag and the rest added at the release share one step, so one undo
    // removes the whole stroke.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdFreePolyTest, AFitLongerThanTheBufferGoesInAsPartsNeverPastIt)
{
    // A pick radius of 0 makes the fit split down to its shortest runs:
    // seven points for about every two recorded ones.
    KtIni::SetIndex(kPickRadius, 0);
    SetMaxVertices(24);
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    // The press and 23 drags fill the buffer with exactly 24 vertices, so nothing is added before
    // the release and the split comes from the fit alone. Seven points for every two recorded come
    // to about 80.
    Press(*cmd, 20, 200);
    for (int i = 1; i < 24; ++i)
        DragTo(*cmd, 20 + 12 * i, i % 2 ? 160 : 240);
    ASSERT_EQ(cmd->GetPoly().m_count, 24u);
    Release(*cmd, 296, 160);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_GE(all.size(), 2u) << "the fit fits the buffer: the case is not made";
    std::vector<KtPolyRecordRead> parts;
    for (KtDbEntity* e : all)
        parts.push_back(ReadPolyRecord(*dynamic_cast<KtDbPoly*>(e)));
    ExpectJoinedParts(parts, 24);
    // The end of the stroke must not be lost when the last part is cut.
    EXPECT_EQ(parts.back().points.back(), WorldOf(296, 160));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdFreePolyTest, PolysTheFitAddsAtTheVertexLimitAreInTheirOwnDragsUndoStep)
{
    KtIni::SetIndex(kPickRadius, 0);
    SetMaxVertices(24);
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    // A short stroke first, one polyline and one step.
    Press(*cmd, 20, 60);
    DragTo(*cmd, 60, 60);
    DragTo(*cmd, 100, 70);
    Release(*cmd, 100, 70);
    const std::vector<KtDbEntity*> before = Entities();
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(dwg->UndoIsValid(), 1);
    // Then one whose fit outgrows the vertex limit: the polyline builder
    // adds the parts at the limit itself, the command the rest.
    Press(*cmd, 20, 200);
    for (int i = 1; i < 24; ++i)
        DragTo(*cmd, 20 + 12 * i, i % 2 ? 160 : 240);
    Release(*cmd, 296, 160);
    const std::vector<KtDbEntity*> all = Entities();
    ASSERT_GE(all.size(), 3u) << "the fit fits the vertex limit: the case is not made";
    std::vector<KtPolyRecordRead> parts;
    // Starts at 1 to leave out the short stroke, which isn't joined to the others.
    for (size_t k = 1; k < all.size(); ++k)
        parts.push_back(ReadPolyRecord(*dynamic_cast<KtDbPoly*>(all[k])));
    ExpectJoinedParts(parts, 24);
    EXPECT_EQ(parts.front().points.front(), WorldOf(20, 200));
    EXPECT_EQ(parts.back().points.back(), WorldOf(296, 160));
    // One undo takes the whole second stroke and nothing of the first.
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    ASSERT_EQ(dwg->Undo(true), 1);
    // Compares the pointers, so the first stroke must still be the same entity and not a copy.
    EXPECT_EQ(Entities(), before);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

// A unit of 0 or below still records the drag. The largest unit is never reached, so only the
// press is recorded and nothing is added. A limit of 0 or 1 leaves no room for the two vertices a
// polyline needs.
TEST_F(KtCmdFreePolyTest, SketchUnitAndMaxVerticesThatAreNoUseAreSurvived)
{
    struct Case {
        int32_t unit;
        int32_t max;
        bool adds;
        bool beeps; // no room for a path: the press is refused
    } cases[] = {{0, 4096, true, false}, {-5, 4096, true, false}, {0x7FFFFFFF, 4096, false, false},
        {5, 0, false, true}, {5, 1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + std::to_string(c.max));
        ASSERT_TRUE(FreshDrawing());
        dwg->SetSketchUnit(c.unit);
        KtIni::SetIndex(kMaxVertices, c.max);
        auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
        // Cleared after Begin, so the press alone is heard.
        m_out.sounds.clear();
        Press(*cmd, 50, 50);
        EXPECT_EQ(Beeps() != 0, c.beeps);
        // Each step is about 8.9 pixels, longer than the usable units in the table.
        for (int i = 1; i < 30; ++i)
            DragTo(*cmd, 50 + 8 * i, 50 + 4 * i);
        Release(*cmd, 282, 166);
        EXPECT_EQ(!Entities().empty(), c.adds);
        for (KtDbEntity* e : Entities())
            for (const KtGePoint3d& p : ReadPolyRecord(*dynamic_cast<KtDbPoly*>(e)).points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

// A spiral of about five turns from radius 20 to 187, which stays inside the 400 pixel window. An
// event moves the pointer by less than a tenth of a pixel, so many fall on the same pixel and must
// add nothing.
TEST_F(KtCmdFreePolyTest, AHundredThousandDragEventsEndInPolylines)
{
    dwg->SetSketchUnit(1);
    auto cmd = Begin<KtCmd_PolylineSketch>(kCmdPolylineSketch);
    Press(*cmd, 200, 200);
    for (int i = 1; i <= 100000; ++i) {
        const double a = i / 3000.0;
        const double radius = 20 + a * 5;
        DragTo(*cmd, 200 + static_cast<int>(radius * std::cos(a)), 200 + static_cast<int>(radius * std::sin(a)));
    }
    Release(*cmd, 200, 200);
    ASSERT_FALSE(Entities().empty());
    // However many parts it takes, one drag stays one undo step.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

// A context that records the polylines drawn into it.
class KtPolyRecordingDC : public KtDC {
public:
    // Keeps the vertex count and the index to start from, which together tell whether the whole
    // path or its last segment was drawn.
    void DrawPoly(const KtGePoly& poly, unsigned, unsigned start, unsigned) override
    {
        counts.push_back(poly.m_count);
        starts.push_back(start);
    }
    std::vector<uint32_t> counts;
    std::vector<unsigned> starts;
};

TEST_F(KtCmdFreePolyTest, TheSinglePolylinesUserRubberBandDrawsTheLastSegmentUnlessAskedForAll)
{
    auto cmd = Begin<KtCmd_PolylineSingle>(kCmdPolylineSingle);
    KtPolyRecordingDC dc;
    // Leaves no entry in the lists, so the three entries expected below come from the calls that
    // follow.
    EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 0); // nothing to draw
    LeftClick(*cmd, 0, 0);
    cmd->DrawRubberbandUser(&dc, 0, nullptr); // one vertex: all of it
    LeftClick(*cmd, 10, 0);
    LeftClick(*cmd, 10, 10);
    cmd->DrawRubberbandUser(&dc, 0, nullptr);
    // The flag asks for the whole path: same count as the call before, but starting at 0 instead
    // of 3.
    cmd->DrawRubberbandUser(&dc, 0x10000000, nullptr);
    // The pointer vertex is drawn too: vertices + 1; the last segment is
    // the one that ends at the pointer vertex (index 3).
    EXPECT_EQ(dc.counts, (std::vector<uint32_t>{2, 4, 4}));
    EXPECT_EQ(dc.starts, (std::vector<unsigned>{0, 3, 0}));
}

// The prompt depends on whether there is a vertex to delete, and changes at the first move after
// the first click. Moving before that click leaves the polygon's prompt as it was.
TEST_F(KtCmdFreePolyTest, PromptsWhileThePointerMoves)
{
    auto single = Begin<KtCmd_PolylineSingle>(kCmdPolylineSingle);
    EXPECT_EQ(single->GetPrompt(), 50062u);
    LeftClick(*single, 0, 0);
    MoveTo(*single, 3, 3);
    EXPECT_EQ(single->GetPrompt(), 50130u); // "Enter vertex (DELETE: Delete last vertex)"
    auto polygon = Begin<KtCmd_PolygonIrregular>(kCmdPolygonIrregular);
    MoveTo(*polygon, 3, 3);
    EXPECT_EQ(polygon->GetPrompt(), 50062u);
    LeftClick(*polygon, 0, 0);
    MoveTo(*polygon, 3, 3);
    EXPECT_EQ(polygon->GetPrompt(), 50130u);
}

// The pointer vertex lies one past the counted vertices, at index 2 when the count is 2. It comes
// from the host's cursor; the event passed in is at (0,0) and must not be used for it.
TEST_F(KtCmdFreePolyTest, SwitchTakesThePointerAsThePointerVertex)
{
    freeHost.cursorX = 120;
    freeHost.cursorY = 80;
    const KtGePoint3d pointer = WorldOf(120, 80);
    // The single polyline keeps its buffers and vertices.
    auto single = Begin<KtCmd_PolylineSingle>(kCmdPolylineSingle);
    LeftClick(*single, 1, 2);
    LeftClick(*single, 5, 2);
    // Kept to show that Switch leaves the path in the same buffer and doesn't move it.
    const KtGePoint3d* before = single->GetPoly().m_points;
    KtEvent event = Click(0, 0);
    single->Switch(&event);
    EXPECT_EQ(single->GetPoly().m_points, before);
    ASSERT_EQ(single->GetPoly().m_count, 2u);
    EXPECT_EQ(single->GetPoly().m_points[2], pointer);
    EXPECT_EQ(single->GetPrompt(), 50062u);
    EXPECT_TRUE(single->GetEventMask() & kCmdEvtLBDown);
    EXPECT_FALSE(single->GetEventMask() & kCmdEvtLBDrag);
    // The cloud goes over to the shape buffers, its vertex data cleared.
    auto cloud = Begin<KtCmd_CloudIrregular>(kCmdCloudIrregular);
    LeftClick(*cloud, 0, 0);
    LeftClick(*cloud, 10, 0);
    cloud->Switch(&event);
    // The two points come along, but the bulges don't: the cloud had 0.8 on its first vertex and
    // Switch leaves 0.
    EXPECT_EQ(cloud->GetPoly().m_points, static_cast<KtGePoint3d*>(CAD_AppGetBufPtr(2)));
    EXPECT_EQ(cloud->GetPoly().m_vertices, static_cast<KtGeVertex*>(CAD_AppGetBufPtr(4)));
    ASSERT_EQ(cloud->GetPoly().m_count, 2u);
    EXPECT_EQ(cloud->GetPoly().m_points[2], pointer);
    EXPECT_EQ(cloud->GetPoly().m_vertices[0].bulge, 0.0);
    cloud->End(0, 0);
}

// The freehand command with the rubber band's drawing recorded.
class KtBandSketch : public KtCmd_PolylineSketch {
public:
    // Notes the vertex count before the base class draws, then passes the call on so that the
    // command behaves as usual.
    int DrawRubberband(KtView* view, uint32_t flags, int kind, void* data) override
    {
        draws.push_back({flags, GetPoly().m_count});
        return KtCmd_PolylineSketch::DrawRubberband(view, flags, kind, data);
    }
    std::vector<std::pair<uint32_t, uint32_t>> draws; // flags, vertices then
};

TEST_F(KtCmdFreePolyTest, EachFreehandStepDrawsJustItsNewSegment)
{
    auto cmd = Begin<KtBandSketch>(kCmdPolylineSketch);
    Press(*cmd, 50, 50);
    // Drops what the press drew, so that one entry is left for each drag.
    cmd->draws.clear();
    DragTo(*cmd, 60, 50);
    DragTo(*cmd, 70, 50);
    DragTo(*cmd, 80, 50);
    ASSERT_EQ(cmd->draws.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The erase bit is in the mask to show that it is not set: a step draws its new segment
        // and doesn't redraw the trace.
        EXPECT_EQ(cmd->draws[i].first & (kRbLastSegment | kRbErase), kRbLastSegment) << i;
        // Never a length label, which no erase would take away.
        EXPECT_TRUE(cmd->GetRubberbandFlags() & kRbNoLabels);
        // The new vertex is in the path before it is drawn: the press and the first drag make 2,
        // then 3 and 4.
        EXPECT_EQ(cmd->draws[i].second, i + 2) << i;
    }
    cmd->draws.clear();
    Release(*cmd, 80, 50);
    // The release erases the whole trace once.
    ASSERT_FALSE(cmd->draws.empty());
    // The erase must come before the path is emptied or fitted, since it has to draw over the same
    // 4 vertices that are on the screen.
    EXPECT_TRUE(cmd->draws[0].first & kRbErase);
    EXPECT_EQ(cmd->draws[0].second, 4u);
}

} // namespace
