// The 24 marker shapes and their boxes, as the marker table lists them, and
// the extent of a shape in its unit frame.
#include "core/tables/KtMkrGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblCodedLists.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "geometry/primitives/KtGeExtent.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using KtMkrGeometryTest = KtUtilTest;

TEST_F(KtMkrGeometryTest, TheShapesOfTheTwentyFourTypes)
{
    const struct {
        int type;
        int curves;
        int outline;
        uint32_t flags;
        int points;
    } shapes[] = {
        {0, 4, 2, 0, 0},  {1, 4, 2, 0, 0},  {2, 4, 4, 0, 0},  {3, 4, 4, 0, 0},  {4, 1, 1, 0, 0},  {5, 0, 0, 3, 4},
        {6, 0, 0, 3, 4},  {7, 1, 1, 2, 0},  {8, 1, 1, 0, 0},  {9, 3, 3, 0, 0},  {10, 3, 3, 0, 0}, {11, 0, 0, 3, 3},
        {12, 0, 0, 3, 3}, {13, 0, 0, 3, 3}, {14, 3, 2, 0, 0}, {15, 5, 3, 0, 0}, {16, 4, 4, 4, 0}, {17, 2, 2, 0, 0},
        {18, 1, 1, 0, 0}, {19, 1, 1, 0, 0}, {20, 0, 0, 3, 6}, {21, 2, 2, 0, 0}, {22, 3, 2, 0, 0}, {23, 0, 0, 0, 0},
    };
    for (const auto& s : shapes) {
        const KtMkrGeometry g(s.type, 0);
        EXPECT_EQ(g.Type(), s.type);
        EXPECT_EQ(g.EntityCount(), s.curves) << s.type;
        EXPECT_EQ(g.OutlineCount(), s.outline) << s.type;
        EXPECT_EQ(g.Flags(), s.flags) << s.type;
        EXPECT_EQ(int(g.Shape().points.size()), s.points) << s.type;
    }
    // The given flags are kept beside the shape's own.
    EXPECT_EQ(KtMkrGeometry(5, 0x100).Flags(), 0x103u);
    // Outside the table: empty.
    for (int type : {24, -1}) {
        const KtMkrGeometry g(type, 0);
        EXPECT_EQ(g.EntityCount(), 0);
        EXPECT_EQ(g.OutlineCount(), 0);
        EXPECT_TRUE(g.GetBox().isEmpty());
    }
}

TEST_F(KtMkrGeometryTest, StrokesAreWrittenStartToEndAndArcsCounterClockwise)
{
    // The Cross carries its two strokes reversed after them.
    const KtMkrGeometry crossShape(0, 0);
    const KtMkrShape& cross = crossShape.Shape();
    EXPECT_DOUBLE_EQ(cross.curves[2].start.x, 0.5);
    EXPECT_DOUBLE_EQ(cross.curves[2].end.x, -0.5);
    EXPECT_DOUBLE_EQ(cross.curves[3].start.y, 0.5);
    // The No-plot Diamond is the Diamond's four segments.
    const KtMkrGeometry diamondShape(3, 0), noPlotShape(16, 0);
    const KtMkrShape& diamond = diamondShape.Shape();
    const KtMkrShape& noPlot = noPlotShape.Shape();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(noPlot.curves[i].start.x, diamond.curves[i].start.x);
        EXPECT_EQ(noPlot.curves[i].end.y, diamond.curves[i].end.y);
    }
    // The Omega arc runs from (0.5, 0) to (-0.5, 0).
    const KtMkrGeometry omegaShape(8, 0);
    const KtMkrCurve& omega = omegaShape.Shape().curves[0];
    ASSERT_TRUE(omega.arc);
    EXPECT_NEAR(omega.centre.x + omega.radius * std::cos(omega.startAngle), 0.5, 1e-6);
    EXPECT_NEAR(omega.centre.y + omega.radius * std::sin(omega.startAngle), 0.0, 1e-6);
    EXPECT_NEAR(omega.centre.x + omega.radius * std::cos(omega.endAngle), -0.5, 1e-6);
    EXPECT_NEAR(omega.centre.y + omega.radius * std::sin(omega.endAngle), 0.0, 1e-6);
    // The Hexagon's corners as the table gives them.
    const KtMkrGeometry hexagonShape(20, 0);
    const KtMkrShape& hexagon = hexagonShape.Shape();
    EXPECT_DOUBLE_EQ(hexagon.points[1].y, 0.4330127);
}

TEST_F(KtMkrGeometryTest, TheBoxOfEachType)
{
    const struct {
        std::vector<int> types;
        double minX, minY, maxX, maxY;
    } boxes[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7, 16, 18, 19, 21}, -0.5, -0.5, 0.5, 0.5},
        {{8}, -0.625, 0, 0.625, 1},
        {{9}, -0.5, 0, 0.5, 1},
        {{10}, -0.5, -1, 0.5, 1},
        {{11, 17}, 0, -0.5, 2, 0.5},
        {{12}, 0, -0.25, 2, 0.25},
        {{13, 14}, 0, -0.5, 0.5, 0.5},
        {{15}, -1, -1, 1, 1},
        {{20}, -0.5, -0.44, 0.5, 0.44},
        {{22}, -0.5, -0.55, 0.5, 0.55},
        {{23}, -1e-6, -1e-6, 1e-6, 1e-6},
    };
    int seen = 0;
    for (const auto& b : boxes)
        for (int type : b.types) {
            const KtGeBox2d box = KtMkrGeometry(type, 0).GetBox();
            EXPECT_DOUBLE_EQ(box.Min().x, b.minX) << type;
            EXPECT_DOUBLE_EQ(box.Min().y, b.minY) << type;
            EXPECT_DOUBLE_EQ(box.Max().x, b.maxX) << type;
            EXPECT_DOUBLE_EQ(box.Max().y, b.maxY) << type;
            ++seen;
        }
    EXPECT_EQ(seen, 24);
}

TEST_F(KtMkrGeometryTest, ExtentsInTheUnitFrame)
{
    struct Case {
        int type;
        double minX, minY, maxX, maxY;
    };
    // Arcs by their ends and the axis points they pass; polygons by their
    // corners. The Omega's angles, as the table writes them, end within
    // 1e-6 of its points.
    const Case cases[] = {
        {0, -0.5, -0.5, 0.5, 0.5},
        {8, -0.625, 0, 0.625, 1},
        {9, -0.5, 0, 0.5, 1},
        {12, 0, -0.25, 2, 0.25},
        {15, -1, -1, 1, 1},
        {20, -0.5, -0.4330127, 0.5, 0.4330127},
    };
    for (const Case& c : cases) {
        KtGeExtent extent;
        extent.SetToEmpty();
        ASSERT_TRUE(KtMkrGeometry(c.type, 0).GetExtent(extent)) << c.type;
        EXPECT_NEAR(extent.Min().x, c.minX, 1e-6) << c.type;
        EXPECT_NEAR(extent.Min().y, c.minY, 1e-6) << c.type;
        EXPECT_NEAR(extent.Max().x, c.maxX, 1e-6) << c.type;
        EXPECT_NEAR(extent.Max().y, c.maxY, 1e-6) << c.type;
    }
    // The Point has nothing to add, and says so by adding nothing.
    KtGeExtent point;
    point.SetToEmpty();
    EXPECT_TRUE(KtMkrGeometry(23, 0).GetExtent(point));
    EXPECT_TRUE(point.IsEmpty());
}

TEST_F(KtMkrGeometryTest, TheFilledCircleIsMeasuredAsThePolygonOfTheDrawingsCurveSegments)
{
    // EllipseSegments 4: 4 x 8 / 3 = 10 corners, 36 degrees apart from
    // (0.5, 0), so the top corner lies at 72 degrees.
    KtTblDrawing dwg;
    dwg.Variables().EllipseSegments = 4;
    KtTblDrawing::SetActive(&dwg);
    KtGeExtent extent;
    extent.SetToEmpty();
    ASSERT_TRUE(KtMkrGeometry(7, 0).GetExtent(extent));
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(extent.Max().y, 0.5 * std::sin(72 * pi / 180), 1e-12);
    EXPECT_NEAR(extent.Min().x, -0.5, 1e-12);
    // The plain Circle is the circle itself.
    KtGeExtent circle;
    circle.SetToEmpty();
    ASSERT_TRUE(KtMkrGeometry(4, 0).GetExtent(circle));
    EXPECT_NEAR(circle.Max().y, 0.5, 1e-12);
    KtTblDrawing::SetActive(nullptr);
}

TEST_F(KtMkrGeometryTest, TheMarkerTableRowsOwnTheShapeOfTheirType)
{
    const KtTblRowObjects before = KtTblSetRowObjects({&KtMkrGeometryMake, nullptr, nullptr});
    std::unique_ptr<KtTables> tables = KtTablesInitTables();
    KtTblSetRowObjects(before);
    KtTbl* markers = tables->GetTablePtr(kTblIdMarkerTypes, nullptr);
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(markers->GetCount(), 24);
    for (int row = 0; row < 24; ++row) {
        const auto* g = dynamic_cast<const KtMkrGeometry*>(markers->GetRowObjectPtr(row));
        ASSERT_NE(g, nullptr) << row;
        EXPECT_EQ(g->Type(), row);
    }
}

} // namespace
