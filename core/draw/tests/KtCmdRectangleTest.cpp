// The rectangle commands as clicks enter their points: the outline, the
// square constraint, grid alignment, refused corners and undo steps.
#include "core/draw/KtCmd_PolygonRectangle.h"

#include <cmath>
#include <limits>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/draw/KtCmd_Ellipse.h"
#include "core/draw/MakeAlignedHull.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/polys/KtDbPoly.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Enters points into the shape commands through the fixture's click helpers and compares the
// outlines vertex by vertex. The two tables of rectangle cases start each row on a fresh drawing,
// so that entities and undo steps belong to that row. A finished rectangle puts the count of
// entered points back to zero, while a refused point leaves the earlier ones in place for another
// try. The modifier keys are fields of the host and keep their value until a test sets them again.
const double kC30 = std::cos(M_PI / 6);

class KtCmdRectangleTest : public KtDrawTest {
protected:
    // The order counts too: vertex i must match points[i], so the same outline begun at another
    // corner or run the other way round fails. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void ExpectOnly(const std::vector<KtGePoint3d>& points)
    {
        const std::vector<KtDbEntity*> all = Entities();
        ASSERT_EQ(all.size(), 1u);
        auto* poly = dynamic_cast<KtDbPoly*>(all[0]);
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->VertexCount(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(poly->Points()[i].x, points[i].x, 1e-9) << i;
            EXPECT_NEAR(poly->Points()[i].y, points[i].y, 1e-9) << i;
        }
        // Both bits of 0x401 must be set; other flags are ignored.
        EXPECT_EQ(poly->PolyFlags() & 0x401u, 0x401u);
    }
};

TEST_F(KtCmdRectangleTest, CommandsAreFoundByTheirClassNames)
{
    for (const char* name : {"KtCmd_PolygonRectangle", "KtCmd_PolygonRotatedRectangle", "KtCmd_EllipseAxes",
             "KtCmd_EllipseRectangle", "KtCmd_EllipArcAxes", "KtCmd_EllipArcRectangle"}) {
        KtCmdCreator create = KtFindCommandClass(name);
        ASSERT_NE(create, nullptr) << name;
        std::unique_ptr<KtCmd> cmd(create());
        EXPECT_NE(cmd, nullptr) << name;
    }
}

TEST_F(KtCmdRectangleTest, RectangleCases)
{
    // With SHIFT the shorter side sets both and each keeps its sign: (3, 5) gives (3, 3), and (-5,
    // -2) gives (-2, -2). On the isometric top grid the sides run along (kC30, 0.5) and (-kC30,
    // 0.5). The corner (kC30, 1.5) is 2 steps along the first and 1 along the second, so the
    // outline passes through (2 * kC30, 1) and (-kC30, 0.5). SHIFT cuts this to 1 and 1, which
    // puts the far corner at (0, 1). Two points of equal polar radius span no width, so that row
    // is refused.
    struct Case {
        const char* name;
        bool shift;
        int gridType; // -1: AlignToGrid off
        KtGePoint3d a, b;
        std::vector<KtGePoint3d> corners; // empty: refused
    } cases[] = {
        {"two corners", false, -1, {1, 1, 0}, {4, 3, 0}, {{1, 1, 0}, {4, 1, 0}, {4, 3, 0}, {1, 3, 0}}},
        {"SHIFT, 3 right and 5 up", true, -1, {0, 0, 0}, {3, 5, 0}, {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}}},
        {"SHIFT, lower left", true, -1, {0, 0, 0}, {-5, -2, 0},
            {{0, 0, 0}, {-2, 0, 0}, {-2, -2, 0}, {0, -2, 0}}},
        {"isometric top grid", false, kHullGridIsoTop, {0, 0, 0}, {kC30, 1.5, 0},
            {{0, 0, 0}, {2 * kC30, 1, 0}, {kC30, 1.5, 0}, {-kC30, 0.5, 0}}},
        {"isometric top grid, SHIFT", true, kHullGridIsoTop, {0, 0, 0}, {kC30, 1.5, 0},
            {{0, 0, 0}, {kC30, 0.5, 0}, {0, 1, 0}, {-kC30, 0.5, 0}}},
        {"one horizontal line", false, -1, {0, 2, 0}, {5, 2, 0}, {}},
        {"equal corners", false, -1, {3, 3, 0}, {3, 3, 0}, {}},
        {"polar grid, equal radii", false, kHullGridPolar, {3, 0, 0}, {0, 3, 0}, {}},
        {"grid type 99", false, 99, {0, 0, 0}, {4, 2, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        UseGrid(c.gridType);
        // Set in every row, or SHIFT from the row before would still be down.
        host.shift = c.shift;
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle);
        LeftClick(*cmd, c.a.x, c.a.y);
        MoveAndClick(*cmd, c.b.x, c.b.y);
        if (c.corners.empty()) {
            EXPECT_TRUE(Entities().empty());
            EXPECT_EQ(cmd->NumPointsEntered(), 1u); // the first corner stays
            EXPECT_EQ(Beeps(), 2u);
            EXPECT_EQ(dwg->UndoIsValid(), 0);
        } else {
            ExpectOnly(c.corners);
            EXPECT_EQ(cmd->NumPointsEntered(), 0u);
            EXPECT_EQ(dwg->UndoIsValid(), 1);
        }
    }
}

TEST_F(KtCmdRectangleTest, EachRectangleIsOneUndoStepWithItsWidth)
{
    dwg->SetSegmentStartWidth(0.5);
    auto cmd = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle);
    // Whatever undo flags the command's row gives, each entity is its own step.
    cmd->SetCommandFlags(0);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 2, 1);
    // The same command object takes the second pair, with no new Begin between the rectangles.
    LeftClick(*cmd, 5, 5);
    LeftClick(*cmd, 7, 8);
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    auto* poly = dynamic_cast<KtDbPoly*>(Entities()[0]);
    ASSERT_NE(poly, nullptr);
    const KtPolyRecordRead record = ReadPolyRecord(*poly);
    ASSERT_TRUE(record.read);
    // Stops the test before the loop below reads four vertices from a shorter record.
    ASSERT_EQ(record.count, 4u);
    EXPECT_TRUE(record.flags & KtGePoly::kHasVertexData);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(record.vertices[i].startWidth, 0.5) << i;
    // One undo takes away only the later rectangle; a single step shared by both would leave none.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(KtCmdRectangleTest, HugeCornersMakeAFiniteRectangleOrNone)
{
    dwg->SetAlignToGrid(0);
    auto cmd = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle);
    LeftClick(*cmd, -1e300, -1e300);
    // The sides of 2e300 still fit a double, but their squares overflow to infinity. Refusing the
    // rectangle or adding a finite one are both accepted.
    LeftClick(*cmd, 1e300, 1e300);
    for (KtDbEntity* e : Entities()) {
        auto* poly = dynamic_cast<KtDbPoly*>(e);
        ASSERT_NE(poly, nullptr);
        for (uint32_t i = 0; i < poly->VertexCount(); ++i)
            EXPECT_TRUE(std::isfinite(poly->Points()[i].x) && std::isfinite(poly->Points()[i].y)) << i;
    }
    EXPECT_LE(Entities().size(), 1u);
}

TEST_F(KtCmdRectangleTest, ACommandWhoseRestartDoesNotStartTakesTheNextRectangle)
{
    dwg->SetAlignToGrid(0);
    auto cmd = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle2, 0);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 2, 1);
    // If the first two points were still counted, the click at (5, 5) would not be taken as a new
    // first corner.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    LeftClick(*cmd, 5, 5);
    LeftClick(*cmd, 7, 8);
    ASSERT_EQ(Entities().size(), 2u);
    auto* second = dynamic_cast<KtDbPoly*>(Entities()[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Points()[0], KtGePoint3d(5, 5, 0));
    // Vertices 0 and 2 are the diagonal, that is, the two clicked points.
    EXPECT_EQ(second->Points()[2], KtGePoint3d(7, 8, 0));
}

TEST_F(KtCmdRectangleTest, NonFiniteCornerIsNotEntered)
{
    auto cmd = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle);
    LeftClick(*cmd, std::numeric_limits<double>::quiet_NaN(), 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(KtCmdRectangleTest, RotatedRectangleCases)
{
    // The first side runs from (0, 0) to (4, 0). Without CTRL only the third point's signed
    // distance from that side counts: (9, -3) gives a width of 3 below, and its x is dropped. With
    // CTRL the point itself becomes the third corner, and the fourth is that point minus the first
    // side: (5, 2) - (4, 0) = (1, 2). A point on the side's own line gives no width and is
    // refused.
    struct Case {
        const char* name;
        bool ctrl;
        KtGePoint3d p2;
        std::vector<KtGePoint3d> corners;
    } cases[] = {
        {"width above", false, {1, 2, 0}, {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}},
        {"width below", false, {9, -3, 0}, {{0, 0, 0}, {4, 0, 0}, {4, -3, 0}, {0, -3, 0}}},
        {"CTRL: slant", true, {5, 2, 0}, {{0, 0, 0}, {4, 0, 0}, {5, 2, 0}, {1, 2, 0}}},
        {"on the first side's line", false, {6, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        host.ctrl = c.ctrl;
        auto cmd = Begin<KtCmd_PolygonRotatedRectangle>(kCmdPolygonRotatedRectangle);
        LeftClick(*cmd, 0, 0);
        LeftClick(*cmd, 4, 0);
        MoveAndClick(*cmd, c.p2.x, c.p2.y);
        if (c.corners.empty()) {
            EXPECT_TRUE(Entities().empty());
            EXPECT_EQ(cmd->NumPointsEntered(), 2u);
        } else {
            ExpectOnly(c.corners);
        }
    }
}

TEST_F(KtCmdRectangleTest, AWideRotatedRectangleTakesNoBulgeLeftInTheSharedBuffer)
{
    // Another command's polyline left arcs and a hidden segment in the
    // shape commands' vertex buffer.
    auto* left = static_cast<KtGeVertex*>(CAD_AppGetBufPtr(4));
    ASSERT_NE(left, nullptr);
    // One entry for each corner, so a command that wrote only the widths would carry the old
    // bulges and flags into its rectangle.
    for (int i = 0; i < 4; ++i)
        left[i] = KtGeVertex(0.0, 0.0, 1.0, KtGeVertex::kHidden);
    dwg->SetSegmentStartWidth(0.5);
    auto cmd = Begin<KtCmd_PolygonRotatedRectangle>(kCmdPolygonRotatedRectangle);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 4, 0);
    MoveAndClick(*cmd, 1, 2);
    ExpectOnly({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}});
    auto* poly = dynamic_cast<KtDbPoly*>(Entities()[0]);
    ASSERT_NE(poly, nullptr);
    const KtPolyRecordRead record = ReadPolyRecord(*poly);
    ASSERT_TRUE(record.read);
    ASSERT_EQ(record.count, 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(record.vertices[i].startWidth, 0.5);
        EXPECT_DOUBLE_EQ(record.vertices[i].endWidth, 0.5);
        // Compared exactly, since a straight side stores a plain zero and nothing is computed.
        EXPECT_EQ(record.vertices[i].bulge, 0.0);
        EXPECT_EQ(record.vertices[i].flags, 0u);
    }
}

TEST_F(KtCmdRectangleTest, ADragOfFivePixelsFromThePressEntersTheFirstCorner)
{
    // The larger of the two axis distances decides, not the length of the drag: (4, 4) is about
    // 5.7 pixels long and still enters nothing, while (-3, 7) enters the corner by its 7.
    struct Case {
        int dx, dy;
        unsigned entered;
    } cases[] = {{4, 4, 0}, {-4, 3, 0}, {5, 0, 1}, {0, -5, 1}, {-3, 7, 1}};
    // The shape commands' own distance, whatever the drag radius setting.
    for (int radius : {2, 9}) {
        // The two radii lie on either side of 5. If the setting were used, 2 would let (4, 4)
        // enter a corner and 9 would keep (5, 0) from doing so.
        KtIni::SetIndex(kDragRadius, radius);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(radius) + ": " + std::to_string(c.dx) + "," + std::to_string(c.dy));
            // New commands for every drag, so that a corner entered by an earlier case cannot add
            // to the count.
            auto cmd = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle);
            auto ellipse = Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
            for (KtCmd* shape : {static_cast<KtCmd*>(cmd.get()), static_cast<KtCmd*>(ellipse.get())}) {
                PressAndDrag(*shape, c.dx, c.dy);
                EXPECT_EQ(shape->NumPointsEntered(), c.entered);
            }
        }
    }
}

TEST_F(KtCmdRectangleTest, EachNewShapeAloneBecomesTheAutomaticSelection)
{
    dwg->SetAlignToGrid(0);
    ASSERT_NE(dwg->Entities(), nullptr);
    KtAutoSelect* autoSelect = dwg->Entities()->GetAutoSelectObject();
    ASSERT_NE(autoSelect, nullptr);
    auto rectangle = Begin<KtCmd_PolygonRectangle>(kCmdPolygonRectangle);
    LeftClick(*rectangle, 0, 0);
    LeftClick(*rectangle, 4, 3);
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_EQ(autoSelect->Members(), std::vector<KtDbEntity*>{Entities()[0]});
    auto ellipse = Begin<KtCmd_EllipseRectangle>(kCmdEllipseRectangle);
    LeftClick(*ellipse, 10, 10);
    LeftClick(*ellipse, 14, 12);
    ASSERT_EQ(Entities().size(), 2u);
    // The whole member list is compared, so the rectangle must have left the selection when the
    // ellipse joined it.
    EXPECT_EQ(autoSelect->Members(), std::vector<KtDbEntity*>{Entities()[1]});
}

TEST_F(KtCmdRectangleTest, RotatedRectangleRefusesARepeatedPoint)
{
    auto cmd = Begin<KtCmd_PolygonRotatedRectangle>(kCmdPolygonRotatedRectangle);
    LeftClick(*cmd, 1, 1);
    LeftClick(*cmd, 1, 1);
    // A first side of no length has no direction to measure a width from. The repeat is refused
    // with one beep, and the first point stays.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Beeps(), 1u);
}

} // namespace
