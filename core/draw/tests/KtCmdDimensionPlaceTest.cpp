// The dimension commands placing real dimensions: single, chained and
// baseline series of linear dimensions, each one undo step (the baseline
// mark on the previous dimension inside the new one's step), radius and
// diameter picks that take only arcs and circles, and the fields of the
// edit bar on selected dimensions and on the drawing's variables.
#include <cmath>
#include <limits>
#include <memory>

#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/draw/KtCmd_Dimension.h"
#include "core/draw/KtCtl_Dimension.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtGrip.h"
#include "core/entities/KtDbDimAng.h"
#include "core/entities/KtDbDimDia.h"
#include "core/entities/KtDbDimLin.h"
#include "core/entities/KtDbDimOrd.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtDimServices.h"
#include "core/document/KtDwgDimServices.h"
#include "core/document/KtDwgTextServices.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Typed values that are no usable number. NaN compares unequal to everything, itself included, so
// the tests check that the old value is still there.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.14159265358979323846;

class KtCmdDimensionPlaceTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        KtGeBox2d box(0, 0, 100, 100);
        // A square of 100 pixels shows a square of 100 units, so one unit is one pixel. Only y is
        // turned round: world y = 16 lies at pixel row 84.
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
        // These three values give the numbers the tests expect. With offset 1 a horizontal
        // dimension over points at height 10 has its line at 11, and each further baseline
        // dimension lies 0.5 higher. Method 0 is single, 1 chained and 2 baseline.
        dwg->SetDimDefaultOffset(1);
        dwg->SetBaselineOffset(0.5);
        dwg->SetDimMethod(0);
    }
    // A click at world (x, y) whose pointer stands on that point.
    KtEvent At(double x, double y, bool ctrl = false)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        // The event carries both a pixel and a world point. The pixel is rounded, so x = 70.2
        // falls on pixel 70, while the world point set below keeps the exact value.
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)),
            ctrl ? kEvtKeyCtrl : 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // The linear, angular and ordinate commands take their points on the release of the button, so
    // their tests use this helper.
    void Up(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.LBUp(&event);
    }
    // The radius and diameter picks and the press on a grip happen when the button goes down, so
    // they need this one.
    void Down(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.LBDown(&event);
    }
    // The order is that of Entities(), which the series tests read as the order in which the
    // dimensions were placed.
    std::vector<KtDbDimLin*> Linear() const
    {
        std::vector<KtDbDimLin*> out;
        for (KtDbEntity* e : Entities())
            if (auto* d = dynamic_cast<KtDbDimLin*>(e))
                out.push_back(d);
        return out;
    }
    // Returns null, with a failure recorded, unless there is exactly one entity of the type.
    // Callers therefore assert the result before using it. It is also used to fetch an entity
    // again after an undo.
    template <class T> T* Only()
    {
        const std::vector<KtDbEntity*> all = Entities();
        std::vector<T*> found;
        for (KtDbEntity* e : all)
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        EXPECT_EQ(found.size(), 1u);
        return found.size() == 1 ? found[0] : nullptr;
    }
    KtDbEntity* AddCircle(double x, double y, double r)
    {
        KtDwgAddDrawing add(*dwg);
        // Each of the three Add helpers opens an undo step of its own. Tests that count steps call
        // UndoClear afterwards, so that only the command's steps are counted.
        dwg->UndoOpen("Circle");
        KtGeCircArc2d circle(AcGePoint2d(x, y), r);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    KtDbEntity* AddLine(double x0, double y0, double x1, double y1)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    KtDbEntity* AddPoly(std::vector<KtGePoint3d> points)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Poly");
        KtGePoly poly;
        // The poly only points into the vector's buffer, so the vector has to live until the add
        // call has returned.
        poly.m_points = points.data();
        poly.m_count = static_cast<uint32_t>(points.size());
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
};

TEST_F(KtCmdDimensionPlaceTest, AHorizontalDimensionIsOneUndoStep)
{
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*cmd, 10, 10);
    Up(*cmd, 20, 15);
    // Two clicks are enough. The line is placed by the default offset from the higher point, 15 +
    // 1 = 16, and its defining point takes x = 20 from the second click.
    KtDbDimLin* dim = Only<KtDbDimLin>();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->DMT(), 1u);
    EXPECT_NEAR(dim->XLine1Point().x, 10, 1e-12);
    EXPECT_NEAR(dim->XLine2Point().y, 15, 1e-12);
    EXPECT_NEAR(dim->DimLinePoint().x, 20, 1e-9);
    EXPECT_NEAR(dim->DimLinePoint().y, 16, 1e-9);
    EXPECT_EQ(cmd->LastDimension(), dim);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "ready for the next dimension";
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty());
    // The dimension went: the command keeps no pointer to it.
    EXPECT_EQ(cmd->LastDimension(), nullptr);
    EXPECT_EQ(cmd->GripUnderCursor(), nullptr);
    // The pointer is moved to where the dimension line was. The prompt for a first point shows
    // that no grip is found there any more.
    KtEvent hover = At(20, 16);
    cmd->Move(&hover);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterFirstPoint);
}

TEST_F(KtCmdDimensionPlaceTest, ABaselineSeriesMarksThePreviousInsideTheNewStep)
{
    dwg->SetDimMethod(2);
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*cmd, 10, 10);
    Up(*cmd, 20, 10);
    ASSERT_EQ(Linear().size(), 1u);
    EXPECT_TRUE(cmd->Continuing());
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the series waits for its next point";
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterSecondPoint);
    // While the series runs, its first point counts as entered, so each further click places a
    // dimension: four clicks give three.
    Up(*cmd, 30, 10);
    Up(*cmd, 45, 10);
    const std::vector<KtDbDimLin*> dims = Linear();
    ASSERT_EQ(dims.size(), 3u);
    // In the order placed: to 20, 30 and 45.
    const double lines[] = {11, 11.5, 12};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dims[i]->XLine1Point().x, 10, 1e-12) << "every one from the series' first point";
        EXPECT_NEAR(dims[i]->DimLinePoint().y, lines[i], 1e-9);
    }
    // This bit is the baseline mark. A dimension gets it only when the next one of the series is
    // placed, so the last of the three is without it.
    EXPECT_NE(dims[0]->FormatFlags() & 0x10000u, 0u);
    EXPECT_NE(dims[1]->FormatFlags() & 0x10000u, 0u);
    EXPECT_EQ(dims[2]->FormatFlags() & 0x10000u, 0u) << "the newest is not marked yet";
    // One undo takes the newest dimension and its mark on the one before.
    dwg->Undo(true);
    const std::vector<KtDbDimLin*> left = Linear();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NE(left[0]->FormatFlags() & 0x10000u, 0u);
    EXPECT_EQ(left[1]->FormatFlags() & 0x10000u, 0u) << "its mark went with the step";
    dwg->Undo(true);
    // Three dimensions make three undo steps. The marks add none, and the count is back at 0.
    dwg->Undo(true);
    EXPECT_TRUE(Linear().empty());
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(KtCmdDimensionPlaceTest, AChainedSeriesRunsOnOneLine)
{
    dwg->SetDimMethod(1);
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*cmd, 10, 10);
    Up(*cmd, 20, 10);
    Up(*cmd, 32, 7);
    Up(*cmd, 40, 13);
    const std::vector<KtDbDimLin*> dims = Linear();
    ASSERT_EQ(dims.size(), 3u);
    // In the order placed: 10 to 20, 20 to 32, 32 to 40.
    const double starts[] = {10, 20, 32};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dims[i]->XLine1Point().x, starts[i], 1e-12);
        EXPECT_NEAR(dims[i]->DimLinePoint().y, 11, 1e-9);
    }
    // Switching to single ends the series: the next click is a first point.
    EXPECT_EQ(cmd->SetLinkMethod(0), KT_STATUS_OK);
    EXPECT_FALSE(cmd->Continuing());
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

TEST_F(KtCmdDimensionPlaceTest, AnUndoneDimensionEndsItsSeries)
{
    dwg->SetDimMethod(1);
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*cmd, 10, 10);
    Up(*cmd, 20, 10);
    ASSERT_TRUE(cmd->Continuing());
    dwg->Undo(true);
    // The next click finds no dimension to continue from and begins anew.
    cmd->Start();
    EXPECT_FALSE(cmd->Continuing());
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Up(*cmd, 50, 50);
    Up(*cmd, 60, 50);
    KtDbDimLin* dim = Only<KtDbDimLin>();
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->XLine1Point().x, 50, 1e-12);
}

TEST_F(KtCmdDimensionPlaceTest, TheSwitchToBaselineContinuesFromTheLastDimension)
{
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*cmd, 10, 10);
    Up(*cmd, 20, 10);
    EXPECT_FALSE(cmd->Continuing());
    // Although the method was single, the command still knows its last dimension. It takes the
    // base point from that without a new click: x = 10 for baseline, x = 20 for chained.
    EXPECT_EQ(cmd->SetLinkMethod(2), KT_STATUS_OK);
    EXPECT_TRUE(cmd->Continuing());
    EXPECT_NEAR(cmd->BasePoint().x, 10, 1e-12) << "baseline: the first point";
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->SetLinkMethod(1), KT_STATUS_OK);
    EXPECT_NEAR(cmd->BasePoint().x, 20, 1e-12) << "chained: the second point";
}

TEST_F(KtCmdDimensionPlaceTest, RadiusAndDiameterPicks)
{
    struct PickCase {
        const char* name;
        int command;
        KtGePoint3d pick;
        bool ctrl;
        KtGePoint3d text;
        // A 0 in flag or clear means that nothing is checked there. The tests below need their
        // guards, since masking with 0 gives 0 and EXPECT_NE would fail.
        uint32_t flag; // expected set
        uint32_t clear; // expected clear
    };
    // A circle of radius 10 about (50, 50); DimLeaderLength 2.
    const PickCase cases[] = {
        // Picked on the circle's line, a little inside it.
        {"radius inside", kCmdDimensionRadius, {59, 50, 0}, false, {55, 50, 0}, 0x2000, 0},
        {"diameter inside", kCmdDimensionDiameter, {41, 50, 0}, false, {50, 50, 0}, 0, 0x4000},
        {"radius on the circle", kCmdDimensionRadius, {60, 50, 0}, false, {62, 50, 0}, 0x2000, 0},
        {"radius, Ctrl", kCmdDimensionRadius, {50, 60, 0}, true, {50, 62, 0}, 0, 0x2000},
        {"diameter on the circle", kCmdDimensionDiameter, {40, 50, 0}, false, {38, 50, 0}, 0, 0x4000},
        {"diameter, Ctrl", kCmdDimensionDiameter, {50, 40, 0}, true, {50, 38, 0}, 0x4000, 0},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetDimLeaderLength(2);
        AddCircle(50, 50, 10);
        // Drops the circle's own step, so that the count of 1 below belongs to the dimension
        // alone.
        dwg->UndoClear();
        std::unique_ptr<KtCmd> cmd;
        if (c.command == kCmdDimensionRadius)
            cmd = Begin<KtCmd_DimensionRadius>(c.command);
        else
            cmd = Begin<KtCmd_DimensionDiameter>(c.command);
        // One press picks the circle and places the dimension; no second click follows.
        Down(*cmd, c.pick.x, c.pick.y, c.ctrl);
        KtDbDimDia* dim = Only<KtDbDimDia>();
        ASSERT_NE(dim, nullptr);
        // Both kinds are KtDbDimDia entities, told apart only by this number: 5 for a radius, 6
        // for a diameter.
        EXPECT_EQ(dim->DMT(), c.command == kCmdDimensionRadius ? 5u : 6u);
        EXPECT_NEAR(dim->Center().x, 50, 1e-9);
        EXPECT_NEAR(dim->Radius(), 10, 1e-9);
        EXPECT_NEAR(dim->TextPosition().x, c.text.x, 1e-9);
        EXPECT_NEAR(dim->TextPosition().y, c.text.y, 1e-9);
        if (c.flag) {
            EXPECT_NE(dim->FormatFlags() & c.flag, 0u);
        }
        if (c.clear) {
            EXPECT_EQ(dim->FormatFlags() & c.clear, 0u);
        }
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        dwg->Undo(true);
        EXPECT_EQ(Entities().size(), 1u) << "one undo step: only the circle is left";
    }
}

TEST_F(KtCmdDimensionPlaceTest, OnlyArcsCirclesAndArcSegmentsHaveARadius)
{
    AddLine(10, 10, 40, 10);
    AddPoly({{10, 80, 0}, {40, 80, 0}, {40, 95, 0}});
    AddCircle(70, 50, 10);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_DimensionRadius>(kCmdDimensionRadius);
    // Compared after each refused press, so a dimension added by mistake would show even though
    // the drawing is not empty.
    const size_t entities = Entities().size();
    size_t beeps = Beeps();
    // A line (which this command's pick does not admit): no dimension at
    // the origin, the point taken back.
    Down(*cmd, 25, 10);
    EXPECT_EQ(Entities().size(), entities);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    // A straight poly segment: the same, and the command is not stuck.
    beeps = Beeps();
    // The middle of the level segment from (10, 80) to (40, 80). A poly can be picked, but a
    // straight segment has no radius, so the command beeps and gives the point back.
    Down(*cmd, 25, 80);
    EXPECT_EQ(Entities().size(), entities);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_GT(Beeps(), beeps);
    // The circle next still gives its dimension.
    Down(*cmd, 80, 50);
    KtDbDimDia* dim = Only<KtDbDimDia>();
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->Center().x, 70, 1e-9);
    EXPECT_NEAR(dim->Radius(), 10, 1e-9);
}

// The rotation adjustment: the extension lines keep their points and the
// shorter of their lengths; the line runs at the new angle beyond both.
TEST(CAD_DimLinAdjustRotation, TheNewLineRunsBeyondBothPoints)
{
    struct RotCase {
        const char* name;
        // The two measured points and the point that fixes the dimension line, which runs through
        // it at the angle from.
        KtGePoint3d p1, p2, line;
        double from, to;
        KtGePoint3d expected;
    };
    const RotCase cases[] = {
        // Level points, the same angle: nothing moves.
        {"unchanged", {0, 0, 0}, {10, 0, 0}, {5, 2, 0}, 0, 0, {5, 2, 0}},
        // L = 2 (the second point is nearer the line); turned to vertical,
        // w = (-1, 0): a = (-2, 0), the line x = -2 runs from a to (-2, 5).
        {"turned upright", {0, 0, 0}, {10, 5, 0}, {5, 7, 0}, 0, kPi / 2, {-2, 2.5, 0}},
        // The points the other way round (phi = pi + 0.46): L = -2, so
        // a = (12, 5) and the line x = 12 runs from a to (12, 0).
        {"turned upright, the other way round", {10, 5, 0}, {0, 0, 0}, {5, 7, 0}, 0, kPi / 2, {12, 2.5, 0}},
        // Vertical to horizontal: u = (-1, 0), L = 3; phi = pi/2, w = (0, 1):
        // a = (0, 3), b = (4, 13); the line y = 13 through b.
        {"turned level", {0, 0, 0}, {4, 10, 0}, {-3, 5, 0}, kPi / 2, 0, {2, 13, 0}},
    };
    for (const RotCase& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeDML dim;
        dim.m_points[0] = c.p1;
        dim.m_points[1] = c.p2;
        dim.m_points[2] = c.line;
        // The text starts on the line point, so that the check further down can tell whether it
        // moves along with the line.
        dim.m_points[3] = c.line;
        dim.m_rotation = KtGeAngle(c.from);
        CAD_DimLinAdjustRotation(nullptr, dim, KtGeAngle(c.to));
        EXPECT_NEAR(double(dim.m_rotation), c.to, 1e-12);
        EXPECT_NEAR(dim.m_points[2].x, c.expected.x, 1e-9);
        EXPECT_NEAR(dim.m_points[2].y, c.expected.y, 1e-9);
        EXPECT_NEAR(dim.m_points[3].x, c.expected.x, 1e-9) << "the text follows";
        // Both extension lines reach the new line at right angles to it.
        const double wx = std::cos(c.to + kPi / 2), wy = std::sin(c.to + kPi / 2);
        const double o1 = (dim.m_points[2].x - c.p1.x) * wx + (dim.m_points[2].y - c.p1.y) * wy;
        const double o2 = (dim.m_points[2].x - c.p2.x) * wx + (dim.m_points[2].y - c.p2.y) * wy;
        // Equal signs give a positive product. In the second case w = (-1, 0), o1 = 2 and o2 = 12,
        // so the product is 24. The small tolerance allows for rounding when the line passes
        // through one of the points.
        EXPECT_GE(o1 * o2, -1e-12) << "both points on the same side of the line";
    }
    // A text placed by hand stays; an angle that is no number changes nothing.
    KtGeDML dim;
    dim.m_points[1] = KtGePoint3d(10, 0, 0);
    dim.m_points[2] = KtGePoint3d(5, 2, 0);
    dim.m_points[3] = KtGePoint3d(7, 7, 0);
    // The flag that marks a text as placed by hand. With it the line may turn, but the text must
    // stay at (7, 7).
    dim.m_format.m_flags = 0x800;
    CAD_DimLinAdjustRotation(nullptr, dim, KtGeAngle(0.1));
    EXPECT_EQ(dim.m_points[3].x, 7);
    const KtGePoint3d before = dim.m_points[2];
    // The line point is compared with the one left by the turn to 0.1, and the angle must still be
    // 0.1 as well.
    CAD_DimLinAdjustRotation(nullptr, dim, KtGeAngle(kNaN));
    EXPECT_EQ(dim.m_points[2].x, before.x);
    EXPECT_NEAR(double(dim.m_rotation), 0.1, 1e-12);
}

// An edit bar holding one entity, counting its transactions.
class EntityBar : public KtControlBarFace {
public:
    // The controls reach the dimension they edit through this call; with null they work on the
    // drawing's variables or not at all.
    KtDbEntity* GetEntity() const override { return entity; }
    // Begins and endings are counted apart, so a transaction left open, or one opened for a
    // refused value, can be seen.
    void BeginTransaction(KtDbEntity*, KtDbDrawing*) override { ++begins; }
    void EndTransaction(KtDbEntity*, KtDbDrawing*) override { ++endings; }
    // No test here sets baseline, so each lookup gives null and the controls have to manage
    // without that neighbour.
    KtCtl* FindData(int id) override { return id == 2353 ? baseline : nullptr; }
    KtDbEntity* entity = nullptr;
    KtCtl* baseline = nullptr;
    int begins = 0;
    int endings = 0;
};

TEST_F(KtCmdDimensionPlaceTest, ClearedTextsStandForTheMeasuredValue)
{
    auto lin = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*lin, 10, 10);
    Up(*lin, 20, 10);
    AddCircle(70, 50, 10);
    auto radius = Begin<KtCmd_DimensionRadius>(kCmdDimensionRadius);
    Down(*radius, 80, 50);
    auto diameter = Begin<KtCmd_DimensionDiameter>(kCmdDimensionDiameter);
    // (60, 50) is the leftmost point of the same circle about (70, 50), opposite the radius pick
    // at (80, 50).
    Down(*diameter, 60, 50);
    KtDbDimLin* linear = Only<KtDbDimLin>();
    std::vector<KtDbDimDia*> dias;
    for (KtDbEntity* e : Entities())
        if (auto* d = dynamic_cast<KtDbDimDia*>(e))
            dias.push_back(d);
    ASSERT_NE(linear, nullptr);
    ASSERT_EQ(dias.size(), 2u);
    // The two are told apart by their number and not by their place in the list, so the test does
    // not lean on the order of the entities.
    KtDbDimDia* diam = dias[0]->DMT() == 6 ? dias[0] : dias[1];
    KtDbDimDia* rad = dias[0]->DMT() == 5 ? dias[0] : dias[1];
    struct TextCase {
        KtDbDimension* dim;
        std::unique_ptr<KtCtl_DimLabelText> control;
        std::string expected;
    };
    TextCase cases[3];
    cases[0] = {linear, std::make_unique<KtCtl_DmlLabelText>(), "<>"};
    cases[1] = {rad, std::make_unique<KtCtl_DmdLabelText>(), "R <>"};
    cases[2] = {diam, std::make_unique<KtCtl_DmdLabelText>(), "\xC3\xB8 <>"};
    for (TextCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EntityBar entityBar;
        entityBar.entity = c.dim;
        // The control keeps the bar's address, and the bar lives for one pass of the loop only.
        // The control lives on in the array, so it must be detached at the end of the pass.
        c.control->SetBar(&entityBar);
        c.control->ApplyString("12 ft");
        EXPECT_EQ(c.dim->DimensionText(), "12 ft");
        c.control->ApplyString("");
        EXPECT_EQ(c.dim->DimensionText(), c.expected);
        // Typing a text and clearing it are two edits, each with its own transaction that is
        // closed again.
        EXPECT_EQ(entityBar.begins, 2);
        EXPECT_EQ(entityBar.endings, 2);
        c.control->SetBar(nullptr);
    }
    // A text field of another kind leaves the dimension alone.
    EntityBar other;
    other.entity = linear;
    KtCtl_DmaLabelText angular;
    angular.SetBar(&other);
    // The bar shows a linear dimension, which this control for angular ones must not touch. No
    // transaction may even begin.
    angular.ApplyString("");
    EXPECT_EQ(linear->DimensionText(), "<>");
    EXPECT_EQ(other.begins, 0);
    angular.SetBar(nullptr);
}

TEST_F(KtCmdDimensionPlaceTest, OffsetsThatAreNoDistancesAreRefused)
{
    // The controls have no bar here and find the drawing through the host's active view.
    host.activeView = view.get();
    struct OffsetCase {
        double typed;
        bool taken;
    };
    const OffsetCase cases[] = {{0, true}, {2.5, true}, {-1, false}, {kNaN, false}, {kInf, false}};
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both variables are set again in every pass. Otherwise a value taken in the pass before
        // could pass for the kept old one.
        dwg->SetDimDefaultOffset(1);
        dwg->SetBaselineOffset(0.5);
        KtCtl_DmlDefExtLen def;
        KtCtl_DmlBaselineExtLen base;
        const size_t beeps = Beeps();
        def.ApplyNumber(0, c.typed);
        base.ApplyNumber(0, c.typed);
        // For a refused value the old one is expected, so a NaN does not get into the comparison,
        // where it would equal nothing. Zero counts as a distance and is taken.
        EXPECT_EQ(dwg->DimDefaultOffset(), c.taken ? c.typed : 1.0);
        EXPECT_EQ(dwg->BaselineOffset(), c.taken ? c.typed : 0.5);
        // Both controls share this count, so it shows that a refusal beeped and that two accepted
        // values did not.
        EXPECT_EQ(Beeps() > beeps, !c.taken);
    }
    KtCtl_DmlAngleZ angle;
    dwg->SetDimRotationAngle(KtGeAngle(0.25));
    angle.ApplyNumber(0, kNaN);
    EXPECT_EQ(double(dwg->DimRotationAngle()), 0.25);
    angle.ApplyNumber(0, 1.0);
    EXPECT_EQ(double(dwg->DimRotationAngle()), 1.0);
}

TEST_F(KtCmdDimensionPlaceTest, TheLinkMethodWithoutALinearCommandOnlySetsTheVariable)
{
    host.activeView = view.get();
    // With no command running there is no series to switch, and only the drawing's variable can
    // change.
    host.activeCommand = nullptr;
    EntityBar entityBar;
    KtCtl_DmlDimMethod method;
    method.SetBar(&entityBar);
    method.ApplyRow(2);
    EXPECT_EQ(dwg->DimMethod(), 2);
    method.ApplyRow(7);
    EXPECT_EQ(dwg->DimMethod(), 2) << "a row outside the table is refused";
    method.ApplyRow(0);
    EXPECT_EQ(dwg->DimMethod(), 0);
    method.SetBar(nullptr);
}

TEST_F(KtCmdDimensionPlaceTest, TheRadiusRotationMovesTheTextAboutTheCentre)
{
    AddCircle(50, 50, 10);
    auto radius = Begin<KtCmd_DimensionRadius>(kCmdDimensionRadius);
    Down(*radius, 60, 50);
    KtDbDimDia* dim = Only<KtDbDimDia>();
    ASSERT_NE(dim, nullptr);
    // Measured and not assumed, because this test does not set the leader length that decides how
    // far out the text stands.
    const double distance = std::hypot(dim->TextPosition().x - 50, dim->TextPosition().y - 50);
    EntityBar entityBar;
    entityBar.entity = dim;
    KtCtl_DmdAngleZ angle;
    angle.SetBar(&entityBar);
    // A quarter turn about the centre (50, 50): the text goes from (50 + distance, 50) to (50, 50
    // + distance), and its distance does not change.
    angle.ApplyNumber(0, kPi / 2);
    EXPECT_NEAR(dim->TextPosition().x, 50, 1e-9);
    EXPECT_NEAR(dim->TextPosition().y, 50 + distance, 1e-9);
    EXPECT_NEAR(double(dim->Rotation()), kPi / 2, 1e-12);
    // Comparing with the full mask asks for both bits; a plain test for non-zero would pass with
    // one.
    EXPECT_EQ(dim->FormatFlags() & 0x1800u, 0x1800u) << "placed by hand";
    EXPECT_EQ(entityBar.begins, 1);
    angle.ApplyNumber(0, kNaN);
    EXPECT_NEAR(dim->TextPosition().y, 50 + distance, 1e-9);
    // The count is still 1, so the NaN was turned away before a transaction was opened.
    EXPECT_EQ(entityBar.begins, 1);
    angle.SetBar(nullptr);
}

} // namespace

namespace {

// Adds nothing to the fixture; it only gathers the angular tests under a name of their own.
class KtCmdDimensionAngularTest : public KtCmdDimensionPlaceTest {};

TEST_F(KtCmdDimensionAngularTest, TwoLinesAndTheArcGiveOneAngularDimension)
{
    AddLine(10, 10, 60, 10);
    AddLine(60, 10, 60, 60);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_DimensionAngular>(kCmdDimensionAngular);
    // Picks the middle of the level line. The second pick is the middle of the upright one, and
    // the two meet at a right angle in (60, 10).
    Up(*cmd, 35, 10);
    EXPECT_NE(cmd->FirstLine(), nullptr);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelect2ndLine);
    Up(*cmd, 60, 35);
    EXPECT_TRUE(cmd->Placing());
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectAngleToDimension);
    // The third click lies inside the angle and fixes both the arc point and the text; with it the
    // dimension is placed.
    Up(*cmd, 50, 20);
    KtDbDimAng* dim = Only<KtDbDimAng>();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->DMT(), 4u);
    EXPECT_NEAR(dim->XLine1Start().x, 10, 1e-9);
    EXPECT_NEAR(dim->XLine2End().y, 60, 1e-9);
    EXPECT_NEAR(dim->ArcPoint().x, 50, 1e-9);
    EXPECT_NEAR(dim->TextPosition().y, 20, 1e-9);
    EXPECT_FALSE(cmd->Placing()) << "ready for the next first line";
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    dwg->Undo(true);
    EXPECT_EQ(Entities().size(), 2u) << "one undo step: only the lines are left";
}

TEST_F(KtCmdDimensionAngularTest, TheSameLineTwiceOrAParallelOneIsTakenBack)
{
    AddLine(10, 10, 60, 10);
    AddLine(10, 30, 60, 30);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_DimensionAngular>(kCmdDimensionAngular);
    Up(*cmd, 35, 10);
    size_t beeps = Beeps();
    // Another point of the first line. The refusal goes by the line picked and not by the place of
    // the click.
    Up(*cmd, 40, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the same line again";
    EXPECT_GT(Beeps(), beeps);
    beeps = Beeps();
    Up(*cmd, 35, 30);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "a parallel line";
    EXPECT_GT(Beeps(), beeps);
    EXPECT_FALSE(cmd->Placing());
    // After two refusals the first pick still stands, and the command goes on asking for a second
    // line.
    EXPECT_EQ(cmd->SecondLine(), nullptr);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelect2ndLine);
}

TEST_F(KtCmdDimensionAngularTest, APickedLineThatIsUndoneDropsThePick)
{
    AddLine(10, 10, 60, 10);
    dwg->UndoOpen("Second");
    AddLine(60, 10, 60, 60);
    auto cmd = Begin<KtCmd_DimensionAngular>(kCmdDimensionAngular);
    Up(*cmd, 60, 35);
    ASSERT_NE(cmd->FirstLine(), nullptr);
    // The picked line goes with an undo before the second pick.
    dwg->Undo(true);
    EXPECT_EQ(cmd->FirstLine(), nullptr);
    // This click lands on the line that is left, but it does not count as a second pick. The
    // command finds its first line gone, begins again and asks for a first line.
    Up(*cmd, 35, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "the picks begin again";
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelect1stLine);
    EXPECT_TRUE(Linear().empty());
}

} // namespace

namespace {

class DimEditHost : public KtEditHost {
public:
    // Lets the grip editing find the stack on which it is nested. The pointer is borrowed from the
    // fixture.
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

// The grips of the last dimension under a running linear command: a press
// on one nests the grip editing under command 157, the release moves the
// dimension as one undo step, and the linear command resumes.
class KtCmdDimEditTest : public KtCmdDimensionPlaceTest {
protected:
    void SetUp() override
    {
        KtCmdDimensionPlaceTest::SetUp();
        m_before = KtSetEditHost(&edit);
        stack = std::make_unique<KtCmdStack>();
        // The command at the bottom of the stack. The tests do not delete the commands they hand
        // to Create; they go with the stack.
        ASSERT_TRUE(stack->Create(1, 1, new KtCmd, 1, 0, 0));
        edit.stack = stack.get();
    }
    void TearDown() override
    {
        // The stack and its commands go first, while the view and the drawing they point to are
        // still there. After that the hosts are put back in the reverse order of SetUp.
        stack.reset();
        edit.stack = nullptr;
        KtSetEditHost(m_before);
        KtCmdDimensionPlaceTest::TearDown();
    }
    // A world point whose pixel lies on the handle (a direction handle's
    // arrow stands beside its point).
    KtGePoint3d OnHandle(const KtGrip& handle)
    {
        // Searches the 61 by 61 pixels around the handle's point row by row from the top and
        // returns the first hit. The result may thus be at the edge of the handle, so the tests go
        // on with its x instead of the handle's own.
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx) {
                const KtGePoint3d p = handle.point();
                const CPoint device(int(std::lround(p.x)) + dx, int(std::lround(100 - p.y)) + dy);
                if (handle.HitTest(view.get(), device))
                    return KtGePoint3d(device.x, 100 - device.y, 0);
            }
        // Records a failure without stopping, so a point is still returned and the test runs on to
        // its own checks.
        ADD_FAILURE() << "no pixel on the handle";
        return handle.point();
    }
    DimEditHost edit;
    std::unique_ptr<KtCmdStack> stack;

private:
    KtEditHost* m_before = nullptr;
};

TEST_F(KtCmdDimEditTest, DraggingAGripOfTheLastDimensionMovesItInOneStep)
{
    auto* linear = new KtCmd_DimensionHorizontal;
    // View and drawing are set by hand before Create, since this command does not come from Begin.
    linear->SetView(view.get());
    linear->SetDwg(dwg.get());
    ASSERT_TRUE(stack->Create(kCmdDimensionHorizontal, kCmdDimensionHorizontal, linear, 0, 0, 0));
    ASSERT_EQ(stack->GetActiveCommand(), linear);
    Up(*linear, 10, 10);
    Up(*linear, 20, 10);
    KtDbDimLin* dim = Only<KtDbDimLin>();
    ASSERT_NE(dim, nullptr);
    ASSERT_TRUE(linear->GripsShown());
    // The last dimension shows the grip of its dimension line.
    ASSERT_NE(linear->Grips(), nullptr);
    ASSERT_EQ(linear->Grips()->GetHandleCount(), 1u);
    EXPECT_NEAR((*linear->Grips())[0].point().y, 11, 1e-9);
    const KtGePoint3d grip = OnHandle((*linear->Grips())[0]);
    KtEvent over = At(grip.x, grip.y);
    // The pointer has to move over the grip first: the move finds the grip and changes the prompt,
    // and the press then acts on it.
    linear->Move(&over);
    EXPECT_EQ(linear->GetPrompt(), kIdsDragVertex);
    ASSERT_NE(linear->GripUnderCursor(), nullptr);
    KtEvent press = At(grip.x, grip.y);
    linear->LBDown(&press);
    auto* editing = dynamic_cast<KtCmd_DimEdit*>(stack->GetActiveCommand());
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->GetCommandID(), 157);
    EXPECT_EQ(editing->Edited(), dim);
    KtEvent drag = At(grip.x, 15);
    // The drag changes a copy. The dimension itself must stay at 11 until the release, so that the
    // whole move makes one step.
    editing->LBDrag(&drag);
    ASSERT_NE(editing->DragCopy(), nullptr);
    EXPECT_NEAR(dim->DimLinePoint().y, 11, 1e-12) << "only the copy follows the drag";
    KtEvent release = At(grip.x, 15);
    // The release writes the new height 15 to the dimension and ends the nested command. From here
    // on the pointer editing is no longer used.
    editing->LBUp(&release);
    EXPECT_EQ(stack->GetActiveCommand(), linear) << "the linear command resumes";
    EXPECT_NEAR(dim->DimLinePoint().y, 15, 1e-9);
    EXPECT_NEAR(dim->XLine1Point().x, 10, 1e-12);
    dwg->Undo(true);
    // Fetched again, as the undo may have replaced the entity that dim points to.
    KtDbDimLin* back = Only<KtDbDimLin>();
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->DimLinePoint().y, 11, 1e-9) << "the move is one undo step";
}

TEST_F(KtCmdDimEditTest, ADimensionUndoneUnderTheDragEndsTheEditing)
{
    auto* linear = new KtCmd_DimensionHorizontal;
    linear->SetView(view.get());
    linear->SetDwg(dwg.get());
    ASSERT_TRUE(stack->Create(kCmdDimensionHorizontal, kCmdDimensionHorizontal, linear, 0, 0, 0));
    Up(*linear, 10, 10);
    Up(*linear, 20, 10);
    ASSERT_NE(linear->Grips(), nullptr);
    ASSERT_EQ(linear->Grips()->GetHandleCount(), 1u);
    const KtGePoint3d grip = OnHandle((*linear->Grips())[0]);
    KtEvent over = At(grip.x, grip.y);
    linear->Move(&over);
    KtEvent press = At(grip.x, grip.y);
    linear->LBDown(&press);
    auto* editing = dynamic_cast<KtCmd_DimEdit*>(stack->GetActiveCommand());
    ASSERT_NE(editing, nullptr);
    // The undo takes the dimension away while the nested command is still active, so its pointer
    // to it must have become null before the next event.
    dwg->Undo(true);
    EXPECT_EQ(editing->Edited(), nullptr);
    KtEvent drag = At(5, 10);
    // The next event finds nothing to edit, and the nested command ends itself. The linear command
    // below must not hold on to the grip either.
    editing->LBDrag(&drag);
    EXPECT_EQ(stack->GetActiveCommand(), linear) << "nothing left to edit";
    EXPECT_TRUE(Linear().empty());
    EXPECT_EQ(linear->GripUnderCursor(), nullptr);
}

} // namespace

namespace {

TEST_F(KtCmdDimensionPlaceTest, OrdinateDimensionsFromTheGridOriginOrADefinedOne)
{
    // Unlike (0, 0), so an origin that was simply left at its default would be noticed.
    dwg->SetGridOrigin(KtGePoint2d(2, 3));
    auto cmd = Begin<KtCmd_DimensionOrdinate>(kCmdDimensionOrdinate);
    // Without Ctrl two clicks make a dimension: the point to measure, then the end of the leader.
    Up(*cmd, 10, 10);
    Up(*cmd, 14, 20);
    KtDbDimOrd* dim = Only<KtDbDimOrd>();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->DMT(), 8u);
    EXPECT_NEAR(dim->Origin().x, 2, 1e-12);
    EXPECT_NEAR(dim->Origin().y, 3, 1e-12);
    EXPECT_NEAR(dim->DefiningPoint().x, 10, 1e-12);
    EXPECT_NEAR(dim->LeaderEndPoint().y, 20, 1e-12);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    dwg->Undo(true);
    EXPECT_TRUE(Entities().empty());
    // Ctrl at the first click defines the origin, which the next dimension
    // takes again: two clicks each.
    Up(*cmd, -5, -5, true);
    Up(*cmd, 30, 30);
    Up(*cmd, 30, 40);
    Up(*cmd, 50, 30);
    Up(*cmd, 60, 30);
    std::vector<KtDbDimOrd*> dims;
    for (KtDbEntity* e : Entities())
        if (auto* d = dynamic_cast<KtDbDimOrd*>(e))
            dims.push_back(d);
    ASSERT_EQ(dims.size(), 2u);
    for (KtDbDimOrd* d : dims) {
        EXPECT_NEAR(d->Origin().x, -5, 1e-12);
        EXPECT_NEAR(d->Origin().y, -5, 1e-12);
    }
    EXPECT_NEAR(dims[1]->DefiningPoint().x, 50, 1e-12);
    EXPECT_NEAR(dims[1]->LeaderEndPoint().x, 60, 1e-12);
    // A click within a pixel of the defining point is ignored.
    Up(*cmd, 70, 70);
    // Only 0.2 of a pixel from the defining point. Taken as a leader end it would give a leader
    // almost without length, so the dimension stays unfinished.
    Up(*cmd, 70.2, 70);
    EXPECT_EQ(cmd->NumPointsEntered(), 2u) << "the origin and the defining point";
}

} // namespace

namespace {

// A copy of what the label shows. Pointers to the parts themselves would not outlast the
// rebuilding of the dimension.
struct PartText {
    std::string text;
    KtGePoint3d at;
    std::uint32_t font = 0;
    double height = 0;
};

std::vector<PartText> TextParts(KtDbDimension& dim)
{
    std::vector<PartText> out;
    KtDbList* parts = dim.GetEntList(1);
    // The list may be null, in which case the result is empty. Parts that are no text, such as
    // lines, are passed over.
    for (KtDbEntity* p = parts ? parts->Head() : nullptr; p; p = parts->Next(p))
        if (auto* t = dynamic_cast<KtDbText*>(p)) {
            PartText part{t->textString(), t->position()};
            // A text without fragments keeps font 0 and height 0. Otherwise the first fragment
            // speaks for the whole text.
            if (t->fragments().GetSize() > 0) {
                part.font = t->fragments()[0].Font();
                part.height = t->fragments()[0].Height();
            }
            out.push_back(part);
        }
    return out;
}

} // namespace

TEST_F(KtCmdDimensionPlaceTest, UndoingANewFormatGivesTheOldLabelBack)
{
    // Labels measured by the drawing's fonts, as the programs lay them out.
    // Its font records are named by the drawing's font table.
    struct Services {
        // Puts in the drawing's services for this test and remembers the ones they replace. The
        // body runs after the member text has been built, so a finished object is handed over.
        Services() : before(KtSetDimServices(&KtTheDwgDimServices())), textBefore(KtTextGetServices())
        {
            KtTextSetServices(&text);
        }
        // Runs before the member text is destroyed, so the global pointer is taken back in time.
        // As a local object it also does so when an ASSERT leaves the test early.
        ~Services()
        {
            KtSetDimServices(before);
            KtTextSetServices(textBefore);
        }
        KtDimServices* before;
        KtTextServices* textBefore;
        KtDwgTextServices text;
    } services;
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    Up(*cmd, 10, 10);
    Up(*cmd, 40, 10);
    KtDbDimLin* dim = Only<KtDbDimLin>();
    ASSERT_NE(dim, nullptr);
    const std::vector<PartText> before = TextParts(*dim);
    ASSERT_EQ(before.size(), 1u);
    const std::int32_t face = dim->DMF().m_font.FaceRow();
    // Opens a step apart from the one that placed the dimension, so that one undo takes back the
    // format and leaves the dimension standing.
    dwg->UndoOpen("Format");
    KtGeDMF format = dim->DMF();
    format.m_units = 4;
    format.m_precision = 1;
    {
        // The change object lives just around SetDMF; the block ends it before the dimension is
        // rebuilt.
        KtEntityChange change(*dim);
        dim->SetDMF(format);
    }
    dim->Regen();
    const std::vector<PartText> changed = TextParts(*dim);
    ASSERT_EQ(changed.size(), 1u);
    // Without a visible change of the label, finding the old text after the undo would prove
    // nothing.
    EXPECT_NE(changed[0].text, before[0].text);
    dwg->Undo(true);
    dim = Only<KtDbDimLin>();
    ASSERT_NE(dim, nullptr);
    // The font row is compared as well as the text: a label could read the same and still be set
    // in another font.
    EXPECT_EQ(dim->DMF().m_font.FaceRow(), face);
    const std::vector<PartText> after = TextParts(*dim);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].text, before[0].text);
    EXPECT_NEAR(after[0].at.x, before[0].at.x, 1e-9);
    EXPECT_NEAR(after[0].at.y, before[0].at.y, 1e-9);
    EXPECT_EQ(after[0].font, before[0].font);
    EXPECT_NEAR(after[0].height, before[0].height, 1e-12);
}
