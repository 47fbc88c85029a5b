// The ellipse commands as clicks enter their points: axes, the swap of a
// longer second axis, the slant of conjugate diameters, the box on a grid,
// refused points and undo steps.
#include "core/draw/KtCmd_Ellipse.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/draw/MakeAlignedHull.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbEllipse.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The tests drive a command with clicks, then read the one ellipse back from the drawing and
// measure it, so they don't depend on which end of an axis the command stores first.
class KtCmdEllipseTest : public KtDrawTest {
protected:
    // Gives null when the drawing doesn't hold exactly one entity, or when that entity is no
    // ellipse. Callers must stop on null with ASSERT_NE before they use the pointer.
    KtDbEllipse* Only()
    {
        const std::vector<KtDbEntity*> all = Entities();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? dynamic_cast<KtDbEllipse*>(all[0]) : nullptr;
    }
    // Where p lies against the ellipse: 1 on it.
    static double On(const KtDbEllipse& e, const KtGePoint3d& p)
    {
        // The offset from the centre is measured along the ellipse's own axes in units of its
        // radii, so a tilt doesn't matter. With centre (2,0) and radii 2 and 1, (4,0) gives u = 1,
        // v = 0 and the sum 1; an inside point gives less. Both radii must be above zero.
        const AcGeVector3d d = p - e.center();
        const double u = d.dotProduct(e.majorAxis().normal()) / e.majorRadius();
        const double v = d.dotProduct(e.minorAxis().normal()) / e.minorRadius();
        return u * u + v * v;
    }
};

// The first two clicks lay an axis from (0,0) to (4,0), so its radius is 2. Without CTRL the third
// click counts by its distance from that axis: (1,1) gives 1, although it lies off the centre.
TEST_F(KtCmdEllipseTest, AxesCases)
{
    const double phi = (1 + std::sqrt(5.0)) / 2;
    struct Case {
        const char* name;
        bool ctrl;
        KtGePoint3d third;
        double major, minor; // 0: refused
        KtGePoint3d majorEnd;
    } cases[] = {
        {"second axis shorter", false, {1, 1, 0}, 2, 1, {4, 0, 0}},
        {"second axis longer swaps", false, {2, 3, 0}, 3, 2, {2, 3, 0}},
        // Conjugate radii (1,0) and (1,1) from (1,0): x^2 - 2xy + 2y^2 = 1,
        // whose radii are the golden ratio and its inverse.
        {"CTRL: conjugate diameters", true, {3, 1, 0}, phi, 1 / phi, {}},
        {"on the first axis", false, {3, 0, 0}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing for each row keeps Only() and the undo count to what this row added.
        ASSERT_TRUE(FreshDrawing());
        host.ctrl = c.ctrl;
        auto cmd = Begin<KtCmd_EllipseAxes>(kCmdEllipseAxes);
        if (c.ctrl) {
            LeftClick(*cmd, 0, 0);
            LeftClick(*cmd, 4, 0);
        } else {
            LeftClick(*cmd, 0, 0);
            LeftClick(*cmd, 4, 0);
        }
        MoveAndClick(*cmd, c.third.x, c.third.y);
        // The third point (3,0) is at distance 0 from the first axis and would give a flat
        // ellipse. It is refused, and both axis points stay so that another third point can
        // follow.
        if (c.major == 0) {
            EXPECT_TRUE(Entities().empty());
            EXPECT_EQ(cmd->NumPointsEntered(), 2u);
            continue;
        }
        KtDbEllipse* e = Only();
        ASSERT_NE(e, nullptr);
        if (!c.ctrl) {
            EXPECT_NEAR(e->center().x, 2, 1e-9);
            EXPECT_NEAR(e->center().y, 0, 1e-9);
            EXPECT_NEAR(e->majorRadius(), c.major, 1e-9);
            EXPECT_NEAR(e->minorRadius(), c.minor, 1e-9);
            // The radii alone don't show which way the ellipse lies. In the swapped row (2,3)
            // gives 1 only if the radius 3 runs upward; with 3 across and 2 upward it would give
            // (3/2)^2 = 2.25.
            EXPECT_NEAR(On(*e, c.majorEnd), 1, 1e-9);
        }
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    }
}

// For conjugate radii u and w the squares of the two radii add up to |u|^2 + |w|^2 = 1 + 2 = 3,
// and their product is the area |u x w| = 1. The golden ratio and its inverse meet both: 2.618 +
// 0.382 = 3.
TEST_F(KtCmdEllipseTest, SlantGivesTheConjugateEllipse)
{
    host.ctrl = true;
    auto cmd = Begin<KtCmd_EllipseAxes>(kCmdEllipseAxes);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 2, 0); // centre (1,0), u = (1,0)
    MoveAndClick(*cmd, 2, 1); // w = (1,1)
    KtDbEllipse* e = Only();
    ASSERT_NE(e, nullptr);
    const double phi = (1 + std::sqrt(5.0)) / 2;
    EXPECT_NEAR(e->majorRadius(), phi, 1e-9);
    EXPECT_NEAR(e->minorRadius(), 1 / phi, 1e-9);
    // These points are the centre plus u, the centre plus w and the centre minus w. They fix the
    // slant, which the radii don't show.
    EXPECT_NEAR(On(*e, KtGePoint3d(2, 0, 0)), 1, 1e-9);
    EXPECT_NEAR(On(*e, KtGePoint3d(2, 1, 0)), 1, 1e-9);
    EXPECT_NEAR(On(*e, KtGePoint3d(0, -1, 0)), 1, 1e-9);
}

TEST_F(KtCmdEllipseTest, BoxCases)
{
    // In the isometric row the corners (0,0) and (0,2) span a rhombus with sides of length 2 at 30
    // degrees. The middle of its first side is at (cos 30, 0.5), which is where the ellipse must
    // touch it.
    const double c30 = std::cos(M_PI / 6);
    struct Case {
        const char* name;
        int gridType; // -1: AlignToGrid off
        bool shift;
        KtGePoint3d a, b;
        // The points are the middles of the box's sides. With SHIFT the 4 by 2 box shrinks to its
        // shorter side, 2 by 2, so the centre moves from (2,1) to (1,1).
        std::vector<KtGePoint3d> through; // empty: refused
        KtGePoint3d centre;
    } cases[] = {
        {"box", -1, false, {0, 0, 0}, {4, 2, 0}, {{2, 0, 0}, {4, 1, 0}, {2, 2, 0}, {0, 1, 0}}, {2, 1, 0}},
        {"SHIFT: circle", -1, true, {0, 0, 0}, {4, 2, 0}, {{1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}}, {1, 1, 0}},
        {"isometric top: isometric circle", kHullGridIsoTop, false, {0, 0, 0}, {0, 2, 0},
            {{c30, 0.5, 0}, {c30, 1.5, 0}, {-c30, 1.5, 0}, {-c30, 0.5, 0}}, {0, 1, 0}},
        {"equal corners", -1, false, {1, 1, 0}, {1, 1, 0}, {}, {}},
        {"flat box", -1, false, {1, 1, 0}, {5, 1, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        UseGrid(c.gridType);
        host.shift = c.shift;
        // Beeps of the rows before must not count for this one.
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
        LeftClick(*cmd, c.a.x, c.a.y);
        MoveAndClick(*cmd, c.b.x, c.b.y);
        if (c.through.empty()) {
            EXPECT_TRUE(Entities().empty());
            EXPECT_EQ(cmd->NumPointsEntered(), 1u); // the first corner stays
            EXPECT_GE(Beeps(), 1u);
            continue;
        }
        KtDbEllipse* e = Only();
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->center().x, c.centre.x, 1e-9);
        EXPECT_NEAR(e->center().y, c.centre.y, 1e-9);
        for (const KtGePoint3d& p : c.through)
            EXPECT_NEAR(On(*e, p), 1, 1e-9) << p.x << "," << p.y;
        EXPECT_EQ(dwg->UndoIsValid(), 1);
    }
}

// An ellipse need not come out of these clicks, but one that does must have finite measures.
// Squaring 1e300 overflows a double, so a length taken from squared differences would become
// infinite.
TEST_F(KtCmdEllipseTest, PointsNoNumberOrHugeAddNoEllipseThatIsNoNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<KtGePoint3d> clicks;
    } cases[] = {
        {"NaN", {{0, 0, 0}, {nan, 1, 0}, {4, 0, 0}, {nan, nan, 0}}},
        {"1e300 apart", {{-1e300, -1e300, 0}, {1e300, 1e300, 0}, {1e300, -1e300, 0}}},
        {"1e300 away", {{1e300, 0, 0}, {1e300, 1e300, 0}, {0, 1e300, 0}}},
    };
    for (const Case& c : cases) {
        // Both commands get the same clicks, though the box takes two points and the axes take
        // three, so a bad point falls into different roles.
        for (int box = 0; box < 2; ++box) {
            SCOPED_TRACE(std::string(c.name) + (box ? ", box" : ", axes"));
            ASSERT_TRUE(FreshDrawing());
            dwg->SetAlignToGrid(0);
            std::unique_ptr<KtCmd> cmd;
            if (box)
                cmd = Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
            else
                cmd = Begin<KtCmd_EllipseAxes>(kCmdEllipseAxes);
            for (const KtGePoint3d& p : c.clicks) {
                MoveAndClick(*cmd, p.x, p.y);
            }
            for (KtDbEntity* entity : Entities()) {
                auto* e = dynamic_cast<KtDbEllipse*>(entity);
                ASSERT_NE(e, nullptr);
                EXPECT_TRUE(std::isfinite(e->center().x) && std::isfinite(e->center().y));
                // Both halves are needed: infinity is above zero, and zero is finite.
                EXPECT_TRUE(std::isfinite(e->majorRadius()) && e->majorRadius() > 0);
                EXPECT_TRUE(std::isfinite(e->minorRadius()) && e->minorRadius() > 0);
            }
        }
    }
}

// The same corners give an ellipse in BoxCases with the grid off. Here the grid is on with a kind
// that has no box shape, so the second corner is refused with one beep and the first stays.
TEST_F(KtCmdEllipseTest, AnUnknownGridKindGivesNoBox)
{
    dwg->SetAlignToGrid(1);
    dwg->SetGridType(99);
    auto cmd = Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 4, 2);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(KtCmdEllipseTest, EachEllipseIsOneUndoStep)
{
    auto cmd = Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
    // Whatever undo flags the command's row gives, each entity is its own step.
    cmd->SetCommandFlags(0);
    // The command isn't begun again between the boxes: after the second corner the next click is
    // the first corner of a new one.
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 4, 2);
    LeftClick(*cmd, 10, 0);
    LeftClick(*cmd, 12, 6);
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    // Just the second ellipse goes; the first has its own step and remains.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), 1u);
}

// Each Begin replaces the bar's list, and the order counts in the comparison. The box has 3058 in
// addition to the set of the axes, and an id that has no set of its own, 9999, is left with the
// first two.
TEST_F(KtCmdEllipseTest, EditBarSetsOfTheEllipseCommands)
{
    Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
    EXPECT_EQ(bar.controls, (std::vector<int>{3682, 2345, 3058, 3619, 3622, 3623, 3620, 3621, 2374}));
    Begin<KtCmd_EllipseAxes>(kCmdEllipseAxes);
    EXPECT_EQ(bar.controls, (std::vector<int>{3682, 2345, 3619, 3622, 3623, 3620, 3621, 2374}));
    Begin<KtCmd_EllipseAxes>(9999);
    EXPECT_EQ(bar.controls, (std::vector<int>{3682, 2345}));
}

} // namespace
