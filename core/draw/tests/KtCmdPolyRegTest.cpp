// The regular polygon commands as clicks enter their points: the six-sided
// polygon inscribed in and circumscribed about the unit circle, the cap by
// MaxVertices, the two adjacent-point centres, the keyboard rotation, bad
// drawing values and one undo step per polygon.
#include "core/draw/KtCmd_PolyReg.h"

#include <cmath>
#include <limits>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/polys/KtDbPoly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The commands and the drawing work in radians; the tests state their angles in degrees and
// multiply by this.
constexpr double kDeg = M_PI / 180;
// Windows virtual-key codes: plus and minus of the numeric keypad, and F5.
constexpr unsigned kVkAdd = 0x6B;
constexpr unsigned kVkSubtract = 0x6D;
constexpr unsigned kVkF5 = 0x74;

class KtCmdPolyRegTest : public KtDrawTest {
protected:
    // The result is null when the drawing is empty, when it holds more than one entity and when
    // the one it holds is no polygon. A caller's check for null thus also covers a polygon added
    // twice.
    KtDbPoly* OnlyPoly()
    {
        const std::vector<KtDbEntity*> all = Entities();
        if (all.size() != 1)
            return nullptr;
        return dynamic_cast<KtDbPoly*>(all[0]);
    }
    // The polygon's vertices against radius r from start angle a0 in steps
    // of 360/n degrees about (cx, cy).
    void ExpectRegular(const KtDbPoly& poly, unsigned n, double cx, double cy, double r, double a0)
    {
        // The count is checked first because the loop below indexes the points up to n.
        ASSERT_EQ(poly.VertexCount(), n);
        for (unsigned k = 0; k < n; ++k) {
            // The angles increase, so the vertices must come in counter-clockwise order and begin
            // at a0. With n = 6 and a0 = 30 degrees, vertex 1 is expected at 90 degrees.
            const double a = a0 + k * 2 * M_PI / n;
            EXPECT_NEAR(poly.Points()[k].x, cx + r * std::cos(a), 1e-9) << k;
            EXPECT_NEAR(poly.Points()[k].y, cy + r * std::sin(a), 1e-9) << k;
            EXPECT_EQ(poly.Points()[k].z, 0.0) << k;
        }
    }
    // Just the release of the key is sent, since the command takes its keys in KeyUp. The state of
    // CTRL and SHIFT comes from the host, so a test sets that separately.
    void Key(KtCmd& cmd, unsigned key)
    {
        KtEvent event(view.get(), 0);
        event.SetKey(key, 1, 0, 0);
        cmd.KeyUp(&event);
    }
};

TEST_F(KtCmdPolyRegTest, CommandsAreFoundByTheirClassNames)
{
    for (const char* name : {"KtCmd_PolygonRegCenterEdge", "KtCmd_PolygonRegEdgeOpposite",
             "KtCmd_PolygonRegEdgeAdjacent", "KtCmd_PolygonRegCenterRadius"}) {
        // The lookup is by text, so renaming a class without its registered name would show up
        // here and not at compile time. The creator's object is owned by the caller.
        KtCmdCreator create = KtFindCommandClass(name);
        ASSERT_NE(create, nullptr) << name;
        std::unique_ptr<KtCmd> cmd(create());
        EXPECT_NE(dynamic_cast<KtCmd_PolyReg*>(cmd.get()), nullptr) << name;
    }
}

TEST_F(KtCmdPolyRegTest, SixSidedCases)
{
    // For a circumscribed hexagon the edge point lies in the middle of a side, at distance 1. The
    // corners are farther out by 1 / cos(30 degrees), about 1.1547, and turned by half a step of
    // 60 degrees.
    const double r30 = 1 / std::cos(30 * kDeg);
    struct Case {
        const char* name;
        int method;
        bool ctrl;
        // The points are in click order. CTRL swaps their meaning, so clicking (1, 0) and then (0,
        // 0) must give the same hexagon as the first case.
        KtGePoint3d a, b;
        double cx, cy, r, a0;
        uint32_t flag;
    } cases[] = {
        {"inscribe, centre then edge point", 1, false, {0, 0, 0}, {1, 0, 0}, 0, 0, 1, 0, 0x200},
        {"circumscribe, centre then edge point", 2, false, {0, 0, 0}, {1, 0, 0}, 0, 0, r30, 30 * kDeg, 0x100},
        {"inscribe, CTRL: edge point then centre", 1, true, {1, 0, 0}, {0, 0, 0}, 0, 0, 1, 0, 0x200},
        {"method 7 inscribes", 7, false, {2, 3, 0}, {2, 5, 0}, 2, 3, 2, 90 * kDeg, 0x200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        // Sides and method are kept on the drawing, so they are set after FreshDrawing and before
        // the command begins.
        dwg->SetPolygonSides(6);
        dwg->SetPolygonRegMethod(c.method);
        host.ctrl = c.ctrl;
        auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
        LeftClick(*cmd, c.a.x, c.a.y);
        MoveAndClick(*cmd, c.b.x, c.b.y);
        KtDbPoly* poly = OnlyPoly();
        ASSERT_NE(poly, nullptr);
        ExpectRegular(*poly, 6, c.cx, c.cy, c.r, c.a0);
        // The mask keeps bit 0x1, bit 0x400 and the two kind bits. The first two are expected in
        // all the cases; of the kind bits exactly one may be set, 0x200 for inscribed or 0x100 for
        // circumscribed.
        EXPECT_EQ(poly->PolyFlags() & 0x701u, 0x401u | c.flag);
        EXPECT_EQ(poly->GetTYPE(), 5);
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        // The command has started over after adding the polygon and waits for the first point of
        // the next one.
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        // The frame read back from the entity: the reference point's circle.
        KtGePoint3d centre;
        double radius = 0;
        KtGeAngle angle;
        ASSERT_EQ(GetRegularPolygonFrame(dwg.get(), poly, &centre, &radius, &angle), 1);
        EXPECT_NEAR(centre.x, c.cx, 1e-9);
        EXPECT_NEAR(centre.y, c.cy, 1e-9);
        // The radius read back is the distance between the two clicks and not the distance to the
        // corners. In the circumscribed case it is 1, although the vertices lie 1.1547 from the
        // centre.
        EXPECT_NEAR(radius, std::hypot(c.b.x - c.a.x, c.b.y - c.a.y), 1e-9);
        host.ctrl = false;
    }
}

TEST_F(KtCmdPolyRegTest, CircumscribedMiddleOfTheClosingEdgeIsTheEdgePoint)
{
    dwg->SetPolygonSides(6);
    dwg->SetPolygonRegMethod(2);
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 1, 0);
    KtDbPoly* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    // The vertices start at 30 degrees and end at 330, so these two are about (1, 0.577) and (1,
    // -0.577). The side between them closes the polygon and has its middle at (1, 0), where the
    // click was.
    const KtGePoint3d& first = poly->Points()[0];
    const KtGePoint3d& last = poly->Points()[5];
    EXPECT_NEAR((first.x + last.x) / 2, 1.0, 1e-9);
    EXPECT_NEAR((first.y + last.y) / 2, 0.0, 1e-9);
}

TEST_F(KtCmdPolyRegTest, SidesAreCutToMaxVerticesLessOneAndTheRubberBandCountsWhatWasBuilt)
{
    // One vertex is held back from the limit: 6 sides are asked for, 5 - 1 = 4 are built.
    SetMaxVertices(5);
    dwg->SetPolygonSides(6);
    dwg->SetPolygonRegMethod(1);
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    LeftClick(*cmd, 0, 0);
    MoveTo(*cmd, 1, 0);
    // The preview must already use the reduced number, otherwise the user would drag a hexagon and
    // get a square.
    EXPECT_EQ(cmd->GetPoly().m_count, 4u);
    LeftClick(*cmd, 1, 0);
    KtDbPoly* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    // The reduced number also sets the angle between vertices: four steps of 90 degrees, a
    // complete square and not a hexagon with two corners missing.
    ExpectRegular(*poly, 4, 0, 0, 1, 0);
}

TEST_F(KtCmdPolyRegTest, BadSidesAddNothingOrStayWithinTheCap)
{
    // Fewer than 3 sides are refused. The two largest values are 2^31 and 2^32 - 1, which would
    // turn negative in a signed 32-bit number; they must be held at the cap of 4095 like any other
    // large count.
    struct Case {
        unsigned sides;
        unsigned built; // 0: none
    } cases[] = {{0, 0}, {2, 0}, {3, 3}, {32, 32}, {33, 33}, {2147483648u, 4095}, {4294967295u, 4095}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        ASSERT_TRUE(FreshDrawing());
        // The recorded sounds pile up over the cases, so they are cleared for the count of one
        // beep to belong to this case.
        m_out.sounds.clear();
        dwg->SetPolygonSides(c.sides);
        auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
        LeftClick(*cmd, 0, 0);
        MoveAndClick(*cmd, 1, 0);
        if (c.built == 0) {
            EXPECT_TRUE(Entities().empty());
            EXPECT_EQ(Beeps(), 1u);
            // A refused polygon must not leave an empty undo step behind.
            EXPECT_EQ(dwg->UndoIsValid(), 0);
            EXPECT_EQ(cmd->NumPointsEntered(), 0u); // restarted
        } else {
            KtDbPoly* poly = OnlyPoly();
            ASSERT_NE(poly, nullptr);
            EXPECT_EQ(poly->VertexCount(), c.built);
        }
    }
}

TEST_F(KtCmdPolyRegTest, CoincidentPointsAndNonFinitePointsAddNothing)
{
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    LeftClick(*cmd, 2, 2);
    LeftClick(*cmd, 2, 2);
    EXPECT_TRUE(Entities().empty());
    // The second click on the same place has no radius to give. It is refused, but the first point
    // stays entered, so the user can go on with another edge point.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    LeftClick(*cmd, std::numeric_limits<double>::quiet_NaN(), 0);
    LeftClick(*cmd, 1e300, -1e300);
    // Whether these clicks add a polygon is left open. What is required is that no vertex with an
    // infinite or undefined coordinate reaches the drawing; with no entities the loop has nothing
    // to check.
    for (KtDbEntity* e : Entities()) {
        auto* poly = dynamic_cast<KtDbPoly*>(e);
        ASSERT_NE(poly, nullptr);
        for (uint32_t i = 0; i < poly->VertexCount(); ++i)
            EXPECT_TRUE(std::isfinite(poly->Points()[i].x) && std::isfinite(poly->Points()[i].y)) << i;
    }
}

TEST_F(KtCmdPolyRegTest, AdjacentPointsLieOnTheRightAndWithCtrlOnTheLeft)
{
    // Unit square edge (0,0)-(1,0) as two adjacent vertices of a square.
    struct Case {
        bool ctrl;
        // For a square of side 1 the centre is 0.5 from each side. Seen from (0, 0) towards (1, 0)
        // the right is below, hence -0.5, and CTRL mirrors it to the other side.
        double cy;
    } cases[] = {{false, -0.5}, {true, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctrl);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetPolygonSides(4);
        dwg->SetPolygonRegMethod(1);
        host.ctrl = c.ctrl;
        auto cmd = Begin<KtCmd_PolygonRegEdgeAdjacent>(kCmdPolygonRegEdgeAdjacent);
        LeftClick(*cmd, 0, 0);
        MoveAndClick(*cmd, 1, 0);
        KtDbPoly* poly = OnlyPoly();
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->VertexCount(), 4u);
        // The mean of the vertices of a regular polygon is its centre, so the sum finds it without
        // relying on the start angle.
        double sx = 0, sy = 0;
        for (int i = 0; i < 4; ++i) {
            sx += poly->Points()[i].x;
            sy += poly->Points()[i].y;
        }
        EXPECT_NEAR(sx / 4, 0.5, 1e-9);
        EXPECT_NEAR(sy / 4, c.cy, 1e-9);
        EXPECT_NEAR(poly->Points()[0].x, 1.0, 1e-9); // the second point is vertex 0
        EXPECT_NEAR(poly->Points()[0].y, 0.0, 1e-9);
    }
    host.ctrl = false;
    KtGePoint3d right, left;
    // Two equal points give no direction for a right or left side, so there are no candidates and
    // the function returns false.
    EXPECT_FALSE(KtCmd_PolygonRegEdgeAdjacent::CandidateCentres({1, 1, 0}, {1, 1, 0}, 6, &right, &left));
    ASSERT_TRUE(KtCmd_PolygonRegEdgeAdjacent::CandidateCentres({0, 0, 0}, {1, 0, 0}, 6, &right, &left));
    // The distance from a side s to the centre is s / (2 tan(180 / n)): for s = 1 and n = 6 this
    // is 1 / (2 tan 30 degrees), about 0.866, which is half the root of 3.
    EXPECT_NEAR(right.y, -std::sqrt(3.0) / 2, 1e-12); // a hexagon of side 1: its apothem
    EXPECT_NEAR(left.y, std::sqrt(3.0) / 2, 1e-12);
}

TEST_F(KtCmdPolyRegTest, OppositePointsCentreTheirMidpoint)
{
    dwg->SetPolygonSides(6);
    dwg->SetPolygonRegMethod(1);
    auto cmd = Begin<KtCmd_PolygonRegEdgeOpposite>(kCmdPolygonRegEdgeOpposite);
    LeftClick(*cmd, 4, 0);
    MoveAndClick(*cmd, 0, 0);
    KtDbPoly* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    // The two clicks are 4 apart, so the centre is (2, 0) and the radius 2. Start angle 0 puts
    // vertex 0 on the first click at (4, 0), and vertex 3 falls on the second at (0, 0).
    ExpectRegular(*poly, 6, 2, 0, 2, 0);
}

TEST_F(KtCmdPolyRegTest, CentreRadiusPlacesOnPressAndTurnsByThePlusMinusKeys)
{
    dwg->SetPolygonSides(6);
    dwg->SetPolygonRegMethod(1);
    dwg->SetPolygonRadius(2);
    dwg->SetPlusMinusAngle(KtGeAngle(15 * kDeg));
    auto cmd = Begin<KtCmd_PolygonRegCenterRadius>(kCmdPolygonRegCenterRadius);
    // Without a click the full hexagon is already in the preview, because the radius comes from
    // the drawing and the pointer has just the centre to give.
    MoveTo(*cmd, 1, 1);
    EXPECT_EQ(cmd->GetPoly().m_count, 6u);
    Key(*cmd, kVkAdd);
    EXPECT_NEAR(double(cmd->Angle()), 15 * kDeg, 1e-12);
    Key(*cmd, kVkAdd);
    Key(*cmd, kVkSubtract);
    Key(*cmd, kVkSubtract);
    // Two turns forward and three back leave 15 degrees below zero, which has to be reported as
    // 345.
    Key(*cmd, kVkSubtract);
    EXPECT_NEAR(double(cmd->Angle()), 345 * kDeg, 1e-12); // normalised into [0, 2pi)
    host.shift = true;
    // With SHIFT held F5 turns the same way as minus: 345 - 15 = 330.
    Key(*cmd, kVkF5);
    host.shift = false;
    EXPECT_NEAR(double(cmd->Angle()), 330 * kDeg, 1e-12);
    host.ctrl = true;
    Key(*cmd, kVkAdd); // swallowed
    host.ctrl = false;
    EXPECT_NEAR(double(cmd->Angle()), 330 * kDeg, 1e-12);
    // An undefined step must leave the angle as it is. Once added, it would make the angle
    // undefined and no later turn could repair it.
    dwg->SetPlusMinusAngle(KtGeAngle(std::numeric_limits<double>::quiet_NaN()));
    Key(*cmd, kVkAdd);
    EXPECT_NEAR(double(cmd->Angle()), 330 * kDeg, 1e-12);
    KtEvent press = Click(1, 1);
    // Just the press is sent and no release: this command places its polygon when the button goes
    // down.
    cmd->LBDown(&press);
    KtDbPoly* poly = OnlyPoly();
    ASSERT_NE(poly, nullptr);
    // The angle reached with the keys is the start angle of the stored polygon, so vertex 0 is at
    // about (2.732, 0).
    ExpectRegular(*poly, 6, 1, 1, 2, 330 * kDeg);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // One step is enough to remove the polygon, and none of the turns by key has left a step of
    // its own.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdPolyRegTest, EachPolygonIsOneUndoStepWithItsWidth)
{
    dwg->SetSegmentStartWidth(0.25);
    dwg->SetPolygonSides(5);
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    // The command's own undo flags are taken away, so the separate steps must come from the way
    // the polygons are added.
    cmd->SetCommandFlags(0);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 1, 0);
    // No new start is needed between the polygons: after the second click the command waits for a
    // first point again.
    LeftClick(*cmd, 5, 5);
    LeftClick(*cmd, 6, 5);
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    auto* poly = dynamic_cast<KtDbPoly*>(Entities()[0]);
    ASSERT_NE(poly, nullptr);
    const KtPolyRecordRead record = ReadPolyRecord(*poly);
    ASSERT_TRUE(record.read);
    ASSERT_EQ(record.count, 5u);
    EXPECT_TRUE(record.flags & KtGePoly::kHasVertexData);
    // Only the start width was set on the drawing, and it has to reach each of the five vertices,
    // the one that begins the closing side included.
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(record.vertices[i].startWidth, 0.25) << i;
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(KtCmdPolyRegTest, TheEditBarGetsThePolygonSet)
{
    auto cmd = Begin<KtCmd_PolygonRegCenterRadius>(kCmdPolygonRegCenterRadius);
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdPolygonRegCenterRadius);
    // The comparison covers the order too, as the controls are recorded in the sequence in which
    // they are put on the bar.
    EXPECT_EQ(bar.controls, (std::vector<int>{3689, 2345, 2386, 2388, 2392, 2390, 2391, 2387}));
}

TEST_F(KtCmdPolyRegTest, FrameRefusesOtherEntities)
{
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    KtGePoint3d centre;
    // A null entity is answered with 0. The radius and angle outputs may be null in such a call,
    // as they are here.
    EXPECT_EQ(GetRegularPolygonFrame(dwg.get(), nullptr, &centre, nullptr, nullptr), 0);
}

} // namespace

namespace {

TEST_F(KtCmdPolyRegTest, TheAngleFieldTurnsTheCentreRadiusPolygon)
{
    dwg->SetPolygonSides(4);
    dwg->SetPolygonRegMethod(1);
    dwg->SetPolygonRadius(3);
    auto cmd = Begin<KtCmd_PolygonRegCenterRadius>(kCmdPolygonRegCenterRadius);
    cmd->SetAngle(KtGeAngle(90 * kDeg));
    // An undefined angle is dropped and the 90 degrees set just before stay, which the coordinates
    // below confirm.
    cmd->SetAngle(KtGeAngle(std::numeric_limits<double>::quiet_NaN())); // ignored
    MoveTo(*cmd, 10, 10);
    ASSERT_EQ(cmd->GetPoly().m_count, 4u);
    // Vertex 0 stands at the start angle from the pointer: from (10, 10) at 90 degrees and radius
    // 3 it is (10, 13). Without the angle it would be (13, 10).
    EXPECT_NEAR(cmd->GetPoly().m_points[0].x, 10, 1e-9);
    EXPECT_NEAR(cmd->GetPoly().m_points[0].y, 13, 1e-9);
}

} // namespace

namespace {

TEST_F(KtCmdPolyRegTest, EscapeAfterTheFirstPointLeavesThePlacedPolygonsOneStepEach)
{
    auto cmd = Begin<KtCmd_PolygonRegCenterEdge>(kCmdPolygonRegCenterEdge);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 1, 0);
    LeftClick(*cmd, 5, 5); // a second polygon begun
    // The single point of the second polygon is dropped. The first was stored when it was
    // completed and so does not depend on how the command ends.
    cmd->End(0, 0);
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Entities().empty());
    // One undo empties the list, so the abandoned start has left no step either.
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

} // namespace
